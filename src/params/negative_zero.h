#pragma once

namespace plugcore {

// A value a hair below zero formats as "-0.0" (or "-0", "-0.000"): the sign
// goes, so no display text shows a negative zero. Other texts stay as they are.
void drop_negative_zero(char* text);

}  // namespace plugcore
