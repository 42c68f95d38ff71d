/*
 * Runs the validation battery and formats its results. run_battery first checks that every name in
 * options.only is a known group. It then runs the selected groups, in the fixed order of kGroups,
 * into one CheckRecorder that carries the on_result callback. The text, summary, JSON and
 * exit-status functions all read that recorder afterwards.
 */
#include "cli/validate/battery.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "cli/json_text.h"
#include "cli/validate/check_groups.h"

namespace plugcore {
namespace {

using GroupFunction = void (*)(const ValidateOptions&, CheckRecorder&);

struct Group {
  const char* name;
  GroupFunction run;
};

// This order is the run order, whatever order options.only lists the names in.
const Group kGroups[] = {
    {"lifecycle", run_lifecycle_checks}, {"dispatcher", run_dispatcher_checks},
    {"audio", run_audio_checks},         {"threads", run_thread_checks},
    {"state", run_state_checks},         {"realtime", run_realtime_checks},
    {"editor", run_editor_checks},       {"journeys", run_journey_checks},
};

const char* status_word(CheckStatus status) {
  switch (status) {
    case CheckStatus::pass: return "PASS";
    case CheckStatus::fail: return "FAIL";
    case CheckStatus::skip: return "SKIP";
  }
  // Reached only for a value outside the three enumerators, which then reads as a failure.
  return "FAIL";
}

}  // namespace

std::vector<std::string> battery_groups() {
  std::vector<std::string> names;
  for (const Group& group : kGroups) names.push_back(group.name);
  return names;
}

CheckRecorder run_battery(const ValidateOptions& options,
                          const std::function<void(const CheckResult&)>& on_result) {
  // All names are checked before any group runs, so one unknown name throws before any result is
  // recorded.
  for (const std::string& wanted : options.only) {
    const auto names = battery_groups();
    if (std::find(names.begin(), names.end(), wanted) == names.end()) {
      throw std::runtime_error("no check group named " + wanted);
    }
  }
  CheckRecorder recorder;
  recorder.on_result = on_result;
  for (const Group& group : kGroups) {
    // An empty only list runs every group.
    if (!options.only.empty() &&
        std::find(options.only.begin(), options.only.end(), group.name) == options.only.end()) {
      continue;
    }
    group.run(options, recorder);
  }
  return recorder;
}

std::string result_line(const CheckResult& result) {
  return std::string(status_word(result.status)) + " " + result.name + ": " + result.reason + "\n";
}

std::string battery_text(const CheckRecorder& recorder) {
  std::string text;
  for (const CheckResult& result : recorder.results()) text += result_line(result);
  return text + battery_summary(recorder);
}

std::string battery_summary(const CheckRecorder& recorder) {
  std::ostringstream out;
  const int skipped = recorder.count(CheckStatus::skip);
  // The skipped line appears only when something was skipped.
  if (skipped > 0) out << skipped << " skipped\n";
  out << recorder.count(CheckStatus::pass) << " passed, " << recorder.count(CheckStatus::fail)
      << " failed\n";
  return out.str();
}

std::string battery_json(const ValidateOptions& options, const CheckRecorder& recorder) {
  std::ostringstream out;
  out << "{\"plugin\":" << basic::json_quote(options.plugin_path)
      << ",\"strictness\":" << options.strictness << ",\"seed\":" << options.seed << ",\"checks\":[";
  bool first = true;
  for (const CheckResult& result : recorder.results()) {
    std::string status = status_word(result.status);
    // Lowercases by letter arithmetic, which works because status_word returns only capital
    // letters: PASS becomes pass.
    std::transform(status.begin(), status.end(), status.begin(),
                   [](char c) { return static_cast<char>(c - 'A' + 'a'); });
    out << (first ? "" : ",") << "{\"name\":" << basic::json_quote(result.name)
        << ",\"status\":\"" << status << "\",\"reason\":" << basic::json_quote(result.reason) << "}";
    first = false;
  }
  out << "],\"passed\":" << recorder.count(CheckStatus::pass)
      << ",\"failed\":" << recorder.count(CheckStatus::fail)
      << ",\"skipped\":" << recorder.count(CheckStatus::skip) << "}\n";
  return out.str();
}

// Exit status is 1 when any check failed; skips alone still give 0.
int battery_status(const CheckRecorder& recorder) {
  return recorder.count(CheckStatus::fail) > 0 ? 1 : 0;
}

}  // namespace plugcore
