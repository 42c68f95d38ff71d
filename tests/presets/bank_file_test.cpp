/*
 * Tests the preset bank file format. A file is a 4-byte "VLPB" magic, a 32-bit big-endian block
 * length, then the block that BankManager serialises. save_bank_file writes through a temporary
 * file at bank_temp_path, and no temporary file is left behind afterwards. load_bank_file and
 * load_bank_mem return the status codes from bank_status.h, and the target bank is left as it was
 * on every failure shown. A strict load succeeds only when the target already has the file's
 * program count and each program's value count, while a non-strict load reshapes the target to
 * match the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/temp_dir.h"
#include "presets/bank_file.h"
#include "presets/bank_status.h"
#include "presets/factory_programs.h"
#include "presets/preset_test_util.h"

using namespace plugcore;
namespace fs = std::filesystem;

namespace {

// Fixture whose TempDir lives as long as the test, so every file written through path() sits in a
// directory of its own.
class BankFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.file(name); }

  // Reads a file back as raw bytes, so that headers and whole images can be compared byte for
  // byte.
  static std::vector<uint8_t> read_all(const std::string& file) {
    const std::string text = read_whole_file(file);
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  // A complete file image: "VLPB", L, then the block.
  static std::vector<uint8_t> file_image(const std::vector<uint8_t>& block) {
    ByteBuilder image;
    // The length field is the block's byte count, written with the same u32 helper as the block
    // header fields checked in the first test.
    image.raw({'V', 'L', 'P', 'B'}).u32(static_cast<uint32_t>(block.size())).raw(block);
    return image.bytes;
  }

  TempDir dir_;
};

}  // namespace

// Expected size: a block of 8 programs with 40 values has 8 header bytes plus 8 records of 76 + 4
// × 40 = 236 bytes, which is 1896 bytes. The file header adds 8 more, giving 1904.
TEST_F(BankFileTest, FactoryBankFileIs1904BytesAndReadsBack) {
  BankManager bank;
  make_factory_bank(bank);
  const std::string file = path("factory.pbk");
  ASSERT_EQ(save_bank_file(file, bank), kBankOk);
  const std::vector<uint8_t> bytes = read_all(file);
  ASSERT_EQ(bytes.size(), 1904u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VLPB");
  // The length is 0x768 = 1896, followed by the block's own header: 8 programs and 236-byte
  // records.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 16),
            (std::vector<uint8_t>{0x00, 0x00, 0x07, 0x68, 0, 0, 0, 8, 0, 0, 0, 236}));
  EXPECT_FALSE(fs::exists(bank_temp_path(file)));

  BankManager strict_target;
  // A strict load needs a target already shaped like the file: 8 programs of 40 values each.
  strict_target.resize(8);
  for (int i = 0; i < 8; ++i) strict_target.use_program(i).set_nbr_values(40);
  ASSERT_EQ(load_bank_file(file, strict_target, true), kBankOk);
  EXPECT_TRUE(same_bank(strict_target, bank));

  BankManager from_memory;
  ASSERT_EQ(load_bank_mem(bytes.data(), static_cast<int>(bytes.size()), from_memory, false), kBankOk);
  EXPECT_TRUE(same_bank(from_memory, bank));
}

TEST_F(BankFileTest, ReadErrorsLeaveTheTargetUnchanged) {
  const BankManager original = make_bank(8);
  const std::vector<uint8_t> good = file_image(image_of(make_bank(8)));

  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    int status;
  };
  std::vector<uint8_t> bad_magic = good;
  bad_magic[3] = 'X';
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> lying_length = good;
  lying_length[4] = 0x7F;  // promises ~2 GiB
  // The header needs 8 bytes, so both the 5-byte file and the empty file fail as a short header. A
  // corrupted length fails the same way as a real truncation.
  const Case cases[] = {
      {"bad magic", bad_magic, kBankBadMagic},
      {"truncated block", truncated, kBankBlockReadShort},
      {"lying length", lying_length, kBankBlockReadShort},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 5), kBankHeaderShort},
      {"empty file", {}, kBankHeaderShort},
  };
  for (const Case& c : cases) {
    write_whole_file(path("bad.pbk"), std::string(c.bytes.begin(), c.bytes.end()));
    // Each case starts from a fresh copy, so damage from one case cannot hide another.
    BankManager target = original;
    EXPECT_EQ(load_bank_file(path("bad.pbk"), target, false), c.status) << c.label;
    EXPECT_TRUE(same_bank(target, original)) << c.label;
  }
  BankManager target = original;
  EXPECT_EQ(load_bank_file(path("missing.pbk"), target, false), kBankCannotOpen);
  EXPECT_TRUE(same_bank(target, original));
}

TEST_F(BankFileTest, StrictReadInsistsOnTheTargetsShape) {
  BankManager editor_bank = make_bank(8);
  const BankManager original = editor_bank;

  ASSERT_EQ(save_bank_file(path("seven.pbk"), make_bank(7)), kBankOk);
  EXPECT_EQ(load_bank_file(path("seven.pbk"), editor_bank, true), kBankCountMismatch);
  EXPECT_TRUE(same_bank(editor_bank, original));

  // Programs 3 and 5 have another value count; all records keep one size
  // through extra bytes, so the file itself is well formed.
  BankManager odd = make_bank(8);
  // 39 values plus 4 extra bytes gives 76 + 156 + 4 = 236, the same record size as the 40-value
  // programs.
  ProgramSlot shorter = make_slot(1, 39, 4);
  odd.set_program(3, shorter);
  odd.set_program(5, shorter);
  for (int i = 0; i < 8; ++i) {
    if (i != 3 && i != 5) odd.set_program(i, make_slot(i, 40, 0));
  }
  ASSERT_EQ(save_bank_file(path("odd.pbk"), odd), kBankOk);
  // The program count matches this time, so the strict check goes on to the per-program value
  // counts.
  EXPECT_EQ(load_bank_file(path("odd.pbk"), editor_bank, true), kBankValueCountMismatch);
  EXPECT_TRUE(same_bank(editor_bank, original));

  // Read without insisting, both files are accepted and the bank takes their shape.
  ASSERT_EQ(load_bank_file(path("seven.pbk"), editor_bank, false), kBankOk);
  EXPECT_EQ(editor_bank.get_nbr_programs(), 7);
  ASSERT_EQ(load_bank_file(path("odd.pbk"), editor_bank, false), kBankOk);
  EXPECT_EQ(editor_bank.use_program(3).get_nbr_values(), 39);
}

// The built-in bank's reader: magic and parsing are the file reader's own.
TEST_F(BankFileTest, MemoryImageIsBoundedByItsSizeNotItsLengthField) {
  const BankManager original = make_bank(2);
  std::vector<uint8_t> image = file_image(image_of(make_bank(3)));
  BankManager target = original;
  // One byte short of the buffer gives a parse failure, not a short block read. The block handed
  // on is cut by the buffer size, whatever the length field says.
  EXPECT_EQ(load_bank_mem(image.data(), static_cast<int>(image.size()) - 1, target, false), kBankParseFailed);
  // Seven bytes cannot hold the magic plus the length, and a null buffer also counts as having no
  // header.
  EXPECT_EQ(load_bank_mem(image.data(), 7, target, false), kBankHeaderShort);
  EXPECT_EQ(load_bank_mem(nullptr, 100, target, false), kBankHeaderShort);
  EXPECT_TRUE(same_bank(target, original));
  // Zeroing the length field's low byte makes it disagree with the block, yet the load still
  // succeeds with all three programs.
  image[7] = 0;
  EXPECT_EQ(load_bank_mem(image.data(), static_cast<int>(image.size()), target, false), kBankOk);
  EXPECT_EQ(target.get_nbr_programs(), 3);
}

TEST_F(BankFileTest, FailedSaveLeavesTheOldFileIntact) {
  const std::string file = path("keep.pbk");
  const BankManager old_bank = make_bank(4);
  ASSERT_EQ(save_bank_file(file, old_bank), kBankOk);
  const std::vector<uint8_t> old_bytes = read_all(file);

  // A bank the writer cannot lay out (records of two sizes).
  BankManager mixed = make_bank(3);
  mixed.set_program(1, make_slot(1, 10));
  // A 10-value program makes a 116-byte record beside 236-byte ones, so serialising fails and the
  // old file keeps its bytes.
  EXPECT_EQ(save_bank_file(file, mixed), kBankSerializeFailed);
  EXPECT_EQ(read_all(file), old_bytes);
  EXPECT_FALSE(fs::exists(bank_temp_path(file)));

  // The temporary file cannot be created.
  fs::create_directory(bank_temp_path(file));
  EXPECT_EQ(save_bank_file(file, make_bank(8)), kBankCannotOpen);
  EXPECT_EQ(read_all(file), old_bytes);
  fs::remove(bank_temp_path(file));

  // Into a folder that does not exist.
  EXPECT_EQ(save_bank_file(path("no/such/folder.pbk"), old_bank), kBankCannotOpen);
}
