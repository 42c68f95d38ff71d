// The editor's gestures on the built plug-in through real X input: the wheel,
// a double-click and Ctrl+click with a typed value, each one gesture for the
// host (begin edit, value, end edit), the typed text read as the host's
// effString2Parameter reads it.
#include <string>

#include "editor_journey_support.h"

namespace {

using namespace editor_journey;

constexpr int kToneFreq = 2;
constexpr At kToneKnob{35, 72};

}  // namespace

TEST(EditorJourney, WheelDoubleClickAndTypedValueThroughRealInput) {
  JOURNEY_REQUIRE_DISPLAY();
  JourneyHome home;
  EditorStage stage;
  ASSERT_TRUE(stage.open());
  plugcore::HostCallbackContext& host = stage.plugin().context();
  x11_test::User& user = stage.user();
  stage.plugin().set_norm(kToneFreq, 0.5f);

  // Three notches away from the user, then one towards with Shift: 1/100 each, 1/1000 fine.
  user.move(stage.host_window(), kToneKnob.x, kToneKnob.y);
  for (int i = 0; i < 3; ++i) user.click(stage.host_window(), kToneKnob.x, kToneKnob.y, Button4);
  user.key(XK_Shift_L, true);
  user.click(stage.host_window(), kToneKnob.x, kToneKnob.y, Button5);
  user.key(XK_Shift_L, false);
  ASSERT_TRUE(stage.idle_until([&] { return host.end_edit_calls == 4; }));
  EXPECT_NEAR(stage.plugin().get_norm(kToneFreq), 0.5f + 0.03f - 0.001f, 1e-5f);
  EXPECT_EQ(host.begin_edit_calls, 4);
  EXPECT_EQ(host.automate_calls, 4);

  // Two presses in quick succession: the default.
  user.click(stage.host_window(), kToneKnob.x, kToneKnob.y);
  user.click(stage.host_window(), kToneKnob.x, kToneKnob.y);
  ASSERT_TRUE(stage.idle_until([&] { return host.end_edit_calls == 5; }));
  char text[32] = {0};
  stage.plugin().dispatch(effGetParamDisplay, kToneFreq, 0, text);
  EXPECT_EQ(std::string(text), "5000");

  // Ctrl+click opens the line editor on the knob; the typed text is the host's to read.
  const Window before = stage.focus();
  user.key(XK_Control_L, true);
  user.click(stage.host_window(), kToneKnob.x, kToneKnob.y);
  user.key(XK_Control_L, false);
  ASSERT_TRUE(stage.idle_until_focus_leaves(before));
  user.type("3210");
  user.tap(XK_Return);
  ASSERT_TRUE(stage.idle_until([&] { return host.end_edit_calls == 6; }));
  const float typed = stage.plugin().get_norm(kToneFreq);
  stage.plugin().set_norm(kToneFreq, 0.5f);
  char reference[] = "3210";
  ASSERT_EQ(stage.plugin().dispatch(effString2Parameter, kToneFreq, 0, reference), 1);
  EXPECT_EQ(typed, stage.plugin().get_norm(kToneFreq));
  EXPECT_EQ(host.begin_edit_calls, 6);
}
