// The band count rules over split points and rates, and the crossovers' state
// as bands come and go; the reference chain checks the split itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dsp/band_splitter.h"

namespace {

struct Bands {
  std::vector<float> storage[4];
  float* ptr[4];
  explicit Bands(int n) {
    for (int b = 0; b < 4; ++b) {
      storage[b].assign(n, 0.0f);
      ptr[b] = storage[b].data();
    }
  }
};

std::vector<float> noise(int n) {
  std::vector<float> v(n);
  uint32_t s = 55u;
  for (float& x : v) x = float(((s = s * 1664525u + 1013904223u) >> 8) / 8388608.0 - 1.0);
  return v;
}

}  // namespace

TEST(BandSplitter, BandCountRules) {
  struct Case {
    float split[3], rate;
    int bands;
  };
  const Case cases[] = {
      {{20480, 20480, 20480}, 44100, 1}, {{20480, 100, 300}, 44100, 1}, {{1000, 20480, 300}, 44100, 2},
      {{1000, 500, 20480}, 44100, 3},    {{200, 2000, 16000}, 32000, 3}, {{200, 2000, 8000}, 44100, 4},
      {{20000, 20000, 20000}, 96000, 4},  // at the limit still counts
      {{15000, 100, 300}, 32000, 4},      // all below 15200
      {{16000, 100, 300}, 32000, 3},      // highest after sorting dropped
      {{15300, 15400, 100}, 32000, 2},    {{15300, 20480, 100}, 32000, 1},  // two bands: no sorting
      {{15300, 100, 20480}, 32000, 2},
  };
  for (const Case& c : cases) {
    BandSplitter s;
    s.recompute(c.split, c.rate);
    EXPECT_EQ(s.get_band_count(), c.bands) << c.split[0] << " " << c.split[1] << " " << c.split[2] << " at " << c.rate;
  }
}

TEST(BandSplitter, CrossoversComingBackIntoUseStartFromSilence) {
  const float four[3] = {300.0f, 1200.0f, 5000.0f};
  const float two[3] = {300.0f, 20480.0f, 5000.0f};
  const int n = 128;
  const std::vector<float> x = noise(n);
  // 4 -> 2 -> 4 bands clears crossovers 1 and 2 only: bands 2 and 3 come from
  // them alone and start as from a fresh splitter, band 0 keeps its history.
  BandSplitter kept, fresh;
  Bands k(n), f(n);
  kept.recompute(four, 44100.0f);
  kept.split(x.data(), k.ptr, n);
  kept.recompute(two, 44100.0f);
  kept.split(x.data(), k.ptr, n);
  kept.recompute(four, 44100.0f);
  fresh.recompute(four, 44100.0f);
  kept.split(x.data(), k.ptr, n);
  fresh.split(x.data(), f.ptr, n);
  EXPECT_NE(k.storage[0], f.storage[0]);
  EXPECT_EQ(k.storage[2], f.storage[2]);
  EXPECT_EQ(k.storage[3], f.storage[3]);
  // reset clears the crossovers in use.
  kept.reset();
  fresh.reset();
  kept.split(x.data(), k.ptr, n);
  fresh.split(x.data(), f.ptr, n);
  for (int band = 0; band < 4; ++band) EXPECT_EQ(k.storage[band], f.storage[band]) << band;
}
