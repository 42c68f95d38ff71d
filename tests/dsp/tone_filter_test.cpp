// When the tone filter runs, and its state as it goes off and on again; the
// reference chain checks its response while it runs.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/tone_filter.h"

TEST(ToneFilter, ActiveByShapeAndFrequency) {
  struct Case {
    float freq, shape, rate;
    bool active;
  };
  const Case cases[] = {{5000, 0.0f, 44100, false}, {5000, 1e-9f, 44100, true}, {5000, -0.3f, 44100, true},
                        {8000, 0.7f, 16000, false},  // above 0.475 times the rate
                        {7599, 0.7f, 16000, true}};
  for (const Case& c : cases) {
    ToneFilter t;
    t.recompute(c.freq, c.shape, c.rate);
    EXPECT_EQ(t.is_active(), c.active) << c.freq << " Hz, shape " << c.shape << " at " << c.rate;
  }
}

TEST(ToneFilter, InactiveKeepsCoefficientsAndReactivationClearsState) {
  ToneFilter t;
  t.recompute(3000.0f, 0.7f, 44100.0f);
  const float b0 = t.section(2).b0(), a1 = t.section(2).a1();
  std::vector<float> buf(300, 0.5f);
  t.process(buf.data(), 300);
  t.recompute(30000.0f, 0.2f, 44100.0f);
  EXPECT_FALSE(t.is_active());
  EXPECT_EQ(t.section(2).b0(), b0);
  EXPECT_EQ(t.section(2).a1(), a1);
  // Back on: the sections start from silence.
  t.recompute(3000.0f, 0.7f, 44100.0f);
  std::vector<float> silence(64, 0.0f);
  t.process(silence.data(), 64);
  for (float v : silence) EXPECT_EQ(v, 0.0f);
  // A redesign while active keeps the state: a tail follows the signal.
  buf.assign(300, 0.5f);
  t.process(buf.data(), 300);
  t.recompute(2500.0f, 0.8f, 44100.0f);
  std::vector<float> tail(8, 0.0f);
  t.process(tail.data(), 8);
  EXPECT_NE(tail[0], 0.0f);
}
