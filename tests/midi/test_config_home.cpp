// The tests create many plug-in instances, each reading its per-user MIDI
// switches and making its preset folder when its editor opens; they get a
// throw-away config and data home instead of the user's own. The editor's zoom
// is stored there as 100 %, so that no test depends on the screen it runs on;
// the tests of the zoom proposal take the value away for themselves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "config/zoom_setting.h"

namespace {

class StoredZoom : public ::testing::Environment {
 public:
  void SetUp() override { sys::write_zoom(100); }
};

class TestConfigHome {
 public:
  TestConfigHome() {
    char pattern[] = "/tmp/brakmorph_home_XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      path_ = pattern;
      setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
      setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
    }
    ::testing::AddGlobalTestEnvironment(new StoredZoom);
  }
  ~TestConfigHome() {
    if (!path_.empty()) {
      const std::string command = "rm -rf '" + path_ + "'";
      if (std::system(command.c_str()) != 0) {
      }
    }
  }

 private:
  std::string path_;
};

TestConfigHome g_test_config_home;

}  // namespace
