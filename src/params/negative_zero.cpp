/*
 * Removes the minus from a negative-zero text in place.
 */
#include "params/negative_zero.h"

#include <cstring>

namespace plugcore {

void drop_negative_zero(char* text) {
  if (text == nullptr) {
    return;
  }
  char* minus = text;
  while (*minus == ' ') {
    ++minus;
  }
  if (*minus != '-') {
    return;
  }
  // Only zeros and dots may follow the minus; "-." has no zero and keeps its sign.
  bool zero = false;
  for (const char* c = minus + 1; *c != 0; ++c) {
    if (*c == '0') {
      zero = true;
    } else if (*c != '.') {
      return;
    }
  }
  if (zero) {
    // Moves the rest left by one, terminator included.
    std::memmove(minus, minus + 1, std::strlen(minus + 1) + 1);
  }
}

}  // namespace plugcore
