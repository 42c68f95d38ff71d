// The parameter listener the editor's knobs use, against the real plug-in: a
// drag holds its parameter and every value of it reaches the host.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "config/system_services.h"
#include "guikit/controls_test_support.h"
#include "guikit/knob.h"
#include "guikit/pot_behaviour.h"
#include "host/host_gui_vst2_win.h"
#include "host/real_instance.h"
#include "params/num_val_listener_interface.h"

using guikit::Knob;
using guikit::Point;

namespace {

constexpr int kToneFreq = 2;
std::atomic<uint64_t> g_fake_ms{1000};  // the arbitration's clock
uint64_t fake_ms() { return g_fake_ms.load(); }

// Tone Freq's knob, as the editor's band set-up places it (drag range 200
// pixels), bound to a real instance behind the mock host.
struct BoundKnob {
  BoundKnob() {
    guikit::PotBehaviour::set_mouse_compatibility(0);
    adapter.set_plugin(&instance.plugin());
    listener.set_host_gui(&adapter);
    listener.bind_param(kToneFreq, &instance.param(kToneFreq));
    knob.set_listener(&listener);
    knob.push_back_listener(&rec);
    stage.add(knob, Point{35, 72}, guikit::Rect{-19, -19, 20, 23});
  }
  void press() { stage.window.click_at(35, 60); }
  float get(int index) { return instance.get(index); }

  MockHost host;
  RealInstance instance;
  plugcore::HostGuiVst2Win adapter;
  guikit_test::Stage stage{guikit::Size{640, 300}};
  Knob knob;
  plugcore::NumValListenerInterface listener;
  guikit_test::RecordingListener rec;
};

}  // namespace

// How long the hold lasts and who outranks whom is the arbitration table's
// (ParamPriority); here, that a held drag takes the hold, and that every value
// of the drag and of the glide after it reaches the host.
TEST(ListenerPlugin, DragHoldsTheParameterAndReportsEveryValueWithTheParameterFollowing) {
  const sys::MillisecondSource previous = sys::set_millisecond_source(&fake_ms);
  BoundKnob s;
  ASSERT_TRUE(s.listener.refresh());
  const double start = s.knob.get_value();
  EXPECT_EQ(start, static_cast<double>(s.get(kToneFreq))) << "the knob shows the parameter";
  EXPECT_TRUE(s.host.automations.empty()) << "a refresh writes nothing";
  s.rec.changes.clear();

  s.press();
  for (int i = 0; i < 5; ++i) {
    if (i == 4) {
      for (int k = 0; k < 30; ++k, g_fake_ms += 30) s.stage.window.advance_ms(30);  // held still for 0.9 s
      const float held = s.get(kToneFreq);
      s.instance.set(kToneFreq, 0.05f);
      EXPECT_EQ(s.get(kToneFreq), held) << "the host's write during the held drag is refused";
    }
    s.stage.window.move_by(0, -10);
    s.stage.window.advance_ms(30);  // a tick while the button is held locks the parameter
  }
  s.stage.window.button_up();
  s.stage.window.advance_ms(2000);

  EXPECT_NEAR(s.knob.get_value(), start + 50.0 / 200.0, 1e-9);
  EXPECT_EQ(s.get(kToneFreq), static_cast<float>(s.knob.get_value()));
  std::vector<float> automated;
  for (const auto& a : s.host.automations) automated.push_back(a.index == kToneFreq ? a.value : -1.0f);
  ASSERT_EQ(automated.size(), s.rec.changes.size()) << "no other parameter was reported";
  bool glided = false;
  for (size_t i = 0; i < automated.size(); ++i) {
    EXPECT_EQ(automated[i], static_cast<float>(s.rec.changes[i].value)) << "change " << i;
    glided = glided || s.rec.changes[i].origin == guikit::kOriginGlide;
  }
  EXPECT_EQ(s.rec.changes.front().origin, guikit::kOriginMouse);
  EXPECT_TRUE(glided) << "the movement was finished by the glide after release";
  EXPECT_NEAR(s.instance.param(kToneFreq).get_value(), 2000.0 * std::pow(4.0, static_cast<double>(s.get(kToneFreq))), 1e-6);
  sys::set_millisecond_source(previous);
}
