// The skin generator repeats itself byte for byte, the module embeds exactly what it
// writes, and it fails loudly without its fonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/resource_table.h"
#include "config/temp_dir.h"
#include "skin/skin_anchors.h"
#include "skin/skin_tool.h"

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which the
// tests below treat as "not written".
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the generator through the shell. The directory is its first and third argument and
// skin_anchors.h inside it is the second; the font directory is appended only when given. Stderr
// is discarded and std::system's status is returned, nonzero on failure.
int run_generator(const std::string& dir, const std::string& font_dir = "") {
  std::string command = std::string("\"") + BRAKMORPH_MAKE_SKIN + "\" \"" + dir + "\" \"" + dir +
                        "/skin_anchors.h\" \"" + dir + "\"";
  if (!font_dir.empty()) command += " \"" + font_dir + "\"";
  command += " 2>/dev/null";
  return std::system(command.c_str());
}

// Linear search of the module's resource table for an APIC entry whose name matches exactly, since
// strcmp is case-sensitive. Returns null when none does.
const sys::ResourceEntry* embedded(const char* name) {
  for (int i = 0; i < brakmorph_resource_count; ++i) {
    if (std::strcmp(brakmorph_resource_table[i].type, "APIC") == 0 &&
        std::strcmp(brakmorph_resource_table[i].name, name) == 0) {
      return &brakmorph_resource_table[i];
    }
  }
  return nullptr;
}

TEST(SkinGenerator, TwoRunsGiveIdenticalFilesAndTheModuleEmbedsThem) {
  // Two separate temporary directories, so the second run cannot reuse or overwrite what the first
  // wrote.
  const TempDir first_dir, second_dir;
  const std::string& first = first_dir.path();
  const std::string& second = second_dir.path();
  ASSERT_EQ(run_generator(first), 0);
  ASSERT_EQ(run_generator(second), 0);
  std::vector<std::string> files = {"skin_anchors.h", "contact-sheet.png", "editor-background.png"};
  for (const SkinResource& r : kSkinResources) {
    files.push_back(std::string(r.resource) + ".apic");
  }
  for (const std::string& file : files) {
    const std::vector<uint8_t> a = read_bytes(first + "/" + file);
    const std::vector<uint8_t> b = read_bytes(second + "/" + file);
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_TRUE(a == b) << file << " differs between two runs";
  }
  for (const SkinResource& r : kSkinResources) {
    const std::vector<uint8_t> fresh = read_bytes(first + "/" + r.resource + ".apic");
    const sys::ResourceEntry* entry = embedded(r.resource);
    ASSERT_NE(entry, nullptr) << r.resource << " is not embedded";
    EXPECT_TRUE(fresh == std::vector<uint8_t>(entry->data, entry->data + entry->size)) << r.resource;
  }
  // The header just generated must also equal the one in the build's generated directory.
  EXPECT_TRUE(read_bytes(first + "/skin_anchors.h") ==
              read_bytes(std::string(BRAKMORPH_GEN_DIR) + "/skin/skin_anchors.h"));
  // The editor preview is a PNG showing the editor twice: as it opens, and with bands 2 to 4 off.
  const std::vector<uint8_t> editor = read_bytes(first + "/editor-background.png");
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(editor.size(), 24u);
  EXPECT_EQ(std::memcmp(editor.data(), signature, 8), 0);
  // Big-endian 32-bit read. In a PNG the IHDR width sits at byte 16 and the height at byte 20, so
  // the preview must be 609 wide and at least 2 × 282 = 564 tall.
  auto be32 = [&](size_t at) {
    return (editor[at] << 24) | (editor[at + 1] << 16) | (editor[at + 2] << 8) | editor[at + 3];
  };
  EXPECT_EQ(be32(16), 609);
  EXPECT_GE(be32(20), 2 * 282);
}

// The skin of every zoom is embedded uncompressed; the module stays under 12 MB.
TEST(SkinGenerator, TheModuleWithEveryZoomsSkinStaysUnder12MB) {
#ifndef BRAKMORPH_SHIPPED_MODULE
  // GTEST_SKIP returns from the test, so only modules built with BRAKMORPH_SHIPPED_MODULE are
  // measured.
  GTEST_SKIP() << "a debug or sanitized module is no shipped size";
#endif
  const std::vector<uint8_t> module = read_bytes(BRAKMORPH_TEST_PLUGIN);
  ASSERT_GT(module.size(), 0u);
  EXPECT_LT(module.size(), 12u * 1024 * 1024);
  size_t skin = 0;
  for (const SkinResource& r : kSkinResources) {
    const sys::ResourceEntry* entry = embedded(r.resource);
    ASSERT_NE(entry, nullptr) << r.resource;
    skin += entry->size;
  }
  EXPECT_LT(skin, module.size());
}

TEST(SkinGenerator, MissingFontsFailWithoutWritingAnything) {
  const TempDir temp;
  const std::string& dir = temp.path();
  // The font directory does not exist, so the run must fail. Because read_bytes returns empty for
  // a missing file, the checks below show that neither the header nor a picture was left behind.
  EXPECT_NE(run_generator(dir, dir + "/no-fonts-here"), 0);
  EXPECT_TRUE(read_bytes(dir + "/skin_anchors.h").empty());
  EXPECT_TRUE(read_bytes(dir + "/bkg_24_master.apic").empty());
}

}  // namespace
