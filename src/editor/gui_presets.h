#pragma once

#include <memory>

#include "editor/gui_part.h"
#include "guikit/default_event_listener.h"
#include "guikit/knob.h"
#include "guikit/push_button.h"
#include "guikit/text_box.h"
#include "presets/preset_manager.h"
#include "presets/prog_st_ld_default.h"

class EditorTrees;

// The preset panel: eight program buttons, the Load/Store switch, the bank load
// and save buttons, the fade-time knob and its display, and the preset manager
// that drives them. The manager's bank, mode and fade time last as long as the
// editor object, across openings of the window. It also shows the current
// program, number and name, on the info panel's display, and lights its button:
// the program the host chose last or the button pressed last, whichever came later.
class GuiPresets : public GuiPart {
 public:
  static constexpr int kNbrPrograms = 8;
  static constexpr int kFramesPerButton = 12;

  explicit GuiPresets(BrakmorphGui& gui);
  ~GuiPresets() override;

  // Hands the controls to the preset manager and points its bank dialog at the
  // setting folder, once per editor object; answers the manager's status (0
  // when it ran before).
  int init();
  void build(EditorTrees& trees);
  // The pictures, positions and hit rectangles at the editor's zoom.
  void lay_out();
  // The window closes: the fades stop, the manager keeps its state.
  void deinit();

  // The current program becomes index; its name is the host's current program's.
  void show_program(int index);
  // The name may have changed (a cross-fade, the host renaming the program).
  void follow_program_name();
  int get_current_program() const { return current_program_; }
  const guikit::TextBox& program_display() const { return program_display_; }

  plugcore::PresetManager& use_manager() { return manager_; }
  int get_nbr_buttons() const { return nbr_buttons_; }
  guikit::PushButton& button(int i) { return buttons_[static_cast<size_t>(i)]; }
  guikit::FlipFlop& mode_switch() { return mode_; }
  guikit::Knob& fade_knob() { return fade_knob_; }
  guikit::TextBox& fade_display() { return fade_display_; }

  // The resource-list index of frame k (0..11) of program button i: the button's
  // five pictures eased through a twelve-step flash.
  static int program_frame_index(int button, int frame);

 private:
  // Hears the program buttons after the preset manager has made its selection.
  class PressListener : public guikit::DefaultEventListener {
   public:
    explicit PressListener(GuiPresets& panel) : panel_(panel) {}
    void on_event(int32_t code, int32_t argument) override;

   private:
    GuiPresets& panel_;
  };

  void ensure_buttons();

  EditorTrees* trees_ = nullptr;

  plugcore::PresetManager manager_{kNbrPrograms};
  std::unique_ptr<guikit::PushButton[]> buttons_;  // programs, then bank load, bank save
  int nbr_buttons_ = 0;
  guikit::FlipFlop mode_;
  guikit::Knob fade_knob_;
  guikit::TextBox fade_display_;
  plugcore::ProgStLdDefault strategy_;
  guikit::TextBox program_display_;
  PressListener press_listener_{*this};
  int current_program_ = 0;
};
