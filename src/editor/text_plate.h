#pragma once

#include <cstdint>
#include <string>

#include "guikit/rect.h"

namespace guikit {
class FontInterface;
class Redraw;
}  // namespace guikit

// One line of text on a flat plate, drawn over the editor after its controls:
// the value readout and the split sliders' frequency labels. The text's first
// `lead` characters (a parameter's name) take their own colour.
class TextPlate {
 public:
  struct Look {
    int32_t height;
    int32_t padding;   // between the plate's sides and the text
    int32_t text_top;  // the glyph cell's top below the plate's top
    int32_t min_width;
    uint32_t plate;
    uint32_t edge;  // the plate's outline; equal to plate for none
    uint32_t lead_colour;
    uint32_t text_colour;
  };

  void set_font(const guikit::FontInterface* font) { font_ = font; }
  void set_look(const Look& look) { look_ = look; }
  const Look& get_look() const { return look_; }
  void set_text(const std::string& text, size_t lead);
  const std::string& get_text() const { return text_; }
  // The plate's width for the text.
  int32_t width() const;
  // Where the text after its lead (and a blank) starts, in editor pixels.
  int32_t rest_left() const;

  // Editor pixels; empty when nothing is shown.
  void set_rect(const guikit::Rect& rect) { rect_ = rect; }
  const guikit::Rect& get_rect() const { return rect_; }

  // Into the repaint tile, when the plate meets it.
  void draw(guikit::Redraw& msg) const;

 private:
  const guikit::FontInterface* font_ = nullptr;
  Look look_{};
  std::string text_;
  size_t lead_ = 0;
  guikit::Rect rect_;
};

// Where plates go, kept inside the editor (size): centred under a box with its
// top `gap` below the box's bottom, or beside a cap, on its right when there is
// room and else on its left, centred on it vertically.
guikit::Rect plate_under(const guikit::Rect& box, int32_t width, int32_t height, int32_t gap, guikit::Size editor);
guikit::Rect plate_beside(const guikit::Rect& cap, int32_t width, int32_t height, int32_t gap, guikit::Size editor);
