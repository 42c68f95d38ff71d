// The meters' ballistics, which only the editor sees (the reference chain
// compares audio).
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/meter_ballistics.h"

TEST(MeterBallistics, ReleaseFallsToOneOverEAfterReleaseTime) {
  MeterBallistics m;
  m.set_sample_rate(44100.0f);
  m.set_release(0.25f);
  EXPECT_EQ(m.update(1.0f, 256), 1.0f);  // attack 0 jumps
  EXPECT_NEAR(m.update(0.0f, 11025), std::exp(-1.0), 1e-6);
}

TEST(MeterBallistics, AttackAndHoldCountSamples) {
  MeterBallistics m;
  m.set_sample_rate(44100.0f);
  m.set_attack(0.1f);
  m.set_hold(0.01f);  // 441 samples
  m.set_release(0.2f);
  EXPECT_NEAR(m.update(1.0f, 4410), 1.0 - std::exp(-1.0), 1e-6);
  const float peak = m.get_value();
  EXPECT_EQ(m.update(0.0f, 300), peak);  // 141 hold samples left
  // 141 samples still held, the remaining 159 release.
  EXPECT_NEAR(m.update(0.0f, 300), peak * std::exp(-159.0 / (0.2 * 44100.0)), 1e-6);
  m.reset();
  EXPECT_EQ(m.get_value(), 0.0f);
  EXPECT_EQ(m.update(-1.0f, 441), 0.0f);  // hold restarts after reset
}
