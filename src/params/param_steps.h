#pragma once

namespace plugcore {

class NormalizedParamInterface;

// The normalised value `notches` wheel notches away from `norm`, turning up
// towards 1: a stepped parameter (get_type() != 0: switches, curve choices)
// moves by whole steps of its natural value, a continuous one by 1/100 of its
// range per notch, 1/1000 when fine. The result stays in 0..1.
float param_wheel_norm(const NormalizedParamInterface& param, float norm, int notches, bool fine);

}  // namespace plugcore
