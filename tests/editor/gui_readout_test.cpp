// The value readout and the gestures on parameter controls, through the whole
// plug-in with an off-screen window: what the readout says is what the host
// reads (effGetParamName, effGetParamDisplay, effGetParamLabel), a typed text
// is taken as effString2Parameter takes it, and the wheel, the double-click and
// the typed value each reach the host as one gesture, at every zoom.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "guikit/knob.h"
#include "guikit/zoom.h"
#include "midi/midi_mgr.h"
#include "params/param_texts.h"
#include "skin/skin_anchors.h"

using gui_test::Calls;
using gui_test::EditorInstance;

namespace {

constexpr int kToneFreq = 2;
constexpr int kDriveB1 = 14;
constexpr int kCurveB1 = 15;
constexpr int kSoloB1 = 17;
constexpr int kSplit1 = 9;

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The host's three texts, as a host would show them in a line.
std::string host_line(AEffect* effect, int index) {
  std::string line;
  for (int32_t opcode : {effGetParamName, effGetParamDisplay, effGetParamLabel}) {
    const std::string part = trimmed(param_text(effect, opcode, index));
    if (!part.empty()) line += (line.empty() ? "" : " ") + part;
  }
  return line;
}

class EditorGestures : public EditorInstance {
 protected:
  void SetUp() override {
    EditorInstance::SetUp();
    show_all_bands();  // every band control is shown
    ASSERT_TRUE(open_editor());
    host.gestures.clear();
  }
  EditorOverlay& overlay() { return gui->use_overlay(); }
  guikit::Point at(int index) { return gui->get_bound_control(index)->get_position(); }
  // What the user holds of a control: a knob's picture, a split's cap, else its box.
  guikit::Rect held(int index, int percent) {
    guikit::ControlInterface* control = gui->get_bound_control(index);
    const guikit::Point p = control->get_position();
    if (auto* fader = dynamic_cast<guikit::Fader*>(control)) return fader->cap_rect_at(fader->get_value());
    if (dynamic_cast<guikit::Knob*>(control) != nullptr) {
      const SkinPictureGeometry& back = kSkinKnobBack[guikit::Zoom(percent).index()];
      return {p.x + back.anchor_x, p.y + back.anchor_y, p.x + back.anchor_x + back.width,
              p.y + back.anchor_y + back.height};
    }
    const guikit::Rect& b = control->get_bounding_box();
    return {b.left + p.x, b.top + p.y, b.right + p.x, b.bottom + p.y};
  }
};

}  // namespace

TEST_F(EditorGestures, TheReadoutSaysWhatTheHostReadsForEveryParameter) {
  int hovered = 0;
  // Below 1 for the splits too, which would switch bands off.
  for (float value : {0.0f, 0.37f, 0.9f}) {
    for (int i = 0; i < 40; ++i) {
      effect->setParameter(effect, i, value);
      const std::string expected = host_line(effect, i);
      // The readout's text function is the host's, also for parameters without
      // a control.
      EXPECT_EQ(plugcore::param_readout_text(engine->use_param(i)), expected) << "parameter " << i;
      guikit::ControlInterface* control = gui->get_bound_control(i);
      if (control == nullptr || control->get_group() == nullptr || !control->is_visible()) continue;
      hover(i);
      ASSERT_EQ(overlay().get_readout_index(), i) << "hovering parameter " << i;
      EXPECT_EQ(overlay().get_readout_text(), expected) << "parameter " << i << " at " << value;
      ++hovered;
    }
  }
  EXPECT_EQ(hovered, 3 * 35) << "every shown control of the 40 parameters (4 reserved, 1 hidden)";
  EXPECT_TRUE(host.gestures.empty()) << "hovering writes nothing";
}

TEST_F(EditorGestures, TheReadoutShowsUnderTheKnobAndBesideTheSplitCapWithoutCoveringThem) {
  hover(kDriveB1);
  const guikit::Rect readout = overlay().get_readout_rect();
  const guikit::Point knob = at(kDriveB1);
  EXPECT_GE(readout.top, knob.y + kSkinKnobBack[0].anchor_y + kSkinKnobBack[0].height) << "below the knob";
  EXPECT_LE(readout.left, knob.x);
  EXPECT_GE(readout.right, knob.x);
  window->paint_all();
  const guikit::Point text{readout.left + 1, readout.top + readout.height() / 2};
  EXPECT_EQ(window->pixel(readout.left, readout.top) & 0xFFFFFFu, kSkinReadoutEdge);
  EXPECT_EQ(window->pixel(text.x, text.y) & 0xFFFFFFu, kSkinReadoutPlate);

  auto& split = dynamic_cast<guikit::Fader&>(*gui->get_bound_control(kSplit1));
  const guikit::Rect cap = split.cap_rect_at(split.get_value());
  const guikit::Rect label = overlay().get_label_rect(kSplit1);
  EXPECT_EQ(overlay().get_label_text(kSplit1), trimmed(param_text(effect, effGetParamDisplay, kSplit1)) + " " +
                                                   trimmed(param_text(effect, effGetParamLabel, kSplit1)));
  EXPECT_EQ(label.left, cap.right + kSkinOverlay[0].split_label_gap) << "right of the cap";
  EXPECT_LT(label.top, cap.bottom);
  EXPECT_GT(label.bottom, cap.top);
  hover(kSplit1);
  EXPECT_EQ(overlay().get_readout_rect().left, label.left) << "the readout takes the label's place";
  EXPECT_TRUE(overlay().get_label_rect(kSplit1).empty());

  // A split at its right end divides nothing (the bands above it are off): no
  // frequency beside it.
  effect->setParameter(effect, kSplit1 + 2, 1.0f);
  window->advance_ms(100);
  EXPECT_EQ(overlay().get_label_text(kSplit1 + 2), "");
  EXPECT_TRUE(overlay().get_label_rect(kSplit1 + 2).empty());
  EXPECT_NE(overlay().get_label_text(kSplit1 + 1), "");
}

TEST_F(EditorGestures, TheReadoutGoesAboutASecondAfterThePointerLeaves) {
  hover(kToneFreq);
  ASSERT_TRUE(overlay().is_readout_shown());
  for (bool leave_window : {false, true}) {
    hover(kToneFreq);
    if (leave_window) {
      window->leave();
    } else {
      window->mouse_move(5, 160);  // the master column's background
    }
    window->advance_ms(900);
    EXPECT_TRUE(overlay().is_readout_shown()) << leave_window;
    window->advance_ms(300);
    EXPECT_FALSE(overlay().is_readout_shown()) << leave_window;
  }
  // Back on the readout's own plate before the time is up: it stays.
  hover(kToneFreq);
  const guikit::Rect plate = overlay().get_readout_rect();
  window->mouse_move(5, 160);
  window->advance_ms(500);
  window->mouse_move(plate.left + 2, plate.top + 2);
  window->advance_ms(2000);
  EXPECT_TRUE(overlay().is_readout_shown());
}

TEST_F(EditorGestures, DraggingShowsTheReadoutAndHostOrMidiMovesDoNot) {
  window->mouse_move(5, 160);
  window->advance_ms(1500);
  ASSERT_FALSE(overlay().is_readout_shown());
  effect->setParameter(effect, kToneFreq, 0.3f);  // automation
  plugin->use_midi_mgr()->bind(kDriveB1, 7, 0);
  send_midi(0xB0, 7, 100);
  play(0.0f, 1);
  ASSERT_NEAR(norm(kDriveB1), 100.0f / 127.0f, 0.01f) << "the controller moved Dist Amnt";
  window->advance_ms(100);
  EXPECT_FALSE(overlay().is_readout_shown()) << "neither automation nor MIDI pops it up";

  // A drag from outside the knob's caption keeps it shown, and it reads the
  // host's text.
  window->mouse_move(at(kDriveB1).x, at(kDriveB1).y);
  window->button_down();
  window->move_by(0, -30);
  window->advance_ms(60);
  EXPECT_EQ(overlay().get_readout_index(), kDriveB1);
  EXPECT_EQ(overlay().get_readout_text(), host_line(effect, kDriveB1));
  window->button_up();
  window->advance_ms(400);
  EXPECT_EQ(overlay().get_readout_text(), host_line(effect, kDriveB1)) << "the glide's end shows";
}

TEST_F(EditorGestures, WheelNotchesStepThroughTheArbitratedPathAtEveryZoom) {
  struct Case {
    int index;
    float start;
    int notches;
    bool fine;
    float expected;  // normalised
  };
  const Case cases[] = {
      {kToneFreq, 0.5f, 3, false, 0.53f},       {kToneFreq, 0.5f, -2, true, 0.498f},
      {kToneFreq, 0.995f, 2, false, 1.0f},      {7, 0.0f, -1, false, 0.0f},
      {kCurveB1, 0.0f, 2, false, 2.0f / 12.0f}, {kCurveB1, 1.0f / 12.0f, -5, false, 0.0f},
      {kSoloB1, 0.0f, 1, false, 1.0f},          {kSoloB1, 1.0f, 3, false, 1.0f},
      {kSplit1, 0.25f, -1, false, 0.24f},
  };
  for (int percent : guikit::kZoomLevels) {
    ASSERT_TRUE(gui->set_zoom(percent));
    for (const Case& c : cases) {
      effect->setParameter(effect, c.index, c.start);  // a gesture gives the parameter back when it ends
      host.gestures.clear();
      hover(c.index);
      window->wheel(c.notches, c.fine ? guikit::kModShift : 0u);
      EXPECT_NEAR(norm(c.index), c.expected, 1e-5f) << "parameter " << c.index << " at " << percent << " %";
      EXPECT_EQ(gestures(), one_gesture(c.index)) << "parameter " << c.index << " at " << percent << " %";
      EXPECT_EQ(overlay().get_readout_text(), host_line(effect, c.index));
    }
    rest();
  }
  // No wheel while a press holds the mouse, nor where no parameter is.
  host.gestures.clear();
  const float held = norm(kToneFreq);
  hover(kToneFreq);
  window->button_down();
  window->wheel(5);
  window->button_up();
  window->mouse_move(5, 160);
  window->wheel(5);
  window->advance_ms(400);
  EXPECT_EQ(norm(kToneFreq), held);
  EXPECT_TRUE(host.gestures.empty());
}

TEST_F(EditorGestures, DoubleClickSetsTheDefaultAsOneGestureAtEveryZoom) {
  for (int percent : guikit::kZoomLevels) {
    ASSERT_TRUE(gui->set_zoom(percent));
    // The last split: its default moves no other split along.
    for (int index : {kToneFreq, kDriveB1, kCurveB1, kSoloB1, kSplit1 + 2}) {
      effect->setParameter(effect, index, 0.75f);
      hover(index);
      window->button_down();  // the first press of the two acts as a click does
      window->button_up();
      window->advance_ms(100);
      host.gestures.clear();
      window->double_click();
      window->button_up();
      window->advance_ms(400);
      EXPECT_FLOAT_EQ(norm(index), engine->use_param(index).get_default_norm()) << index << " at " << percent;
      EXPECT_EQ(gestures(), one_gesture(index)) << "parameter " << index << " at " << percent << " %";
    }
    rest();
  }
  // The defaults are the engine's start-up values, as their texts show.
  std::string shown;
  for (int index : {kToneFreq, kCurveB1, kSoloB1}) shown += trimmed(param_text(effect, effGetParamDisplay, index)) + "|";
  EXPECT_EQ(shown, "5000|Tube Sym 1|Off|");
}

TEST_F(EditorGestures, TypedValuesGoThroughTheHostsConversionAtEveryZoom) {
  struct Case {
    int index;
    const char* text;
  };
  const Case cases[] = {{kToneFreq, "3000"}, {kSplit1, "440"},  {kCurveB1, "Raphosaure"}, {16, "-oo"},
                        {kSoloB1, "on"},     {kDriveB1, "abc"}, {kToneFreq, ""}};
  std::vector<guikit::Rect> plates;  // the readouts at 100 %
  for (int percent : guikit::kZoomLevels) {
    ASSERT_TRUE(gui->set_zoom(percent));
    for (const Case& c : cases) {
      // What effString2Parameter makes of the text, from the same start.
      effect->setParameter(effect, c.index, 0.5f);
      const bool accepted = call(effString2Parameter, c.index, 0, const_cast<char*>(c.text)) == 1;
      const float host_norm = norm(c.index);
      effect->setParameter(effect, c.index, 0.5f);
      host.gestures.clear();
      hover(c.index);
      window->button_down(guikit::kButtonLeft, guikit::kModControl);
      window->button_up();
      ASSERT_TRUE(window->line_editor().is_active()) << c.text;
      // Neither the readout nor the line editor over it covers what the user holds; the editor takes the zoom's font.
      const guikit::Rect control = held(c.index, percent);
      // The plate lies where the 100 % one scaled lies, within a few pixels and a sixteenth of its width
      // (a text's width is its glyphs' rounded widths added up).
      const guikit::Rect plate = overlay().get_readout_rect();
      if (percent == 100) plates.push_back(plate);
      const guikit::Rect e = guikit::Zoom(percent).at(plates[static_cast<size_t>(&c - cases)]);
      const int slack = guikit::Zoom(percent).at(3) + e.width() / 16;
      EXPECT_TRUE(std::abs(plate.left - e.left) <= slack && std::abs(plate.top - e.top) <= slack &&
                  std::abs(plate.right - e.right) <= slack && std::abs(plate.bottom - e.bottom) <= slack)
          << c.index << " at " << percent;
      EXPECT_TRUE(overlay().get_readout_rect().intersect(control).empty()) << c.index << " at " << percent;
      EXPECT_TRUE(window->line_editor().get_rect().intersect(control).empty()) << c.index << " at " << percent;
      EXPECT_EQ(window->get_ui_style().scale, percent);
      EXPECT_EQ(window->line_editor().get_text(), trimmed(param_text(effect, effGetParamDisplay, c.index)));
      window->line_editor().type(c.text);
      window->line_editor().stop(true);
      EXPECT_EQ(norm(c.index), host_norm) << "\"" << c.text << "\"";
      EXPECT_EQ(gestures(), accepted ? one_gesture(c.index) : Calls{}) << "\"" << c.text << "\" at " << percent;
    }
    rest();
  }
  ASSERT_TRUE(gui->set_zoom(100));
  EXPECT_FALSE(window->line_editor().is_active());

  // A click on the readout opens the same editor; Escape keeps the value.
  hover(kToneFreq);
  const guikit::Rect plate = overlay().get_readout_rect();
  const float before = norm(kToneFreq);
  window->click_at(plate.left + 3, plate.bottom - 3);
  window->button_up();
  ASSERT_TRUE(window->line_editor().is_active());
  EXPECT_GE(window->line_editor().get_rect().width(), kSkinOverlay[0].readout_edit_width);
  window->line_editor().type("7000");
  window->line_editor().stop(false);
  EXPECT_EQ(norm(kToneFreq), before);

  // Ctrl+click on another control while typing: the text typed is taken, the
  // other parameter's edit opens; meanwhile the readout stays with the first.
  window->click_at(at(kToneFreq).x, at(kToneFreq).y);
  window->button_up();  // a plain click: no editor
  ASSERT_FALSE(window->line_editor().is_active());
  hover(kToneFreq);
  window->button_down(guikit::kButtonLeft, guikit::kModControl);
  window->button_up();
  window->line_editor().type("3000");
  hover(kDriveB1);
  EXPECT_EQ(overlay().get_readout_index(), kToneFreq);
  window->button_down(guikit::kButtonLeft, guikit::kModControl);
  window->button_up();
  EXPECT_EQ(trimmed(param_text(effect, effGetParamDisplay, kToneFreq)), "3000");
  ASSERT_TRUE(window->line_editor().is_active());
  EXPECT_EQ(window->line_editor().get_text(), trimmed(param_text(effect, effGetParamDisplay, kDriveB1)));
  EXPECT_EQ(overlay().get_readout_index(), kDriveB1);
  window->line_editor().stop(false);
}
