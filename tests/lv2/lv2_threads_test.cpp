// The LV2 instance under its three threads at once: the audio thread runs
// blocks with the host's port values and the UI's writes delivered between
// them, as hosts do; the UI thread makes the editor's writes and reports them;
// the host's thread saves the state. Run under ThreadSanitizer (make
// test-tsan), any unguarded access is reported; the values are checked here.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "host/lv2/lv2_plugin.h"
#include "lv2/lv2_test_host.h"

extern "C" const LV2_Descriptor* lv2_descriptor(uint32_t index);

namespace {

constexpr int kRounds = 400;

TEST(Lv2Threads, AudioEditorAndHostMeetWithoutLocksAndAgreeAtTheEnd) {
  lv2test::Lv2TestHost host(lv2_descriptor(0), BRAKMORPH_LV2_BUNDLE, 48000.0);
  ASSERT_TRUE(host.ok()) << host.error();
  auto& plugin = *static_cast<plugcore::Lv2Plugin*>(host.handle());
  const uint32_t master = host.port("master_vol");
  float& port = host.control("master_vol");
  host.run(64);

  // The UI's port writes travel to the audio thread as a host's ring would carry them.
  std::atomic<float> delivered{std::nanf("")};
  std::atomic<bool> editing{true};
  std::thread audio([&] {
    for (int round = 0; editing.load() || round < kRounds; ++round) {
      const float value = delivered.exchange(std::nanf(""));
      if (!std::isnan(value)) port = value;
      host.run(64);
    }
  });
  std::thread state([&] {
    for (int round = 0; round < kRounds / 10; ++round) host.save();
  });
  float last = 0.0f;
  for (int round = 0; round < kRounds; ++round) {
    last = static_cast<float>(round % 50) / 50.0f;
    plugin.set_param_automated(7, last, 200);
    plugin.report_changes([&](uint32_t p, float value) {
      EXPECT_EQ(p, master);
      delivered.store(value);
    });
  }
  editing.store(false);
  audio.join();
  state.join();
  const float rest = delivered.exchange(std::nanf(""));
  if (!std::isnan(rest)) port = rest;
  host.run(64);
  // Every echo came back as the editor's own: the last write stands.
  EXPECT_EQ(plugin.get_param(7), last);
}

}  // namespace
