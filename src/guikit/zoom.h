#pragma once

#include <cstdint>

#include "guikit/rect.h"

namespace guikit {

// The zooms the editor offers, in percent of its 100 % layout.
constexpr int32_t kZoomLevels[] = {100, 150, 200};
constexpr int kZoomLevelCount = 3;

// One zoom of the editor surface. The layout is written at 100 %; every point
// of it, in whole editor pixels, lands on the whole pixel floor(v x zoom + 1/2)
// (halves upward), so that the skin generator, which draws the backgrounds
// around the same points, and the editor, which places the controls there,
// agree to the pixel. The skin generator shares this header.
class Zoom {
 public:
  constexpr explicit Zoom(int32_t percent = 100) : percent_(percent) {}

  constexpr int32_t percent() const { return percent_; }
  constexpr double factor() const { return percent_ / 100.0; }
  // Index into kZoomLevels, -1 for a zoom that is not offered.
  int index() const {
    for (int i = 0; i < kZoomLevelCount; ++i) {
      if (kZoomLevels[i] == percent_) return i;
    }
    return -1;
  }

  // A point of the 100 % surface.
  int32_t at(int32_t v) const { return floor_div(static_cast<int64_t>(v) * percent_ * 2 + 100, 200); }
  Point at(Point p) const { return Point{at(p.x), at(p.y)}; }
  // A rectangle of the 100 % surface, each edge scaled.
  Rect at(const Rect& r) const { return Rect{at(r.left), at(r.top), at(r.right), at(r.bottom)}; }
  // A rectangle relative to a control (a hit rectangle): each edge scaled and
  // rounded outward, as the skin's pictures are, so that what lies inside it
  // at 100 % lies inside it at every zoom.
  Rect around(const Rect& r) const {
    return Rect{floor_div(scaled(r.left), 100), floor_div(scaled(r.top), 100), ceil_div(scaled(r.right), 100),
                ceil_div(scaled(r.bottom), 100)};
  }
  // A distance that is not tied to the pixel grid: a radius, a travel.
  double length(double v) const { return v * percent_ / 100.0; }

  bool operator==(const Zoom& o) const { return percent_ == o.percent_; }
  bool operator!=(const Zoom& o) const { return percent_ != o.percent_; }

 private:
  static int32_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return static_cast<int32_t>((a % b != 0 && a < 0) ? q - 1 : q);
  }
  static int32_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }
  int64_t scaled(int32_t v) const { return static_cast<int64_t>(v) * percent_; }

  int32_t percent_;
};

// The offered zoom nearest to a screen scale in percent (150 for 144 dpi):
// halfway goes to the larger one, beyond either end the end is taken.
inline int32_t nearest_zoom(double scale_percent) {
  int32_t best = kZoomLevels[0];
  for (int i = 1; i < kZoomLevelCount; ++i) {
    const double midway = (kZoomLevels[i - 1] + kZoomLevels[i]) / 2.0;
    if (scale_percent >= midway) best = kZoomLevels[i];
  }
  return best;
}

inline bool is_zoom_level(int32_t percent) { return Zoom(percent).index() >= 0; }

}  // namespace guikit
