/*
 * Helpers for the preset tests. ByteBuilder writes big-endian records byte by byte, so expected
 * blocks do not depend on the serialisers under test. image_of compares whole objects as
 * serialised bytes, while same_slot and same_bank compare field by field, with floats compared as
 * bit patterns so NaN equals itself and 0 differs from -0. make_slot and make_bank derive
 * distinct, recognisable content from a seed.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "presets/bank_manager.h"
#include "presets/program_slot.h"

// Builds big-endian test blocks by hand, independently of the writers.
class ByteBuilder {
 public:
  // Most significant byte first: 0x01020304 pushes 1, 2, 3, 4.
  ByteBuilder& u32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
  }
  ByteBuilder& u16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // The bit pattern is copied, not converted, so -0.0 and NaN are written exactly; 0.5f becomes 3F
  // 00 00 00.
  ByteBuilder& f32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return u32(bits);
  }
  // Writes exactly `field` bytes, cutting s or padding with zeros: text("Ab", 4) gives 'A', 'b',
  // 0, 0. Zero bytes inside s are copied like any other.
  ByteBuilder& text(const std::string& s, size_t field) {
    for (size_t i = 0; i < field; ++i) bytes.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
  }
  ByteBuilder& raw(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  int size() const { return static_cast<int>(bytes.size()); }
  std::vector<uint8_t> bytes;
};

inline uint32_t float_bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// Serialised image of anything serialisable: compares whole objects bytewise.
template <typename T>
std::vector<uint8_t> image_of(const T& object) {
  const int size = object.get_serialized_size();
  // Prefilled with 0xAA so bytes the writer leaves untouched show in a comparison; a size of zero
  // or less gives an empty buffer.
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0, 0xAA);
  if (object.serialize(bytes.data()) != 0) {
    // A failed serialise yields an empty image, which compares unequal to any non-empty one.
    bytes.clear();
  }
  return bytes;
}

// Every field of two slots, values compared by their bits.
inline bool same_slot(const plugcore::ProgramSlot& a, const plugcore::ProgramSlot& b) {
  if (a.get_name() != b.get_name() || a.get_tag() != b.get_tag() || a.get_nbr_values() != b.get_nbr_values() ||
      a.get_extra_size() != b.get_extra_size()) {
    return false;
  }
  for (int i = 0; i < a.get_nbr_values(); ++i) {
    if (float_bits(a.get_value(i)) != float_bits(b.get_value(i))) return false;
  }
  // Sizes are already equal here, so the extra data is compared only when there is some.
  return a.get_extra_size() == 0 ||
         std::memcmp(a.use_extra_data(), b.use_extra_data(), static_cast<size_t>(a.get_extra_size())) == 0;
}

inline bool same_bank(const plugcore::BankManager& a, const plugcore::BankManager& b) {
  if (a.get_nbr_programs() != b.get_nbr_programs()) return false;
  for (int i = 0; i < a.get_nbr_programs(); ++i) {
    if (!same_slot(a.use_program(i), b.use_program(i))) return false;
  }
  return true;
}

// A slot with distinct, recognisable content derived from `seed`.
inline plugcore::ProgramSlot make_slot(int seed, int nbr_values = 40, int extra = 0) {
  plugcore::ProgramSlot slot;
  slot.set_name("Program " + std::to_string(seed));
  // Seed 2 gives tag 0x2007.
  slot.set_tag(0x1000u * static_cast<uint32_t>(seed) + 7u);
  slot.set_nbr_values(nbr_values);
  for (int i = 0; i < nbr_values; ++i) {
    // Values fall in [0, 1]: seed 1, index 0 gives 41 / 96, about 0.427.
    slot.set_value(i, static_cast<float>((seed * 41 + i) % 97) / 96.0f);
  }
  slot.set_extra_size(extra);
  for (int i = 0; i < extra; ++i) {
    // The byte wraps modulo 256.
    slot.use_extra_data()[i] = static_cast<uint8_t>(seed * 13 + i);
  }
  return slot;
}

// A bank of `programs` distinct slots (seeds 1, 2, ...).
inline plugcore::BankManager make_bank(int programs, int values = 40, int extra = 0) {
  plugcore::BankManager bank;
  bank.resize(programs);
  // Seeds start at 1, so slot i gets seed i + 1.
  for (int i = 0; i < programs; ++i) bank.set_program(i, make_slot(i + 1, values, extra));
  return bank;
}
