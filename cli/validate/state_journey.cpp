/*
 * Captures and restores a hosted plug-in's state the way a host does and checks that it survives a
 * save and reopen. take_chunk and give_chunk move effGetChunk and effSetChunk data. take_snapshot
 * gathers everything a host can read: program number, parameters with their display text, program
 * names, both chunks, and a rendered sound. snapshot_difference compares two snapshots in a fixed
 * order and reports only the first mismatch. save_and_reopen chains these steps: it tweaks one
 * instance, snapshots it, hands its chunk to a fresh instance after setting the program, and
 * compares the fresh instance's snapshot.
 */
#include "cli/validate/state_journey.h"

#include <cstring>

#include "cli/validate/test_signal.h"

namespace plugcore {
namespace {

constexpr int kSoundFrames = 8192;
constexpr int kNameBuffer = 256;  // beyond every capacity the interface gives names

std::string current_program_name(HostedPlugin& plugin) {
  char buffer[kNameBuffer] = {0};
  plugin.dispatch(effGetProgramName, 0, 0, buffer);
  // The last byte is forced to zero so the string ends inside the buffer even if the plug-in fills
  // it without a terminator.
  buffer[kNameBuffer - 1] = '\0';
  return buffer;
}

std::string describe_name(size_t i) {
  // Index 0 is the current program's name and the programs follow it, so i = 3 is described as
  // program 2.
  return i == 0 ? "the current program's name" : "the name of program " + std::to_string(i - 1);
}

}  // namespace

std::vector<uint8_t> take_chunk(HostedPlugin& plugin, bool program_only) {
  void* address = nullptr;
  // effGetChunk answers the size and writes the plug-in's pointer into address; index 1 asks for
  // the current program only, 0 for the whole bank.
  const intptr_t size = plugin.dispatch(effGetChunk, program_only ? 1 : 0, 0, &address);
  // A size of zero or less, or no pointer, gives an empty vector, which save_and_reopen reads as a
  // plug-in that hands out no chunk.
  if (size <= 0 || address == nullptr) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(address);
  return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t give_chunk(HostedPlugin& plugin, const std::vector<uint8_t>& chunk, bool program_only) {
  // The plug-in receives the copy's non-const pointer, so nothing it writes can reach the caller's
  // chunk; an empty chunk is passed as a null pointer with size 0.
  std::vector<uint8_t> copy(chunk);
  return plugin.dispatch(effSetChunk, program_only ? 1 : 0, static_cast<intptr_t>(copy.size()),
                         copy.empty() ? nullptr : copy.data());
}

std::vector<std::vector<float>> sound_of(PluginDriver& driver) {
  // Restarting first means the render starts from the state alone, without tails left by earlier
  // processing.
  driver.restart();
  return render_blocks(driver, fixed_input(kSoundFrames, kStateRate), kStateBlock, ProcessMode::replacing);
}

StateSnapshot take_snapshot(PluginDriver& driver) {
  HostedPlugin& plugin = driver.plugin();
  StateSnapshot snapshot;
  snapshot.program = static_cast<int>(plugin.dispatch(effGetProgram));
  for (int i = 0; i < plugin.num_params(); ++i) {
    snapshot.params.push_back(plugin.get_norm(i));
    // The display text and label are joined here; snapshot_difference uses this string to accept
    // stepped parameters whose raw values differ.
    snapshot.displays.push_back(plugin.param_display(i) + " " + plugin.param_label(i));
  }
  // names therefore holds num_programs() + 1 entries.
  snapshot.names.push_back(current_program_name(plugin));
  for (int i = 0; i < plugin.num_programs(); ++i) snapshot.names.push_back(plugin.program_name(i));
  snapshot.bank_chunk = take_chunk(plugin, false);
  snapshot.program_chunk = take_chunk(plugin, true);
  // Rendered last: sound_of restarts and processes the instance, so every value above is read
  // before it plays.
  snapshot.sound = sound_of(driver);
  return snapshot;
}

std::string snapshot_difference(const StateSnapshot& saved, const StateSnapshot& restored) {
  // The checks run in a fixed order (program, parameters, names, chunks, sound), and only the
  // first mismatch is returned.
  if (saved.program != restored.program) {
    return "effGetProgram answers " + std::to_string(restored.program) + " instead of " +
           std::to_string(saved.program);
  }
  // Both loops stop at the shorter list, so a difference in parameter or program count alone is
  // not reported here.
  for (size_t i = 0; i < saved.params.size() && i < restored.params.size(); ++i) {
    // A stepped parameter may come back as its step's own value: the same
    // setting, as long as the plug-in shows it the same.
    if (std::memcmp(&saved.params[i], &restored.params[i], sizeof(float)) != 0 &&
        saved.displays[i] != restored.displays[i]) {
      return "getParameter(" + std::to_string(i) + ") answers " + std::to_string(restored.params[i]) + " (\"" +
             restored.displays[i] + "\") instead of " + std::to_string(saved.params[i]) + " (\"" + saved.displays[i] +
             "\")";
    }
  }
  for (size_t i = 0; i < saved.names.size() && i < restored.names.size(); ++i) {
    if (saved.names[i] != restored.names[i]) {
      return describe_name(i) + " is \"" + restored.names[i] + "\" instead of \"" + saved.names[i] +
             "\"";
    }
  }
  // Vector comparison checks size and every byte.
  if (saved.bank_chunk != restored.bank_chunk) {
    return "the bank chunk differs (" + std::to_string(restored.bank_chunk.size()) + " bytes against " +
           std::to_string(saved.bank_chunk.size()) + ")";
  }
  if (saved.program_chunk != restored.program_chunk) {
    return "the program chunk differs (" + std::to_string(restored.program_chunk.size()) + " bytes against " +
           std::to_string(saved.program_chunk.size()) + ")";
  }
  const std::string sound = first_difference(saved.sound, restored.sound);
  // first_difference answers empty for equal sounds, and that empty string carries through as the
  // snapshot being equal.
  return sound.empty() ? "" : "it sounds different: " + sound;
}

std::vector<StateTweak> host_tweaks(uint32_t seed) {
  std::vector<StateTweak> tweaks;
  tweaks.push_back({"program switch", [seed](PluginDriver& driver) {
                      const int programs = driver.plugin().num_programs();
                      // The program is picked from 1 to programs - 1; for example, 5 programs and
                      // seed 10 give 1 + 10 % 4 = 3. With one program or none, nothing is
                      // switched.
                      if (programs > 1) driver.plugin().set_program(1 + static_cast<int>(seed % static_cast<uint32_t>(programs - 1)));
                    }});
  tweaks.push_back({"host automation", [seed](PluginDriver& driver) {
                      BatteryRandom random(seed);
                      driver.randomize_parameters(random);
                    }});
  tweaks.push_back({"renamed program", [seed](PluginDriver& driver) {
                      // seed 123456 gives "Journey 456"; &name[0] hands the plug-in a writable
                      // buffer.
                      std::string name = "Journey " + std::to_string(seed % 1000u);
                      driver.plugin().dispatch(effSetProgramName, 0, 0, &name[0]);
                    }});
  return tweaks;
}

ReopenOutcome save_and_reopen(const std::string& plugin_path, const std::vector<StateTweak>& tweaks,
                              bool program_chunk) {
  PluginDriver source(plugin_path, kStateRate, kStateBlock);
  // Tweaks are applied in list order, so later ones act on the state left by earlier ones.
  for (const StateTweak& tweak : tweaks) tweak.apply(source);
  const StateSnapshot saved = take_snapshot(source);
  const std::vector<uint8_t>& chunk = program_chunk ? saved.program_chunk : saved.bank_chunk;
  ReopenOutcome outcome;
  // Without a chunk there is nothing to reopen: has_chunk is false and difference stays empty.
  if (chunk.empty()) {
    outcome.has_chunk = false;
    return outcome;
  }
  PluginDriver target(plugin_path, kStateRate, kStateBlock);
  if (target.plugin().num_programs() > 0) target.plugin().set_program(saved.program);
  // An answer of 0 is taken as the plug-in refusing the chunk.
  if (give_chunk(target.plugin(), chunk, program_chunk) == 0) {
    outcome.difference = "the new instance refused the " + std::to_string(chunk.size()) + "-byte chunk";
    return outcome;
  }
  outcome.difference = snapshot_difference(saved, take_snapshot(target));
  return outcome;
}

}  // namespace plugcore
