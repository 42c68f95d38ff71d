#pragma once

#include <array>
#include <cstdint>

namespace plugcore {

// The 14-bit values that data entry gave to the RPN or NRPN numbers of one
// channel, so that a fine (CC 38) or coarse (CC 6) move keeps the other half.
// Numbers below 256 each keep their own value. Higher numbers share a few
// slots held by the most recently entered ones (a controller rarely addresses
// more at once); a number that lost its slot starts again from 0. Sized once,
// so decoding on the audio thread never allocates.
class DataEntryValues {
 public:
  static constexpr int kNbrOwnValues = 256;
  static constexpr int kNbrSharedSlots = 16;

  DataEntryValues() { clear(); }
  void clear();
  // The value of number (0..16383); a higher number without a slot takes the
  // oldest one.
  uint16_t& use(int number);

 private:
  std::array<uint16_t, kNbrOwnValues> own_{};
  std::array<int, kNbrSharedSlots> shared_numbers_{};
  std::array<uint16_t, kNbrSharedSlots> shared_values_{};
  int oldest_ = 0;
};

}  // namespace plugcore
