// MIDI through the plug-in's ABI with the in-process test host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "config/persistent_key_list.h"
#include "config/temp_dir.h"
#include "dsp/brakmorph_dsp.h"
#include "host/instance_factory.h"
#include "host/gui_interface.h"
#include "host/vst2_win_plugin.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "presets/bank_manager.h"
#include "support/mock_host.h"

namespace {

// Each test calls start itself with the compatibility value it needs; TearDown closes only what
// start managed to create.
class PluginMidi : public ::testing::Test {
 protected:
  // Stores the NRPN Compatibility switch under the product's key, then creates an instance on the
  // mock host's callback and opens and resumes it at 48 kHz with 256-frame blocks.
  void start(int nrpn_compatibility) {
    ASSERT_TRUE(sys::write_persistent_switch("Velmora/Brakmorph", "NRPN Compatibility", nrpn_compatibility));
    effect_ = plugcore::create_instance(&MockHost::callback);
    ASSERT_NE(effect_, nullptr);
    open_and_resume(effect_, 48000.0f, 256);
    // The SDK keeps the plug-in object in object as void*, so it is cast back to AudioEffect
    // before dynamic_cast can check for Vst2Plugin; a null result means another class.
    plugin_ = dynamic_cast<plugcore::Vst2Plugin*>(static_cast<AudioEffect*>(effect_->object));
    ASSERT_NE(plugin_, nullptr);
  }
  void TearDown() override {
    // effect_ stays null when start was never reached or failed before creation, and then nothing
    // is closed.
    if (effect_ != nullptr) {
      close_instance(effect_);  // effClose deletes the instance
    }
  }
  // frames must not exceed 64, the buffer length; one silent input buffer feeds both input
  // channels.
  void run_block(int frames = 64) {
    std::vector<float> in(64, 0.0f), out_l(64), out_r(64);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out_l.data(), out_r.data()};
    effect_->processReplacing(effect_, inputs, outputs, frames);
  }
  float norm(int index) { return effect_->getParameter(effect_, index); }

  MockHost host_;
  AEffect* effect_ = nullptr;
  plugcore::Vst2Plugin* plugin_ = nullptr;
};

}  // namespace

// Its canDo answers are the plug-in record test's.
TEST_F(PluginMidi, WantsEventsAndSelectsTheHostDevices) {
  // 0 turns NRPN Compatibility off for this instance.
  start(0);
  // Opening and resuming should have asked the mock host for MIDI events at least once.
  EXPECT_GE(host_.want_midi_calls.load(), 1);
  ASSERT_NE(plugin_->use_midi_mgr(), nullptr);
  EXPECT_TRUE(plugin_->use_midi_mgr()->is_active());
  // The host devices come first and are selected by default.
  const auto* dispatcher = plugin_->use_midi_dispatcher();
  EXPECT_EQ(dispatcher->get_input_name(0) + ", " + dispatcher->get_output_name(0),
            "VST MIDI In interface, VST MIDI Out interface");
  EXPECT_EQ(std::make_pair(dispatcher->get_selected_input(), dispatcher->get_selected_output()), std::make_pair(0, 0));
}

// The host's vendor call saves and loads through these; nothing else does.
TEST_F(PluginMidi, SavedSettingsLoadIntoAnotherInstance) {
  start(0);
  TempDir dir;
  const std::string path = dir.file("saved.cfg.txt");
  plugin_->use_midi_mgr()->bind(12, 101, 7);
  ASSERT_EQ(plugin_->save_setting_file(path), 0);
  const std::string text = read_whole_file(path);
  // rfind at position 0 only matches at the start, so this checks that the file opens with the
  // section, its version and then midi.
  EXPECT_EQ(text.rfind("Brakmorph_config_section =\n{\n   version = 1.24\n   midi =\n", 0), 0u) << text;
  EXPECT_NE(text.find("id_12 = rpn_7\t// B1 Character"), std::string::npos) << text;
  EXPECT_NE(text.find("name = \"VST MIDI Out interface\""), std::string::npos) << text;

  AEffect* second = plugcore::create_instance(&MockHost::callback);
  ASSERT_NE(second, nullptr);
  auto* other = dynamic_cast<plugcore::Vst2Plugin*>(static_cast<AudioEffect*>(second->object));
  // A fresh instance maps parameter 12 to NRPN 12, written as 99 shifted up 16 plus 12, so the
  // later equality proves that the load replaced it with RPN 7.
  EXPECT_EQ(other->use_midi_mgr()->get_key(12), (99 << 16) + 12);
  EXPECT_EQ(other->load_setting_file(path), 0);
  EXPECT_EQ(other->use_midi_mgr()->use_map().list(), plugin_->use_midi_mgr()->use_map().list());
  // Closed here because TearDown closes only effect_.
  close_instance(second);
}

TEST_F(PluginMidi, HostProgramChangeEchoesEveryParameter) {
  // Compatibility on; the echo is queued by the program change and handed to the host at the next
  // block start, hence run_block.
  start(1);
  dispatch(effect_, effSetProgram, 0, 2);
  run_block();
  // Each of the 40 parameters sends four controller packets: two selectors, then the value's high
  // and low seven bits.
  ASSERT_EQ(host_.midi_out.size(), 40u * 4u);
  for (int i = 0; i < 40; ++i) {
    // Value is round(norm × 16383); for 0.5 that is floor(8191.5 + 0.5) = 8192, sent as 64 and 0.
    // Packet 4i+1 is the selector carrying parameter number i.
    const int v = static_cast<int>(std::floor(static_cast<double>(norm(i)) * 16383.0 + 0.5));
    EXPECT_EQ(host_.midi_out[static_cast<size_t>(4 * i + 1)][2], i);
    EXPECT_EQ(host_.midi_out[static_cast<size_t>(4 * i + 2)][2], v >> 7) << i;
    EXPECT_EQ(host_.midi_out[static_cast<size_t>(4 * i + 3)][2], v & 127) << i;
  }
  // A program change echoes over MIDI but reports no parameter automation to the host.
  EXPECT_TRUE(host_.automations.empty());
}

TEST(PluginWithoutMidi, AnswersNoAndNeverAsksForEvents) {
  MockHost host;
  plugcore::BankManager bank;
  bank.resize(2);
  for (int p = 0; p < 2; ++p) bank.use_program(p).set_nbr_values(BrakmorphDsp::kNbrParams);
  // Built directly with no MIDI manager, so it is deleted with plain delete rather than through
  // effClose.
  auto* plugin = new plugcore::Vst2WinPlugin(&MockHost::callback, std::make_unique<BrakmorphDsp>(), nullptr, nullptr,
                                             bank, 0x56626D78);
  plugin->init_instance();
  plugin->set_default_state();
  EXPECT_EQ(plugin->use_midi_mgr(), nullptr);
  char text[64];
  std::strcpy(text, "receiveVstEvents");
  // -1 is the refusal answer; time info is still accepted.
  EXPECT_EQ(plugin->canDo(text), -1);
  std::strcpy(text, "receiveVstTimeInfo");
  EXPECT_EQ(plugin->canDo(text), 1);
  plugin->resume();
  EXPECT_EQ(host.want_midi_calls.load(), 0);
  EXPECT_TRUE(plugin->set_param_automated(3, 0.25f, 200));
  // A null event list is answered with 1 all the same.
  EXPECT_EQ(plugin->processEvents(nullptr), 1);
  EXPECT_EQ(plugin->load_setting_file("/nonexistent"), -1);
  delete plugin;
}
