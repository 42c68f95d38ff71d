// Write arbitration on the real instance: who may write a parameter after whom,
// for how long a stronger writer holds it, and who may let it go. The clock is
// a count the test moves; the table runs twice, once across the point where a
// 32-bit millisecond count would wrap (49.7 days after boot).
#include <atomic>

#include "config/system_services.h"
#include "host/real_instance.h"

namespace {

constexpr int kGlide = 50;
constexpr int kHost = 100;  // effSetParameter
constexpr int kMidi = 125;
constexpr int kPreset = 150;
constexpr int kMouse = 200;

std::atomic<uint64_t> g_fake_ms{0};
uint64_t fake_ms() { return g_fake_ms.load(); }

struct Step {
  uint32_t at_ms;
  bool release;  // a release by `priority` instead of a write
  int priority;
  int index;
  float value;
  bool taken;
};

const Step kSteps[] = {
    {0, false, kMouse, 3, 0.5f, true},      // a free parameter takes any writer
    {300, false, kHost, 3, 0.9f, false},    // a weaker writer is shut out for half a second
    {500, false, kHost, 3, 0.9f, false},    // the hold's last moment is still held
    {501, false, kHost, 3, 0.9f, true},     // just after it the weaker writer wins
    {501, false, kHost, 4, 0.3f, true},     // the other parameters were free all along
    {502, false, kHost, 4, 0.6f, true},     // host writes among themselves always pass
    {600, false, kMouse, 3, 0.7f, true},    // a stronger writer always passes
    {700, false, kMouse, 3, 0.2f, true},    // an equal one too, and refreshes the hold
    {1150, false, kMidi, 3, 0.1f, false},   // ... which counts from the refresh
    {1201, false, kMidi, 3, 0.1f, true},
    {1250, false, kPreset, 3, 0.4f, true},  // preset steps outrank MIDI
    {1300, true, kHost, 3, 0.0f, false},    // a stranger's release is ignored
    {1310, false, kMidi, 3, 0.8f, false},
    {1320, true, kPreset, 3, 0.0f, true},   // the holder's release frees it at once
    {1330, false, kMidi, 3, 0.8f, true},
    {1400, false, kMouse, 5, 0.5f, true},   // a glide right after the mouse is refused
    {1430, false, kGlide, 5, 0.6f, false},
    {1440, true, kMouse, 5, 0.0f, true},    // until the mouse lets go
    {1460, false, kGlide, 5, 0.6f, true},
};

}  // namespace

TEST(ParamPriority, WritersTakeHoldAndReleaseParametersAsTheTableSays) {
  const sys::MillisecondSource previous = sys::set_millisecond_source(&fake_ms);
  for (uint64_t base : {uint64_t{1000}, uint64_t{0xFFFFFFFFull - 700}}) {
    MockHost host;
    RealInstance instance;
    for (const Step& step : kSteps) {
      g_fake_ms = base + step.at_ms;
      const float before = instance.get(step.index);
      bool taken = true;
      if (step.release) {
        instance.plugin().release_param(step.index, step.priority);
        continue;
      }
      if (step.priority == kHost) {
        instance.set(step.index, step.value);
        taken = instance.get(step.index) == step.value;
      } else {
        taken = instance.plugin().set_param(step.index, step.value, step.priority);
      }
      EXPECT_EQ(taken, step.taken) << "step at " << step.at_ms << " ms, base " << base;
      EXPECT_EQ(instance.get(step.index), step.taken ? step.value : before) << "step at " << step.at_ms << " ms";
    }
  }
  sys::set_millisecond_source(previous);
}
