// Per-user values: files below $XDG_CONFIG_HOME in the configuration text format.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "config/conf_key.h"
#include "config/conf_key_factory.h"
#include "config/persistent_key_list.h"
#include "config/temp_dir.h"

TEST(PersistentKeys, ValuesRoundTripThroughATextFile) {
  ConfigHome home;
  {
    sys::PersistentKeyList key("Velmora/Brakmorph", true);
    EXPECT_EQ(key.set_string("NRPN Compatibility", "1"), 0);
    EXPECT_EQ(key.set_string("Autobind Mode", "0"), 0);
    // Setting an existing name again replaces its value in place, so "NRPN Compatibility" stays
    // first in the file.
    EXPECT_EQ(key.set_string("NRPN Compatibility", "0"), 0);
  }
  const std::string text = read_whole_file(home.file("Velmora/Brakmorph.cfg.txt"));
  // The file is the path plus ".cfg.txt", its root key takes the path's last part, and names with
  // spaces are quoted.
  EXPECT_EQ(text, "Brakmorph =\n{\n   \"NRPN Compatibility\" = 0\n   \"Autobind Mode\" = 0\n}\n");

  // false opens an existing path without creating it.
  sys::PersistentKeyList again("Velmora/Brakmorph", false);
  std::string value = "junk";
  EXPECT_EQ(again.get_string("Autobind Mode", value), 0);
  EXPECT_EQ(value, "0");
  EXPECT_EQ(again.get_string("Missing", value), -1);
  // A missing name returns -1 and clears the output string rather than leaving the old "0".
  EXPECT_EQ(value, "");
  // Texts that the format cannot hold are refused, not mangled.
  for (const char* bad : {"say \"hi\"", "two\nlines"}) EXPECT_EQ(again.set_string("q", bad), -1) << bad;
  EXPECT_EQ(again.set_string("a/b", "x"), -1);
  std::string long_text(3000, 'x');
  // A long value is accepted but read back cut to kValueCapacity - 1 characters.
  EXPECT_EQ(again.set_string("long", long_text), 0);
  EXPECT_EQ(again.get_string("long", value), 0);
  EXPECT_EQ(value.size(), sys::PersistentKeyList::kValueCapacity - 1);
}

TEST(PersistentKeys, OpeningWithoutCreateNeedsThePath) {
  ConfigHome home;
  EXPECT_EQ(thrown_text([] { sys::PersistentKeyList("Velmora/Nothing/Here", false); }),
            "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
  // A ".." part and an empty path are refused even when creation is allowed.
  EXPECT_THROW(sys::PersistentKeyList("../escape", true), std::runtime_error);
  EXPECT_THROW(sys::PersistentKeyList("", true), std::runtime_error);
  // A file where a folder must go cannot be created over.
  write_whole_file(home.file("Blocked"), "x");
  EXPECT_EQ(thrown_text([] { sys::PersistentKeyList("Blocked/Inner", true); }),
            "sys::PersistentKeyList::PersistentKeyList () : Cannot create path.");
}

TEST(PersistentKeys, SwitchesReplaceDamagedOrMissingValues) {
  ConfigHome home;
  // A missing switch returns the default and writes it into the file.
  EXPECT_EQ(sys::read_persistent_switch("Velmora/Brakmorph", "Autobind Mode", 1), 1);
  EXPECT_EQ(read_whole_file(home.file("Velmora/Brakmorph.cfg.txt")), "Brakmorph =\n{\n   \"Autobind Mode\" = 1\n}\n");
  EXPECT_TRUE(sys::write_persistent_switch("Velmora/Brakmorph", "Autobind Mode", 0));
  EXPECT_EQ(sys::read_persistent_switch("Velmora/Brakmorph", "Autobind Mode", 1), 0);
  {
    sys::PersistentKeyList key("Velmora/Brakmorph", true);
    key.set_string("Autobind Mode", "maybe");
  }
  // "maybe" is not a valid switch value, so the default 1 is returned and stored in place of it.
  EXPECT_EQ(sys::read_persistent_switch("Velmora/Brakmorph", "Autobind Mode", 1), 1);
  std::string value;
  sys::PersistentKeyList key("Velmora/Brakmorph", false);
  key.get_string("Autobind Mode", value);
  EXPECT_EQ(value, "1");
  // A damaged file reads as empty and is rewritten whole on the next write.
  write_whole_file(home.file("Velmora/Brakmorph.cfg.txt"), "Brakmorph = { \"broken");
  // The damaged file reads as empty; the default is returned and the file is rewritten holding
  // only this key.
  EXPECT_EQ(sys::read_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", 0), 0);
  EXPECT_EQ(read_whole_file(home.file("Velmora/Brakmorph.cfg.txt")),
            "Brakmorph =\n{\n   \"NRPN Compatibility\" = 0\n}\n");
}

TEST(PersistentKeys, ConcurrentWritersNeverLeaveAPartialFile) {
  ConfigHome home;
  std::vector<std::thread> writers;
  for (int t = 0; t < 2; ++t) {
    writers.emplace_back([t] {
      sys::PersistentKeyList key("Velmora/Race", true);
      // Each writer owns one name ("v0" or "v1") and writes 0 to 99, so the threads contend on the
      // file but never on a value.
      for (int i = 0; i < 100; ++i) key.set_string("v" + std::to_string(t), std::to_string(i));
    });
  }
  std::thread reader([] {
    for (int i = 0; i < 200; ++i) {
      try {
        sys::PersistentKeyList key("Velmora/Race", true);
        std::string value;
        if (key.get_string("v0", value) == 0) {
          // Any "v0" the reader sees must be a whole number the writer produced, never empty or
          // torn.
          ASSERT_FALSE(value.empty());
          ASSERT_LT(std::stoi(value), 100);
        }
      } catch (const std::runtime_error&) {
      }
    }
  });
  for (auto& writer : writers) writer.join();
  reader.join();
  basic::ConfKeyFactory factory;
  factory.create_from_string(read_whole_file(home.file("Velmora/Race.cfg.txt")));
  // After both writers finish, the file must still read without error.
  EXPECT_EQ(factory.get_status(), 0);
}
