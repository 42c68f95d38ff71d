/*
 * Derives the knob frame for a normalised value and the zoomed geometry of picture families and
 * background places from the 100 % tables.
 */
#include "skin_layout.h"

#include <cmath>

namespace skin {

// x is the position along the strip plus half a frame, so flooring picks the nearest frame, and it
// is wrapped to 0..1. Value 0 gives frame 0 and value 1 gives frame 96.
int knob_frame_for(double value) {
  const double turns = kKnobFrame0Turns - 0.75 * value;
  const double x = (turns - kKnobFrame0Turns) / kKnobTurnsCovered + 0.5 / kKnobFrames;
  int frame = static_cast<int>(std::floor((x - std::floor(x)) * kKnobFrames));
  return frame < 0 ? 0 : (frame >= kKnobFrames ? kKnobFrames - 1 : frame);
}

// The anchor is floored to a whole pixel and the remainder becomes the shift. The size grows by
// the shift and is rounded up to keep the far edge: anchor -15 at 150 % becomes -23 with shift
// 0.5, and width 31 becomes ceil(46.5 + 0.5) = 47.
ZoomedFamily zoomed(const Family& f, const guikit::Zoom& zoom) {
  const double z = zoom.factor();
  ZoomedFamily g;
  g.anchor_x = static_cast<int>(std::floor(z * f.anchor_x));
  g.anchor_y = static_cast<int>(std::floor(z * f.anchor_y));
  g.shift_x = z * f.anchor_x - g.anchor_x;
  g.shift_y = z * f.anchor_y - g.anchor_y;
  g.width = static_cast<int>(std::ceil(z * f.width + g.shift_x));
  g.height = static_cast<int>(std::ceil(z * f.height + g.shift_y));
  g.pivot_x = z * f.pivot_x + g.shift_x;
  g.pivot_y = z * f.pivot_y + g.shift_y;
  return g;
}

// Both edges come from zoom.at, so a shared edge gives neighbours the same pixel. The shift is the
// part of the exact left and top that the zoomed edge dropped.
ZoomedPlace zoomed(const BackgroundPlace& b, const guikit::Zoom& zoom) {
  const double z = zoom.factor();
  ZoomedPlace p;
  p.left = zoom.at(b.left);
  p.top = zoom.at(b.top);
  p.width = zoom.at(b.left + b.width) - p.left;
  p.height = zoom.at(b.top + b.height) - p.top;
  p.shift_x = z * b.left - p.left;
  p.shift_y = z * b.top - p.top;
  return p;
}

}  // namespace skin
