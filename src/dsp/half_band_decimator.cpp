/*
 * Reduces the sample rate by two with a polyphase IIR half-band filter, designed from an elliptic
 * prototype in long double. design returns the allpass coefficients, set_coefs loads them (at most
 * eight), and process dispatches to a loop unrolled for the coefficient count, so the coefficients
 * must be set before processing.
 */
#include "dsp/half_band_decimator.h"

#include <cmath>
#include <stdexcept>

#include "dsp/silence_watch.h"

namespace {
const long double kPiL = 3.141592653589793238462643383279502884L;
}

std::vector<double> HalfBandDecimator::design(double attenuation_db, double transition) {
  // The negated comparisons also reject NaN for either argument.
  if (!(transition > 0.0 && transition < 0.5) || !(attenuation_db > 0.0))
    throw std::runtime_error("HalfBandDecimator::design() : Invalid attenuation or transition width.");
  const long double t = transition;
  // q is the nome of the elliptic modulus k fixed by the transition width, taken from a short
  // series in e.
  const long double tk = std::tan((1.0L - 2.0L * t) * kPiL / 4.0L);
  const long double k = tk * tk;
  const long double kp = std::pow(1.0L - k * k, 0.25L);
  const long double e = 0.5L * (1.0L - kp) / (1.0L + kp);
  const long double e4 = e * e * e * e;
  const long double q = e * (1.0L + e4 * (2.0L + e4 * (15.0L + 150.0L * e4)));

  const long double r = std::pow(10.0L, -(long double)attenuation_db / 10.0L);
  const long double a = r / (1.0L - r);
  // The order needed for the stopband attenuation is forced odd and at least 3; an order of 2n + 1
  // yields n coefficients, so order 3 yields one. A result above eight coefficients makes
  // set_coefs throw.
  int order = int(std::ceil(std::log(a * a / 16.0L) / std::log(q)));
  if (order % 2 == 0) ++order;
  if (order == 1) order = 3;

  std::vector<double> coefs;
  const int n = (order - 1) / 2;
  for (int i = 1; i <= n; ++i) {
    long double num = 0.0L;
    // Both sums are cut off once a term falls to 1e-100 or after about a thousand terms.
    for (int m = 0;; ++m) {
      const long double sign = (m % 2 == 0) ? 1.0L : -1.0L;
      const long double term = sign * std::pow(q, (long double)(m * (m + 1))) *
                               std::sin((2 * m + 1) * i * kPiL / order);
      num += term;
      if (std::fabs(term) <= 1e-100L || m > 1000) break;
    }
    long double den = 0.0L;
    for (int m = 1;; ++m) {
      const long double sign = (m % 2 == 0) ? 1.0L : -1.0L;
      const long double term = sign * std::pow(q, (long double)(m * m)) * std::cos(2 * m * i * kPiL / order);
      den += term;
      if (std::fabs(term) <= 1e-100L || m > 1000) break;
    }
    const long double w = std::pow(q, 0.25L) * num / (den + 0.5L);
    const long double u = w * w;
    const long double x = std::sqrt((1.0L - u * k) * (1.0L - u / k)) / (1.0L + u);
    // x is mapped to an allpass coefficient by (1 - x) / (1 + x).
    coefs.push_back(double((1.0L - x) / (1.0L + x)));
  }
  return coefs;
}

// Until set_coefs is called, process runs all eight stages with a coefficient of 1.0.
HalfBandDecimator::HalfBandDecimator() : count_(kMaxCoefs) {
  for (int i = 0; i < kMaxCoefs; ++i) coefs_[i] = 1.0f;
  reset();
}

void HalfBandDecimator::set_coefs(const std::vector<double>& coefs) {
  if (coefs.size() > std::size_t(kMaxCoefs))
    throw std::runtime_error("HalfBandDecimator::set_coefs() : Too many coefficients.");
  count_ = int(coefs.size());
  for (int i = 0; i < count_; ++i) coefs_[i] = float(coefs[i]);
}

namespace {

// The two allpass chains with n coefficients, states in locals while the loop
// runs: c0, c2, ... on the odd input samples, c1, c3, ... on the even ones.
template <int N>
void run_chains(const float* coefs, float* x_prev, float* y_prev, const float* in, float* out, int m) {
  // The arrays have at least one element because a zero-length array is not valid C++, even though
  // run_chains<0> never touches them.
  float c[N > 0 ? N : 1], xp[N > 0 ? N : 1], yp[N > 0 ? N : 1];
  for (int k = 0; k < N; ++k) {
    c[k] = coefs[k];
    xp[k] = x_prev[k];
    yp[k] = y_prev[k];
  }
  for (int i = 0; i < m; ++i) {
    float a = in[2 * i + 1];
    float b = in[2 * i];
    // Each stage computes y = c (x - y_prev) + x_prev, a first-order allpass that runs at the
    // output rate and is therefore in z^2 at the input rate. The even-indexed coefficients act on
    // the odd sample of each pair and the odd-indexed ones on the even sample.
    for (int k = 0; k < N; k += 2) {
      const float y = c[k] * (a - yp[k]) + xp[k];
      xp[k] = a;
      yp[k] = y;
      a = y;
    }
    for (int k = 1; k < N; k += 2) {
      const float y = c[k] * (b - yp[k]) + xp[k];
      xp[k] = b;
      yp[k] = y;
      b = y;
    }
    // out[i] is written only after in[2i] and in[2i + 1] are read, and later reads lie further on,
    // so processing in place is sound. With no coefficients this is the plain mean of each pair.
    out[i] = 0.5f * (a + b);
  }
  for (int k = 0; k < N; ++k) {
    x_prev[k] = xp[k];
    y_prev[k] = yp[k];
  }
}

using ChainRunner = void (*)(const float*, float*, float*, const float*, float*, int);
// The table is indexed by count_, which set_coefs keeps in 0..kMaxCoefs, so all nine entries are
// reachable.
const ChainRunner kRunners[HalfBandDecimator::kMaxCoefs + 1] = {
    run_chains<0>, run_chains<1>, run_chains<2>, run_chains<3>, run_chains<4>,
    run_chains<5>, run_chains<6>, run_chains<7>, run_chains<8>};

}  // namespace

void HalfBandDecimator::process(const float* in, float* out, int m) {
  kRunners[count_](coefs_, x_prev_, y_prev_, in, out, m);
}

bool HalfBandDecimator::is_quiet(float floor) const {
  // All eight state slots are checked, not only the count_ in use.
  for (int i = 0; i < kMaxCoefs; ++i) {
    if (!SilenceWatch::are_below({x_prev_[i], y_prev_[i]}, floor)) return false;
  }
  return true;
}

void HalfBandDecimator::reset() {
  for (int i = 0; i < kMaxCoefs; ++i) {
    x_prev_[i] = 0.0f;
    y_prev_[i] = 0.0f;
  }
}
