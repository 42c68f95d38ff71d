// The band meters' needles: upright pictures that turn clockwise about their
// pivot with the level, seen through the meter's face, which holds the whole
// sweep: at silence and above the scale the needle rests at its stops; at
// every zoom.
#include <cmath>
#include <vector>

#include "editor/skin_needle.h"
#include "gui_test_support.h"
#include "guikit/zoom.h"
#include "skin/skin_anchors.h"

using gui_test::EditorInstance;

TEST_F(EditorInstance, NeedleShowsAlongItsLineAtEveryLevelAndOnlyThroughTheFaceAtEveryZoom) {
  ASSERT_TRUE(open_editor());
  SkinNeedle& needle = gui->use_master().needle(0);
  for (int percent : guikit::kZoomLevels) {
    ASSERT_TRUE(gui->set_zoom(percent));
    const guikit::Zoom zoom(percent);
    const guikit::Point p = needle.get_position();
    ASSERT_EQ(p.x, zoom.at(180));
    ASSERT_EQ(p.y, zoom.at(118));
    const SkinPictureGeometry& face_picture = kSkinMeterFace[zoom.index()];
    const SkinPictureGeometry& needle_picture = kSkinNeedle[zoom.index()];
    const guikit::Rect face{p.x + face_picture.anchor_x, p.y + face_picture.anchor_y,
                            p.x + face_picture.anchor_x + face_picture.width,
                            p.y + face_picture.anchor_y + face_picture.height};
    // The area around the face, widened by 8 pixels (100 %).
    const int margin = zoom.at(8);
    const guikit::Rect around{face.left - margin, face.top - margin, face.right + margin, face.bottom + margin};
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
    const double pivot_x = p.x + needle_picture.anchor_x + needle_picture.pivot_x;
    const double pivot_y = p.y + needle_picture.anchor_y + needle_picture.pivot_y;
    // 0 is silence, 0.85 is +4 dB, 1 anything louder.
    for (double v : {0.0, 0.25, 0.5, 0.85, 1.0}) {
      const std::vector<uint32_t> shown = render(v);
      const std::vector<uint32_t> elsewhere = render(v < 0.5 ? 1.0 : 0.0);
      const double turn = 2 * pi * (0.3175 * v - 0.135);  // clockwise from straight up
      for (double r = 8; r <= 20; r += 3) {
        const int x = static_cast<int>(std::floor(pivot_x + zoom.length(r) * std::sin(turn)));
        const int y = static_cast<int>(std::floor(pivot_y - zoom.length(r) * std::cos(turn)));
        ASSERT_TRUE(face.contains(x, y)) << "position " << v << " radius " << r << " at " << percent << " %";
        EXPECT_NE(at(shown, x, y), at(elsewhere, x, y))
            << "no needle at (" << x << ", " << y << ") for " << v << " at " << percent << " %";
      }
      for (int y = around.top; y < around.bottom; ++y) {
        for (int x = around.left; x < around.right; ++x) {
          if (!face.contains(x, y)) {
            ASSERT_EQ(at(shown, x, y), at(elsewhere, x, y)) << x << ", " << y << " at " << percent << " %";
          }
        }
      }
    }
  }
}
