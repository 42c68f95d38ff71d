/*
 * Exercises knobs and faders through a simulated window: drags, glides, releases, spins, vetoes
 * and painting. KnobStage and FaderStage build one control inside a Stage in relative mouse mode.
 * Each test feeds mouse events and advances the window clock, then reads the value, the behaviour
 * state, the cursor, the capture and timers, and the calls the listener recorded. The mouse
 * compatibility mode is set through PotBehaviour rather than an instance, so each stage sets it
 * again, and the one test that switches to mode 1 switches back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls_test_support.h"
#include "guikit/fader.h"
#include "guikit/knob.h"

using namespace guikit;
using guikit_test::RecordingListener;
using guikit_test::SolidPicture;
using guikit_test::Stage;

namespace {

// acos(-1) gives pi without relying on a non-standard constant; it feeds the glide law checked
// after 30 ms.
const double kPi = std::acos(-1.0);

// A 40 x 40 knob at (100, 100) in relative mouse mode.
struct KnobStage : Stage {
  Knob knob;
  RecordingListener rec;
  KnobStage() {
    // Set for every stage, so a mode left behind by an earlier test cannot change this one's
    // capture and cursor handling.
    PotBehaviour::set_mouse_compatibility(0);
    knob.set_listener(&rec);
    // In window pixels the knob covers 100..139 on both axes, which is where the spin and drag
    // clicks below are placed.
    add(knob, Point{100, 100}, Rect{0, 0, 40, 40});
  }
  // A press in the drag area (upper middle), then moves at the same instant.
  void press_middle() { window.click_at(120, 110); }
  // Three seconds is long enough for the glides in these tests to reach their targets before the
  // next step.
  void settle() { window.advance_ms(3000); }
};

// A fader of 100 pixels' travel with a green cap, in relative mouse mode.
struct FaderStage : Stage {
  SolidPicture cap;
  Fader fader;
  FaderStage(bool vertical, Size size, Point at, Rect box)
      : Stage(size), cap(vertical ? 8 : 4, vertical ? 4 : 8, 0x0000FF00), fader(vertical) {
    PotBehaviour::set_mouse_compatibility(0);
    // With 100 pixels of travel, one pixel of cap movement is 0.01 of the range: 25 pixels from
    // 0.5 gives 0.75 in the fader tests.
    fader.set_travel_length(100);
    fader.set_cap(cap.at(0, 0));
    add(fader, at, box);
  }
};

// Builds 13 detents at steps of 1/12 from 0 to 1. The steps are summed in float and clamped to [0,
// 1], so the entries may differ slightly from i/12; the cases therefore compare against m[i]
// rather than against i/12.
std::vector<double> dist_type_magnets() {
  std::vector<double> m;
  float v = 0.0f;
  for (int i = 0; i < 13; ++i) {
    m.push_back(std::min(1.0, std::max(0.0, static_cast<double>(v))));
    v += 1.0f / 12.0f;
  }
  return m;
}

}  // namespace

// Each case presses in the drag area, makes its moves (settling after each) and
// ends at a value: 200 pixels up are the whole range, overshoot is forgotten as
// soon as the movement turns back, sideways motion counts only with a
// secondary factor, and Dist Type's magnets snap when three times closer to a
// detent than to the value and then hold.
TEST(PotsDrag, MovesSettleWhereTheRangeOvershootFactorAndMagnetsPutThem) {
  // Worked cases: four 50-pixel moves up make 200 pixels, the whole range. 200 up then 100 more up
  // then 10 down gives 1 - 0.05, because the extra 100 is forgotten. Fourteen pixels up is 0.07,
  // about 0.013 from 1/12 and 0.07 from 0, so it snaps. The last case totals 30 up, 0.15, about
  // 0.017 from 2/12 and 0.067 from 1/12, so it moves on to m[2].
  const std::vector<double> m = dist_type_magnets();
  const struct {
    double start, secondary;
    bool magnets;
    std::vector<std::pair<int, int>> moves;
    double value;
  } cases[] = {
      {0.0, 0, false, {{0, -50}, {0, -50}, {0, -50}, {0, -50}}, 1.0},
      {0.0, 0, false, {{0, -200}, {0, -100}, {0, 10}}, 1.0 - 10.0 / 200.0},
      {0.0, 0, false, {{0, -200}, {0, -100}, {0, 10}, {0, 400}, {0, -20}}, 20.0 / 200.0},
      {0.3, 0, false, {{20, 0}, {20, 0}}, 0.3},
      {0.3, 0.5, false, {{20, 0}, {20, 0}}, 0.3 + 40 * 0.5 / 200.0},
      {0.0, 0, true, {{0, -10}}, 0.0},  // 0.05: not yet three times closer to 1/12 than to 0
      {0.0, 0, true, {{0, -14}}, m[1]},
      {0.0, 0, true, {{0, -14}, {0, 2}}, m[1]},  // 0.06: the detent holds
      {0.0, 0, true, {{0, -14}, {0, 2}, {0, -12}}, m[1]},  // 0.12: still nearest to 1/12
      {0.0, 0, true, {{0, -14}, {0, 2}, {0, -12}, {0, -6}}, m[2]},
  };
  // A fresh stage per case keeps glide timers, capture and magnets from leaking between cases.
  for (const auto& c : cases) {
    KnobStage s;
    s.knob.set_value(c.start, 0);
    // The case keeps the factor as a double; 0.5 converts to float exactly, so 40 sideways pixels
    // add exactly 0.1.
    s.knob.set_secondary_factor(static_cast<float>(c.secondary));
    if (c.magnets) s.knob.set_magnets(&m);
    s.press_middle();
    // Settling after every move lets the glide reach each target, so the result depends only on
    // the pointer path and not on timing.
    for (const auto& [dx, dy] : c.moves) {
      s.window.move_by(dx, dy);
      s.settle();
    }
    // The pointer difference gives the case's index for the failure message.
    EXPECT_NEAR(c.value, s.knob.get_value(), 1e-9) << "case " << (&c - cases);
  }
}

TEST(PotsGlide, ADragCapturesAndTheFirstTickMovesByTheFirstOrderLaw) {
  KnobStage s;
  s.press_middle();
  EXPECT_TRUE(s.window.has_capture());
  EXPECT_TRUE(s.window.is_cursor_hidden()) << "relative mode hides the cursor";
  s.window.move_by(0, -100);
  // One hundred pixels up is half of the 200-pixel range, so the target is 0.5 while the value
  // still waits for a timer tick.
  EXPECT_DOUBLE_EQ(0.5, s.knob.behaviour().get_target());
  EXPECT_EQ(0.0, s.knob.get_value()) << "no time passed: the glide has not moved yet";
  s.window.advance_ms(30);
  // A first-order glide at 3 Hz after 0.03 s: 0.5 * (1 - exp(-2*pi*3*0.03)), about 0.5 * 0.432, or
  // 0.216.
  EXPECT_NEAR(0.5 * (1.0 - std::exp(-2.0 * kPi * 3.0 * 0.03)), s.knob.get_value(), 1e-12);
  EXPECT_NEAR(0.216, s.knob.get_value(), 1e-3);
  ASSERT_FALSE(s.rec.changes.empty());
  for (const auto& c : s.rec.changes) EXPECT_EQ(200, c.origin) << "button held: mouse origin";
  EXPECT_GT(s.rec.holds, 0);
  s.window.move_by(0, -10);
  s.window.move_by(10, 0);
  // Axis mode 1 follows a sideways move, and the next vertical move returns it to 0.
  EXPECT_EQ(1, s.knob.behaviour().get_axis_mode()) << "sideways";
  s.window.move_by(0, -10);
  EXPECT_EQ(0, s.knob.behaviour().get_axis_mode()) << "a vertical movement goes back to the primary axis";
}

TEST(PotsRelease, TheGlideFinishesWithGlideOriginAndThePotStops) {
  KnobStage s;
  s.press_middle();
  s.window.move_by(0, -100);
  s.window.advance_ms(30);
  // Clearing here leaves only changes made after the release, so their origin can be checked on
  // its own.
  s.rec.changes.clear();
  s.window.button_up();
  EXPECT_EQ(std::vector<int32_t>{200}, s.rec.ends);
  EXPECT_EQ(1, s.rec.releases);
  EXPECT_FALSE(s.window.has_capture());
  EXPECT_FALSE(s.window.is_cursor_hidden());
  // The single running timer is the glide, which keeps going after the button and the capture are
  // gone.
  EXPECT_EQ(1u, s.window.get_running_timer_count()) << "the glide goes on after release";
  s.settle();
  EXPECT_DOUBLE_EQ(0.5, s.knob.get_value());
  ASSERT_FALSE(s.rec.changes.empty());
  for (const auto& c : s.rec.changes) EXPECT_EQ(50, c.origin);
  EXPECT_EQ(0u, s.window.get_running_timer_count());
  // Once the value reaches its target, the pot stops its timer and returns to idle.
  EXPECT_EQ(PotBehaviour::kIdle, s.knob.behaviour().get_state());
}

TEST(PotsRelease, RelativeModePutsTheCursorBackAtTheReleasePointAfter250Ms) {
  KnobStage s;
  s.press_middle();
  s.window.move_by(0, -50);
  // In relative mode the cursor is seen 50 pixels up from the press at y 110.
  EXPECT_EQ(60, s.window.get_cursor().y);
  s.window.advance_ms(300);
  s.window.button_up();
  // After a 300 ms hold, the release puts the cursor back at the press point (120, 110).
  EXPECT_EQ(120, s.window.get_cursor().x);
  EXPECT_EQ(110, s.window.get_cursor().y);
  s.settle();

  // Released too soon, the cursor stays where it is.
  s.window.mouse_move(125, 115);
  s.window.button_down();
  s.window.move_by(0, -30);
  s.window.advance_ms(100);
  s.window.button_up();
  // After a hold of only 100 ms, the cursor stays at 115 - 30 = 85.
  EXPECT_EQ(85, s.window.get_cursor().y);
}

TEST(PotsRelease, CompatibleModeCapturesPlainlyAndReadsAbsolutePositions) {
  KnobStage s;
  PotBehaviour::set_mouse_compatibility(1);
  s.press_middle();
  EXPECT_FALSE(s.window.is_cursor_hidden());
  EXPECT_FALSE(s.knob.behaviour().is_relative());
  // The first move only sets the reference; movement counts from there.
  s.window.mouse_move(120, 90);
  s.window.mouse_move(120, 70);
  s.window.mouse_move(120, 60);
  s.settle();
  EXPECT_NEAR(30.0 / 200.0, s.knob.get_value(), 1e-12);
  // Restores relative mode; an EXPECT failure above does not abort, so this line still runs.
  PotBehaviour::set_mouse_compatibility(0);
}

// A refused change, a hidden pot, a refused timer or capture: the pot is idle,
// holds no capture and no timer, and shows the cursor.
TEST(PotsVeto, ARefusedChangeCaptureOrTimerOrHidingEndsTheGesture) {
  // Checks that every piece of the gesture was undone: state, capture, hidden cursor and timers.
  auto expect_idle = [](KnobStage& s, const char* what) {
    EXPECT_EQ(PotBehaviour::kIdle, s.knob.behaviour().get_state()) << what;
    EXPECT_FALSE(s.window.has_capture()) << what;
    EXPECT_FALSE(s.window.is_cursor_hidden()) << what;
    EXPECT_EQ(0u, s.window.get_running_timer_count()) << what;
  };
  {
    KnobStage s;
    s.rec.allow_left = 1;  // the tick's hold question passes, the first change does not
    s.press_middle();
    s.window.move_by(0, -100);
    s.window.advance_ms(30);
    expect_idle(s, "refused change");
    EXPECT_FALSE(s.knob.is_active());
    // With the gesture over, further moves and time must leave the value at its start.
    s.window.move_by(0, -100);
    s.window.advance_ms(300);
    EXPECT_EQ(0.0, s.knob.get_value());
  }
  {
    KnobStage s;
    s.press_middle();
    s.window.move_by(0, -40);
    ShowObject hide(false);
    // Hiding the group in the middle of a drag must end the gesture and report one release.
    s.group.process_message(hide);
    expect_idle(s, "hidden");
    EXPECT_EQ(1, s.rec.releases);
  }
  // The two passes refuse either the timer or the capture, so each failure path is covered on its
  // own.
  for (bool timers : {true, false}) {
    KnobStage s;
    s.window.refuse_timers(timers);
    s.window.refuse_capture(!timers);
    s.press_middle();
    expect_idle(s, timers ? "refused timer" : "refused capture");
  }
}

TEST(PotsSpin, LowerCornersSpinTowardsTheirEnds) {
  KnobStage s;
  s.knob.set_value(0.5, 0);
  // Local (2, 38) is the lower-left corner, which starts a spin towards 0 rather than a drag.
  s.window.click_at(102, 138);  // lower left: towards 0
  EXPECT_EQ(PotBehaviour::kSpinning, s.knob.behaviour().get_state());
  EXPECT_EQ(-1.0, s.knob.behaviour().get_requested_velocity());
  EXPECT_FALSE(s.window.is_cursor_hidden()) << "spins capture in mode 0";
  s.window.advance_ms(30);
  // Slow spin-up: u = 8 r / 64 dt, then the value moves by u dt.
  double u = 8.0 * -1.0 / 64.0 * 0.03;
  EXPECT_NEAR(0.5 + u * 0.03, s.knob.get_value(), 1e-12);
  s.window.advance_ms(600);
  // After 600 ms more the spin has carried the value further down.
  EXPECT_LT(s.knob.get_value(), 0.5 + u * 0.03);
  s.window.button_up();
  s.settle();
  EXPECT_EQ(PotBehaviour::kIdle, s.knob.behaviour().get_state()) << "the spin decays and stops after release";
  double low = s.knob.get_value();

  s.window.click_at(138, 138);  // lower right: towards 1
  EXPECT_EQ(1.0, s.knob.behaviour().get_requested_velocity());
  s.window.advance_ms(600);
  EXPECT_GT(s.knob.get_value(), low);
  s.window.button_up();
  s.settle();

  // Local (20, 39) is on the bottom edge but between the corners, so it starts a drag, not a spin.
  s.window.click_at(120, 139);  // bottom middle: a drag
  EXPECT_EQ(PotBehaviour::kDragging, s.knob.behaviour().get_state());
}

TEST(PotsSpin, SidewaysDistanceSetsTheSpeedAtOnce) {
  KnobStage s;
  s.knob.set_value(0.5, 0);
  s.window.click_at(138, 138);
  // A 4-pixel move sideways stays under the threshold, so the corner's default speed holds.
  s.window.mouse_move(142, 138);  // 4 pixels: no change
  EXPECT_EQ(1.0, s.knob.behaviour().get_requested_velocity());
  s.window.mouse_move(118, 138);  // 20 pixels left
  // Twenty pixels give -400/65536; the fader case gives 100/65536 for 10 pixels. Both fit the
  // distance squared over 65536, with the sign set by direction.
  EXPECT_DOUBLE_EQ(-400.0 / 65536.0, s.knob.behaviour().get_requested_velocity());
  s.window.advance_ms(30);
  // The actual speed already equals the requested one after 30 ms, with no slow spin-up, so the
  // value moves by exactly that speed times 0.03.
  EXPECT_DOUBLE_EQ(-400.0 / 65536.0, s.knob.behaviour().get_actual_velocity());
  EXPECT_NEAR(0.5 - 400.0 / 65536.0 * 0.03, s.knob.get_value(), 1e-12);
}

TEST(PotsFader, TheCapFollowsTheMouseOneToOneAndTheCursorReturnsToIt) {
  FaderStage s(true, Size{300, 300}, Point{10, 10}, Rect{0, 0, 8, 104});
  Fader& f = s.fader;
  f.set_value(0.5, 0);
  // At 0.5 the cap's top sits at 10 + 0.5 * 100 = 60, so y 61 is on it and starts a drag.
  s.window.click_at(12, 61);  // on the cap (60..64)
  ASSERT_EQ(PotBehaviour::kDragging, f.behaviour().get_state());
  s.window.move_by(0, -25);
  s.window.advance_ms(3000);
  EXPECT_NEAR(0.75, f.get_value(), 1e-12);
  // The release offset records the 25 pixels the cap moved.
  EXPECT_EQ(25, f.behaviour().get_release_offset().y);
  s.window.button_up();
  // The cursor returns to the fader's left edge at the cap's new top: 10 + (1 - 0.75) * 100 = 35.
  EXPECT_EQ(10, s.window.get_cursor().x);
  EXPECT_EQ(35, s.window.get_cursor().y);
}

TEST(PotsFader, HorizontalFadersIncreaseToTheRightAndTrackClicksSpin) {
  FaderStage s(false, Size{300, 300}, Point{0, 0}, Rect{0, 0, 104, 8});
  Fader& f = s.fader;
  // At value 0 the horizontal cap spans x 0..3, so (1, 2) grabs it.
  s.window.click_at(1, 2);
  s.window.move_by(50, 0);
  s.window.advance_ms(3000);
  EXPECT_NEAR(0.5, f.get_value(), 1e-12);
  s.window.button_up();
  // At 0.5 the cap's left edge is at 0.5 * 100 = 50, and the cursor lands there.
  EXPECT_EQ(50, s.window.get_cursor().x) << "the cursor comes back on the cap";
  s.window.advance_ms(1000);
  // With the cap at 50..53, x 90 is on the track to its right, so the click spins up instead of
  // dragging.
  s.window.click_at(90, 2);  // right of the cap: spin up
  EXPECT_EQ(PotBehaviour::kSpinning, f.behaviour().get_state());
  EXPECT_EQ(1.0, f.behaviour().get_requested_velocity());
  s.window.mouse_move(94, 2);  // under 5 pixels: no change
  EXPECT_EQ(1.0, f.behaviour().get_requested_velocity());
  s.window.mouse_move(100, 2);
  // Ten pixels from the press at 90 give 10 * 10 / 65536.
  EXPECT_DOUBLE_EQ(100.0 / 65536.0, f.behaviour().get_requested_velocity());
}

TEST(PotsDrawing, KnobShowsTheFrameOfItsValue) {
  Stage s(Size{80, 80});
  const uint32_t colours[5] = {0x00100000, 0x00200000, 0x00300000, 0x00400000, 0x00500000};
  std::vector<std::unique_ptr<SolidPicture>> pics;
  std::vector<Picture> frames;
  for (uint32_t c : colours) {
    pics.push_back(std::make_unique<SolidPicture>(20, 20, c));
    frames.push_back(pics.back()->at(0, 0));
  }
  Knob k;
  // Frames spread over the 270-degree sweep: frame 0 at value 0, the last at 1.
  k.set_frames(frames, 0.625, -0.75 * 5.0 / 4.0);
  s.add(k, Point{30, 30}, Rect{0, 0, 20, 20});
  for (double v : {0.0, 0.1, 0.13, 0.5, 0.62, 0.9, 1.0}) {
    k.set_value(v, 0);
    s.window.paint_all();
    // Five frames are chosen by rounding v * 4: 0.13 gives 1.02 and frame 1, 0.62 gives 2.98 and
    // frame 2, 0.9 gives 4.1 and frame 4.
    auto expected = static_cast<size_t>(std::floor(v * 4.0 + 0.5));
    EXPECT_EQ(colours[expected], s.window.pixel(35, 35)) << "value " << v;
    EXPECT_EQ(colours[expected], s.window.pixel(49, 49)) << "value " << v;
    // (50, 50) is just outside the 20 x 20 knob at (30, 30) and must stay unpainted.
    EXPECT_EQ(0u, s.window.pixel(50, 50));
  }
}

TEST(PotsDrawing, FaderCapSitsAtItsValueFromTheBottom) {
  FaderStage s(true, Size{40, 140}, Point{10, 10}, Rect{0, 0, 8, 110});
  Fader& f = s.fader;
  SolidPicture track(8, 110, 0x000000FF);
  f.set_background(track.at(0, 0));
  f.set_value(0.25, 0);
  s.window.paint_all();
  // At 0.25 the cap's top is at 10 + (1 - 0.25) * 100 = 85, and it covers y 85..88 and x 10..17.
  // The track shows directly above and below.
  EXPECT_EQ(0x0000FF00u, s.window.pixel(12, 85));
  EXPECT_EQ(0x0000FF00u, s.window.pixel(17, 88));
  EXPECT_EQ(0x000000FFu, s.window.pixel(12, 84));
  EXPECT_EQ(0x000000FFu, s.window.pixel(12, 89));
  f.set_value(1.0, 0);
  s.window.paint_all();
  // At 1.0 the cap moves to the top of the track, y 10.
  EXPECT_EQ(0x0000FF00u, s.window.pixel(12, 10));
  EXPECT_EQ(0x000000FFu, s.window.pixel(12, 85));
}

TEST(PotsRelease, ALostCaptureEndsThePressAndTheGlideFinishes) {
  KnobStage s;
  s.press_middle();
  s.window.move_by(0, -40);
  s.window.advance_ms(300);
  s.window.lose_capture();
  EXPECT_FALSE(s.knob.behaviour().is_captured());
  EXPECT_EQ(std::vector<int32_t>{200}, s.rec.ends);
  EXPECT_TRUE(s.knob.is_released());
  // Losing the capture sends no release, so the cursor stays at 110 - 40 = 70 instead of returning
  // to the press point.
  EXPECT_EQ(70, s.window.get_cursor().y) << "no release was sent: the cursor stays";
  s.settle();
  // The glide still reaches 40/200 = 0.2 and then stops its timer.
  EXPECT_NEAR(0.2, s.knob.get_value(), 1e-12);
  EXPECT_EQ(0u, s.window.get_running_timer_count());
  // The knob takes new clicks again.
  s.press_middle();
  EXPECT_EQ(PotBehaviour::kDragging, s.knob.behaviour().get_state());
}

TEST(PotsDrawing, KnobLayersFollowItsStateAndOpacity) {
  Stage s(Size{40, 40});
  SolidPicture face(20, 20, 0x00000000);
  SolidPicture active(20, 20, 0x000000F0, 255, true);
  SolidPicture glow(20, 20, 0x00F00000, 255, true);
  Knob k;
  PotBehaviour::set_mouse_compatibility(0);
  k.set_background(face.at(0, 0));
  k.set_active_picture(active.at(0, 0));
  k.set_highlight_picture(glow.at(0, 0));
  s.add(k, Point{0, 0}, Rect{0, 0, 20, 20});
  s.window.paint_all();
  // Only the colour bits are compared; with no highlight or gesture the black face shows.
  EXPECT_EQ(0u, s.window.pixel(10, 10) & 0x00FFFFFF);
  k.set_highlight(true);
  s.window.paint_pending();
  EXPECT_GT(guikit_test::red_of(s.window.pixel(10, 10)), 200u) << "highlighted";
  k.set_highlight(false);
  // (10, 5) is in the drag area, so the click starts a gesture and the active layer shows.
  s.window.click_at(10, 5);
  s.window.paint_pending();
  EXPECT_GT(s.window.pixel(10, 10) & 0xFF, 200u) << "active while the click lasts";
  EXPECT_LT(guikit_test::red_of(s.window.pixel(10, 10)), 10u);
  s.window.button_up();
  s.window.advance_ms(500);
  s.window.paint_all();
  // After release and 500 ms the glide has ended, and the active layer is gone on repaint.
  EXPECT_LT(s.window.pixel(10, 10) & 0xFF, 10u) << "the gesture ended";
  // Half opacity: a faded layer lands between the face and its colour.
  k.set_highlight(true);
  k.set_opacity(0.5f);
  s.window.paint_all();
  // Half opacity should put the red near half of the glow's 0xF0, about 120; the bounds allow for
  // rounding in the blend.
  EXPECT_GT(guikit_test::red_of(s.window.pixel(10, 10)), 90u);
  EXPECT_LT(guikit_test::red_of(s.window.pixel(10, 10)), 150u);
}
