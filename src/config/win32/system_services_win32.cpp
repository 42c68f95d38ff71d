/*
 * Windows versions of the module services: resource lookup, the millisecond count, the module's
 * folder and debugger output. Resource lookup and the folder find the module through own_module,
 * which asks Windows for the loaded module that contains that function's own address, so the
 * answer is this plug-in's file and not the host executable.
 */
#include <windows.h>

#include <string>

#include "config/resource_table.h"
#include "config/system_services.h"

namespace sys {

namespace {

HMODULE own_module() {
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT: the handle is not counted, so nothing has to free it afterwards.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&own_module), &module);
  return module;
}

}  // namespace

Resource get_resource(const char* type, const char* name) {
  Resource r;
  if (type == nullptr || name == nullptr) {
    return r;
  }
  HMODULE module = own_module();
  HRSRC info = FindResourceA(module, name, type);  // names and types are case-insensitive here
  HGLOBAL handle = info != nullptr ? LoadResource(module, info) : nullptr;
  const void* bytes = handle != nullptr ? LockResource(handle) : nullptr;
  // A failure at any of the three steps ends here, with an empty Resource and a report.
  if (bytes == nullptr) {
    report_missing_resource(type, name);
    return r;
  }
  r.data = static_cast<const uint8_t*>(bytes);
  r.size = SizeofResource(module, info);
  return r;
}

uint64_t system_milliseconds() {
  // The performance counter is 64 bits and monotonic; timeGetTime's 32-bit count wraps.
  LARGE_INTEGER frequency;
  LARGE_INTEGER count;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&count);
  const uint64_t f = static_cast<uint64_t>(frequency.QuadPart);
  const uint64_t c = static_cast<uint64_t>(count.QuadPart);
  // Whole seconds and the remainder are scaled apart so that c * 1000 cannot overflow; e.g. f =
  // 10,000,000 and c = 25,000,000 give 2 * 1000 + 5,000,000 * 1000 / 10,000,000 = 2500.
  return c / f * 1000u + c % f * 1000u / f;
}

std::string get_module_directory() {
  char path[MAX_PATH + 1] = {0};
  const DWORD n = GetModuleFileNameA(own_module(), path, MAX_PATH);
  std::string text(path, n);
  const size_t slash = text.find_last_of("\\/");
  // With no separator in the path, or with an empty path when the call fails, the answer is ".".
  return slash == std::string::npos ? std::string(".") : text.substr(0, slash);
}

void debug_output(const char* text) { OutputDebugStringA(text); }

}  // namespace sys
