// The host bank and the program names under their three writers at once:
// the audio thread (system MIDI writes between blocks), the editor (preset
// cross-fade steps) and the host (chunks, program changes and names); and
// instances made on several threads at once. Run under ThreadSanitizer
// (make test-tsan), any unguarded access is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "editor/brakmorph_gui.h"
#include "host/dsp_interface.h"
#include "host/real_instance.h"
#include "presets/program_slot.h"

namespace {

constexpr int kRounds = 300;

SkinPictures& pictures_of(AEffect* effect) {
  auto& plugin = *dynamic_cast<plugcore::Vst2Plugin*>(static_cast<AudioEffect*>(effect->object));
  return dynamic_cast<BrakmorphGui&>(*plugin.use_dsp()->get_gui()).use_pictures();
}

}  // namespace

// Some hosts make instances on several threads at once. The decoded skin is
// one copy for them all, read once and kept while any instance holds it.
TEST(PluginThreads, InstancesMadeOnSeveralThreadsAtOnceShareOneSkin) {
  MockHost host;
  constexpr int kThreads = 4;
  std::vector<AEffect*> effects(kThreads, nullptr);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      effects[static_cast<size_t>(t)] = plugcore::create_instance(&MockHost::callback);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (AEffect* effect : effects) ASSERT_NE(effect, nullptr);
  const guikit::PicDataInterface* knob = pictures_of(effects[0]).get("kn_26_p");
  ASSERT_NE(knob, nullptr);
  for (AEffect* effect : effects) EXPECT_EQ(pictures_of(effect).get("kn_26_p"), knob);
  const int width = knob->get_width();
  for (int t = 0; t + 1 < kThreads; ++t) close_instance(effects[static_cast<size_t>(t)]);
  EXPECT_EQ(knob->get_width(), width);  // the last instance's still
  close_instance(effects.back());
  // With no instance left the copy went; the next one reads the skin again.
  AEffect* later = plugcore::create_instance(&MockHost::callback);
  EXPECT_TRUE(pictures_of(later).is_loaded());
  EXPECT_NE(pictures_of(later).get("kn_26_p"), nullptr);
  close_instance(later);
}

TEST(PluginThreads, AudioEditorAndHostWriteTheBankAtOnce) {
  MockHost host;
  RealInstance instance(44100.0f, 128);
  AEffect* effect = instance.effect;
  plugcore::Vst2Plugin& plugin = instance.plugin();
  const std::vector<uint8_t> bank = instance.chunk(false);
  instance.call(effSetProgram, 0, 1);
  const std::vector<uint8_t> program = instance.chunk(true);

  std::thread audio([&] {
    std::vector<float> in(128, 0.1f), left(128), right(128);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    for (int round = 0; round < kRounds; ++round) {
      plugin.set_param(round % 40, static_cast<float>(round % 7) / 7.0f, 125);  // as the MIDI manager does
      effect->processReplacing(effect, inputs, outputs, 128);
    }
  });
  std::thread editor([&] {
    plugcore::ProgramSlot step;
    step.set_nbr_values(40);
    for (int round = 0; round < kRounds; ++round) {
      step.set_name("Fade step " + std::to_string(round));
      for (int i = 0; i < 40; ++i) step.set_value(i, static_cast<float>((round + i) % 5) / 5.0f);
      plugin.apply_program(step, 150, false, true);
      plugin.use_dsp()->get_program_name();
    }
  });
  std::thread host_thread([&] {
    for (int round = 0; round < kRounds; ++round) {
      instance.set_chunk(round % 2 == 0 ? bank : program, round % 2 == 1);
      std::string name = "Host name " + std::to_string(round);
      dispatch(effect, effSetProgramName, 0, 0, &name[0]);
      dispatch(effect, effSetProgram, 0, round % 8);
      instance.chunk(round % 3 == 0);
      param_text(effect, effGetProgramName, 0);
    }
  });
  audio.join();
  editor.join();
  host_thread.join();

  // Whatever order the writers met in, the instance hands out a whole bank.
  const std::vector<uint8_t> after = instance.chunk(false);
  EXPECT_EQ(after.size(), bank.size());
  EXPECT_EQ(instance.set_chunk(after, false), 1);
}
