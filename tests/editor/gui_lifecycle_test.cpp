// The editor's life as a host drives it: the size it announces, opening and
// closing the window (timers and metering only while open, the meters
// following the audio after every opening), the instance closed with the
// window open, and the start-up refusals. (The lifecycle journey keeps the
// preset panel's state across reopenings and finds presses acting twice.)
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/temp_dir.h"
#include "editor/vu_meter_listener.h"
#include "gui_test_support.h"

using gui_test::EditorInstance;

namespace {

// -30 dB at 0, +10 dB at 1, in double precision.
double reference_position(double level) {
  const double db = 20.0 * std::log10(std::max(level, 1e-6));
  return std::min(1.0, std::max(0.0, (db + 30.0) / 40.0));
}

}  // namespace

// While open: the four meters', the clip lamp's and the follower's timers, and
// metering; each needle stands where the decibel scale puts its band's level.
// Closed: no timer, no metering, whichever opening it was.
TEST_F(EditorInstance, MetersFollowTheAudioWhileOpenAfterEveryOpening) {
  show_all_bands();
  play(0.5f);
  EXPECT_EQ(engine->get_band_level(0), 0.0f) << "no metering while the editor is closed";
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(open_editor()) << "opening " << round + 1;
    EXPECT_TRUE(window->is_open());
    EXPECT_TRUE(gui->use_follower().is_running());
    EXPECT_EQ(window->get_running_timer_count(), 6u) << "opening " << round + 1;
    double quiet = 0.0;
    for (float amplitude : {0.05f, 0.5f}) {
      play(amplitude);
      window->advance_ms(100);
      for (int b = 0; b < 4; ++b) {
        const float level = engine->get_band_level(b);
        EXPECT_NEAR(gui->use_master().needle(b).get_value(), reference_position(level), 1e-6)
            << "band " << b + 1 << ", opening " << round + 1;
      }
      EXPECT_GT(gui->use_master().needle(0).get_value(), quiet) << amplitude << ", opening " << round + 1;
      quiet = gui->use_master().needle(0).get_value();
    }
    call(effEditIdle);
    call(effEditClose);
    EXPECT_FALSE(window->is_open());
    EXPECT_EQ(window->get_running_timer_count(), 0u);
    play(0.5f);
    const float frozen = engine->get_band_level(0);
    play(0.05f);
    EXPECT_EQ(engine->get_band_level(0), frozen) << "metering is off again";
  }
}

TEST(MeterVu, PositionOnTheDecibelScale) {
  // Silence is forced to -120 dB; the scale is limited at both ends.
  for (float level : {0.0f, -0.5f, 100.0f}) EXPECT_EQ(VuMeterListener::level_to_position(level), level > 1.0f) << level;
  for (double level : {std::pow(10.0, -1.5), 0.05, 0.3, std::pow(10.0, -0.5), 0.9, 1.0, 2.0, std::pow(10.0, 0.5)}) {
    EXPECT_NEAR(VuMeterListener::level_to_position(static_cast<float>(level)), reference_position(level), 1e-6);
  }
}

// The window keeps its own size unless the host can resize it.
TEST_F(EditorInstance, TheResizeAnswerChoosesBetweenWindowAndEditorSize) {
  EXPECT_TRUE(effect->flags & effFlagsHasEditor);
  window->set_window_size(guikit::Size{300, 200});
  for (intptr_t can_size : {0, 1}) {
    host.can_size_window = can_size;
    ASSERT_TRUE(open_editor());
    EXPECT_EQ(gui_test::dims(window->get_open_size()), (can_size ? gui_test::Dims{609, 282} : gui_test::Dims{300, 200}));
    call(effEditClose);
  }
}

TEST_F(EditorInstance, ClosingTheInstanceWithTheEditorOpenClosesTheWindowFirst) {
  ASSERT_TRUE(open_editor());
  window->mouse_move(35, 72);
  window->button_down();  // a gesture in progress holds the capture and a timer
  window->move_by(0, -10);
  ASSERT_EQ(window->core().get_capture_handler(), gui->get_bound_control(2));
  // Deleting the instance must neither touch a destroyed control nor a
  // destroyed window (the address sanitizer tree runs this).
  instance.reset();
  effect = nullptr;
}

// Built once: a second default state adds no control.
TEST_F(EditorInstance, SecondDefaultStateBuildsNothingMore) {
  const size_t controls = placed_controls().size();
  guikit::ControlInterface* tone = gui->get_bound_control(2);
  gui->set_default_state();
  EXPECT_EQ(placed_controls().size(), controls);
  EXPECT_EQ(gui->get_bound_control(2), tone);
}

TEST(EditorStartUp, BuildingWithoutPicturesOrEngineFailsWithItsText) {
  BrakmorphGui gui;
  EXPECT_EQ(thrown_text([&] { gui.set_default_state(); }), "BrakmorphGui::set_default_state() : Cannot build GUI.");
  EXPECT_FALSE(gui.is_built());
  gui.init();  // the module's pictures are there
  EXPECT_THROW(gui.set_default_state(), std::runtime_error) << "still no engine and no host adapter";
  int parent = 0;
  EXPECT_EQ(gui.open_window(&parent), -1) << "nothing to open";
}

TEST_F(EditorInstance, SmallLevelChangesLeaveTheNeedleAlone) {
  ASSERT_TRUE(open_editor());
  VuMeterListener& meter = gui->use_master().meter_listener(0);
  guikit::ControlInterface& needle = gui->use_master().needle(0);
  meter.set_min_change(2);  // half the scale
  EXPECT_FLOAT_EQ(meter.get_min_change(), 0.5f);
  window->advance_ms(40);
  ASSERT_EQ(needle.get_value(), 0.0);
  play(0.02f);
  const double position = reference_position(engine->get_band_level(0));
  ASSERT_GT(position, 0.0);
  ASSERT_LT(position, 0.5);
  window->advance_ms(40);
  EXPECT_EQ(needle.get_value(), 0.0) << "the change is below the minimum";
  meter.set_min_change(0);  // every change shows
  window->advance_ms(40);
  EXPECT_NEAR(needle.get_value(), position, 1e-6);
}
