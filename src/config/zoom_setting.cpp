/*
 * Keeps the editor zoom as decimal text in the per-user key list, and accepts only levels that
 * guikit offers, both when reading and when writing.
 */
#include "config/zoom_setting.h"

#include <stdexcept>
#include <string>

#include "config/persistent_key_list.h"
#include "config/system_services.h"
#include "guikit/zoom.h"

namespace sys {

int read_zoom() {
  try {
    PersistentKeyList key(kZoomPath, false);
    std::string text;
    // A failed read answers 0. Text that matches no entry of kZoomLevels falls through the loop
    // and also ends at 0.
    if (key.get_string(kZoomName, text) != 0) return 0;
    for (int32_t percent : guikit::kZoomLevels) {
      if (text == std::to_string(percent)) return percent;
    }
  } catch (const std::runtime_error&) {
    // No store yet: nothing is stored.
  }
  return 0;
}

bool write_zoom(int percent) {
  // The level is checked before the store is opened, so a zoom that is not offered never reaches
  // the store.
  if (!guikit::is_zoom_level(percent)) return false;
  try {
    PersistentKeyList key(kZoomPath, true);
    return key.set_string(kZoomName, std::to_string(percent)) == 0;
  } catch (const std::runtime_error& error) {
    debug_output(error.what());
    debug_output("\n");
    return false;
  }
}

}  // namespace sys
