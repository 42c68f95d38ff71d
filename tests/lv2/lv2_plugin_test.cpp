// The LV2 layer through the plug-in's own descriptor: control ports in
// natural units, the host's and the editor's writes meeting in the core's
// arbitration, the editor's changes reported to the host and their echo,
// MIDI in and out, state, and the optional and shared audio buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/lv2/lv2_plugin.h"
#include "host/lv2/lv2_uris.h"
#include "lv2/lv2_test_host.h"
#include "midi/midi_mgr.h"
#include "presets/bank_manager.h"

extern "C" const LV2_Descriptor* lv2_descriptor(uint32_t index);

namespace {

using lv2test::Lv2TestHost;

constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 512;

// An instance of the plug-in in a host of its own, or the test ends.
#define MAKE_HOST(name)                                                                        \
  auto name = std::make_unique<Lv2TestHost>(lv2_descriptor(0), BRAKMORPH_LV2_BUNDLE, kRate); \
  ASSERT_TRUE(name->ok()) << name->error()

plugcore::Lv2Plugin& plugin_of(Lv2TestHost& host) { return *static_cast<plugcore::Lv2Plugin*>(host.handle()); }

// The normalised values in effect, as the saved state holds them: the
// current program of the bank.
std::vector<float> saved_values(const lv2test::SavedState& state) {
  const auto& bank_bytes = state.values.at(BRAKMORPH_LV2_STATE_BANK).second;
  const auto& program_bytes = state.values.at(BRAKMORPH_LV2_STATE_PROGRAM).second;
  int32_t program = 0;
  std::memcpy(&program, program_bytes.data(), sizeof(program));
  plugcore::BankManager bank;
  EXPECT_EQ(bank.unserialize(bank_bytes.data(), static_cast<int>(bank_bytes.size())), 0);
  std::vector<float> values;
  const plugcore::ProgramSlot& slot = bank.use_program(program);
  for (int i = 0; i < slot.get_nbr_values(); ++i) values.push_back(slot.get_value(i));
  return values;
}

void fill_signal(Lv2TestHost& host, uint32_t start) {
  for (uint32_t i = 0; i < kBlock; ++i) {
    const double t = (start + i) / kRate;
    host.input(0)[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 110.0 * t));
    host.input(1)[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 1650.0 * t));
  }
}

// Runs blocks of the test signal and returns the left and right output.
std::vector<float> render(Lv2TestHost& host, int blocks) {
  std::vector<float> out;
  for (int b = 0; b < blocks; ++b) {
    fill_signal(host, static_cast<uint32_t>(b) * kBlock);
    host.run(kBlock);
    out.insert(out.end(), host.output(0), host.output(0) + kBlock);
    out.insert(out.end(), host.output(1), host.output(1) + kBlock);
  }
  return out;
}

TEST(Lv2Ports, PortValuesReachTheParametersThroughTheirOwnMappings) {
  // Expected normalised values from the parameters' published mappings.
  struct Case {
    const char* symbol;
    int param;
    float port;
    double norm;
  };
  const Case cases[] = {
      {"tone_freq", 2, 3000.0f, std::log2(3000.0 / 2000.0) / 2.0},
      {"stereo_phase", 4, 0.005f, std::log10(1.0 + 900.0 * 0.005)},
      {"fdbk_freq", 6, 100.0f, std::log2(100.0 / 16.0) / 6.0},
      {"master_vol", 7, 0.5f, std::log(1.0 + 31.5 * 0.5) / std::log(64.0)},
      {"b2_upper_freq", 10, 1000.0f, std::log2(1000.0 / 20.0) / 10.0},
      {"b1_dist_amnt", 14, 10.0f, std::log10(10.0) / 3.0 + 1.0 / 3.0},
      {"b2_dist_type", 22, 5.0f, 5.0 / 12.0},
      {"b3_volume", 30, 2.0f, std::log10(1.0 + 9.9 * 2.0) / 2.0},
      {"b4_solo", 38, 1.0f, 1.0},
      {"oversampling", 1, 1.0f, 1.0},
      {"b4_volume", 37, 50.0f, 1.0},  // beyond the range: the maximum
  };
  MAKE_HOST(host);
  for (const Case& c : cases) host->control(c.symbol) = c.port;
  host->run(kBlock);
  const std::vector<float> values = saved_values(host->save());
  for (const Case& c : cases) {
    EXPECT_NEAR(values[static_cast<size_t>(c.param)], c.norm, 1e-6) << c.symbol;
  }
}

TEST(Lv2Ports, TheEditorsChangesReachTheHostAndTheirEchoIsNotWrittenAgain) {
  MAKE_HOST(host);
  plugcore::Lv2Plugin& plugin = plugin_of(*host);
  const uint32_t port = host->port("master_vol");
  auto collect = [&plugin]() {
    std::vector<std::pair<uint32_t, float>> writes;
    plugin.report_changes([&writes](uint32_t p, float v) { writes.emplace_back(p, v); });
    return writes;
  };
  auto natural = [](float norm) { return static_cast<float>(2.0 * (std::pow(64.0, norm) - 1.0) / 63.0); };

  // The mouse turns the knob (200), then the glide after release moves on (50).
  ASSERT_TRUE(plugin.set_param_automated(7, 0.3f, 200));
  const auto first = collect();
  plugin.release_param(7, 200);
  ASSERT_TRUE(plugin.set_param_automated(7, 0.4f, 50));
  const auto second = collect();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].first, port);
  EXPECT_NEAR(first[0].second, natural(0.3f), 1e-6);
  EXPECT_NEAR(second[0].second, natural(0.4f), 1e-6);
  EXPECT_TRUE(collect().empty()) << "each change is reported once";

  // The host delivers the first report late, then the second: neither is a
  // host write, so the glide's value stays.
  host->control("master_vol") = first[0].second;
  host->run(kBlock);
  EXPECT_EQ(plugin.get_param(7), 0.4f);
  host->control("master_vol") = second[0].second;
  host->run(kBlock);
  EXPECT_EQ(plugin.get_param(7), 0.4f);
  // A change of the host's own beats the glide's priority.
  host->control("master_vol") = 1.0f;
  host->run(kBlock);
  EXPECT_NEAR(plugin.get_param(7), std::log(1.0 + 31.5) / std::log(64.0), 1e-6);
}

// CC 20 bound to "Fdbk Amnt" (5), moved through the atom MIDI input.
void move_controller(Lv2TestHost& host, uint8_t value) {
  host.add_midi(0, 0xB0, 20, value);
  host.run(kBlock);
}

TEST(Lv2State, ARestoredInstanceSoundsAndAnswersLikeTheSavedOneWhateverItsPortsSay) {
  MAKE_HOST(first);
  plugcore::Lv2Plugin& saved = plugin_of(*first);
  saved.select_program(5, true);
  saved.set_current_program_name("Renamed five");
  ASSERT_EQ(saved.use_midi_mgr()->bind(5, 20, 0), 0);
  first->control("tone_shape") = 0.7f;
  first->run(kBlock);
  move_controller(*first, 100);  // the host's port for Fdbk Amnt does not know
  const lv2test::SavedState state = first->save();
  EXPECT_NEAR(saved_values(state)[5], 100.0 * 128.0 / 16383.0, 1e-6);

  // A new instance gets the state and the host's ports as they were saved.
  MAKE_HOST(second);
  for (const lv2test::Port& p : first->ports()) {
    if (p.control_input) second->control(p.symbol) = first->control(p.symbol);
  }
  ASSERT_TRUE(second->restore(state));
  plugcore::Lv2Plugin& restored = plugin_of(*second);
  EXPECT_EQ(restored.get_current_program(), 5);
  EXPECT_EQ(restored.get_program_name(5), "Renamed five");
  EXPECT_EQ(restored.use_midi_mgr()->map_text(), saved.use_midi_mgr()->map_text());
  for (auto* host : {first.get(), second.get()}) host->reset();
  EXPECT_EQ(render(*second, 8), render(*first, 8));
  EXPECT_EQ(saved_values(second->save()), saved_values(state));
  // The restored binding works.
  move_controller(*second, 30);
  EXPECT_NEAR(restored.get_param(5), 30.0 * 128.0 / 16383.0, 1e-6);
}

TEST(Lv2State, APresetOfPortValuesAloneIsAppliedThroughThePorts) {
  MAKE_HOST(host);
  ASSERT_TRUE(host->restore(lv2test::SavedState{}));
  host->control("master_vol") = 0.5f;
  host->run(kBlock);
  EXPECT_NEAR(plugin_of(*host).get_param(7), std::log(1.0 + 31.5 * 0.5) / std::log(64.0), 1e-6);
}

TEST(Lv2Midi, TheEditorsWritesAreEchoedAsNrpnAndTheHostsAreNot) {
  MAKE_HOST(host);
  plugcore::Lv2Plugin& plugin = plugin_of(*host);
  host->control("master_vol") = 1.5f;
  host->run(kBlock);
  host->run(kBlock);
  EXPECT_TRUE(host->midi_output().empty());
  ASSERT_TRUE(plugin.set_param_automated(7, 0.75f, 200));
  host->run(kBlock);
  int controllers[128];
  std::fill(std::begin(controllers), std::end(controllers), -1);
  for (const auto& message : host->midi_output()) {
    ASSERT_EQ(message.size(), 3u);
    ASSERT_EQ(message[0], 0xB0);
    controllers[message[1]] = message[2];
  }
  // NRPN Compatibility 0, the plug-in's default, puts the number's high bits in CC 98.
  EXPECT_EQ(controllers[98] * 128 + controllers[99], 7) << "NRPN number";
  EXPECT_EQ(controllers[6] * 128 + controllers[38], static_cast<int>(std::floor(0.75 * 16383 + 0.5))) << "value";
}

TEST(Lv2Audio, UnconnectedSecondPinsAndSharedBuffersSoundAsTheVst2PinsDo) {
  // Reference: both pins connected, separate buffers, the right input a copy of the left.
  MAKE_HOST(reference);
  MAKE_HOST(other);
  for (auto* host : {reference.get(), other.get()}) host->control("stereo_boost") = 1.0f;
  std::vector<float> shared(Lv2TestHost::kMaxBlock);
  for (int layout = 0; layout < 2; ++layout) {
    // layout 0: the second input and output unconnected; 1: one buffer in and out (in place).
    other->connect("right_input", layout == 0 ? nullptr : other->input(1));
    other->connect("right_output", layout == 0 ? nullptr : other->output(1));
    other->connect("left_input", layout == 0 ? other->input(0) : shared.data());
    other->connect("left_output", layout == 0 ? other->output(0) : shared.data());
    for (int b = 0; b < 6; ++b) {
      fill_signal(*reference, static_cast<uint32_t>(b) * kBlock);
      std::copy(reference->input(0), reference->input(0) + kBlock, reference->input(1));
      std::copy(reference->input(0), reference->input(0) + kBlock, other->input(0));
      std::copy(reference->input(0), reference->input(0) + kBlock, other->input(1));
      std::copy(reference->input(0), reference->input(0) + kBlock, shared.begin());
      reference->run(kBlock);
      other->run(kBlock);
      const float* left = layout == 0 ? other->output(0) : shared.data();
      for (uint32_t i = 0; i < kBlock; ++i) {
        ASSERT_EQ(left[i], reference->output(0)[i]) << "layout " << layout << ", block " << b << ", frame " << i;
      }
    }
  }
}

}  // namespace
