// What the reference chain cannot see of the curves: inputs far beyond the
// tables and non-finite ones, and the slope bound the silence rule relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/distortion_curves.h"
#include "dsp/freq_band.h"

namespace {

float run_curve(int curve, float x) {
  float memory = 0.0f;
  apply_curve(curve, &x, 1, 1.0f, 1e9f, memory);
  return x;
}

}  // namespace

TEST(DistortionCurves, HoldEndValuesBeyondTheTablesAndStayFiniteOnNan) {
  struct Hold {
    int curve;
    float input;
    double expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Hold holds[] = {{kCurvePuncher, 5.0f, std::sin(4.0)}, {kCurvePuncher, -1e30f, -std::sin(4.0)},
                        {kCurveTubeSym1, inf, 2.0 / M_PI * std::atan(16.0 * M_PI)},
                        {kCurveTubeSym2, -40.0f, -16.0 / 17.0}, {kCurveTubeSym3, 1e6f, std::log(33.0)},
                        {kCurveHardclip, -inf, -1.0}};
  for (const Hold& h : holds) EXPECT_NEAR(run_curve(h.curve, h.input), h.expected, 1e-6) << h.curve;
  for (int curve : {0, 1, 2, 3, 4, 5, 9, 10, 11}) {  // the tabulated ones
    EXPECT_TRUE(std::isfinite(run_curve(curve, std::numeric_limits<float>::quiet_NaN()))) << curve;
  }
}

// The silence rule bounds what a band can still put out with the steepest
// slope of any curve; every curve must stay within it.
TEST(DistortionCurves, NoCurveIsSteeperThanTheBandsBound) {
  const double step = 1.0 / 1024;
  for (int curve = 0; curve < kCurveCount; ++curve) {
    if (curve == kCurveSlewRate1 || curve == kCurveSlewRate2) continue;  // curve 0 with a limiter
    double steepest = 0.0;
    for (double x = -40.0; x < 40.0; x += step) {
      float y[2] = {float(x), float(x + step)};
      float memory = 0.0f;
      apply_curve(curve, y, 2, 1.0f, 1.0f, memory);
      steepest = std::max(steepest, std::fabs(double(y[1]) - y[0]) / step);
    }
    EXPECT_LE(steepest, FreqBand::kSteepestCurve) << curve;
    EXPECT_GT(steepest, 0.4) << curve;  // the probe sees the curve
  }
}
