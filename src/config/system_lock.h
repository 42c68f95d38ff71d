#pragma once

#include <memory>

namespace sys {

// A lock for threads that may wait: the host's user-interface thread and the
// editor's, never the audio path. The platform's own lock (the Windows
// toolchain's threading model has no std::mutex). Works with std::lock_guard.
class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void lock();
  void unlock();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sys
