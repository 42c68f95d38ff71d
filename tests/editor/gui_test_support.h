// The fake editor of the editor tests: a whole plug-in instance made the way a
// host makes it, whose editor bridge gets an off-screen window of the editor's
// size, with the hands of a user (hover, click, wheel) and of a host (play).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "dsp/brakmorph_dsp.h"
#include "editor/brakmorph_gui.h"
#include "guikit/control_interface.h"
#include "guikit/fader.h"
#include "guikit/headless/offscreen_window.h"
#include "guikit/memory_rendering_buffer.h"
#include "guikit/pic_data_factory.h"
#include "guikit/platform_window.h"
#include "host/real_instance.h"

namespace gui_test {

// The window the last instance got from the factory.
inline guikit::OffscreenWindow*& last_window() {
  static guikit::OffscreenWindow* window = nullptr;
  return window;
}

inline std::unique_ptr<guikit::WindowInterface> offscreen_editor_window(guikit::Size) {
  auto window = std::make_unique<guikit::OffscreenWindow>(guikit::Size{BrakmorphGui::kWidth, BrakmorphGui::kHeight});
  last_window() = window.get();
  return window;
}

using Calls = std::vector<std::pair<int32_t, int32_t>>;
using Dims = std::array<int32_t, 2>;  // a size, or a point, compared whole

inline Dims dims(guikit::Size s) { return {s.width, s.height}; }
inline Dims dims(guikit::Point p) { return {p.x, p.y}; }

// A skin picture drawn on its own, its top-left corner at (0, 0).
class Reference {
 public:
  explicit Reference(const char* name)
      : pic_(guikit::PicDataFactory::instance().create_picture(name)),
        buffer_(pic_ ? pic_->get_width() : 1, pic_ ? pic_->get_height() : 1, 0) {
    if (pic_)
      pic_->draw(guikit::view_for_position(0, 0, {buffer_.get_width(), buffer_.get_height()}), buffer_,
                 guikit::Rect{0, 0, pic_->get_width(), pic_->get_height()});
  }
  uint32_t at(int x, int y) const { return buffer_.pixel(x, y) & 0x00FFFFFFu; }

 private:
  std::unique_ptr<guikit::PicDataInterface> pic_;
  guikit::MemoryRenderingBuffer buffer_;
};

class EditorInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    guikit::set_window_factory(&offscreen_editor_window);
    last_window() = nullptr;
    instance = std::make_unique<RealInstance>(44100.0f, 256);
    effect = instance->effect;
    plugin = &instance->plugin();
    window = last_window();
    ASSERT_NE(window, nullptr);
    engine = dynamic_cast<BrakmorphDsp*>(plugin->use_dsp());
    ASSERT_NE(engine, nullptr);
    gui = dynamic_cast<BrakmorphGui*>(engine->get_gui());
    ASSERT_NE(gui, nullptr);
  }
  void TearDown() override {
    instance.reset();
    guikit::set_window_factory(nullptr);
    last_window() = nullptr;
  }

  intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return instance->call(opcode, index, value, ptr, opt);
  }
  bool open_editor() {
    int parent = 0;
    return call(effEditOpen, 0, 0, &parent) == 1;
  }
  float norm(int index) const { return engine->use_param(index).get_norm(); }
  double control_value(int index) const { return gui->get_bound_control(index)->get_value(); }
  int automations_of(int index) const {
    int n = 0;
    for (const MockHost::Automation& a : host.automations) n += a.index == index ? 1 : 0;
    return n;
  }
  // The host's begin-edit, automate and end-edit calls as (opcode, index).
  Calls gestures() const {
    Calls calls;
    for (const MockHost::GestureCall& g : host.gestures) calls.push_back({g.opcode, g.index});
    return calls;
  }
  static Calls one_gesture(int32_t index) {
    return {{audioMasterBeginEdit, index}, {audioMasterAutomate, index}, {audioMasterEndEdit, index}};
  }

  // Splits low enough for all four bands to show their controls.
  void show_all_bands() {
    for (int k = 0; k < 3; ++k) effect->setParameter(effect, 9 + k, 0.25f * static_cast<float>(k + 1));
  }
  void click(guikit::Point p) {
    window->click_at(p.x, p.y);
    window->button_up();
    window->advance_ms(50);
  }
  // Hovers a parameter's control where the zoom put it (a split slider: its
  // cap).
  void hover(int index) {
    guikit::ControlInterface* control = gui->get_bound_control(index);
    guikit::Point p = control->get_position();
    if (auto* fader = dynamic_cast<guikit::Fader*>(control)) {
      const guikit::Rect cap = fader->cap_rect_at(fader->get_value());
      p = guikit::Point{(cap.left + cap.right) / 2, (cap.top + cap.bottom) / 2};
    }
    window->mouse_move(p.x, p.y);
  }
  // The pointer on the master column's background until the readout has gone.
  void rest() {
    window->mouse_move(gui->get_zoom() * 5 / 100, gui->get_zoom() * 160 / 100);
    window->advance_ms(1500);
  }
  // Blocks of a sine through the instance, as the host's audio thread plays
  // them.
  void play(float amplitude, int blocks = 20) {
    std::vector<float> in(256), out_l(256), out_r(256);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    for (int block = 0; block < blocks; ++block, ++played_) {
      for (size_t i = 0; i < in.size(); ++i) {
        in[i] = amplitude * static_cast<float>(std::sin(0.05 * static_cast<double>(i + 256 * played_)));
      }
      effect->processReplacing(effect, ins, outs, 256);
    }
  }
  // One host MIDI message through processEvents.
  void send_midi(int b0, int b1, int b2) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.midiData[0] = static_cast<char>(b0);
    event.midiData[1] = static_cast<char>(b1);
    event.midiData[2] = static_cast<char>(b2);
    VstEvents list{};
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*>(&event);
    call(effProcessEvents, 0, 0, &list);
  }
  // Every placed control of the editor, each once.
  std::vector<guikit::ControlInterface*> placed_controls() {
    std::vector<guikit::ControlInterface*> out;
    std::set<guikit::ControlInterface*> seen;
    auto add = [&](guikit::ControlInterface* c) {
      if (c != nullptr && c->is_placed() && seen.insert(c).second) out.push_back(c);
    };
    EditorTrees& trees = gui->use_trees();
    std::vector<guikit::CtrlGroupItem*> groups = {&trees.master_group(), &trees.top_group(), &trees.edit_group(),
                                                  &trees.presets_group(), &trees.info_group()};
    for (int b = 0; b < EditorTrees::kNbrBands; ++b) groups.push_back(&trees.band_group(b));
    for (guikit::CtrlGroupItem* group : groups) {
      for (size_t i = 0; i < group->get_control_count(); ++i) add(group->get_control(i));
    }
    for (int i = 0; i < BrakmorphGui::kNbrParams; ++i) add(gui->get_bound_control(i));
    return out;
  }

  MockHost host;
  std::unique_ptr<RealInstance> instance;
  AEffect* effect = nullptr;
  guikit::OffscreenWindow* window = nullptr;
  plugcore::Vst2Plugin* plugin = nullptr;
  BrakmorphDsp* engine = nullptr;
  BrakmorphGui* gui = nullptr;

 private:
  long played_ = 0;
};

}  // namespace gui_test
