#pragma once

// Hand-made "APIC" pictures in memory for the toolkit tests: header, palette and
// pixels laid out as the stored resources are (palette right after the header,
// pixels right after the palette); and independent per-pixel references.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "guikit/font_factory.h"
#include "guikit/memory_rendering_buffer.h"
#include "guikit/pic_data_factory.h"
#include "guikit/rect.h"

namespace apic_test {

enum Field { kFlag = 0, kHeaderSize, kKind, kBits, kWidth, kHeight, kPaletteCount, kPixelOffset, kPaletteOffset };

struct ApicBuilder {
  int32_t flag = -1;
  int32_t kind = 0;
  int32_t bits = 8;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB, written blue, green, red, 0
  std::vector<uint8_t> pixels;    // raw pixel bytes, rows top to bottom

  std::vector<uint8_t> build() const {
    std::vector<uint8_t> out(36 + 4 * palette.size() + pixels.size());
    const int32_t fields[9] = {flag,
                               36,
                               kind,
                               bits,
                               width,
                               height,
                               static_cast<int32_t>(palette.size()),
                               static_cast<int32_t>(36 + 4 * palette.size()),
                               palette.empty() ? 0 : 36};
    for (int i = 0; i < 9; ++i) put(&out, i, fields[i]);
    for (size_t i = 0; i < palette.size(); ++i) {
      for (int b = 0; b < 4; ++b) out[36 + 4 * i + b] = static_cast<uint8_t>(palette[i] >> (8 * b));
    }
    if (!pixels.empty()) std::memcpy(out.data() + 36 + 4 * palette.size(), pixels.data(), pixels.size());
    return out;
  }

  // Overwrites one header field (little-endian) of a built resource.
  static void put(std::vector<uint8_t>* bytes, int field, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b) (*bytes)[4 * field + b] = static_cast<uint8_t>(v >> (8 * b));
  }
};

// Opaque palette picture from one index per pixel.
inline ApicBuilder opaque8(int32_t width, int32_t height, std::vector<uint32_t> palette, std::vector<uint8_t> indices) {
  ApicBuilder b;
  b.kind = 0;
  b.bits = 8;
  b.width = width;
  b.height = height;
  b.palette = std::move(palette);
  b.pixels = std::move(indices);
  return b;
}

// Palette picture with opacity from (index, opacity) pairs.
inline ApicBuilder alpha8(int32_t width, int32_t height, std::vector<uint32_t> palette,
                          const std::vector<std::pair<uint8_t, uint8_t>>& pairs) {
  ApicBuilder b;
  b.kind = 1;
  b.bits = 8;
  b.width = width;
  b.height = height;
  b.palette = std::move(palette);
  for (const auto& p : pairs) {
    b.pixels.push_back(p.first);
    b.pixels.push_back(p.second);
  }
  return b;
}

// True-colour picture (kind 0 or 1) from words 0xAARRGGBB (AA is the opacity for kind 1).
inline ApicBuilder true_colour(int32_t kind, int32_t width, int32_t height, const std::vector<uint32_t>& words) {
  ApicBuilder b;
  b.kind = kind;
  b.bits = 24;
  b.width = width;
  b.height = height;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) b.pixels.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return b;
}

// Unicolour font from coverage rows; the marker row is made of cells of the given
// widths, alternating 0 and 255.
inline ApicBuilder unicolor_font(const std::vector<int32_t>& cell_widths, int32_t glyph_height,
                                 const std::vector<uint8_t>& coverage) {
  ApicBuilder b;
  b.kind = 2;
  b.bits = 0;
  b.flag = 1;
  int32_t width = 0;
  for (int32_t w : cell_widths) width += w;
  b.width = width;
  b.height = glyph_height + 1;
  const size_t glyph_bytes = static_cast<size_t>(width) * static_cast<size_t>(glyph_height);
  b.pixels.assign(glyph_bytes + static_cast<size_t>(width), 0);
  for (size_t i = 0; i < coverage.size() && i < glyph_bytes; ++i) b.pixels[i] = coverage[i];
  size_t x = glyph_bytes;
  uint8_t marker = 0;
  for (int32_t w : cell_widths) {
    for (int32_t i = 0; i < w; ++i) b.pixels[x++] = marker;
    marker = static_cast<uint8_t>(255 - marker);
  }
  return b;
}

// A buffer filled with a recognisable pattern (fourth byte set too, to see it kept).
inline guikit::MemoryRenderingBuffer patterned_buffer(int32_t width, int32_t height) {
  guikit::MemoryRenderingBuffer buffer(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      buffer.get_pixels()[y * width + x] =
          0xA5000000u | (static_cast<uint32_t>(x * 37 + y * 11) & 0xFF) << 16 |
          (static_cast<uint32_t>(x * 5 + y * 71) & 0xFF) << 8 | (static_cast<uint32_t>(x * 13 + y * 29 + 7) & 0xFF);
    }
  }
  return buffer;
}

inline std::vector<uint32_t> snapshot(const guikit::MemoryRenderingBuffer& buffer) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < buffer.get_height(); ++y) {
    for (int32_t x = 0; x < buffer.get_width(); ++x) out.push_back(buffer.pixel(x, y));
  }
  return out;
}

inline int32_t byte_of(uint32_t word, int channel) { return static_cast<int32_t>((word >> (8 * channel)) & 0xFF); }

// d + floor((s - d) * a / 256), worked out in double.
inline uint32_t reference_toward(uint32_t d, uint32_t s, int32_t a) {
  uint32_t out = d & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const double dc = byte_of(d, c);
    const double v = dc + std::floor((byte_of(s, c) - dc) * a / 256.0);
    out |= static_cast<uint32_t>(v) << (8 * c);
  }
  return out;
}

// Picture pixel (x, y) shown at buffer (x - view.left, y - view.top) when it lies
// in the picture, view and clip.
inline bool shown(int32_t x, int32_t y, int32_t width, int32_t height, const guikit::Rect& view,
                  const guikit::Rect& clip) {
  return x >= 0 && y >= 0 && x < width && y < height && view.contains(x, y) && clip.contains(x, y);
}

// Every pixel of the buffer against the reference's value for it.
template <class Want>
void expect_pixels(const guikit::MemoryRenderingBuffer& buffer, Want want) {
  for (int32_t y = 0; y < buffer.get_height(); ++y) {
    for (int32_t x = 0; x < buffer.get_width(); ++x) EXPECT_EQ(buffer.pixel(x, y), want(x, y)) << x << "," << y;
  }
}

// A picture or font read from built bytes, which it keeps alive.
struct LoadedPicture {
  std::vector<uint8_t> bytes;
  std::unique_ptr<guikit::PicDataInterface> pic;
};
inline LoadedPicture load_picture(const ApicBuilder& builder) {
  LoadedPicture l{builder.build(), nullptr};
  l.pic = guikit::PicDataFactory::create_from_memory(l.bytes.data(), l.bytes.size());
  return l;
}
struct LoadedFont {
  std::vector<uint8_t> bytes;
  std::unique_ptr<guikit::FontInterface> font;
};
inline LoadedFont load_font(const ApicBuilder& builder) {
  LoadedFont l{builder.build(), nullptr};
  l.font = guikit::FontFactory::create_from_memory(l.bytes.data(), l.bytes.size());
  return l;
}

}  // namespace apic_test
