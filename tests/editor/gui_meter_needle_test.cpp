// The band meters' needles: upright pictures that turn clockwise about their
// pivot with the level, seen through the meter's face, which holds the whole
// sweep: at silence and above the scale the needle rests at its stops.
#include <cmath>
#include <vector>

#include "editor/skin_needle.h"
#include "gui_test_support.h"
#include "skin/skin_anchors.h"

using gui_test::EditorInstance;

TEST_F(EditorInstance, NeedleShowsAlongItsLineAtEveryLevelAndOnlyThroughTheFace) {
  ASSERT_TRUE(open_editor());
  SkinNeedle& needle = gui->use_master().needle(0);
  const guikit::Point p = needle.get_position();
  ASSERT_EQ(p.x, 180);
  ASSERT_EQ(p.y, 118);
  // The area around the face: the hit rectangle (-23, -59, 23, -22) widened by 8.
  const guikit::Rect face{p.x - 23, p.y - 59, p.x + 23, p.y - 22};
  const guikit::Rect around{face.left - 8, face.top - 8, face.right + 8, face.bottom + 8};
  auto render = [&](double v) {
    needle.set_value(v, 2);
    window->paint_all();
    std::vector<uint32_t> pixels;
    for (int y = around.top; y < around.bottom; ++y) {
      for (int x = around.left; x < around.right; ++x) pixels.push_back(window->pixel(x, y) & 0x00FFFFFFu);
    }
    return pixels;
  };
  auto at = [&](const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>((y - around.top) * around.width() + (x - around.left))];
  };
  const double pi = std::acos(-1.0);
  const double pivot_x = p.x + kSkinNeedle[0].anchor_x + kSkinNeedle[0].pivot_x;
  const double pivot_y = p.y + kSkinNeedle[0].anchor_y + kSkinNeedle[0].pivot_y;
  // 0 is silence, 0.85 is +4 dB, 1 anything louder.
  for (double v : {0.0, 0.25, 0.5, 0.85, 1.0}) {
    const std::vector<uint32_t> shown = render(v);
    const std::vector<uint32_t> elsewhere = render(v < 0.5 ? 1.0 : 0.0);
    const double turn = 2 * pi * (0.3175 * v - 0.135);  // clockwise from straight up
    for (double r = 8; r <= 20; r += 3) {
      const int x = static_cast<int>(std::floor(pivot_x + r * std::sin(turn)));
      const int y = static_cast<int>(std::floor(pivot_y - r * std::cos(turn)));
      ASSERT_TRUE(face.contains(x, y)) << "position " << v << " radius " << r;
      EXPECT_NE(at(shown, x, y), at(elsewhere, x, y)) << "no needle at (" << x << ", " << y << ") for " << v;
    }
    for (int y = around.top; y < around.bottom; ++y) {
      for (int x = around.left; x < around.right; ++x) {
        if (!face.contains(x, y)) {
          ASSERT_EQ(at(shown, x, y), at(elsewhere, x, y)) << x << ", " << y;
        }
      }
    }
  }
}
