// The editor at 100, 150 and 200 %: every control where the 100 % layout
// scaled puts it, the pots' feel for the same hand movement, the size the host
// is told, the resize it is asked for when the zoom changes while the window
// is open, the user's choice kept for new instances and the first zoom
// proposed from the screen.
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/persistent_key_list.h"
#include "config/temp_dir.h"
#include "config/zoom_setting.h"
#include "gui_test_support.h"
#include "guikit/fader.h"
#include "guikit/knob.h"
#include "guikit/memory_rendering_buffer.h"
#include "guikit/pic_data_factory.h"
#include "guikit/zoom.h"
#include "host/zoom_vendor_call.h"
#include "skin/skin_anchors.h"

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

// The bounding box of a text's pixels in a rectangle: on the editor's dark
// plates and windows, those at least half as green as the text's colour.
Rect ink_box(guikit::OffscreenWindow& window, const Rect& r, uint32_t rgb) {
  Rect box{r.right, r.bottom, r.left, r.top};
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (((window.pixel(x, y) >> 8) & 255) * 2 < ((rgb >> 8) & 255)) continue;
      box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

// Every edge near the 100 % rectangle's edge scaled: within a few pixels, and
// a sixteenth of the width more, as a text's width is its glyphs' rounded
// widths added up, which the fonts of the zooms round apart.
void expect_scaled(const Rect& r, const Rect& at_100, const Zoom& zoom, const std::string& what) {
  const Rect e = zoom.at(at_100);
  const int slack = zoom.at(3) + e.width() / 16;
  EXPECT_TRUE(std::abs(r.left - e.left) <= slack && std::abs(r.top - e.top) <= slack &&
              std::abs(r.right - e.right) <= slack && std::abs(r.bottom - e.bottom) <= slack)
      << what << " at " << zoom.percent() << " %: " << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
      << " instead of about " << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom;
}

Rect box_of(const guikit::ControlInterface& control) {
  const Rect& b = control.get_bounding_box();
  const Point p = control.get_position();
  return Rect{b.left + p.x, b.top + p.y, b.right + p.x, b.bottom + p.y};
}

bool overlap(const Rect& a, const Rect& b) { return !a.intersect(b).empty(); }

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
      EXPECT_EQ(p.x, expected.x) << "control " << i << " at " << percent << " %";
      EXPECT_EQ(p.y, expected.y) << "control " << i << " at " << percent << " %";
      EXPECT_EQ(controls[i]->get_bounding_box(), zoom.around(boxes[i])) << "control " << i << " at " << percent;
      EXPECT_GE(controls[i]->get_bounding_box().top + p.y, 0) << "control " << i << " at " << percent;
      EXPECT_LE(controls[i]->get_bounding_box().bottom + p.y, zoom.at(BrakmorphGui::kHeight)) << "control " << i;
    }
  }
}

// What the editor draws over the skin scales with its controls: the readout
// over a knob, a switch and a split slider, a split slider's frequency label
// and the program display lie where the 100 % ones scaled lie, their text's
// ink too (the zoom's font), and the readout keeps off the control being set.
// A split cap's grab area holds the cap and at least 15 x 13 pixels zoomed,
// each of them reaching its slider. The line editor a Ctrl+click opens lies
// over the zoomed readout, and the window's menus and line editor are given
// the zoom's font and scale.
TEST_F(EditorZoom, TheReadoutLabelsProgramDisplayAndGrabAreasScaleWithTheControls) {
  show_all_bands();
  ASSERT_TRUE(open_editor());
  enum Kind { kReadout, kLabel, kProgram };
  struct Case {
    const char* what;
    Kind kind;
    int index;
  };
  const Case cases[] = {{"Dist Amnt's readout", kReadout, 14},
                        {"Solo's readout", kReadout, 17},
                        {"a split's readout", kReadout, 10},
                        {"a split's label", kLabel, 11},
                        {"the program display", kProgram, -1}};
  std::vector<Rect> plates_100, inks_100;
  Rect edit_100;
  int glyph_rows_100 = 0;
  for (int percent : {100, 150, 200}) {
    ASSERT_TRUE(gui->set_zoom(percent));
    const Zoom zoom(percent);
    size_t i = 0;
    for (const Case& c : cases) {
      Rect plate;
      uint32_t ink = kSkinProgramText;
      if (c.kind == kReadout) {
        hover(c.index);
        ASSERT_EQ(gui->use_overlay().get_readout_index(), c.index) << c.what << " at " << percent;
        plate = gui->use_overlay().get_readout_rect();
        ink = kSkinReadoutValue;
        guikit::ControlInterface* control = gui->get_bound_control(c.index);
        Rect held = box_of(*control);
        if (auto* fader = dynamic_cast<guikit::Fader*>(control)) held = fader->cap_rect_at(fader->get_value());
        if (dynamic_cast<guikit::Knob*>(control) != nullptr) {
          const SkinPictureGeometry& back = kSkinKnobBack[zoom.index()];
          const Point p = control->get_position();
          held = Rect{p.x + back.anchor_x, p.y + back.anchor_y, p.x + back.anchor_x + back.width,
                      p.y + back.anchor_y + back.height};
        }
        EXPECT_FALSE(overlap(plate, held)) << c.what << " covers its control at " << percent;
      } else if (c.kind == kLabel) {
        rest();
        plate = gui->use_overlay().get_label_rect(c.index);
        ink = kSkinSplitLabelText;
      } else {
        plate = box_of(gui->use_presets().program_display());
      }
      window->paint_all();
      const Rect text = ink_box(*window, plate, ink);
      ASSERT_FALSE(text.empty()) << c.what << " at " << percent;
      if (percent == 100) {
        plates_100.push_back(plate);
        inks_100.push_back(text);
      } else {
        expect_scaled(plate, plates_100[i], zoom, c.what);
        expect_scaled(text, inks_100[i], zoom, std::string(c.what) + "'s text");
      }
      ++i;
    }
    for (int k = 0; k < 3; ++k) {
      auto& fader = dynamic_cast<guikit::Fader&>(*gui->get_bound_control(9 + k));
      const Rect grab = fader.grab_rect(), cap = fader.cap_rect_at(fader.get_value());
      EXPECT_GE(grab.width(), zoom.at(15)) << "split " << k << " at " << percent;
      EXPECT_GE(grab.height(), zoom.at(13)) << "split " << k << " at " << percent;
      EXPECT_EQ(grab.intersect(cap), cap) << "split " << k << " at " << percent;
      int reached = 0;
      for (int y = grab.top; y < grab.bottom; ++y) {
        for (int x = grab.left; x < grab.right; ++x) {
          reached += gui->use_trees().control_root().find_control_at(Point{x, y}) == &fader;
        }
      }
      EXPECT_EQ(reached, grab.width() * grab.height()) << "split " << k << " at " << percent;
    }
    hover(2);
    window->button_down(guikit::kButtonLeft, guikit::kModControl);
    window->button_up();
    ASSERT_TRUE(window->line_editor().is_active()) << percent;
    const Rect edit = window->line_editor().get_rect();
    EXPECT_FALSE(overlap(edit, box_of(*gui->get_bound_control(2)))) << percent;
    window->line_editor().stop(false);
    const guikit::UiStyle& style = window->get_ui_style();
    ASSERT_NE(style.font, nullptr);
    EXPECT_EQ(style.scale, percent);
    if (percent == 100) {
      edit_100 = edit;
      glyph_rows_100 = style.font->get_glyph_height();
    } else {
      expect_scaled(edit, edit_100, zoom, "the line editor");
      EXPECT_EQ(style.font->get_glyph_height(), zoom.at(glyph_rows_100)) << "the menus' font at " << percent;
    }
    rest();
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

// effEditGetRect answers the zoomed size; a zoom the editor does not offer is
// refused and changes nothing.
TEST_F(EditorZoom, TheHostIsToldTheZoomedSize) {
  struct Case {
    int percent;
    intptr_t answer;
    guikit::Size size;
  };
  const Case cases[] = {{150, 1, {914, 423}}, {200, 1, {1218, 564}}, {125, 0, {1218, 564}}, {100, 1, {609, 282}}};
  for (const Case& c : cases) {
    EXPECT_EQ(ask_zoom(c.percent), c.answer) << c.percent;
    const guikit::Size size = rect_size();
    EXPECT_EQ(size.width, c.size.width) << c.percent;
    EXPECT_EQ(size.height, c.size.height) << c.percent;
    EXPECT_EQ(gui->get_zoom(), c.answer == 1 ? c.percent : 200);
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
  EXPECT_EQ(window->get_open_size().width, 914);
  EXPECT_EQ(window->get_open_size().height, 423);
  EXPECT_EQ(rect_size().width, 914);

  // The host refuses; the editor's window follows anyway.
  host.size_window_answer = 0;
  ASSERT_EQ(ask_zoom(200), 1);
  ASSERT_EQ(host.size_requests.size(), 2u);
  EXPECT_EQ(window->get_open_size().width, 1218);
  EXPECT_EQ(window->get_open_size().height, 564);
  // A host that cannot size its window is not asked.
  host.can_size_window = 0;
  ASSERT_EQ(ask_zoom(100), 1);
  EXPECT_EQ(host.size_requests.size(), 2u);
  ASSERT_EQ(ask_zoom(200), 1);
  EXPECT_EQ(window->get_editor_size().width, 1218);

  // The whole window repaints with the 200 % skin: the master column's picture
  // at its zoomed corner, the Tone Freq knob grabbed at its zoomed place.
  window->paint_pending();
  auto master = guikit::PicDataFactory::instance().create_picture("bkg_24_master_z200");
  ASSERT_NE(master, nullptr);
  guikit::MemoryRenderingBuffer reference(master->get_width(), master->get_height());
  master->draw(guikit::view_for_position(0, 0, {master->get_width(), master->get_height()}), reference,
               Rect{0, 0, master->get_width(), master->get_height()});
  for (Point p : {Point{2, 2}, Point{2, 440}, Point{290, 2}}) {
    EXPECT_EQ(window->pixel(p.x, p.y) & 0xFFFFFF, reference.pixel(p.x, p.y) & 0xFFFFFF) << p.x << ", " << p.y;
  }
  window->mouse_move(70, 144);
  window->button_down();
  EXPECT_EQ(window->core().get_capture_handler(), gui->get_bound_control(2));
  window->button_up();
}

// The zoom chosen in the setup menu is the user's: stored at once, shown at
// once, and the size a new instance tells its host.
TEST_F(EditorZoom, TheMenuChoiceIsKeptForNewInstances) {
  ZoomStoreGuard guard;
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
  EXPECT_EQ(window->get_open_size().width, 914);
  call(effEditClose);

  AEffect* other = plugcore::create_instance(&MockHost::callback);
  ASSERT_NE(other, nullptr);
  open_and_resume(other, 44100.0f, 256);
  ERect* rect = nullptr;
  dispatch(other, effEditGetRect, 0, 0, &rect);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 914);
  EXPECT_EQ(rect->bottom, 423);
  close_instance(other);
}

// Nothing stored: the first size asked for proposes the zoom nearest to the
// screen's scale and stores it.
TEST_F(EditorZoom, TheFirstZoomIsProposedFromTheScreenAndKept) {
  ZoomStoreGuard guard;
  ASSERT_EQ(sys::PersistentKeyList(sys::kZoomPath, true).set_string(sys::kZoomName, ""), 0);
  setenv("GDK_SCALE", "2", 1);
  AEffect* fresh = plugcore::create_instance(&MockHost::callback);
  ASSERT_NE(fresh, nullptr);
  open_and_resume(fresh, 44100.0f, 256);
  ERect* rect = nullptr;
  dispatch(fresh, effEditGetRect, 0, 0, &rect);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 1218);
  EXPECT_EQ(rect->bottom, 564);
  EXPECT_EQ(sys::read_zoom(), 200);
  close_instance(fresh);
  // Kept: another screen scale no longer changes it.
  setenv("GDK_SCALE", "1", 1);
  fresh = plugcore::create_instance(&MockHost::callback);
  open_and_resume(fresh, 44100.0f, 256);
  dispatch(fresh, effEditGetRect, 0, 0, &rect);
  EXPECT_EQ(rect->right, 1218);
  close_instance(fresh);
}
