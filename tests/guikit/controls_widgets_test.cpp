/*
 * Drives single widgets through a Stage window with clicks, button events and simulated time. The
 * PushButton flash timer runs up and down, and the FlipFlop toggles its value at once while fading
 * its display on a timer. The Diode polls its listener only while visible, and the TextBox edits
 * through the window's line editor or reports clicks. A tiny bitmap font checks where the TextBox
 * draws its text given its margins and alignment. Listener reports are read back from
 * RecordingListener.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "controls_test_support.h"
#include "guikit/apic_builder.h"
#include "guikit/diode.h"
#include "guikit/push_button.h"
#include "guikit/text_box.h"

using namespace guikit;
using guikit_test::RecordingListener;
using guikit_test::SolidPicture;
using guikit_test::Stage;

// The press reports event 0 and starts a timer, and the release is reported separately.
TEST(ControlsPushButton, FlashRisesToTheLastFrameAndFallsBackOnTheTimer) {
  Stage s;
  PushButton b;
  RecordingListener rec;
  b.set_listener(&rec);
  s.add(b, Point{10, 10}, Rect{0, 0, 20, 20});
  s.window.click_at(15, 15);
  EXPECT_EQ(std::vector<int32_t>{0}, rec.events) << "pressed: event (0, 0)";
  ASSERT_GE(b.get_timer_id(), 0);
  s.window.button_up();
  EXPECT_EQ(1, rec.releases);

  // Ticks every 30 ms of a 100 ms flash: 2e/d on the way up, 2(1 - e/d) down.
  const double expected[] = {0.6, 0.8, 0.2};
  // In a 100 ms flash, at 30 ms e/d is 0.3, giving 0.6. At 60 ms e/d is 0.6, past the peak, giving
  // 2(1 - 0.6) = 0.8. At 90 ms it gives 0.2. At 120 ms the flash is over, so the position is 0 and
  // the timer is gone.
  for (double want : expected) {
    s.window.advance_ms(30);
    EXPECT_NEAR(want, b.get_flash_position(), 1e-9);
  }
  EXPECT_EQ(1, b.frame_for(0.6));
  EXPECT_EQ(0, b.frame_for(0.2));
  s.window.advance_ms(30);
  EXPECT_EQ(0.0, b.get_flash_position());
  EXPECT_EQ(-1, b.get_timer_id());
  EXPECT_EQ(0u, s.window.get_running_timer_count());
  // With timers refused the press must still be reported, so the event count reaches 2.
  s.window.refuse_timers(true);
  s.window.click_at(15, 15);
  EXPECT_EQ(2u, rec.events.size()) << "a button without a timer still reports the press";
}

// Values from one half up toggle to 0, below it to 1; a vetoed toggle changes
// neither the value nor the display.
TEST(ControlsFlipFlop, TogglesAroundOneHalfUnlessVetoed) {
  // set_transition_time(0.1) is a 100 ms transition, so each 200 ms advance lets it finish before
  // the next press. A vetoed press starts no transition, so the timer id stays -1.
  Stage s;
  FlipFlop f;
  RecordingListener rec;
  f.set_listener(&rec);
  f.set_transition_time(0.1);
  s.add(f, Point{0, 0}, Rect{0, 0, 20, 20});
  f.set_value(0.4, 0);
  s.window.click_at(5, 5);
  EXPECT_EQ(1.0, f.get_value());
  s.window.button_up();
  s.window.advance_ms(200);
  f.set_value(0.5, 0);
  s.window.button_down();
  EXPECT_EQ(0.0, f.get_value());
  s.window.button_up();
  s.window.advance_ms(200);
  rec.allow_left = 0;
  s.window.button_down();
  EXPECT_EQ(0.0, f.get_value());
  EXPECT_EQ(-1, f.get_timer_id());
}

// The new value is reported with origin 200 and is stored at once, while the display position
// climbs over the 100 ms transition. At 0.3 the off frame is still drawn and at 0.6 the on frame
// is. After 120 ms in all, the position rests at 1.0 and the timer has stopped.
TEST(ControlsFlipFlop, MidTransitionShowsTheFadingFrame) {
  Stage s(Size{40, 40});
  SolidPicture off(10, 10, 0x00101010), on(10, 10, 0x00E0C0A0);
  FlipFlop f;
  RecordingListener rec;
  f.set_listener(&rec);
  f.set_frames({off.at(0, 0), on.at(0, 0)});
  f.set_transition_time(0.1);
  s.add(f, Point{5, 5}, Rect{0, 0, 10, 10});
  s.window.paint_all();
  EXPECT_EQ(0x00101010u, s.window.pixel(6, 6));

  s.window.click_at(8, 8);
  ASSERT_EQ(1u, rec.changes.size());
  EXPECT_EQ(200, rec.changes[0].origin);
  EXPECT_EQ(1.0, f.get_value()) << "the value switches at once";
  s.window.paint_all();
  EXPECT_EQ(0x00101010u, s.window.pixel(6, 6)) << "the display starts from the old state";
  s.window.advance_ms(30);  // position 0.3: still the first frame
  EXPECT_NEAR(0.3, f.get_display_position(), 1e-9);
  s.window.paint_all();
  EXPECT_EQ(0x00101010u, s.window.pixel(10, 10));
  s.window.advance_ms(30);  // position 0.6: the second frame
  s.window.paint_all();
  EXPECT_EQ(0x00E0C0A0u, s.window.pixel(10, 10));
  EXPECT_EQ(0u, s.window.pixel(15, 15)) << "outside the control nothing is drawn";
  s.window.advance_ms(60);
  EXPECT_EQ(-1, f.get_timer_id());
  EXPECT_EQ(1.0, f.get_display_position());
}

// With a 50 ms period, 160 ms holds ticks at 50, 100 and 150, and each reports event 2. Hiding the
// group stops the timer, so 500 more ms add nothing.
TEST(ControlsDiode, PollsItsListenersOnlyWhileVisible) {
  Stage s;
  Diode d;
  RecordingListener rec;
  d.set_listener(&rec);
  d.set_refresh_period(0.05f);
  s.add(d, Point{0, 0}, Rect{0, 0, 5, 5});
  ASSERT_GE(d.get_timer_id(), 0) << "shown by its group: the timer runs";
  s.window.advance_ms(160);
  EXPECT_EQ((std::vector<int32_t>{2, 2, 2}), rec.events);
  ShowObject hide(false);
  s.group.process_message(hide);
  EXPECT_EQ(-1, d.get_timer_id());
  s.window.advance_ms(500);
  EXPECT_EQ(3u, rec.events.size());
}

// A click on an editable box opens the window's line editor over the box's absolute rectangle (50,
// 60, 90, 72), preloaded with the text. A stop with false discards the typing and reports nothing.
// A stop with true stores the text and reports event 2.
TEST(ControlsTextBox, EditingThroughTheWindowAcceptsOrDrops) {
  Stage s;
  TextBox box;
  RecordingListener rec;
  box.set_listener(&rec);
  box.set_text("old");
  box.set_editable(true);
  s.add(box, Point{50, 60}, Rect{0, 0, 40, 12});

  s.window.click_at(55, 65);
  ASSERT_TRUE(box.is_editing());
  EXPECT_EQ("old", s.window.line_editor().get_text());
  EXPECT_EQ((Rect{50, 60, 90, 72}), s.window.line_editor().get_rect());
  s.window.button_up();
  s.window.line_editor().type("new");
  TextInputStop escape(false);
  s.window.process_message(escape);
  EXPECT_FALSE(box.is_editing());
  EXPECT_EQ("old", box.get_text()) << "Escape keeps the text";
  EXPECT_TRUE(rec.events.empty());

  s.window.button_down();
  s.window.line_editor().type("new");
  TextInputStop ret(true);
  s.window.process_message(ret);
  EXPECT_EQ("new", box.get_text());
  EXPECT_EQ(std::vector<int32_t>{2}, rec.events);

  // Hiding the box while editing drops the edit.
  s.window.button_up();
  s.window.button_down();
  s.window.line_editor().type("lost");
  ShowObject hide(false);
  box.process_message(hide);
  EXPECT_FALSE(s.window.line_editor().is_active());
  EXPECT_EQ("new", box.get_text());
}

// A box that is not editable reports the click as event 1 instead of opening the editor.
TEST(ControlsTextBox, AFixedBoxReportsClicks) {
  Stage s;
  TextBox box;
  RecordingListener rec;
  box.set_listener(&rec);
  s.add(box, Point{0, 0}, Rect{0, 0, 40, 12});
  s.window.click_at(1, 1);
  EXPECT_EQ(std::vector<int32_t>{1}, rec.events);
  EXPECT_FALSE(s.window.line_editor().is_active());
}

// The coverage rows are 68 bytes wide (65 one-column glyphs plus the 3 columns of 'A'). With
// margins left 2 and top 1, 'A' fills x 12..14 and y 11..14. Centred in the 18 columns inside the
// margins, the slack is 15, half of it rounded down is 7, so 'A' starts at 19 and covers 20.
TEST(ControlsTextBox, DrawsItsTextInsideTheMarginsWithItsAlignment) {
  Stage s(Size{40, 30});
  // Glyphs 0..64 one empty column each; glyph 65 ('A') three columns, fully covered.
  std::vector<int32_t> widths(65, 1);
  widths.push_back(3);
  std::vector<uint8_t> coverage(68 * 4, 0);
  for (int32_t y = 0; y < 4; ++y) std::fill_n(coverage.begin() + y * 68 + 65, 3, 255);
  const apic_test::LoadedFont tiny = apic_test::load_font(apic_test::unicolor_font(widths, 4, coverage));
  ASSERT_EQ(66, tiny.font->get_glyph_count());
  SolidPicture paper(20, 8, 0x00000000);
  TextBox box;
  box.set_background(paper.at(0, 0));
  box.set_font(tiny.font.get());
  box.set_text("A");
  box.set_colour(0x00FF0000);
  box.set_margins(Rect{2, 1, 0, 0});
  s.add(box, Point{10, 10}, Rect{0, 0, 20, 8});
  s.window.paint_all();
  EXPECT_GT(guikit_test::red_of(s.window.pixel(12, 11)), 250u);
  EXPECT_GT(guikit_test::red_of(s.window.pixel(14, 14)), 250u);
  EXPECT_EQ(0u, s.window.pixel(12, 10)) << "the top margin";
  EXPECT_EQ(0u, s.window.pixel(11, 12)) << "the left margin";
  EXPECT_EQ(0u, s.window.pixel(15, 12));
  EXPECT_EQ(0u, s.window.pixel(12, 15)) << "glyphs are four rows high";

  box.set_alignment(kAlignCentre);
  box.request_redraw();
  s.window.paint_pending();
  EXPECT_EQ(0u, s.window.pixel(12, 12));
  EXPECT_GT(guikit_test::red_of(s.window.pixel(20, 12)), 250u) << "centred in the 18 pixels inside the margins";
}
