// Typed values through the host's effString2Parameter on the real instance,
// over all 40 parameters: every shown text of every program reads back to its
// value, and hostile texts land inside 0..1 or are refused without a trace.
#include <cmath>
#include <limits>

#include "host/real_instance.h"
#include "params/param_texts.h"

namespace {

constexpr double kRefused = std::numeric_limits<double>::quiet_NaN();

// Where a text lands, by the kind of reading: numbers (with the switches, the
// gains and the placeholders), a band's Character (S/P/neutral), a band's Dist
// Type (a curve's name or number).
struct Hostile {
  const char* text;
  double number, character, type;
};
const Hostile kHostile[] = {
    {"1e300", 1.0, kRefused, 1.0 / 12.0},  // the number a curve reads is the 1 before the "e"
    {"-1e300", 0.0, kRefused, 0.0},
    {"nan", 0.0, 0.5, kRefused},  // an "n" reads as neutral
    {"inf", 1.0, 0.5, kRefused},
    {"-inf", 0.0, 0.5, kRefused},
    {"", kRefused, kRefused, kRefused},
    {"#?!", kRefused, kRefused, kRefused},
    {"S 1e300", kRefused, 1.0, kRefused},
    {"P 1e300", kRefused, 0.0, kRefused},
};

double landing(const Hostile& h, int index) {
  if (index < 12) return h.number;
  switch ((index - 12) % 7) {
    case 0: return h.character;
    case 3: return h.type;
    default: return h.number;
  }
}

}  // namespace

TEST(ParamTextAbi, HostileTextsLandInsideTheRangeOrAreRefusedWithoutATrace) {
  MockHost host;
  RealInstance instance;
  EXPECT_TRUE(instance.call(effString2Parameter, 3, 0, nullptr)) << "a host's probe without text is answered yes";
  for (const Hostile& h : kHostile) {
    for (int i = 0; i < kInstanceParams; ++i) {
      const double expected = landing(h, i);
      const std::string where = std::to_string(i) + " reading \"" + h.text + "\"";
      // The conversion the host's and the editor's typed values go through.
      float norm = -1.0f;
      const bool ok = plugcore::param_norm_from_text(instance.param(i), h.text, norm);
      ASSERT_EQ(ok, !std::isnan(expected)) << where;
      if (ok) {
        EXPECT_TRUE(norm >= 0.0f && norm <= 1.0f) << where << ": " << norm;
        EXPECT_NEAR(norm, expected, 1e-6) << where;
      }
      instance.set(i, expected < 0.5 ? 0.75f : 0.25f);
      const std::vector<float> before = instance.params();
      EXPECT_EQ(instance.type(i, h.text), ok) << where;
      std::vector<float> after = before;
      if (ok) after[static_cast<size_t>(i)] = norm;
      EXPECT_EQ(instance.params(), after) << where;
    }
  }
  EXPECT_FALSE(instance.type(kInstanceParams, "1"));
  EXPECT_FALSE(instance.type(-1, "1"));
}

TEST(ParamTextAbi, EveryShownTextOfEveryProgramReadsBackToItsValue) {
  MockHost host;
  RealInstance instance;
  for (int p = 0; p < kInstancePrograms; ++p) {
    instance.call(effSetProgram, 0, p);
    for (int i = 0; i < kInstanceParams; ++i) {
      const float value = instance.get(i);
      const std::string shown = instance.display(i);
      const std::string where = "program " + std::to_string(p) + ", parameter " + std::to_string(i) + " \"" + shown + '"';
      ASSERT_FALSE(shown.empty()) << where;
      EXPECT_TRUE(instance.type(i, shown)) << where;
      if (instance.param(i).get_type() != 0) {
        // A step's text is its name: the same step, shown the same.
        EXPECT_EQ(instance.param(i).conv_norm_to_value(instance.get(i)), instance.param(i).conv_norm_to_value(value))
            << where;
        EXPECT_EQ(instance.display(i), shown) << where;
      } else {
        // Within the text's precision: a Character's "neutral" spans 0.004 either
        // side, a Dist Amnt's "    0" 0.1 dB (0.0017).
        const bool character = i >= 12 && (i - 12) % 7 == 0;
        EXPECT_NEAR(instance.get(i), value, character ? 0.0045 : 0.002) << where;
      }
    }
  }
}
