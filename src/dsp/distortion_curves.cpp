/*
 * Provides the band distortion curves. Eight transfer functions are sampled into ShaperTables,
 * built once in a function-local static. Hardclip, two rational SmartE curves and two slew-rate
 * variants are computed directly. apply_curve clamps the curve index, then either runs a dedicated
 * routine or uses the table from by_curve, and each route multiplies by gain once. The memoryless
 * routines take four samples per SSE step and finish the remainder with a scalar form that gives
 * the same values.
 */
#include "dsp/distortion_curves.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Slope 1 at zero and bounded by ±1. For example, x = 1 gives (2/π)·atan(π/2) ≈ 0.64.
double curve_tube_sym1(double x) { return (2.0 / kPi) * std::atan(kPi * x / 2.0); }

// Bounded by ±1 but approaches it slowly: x = 1 gives 0.5 and x = 3 gives 0.75.
double curve_tube_sym2(double x) { return x / (1.0 + std::fabs(x)); }

// Odd and unbounded, growing like log|x|. The sign s is 0 at x = 0, so the output there is exactly
// 0.
double curve_tube_sym3(double x) {
  const double s = x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
  return s * std::log(1.0 + std::fabs(x));
}

// The negative branch mirrors the positive one (cos is even), so the curve is odd, with value 0 at
// x = 0 and approaching 1 for large x.
double curve_tube_sym4(double x) {
  if (x >= 0.0) return 1.0 - std::cos(x) * std::exp(-x);
  return std::exp(x) * std::cos(x) - 1.0;
}

// Asymmetric because the falling exponent uses k instead of 1. k is 2 at x = 0 and drops towards 1
// as |x| grows, and x = 0 still gives 0.
double curve_tube_asym1(double x) {
  const double k = 1.0 + std::exp(-0.75 * std::sqrt(std::fabs(x)));
  return (std::exp(x) - std::exp(-k * x)) / (std::exp(x) + std::exp(-x));
}

// At x = 0 the numerator is e^-1 - 1 + 1 - e^-1 = 0. Large positive x tends to 1 and large
// negative x to -1, with the two sides shaped differently by the shifted exponent.
double curve_tube_asym2(double x) {
  return (std::exp(x - 1.0) - std::exp(-x) + 1.0 - std::exp(-1.0)) / (std::exp(x - 1.0) + std::exp(-x));
}

// Not monotonic: inputs beyond π/2 fold back down.
double curve_puncher(double x) { return std::sin(x); }

// The u == 0 case avoids 0/0 and returns the limit value.
double sinc(double u) {
  if (u == 0.0) return 1.0;
  return std::sin(kPi * u) / (kPi * u);
}

// Odd, since sinc is even. A saturating exponential plus a sinc bump centred at ±3 gives a ripple
// near |x| = 3.
double curve_raphosaure(double x) {
  if (x < 0.0) return (std::exp(x) - 1.0) - sinc(x + 3.0);
  return (1.0 - std::exp(-x)) + sinc(x - 3.0);
}

// Slots 6 to 8 of by_curve hold no table, so curve_table returns null for them. Slots 11 and 12
// share tube_sym1.
struct CurveTables {
  ShaperTable tube_sym1{curve_tube_sym1, 32};
  ShaperTable tube_sym2{curve_tube_sym2, 16};
  ShaperTable tube_sym3{curve_tube_sym3, 32};
  ShaperTable tube_sym4{curve_tube_sym4, 16};
  ShaperTable tube_asym1{curve_tube_asym1, 7};
  ShaperTable tube_asym2{curve_tube_asym2, 8};
  ShaperTable puncher{curve_puncher, 4};
  ShaperTable raphosaure{curve_raphosaure, 32};
  const ShaperTable* by_curve[kCurveCount];

  CurveTables()
      : by_curve{&tube_sym1, &tube_sym2, &tube_sym3, &tube_sym4, &tube_asym1, &tube_asym2, nullptr,
                 nullptr,    nullptr,    &puncher,   &raphosaure, &tube_sym1, &tube_sym1} {}
};

// Built on the first call only, and every later call gets the same instance.
const CurveTables& tables() {
  static const CurveTables instance;  // initialised once, thread-safe
  return instance;
}

// Out-of-range indices are pinned to the ends: -3 becomes 0 and kCurveCount + 5 becomes
// kCurveCount - 1.
int clamp_curve(int curve) {
  if (curve < 0) return 0;
  if (curve >= kCurveCount) return kCurveCount - 1;
  return curve;
}

float slew_limit(float v, float step, float& memory) {
  if (std::fabs(v - memory) >= step) v = v <= memory ? memory - step : memory + step;
  memory = v;
  return v;
}

// With kScaled, each limited sample is then multiplied by gain.
template <bool kScaled>
void slew_limit_all(float* buf, int count, float step, float& memory, float gain) {
  float m = memory;
  for (int i = 0; i < count; ++i) buf[i] = kScaled ? slew_limit(buf[i], step, m) * gain : slew_limit(buf[i], step, m);
  memory = m;
}

// The memoryless curves run four samples at a time; a lane computes what the
// scalar form computes for its sample, so the tail of fewer than four samples
// goes through the scalar form.
template <class Scalar, class Vector>
void apply_memoryless(float* buf, int count, Scalar scalar, Vector vector) {
  int i = 0;
  // Unaligned loads and stores, so buf needs no particular alignment.
  for (; i + 4 <= count; i += 4) _mm_storeu_ps(buf + i, vector(_mm_loadu_ps(buf + i)));
  for (; i < count; ++i) buf[i] = scalar(buf[i]);
}

// With kScaled, each value is then multiplied by gain.
template <bool kScaled = true>
void apply_table(const ShaperTable& table, float* buf, int count, float gain) {
  const __m128 g = _mm_set1_ps(gain);
  const ShaperTable::Lanes lanes(table);
  apply_memoryless(
      buf, count, [&](float x) { return kScaled ? table.lookup(x) * gain : table.lookup(x); },
      [=](__m128 x) { return kScaled ? _mm_mul_ps(lanes(x), g) : lanes(x); });
}

void apply_hardclip(float* buf, int count, float gain) {
  const __m128 g = _mm_set1_ps(gain);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 minus_one = _mm_set1_ps(-1.0f);
  apply_memoryless(
      buf, count,
      [&](float x) {
        x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
        return x * gain;
      },
      [&](__m128 x) {
        // The nested selects reproduce the scalar clamp: below -1 gives -1, above 1 gives 1, and
        // anything else passes through.
        x = select4(_mm_cmplt_ps(x, minus_one), minus_one, select4(_mm_cmpgt_ps(x, one), one, x));
        return _mm_mul_ps(x, g);
      });
}

// x * (|x| + 0.5) * gain / (x^2 - 0.5 |x| + 1) for SmartE 1 (k = 0.5, d = 0.5),
// x * (|x| - 0.5) * gain / (x^2 - 1.5 |x| + 1) for SmartE 2 (k = -0.5, d = 1.5).
void apply_smart(float* buf, int count, float gain, float k, float d) {
  const __m128 g = _mm_set1_ps(gain);
  const __m128 kv = _mm_set1_ps(k);
  const __m128 dv = _mm_set1_ps(d);
  const __m128 one = _mm_set1_ps(1.0f);
  // Clearing the sign bit gives |x| in each lane.
  const __m128 abs_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  apply_memoryless(
      buf, count,
      [&](float x) {
        const float a = std::fabs(x);
        // Both variants give gain at x = 1: SmartE1 gives 1.5/1.5 and SmartE2 gives 0.5/0.5.
        return x * (a + k) * gain / (x * x - d * a + 1.0f);
      },
      [&](__m128 x) {
        const __m128 a = _mm_and_ps(x, abs_mask);
        const __m128 num = _mm_mul_ps(_mm_mul_ps(x, _mm_add_ps(a, kv)), g);
        return _mm_div_ps(num, _mm_add_ps(_mm_sub_ps(_mm_mul_ps(x, x), _mm_mul_ps(dv, a)), one));
      });
}

// The tables exist before any audio runs.
const bool kTablesReady = (tables(), true);

}  // namespace

// Curves 5 and 6 are driven 1.25 times harder and output at 0.8, and 1.25 × 0.8 = 1.
const float kCurveDriveFactor[kCurveCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.25f, 1.25f,
                                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const float kCurveOutputFactor[kCurveCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f,
                                               1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

float curve_drive_factor(int curve) { return kCurveDriveFactor[clamp_curve(curve)]; }

float curve_output_factor(int curve) { return kCurveOutputFactor[clamp_curve(curve)]; }

const ShaperTable* curve_table(int curve) { return tables().by_curve[clamp_curve(curve)]; }

// Referencing kTablesReady and calling tables() makes sure the tables are built before any block
// runs.
void prepare_curve_tables() { (void)kTablesReady; tables(); }

// slew_memory carries the limiter's last output from one call to the next, so the caller keeps it
// per signal.
void apply_curve(int curve, float* buf, int count, float gain, float slew_step, float& slew_memory) {
  const CurveTables& t = tables();
  curve = clamp_curve(curve);
  switch (curve) {
    case kCurveHardclip:
      apply_hardclip(buf, count, gain);
      break;
    case kCurveSmartE1:
      apply_smart(buf, count, gain, 0.5f, 0.5f);
      break;
    case kCurveSmartE2:
      apply_smart(buf, count, gain, -0.5f, 1.5f);
      break;
    case kCurveSlewRate1:
      // curve 0, then the limiter and the gain: two passes give the same values.
      apply_table<false>(t.tube_sym1, buf, count, gain);
      slew_limit_all<true>(buf, count, slew_step, slew_memory, gain);
      break;
    case kCurveSlewRate2:
      // Here the limiter comes first, without gain, and the table pass applies the gain. This is
      // the reverse order to SlewRate1.
      slew_limit_all<false>(buf, count, slew_step, slew_memory, gain);
      apply_table(t.tube_sym1, buf, count, gain);
      break;
    default:
      // Every other index uses its entry in by_curve.
      apply_table(*t.by_curve[curve], buf, count, gain);
      break;
  }
}
