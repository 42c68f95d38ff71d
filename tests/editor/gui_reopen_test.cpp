// Closing and reopening the editor, as hosts do all the time: the preset bank,
// the Load/Store mode and the fade time stay with the editor object, and no
// listener or timer is added by an opening, however many there are.
#include <map>
#include <vector>

#include "gui_test_support.h"

using gui_test::EditorInstance;

namespace {

// Editor pixels of the preset panel's controls.
constexpr guikit::Point kModeSwitch{117 + 93, 229 + 22};
constexpr guikit::Point kFadeDisplay{117 + 135 - 10, 229 + 28 + 7};
guikit::Point program_button(int i) { return {117 + (i % 4) * 16 + 14 + 6, 229 + (i / 4 + 1) * 16 + 6}; }

class ReopenedEditor : public EditorInstance {
 protected:
  void click(guikit::Point p) {
    window->click_at(p.x, p.y);
    window->button_up();
    window->advance_ms(50);
  }
  // Every placed control, with the number of listeners it has.
  std::map<const guikit::ControlInterface*, size_t> listener_counts() {
    EditorTrees& t = gui->use_trees();
    guikit::CtrlGroupItem* groups[] = {&t.master_group(), &t.top_group(),   &t.band_group(0),
                                       &t.band_group(1),  &t.band_group(2), &t.band_group(3),
                                       &t.edit_group(),   &t.presets_group(), &t.info_group()};
    std::map<const guikit::ControlInterface*, size_t> counts;
    for (guikit::CtrlGroupItem* group : groups) {
      for (size_t i = 0; i < group->get_control_count(); ++i) {
        counts[group->get_control(i)] = group->get_control(i)->get_listener_count();
      }
    }
    return counts;
  }
};

TEST_F(ReopenedEditor, KeepsThePresetStateAndAddsNoListenerOrTimer) {
  ASSERT_TRUE(open_editor());
  // The user's own state: a sound stored in program 5, a 0 s fade, Store mode.
  for (int i : {2, 13, 30}) effect->setParameter(effect, i, 0.125f * (i % 7));
  std::vector<float> stored;
  for (int i = 0; i < 40; ++i) stored.push_back(norm(i));
  click(kModeSwitch);
  click(program_button(5));
  click(kFadeDisplay);
  window->line_editor().type("0");
  window->line_editor().stop(true);
  click(kModeSwitch);
  ASSERT_GE(gui->use_presets().mode_switch().get_value(), 0.5);
  ASSERT_EQ(gui->use_presets().fade_display().get_text(), "0");
  const std::map<const guikit::ControlInterface*, size_t> listeners = listener_counts();
  call(effEditClose);
  const size_t timers = window->get_running_timer_count();

  for (int cycle = 0; cycle < 100; ++cycle) {
    ASSERT_TRUE(open_editor());
    window->advance_ms(20);
    call(effEditClose);
  }
  EXPECT_EQ(listener_counts(), listeners);
  EXPECT_EQ(window->get_running_timer_count(), timers);
  ASSERT_TRUE(open_editor());
  EXPECT_EQ(gui->use_presets().fade_display().get_text(), "0");
  const plugcore::ProgramSlot& five = gui->use_presets().use_manager().use_bank().use_program(5);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(five.get_value(i), stored[i]) << i;

  // Still in Store mode: the press stores and starts no fade; then it loads at once.
  host.automations.clear();
  click(program_button(1));
  window->advance_ms(300);
  EXPECT_TRUE(host.automations.empty());
  EXPECT_LT(gui->use_presets().mode_switch().get_value(), 0.5);
  for (int i : {2, 13, 30}) effect->setParameter(effect, i, 0.9f);
  window->advance_ms(600);
  click(program_button(5));
  window->advance_ms(100);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(norm(i), stored[i]) << i;
}

}  // namespace
