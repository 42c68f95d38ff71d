/*
 * Lock wraps a std::mutex kept behind a heap-allocated Impl; lock and unlock forward to it.
 */
#include <mutex>

#include "config/system_lock.h"

namespace sys {

struct Lock::Impl {
  std::mutex mutex;
};

Lock::Lock() : impl_(std::make_unique<Impl>()) {}
Lock::~Lock() = default;
void Lock::lock() { impl_->mutex.lock(); }
void Lock::unlock() { impl_->mutex.unlock(); }

}  // namespace sys
