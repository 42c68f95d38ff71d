/*
 * Draws a VU needle in three layers for each redraw tile: the face, then the needle turned about
 * its pivot and clipped to the face, then the cover on top.
 */
#include "editor/skin_needle.h"

#include "guikit/messages.h"
#include "guikit/pic_data_interface.h"

void SkinNeedle::set_skin(const guikit::Picture& face, const guikit::Picture& needle, const guikit::Picture& cover) {
  face_ = face;
  needle_picture_ = needle;
  cover_picture_ = cover;
}

int32_t SkinNeedle::on_redraw(guikit::Redraw& msg) {
  face_.draw(msg, position_);
  guikit::PicDataInterface* pic = needle_picture_.get_picture();
  if (pic != nullptr && face_.is_present()) {
    const guikit::Rect& tile = msg.area;
    // Clipping to the face's rectangle within the tile keeps the turned needle inside the face; a
    // tile that misses the face draws no needle.
    const guikit::Rect window = face_.get_rect(position_).intersect(tile);
    if (!window.empty()) {
      // Clockwise on screen is a negative turn for the picture rotation.
      const double angle = -get_angle();
      double x = 0.0, y = 0.0;
      needle_picture_.get_turned_corner(position_.x, position_.y, angle, x, y);
      const guikit::Rect clip{window.left - tile.left, window.top - tile.top, window.right - tile.left,
                              window.bottom - tile.top};
      pic->draw_rotated(static_cast<float>(x - tile.left), static_cast<float>(y - tile.top),
                        static_cast<float>(angle), msg.buffer, clip);
    }
  }
  cover_picture_.draw(msg, position_);
  return 0;
}
