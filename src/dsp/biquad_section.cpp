/*
 * Implements biquad sections. The prototype is mapped to digital coefficients by the bilinear
 * transform, and samples run through a recursion whose two history slots are addressed through a
 * ring index instead of being shifted. load_state and store_state convert between that slot layout
 * and newer/older locals, so process, process_offset and BandSplitter's fused loop share one state
 * format. TypedBiquadSection fills in the prototype from a filter type and its p and q.
 */
#include "dsp/biquad_section.h"

#include <cmath>

#include "dsp/silence_watch.h"

namespace {
const double kPi = 3.14159265358979323846;
}  // namespace

void BiquadSection::set_prototype(float n0, float n1, float n2, float d0, float d1, float d2) {
  n0_ = n0;
  n1_ = n1;
  n2_ = n2;
  d0_ = d0;
  d1_ = d1;
  d2_ = d2;
}

void BiquadSection::compute_coefs() {
  // k = 1 / tan(pi f / fs) is the prewarped s; e.g. at f = fs / 4 it is exactly 1.
  const double k = 1.0 / std::tan(kPi * double(frequency_) / double(sample_rate_));
  const double kk = k * k;
  const double n0 = n0_, n1 = n1_, n2 = n2_, d0 = d0_, d1 = d1_, d2 = d2_;
  const double s = d0 + d1 * k + d2 * kk;
  b0_ = float((n0 + n1 * k + n2 * kk) / s);
  b1_ = float(2.0 * (n0 - n2 * kk) / s);
  b2_ = float((n0 - n1 * k + n2 * kk) / s);
  // The coefficients are normalised by s, so a0 is always 1 and the recursion never divides.
  a0_ = 1.0f;
  a1_ = float(2.0 * (d0 - d2 * kk) / s);
  a2_ = float((d0 - d1 * k + d2 * kk) / s);
}

// The loops keep the coefficients and histories in locals (registers); the
// history slots and the ring index are written back at the end.
void BiquadSection::process(const float* in, float* out, int count) {
  const BiquadCoefs c = coefs();
  BiquadState s = load_state();
  for (int i = 0; i < count; ++i) out[i] = s.step(c, in[i]);
  store_state(s, count);
}

void BiquadSection::process_offset(const float* in, float* out, int count) {
  const BiquadCoefs c = coefs();
  BiquadState s = load_state();
  int i = 0;
  // The offset goes to the sample processed while slot 0 is the newer one,
  // so the pattern continues across calls.
  if (ring_ != 0 && count > 0) {
    out[0] = s.step(c, in[0]);
    i = 1;
  }
  for (; i + 1 < count; i += 2) {
    out[i] = s.step_offset(c, in[i], kDenormalOffset);
    out[i + 1] = s.step(c, in[i + 1]);
  }
  if (i < count) out[i] = s.step(c, in[i]);
  store_state(s, count);
}

bool BiquadSection::is_quiet(float floor) const {
  return SilenceWatch::are_below({x_[0], x_[1], y_[0], y_[1]}, floor);
}

BiquadState BiquadSection::load_state() const {
  return BiquadState{x_[ring_], x_[1 - ring_], y_[ring_], y_[1 - ring_]};
}

void BiquadSection::store_state(const BiquadState& s, int count) {
  // The ring index flips only for odd counts; e.g. after 3 samples the newer slot changes, after 2
  // it does not. The newer values are then written to the slot it names.
  ring_ ^= count & 1;
  x_[ring_] = s.x1;
  x_[1 - ring_] = s.x2;
  y_[ring_] = s.y1;
  y_[1 - ring_] = s.y2;
}

void BiquadSection::reset() {
  x_[0] = x_[1] = 0.0f;
  y_[0] = y_[1] = 0.0f;
  // Resetting the ring index to 0 also restarts the offset pattern of process_offset with the next
  // sample.
  ring_ = 0;
}

// The defaults give a peaking section with p = q = 1, whose prototype is 1 over 1 and so passes
// the signal unchanged.
TypedBiquadSection::TypedBiquadSection() {
  set_type_coefs();
  compute_coefs();
}

void TypedBiquadSection::set_type_coefs() {
  const double p = p_;
  const double q = q_;
  switch (type_) {
    case kLowPass:
      // Low-pass 1 / (1 + s / p + s^2), in which p acts as the quality factor.
      set_prototype(1.0f, 0.0f, 0.0f, 1.0f, float(1.0 / p), 1.0f);
      break;
    case kHighPass:
      set_prototype(0.0f, 0.0f, 1.0f, 1.0f, float(1.0 / p), 1.0f);
      break;
    case kPeaking:
      // At s = j the numerator is j p / q and the denominator j / q, so the gain at the section
      // frequency is p.
      set_prototype(1.0f, float(p / q), 1.0f, 1.0f, float(1.0 / q), 1.0f);
      break;
    case kBandPass:
      set_prototype(0.0f, float(p / q), 0.0f, 1.0f, float(1.0 / q), 1.0f);
      break;
    default:
      // Unknown type: keep a well-formed denominator, leave the rest.
      d0_ = 1.0f;
      d2_ = 1.0f;
      break;
  }
}
