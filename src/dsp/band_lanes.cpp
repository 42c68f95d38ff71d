/*
 * Runs the dynamics followers of up to four bands in the four SSE2 lanes at once. Each band's
 * settings and current envelope fill one column of a 7 x 4 table, so that each row loads as one
 * vector. Unused lanes read a silent buffer and are never stored. Blocks of four samples are
 * transposed so that each step call sees one sample of every band, a scalar tail handles the
 * samples left over, and the final envelopes are written back to the bands.
 */
#include "dsp/band_lanes.h"

#include <emmintrin.h>

#include "dsp/freq_band.h"
#include "dsp/simd_math.h"

namespace {

constexpr int kLanes = 4;
constexpr int kMaxFrames = 256;
// Zeros, so an unused lane's input stays 0 and its output is thrown away.
const float kSilence[kMaxFrames] = {};  // what a lane without a band reads

struct Lanes {
  __m128 drive, attack, release, threshold, threshold_log, slope, envelope;

  // One sample of every lane: drive, follower, gain above the threshold.
  __m128 step(__m128 in) {
    const __m128 x = _mm_mul_ps(in, drive);
    // e is the squared driven sample minus the envelope; when e is positive the envelope rises
    // with the attack coefficient, otherwise it falls with the release one.
    const __m128 e = _mm_sub_ps(_mm_mul_ps(x, x), envelope);
    const __m128 rising = _mm_add_ps(envelope, _mm_mul_ps(e, attack));
    const __m128 falling = _mm_add_ps(envelope, _mm_mul_ps(e, release));
    envelope = select4(_mm_cmpgt_ps(e, _mm_setzero_ps()), rising, falling);
    // The gain is 2^(slope * (log2 envelope - threshold_log)); it is used only when the envelope
    // is above the threshold, and at or below it x passes unchanged.
    const __m128 gain = fast_exp2_4(_mm_mul_ps(_mm_sub_ps(fast_log2_4(envelope), threshold_log), slope));
    return select4(_mm_cmpgt_ps(envelope, threshold), _mm_mul_ps(x, gain), x);
  }
};

}  // namespace

void run_dynamics_in_lanes(FreqBand* const bands[], float* const buffers[], int count, int n) {
  alignas(16) float settings[7][kLanes] = {};
  const float* in[kLanes];
  float* out[kLanes];
  for (int k = 0; k < kLanes; ++k) {
    in[k] = kSilence;
    out[k] = nullptr;
    if (k >= count) continue;
    const FreqBand::DynamicsSettings s = bands[k]->get_dynamics_settings();
    const float values[7] = {s.drive,         s.attack_coef, s.release_coef,           s.threshold,
                             s.threshold_log, s.slope,       bands[k]->get_envelope()};
    for (int v = 0; v < 7; ++v) settings[v][k] = values[v];
    // in and out point at the same buffer, so the band is processed in place.
    in[k] = out[k] = buffers[k];
  }
  Lanes lanes{_mm_load_ps(settings[0]), _mm_load_ps(settings[1]), _mm_load_ps(settings[2]),
              _mm_load_ps(settings[3]), _mm_load_ps(settings[4]), _mm_load_ps(settings[5]),
              _mm_load_ps(settings[6])};

  int i = 0;
  // The loads are unaligned, so the buffers need no 16-byte alignment.
  for (; i + 4 <= n; i += 4) {
    // Four samples of four bands, turned so that a vector holds one sample of each band.
    __m128 r0 = _mm_loadu_ps(in[0] + i), r1 = _mm_loadu_ps(in[1] + i);
    __m128 r2 = _mm_loadu_ps(in[2] + i), r3 = _mm_loadu_ps(in[3] + i);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    r0 = lanes.step(r0);
    r1 = lanes.step(r1);
    r2 = lanes.step(r2);
    r3 = lanes.step(r3);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const __m128 rows[kLanes] = {r0, r1, r2, r3};
    // Only the first count rows are stored, so the unused lanes write nothing.
    for (int k = 0; k < count; ++k) _mm_storeu_ps(out[k] + i, rows[k]);
  }
  for (; i < n; ++i) {
    alignas(16) float y[kLanes];
    _mm_store_ps(y, lanes.step(_mm_setr_ps(in[0][i], in[1][i], in[2][i], in[3][i])));
    for (int k = 0; k < count; ++k) out[k][i] = y[k];
  }

  alignas(16) float envelopes[kLanes];
  _mm_store_ps(envelopes, lanes.envelope);
  for (int k = 0; k < count; ++k) bands[k]->set_envelope(envelopes[k]);
}
