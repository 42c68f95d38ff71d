// The editor's life in a host: opened, used, closed and opened again many
// times. The preset panel's state (the editor bank with stored programs and a
// loaded bank file, the fade time, the Load/Store mode) outlives the window,
// every press acts exactly once however often the window was opened, the band
// meters follow the signal after every opening, and a hundred openings leave
// the heap as they found it.
#include <string>
#include <vector>

#include "config/system_services.h"
#include "editor_journey_support.h"
#include "presets/bank_file.h"

namespace {

using namespace editor_journey;

// The module's default bank with values of our own: program p, parameter i
// holds ((7p + i) mod 16 + 0.5) / 16, named "Journey p".
plugcore::BankManager journey_bank() {
  const sys::Resource resource = sys::get_resource("VLPB", "DEFAULT_PRESET_BANK");
  plugcore::BankManager bank;
  EXPECT_EQ(plugcore::load_bank_mem(resource.data, static_cast<int>(resource.size), bank, false), 0);
  for (int p = 0; p < bank.get_nbr_programs(); ++p) {
    plugcore::ProgramSlot slot = bank.use_program(p);
    for (int i = 0; i < slot.get_nbr_values(); ++i) slot.set_value(i, ((7 * p + i) % 16 + 0.5f) / 16.0f);
    slot.set_name("Journey " + std::to_string(p));
    bank.set_program(p, slot);
  }
  return bank;
}

std::vector<float> values_of(const plugcore::ProgramSlot& slot) {
  std::vector<float> v;
  for (int i = 0; i < slot.get_nbr_values(); ++i) v.push_back(slot.get_value(i));
  return v;
}

// Loads program i with the 0 s fade: one tick applies all parameters at once,
// each reported to the host once. Answers the automation events it caused.
int load_program(EditorStage& stage, int i, const std::vector<float>& expected) {
  const int before = stage.automations();
  stage.click(program_button(i));
  stage.idle_until([&] { return stage.params() == expected; });
  stage.idle_for(300);  // a second tick or fade would show here
  return stage.automations() - before;
}

void type_path(x11_test::User& user, const std::string& path) {
  user.type(path);
  user.tap(XK_Return);
}

// The meters' faces on the screen differ between silence and a loud chord.
bool meters_follow(EditorStage& stage) { return stage.meters_after(0.0f) != stage.meters_after(1.0f); }

TEST(EditorJourney, LifecycleKeepsTheEditorBankAndEveryPressActsOnce) {
  JOURNEY_REQUIRE_DISPLAY();
  JourneyHome home;
  const plugcore::BankManager bank = journey_bank();
  const std::string bank_path = home.file("journey.pbk");
  ASSERT_EQ(plugcore::save_bank_file(bank_path, bank), 0);

  EditorStage stage;
  ASSERT_TRUE(stage.ok());
  ASSERT_TRUE(stage.open());
  EXPECT_TRUE(meters_follow(stage)) << "the meters stand still at the first opening";
  // A bank file through the bank dialog, the fade time typed in, and a sound of
  // the host's stored into program 6; none of it changes the sound.
  EXPECT_EQ(press_into_modal(stage, kBankLoad, "Load preset bank",
                             [&](x11_test::User& user, int) { type_path(user, bank_path); }),
            1);
  stage.type_into(kFadeDisplay, "0");
  std::vector<float> sound = stage.params();
  for (int i : {2, 5, 13, 20, 27}) sound[static_cast<size_t>(i)] = 0.25f + 0.125f * (i % 5);
  stage.set_params(sound);
  sound = stage.params();
  stage.click(kModeSwitch);
  stage.click(program_button(6));
  stage.idle_for(300);
  EXPECT_EQ(stage.automations(), 0) << "a store starts no fade";
  // Store mode is left on.
  stage.click(kModeSwitch);

  for (int cycle = 0; cycle < 10; ++cycle) {
    stage.close();
    ASSERT_TRUE(stage.open()) << "opening " << cycle + 2;
  }
  EXPECT_TRUE(meters_follow(stage)) << "the meters stopped after the editor was reopened";
  // Store mode stayed: this press stores into program 7 and moves nothing.
  stage.click(program_button(7));
  stage.idle_for(300);
  EXPECT_EQ(stage.automations(), 0) << "the press after ten reopenings acted more than once";
  // The stored program and the 0 s fade stayed; so did the file's programs.
  EXPECT_EQ(load_program(stage, 6, sound), kParams);
  EXPECT_EQ(stage.params(), sound);
  EXPECT_EQ(load_program(stage, 2, values_of(bank.use_program(2))), kParams);
  EXPECT_EQ(stage.params(), values_of(bank.use_program(2)));

  // A hundred openings more: nothing piles up.
  for (int cycle = 0; cycle < 10; ++cycle) {
    stage.close();
    ASSERT_TRUE(stage.open());
  }
  const size_t heap = heap_in_use();
  for (int cycle = 0; cycle < 100; ++cycle) {
    stage.close();
    ASSERT_TRUE(stage.open());
    stage.idle_for(10);
  }
  const long grown = static_cast<long>(heap_in_use()) - static_cast<long>(heap);
  EXPECT_LT(grown, 4096) << "the heap grew by " << grown << " bytes over 100 openings";
  EXPECT_EQ(load_program(stage, 4, values_of(bank.use_program(4))), kParams);
  auto cancel = [](x11_test::User& user, int) { user.tap(XK_Escape); };
  EXPECT_EQ(press_into_modal(stage, kBankSave, "Save preset bank", cancel), 1);
}

}  // namespace
