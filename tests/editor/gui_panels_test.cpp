// The editor's panels off screen: band pages that give way to their tip pages,
// the preset panel (folder, buttons, program display).
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "config/system_ui.h"
#include "config/temp_dir.h"
#include "editor/gui_presets.h"
#include "gui_test_support.h"
#include "presets/preset_manager_fixture.h"
#include "skin/skin_anchors.h"

using gui_test::EditorInstance;

TEST_F(EditorInstance, SplitAtItsMaximumHidesTheBandsBehindIt) {
  ASSERT_TRUE(open_editor());
  effect->setParameter(effect, 9, 0.2f);
  effect->setParameter(effect, 11, 0.9f);
  effect->setParameter(effect, 10, 1.0f);  // bands 3 and 4 (indices 2 and 3) are off
  for (int b = 1; b < 4; ++b) {
    EXPECT_EQ(gui->use_master().is_band_shown(b), b == 1) << "band " << b;
    EXPECT_EQ(gui->use_trees().band_group(b).get_control_count(), b == 1 ? 7u : 0u) << "band " << b;
  }

  window->paint_all();
  gui_test::Reference tip2("bkg_24_tip2pc"), tip3("bkg_24_tip3"), band3("bkg_24_band3");
  // Where band 3's Character knob and band 4's Volume knob were, the tip pages
  // show.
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

// The bank dialog opens in the user's preset folder, which the editor made:
// under $XDG_DATA_HOME, or ~/.local/share when that is not set.
TEST(EditorPresetFolder, TheFirstBankDialogOpensInAFolderThatExists) {
  TempDir home;
  const std::string xdg = home.path() + "/xdg/data";
  const struct {
    const char* data_home;  // null: unset
    std::string expected;
  } cases[] = {{xdg.c_str(), xdg + "/Velmora/Brakmorph VST2"},
               {nullptr, home.path() + "/.local/share/Velmora/Brakmorph VST2"}};
  for (const auto& c : cases) {
    ScopedEnv home_env("HOME", home.path().c_str()), data_env("XDG_DATA_HOME", c.data_home);
    preset_test::ScriptedUi ui;
    ui.cancel();
    sys::set_system_ui(&ui);
    guikit::set_window_factory(&gui_test::offscreen_editor_window);
    {
      MockHost host;
      RealInstance instance(44100.0f, 256);
      int parent = 0;
      EXPECT_EQ(instance.call(effEditOpen, 0, 0, &parent), 1);
      gui_test::last_window()->click_at(117 + 184, 229 + 22);  // the bank-load button
      gui_test::last_window()->button_up();
    }
    guikit::set_window_factory(nullptr);
    sys::set_system_ui(nullptr);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Load preset bank");
    EXPECT_EQ(ui.dialogs[0].directory, c.expected);
    struct stat info {};
    EXPECT_TRUE(::stat(c.expected.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) << c.expected;
  }
}

TEST_F(EditorInstance, ProgramButtonsFlashWhenPressed) {
  ASSERT_TRUE(open_editor());
  EXPECT_EQ(gui->use_presets().fade_display().get_text(), "1") << "the fade time starts at 1 s";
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
// (numbered from 1 like the buttons, the host's name for it) and lights its
// button.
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
}

TEST(EditorPresetPanel, ProgramButtonFramesEaseThroughTheButtonsOwnPictures) {
  // Frame k of button i shows picture round(4 x 4u / (3u + 1)), u = k / 11, of
  // "pb_<11+i>_*".
  struct Case {
    int button, frame;
    const char* picture;
  };
  const Case cases[] = {{0, 0, "pb_11_0"},  {0, 11, "pb_11_4"}, {2, 1, "pb_13_1"}, {3, 5, "pb_14_3"},
                        {7, 11, "pb_18_4"}, {7, 0, "pb_18_0"},  {5, 3, "pb_16_2"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SkinPictures::name_at(GuiPresets::program_frame_index(c.button, c.frame)), c.picture)
        << "button " << c.button << " frame " << c.frame;
  }
}
