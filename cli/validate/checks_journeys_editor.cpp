// The editor's life in a host as a journey any plug-in with an editor can
// face: opened, idled and closed again and again in a real parent window,
// while what the host sees stays what the host left: every parameter, the
// program number, every program's name and both chunks (which carry whatever
// bank the plug-in keeps). Skipped without a desktop or an editor.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/editor_parent.h"
#include "cli/validate/check_groups.h"
#include "cli/validate/editor_session.h"
#include "cli/validate/plugin_driver.h"
#include "cli/validate/test_signal.h"

namespace plugcore {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kCycles = 10;
constexpr int kIdlesPerCycle = 3;
constexpr const char* kReopenCheck = "journeys.editor_reopen_keeps_state";

struct HostView {
  std::vector<float> params;
  intptr_t program = 0;
  std::vector<std::string> names;
  std::vector<uint8_t> bank_chunk;
  std::vector<uint8_t> program_chunk;
};

std::vector<uint8_t> chunk_of(HostedPlugin& plugin, bool program_only) {
  void* address = nullptr;
  const intptr_t size = plugin.dispatch(effGetChunk, program_only ? 1 : 0, 0, &address);
  if (size <= 0 || address == nullptr) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(address);
  return std::vector<uint8_t>(bytes, bytes + size);
}

HostView view_of(HostedPlugin& plugin) {
  HostView view;
  for (int i = 0; i < plugin.num_params(); ++i) view.params.push_back(plugin.get_norm(i));
  view.program = plugin.dispatch(effGetProgram);
  for (int p = 0; p < plugin.num_programs(); ++p) view.names.push_back(plugin.program_name(p));
  view.bank_chunk = chunk_of(plugin, false);
  view.program_chunk = chunk_of(plugin, true);
  return view;
}

// Empty when the host sees the same, else the first thing that changed.
std::string difference(const HostView& before, const HostView& after) {
  for (size_t i = 0; i < before.params.size() && i < after.params.size(); ++i) {
    if (before.params[i] != after.params[i]) {
      return "parameter " + std::to_string(i) + " went from " + std::to_string(before.params[i]) + " to " +
             std::to_string(after.params[i]);
    }
  }
  if (before.program != after.program) {
    return "the program went from " + std::to_string(before.program) + " to " + std::to_string(after.program);
  }
  for (size_t p = 0; p < before.names.size() && p < after.names.size(); ++p) {
    if (before.names[p] != after.names[p]) {
      return "program " + std::to_string(p) + " was renamed from \"" + before.names[p] + "\" to \"" +
             after.names[p] + "\"";
    }
  }
  if (before.bank_chunk != after.bank_chunk) return "the bank chunk changed";
  if (before.program_chunk != after.program_chunk) return "the program chunk changed";
  return "";
}

void check_reopen(const ValidateOptions& options, CheckRecorder& recorder) {
  PluginDriver driver(options.plugin_path, kRate, kBlock);
  HostedPlugin& plugin = driver.plugin();
  std::string skip = editor_desktop_unavailable();
  if (skip.empty() && (plugin.flags() & effFlagsHasEditor) == 0) skip = "the plug-in declares no editor";
  if (!skip.empty()) {
    recorder.skip(kReopenCheck, skip);
    return;
  }
  // A state no instance starts in: another program, then random values.
  BatteryRandom random(options.seed + 31);
  if (plugin.num_programs() > 1) {
    plugin.set_program(1 + static_cast<int>(random() % static_cast<uint32_t>(plugin.num_programs() - 1)));
  }
  driver.randomize_parameters(random);
  const HostView left = view_of(plugin);

  // The state is the point here, not the size: an editor that tells its size
  // only once open (the editor group reports that) still faces the journey.
  EditorSize size{800, 600};
  std::string size_note = "an 800x600 parent (no size before opening)";
  try {
    size = query_editor_size(plugin);
    size_note = "a " + std::to_string(size.width) + "x" + std::to_string(size.height) + " parent";
  } catch (const std::runtime_error&) {
  }
  std::unique_ptr<EditorParentInterface> parent = create_editor_parent(size.width, size.height, "validate journeys");
  const int cycles = scaled_count(options, kCycles);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    {
      EditorSession editor(plugin, *parent);
      for (int i = 0; i < kIdlesPerCycle; ++i) editor.idle();
      const std::string open_change = difference(left, view_of(plugin));
      if (!open_change.empty()) {
        recorder.fail(kReopenCheck, "with the editor open the " + std::to_string(cycle) + ". time: " + open_change);
        return;
      }
    }
    const std::string change = difference(left, view_of(plugin));
    if (!change.empty()) {
      recorder.fail(kReopenCheck, "after closing the editor the " + std::to_string(cycle) + ". time: " + change);
      return;
    }
  }
  recorder.pass(kReopenCheck, std::to_string(cycles) + " openings and closings in " + size_note + ": " +
                                  std::to_string(left.params.size()) +
                                  " parameters, program " + std::to_string(left.program) + ", " +
                                  std::to_string(left.names.size()) + " program names and both chunks (" +
                                  std::to_string(left.bank_chunk.size()) + " and " +
                                  std::to_string(left.program_chunk.size()) + " bytes) as the host left them");
}

}  // namespace

void run_editor_journeys(const ValidateOptions& options, CheckRecorder& recorder) {
  guarded(recorder, kReopenCheck, [&] { check_reopen(options, recorder); });
}

}  // namespace plugcore
