// Parameter listeners against the real plug-in: knob drags, host writes during
// a drag and during the glide, follow refreshes, typed values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "guikit/text_box.h"
#include "params/listener_plugin_stage.h"
#include "params/num_param_mgr.h"
#include "params/num_val_listener_interface.h"
#include "params/num_val_tb_listener.h"

using guikit::Knob;
using guikit::Point;
using listener_test::PluginStage;

namespace {

constexpr int kToneFreq = 2;

// Tone Freq spans 2000..8000 Hz as 2000 x 4^norm.
double tone_norm(double hz) { return std::log2(hz / 2000.0) / 2.0; }

struct BoundKnob : PluginStage {
  Knob knob;
  plugcore::NumValListenerInterface listener;
  guikit_test::RecordingListener rec;
  BoundKnob() {
    listener.set_host_gui(&adapter);
    listener.bind_param(kToneFreq, &param(kToneFreq));
    knob.set_listener(&listener);
    knob.push_back_listener(&rec);
    add_knob(stage, knob, Point{35, 72});
  }
  void press() { stage.window.click_at(35, 60); }
};

}  // namespace

// How long the hold lasts and who outranks whom is the arbitration table's
// (ParamPriority); here, that a held drag takes the hold, and that every value
// of the drag and of the glide after it reaches the host.
TEST(ListenerPlugin, DragHoldsTheParameterAndReportsEveryValueWithTheParameterFollowing) {
  BoundKnob s;
  ASSERT_TRUE(s.listener.refresh());
  const double start = s.knob.get_value();
  EXPECT_EQ(start, static_cast<double>(s.get(kToneFreq))) << "the knob shows the parameter";
  EXPECT_TRUE(s.host.automations.empty()) << "a refresh writes nothing";
  s.rec.changes.clear();

  s.press();
  for (int i = 0; i < 4; ++i) {
    s.stage.window.move_by(0, -10);
    s.stage.window.advance_ms(30);  // a tick while the button is held locks the parameter
  }
  const float held = s.get(kToneFreq);
  s.host_set(kToneFreq, 0.05f);
  EXPECT_EQ(s.get(kToneFreq), held) << "the host's write during the held drag is refused";
  s.stage.window.button_up();
  s.stage.window.advance_ms(2000);

  EXPECT_NEAR(s.knob.get_value(), start + 40.0 / 200.0, 1e-9);
  EXPECT_EQ(s.get(kToneFreq), static_cast<float>(s.knob.get_value()));
  const std::vector<float> automated = s.automated(kToneFreq);
  ASSERT_EQ(automated.size(), s.rec.changes.size());
  ASSERT_EQ(s.host.automations.size(), automated.size()) << "no other parameter was reported";
  bool glided = false;
  for (size_t i = 0; i < automated.size(); ++i) {
    EXPECT_EQ(automated[i], static_cast<float>(s.rec.changes[i].value)) << "change " << i;
    glided = glided || s.rec.changes[i].origin == guikit::kOriginGlide;
  }
  EXPECT_EQ(s.rec.changes.front().origin, guikit::kOriginMouse);
  EXPECT_TRUE(glided) << "the movement was finished by the glide after release";
  EXPECT_NEAR(s.param(kToneFreq).get_value(), 2000.0 * std::pow(4.0, static_cast<double>(s.get(kToneFreq))), 1e-6);
}

TEST(ListenerPlugin, TypedValuesGoThroughTheKnobAndBadTextRestoresTheValueText) {
  BoundKnob s;
  guikit::TextBox name_box, value_box;
  plugcore::NumParamMgr group;
  group.set_param(&s.param(kToneFreq));
  group.set_knob(&s.knob);
  group.set_boxes(&name_box, nullptr, &value_box);
  s.listener.set_param_mgr(&group);
  plugcore::NumValTbListener typed;
  typed.set_host_gui(&s.adapter);
  typed.bind_param(kToneFreq, &s.param(kToneFreq));
  typed.set_param_mgr(&group);
  value_box.set_listener(&typed);
  value_box.set_editable(true);
  s.stage.add(value_box, Point{100, 150}, guikit::Rect{0, 0, 60, 12});

  auto value_text = [&](double hz) {
    char text[128];
    s.param(kToneFreq).conv_value_to_text(text, 128, hz);
    return std::string(text);
  };
  auto type = [&](const std::string& text) {
    s.stage.window.click_at(110, 155);
    s.stage.window.button_up();
    EXPECT_TRUE(value_box.is_editing());
    s.stage.window.line_editor().type(text);
    guikit::TextInputStop accept(true);
    s.stage.window.process_message(accept);
  };

  group.show_texts();
  EXPECT_EQ(name_box.get_text(), "Tone Freq");

  type("3000");
  EXPECT_NEAR(s.get(kToneFreq), tone_norm(3000.0), 1e-6);
  EXPECT_EQ(s.knob.get_value(), static_cast<double>(s.get(kToneFreq)));
  ASSERT_EQ(s.automated(kToneFreq), std::vector<float>{s.get(kToneFreq)}) << "a typed value is reported like a drag";
  EXPECT_EQ(value_box.get_text(), value_text(s.param(kToneFreq).get_value()));

  const float before = s.get(kToneFreq);
  const std::string shown = value_box.get_text();
  type("abc");
  EXPECT_EQ(value_box.get_text(), shown) << "unreadable text puts the value text back";
  EXPECT_EQ(s.get(kToneFreq), before);
  EXPECT_EQ(s.automated(kToneFreq).size(), 1u);

  type("99999");  // beyond the range: the parameter's reading limits it
  EXPECT_EQ(s.get(kToneFreq), 1.0f);
  EXPECT_EQ(value_box.get_text(), value_text(8000.0));

  // Without a knob in the group there is nothing to change.
  group.set_knob(nullptr);
  type("2500");
  EXPECT_EQ(s.get(kToneFreq), 1.0f);
}
