// Windows console test program: the MIDI and feedback-line journeys on a
// plug-in DLL, the same journeys the Linux tests run on the .so.
//
//   midi_journey_host PLUGIN.dll WORK_DIR
//
// Prints one line per journey and every failure; exits 1 when any failed.
#include <cstdio>
#include <exception>
#include <string>

#include "config/persistent_key_list.h"
#include "journeys/midi_journeys.h"

namespace {

int report(const std::string& name, const journeys::Outcome& outcome) {
  std::printf("%s: %d checks, %d failed\n%s", name.c_str(), outcome.checks, static_cast<int>(outcome.failures.size()),
              outcome.summary().c_str());
  return outcome.failures.empty() && outcome.checks > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: midi_journey_host PLUGIN.dll WORK_DIR\n", stderr);
    return 2;
  }
  const std::string plugin = argv[1];
  const std::string work_dir = argv[2];
  const char* key_path = "Velmora/Brakmorph";
  const char* switch_name = "NRPN Compatibility";
  int failed = 0;
  try {
    const int before = sys::read_persistent_switch(key_path, switch_name, 0);
    for (int compatibility : {0, 1}) {
      // Instances read the switch when they are created.
      if (!sys::write_persistent_switch(key_path, switch_name, compatibility)) {
        std::fputs("midi_journey_host: cannot set NRPN Compatibility\n", stderr);
        return 1;
      }
      failed += report("controller sweep, NRPN Compatibility " + std::to_string(compatibility),
                       journeys::controller_sweep(plugin, work_dir, compatibility));
    }
    sys::write_persistent_switch(key_path, switch_name, before);
    failed += report("switch-on transients", journeys::switch_on_transients(plugin));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "midi_journey_host: %s\n", error.what());
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
