// The bank block and its program records against bytes laid out here by hand:
// the big-endian layout, what the reader takes from other writers, and every
// malformed or cut block refused without a trace.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "presets/bank_manager.h"
#include "presets/preset_test_util.h"
#include "presets/program_slot.h"

using plugcore::BankManager;
using plugcore::ProgramSlot;

namespace {

// Reads four bytes, most significant first, so {0, 0, 0, 8} gives 8. The caller must keep at + 3
// inside the vector.
uint32_t be32_at(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
         uint32_t(bytes[at + 3]);
}

// Every cut of `good` and every block of `bad` is refused and leaves the
// object as it was; `good` itself is taken.
template <typename T>
void expect_refused(const T& original, const std::vector<uint8_t>& good, std::vector<std::vector<uint8_t>> bad,
                    const char* what) {
  const std::vector<uint8_t> before = image_of(original);
  // Adds every proper prefix of good, from 0 bytes up to one byte short, to the bad cases.
  for (size_t size = 0; size < good.size(); ++size) bad.emplace_back(good.begin(), good.begin() + size);
  for (size_t k = 0; k < bad.size(); ++k) {
    // Each case starts from a fresh copy, so a partial write by an earlier case cannot hide one by
    // a later case.
    T target = original;
    EXPECT_NE(target.unserialize(bad[k].data(), static_cast<int>(bad[k].size())), 0) << what << " case " << k;
    // Comparing serialized images checks that a refused read left every field as it was.
    EXPECT_EQ(image_of(target), before) << what << " case " << k;
  }
  T target = original;
  EXPECT_EQ(target.unserialize(good.data(), static_cast<int>(good.size())), 0) << what;
}

}  // namespace

TEST(ProgramSlot, RecordLayoutIsBigEndianAndEveryFloatRoundTripsBitExact) {
  ProgramSlot slot;
  slot.set_tag(0x01020304u);
  slot.set_name("Ab");
  slot.set_nbr_values(3);
  slot.set_value(0, 0.5f);
  slot.set_value(1, -2.0f);
  slot.set_value(2, 1.0f);
  slot.set_extra_size(2);
  slot.use_extra_data()[0] = 9;
  slot.use_extra_data()[1] = 8;
  ByteBuilder expected;
  // Header: the tag, a name-field size of 64, a value count and an extra-data size, 12 bytes in
  // all. The name follows, padded to 64 bytes, so the values begin at offset 76.
  expected.u32(0x01020304u).u16(64).u16(3).u32(2).text("Ab", 64);
  // Floats are written as their big-endian IEEE bits: 0.5 is 3F000000, -2 is C0000000 and 1 is
  // 3F800000. The extra bytes come last.
  expected.raw({0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 9, 8});
  ASSERT_EQ(slot.get_serialized_size(), expected.size());
  EXPECT_EQ(image_of(slot), expected.bytes);

  const float unusual[] = {0.0f, -0.0f, 1.0f, 0.50012f, std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           1.0f / 3.0f};
  slot = make_slot(5, 40, 3);
  // Signed zero, a denormal, infinity and NaN must all survive the round trip along with the
  // ordinary values.
  for (int i = 0; i < 8; ++i) slot.set_value(i, unusual[i]);
  const std::vector<uint8_t> bytes = image_of(slot);
  ProgramSlot back;
  ASSERT_EQ(back.unserialize(bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_TRUE(same_slot(back, slot));
}

TEST(ProgramSlot, NamesUpTo63CharactersAreKeptLongerOnesCut) {
  for (size_t length : {size_t(0), size_t(1), size_t(62), size_t(63), size_t(64), size_t(100)}) {
    std::string name;
    for (size_t i = 0; i < length; ++i) name += static_cast<char>('a' + i % 26);
    ProgramSlot slot = make_slot(1);
    slot.set_name(name);
    const std::vector<uint8_t> bytes = image_of(slot);
    // The record is 236 bytes whatever the name's length, because the name field stays 64 bytes.
    ASSERT_EQ(bytes.size(), 236u);
    // The field always ends in zeros after the stored name.
    for (size_t i = 12 + std::min<size_t>(length, 63); i < 76; ++i) EXPECT_EQ(bytes[i], 0) << length;
    ProgramSlot back;
    ASSERT_EQ(back.unserialize(bytes.data(), 236), 0);
    EXPECT_EQ(back.get_name(), name.substr(0, 63)) << length;
  }
}

TEST(ProgramSlot, ReadsRecordsWithOtherNameFieldSizes) {
  for (uint16_t field : {uint16_t(0), uint16_t(4), uint16_t(10), uint16_t(64), uint16_t(200)}) {
    ByteBuilder record;
    record.u32(42).u16(field).u16(2).u32(1).text("abcd", field).f32(0.25f).f32(0.75f).raw({77});
    ProgramSlot slot;
    ASSERT_EQ(slot.unserialize(record.bytes.data(), record.size()), 0) << field;
    EXPECT_EQ(slot.get_tag(), 42u);
    // A field of 0 gives an empty name. A field of 4 holds "abcd" with no terminator and must
    // still read as all four characters.
    EXPECT_EQ(slot.get_name(), std::string("abcd").substr(0, field)) << field;
    ASSERT_EQ(slot.get_nbr_values(), 2);
    EXPECT_EQ(slot.get_value(0), 0.25f);
    EXPECT_EQ(slot.get_value(1), 0.75f);
    ASSERT_EQ(slot.get_extra_size(), 1);
    EXPECT_EQ(slot.use_extra_data()[0], 77);
    // Written again, the record takes the standard field size.
    EXPECT_EQ(slot.get_serialized_size(), 76 + 8 + 1);
  }
  // Bytes after the name's end and after the record are ignored.
  ByteBuilder record;
  // The name stops at its first zero byte, so the junk after it inside the 16-byte field is not
  // part of the name. With an extra size of 0, the three trailing bytes are never read.
  record.u32(0).u16(16).u16(1).u32(0).text(std::string("ab\0junkjunk", 11), 16).f32(0.5f).raw({1, 2, 3});
  ProgramSlot slot;
  ASSERT_EQ(slot.unserialize(record.bytes.data(), record.size()), 0);
  EXPECT_EQ(slot.get_name(), "ab");
  EXPECT_EQ(slot.get_extra_size(), 0);
}

TEST(BankManager, BlockLayoutRoundTripAndRecordsReadAtTheirStride) {
  BankManager empty;
  // An empty bank is a program count of 0 and a stride of 0, with no records.
  EXPECT_EQ(image_of(empty), std::vector<uint8_t>(8, 0));
  const BankManager bank = make_bank(8, 40, 3);
  const std::vector<uint8_t> bytes = image_of(bank);
  // The stride R is 76 + 160 + 3 = 239 bytes per record, so the whole block is 8 + 8 * 239 = 1920
  // bytes.
  const uint32_t record = 76 + 4 * 40 + 3;
  ASSERT_EQ(bytes.size(), 8 + 8 * record);
  EXPECT_EQ(be32_at(bytes, 0), 8u);
  EXPECT_EQ(be32_at(bytes, 4), record);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(be32_at(bytes, 8 + i * record), bank.use_program(i).get_tag());
  // The target starts with two programs, so reading the empty block shows that they are dropped.
  BankManager back = make_bank(2);
  ASSERT_EQ(back.unserialize(image_of(empty).data(), 8), 0);
  EXPECT_EQ(back.get_nbr_programs(), 0);
  ASSERT_EQ(back.unserialize(bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_TRUE(same_bank(back, bank));

  // Another writer's shorter records, padded up to R.
  ByteBuilder block;
  block.u32(2).u32(40);
  for (int i = 0; i < 2; ++i) {
    ByteBuilder one;
    one.u32(i).u16(8).u16(3).u32(0).text("p" + std::to_string(i), 8).f32(0.1f * i).f32(0.5f).f32(1.0f);
    // Each record takes 12 + 8 + 12 = 32 bytes and is padded with 8 zeros to the stride of 40, so
    // the second record starts at offset 48.
    block.raw(one.text("", 40 - one.size()).bytes);
  }
  ASSERT_EQ(back.unserialize(block.bytes.data(), block.size()), 0);
  ASSERT_EQ(back.get_nbr_programs(), 2);
  EXPECT_EQ(back.use_program(1).get_name(), "p1");
  // Program 1's first value is 0.1f * 1.
  EXPECT_EQ(back.use_program(1).get_value(0), 0.1f);
}

TEST(BankBlock, MalformedAndCutBlocksAndRecordsAreRefusedWithoutATrace) {
  ByteBuilder record;
  // A 31-byte record: a 12-byte header, an 8-byte name, two floats and 3 extra bytes.
  record.u32(1).u16(8).u16(2).u32(3).text("name", 8).f32(0.1f).f32(0.2f).raw({1, 2, 3});
  auto header = [](uint32_t tag, uint16_t field, uint16_t values, uint32_t extra) {
    // Each header is followed by only 40 zero bytes, less than it claims. The claims include a
    // 200-byte name, 40 values needing 160 bytes, 100 extra bytes, and sizes whose sum passes 32
    // bits.
    return ByteBuilder().u32(tag).u16(field).u16(values).u32(extra).text("", 40).bytes;
  };
  expect_refused(make_slot(9, 4, 2), record.bytes,
                 {header(5, 200, 0, 0), header(5, 0, 40, 0), header(5, 0, 0, 100), header(5, 0, 0, 0xFFFFFFFFu),
                  header(5, 0xFFFF, 0xFFFF, 0xFFFFFFF0u)},
                 "record");

  const std::vector<uint8_t> good = image_of(make_bank(2));
  // The bad blocks are refused for different reasons. A count of 3 lists a third record past the
  // end of the data. A stride of 11 cannot hold the 12-byte header, and a count of 1 comes with a
  // stride of 0. A record needs 20 bytes in a 16-byte stride. Last, 0x10000001 * 16 wraps to 16
  // and 0xFFFFFFFF * 0xFFFFFFFF wraps to 1 in 32 bits.
  expect_refused(make_bank(3), good,
                 {ByteBuilder().u32(3).u32(236).raw(std::vector<uint8_t>(good.begin() + 8, good.end())).bytes,  // N R past the block
                  ByteBuilder().u32(2).u32(11).text("", 22).bytes,  // R cannot hold a record header
                  ByteBuilder().u32(1).u32(0).bytes,
                  // a record that overflows R although the block is long enough
                  ByteBuilder().u32(2).u32(16).u32(0).u16(0).u16(2).u32(0).f32(0.5f).text("", 40).bytes,
                  // counts whose 32-bit product wraps to something small
                  ByteBuilder().u32(0x10000001u).u32(16).text("", 16 + 16).bytes,
                  ByteBuilder().u32(0xFFFFFFFFu).u32(0xFFFFFFFFu).text("", 16).bytes},
                 "bank");

  ProgramSlot slot = make_slot(9, 4, 2);
  // A null source is refused even when a size is given.
  EXPECT_NE(slot.unserialize(nullptr, 100), 0);
  // The value count is stored in 16 bits, so 70000 exceeds its maximum of 65535 and serialize must
  // report failure.
  slot.set_nbr_values(70000);  // more than the record's count field holds
  std::vector<uint8_t> block(static_cast<size_t>(slot.get_serialized_size()));
  EXPECT_NE(slot.serialize(block.data()), 0);
}
