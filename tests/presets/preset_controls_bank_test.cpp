// The bank-load and bank-save buttons: dialogs, strict round trips, the
// conflict question and the error boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/temp_dir.h"
#include "presets/bank_file.h"
#include "presets/bank_status.h"
#include "presets/preset_manager_fixture.h"
#include "presets/preset_test_util.h"

namespace {

using preset_test::PresetRig;

// Clicks the bank-save button; the test UI answers the file dialog with the file last given to
// choose_file.
void press_save(PresetRig& rig) { rig.stage.click(preset_test::kSavePoint); }
void press_load(PresetRig& rig) { rig.stage.click(preset_test::kLoadPoint); }

TEST(PresetBankButtons, SaveThenLoadRoundTripsTheEditorBankExactly) {
  TempDir dir;
  PresetRig rig;
  // A sound of our own stored in program 3 and a renamed program 6.
  rig.effect->setParameter(rig.effect, 11, 0.3141f);
  rig.effect->setParameter(rig.effect, 30, 0.7071f);
  rig.stage.click(preset_test::kSwitchPoint);
  rig.press(3);
  rig.manager.use_bank().use_program(6).set_name("Mine, renamed");
  // The expected file content is the bank as it stands before saving.
  const std::vector<uint8_t> saved = image_of(rig.manager.use_bank());
  ASSERT_FALSE(saved.empty());

  const std::string path = dir.file("live.pbk");
  rig.ui.choose_file(path);
  press_save(rig);
  ASSERT_EQ(rig.ui.dialogs.size(), 1u);
  EXPECT_TRUE(rig.ui.dialogs[0].save);
  EXPECT_EQ(rig.ui.dialogs[0].title, "Save preset bank");
  EXPECT_TRUE(rig.ui.boxes.empty()) << "a new file is written without asking";
  // Eight programs of 40 values: an 8-byte file header plus a 1896-byte block.
  EXPECT_EQ(std::filesystem::file_size(path), 1904u);

  // Spoil the bank, then load the file back.
  rig.manager.use_bank().use_program(3).set_value(11, 0.9f);
  rig.manager.use_bank().use_program(6).set_name("other");
  // The sound before loading, kept to show that a bank load applies no program.
  const std::vector<float> sound = rig.params();
  rig.ui.choose_file(path);
  press_load(rig);
  ASSERT_EQ(rig.ui.dialogs.size(), 2u);
  EXPECT_FALSE(rig.ui.dialogs[1].save);
  EXPECT_EQ(rig.ui.dialogs[1].title, "Load preset bank");
  EXPECT_EQ(rig.ui.dialogs[1].file_name, "live.pbk") << "the dialog remembers the last file";
  EXPECT_TRUE(rig.ui.boxes.empty());
  // The loaded bank matches the saved one byte for byte, including the renamed program and the
  // stored values.
  EXPECT_EQ(image_of(rig.manager.use_bank()), saved);
  // Loading a bank changes neither the sound nor the current program.
  EXPECT_EQ(rig.params(), sound);
  EXPECT_EQ(rig.manager.use_hub().get_current_program(), 3);
}

TEST(PresetBankButtons, AnUnloadableFileShowsItsCodeAndLeavesTheBank) {
  TempDir dir;
  PresetRig rig;
  plugcore::BankManager seven;
  seven.resize(7);
  // Seven programs taken from the editor bank in reverse, 7 down to 1, so the file is well formed
  // but one program short.
  for (int i = 0; i < 7; ++i) seven.set_program(i, rig.manager.use_bank().use_program(7 - i));
  ASSERT_EQ(plugcore::save_bank_file(dir.file("seven.pbk"), seven), 0);
  write_whole_file(dir.file("foreign.pbk"), "RIFF....not a bank at all");
  const struct {
    const char* file;
    int code;
  } cases[] = {{"seven.pbk", plugcore::kBankCountMismatch},
               {"foreign.pbk", plugcore::kBankBadMagic},
               {"missing.pbk", plugcore::kBankCannotOpen}};
  const std::vector<uint8_t> before = image_of(rig.manager.use_bank());
  for (const auto& c : cases) {
    const std::string path = dir.file(c.file);
    rig.ui.boxes.clear();
    rig.ui.choose_file(path);
    press_load(rig);
    // Each failure shows one Error box with the path and the status code. The button loads
    // strictly, so the seven-program file reports a count mismatch.
    EXPECT_EQ(rig.ui.boxes, (setup_test::Boxes{{"Error", "Can't load bank file\n" + path + "\n\nCode " + std::to_string(c.code), 0, 0}}));
    EXPECT_EQ(image_of(rig.manager.use_bank()), before);
  }
}

TEST(PresetBankButtons, SavingOverAFileAsksAndOnlyOkReplacesIt) {
  TempDir dir;
  PresetRig rig;
  const std::string path = dir.file("existing.pbk");
  write_whole_file(path, "keep me");
  // Cancel, then a box that cannot be shown (no permission either), then OK.
  for (int32_t answer : {1, -1, 0}) {
    rig.ui.choose_file(path);
    rig.ui.box_answers.push_back(answer);
    press_save(rig);
    // The file keeps its old content for answers 1 and -1; only 0 (OK) lets the save replace it.
    EXPECT_EQ(read_whole_file(path) == "keep me", answer != 0) << "answer " << answer;
  }
  // OK and Cancel, Cancel preselected; asked each time.
  EXPECT_EQ(rig.ui.boxes, setup_test::Boxes(3, {"Conflict", path + "\nalready exists. Overwrite ?", 1, 1}));
  plugcore::BankManager back = rig.manager.use_bank();
  // A strict load of the written file into a same-shaped copy shows that the OK answer wrote the
  // whole editor bank.
  EXPECT_EQ(plugcore::load_bank_file(path, back, true), 0);
  EXPECT_EQ(image_of(back), image_of(rig.manager.use_bank()));
}

TEST(PresetBankButtons, FailedSavesCancelledDialogsAndBareNames) {
  TempDir dir;
  PresetRig rig;
  const std::string bad_path = dir.file("no_such_folder/bank.pbk");
  rig.ui.choose_file(bad_path);
  press_save(rig);
  // A missing folder ends in an Error box with code -1002. No Conflict box comes first, since no
  // file exists there.
  EXPECT_EQ(rig.ui.boxes, (setup_test::Boxes{{"Error", "Can't save bank file\n" + bad_path + "\n\nCode -1002", 0, 0}}));

  // Cancelled or failed dialogs do nothing and show nothing.
  rig.ui.boxes.clear();
  const std::vector<uint8_t> before = image_of(rig.manager.use_bank());
  const std::string remembered = rig.manager.use_bank_dialog().get_path();
  // Queues two cancelled and two failed dialog outcomes, which the four presses below use up.
  for (int k = 0; k < 2; ++k) {
    rig.ui.cancel_dialog();
    rig.ui.fail_dialog();
  }
  press_save(rig);
  press_save(rig);
  press_load(rig);
  press_load(rig);
  EXPECT_TRUE(rig.ui.boxes.empty());
  EXPECT_EQ(image_of(rig.manager.use_bank()), before);
  // Since nothing was chosen, the dialog keeps the path it remembered.
  EXPECT_EQ(rig.manager.use_bank_dialog().get_path(), remembered);

  // A name without extension is saved as a .pbk file.
  rig.ui.choose_file(dir.file("plain"));
  // The bare name gains the .pbk extension before the file is written.
  press_save(rig);
  EXPECT_TRUE(std::filesystem::exists(dir.file("plain.pbk")));
  EXPECT_TRUE(rig.ui.boxes.empty());
}

}  // namespace
