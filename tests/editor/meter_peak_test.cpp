// The clip lamp behind the engine, and the threshold lamps behind their knobs.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/diode_listener.h"
#include "editor/fading_diode.h"
#include "gui_test_support.h"
#include "guikit/controls_test_support.h"

using gui_test::EditorInstance;
using guikit::Point;

TEST_F(EditorInstance, ClipLampLightsOnAClippingBlockAndFadesOutOverHalfASecond) {
  // Sets parameter i from a natural value, converted by the engine's own parameter to the
  // normalised 0..1 that the host entry expects.
  auto set_natural = [&](int i, double v) {
    effect->setParameter(effect, i, engine->use_param(i).conv_value_to_norm(v));
  };
  // The hard clipper of band 1 driven far in: its output sits at 0.8 x the master volume.
  set_natural(15, 6.0);
  set_natural(14, 10.0);
  // With the output at 0.8 x this value, 2.0 puts it at 1.6, above full scale, so every block
  // played with these settings clips.
  set_natural(7, 2.0);
  ASSERT_TRUE(open_editor());
  // Opening, closing and then reopening the editor around the first play shows that blocks played
  // while the editor is closed leave nothing for the lamp to pick up.
  call(effEditClose);
  play(0.9f);
  ASSERT_TRUE(open_editor());
  FadingDiode& lamp = gui->use_master().clip_diode();
  // 50 ms of editor time gives at least one tick to read the engine's clip flag.
  window->advance_ms(50);
  EXPECT_EQ(lamp.get_shown_level(), 0.0) << "no clip detection while the editor was closed";

  play(0.9f);
  window->advance_ms(50);
  EXPECT_EQ(lamp.get_value(), 1.0);
  EXPECT_EQ(lamp.get_shown_level(), 1.0) << "switching on takes no time";

  // At 0.1 the output sits at 0.08, so the four blocks that follow do not clip.
  set_natural(7, 0.1);
  play(0.9f, 4);
  window->advance_ms(50);  // the flag was read at the last tick, so these blocks alone count
  EXPECT_EQ(lamp.get_value(), 0.0);
  const double off_at = lamp.get_switch_time();
  EXPECT_EQ(lamp.get_shown_level(), 1.0);
  // The fade is linear over 0.5 s from the switch time: 250 ms gives 1 - 0.25 / 0.5 = 0.5, 400 ms
  // gives 0.2, and 500 ms reaches 0.
  window->advance_ms(250);
  EXPECT_DOUBLE_EQ(guikit::toolkit_now() - off_at, 0.25);
  EXPECT_NEAR(lamp.get_shown_level(), 0.5, 1e-9);
  window->advance_ms(150);
  EXPECT_NEAR(lamp.get_shown_level(), 0.2, 1e-9);
  window->advance_ms(100);
  EXPECT_EQ(lamp.get_shown_level(), 0.0);
  EXPECT_FALSE(lamp.get_override()) << "the fade is over";
}

TEST(MeterDiode, LampFollowsTheThresholdOnBothPathsAndValuesPassUnchanged) {
  guikit_test::Stage s;
  guikit::Knob knob;
  guikit::Diode lamp;
  guikit_test::RecordingListener lamp_changes;
  lamp.set_listener(&lamp_changes);
  DiodeListener lit(&lamp);
  knob.set_listener(&lit);
  s.add(knob, Point{94, 72}, guikit::Rect{-19, -19, 20, 23});
  s.add(lamp, Point{68, 44}, guikit::Rect{-8, -8, 9, 9});

  // A user change to 0.25 is at or above the threshold, so the listener lights the lamp and hands
  // the mouse origin along with the change.
  ASSERT_TRUE(knob.set_value_by_user(0.25, guikit::kOriginMouse));
  EXPECT_EQ(knob.get_value(), 0.25);
  EXPECT_EQ(lamp.get_value(), 1.0);
  ASSERT_EQ(lamp_changes.changes.size(), 1u);
  EXPECT_EQ(lamp_changes.changes[0].origin, guikit::kOriginMouse);

  ASSERT_TRUE(knob.set_value_by_user(0.5, guikit::kOriginGlide));
  EXPECT_EQ(lamp_changes.changes.size(), 1u) << "already lit: nothing to switch";

  // set_value with origin 100 reaches the lamp through the same listener as user changes; 0.0005
  // is below the threshold, so the lamp goes out.
  ASSERT_TRUE(knob.set_value(0.0005, 100));
  EXPECT_EQ(knob.get_value(), 0.0005);
  EXPECT_EQ(lamp.get_value(), 0.0);
  ASSERT_EQ(lamp_changes.changes.size(), 2u);
  EXPECT_EQ(lamp_changes.changes[1].origin, 100) << "the origin is passed on";

  // At the threshold itself the lamp is on; just below it, off.
  const double threshold = static_cast<double>(lit.get_threshold());
  ASSERT_TRUE(knob.set_value(threshold, 1));
  EXPECT_EQ(lamp.get_value(), 1.0);
  ASSERT_TRUE(knob.set_value(std::nextafter(threshold, 0.0), 1));
  EXPECT_EQ(lamp.get_value(), 0.0);
}
