#pragma once

#include <emmintrin.h>

#include "dsp/simd_math.h"

// A curve on [-h, h] as one cubic per unit segment, in the absolute input x,
// held at its end values outside the range.
class ShaperTable {
 public:
  static const int kMaxHalfRange = 32;

  // f is evaluated in double at the integer knots and 2^-11 either side of
  // them (for the slopes); 1 <= half_range <= kMaxHalfRange.
  ShaperTable(double (*f)(double), int half_range);

  float lookup(float x) const {
    if (x <= -half_range_f_) return low_;
    if (!(x < half_range_f_)) return high_;  // also NaN
    // Segment floor(x); truncation corrected for negative inputs.
    const int t = int(x);
    const int j = t - (x < float(t) ? 1 : 0);
    const float* c = coefs_[j + half_range_];
    return ((c[3] * x + c[2]) * x + c[1]) * x + c[0];
  }

  // lookup of four lanes at once, with the same bits; built once per loop so
  // that its constants stay in registers.
  class Lanes {
   public:
    explicit Lanes(const ShaperTable& t)
        : h_(_mm_set1_ps(t.half_range_f_)),
          minus_h_(_mm_set1_ps(-t.half_range_f_)),
          low_(_mm_set1_ps(t.low_)),
          high_(_mm_set1_ps(t.high_)),
          first_(_mm_set1_epi32(t.half_range_)),
          rows_(reinterpret_cast<const char*>(t.coefs_)) {}

    __m128 operator()(__m128 x) const {
      const __m128 low = _mm_cmple_ps(x, minus_h_);
      const __m128 high = _mm_cmpnlt_ps(x, h_);  // also NaN
      const __m128 outside = _mm_or_ps(low, high);
      // Out-of-range lanes read the row of segment 0 and are replaced afterwards.
      const __m128i row = _mm_add_epi32(floor4_int(_mm_andnot_ps(outside, x)), first_);
      alignas(16) int offset[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(offset), _mm_slli_epi32(row, 4));  // 16 bytes a row
      __m128 c0 = _mm_loadu_ps(reinterpret_cast<const float*>(rows_ + offset[0]));
      __m128 c1 = _mm_loadu_ps(reinterpret_cast<const float*>(rows_ + offset[1]));
      __m128 c2 = _mm_loadu_ps(reinterpret_cast<const float*>(rows_ + offset[2]));
      __m128 c3 = _mm_loadu_ps(reinterpret_cast<const float*>(rows_ + offset[3]));
      _MM_TRANSPOSE4_PS(c0, c1, c2, c3);  // now c<k> holds coefficient k of each lane
      const __m128 y = _mm_add_ps(
          _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(c3, x), c2), x), c1), x), c0);
      return _mm_or_ps(_mm_andnot_ps(outside, y), _mm_or_ps(_mm_and_ps(low, low_), _mm_and_ps(high, high_)));
    }

   private:
    __m128 h_, minus_h_, low_, high_;
    __m128i first_;
    const char* rows_;
  };

  int half_range() const { return half_range_; }
  float low_end() const { return low_; }
  float high_end() const { return high_; }
  // Coefficient k (0..3) of the segment starting at knot j (-h..h-1).
  float coef(int j, int k) const { return coefs_[j + half_range_][k]; }

 private:
  int half_range_;
  float half_range_f_;
  float low_;
  float high_;
  float coefs_[2 * kMaxHalfRange][4];
};
