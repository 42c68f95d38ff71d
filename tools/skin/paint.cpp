/*
 * Implements the drawing helpers: colour arithmetic on doubles in 0..1, a cairo ARGB32 canvas
 * whose zoomed form applies a translate and then a scale, one process-wide set of four FreeType
 * faces wrapped as cairo faces, glyph-level text layout with tracking and pixel-snapped origins,
 * grid-snapped lines, and seeded streak noise. open_fonts must run before use_font, text_width,
 * draw_text or fit_font, since they read the shared font set. Drawing code works in 100 % units on
 * the context, and to_rgba turns the premultiplied surface into straight RGBA.
 */
#include "paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace skin {

// Reads 0xRRGGBB: bits 16..23 red, 8..15 green, 0..7 blue, each divided by 255, so 0xFF8000 gives
// (1, 0.502, 0).
Rgb hex(uint32_t v) {
  return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Per-channel linear interpolation; t = 0 gives a, t = 1 gives b, and t outside 0..1 extrapolates
// without clamping.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Multiplies each channel by f and clamps to 0..1, so 0.8 scaled by 1.5 becomes 1 rather than 1.2.
Rgb scale(const Rgb& c, double f) {
  auto clamp = [](double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); };
  return Rgb{clamp(c.r * f), clamp(c.g * f), clamp(c.b * f)};
}

void set_rgb(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // Gray antialiasing for shapes; text gets its own options in use_font.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

// Translate comes before scale, so the shift is in device pixels and later coordinates are in 100
// % units: user x 10 at factor 1.5 and shift 0.25 lands on device x 15.25.
Canvas::Canvas(int width, int height, double factor, double shift_x, double shift_y) : Canvas(width, height) {
  factor_ = factor;
  cairo_translate(cr_, shift_x, shift_y);
  cairo_scale(cr_, factor, factor);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

RgbaImage Canvas::to_rgba() const {
  // Flush so pending drawing reaches the pixel data before it is read.
  cairo_surface_flush(surface_);
  RgbaImage out;
  out.width = width_;
  out.height = height_;
  out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    // Rows lie stride bytes apart, which can exceed width * 4; each pixel is one native-endian
    // uint32 with alpha in the top byte.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // Opaque pixels are already straight. For example, a = 128 with a stored r of 64 gives (64 *
      // 255 + 64) / 128 = 128.
      if (a != 0 && a != 255) {
        // Undo the premultiplication, rounding to nearest.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      } else if (a == 0) {
        // A transparent pixel's colour carries nothing, so it is written as zero.
        r = g = b = 0;
      }
      uint8_t* d = &out.rgba[(static_cast<size_t>(y) * width_ + x) * 4];
      // The clamp keeps a channel larger than its alpha from dividing out above 255.
      d[0] = static_cast<uint8_t>(r > 255 ? 255 : r);
      d[1] = static_cast<uint8_t>(g > 255 ? 255 : g);
      d[2] = static_cast<uint8_t>(b > 255 ? 255 : b);
      d[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

namespace {

// Slot i of each array is Face i, in the order of kFontFiles.
struct FontSet {
  FT_Library library = nullptr;
  FT_Face faces[4] = {nullptr, nullptr, nullptr, nullptr};
  cairo_font_face_t* cairo_faces[4] = {nullptr, nullptr, nullptr, nullptr};
  std::string paths[4];
};

FontSet& fonts() {
  // Function-local static: one set for the whole process, built on the first call.
  static FontSet set;
  return set;
}

const char* const kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf",
                                   "DejaVuSansCondensed-Bold.ttf"};

}  // namespace

void open_fonts(const std::string& font_dir) {
  FontSet& set = fonts();
  // A later call returns at once and keeps the first font_dir.
  if (set.library != nullptr) {
    return;
  }
  if (FT_Init_FreeType(&set.library) != 0) {
    throw std::runtime_error("make_skin: cannot start FreeType");
  }
  for (int i = 0; i < 4; ++i) {
    set.paths[i] = font_dir + "/" + kFontFiles[i];
    if (FT_New_Face(set.library, set.paths[i].c_str(), 0, &set.faces[i]) != 0) {
      throw std::runtime_error("make_skin: cannot open font " + set.paths[i]);
    }
    // Light hinting target, paired with the slight hint style that use_font sets.
    set.cairo_faces[i] = cairo_ft_font_face_create_for_ft_face(set.faces[i], FT_LOAD_TARGET_LIGHT);
  }
}

void close_fonts() {
  FontSet& set = fonts();
  for (int i = 0; i < 4; ++i) {
    if (set.cairo_faces[i] != nullptr) {
      cairo_font_face_destroy(set.cairo_faces[i]);
    }
    // Nulling the slots lets a second call skip faces already destroyed.
    set.cairo_faces[i] = nullptr;
  }
  // cairo may still cache the FreeType faces; the process ends right after, so they stay open.
}

// The paths are empty until open_fonts has filled them.
std::string font_path(Face face) { return fonts().paths[static_cast<int>(face)]; }

// Replaces the face, size and options on the context. The size is in user units, so on a zoomed
// canvas it scales with the factor.
void use_font(cairo_t* cr, Face face, double pixel_size) {
  cairo_set_font_face(cr, fonts().cairo_faces[static_cast<int>(face)]);
  cairo_set_font_size(cr, pixel_size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

namespace {

// Converts the text to glyphs at origin 0 and moves glyph i right by tracking * i. The width is
// the font's advance plus tracking between glyphs: 3 glyphs, advance 20 and tracking 1 give 22. If
// conversion fails, it returns no glyphs and a width of 0.
std::vector<cairo_glyph_t> layout(cairo_t* cr, const std::string& text, double tracking, double* width) {
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  std::vector<cairo_glyph_t> out;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    *width = 0;
    return out;
  }
  out.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  for (int i = 0; i < count; ++i) {
    out[i].x += tracking * i;
  }
  cairo_text_extents_t ext;
  cairo_scaled_font_text_extents(font, text.c_str(), &ext);
  *width = ext.x_advance + tracking * (count > 0 ? count - 1 : 0);
  return out;
}

}  // namespace

double text_width(cairo_t* cr, const std::string& text, double tracking) {
  double width = 0;
  layout(cr, text, tracking, &width);
  return width;
}

void draw_text(cairo_t* cr, const std::string& text, double x, double baseline, Align align, double tracking) {
  double width = 0;
  std::vector<cairo_glyph_t> glyphs = layout(cr, text, tracking, &width);
  double left = x;
  // Alignment uses the tracked width; kCentre with x = 50 and width 22 starts at 39.
  if (align == Align::kCentre) {
    left = x - width / 2;
  } else if (align == Align::kRight) {
    left = x - width;
  }
  // Whole-pixel starts keep small text crisp: whole device pixels at any zoom.
  cairo_user_to_device(cr, &left, &baseline);
  left = std::floor(left + 0.5);
  baseline = std::floor(baseline + 0.5);
  cairo_device_to_user(cr, &left, &baseline);
  // Glyph positions are relative to 0; adding the snapped start places them.
  for (cairo_glyph_t& g : glyphs) {
    g.x += left;
    g.y += baseline;
  }
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

// Steps down by 0.25 from pixel_size and leaves that font set on cr. It stops at the first size
// that fits, or at the first size at or below min_size even if the text still overflows. From 9 it
// tries 9, 8.75, 8.5 and so on.
double fit_font(cairo_t* cr, Face face, const std::string& text, double pixel_size, double min_size, double width,
                double tracking) {
  double size = pixel_size;
  for (;;) {
    use_font(cr, face, size);
    if (size <= min_size || text_width(cr, text, tracking) <= width) {
      return size;
    }
    size -= 0.25;
  }
}

// Traces the corners clockwise from the top right, with y pointing down. The new sub-path keeps
// the shape from joining a path already on the context.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = 3.14159265358979323846;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

namespace {

// A line of `width` 100 % pixels centred at `centre` (device units after the
// call): a whole number of device pixels on whole device pixels.
void grid_line_shape(cairo_t* cr, double width, double* centre, double* device_width) {
  double wx = width, wy = 0;
  cairo_user_to_device_distance(cr, &wx, &wy);
  // Rounds the device width to whole pixels, at least one: width 1 at 150 % is 1.5, which rounds
  // to 2.
  double w = std::floor(std::fabs(wx) + 0.5);
  if (w < 1) w = 1;
  *device_width = w;
  // Odd widths sit on pixel centres, even ones on pixel edges.
  const int odd = static_cast<int>(w) % 2;
  *centre = odd ? std::floor(*centre) + 0.5 : std::floor(*centre + 0.5);
}

// A straight line along the device pixel grid, its across position snapped
// with its width as grid_line_shape does for both directions.
void grid_line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, bool horizontal) {
  // Works in device space. Both ends are converted, the across coordinate is snapped and copied to
  // the other end, and the stroke is drawn under an identity matrix so the snapped width is not
  // scaled again. The along coordinates are left unsnapped.
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  double w = 0;
  double& across = horizontal ? y0 : x0;
  grid_line_shape(cr, width, &across, &w);
  (horizontal ? y1 : x1) = across;
  // save/restore gives the caller back its matrix after the identity reset.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_line_width(cr, w);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void grid_hline(cairo_t* cr, double x0, double x1, double y, double width) { grid_line(cr, x0, y, x1, y, width, true); }

void grid_vline(cairo_t* cr, double x, double y0, double y1, double width) {
  grid_line(cr, x, y0, x, y1, width, false);
}

// Xorshift32 step with shifts 13, 17 and 5. A nonzero state never becomes zero, and the
// constructor replaces a zero seed.
uint32_t Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Draws under an identity matrix along each device row's pixel centre. Each row starts up to 40 *
// factor left of the edge, and each streak is 8..68 times factor long. A positive v lightens with
// white at alpha v * strength; a negative v darkens with black at 1.3 times that. The fixed draw
// order means the same seed and canvas size repeat the pattern.
void brush_grain(Canvas& canvas, uint32_t seed, double strength) {
  Noise noise(seed);
  cairo_t* cr = canvas.cr();
  const double f = canvas.factor();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_line_width(cr, 1.0);
  for (int y = 0; y < canvas.height(); ++y) {
    double x = -noise.unit() * 40 * f;
    while (x < canvas.width()) {
      const double len = (8 + noise.unit() * 60) * f;
      const double v = noise.unit() * 2 - 1;
      if (v > 0) {
        cairo_set_source_rgba(cr, 1, 1, 1, v * strength);
      } else {
        cairo_set_source_rgba(cr, 0, 0, 0, -v * strength * 1.3);
      }
      cairo_move_to(cr, x, y + 0.5);
      cairo_line_to(cr, x + len, y + 0.5);
      cairo_stroke(cr);
      x += len;
    }
  }
  cairo_restore(cr);
}

}  // namespace skin
