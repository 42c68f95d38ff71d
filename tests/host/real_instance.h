/*
 * Builds a real plug-in instance through the entry point against the mock host, opens and resumes
 * it, then wraps its AEffect for tests. The wrapper dispatches opcodes, gets and sets normalized
 * parameters, reads and writes state chunks and renders a signal block by block. A fixed
 * two-channel test signal and a largest-difference measure serve the audio comparisons.
 * RealInstance closes its effect in the destructor and cannot be copied, so each instance is
 * closed exactly once.
 */
#pragma once

// A real instance of the plug-in behind the mock host: made by the entry point,
// opened and switched on the way hosts do it. The test owns the MockHost, made
// before the instance so the instance talks to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/dsp_interface.h"
#include "host/instance_factory.h"
#include "host/vst2_plugin.h"
#include "params/normalized_param_interface.h"
#include "support/mock_host.h"

// These counts drive the loops over parameters and programs; the record test checks numParams and
// numPrograms against the same numbers.
constexpr int kInstanceParams = 40;
constexpr int kInstancePrograms = 8;

struct StereoSignal {
  std::vector<float> left, right;
};

// Two sines per channel and a high partial, enough to drive every band.
inline StereoSignal test_signal(int frames, double rate) {
  StereoSignal x{std::vector<float>(static_cast<size_t>(frames)), std::vector<float>(static_cast<size_t>(frames))};
  for (int i = 0; i < frames; ++i) {
    const double t = i / rate;
    // The left channel is 110 Hz and the right 130 Hz, so the channels differ. Both share a 0.2
    // partial at 2750 Hz, and no sample exceeds 0.7 in magnitude.
    x.left[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 110.0 * t) + 0.2 * std::sin(2 * M_PI * 2750.0 * t));
    x.right[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 130.0 * t) + 0.2 * std::sin(2 * M_PI * 2750.0 * t));
  }
  return x;
}

class RealInstance {
 public:
  // The default program of -1 keeps whatever program the new instance starts in. A null effect
  // throws, so no test dispatches to a missing record.
  explicit RealInstance(float rate = 44100.0f, int32_t block = 512, int program = -1)
      : effect(plugcore::create_instance(&MockHost::callback)) {
    if (effect == nullptr) throw std::runtime_error("the entry point made no instance");
    open_and_resume(effect, rate, block);
    // The program is set after open_and_resume, that is, on an instance that is already running.
    if (program >= 0) call(effSetProgram, 0, program);
  }
  ~RealInstance() { close_instance(effect); }
  RealInstance(const RealInstance&) = delete;
  RealInstance& operator=(const RealInstance&) = delete;

  // effect->object holds the AudioEffect behind the record; it is cast down to the plug-in class.
  plugcore::Vst2Plugin& plugin() const {
    return *dynamic_cast<plugcore::Vst2Plugin*>(static_cast<AudioEffect*>(effect->object));
  }
  plugcore::DspInterface& dsp() const { return *plugin().use_dsp(); }
  plugcore::NormalizedParamInterface& param(int i) const { return dsp().use_param(i); }
  intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) const {
    return dispatch(effect, opcode, index, value, ptr, opt);
  }
  float get(int i) const { return effect->getParameter(effect, i); }
  void set(int i, float norm) const { effect->setParameter(effect, i, norm); }
  std::vector<float> params() const {
    std::vector<float> v;
    for (int i = 0; i < kInstanceParams; ++i) v.push_back(get(i));
    return v;
  }
  std::string display(int i) const { return param_text(effect, effGetParamDisplay, i); }
  // effString2Parameter: true when the text was taken.
  bool type(int i, std::string text) const { return call(effString2Parameter, i, 0, &text[0]) == 1; }
  // Index 1 asks for the current program's chunk and 0 for the whole bank. The plug-in returns the
  // size and points data at its own bytes, which are copied out. The result is empty when the size
  // is not positive or no pointer came back.
  std::vector<uint8_t> chunk(bool program) const {
    void* data = nullptr;
    const intptr_t size = call(effGetChunk, program ? 1 : 0, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return size > 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
  }
  // bytes is taken by value, so the buffer passed as ptr lives until the call returns.
  intptr_t set_chunk(std::vector<uint8_t> bytes, bool program) const {
    return call(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(bytes.size()), bytes.data());
  }
  // The signal in blocks of `block` frames; `adding` uses the accumulating entry
  // on outputs that start at `preset`.
  StereoSignal render(const StereoSignal& in, int block, bool adding = false, float preset = 0.0f) const {
    StereoSignal out{std::vector<float>(in.left.size(), preset), std::vector<float>(in.left.size(), preset)};
    // The signal is walked in whole blocks, with the last one shorter when needed. For example,
    // 9000 frames in blocks of 257 gives 35 blocks of 257 and one of 5.
    for (size_t pos = 0; pos < in.left.size(); pos += static_cast<size_t>(block)) {
      const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), in.left.size() - pos));
      // The ABI takes float** for inputs, hence the const_cast on the caller's input.
      float* inputs[2] = {const_cast<float*>(in.left.data() + pos), const_cast<float*>(in.right.data() + pos)};
      float* outputs[2] = {out.left.data() + pos, out.right.data() + pos};
      (adding ? effect->process : effect->processReplacing)(effect, inputs, outputs, n);
    }
    return out;
  }

  // The pointer is fixed for the wrapper's lifetime.
  AEffect* const effect;
};

// offset is subtracted from each a[i] - b[i] before taking its size. Only a's length is walked, so
// b must be at least as long as a.
inline double max_difference(const std::vector<float>& a, const std::vector<float>& b, float offset = 0.0f) {
  double worst = 0.0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(static_cast<double>(a[i]) - b[i] - offset));
  return worst;
}
