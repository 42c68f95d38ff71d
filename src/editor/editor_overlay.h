#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/text_plate.h"
#include "guikit/default_event_listener.h"
#include "guikit/message_handler_interface.h"
#include "guikit/messages.h"

namespace guikit {
class ControlInterface;
class FontInterface;
class WindowInterface;
}  // namespace guikit

class BrakmorphGui;

// The control tree's root as the window sees it: every message goes on to the
// tree, and on top of it the editor shows the value readout and the split
// sliders' frequency labels and takes the gestures on parameter controls that
// the controls do not know:
// - the readout ("B2 Dist Amnt +12.0 dB") shows while the pointer is over a
//   control bound to a parameter and while the user changes one (drag, glide,
//   wheel, click), and goes kLingerSeconds after the pointer left; changes from
//   the host, MIDI or the presets only update a readout already shown;
// - a double-click sets the parameter's default, the wheel steps it, Ctrl+click
//   (or a click on the readout) opens the line editor on it; each of these is
//   one gesture for the host (begin edit, value, end edit) through the control's
//   listeners, arbitrated like a drag.
class EditorOverlay : public guikit::MessageHandlerInterface {
 public:
  static constexpr double kLingerSeconds = 1.0;
  static constexpr float kLingerCheck = 0.1f;  // how often a lingering readout looks at the time
  static constexpr int kNbrParams = 40;

  explicit EditorOverlay(BrakmorphGui& gui);
  ~EditorOverlay() override;
  EditorOverlay(const EditorOverlay&) = delete;
  EditorOverlay& operator=(const EditorOverlay&) = delete;

  // The readout's and the labels' font, sizes and places at the editor's zoom;
  // at build and at every zoom change (a readout shown goes).
  void lay_out();
  // The readout follows the control of this parameter (after it was bound).
  void watch(int index, guikit::ControlInterface& control);
  // Where upward messages go; null while the window is closed.
  void set_window(guikit::WindowInterface* window) { window_ = window; }
  // The window closed: nothing shown, no timer, no edit.
  void reset();

  int32_t process_message(guikit::MessageInterface& message) override;

  // Inspection.
  bool is_readout_shown() const { return shown_ >= 0; }
  int get_readout_index() const { return shown_; }
  const std::string& get_readout_text() const { return readout_.get_text(); }
  const guikit::Rect& get_readout_rect() const { return readout_.get_rect(); }
  bool is_editing() const { return editing_ >= 0; }
  // The frequency label of the split slider bound to a parameter (empty text and
  // rectangle for other parameters, and while its readout shows in its place).
  std::string get_label_text(int index) const;
  guikit::Rect get_label_rect(int index) const;

 private:
  // Tells the overlay every change of one control's value and whether the
  // control's user made it.
  class Watcher : public guikit::DefaultEventListener {
   public:
    void attach(EditorOverlay* overlay, int index) {
      overlay_ = overlay;
      index_ = index;
    }
    double filter_user_value(double value, int32_t origin) override;
    double value_changed(double value, int32_t origin) override;

   private:
    EditorOverlay* overlay_ = nullptr;
    int index_ = -1;
    bool by_user_ = false;
  };

  void on_value(int index, double value, bool by_user);
  // The bound parameter of the control a mouse message at the point reaches, or -1.
  int index_at(guikit::Point point);
  int index_of(const guikit::ControlInterface* control) const;
  bool is_split(int index) const;

  void pointer_at(guikit::Point point);
  void pointer_gone();
  int32_t on_click(guikit::MouseClick& click);
  int32_t on_wheel(const guikit::MouseWheel& wheel);
  int32_t on_text(const guikit::TextInputFinished& finished);
  int32_t on_notify(const guikit::Notify& notify);
  void draw(guikit::Redraw& redraw);

  void show(int index);
  void hide();
  // A split slider's label for a value of its fader.
  guikit::Rect label_rect(int index, double value) const;
  void invalidate(const guikit::Rect& rect);
  // The readout goes kLingerSeconds from now, unless the pointer comes back.
  void linger();
  void stop_linger();
  void start_edit(int index);
  // One change of the user: begin edit, the value through the control (taking
  // the parameter as a drag does), the parameter given back, end edit.
  bool gesture(int index, float norm);
  int32_t send_up(guikit::MessageInterface& message);

  BrakmorphGui& gui_;
  guikit::WindowInterface* window_ = nullptr;
  const guikit::FontInterface* font_ = nullptr;
  // At the editor's zoom: the surface, and the gaps between plates and controls.
  guikit::Size editor_;
  int32_t readout_gap_ = 0;
  int32_t readout_knob_gap_ = 0;
  int32_t readout_edit_width_ = 0;
  int32_t label_gap_ = 0;
  std::array<Watcher, kNbrParams> watchers_;
  std::array<guikit::Rect, kNbrParams> label_rects_{};  // as last drawn
  TextPlate readout_;
  TextPlate label_;
  int shown_ = -1;
  int hovered_ = -1;  // the readout's parameter while the pointer is over its plate
  int editing_ = -1;
  int32_t linger_timer_ = -1;
  double linger_until_ = 0.0;
};
