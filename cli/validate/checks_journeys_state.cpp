// Journeys of state through a session, as a producer lives them: an instance
// inserted and saved untouched reopens as it was; many instances in one
// project, each set differently and processed in turn, keep to themselves.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/validate/check_groups.h"
#include "cli/validate/plugin_driver.h"
#include "cli/validate/state_journey.h"
#include "cli/validate/test_signal.h"

namespace plugcore {
namespace {

// A never-touched instance saved and reopened: its sound, its getParameter
// answers and its chunk must be those of the instance restored from it.
void check_fresh_state(const ValidateOptions& options, CheckRecorder& recorder, bool program_chunk) {
  // Both names match those run_state_journeys guards under, so a skip, fail or pass lands under
  // the same name.
  const std::string name = program_chunk ? "journeys.fresh_program_chunk" : "journeys.fresh_bank_chunk";
  // The empty tweak list means the instance is saved exactly as created; an empty difference means
  // everything compared matched.
  const ReopenOutcome outcome = save_and_reopen(options.plugin_path, {}, program_chunk);
  if (!outcome.has_chunk) {
    recorder.skip(name, "the plug-in hands out no chunk");
  } else if (!outcome.difference.empty()) {
    recorder.fail(name, "a fresh instance does not play what it saves; reopened from its own chunk, " +
                            outcome.difference);
  } else {
    recorder.pass(name, "a fresh instance saved untouched reopens with the same program, parameters, names, "
                        "chunks and bit-identical sound");
  }
}

// How one instance of the project is set: a program, then host values.
struct InstanceSetting {
  // Stays 0 when the plug-in has no programs, and apply_setting then never selects it.
  int program = 0;
  std::vector<float> values;
};

void apply_setting(PluginDriver& driver, const InstanceSetting& setting) {
  // A plug-in with no programs never receives a set_program call.
  if (driver.plugin().num_programs() > 0) driver.plugin().set_program(setting.program);
  // Value i goes to parameter i; the list was drawn with one value per parameter of the instance.
  for (size_t i = 0; i < setting.values.size(); ++i) driver.plugin().set_norm(static_cast<int>(i), setting.values[i]);
}

// Every instance renders the fixed input in the block sizes of blocks, in
// turn with the others when they are several.
std::vector<std::vector<std::vector<float>>> render_interleaved(std::vector<std::unique_ptr<PluginDriver>>& drivers,
                                                                const std::vector<int>& blocks) {
  // Each block holds at most kStateBlock frames, so kStateBlock times the block count always
  // covers the sum of all blocks; 40 blocks need at most 40 * kStateBlock frames.
  const auto input = fixed_input(kStateBlock * static_cast<int>(blocks.size()), kStateRate);
  std::vector<std::vector<std::vector<float>>> outputs(drivers.size());
  // position advances only after every driver has processed the block, so all instances receive
  // the same slice of input in each block.
  long position = 0;
  for (int frames : blocks) {
    for (size_t d = 0; d < drivers.size(); ++d) {
      PluginDriver& driver = *drivers[d];
      for (int channel = 0; channel < 2; ++channel) {
        std::copy(input[static_cast<size_t>(channel)].begin() + position,
                  input[static_cast<size_t>(channel)].begin() + position + frames, driver.input(channel));
      }
      driver.process(frames, ProcessMode::replacing);
      // Each instance's output grows block by block in outputs[d], giving one continuous rendering
      // per instance.
      driver.append_outputs(frames, outputs[d]);
    }
    position += frames;
  }
  return outputs;
}

void check_many_instances(const ValidateOptions& options, CheckRecorder& recorder) {
  const char* name = "journeys.many_instances";
  constexpr int kInstances = 4;
  // A fixed offset from the run's seed makes the settings and block sizes repeat for a given seed.
  BatteryRandom random(options.seed + 41);
  std::vector<InstanceSetting> settings(kInstances);
  std::vector<std::unique_ptr<PluginDriver>> project;
  for (InstanceSetting& setting : settings) {
    project.push_back(std::make_unique<PluginDriver>(options.plugin_path, kStateRate, kStateBlock));
    HostedPlugin& plugin = project.back()->plugin();
    // Picks a program in [0, num_programs).
    if (plugin.num_programs() > 0) setting.program = static_cast<int>(random() % static_cast<uint32_t>(plugin.num_programs()));
    // random() % 1001 gives 0 to 1000, so values run from 0.0 to 1.0 in steps of 0.001, both ends
    // included.
    for (int i = 0; i < plugin.num_params(); ++i) setting.values.push_back(static_cast<float>(random() % 1001u) / 1000.0f);
    apply_setting(*project.back(), setting);
  }
  std::vector<int> blocks;
  // Block sizes from 1 to kStateBlock; the same list is reused for each lone render, so the block
  // boundaries match those of the shared run.
  for (int i = 0; i < scaled_count(options, 40); ++i) blocks.push_back(1 + static_cast<int>(random() % kStateBlock));
  const auto together = render_interleaved(project, blocks);

  for (size_t i = 0; i < settings.size(); ++i) {
    // render_interleaved takes a list of drivers; with a single one, nothing is interleaved.
    std::vector<std::unique_ptr<PluginDriver>> lone;
    lone.push_back(std::make_unique<PluginDriver>(options.plugin_path, kStateRate, kStateBlock));
    apply_setting(*lone.back(), settings[i]);
    // Element 0 is the lone instance's output, compared against instance i from the shared run.
    const std::string difference = first_difference(render_interleaved(lone, blocks)[0], together[i]);
    if (!difference.empty()) {
      recorder.fail(name, "instance " + std::to_string(i + 1) + " of " + std::to_string(kInstances) +
                              ", processed in turn with the others, differs from a lone instance set the same: " +
                              difference);
      // Stops at the first instance that differs, so at most one failure is recorded.
      return;
    }
    // Both instances have been set the same and fed the same blocks, so their snapshots must agree
    // too.
    const std::string state = snapshot_difference(take_snapshot(*lone.back()), take_snapshot(*project[i]));
    if (!state.empty()) {
      recorder.fail(name, "instance " + std::to_string(i + 1) + " does not keep its own state: " + state);
      return;
    }
  }
  // Reached only when all four instances matched both in sound and in state.
  recorder.pass(name, std::to_string(kInstances) + " instances with their own programs and values, processed in "
                          "turn, each play and keep what a lone instance does");
}

}  // namespace

void run_state_journeys(const ValidateOptions& options, CheckRecorder& recorder) {
  guarded(recorder, "journeys.fresh_bank_chunk", [&] { check_fresh_state(options, recorder, false); });
  guarded(recorder, "journeys.fresh_program_chunk", [&] { check_fresh_state(options, recorder, true); });
  guarded(recorder, "journeys.many_instances", [&] { check_many_instances(options, recorder); });
}

}  // namespace plugcore
