/*
 * Finds the user's data folder (XDG_DATA_HOME, else ~/.local/share), creates it and every missing
 * parent, then adds one subfolder per backslash-separated part of the key. The path is answered,
 * or an empty string on any failure.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "config/user_folder.h"

namespace sys {

namespace {

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string data_home() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is used; a relative one falls back to HOME.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::string();
  return std::string(home) + "/.local/share";
}

bool make_folder(const std::string& path) {
  // EEXIST with a folder present covers another process creating it between the check and mkdir.
  return is_folder(path) || ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && is_folder(path));
}

}  // namespace

std::string user_folder(const std::string&, const std::string& key) {
  std::string path = data_home();
  if (path.empty()) return std::string();
  // ~/.local/share itself may be missing on a fresh account.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (!make_folder(path.substr(0, slash))) return std::string();
  }
  if (!make_folder(path)) return std::string();
  std::stringstream parts(key);
  std::string part;
  while (std::getline(parts, part, '\\')) {
    // Empty, "." and ".." parts and parts with a slash are skipped, so "A\..\B" gives data home +
    // "/A/B" and the path never leaves data home.
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) continue;
    path += "/" + part;
    if (!make_folder(path)) return std::string();
  }
  return path;
}

}  // namespace sys
