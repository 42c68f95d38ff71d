/*
 * Implements the control leaf. process_message picks a virtual handler by dynamic_cast and wraps
 * it in the listeners' before_message and after_message calls; upward messages reach the group
 * through pass_up. A value change runs through the listeners in three rounds (veto, filter,
 * notify) before it is stored. BusyScope marks the control busy while listeners or dispatch run,
 * and the listener-list mutators throw while busy, so the list is never changed under an
 * iteration. position_ is always group_position_ plus offset_, recomputed whenever either one
 * changes.
 */
#include "guikit/control_interface.h"

#include <algorithm>
#include <stdexcept>

#include "guikit/ctrl_group_item.h"

namespace guikit {

class ControlInterface::BusyScope {
 public:
  // Saving the previous flag lets nested scopes, such as a dispatch inside change_value, leave
  // busy_ set until the outer scope ends.
  explicit BusyScope(ControlInterface& c) : c_(c), previous_(c.busy_) { c_.busy_ = true; }
  ~BusyScope() { c_.busy_ = previous_; }

 private:
  ControlInterface& c_;
  bool previous_;
};

bool ControlInterface::is_inside(Point point) const {
  // The bounding box is relative to the control, so the editor point is shifted by the control's
  // position first.
  return BoundingBoxDefaultChecker::is_inside(Point{point.x - position_.x, point.y - position_.y});
}

// A control without a group answers -1.
int32_t ControlInterface::pass_up(MessageInterface& msg) { return group_ ? group_->process_message(msg) : -1; }

int32_t ControlInterface::invalidate_self() {
  // An unplaced control sends no invalidation and answers 0.
  if (!placed_) return 0;
  Invalidate inv(Rect{box_.left + position_.x, box_.top + position_.y, box_.right + position_.x,
                      box_.bottom + position_.y});
  // This goes through the control's own dispatch, so an overriding on_invalidate sees the message
  // before it passes up.
  return send_up(inv);
}

int32_t ControlInterface::process_message(MessageInterface& message) {
  BusyScope busy(*this);
  for (auto* l : listeners_) l->before_message(message);
  int32_t answer = -1;
  // The first matching cast wins, so a message class that derives from one tested earlier takes
  // that earlier branch. MessageUp, tested last, catches any remaining upward message and forwards
  // it unchanged.
  if (auto* m = dynamic_cast<Invalidate*>(&message)) {
    answer = on_invalidate(*m);
  } else if (auto* m = dynamic_cast<Redraw*>(&message)) {
    if (visible_) {
      answer = on_redraw(*m);
      // The marker is drawn after the control's own drawing, so it lies on top.
      draw_marker(*m);
    } else {
      // A hidden control draws nothing but still answers 0.
      answer = 0;
    }
  } else if (auto* m = dynamic_cast<MouseCapture*>(&message)) {
    answer = on_mouse_capture(*m);
  } else if (auto* m = dynamic_cast<MouseRelease*>(&message)) {
    answer = on_mouse_release(*m);
  } else if (auto* m = dynamic_cast<MouseCaptureLost*>(&message)) {
    answer = on_mouse_capture_lost(*m);
  } else if (auto* m = dynamic_cast<MouseMove*>(&message)) {
    answer = on_mouse_move(*m);
  } else if (auto* m = dynamic_cast<MouseClick*>(&message)) {
    // Only a press (buttons non-zero) on a visible control marks it active and tells the listeners
    // before the handler runs. A release goes straight to the handler.
    if (m->buttons != 0 && visible_) {
      active_ = true;
      for (auto* l : listeners_) l->clicked();
      set_active(true);
    }
    answer = on_mouse_click(*m);
  } else if (auto* m = dynamic_cast<SetTimer*>(&message)) {
    answer = on_set_timer(*m);
  } else if (auto* m = dynamic_cast<ClearTimer*>(&message)) {
    answer = on_clear_timer(*m);
  } else if (auto* m = dynamic_cast<Notify*>(&message)) {
    answer = on_notify(*m);
  } else if (auto* m = dynamic_cast<KeyPressed*>(&message)) {
    answer = on_key_pressed(*m);
  } else if (auto* m = dynamic_cast<TextInputFinished*>(&message)) {
    answer = on_text_input_finished(*m);
  } else if (auto* m = dynamic_cast<ShowObject*>(&message)) {
    visible_ = m->visible;
    answer = on_show_object(*m);
    // stop runs after the handler, and only when the message hid the control.
    if (!visible_) stop();
  } else if (dynamic_cast<MessageUp*>(&message)) {
    answer = pass_up(message);
  }
  for (auto* l : listeners_) l->after_message(message);
  return answer;
}

void ControlInterface::set_listener(EventListenerInterface* listener) {
  if (busy_) throw std::runtime_error("guikit::ControlInterface::set_listener() : Recursive call.");
  listeners_.clear();
  if (listener) {
    listeners_.push_back(listener);
    listener->set_control(this);
  }
}

void ControlInterface::push_back_listener(EventListenerInterface* listener) {
  if (busy_) throw std::runtime_error("guikit::ControlInterface::push_back_listener() : Recursive call.");
  if (!listener) return;
  listeners_.push_back(listener);
  listener->set_control(this);
}

void ControlInterface::remove_listener(EventListenerInterface* listener) {
  if (busy_) throw std::runtime_error("guikit::ControlInterface::remove_listener() : Recursive call.");
  // Removes every occurrence of the listener; a listener that is not in the list leaves it
  // unchanged.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Ends with the listener present exactly once, at the back of the list.
void ControlInterface::add_unique_listener(EventListenerInterface* listener) {
  remove_listener(listener);
  push_back_listener(listener);
}

bool ControlInterface::change_value(double value, int32_t origin, bool by_user) {
  {
    BusyScope busy(*this);
    for (auto* l : listeners_) {
      // A veto returns false with value_ unchanged; the scope's destructor still restores busy_.
      if (!l->can_change(origin)) return false;
    }
    // Each listener filters the previous listener's output, so list order matters. Example: a
    // first listener clamps 1.2 to 1.0, and the second sees 1.0.
    for (auto* l : listeners_) value = by_user ? l->filter_user_value(value, origin) : l->filter_set_value(value, origin);
    // value_changed can replace the value too, and what the last listener returns is what gets
    // stored.
    for (auto* l : listeners_) value = l->value_changed(value, origin);
  }
  // Stored only after all three rounds have passed and the busy scope has closed.
  value_ = value;
  if (repaint_on_change_) request_redraw();
  return true;
}

bool ControlInterface::set_value_by_user(double value, int32_t origin) { return change_value(value, origin, true); }
bool ControlInterface::set_value(double value, int32_t origin) { return change_value(value, origin, false); }

bool ControlInterface::all_can_change(int32_t origin) {
  BusyScope busy(*this);
  for (auto* l : listeners_) {
    if (!l->can_change(origin)) return false;
  }
  return true;
}

void ControlInterface::each_hold_change(int32_t origin) {
  BusyScope busy(*this);
  for (auto* l : listeners_) l->hold_change(origin);
}

void ControlInterface::each_end_change(int32_t origin) {
  BusyScope busy(*this);
  for (auto* l : listeners_) l->end_change(origin);
}

void ControlInterface::each_event(int32_t code, int32_t argument) {
  BusyScope busy(*this);
  for (auto* l : listeners_) l->on_event(code, argument);
}

void ControlInterface::end_gesture() {
  // active_ is cleared before the listeners hear released, and set_active(false) follows once the
  // scope has closed.
  active_ = false;
  {
    BusyScope busy(*this);
    for (auto* l : listeners_) l->released();
  }
  set_active(false);
}

void ControlInterface::set_offset(Point offset) {
  offset_ = offset;
  position_ = Point{group_position_.x + offset_.x, group_position_.y + offset_.y};
}

void ControlInterface::set_group(CtrlGroupItem* group, Point group_position) {
  group_ = group;
  set_group_position(group_position);
}

void ControlInterface::set_group_position(Point group_position) {
  group_position_ = group_position;
  position_ = Point{group_position_.x + offset_.x, group_position_.y + offset_.y};
}

void ControlInterface::set_highlight(bool on) {
  highlighted_ = on;
  on_highlight();
}

void ControlInterface::set_markers(const std::vector<Picture>& markers) {
  // Wraps a copy in a shared list held only by this control.
  set_markers(std::make_shared<const std::vector<Picture>>(markers));
}

void ControlInterface::set_marker(int32_t index) {
  marker_ = index;
  // The invalidation repaints the control so the new marker shows, or the old one disappears.
  invalidate_self();
}

void ControlInterface::draw_marker(Redraw& msg) {
  // -1, any other negative index, or an index past the list draws nothing.
  if (markers_ == nullptr || marker_ < 0 || static_cast<size_t>(marker_) >= markers_->size()) return;
  (*markers_)[static_cast<size_t>(marker_)].draw(msg, position_);
}

}  // namespace guikit
