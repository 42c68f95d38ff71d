/*
 * Drives OffscreenWindow, a headless window, through its message interface and test hooks. The
 * tests cover invalidation clamping, tiled repaint order, merging of pending areas, mouse routing
 * and capture modes, relative-mode warping, the thread check on release, timers on the window's
 * own clock, and text input. RecordingNode and RecordingHandler log what reaches the window's
 * roots and handlers, and TimerSink collects timer ticks. The window's simulated clock moves only
 * through advance_ms, so timings are exact.
 */
#include <gtest/gtest.h>

#include <thread>

#include "guikit/headless/offscreen_window.h"
#include "guikit/sp_tree_node.h"
#include "guikit/toolkit_clock.h"
#include "toolkit_recording_node.h"

using namespace guikit;
using guikit_test::Delivery;
using guikit_test::RecordingHandler;
using guikit_test::RecordingNode;

namespace {

int count_kind(const std::vector<Delivery>& log, const std::string& node, const std::string& kind) {
  int n = 0;
  for (const auto& d : log) n += (d.node == node && d.kind == kind) ? 1 : 0;
  return n;
}

// Times of the Notify messages a handler received.
class TimerSink : public MessageHandlerInterface {
 public:
  // Logs each tick's time and id, and on the chosen tick clears its own timer from inside the
  // tick, to test a timer removed while it fires.
  int32_t process_message(MessageInterface& m) override {
    if (auto* n = dynamic_cast<Notify*>(&m)) {
      times.push_back(n->time);
      ids.push_back(n->timer_id);
      // The default 0 never matches, because times holds at least one entry here, so the sink
      // never clears on its own.
      if (window && clear_on_tick == static_cast<int>(times.size())) {
        ClearTimer clear(n->timer_id);
        window->process_message(clear);
      }
    }
    return 0;
  }
  std::vector<double> times;
  std::vector<int32_t> ids;
  WindowInterface* window = nullptr;
  int clear_on_tick = 0;
};

}  // namespace

TEST(ToolkitWindow, InvalidateIsClampedAndOnlyUpwardMessagesOfAnOpenWindowAreCarriedOut) {
  OffscreenWindow w(Size{200, 100});
  Invalidate a(Rect{-20, -5, 50, 40});
  EXPECT_EQ(0, w.process_message(a));
  Invalidate b(Rect{150, 90, 400, 300});
  EXPECT_EQ(0, w.process_message(b));
  // Each area is clipped to the 200 x 100 window: {-20, -5, 50, 40} becomes {0, 0, 50, 40}, and
  // {150, 90, 400, 300} becomes {150, 90, 200, 100}.
  EXPECT_EQ((std::vector<Rect>{Rect{0, 0, 50, 40}, Rect{150, 90, 200, 100}}), w.get_invalidated());
  MouseMove down(1, 1);
  // A downward message such as MouseMove is not carried out by the window and returns -1.
  EXPECT_EQ(-1, w.process_message(down));
  MessageUp unknown;
  EXPECT_EQ(-1, w.process_message(unknown));
  w.close();
  // Once closed, the window refuses even the Invalidate it accepted before.
  EXPECT_EQ(-1, w.process_message(a));
}

TEST(ToolkitWindow, RepaintGoesTileByTileColumnsFirstBackgroundBeforeControls) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{100, 60}, Size{40, 25});
  RecordingNode background{"bg", &log, 0x00123456};
  RecordingNode controls{"ctl", &log};
  w.set_roots(&background, &controls);
  w.paint(Rect{10, 5, 95, 55});

  std::vector<Delivery> expected;
  // The 40 x 25 tiles are laid from the area's own corner at (10, 5), giving columns at 10, 50 and
  // 90 and rows at 5 and 30. The last column is cut to 95 and the rows to 55. Each column is
  // finished top to bottom before the next, and the background precedes the controls in each tile.
  for (const Rect& tile : {Rect{10, 5, 50, 30}, Rect{10, 30, 50, 55}, Rect{50, 5, 90, 30}, Rect{50, 30, 90, 55},
                           Rect{90, 5, 95, 30}, Rect{90, 30, 95, 55}}) {
    expected.push_back({"bg", "redraw", tile});
    expected.push_back({"ctl", "redraw", tile});
  }
  EXPECT_EQ(expected, log);
  EXPECT_EQ(6, w.get_tile_count());
  // Each tile landed where it belongs: the painter's pattern encodes the editor pixel.
  for (int32_t y = 0; y < 60; y += 7) {
    for (int32_t x = 0; x < 100; x += 9) {
      bool inside = x >= 10 && x < 95 && y >= 5 && y < 55;
      // RecordingNode's fill writes colour ^ ((x << 8) | y) in editor coordinates, so a tile drawn
      // at the wrong offset would change these values. Outside the painted area the pixels stay 0.
      uint32_t want = inside ? (0x00123456u ^ static_cast<uint32_t>((x << 8) | y)) : 0u;
      EXPECT_EQ(want, w.pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(ToolkitWindow, RepaintIsClippedToTheEditorAndPendingAreasAreUnited) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{50, 40});
  RecordingNode background{"bg", &log};
  w.set_roots(&background, nullptr);
  w.set_window_size(Size{80, 70});
  w.paint_all();
  ASSERT_EQ(1u, log.size());
  // Although the window grew to 80 x 70, painting stays within the 50 x 40 editor.
  EXPECT_EQ((Rect{0, 0, 50, 40}), log[0].area);

  log.clear();
  Invalidate a(Rect{2, 3, 10, 10});
  Invalidate b(Rect{20, 1, 30, 5});
  w.process_message(a);
  w.process_message(b);
  w.paint_pending();
  ASSERT_EQ(1u, log.size());
  // The two pending areas merge into their bounding box {2, 1, 30, 10}, and one redraw is sent.
  EXPECT_EQ((Rect{2, 1, 30, 10}), log[0].area);
  log.clear();
  w.paint_pending();
  EXPECT_TRUE(log.empty()) << "nothing is pending after a paint";
}

TEST(ToolkitWindow, MouseGoesToTheControlRootUnlessCaptured) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{100, 100});
  RecordingNode controls{"ctl", &log};
  RecordingHandler grabber(&log, "grab");
  // With no control root set, the move has nowhere to go and is dropped.
  w.mouse_move(5, 5);  // no root yet: dropped
  EXPECT_TRUE(log.empty());
  w.set_roots(nullptr, &controls);
  w.mouse_move(10, 12);
  w.button_down(kButtonRight, kModShift);
  // A point travels as a MessageDown area whose left equals its right and whose top equals its
  // bottom.
  EXPECT_EQ(log, (std::vector<Delivery>{{"ctl", "move", Rect{10, 12, 10, 12}}, {"ctl", "click", Rect{10, 12, 10, 12}}}));

  MouseCapture cap(0, &grabber);
  EXPECT_EQ(0, w.process_message(cap));
  EXPECT_FALSE(w.is_cursor_hidden()) << "mode 0 keeps the cursor";
  log.clear();
  w.mouse_move(30, 40);
  EXPECT_EQ(log, (std::vector<Delivery>{{"grab", "move", Rect{30, 40, 30, 40}}})) << "mode 0 reports positions";
}

TEST(ToolkitWindow, CaptureMovesBetweenHandlersAndItsLossIsReported) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{100, 100});
  RecordingNode controls{"ctl", &log};
  RecordingHandler first(&log, "first");
  RecordingHandler second(&log, "second");
  w.set_roots(nullptr, &controls);
  w.mouse_move(40, 40);

  MouseCapture a(2, &first);
  EXPECT_EQ(0, w.process_message(a));
  EXPECT_TRUE(w.is_cursor_hidden());
  MouseCapture again(2, &first);
  EXPECT_EQ(0, w.process_message(again));
  // Capturing again for the same handler sends no loss message.
  EXPECT_EQ(0, count_kind(log, "first", "lost")) << "the same handler keeps its capture silently";

  MouseCapture b(1, &second);
  EXPECT_EQ(0, w.process_message(b));
  // Handing the capture to another handler tells the first one it lost it.
  EXPECT_EQ(1, count_kind(log, "first", "lost"));
  EXPECT_EQ(&second, w.core().get_capture_handler());
  EXPECT_TRUE(w.is_cursor_hidden()) << "hidden once, not twice";

  w.lose_capture();
  EXPECT_EQ(1, count_kind(log, "second", "lost"));
  EXPECT_FALSE(w.is_cursor_hidden());
  EXPECT_EQ(nullptr, w.core().get_capture_handler());
  log.clear();
  w.mouse_move(41, 41);
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ("ctl", log[0].node) << "after the loss the mouse goes to the tree again";
  w.refuse_capture(true);
  // After a refused capture, no handler holds the capture and the cursor is still shown.
  EXPECT_EQ(-1, w.process_message(a)) << "a refused capture keeps the previous state";
  EXPECT_EQ(nullptr, w.core().get_capture_handler());
  EXPECT_FALSE(w.is_cursor_hidden());
}

TEST(ToolkitWindow, RelativeModeReportsMovementAndWarpsBackToTheAnchor) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{300, 300});
  RecordingHandler h(&log);
  w.mouse_move(100, 100);
  MouseCapture cap(2, &h);
  ASSERT_EQ(0, w.process_message(cap));

  w.mouse_move(103, 95);
  ASSERT_EQ(1u, log.size());
  // In relative mode moves are reported as offsets from the last position: 103 - 100 = 3 and 95 -
  // 100 = -5.
  EXPECT_EQ((Rect{3, -5, 3, -5}), log[0].area);
  EXPECT_EQ(103, w.get_cursor().x) << "no warp before the capture settled";

  w.advance_ms(260);
  w.mouse_move(110, 90);
  // The offset is from 103 and 95, the last reported point; the 260 ms since capture allow the
  // warp back to the (100, 100) anchor.
  EXPECT_EQ((Rect{7, -5, 7, -5}), log[1].area);
  EXPECT_EQ(100, w.get_cursor().x) << "warped to the anchor";
  EXPECT_EQ(100, w.get_cursor().y);

  // Less than 100 ms after the warp the cursor stays; the movement counts from the anchor.
  w.advance_ms(50);
  w.move_by(-4, 0);
  EXPECT_EQ((Rect{-4, 0, -4, 0}), log[2].area);
  EXPECT_EQ(96, w.get_cursor().x);
  w.advance_ms(60);
  w.move_by(-1, 2);
  EXPECT_EQ((Rect{-1, 2, -1, 2}), log[3].area);
  // 110 ms after the warp the cursor may be warped again, so it returns to x 100 while the offset
  // (-1, 2) is still reported.
  EXPECT_EQ(100, w.get_cursor().x);
}

TEST(ToolkitWindow, ReleaseFromAnotherThreadIsRefused) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{100, 100});
  RecordingHandler h(&log);
  MouseCapture cap(0, &h);
  ASSERT_EQ(0, w.process_message(cap));
  int32_t answer = 0;
  std::thread other([&] {
    MouseRelease r(&h, Point{0, 0});
    answer = w.process_message(r);
  });
  // Joining first makes the thread's write to answer visible before it is checked.
  other.join();
  EXPECT_EQ(-1, answer);
  EXPECT_TRUE(w.has_capture());
}

TEST(ToolkitWindow, TimersTickAtTheirPeriodWithTheClockTime) {
  OffscreenWindow w(Size{10, 10});
  TimerSink sink;
  int32_t id = -1;
  SetTimer set(0.03f, &sink, &id);
  uint32_t start = w.now_ms();
  ASSERT_EQ(0, w.process_message(set));
  w.advance_ms(100);
  ASSERT_EQ(3u, sink.times.size());
  for (size_t i = 0; i < 3; ++i) {
    // In 100 ms a 30 ms timer ticks three times, at start + 30, 60 and 90 ms, and the times are
    // given in seconds.
    EXPECT_DOUBLE_EQ((start + 30.0 * (i + 1)) * 0.001, sink.times[i]);
    EXPECT_EQ(id, sink.ids[i]);
  }
  EXPECT_DOUBLE_EQ((start + 100) * 0.001, toolkit_now()) << "the window's clock is the toolkit's";

  ClearTimer clear(id);
  EXPECT_EQ(0, w.process_message(clear));
  w.advance_ms(1000);
  EXPECT_EQ(3u, sink.times.size()) << "no Notify after ClearTimer";
  ClearTimer twice(id);
  // A timer that was already cleared is refused.
  EXPECT_EQ(-1, w.process_message(twice));
  EXPECT_EQ(0u, w.get_running_timer_count());

  TimerSink self_clearing;  // clears its timer from its second tick
  self_clearing.window = &w;
  self_clearing.clear_on_tick = 2;
  SetTimer fast(0.01f, &self_clearing);
  ASSERT_EQ(0, w.process_message(fast));
  w.advance_ms(500);
  // The 10 ms timer fires for 500 ms but stops after the sink clears it on its second tick.
  EXPECT_EQ(2u, self_clearing.times.size());
  w.refuse_timers(true);
  TimerSink refused;
  SetTimer no(0.03f, &refused);
  EXPECT_EQ(-1, w.process_message(no));
  w.advance_ms(100);
  EXPECT_TRUE(refused.times.empty());
}

TEST(ToolkitWindow, TimersOfTwoWindowsAreKeptApartAndDieWithTheirWindow) {
  TimerSink a_sink, b_sink;
  OffscreenWindow a(Size{10, 10});
  {
    OffscreenWindow b(Size{10, 10});
    SetTimer ta(0.02f, &a_sink);
    SetTimer tb(0.05f, &b_sink);
    ASSERT_EQ(0, a.process_message(ta));
    ASSERT_EQ(0, b.process_message(tb));
    // Advancing b's clock by 100 ms fires its 50 ms timer twice and leaves a's timers alone.
    b.advance_ms(100);
    EXPECT_EQ(0u, a_sink.times.size()) << "b's clock does not fire a's timers";
    EXPECT_EQ(2u, b_sink.times.size());
    ClearTimer wrong(tb.timer_id);
    // SetTimer filled in tb.timer_id, but a does not know that id and refuses it.
    EXPECT_EQ(-1, a.process_message(wrong)) << "a timer is cleared through its own window";
    b.close();
    EXPECT_EQ(0u, b.get_running_timer_count());
  }
  a.advance_ms(40);
  // After b is destroyed, a's 20 ms timer still ticks twice in 40 ms.
  EXPECT_EQ(2u, a_sink.times.size());
}

TEST(ToolkitWindow, TextInputStartsStopsAndReportsToTheRequester) {
  std::vector<Delivery> log;
  OffscreenWindow w(Size{100, 100});
  RecordingHandler first(&log, "first");
  RecordingHandler second(&log, "second");
  TextInputStop nothing(true);
  // With no edit running there is nothing to stop, so the request returns -1.
  EXPECT_EQ(-1, w.process_message(nothing));

  TextInputRequest a(Rect{1, 2, 30, 12}, "abc", &first);
  EXPECT_EQ(0, w.process_message(a));
  EXPECT_TRUE(w.line_editor().is_active());
  EXPECT_EQ("abc", w.line_editor().get_text());
  TextInputRequest b(Rect{1, 2, 30, 12}, "x", &second);
  EXPECT_EQ(0, w.process_message(b));
  // TextInputFinished is not a downward area message, so the logged area stays the default Rect.
  EXPECT_EQ(log, (std::vector<Delivery>{{"first", "text drop abc", Rect{}}})) << "a new request drops the running edit";

  w.line_editor().type(std::string(1500, 'q'));
  TextInputStop accept(true);
  EXPECT_EQ(0, w.process_message(accept));
  ASSERT_EQ(2u, log.size());
  // Of the 1500 typed characters, 1023 are delivered with the accept to the handler that made the
  // request.
  EXPECT_EQ(log[1], (Delivery{"second", "text accept " + std::string(1023, 'q'), Rect{}})) << "cut to 1023 characters";
  EXPECT_FALSE(w.line_editor().is_active());
}
