// The selector menu and the name box, bound to controls of the test's own
// (this editor binds neither).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presets/preset_manager_fixture.h"

namespace {

using preset_test::PresetRig;

// Rig with the manager's selector listener attached to the selector button, so clicks on it open
// the program menu.
class SelectorRig : public PresetRig {
 public:
  SelectorRig() { stage.selector_button.push_back_listener(&manager.use_selector_listener()); }
  // Queues the menu item to pick, clicks the selector and returns the entries the menu was last
  // built with. In these tests the default 0 leaves the current program as it is.
  const std::vector<guikit::MenuEntry>& open_menu(int32_t choose_id = 0) {
    stage.window.menu().choose_next(choose_id);
    stage.click(preset_test::kSelectorPoint);
    return stage.window.menu().get_last_entries();
  }
};

// The 1-based number is padded to two characters, so program 0 reads " 1 - name" and program 9
// would read "10 - name".
std::string expected_label(int i, const std::string& name) {
  return std::string(i + 1 < 10 ? " " : "") + std::to_string(i + 1) + " - " + name;
}

TEST(PresetSelectorMenu, ListsEveryProgramUnderTheModeTitleAndTicksTheCurrentOne) {
  SelectorRig rig;
  const std::vector<guikit::MenuEntry> entries = rig.open_menu();
  // One title, one separator and eight program items.
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0].text, "Load preset");
  EXPECT_TRUE(entries[0].grayed);
  EXPECT_EQ(entries[1].kind, guikit::MenuEntry::kSeparator);
  for (int i = 0; i < 8; ++i) {
    const guikit::MenuEntry& e = entries[2 + i];
    EXPECT_EQ(e.kind, guikit::MenuEntry::kItem);
    EXPECT_EQ(e.text, expected_label(i, rig.manager.use_bank().use_program(i).get_name()));
    EXPECT_FALSE(e.checked) << "nothing selected yet";
  }
  EXPECT_EQ(entries[2].text, " 1 - Light distortion");
  rig.open_menu(entries[0].id);  // the title cannot be chosen
  EXPECT_EQ(rig.manager.use_hub().get_current_program(), -1);

  // After pressing 4, only item 4 should be ticked.
  rig.press(4);
  rig.manager.use_bank().use_program(0).set_name("Renamed");
  const std::vector<guikit::MenuEntry> again = rig.open_menu();
  ASSERT_EQ(again.size(), 10u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(again[2 + i].checked, i == 4) << "item " << i;
  EXPECT_EQ(again[2].text, " 1 - Renamed") << "built anew on every press";

  rig.stage.click(preset_test::kSwitchPoint);
  // In store mode the title changes. By now the menu has been shown once per open_menu call, four
  // times in all.
  EXPECT_EQ(rig.open_menu()[0].text, "Store preset");
  EXPECT_EQ(rig.stage.window.menu().get_show_count(), 4);
}

TEST(PresetSelectorMenu, ChoosingInStoreModeStoresAndGoesBackToLoad) {
  SelectorRig rig;
  // Every parameter away from what slot 1 holds, so a parameter the store skips shows.
  const std::vector<float> before = rig.bank_values(1);
  // Values under 0.5 go to 0.9 and the rest to 0.1, so every parameter differs from slot 1's
  // value.
  for (int i = 0; i < preset_test::kParams; ++i) rig.effect->setParameter(rig.effect, i, before[i] < 0.5f ? 0.9f : 0.1f);
  const std::vector<float> sound = rig.params();
  for (int i = 0; i < preset_test::kParams; ++i) EXPECT_NE(sound[i], before[i]) << "parameter " << i;
  rig.stage.click(preset_test::kSwitchPoint);
  const std::vector<guikit::MenuEntry> entries = rig.open_menu();
  // Program items start at index 2, so entry 2 + 1 is program 1.
  rig.open_menu(entries[2 + 1].id);
  EXPECT_EQ(rig.bank_values(1), sound);
  // Storing switches the mode back to load and starts no fade.
  EXPECT_EQ(rig.manager.use_mem_listener().get_mode(), plugcore::PresetMemListener::kLoad);
  EXPECT_FALSE(rig.manager.use_selector_listener().is_fading());
  EXPECT_EQ(rig.manager.use_hub().get_current_program(), 1);
}

TEST(PresetSelectorMenu, ASecondChoiceReplacesTheSelectorsRunningFade) {
  SelectorRig rig;
  // A 50-second fade is long enough that the first fade is still running when the second choice
  // comes.
  rig.set_fade_seconds(50.0);
  const std::vector<guikit::MenuEntry> entries = rig.open_menu();
  rig.open_menu(entries[2 + 2].id);
  rig.stage.window.advance_ms(300);  // the button's flash is over, the fade runs
  // The first fade's timer id and the running-timer count, compared after the second choice.
  const int32_t first = rig.manager.use_selector_listener().get_timer_id();
  const size_t timers = rig.stage.window.get_running_timer_count();
  rig.open_menu(entries[2 + 3].id);
  rig.stage.window.advance_ms(300);
  EXPECT_NE(rig.manager.use_selector_listener().get_timer_id(), first);
  EXPECT_EQ(rig.stage.window.get_running_timer_count(), timers) << "the first fade's timer was cleared";
  EXPECT_EQ(rig.manager.use_hub().get_current_program(), 3);
  // Stops as soon as the fade ends; 600 ticks is only an upper bound.
  for (int k = 0; k < 600 && rig.manager.use_selector_listener().is_fading(); ++k) rig.tick();  // 50 s
  EXPECT_EQ(rig.params(), rig.bank_values(3)) << "the choice fades to its program";
  EXPECT_TRUE(rig.open_menu()[2 + 3].checked);
}

class NameBoxRig : public PresetRig {
 public:
  NameBoxRig() {
    // An editable text box placed at (150, 85) and wired to the manager's name listener.
    stage.add(box, guikit::Point{150, 85}, guikit::Rect{-40, -5, 40, 10});
    box.set_editable(true);
    box.push_back_listener(&manager.use_name_listener());
  }
  // Clicks the box, types the name and ends the edit with stop(true), which commits the text.
  void type_name(const std::string& name) {
    stage.click(guikit::Point{150, 85});
    stage.window.line_editor().type(name);
    stage.window.line_editor().stop(true);
  }
  guikit::TextBox box;
};

TEST(PresetNameBox, RenamesTheCurrentProgramOrElseTheEnginesProgramAndShowsNames) {
  NameBoxRig rig;
  const std::vector<float> sound = rig.params();
  // No program has been chosen yet, so the name goes to the engine's current program and to no
  // bank program.
  rig.type_name("First sound");
  EXPECT_EQ(rig.plugin->use_dsp()->get_program_name(), "First sound");
  EXPECT_EQ(rig.params(), sound) << "the engine keeps its values";
  for (int i = 0; i < 8; ++i) EXPECT_NE(rig.manager.use_bank().use_program(i).get_name(), "First sound");

  rig.set_fade_seconds(0.0);
  // With zero fade, pressing 2 and one tick make program 2 current.
  rig.press(2);
  rig.tick();
  const std::string engine_name = rig.plugin->use_dsp()->get_program_name();
  rig.type_name("Second");
  // Now the name goes to bank program 2, while the engine's program name stays as it was.
  EXPECT_EQ(rig.manager.use_bank().use_program(2).get_name(), "Second");
  EXPECT_EQ(rig.plugin->use_dsp()->get_program_name(), engine_name) << "the sound does not change";
  EXPECT_FALSE(rig.manager.use_name_listener().is_fading());

  // A program button with a name box shows the program's name there.
  rig.number(5).set_name_box(&rig.box);
  rig.press(5);
  EXPECT_EQ(rig.box.get_text(), rig.manager.use_bank().use_program(5).get_name());
}

}  // namespace
