// The MIDI and feedback-line journeys on the Linux plug-in module, loaded and
// driven through its ABI in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/persistent_key_list.h"
#include "config/temp_dir.h"
#include "journeys/midi_journeys.h"

namespace {

// BRAKMORPH_JOURNEY_PLUGIN runs the journeys on another build of the module.
std::string journey_plugin() {
  const char* other = std::getenv("BRAKMORPH_JOURNEY_PLUGIN");
  return other != nullptr && *other != '\0' ? other : BRAKMORPH_TEST_PLUGIN;
}

}  // namespace

TEST(MidiJourney, EveryControllerCarriesItsValueInBothByteOrders) {
  TempDir dir;
  for (int compatibility : {0, 1}) {
    ASSERT_TRUE(sys::write_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", compatibility));
    const journeys::Outcome outcome = journeys::controller_sweep(journey_plugin(), dir.path(), compatibility);
    EXPECT_GT(outcome.checks, 3 * 150);
    EXPECT_TRUE(outcome.failures.empty()) << "NRPN Compatibility " << compatibility << ":\n" << outcome.summary();
  }
  sys::write_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", 0);
}

TEST(MidiJourney, StereoBoostAndFeedbackSwitchOnInSilence) {
  const journeys::Outcome outcome = journeys::switch_on_transients(journey_plugin());
  EXPECT_GT(outcome.checks, 6);
  EXPECT_TRUE(outcome.failures.empty()) << outcome.summary();
}
