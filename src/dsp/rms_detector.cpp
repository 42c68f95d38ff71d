/*
 * Tracks a signal's mean square with a one-pole low-pass and returns its root. Setting the rate or
 * the time recomputes the coefficients at once.
 */
#include "dsp/rms_detector.h"

#include <cmath>

#include "dsp/silence_watch.h"

namespace {
const double kPi = 3.14159265358979323846;
}

RmsDetector::RmsDetector() {
  compute_coefs();
  reset();
}

void RmsDetector::set_sample_rate(float rate) {
  sample_rate_ = rate;
  compute_coefs();
}

void RmsDetector::set_time(float seconds) {
  time_ = seconds;
  compute_coefs();
}

void RmsDetector::compute_coefs() {
  // The cutoff is 1/T Hz, so pi * (1/T) / fs = pi / (fs T). For T = 0.03 s at 44100 Hz that is
  // about 33.3 Hz.
  const double k = 1.0 / std::tan(kPi / (double(sample_rate_) * double(time_)));
  const double b = 1.0 / (1.0 + k);
  b_ = float(b);
  a_ = float((1.0 - k) * b);
}

float RmsDetector::process(const float* in, int count) {
  for (int i = 0; i < count; ++i) step_mean_square(in[i]);
  // The mean square can end slightly negative, and fabs keeps sqrt from returning NaN.
  return std::sqrt(std::fabs(y_));
}

bool RmsDetector::is_quiet(float power_floor) const { return SilenceWatch::are_below({p_, y_}, power_floor); }

void RmsDetector::reset() {
  p_ = 0.0f;
  y_ = 0.0f;
}
