// The MIDI and feedback-line journeys on the Linux plug-in module, loaded and
// driven through its ABI in this process.
#include "journeys/midi_journeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/hosted_plugin.h"
#include "config/persistent_key_list.h"
#include "config/temp_dir.h"

namespace {

// BRAKMORPH_JOURNEY_PLUGIN runs the journeys on another build of the module.
std::string journey_plugin() {
  const char* other = std::getenv("BRAKMORPH_JOURNEY_PLUGIN");
  return other != nullptr && *other != '\0' ? other : BRAKMORPH_TEST_PLUGIN;
}

}  // namespace

TEST(MidiJourney, EveryControllerCarriesItsValueInBothByteOrders) {
  TempDir dir;
  const int before = sys::read_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", 0);
  for (int compatibility : {0, 1}) {
    // Instances read the switch when they are created.
    ASSERT_TRUE(sys::write_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", compatibility));
    const journeys::Outcome outcome = journeys::controller_sweep(journey_plugin(), dir.path(), compatibility);
    EXPECT_GT(outcome.checks, 3 * 150);
    EXPECT_TRUE(outcome.failures.empty()) << "NRPN Compatibility " << compatibility << ":\n" << outcome.summary();
  }
  sys::write_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", before);
}

TEST(MidiJourney, StereoBoostAndFeedbackSwitchOnInSilence) {
  const journeys::Outcome outcome = journeys::switch_on_transients(journey_plugin());
  EXPECT_GT(outcome.checks, 6);
  EXPECT_TRUE(outcome.failures.empty()) << outcome.summary();
}

namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char kAbsentPorts[] =
    "      port_in =\n      {\n         name = \"Keys Long Gone\"\n      }\n"
    "      port_out =\n      {\n         name = \"Synth Long Gone\"\n      }\n";

}  // namespace

// Without a desktop the notice goes to standard error: once per load, however
// many blocks follow. MIDI keeps flowing through the host's ports both ways.
TEST(MidiJourney, AbsentPortsInASettingFileKeepMidiAndAreToldOnce) {
  ScopedEnv no_desktop("DISPLAY", nullptr);
  TempDir dir;
  plugcore::HostedPlugin plugin(journey_plugin(), 48000.0, 256);
  plugin.resume();
  std::vector<float> in(256, 0.0f), left(256), right(256);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {left.data(), right.data()};

  testing::internal::CaptureStderr();
  ASSERT_TRUE(journeys::load_setting_file(plugin, dir.file("ports.cfg.txt"),
                                          journeys::control_map("         id_7 = cc_20\n") + kAbsentPorts));
  journeys::send_midi(plugin, {{0xB0, 20, 64}});
  for (int b = 0; b < 20; ++b) plugin.process(inputs, outputs, 256, plugcore::ProcessMode::replacing, 2);
  EXPECT_EQ(plugin.get_norm(7), static_cast<float>(64 * 128 / 16383.0));  // input kept
  // A host program change echoes every parameter: NRPN keys as four
  // controllers each, CC 20 as a 14-bit pair (CC 20 and 52). They reach the
  // host at the next block start.
  plugin.set_program(1);
  plugin.process(inputs, outputs, 256, plugcore::ProcessMode::replacing, 2);
  EXPECT_EQ(plugin.context().midi_events_received, 39 * 4 + 2);  // output kept
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(told, "MIDI port not found"), 1u) << told;
  EXPECT_EQ(count(told, "input port \"Keys Long Gone\""), 1u) << told;
  EXPECT_EQ(count(told, "output port \"Synth Long Gone\""), 1u) << told;
}
