#include <atomic>

#include "config/system_services.h"

namespace sys {

namespace {
std::atomic<MillisecondSource> g_source{nullptr};
}

double get_time() {
  const MillisecondSource source = g_source.load(std::memory_order_acquire);
  // A 64-bit count: a 32-bit one would wrap after 49.7 days of uptime, and a
  // hold or a fade begun before the wrap would then last for weeks.
  return static_cast<double>(source != nullptr ? source() : system_milliseconds()) * 0.001;
}

MillisecondSource set_millisecond_source(MillisecondSource source) { return g_source.exchange(source); }

}  // namespace sys
