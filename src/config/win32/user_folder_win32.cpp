#include "config/user_folder.h"

namespace sys {

// Joins the base directory and the key with a backslash and creates nothing on disk.
std::string user_folder(const std::string& base_directory, const std::string& key) {
  return base_directory + "\\" + key;
}

}  // namespace sys
