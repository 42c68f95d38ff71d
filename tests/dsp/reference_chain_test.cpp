// The engine against the double-precision reference chain over a grid of
// settings: every curve, oversampling on and off, one to four bands, solo,
// feedback, tone shelf and low-pass, stereo boost, two rates, and every
// factory program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/engine_harness.h"
#include "dsp/reference_chain.h"

namespace {

using namespace engine_test;

struct BandCase {
  double character, intensity, amount;
  int curve;
};

struct Case {
  const char* name;
  float rate;
  int program;  // -1: the default state
  std::vector<std::pair<int, double>> globals;
  std::vector<BandCase> bands;  // B1, B2, ... over the program or defaults
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"4 bands, curves 0-3", 44100, -1, {{kUpper1, 5000}, {kUpper2, 200}, {kUpper3, 1000}},
       {{0.2, 0.6, 3.0, 0}, {0.5, 0.3, 8.0, 1}, {0.8, 0.9, 2.0, 2}, {1.0, 0.4, 5.0, 3}}},
      {"4 bands, curves 4-7, oversampled", 96000, -1,
       {{kOversampling, 1}, {kUpper1, 300}, {kUpper2, 2500}, {kUpper3, 9000}, {kMasterVol, 0.7}},
       {{0.1, 1.0, 4.0, 4}, {0.65, 0.2, 3.0, 5}, {0.5, 0.0, 6.0, 6}, {0.35, 0.7, 2.0, 7}}},
      {"3 bands, curves 8-10, shelf", 44100, -1,
       {{kOversampling, 1}, {kUpper1, 1000}, {kUpper2, 500}, {kToneShape, 0.3}, {kToneFreq, 3000}},
       {{0.4, 0.5, 3.0, 8}, {0.9, 0.8, 4.0, 9}, {0.0, 0.3, 6.0, 10}}},
      {"2 bands, slew curves, feedback, oversampled, B3 solo unused", 96000, -1,
       {{kOversampling, 1}, {kUpper1, 700}, {kFdbkAmnt, 0.5}, {kFdbkFreq, 220}, {kSolo + 14, 1}},
       {{0.6, 0.4, 2.0, 11}, {0.3, 0.6, 5.0, 12}}},
      {"hardclip, feedback, resonant tone, boost", 44100, -1,
       {{kOversampling, 1}, {kFdbkAmnt, 0.8}, {kFdbkFreq, 1000}, {kToneShape, 0.9}, {kToneFreq, 3000},
        {kStereoBoost, 1}, {kStereoPhase, 0.005}, {kMasterVol, 0.5}},
       {{0.7, 0.5, 3.0, 6}}},
      {"solo B2 of 2, boost at phase 0, deep shelf", 44100, -1,
       {{kUpper1, 400}, {kSolo + 7, 1}, {kStereoBoost, 1}, {kToneShape, 0.5}, {kToneFreq, 2000}},
       {{0.5, 0.0, 2.0, 0}, {0.25, 0.9, 6.0, 9}}},
  };
  return list;
}

// A quarter second of noise and a swept tone under a rising and falling
// envelope, with a quiet stretch; left and right differ.
void make_signal(float rate, std::vector<float>& left, std::vector<float>& right) {
  const int n = int(rate / 4);
  uint32_t seed = 7u;
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = double(seed >> 8) / 8388608.0 - 1.0;
    phase += 2 * reference::kPi * (60.0 + 8000.0 * i / n) / rate;
    const double level = i < n / 2 ? 1.2 * i / (n / 2) : (i < 3 * n / 4 ? 0.02 : 0.6);
    left.push_back(float(level * (0.7 * std::sin(phase) + 0.3 * noise)));
    right.push_back(float(level * (0.5 * std::sin(1.5 * phase) - 0.2 * noise)));
  }
}

void configure(Engine& engine, const Case& c) {
  if (c.program >= 0) engine.load_factory_program(c.program);
  for (const auto& g : c.globals) engine.set(g.first, g.second);
  for (size_t b = 0; b < c.bands.size(); ++b) {
    engine.band(int(b), kCharacter, c.bands[b].character);
    engine.band(int(b), kIntensity, c.bands[b].intensity);
    engine.band(int(b), kDistAmnt, c.bands[b].amount);
    engine.band(int(b), kDistType, c.bands[b].curve);
  }
}

// The reference reads the natural values the engine's parameters hold.
reference::Settings settings_of(Engine& engine, float rate) {
  auto v = [&](int index) { return engine.dsp.use_param(index).get_value(); };
  reference::Settings s;
  s.rate = rate;
  s.stereo_boost = v(kStereoBoost) > 0.5, s.oversampling = v(kOversampling) > 0.5;
  s.tone_freq = v(kToneFreq), s.tone_shape = v(kToneShape), s.stereo_phase = v(kStereoPhase);
  s.fdbk_amnt = v(kFdbkAmnt), s.fdbk_freq = v(kFdbkFreq), s.master_vol = v(kMasterVol);
  for (int k = 0; k < 3; ++k) s.upper[k] = v(kUpper1 + k);
  for (int b = 0; b < 4; ++b) {
    const int base = 7 * b;
    s.band[b] = {v(kCharacter + base), v(kIntensity + base), v(kDistAmnt + base), v(kVolume + base),
                 int(std::lround(v(kDistType + base))), std::lround(v(kSolo + base)) == 1};
  }
  return s;
}

TEST(ReferenceChain, EngineFollowsTheReferenceOverTheGrid) {
  std::vector<Case> all = cases();
  for (int p = 0; p < plugcore::kNbrFactoryPrograms; ++p) all.push_back({"factory program", 48000, p, {}, {}});
  for (const Case& c : all) {
    Engine engine(c.rate);
    configure(engine, c);
    std::vector<float> left, right, out_left, out_right;
    make_signal(c.rate, left, right);
    engine.run(left, right, out_left, out_right, 500);
    reference::Chain chain(settings_of(engine, c.rate));
    double worst = 0.0, power = 0.0, error = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
      double l, r;
      chain.step(left[i], right[i], l, r);
      const double d = std::max(std::fabs(out_left[i] - l), std::fabs(out_right[i] - r));
      worst = std::max(worst, d);
      power += l * l;
      error += d * d;
    }
    // Float against double: each of the hundred-odd roundings per sample
    // costs about -144 dB, and the filters' noise gains (the DC blocker's pole
    // near 1, the resonant tone sections, the feedback loop) raise the sum to
    // about -87 dB at worst over this grid. The bounds leave 17 dB for other
    // compilers and builds; curve knots taken 1/2048 off already fail them.
    const std::string what = std::string(c.name) + ", program " + std::to_string(c.program);
    EXPECT_GT(power / left.size(), 1e-4) << what;  // the case makes sound
    EXPECT_LT(10 * std::log10(error / power), -70.0) << what << ", worst sample off by " << worst;
    EXPECT_LT(worst, 1e-3) << what;
  }
}

}  // namespace
