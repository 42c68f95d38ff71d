// The command-line host run as a subprocess on the fake gain plug-in, whose
// output is worked out here: the calls it makes, what it writes, how it fails.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "cli/cli_test_support.h"

namespace cli_test {
namespace {

// Turns decibels into an amplitude factor, 10^(dB/20): db(-6) is about 0.501 and db(-12) about
// 0.251, the factors the expected mixes below are built from.
double db(double decibels) { return std::pow(10.0, decibels / 20.0); }

// Each test gets its own temporary folder with a stereo in.wav and a mono mono.wav made from the
// same noise, and every command runs as a subprocess with that folder as its working directory.
class FakePluginCli : public ::testing::Test {
 protected:
  // The member noise vectors are built before SetUp runs, so both files hold exactly the samples
  // the checks compare against; a failed write stops the test here.
  void SetUp() override {
    ASSERT_TRUE(write_wav(in_path(), kRate, {left, right}));
    ASSERT_TRUE(write_wav(dir.file("mono.wav"), kRate, {left}));
  }
  std::string in_path() const { return dir.file("in.wav"); }
  std::string out_path() const { return dir.file("out.wav"); }
  RunResult run(const std::vector<std::string>& args, const Env& env = {}) { return run_cli(args, dir.path(), env); }
  // Puts "render --plugin <fake>" in front of the extra arguments, which may then come in any
  // order.
  RunResult render(const std::vector<std::string>& extra, const Env& env = {}) {
    std::vector<std::string> args = {"render", "--plugin", fake_plugin_path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args, env);
  }

  static constexpr int kRate = 44100;
  static constexpr size_t kFrames = 5000;
  TempDir dir;
  // Different seeds and levels (11 at 0.5, 23 at 0.3) keep the channels apart, so a swapped or
  // wrongly mixed channel fails the per-frame checks.
  const std::vector<float> left = test_noise(kFrames, 11u, 0.5f), right = test_noise(kFrames, 23u, 0.3f);
};

// The gain's value 0.6666667 is its display of 0.00 dB as a norm, (0 + 24) / 36 rounded to seven
// places; the third program's name checks that a quote and a backslash come back escaped in the
// JSON.
TEST_F(FakePluginCli, InfoJsonDescribesTheRecordAndEscapesTexts) {
  const RunResult result = run({"info", "--plugin", fake_plugin_path(), "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(json_query(result.out, "[d['unique_id'], d['unique_id_number'], d['version'], d['flags'],"
                                   " d['inputs'][1]['label'], d['outputs'][0]['stereo'], [p['name'] for p in d['programs']]]"),
            R"(["FkGn",1181435758,1003,["CanMono","CanReplacing","ProgramChunks"],"Fake In R",true,)"
            R"(["Unity","Quiet","Loud \"Flip\" \\ Six"]])");
  EXPECT_EQ(json_query(result.out, "[[p['name'], p['label'], p['display'], round(p['value'], 7), p['automatable'],"
                                   " p['properties']['can_ramp'], p['properties']['switch']] for p in d['parameters']]"),
            R"([["Gain","dB","0.00",0.6666667,true,true,false],["Phase Invert","","Off",0,false,false,true]])");
}

// FAKE_GAIN_FAULT makes the fake plug-in fail in a chosen way, so each load failure gets its own
// message.
TEST_F(FakePluginCli, LoadingFindsEitherEntryAndReportsEachFailure) {
  struct Case {
    std::string plugin;
    Env env;
    int status;
    std::string text;  // in the output on success, in the error otherwise
  };
  const Case cases[] = {
      {fake_plugin_path(true), {}, 0, "'FkGn'"},  // only the old entry name "main"
      {fake_plugin_path(), {{"FAKE_GAIN_FAULT", "null"}}, 1, "refused to load"},
      {fake_plugin_path(), {{"FAKE_GAIN_FAULT", "bad_magic"}}, 1, "magic"},
      {dir.file("nothing.so"), {}, 1, "cannot load plug-in"},
      {"libsndfile.so.1", {}, 1, "exports neither"},  // a shared object that is no plug-in
  };
  for (const Case& c : cases) {
    const RunResult result = run({"info", "--plugin", c.plugin}, c.env);
    EXPECT_EQ(result.status, c.status) << c.plugin;
    // A success is checked on standard output and a failure on standard error, so the text must
    // appear in the stream that matches the status.
    EXPECT_NE((c.status == 0 ? result.out : result.err).find(c.text), std::string::npos) << result.out << result.err;
  }
}

TEST_F(FakePluginCli, HostCallsArriveInHostOrderWithHostAnswers) {
  const std::string log = dir.file("calls.log");
  const RunResult result =
      render({"--in", in_path(), "--out", out_path(), "--block", "100", "--tail", "0.1"}, {{"FAKE_GAIN_LOG", log}});
  ASSERT_EQ(result.status, 0) << result.err;
  // The tail is rounded to frames: 5000 + 0.1 * 44100 = 9410 frames, which in blocks of 100 is
  // (9410 + 99) / 100 = 95 replacing calls, the last one full because the frame count is a
  // multiple of 100 plus 10.
  const size_t frames = kFrames + static_cast<size_t>(0.1 * kRate + 0.5);
  const std::vector<std::string> expected = {
      "entry version=2400", "open", "sample_rate 44100", "block_size 100", "mains 1",
      "resume rate=44100 block=100 automatable=0 pins_in=0,0 pins_out=0,0 cando_time=1 cando_unknown=0 other_opcode=0",
      "time tempo=120.000 tempo_valid=1 ppq_valid=1 rate=44100", "mains 0",
      "close replacing=" + std::to_string((frames + 99) / 100) + " adding=0 frames=" + std::to_string(frames)};
  // The whole log must match line for line, so any added, dropped or reordered host call fails the
  // test.
  EXPECT_EQ(lines_of(read_whole_file(log)), expected);
  EXPECT_EQ(read_wav(out_path()).frames(), frames);
}

// Settings apply program first, then texts, then normalised values, whatever
// their order on the command line. Each output channel is a mix of the input
// channels with the gains given.
TEST_F(FakePluginCli, RendersWhatTheSettingsAndPinsMakeOfTheInput) {
  struct Case {
    std::vector<std::string> args;
    // The four gains give each output sample as ll * left + lr * right (and rl, rr for the right),
    // checked frame by frame.
    double ll, lr, rl, rr;  // left from left, left from right, right from left, right from right
    size_t channels;
    std::string logged;
  };
  const double quiet = db(-12.0);
  // In the third case the program goes first, then the text Gain=3, then the norms: norm 0.5 means
  // 0.5 * 36 - 24 = -6 dB and norm 1=0 clears program 2's phase inversion, so the result is a
  // plain db(-6). The adding case makes ceil(5000 / 64) = 79 calls.
  const Case cases[] = {
      {{"--set", "gAIN = -6"}, db(-6), 0, 0, db(-6), 2, ""},
      {{"--program", "2", "--set", "Gain=-12"}, -quiet, 0, 0, -quiet, 2, ""},  // program 2 inverts the phase
      {{"--norm", "0=0.5", "--program", "2", "--norm", "1=0", "--set", "Gain=3"}, db(-6), 0, 0, db(-6), 2, ""},
      {{"--in", dir.file("mono.wav")}, 1, 0, 1, 0, 2, ""},  // a mono file feeds both inputs
      // An unconnected second input: the plug-in copies the left, the file's right is ignored.
      {{"--mono-in"}, 1, 0, 1, 0, 2, "pins_in=0,1 pins_out=0,0"},
      {{"--mono-out", "--program", "1"}, 0.5 * quiet, 0.5 * quiet, 0, 0, 1, "pins_out=0,1"},
      {{"--block", "64", "--mode", "adding"}, 1, 0, 0, 1, 2, "close replacing=0 adding=79 "},
  };
  for (const Case& c : cases) {
    const std::string log = dir.file("case.log");
    std::filesystem::remove(log);
    std::vector<std::string> args = {"--out", out_path()};
    // Only a case whose first argument is --in supplies its own input; every other case reads
    // in.wav.
    if (c.args[0] != "--in") args.insert(args.end(), {"--in", in_path()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult result = render(args, {{"FAKE_GAIN_LOG", log}});
    ASSERT_EQ(result.status, 0) << c.args[0] << ": " << result.err;
    // An empty expected text is always found, so those cases are checked by their audio alone.
    EXPECT_NE(read_whole_file(log).find(c.logged), std::string::npos) << read_whole_file(log);
    const Audio out = read_wav(out_path());
    ASSERT_EQ(out.channels.size(), c.channels) << c.args[0];
    ASSERT_EQ(out.frames(), kFrames);
    EXPECT_EQ(out.rate, kRate);
    EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    double peak = 0.0, sum = 0.0;
    for (size_t n = 0; n < kFrames; ++n) {
      ASSERT_NEAR(out.channels[0][n], c.ll * left[n] + c.lr * right[n], 1e-6) << c.args[0] << " frame " << n;
      if (c.channels == 2) ASSERT_NEAR(out.channels[1][n], c.rl * left[n] + c.rr * right[n], 1e-6) << c.args[0];
      for (const auto& channel : out.channels) peak = std::max(peak, double(std::fabs(channel[n])));
      for (const auto& channel : out.channels) sum += double(channel[n]) * channel[n];
    }
    // The command prints exactly this one line, with the RMS taken over every sample of every
    // channel.
    char line[160];
    std::snprintf(line, sizeof line, "%s: peak %.2f dBFS, RMS %.2f dBFS", out_path().c_str(), 20 * std::log10(peak),
                  20 * std::log10(std::sqrt(sum / (double(c.channels) * kFrames))));
    EXPECT_EQ(lines_of(result.out), std::vector<std::string>{line});
  }
}

// Every refusal is one line on standard error, with status 2 for usage and 1
// for everything else, and leaves an existing output as it was.
TEST_F(FakePluginCli, BadSettingsInputsAndOptionsFailWithoutTouchingTheOutput) {
  // Every case below must fail before it writes, so these three bytes have to survive them all.
  write_bytes(out_path(), {'o', 'l', 'd'});
  write_bytes(dir.file("text.wav"), {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
  write_bytes(dir.file("odd.raw"), std::vector<uint8_t>(12, 0));  // a frame and a half
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string in = in_path();
  // Status 1 covers what the plug-in or a file refuses, status 2 a malformed command line; an
  // empty message matches any error text. The gain tops out at norm 1, (12 + 24) / 36, so 40 dB is
  // out of range, and only parameters 0 and 1 exist.
  const Case cases[] = {
      {{"--in", in, "--set", "Gian=-6"}, 1, "unknown parameter \"Gian\"; closest: \"Gain\""},
      {{"--in", in, "--set", "phase invert=Onn"}, 1, "refused the text \"Onn\"; closest: \"On\", \"Off\""},
      {{"--in", in, "--set", "Gain=40"}, 1, ""},
      {{"--in", in, "--program", "3"}, 1, "program 3"},
      {{"--in", in, "--norm", "2=0.5"}, 1, ""},
      {{"--in", dir.file("absent.wav")}, 1, ""},
      {{"--in", dir.file("text.wav")}, 1, ""},
      {{"--raw-in", dir.file("odd.raw"), "--rate", "44100"}, 1, ""},
      {{"--in", in, "--mode", "sideways"}, 2, ""},
      {{"--in", in, "--block", "0"}, 2, ""},
      {{"--in", in, "--rate", "48000"}, 2, ""},
      {{"--in", in, "--norm", "0=1.5"}, 2, ""},
      {{"--in", in, "--set", "=3"}, 2, ""},
      {{"--in", in, "--frobnicate"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", out_path()});
    const RunResult result = render(args);
    // The last argument of each case names it in a failure message.
    EXPECT_EQ(result.status, c.status) << c.args.back() << ": " << result.err;
    EXPECT_EQ(lines_of(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(render({"--in", in}).status, 2) << "no output named";
  EXPECT_EQ(read_whole_file(out_path()), "old");
  // The output's folder does not exist: the write fails and leaves nothing behind.
  EXPECT_EQ(render({"--in", in, "--out", dir.file("missing/out.wav")}).status, 1);
  // The failed write must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(FakePluginCli, BankShowListsProgramsAsThePluginDisplaysThemAndNamesEachFault) {
  // Each pair is a program's gain norm and phase norm.
  const std::vector<std::vector<float>> values = {{0.25f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  std::vector<uint8_t> good = bank_file({"Alpha", "Beta", "Gamma"}, values);
  good.push_back(0xAA);  // bytes beyond the block's length are not part of it
  write_bytes(dir.file("good.pbk"), good);
  const RunResult shown = run({"bank", "show", dir.file("good.pbk"), "--plugin", fake_plugin_path()});
  ASSERT_EQ(shown.status, 0) << shown.err;
  std::vector<std::string> expected = {dir.file("good.pbk") + ": 3 programs"};
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (int p = 0; p < 3; ++p) {
    char gain[64];
    // The display is the norm mapped back to dB: 0.25 gives -15.00, 0.5 gives -6.00 and 1.0 gives
    // 12.00.
    std::snprintf(gain, sizeof(gain), "  0  Gain = %.2f dB", -24.0 + 36.0 * values[p][0]);
    // Only a phase norm above one half shows On, so Beta's 1.0 is On and the others Off.
    expected.insert(expected.end(), {"program " + std::to_string(p) + ": " + names[p], gain,
                                     std::string("  1  Phase Invert = ") + (values[p][1] > 0.5f ? "On" : "Off")});
  }
  EXPECT_EQ(lines_of(shown.out), expected);

  // Removing six bytes drops the stray 0xAA and the block's last five bytes.
  good.resize(good.size() - 6);  // the block cut short
  write_bytes(dir.file("short_block.pbk"), good);
  // magic.pbk is also cut short, yet the expected fault is the magic one (-1010), so the magic is
  // reported ahead of the length.
  good[0] = 'X';
  write_bytes(dir.file("magic.pbk"), good);
  write_bytes(dir.file("short_header.pbk"), {'V', 'L', 'P', 'B', 0, 0});
  // A block length of 0xFFFFFFFF with two bytes behind it must give the same short-block code as a
  // truncated block.
  write_bytes(dir.file("huge.pbk"), {'V', 'L', 'P', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
  // The fake plug-in has three programs, so a two-program bank is refused.
  write_bytes(dir.file("two.pbk"), bank_file({"A", "B"}, {{0.1f, 0.f}, {0.2f, 0.f}}));  // the plug-in refuses it
  const std::pair<std::string, std::string> faults[] = {
      {"absent.pbk", "(code -1002)"},     {"short_header.pbk", "(code -1005)"}, {"short_block.pbk", "(code -1009)"},
      {"huge.pbk", "(code -1009)"},       {"magic.pbk", "(code -1010)"},        {"two.pbk", "(code -1007)"}};
  for (const auto& c : faults) {
    const RunResult result = run({"bank", "show", dir.file(c.first), "--plugin", fake_plugin_path()});
    EXPECT_EQ(result.status, 1) << c.first;
    EXPECT_NE(result.err.find(c.second), std::string::npos) << c.first << ": " << result.err;
    // A faulty bank prints nothing on standard output, not even the header line.
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
}

TEST_F(FakePluginCli, DemoRendersEveryProgramAtItsLevel) {
  const RunResult result = run({"demo", "--plugin", fake_plugin_path(), "--out-dir", dir.file("demo")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 3u);
  const double gains_db[] = {0.0, -12.0, 6.0};
  for (int p = 0; p < 3; ++p) {
    const std::string file = dir.file("demo/program-" + std::to_string(p) + ".wav");
    const Audio audio = read_wav(file);
    ASSERT_EQ(audio.channels.size(), 2u);
    // 6.5 seconds at 48 kHz is 312000 frames per file.
    EXPECT_EQ(audio.frames(), static_cast<size_t>(6.5 * 48000));
    double peak = 0.0;
    for (const auto& channel : audio.channels)
      for (float v : channel) peak = std::max(peak, double(std::fabs(v)));
    // Program gains of 0, -12 and +6 dB put the -6 dBFS demo signal at -6, -18 and 0 dBFS.
    EXPECT_NEAR(20 * std::log10(peak), -6.0 + gains_db[p], 0.01) << "the demo signal peaks at -6 dBFS";
    EXPECT_EQ(lines[static_cast<size_t>(p)].rfind(file, 0), 0u);
  }
}

TEST_F(FakePluginCli, BenchReportsEveryCaseAgainstTheFirstAndRefusesBadCases) {
  const RunResult result = run({"bench", "--plugin", fake_plugin_path(), "--seconds", "0.05", "--runs", "3", "--case",
                                "plain:", "--case", "small:program=1,block=32,set=Gain=-3,input=silence", "--compare",
                                fake_plugin_path(true)});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = lines_of(result.out);
  // Two header lines come first, then one row each for plain, small and the compared plug-in.
  ASSERT_EQ(lines.size(), 5u) << result.out;
  // The first case is the reference and so runs at 1.00x; the small case shows its block of 32,
  // and the compared plug-in's row starts with its file name.
  const std::pair<const char*, const char*> rows[] = {{"plain", "1.00x"}, {"small", " 32 "}, {"FakeGainMainOnly.so", ""}};
  for (size_t i = 0; i < 3; ++i) {  // each row starts with its case and holds what it must
    EXPECT_EQ(lines[i + 2].rfind(rows[i].first, 0), 0u) << lines[i + 2];
    EXPECT_NE(lines[i + 2].find(rows[i].second), std::string::npos) << lines[i + 2];
  }
  // A bad key, a case without a name, an unknown input or mode are usage errors (2); an unknown
  // parameter is refused by the plug-in (1), as in render.
  const std::pair<std::string, int> bad[] = {
      {"x:colour=red", 2}, {":program=1", 2}, {"a:input=pink", 2}, {"a:mode=sideways", 2}, {"x:set=Gian=1", 1}};
  for (const auto& c : bad) {
    EXPECT_EQ(run({"bench", "--plugin", fake_plugin_path(), "--seconds", "0.05", "--case", c.first}).status, c.second)
        << c.first;
  }
}

TEST_F(FakePluginCli, HelpDescribesEveryCommand) {
  const RunResult overview = run({"--help"});
  EXPECT_EQ(overview.status, 0);
  for (const char* command : {"info", "render", "demo", "bench", "bank"}) {
    // The overview lists each command indented by two spaces and followed by a space.
    EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    const RunResult own = run({command, "--help"});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.out.rfind(std::string("usage: brakmorph ") + command, 0), 0u) << own.out;
  }
  // An unknown command is a usage error.
  EXPECT_EQ(run({"explode"}).status, 2);
}

}  // namespace
}  // namespace cli_test
