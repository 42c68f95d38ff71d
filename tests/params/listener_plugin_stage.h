#pragma once

// A real plug-in instance behind the mock host, its host-GUI adapter, and an
// off-screen window to put bound controls in.
#include <chrono>
#include <thread>
#include <vector>

#include "dsp/brakmorph_dsp.h"
#include "guikit/controls_test_support.h"
#include "guikit/knob.h"
#include "guikit/pot_behaviour.h"
#include "host/host_gui_vst2_win.h"
#include "host/real_instance.h"

namespace listener_test {

struct PluginStage {
  PluginStage() : stage(guikit::Size{640, 300}) {
    guikit::PotBehaviour::set_mouse_compatibility(0);
    adapter.set_plugin(&instance.plugin());
  }
  plugcore::Vst2Plugin& plugin() { return instance.plugin(); }
  BrakmorphDsp& engine() { return *dynamic_cast<BrakmorphDsp*>(&instance.dsp()); }
  plugcore::NormalizedParamInterface& param(int index) { return instance.param(index); }
  float get(int index) { return instance.get(index); }
  void host_set(int index, float norm) { instance.set(index, norm); }
  // The automation the host recorded for one parameter, in order.
  std::vector<float> automated(int index) const {
    std::vector<float> values;
    for (const auto& a : host.automations) {
      if (a.index == index) values.push_back(a.value);
    }
    return values;
  }
  // A knob in the band set-up of the editor (drag range 200 pixels here).
  static void add_knob(guikit_test::Stage& s, guikit::Knob& knob, guikit::Point at) {
    s.add(knob, at, guikit::Rect{-19, -19, 20, 23});
  }

  // Mono blocks through the instance; answers the left output.
  std::vector<float> run(const std::vector<float>& input) { return instance.render({input, input}, 512).left; }
  static std::vector<float> sine(size_t n, double freq, double amplitude) {
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * freq * i / 44100.0));
    return x;
  }

  MockHost host;
  RealInstance instance;
  AEffect* const effect = instance.effect;
  plugcore::HostGuiVst2Win adapter;
  guikit_test::Stage stage;
};

inline void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace listener_test
