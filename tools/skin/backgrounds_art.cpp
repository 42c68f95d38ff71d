// The twelve backgrounds: the master column, the split strip, four band pages,
// three tip pages and the three bottom panels, with every caption, scale and title.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "pictures.h"

namespace skin {

namespace {

// Used for the knob sweeps and the full-circle dots.
constexpr double kPi = 3.14159265358979323846;
const Rgb kLabel = hex(0xC7CCD4);
const Rgb kDimLabel = hex(0x7E8590);

// A background's canvas at the zoom, drawn in its 100 % pixels.
Canvas place_canvas(const BackgroundPlace& bp, const guikit::Zoom& zoom) {
  // The canvas gets the zoomed size and shift from zoomed(), plus the zoom factor, so the drawing
  // code below can work in 100 % units.
  const ZoomedPlace p = zoomed(bp, zoom);
  return Canvas(p.width, p.height, zoom.factor(), p.shift_x, p.shift_y);
}

// Paints a vertical gradient from top to bottom over the given height, then grain at strength
// 0.035. Each background passes its own seed.
void panel(Canvas& c, double height, uint32_t top, uint32_t bottom, uint32_t seed) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, 0, height);
  const Rgb a = hex(top), b = hex(bottom);
  cairo_pattern_add_color_stop_rgb(pat, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, b.r, b.g, b.b);
  cairo_set_source(cr, pat);
  cairo_paint(cr);
  cairo_pattern_destroy(pat);
  brush_grain(c, seed, 0.035);
}

// Light and shade along the edges, as wide as the zoom in device pixels.
void bevel(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  // The line width is the zoom factor rounded to whole device pixels: 1.5 gives 2 and 1.25 gives
  // 1. Offsetting by half a width centres each stroke so it covers exactly the outermost rows and
  // columns.
  const double line = std::floor(c.factor() + 0.5), half = line / 2;
  cairo_save(cr);
  // The identity matrix makes widths and positions device pixels, unscaled by the zoom. The
  // save/restore pair puts the canvas transform back afterwards.
  cairo_identity_matrix(cr);
  cairo_set_line_width(cr, line);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.11);
  cairo_move_to(cr, 0, half);
  cairo_line_to(cr, w, half);
  cairo_stroke(cr);
  // Top and left edges get faint light (alpha 0.11 and 0.06); the bottom and right edges below get
  // dark shade (0.55 and 0.45).
  cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
  cairo_move_to(cr, half, 0);
  cairo_line_to(cr, half, h);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_move_to(cr, 0, h - half);
  cairo_line_to(cr, w, h - half);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_move_to(cr, w - half, 0);
  cairo_line_to(cr, w - half, h);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double cx, double baseline, const Rgb& colour, double max_width = 56,
           double size = 9) {
  // Labels of up to six characters get 0.5 tracking and longer ones get none. fit_font works
  // between size and a floor of 7.5 so the text fits max_width.
  const double tracking = text.size() > 6 ? 0.0 : 0.5;
  fit_font(cr, Face::kCondensedBold, text, size, 7.5, max_width, tracking);
  // An engraved look: a dark shadow one pixel below.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  draw_text(cr, text, cx, baseline + 1, Align::kCentre, tracking);
  set_rgb(cr, colour);
  draw_text(cr, text, cx, baseline, Align::kCentre, tracking);
}

// Marks around a knob, on a 270-degree sweep from lower left to lower right.
void knob_scale(cairo_t* cr, double cx, double cy, int ticks, const Rgb& accent) {
  // Angles are in turns times 2π, measured counter-clockwise: 0.625 turn is 225° (lower left), and
  // the span of −0.75 turn moves clockwise through 270° to −45° (lower right).
  const double start = 0.625 * 2 * kPi, span = -0.75 * 2 * kPi;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, 1.3);
  set_rgb(cr, accent, 0.55);
  // cairo's y axis points down, so the angles are negated for the arc to match the ticks, which
  // use cy − r·sin(a).
  cairo_arc(cr, cx, cy, 16.8, -start, -(start + span));
  cairo_stroke(cr);
  for (int i = 0; i < ticks; ++i) {
    // The ticks are spread evenly with both ends on the sweep's ends. With 11 ticks each step is
    // 27°.
    const double a = start + span * i / (ticks - 1);
    // The end ticks are major, and with 11 ticks so is the middle one (i = 5). Major ticks are
    // longer, thicker and lighter in colour.
    const bool major = i == 0 || i == ticks - 1 || (ticks == 11 && i == 5);
    const double r0 = 17.2, r1 = major ? 20.2 : 19.2;
    cairo_set_line_width(cr, major ? 1.2 : 0.9);
    set_rgb(cr, major ? mix(accent, hex(0xFFFFFF), 0.35) : hex(0xA9B0BA), major ? 1.0 : 0.75);
    cairo_move_to(cr, cx + r0 * std::cos(a), cy - r0 * std::sin(a));
    cairo_line_to(cr, cx + r1 * std::cos(a), cy - r1 * std::sin(a));
    cairo_stroke(cr);
  }
}

// A section title with a rule running to `rule_end`.
void section(cairo_t* cr, const std::string& text, double x, double baseline, double rule_end, const Rgb& accent) {
  use_font(cr, Face::kCondensedBold, 9);
  set_rgb(cr, accent);
  draw_text(cr, text, x, baseline, Align::kLeft, 1.0);
  // The rule starts 4 units after the measured title. It is drawn only if it would end past that
  // point.
  const double end = x + text_width(cr, text, 1.0) + 4;
  if (rule_end > end) {
    set_rgb(cr, accent, 0.45);
    // floor(baseline − 3) + 0.5 centres the one-pixel rule on a pixel row: baseline 49 gives y
    // 46.5.
    grid_hline(cr, std::floor(end), rule_end, std::floor(baseline - 3) + 0.5, 1.0);
  }
}

void recess(cairo_t* cr, double x, double y, double w, double h, double r) {
  rounded_rect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
  grid_hline(cr, x, x + w, y + h + 1.5, 1.0);
}

// Packs the canvas as an opaque picture, named after its background and tagged with the zoom
// percent.
Picture finish(const std::string& name, const Canvas& c, const guikit::Zoom& zoom) {
  Picture p;
  p.name = name;
  p.zoom = zoom.percent();
  p.kind = kApicOpaque;
  p.flag = kFlagDefault;
  p.image = c.to_rgba();
  return p;
}

const Family& fam(FamilyId id) { return kFamilies[id]; }

// Knob centre on a background whose top-left corner is at (left, top): where the
// zoomed knob's pivot lands.
double centre_x(int x, int left, const guikit::Zoom& zoom) {
  // Snaps the control's position to where the zoom puts it, moves it into background coordinates
  // by subtracting left, then adds the knob frame's anchor and pivot.
  return snap(x, zoom) - left + fam(kKnobFrame).anchor_x + fam(kKnobFrame).pivot_x;
}
double centre_y(int y, int top, const guikit::Zoom& zoom) {
  return snap(y, zoom) - top + fam(kKnobFrame).anchor_y + fam(kKnobFrame).pivot_y;
}

Picture master(const guikit::Zoom& zoom) {
  // Uses background 0, whose origin is the editor's, so 0 is passed as left and top.
  const BackgroundPlace& bp = kBackgrounds[0];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x30353D, 0x22262C, 11);
  cairo_t* cr = c.cr();
  const Rgb accent = hex(kMasterAccent);
  for (const Control& k : kMasterControls) {
    if (k.kind == kCtlKnob) {
      const double cx = centre_x(k.x, 0, zoom), cy = centre_y(k.y, 0, zoom);
      knob_scale(cr, cx, cy, k.scale_ticks, accent);
      // The master label shares its row with the tone lamp, so it stays narrow.
      label(cr, k.label, cx, cy + 27.5, kLabel, k.y == 22 ? 33 : 52);
    }
  }
  const Family& wide = fam(kWideSwitch);
  // Captions are centred on the snapped positions of their controls, so they follow the controls
  // at every zoom.
  label(cr, "OVERSAMPLING", snap(26, zoom) + wide.anchor_x + wide.pivot_x, 35, kLabel, 56, 8.5);
  label(cr, "CLIP", snap(126, zoom) + 0.5, 41, kLabel);
  label(cr, "BOOST", snap(112, zoom) + fam(kStereoSwitch).pivot_x, 215, kLabel);
  // Section titles, each with its own rule end.
  section(cr, "TONE", 9, 49, 58, accent);
  section(cr, "FEEDBACK", 9, 111, 82, accent);
  section(cr, "STEREO", 9, 173, 110, accent);
  bevel(c);
  return finish(bp.name, c, zoom);
}

Picture top_strip(const guikit::Zoom& zoom) {
  // Background 1. Rows are 10 units apart, starting at 10.
  const BackgroundPlace& bp = kBackgrounds[1];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x1E2126, 0x191B1F, 12);
  cairo_t* cr = c.cr();
  for (int k = 0; k < 3; ++k) {
    // Each split hands over from band k+1 to band k+2: a pip in each colour.
    const double y = snap(10 + 10 * k, zoom) - 3;
    // Each row gets two 3×5 pips, at x 3 and x 7, in the colours of the two bands the split
    // separates.
    rounded_rect(cr, 3, y + 1, 3, 5, 1);
    set_rgb(cr, hex(kBandAccent[k]));
    cairo_fill(cr);
    rounded_rect(cr, 7, y + 1, 3, 5, 1);
    set_rgb(cr, hex(kBandAccent[k + 1]));
    cairo_fill(cr);
  }
  bevel(c);
  return finish(bp.name, c, zoom);
}

Picture band_page(int b, const guikit::Zoom& zoom) {
  // Backgrounds 2 to 5 serve bands 0 to 3, and the grain seed 20 + b differs per band.
  const BackgroundPlace& bp = kBackgrounds[2 + b];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x2D3239, 0x23272D, 20 + b);
  cairo_t* cr = c.cr();
  const Rgb accent = hex(kBandAccent[b]);
  set_rgb(cr, accent, 0.9);
  cairo_rectangle(cr, 0, 0, bp.width, 2);
  cairo_fill(cr);
  use_font(cr, Face::kCondensedBold, 10);
  set_rgb(cr, accent);
  draw_text(cr, "BAND " + std::to_string(b + 1), 7, 14, Align::kLeft, 1.2);
  // One size for all knob labels of a band: the size at which the longest fits.
  double size = 9;
  for (const Control& k : kBandControls) {
    if (k.kind == kCtlKnob) {
      // Uses the same tracking rule as label(), so the size found here is one at which label()
      // fits each label in 46 units.
      const double tracking = std::string(k.label).size() > 6 ? 0.0 : 0.5;
      size = std::min(size, fit_font(cr, Face::kCondensedBold, k.label, 9, 7.5, 46, tracking));
    }
  }
  for (const Control& k : kBandControls) {
    // One control list serves all four bands. Solo buttons take their x from kSoloX, and every
    // other control shifts by kBandKnobStep per band, so band 2 shifts two steps.
    const int x = k.kind == kCtlSolo ? kSoloX[b] : k.x + kBandKnobStep * b;
    if (k.kind == kCtlKnob) {
      // Controls are placed in editor coordinates, so the page's left and top are subtracted.
      const double cx = centre_x(x, bp.left, zoom), cy = centre_y(k.y, bp.top, zoom);
      knob_scale(cr, cx, cy, k.scale_ticks, accent);
      label(cr, k.label, cx, cy + 27.5, kLabel, 46, size);
    } else if (k.kind == kCtlMeter) {
      const Family& f = fam(kMeterFace);
      // A meter gets a recess the size of the meter face family, with corner radius 3.
      recess(cr, snap(x, zoom) - bp.left + f.anchor_x, snap(k.y, zoom) - bp.top + f.anchor_y, f.width, f.height, 3);
    }
  }
  bevel(c);
  return finish(bp.name, c, zoom);
}

// Greedy word wrap. Words are added while the measured line stays within width. A single word
// wider than width still gets a line of its own, because a break needs a non-empty line first.
// Runs of whitespace collapse to one space, and empty text gives no lines.
std::vector<std::string> wrap(cairo_t* cr, const std::string& text, double width) {
  std::istringstream words(text);
  std::vector<std::string> lines;
  std::string word, line;
  while (words >> word) {
    const std::string attempt = line.empty() ? word : line + " " + word;
    if (!line.empty() && text_width(cr, attempt) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = attempt;
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

Picture tip_page(int b, const guikit::Zoom& zoom) {
  static const char* const kTexts[3] = {
      "Band 2 is off. Drag the top split slider left from its right end: band 2 then takes "
      "everything above that frequency.",
      "Band 3 is off. Drag the middle split slider left from its right end; the top slider "
      "follows when it has to.",
      "Band 4 is off. Drag the bottom split slider left from its right end, and band 4 takes "
      "the highs above it.",
  };
  // b runs from 1 to 3 here, picking backgrounds 6 to 8 and texts 0 to 2.
  const BackgroundPlace& bp = kBackgrounds[6 + (b - 1)];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x23272D, 0x1B1E22, 30 + b);
  cairo_t* cr = c.cr();
  const Rgb accent = hex(kBandAccent[b]);
  // The band bar at alpha 0.35 and the title at 0.75 brightness dim the page that shows its band
  // is off.
  set_rgb(cr, accent, 0.35);
  cairo_rectangle(cr, 0, 0, bp.width, 2);
  cairo_fill(cr);
  use_font(cr, Face::kCondensedBold, 10);
  set_rgb(cr, scale(accent, 0.75));
  draw_text(cr, "BAND " + std::to_string(b + 1), 7, 14, Align::kLeft, 1.2);
  use_font(cr, Face::kCondensedBold, 8);
  // The OFF badge is 24×11 at the top right. Its text is centred at width − 19, the middle of the
  // badge.
  rounded_rect(cr, bp.width - 31, 5, 24, 11, 3);
  set_rgb(cr, hex(0x121417));
  cairo_fill(cr);
  set_rgb(cr, kDimLabel);
  draw_text(cr, "OFF", bp.width - 19, 13.5, Align::kCentre, 0.8);
  // A small picture of the three split sliders, the one to move lit in the band colour.
  const double left = 12, right = bp.width - 12;
  for (int k = 0; k < 3; ++k) {
    const double y = 32.5 + 10 * k;
    const bool active = k == b - 1;
    set_rgb(cr, hex(0x0A0B0D));
    grid_hline(cr, left, right, y, 3);
    // The slider for this band sits 30 units from the right end. Sliders above it are drawn
    // already moved left, at left + 12 + 14k. Sliders below it stay at the right end. For b = 3
    // the first two caps sit at left + 12 and left + 26, and the third is lit.
    const double cap = active ? right - 30 : (k < b - 1 ? left + 12 + 14 * k : right);
    rounded_rect(cr, cap - 3.5, y - 3.5, 7, 7, 1.5);
    set_rgb(cr, active ? accent : hex(0x6E757F));
    cairo_fill(cr);
    if (active) {
      cairo_set_line_width(cr, 1.2);
      set_rgb(cr, accent, 0.8);
      // The arrow runs from the slider's right end to just past the cap. Its head's tip at cap + 5
      // points left, the way to drag.
      cairo_move_to(cr, right, y);
      cairo_line_to(cr, cap + 6, y);
      cairo_stroke(cr);
      cairo_move_to(cr, cap + 5, y);
      cairo_line_to(cr, cap + 9, y - 3);
      cairo_line_to(cr, cap + 9, y + 3);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  use_font(cr, Face::kCondensed, 10);
  // Wrapped to the width minus 16, leaving 8 units on each side. Lines are 12 units apart from
  // baseline 80.
  const std::vector<std::string> lines = wrap(cr, kTexts[b - 1], bp.width - 16);
  double y = 80;
  for (const std::string& line : lines) {
    set_rgb(cr, hex(0xB4BAC3));
    draw_text(cr, line, 8, y, Align::kLeft);
    y += 12;
  }
  bevel(c);
  return finish(bp.name, c, zoom);
}

Picture edit_panel(const guikit::Zoom& zoom) {
  // Background 9. The title is fitted between 18 and 12 to 100 units, centred by its measured
  // width, with a shadow one unit below.
  const BackgroundPlace& bp = kBackgrounds[9];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x2A2E35, 0x1F2227, 40);
  cairo_t* cr = c.cr();
  const double size = fit_font(cr, Face::kBold, "Brakmorph", 18, 12, 100, 0.2);
  use_font(cr, Face::kBold, size);
  const double w = text_width(cr, "Brakmorph", 0.2);
  const double x = (bp.width - w) / 2;
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  draw_text(cr, "Brakmorph", x, 26, Align::kLeft, 0.2);
  set_rgb(cr, hex(0xECEFF3));
  draw_text(cr, "Brakmorph", x, 25, Align::kLeft, 0.2);
  // The four band colours as one bar: the product's signature.
  for (int b = 0; b < 4; ++b) {
    set_rgb(cr, hex(kBandAccent[b]));
    // Four bars under the title, each floor(w/4) wide with the last unit left as a gap. With w =
    // 83 each bar is 20 apart and 19 wide.
    cairo_rectangle(cr, std::floor(x) + b * std::floor(w / 4), 29, std::floor(w / 4) - 1, 2);
    cairo_fill(cr);
  }
  // The subtitle is fitted to the panel width minus 12.
  fit_font(cr, Face::kCondensedBold, "MULTIBAND DISTORTION", 8, 7, bp.width - 12, 0.6);
  set_rgb(cr, kDimLabel);
  draw_text(cr, "MULTIBAND DISTORTION", bp.width / 2.0, 43, Align::kCentre, 0.6);
  bevel(c);
  return finish(bp.name, c, zoom);
}

Picture presets_panel(const guikit::Zoom& zoom) {
  // Background 10.
  const BackgroundPlace& bp = kBackgrounds[10];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x2A2E35, 0x1F2227, 41);
  // Panel coordinates of the points the zoom puts the panel's controls on.
  auto at_x = [&](int x) { return snap(kPresetsLeft + x, zoom) - kPresetsLeft; };
  auto at_y = [&](int y) { return snap(kPresetsTop + y, zoom) - kPresetsTop; };
  cairo_t* cr = c.cr();
  const Rgb accent = hex(kPanelAccent);
  // Captions share the size at which the longest fits its column.
  const double caption_size = std::min(fit_font(cr, Face::kCondensedBold, "PROGRAMS", 8.5, 7, 42, 0.3),
                                       fit_font(cr, Face::kCondensedBold, "FADE TIME", 8.5, 7, 42, 0.3));
  auto caption = [&](const std::string& text, double cx, double baseline) {
    use_font(cr, Face::kCondensedBold, caption_size);
    set_rgb(cr, accent, 0.9);
    draw_text(cr, text, cx, baseline, Align::kCentre, 0.3);
  };
  caption("PROGRAMS", at_x(14) + 30.5, 11);
  // The mode switch: dark means load, lit means store.
  caption("LOAD", at_x(93) + 0.5, 11);
  caption("FADE TIME", 139, 11);
  caption("BANK", 198.5, 11);
  // Recesses behind the program buttons.
  for (int i = 0; i < 8; ++i) {
    // Each button's editor position is turned into panel coordinates through at_x and at_y. The
    // recess starts one unit up and to the left, and is 15 units square.
    const double x = at_x(program_button_x(i) - kPresetsLeft), y = at_y(program_button_y(i) - kPresetsTop);
    rounded_rect(cr, x - 1, y - 1, 15, 15, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
  }
  label(cr, "STORE", at_x(93) + 0.5, 43, kLabel, 28, 8);
  label(cr, "LOAD", at_x(184) + 0.5, 43, kLabel, 26, 8);
  label(cr, "SAVE", at_x(213) + 0.5, 43, kLabel, 26, 8);
  // The fade-time display: a dark window for the cyan digits, the display's box.
  const double lcd_left = at_x(111), lcd_top = at_y(28), lcd_right = at_x(135), lcd_bottom = at_y(43);
  // The window's dark rim starts half a unit out and extends past the right and bottom edges. The
  // gradient fills only the inner area.
  rounded_rect(cr, lcd_left - 0.5, lcd_top - 0.5, lcd_right - lcd_left + 2, lcd_bottom - lcd_top + 2, 2);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);
  cairo_pattern_t* lcd = cairo_pattern_create_linear(0, lcd_top, 0, lcd_bottom + 1);
  cairo_pattern_add_color_stop_rgb(lcd, 0, 0.02, 0.07, 0.08);
  cairo_pattern_add_color_stop_rgb(lcd, 1, 0.03, 0.11, 0.12);
  cairo_set_source(cr, lcd);
  cairo_rectangle(cr, lcd_left, lcd_top, lcd_right - lcd_left, lcd_bottom - lcd_top);
  cairo_fill(cr);
  cairo_pattern_destroy(lcd);
  use_font(cr, Face::kCondensedBold, 7.5);
  set_rgb(cr, kDimLabel);
  draw_text(cr, "SEC", (lcd_left + lcd_right) / 2, 51.5, Align::kCentre, 0.8);
  // Dots around the fade-time knob.
  const Family& sk = fam(kSmallKnob);
  // The dot ring is centred on the snapped pivot of the small knob.
  const double cx = at_x(153) + sk.anchor_x + sk.pivot_x, cy = at_y(31) + sk.anchor_y + sk.pivot_y;
  for (int i = 0; i < 7; ++i) {
    // Seven dots over the same 270° sweep as knob_scale, from 0.625 turn down to −0.125 turn. The
    // two end dots are in the accent colour.
    const double a = 2 * kPi * (0.625 - 0.75 * i / 6.0);
    set_rgb(cr, i == 0 || i == 6 ? accent : hex(0x9AA1AB), 0.9);
    cairo_arc(cr, cx + 13.6 * std::cos(a), cy - 13.6 * std::sin(a), 0.75, 0, 2 * kPi);
    cairo_fill(cr);
  }
  bevel(c);
  return finish(bp.name, c, zoom);
}

// The maker's emblem: a V cut into a rounded square of the given size.
void emblem(cairo_t* cr, double x, double y, double size) {
  // The shape is drawn on a 22-unit grid scaled by k: size 17 gives k ≈ 0.773.
  const double k = size / 22.0;
  rounded_rect(cr, x, y, size, size, 5 * k);
  cairo_pattern_t* pat = cairo_pattern_create_linear(x, y, x + size, y + size);
  cairo_pattern_add_color_stop_rgb(pat, 0, 0.93, 0.94, 0.96);
  cairo_pattern_add_color_stop_rgb(pat, 1, 0.55, 0.58, 0.63);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  set_rgb(cr, hex(0x1F2227));
  // Seven points of the cut-out, in grid units, closed into one path and filled in the panel's
  // dark colour over the gradient square.
  const double v[7][2] = {{4.5, 4.5}, {9, 4.5}, {11, 12.5}, {13, 4.5}, {17.5, 4.5}, {13, 18}, {9, 18}};
  for (int i = 0; i < 7; ++i) {
    if (i == 0) {
      cairo_move_to(cr, x + v[i][0] * k, y + v[i][1] * k);
    } else {
      cairo_line_to(cr, x + v[i][0] * k, y + v[i][1] * k);
    }
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

// The program display's window across the top, the maker below it beside the
// setup button.
Picture info_panel(const guikit::Zoom& zoom) {
  // Background 11.
  const BackgroundPlace& bp = kBackgrounds[11];
  Canvas c = place_canvas(bp, zoom);
  panel(c, bp.height, 0x2A2E35, 0x1F2227, 42);
  cairo_t* cr = c.cr();
  // The window's edges on the pixels where the zoom puts the program display.
  const double left = snap(kProgramDisplay.left, zoom) - kInfoLeft, top = snap(kProgramDisplay.top, zoom) - kInfoTop;
  // Width and height come from the snapped far edges, so every edge of the window lands on the
  // pixel the zoom gives the program display, even when snapping changes the size.
  const double w = snap(kProgramDisplay.right, zoom) - kInfoLeft - left;
  const double h = snap(kProgramDisplay.bottom, zoom) - kInfoTop - top;
  rounded_rect(cr, left - 0.5, top - 0.5, w + 1, h + 2, 2);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);
  cairo_pattern_t* lcd = cairo_pattern_create_linear(0, top, 0, top + h);
  cairo_pattern_add_color_stop_rgb(lcd, 0, 0.02, 0.07, 0.08);
  cairo_pattern_add_color_stop_rgb(lcd, 1, 0.03, 0.11, 0.12);
  cairo_set_source(cr, lcd);
  cairo_rectangle(cr, left, top, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(lcd);
  emblem(cr, 12, 30, 17);
  use_font(cr, Face::kBold, 12);
  set_rgb(cr, hex(0xE7EAEE));
  draw_text(cr, "VELMORA", 36, 44, Align::kLeft, 1.6);
  // The short text after the name is placed 6 units past the name's measured width.
  const double after = 36 + text_width(cr, "VELMORA", 1.6) + 6;
  use_font(cr, Face::kCondensed, 9);
  set_rgb(cr, kDimLabel);
  draw_text(cr, "1.24", after, 44, Align::kLeft);
  bevel(c);
  return finish(bp.name, c, zoom);
}

}  // namespace

// Pushes twelve pictures in the order of kBackgrounds indices 0 to 11, the index each function
// reads: master, strip, four band pages, three tip pages, then the edit, presets and info panels.
void add_backgrounds(std::vector<Picture>& out, const guikit::Zoom& zoom) {
  out.push_back(master(zoom));
  out.push_back(top_strip(zoom));
  for (int b = 0; b < 4; ++b) {
    out.push_back(band_page(b, zoom));
  }
  // Tip pages start at band 1, as tip_page expects.
  for (int b = 1; b < 4; ++b) {
    out.push_back(tip_page(b, zoom));
  }
  out.push_back(edit_panel(zoom));
  out.push_back(presets_panel(zoom));
  out.push_back(info_panel(zoom));
}

}  // namespace skin
