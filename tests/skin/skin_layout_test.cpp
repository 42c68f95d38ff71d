// The skin against the editor's layout, at every zoom: each control's pictures,
// placed by the generated anchors, land inside the control's hit rectangle and on
// its own panel; no two controls paint the same pixel; the knob scales printed on
// the backgrounds sit around the knobs; the knob frames point where their angle says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "skin/skin_anchors.h"
#include "skin/skin_test_support.h"

namespace {

using guikit::Rect;
using guikit::Zoom;
using skin_test::Footprint;
using skin_test::picture;

constexpr double kPi = 3.14159265358979323846;

// At 100 %.
struct Placed {
  std::string name;
  const SkinPictureGeometry* geometry;  // per zoom; null: the picture's corner is the control position
  double dx = 0, dy = 0;               // extra offset, e.g. the fader cap's travel
};

// One control: its position at 100 %, the rectangle it reacts to, the panel it belongs to, and
// every picture it can draw, so that all frames are checked at once.
struct ControlCase {
  std::string what;
  int x, y;
  Rect hit;    // relative to the control position
  Rect panel;  // editor pixels of the background it sits on
  std::vector<Placed> pictures;
};

// Each test runs once per zoom level; GetParam() is the zoom percentage.
class SkinLayout : public ::testing::TestWithParam<int> {
 protected:
  Zoom zoom() const { return Zoom(GetParam()); }
};

const Rect kMasterPanel{0, 0, 147, 229};
const Rect kTopPanel{147, 0, 609, 36};
const Rect kPresetsPanel{117, 229, 356, 282};
const Rect kInfoPanel{356, 229, 609, 282};
// The band panels span y 36 to 229 and join edge to edge: 147 + 115 = 262, 262 + 114 = 376, 376 +
// 114 = 490, and 490 + 119 = 609, the editor width.
const int kBandLeft[4] = {147, 262, 376, 490};
const int kBandWidth[4] = {115, 114, 114, 119};

// Frame names stem_0 to stem_{count-1}, without zero padding, all sharing one geometry.
std::vector<Placed> frames(const char* stem, int count, const SkinPictureGeometry* g) {
  std::vector<Placed> out;
  for (int k = 0; k < count; ++k) {
    out.push_back({std::string(stem) + "_" + std::to_string(k), g});
  }
  return out;
}

// The big knob's back and active pictures plus its 97 two-digit frames kn_26_00 to kn_26_96, 99
// pictures in all. KnobScalesSurroundTheKnobs picks out big knobs by this count.
std::vector<Placed> knob_pictures() {
  std::vector<Placed> out = {{"kn_26_p", kSkinKnobBack}, {"kn_26_s", kSkinKnobActive}};
  for (int i = 0; i < 97; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "kn_26_%02d", i);
    out.push_back({name, kSkinKnobFrame});
  }
  return out;
}

ControlCase knob(const std::string& what, int x, int y, const Rect& panel) {
  return {what, x, y, Rect{-19, -19, 20, 23}, panel, knob_pictures()};
}

// Every control of the editor, 56 in all, at 100 % positions. The zoom is needed only for the
// small knob's pointer, whose offsets depend on that zoom's geometry.
std::vector<ControlCase> all_controls(const Zoom& zoom) {
  std::vector<ControlCase> c;
  const Rect lamp_hit{-8, -8, 9, 9};
  c.push_back({"stereo boost", 112, 188, Rect{0, 0, 17, 17}, kMasterPanel, frames("ff_04", 5, kSkinStereoSwitch)});
  std::vector<Placed> wide = frames("ff_16", 5, kSkinWideSwitch);
  wide.push_back({"ff_16_p", kSkinWideSwitchFront});
  c.push_back({"oversampling", 26, 8, Rect{-16, -5, 41, 28}, kMasterPanel, wide});
  c.push_back(knob("tone freq", 35, 72, kMasterPanel));
  c.push_back(knob("tone shape", 94, 72, kMasterPanel));
  c.push_back(knob("stereo phase", 35, 197, kMasterPanel));
  c.push_back(knob("feedback amount", 94, 135, kMasterPanel));
  c.push_back(knob("feedback freq", 35, 135, kMasterPanel));
  c.push_back(knob("master volume", 94, 22, kMasterPanel));
  c.push_back({"tone lamp", 68, 44, lamp_hit, kMasterPanel, frames("ff_18", 5, kSkinLamp)});
  c.push_back({"boost lamp", 120, 169, lamp_hit, kMasterPanel, frames("ff_18", 5, kSkinLamp)});
  c.push_back({"feedback lamp", 92, 107, lamp_hit, kMasterPanel, frames("ff_18", 5, kSkinLamp)});
  c.push_back({"clip diode", 126, 20, Rect{-16, -5, 41, 28}, kMasterPanel, frames("ff_18", 5, kSkinClipLamp)});
  for (int k = 0; k < 3; ++k) {
    std::vector<Placed> fader = {{"fd_09_s", kSkinFaderTrack}};
    // The cap at both ends of its travel (0 and 437), one pixel in from each (1 and 436), and
    // halfway (218), each shifted right by that many 100 % pixels.
    for (int travel : {0, 1, 218, 436, 437}) {
      fader.push_back({"fd_09", kSkinFaderCap, static_cast<double>(travel), 0});
    }
    c.push_back({"split " + std::to_string(k), 162, 10 + 10 * k, Rect{-4, -3, 448, 4}, kTopPanel, fader});
  }
  const int solo_x[4] = {226, 340, 455, 569};
  for (int b = 0; b < 4; ++b) {
    const Rect panel{kBandLeft[b], 36, kBandLeft[b] + kBandWidth[b], 229};
    // Bands repeat 114 pixels apart: band 2's character knob sits at 177 + 114 = 291, inside its
    // panel from 262 to 376.
    const int dx = 114 * b;
    const std::string band = "band " + std::to_string(b + 1) + " ";
    c.push_back(knob(band + "character", 177 + dx, 136, panel));
    c.push_back(knob(band + "intensity", 230 + dx, 136, panel));
    c.push_back(knob(band + "dist amount", 177 + dx, 197, panel));
    c.push_back(knob(band + "dist type", 230 + dx, 197, panel));
    c.push_back(knob(band + "volume", 230 + dx, 82, panel));
    c.push_back({band + "solo", solo_x[b], 39, Rect{-4, -3, 27, 15}, panel, frames("ff_17", 5, kSkinSoloSwitch)});
    const std::string vn = "vn_0" + std::to_string(b + 1);
    // The face, needle and cover form one control drawn above its position, so the hit rectangle
    // lies 59 to 22 pixels up.
    c.push_back({band + "meter", 180 + dx, 118, Rect{-23, -59, 23, -22}, panel,
                 {{vn + "_p", kSkinMeterFace}, {vn, kSkinNeedle}, {vn + "_o", kSkinMeterCover}}});
  }
  for (int i = 0; i < 8; ++i) {
    // Two rows of four buttons, 16 pixels apart. For example, button 5 lands at x 117 + 16 + 14 =
    // 147 and y 229 + 2 × 16 = 261. With no geometry, each frame's corner is the control position.
    c.push_back({"program " + std::to_string(i), 117 + (i % 4) * 16 + 14, 229 + (i / 4 + 1) * 16,
                 Rect{0, 0, 13, 13}, kPresetsPanel, frames(("pb_" + std::to_string(11 + i)).c_str(), 5, nullptr)});
  }
  const Rect panel_lamp_hit{-15, -9, 16, 26};
  c.push_back({"load/store", 117 + 93, 229 + 22, panel_lamp_hit, kPresetsPanel, frames("ff_18", 5, kSkinLamp)});
  c.push_back({"bank load", 117 + 184, 229 + 22, panel_lamp_hit, kPresetsPanel, frames("ff_18", 5, kSkinLamp)});
  c.push_back({"bank save", 117 + 213, 229 + 22, panel_lamp_hit, kPresetsPanel, frames("ff_18", 5, kSkinLamp)});
  std::vector<Placed> fade = {{"kn_08", kSkinSmallKnob}};
  // The pointer rides 8 pixels (100 %) from the knob's centre over the whole
  // sweep; its offsets are worked out at the zoom, in the zoom's pixels, and
  // given back in 100 % units.
  const SkinPictureGeometry& knob = kSkinSmallKnob[zoom.index()];
  const SkinPictureGeometry& dot = kSkinSmallKnobPointer[zoom.index()];
  for (int step = 0; step <= 8; ++step) {
    // Nine pointer positions over a 270-degree sweep, in turns counter-clockwise from +x. Step 0
    // is 0.625 turns (225°, lower left), step 4 is 0.25 (straight up), and step 8 is −0.125 (−45°,
    // lower right).
    const double a = 2 * kPi * (0.625 - 0.75 * step / 8.0);
    const double cx = knob.anchor_x + knob.pivot_x, cy = knob.anchor_y + knob.pivot_y;
    const double r = zoom.length(8);
    // Rounded to the nearest pixel, minus the pointer's pivot so that the pivot, not the corner,
    // lands on the circle. Y is subtracted because screen y grows downward.
    const double px = std::floor(cx + r * std::cos(a) - dot.pivot_x + 0.5);
    const double py = std::floor(cy - r * std::sin(a) - dot.pivot_y + 0.5);
    // Divided by the factor because footprint_of scales dx and dy back up with zoom.length. There
    // is no geometry, so the offset is taken from the control position.
    fade.push_back({"kn_08_spn", nullptr, px / zoom.factor(), py / zoom.factor()});
  }
  c.push_back({"fade time", 117 + 153, 229 + 31, Rect{-13, -14, 14, 13}, kPresetsPanel, fade});
  c.push_back({"setup", 356 + 181, 229 + 36, Rect{0, 0, 57, 14}, kInfoPanel, frames("pb_53", 2, nullptr)});
  return c;
}

// The control's pictures drawn where the editor draws them at the zoom.
Footprint footprint_of(const ControlCase& control, const Zoom& zoom) {
  // Each picture lands at the zoomed control position plus its per-zoom anchor plus the rounded,
  // zoomed extra offset. A picture with geometry must also match its recorded width and height.
  Footprint fp(zoom);
  const guikit::Point at = zoom.at(guikit::Point{control.x, control.y});
  for (const Placed& p : control.pictures) {
    std::unique_ptr<guikit::PicDataInterface> pic = picture(p.name, zoom.percent());
    EXPECT_NE(pic, nullptr) << p.name;
    if (!pic) continue;
    const SkinPictureGeometry* g = p.geometry != nullptr ? &p.geometry[zoom.index()] : nullptr;
    if (g != nullptr) {
      EXPECT_EQ(pic->get_width(), g->width) << p.name;
      EXPECT_EQ(pic->get_height(), g->height) << p.name;
    }
    const int ax = g != nullptr ? g->anchor_x : 0;
    const int ay = g != nullptr ? g->anchor_y : 0;
    fp.add(*pic, at.x + ax + static_cast<int>(std::floor(zoom.length(p.dx) + 0.5)),
           at.y + ay + static_cast<int>(std::floor(zoom.length(p.dy) + 0.5)));
  }
  return fp;
}

// The drawn area is the bounding box of every pixel any of the control's pictures changes. It must
// fit both the zoomed hit rectangle around the control position and the zoomed panel.
TEST_P(SkinLayout, EveryControlIsDrawnInsideItsHitRectangleOnItsPanel) {
  for (const ControlCase& control : all_controls(zoom())) {
    const Footprint fp = footprint_of(control, zoom());
    const Rect drawn = fp.bounds();
    ASSERT_FALSE(drawn.empty()) << control.what << " draws nothing";
    EXPECT_FALSE(fp.off_canvas()) << control.what << " draws far off the editor";
    const guikit::Point at = zoom().at(guikit::Point{control.x, control.y});
    const Rect box = zoom().around(control.hit);
    const Rect hit{at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom};
    const Rect panel = zoom().at(control.panel);
    EXPECT_TRUE(skin_test::inside(drawn, hit))
        << control.what << " draws (" << drawn.left << ", " << drawn.top << ", " << drawn.right << ", "
        << drawn.bottom << ") outside its hit rectangle (" << hit.left << ", " << hit.top << ", " << hit.right
        << ", " << hit.bottom << ")";
    EXPECT_TRUE(skin_test::inside(drawn, panel))
        << control.what << " spills off its panel: (" << drawn.left << ", " << drawn.top << ", " << drawn.right
        << ", " << drawn.bottom << ")";
  }
}

// Footprints are built once. Then, for each of the 1540 pairs of 56 controls, only the overlap of
// the two bounding boxes is scanned pixel by pixel. Controls sharing ff_18 still count separately
// at their own positions.
TEST_P(SkinLayout, NoTwoControlsPaintTheSamePixel) {
  const std::vector<ControlCase> controls = all_controls(zoom());
  std::vector<Footprint> prints;
  std::vector<Rect> bounds;
  for (const ControlCase& control : controls) {
    prints.push_back(footprint_of(control, zoom()));
    bounds.push_back(prints.back().bounds());
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const Rect overlap = bounds[i].intersect(bounds[j]);
      int shared = 0;
      for (int y = overlap.top; y < overlap.bottom; ++y) {
        for (int x = overlap.left; x < overlap.right; ++x) {
          shared += prints[i].touched(x, y) && prints[j].touched(x, y) ? 1 : 0;
        }
      }
      EXPECT_EQ(shared, 0) << controls[i].what << " and " << controls[j].what << " overlap";
    }
  }
}

// The editor surface at the zoom with the band pages shown.
guikit::MemoryRenderingBuffer composed_backgrounds(const Zoom& zoom, uint32_t fill) {
  // Draws every background except the tip pages (names containing "tip") at its zoomed rectangle
  // over a buffer of the given fill. Each picture must be exactly its rectangle's size.
  guikit::MemoryRenderingBuffer buffer(zoom.at(skin_test::kEditorWidth), zoom.at(skin_test::kEditorHeight), fill);
  for (const SkinBackground& b : kSkinBackgrounds) {
    if (std::string(b.name).find("tip") != std::string::npos) continue;
    std::unique_ptr<guikit::PicDataInterface> pic = picture(b.name, zoom.percent());
    EXPECT_NE(pic, nullptr) << b.name;
    if (!pic) continue;
    const Rect area = zoom.at(Rect{b.left, b.top, b.left + b.width, b.top + b.height});
    EXPECT_EQ(pic->get_width(), area.width()) << b.name;
    EXPECT_EQ(pic->get_height(), area.height()) << b.name;
    pic->draw(guikit::view_for_position(area.left, area.top, {buffer.get_width(), buffer.get_height()}), buffer,
              Rect{0, 0, pic->get_width(), pic->get_height()});
  }
  return buffer;
}

// Integer luminance with weights of 3, 6 and 1 tenths on bits 16–23, 8–15 and 0–7. For example,
// 0xFFFFFF gives (765 + 1530 + 255) / 10 = 255.
int luminance(uint32_t p) { return (((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10; }

// The backgrounds are composed once over white and once over black. Any pixel that differs shows
// the fill through, so it is uncovered or not fully opaque.
TEST_P(SkinLayout, BackgroundsTileTheWholeEditor) {
  const guikit::MemoryRenderingBuffer white = composed_backgrounds(zoom(), 0x00FFFFFF);
  const guikit::MemoryRenderingBuffer black = composed_backgrounds(zoom(), 0);
  int holes = 0;
  for (int y = 0; y < white.get_height(); ++y) {
    for (int x = 0; x < white.get_width(); ++x) {
      holes += (white.pixel(x, y) & 0xFFFFFF) != (black.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
  }
  EXPECT_EQ(holes, 0);
}

TEST_P(SkinLayout, KnobScalesSurroundTheKnobs) {
  const guikit::MemoryRenderingBuffer editor = composed_backgrounds(zoom(), 0);
  const SkinPictureGeometry& frame = kSkinKnobFrame[zoom().index()];
  int knobs = 0;
  for (const ControlCase& control : all_controls(zoom())) {
    if (control.pictures.size() != 99) continue;  // the big knobs
    ++knobs;
    const guikit::Point at = zoom().at(guikit::Point{control.x, control.y});
    // The knob's centre in editor pixels is the control position plus the frame's anchor and pivot
    // at this zoom.
    const double cx = at.x + frame.anchor_x + frame.pivot_x;
    const double cy = at.y + frame.anchor_y + frame.pivot_y;
    // The scale is sampled on a circle of radius 19 at 100 %; y is subtracted so that positive
    // angles point up.
    const double r = zoom().length(19);
    auto lum = [&](double turns) {
      const double a = 2 * kPi * turns;
      return luminance(editor.pixel(static_cast<int>(std::floor(cx + r * std::cos(a))),
                                    static_cast<int>(std::floor(cy - r * std::sin(a)))));
    };
    // The end marks of the 270-degree sweep stand out; the gap at the bottom is bare panel.
    const int gap = lum(0.75);
    // At 0.75 turns the sample points straight down into the bare gap. The sweep's ends at 0.625
    // and −0.125 turns must be brighter than that gap by more than 25.
    EXPECT_GT(lum(0.625), gap + 25) << control.what << " has no mark at its minimum";
    EXPECT_GT(lum(-0.125), gap + 25) << control.what << " has no mark at its maximum";
  }
  // Six knobs on the master panel plus five in each of four bands: 6 + 20 = 26.
  EXPECT_EQ(knobs, 26);
}

TEST_P(SkinLayout, KnobFramesPointAlongTheirAngle) {
  const SkinPictureGeometry& frame = kSkinKnobFrame[zoom().index()];
  for (int i : {0, 13, 24, 48, 60, 72, 96}) {
    char name[16];
    std::snprintf(name, sizeof name, "kn_26_%02d", i);
    std::unique_ptr<guikit::PicDataInterface> pic = picture(name, zoom().percent());
    ASSERT_NE(pic, nullptr) << name;
    // The frame is drawn alone on black, so only its own pixels can pass the near-white test.
    guikit::MemoryRenderingBuffer buffer(pic->get_width(), pic->get_height(), 0);
    pic->draw(guikit::view_for_position(0, 0, {buffer.get_width(), buffer.get_height()}), buffer,
              Rect{0, 0, pic->get_width(), pic->get_height()});
    // The pointer is the only near-white part of the knob.
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < buffer.get_height(); ++y) {
      for (int x = 0; x < buffer.get_width(); ++x) {
        const uint32_t p = buffer.pixel(x, y);
        if ((p & 255) > 200 && ((p >> 8) & 255) > 200 && ((p >> 16) & 255) > 200) {
          // Offsets of near-white pixel centres from the pivot are summed. Their sum points the
          // same way as their mean, so no division by count is needed.
          sx += x + 0.5 - frame.pivot_x;
          sy += y + 0.5 - frame.pivot_y;
          ++count;
        }
      }
    }
    ASSERT_GT(count, 5) << name;
    // Uses −sy because image y grows downward, giving an angle counter-clockwise from +x.
    const double measured = std::atan2(-sy, sx);
    // Frame i sits i/97 of the way along a −0.75773197-turn sweep starting at 0.625 turns. For
    // example, frame 96 gives 0.625 − 0.74992 ≈ −0.125 turns.
    const double expected = 2 * kPi * (0.625 + i * -0.75773197 / 97);
    // std::remainder wraps the difference into [−π, π], so angles a whole turn apart compare
    // equal; the tolerance is 8 degrees.
    double diff = std::remainder(measured - expected, 2 * kPi);
    EXPECT_LT(std::fabs(diff), 8 * kPi / 180) << name;
  }
}

// Runs every SkinLayout test once per zoom level, each named Zoom followed by its percentage.
INSTANTIATE_TEST_SUITE_P(EveryZoom, SkinLayout, ::testing::ValuesIn(guikit::kZoomLevels),
                         [](const ::testing::TestParamInfo<int>& info) { return "Zoom" + std::to_string(info.param); });

}  // namespace
