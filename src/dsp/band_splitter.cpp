/*
 * Splits a signal into up to four bands with fourth-order low-pass crossovers, each built from two
 * biquad sections, and rebuilds it by summing. recompute sets the band count from the split
 * frequencies and designs the crossovers in use. split runs them as a tree, the middle crossover
 * first and then the lower and upper ones, and sum adds the upper bands into band 0. Each upper
 * band is its input minus the low-passed part, so the bands add back to the input apart from
 * rounding and the small offsets added each block.
 */
#include "dsp/band_splitter.h"

#include <cmath>
#include <utility>

namespace {
const double kPi = 3.14159265358979323846;
const float kHighestSplit = 20000.0f;
const float kBandOffset = 9.313225746154785e-10f;  // 2^-30
const float kSumOffset = 1e-20f;
}  // namespace

BandSplitter::BandSplitter() {
  // Two sections with the damping of a fourth-order Butterworth low-pass.
  const float p[2] = {float(2.0 * std::cos(kPi / 8.0)), float(2.0 * std::cos(3.0 * kPi / 8.0))};
  for (int k = 0; k < kCrossoverCount; ++k) {
    for (int i = 0; i < 2; ++i) {
      TypedBiquadSection& s = sections_[k][i];
      s.set_type(TypedBiquadSection::kLowPass);
      s.set_p(p[i]);
      s.set_q(1.0f);
      s.set_type_coefs();
      s.compute_coefs();
    }
  }
}

void BandSplitter::recompute(const float split[3], float sample_rate) {
  for (int k = 0; k < kCrossoverCount; ++k) split_freq_[k] = split[k];
  const int old_count = band_count_;

  int count = 1;
  while (count < kMaxBands && split_freq_[count - 1] <= kHighestSplit) ++count;

  const float f_max = 0.475f * sample_rate;
  float s[3] = {split_freq_[0], split_freq_[1], split_freq_[2]};
  // With four bands, two compare-swaps move the largest split to s[2], and a top split beyond
  // f_max drops the top band; e.g. at 32000 Hz f_max is 15200, so a split at 18000 goes.
  if (count == 4) {
    if (s[1] < s[0]) std::swap(s[0], s[1]);
    if (s[2] < s[1]) std::swap(s[1], s[2]);
    if (s[2] > f_max) count = 3;
  }
  // With three or more bands, s[0] and s[1] are put in order and the middle split is checked
  // against f_max the same way.
  if (count >= 3) {
    if (s[1] < s[0]) std::swap(s[0], s[1]);
    if (s[1] > f_max) count = 2;
  }
  if (s[0] > f_max) count = 1;
  band_count_ = count;

  // Only crossovers 0 to count - 2 are redesigned; those no longer in use are left untouched.
  for (int k = 0; k <= count - 2; ++k) {
    for (int i = 0; i < 2; ++i) {
      TypedBiquadSection& sec = sections_[k][i];
      sec.set_sample_rate(sample_rate);
      sec.set_frequency(s[k]);
      sec.set_type_coefs();
      sec.compute_coefs();
    }
  }
  // A crossover coming back into use must not carry stale state.
  for (int k = old_count - 1; k <= count - 2; ++k) {
    if (k < 0) continue;
    sections_[k][0].reset();
    sections_[k][1].reset();
  }
}

// low := LP_k(in), rest := in - low. The two sections run in one loop (what
// running them one after the other computes: each sample goes through the
// first section, then the second, with the offset on every other sample).
void BandSplitter::low_pass_and_rest(int crossover, const float* in, float* low, float* rest, int n) {
  TypedBiquadSection& first = sections_[crossover][0];
  TypedBiquadSection& second = sections_[crossover][1];
  if (first.get_ring() != second.get_ring()) {  // never so: both always run and clear together
    first.process_offset(in, low, n);
    second.process_offset(low, low, n);
    for (int i = 0; i < n; ++i) rest[i] = in[i] - low[i];
    return;
  }
  const BiquadCoefs c0 = first.coefs();
  const BiquadCoefs c1 = second.coefs();
  BiquadState s0 = first.load_state();
  BiquadState s1 = second.load_state();
  const auto plain = [&](int i) {
    const float x = in[i];
    const float y = s1.step(c1, s0.step(c0, x));
    low[i] = y;
    rest[i] = x - y;
  };
  const auto with_offset = [&](int i) {
    const float x = in[i];
    const float y = s1.step_offset(c1, s0.step_offset(c0, x, BiquadSection::kDenormalOffset), BiquadSection::kDenormalOffset);
    low[i] = y;
    rest[i] = x - y;
  };
  int i = 0;
  // When the ring index is 1, the first sample goes without the offset, as in process_offset, so
  // the offset stays on every other sample across calls.
  if (first.get_ring() != 0 && n > 0) plain(i++);
  for (; i + 1 < n; i += 2) {
    with_offset(i);
    plain(i + 1);
  }
  if (i < n) plain(i);
  // Both sections advance by n, so their ring indexes stay equal.
  first.store_state(s0, n);
  second.store_state(s1, n);
}

void BandSplitter::split(const float* x, float* const bands[kMaxBands], int n) {
  float* b0 = bands[0];
  float* b1 = bands[1];
  float* b2 = bands[2];
  float* b3 = bands[3];
  switch (band_count_) {
    case 1:
      if (b0 != x)
        for (int i = 0; i < n; ++i) b0[i] = x[i];
      break;
    case 2:
      low_pass_and_rest(0, x, b0, b1, n);
      break;
    case 3:
      // Three bands: crossover 1 puts its low part in b1 and the rest in b2, then crossover 0
      // splits b1 in place into b0 and b1. Aliasing in with rest works because each input sample
      // is read before its outputs are written.
      low_pass_and_rest(1, x, b1, b2, n);
      low_pass_and_rest(0, b1, b0, b1, n);
      break;
    default:
      // Four bands: crossover 1 puts the low half in b1 and the high half in b3, then crossover 0
      // splits the low half and crossover 2 the high half, each in place.
      low_pass_and_rest(1, x, b1, b3, n);
      low_pass_and_rest(0, b1, b0, b1, n);
      low_pass_and_rest(2, b3, b2, b3, n);
      break;
  }
  // An empty block gets no offset, so bands[b][0] is never touched when n is 0 or less.
  if (n <= 0) return;
  for (int b = 0; b < band_count_; ++b) bands[b][0] += kBandOffset;
}

void BandSplitter::sum(float* const bands[kMaxBands], int m) {
  float* b0 = bands[0];
  const float* b1 = bands[1];
  const float* b2 = bands[2];
  const float* b3 = bands[3];
  switch (band_count_) {
    case 2:
      for (int i = 0; i < m; ++i) b0[i] = b1[i] + b0[i];
      break;
    case 3:
      for (int i = 0; i < m; ++i) b0[i] = b2[i] + b1[i] + b0[i];
      break;
    case 4:
      for (int i = 0; i < m; ++i) b0[i] = b2[i] + b1[i] + b3[i] + b0[i];
      break;
    default:
      break;
  }
  if (m <= 0) return;
  // The offset goes to the middle sample of every band in use; band 0 gets it after it already
  // holds the sum.
  for (int b = 0; b < band_count_; ++b) bands[b][m / 2] += kSumOffset;
}

bool BandSplitter::is_quiet(float floor) const {
  // With one band no crossover is in use, so the loop is empty and the answer is true.
  for (int k = 0; k <= band_count_ - 2; ++k) {
    if (!sections_[k][0].is_quiet(floor) || !sections_[k][1].is_quiet(floor)) return false;
  }
  return true;
}

void BandSplitter::reset() {
  for (int k = 0; k <= band_count_ - 2; ++k) {
    sections_[k][0].reset();
    sections_[k][1].reset();
  }
}
