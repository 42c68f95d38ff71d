// The engine over time and at its edges, where the reference chain (settings
// fixed from the first sample) does not look: buffer sizes by rate, a rate
// change, the clip lamp, non-finite input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/engine_harness.h"

namespace {

using namespace engine_test;

std::vector<float> sine(int n, double freq, double rate, double amplitude) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    x[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * freq * i / rate));
  }
  return x;
}

TEST(Engine, FeedbackDelayAndBufferAtSeveralRates) {
  struct Case {
    float rate;
    int delay_at_256_hz;
    int buffer;
  };
  for (const Case& c : {Case{44100, 172, 4096}, Case{48000, 188, 4096}, Case{96000, 375, 8192},
                        Case{384000, 1500, 32768}, Case{8000, 31, 4096}}) {
    Engine engine(c.rate);
    engine.run_mono(std::vector<float>(8, 0.0f));
    EXPECT_EQ(engine.dsp.get_feedback_line().get_feedback_delay(), c.delay_at_256_hz);
    EXPECT_EQ(engine.dsp.get_feedback_line().get_buffer_length(), c.buffer);  // never shrinks below 4096
  }
}

TEST(Engine, RateChangeRecomputesTheSplitAtTheNextBlock) {
  Engine engine(32000.0f);
  engine.set(kUpper1, 19000.0);  // above 0.475 * 32000
  engine.run_mono(std::vector<float>(16, 0.0f));
  EXPECT_EQ(engine.dsp.get_band_count(), 1);
  engine.dsp.set_sample_rate(48000.0f);
  engine.run_mono(std::vector<float>(16, 0.0f));
  EXPECT_EQ(engine.dsp.get_band_count(), 2);
}

TEST(Engine, ClipLampLatchesUntilReadThenFollowsTheLatestChunk) {
  Engine engine(44100.0f);
  engine.set(kDistType, 6.0);     // Hardclip
  engine.band(0, kDistAmnt, 10.0);  // drive far into clipping: output at 0.8 * master
  engine.set(kMasterVol, 2.0);
  engine.dsp.set_clip_detection(true);
  engine.run_mono(sine(2048, 200.0, 44100.0, 0.9));
  engine.set(kMasterVol, 0.1);
  engine.run_mono(sine(1024, 200.0, 44100.0, 0.9));
  EXPECT_TRUE(engine.dsp.read_clip());  // latched from the loud blocks
  engine.run_mono(sine(1024, 200.0, 44100.0, 0.9));
  EXPECT_FALSE(engine.dsp.read_clip());
  engine.set(kMasterVol, 2.0);
  engine.run_mono(sine(1024, 200.0, 44100.0, 0.9));
  EXPECT_TRUE(engine.dsp.read_clip());
}

TEST(Engine, NonFiniteInputDoesNotPoisonTheEffect) {
  const std::vector<float> music = sine(4096, 150.0, 48000.0, 0.6);
  for (float bad : {std::nanf(""), INFINITY, -INFINITY, 3e38f}) {
    Engine poisoned(48000.0f), fresh(48000.0f);
    for (Engine* e : {&poisoned, &fresh}) {
      e->set(kFdbkAmnt, 0.4);
      e->set(kToneShape, 0.3);
      e->set(kOversampling, 1.0);
    }
    std::vector<float> spoiled = music;
    spoiled[100] = bad;
    poisoned.run_mono(spoiled, 4096);
    fresh.run_mono(std::vector<float>(4096, 0.0f), 4096);
    // The next block of finite input is processed as by an instance that never saw it.
    const std::vector<float> a = poisoned.run_mono(music, 4096);
    const std::vector<float> b = fresh.run_mono(music, 4096);
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_TRUE(std::isfinite(a[i])) << bad << " at " << i;
      ASSERT_NEAR(a[i], b[i], 1e-6f) << bad << " at " << i;
    }
  }
}

}  // namespace
