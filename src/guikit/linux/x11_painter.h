#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "guikit/linux/rendering_buffer_x11.h"
#include "guikit/rect.h"
#include "guikit/ui_style.h"

namespace guikit {

// Paints one of the toolkit's own X windows (a menu level, the line editor):
// into a pixel buffer with the style's bitmap font when there is one and the
// window's visual shows our pixels as they are, else straight onto the window
// with the server's core font. Window pixels, colours 0x00RRGGBB.
class X11Painter {
 public:
  X11Painter() = default;
  ~X11Painter() { end(); }
  X11Painter(const X11Painter&) = delete;
  X11Painter& operator=(const X11Painter&) = delete;

  bool begin(Display* display, Window window, Size size, const UiStyle& style);
  void end();
  bool is_ready() const { return window_ != 0; }
  bool uses_pixels() const { return pixels_; }

  void fill(const Rect& rect, uint32_t colour);
  // One pixel wide, end points included.
  void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
  // The text's cell has its top-left corner at (x, top).
  void text(int32_t x, int32_t top, const std::string& chars, uint32_t colour);
  int32_t text_width(const std::string& chars, size_t count) const;
  int32_t text_width(const std::string& chars) const { return text_width(chars, chars.size()); }
  int32_t text_height() const;
  // What was painted goes on the window.
  void show();

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XFontStruct* core_font_ = nullptr;
  const FontInterface* font_ = nullptr;
  RenderingBufferX11 buffer_;
  Size size_;
  bool pixels_ = false;
};

}  // namespace guikit
