#pragma once

// The preset manager on a real instance behind the mock host: the real
// host-GUI adapter, a small editor object, and the preset controls in an
// off-screen window whose clock the test drives.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/setup_test_support.h"  // also the off-screen stage
#include "config/system_ui.h"
#include "guikit/knob.h"
#include "guikit/push_button.h"
#include "guikit/text_box.h"
#include "host/gui_interface.h"
#include "host/host_gui_vst2_win.h"
#include "host/real_instance.h"
#include "presets/stand_in_editor.h"
#include "presets/preset_manager.h"

namespace preset_test {

// The scripted desktop and the editor object of the setup tests; `cancel`
// is kept for the editor tests that script a cancelled dialog by that name.
struct ScriptedUi : setup_test::ScriptedUi {
  void cancel() { cancel_dialog(); }
};


constexpr int kPrograms = 8;
constexpr int kParams = 40;

// Where the controls sit in the window (editor pixels).
inline guikit::Point button_point(int i) { return guikit::Point{10 + 20 * i + 5, 15}; }
constexpr guikit::Point kSwitchPoint{20, 55};
constexpr guikit::Point kLoadPoint{60, 55};
constexpr guikit::Point kSavePoint{100, 55};
constexpr guikit::Point kDisplayPoint{150, 55};
constexpr guikit::Point kSelectorPoint{200, 55};

// The preset panel's controls on a stage of their own.
class PresetStage : public guikit_test::Stage {
 public:
  explicit PresetStage(int nbr_programs = kPrograms)
      : Stage(guikit::Size{300, 100}), buttons(new guikit::PushButton[static_cast<size_t>(nbr_programs)]),
        nbr_programs(nbr_programs) {
    for (int i = 0; i < nbr_programs; ++i) add(buttons[i], button_point(i), guikit::Rect{-5, -5, 8, 8});
    add(mode_switch, kSwitchPoint, guikit::Rect{-5, -5, 5, 5});
    add(load_button, kLoadPoint, guikit::Rect{-5, -5, 5, 5});
    add(save_button, kSavePoint, guikit::Rect{-5, -5, 5, 5});
    add(display, kDisplayPoint, guikit::Rect{-24, -5, 0, 10});
    add(knob, guikit::Point{250, 55}, guikit::Rect{-13, -13, 14, 14});
    add(selector_button, kSelectorPoint, guikit::Rect{-5, -5, 5, 5});
    display.set_editable(true);
  }

  void click(guikit::Point p) {
    window.click_at(p.x, p.y);
    window.button_up();
  }
  // Types into the fade-time display and accepts, as the user does.
  void type_fade_time(const std::string& text) {
    click(guikit::Point{kDisplayPoint.x - 10, kDisplayPoint.y + 2});  // the box lies left of its position
    window.line_editor().type(text);
    window.line_editor().stop(true);
  }

  std::unique_ptr<guikit::PushButton[]> buttons;
  int nbr_programs;
  guikit::FlipFlop mode_switch;
  guikit::PushButton load_button;
  guikit::PushButton save_button;
  guikit::Knob knob;
  guikit::TextBox display;
  guikit::PushButton selector_button;
};

// The whole set-up; `programs` and `bank` choose the manager's size and default bank.
class PresetRig {
 public:
  explicit PresetRig(int programs = kPrograms, const char* bank = "default_preset_bank")
      : stage(programs), manager(programs) {
    sys::set_system_ui(&ui);
    host_gui.set_plugin(plugin);
    editor.set_host_gui(&host_gui);
    editor.set_dsp(plugin->use_dsp());
    init_status = manager.init(editor, nullptr, stage.buttons.get(), stage.mode_switch, stage.load_button,
                               stage.save_button, stage.knob, stage.display, bank);
  }
  ~PresetRig() {
    manager.deinit();
    sys::set_system_ui(nullptr);
  }

  float param(int i) const { return effect->getParameter(effect, i); }
  std::vector<float> params() const {
    std::vector<float> v;
    for (int i = 0; i < kParams; ++i) v.push_back(param(i));
    return v;
  }
  // The values of one program of the editor bank.
  std::vector<float> bank_values(int program) {
    std::vector<float> v;
    for (int i = 0; i < kParams; ++i) v.push_back(manager.use_bank().use_program(program).get_value(i));
    return v;
  }
  bool stepped(int i) const { return plugin->use_dsp()->use_param(i).get_type() != 0; }
  double fade_time() { return manager.use_time_fader_listener().get_fade_time(); }
  void set_fade_seconds(double t) { stage.knob.set_value_by_user(std::log10(1.0 + t) / 2.0, 200); }
  plugcore::PresetNumberListener& number(int i) { return *manager.use_number_listener(i); }
  void press(int i) { stage.click(button_point(i)); }
  // Ticks are 100 ms apart; a press just happened at the window's time.
  void tick() { stage.window.advance_ms(100); }
  // Lets every running fade end.
  void settle() {
    for (int i = 0; i < 2000 && any_fade(); ++i) tick();
  }
  bool any_fade() {
    for (int i = 0; i < manager.get_nbr_programs(); ++i) {
      if (number(i).is_fading()) return true;
    }
    return false;
  }

  ScriptedUi ui;
  MockHost host;
  PresetStage stage;
  RealInstance instance{44100.0f, 256};
  AEffect* const effect = instance.effect;
  plugcore::Vst2Plugin* const plugin = &instance.plugin();
  plugcore::HostGuiVst2Win host_gui;
  StandInEditor editor;
  plugcore::PresetManager manager;
  int init_status = 0;
};

}  // namespace preset_test
