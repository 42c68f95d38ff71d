#pragma once

#include <emmintrin.h>

#include "dsp/fast_math.h"

// Four-lane (SSE2) forms of the engine's per-sample arithmetic. Each lane
// performs exactly the operations of the scalar code, in the same order, so a
// lane's result has the same bits as the scalar result: no fused multiply-add
// (the build passes -ffp-contract=off), no reassociation, no approximations.

// Where mask is set, a; elsewhere b.
inline __m128 select4(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// floor(x) as a float and as an integer, for |x| < 2^31 (other lanes give
// unspecified values): truncation, less one where it rounded upwards.
inline __m128i floor4_int(__m128 x) {
  const __m128i t = _mm_cvttps_epi32(x);
  const __m128 above = _mm_cmplt_ps(x, _mm_cvtepi32_ps(t));
  return _mm_add_epi32(t, _mm_castps_si128(above));  // the mask is -1 where set
}

// fast_log2 of each lane (fast_math.h).
inline __m128 fast_log2_4(__m128 v) {
  const __m128i bits = _mm_castps_si128(v);
  const __m128i e = _mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xff));
  const __m128 m = _mm_castsi128_ps(
      _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007fffff)), _mm_set1_epi32(0x3f800000)));
  const __m128 mantissa_part =
      _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(m, _mm_set1_ps(1.0f / 3.0f))), m),
                 _mm_set1_ps(2.0f / 3.0f));
  return _mm_add_ps(mantissa_part, _mm_cvtepi32_ps(_mm_sub_epi32(e, _mm_set1_epi32(128))));
}

// fast_exp2 of each lane (fast_math.h), with its answers out of range and on NaN.
inline __m128 fast_exp2_4(__m128 t) {
  const __m128 in_range = _mm_cmpge_ps(t, _mm_set1_ps(-126.0f));  // false on NaN
  const __m128 too_big = _mm_cmpge_ps(t, _mm_set1_ps(128.0f));
  const __m128 safe = select4(in_range, _mm_min_ps(t, _mm_set1_ps(128.0f)), _mm_setzero_ps());
  const __m128i j = floor4_int(safe);
  const __m128 u = _mm_add_ps(_mm_set1_ps(1.0f), _mm_sub_ps(safe, _mm_cvtepi32_ps(j)));
  const __m128 p = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(u, u), _mm_set1_ps(1.0f / 3.0f)), _mm_set1_ps(2.0f / 3.0f));
  const __m128 r = _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(p), _mm_slli_epi32(j, 23)));
  const __m128 largest = _mm_castsi128_ps(_mm_set1_epi32(0x7f7fffff));
  return _mm_and_ps(in_range, select4(too_big, largest, r));
}
