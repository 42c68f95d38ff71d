/*
 * Linux versions of the sys services, read from the kernel: per-thread CPU time from
 * CLOCK_THREAD_CPUTIME_ID, and resident memory and the executable path from /proc/self. The
 * default plug-in path is resolved relative to the executable's directory.
 */
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "cli/hosted_plugin.h"
#include "cli/platform_services.h"

namespace sys {

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double resident_bytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  long size = 0;
  long resident = 0;
  if (statm == nullptr) {
    return 0.0;
  }
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  // statm counts pages, and a read that misses either field gives 0. Example: 1000 resident pages
  // of 4096 bytes give 4096000.
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0.0;
}

bool stderr_is_terminal() { return isatty(STDERR_FILENO) != 0; }

std::string executable_directory() {
  char buffer[PATH_MAX + 1] = {0};
  // readlink writes no terminator, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (length <= 0) {
    return ".";
  }
  std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace sys

namespace plugcore {

std::string default_plugin_path() { return sys::executable_directory() + "/../vst/Brakmorph.so"; }

}  // namespace plugcore
