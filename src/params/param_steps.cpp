/*
 * Turns wheel notches into a new normalised value: fixed fractions for continuous parameters,
 * whole natural steps for stepped ones.
 */
#include "params/param_steps.h"

#include "params/normalized_param_interface.h"
#include "params/param_round.h"

namespace plugcore {

namespace {
float clamp01(double v) { return static_cast<float>(v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v)); }
}  // namespace

float param_wheel_norm(const NormalizedParamInterface& param, float norm, int notches, bool fine) {
  // Continuous: 3 notches from 0.5 give 0.53, or 0.503 when fine.
  if (param.get_type() == 0) return clamp01(norm + notches * (fine ? 0.001 : 0.01));
  const int at_zero = round_half_up_int(param.conv_norm_to_value(0.0f));
  const int at_one = round_half_up_int(param.conv_norm_to_value(1.0f));
  // Up is towards the value at 1, whichever way the mapping runs.
  const int direction = at_one >= at_zero ? 1 : -1;
  const int low = direction > 0 ? at_zero : at_one;
  const int high = direction > 0 ? at_one : at_zero;
  // Example: 4 at norm 0 and 0 at norm 1 give direction -1, so one notch up from 2 gives 1, kept
  // within 0..4.
  int value = round_half_up_int(param.conv_norm_to_value(norm)) + direction * notches;
  value = value < low ? low : (value > high ? high : value);
  return clamp01(param.conv_value_to_norm(value));
}

}  // namespace plugcore
