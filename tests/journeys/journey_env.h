// The per-user folders of the plug-in moved into a fresh one for a journey.
#pragma once

#include <string>

#include "config/temp_dir.h"

namespace journey_env {

// A fresh folder; while it lives the plug-in's per-user files (MIDI switches,
// preset folder) go into it, and dialogs are the ones the plug-in draws itself.
class JourneyHome {
 public:
  std::string file(const std::string& name) const { return dir_.file(name); }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() + "/config").c_str()};
  ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() + "/data").c_str()};
  ScopedEnv tools_{"BRAKMORPH_NO_DESKTOP_TOOLS", "1"};
};

}  // namespace journey_env
