// The fast log and exp at the edges of their range; inside it the
// reference chain checks them through the bands' dynamics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/fast_math.h"

TEST(FastMath, Exp2StaysContinuousJustBelowZero) {
  // t - floor(t) rounds up to 1 here; the result must stay near 1, not halve.
  for (float t : {-1e-9f, -1e-8f, -2.9e-8f, -6e-8f}) EXPECT_NEAR(fast_exp2(t), 1.0, 1e-6) << t;
  EXPECT_NEAR(fast_exp2(-1.0f - 1e-9f), 0.5, 1e-6);
}

TEST(FastMath, Exp2IsSafeOutOfRangeAndOnNan) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float t : {-127.0f, -200.0f, -1e30f, -inf}) {
    const float r = fast_exp2(t);
    EXPECT_TRUE(r == 0.0f || r == std::numeric_limits<float>::min()) << t;
  }
  for (float t : {127.99f, 128.0f, 300.0f, 1e30f, inf}) {
    const float r = fast_exp2(t);
    EXPECT_TRUE(std::isfinite(r)) << t;
    EXPECT_GE(r, std::ldexp(1.0f, 127)) << t;
  }
  const float r = fast_exp2(nan);
  EXPECT_TRUE(std::isfinite(r));
  EXPECT_GE(r, 0.0f);
}

TEST(FastMath, Log2OfOddInputsIsDefined) {
  EXPECT_TRUE(std::isfinite(fast_log2(0.0f)));
  EXPECT_LT(fast_log2(0.0f), -126.0f);
  EXPECT_TRUE(std::isfinite(fast_log2(std::numeric_limits<float>::infinity())));
  EXPECT_TRUE(std::isfinite(fast_log2(std::numeric_limits<float>::denorm_min())));
}
