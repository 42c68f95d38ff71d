/*
 * Holds a picture it does not own, with a placement and a source rectangle, and hands drawing to
 * it in the redraw tile's coordinates: each draw subtracts the tile's top-left from the picture's
 * origin, which is the caller's origin plus the placement. set fixes the picture, placement and
 * source together. clear only drops the picture and leaves placement, source and pivot as they
 * were. The turned path first works out where the turned picture's top-left corner must go so that
 * the pivot stays put, then passes that corner to the picture's own turned drawing.
 */
#include "guikit/picture.h"

#include <cmath>

#include "guikit/messages.h"
#include "guikit/pic_data_interface.h"

namespace guikit {

Picture::Picture(PicDataInterface* pic, Point placement) { set(pic, placement); }
Picture::Picture(PicDataInterface* pic, Point placement, const Rect& source) { set(pic, placement, source); }

// With no source given the whole picture is shown; for null the source is empty and the slot is
// marked absent.
void Picture::set(PicDataInterface* pic, Point placement) {
  set(pic, placement, pic ? Rect{0, 0, pic->get_width(), pic->get_height()} : Rect{});
}

void Picture::set(PicDataInterface* pic, Point placement, const Rect& source) {
  pic_ = pic;
  placement_ = placement;
  source_ = source;
  present_ = pic != nullptr;
  // box_ gets the source in the picture's own coordinates, without the placement.
  box_ = source;
}

void Picture::set_pivot(float x, float y) {
  pivot_x_ = x;
  pivot_y_ = y;
  has_pivot_ = true;
}

// Placement, source and pivot stay, so get_rect, get_width and get_height still report the old
// part.
void Picture::clear() {
  pic_ = nullptr;
  present_ = false;
}

int32_t Picture::get_width() const { return source_.width(); }
int32_t Picture::get_height() const { return source_.height(); }

// Example: origin (10, 20), placement (-4, 0) and source {2, 2, 8, 6} give {8, 22, 14, 26}.
Rect Picture::get_rect(Point origin) const {
  int32_t x = origin.x + placement_.x;
  int32_t y = origin.y + placement_.y;
  return Rect{x + source_.left, y + source_.top, x + source_.right, y + source_.bottom};
}

void Picture::draw(Redraw& redraw, Point origin) const {
  if (!present_) return;
  const Rect& tile = redraw.area;
  int32_t x = origin.x + placement_.x;
  int32_t y = origin.y + placement_.y;
  // The view is the tile in the picture's own coordinates: tile {100, 50, 164, 114} with the
  // picture's origin at (90, 40) gives {10, 10, 74, 74}.
  Rect view{tile.left - x, tile.top - y, tile.right - x, tile.bottom - y};
  pic_->draw(view, redraw.buffer, source_);
}

void Picture::draw_at(Redraw& redraw, float x, float y, float opacity) const {
  if (!present_) return;
  const Rect& tile = redraw.area;
  // bx and by are the picture's origin relative to the tile's top-left, and size keeps drawing
  // inside the tile.
  float bx = x + static_cast<float>(placement_.x - tile.left);
  float by = y + static_cast<float>(placement_.y - tile.top);
  Size size{tile.width(), tile.height()};
  // Opacity of 1 or more takes the plain path; anything below, including 0 and negatives, takes
  // the faded one.
  if (opacity >= 1.0f) {
    pic_->draw_at(bx, by, size, redraw.buffer, source_);
  } else {
    pic_->draw_at_faded(bx, by, size, redraw.buffer, source_, opacity);
  }
}

void Picture::get_turned_corner(double x, double y, double angle, double& corner_x, double& corner_y) const {
  // The picture classes turn texel indices: texel (u, v) is the point (u + 0.5, v + 0.5).
  const double u = get_pivot_x() - 0.5;
  const double v = get_pivot_y() - 0.5;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // A turned picture puts its texel (u, v) at corner + (u c + v s, -u s + v c); unturned at corner + (u, v).
  corner_x = x + placement_.x + u - (u * c + v * s);
  // At angle 0 this gives (x + placement.x, y + placement.y), the unturned corner; at any angle
  // the pivot texel lands on the same spot as unturned.
  corner_y = y + placement_.y + v - (-u * s + v * c);
}

void Picture::draw_rotated(Redraw& redraw, float x, float y, float angle, float opacity) const {
  if (!present_) return;
  const Rect& tile = redraw.area;
  double cx = 0.0, cy = 0.0;
  get_turned_corner(x, y, angle, cx, cy);
  // The corner is made tile-relative and the clip is the whole tile; unlike draw_at, no source
  // rectangle is passed.
  const float bx = static_cast<float>(cx - tile.left);
  const float by = static_cast<float>(cy - tile.top);
  Rect clip{0, 0, tile.width(), tile.height()};
  if (opacity >= 1.0f) {
    pic_->draw_rotated(bx, by, angle, redraw.buffer, clip);
  } else {
    pic_->draw_rotated_faded(bx, by, angle, redraw.buffer, clip, opacity);
  }
}

}  // namespace guikit
