/*
 * Designs a first-order digital filter from an analog prototype by the prewarped bilinear
 * transform and runs it sample by sample, keeping one input and one output of state. set_prototype
 * only stores the prototype, so compute_coefs must follow it before process sees the change.
 */
#include "dsp/first_order_section.h"

#include <cmath>

#include "dsp/silence_watch.h"

namespace {
const double kPi = 3.14159265358979323846;
}

FirstOrderSection::FirstOrderSection() { compute_coefs(); }

void FirstOrderSection::set_prototype(float n0, float n1, float d0, float d1) {
  n0_ = n0;
  n1_ = n1;
  d0_ = d0;
  d1_ = d1;
}

void FirstOrderSection::compute_coefs() {
  // k is cot(pi f / fs); substituting s = k (1 - z^-1) / (1 + z^-1) and normalising by e gives a0
  // = 1. Example: f = fs/4 gives k = 1, and the high-pass (0 + s)/(1 + s) gives e = 2, b0 = 0.5,
  // b1 = -0.5, a1 = 0.
  const double k = 1.0 / std::tan(kPi * double(frequency_) / double(sample_rate_));
  const double n0 = n0_, n1 = n1_, d0 = d0_, d1 = d1_;
  const double e = d0 + d1 * k;
  b0_ = float((n0 + n1 * k) / e);
  b1_ = float((n0 - n1 * k) / e);
  a0_ = 1.0f;
  a1_ = float((d0 - d1 * k) / e);
}

void FirstOrderSection::set_high_pass() {
  set_prototype(g_, 1.0f, 1.0f, 1.0f);
  compute_coefs();
}

void FirstOrderSection::process(const float* in, float* out, int count) {
  // Locals, or the compiler reloads them after every store through out.
  const float b0 = b0_, b1 = b1_, a1 = a1_;
  float x1 = x1_;
  float y1 = y1_;
  for (int i = 0; i < count; ++i) {
    const float x = in[i];
    // a0 is 1 by construction, so it is left out of the recursion.
    const float y = b0 * x + b1 * x1 - a1 * y1;
    x1 = x;
    y1 = y;
    out[i] = y;
  }
  x1_ = x1;
  y1_ = y1;
}

bool FirstOrderSection::is_quiet(float floor) const { return SilenceWatch::are_below({x1_, y1_}, floor); }

void FirstOrderSection::reset() {
  x1_ = 0.0f;
  y1_ = 0.0f;
}
