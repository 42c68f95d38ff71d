// The effect's signal chain written out again in double precision, sample by
// sample, from the formulas of the design: mono mix, feedback comb with its
// high-pass and level match, band split, each band's dynamics, up-sampling and
// curve, the sum, the two half-band decimators, DC blocker, tone filter and
// stereo boost. Coefficients are rounded to float where the engine stores
// them as float; the signal itself stays in double. Nothing here calls the
// engine's own filter or curve code.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace reference {

const double kPi = 3.14159265358979323846;

inline double f32(double v) { return double(float(v)); }
// Rounds halves upward, so 171.5 gives 172 and -0.5 gives 0.
inline int round_half_up(double v) { return int(std::floor(v + 0.5)); }

// Natural values of the forty parameters that the chain reads.
struct Settings {
  double rate = 44100.0;
  bool stereo_boost = false, oversampling = false;
  double tone_freq = 5000.0, tone_shape = 0.0, stereo_phase = 0.0, fdbk_amnt = 0.0, fdbk_freq = 256.0;
  double master_vol = 1.0, upper[3] = {20480.0, 20480.0, 20480.0};
  struct Band {
    double character = 0.5, intensity = 0.0, amount = 1.0, volume = 1.0;
    int curve = 0;
    bool solo = false;
  } band[4];
};

// The bit-level approximations of the dynamics stage, from frexp and ldexp.
inline double fast_log2(double v) {
  int e;
  const double m = 2.0 * std::frexp(double(float(v)), &e);  // v = m 2^(e-1), 1 <= m < 2
  // The quadratic in m is 1 at m = 1 and 2 at m = 2, so the result is exact at powers of two and
  // continuous across exponents. For v = 1: m = 1 and e = 1, giving -1 + 1 = 0.
  return (e - 2) + (2.0 - m * double(1.0f / 3.0f)) * m - double(2.0f / 3.0f);
}
inline double fast_exp2(double t) {
  // u runs over [1, 2), and u²/3 + 2/3 goes from 1 to 2, so the result joins up at integer t. For
  // t = -0.5: j = -1 and u = 1.5, giving 0.5 · 1.4167 ≈ 0.708.
  const double j = std::floor(t), u = 1.0 + (t - j);
  return std::ldexp(u * u * double(1.0f / 3.0f) + double(2.0f / 3.0f), int(j));
}

// Second-order section from an analog prototype by the prewarped bilinear map.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Substitutes s = k(1 - z⁻¹)/(1 + z⁻¹) into (n0 + n1 s + n2 s²)/(d0 + d1 s + d2 s²), with k =
  // cot(π f / rate), so the analog point s = j lands exactly on freq. Dividing by the z⁰
  // denominator term makes a0 equal 1.
  void design(double n0, double n1, double n2, double d0, double d1, double d2, double freq, double rate) {
    n0 = f32(n0), n1 = f32(n1), n2 = f32(n2), d0 = f32(d0), d1 = f32(d1), d2 = f32(d2);
    const double k = 1.0 / std::tan(kPi * f32(freq) / f32(rate)), s = d0 + d1 * k + d2 * k * k;
    b0 = f32((n0 + n1 * k + n2 * k * k) / s), b1 = f32(2 * (n0 - n2 * k * k) / s);
    b2 = f32((n0 - n1 * k + n2 * k * k) / s), a1 = f32(2 * (d0 - d2 * k * k) / s);
    a2 = f32((d0 - d1 * k + d2 * k * k) / s);
  }
  double step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// First-order high-pass s/(1 + s), for the DC blocker and the feedback loop.
struct HighPass {
  double b0 = 0, b1 = 0, a1 = 0, x1 = 0, y1 = 0;
  void design(double freq, double rate) {
    // The same mapping applied to s/(1 + s), which puts the -3 dB point at freq.
    const double k = 1.0 / std::tan(kPi * f32(freq) / f32(rate));
    b0 = f32(k / (1 + k)), b1 = f32(-k / (1 + k)), a1 = f32((1 - k) / (1 + k));
  }
  double step(double x) {
    const double y = b0 * x + b1 * x1 - a1 * y1;
    x1 = x, y1 = y;
    return y;
  }
};

// One-pole mean-square detector: the bilinear low-pass at 1/T hertz on x².
struct MeanSquare {
  double b = 0, a = 0, p = 0, y = 0;
  void design(double rate, double seconds) {
    // The cutoff is 1/seconds hertz, so 0.03 s gives about 33 Hz. Then b = 1/(1 + k) and a = (1 -
    // k)/(1 + k).
    const double k = 1.0 / std::tan(kPi / (f32(rate) * f32(seconds)));
    b = f32(1 / (1 + k)), a = f32((1 - k) * b);
  }
  double step(double x) {
    // p keeps the previous x², so the numerator averages the two latest squares as the bilinear
    // map requires.
    y = b * (x * x + p) - a * y;
    p = x * x;
    return std::fabs(y);
  }
};

// Polyphase IIR half-band decimator: two chains of first-order allpasses.
struct Decimator {
  std::vector<double> c, xp, yp;
  explicit Decimator(std::vector<double> coefs) : c(std::move(coefs)), xp(c.size()), yp(c.size()) {
    for (double& v : c) v = f32(v);
  }
  double step(double even, double odd) {
    // Coefficients alternate between the paths: even k filters the odd input, and odd k filters
    // the even input. Each stage is the allpass y = c(x - y₁) + x₁.
    double path[2] = {odd, even};
    for (size_t k = 0; k < c.size(); ++k) {
      double& x = path[k % 2];
      const double y = c[k] * (x - yp[k]) + xp[k];
      xp[k] = x, yp[k] = y, x = y;
    }
    return 0.5 * (path[0] + path[1]);
  }
};

// The thirteen curves; 6, 7 and 8 are computed directly, the others from a
// cubic Hermite table over integer knots.
inline double curve_function(int curve, double x) {
  switch (curve) {
    case 1: return x / (1 + std::fabs(x));
    case 2: return std::copysign(std::log(1 + std::fabs(x)), x);
    case 3: return x >= 0 ? 1 - std::cos(x) * std::exp(-x) : std::exp(x) * std::cos(x) - 1;
    case 4: return (std::exp(x) - std::exp(-(1 + std::exp(-0.75 * std::sqrt(std::fabs(x)))) * x)) /
                   (std::exp(x) + std::exp(-x));
    case 5: return (std::exp(x - 1) - std::exp(-x) + 1 - std::exp(-1.0)) / (std::exp(x - 1) + std::exp(-x));
    case 9: return std::sin(x);
    case 10: {
      auto sinc = [](double u) { return u == 0 ? 1.0 : std::sin(kPi * u) / (kPi * u); };
      return x < 0 ? std::exp(x) - 1 - sinc(x + 3) : 1 - std::exp(-x) + sinc(x - 3);
    }
    // Curves 0, 11 and 12 take the arctangent, as do 6 to 8, although Band::shape computes those
    // three directly and never uses their table.
    default: return 2 / kPi * std::atan(kPi * x / 2);
  }
}

struct Table {
  int h = 1;
  std::vector<double> c;  // four per unit segment, in the absolute input
  double low = 0, high = 0;
  Table(int curve, int half_range) : h(half_range) {
    auto f = [curve](double x) { return curve_function(curve, x); };
    // A central difference with half-step 1/2048: dividing by 2/2048 is the same as multiplying by
    // 1024.
    auto slope = [&](double x) { return (f(x + 1.0 / 2048) - f(x - 1.0 / 2048)) * 1024; };
    for (int j = -h; j < h; ++j) {
      const double p0 = f(j), p1 = f(j + 1), d0 = slope(j), d1 = slope(j + 1);
      // In local t = x - j, the Hermite cubic is p0 + d0 t + b t² + a t³. The pushed coefficients
      // expand it in absolute x, so evaluation needs no subtraction of j.
      const double a = d0 + d1 - 2 * (p1 - p0), b = 3 * (p1 - p0) - 2 * d0 - d1;
      c.insert(c.end(), {f32(p0 - d0 * j + b * j * j - a * j * j * j), f32(d0 - 2 * b * j + 3 * a * j * j),
                         f32(b - 3 * a * j), f32(a)});
    }
    // Inputs at or beyond ±h hold these end values, and a NaN input falls to the last segment.
    low = f32(f(-h)), high = f32(f(h));
  }
  double operator()(double x) const {
    if (x <= -h) return low;
    if (x >= h) return high;
    // The min keeps x just below h in the last segment, and adding h maps segment -h to index 0.
    // With h = 4 and x = -3.2, floor gives -4, so the segment index is 0.
    const double* k = &c[4 * (std::min(int(std::floor(x)), h - 1) + h)];
    return ((k[3] * x + k[2]) * x + k[1]) * x + k[0];
  }
};

inline const Table& table_of(int curve) {
  static const Table tables[] = {Table(0, 32), Table(1, 16), Table(2, 32), Table(3, 16), Table(4, 7),
                                 Table(5, 8),  Table(9, 4),  Table(10, 32)};
  // Curves 6, 7, 8, 11 and 12 all map to the arctangent table.
  static const int slot[13] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 0, 0};
  return tables[slot[curve]];
}

struct Band {
  int curve = 0;
  double drive = 0, threshold = 0, threshold_log = 0, slope = 0, gain = 0, attack = 0, release = 0;
  double envelope = 0, previous = 0, slew = 0, slew_step = 0;
  bool oversampling = false;

  void setup(const Settings::Band& p, double master, double rate, bool os) {
    const double c = f32(p.character), i = f32(p.intensity);
    curve = p.curve, oversampling = os;
    // Both branches give 1 at c = 0.5; the range runs from 1/16 at c = 0 to 2 at c = 1.
    const double big_b = c < 0.5 ? std::pow(2.0, 8 * c - 4) : std::pow(2.0, 2 * c - 1);
    // The two branches meet at i = 0.5 with r = 1/4; r = 1 at i = 0 and r = 2⁻⁸ at i = 1.
    const double r = std::pow(2.0, -8 * (i < 0.5 ? 0.5 * i : 1.5 * i - 0.5));
    const bool boosted = curve == 5 || curve == 6;
    // A one-pole coefficient; time constants under one sample give 1, which means the detector
    // follows at once. Attack is 0.5 ms, and release falls from 0.25 s at c = 0 to 1/64 s at c =
    // 1.
    auto coef = [rate](double t) { return t * rate < 1 ? 1.0 : f32(1 - std::exp(-1 / (t * rate))); };
    attack = coef(0.0005), release = coef(f32(std::pow(2.0, -4 * c) / 4));
    // Since the envelope is squared, scaling by (envelope/threshold)^((B-1)/2) makes the output
    // amplitude above threshold grow as the B-th power of the input amplitude.
    slope = f32((big_b - 1) / 2);
    // min(B, √B) picks B when B < 1 and √B when B > 1. Curves 5 and 6 drive 1.25 times harder and
    // are given back 0.8 in gain.
    drive = f32(std::pow(r, std::min(big_b, std::sqrt(big_b)) - 1) * f32(p.amount) * (boosted ? 1.25 : 1.0));
    threshold = f32((drive * r) * (drive * r));
    threshold_log = fast_log2(threshold);
    gain = f32(master) * f32((boosted ? 0.8 : 1.0) * f32(p.volume));
    // The slew limiter moves at most 1000 per second, which at 44100 Hz is about 0.0227 per
    // sample, or a quarter of that per oversampled step.
    slew_step = f32(1000.0 / (os ? 4 * rate : rate));
  }
  double shape(double x) {
    auto limit = [this](double v) {
      // A jump of slew_step or more is cut to exactly slew_step toward v. The slew state carries
      // over between calls.
      if (std::fabs(v - slew) >= slew_step) v = v <= slew ? slew - slew_step : slew + slew_step;
      return slew = v;
    };
    switch (curve) {
      case 6: return std::max(-1.0, std::min(1.0, x)) * gain;
      case 7: return x * (std::fabs(x) + 0.5) / (x * x - 0.5 * std::fabs(x) + 1) * gain;
      case 8: return x * (std::fabs(x) - 0.5) / (x * x - 1.5 * std::fabs(x) + 1) * gain;
      // Curve 11 limits the arctangent output, while curve 12 limits its input.
      case 11: return limit(table_of(0)(x)) * gain;
      case 12: return table_of(0)(limit(x)) * gain;
      default: return table_of(curve)(x) * gain;
    }
  }
  // One input sample to one output sample, or to four with oversampling.
  int step(double in, double out[4]) {
    double x = in * drive;
    const double e = x * x - envelope;
    envelope += e * (e > 0 ? attack : release);
    // Only above threshold is the sample scaled. Both logs come from the fast approximations, as
    // in the engine's dynamics.
    if (envelope > threshold) x *= fast_exp2((fast_log2(envelope) - threshold_log) * slope);
    if (!oversampling) return out[0] = shape(x), 1;
    // Linear interpolation from the previous driven sample: k = 0 repeats previous, and x itself
    // first appears as k = 0 of the next call.
    for (int k = 0; k < 4; ++k) out[k] = shape(previous + k / 4.0 * (x - previous));
    previous = x;
    return 4;
  }
};

class Chain {
 public:
  explicit Chain(const Settings& s)
      : s_(s),
        decimator1_({0.081430023, 0.315659840, 0.709770800}),
        decimator2_({0.077115080, 0.265968527, 0.482070625, 0.665104153, 0.796820471, 0.884101509,
                     0.941251428, 0.982005414}),
        line_(32768, 0.0) {
    const double rate = s.rate;
    // Band count by parameter order, then sorted split points, limited by the rate.
    double split[3] = {f32(s.upper[0]), f32(s.upper[1]), f32(s.upper[2])};
    while (bands_ < 4 && split[bands_ - 1] <= 20000) ++bands_;
    // At 32000 Hz the limit is 15200.
    const double f_max = 0.475 * f32(rate);
    if (bands_ == 4) {
      // Two compare-swaps move the largest split to split[2] before it is checked. For example,
      // {16000, 100, 300} becomes {100, 300, 16000}, and at 32000 Hz this drops to 3 bands.
      if (split[1] < split[0]) std::swap(split[0], split[1]);
      if (split[2] < split[1]) std::swap(split[1], split[2]);
      if (split[2] > f_max) bands_ = 3;
    }
    if (bands_ >= 3) {
      if (split[1] < split[0]) std::swap(split[0], split[1]);
      if (split[1] > f_max) bands_ = 2;
    }
    if (split[0] > f_max) bands_ = 1;
    for (int k = 0; k + 1 < bands_; ++k) {
      // Two second-order low-pass sections with damping terms 1/(2cos(π/8)) and 1/(2cos(3π/8))
      // form each crossover.
      crossover_[k][0].design(1, 0, 0, 1, 1 / (2 * std::cos(kPi / 8)), 1, split[k], rate);
      crossover_[k][1].design(1, 0, 0, 1, 1 / (2 * std::cos(3 * kPi / 8)), 1, split[k], rate);
    }
    bool any_solo = false;
    for (int b = 0; b < 4; ++b) {
      band_[b].setup(s.band[b], s.master_vol, rate, s.oversampling);
      // A solo counts only on a band in use, and with any solo set, just the soloed bands are
      // summed.
      any_solo = any_solo || (b < bands_ && s.band[b].solo);
    }
    for (int b = 0; b < 4; ++b) enabled_[b] = !any_solo || s.band[b].solo;
    dc_blocker_.design(10, rate);
    design_tone();
    // Feedback: a high-passed copy of the output one period back, level-matched.
    feedback_on_ = f32(s.fdbk_amnt) > 1e-9;
    // The delay is one period of fdbk_freq in whole samples, so 44100/256 = 172.27 rounds to 172.
    delay_ = round_half_up(f32(1 / s.fdbk_freq) * f32(rate));
    stereo_delay_ = round_half_up(f32(s.stereo_phase) * f32(rate));
    loop_filter_.design(80, rate);
    // Undoes master_vol and maps the amount through (16^a - 1)/15: a = 0 gives 0, a = 0.5 gives
    // 0.2, a = 1 gives 1. A master volume of 0 gives a scale of 0.
    const double scale = f32((std::fabs(s.master_vol) < 1e-9 ? 0.0 : f32(1 / f32(s.master_vol))) *
                             f32((std::pow(16.0, f32(s.fdbk_amnt)) - 1) / 15));
    // The scale is folded into the loop filter's numerator, so the filter output already carries
    // it.
    loop_filter_.b0 = f32(loop_filter_.b0 * scale), loop_filter_.b1 = f32(loop_filter_.b1 * scale);
    input_level_.design(rate, 0.03);
    feedback_level_.design(rate, 0.03);
  }

  void step(double left, double right, double& out_left, double& out_right) {
    double x = 0.5 * (left + right);
    if (feedback_on_) {
      const double p_in = input_level_.step(x);
      const double f = loop_filter_.step(line_[(position_ - delay_) & kMask]);
      const double p_fb = feedback_level_.step(f);
      // The subtracted feedback is scaled by half the RMS ratio of input to feedback, capped at 1.
      // Near-silent input subtracts it unscaled.
      x -= p_in < 1e-9 ? f : std::min(0.5 * std::sqrt(p_fb / p_in), 1.0) * f;
    }
    double band[4] = {x, 0, 0, 0};
    // Each high band is the input minus a low-pass of it, so the bands always add back to x.
    if (bands_ == 2) {
      band[0] = low_pass(0, x), band[1] = x - band[0];
    } else if (bands_ >= 3) {
      band[1] = low_pass(1, x);
      const double upper = x - band[1];
      band[0] = low_pass(0, band[1]), band[1] -= band[0];
      if (bands_ == 3) band[2] = upper;
      if (bands_ == 4) band[2] = low_pass(2, upper), band[3] = upper - band[2];
    }
    double sum[4] = {0, 0, 0, 0}, out[4];
    int count = s_.oversampling ? 4 : 1;
    // Bands muted by solo are still stepped, so their envelopes and slew state keep moving.
    for (int b = 0; b < bands_; ++b) {
      count = band_[b].step(band[b], out);
      for (int k = 0; k < count && enabled_[b]; ++k) sum[k] += out[k];
    }
    double y = sum[0];
    if (s_.oversampling) {
      // The first decimator halves four samples into two, and the second halves those two into
      // one.
      const double even = decimator1_.step(sum[0], sum[1]);
      y = decimator2_.step(even, decimator1_.step(sum[2], sum[3]));
    }
    y = dc_blocker_.step(y);
    if (tone_on_) {
      for (Biquad& section : tone_) y = section.step(y);
    }
    // The line stores the final output, so both the feedback tap and the stereo boost read
    // processed signal.
    line_[position_] = y;
    out_left = y;
    // The right channel is the negated output stereo_delay_ samples back; with a delay of 0 it is
    // simply -y.
    out_right = s_.stereo_boost ? -line_[(position_ - stereo_delay_) & kMask] : y;
    position_ = (position_ + 1) & kMask;
  }

 private:
  static constexpr int kMask = 32767;

  double low_pass(int k, double x) { return crossover_[k][1].step(crossover_[k][0].step(x)); }

  // Four sections from a gentle shelf (shape up to 0.5) to a resonant
  // eighth-order low-pass (shape towards 1).
  void design_tone() {
    const double c = f32(s_.tone_shape);
    // The tone filter is off at or above 0.475 of the rate, or when the shape is near 0.
    tone_on_ = f32(s_.tone_freq) < 0.475 * f32(s_.rate) && std::fabs(c) >= 1e-9;
    const double g = c > 0.5 ? std::pow(2.0, 2 * c - 1) : 1.0;
    // With c ≤ 0.5, each section's top gain is h², so the four sections give h⁸ = 10^(-4c): at c =
    // 0.5 that is -40 dB. Above 0.5, h = 0 leaves a pure low-pass, and a = g^(-1/4) falls as g
    // rises, sharpening the resonance.
    const double h = c > 0.5 ? 0.0 : std::pow(std::pow(10.0, -4 * c), 1.0 / 8);
    const double a = std::pow(g, -0.25), theta = kPi / 16 * (c > 0.5 ? 1.0 : 2 * c);
    for (int j = 0; j < 4; ++j) {
      const double b = 2 * a * std::cos((2 * j + 1) * theta);
      tone_[j].design(1, h * b, h * h, 1, b, 1, s_.tone_freq, s_.rate);
    }
  }

  Settings s_;
  // Starts at one band; the constructor adds one per split found in range.
  int bands_ = 1;
  bool enabled_[4] = {true, true, true, true}, tone_on_ = false, feedback_on_ = false;
  Biquad crossover_[3][2], tone_[4];
  Band band_[4];
  Decimator decimator1_, decimator2_;
  HighPass dc_blocker_, loop_filter_;
  MeanSquare input_level_, feedback_level_;
  std::vector<double> line_;
  int position_ = 0, delay_ = 0, stereo_delay_ = 0;
};

}  // namespace reference
