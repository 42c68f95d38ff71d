// The plug-in's audio entry points, run over every program, the costly
// settings, many block sizes, rate changes and automation, must not allocate,
// lock or make a blocking system call. The plug-in is hosted as validate hosts
// it; the counter is armed only around processReplacing / process, and
// everything done to set up a case happens unarmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cli/validate/plugin_driver.h"
#include "cli/validate/test_signal.h"
#include "cli/validate/linux/interposer/call_counter.h"

namespace {

using plugcore::ProcessMode;

constexpr double kRate = 48000.0;
constexpr int kMaxBlock = 4096;
constexpr int kBlockSizes[] = {1, 255, 256, 257, 4096};

struct Configuration {
  const char* name;
  std::vector<std::pair<const char*, double>> settings;  // normalised values over a program
  bool vary_curves;  // give each band a different distortion curve per program
};

// Normalised split frequencies from the parameter's mapping 20 * 1024^n.
double split_norm(double hertz) { return std::log2(hertz / 20.0) / 10.0; }

const std::vector<Configuration>& configurations() {
  static const std::vector<Configuration> list = {
      {"as programmed", {}, false},
      {"oversampling", {{"Oversampling", 1.0}}, false},
      {"feedback", {{"Fdbk Amnt", 0.5}, {"Fdbk Freq", 0.4}}, false},
      {"tone", {{"Tone Shape", 0.8}, {"Tone Freq", 0.3}}, false},
      {"stereo boost", {{"Stereo Boost", 1.0}, {"Stereo Phase", 0.6}}, false},
      {"four bands",
       {{"B1 Upper Freq", split_norm(200.0)}, {"B2 Upper Freq", split_norm(1000.0)},
        {"B3 Upper Freq", split_norm(5000.0)}},
       true},
      {"everything",
       {{"Oversampling", 1.0}, {"Fdbk Amnt", 0.5}, {"Tone Shape", 0.8}, {"Stereo Boost", 1.0},
        {"Stereo Phase", 0.6}, {"B1 Upper Freq", split_norm(200.0)}, {"B2 Upper Freq", split_norm(1000.0)},
        {"B3 Upper Freq", split_norm(5000.0)}, {"B1 Dist Amnt", 0.7}, {"B4 Dist Amnt", 0.9}},
       true},
  };
  return list;
}

class AudioPathTest : public ::testing::Test {
 protected:
  struct RunResult {
    sys::CallCounts counts;
    bool finite = true;
    double peak = 0.0;
  };

  // Runs frames frames in blocks of block through one entry, armed.
  RunResult run(ProcessMode mode, int block, long frames) {
    RunResult result;
    for (long done = 0; done < frames; done += block) {
      for (int channel = 0; channel < 2; ++channel) {
        plugcore::fill_test_signal(driver_.input(channel), block, channel, position_, kRate);
        std::fill(driver_.output_for_writing(channel), driver_.output_for_writing(channel) + block, 0.0f);
      }
      position_ += block;
      sys::arm_call_counter();
      driver_.process(block, mode);
      result.counts.add(sys::disarm_call_counter());
      for (int channel = 0; channel < 2; ++channel) {
        for (int i = 0; i < block; ++i) {
          const float value = driver_.output(channel)[i];
          result.finite = result.finite && std::isfinite(value);
          result.peak = std::max(result.peak, std::fabs(double(value)));
        }
      }
    }
    return result;
  }

  void set(const std::string& name, double normalized) {
    const std::vector<std::string> names = driver_.plugin().param_names();
    const auto found = std::find(names.begin(), names.end(), name);
    ASSERT_NE(found, names.end()) << "no parameter named " << name;
    driver_.plugin().set_norm(int(found - names.begin()), float(normalized));
  }

  void apply(const Configuration& configuration, int program) {
    for (const auto& setting : configuration.settings) set(setting.first, setting.second);
    for (int band = 0; configuration.vary_curves && band < 4; ++band) {
      const int curve = (program * 4 + band) % 13;  // all 13 curves over the programs
      set("B" + std::to_string(band + 1) + " Dist Type", curve / 12.0);
    }
  }

  plugcore::PluginDriver driver_{BRAKMORPH_TEST_PLUGIN, kRate, kMaxBlock};
  long position_ = 0;
};

TEST_F(AudioPathTest, CounterSeesThePluginsOwnAllocations) {
  // A fresh resume drops the chunk buffer, so the next chunk must be built
  // on the heap: if this is not counted, the plug-in's allocator calls do not
  // reach the counter and every zero below would mean nothing.
  driver_.restart();
  void* chunk = nullptr;
  sys::arm_call_counter();
  const intptr_t size = driver_.plugin().dispatch(effGetChunk, 0, 0, &chunk);
  const sys::CallCounts counts = sys::disarm_call_counter();
  ASSERT_GT(size, 0);
  ASSERT_NE(chunk, nullptr);
  EXPECT_GT(counts.allocations(), 0) << sys::describe_calls(counts);
}

TEST_F(AudioPathTest, NoAllocationLockOrSystemCallInAnyProgramOrSetting) {
  const int programs = driver_.plugin().num_programs();
  ASSERT_GT(programs, 0);
  sys::CallCounts total;
  std::vector<std::string> faults;
  for (int program = 0; program < programs; ++program) {
    for (const Configuration& configuration : configurations()) {
      // Unarmed: the program restores all its values, then the extra
      // settings; the next armed block recomputes what they changed.
      driver_.plugin().set_program(program);
      apply(configuration, program);
      if (HasFatalFailure()) return;
      double case_peak = 0.0;
      for (ProcessMode mode : {ProcessMode::replacing, ProcessMode::adding}) {
        for (int block : kBlockSizes) {
          const RunResult result = run(mode, block, std::max(4 * block, 1024));
          total.add(result.counts);
          case_peak = std::max(case_peak, result.peak);
          const std::string where = "program " + std::to_string(program) + ", " + configuration.name +
                                    ", block " + std::to_string(block) +
                                    (mode == ProcessMode::replacing ? ", processReplacing" : ", process");
          if (result.counts.total() != 0 && faults.size() < 20) {
            faults.push_back(where + ": " + sys::describe_calls(result.counts));
          }
          EXPECT_TRUE(result.finite) << where << ": non-finite output";
        }
      }
      EXPECT_GT(case_peak, 1e-4) << "program " << program << ", " << configuration.name
                                 << ": silent output, the audio path did not run";
      // A reset requested between cases is carried out by the next armed block.
      driver_.restart();
    }
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_EQ(total.total(), 0) << sys::describe_calls(total);
}

TEST_F(AudioPathTest, SampleRateChangesKeepTheAudioPathQuiet) {
  for (double rate : {44100.0, 96000.0, 192000.0, 22050.0}) {
    driver_.reconfigure(rate, kMaxBlock, 2, 2);
    driver_.plugin().set_program(3);
    apply(configurations().back(), 3);
    for (int block : {64, 4096}) {
      const RunResult result = run(ProcessMode::replacing, block, 3 * kMaxBlock);
      EXPECT_EQ(result.counts.total(), 0)
          << "rate " << rate << ", block " << block << ": " << sys::describe_calls(result.counts);
      EXPECT_TRUE(result.finite) << "rate " << rate;
      EXPECT_GT(result.peak, 1e-4) << "rate " << rate;
    }
  }
}

}  // namespace
