// The editor at 100, 150 and 200 %: every control where the 100 % layout
// scaled puts it, the pots' feel for the same hand movement, the size the host
// is told, the resize it is asked for when the zoom changes while the window
// is open, the user's choice kept for new instances and the first zoom
// proposed from the screen.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/persistent_key_list.h"
#include "config/temp_dir.h"
#include "config/zoom_setting.h"
#include "gui_test_support.h"
#include "guikit/fader.h"
#include "guikit/zoom.h"
#include "host/zoom_vendor_call.h"

using gui_test::EditorInstance;
using guikit::Point;
using guikit::Rect;
using guikit::Zoom;

namespace {

// The stored zoom and GDK_SCALE as found, put back afterwards.
class ZoomStoreGuard {
 public:
  ZoomStoreGuard() { sys::PersistentKeyList(sys::kZoomPath, true).get_string(sys::kZoomName, stored_); }
  ~ZoomStoreGuard() { sys::PersistentKeyList(sys::kZoomPath, true).set_string(sys::kZoomName, stored_); }

 private:
  std::string stored_;
  ScopedEnv scale_{"GDK_SCALE", std::getenv("GDK_SCALE")};
};

class EditorZoom : public EditorInstance {
 protected:
  intptr_t ask_zoom(int percent) {
    return call(effVendorSpecific, plugcore::kSettingsVendorIndex, plugcore::kZoomVendorValue, nullptr,
                static_cast<float>(percent));
  }
  guikit::Size rect_size() {
    ERect* rect = nullptr;
    call(effEditGetRect, 0, 0, &rect);
    return rect == nullptr ? guikit::Size{} : guikit::Size{rect->right - rect->left, rect->bottom - rect->top};
  }
};

}  // namespace

// Each control's position and hit rectangle at 150 and 200 % are its 100 % ones
// scaled (positions to the nearest pixel, halves up; rectangles outward), no
// box is cut by the editor's top or bottom edge, and going back to 100 % gives
// back every pixel.
TEST_F(EditorZoom, EveryControlSitsWhereTheScaledLayoutPutsIt) {
  show_all_bands();
  ASSERT_TRUE(open_editor());
  const std::vector<guikit::ControlInterface*> controls = placed_controls();
  // 12 in the master column, 3 splits, 4 bands of 7, 13 in the preset panel,
  // the program display and the setup button.
  ASSERT_EQ(controls.size(), 12u + 3u + 28u + 13u + 2u);
  std::vector<Point> positions;
  std::vector<Rect> boxes;
  for (guikit::ControlInterface* c : controls) {
    positions.push_back(c->get_position());
    boxes.push_back(c->get_bounding_box());
  }
  for (int percent : {150, 200, 100}) {
    ASSERT_TRUE(gui->set_zoom(percent));
    const Zoom zoom(percent);
    for (size_t i = 0; i < controls.size(); ++i) {
      const Point p = controls[i]->get_position(), expected = zoom.at(positions[i]);
      EXPECT_EQ(gui_test::dims(p), gui_test::dims(expected)) << "control " << i << " at " << percent << " %";
      EXPECT_EQ(controls[i]->get_bounding_box(), zoom.around(boxes[i])) << "control " << i << " at " << percent;
      EXPECT_GE(controls[i]->get_bounding_box().top + p.y, 0) << "control " << i << " at " << percent;
      EXPECT_LE(controls[i]->get_bounding_box().bottom + p.y, zoom.at(BrakmorphGui::kHeight)) << "control " << i;
    }
  }
}

// Every pot, at every zoom, from the same mouse movement in screen pixels: a
// knob turns as far as at 100 % (its drag range is in screen pixels; the Dist
// Type knobs snap to the same detents); a split slider's cap stays under the
// pointer, so it moves by the drag over its zoomed travel.
TEST_F(EditorZoom, PotsFeelTheSameForTheSameHandMovement) {
  show_all_bands();
  ASSERT_TRUE(open_editor());
  std::vector<guikit::PotInterface*> pots;
  for (guikit::ControlInterface* c : placed_controls()) {
    if (auto* pot = dynamic_cast<guikit::PotInterface*>(c)) pots.push_back(pot);
  }
  ASSERT_EQ(pots.size(), 6u + 20u + 1u + 3u);
  constexpr int kDrag = 40;
  std::vector<double> turned_at_100(pots.size(), 0.0);
  for (int percent : guikit::kZoomLevels) {
    ASSERT_TRUE(gui->set_zoom(percent));
    for (size_t i = 0; i < pots.size(); ++i) {
      guikit::PotInterface* pot = pots[i];
      const auto* fader = dynamic_cast<guikit::Fader*>(pot);
      const double before = pot->get_value();
      if (fader != nullptr) {  // the cap's grab area holds the cap and at least 15 x 13 pixels zoomed
        const Rect grab = fader->grab_rect(), cap = fader->cap_rect_at(before);
        EXPECT_TRUE(grab.width() >= Zoom(percent).at(15) && grab.height() >= Zoom(percent).at(13) &&
                    grab.intersect(cap) == cap)
            << "split " << i << " at " << percent << " %";
      }
      // Up (a knob) or left (a split) by the drag, then back.
      for (int direction : {1, -1}) {
        // Where the knob's centre, or the split's cap, is now.
        const Point at = pot->get_position();
        window->mouse_move(at.x + (fader != nullptr ? static_cast<int>(fader->cap_offset_x() + 0.5) : 0), at.y);
        window->button_down();
        ASSERT_EQ(window->core().get_capture_handler(), pot) << "pot " << i << " at " << percent << " %";
        for (int step = 0; step < 4; ++step) {
          const int d = -direction * kDrag / 4;
          window->move_by(fader != nullptr ? d : 0, fader != nullptr ? 0 : d);
          window->advance_ms(30);
        }
        window->advance_ms(300);  // held still: the pot reaches the mouse
        window->button_up();
        window->advance_ms(400);
        const double moved = pot->get_value() - before;
        if (direction == -1) {
          EXPECT_NEAR(moved, 0.0, 1e-9) << "pot " << i << " back where it was at " << percent << " %";
        } else if (fader != nullptr) {
          EXPECT_NEAR(moved, -kDrag / fader->get_travel_length(), 1e-9) << "split " << i << " at " << percent << " %";
        } else if (percent == 100) {
          turned_at_100[i] = moved;
          EXPECT_GT(moved, 0.1) << "knob " << i;
        } else {
          EXPECT_NEAR(moved, turned_at_100[i], 1e-9) << "knob " << i << " at " << percent << " %";
        }
      }
    }
  }
}

// A zoom change while the window is open: the host that can size its window is
// asked to (audioMasterSizeWindow); whatever it answers, the editor's own
// window takes the new size and paints the zoom's skin.
TEST_F(EditorZoom, ChangingTheZoomWhileOpenResizesTheWindowAndAsksTheHost) {
  host.can_size_window = 1;
  ASSERT_TRUE(open_editor());
  window->paint_all();
  EXPECT_TRUE(host.size_requests.empty());
  const int before = window->get_resize_count();

  ASSERT_EQ(ask_zoom(150), 1);
  ASSERT_EQ(host.size_requests.size(), 1u);
  EXPECT_EQ(host.size_requests[0], (std::array<int32_t, 2>{914, 423}));
  EXPECT_EQ(window->get_resize_count(), before + 1);
  EXPECT_EQ(gui_test::dims(window->get_open_size()), (gui_test::Dims{914, 423}));
  EXPECT_EQ(gui_test::dims(rect_size()), (gui_test::Dims{914, 423}));

  // The host refuses; the editor's window follows anyway.
  host.size_window_answer = 0;
  ASSERT_EQ(ask_zoom(200), 1);
  ASSERT_EQ(host.size_requests.size(), 2u);
  EXPECT_EQ(gui_test::dims(window->get_open_size()), (gui_test::Dims{1218, 564}));
  // A host that cannot size its window is not asked.
  host.can_size_window = 0;
  ASSERT_EQ(ask_zoom(100), 1);
  EXPECT_EQ(host.size_requests.size(), 2u);
  ASSERT_EQ(ask_zoom(200), 1);
  EXPECT_EQ(window->get_editor_size().width, 1218);
  // A zoom the editor does not offer is refused and changes nothing.
  EXPECT_EQ(ask_zoom(125), 0);
  EXPECT_EQ(gui->get_zoom(), 200);
  EXPECT_EQ(rect_size().height, 564);

  // The whole window repaints with the 200 % skin: the master column's picture
  // at its zoomed corner, the Tone Freq knob grabbed at its zoomed place.
  window->paint_pending();
  const gui_test::Reference master("bkg_24_master_z200");
  for (Point p : {Point{2, 2}, Point{2, 440}, Point{290, 2}}) {
    EXPECT_EQ(window->pixel(p.x, p.y) & 0xFFFFFF, master.at(p.x, p.y)) << p.x << ", " << p.y;
  }
  window->mouse_move(70, 144);
  window->button_down();
  EXPECT_EQ(window->core().get_capture_handler(), gui->get_bound_control(2));
  window->button_up();
}

// The zoom chosen in the setup menu is the user's: stored at once, shown at
// once, and the size a new instance tells its host. With nothing stored, the
// first size asked for proposes the zoom nearest to the screen's scale and
// stores it; another screen scale then no longer changes it.
TEST_F(EditorZoom, TheUsersZoomIsKeptForNewInstancesAndTheFirstIsProposedFromTheScreen) {
  ZoomStoreGuard guard;
  auto new_instance_size = [] {
    RealInstance other(44100.0f, 256);
    ERect* rect = nullptr;
    other.call(effEditGetRect, 0, 0, &rect);
    return rect == nullptr ? std::array<int, 2>{} : std::array<int, 2>{rect->right, rect->bottom};
  };
  ASSERT_TRUE(open_editor());
  guikit::MenuList& menu = gui->use_web().use_setup().use_zoom_menu();
  ASSERT_EQ(menu.get_child_count(), 3u);
  auto* item_150 = dynamic_cast<guikit::MenuItem*>(menu.get_child(1));
  ASSERT_NE(item_150, nullptr);
  EXPECT_EQ(item_150->get_label(), "150 %");
  window->menu().choose_next(item_150->get_id());
  window->mouse_move(356 + 181 + 28, 229 + 36 + 7);  // the setup button
  window->button_down();
  window->button_up();
  EXPECT_EQ(gui->get_zoom(), 150);
  EXPECT_EQ(sys::read_zoom(), 150);
  // The editor hands the plug-in's MIDI ports to the menu: the host's input follows "None".
  const std::vector<guikit::MenuEntry>& entries = window->menu().get_last_entries();
  auto input = std::find_if(entries.begin(), entries.end(), [](const guikit::MenuEntry& e) { return e.text == "Input device"; });
  ASSERT_GT(entries.end() - input, 3);
  EXPECT_EQ((input + 1)->text + " | " + (input + 2)->text, "None | VST MIDI In interface");
  EXPECT_EQ(window->get_open_size().width, 914);
  call(effEditClose);
  EXPECT_EQ(new_instance_size(), (std::array<int, 2>{914, 423}));

  ASSERT_EQ(sys::PersistentKeyList(sys::kZoomPath, true).set_string(sys::kZoomName, ""), 0);
  setenv("GDK_SCALE", "2", 1);
  EXPECT_EQ(new_instance_size(), (std::array<int, 2>{1218, 564}));
  EXPECT_EQ(sys::read_zoom(), 200);
  setenv("GDK_SCALE", "1", 1);
  EXPECT_EQ(new_instance_size(), (std::array<int, 2>{1218, 564}));
}
