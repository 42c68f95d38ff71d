// The editor bridge with an editor object that logs: what the real editor's
// tests cannot see (a refused open, no editor at all, the tempo hand-over).
// Size, resize answer and open/close are the real editor's (EditorInstance.*).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "presets/stand_in_editor.h"
#include "support/mock_host.h"
#include "dsp/brakmorph_dsp.h"
#include "host/host_dsp_vst2_win.h"
#include "host/vst2_win_editor.h"
#include "host/vst2_win_plugin.h"
#include "presets/bank_manager.h"

namespace {

class LoggingEditor : public preset_test::StandInEditor {
 public:
  int open_window(void*) override {
    calls.push_back("open");
    return open_answer;
  }
  void close_window() override { calls.push_back("close"); }
  void set_tempo(float bpm) override { tempos.push_back(bpm); }
  ~LoggingEditor() override { *calls_kept = calls; }
  std::vector<std::string> calls;
  std::vector<std::string>* calls_kept = &calls;  // where the calls go when the object goes
  std::vector<float> tempos;
  int open_answer = 0;
};

class EditorBridge : public ::testing::Test {
 protected:
  void make(bool with_gui) {
    bank_.resize(2);
    for (int p = 0; p < 2; ++p) bank_.use_program(p).set_nbr_values(BrakmorphDsp::kNbrParams);
    gui_ = with_gui ? new LoggingEditor : nullptr;
    auto* dsp = new BrakmorphDsp;
    plugin_.reset(new plugcore::Vst2WinPlugin(&MockHost::callback, std::unique_ptr<BrakmorphDsp>(dsp),
                                              std::unique_ptr<LoggingEditor>(gui_), nullptr, bank_, 0x56626D78));
    auto* host_dsp = new plugcore::HostDspVst2Win;  // the engine owns its adapter
    host_dsp->set_plugin(plugin_.get());
    dsp->set_host_dsp(host_dsp);
    effect_ = plugin_->getAeffect();
  }
  intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, 0.0f);
  }

  MockHost host_;
  plugcore::BankManager bank_;
  LoggingEditor* gui_ = nullptr;
  std::unique_ptr<plugcore::Vst2WinPlugin> plugin_;
  AEffect* effect_ = nullptr;
};

TEST_F(EditorBridge, ARefusedOpenAnswersZeroAndLeavesNothingToClose) {
  make(true);
  int parent = 0;
  EXPECT_EQ(call(effEditOpen, 0, 0, &parent), 1);
  call(effEditClose);
  gui_->open_answer = -1;
  EXPECT_EQ(call(effEditOpen, 0, 0, &parent), 0);
  call(effEditClose);
  EXPECT_EQ(gui_->calls, (std::vector<std::string>{"open", "close", "open"}));
  EXPECT_EQ(call(effSetEditKnobMode, 0, 2), 0);

  // Deleting the plug-in with the editor open closes it first.
  gui_->open_answer = 0;
  ASSERT_EQ(call(effEditOpen, 0, 0, &parent), 1);
  std::vector<std::string> kept;
  gui_->calls_kept = &kept;
  plugin_.reset();
  EXPECT_EQ(kept, (std::vector<std::string>{"open", "close", "open", "open", "close"}));
}

TEST_F(EditorBridge, WithoutAnEditorObjectTheEditorOpcodesAnswerNothing) {
  make(false);
  EXPECT_FALSE(effect_->flags & effFlagsHasEditor);
  ERect* rect = nullptr;
  EXPECT_EQ(call(effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(call(effEditOpen, 0, 0, nullptr), 0);
  EXPECT_EQ(call(effEditKeyDown, 'a', 0), 0);
  call(effEditIdle);
  call(effEditClose);
}

TEST_F(EditorBridge, OnlyTheLastPositiveTempoReachesTheEditorAtIdle) {
  make(true);
  plugcore::Vst2WinEditor* bridge = plugin_->use_editor_bridge();
  ASSERT_NE(bridge, nullptr);
  bridge->set_tempo(100.0);
  bridge->set_tempo(131.5);
  EXPECT_TRUE(gui_->tempos.empty());  // nothing before the user-interface thread's idle
  call(effEditIdle);
  call(effEditIdle);
  ASSERT_EQ(gui_->tempos, std::vector<float>{131.5f});
  bridge->set_tempo(0.0);
  call(effEditIdle);
  bridge->set_tempo(-20.0);
  call(effEditIdle);
  EXPECT_EQ(gui_->tempos.size(), 1u);

  // The host's tempo, read while processing, takes the same way.
  host_.tempo = 97.0;
  call(effMainsChanged, 0, 1);
  std::vector<float> in(64, 0.0f), out(64, 0.0f);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out.data(), out.data()};
  effect_->processReplacing(effect_, inputs, outputs, 64);
  call(effEditIdle);
  EXPECT_EQ(gui_->tempos.back(), 97.0f);
}

}  // namespace
