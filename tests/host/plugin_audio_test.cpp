// Audio through the host boundary: pins, odd block sizes and sample-rate
// changes. That process adds what processReplacing writes is the validation
// battery's (audio.adding_adds).
#include <cmath>
#include <vector>

#include "host/real_instance.h"

// Each program is rendered once in 4096-frame blocks as the reference, then again by a fresh
// instance in blocks of 1, 255, 256, 257 and 1000 frames. The single-frame case and the sizes on
// either side of 256 catch state that breaks at a block edge. With 9000 frames, a block of 257
// gives 35 full blocks and a last one of 5.
TEST(PluginAudio, OutputDoesNotDependOnTheBlockSize) {
  MockHost host;
  const StereoSignal in = test_signal(9000, 48000);
  for (int program : {0, 3, 4, 7}) {
    const StereoSignal expected = RealInstance(48000, 512, program).render(in, 4096);
    for (int block : {1, 255, 256, 257, 1000}) {
      const StereoSignal got = RealInstance(48000, 512, program).render(in, block);
      // Chunk boundaries move the tiny anti-denormal offsets only.
      EXPECT_LT(max_difference(got.left, expected.left), 1e-5) << "program " << program << " block " << block;
      EXPECT_LT(max_difference(got.right, expected.right), 1e-5) << "program " << program << " block " << block;
    }
  }
}

// Both output entries are tried against a right output preset to 3.0. Requiring the left side to
// move at least 0.01 away from 3.0 stops the test passing when nothing is written at all.
TEST(PluginAudio, UnconnectedSecondOutputIsLeftAlone) {
  MockHost host;
  host.second_output_connected = false;
  const StereoSignal in = test_signal(3000, 44100);
  for (bool adding : {false, true}) {
    const StereoSignal out = RealInstance(44100, 512, 0).render(in, 300, adding, 3.0f);
    for (float v : out.right) ASSERT_EQ(v, 3.0f);
    EXPECT_GT(max_difference(out.left, std::vector<float>(out.left.size(), 3.0f)), 0.01);
  }
}

// One run leaves the right input at zero and marks it unconnected. The other run feeds the left
// signal to both inputs. The two left outputs must agree within 1e-7.
TEST(PluginAudio, MonoHostFeedsTheLeftInputAlone) {
  StereoSignal left_only = test_signal(4000, 44100);
  StereoSignal doubled = left_only;
  left_only.right.assign(left_only.right.size(), 0.0f);
  doubled.right = doubled.left;
  StereoSignal mono_out;
  {
    MockHost host;
    host.second_input_connected = false;
    mono_out = RealInstance(44100, 512, 0).render(left_only, 512);
  }
  MockHost host;
  // With both inputs connected, equal inputs average to the same mono signal.
  const StereoSignal stereo_out = RealInstance(44100, 512, 0).render(doubled, 512);
  EXPECT_LT(max_difference(mono_out.left, stereo_out.left), 1e-7);
}

// Rates from 8 to 384 kHz are the validation battery's (audio.rate_*).
TEST(PluginAudio, HostEdgeCasesStayFinite) {
  MockHost host;
  RealInstance instance(44100, 512, 4);
  // Both channel pointers point into one 8-float buffer, so processing runs in place: inputs and
  // outputs are the same memory.
  float buffer[8] = {0};
  float* io[2] = {buffer, buffer + 4};
  AEffect* effect = instance.effect;
  // Zero and negative frame counts, then a null input array and a null output array, go straight
  // to processReplacing.
  effect->processReplacing(effect, io, io, 0);
  effect->processReplacing(effect, io, io, -5);
  effect->processReplacing(effect, nullptr, io, 4);
  effect->processReplacing(effect, io, nullptr, 4);
  instance.call(effSetSampleRate, 0, 0, nullptr, 0.0f);  // ignored
  instance.call(effSetSampleRate, 0, 0, nullptr, std::nanf(""));
  effect->processReplacing(effect, io, io, 4);
  // The last call must leave all eight samples finite after a zero and a NaN rate were offered.
  for (float v : buffer) EXPECT_TRUE(std::isfinite(v));
}

// One instance is retuned by effSetSampleRate alone. Another gets block 256 in value and rate
// 96000 in opt together. Their outputs must be bit-identical. The untouched 44100 instance must
// differ by more than 1e-3, so the equality cannot come from both calls ignoring the rate.
TEST(PluginAudio, BlockSizeAndRateTogetherRetuneLikeTheRateAlone) {
  MockHost host;
  const StereoSignal in = test_signal(4096, 96000);
  RealInstance unchanged(44100, 512, 4), by_rate(44100, 512, 4), by_both(44100, 512, 4);
  by_rate.call(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  EXPECT_EQ(by_both.call(effSetBlockSizeAndSampleRate, 0, 256, nullptr, 96000.0f), 1);
  const StereoSignal expected = by_rate.render(in, 256);
  const StereoSignal got = by_both.render(in, 256);
  EXPECT_EQ(max_difference(got.left, expected.left), 0.0);
  EXPECT_EQ(max_difference(got.right, expected.right), 0.0);
  EXPECT_GT(max_difference(unchanged.render(in, 256).left, expected.left), 1e-3) << "the rate matters";
}
