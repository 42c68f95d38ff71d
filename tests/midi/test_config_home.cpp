// The tests create many plug-in instances, each reading its per-user MIDI
// switches and making its preset folder when its editor opens; they get a
// throw-away config and data home instead of the user's own. The editor's zoom
// is stored there as 100 %, so that no test depends on the screen it runs on;
// the tests of the zoom proposal take the value away for themselves.
#include <gtest/gtest.h>

#include "config/temp_dir.h"
#include "config/zoom_setting.h"

namespace {

class StoredZoom : public ::testing::Environment {
 public:
  void SetUp() override { sys::write_zoom(100); }
};

struct TestHome : ConfigHome {
  ScopedEnv data{"XDG_DATA_HOME", file("data").c_str()};
  ::testing::Environment* zoom = ::testing::AddGlobalTestEnvironment(new StoredZoom);
};

TestHome g_test_home;

}  // namespace
