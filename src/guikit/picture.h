#pragma once

#include <cstdint>

#include "guikit/bounding_box_checker.h"
#include "guikit/rect.h"

namespace guikit {

class PicDataInterface;
class Redraw;

// One picture slot: a picture (not owned), where its origin goes (relative to
// the origin its user passes, the control's or the node's position) and the part
// of it shown. A slot that was never set draws nothing.
class Picture : public BoundingBoxDefaultChecker {
 public:
  Picture() = default;
  Picture(PicDataInterface* pic, Point placement);
  Picture(PicDataInterface* pic, Point placement, const Rect& source);

  void set(PicDataInterface* pic, Point placement);
  void set(PicDataInterface* pic, Point placement, const Rect& source);
  void clear();
  // The point a turned picture turns about, in the picture's pixels (pixel
  // edges at whole numbers, so (0.5, 0.5) is the centre of the top-left
  // pixel). Until set it is -placement: the point that lies on the origin.
  void set_pivot(float x, float y);
  float get_pivot_x() const { return has_pivot_ ? pivot_x_ : -static_cast<float>(placement_.x); }
  float get_pivot_y() const { return has_pivot_ ? pivot_y_ : -static_cast<float>(placement_.y); }
  bool is_present() const { return present_; }
  PicDataInterface* get_picture() const { return pic_; }
  Point get_placement() const { return placement_; }
  const Rect& get_source() const { return source_; }
  int32_t get_width() const;
  int32_t get_height() const;
  // The shown part in editor pixels, its origin at origin + placement.
  Rect get_rect(Point origin) const;

  // Whole-pixel drawing into the redraw tile.
  void draw(Redraw& redraw, Point origin) const;
  // Fractional position (editor pixels) of the picture's origin, with an opacity 0..1.
  void draw_at(Redraw& redraw, float x, float y, float opacity = 1.0f) const;
  // Turned by angle (radians, counter-clockwise on screen) about its pivot,
  // which stays where the unturned picture drawn for origin (x, y) has it.
  void draw_rotated(Redraw& redraw, float x, float y, float angle, float opacity = 1.0f) const;
  // Where that turned picture's top-left corner goes, in editor pixels: the
  // position the picture classes' own draw_rotated takes.
  void get_turned_corner(double x, double y, double angle, double& corner_x, double& corner_y) const;

 private:
  PicDataInterface* pic_ = nullptr;
  Point placement_;
  Rect source_;
  float pivot_x_ = 0.0f;
  float pivot_y_ = 0.0f;
  bool has_pivot_ = false;
  bool present_ = false;
};

}  // namespace guikit
