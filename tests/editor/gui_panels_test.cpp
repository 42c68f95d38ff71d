// The editor surface rendered off screen: panel pictures where the layout puts
// them, band pages that give way to their tip pages, and the preset and web panels.
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "config/system_ui.h"
#include "config/temp_dir.h"
#include "editor/gui_presets.h"
#include "gui_test_support.h"
#include "guikit/zoom.h"
#include "guikit/memory_rendering_buffer.h"
#include "guikit/pic_data_factory.h"
#include "presets/preset_manager_fixture.h"
#include "skin/skin_anchors.h"

using gui_test::EditorInstance;

namespace {

// A skin picture drawn on its own, its top-left corner at (0, 0).
class Reference {
 public:
  explicit Reference(const char* name)
      : pic_(guikit::PicDataFactory::instance().create_picture(name)),
        buffer_(pic_ ? pic_->get_width() : 1, pic_ ? pic_->get_height() : 1, 0) {
    if (pic_) pic_->draw(guikit::view_for_position(0, 0, {buffer_.get_width(), buffer_.get_height()}), buffer_,
                         guikit::Rect{0, 0, pic_->get_width(), pic_->get_height()});
  }
  bool valid() const { return pic_ != nullptr; }
  uint32_t at(int x, int y) const { return buffer_.pixel(x, y) & 0x00FFFFFFu; }

 private:
  std::unique_ptr<guikit::PicDataInterface> pic_;
  guikit::MemoryRenderingBuffer buffer_;
};

}  // namespace

TEST_F(EditorInstance, EveryPanelPictureLandsAtItsPlace) {
  ASSERT_TRUE(open_editor());
  for (int k = 0; k < 3; ++k) effect->setParameter(effect, 9 + k, 0.25f * (k + 1));  // every band in use
  window->paint_all();
  for (const SkinBackground& b : kSkinBackgrounds) {
    if (std::string(b.name).find("tip") != std::string::npos) continue;
    Reference pic(b.name);
    ASSERT_TRUE(pic.valid()) << b.name;
    // Corners no control covers.
    for (const guikit::Point p : {guikit::Point{1, 1}, guikit::Point{b.width - 2, b.height - 2}}) {
      EXPECT_EQ(window->pixel(b.left + p.x, b.top + p.y) & 0x00FFFFFFu, pic.at(p.x, p.y))
          << b.name << " at (" << p.x << ", " << p.y << ")";
    }
  }
  // A knob covers its panel: Tone Freq's centre is not the bare background.
  Reference master("bkg_24_master");
  EXPECT_NE(window->pixel(35, 72) & 0x00FFFFFFu, master.at(35, 72));
}

TEST_F(EditorInstance, SplitAtItsMaximumHidesTheBandsBehindIt) {
  ASSERT_TRUE(open_editor());
  effect->setParameter(effect, 9, 0.2f);
  effect->setParameter(effect, 11, 0.9f);
  effect->setParameter(effect, 10, 1.0f);  // bands 3 and 4 (indices 2 and 3) are off
  EXPECT_TRUE(gui->use_master().is_band_shown(1));
  EXPECT_FALSE(gui->use_master().is_band_shown(2));
  EXPECT_FALSE(gui->use_master().is_band_shown(3));
  EXPECT_EQ(gui->use_trees().band_group(1).get_control_count(), 7u);
  EXPECT_EQ(gui->use_trees().band_group(2).get_control_count(), 0u);
  EXPECT_EQ(gui->use_trees().band_group(3).get_control_count(), 0u);

  window->paint_all();
  Reference tip2("bkg_24_tip2pc"), tip3("bkg_24_tip3"), band3("bkg_24_band3");
  // Where band 3's Character knob and band 4's Volume knob were, the tip pages show.
  EXPECT_EQ(window->pixel(405, 136) & 0x00FFFFFFu, tip2.at(405 - 376, 136 - 36));
  EXPECT_EQ(window->pixel(572, 82) & 0x00FFFFFFu, tip3.at(572 - 490, 82 - 36));
  // A click there reaches no control.
  window->mouse_move(405, 136);
  window->button_down();
  EXPECT_FALSE(window->has_capture());
  window->button_up();

  effect->setParameter(effect, 10, 0.5f);
  EXPECT_TRUE(gui->use_master().is_band_shown(2));
  EXPECT_TRUE(gui->use_master().is_band_shown(3)) << "split 2 is below its maximum";
  window->paint_all();
  EXPECT_EQ(window->pixel(376 + 1, 36 + 1) & 0x00FFFFFFu, band3.at(1, 1));
  EXPECT_NE(window->pixel(405, 136) & 0x00FFFFFFu, band3.at(405 - 376, 136 - 36)) << "the knob is back";
  EXPECT_EQ(gui->use_trees().band_group(2).get_control_count(), 7u);
  EXPECT_TRUE(host.automations.empty());
}

// No control the user can reach is cut by the editor's top or bottom edge: each
// box lies within the 282 rows. (Across, the split sliders' boxes reach past
// the last column, beyond the end of their caps' travel.)
TEST_F(EditorInstance, EveryPlacedControlLiesWithinTheEditorsRows) {
  EditorTrees& t = gui->use_trees();
  guikit::CtrlGroupItem* groups[] = {&t.master_group(), &t.top_group(),     &t.band_group(0), &t.band_group(1),
                                     &t.band_group(2),  &t.band_group(3),   &t.edit_group(),  &t.presets_group(),
                                     &t.info_group()};
  int seen = 0;
  for (guikit::CtrlGroupItem* group : groups) {
    for (size_t i = 0; i < group->get_control_count(); ++i) {
      const guikit::ControlInterface* c = group->get_control(i);
      const guikit::Point p = c->get_position();
      EXPECT_GE(c->get_bounding_box().top + p.y, 0) << "control at (" << p.x << ", " << p.y << ")";
      EXPECT_LE(c->get_bounding_box().bottom + p.y, BrakmorphGui::kHeight)
          << "control at (" << p.x << ", " << p.y << ")";
      ++seen;
    }
  }
  EXPECT_GT(seen, 50);
}

// The fade-time knob's dot rides 8 pixels (100 %) from the knob's centre at
// every position and zoom: the centroid of what it paints lies on that circle.
TEST_F(EditorInstance, FadeTimeKnobDotRidesOnItsCircleAtEveryZoom) {
  ASSERT_TRUE(open_editor());
  guikit::Knob& knob = gui->use_presets().fade_knob();
  const double pi = std::acos(-1.0);
  for (int percent : guikit::kZoomLevels) {
    ASSERT_TRUE(gui->set_zoom(percent));
    const guikit::Zoom zoom(percent);
    const guikit::Point p = knob.get_position();
    ASSERT_EQ(p.x, zoom.at(117 + 153));
    ASSERT_EQ(p.y, zoom.at(229 + 31));
    // The knob picture's centre, as pixel indices.
    const SkinPictureGeometry& picture = kSkinSmallKnob[zoom.index()];
    const double cx = p.x + picture.anchor_x + picture.pivot_x - 0.5;
    const double cy = p.y + picture.anchor_y + picture.pivot_y - 0.5;
    const int size = zoom.at(40), half = size / 2;
    const double radius = zoom.length(8), near = zoom.length(4);
    auto grab = [&](double v) {
      knob.set_value(v, 1);
      window->paint_all();
      std::vector<uint32_t> pixels;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) pixels.push_back(window->pixel(p.x - half + x, p.y - half + y));
      }
      return pixels;
    };
    for (double v : {0.0, 0.15, 0.4, 0.5, 0.8, 1.0}) {
      const std::vector<uint32_t> here = grab(v);
      const std::vector<uint32_t> away = grab(v < 0.5 ? v + 0.5 : v - 0.5);
      const double a = 2 * pi * (0.625 - 0.75 * v);
      const double want_x = cx + radius * std::cos(a), want_y = cy - radius * std::sin(a);
      // What changed near where the dot belongs, weighted by how much.
      double sum = 0.0, sx = 0.0, sy = 0.0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const double ex = p.x - half + x, ey = p.y - half + y;
          if (std::hypot(ex - want_x, ey - want_y) > near) continue;
          const size_t i = static_cast<size_t>(y * size + x);
          double w = 0.0;
          for (int c = 0; c < 3; ++c) {
            w += std::abs(int((here[i] >> (8 * c)) & 0xFF) - int((away[i] >> (8 * c)) & 0xFF));
          }
          sum += w;
          sx += w * ex;
          sy += w * ey;
        }
      }
      ASSERT_GT(sum, 100.0) << "no dot near (" << want_x << ", " << want_y << ") at " << v << ", " << percent << " %";
      EXPECT_NEAR(sx / sum, want_x, zoom.length(1.0)) << "position " << v << " at " << percent << " %";
      EXPECT_NEAR(sy / sum, want_y, zoom.length(1.0)) << "position " << v << " at " << percent << " %";
    }
  }
}

// The bank dialog opens in the user's preset folder, which the editor made:
// under $XDG_DATA_HOME, or ~/.local/share when that is not set.
TEST(EditorPresetFolder, TheFirstBankDialogOpensInAFolderThatExists) {
  TempDir home;
  const char* old_home = std::getenv("HOME");
  const char* old_data = std::getenv("XDG_DATA_HOME");
  const std::string saved_home = old_home ? old_home : "", saved_data = old_data ? old_data : "";
  struct Case {
    const char* data_home;  // null: unset
    std::string expected;
  };
  const Case cases[] = {{"/xdg/data", home.path() + "/xdg/data/Velmora/Brakmorph VST2"},
                        {nullptr, home.path() + "/.local/share/Velmora/Brakmorph VST2"}};
  for (const Case& c : cases) {
    setenv("HOME", home.path().c_str(), 1);
    if (c.data_home) {
      setenv("XDG_DATA_HOME", (home.path() + c.data_home).c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    preset_test::ScriptedUi ui;
    ui.cancel();
    sys::set_system_ui(&ui);
    guikit::set_window_factory(&gui_test::offscreen_editor_window);
    MockHost host;
    AEffect* effect = plugcore::create_instance(&MockHost::callback);
    ASSERT_NE(effect, nullptr);
    open_and_resume(effect, 44100.0f, 256);
    int parent = 0;
    EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, &parent, 0.0f), 1);
    guikit::OffscreenWindow* window = gui_test::last_window();
    window->mouse_move(117 + 184, 229 + 22);  // the bank-load button
    window->button_down();
    window->button_up();
    close_instance(effect);
    guikit::set_window_factory(nullptr);
    sys::set_system_ui(nullptr);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Load preset bank");
    EXPECT_EQ(ui.dialogs[0].directory, c.expected);
    struct stat info {};
    EXPECT_TRUE(::stat(c.expected.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) << c.expected;
  }
  setenv("HOME", saved_home.c_str(), 1);
  if (old_data) {
    setenv("XDG_DATA_HOME", saved_data.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(EditorInstance, FadeTimeDisplayShowsOneSecondAfterOpening) {
  ASSERT_TRUE(open_editor());
  EXPECT_EQ(gui->use_presets().fade_display().get_text(), "1");
  window->paint_all();
  // The digit is drawn in the display's box (editor x 228..252, y 257..272).
  Reference panel("bkg_24_presets");
  int drawn = 0;
  for (int y = 257; y < 272; ++y) {
    for (int x = 228; x < 252; ++x) drawn += (window->pixel(x, y) & 0x00FFFFFFu) != panel.at(x - 117, y - 229);
  }
  EXPECT_GT(drawn, 5);
}

TEST_F(EditorInstance, ProgramButtonsFormTwoRowsOfFourAndFlashWhenPressed) {
  ASSERT_TRUE(open_editor());
  for (int i = 0; i < 8; ++i) {
    const guikit::Point p = gui->use_presets().button(i).get_position();
    EXPECT_EQ(p.x, 117 + 14 + 16 * (i % 4)) << i;
    EXPECT_EQ(p.y, 229 + 16 + 16 * (i / 4)) << i;
  }
  EXPECT_EQ(gui->use_presets().get_nbr_buttons(), 10);
  guikit::PushButton& sixth = gui->use_presets().button(5);
  window->mouse_move(117 + 14 + 16 + 6, 229 + 32 + 6);
  window->button_down();
  window->button_up();
  window->advance_ms(300);
  EXPECT_GT(sixth.get_flash_position(), 0.3) << "the 1 s flash is under way";
  EXPECT_EQ(gui->use_presets().button(4).get_flash_position(), 0.0);
  window->advance_ms(1200);
  EXPECT_EQ(sixth.get_flash_position(), 0.0);
}

// The program last chosen, by the host or by a button, shows as "number  name"
// (numbered from 1 like the buttons, the host's name for it) and lights its button.
TEST_F(EditorInstance, TheCurrentProgramShowsItsNumberAndNameAndLightsItsButton) {
  ASSERT_TRUE(open_editor());
  GuiPresets& presets = gui->use_presets();
  auto expect_shown = [&](int program, const std::string& what) {
    int lit = -1, count = 0;
    for (int i = 0; i < 8; ++i) {
      if (presets.button(i).is_lit()) lit = i, ++count;
    }
    EXPECT_EQ(count, 1) << what;
    EXPECT_EQ(lit, program) << what;
    EXPECT_EQ(presets.program_display().get_text(),
              std::to_string(program + 1) + "  " + param_text(effect, effGetProgramName, 0))
        << what;
  };
  expect_shown(0, "a fresh instance");
  call(effSetProgram, 0, 5);
  expect_shown(5, "the host's choice");
  std::thread other([&] { call(effSetProgram, 0, 6); });  // a host thread of its own
  other.join();
  window->advance_ms(40);
  expect_shown(6, "chosen on another thread, shown on the editor's timer");
  const guikit::Point third = presets.button(2).get_position();
  window->click_at(third.x + 6, third.y + 6);
  window->button_up();
  window->advance_ms(1200);  // the cross-fade to the editor's program 3 ends
  EXPECT_EQ(call(effGetProgram), 6) << "the editor's program goes into the host's current one";
  expect_shown(2, "the button pressed last");
  char name[] = "Renamed";
  call(effSetProgramName, 0, 0, name);
  window->advance_ms(40);
  EXPECT_EQ(presets.program_display().get_text(), "3  Renamed");
  window->paint_all();
  int inked = 0;
  const SkinBox& display = kSkinOverlay[0].program_display;
  for (int y = display.top; y < display.bottom; ++y) {
    for (int x = display.left; x < display.right; ++x) {
      const uint32_t p = window->pixel(x, y);
      bool near = true;  // fully covered glyph pixels come within a step of the text colour
      for (int shift : {0, 8, 16}) {
        near = near && std::abs(int((p >> shift) & 255) - int((kSkinProgramText >> shift) & 255)) <= 2;
      }
      inked += near;
    }
  }
  EXPECT_GT(inked, 40) << "the text is drawn in the display's colour";
}

TEST(EditorPresetPanel, ProgramButtonFramesEaseThroughTheButtonsOwnPictures) {
  // Frame k of button i shows picture round(4 x 4u / (3u + 1)), u = k / 11, of "pb_<11+i>_*".
  struct Case {
    int button, frame;
    const char* picture;
  };
  const Case cases[] = {{0, 0, "pb_11_0"}, {0, 11, "pb_11_4"}, {2, 1, "pb_13_1"}, {3, 5, "pb_14_3"},
                        {7, 11, "pb_18_4"}, {7, 0, "pb_18_0"},  {5, 3, "pb_16_2"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SkinPictures::name_at(GuiPresets::program_frame_index(c.button, c.frame)), c.picture)
        << "button " << c.button << " frame " << c.frame;
  }
}

// The editor hands the plug-in's MIDI port choice to the setup menu, so its
// device submenus list the host's ports after "None".
TEST_F(EditorInstance, SetupMenuListsThePluginsMidiPorts) {
  ASSERT_TRUE(open_editor());
  window->menu().choose_next(0);
  window->mouse_move(356 + 181 + 20, 229 + 36 + 7);
  window->button_down();
  window->button_up();
  const std::vector<guikit::MenuEntry>& entries = window->menu().get_last_entries();
  std::vector<std::string> inputs;
  bool in_inputs = false;
  for (const guikit::MenuEntry& entry : entries) {
    if (entry.kind == guikit::MenuEntry::kSubMenuBegin) in_inputs = entry.text == "Input device";
    else if (entry.kind == guikit::MenuEntry::kSubMenuEnd) in_inputs = false;
    else if (in_inputs && entry.kind == guikit::MenuEntry::kItem) inputs.push_back(entry.text);
  }
  ASSERT_GE(inputs.size(), 2u) << "None and at least the host's own input";
  EXPECT_EQ(inputs[0], "None");
  EXPECT_EQ(inputs[1], "VST MIDI In interface");
}
