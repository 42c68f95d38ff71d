// The file selector between the plug-in and the desktop's dialogs, and the
// message boxes and addresses handed to the desktop.
#include "config/file_selector.h"

#include <gtest/gtest.h>

#include <string>

#include "config/simple_message_box.h"
#include "setup_test_support.h"

namespace {

// Each test installs the scripted UI as the system UI and removes it afterwards, so dialogs, boxes
// and URLs are recorded instead of reaching a desktop.
class FileSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override { sys::set_system_ui(&ui_); }
  void TearDown() override { sys::set_system_ui(nullptr); }
  // Queues one dialog answer, with its status, the chosen path and the chosen filter index.
  void answer(int32_t status, const std::string& path, int32_t filter = 0) {
    ui_.dialog_answers.push_back(sys::FileDialogResult{status, path, filter});
  }
  setup_test::ScriptedUi ui_;
  sys::FileSelector selector_;
};

TEST_F(FileSelectorTest, TheDialogOpensInThePathsFolderWithItsName) {
  // A new selector has a single catch-all filter.
  ASSERT_EQ(selector_.get_filters().size(), 1u);
  EXPECT_EQ(selector_.get_filters()[0].description, "All files");
  EXPECT_EQ(selector_.get_filters()[0].pattern, "*.*");
  selector_.set_path("/home/user/banks/live.pbk");
  selector_.set_title("Load preset bank");
  answer(0, "/tmp/x.pbk");
  ASSERT_EQ(selector_.run_open(), 0);
  // The dialog is opened from the path set before the run, split at the last '/' or '\', not from
  // the previous answer.
  selector_.set_path("C:\\banks\\old.pbk");
  answer(0, "C:\\banks\\new.pbk");
  ASSERT_EQ(selector_.run_save(), 0);
  ASSERT_EQ(ui_.dialogs.size(), 2u);
  EXPECT_FALSE(ui_.dialogs[0].save);
  EXPECT_EQ(ui_.dialogs[0].directory, "/home/user/banks");
  EXPECT_EQ(ui_.dialogs[0].file_name, "live.pbk");
  EXPECT_EQ(ui_.dialogs[0].title, "Load preset bank");
  EXPECT_TRUE(ui_.dialogs[1].save);
  EXPECT_EQ(ui_.dialogs[1].directory, "C:\\banks");
  EXPECT_EQ(ui_.dialogs[1].file_name, "old.pbk");
}

// A name saved without extension takes the selected filter's; cancel and
// failures keep the path; an out-of-range filter answer keeps the selection.
TEST_F(FileSelectorTest, AnswersOfTheDialogAsTheSelectorTakesThem) {
  selector_.set_filters({{"All files (*.*)", "*.*"}, {"Preset bank (*.pbk)", "*.pbk"}});
  selector_.set_path("/keep/me.pbk");
  const struct {
    int32_t status;
    const char* path;
    int32_t filter;
    int32_t result;
    const char* path_after;
    int32_t filter_after;
  } rows[] = {
      {1, "/other.pbk", 1, 1, "/keep/me.pbk", 0},                  // cancelled
      {-7, "/other.pbk", 1, -1024, "/keep/me.pbk", 0},             // any platform failure
      {0, "", 1, -1024, "/keep/me.pbk", 0},                        // "chosen" without a path
      {0, "/tmp/set.d/mybank", 1, 0, "/tmp/set.d/mybank.pbk", 1},  // the folder's dot is no extension
      {0, "/tmp/mybank.bak", 1, 0, "/tmp/mybank.bak", 1},
      {0, "/tmp/settings", 5, 0, "/tmp/settings.pbk", 1},  // no such filter: the selection stays
      {0, "/tmp/plain", 0, 0, "/tmp/plain", 0},            // "*.*" names no extension
  };
  for (const auto& row : rows) {
    answer(row.status, row.path, row.filter);
    EXPECT_EQ(selector_.run_save(), row.result) << row.path;
    EXPECT_EQ(selector_.get_path(), row.path_after) << row.path;
    EXPECT_EQ(selector_.get_filter_index(), row.filter_after) << row.path;
  }
}

TEST(FileSelectorParts, PathsAndPatternsSplitAsTheDialogNeeds) {
  // A bare name has no directory part, and a path ending in a separator has no name part.
  EXPECT_EQ(sys::FileSelector::directory_part("name.pbk"), "");
  EXPECT_EQ(sys::FileSelector::name_part("name.pbk"), "name.pbk");
  EXPECT_EQ(sys::FileSelector::name_part("/a/b/"), "");
  EXPECT_EQ(sys::FileSelector::directory_part("/a\\b/c.txt"), "/a\\b");
  const struct {
    const char* pattern;
    const char* extension;
  } patterns[] = {{"*.pbk", ".pbk"}, {"*.pbk,*.bak", ".pbk"}, {"*.*", ""}, {"bank.pbk", ""}};
  for (const auto& p : patterns) EXPECT_EQ(sys::FileSelector::pattern_extension(p.pattern), p.extension);
}

TEST_F(FileSelectorTest, MessageBoxesCheckTheirButtonsAndReachTheDesktop) {
  ui_.box_answers.push_back(1);
  EXPECT_EQ(sys::SimpleMessageBox::show("Conflict", "x\nalready exists. Overwrite ?", 1, 1), 1);
  // Button arguments of (3, 0) and (0, 4) are refused with -1 before reaching the desktop, so only
  // the first box is recorded.
  EXPECT_EQ(sys::SimpleMessageBox::show("Error", "bad", 3, 0), -1);
  EXPECT_EQ(sys::SimpleMessageBox::show("Error", "bad", 0, 4), -1);
  EXPECT_EQ(ui_.boxes, (setup_test::Boxes{{"Conflict", "x\nalready exists. Overwrite ?", 1, 1}}));
  ui_.url_answer = 0;
  // The URL is handed over unchanged, and the scripted answer is returned.
  EXPECT_EQ(sys::open_url("https://example.invalid/x"), 0);
  EXPECT_EQ(ui_.urls, std::vector<std::string>{"https://example.invalid/x"});
}

}  // namespace
