// The command-line host on the real Brakmorph module: what the fake plug-in
// cannot show (a render by parameter names, the
// benchmark set and the memory report).
#include <gtest/gtest.h>

#include <cmath>

#include "cli/cli_test_support.h"

namespace cli_test {
namespace {

class BrakmorphCli : public ::testing::Test {
 protected:
  RunResult run(std::vector<std::string> args) {
    args.insert(args.end(), {"--plugin", BRAKMORPH_TEST_PLUGIN});
    // The suite loads the LSP plug-ins when installed; their own leaks are not ours.
    return run_cli(args, dir.path(), {{"ASAN_OPTIONS", "detect_leaks=0"}});
  }
  // The first line of the output that starts with start, or "".
  static std::string line_with(const std::string& out, const std::string& start) {
    for (const std::string& line : lines_of(out))
      if (line.rfind(start, 0) == 0) return line;
    return "";
  }
  TempDir dir;
};

TEST_F(BrakmorphCli, RenderTakesSettingsByName) {
  const RunResult result = run({"render", "--out", dir.file("out.wav"), "--program", "3", "--set",
                                "B1 Dist Type=Hardclip", "--set", "Master Vol=-6", "--tail", "0.25"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Audio audio = read_wav(dir.file("out.wav"));
  ASSERT_EQ(audio.channels.size(), 2u);
  EXPECT_EQ(audio.rate, 48000);
  EXPECT_EQ(audio.frames(), static_cast<size_t>(6.25 * 48000));
  double energy = 0.0;
  for (const auto& channel : audio.channels)
    for (float v : channel) energy += std::isfinite(v) ? double(v) * v : INFINITY;
  EXPECT_TRUE(energy > 0.0 && std::isfinite(energy));
  const RunResult unknown = run({"render", "--out", dir.file("no.wav"), "--set", "Master Volume=-6"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("\"Master Vol\""), std::string::npos) << unknown.err;
}

// The timings are the report's business, not the test's. An instance stays
// within 256 KiB at 48 kHz (a sanitizer's own memory would swamp the figure).
TEST_F(BrakmorphCli, BenchSuiteAndMemoryReportEveryCase) {
  const RunResult suite = run({"bench", "--suite", "--seconds", "0.05", "--runs", "1"});
  ASSERT_EQ(suite.status, 0) << suite.err;
  for (const char* row : {"one band  ", "four bands  ", "heaviest  ", "silence  "}) {
    EXPECT_NE(line_with(suite.out, row).find(" 512 "), std::string::npos) << row << "\n" << suite.out;
  }
  EXPECT_NE(line_with(suite.out, "heaviest, block 64").find(" 64 "), std::string::npos) << suite.out;
  const bool lsp = line_with(suite.out, "not installed").empty();
  EXPECT_EQ(!line_with(suite.out, "LSP MB Compressor").empty(), lsp) << suite.out;
  for (const char* ratio : {"  speed, block 64 / block 512", "  cost, silence / one band"}) {
    const std::string line = line_with(suite.out, ratio);
    ASSERT_FALSE(line.empty()) << ratio << "\n" << suite.out;
    EXPECT_GT(std::stod(line.substr(line.find_last_of(' '))), 0.0) << line;
  }
  const RunResult memory = run({"bench", "--memory"});
  ASSERT_EQ(memory.status, 0) << memory.err;
  for (const std::string rate : {"   48000 Hz", "  192000 Hz"}) {
    const std::string line = line_with(memory.out, rate);
    ASSERT_FALSE(line.empty()) << memory.out;
    const double kib = std::stod(line.substr(rate.size()));
    EXPECT_GT(kib, 0.0) << line;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (rate == "   48000 Hz") EXPECT_LE(kib, 256.0) << line;
#endif
  }
}

}  // namespace
}  // namespace cli_test
