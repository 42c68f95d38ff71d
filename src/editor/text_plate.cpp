/*
 * Holds one line of text on a flat plate and works out where such plates sit in the editor.
 * set_text stores the text and clamps the lead. width and rest_left measure through the font using
 * the same centring that draw uses. draw fills the plate and outlines it if needed, then draws the
 * lead and the rest side by side in their two colours, centred together. plate_under and
 * plate_beside build editor rectangles and pull them back inside the editor through inside.
 */
#include "editor/text_plate.h"

#include "guikit/flat_drawing.h"
#include "guikit/font_interface.h"
#include "guikit/messages.h"
#include "guikit/text.h"

namespace {

// Keeps [start, start + length) inside [0, limit) where it fits.
int32_t inside(int32_t start, int32_t length, int32_t limit) {
  // Example: start 90, length 20, limit 100 gives start 80. When length exceeds limit, start goes
  // negative here and is then raised to 0, so the span keeps its left edge at 0.
  if (start + length > limit) start = limit - length;
  return start < 0 ? 0 : start;
}

}  // namespace

void TextPlate::set_text(const std::string& text, size_t lead) {
  text_ = text;
  // Clamping to the text's size keeps both substr calls in draw from starting past the end.
  lead_ = lead < text.size() ? lead : text.size();
}

int32_t TextPlate::width() const {
  // Without a font the text counts as zero wide. Example: text 40, padding 4 gives 48, and a
  // min_width of 60 turns that into 60.
  const int32_t text = font_ ? font_->get_text_width(text_.data(), text_.size()) : 0;
  const int32_t w = text + 2 * look_.padding;
  return w > look_.min_width ? w : look_.min_width;
}

int32_t TextPlate::rest_left() const {
  if (!font_) return rect_.left;
  const int32_t text_width = font_->get_text_width(text_.data(), text_.size());
  // A lead shorter than the text also counts the character after it. A lead covering the whole
  // text adds nothing.
  const size_t lead = lead_ < text_.size() ? lead_ + 1 : lead_;  // the blank after the lead
  // The same centring as draw, but measured from the plate's editor rectangle rather than the
  // tile's.
  return rect_.left + (rect_.width() - text_width) / 2 + font_->get_text_width(text_.data(), lead);
}

void TextPlate::draw(guikit::Redraw& msg) const {
  if (rect_.empty() || !font_) return;
  const guikit::Rect& a = msg.area;
  // Plates that miss the repaint area draw nothing; the edges are exclusive, so a plate that only
  // touches the area is skipped.
  if (rect_.right <= a.left || rect_.left >= a.right || rect_.bottom <= a.top || rect_.top >= a.bottom) return;
  // The tile's buffer starts at the area's top-left corner.
  const guikit::Rect r{rect_.left - a.left, rect_.top - a.top, rect_.right - a.left, rect_.bottom - a.top};
  guikit::fill_rect(msg.buffer, r, look_.plate);
  // An edge colour equal to the plate colour means no outline.
  if (look_.edge != look_.plate) guikit::frame_rect(msg.buffer, r, look_.edge);
  const int32_t text_width = font_->get_text_width(text_.data(), text_.size());
  int32_t x = r.left + (r.width() - text_width) / 2;
  const int32_t top = r.top + look_.text_top;
  const int32_t bottom = top + font_->get_glyph_height();
  const std::string lead = text_.substr(0, lead_);
  const std::string rest = text_.substr(lead_);
  font_->draw_text(guikit::Rect{x, top, r.right, bottom}, look_.lead_colour, guikit::Text(lead), msg.buffer);
  // The rest starts exactly where the lead's measured width ends, so the two draws read as one
  // line.
  x += font_->get_text_width(lead.data(), lead.size());
  font_->draw_text(guikit::Rect{x, top, r.right, bottom}, look_.text_colour, guikit::Text(rest), msg.buffer);
}

guikit::Rect plate_under(const guikit::Rect& box, int32_t width, int32_t height, int32_t gap, guikit::Size editor) {
  const int32_t left = inside(box.left + (box.width() - width) / 2, width, editor.width);
  const int32_t top = inside(box.bottom + gap, height, editor.height);
  return guikit::Rect{left, top, left + width, top + height};
}

guikit::Rect plate_beside(const guikit::Rect& cap, int32_t width, int32_t height, int32_t gap, guikit::Size editor) {
  int32_t left = cap.right + gap;
  // Example: cap right 300, gap 4, width 50, editor 320. 354 + 50 overruns the editor, so left
  // becomes cap.left - 4 - 50; inside then clamps it if that falls below 0.
  if (left + width > editor.width) left = cap.left - gap - width;
  left = inside(left, width, editor.width);
  const int32_t top = inside(cap.top + (cap.height() - height) / 2, height, editor.height);
  return guikit::Rect{left, top, left + width, top + height};
}
