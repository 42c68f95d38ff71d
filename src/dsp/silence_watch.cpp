/*
 * Decides whether the engine's input and output have stayed silent long enough to stop processing.
 * observe is called once per chunk. It restarts everything on any non-zero input or any output
 * sample above kFloor. Otherwise it adds up frames and the window's peak until a window is full,
 * then compares that peak with the previous window's to set growing_. is_ready reads the window
 * count, which is capped at two, together with growing_. first_sound and is_below are SSE2 scans
 * that count both signs of zero as silence and treat NaN as loud.
 */
#include "dsp/silence_watch.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

void SilenceWatch::set_window(int frames) {
  // A window of zero or negative frames becomes one frame, and the counts restart because peaks
  // measured over the old length no longer compare.
  window_ = std::max(1, frames);
  restart();
}

void SilenceWatch::restart() {
  quiet_frames_ = 0;
  windows_ = 0;
  window_peak_ = 0.0f;
  previous_peak_ = 0.0f;
  growing_ = false;
}

bool SilenceWatch::observe(bool input_silent, const float* output, int n) {
  float peak = 0.0f;
  if (!input_silent || !is_below(output, n, kFloor, peak)) {
    restart();
    return false;
  }
  window_peak_ = std::max(window_peak_, peak);
  quiet_frames_ += n;
  // Chunks need not divide the window. With a window of 4096 and chunks of 1000, the fifth chunk
  // reaches 5000 and completes the window, and the extra 904 frames are not carried over.
  if (quiet_frames_ < window_) return false;
  // The first window has nothing to compare with, so it never counts as growing, and an equal peak
  // does not count either.
  growing_ = windows_ > 0 && window_peak_ > previous_peak_;
  previous_peak_ = window_peak_;
  window_peak_ = 0.0f;
  quiet_frames_ = 0;
  // Capped at two, which is all is_ready needs, so a long silence cannot overflow the counter.
  if (windows_ < 2) ++windows_;
  return true;
}

bool SilenceWatch::is_ready(bool loop) const { return loop ? windows_ >= 2 && !growing_ : windows_ >= 1; }

int SilenceWatch::first_sound(const float* x, int n) {
  const __m128i magnitude = _mm_set1_epi32(0x7fffffff);
  int i = 0;
  // Sixteen samples a step while all are zeros, then four, then one.
  for (; i + 16 <= n; i += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(x + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                     _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
    // Masking off the sign bit lets -0.0f count as zero; each 32-bit lane equal to zero sets four
    // mask bits, so 0xffff means every lane is zero.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, magnitude), _mm_setzero_si128())) != 0xffff) break;
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i bits = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), magnitude);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xffff) break;
  }
  for (; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, x + i, sizeof bits);
    if ((bits & 0x7fffffffu) != 0) return i;
  }
  return n;
}

bool SilenceWatch::is_below(const float* x, int n, float floor, float& peak) {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 limit = _mm_set1_ps(floor);
  __m128 above = _mm_setzero_ps();  // also set by NaN
  __m128 largest = _mm_setzero_ps();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128 a = _mm_and_ps(_mm_loadu_ps(x + i), magnitude);
    above = _mm_or_ps(above, _mm_cmpnle_ps(a, limit));
    largest = _mm_max_ps(largest, a);
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, largest);
  // Lanes never loaded stay 0, so with n below 4 the peak starts at 0 and comes from the scalar
  // tail.
  peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  bool ok = _mm_movemask_ps(above) == 0;
  for (; i < n; ++i) {
    const float a = x[i] < 0.0f ? -x[i] : x[i];
    ok = ok && a <= floor;
    peak = std::max(peak, a);
  }
  return ok;
}
