// The built LV2 module instantiated at every sample rate a host may use and
// run in blocks of 1 to 8192 frames, fixed and varying, with host automation
// and MIDI controllers arriving between blocks: run never allocates, locks or
// makes a system call, and its output stays finite and audible.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/lv2/lv2_uris.h"
#include "lv2/lv2_test_host.h"
#include "cli/validate/linux/interposer/call_counter.h"

namespace {

const char kBundle[] = BRAKMORPH_LV2_BUNDLE;
constexpr double kRates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};

// Fixed sizes first, then sizes that change at every block.
std::vector<uint32_t> block_sizes() {
  std::vector<uint32_t> sizes = {1, 2, 3, 64, 255, 256, 257, 1000, 4096, 8192};
  uint32_t state = 7u;
  for (int i = 0; i < 40; ++i) {
    state = state * 1664525u + 1013904223u;
    sizes.push_back(1 + (state >> 8) % 8192);
  }
  return sizes;
}

const LV2_Descriptor* module_descriptor(void*& module) {
  module = dlopen((std::string(kBundle) + "/Brakmorph.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  auto entry = reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(module, "lv2_descriptor"));
  return entry != nullptr ? entry(0) : nullptr;
}

TEST(Lv2AudioPath, EveryRateAndBlockSizeRunsWithoutAllocationLockOrSystemCall) {
  void* module = nullptr;
  const LV2_Descriptor* descriptor = module_descriptor(module);
  ASSERT_NE(descriptor, nullptr) << dlerror();
  const std::vector<uint32_t> sizes = block_sizes();
  sys::CallCounts total;
  long blocks = 0;
  for (double rate : kRates) {
    lv2test::Lv2TestHost host(descriptor, kBundle, rate);
    ASSERT_TRUE(host.ok()) << "rate " << rate << ": " << host.error();
    // Everything on, and a controller of our own for the MIDI input.
    const char* const symbols[] = {"oversampling", "fdbk_amnt", "tone_shape", "stereo_boost", "b1_upper_freq",
                                   "b2_upper_freq", "b3_upper_freq", "b2_dist_type", "b4_dist_amnt"};
    const float values[] = {1.0f, 0.5f, 0.8f, 1.0f, 200.0f, 1000.0f, 5000.0f, 9.0f, 30.0f};
    for (size_t i = 0; i < std::size(symbols); ++i) host.control(symbols[i]) = values[i];
    lv2test::SavedState map;
    const std::string text = "id_5 cc_20\n";
    map.values[BRAKMORPH_LV2_URI "/state#controlMap"] = {"http://lv2plug.in/ns/ext/atom#String",
                                                         std::vector<uint8_t>(text.begin(), text.end() + 1)};
    ASSERT_TRUE(host.restore(map));
    if (rate == kRates[0]) {
      // Saving builds the state on the heap: if that is not counted, the
      // module's allocations do not reach the counter and every zero below
      // would mean nothing.
      sys::arm_call_counter();
      host.save();
      EXPECT_GT(sys::disarm_call_counter().allocations(), 0);
    }
    double peak = 0.0;
    bool finite = true;
    uint32_t frame = 0;
    for (size_t b = 0; b < sizes.size(); ++b) {
      const uint32_t n = sizes[b];
      for (uint32_t i = 0; i < n; ++i, ++frame) {
        const double t = frame / rate;
        host.input(0)[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 110.0 * t));
        host.input(1)[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 1650.0 * t));
      }
      if (b % 3 == 1) host.control("master_vol") = 0.2f + 0.1f * static_cast<float>(b % 7);
      if (b % 4 == 2) host.add_midi(0, 0xB0, 20, static_cast<uint8_t>(b % 128));
      sys::arm_call_counter();
      host.run(n);
      const sys::CallCounts counts = sys::disarm_call_counter();
      ++blocks;
      EXPECT_EQ(counts.total(), 0) << "rate " << rate << ", block of " << n << ": " << sys::describe_calls(counts);
      total.operator_new += counts.operator_new;
      total.c_alloc += counts.c_alloc;
      total.mutex_lock += counts.mutex_lock;
      total.system_call += counts.system_call;
      for (int channel = 0; channel < 2; ++channel) {
        for (uint32_t i = 0; i < n; ++i) {
          const float value = host.output(channel)[i];
          finite = finite && std::isfinite(value);
          peak = std::max(peak, static_cast<double>(std::fabs(value)));
        }
      }
    }
    EXPECT_TRUE(finite) << "rate " << rate;
    EXPECT_GT(peak, 1e-3) << "rate " << rate << ": silent output, the audio path did not run";
  }
  EXPECT_EQ(total.total(), 0) << "over " << blocks << " blocks: " << sys::describe_calls(total);
  dlclose(module);
}

}  // namespace
