// The host's portable pieces that its runs on the fake plug-in do not reach:
// callback answers no plug-in of ours asks for, name lookup against textbook
// distances, JSON quoting of every byte, and the demo signal's character.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/cli_test_support.h"
#include "cli/demo_signal.h"
#include "cli/host_callback.h"
#include "cli/json_text.h"
#include "cli/level_stats.h"
#include "cli/param_lookup.h"

namespace cli_test {
namespace {

TEST(HostCallback, AnswersTheQueriesAPluginMakes) {
  AEffect effect{};
  plugcore::HostCallbackContext context;
  context.sample_pos = 72000.0;  // 1.5 s at 48 kHz: 3 beats at 120 bpm
  context.connected_inputs = 1;
  plugcore::bind_context(&effect, &context);
  char time_text[] = "sendVstTimeInfo", odd_text[] = "sendVstTimeInfoPlease", window_text[] = "sizeWindow";
  struct Case {
    int32_t opcode, index;
    intptr_t value;
    void* ptr;
    intptr_t answer;
  };
  const Case cases[] = {
      {audioMasterPinConnected, 1, 0, nullptr, 1},  // 0 means connected
      {audioMasterPinConnected, 1, 1, nullptr, 0},
      {audioMasterPinConnected, -1, 0, nullptr, 1},
      {audioMasterCanDo, 0, 0, time_text, 1},
      {audioMasterCanDo, 0, 0, window_text, 1},
      {audioMasterCanDo, 0, 0, odd_text, 0},
      {audioMasterCanDo, 0, 0, nullptr, 0},
      {audioMasterSizeWindow, 0, 423, nullptr, 0},  // an empty size is refused
      {audioMasterSizeWindow, 914, 423, nullptr, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plugcore::host_callback(&effect, c.opcode, c.index, c.value, c.ptr, 0.f), c.answer)
        << c.opcode << " " << c.index << " " << c.value;
  }
  EXPECT_EQ(context.requested_width, 914);
  EXPECT_EQ(context.requested_height, 423);
  auto* info = reinterpret_cast<VstTimeInfo*>(
      plugcore::host_callback(&effect, audioMasterGetTime, 0, kVstPpqPosValid, nullptr, 0.f));
  ASSERT_NE(info, nullptr);
  EXPECT_DOUBLE_EQ(info->ppqPos, 3.0);
  info = reinterpret_cast<VstTimeInfo*>(plugcore::host_callback(&effect, audioMasterGetTime, 0, 0, nullptr, 0.f));
  EXPECT_EQ(info->flags & (kVstTempoValid | kVstPpqPosValid), 0);
  plugcore::unbind_context(&effect);
}

TEST(ParamLookup, DistancesRankingAndStrictAssignments) {
  EXPECT_EQ(plugcore::edit_distance("kitten", "sitting"), 3u);
  EXPECT_EQ(plugcore::edit_distance("flaw", "lawn"), 2u);
  EXPECT_EQ(plugcore::edit_distance("", "abc"), 3u);
  EXPECT_EQ(plugcore::edit_distance("Master Vol", "master vol"), 0u);
  const std::vector<std::string> names = {"Stereo Boost", "B1 Dist Type", "B2 Dist Type", "Master Vol"};
  EXPECT_EQ(plugcore::find_name(names, " master VOL "), 3);
  EXPECT_EQ(plugcore::find_name(names, "Master Volume"), -1);
  EXPECT_EQ(plugcore::closest_names(names, "B1 Dist Typ", 2), (std::vector<std::string>{"B1 Dist Type", "B2 Dist Type"}));
  EXPECT_EQ(plugcore::split_assignment("A=b=c", "--set").second, "b=c");
  EXPECT_EQ(plugcore::parse_norm_assignment("12=0.25"), (std::pair<int, float>{12, 0.25f}));
  for (const char* bad : {"1=1.01", "-1=0.5", "x=0.5", "1=", "1=nan", "1=0.5x"}) {
    EXPECT_THROW(plugcore::parse_norm_assignment(bad), std::runtime_error) << bad;
  }
}

TEST(JsonText, EveryByteAndBrokenUtf8ReadBackThroughAStrictReader) {
  const std::string bad = "\xef\xbf\xbd";  // U+FFFD for each byte that is no valid UTF-8
  // Each text and what a reader gets back; valid UTF-8 comes back unchanged.
  std::vector<std::pair<std::string, std::string>> texts = {
      {"a\xff" "b\xc3" "c\xe2\x82", "a" + bad + "b" + bad + "c" + bad + bad},
      {"\xc0\xaf", bad + bad},             // over-long
      {"\xed\xa0\x80", bad + bad + bad}};  // a surrogate
  for (const std::string& text : {std::string(), std::string("quote \" and \\ back"), std::string("nul\0byte", 8),
                                  std::string("caf\xc3\xa9"), std::string("\xe2\x82\xac sign")}) {
    texts.emplace_back(text, text);
  }
  for (int c = 0; c < 0x80; ++c) texts.emplace_back(std::string(1, char(c)), std::string(1, char(c)));
  std::string document, expected;
  char hex[3];
  for (const auto& text : texts) {
    document += (document.empty() ? "[" : ",") + basic::json_quote(text.first);
    expected += expected.empty() ? "[\"" : ",\"";
    for (unsigned char byte : text.second) {
      std::snprintf(hex, sizeof hex, "%02x", byte);
      expected += hex;
    }
    expected += "\"";
  }
  EXPECT_EQ(json_query(document + "]", "[s.encode('utf-8').hex() for s in d]"), expected + "]") << document;
}

// Energy of x after a one-pole low-pass (low = true) or its complement.
double band_energy(const std::vector<float>& x, double corner, bool low) {
  const double a = std::exp(-2.0 * M_PI * corner / 48000.0);
  double state = 0.0, energy = 0.0;
  for (float v : x) {
    state = (1.0 - a) * v + a * state;
    energy += (low ? state : v - state) * (low ? state : v - state);
  }
  return energy;
}

// Level, length and peak are checked by the demo command's run; here its
// stereo, its spectrum and its beat.
TEST(DemoSignal, IsDeterministicStereoMusicWithBassTopAndBeat) {
  const basic::StereoSignal a = basic::make_demo_signal(48000.0);
  EXPECT_EQ(a.left, basic::make_demo_signal(48000.0).left);
  EXPECT_EQ(basic::make_demo_signal(44100.0).left.size(), 264600u);
  EXPECT_GT(basic::to_dbfs(basic::measure_levels({a.left, a.right}).rms), -30.0);
  double difference = 0.0;
  for (size_t n = 0; n < a.left.size(); ++n) difference += std::fabs(a.left[n] - a.right[n]);
  EXPECT_GT(difference / a.left.size(), 1e-3) << "a mono signal copied twice";
  const double total = band_energy(a.left, 1.0, false);
  EXPECT_GT(band_energy(a.left, 150.0, true) / total, 0.2);
  EXPECT_GT(band_energy(a.left, 5000.0, false) / total, 1e-4);
  // The kick on every beat makes the 20 ms from each beat louder than the 20 ms before it.
  int louder = 0;
  for (size_t at = 24000; at < 12 * 24000; at += 24000) {
    double on = 0.0, before = 0.0;
    for (size_t n = 0; n < 960; ++n) {
      on += double(a.left[at + n]) * a.left[at + n];
      before += double(a.left[at - 960 + n]) * a.left[at - 960 + n];
    }
    louder += on > before ? 1 : 0;
  }
  EXPECT_GE(louder, 10);
}

}  // namespace
}  // namespace cli_test
