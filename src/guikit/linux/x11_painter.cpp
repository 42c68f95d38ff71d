/*
 * Paints small toolkit windows in one of two ways chosen in begin. When the style has a font and a
 * pixel buffer can be made for the window, every fill, line and text goes into that buffer, and
 * show copies the buffer to the window. Otherwise they are drawn with core X calls on a GC using a
 * core font from load_ui_font, and measuring follows the same choice. begin must come before
 * drawing; end releases the GC, core font and buffer, and drawing with no window set does nothing.
 */
#include "guikit/linux/x11_painter.h"

#include <cstdlib>

#include "guikit/flat_drawing.h"
#include "guikit/font_interface.h"
#include "guikit/linux/x11_owner_interface.h"
#include "guikit/text.h"

namespace guikit {

bool X11Painter::begin(Display* display, Window window, Size size, const UiStyle& style) {
  // Releases what an earlier begin held, so begin can be called again for a new size.
  end();
  if (!display || !window || size.width <= 0 || size.height <= 0) return false;
  display_ = display;
  window_ = window;
  size_ = size;
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  const int screen = DefaultScreen(display_);
  font_ = style.font;
  // Buffer drawing needs both the style's font and a buffer of the window's size.
  pixels_ = font_ && buffer_.create(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), size);
  if (pixels_) {
    buffer_.set_target(window_, gc_);
  } else {
    core_font_ = load_ui_font(display_);
    if (core_font_) XSetFont(display_, gc_, core_font_->fid);
  }
  return true;
}

void X11Painter::end() {
  if (!display_) return;
  buffer_.destroy();
  // Only the core font is freed; the style's font is not released here.
  if (core_font_) XFreeFont(display_, core_font_);
  if (gc_) XFreeGC(display_, gc_);
  core_font_ = nullptr;
  gc_ = nullptr;
  window_ = 0;
  display_ = nullptr;
  pixels_ = false;
}

void X11Painter::fill(const Rect& rect, uint32_t colour) {
  if (!window_ || rect.empty()) return;
  if (pixels_) {
    fill_rect(buffer_, rect, colour);
    return;
  }
  XSetForeground(display_, gc_, colour);
  XFillRectangle(display_, window_, gc_, rect.left, rect.top, static_cast<unsigned>(rect.width()),
                 static_cast<unsigned>(rect.height()));
}

void X11Painter::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  if (!window_) return;
  if (!pixels_) {
    XSetForeground(display_, gc_, colour);
    XDrawLine(display_, window_, gc_, x0, y0, x1, y1);
    return;
  }
  // Bresenham: every pixel the line passes through once.
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t error = dx + dy;
  for (;;) {
    fill_rect(buffer_, Rect{x0, y0, x0 + 1, y0 + 1}, colour);
    if (x0 == x1 && y0 == y1) break;
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void X11Painter::text(int32_t x, int32_t top, const std::string& chars, uint32_t colour) {
  if (!window_ || chars.empty()) return;
  if (pixels_) {
    // The text is clipped at the painter's width and one glyph height below top.
    font_->draw_text(Rect{x, top, size_.width, top + font_->get_glyph_height()}, colour, Text(chars), buffer_);
    return;
  }
  XSetForeground(display_, gc_, colour);
  const int ascent = core_font_ ? core_font_->ascent : 10;
  // XDrawString takes a baseline, so adding the ascent puts the glyphs' top at top.
  XDrawString(display_, window_, gc_, x, top + ascent, chars.data(), static_cast<int>(chars.size()));
}

int32_t X11Painter::text_width(const std::string& chars, size_t count) const {
  // A count past the end is cut to the whole string.
  if (count > chars.size()) count = chars.size();
  if (pixels_) return font_->get_text_width(chars.data(), count);
  return core_font_ ? XTextWidth(core_font_, chars.data(), static_cast<int>(count)) : static_cast<int32_t>(count) * 6;
}

int32_t X11Painter::text_height() const {
  if (pixels_) return font_->get_glyph_height();
  return core_font_ ? core_font_->ascent + core_font_->descent : 13;
}

void X11Painter::show() {
  if (!window_) return;
  // The whole buffer is copied from the window's origin.
  if (pixels_) buffer_.blit(Point{0, 0}, size_);
  XFlush(display_);
}

}  // namespace guikit
