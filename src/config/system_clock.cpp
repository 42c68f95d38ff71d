#include <atomic>

#include "config/system_services.h"

namespace sys {

namespace {
std::atomic<MillisecondSource> g_source{nullptr};
}

double get_time() {
  const MillisecondSource source = g_source.load(std::memory_order_acquire);
  const uint64_t ms = source != nullptr ? source() : system_milliseconds();
  // The same wrapping millisecond count as the Windows multimedia timer.
  return static_cast<double>(static_cast<uint32_t>(ms)) * 0.001;
}

MillisecondSource set_millisecond_source(MillisecondSource source) { return g_source.exchange(source); }

}  // namespace sys
