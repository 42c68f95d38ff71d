/*
 * Drives two frame controls with a short repeating timer: a press restarts PushButton's flash,
 * while a click toggles FlipFlop's value and starts a cross-fade. Each Notify recomputes the shown
 * position from the time since the gesture began and asks for a redraw, and the timer is stopped
 * once that time runs out. A release with no buttons held only ends a running gesture. A Notify
 * for another timer id returns -1.
 */
#include "guikit/push_button.h"

#include <cmath>

#include "guikit/toolkit_clock.h"

namespace guikit {

namespace {
constexpr float kAnimationPeriod = 0.03f;
double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
}  // namespace

void PushButton::set_lit(bool lit) {
  if (lit == lit_) return;
  lit_ = lit;
  invalidate_self();
}

int32_t PushButton::on_mouse_click(MouseClick& msg) {
  if (msg.buttons == 0) {
    if (active_) end_gesture();
    return 0;
  }
  if (!visible_) return 0;
  stop();
  each_event(0, 0);
  // The start time is taken only if the timer starts; otherwise flash_ keeps its old value.
  if (start_timer(kAnimationPeriod)) press_time_ = toolkit_now();
  return 0;
}

int32_t PushButton::on_notify(Notify& msg) {
  if (msg.timer_id != timer_id_) return -1;
  double e = msg.time - press_time_;
  if (e >= duration_) {
    flash_ = 0.0;
    stop();
  } else if (e >= duration_ / 2) {
    // flash_ rises from 0 to 1 over the first half and falls back: with duration 0.1, e = 0.025
    // and e = 0.075 both give 0.5.
    flash_ = 2.0 * (1.0 - e / duration_);
  } else {
    flash_ = 2.0 * e / duration_;
  }
  request_redraw();
  return 0;
}

// While the timer runs the fade is shown, otherwise the value clamped to 0..1.
double FlipFlop::get_display_position() const { return timer_id_ >= 0 ? fade_ : clamp01(value_); }

int32_t FlipFlop::on_mouse_click(MouseClick& msg) {
  if (msg.buttons == 0) {
    if (active_) end_gesture();
    return 0;
  }
  if (!visible_) return 0;
  stop();
  // Rounds to the nearer state and takes the other: 0.3 becomes 1, 0.7 becomes 0, and exactly 0.5
  // rounds up, so it becomes 0.
  double next = 1.0 - std::floor(value_ + 0.5);
  if (!set_value_by_user(next, kOriginMouse)) return 0;
  // A transition time of zero switches at once, with no timer.
  if (transition_ < 1e-9) return 0;
  if (start_timer(kAnimationPeriod)) {
    start_time_ = toolkit_now();
    // value_ already holds the new state, so the fade starts from the old one.
    fade_ = value_ >= 0.5 ? 0.0 : 1.0;
  }
  return 0;
}

int32_t FlipFlop::on_notify(Notify& msg) {
  if (msg.timer_id != timer_id_) return -1;
  double e = msg.time - start_time_;
  if (e < transition_) {
    fade_ = value_ >= 0.5 ? e / transition_ : 1.0 - e / transition_;
  } else {
    stop();
  }
  request_redraw();
  return 0;
}

}  // namespace guikit
