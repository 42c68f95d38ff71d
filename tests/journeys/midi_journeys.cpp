#include "journeys/midi_journeys.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#include "cli/hosted_plugin.h"
#include "midi/settings_vendor_call.h"

namespace journeys {

void Outcome::expect(bool ok, const std::string& what) {
  ++checks;
  if (!ok) failures.push_back(what);
}

std::string Outcome::summary() const {
  std::string text;
  for (size_t i = 0; i < failures.size() && i < 20; ++i) text += failures[i] + "\n";
  if (failures.size() > 20) text += "... " + std::to_string(failures.size() - 20) + " more\n";
  return text;
}

void send_midi(plugcore::HostedPlugin& plugin, const std::vector<std::vector<int>>& messages) {
  std::vector<VstMidiEvent> events(messages.size());
  std::vector<unsigned char> storage(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*), 0);
  auto* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = static_cast<int32_t>(messages.size());
  for (size_t i = 0; i < messages.size(); ++i) {
    events[i].type = kVstMidiType;
    events[i].byteSize = sizeof(VstMidiEvent);
    for (size_t b = 0; b < 3; ++b) events[i].midiData[b] = static_cast<char>(messages[i][b]);
    list->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
  }
  plugin.dispatch(effProcessEvents, 0, 0, list);
}

bool load_setting_file(plugcore::HostedPlugin& plugin, const std::string& path, const std::string& midi_body) {
  {
    std::ofstream file(path);
    file << "Brakmorph_config_section =\n{\n   midi =\n   {\n" << midi_body << "   }\n}\n";
  }
  return plugin.dispatch(effVendorSpecific, plugcore::kSettingsVendorIndex, plugcore::kSettingsLoadValue,
                         const_cast<char*>(path.c_str())) == 1;
}

std::string control_map(const std::string& entries) {
  return "      control_map =\n      {\n" + entries + "      }\n";
}

namespace {

using plugcore::HostedPlugin;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
enum Param { kStereoBoost = 0, kToneFreq = 2, kStereoPhase = 4, kFdbkAmnt = 5, kMasterVol = 7, kDistAmnt = 14,
             kVolume = 16 };

// One stereo instance played block by block; keeps the last block's outputs.
class Player {
 public:
  explicit Player(const std::string& path) : plugin(path, kRate, kBlock) { plugin.resume(); }

  // One block of a fixed two-tone signal scaled by gain (0: silence).
  void play(float gain) {
    for (int i = 0; i < kBlock; ++i, ++frame_) {
      const double t = static_cast<double>(frame_) / kRate;
      const double x = 0.5 * std::sin(2.0 * kPi * 220.0 * t) + 0.2 * std::sin(2.0 * kPi * 3100.0 * t);
      in_[i] = gain * static_cast<float>(x);
    }
    float* inputs[2] = {in_.data(), in_.data()};
    float* outputs[2] = {left.data(), right.data()};
    plugin.process(inputs, outputs, kBlock, plugcore::ProcessMode::replacing, 2);
  }
  // The largest absolute sample of both outputs of the last block.
  float peak() const {
    float p = 0.0f;
    for (int i = 0; i < kBlock; ++i) p = std::max(p, std::max(std::fabs(left[i]), std::fabs(right[i])));
    return p;
  }

  HostedPlugin plugin;
  std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);

 private:
  std::vector<float> in_ = std::vector<float>(kBlock);
  long frame_ = 0;
};

struct Controller {
  std::string kind;  // the control map's prefix: "cc", "rpn" or "nrpn"
  int number;
  bool default_map;  // NRPN i drives parameter i without a setting file
};

std::vector<Controller> sweep_controllers() {
  std::vector<Controller> list = {{"nrpn", kMasterVol, true}, {"nrpn", kVolume, true}, {"nrpn", kDistAmnt, true},
                                  {"nrpn", kToneFreq, true}};
  for (int cc = 0; cc < 128; ++cc) {
    if (cc != 6 && cc != 38 && (cc < 98 || cc > 101)) list.push_back({"cc", cc, false});
  }
  std::vector<int> numbers = {0, 1, 2, 3, 127, 128, 255, 256, 300, 8191, 8192, 16256, 16383};
  std::mt19937 random(12);  // the same sample on every platform and run
  for (int i = 0; i < 8; ++i) numbers.push_back(static_cast<int>(random() % 16384));
  for (int n : numbers) {
    list.push_back({"nrpn", n, false});
    if (n != 16383) list.push_back({"rpn", n, false});
  }
  return list;
}

// The messages that move the controller on the channel: the number selectors
// in the byte order of the compatibility switch, then data entry.
std::vector<std::vector<int>> controller_messages(const Controller& c, int channel, int msb, int lsb,
                                                  int nrpn_compatibility) {
  const int cc = 0xB0 | channel;
  if (c.kind == "cc") return {{cc, c.number, msb}};
  const bool nrpn = c.kind == "nrpn";
  // Standard order: CC 99 (NRPN) or CC 101 (RPN) carries the high 7 bits.
  const int standard_high = nrpn ? 99 : 101, standard_low = nrpn ? 98 : 100;
  const int high = nrpn_compatibility != 0 ? standard_high : standard_low;
  const int low = nrpn_compatibility != 0 ? standard_low : standard_high;
  return {{cc, high, c.number >> 7}, {cc, low, c.number & 127}, {cc, 6, msb}, {cc, 38, lsb}};
}

// The 14-bit value the controller stands for: a CC its 7 bits placed high,
// RPN 2 (coarse tuning) only its coarse step, any other number both bytes.
int controller_value(const Controller& c, int msb, int lsb) {
  if (c.kind == "cc") return msb * 128;
  if (c.kind == "rpn" && c.number == 2) return msb;
  return msb * 128 + lsb;
}

}  // namespace

Outcome controller_sweep(const std::string& plugin_path, const std::string& work_dir, int nrpn_compatibility) {
  Outcome outcome;
  Player midi(plugin_path), host(plugin_path);
  const std::string settings = work_dir + "/sweep.cfg.txt";
  const int targets[] = {kMasterVol, kVolume, kDistAmnt, kToneFreq};
  std::mt19937 random(34);
  int row = 0;
  bool in_step = true;
  for (const Controller& c : sweep_controllers()) {
    const std::string name = c.kind + "_" + std::to_string(c.number);
    const int param = c.default_map ? c.number : targets[row % 4];
    const int channel = row % 16;
    ++row;
    int msb = 1 + static_cast<int>(random() % 127);
    const int lsb = static_cast<int>(random() % 128);
    if (static_cast<float>(controller_value(c, msb, lsb) / 16383.0) == midi.plugin.get_norm(param)) {
      msb = msb % 127 + 1;  // a move must change the parameter
    }
    const float expected = static_cast<float>(controller_value(c, msb, lsb) / 16383.0);
    const std::string entry = "id_" + std::to_string(param) + " = " + name;
    if (!c.default_map && !load_setting_file(midi.plugin, settings, control_map("         " + entry + "\n"))) {
      outcome.expect(false, name + ": the setting file '" + entry + "' was refused");
      continue;
    }
    send_midi(midi.plugin, controller_messages(c, channel, msb, lsb, nrpn_compatibility));
    host.plugin.set_norm(param, expected);
    midi.play(1.0f);
    host.play(1.0f);
    char what[160];
    std::snprintf(what, sizeof what, "%s on channel %d bound to parameter %d: value %.7f, expected %.7f",
                  name.c_str(), channel + 1, param, static_cast<double>(midi.plugin.get_norm(param)),
                  static_cast<double>(expected));
    outcome.expect(midi.plugin.get_norm(param) == expected, what);
    outcome.expect(host.plugin.get_norm(param) == expected, name + ": the reference instance refused the value");
    // After one difference the two instances' filter states part for good:
    // later rows would only repeat it.
    if (in_step) {
      in_step = midi.plugin.get_norm(param) == expected && midi.left == host.left && midi.right == host.right;
      outcome.expect(in_step, name + ": the sound differs from the same value set by host automation");
    }
  }
  // MIDI writes are neither reported to the host as automation nor echoed.
  outcome.expect(midi.plugin.context().automate_calls == 0, "MIDI writes were reported to the host as automation");
  outcome.expect(midi.plugin.context().midi_events_received == 0, "MIDI writes were echoed to the MIDI output");
  return outcome;
}

namespace {

// One step of a transient scenario: a host write, or some blocks of signal.
struct Step {
  enum Kind { kSet, kLoud, kQuiet, kSilent } kind;
  int param;       // kSet
  float value;     // kSet
  double seconds;  // kLoud, kQuiet, kSilent (quiet input, and the output must be silent)
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

Step loud(double seconds) { return {Step::kLoud, 0, 0.0f, seconds}; }
Step quiet(double seconds) { return {Step::kQuiet, 0, 0.0f, seconds}; }
Step silent(double seconds) { return {Step::kSilent, 0, 0.0f, seconds}; }

// The longest stereo delay, so stale output would show, and as much feedback
// as program 0 takes without ringing up from its own noise floor.
const Step kBoostOn = {Step::kSet, kStereoBoost, 1.0f, 0.0};
const Step kBoostOff = {Step::kSet, kStereoBoost, 0.0f, 0.0};
const Step kFeedbackOn = {Step::kSet, kFdbkAmnt, 0.3f, 0.0};
const Step kFeedbackOff = {Step::kSet, kFdbkAmnt, 0.0f, 0.0};
const Step kLongestDelay = {Step::kSet, kStereoPhase, 1.0f, 0.0};

const Scenario kScenarios[] = {
    {"Stereo Boost on after silence", {kLongestDelay, quiet(0.5), kBoostOn, silent(0.5)}},
    {"Feedback on after silence", {quiet(0.5), kFeedbackOn, silent(0.5)}},
    {"Stereo Boost back on after loud signal then silence",
     {kLongestDelay, kBoostOn, loud(0.5), kBoostOff, loud(0.5), quiet(2.0), silent(0.2), kBoostOn, silent(0.5)}},
    {"Feedback back on after loud signal then silence",
     {kFeedbackOn, loud(0.5), kFeedbackOff, loud(0.5), quiet(2.0), silent(0.2), kFeedbackOn, silent(0.5)}},
    {"Both back on after loud signal then silence",
     {kLongestDelay, kBoostOn, kFeedbackOn, loud(0.5), kBoostOff, kFeedbackOff, loud(0.5), quiet(2.0), silent(0.2),
      kBoostOn, kFeedbackOn, silent(0.5)}},
    {"Feedback back on while Stereo Boost stays on",
     {kLongestDelay, kBoostOn, kFeedbackOn, loud(0.5), kFeedbackOff, loud(0.5), quiet(2.0), silent(0.2),
      kFeedbackOn, silent(0.5)}},
};

}  // namespace

Outcome switch_on_transients(const std::string& plugin_path) {
  const float threshold = static_cast<float>(std::pow(10.0, -150.0 / 20.0));
  Outcome outcome;
  for (const Scenario& scenario : kScenarios) {
    Player player(plugin_path);
    player.plugin.set_program(0);  // a program whose own tail dies away
    int step_number = 0;
    for (const Step& step : scenario.steps) {
      ++step_number;
      if (step.kind == Step::kSet) {
        player.plugin.set_norm(step.param, step.value);
        continue;
      }
      float worst = 0.0f;
      const int blocks = static_cast<int>(step.seconds * kRate / kBlock);
      for (int b = 0; b < blocks; ++b) {
        player.play(step.kind == Step::kLoud ? 1.0f : 0.0f);
        worst = std::max(worst, player.peak());
      }
      if (step.kind == Step::kSilent) {
        char what[200];
        std::snprintf(what, sizeof what, "%s, step %d: peak %.1f dBFS", scenario.name, step_number,
                      worst > 0.0f ? 20.0 * std::log10(static_cast<double>(worst)) : -999.0);
        outcome.expect(worst <= threshold, what);
      }
    }
  }
  return outcome;
}

}  // namespace journeys
