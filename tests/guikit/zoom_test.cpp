// The zoom rule shared by the skin generator and the editor, and the zoom
// proposed from a screen's scale.
#include <gtest/gtest.h>

#include "guikit/screen_scale.h"
#include "guikit/zoom.h"

namespace {

using guikit::Rect;
using guikit::Zoom;

TEST(Zoom, SurfacePointsRoundHalvesUpAndRectanglesOutward) {
  struct Case {
    int percent, v, at;
  };
  // 100 % keeps everything; 150 % puts odd points on the half, which goes up.
  for (const Case& c : {Case{100, 147, 147}, Case{150, 147, 221}, Case{150, 146, 219}, Case{150, 1, 2},
                        Case{150, -15, -22}, Case{150, 609, 914}, Case{200, 609, 1218}, Case{200, -19, -38}}) {
    EXPECT_EQ(Zoom(c.percent).at(c.v), c.at) << c.v << " at " << c.percent;
  }
  // A hit rectangle relative to its control grows outward at the halves.
  EXPECT_EQ(Zoom(150).around(Rect{-19, -19, 20, 23}), (Rect{-29, -29, 30, 35}));
  EXPECT_EQ(Zoom(150).around(Rect{-4, -3, 448, 4}), (Rect{-6, -5, 672, 6}));
  EXPECT_EQ(Zoom(200).around(Rect{-23, -59, 23, -22}), (Rect{-46, -118, 46, -44}));
  EXPECT_EQ(Zoom(100).around(Rect{0, 0, 13, 13}), (Rect{0, 0, 13, 13}));
  EXPECT_DOUBLE_EQ(Zoom(150).length(437), 655.5);
  EXPECT_EQ(Zoom(150).index(), 1);
  EXPECT_EQ(Zoom(125).index(), -1);
}

// dpi: the screen's dots per inch (96 is 100 %); the nearest offered zoom,
// halfway (125 %, 175 %) going to the larger one.
TEST(Zoom, TheProposalIsTheOfferedZoomNearestToTheScreensScale) {
  struct Case {
    double dpi;
    int zoom;
  };
  for (const Case& c : {Case{72, 100}, Case{96, 100}, Case{119, 100}, Case{120, 150}, Case{144, 150}, Case{167, 150},
                        Case{168, 200}, Case{192, 200}, Case{288, 200}}) {
    EXPECT_EQ(guikit::nearest_zoom(c.dpi * 100.0 / 96.0), c.zoom) << c.dpi << " dpi";
  }
}

// 0: no scale given. Of two Xft.dpi lines the last counts; GDK_SCALE is a whole factor.
TEST(Zoom, ScreenScaleFromTheXResourcesAndGdkScale) {
  const std::pair<const char*, double> xft[] = {{"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 150.0},
                                                {"Xft.dpi: 192", 200.0}, {"Xft.dpi:\t96\nXft.dpi:\t120\n", 125.0},
                                                {"Xft.dpix:\t144\n*dpi:\t144\n", 0.0}, {"Xft.dpi:\tlarge\n", 0.0},
                                                {"", 0.0}};
  for (const auto& [text, percent] : xft) EXPECT_DOUBLE_EQ(guikit::xft_scale_percent(text), percent) << text;
  const std::pair<const char*, double> gdk[] = {{"2", 200.0}, {"1", 100.0}, {"0", 0.0},
                                                {"1.5", 0.0}, {"", 0.0}, {nullptr, 0.0}};
  for (const auto& [text, percent] : gdk)
    EXPECT_DOUBLE_EQ(guikit::gdk_scale_percent(text), percent) << (text ? text : "unset");
}

}  // namespace
