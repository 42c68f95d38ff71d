// The counter must see what it claims to see, or the plug-in checks are blind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include "cli/validate/linux/interposer/call_counter.h"

namespace {

// Keeps the optimiser from dropping a new/delete pair.
std::atomic<void*> g_sink{nullptr};

template <typename T>
void keep(T* pointer) {
  g_sink = static_cast<void*>(pointer);
}

struct Alignment64 {
  alignas(64) char bytes[64];
};

TEST(CallCounter, CountsEachKindOfCall) {
  struct Case {
    const char* what;
    std::function<bool()> calls;  // false when a call itself went wrong
    sys::CallCounts expected;  // new, delete, malloc, free, mutex, syscall
  };
  std::mutex mutex;
  const Case cases[] = {
      {"every operator new form",
       [] {
         auto* single = new int(7);
         keep(single), delete single;
         auto* array = new double[16];
         keep(array), delete[] array;
         auto* quiet = new (std::nothrow) char[3];
         keep(quiet), delete[] quiet;
         auto* wide = new Alignment64;
         keep(wide), delete wide;
         return true;
       },
       {4, 4, 0, 0, 0, 0}},
      {"the C allocator, free of null ignored",
       [] {
         void* block = std::realloc(std::malloc(100), 4000);
         void* zeroed = std::calloc(10, 10);
         void* aligned = nullptr;
         const bool ok = posix_memalign(&aligned, 128, 256) == 0 && reinterpret_cast<uintptr_t>(aligned) % 128 == 0;
         keep(block), keep(zeroed), std::free(block), std::free(zeroed), std::free(aligned), std::free(nullptr);
         return ok;
       },
       {0, 0, 4, 3, 0, 0}},
      {"mutex locks and a failing write",
       [&mutex] {
         mutex.lock();
         mutex.unlock();
         { std::lock_guard<std::mutex> guard(mutex); }
         return write(-1, "x", 1) == -1;  // fails with EBADF, but it is a system call
       },
       {0, 0, 0, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    sys::arm_call_counter();
    const bool ok = c.calls();
    const sys::CallCounts got = sys::disarm_call_counter();
    EXPECT_TRUE(ok) << c.what;
    EXPECT_EQ(sys::describe_calls(got), sys::describe_calls(c.expected)) << c.what;
  }
}

TEST(CallCounter, CountsOnlyWhileArmedAndOnlyOnTheArmedThread) {
  void* before = std::malloc(8);  // not armed: not counted
  keep(before);
  sys::arm_call_counter();
  long other_thread = 0;
  std::thread other([&other_thread] {
    for (int i = 0; i < 50; ++i) {  // never armed here: belongs to nobody
      auto* value = new long(i);
      keep(value), delete value;
    }
    sys::arm_call_counter();
    void* mine = std::malloc(16);
    keep(mine), std::free(mine);
    const sys::CallCounts own = sys::disarm_call_counter();
    other_thread = own.c_alloc == 1 && own.c_free == 1 && own.operator_new == 0 ? 1 : -1;
  });
  other.join();
  const sys::CallCounts during_thread = sys::disarm_call_counter();
  std::free(before);
  sys::arm_call_counter();
  const sys::CallCounts quiet = sys::disarm_call_counter();
  EXPECT_EQ(other_thread, 1) << "the second thread counts its own armed span only";
  EXPECT_EQ(quiet.total(), 0);
  // Starting the thread allocates its state on this thread; nothing the other
  // thread did may show up here, so the count stays small.
  EXPECT_LT(during_thread.allocations(), 10);
}

}  // namespace
