// The fade-time knob and its display, also used as an input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presets/preset_manager_fixture.h"

namespace {

using preset_test::PresetRig;

TEST(PresetFadeTime, KnobPositionsGiveAHundredToThePowerMinusOneSeconds) {
  PresetRig rig;
  for (int k = 0; k <= 40; ++k) {
    const double p = k / 40.0;
    rig.stage.knob.set_value_by_user(p, 200);
    // Knob position p gives 100^p − 1 seconds: 0 gives 0, 0.5 gives 9 and 1 gives 99.
    const double expected = std::pow(100.0, p) - 1.0;
    EXPECT_NEAR(rig.fade_time(), expected, 1e-9 * (1.0 + expected)) << "position " << p;
    // The display rounds half up to whole seconds, using floor(x + 0.5).
    EXPECT_EQ(rig.stage.display.get_text(), std::to_string(static_cast<int>(std::floor(expected + 0.5)))) << "position " << p;
  }
  rig.stage.knob.set_value_by_user(0.0, 200);
  EXPECT_EQ(rig.fade_time(), 0.0);
}

TEST(PresetFadeTime, TypedTimesAreClampedAndShownFormatted) {
  PresetRig rig;
  struct Case {
    const char* typed;
    double seconds;
    const char* shown;
  };
  // Typed text is clamped to 0..99, and text that is not a number gives 0. Leading spaces and
  // trailing letters are tolerated, and the display rounds, so 2.7 shows 3 and 0.49 shows 0.
  const Case cases[] = {{"250", 99.0, "99"}, {"-3", 0.0, "0"},     {"abc", 0.0, "0"},  {"2.7", 2.7, "3"},
                        {"", 0.0, "0"},      {"  12.5s", 12.5, "13"}, {"1e1", 10.0, "10"}, {"99", 99.0, "99"},
                        {"0.49", 0.49, "0"}};
  for (const Case& c : cases) {
    rig.stage.type_fade_time(c.typed);
    EXPECT_NEAR(rig.fade_time(), c.seconds, 1e-9) << '"' << c.typed << '"';
    EXPECT_EQ(rig.stage.display.get_text(), c.shown) << '"' << c.typed << '"';
    // The knob moves to the inverse of the time curve, log10(1 + s) / 2, so 99 s puts it at 1.
    EXPECT_NEAR(rig.stage.knob.get_value(), std::log10(1.0 + c.seconds) / 2.0, 1e-12) << '"' << c.typed << '"';
  }
  // The line editor starts once for each typed case.
  EXPECT_EQ(rig.stage.window.line_editor().get_start_count(), static_cast<int>(std::size(cases)));
  // An edit left with Escape changes nothing.
  rig.stage.click(guikit::Point{preset_test::kDisplayPoint.x - 10, preset_test::kDisplayPoint.y + 2});
  rig.stage.window.line_editor().type("50");
  rig.stage.window.line_editor().stop(false);
  // The time is still 0.49 from the last typed case.
  EXPECT_NEAR(rig.fade_time(), 0.49, 1e-12);
  EXPECT_EQ(rig.stage.display.get_text(), "0");
}

}  // namespace
