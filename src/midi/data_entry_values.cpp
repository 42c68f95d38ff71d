/*
 * Keeps a 16-bit value per parameter number for data entry. Numbers below kNbrOwnValues index
 * their own entry; other numbers search the shared slots and, when absent, claim the next slot in
 * round-robin order, starting at zero.
 */
#include "midi/data_entry_values.h"

#include <cstddef>

namespace plugcore {

void DataEntryValues::clear() {
  own_.fill(0);
  shared_numbers_.fill(-1);
  shared_values_.fill(0);
  oldest_ = 0;
}

uint16_t& DataEntryValues::use(int number) {
  if (number < kNbrOwnValues) return own_[static_cast<size_t>(number)];
  for (int i = 0; i < kNbrSharedSlots; ++i) {
    if (shared_numbers_[static_cast<size_t>(i)] == number) return shared_values_[static_cast<size_t>(i)];
  }
  const auto slot = static_cast<size_t>(oldest_);
  oldest_ = (oldest_ + 1) % kNbrSharedSlots;
  shared_numbers_[slot] = number;
  shared_values_[slot] = 0;
  return shared_values_[slot];
}

}  // namespace plugcore
