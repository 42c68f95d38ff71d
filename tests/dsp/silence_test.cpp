// Silent input after every tail has ended: the engine writes exact zeros and
// does no work, never cuts output above -150 dBFS, and sound afterwards comes
// out as from an engine that never went quiet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/engine_harness.h"
#include "dsp/silence_watch.h"

namespace {

using namespace engine_test;

constexpr int kRate = 48000;

std::vector<float> noise(int n, uint32_t seed) {
  std::vector<float> x(static_cast<size_t>(n));
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = 0.35f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return x;
}

struct Case {
  const char* name;
  int program;
  std::vector<std::pair<int, double>> settings;  // natural values over the program
  bool ends;  // every tail falls below -150 dBFS within the silence
};

void configure(Engine& e, const Case& c) {
  e.load_factory_program(c.program);
  for (const auto& s : c.settings) e.set(s.first, s.second);
}

struct Outcome {
  bool asleep;       // at the end of the silence
  bool zeros;        // exact zeros for the last two seconds of it
  double until_sound, afterwards;  // largest differences from the reference
};

// Half a second of noise, ten of silence, half a second of noise, in blocks
// of 512; the reference gets 1e-30 for the silence, which changes no output
// sample above the floor but is not silence.
Outcome run_against_reference(const Case& c) {
  const int sound = kRate / 2, silence = 10 * kRate;
  std::vector<float> left = noise(sound, 1), right = noise(sound, 2);
  left.resize(static_cast<size_t>(sound + silence), 0.0f);
  right.resize(left.size(), 0.0f);
  const std::vector<float> more_left = noise(sound, 3), more_right = noise(sound, 4);
  left.insert(left.end(), more_left.begin(), more_left.end());
  right.insert(right.end(), more_right.begin(), more_right.end());
  std::vector<float> ref_left = left, ref_right = right;
  for (int i = sound; i < sound + silence; ++i) ref_left[i] = ref_right[i] = 1e-30f;

  Outcome result{false, false, 0.0, 0.0};
  Engine quiet(kRate), reference(kRate);
  configure(quiet, c);
  configure(reference, c);
  const int resume = sound + silence;
  std::vector<float> ql(left.size()), qr(left.size()), rl(left.size()), rr(left.size());
  for (int pos = 0; pos < static_cast<int>(left.size()); pos += 512) {
    const int n = std::min(512, static_cast<int>(left.size()) - pos);
    float* in[2] = {left.data() + pos, right.data() + pos};
    float* out[2] = {ql.data() + pos, qr.data() + pos};
    quiet.dsp.process_replacing(out, in, n, 0);
    float* ref_in[2] = {ref_left.data() + pos, ref_right.data() + pos};
    float* ref_out[2] = {rl.data() + pos, rr.data() + pos};
    reference.dsp.process_replacing(ref_out, ref_in, n, 0);
    if (pos + n <= resume) result.asleep = quiet.dsp.is_asleep();
  }
  result.zeros = true;
  for (int i = resume - 2 * kRate; i < resume; ++i) result.zeros = result.zeros && ql[i] == 0.0f && qr[i] == 0.0f;
  for (int i = 0; i < static_cast<int>(ql.size()); ++i) {
    const double d = std::max(std::fabs(ql[i] - rl[i]), std::fabs(qr[i] - rr[i]));
    double& span = i < resume ? result.until_sound : result.afterwards;
    span = std::max(span, d);
  }
  return result;
}

TEST(Silence, TailsEndInExactZerosAndNothingAboveTheFloorChanges) {
  const std::vector<Case> cases = {
      {"program 0", 0, {}, true},
      {"program 2", 2, {}, true},
      {"program 5 (compressor's slow release)", 5, {}, true},
      {"program 6 (resonant tone)", 6, {}, true},
      {"program 0 oversampled, stereo boost", 0, {{kOversampling, 1.0}, {kStereoBoost, 1.0}, {kStereoPhase, 0.01}},
       true},
      {"program 0 with decaying feedback", 0, {{kFdbkAmnt, 0.3}, {kFdbkFreq, 100.0}}, true},
      // The denormal offsets, driven hard, stay above -150 dBFS for good.
      {"program 1", 1, {}, false},
      {"program 3", 3, {}, false},
      // Feedback loops that sing on their own.
      {"program 4", 4, {}, false},
      {"heaviest", 3, {{kOversampling, 1.0}, {kFdbkAmnt, 0.5}, {kToneShape, 0.7}}, false},
  };
  for (const Case& c : cases) {
    const Outcome o = run_against_reference(c);
    EXPECT_EQ(o.asleep, c.ends) << c.name;
    EXPECT_EQ(o.zeros, c.ends) << c.name;
    // What the zeros replace lies below the floor. The sound comes back
    // without a click, the outputs parting by rounding only: the recursions
    // started from zeros instead of tails below the floor, and the DC
    // blocker's pole near 1 lets rounding differences add up (to about 1e-6).
    EXPECT_LE(o.until_sound, SilenceWatch::kFloor) << c.name;
    EXPECT_LT(o.afterwards, 1e-5) << c.name;
  }
}

TEST(Silence, AChangedSettingWakesTheEngine) {
  Engine e(kRate);
  configure(e, {"program 0", 0, {}, true});
  std::vector<float> l = noise(kRate / 2, 5), r = noise(kRate / 2, 6), out_l, out_r;
  l.resize(static_cast<size_t>(4 * kRate), 0.0f);
  r.resize(l.size(), 0.0f);
  e.run(l, r, out_l, out_r);
  ASSERT_TRUE(e.dsp.is_asleep());
  // A loop that builds up from the denormal offsets alone, with silent input.
  e.set(kFdbkAmnt, 1.0);
  e.set(kDistAmnt, 100.0);
  const std::vector<float> silence(static_cast<size_t>(kRate), 0.0f);
  const std::vector<float> out = e.run_mono(silence);
  EXPECT_FALSE(e.dsp.is_asleep());
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 1e-3f);
}

TEST(SilenceWatch, WindowsOfQuietOutputAndAGrowingLoop) {
  struct Step {
    bool input_silent;
    float level;
    bool window_done, ready_open, ready_loop;
  };
  // Windows of 8 frames, chunks of 4.
  const std::vector<Step> steps = {
      {true, 1e-9f, false, false, false}, {true, 1e-9f, true, true, false},    // one quiet window
      {true, 2e-9f, false, true, false},  {true, 2e-9f, true, true, false},    // higher: a loop grows
      {true, 2e-9f, false, true, false},  {true, 1e-9f, true, true, true},     // not higher
      {false, 0.0f, false, false, false}, {true, 1e-9f, false, false, false},  // sound starts over
      {true, 1e-9f, true, true, false},   {true, 1e-6f, false, false, false},  // loud output starts over
  };
  SilenceWatch watch;
  watch.set_window(8);
  for (size_t k = 0; k < steps.size(); ++k) {
    const std::vector<float> chunk(4, steps[k].level);
    EXPECT_EQ(watch.observe(steps[k].input_silent, chunk.data(), 4), steps[k].window_done) << k;
    EXPECT_EQ(watch.is_ready(false), steps[k].ready_open) << k;
    EXPECT_EQ(watch.is_ready(true), steps[k].ready_loop) << k;
  }
  const float nan = std::nanf(""), odd[5] = {0.0f, -0.0f, 0.0f, 0.0f, 1e-30f};
  float peak = 0.0f;
  EXPECT_FALSE(SilenceWatch::is_below(&nan, 1, 1.0f, peak));
  EXPECT_TRUE(SilenceWatch::is_silent(odd, 4));
  EXPECT_FALSE(SilenceWatch::is_silent(odd, 5));
}

}  // namespace
