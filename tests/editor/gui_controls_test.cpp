// Controls bound to parameters: mouse gestures write through the arbitration
// (band knobs linked by the right button), writes from the host, programs and
// other threads move the controls without echo, the latter on the editor's
// timer, and the lamps and markers show what they stand for.
#include <atomic>
#include <thread>

#include "gui_test_support.h"

using gui_test::EditorInstance;

namespace {
constexpr int kToneFreq = 2;
constexpr int kDistAmnt = 14;  // band 1; + 7 per band
}  // namespace

TEST_F(EditorInstance, DraggingToneFreqWritesTheParameterAndAutomatesTheHost) {
  ASSERT_TRUE(open_editor());
  const float before = norm(kToneFreq);
  window->mouse_move(35, 72);
  window->button_down();
  ASSERT_EQ(window->core().get_capture_handler(), gui->get_bound_control(kToneFreq)) << "the click grabs Tone Freq";
  for (int step = 0; step < 8; ++step) {
    window->move_by(0, -8);  // upward turns the knob up
    window->advance_ms(30);
  }
  window->button_up();
  window->advance_ms(400);  // the glide after release ends
  const float after = norm(kToneFreq);
  EXPECT_GT(after, before + 0.05f);
  ASSERT_GT(automations_of(kToneFreq), 1);
  EXPECT_FLOAT_EQ(host.automations.back().value, after) << "the host hears the last value";
  EXPECT_FLOAT_EQ(static_cast<float>(control_value(kToneFreq)), after);
  for (const MockHost::Automation& a : host.automations) EXPECT_EQ(a.index, kToneFreq) << "no other parameter moved";
}

// The right button drags the same knob of every band along, Ctrl mirrored;
// the left button only its own.
TEST_F(EditorInstance, RightButtonDragsTheSameKnobOfEveryBand) {
  ASSERT_TRUE(open_editor());
  show_all_bands();
  struct Case {
    uint32_t button, modifiers;
    bool linked, mirrored;
  };
  const Case cases[] = {{guikit::kButtonRight, 0, true, false},
                        {guikit::kButtonRight, guikit::kModControl, true, true},
                        {guikit::kButtonLeft, 0, false, false}};
  for (const Case& c : cases) {
    for (int b = 0; b < 4; ++b) effect->setParameter(effect, kDistAmnt + 7 * b, 0.1f * (b + 1));
    window->advance_ms(600);  // the host's hold on the parameters ends
    host.automations.clear();
    window->mouse_move(291, 197);  // band 2's Dist Amnt
    window->button_down(c.button, c.modifiers);
    for (int step = 0; step < 4; ++step) {
      window->move_by(0, -12);
      window->advance_ms(10);  // faster than the glide: the knob lags behind the mouse
    }
    window->button_up(c.button, c.modifiers);
    window->advance_ms(600);  // the glide after the release reaches the linked bands too
    const float v = norm(kDistAmnt + 7);
    EXPECT_GT(v, 0.25f) << "band 2 moved up";
    for (int b : {0, 2, 3}) {
      const float want = !c.linked ? 0.1f * (b + 1) : c.mirrored ? 1.0f - v : v;
      EXPECT_NEAR(norm(kDistAmnt + 7 * b), want, 1e-6f) << "band " << b + 1 << ", button " << c.button;
      EXPECT_FLOAT_EQ(static_cast<float>(control_value(kDistAmnt + 7 * b)), norm(kDistAmnt + 7 * b));
    }
    EXPECT_EQ(automations_of(kDistAmnt) > 0, c.linked) << "the linked bands are written like the dragged one";
  }
}

// Opening brings every control to its parameter; a host program change, a host
// write on the editor thread and writes from other threads (on the editor's
// timer, or at the next opening) move them; nothing is echoed to the host.
TEST_F(EditorInstance, ControlsFollowEveryWriteFromOutsideWithoutEcho) {
  auto all_follow = [&](const char* what) {
    for (int i = 0; i < 40; ++i) {
      if (gui->get_bound_control(i) == nullptr) continue;
      EXPECT_EQ(static_cast<float>(control_value(i)), norm(i)) << "parameter " << i << " after " << what;
    }
  };
  // Behind the controls' back, as a preset load inside the engine would.
  engine->use_param(kToneFreq).set_norm_and_notify(0.125f);
  engine->use_param(7).set_norm_and_notify(0.875f);
  EXPECT_NE(static_cast<float>(control_value(kToneFreq)), 0.125f);
  effect->setParameter(effect, 5, 0.375f);
  EXPECT_FLOAT_EQ(static_cast<float>(control_value(5)), 0.375f) << "the editor thread follows at once, even closed";
  std::thread([&] { effect->setParameter(effect, kDistAmnt, 0.75f); }).join();
  EXPECT_TRUE(gui->use_follower().has_pending());
  ASSERT_TRUE(open_editor());
  EXPECT_FALSE(gui->use_follower().has_pending());
  all_follow("opening");

  std::vector<float> before;
  for (int i = 0; i < 40; ++i) before.push_back(norm(i));
  call(effSetProgram, 0, 5);
  int moved = 0;
  for (int i = 0; i < 40; ++i) moved += norm(i) != before[static_cast<size_t>(i)] ? 1 : 0;
  EXPECT_GT(moved, 5) << "program 5 differs from program 0 in many parameters";
  all_follow("a program change");

  // Another thread keeps writing while the editor thread collects.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      effect->setParameter(effect, kToneFreq, static_cast<float>(i % 100) / 100.0f);
      effect->setParameter(effect, 7, 0.25f);
    }
    done.store(true);
  });
  while (!done.load()) window->advance_ms(20);
  writer.join();
  window->advance_ms(20);
  all_follow("writes from another thread");
  std::thread([&] { effect->setParameter(effect, kToneFreq, 0.625f); }).join();
  EXPECT_NE(static_cast<float>(control_value(kToneFreq)), 0.625f) << "not followed away from the editor thread";
  window->advance_ms(20);
  EXPECT_FLOAT_EQ(static_cast<float>(control_value(kToneFreq)), 0.625f);
  EXPECT_TRUE(host.automations.empty()) << "followed changes are not written again";
}

// The lamps show their companions' state and take no clicks; a marker shows
// beside its control, and one for a parameter without control does nothing.
TEST_F(EditorInstance, LampsAndMarkersShowAndTakeNoClicks) {
  ASSERT_TRUE(open_editor());
  const int companion[3] = {3, 0, 5};  // Tone Shape, Stereo Boost, Fdbk Amnt
  const guikit::Point at[3] = {{68, 44}, {120, 169}, {92, 107}};
  for (int k = 0; k < 3; ++k) {
    for (float v : {0.0f, 1.0f}) {
      effect->setParameter(effect, companion[k], v);
      EXPECT_EQ(gui->use_master().lamp(k).get_value(), v) << k;
      click(at[k]);
      window->advance_ms(400);
      EXPECT_EQ(gui->use_master().lamp(k).get_value(), v) << "lamp " << k << " clicked";
      EXPECT_EQ(norm(companion[k]), v) << k;
    }
  }
  // The marker's lamp sits 3 pixels left of the control position, 11 x 11.
  window->paint_all();
  const uint32_t plain = window->pixel(35 - 3 + 5, 72 + 5);
  gui->set_control_marker(kToneFreq, 2);
  EXPECT_EQ(gui->get_bound_control(kToneFreq)->get_marker(), 2);
  window->paint_all();
  EXPECT_NE(window->pixel(35 - 3 + 5, 72 + 5), plain);
  gui->set_control_marker(kToneFreq, 0);
  window->paint_all();
  EXPECT_EQ(window->pixel(35 - 3 + 5, 72 + 5), plain) << "marker 0 is empty";
  gui->set_control_marker(39, 1);  // a reserved parameter without control: nothing happens
}
