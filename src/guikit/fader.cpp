/*
 * Maps a value 0..1 onto the cap's offset along the track, with the vertical case inverted so that
 * 1 is at the top. A press on the grab area starts a PotBehaviour drag with the release point on
 * the cap; a press elsewhere starts a spin towards the click. Mouse moves then drive the drag
 * value or retune the spin speed. Redraw stacks background, cap or active cap, drag overlay,
 * overlay and highlight in that order.
 */
#include "guikit/fader.h"

#include <cmath>

namespace guikit {

namespace {
// Distance along the axis from the click point below which a spin keeps its speed.
constexpr double kSpinDeadZone = 5.0;
// The signed square of the distance past the dead zone is divided by this before it scales the
// spin speed.
constexpr double kSpinScale = 65536.0;
}  // namespace

void Fader::set_orientation(bool vertical) {
  vertical_ = vertical;
  // axes_ turns mouse motion into motion along the track: vertical takes -dy, so moving up is
  // positive, and horizontal takes dx.
  axes_ = vertical ? AxisMatrix{0.0, -1.0, 1.0, 0.0} : AxisMatrix{1.0, 0.0, 0.0, -1.0};
}

double Fader::cap_offset_x() const { return vertical_ ? 0.0 : length_ * value_; }
// Example: length 200 and value 0.25 put a vertical cap at y 150 and a horizontal one at x 50.
double Fader::cap_offset_y() const { return vertical_ ? length_ - length_ * value_ : 0.0; }

void Fader::place_release_point() {
  if (vertical_) {
    // Rounded to whole pixels and given relative to the fader's position, with the same offsets as
    // cap_offset_x and cap_offset_y.
    behaviour_.set_release_offset(Point{0, static_cast<int32_t>(std::floor(length_ - value_ * length_ + 0.5))});
  } else {
    behaviour_.set_release_offset(Point{static_cast<int32_t>(std::floor(value_ * length_ + 0.5)), 0});
  }
}

// The cap's whole-pixel offset along the track for a value.
Point Fader::cap_shift(double value) const {
  const double along = vertical_ ? length_ - length_ * value : length_ * value;
  // floor(x + 0.5) rounds halves up. Example: length 200 and value 0.333 give 66.6, which becomes
  // 67.
  const auto d = static_cast<int32_t>(std::floor(along + 0.5));
  return vertical_ ? Point{0, d} : Point{d, 0};
}

Rect Fader::cap_rect_at(double value) const {
  if (!cap_.is_present()) return Rect{};
  const Rect r = cap_.get_rect(position_);
  const Point d = cap_shift(value);
  return Rect{r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y};
}

Rect Fader::grab_rect() const {
  // Without a grab area, the cap picture's own rectangle is used.
  if (!has_grab_) return cap_rect_at(value_);
  const Point d = cap_shift(value_);
  return Rect{position_.x + grab_.left + d.x, position_.y + grab_.top + d.y, position_.x + grab_.right + d.x,
              position_.y + grab_.bottom + d.y};
}

bool Fader::is_inside(Point point) const {
  // Lets a press on the grab area hit the fader even outside its bounding box.
  return PotInterface::is_inside(point) || (has_grab_ && grab_rect().contains(point.x, point.y));
}

int32_t Fader::on_mouse_click(MouseClick& msg) {
  // A release ends the gesture only when a button is held, and always answers 0.
  if (msg.buttons == 0) {
    if (button_held_) button_released();
    return 0;
  }
  // Presses are ignored while hidden, and while the behaviour is not idle unless released_ is set.
  if (!visible_ || !(behaviour_.get_state() == PotBehaviour::kIdle || released_)) return 0;
  halt();
  button_held_ = true;
  click_ = msg.position;
  Rect cap = grab_rect();
  bool started;
  // An empty grab rectangle (no cap and no grab area) turns every press into a drag.
  if (cap.empty() || cap.contains(msg.position.x, msg.position.y)) {
    place_release_point();
    started = behaviour_.begin_drag();
  } else {
    // Towards the click: above a vertical cap or right of a horizontal one increases.
    double towards = vertical_ ? (msg.position.y < cap.top ? 1.0 : -1.0) : (msg.position.x >= cap.right ? 1.0 : -1.0);
    behaviour_.set_release_offset(Point{msg.position.x - position_.x, msg.position.y - position_.y});
    started = behaviour_.begin_spin(towards * spin_speed_);
  }
  // When the behaviour refuses to start, no button counts as held, so later moves are ignored.
  if (!started) button_held_ = false;
  return 0;
}

int32_t Fader::on_mouse_move(MouseMove& msg) {
  if (!button_held_) return -1;
  if (behaviour_.get_state() == PotBehaviour::kDragging) {
    // A drag_range_ of -1 stands for the travel length.
    double range = drag_range_ == -1.0 ? static_cast<double>(length_) : drag_range_;
    double v = behaviour_.drag_move(msg.position, axes_, range, secondary_factor_);
    send_value(v, kOriginMouse);
    place_release_point();
    return 0;
  }
  if (behaviour_.get_state() == PotBehaviour::kSpinning) {
    double dx = msg.position.x - click_.x;
    double dy = msg.position.y - click_.y;
    double d = axes_.m00 * dx + axes_.m01 * dy;
    // Within 5 pixels of the click the spin keeps its speed. Example, vertical: dy -20 gives d 20,
    // so the new speed is 400 * spin_speed_ / 65536; fabs(d) * d keeps the direction.
    if (std::fabs(d) >= kSpinDeadZone) behaviour_.request_spin(std::fabs(d) * d * spin_speed_ / kSpinScale);
    return 0;
  }
  return -1;
}

// The glide moves the cap after the mouse has stopped; the cursor must
// reappear on the cap where it ends up.
int32_t Fader::on_notify(Notify& msg) {
  // The state is read before the base handler runs, which may take the behaviour out of dragging.
  bool dragging = behaviour_.get_state() == PotBehaviour::kDragging && button_held_;
  int32_t answer = PotInterface::on_notify(msg);
  if (dragging) place_release_point();
  return answer;
}

int32_t Fader::on_redraw(Redraw& msg) {
  double px = position_.x;
  double py = position_.y;
  if (flags_ & kFlagBackground) draw_layer(msg, background_, px, py);
  double cx = px + cap_offset_x();
  double cy = py + cap_offset_y();
  bool active_cap = (flags_ & kFlagActive) && active_ && active_picture_.is_present();
  draw_layer(msg, active_cap ? active_picture_ : cap_, cx, cy);
  // The drag overlay shows only while dragging and is drawn at the cap's position.
  if ((flags_ & kFlagDragOverlay) && behaviour_.get_state() == PotBehaviour::kDragging)
    draw_layer(msg, drag_overlay_, cx, cy);
  if ((flags_ & kFlagOverlay)) draw_layer(msg, overlay_, px, py);
  if ((flags_ & kFlagHighlight) && highlighted_) draw_layer(msg, highlight_picture_, px, py);
  return 0;
}

}  // namespace guikit
