/*
 * Builds and runs a cascade of four biquad sections whose prototypes come from the shape value and
 * are then scaled to tone_freq and the sample rate. recompute must run before process. process
 * pushes each sample through all four sections, with their coefficients and states held in locals,
 * then writes the states back. is_quiet checks the sections only while the filter is active.
 */
#include "dsp/tone_filter.h"

#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
}

void ToneFilter::recompute(float tone_freq, float shape, float sample_rate) {
  const float c = shape;
  const float f_max = 0.475f * sample_rate;
  const bool was_active = active_;
  // The filter goes inactive at or above 0.475 of the sample rate (20947.5 Hz at 44.1 kHz) or when
  // shape is within 1e-9 of zero. The old coefficients stay as they were.
  active_ = tone_freq < f_max && std::fabs(c) >= 1e-9f;
  if (!active_) return;

  double g, h, w;
  if (c > 0.5f) {
    // Above 0.5 the zero terms vanish (h = 0) and g rises from 1 toward 2 at shape 1; for example,
    // shape 0.75 gives g = 2^0.5.
    g = std::pow(2.0, 2.0 * double(c) - 1.0);
    h = 0.0;
    w = 1.0;
  } else {
    g = 1.0;
    h = std::pow(std::pow(10.0, -4.0 * double(c)), 1.0 / 8.0);
    w = 2.0 * double(c);
  }
  const double a = std::pow(g, -0.25);
  const double theta = (kPi / 16.0) * w;
  for (int j = 0; j < kSectionCount; ++j) {
    const int k = 2 * j + 1;
    const double b = 2.0 * a * std::cos(k * theta);
    BiquadSection& s = sections_[j];
    s.set_prototype(1.0f, float(h * b), float(h * h), 1.0f, float(b), 1.0f);
    s.set_sample_rate(sample_rate);
    s.set_frequency(tone_freq);
    s.compute_coefs();
    // State is cleared only when the filter comes back on, so coefficient changes while it runs
    // keep the sections' history.
    if (!was_active) s.reset();
  }
}

// The four sections in one loop: each sample goes through all four in order,
// which is what running them one after the other computes.
void ToneFilter::process(float* buf, int n) {
  if (!active_) return;
  const BiquadCoefs c0 = sections_[0].coefs(), c1 = sections_[1].coefs();
  const BiquadCoefs c2 = sections_[2].coefs(), c3 = sections_[3].coefs();
  BiquadState s0 = sections_[0].load_state(), s1 = sections_[1].load_state();
  BiquadState s2 = sections_[2].load_state(), s3 = sections_[3].load_state();
  for (int i = 0; i < n; ++i) buf[i] = s3.step(c3, s2.step(c2, s1.step(c1, s0.step(c0, buf[i]))));
  sections_[0].store_state(s0, n);
  sections_[1].store_state(s1, n);
  sections_[2].store_state(s2, n);
  sections_[3].store_state(s3, n);
}

bool ToneFilter::is_quiet(float floor) const {
  for (int j = 0; j < kSectionCount; ++j) {
    if (active_ && !sections_[j].is_quiet(floor)) return false;
  }
  return true;
}

void ToneFilter::reset() {
  for (int j = 0; j < kSectionCount; ++j) sections_[j].reset();
}
