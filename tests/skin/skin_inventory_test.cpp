// Every picture and font the editor asks for is embedded, readable, and of the size
// or frame count the editor expects.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "config/resource_table.h"
#include "guikit/apic_format.h"
#include "guikit/font_factory.h"
#include "guikit/text.h"
#include "skin/skin_test_support.h"

namespace {

using skin_test::picture;

// A picture, or a strip of `frames` numbered pictures of one size, and its size
// at 100 % when the layout depends on it (0: any).
struct Strip {
  const char* stem;
  int frames, digits;  // frames 0: a single picture called stem
  int width, height;
};

const Strip kStrips[] = {
    {"bkg_24_master", 0, 0, 147, 229}, {"bkg_24_top", 0, 0, 462, 36},     {"bkg_24_band1", 0, 0, 115, 193},
    {"bkg_24_band2", 0, 0, 114, 193},  {"bkg_24_band3", 0, 0, 114, 193},  {"bkg_24_band4", 0, 0, 119, 193},
    {"bkg_24_tip1", 0, 0, 114, 193},   {"bkg_24_tip2pc", 0, 0, 114, 193}, {"bkg_24_tip3", 0, 0, 119, 193},
    {"bkg_24_edit", 0, 0, 117, 53},    {"bkg_24_presets", 0, 0, 239, 53}, {"bkg_24_info", 0, 0, 253, 53},
    {"kn_26", 97, 2, 0, 0},            {"ff_04", 5, 1, 0, 0},             {"ff_16", 5, 1, 0, 0},
    {"ff_17", 5, 1, 0, 0},             {"ff_18", 5, 1, 0, 0},             {"pb_11", 5, 1, 13, 13},
    {"pb_12", 5, 1, 13, 13},           {"pb_13", 5, 1, 13, 13},           {"pb_14", 5, 1, 13, 13},
    {"pb_15", 5, 1, 13, 13},           {"pb_16", 5, 1, 13, 13},           {"pb_17", 5, 1, 13, 13},
    {"pb_18", 5, 1, 13, 13},           {"pb_53", 2, 1, 57, 14},           {"tl_01", 2, 1, 11, 11},
    {"kn_26_p", 0, 0, 0, 0},           {"kn_26_s", 0, 0, 0, 0},           {"ff_16_p", 0, 0, 0, 0},
    {"kn_08", 0, 0, 0, 0},             {"kn_08_spn", 0, 0, 0, 0},         {"fd_09", 0, 0, 0, 0},
    {"fd_09_s", 0, 0, 0, 0},           {"vn_01", 0, 0, 0, 0},             {"vn_02", 0, 0, 0, 0},
    {"vn_03", 0, 0, 0, 0},             {"vn_04", 0, 0, 0, 0},             {"vn_01_p", 0, 0, 0, 0},
    {"vn_02_p", 0, 0, 0, 0},           {"vn_03_p", 0, 0, 0, 0},           {"vn_04_p", 0, 0, 0, 0},
    {"vn_01_o", 0, 0, 0, 0},           {"vn_02_o", 0, 0, 0, 0},           {"vn_03_o", 0, 0, 0, 0},
    {"vn_04_o", 0, 0, 0, 0},
};

std::string numbered(const char* stem, int n, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%s_%0*d", stem, digits, n);
  return text;
}

// Every picture the editor asks for is there at every zoom, each frame of a strip
// the size of the first, the strip stops at its count, and the sizes the layout
// depends on are the 100 % ones scaled.
TEST(SkinInventory, EveryPictureIsThereAtEveryZoomWithItsSize) {
  for (int percent : guikit::kZoomLevels) {
    const guikit::Zoom zoom(percent);
    for (const Strip& s : kStrips) {
      const std::string first = s.frames == 0 ? s.stem : numbered(s.stem, 0, s.digits);
      std::unique_ptr<guikit::PicDataInterface> pic = picture(first, percent);
      ASSERT_NE(pic, nullptr) << first << " at " << percent;
      if (s.width != 0) {
        EXPECT_NEAR(pic->get_width(), zoom.length(s.width), 1.0) << first << " at " << percent;
        EXPECT_NEAR(pic->get_height(), zoom.length(s.height), 1.0) << first << " at " << percent;
      }
      for (int i = 1; i < s.frames; ++i) {
        std::unique_ptr<guikit::PicDataInterface> frame = picture(numbered(s.stem, i, s.digits), percent);
        ASSERT_NE(frame, nullptr) << numbered(s.stem, i, s.digits) << " at " << percent;
        EXPECT_EQ(frame->get_width(), pic->get_width()) << numbered(s.stem, i, s.digits);
        EXPECT_EQ(frame->get_height(), pic->get_height()) << numbered(s.stem, i, s.digits);
      }
      if (s.frames > 0) EXPECT_EQ(picture(numbered(s.stem, s.frames, s.digits), percent), nullptr) << s.stem;
    }
    // The fader's track carries the cap over its whole 437-pixel travel.
    EXPECT_GE(picture("fd_09_s", percent)->get_width(), zoom.at(437) + picture("fd_09", percent)->get_width());
  }
  EXPECT_EQ(picture("vn_05"), nullptr);
  // Names are found in any case.
  EXPECT_EQ(picture("BKG_24_BAND1")->get_width(), 115);
  EXPECT_NE(picture("Kn_26_S"), nullptr);
  EXPECT_EQ(picture("kn_26_"), nullptr);
}

// The zoom a resource name carries ("_z150"), 100 without one.
int zoom_of(const std::string& name) {
  const size_t z = name.rfind("_z");
  return z == std::string::npos ? 100 : std::atoi(name.c_str() + z + 2);
}

// Each zoom has exactly the 12 opaque backgrounds, 180 pictures with opacity
// and 2 fonts, every one readable.
TEST(SkinInventory, ResourceTableHoldsExactlyTheSkinKindsAtEachZoom) {
  std::map<int, std::array<int, 3>> kinds;
  for (int i = 0; i < brakmorph_resource_count; ++i) {
    const sys::ResourceEntry& e = brakmorph_resource_table[i];
    if (std::strcmp(e.type, "APIC") != 0) continue;
    guikit::ApicHeader h;
    ASSERT_EQ(guikit::read_apic_header(e.data, e.size, &h), guikit::kApicOk) << e.name;
    ASSERT_TRUE(h.kind >= 0 && h.kind <= 2) << e.name;
    ++kinds[zoom_of(e.name)][static_cast<size_t>(h.kind)];
    const bool readable = h.kind == 2 ? guikit::FontFactory::create_from_memory(e.data, e.size) != nullptr
                                      : guikit::PicDataFactory::create_from_memory(e.data, e.size) != nullptr;
    EXPECT_TRUE(readable) << e.name;
  }
  ASSERT_EQ(kinds.size(), 3u);
  for (int zoom : guikit::kZoomLevels) {
    EXPECT_EQ(kinds[zoom], (std::array<int, 3>{12, 180, 2})) << zoom << " %";
  }
}

struct FontCase {
  const char* name;
  int width;
  int glyph_height;
};

std::unique_ptr<guikit::FontInterface> font_at(const std::string& name, const guikit::Zoom& zoom) {
  const std::string resource = zoom.percent() == 100 ? name : name + "_z" + std::to_string(zoom.percent());
  return guikit::FontFactory::instance().create_font(resource.c_str());
}

// Each zoom's font is the 100 % one scaled: cells, glyph rows and picture width.
TEST(SkinInventory, FontsHave256CellsOfTheirHeightAtEachZoom) {
  struct Case {
    FontCase font;
    int percent;
  };
  std::vector<Case> cases;
  for (int percent : guikit::kZoomLevels) {
    for (const FontCase& f : {FontCase{"font_03", 1863, 12}, FontCase{"font_04", 1946, 14}}) {
      cases.push_back({f, percent});
    }
  }
  for (const Case& c : cases) {
    const guikit::Zoom zoom(c.percent);
    const FontCase& f = c.font;
    std::unique_ptr<guikit::FontInterface> font = font_at(f.name, zoom);
    ASSERT_NE(font, nullptr) << f.name << " at " << c.percent;
    EXPECT_EQ(font->get_glyph_count(), 256) << f.name;
    EXPECT_EQ(font->get_glyph_height(), zoom.at(f.glyph_height)) << f.name << " at " << c.percent;
    int32_t x = 0;
    for (int i = 0; i < 256; ++i) {
      const guikit::Glyph g = font->get_glyph(i);
      EXPECT_EQ(g.x, x) << f.name << " glyph " << i;
      EXPECT_GE(g.width, 1) << f.name << " glyph " << i;
      x += g.width;
    }
    EXPECT_EQ(x, zoom.at(f.width)) << f.name << " at " << c.percent;
  }
}

// Pixels a glyph sets when drawn in white on black.
int glyph_ink(const guikit::FontInterface& font, unsigned char ch) {
  const guikit::Glyph g = font.get_glyph(ch);
  guikit::MemoryRenderingBuffer buffer(g.width, font.get_glyph_height(), 0);
  font.draw_glyph(guikit::Rect{g.x, 0, g.x + g.width, font.get_glyph_height()}, guikit::Point{0, 0}, buffer,
                  0x00FFFFFF);
  int ink = 0;
  for (int y = 0; y < font.get_glyph_height(); ++y) {
    for (int x = 0; x < g.width; ++x) {
      ink += (buffer.pixel(x, y) & 0xFF) > 96 ? 1 : 0;
    }
  }
  return ink;
}

TEST(SkinInventory, FontGlyphsAreLegibleWhereTextIsExpectedAtEachZoom) {
  std::vector<std::pair<const char*, int>> fonts;
  for (int percent : guikit::kZoomLevels) {
    for (const char* name : {"font_03", "font_04"}) fonts.push_back({name, percent});
  }
  for (const auto& [name, percent] : fonts) {
    std::unique_ptr<guikit::FontInterface> font = font_at(name, guikit::Zoom(percent));
    ASSERT_NE(font, nullptr) << name << " at " << percent;
    EXPECT_EQ(glyph_ink(*font, ' '), 0) << name;
    for (unsigned char ch : std::string("09AZaz%\xE9\x80")) {
      EXPECT_GE(glyph_ink(*font, ch), 4) << name << " glyph " << static_cast<int>(ch);
    }
    for (unsigned char ch : std::string(".-:")) {
      EXPECT_GE(glyph_ink(*font, ch), 1) << name << " glyph " << static_cast<int>(ch);
    }
    // Digits share one width, so a right-aligned number does not shift as it changes.
    for (char d = '1'; d <= '9'; ++d) {
      EXPECT_EQ(font->get_glyph(d).width, font->get_glyph('0').width) << name << " digit " << d;
    }
    // Text that fits its box draws inside it and nowhere else.
    const int h = font->get_glyph_height();
    guikit::MemoryRenderingBuffer buffer(80, h + 6, 0);
    guikit::Text text("10.0", guikit::kAlignRight);
    text.measure(*font);
    font->draw_text(guikit::Rect{20, 3, 60, 3 + h}, 0x0000FFFF, text, buffer);
    int ink_inside = 0, ink_outside = 0;
    for (int y = 0; y < h + 6; ++y) {
      for (int x = 0; x < 80; ++x) {
        if (buffer.pixel(x, y) == 0) continue;
        const bool in = x >= 60 - text.get_pixel_width() && x < 60 && y >= 3 && y < 3 + h;
        ++(in ? ink_inside : ink_outside);
      }
    }
    EXPECT_GT(ink_inside, 10) << name;
    EXPECT_EQ(ink_outside, 0) << name;
  }
}

}  // namespace
