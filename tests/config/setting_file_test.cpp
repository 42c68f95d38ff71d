// Setting files through the setting manager: layout, section check, clients, failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "config/conf_key.h"
#include "config/setting_mgr.h"
#include "config/temp_dir.h"

using basic::ConfKeyData;
using basic::ConfKeyMulti;

namespace {

// A client that keeps one text under its own key and can be told to fail.
class TextClient : public basic::SettingClientInterface {
 public:
  explicit TextClient(std::string key) : key_(std::move(key)) {}
  // Writes the current value under this client's own key; the saved file lists the clients in the
  // order they were added.
  int save_settings(ConfKeyMulti& root) override {
    root.set_key(ConfKeyData(key_, value));
    return 0;
  }
  // Counts every call, failing ones included, and changes the value only when the key is present,
  // so a file without the key keeps the earlier text.
  int load_settings(const ConfKeyMulti& root) override {
    ++loads;
    // A distinctive code lets the tests check that load_file hands a client's failure back
    // unchanged.
    if (fail_load) return -77;
    if (root.find_key(key_) != nullptr) value = root.get_string(key_);
    return 0;
  }
  std::string value = "start";
  bool fail_load = false;
  int loads = 0;

 private:
  std::string key_;
};

// The section name and version set here become the file's outer block and its leading "version =
// 1.24" line, and a load checks for that section.
plugcore::SettingMgr make_mgr() {
  plugcore::SettingMgr mgr;
  mgr.set_section("Brakmorph_config_section", "1.24");
  return mgr;
}

}  // namespace

TEST(SettingFile, SavesSectionVersionAndClientsInOrder) {
  TempDir dir;
  plugcore::SettingMgr mgr = make_mgr();
  TextClient first("first"), second("second");
  first.value = "one two";
  second.value = "2";
  ASSERT_EQ(mgr.add_client(&first), 0);
  ASSERT_EQ(mgr.add_client(&second), 0);
  // Adding the same client again returns -1023, and the saved file below still holds "first" only
  // once.
  EXPECT_EQ(mgr.add_client(&first), -1023);
  const std::string path = dir.file("s.cfg.txt");
  ASSERT_EQ(mgr.save_file(path), 0);
  EXPECT_EQ(read_whole_file(path),
            "Brakmorph_config_section =\n{\n   version = 1.24\n   first = \"one two\"\n   second = 2\n}");
  // Overwrite both values so that the load below can only restore them from the file.
  first.value = second.value = "changed";
  ASSERT_EQ(mgr.load_file(path), 0);
  EXPECT_EQ(first.value + "|" + second.value, "one two|2");
  // Without clients the file holds only the version.
  ASSERT_EQ(make_mgr().save_file(path), 0);
  EXPECT_EQ(read_whole_file(path), "Brakmorph_config_section =\n{\n   version = 1.24\n}");
}

TEST(SettingFile, RefusesForeignMissingAndDamagedFilesButReadsOtherLineEnds) {
  TempDir dir;
  plugcore::SettingMgr mgr = make_mgr();
  TextClient client("k");
  mgr.add_client(&client);
  // Each row with text is written to the same file "f", replacing the previous row's text; a null
  // row loads a path that was never created.
  const struct {
    const char* text;  // null: no file
    int status;
  } rows[] = {
      {"Other_config_section =\n{\n   k = stolen\n}", -3071},
      {"x = { }", -3071},
      {nullptr, -1020},
      {"Brakmorph_config_section =\n{\n   k = \"open\n}", -2044},
      {"\n\n", -2039},
      {"Brakmorph_config_section = 3", -1016},
      {"Brakmorph_config_section =\n{\n   k = a\n}\nmore = 1", -1015},
  };
  for (const auto& row : rows) {
    if (row.text != nullptr) write_whole_file(dir.file("f"), row.text);
    EXPECT_EQ(mgr.load_file(row.text != nullptr ? dir.file("f") : dir.file("missing")), row.status)
        << (row.text ? row.text : "no file");
  }
  // No load reached the client, so every refused file was rejected before any client was called.
  EXPECT_EQ(client.value + " after " + std::to_string(client.loads) + " loads", "start after 0 loads");
  // Windows line ends are read the same as plain newlines.
  write_whole_file(dir.file("crlf"), "Brakmorph_config_section =\r\n{\r\n   k = fine\r\n}\r\n");
  EXPECT_EQ(mgr.load_file(dir.file("crlf")), 0);
  EXPECT_EQ(client.value, "fine");
}

TEST(SettingFile, AFailedLoadRestoresTheClientsAlreadyLoaded) {
  TempDir dir;
  plugcore::SettingMgr mgr = make_mgr();
  TextClient first("first"), second("second");
  mgr.add_client(&first);
  mgr.add_client(&second);
  write_whole_file(dir.file("f"), "Brakmorph_config_section =\n{\n   first = new\n   second = new\n}");
  // The second client fails after the first has already taken "new", so the manager loads the
  // first again with its earlier settings.
  second.fail_load = true;
  EXPECT_EQ(mgr.load_file(dir.file("f")), -77);
  EXPECT_EQ(first.value, "start");
  EXPECT_EQ(first.loads, 2);  // loaded, then given its earlier settings back
}

TEST(SettingFile, AFailedSaveLeavesTheExistingFile) {
  TempDir dir;
  plugcore::SettingMgr mgr = make_mgr();
  const std::string path = dir.file("keep.cfg.txt");
  write_whole_file(path, "precious");
  // A client whose key cannot be written (anonymous) makes the save fail before the file.
  class Anonymous : public basic::SettingClientInterface {
    // An empty key name cannot be written, so the save fails.
    int save_settings(ConfKeyMulti& root) override {
      root.add_key(ConfKeyData("", "x"));
      return 0;
    }
    int load_settings(const ConfKeyMulti&) override { return 0; }
  } anonymous;
  mgr.add_client(&anonymous);
  // The save fails with -1015 and the old file keeps its content.
  EXPECT_EQ(mgr.save_file(path), -1015);
  EXPECT_EQ(read_whole_file(path), "precious");
  // A folder that cannot take the temporary file.
  EXPECT_EQ(make_mgr().save_file(dir.file("no/such/dir/x.cfg.txt")), -1018);
  // stat fails on "no", so the failed save created none of the missing folders.
  struct stat info;
  EXPECT_NE(stat(dir.file("no").c_str(), &info), 0);
}
