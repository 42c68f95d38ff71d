// The battery against a plug-in that commits one fault at a time: each fault
// must turn exactly the check meant for it into a FAIL, and the careful
// plug-in must pass everything, so no check passes or fails regardless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/validate/battery.h"

namespace {

using plugcore::CheckRecorder;
using plugcore::CheckResult;
using plugcore::CheckStatus;
using plugcore::ValidateOptions;

// The fake gain, careful unless FAKE_GAIN_FAULT names a fault.
const char* const kFakeGain = BRAKMORPH_TEST_FAKE_PLUGIN;

// Sets the fault variable for the lifetime of the object. An empty name unsets it, and the
// destructor always unsets it, so no fault leaks into the next test.
class ScopedFault {
 public:
  explicit ScopedFault(const std::string& fault) {
    if (fault.empty()) {
      unsetenv("FAKE_GAIN_FAULT");
    } else {
      setenv("FAKE_GAIN_FAULT", fault.c_str(), 1);
    }
  }
  ~ScopedFault() { unsetenv("FAKE_GAIN_FAULT"); }
};

// Runs only the named groups with a fixed seed of 5 and strictness 3 unless given, so the results
// are repeatable from run to run.
CheckRecorder run_groups(const std::vector<std::string>& groups, const std::string& fault,
                         int strictness = 3) {
  ScopedFault scoped(fault);
  ValidateOptions options;
  options.plugin_path = kFakeGain;
  options.strictness = strictness;
  options.seed = 5;
  options.only = groups;
  return plugcore::run_battery(options);
}

// Returns the first result with that exact name, or nullptr when the check did not run.
const CheckResult* find(const CheckRecorder& recorder, const std::string& name) {
  for (const CheckResult& result : recorder.results()) {
    if (result.name == name) return &result;
  }
  return nullptr;
}

TEST(ValidateBattery, CarefulPluginPassesEveryCheck) {
  const CheckRecorder recorder =
      run_groups({"lifecycle", "dispatcher", "audio", "threads", "state", "journeys"}, "");
  // Sets a lower bound so that a run producing almost no checks cannot pass by default.
  EXPECT_GE(recorder.results().size(), 22u);
  for (const CheckResult& result : recorder.results()) {
    // The editor's journey needs a desktop, which this run may not have.
    const bool may_skip = result.name.rfind("journeys.editor", 0) == 0;
    if (may_skip && result.status == CheckStatus::skip) continue;
    EXPECT_EQ(result.status, CheckStatus::pass) << result.name << ": " << result.reason;
  }
  EXPECT_EQ(plugcore::battery_status(recorder), 0);
}

struct FaultCase {
  const char* fault;
  const char* group;
  const char* check;
  const char* reason_part;  // the reason must say what went wrong
};

// A fault may appear more than once, each time paired with a different check it must trip, such as
// accept_any_chunk for both bank and program chunks.
const FaultCase kFaultCases[] = {
    {"accept_versionless", "lifecycle", "lifecycle.host_version_0", "answers 0"},
    {"shared_state", "lifecycle", "lifecycle.parallel", "differs"},
    {"unterminated_text", "dispatcher", "dispatcher.texts", "not terminated"},
    {"overrun_index", "dispatcher", "dispatcher.sweep", "beyond the capacity"},
    {"loud", "audio", "audio.rate_44100", "above the bound"},
    {"sticky_nan", "audio", "audio.non_finite_recovery", "not finite"},
    {"adding_replaces", "audio", "audio.adding_adds", "adding gave"},
    {"param_out_of_range", "threads", "threads.automation", "getParameter"},
    {"accept_any_chunk", "state", "state.bad_bank_chunks", "accepted"},
    {"accept_any_chunk", "state", "state.bad_program_chunks", "accepted"},
    {"lossy_chunk", "state", "state.bank_chunk", "getParameter(1)"},
    {"fresh_default", "journeys", "journeys.fresh_bank_chunk", "does not play what it saves"},
    {"fresh_default", "journeys", "journeys.fresh_program_chunk", "getParameter(0)"},
    {"shared_state", "journeys", "journeys.many_instances", "differs from a lone instance"},
    {"sticky_program", "state", "state.program_switch", "unlike a fresh selection"},
};

class FaultIsCaught : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultIsCaught, ByItsCheck) {
  const FaultCase& fault = GetParam();
  // Only the fault's own group runs, so the failure must come from that group.
  const CheckRecorder recorder = run_groups({fault.group}, fault.fault);
  const CheckResult* result = find(recorder, fault.check);
  // Stops the case if the check is absent, since the lines after it dereference result.
  ASSERT_NE(result, nullptr) << fault.check << " did not run";
  EXPECT_EQ(result->status, CheckStatus::fail) << result->reason;
  EXPECT_NE(result->reason.find(fault.reason_part), std::string::npos) << result->reason;
  // One failed check must turn the battery's overall status to 1.
  EXPECT_EQ(plugcore::battery_status(recorder), 1);
}

INSTANTIATE_TEST_SUITE_P(EachFault, FaultIsCaught, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           // Appends the case index because fault names repeat, and gtest needs a
                           // unique name for each case; the two accept_any_chunk cases become
                           // accept_any_chunk_8 and accept_any_chunk_9.
                           return std::string(info.param.fault) + "_" +
                                  std::to_string(info.index);
                         });

TEST(ValidateBattery, WithoutCounterRealtimeChecksSkipRatherThanPass) {
  // This test binary carries no allocation counter: the checks must not claim a pass.
  const CheckRecorder recorder = run_groups({"realtime"}, "allocates");
  // Exactly two realtime checks are expected, and both must say why they skipped.
  ASSERT_EQ(recorder.results().size(), 2u);
  for (const CheckResult& result : recorder.results()) {
    EXPECT_EQ(result.status, CheckStatus::skip) << result.name;
    EXPECT_NE(result.reason.find("counter"), std::string::npos) << result.reason;
  }
}

TEST(ValidateBattery, UnknownGroupAndMissingPluginAreErrorsNotPasses) {
  ValidateOptions options;
  options.plugin_path = kFakeGain;
  options.only = {"no_such_group"};
  // An unknown group name is an error of the options and throws rather than yielding an empty,
  // passing run.
  EXPECT_THROW(plugcore::run_battery(options), std::runtime_error);

  options.only = {"lifecycle"};
  options.plugin_path = "/nonexistent/plugin.so";
  // A plug-in that cannot be loaded must give no passes; the lifecycle group then reports three
  // failures.
  const CheckRecorder recorder = plugcore::run_battery(options);
  EXPECT_EQ(recorder.count(CheckStatus::pass), 0);
  EXPECT_EQ(recorder.count(CheckStatus::fail), 3);
}

}  // namespace
