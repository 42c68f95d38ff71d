/*
 * Linux versions of a few system services: resource lookup in a table linked into the program,
 * reporting a miss; monotonic milliseconds; the directory of the module holding this code; and
 * debug text written to stderr.
 */
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <string>

#include "config/resource_table.h"
#include "config/system_services.h"

namespace sys {

Resource get_resource(const char* type, const char* name) {
  if (type == nullptr || name == nullptr) {
    return Resource();
  }
  Resource r = find_in_table(brakmorph_resource_table, brakmorph_resource_count, type, name);
  if (!r) {
    report_missing_resource(type, name);
  }
  return r;
}

uint64_t system_milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

std::string get_module_directory() {
  Dl_info info{};
  // The address of a function in this module makes dladdr name the shared object it was loaded
  // from; on failure the current directory is answered.
  if (dladdr(reinterpret_cast<void*>(&get_module_directory), &info) == 0 || info.dli_fname == nullptr) {
    return ".";
  }
  std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  // A file name without a slash falls back to ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void debug_output(const char* text) { std::fputs(text, stderr); }

}  // namespace sys
