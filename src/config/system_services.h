#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sys {

// A resource compiled into the module: its bytes stay valid while the module is loaded.
struct Resource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

// Finds a resource of the module by type and name (names without regard to case).
// A missing resource is reported to the debugger output and answers an empty Resource.
Resource get_resource(const char* type, const char* name);

// Seconds from the system's monotonic millisecond clock, which does not wrap;
// any thread may read it. Parameter arbitration, fades and glides run on it.
double get_time();

// The millisecond count behind get_time, implemented per platform: 64 bits
// from a monotonic counter.
uint64_t system_milliseconds();
// Replaces the count (null: the system's), so tests reach far-off times;
// answers the source that was installed.
using MillisecondSource = uint64_t (*)();
MillisecondSource set_millisecond_source(MillisecondSource source);

// The folder that holds this module's file, without a trailing separator.
std::string get_module_directory();

// Diagnostics for developers (debugger output on Windows, standard error elsewhere).
void debug_output(const char* text);

}  // namespace sys
