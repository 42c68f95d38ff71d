// What a journey changes in the process's environment, undone when it ends:
// one variable, or the per-user folders of the plug-in moved into a fresh one.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "config/temp_dir.h"

namespace journey_env {

// Sets (or, given null, clears) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

// A fresh folder; while it lives the plug-in's per-user files (MIDI switches,
// preset folder) go into it, and dialogs are the ones the plug-in draws itself.
class JourneyHome {
 public:
  std::string file(const std::string &name) const { return dir_.file(name); }
  const std::string &path() const { return dir_.path(); }

 private:
  TempDir dir_;
  ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() + "/config").c_str()};
  ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() + "/data").c_str()};
  ScopedEnv tools_{"BRAKMORPH_NO_DESKTOP_TOOLS", "1"};
};

}  // namespace journey_env
