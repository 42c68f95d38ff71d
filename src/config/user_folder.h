#pragma once

#include <string>

namespace sys {

// The folder where the user keeps this plug-in's files (bank files, setting
// files), named by key, whose parts are separated by backslashes. Windows: the
// base directory (the host's plug-in folder or the module's), a backslash and
// the key, as it always was. Elsewhere: the key's parts as folders under
// $XDG_DATA_HOME (default ~/.local/share), made when missing, so that a file
// dialog opened there starts in a folder that exists; empty when it cannot be
// made.
std::string user_folder(const std::string& base_directory, const std::string& key);

}  // namespace sys
