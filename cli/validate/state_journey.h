// State as a host keeps it across a session: chunks taken and given back,
// everything a host can see of an instance's state, and the journey of a
// project saved and reopened in a new instance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/validate/plugin_driver.h"

namespace plugcore {

// The rate and block size every state comparison runs at.
constexpr double kStateRate = 44100.0;
constexpr int kStateBlock = 333;

// effGetChunk copied out; empty when the plug-in hands out none.
std::vector<uint8_t> take_chunk(HostedPlugin& plugin, bool program_only);
// effSetChunk with a copy of exactly the chunk's size, as a host reading it
// from a project file holds it; answers the plug-in's answer.
intptr_t give_chunk(HostedPlugin& plugin, const std::vector<uint8_t>& chunk, bool program_only);
// A fixed input after a restart (suspend, resume): what the state alone
// makes of it.
std::vector<std::vector<float>> sound_of(PluginDriver& driver);

// Everything a host sees of an instance's state.
struct StateSnapshot {
  int program = 0;
  std::vector<float> params;       // getParameter answers
  std::vector<std::string> displays;  // each parameter's display text and label
  std::vector<std::string> names;  // the current program's name, then each program's by index
  std::vector<uint8_t> bank_chunk;
  std::vector<uint8_t> program_chunk;
  std::vector<std::vector<float>> sound;
};

StateSnapshot take_snapshot(PluginDriver& driver);
// Empty when equal, else the first difference in words.
std::string snapshot_difference(const StateSnapshot& saved, const StateSnapshot& restored);

// One change a user or host makes before the project is saved. Journeys
// that drive other parts of a plug-in (its editor) add their own.
struct StateTweak {
  std::string name;
  std::function<void(PluginDriver&)> apply;
};

// What a host does to an instance: a program switch, automation of every
// parameter and a renamed program, the choices following from seed.
std::vector<StateTweak> host_tweaks(uint32_t seed);

struct ReopenOutcome {
  bool has_chunk = true;   // false: the plug-in hands out no chunk to save
  std::string difference;  // empty when the reopened instance equals the saved one
};

// A new instance gets the tweaks, is saved as a bank or program chunk and is
// reopened in another new instance as hosts do it (program number, then
// chunk); the two must show and play the same state.
ReopenOutcome save_and_reopen(const std::string& plugin_path, const std::vector<StateTweak>& tweaks,
                              bool program_chunk);

}  // namespace plugcore
