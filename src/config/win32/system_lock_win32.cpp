/*
 * Backs sys::Lock with a Windows slim reader/writer lock that is only ever taken in exclusive
 * mode, held through a heap-allocated Impl.
 */
#include <windows.h>

#include "config/system_lock.h"

namespace sys {

struct Lock::Impl {
  SRWLOCK lock = SRWLOCK_INIT;  // needs no clean-up
};

Lock::Lock() : impl_(std::make_unique<Impl>()) {}
Lock::~Lock() = default;
void Lock::lock() { AcquireSRWLockExclusive(&impl_->lock); }
void Lock::unlock() { ReleaseSRWLockExclusive(&impl_->lock); }

}  // namespace sys
