/*
 * Writes solid colours straight into a buffer's pixels. fill_rect clips the rectangle to the
 * buffer and fills it row by row; frame_rect is four one-pixel fill_rect strips.
 */
#include "guikit/flat_drawing.h"

#include <cstddef>

namespace guikit {

void fill_rect(RenderingBufferInterface& buffer, const Rect& rect, uint32_t colour) {
  // Clipping means any part outside the buffer is ignored; rows are taken as get_width() pixels
  // apart.
  const Rect r = rect.intersect(Rect{0, 0, buffer.get_width(), buffer.get_height()});
  if (r.empty()) return;
  uint32_t* pixels = buffer.get_pixels();
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(buffer.get_width());
    for (int32_t x = r.left; x < r.right; ++x) row[x] = colour;
  }
}

void frame_rect(RenderingBufferInterface& buffer, const Rect& rect, uint32_t colour) {
  if (rect.empty()) return;
  // The corners are written twice. A rectangle one pixel wide or high comes out solid.
  fill_rect(buffer, Rect{rect.left, rect.top, rect.right, rect.top + 1}, colour);
  fill_rect(buffer, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  fill_rect(buffer, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  fill_rect(buffer, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

}  // namespace guikit
