// Journeys of MIDI control and of the feedback line through a built plug-in
// module, driven the way a host drives it (load, open, setting file through
// the vendor call, processEvents, process, getParameter). The Linux tests and
// the Windows test program run the same journeys; each answers what it
// checked and what failed.
#pragma once

#include <string>
#include <vector>

namespace plugcore {
class HostedPlugin;
}

namespace journeys {

struct Outcome {
  int checks = 0;
  std::vector<std::string> failures;
  void expect(bool ok, const std::string& what);
  std::string summary() const;  // the failures, one a line (the first 20)
};

// MIDI messages (status, data 1, data 2) handed over in one processEvents call.
void send_midi(plugcore::HostedPlugin& plugin, const std::vector<std::vector<int>>& messages);
// Writes a setting file whose "midi" section holds midi_body and loads it
// through the vendor call; true when the instance took it.
bool load_setting_file(plugcore::HostedPlugin& plugin, const std::string& path, const std::string& midi_body);
// A "control_map" section holding the entries (lines such as "id_7 = cc_20").
std::string control_map(const std::string& entries);

// Moves NRPN 7, 16, 14 and 2 of the default map, then binds, one at a time
// through a setting file, every CC but the six of data entry and number
// selection (6, 38, 98..101), and a grid and a fixed random sample of RPN and
// NRPN numbers to a parameter, and moves each controller. Compares the
// parameter and the sound with a second instance given the same value by host
// automation; MIDI writes are neither automation nor echoed. The null RPN
// (16383) is left out: it deselects.
// The per-user "NRPN Compatibility" must already hold nrpn_compatibility
// (instances read it when created); it decides the selector byte order sent.
Outcome controller_sweep(const std::string& plugin, const std::string& work_dir, int nrpn_compatibility);

// Stereo Boost and Feedback switched on after silence, after loud signal then
// silence with both off, and Feedback again while Stereo Boost stays on: the
// output stays silent (exact zeros or below -150 dBFS).
Outcome switch_on_transients(const std::string& plugin);

}  // namespace journeys
