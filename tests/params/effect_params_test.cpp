/*
 * Checks the effect's parameters in four ways. Continuous parameters are compared against
 * reference mappings built from exp and log, and stepped ones are checked for rounding. Tables
 * keyed by the engine's parameter index drive both value-to-text and text-to-value conversions. A
 * sweep then checks that no parameter's text shows a signed zero. The mapping test builds each
 * parameter on its own, while the text tests take them from an initialised engine because they
 * address parameters by index. Each text case says whether it checks display, reading or both, and
 * a NaN value marks a text that must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/brakmorph_dsp.h"
#include "dsp/curve_names.h"
#include "dsp/param_band.h"
#include "dsp/param_feedback.h"
#include "dsp/param_flags.h"
#include "dsp/param_master_vol.h"
#include "dsp/param_split_freq.h"
#include "dsp/param_stereo_amount.h"
#include "dsp/param_tone.h"
#include "params/param_text_buffer.h"

using plugcore::NormalizedParamInterface;

namespace {

using ParamPtr = std::unique_ptr<NormalizedParamInterface>;

// Reference mappings, written with other functions than the code under test
// (exp/log in place of pow/log2/log10) so a slip in either shows.
struct MappingCase {
  const char* label;
  // A factory, so each case gets a fresh parameter object.
  std::function<ParamPtr()> make;
  // The expected natural value for a normalised value in 0..1; norm_of_value is its inverse.
  std::function<double(double)> value_of_norm;
  std::function<double(double)> norm_of_value;
};

// The reference mapping for the linear parameters, whose natural value equals the normalised one.
double identity(double x) { return x; }

template <typename T>
ParamPtr make_numbered(int number) {
  auto param = std::make_unique<T>();
  // The third argument is the number each case passes; the first two are fixed at zero for every
  // case.
  param->init(0.0, 0, number);
  return param;
}

std::vector<MappingCase> continuous_cases() {
  // Computed once and captured by the lambdas that need base-10 powers.
  const double ln10 = std::log(10.0);
  // Tone Freq spans 2000..8000, so n = 0.5 gives 4000. Master Vol maps 0..1 onto 0..2, and its
  // inverse uses 31.5 = 63 / 2 because 64^n = 1 + 63v / 2. Upper Freq spans 20..20480, Dist Amnt
  // spans 0.1..100, and Stereo Phase reaches 0.01 at n = 1.
  return {
      {"Tone Freq", [] { return ParamPtr(new ParamToneFrq); },
       [](double n) { return 2000.0 * std::exp(n * std::log(4.0)); },
       [](double v) { return std::log(v / 2000.0) / std::log(4.0); }},
      {"Tone Shape", [] { return ParamPtr(new ParamToneColor); }, identity, identity},
      {"Stereo Phase", [] { return ParamPtr(new ParamStereoAmount); },
       [ln10](double n) { return (std::exp(n * ln10) - 1.0) / 900.0; },
       [ln10](double v) { return std::log(1.0 + 900.0 * v) / ln10; }},
      {"Fdbk Amnt", [] { return ParamPtr(new ParamFeedbackAmount); }, identity, identity},
      {"Fdbk Freq", [] { return ParamPtr(new ParamFeedbackPitch); },
       [](double n) { return 16.0 * std::exp(n * std::log(64.0)); },
       [](double v) { return std::log(v / 16.0) / std::log(64.0); }},
      {"Master Vol", [] { return ParamPtr(new ParamMasterVol); },
       [](double n) { return 2.0 * (std::exp(n * std::log(64.0)) - 1.0) / 63.0; },
       [](double v) { return std::log(1.0 + 31.5 * v) / std::log(64.0); }},
      {"Upper Freq", [] { return make_numbered<ParamBandSplitFrq>(1); },
       [](double n) { return 20.0 * std::exp(n * 10.0 * std::log(2.0)); },
       [](double v) { return std::log(v / 20.0) / std::log(1024.0); }},
      {"Character", [] { return make_numbered<ParamCharacter>(0); }, identity, identity},
      {"Intensity", [] { return make_numbered<ParamIntensity>(2); }, identity, identity},
      {"Dist Amnt", [] { return make_numbered<ParamDistoAmount>(3); },
       [ln10](double n) { return std::exp((3.0 * n - 1.0) * ln10); },
       [ln10](double v) { return (std::log(v) / ln10 + 1.0) / 3.0; }},
      {"Volume", [] { return make_numbered<ParamBandVolume>(0); },
       [ln10](double n) { return 10.0 * (std::exp(n * 2.0 * ln10) - 1.0) / 99.0; },
       [ln10](double v) {
         // Volume's value is 10 * (100^n - 1) / 99, so 100^n = 1 + 9.9v.
         double n = std::log(1.0 + 9.9 * v) / ln10 / 2.0;
         // Only this reference clamps. A reading above 10, such as 50, gives log10(496) / 2 ≈
         // 1.35, which is clamped to 1.
         return n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n);
       }},
  };
}

std::string value_text(const NormalizedParamInterface& param, double value, int capacity = 64) {
  // The buffer is fixed at 64 bytes, while capacity is passed separately so that cases can test
  // truncation below that.
  char text[64];
  // Filling with '#' makes any byte the converter did not write visible in the result.
  std::memset(text, '#', sizeof(text));
  param.conv_value_to_text(text, capacity, value);
  return text;
}

}  // namespace

TEST(EffectParams, ContinuousMappingsMatchReferenceAndRoundTrip) {
  for (const MappingCase& c : continuous_cases()) {
    ParamPtr param = c.make();
    // 65 normalised values from 0 to 1 in steps of 1/64.
    for (int i = 0; i <= 64; ++i) {
      const float n = static_cast<float>(i) / 64.0f;
      const double v = param->conv_norm_to_value(n);
      const double expected = c.value_of_norm(n);
      // A relative tolerance of 1e-12, plus 1e-15 absolute so that expected values of zero still
      // pass.
      EXPECT_NEAR(v, expected, 1e-12 * std::fabs(expected) + 1e-15) << c.label << " n=" << n;
      const float back = param->conv_value_to_norm(v);
      // The normalised value comes back as a float, so 2e-7 is about float precision near 1.
      EXPECT_NEAR(back, n, 2e-7) << c.label << " n=" << n;
      EXPECT_NEAR(back, c.norm_of_value(v), 2e-7) << c.label << " n=" << n;
    }
  }
}

TEST(EffectParams, TheVolumeReadingClamps) {
  // 50 lies far above Volume's 0..10 range and must give exactly 1; -0.5 lies below it and must
  // give exactly 0.
  EXPECT_EQ(ParamBandVolume().conv_value_to_norm(50.0), 1.0f);
  EXPECT_EQ(ParamBandVolume().conv_value_to_norm(-0.5), 0.0f);
}

namespace {

// The stepped parameters' normalised values and the steps they select.
struct StepCase {
  int index;
  float norm;
  double value;
};
// The cases fit rounding to the nearest step. On a two-step switch, 0.5 gives 1 and 0.4999 gives
// 0. Index 15 has steps 0..12: 0.04 * 12 = 0.48 gives 0, 0.96 * 12 = 11.52 gives 12, and 7/12
// gives 7.
const StepCase kSteps[] = {
    {0, 0.4999f, 0.0}, {0, 0.5f, 1.0},  {1, 0.5f, 1.0},    {17, 0.49f, 0.0},   {17, 0.5f, 1.0},  // halves round up
    {15, 0.04f, 0.0},  {15, 0.96f, 12.0}, {15, 7.0f / 12.0f, 7.0}, {36, 1.0f, 12.0},
};

// Dist Type's 13 curve names in step order; the test adds each one as a both-way case at its step.
const char* const kCurves[13] = {"Tube Sym 1", "Tube Sym 2", "Tube Sym 3", "Tube Sym 4", "Tube Asym 1",
                                 "Tube Asym 2", "Hardclip", "SmartE 1", "SmartE 2", "Puncher",
                                 "Raphosaure", "Slew Rate 1", "Slew Rate 2"};

// Texts both ways by parameter index: a value shows as a text (kShows), a text
// reads as a value (kReads, NaN when refused), or both.
enum Way { kShows = 1, kReads = 2, kBoth = 3 };
// A NaN value means the text must be refused; it is tested with isnan because NaN never compares
// equal.
constexpr double kRefused = std::numeric_limits<double>::quiet_NaN();
struct TextCase {
  int index;
  double value;
  const char* text;
  Way way;
  // The default matches value_text's buffer. Smaller capacities check truncation: 5 leaves "Slew"
  // plus the terminator.
  int capacity = 64;
};
// Readings outside a parameter's range land at its nearest end. On Upper Freq, "1e6" reads as
// 20480 and "5" as 20, while a text with no number, such as "Hz", is refused.
const TextCase kTexts[] = {
    // Switches: Stereo Boost, Oversampling, B1 Solo.
    {0, 1.0, "On", kBoth}, {0, 0.0, "Off", kBoth}, {0, 1.0, "ON", kReads}, {0, 1.0, "1", kReads},
    {0, 0.0, "0.3", kReads}, {0, 1.0, "0.7", kReads}, {0, kRefused, "yes", kReads}, {1, 0.0, "OFF", kReads},
    {1, 0.7, "On", kShows}, {17, 0.4, "Off", kShows}, {17, 0.6, "On", kShows}, {17, 1.0, "oN", kReads},
    // Dist Type by number (names below).
    {15, 7.0, "7", kReads}, {15, 12.0, "20", kReads}, {15, 0.0, "-3", kReads}, {15, kRefused, "Tube", kReads},
    {15, 12.0, "Slew", kShows, 5}, {22, 11.0, "curve slew rate 1", kReads},  // any case, inside other words
    // Frequencies: B1 Upper Freq, Tone Freq, Fdbk Freq.
    {9, 20480.0, "20480", kBoth}, {9, 440.0, "440.0", kBoth}, {9, 1000.0, "1000", kBoth}, {9, 20.0, "20.00", kBoth},
    {9, 999.4, "999.4", kBoth}, {9, 999.5, "1000", kShows}, {9, 440.0, "440", kReads}, {9, 20.0, "5", kReads},
    {9, 20480.0, "1e6", kReads}, {9, kRefused, "Hz", kReads}, {9, 20480.0, "204", kShows, 4},
    {2, 5000.0, "5000", kBoth}, {2, 2000.0, "100", kReads}, {6, 256.0, "256.0", kBoth}, {6, 1024.0, "2000", kReads},
    {6, 100.5, "100.5 Hz", kReads},
    // Percentages: Tone Shape, B1 Intensity, Fdbk Amnt; Stereo Phase in ms.
    {3, 0.0, "0.0", kBoth}, {3, 1.0, "100.0", kBoth}, {3, 0.123, "12.3", kShows}, {3, 0.5, "50", kReads},
    {3, 1.0, "150", kReads}, {3, 0.0, "-5", kReads}, {13, 0.5, "50.0", kShows}, {5, 0.25, "25 %", kReads},
    {4, 0.0, "0.000", kBoth}, {4, 0.01, "10.00", kBoth}, {4, 0.005, "5", kReads}, {4, 0.01, "20", kReads},
    {4, 0.0, "-1", kReads},
    // Gains: Master Vol, B1 Volume, B1 Dist Amnt.
    {7, 0.0, "-oo", kBoth}, {7, 1e-5, "-oo", kShows}, {7, 1.0, "0.0", kBoth}, {7, 0.25, "-12.0", kShows},
    {7, 2.0, "6.0", kShows}, {7, 1.0, "0", kReads}, {7, 2.0, "+10", kReads}, {7, 0.5011872336272722, "-6", kReads},
    {7, kRefused, "loud", kReads}, {7, 0.25, "-1", kShows, 3},
    {16, 0.0, "-OO", kReads}, {16, 10.0, "+30", kReads}, {16, 10.0, "20", kReads}, {16, 0.0, "-oo", kShows},
    {16, 10.0, "20.0", kShows}, {16, 0.001, "-60.0", kShows}, {16, 0.0001, "-80.0", kShows},
    {16, 1.0, "0", kShows, 2},
    {14, 1.0, "    0", kBoth}, {14, 10.0, "+20.0", kShows}, {14, 0.1, "-20.0", kShows}, {14, 100.0, "+40.0", kShows},
    {14, 1.005, "    0", kShows}, {14, 2.0, "+6.02", kShows}, {14, 100.0, "60", kReads}, {14, 0.1, "-40", kReads},
    {14, 1.9952623149688795, "6", kReads}, {14, kRefused, "much", kReads},
    // B1 Character: neutral, Sharp or Pulled; only the first 30 characters are read.
    {12, 0.5, "neutral", kBoth}, {12, 0.502, "neutral", kShows}, {12, 0.51, "S 2", kShows},
    {12, 0.25, "P 50", kBoth}, {12, 1.0, "S 100", kBoth}, {12, 0.0, "P 100", kBoth}, {12, 0.5, "neu", kShows, 4},
    {12, 0.25, "p 50", kReads}, {12, 1.0, "s100", kReads}, {12, 0.5, "Neutral", kReads}, {12, 1.0, "S 300", kReads},
    {12, 0.0, "P 300", kReads}, {12, 0.5, "S -20", kReads}, {12, kRefused, "Q 5", kReads},
    {12, kRefused, "                              S 10", kReads},
    // Reserved: six characters of "%lf", an integer outside its window.
    {8, 0.25, "0.2500", kShows}, {8, 9999.4, "9999.4", kShows}, {8, 9999.5, "10000", kShows},
    {8, -1234.4, "-1234", kShows}, {8, 1e300, "214748", kShows}, {8, 0.25, "0.2", kShows, 4},
    {8, -1e-7, "0.000", kShows}, {8, -0.25, "-0.250", kShows}, {8, 1.0, "2", kReads}, {8, 0.0, "-3", kReads},
    {8, 0.375, " 0.375", kReads}, {8, kRefused, "abc", kReads},
};

}  // namespace

TEST(EffectParams, TextsBothWaysAsTheTableSays) {
  BrakmorphDsp engine;
  // The engine must be initialised before use_param hands out its parameters.
  engine.init();
  for (const StepCase& c : kSteps) {
    // Steps are compared as exact doubles, since a step value is a whole number.
    EXPECT_EQ(engine.use_param(c.index).conv_norm_to_value(c.norm), c.value) << c.index << " at " << c.norm;
  }
  std::vector<TextCase> cases(std::begin(kTexts), std::end(kTexts));
  for (int k = 0; k < 13; ++k) {
    cases.push_back({15, static_cast<double>(k), kCurves[k], kBoth});
    // Each step k must map to exactly float(k / 12.0), which is the same computation the engine is
    // expected to make.
    EXPECT_EQ(engine.use_param(15).conv_value_to_norm(k), static_cast<float>(k / 12.0)) << kCurves[k];
  }
  for (const TextCase& c : cases) {
    const NormalizedParamInterface& param = engine.use_param(c.index);
    // kBoth is kShows | kReads, so a both-way case passes both bit tests.
    if (c.way & kShows) EXPECT_EQ(value_text(param, c.value, c.capacity), c.text) << c.index << " at " << c.value;
    if (!(c.way & kReads)) continue;
    bool ok = false;
    const double value = param.conv_text_to_value(c.text, ok);
    // ok must be false exactly when the expected value is NaN.
    EXPECT_EQ(ok, !std::isnan(c.value)) << c.index << " reading \"" << c.text << '"';
    if (ok && !std::isnan(c.value)) {
      // The tolerance scales with max(1, value), so values below 1 get an absolute 1e-12.
      EXPECT_NEAR(value, c.value, 1e-12 * std::max(1.0, c.value)) << c.index << " reading \"" << c.text << '"';
    }
  }
  // Nothing is written for a capacity of nothing.
  char untouched[4] = {'#', '#', '#', '\0'};
  // A capacity of zero must not write anything, not even a terminator.
  engine.use_param(15).conv_value_to_text(untouched, 0, 12.0);
  EXPECT_EQ(untouched[0], '#');
}

// "-0.0": a sign in front of a zero, whatever the format and width.
bool shows_negative_zero(const std::string& text) {
  // Leading spaces are skipped, so a right-aligned "   -0" is still caught.
  const size_t minus = text.find_first_not_of(' ');
  if (minus == std::string::npos || text[minus] != '-') return false;
  const std::string rest = text.substr(minus + 1);
  // After the minus sign, only '0' and '.' may follow, and at least one '0' must be among them. So
  // "-0.0" and "-0" count, while "-oo", "-." and a lone "-" do not.
  return !rest.empty() && rest.find_first_not_of("0.") == std::string::npos && rest.find('0') != std::string::npos;
}

TEST(EffectParams, NoParameterShowsANegativeZero) {
  // Unity gain arrives as a float a hair below 1, whose level rounds to -0.0.
  BrakmorphDsp engine;
  engine.init();
  int shown = 0;
  for (int i = 0; i < engine.get_nbr_param(); ++i) {
    const NormalizedParamInterface& param = engine.use_param(i);
    std::vector<float> norms;
    // 4097 evenly spaced normalised values per parameter.
    for (int k = 0; k <= 4096; ++k) norms.push_back(static_cast<float>(k) / 4096.0f);
    for (double natural : {0.0, 1.0}) {
      const float norm = param.conv_value_to_norm(natural);
      // Adds the floats just below, at and just above the normalised values of natural 0 and 1,
      // where rounding is most likely to produce a signed zero.
      norms.insert(norms.end(), {std::nextafter(norm, 0.0f), norm, std::nextafter(norm, 1.0f)});
    }
    for (float norm : norms) {
      // Skips neighbours that step outside 0..1; the comparison also rejects NaN.
      if (!(norm >= 0.0f && norm <= 1.0f)) continue;
      const std::string text = plugcore::param_value_text(param, param.conv_norm_to_value(norm));
      // Every hit is counted, but only the first five are reported, so the log stays short.
      if (shows_negative_zero(text) && ++shown <= 5) {
        ADD_FAILURE() << plugcore::param_name_text(param) << " at " << norm << " shows \"" << text << "\"";
      }
    }
  }
  EXPECT_EQ(shown, 0);
}
