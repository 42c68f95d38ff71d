// "Load..." and "Save..." of the setup menu: the dialogs they run, the files
// they write and read through the plug-in's MIDI settings, and every message
// box on the way.
#include <string>

#include "config/temp_dir.h"
#include "midi/midi_mgr.h"
#include "setup_test_support.h"

namespace {

using setup_test::SetupStage;

class SetupFiles : public SetupStage {
 protected:
  void SetUp() override {
    SetupStage::SetUp();
    if (HasFatalFailure()) return;
    init_setup();
  }
  plugcore::MidiMgr& midi() { return *plugin->use_midi_mgr(); }

  TempDir dir_;
};

}  // namespace

TEST_F(SetupFiles, SaveThenLoadRestoresTheControlMap) {
  const std::string path = dir_.file("mine.cfg.txt");
  ASSERT_EQ(midi().bind(12, 101, 7), 0);
  ui_.choose_file(path);
  choose("Save...");
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  const sys::FileDialogRequest& request = ui_.dialogs[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save Setting File");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].description, "Velmora plug-in setting file (*.cfg.txt)");
  EXPECT_EQ(request.filters[0].pattern, "*.cfg.txt");
  EXPECT_TRUE(ui_.boxes.empty());  // a new file needs no question
  const std::string text = read_whole_file(path);
  EXPECT_EQ(text.rfind("Brakmorph_config_section =\n{\n   version = 1.24\n", 0), 0u) << text;
  EXPECT_NE(text.find("id_12 = rpn_7"), std::string::npos) << text;

  ASSERT_EQ(midi().unbind(12), 0);
  ASSERT_EQ(midi().get_key(12), -1);
  ui_.choose_file(path);
  choose("Load...");
  ASSERT_EQ(ui_.dialogs.size(), 2u);
  EXPECT_FALSE(ui_.dialogs[1].save);
  EXPECT_EQ(ui_.dialogs[1].title, "Load Setting File");
  // The dialog opens where the last file was.
  EXPECT_EQ(ui_.dialogs[1].directory, dir_.path());
  EXPECT_EQ(ui_.dialogs[1].file_name, "mine.cfg.txt");
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(midi().get_key(12), (101 << 16) + 7);
}

TEST_F(SetupFiles, NameWithoutExtensionGetsTheSettingExtension) {
  ui_.choose_file(dir_.file("plain"));
  choose("Save...");
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_NE(read_whole_file(dir_.file("plain.cfg.txt")).find("Brakmorph_config_section"), std::string::npos);
}

TEST_F(SetupFiles, CancelledDialogsShowNothingAndTouchNothing) {
  const std::string path = dir_.file("kept.cfg.txt");
  write_whole_file(path, "untouched");
  ui_.cancel_dialog();
  choose("Save...");
  ui_.cancel_dialog();
  choose("Load...");
  EXPECT_EQ(ui_.dialogs.size(), 2u);
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(read_whole_file(path), "untouched");
}

// Each failure shows the path and the code; a dialog that fails names the
// path it was opened with.
TEST_F(SetupFiles, LoadAndSaveFailuresShowPathAndCode) {
  // (The setting file test gives every load and save failure its code.)
  const std::string foreign = dir_.file("foreign.cfg.txt"), unreachable = dir_.file("no/such/folder/x.cfg.txt");
  write_whole_file(foreign, "Other_config_section =\n{\n   version = 1.24\n}\n");
  const int32_t map_before = midi().get_key(3);
  const struct {
    const char* entry;
    std::string path;  // empty: the dialog fails
    std::string text;
  } rows[] = {
      {"Load...", foreign, "Can't load configuration file\n" + foreign + "\n\nCode -3071"},
      {"Load...", "", "Can't load configuration file\n" + foreign + "\n\nCode -1024"},
      {"Save...", unreachable, "Can't save configuration file\n" + unreachable + "\n\nCode -1018"},
      {"Save...", "", "Can't save configuration file\n" + unreachable + "\n\nCode -1024"},
  };
  for (const auto& row : rows) {
    ui_.boxes.clear();
    if (row.path.empty()) {
      ui_.fail_dialog();
    } else {
      ui_.choose_file(row.path);
    }
    choose(row.entry);
    EXPECT_EQ(ui_.boxes, (setup_test::Boxes{{"Error", row.text, 0, 0}}));
  }
  EXPECT_EQ(midi().get_key(3), map_before);
}

TEST_F(SetupFiles, SavingOverAnExistingFileAsksFirst) {
  const std::string path = dir_.file("old.cfg.txt");
  write_whole_file(path, "old content");

  ui_.choose_file(path);
  ui_.box_answers.push_back(1);  // Cancel
  choose("Save...");
  // OK and Cancel, Cancel preselected.
  EXPECT_EQ(ui_.boxes, (setup_test::Boxes{{"Conflict", path + "\nalready exists. Overwrite ?", 1, 1}}));
  EXPECT_EQ(read_whole_file(path), "old content");

  // A box that cannot be shown is no permission either.
  ui_.choose_file(path);
  ui_.box_answers.push_back(-1);
  choose("Save...");
  EXPECT_EQ(read_whole_file(path), "old content");

  ui_.choose_file(path);
  ui_.box_answers.push_back(0);  // OK
  choose("Save...");
  ASSERT_EQ(ui_.boxes.size(), 3u);
  EXPECT_EQ(read_whole_file(path).rfind("Brakmorph_config_section =", 0), 0u);
}
