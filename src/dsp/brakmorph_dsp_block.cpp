// The engine's audio side: blocks in chunks, the bands, the outputs and clip
// lamp, and going quiet on silent input.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/band_lanes.h"
#include "dsp/brakmorph_dsp.h"
#include "host/host_dsp_interface.h"

namespace {

// Sums of x·0 over a buffer: 0 for finite samples, NaN as soon as one is not.
// Four partial sums, so the loop is not one long chain of additions.
bool all_finite(const float* x, int n) {
  __m128 probe = _mm_setzero_ps();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    probe = _mm_add_ps(probe, _mm_mul_ps(_mm_loadu_ps(x + i), _mm_setzero_ps()));
  }
  float tail = 0.0f;
  for (; i < n; ++i) {
    tail += x[i] * 0.0f;
  }
  alignas(16) float sums[4];
  _mm_store_ps(sums, probe);
  return sums[0] + sums[1] + sums[2] + sums[3] + tail == 0.0f;
}

}  // namespace

int BrakmorphDsp::process_replacing(float** outputs, float** inputs, int frames, int flag) {
  process_block(outputs, inputs, frames, false);
  return flag;
}

int BrakmorphDsp::process_adding(float** outputs, float** inputs, int frames, int flag) {
  process_block(outputs, inputs, frames, true);
  return flag;
}

void BrakmorphDsp::reset() {
  reset_signal_states();
  clip_flag_.store(false, std::memory_order_relaxed);
  clip_reset_requested_.store(false, std::memory_order_relaxed);
}

void BrakmorphDsp::reset_signal_states() {
  feedback_.reset();
  for (auto& band : bands_) {
    band.reset();
  }
  splitter_.reset();
  decimator_1_.reset();
  decimator_2_.reset();
  tone_.reset();
  dc_blocker_.reset();
}

void BrakmorphDsp::update_params() {
  params_changed_.store(false, std::memory_order_relaxed);
  stereo_boost_on_ = stereo_boost_param_->get_value() > 0.5;
  const bool oversampling = oversampling_param_->get_value() > 0.5;
  if (oversampling != oversampling_on_) {
    oversampling_on_ = oversampling;
    for (auto& band : bands_) {
      band.set_oversampling(oversampling);
    }
  }
  stereo_delay_ = static_cast<float>(stereo_phase_param_->get_value());
  feedback_.set_stereo_delay(stereo_delay_);
  if (tone_changed_.exchange(false, std::memory_order_relaxed)) {
    tone_.recompute(static_cast<float>(tone_freq_param_->get_value()),
                    static_cast<float>(tone_shape_param_->get_value()), sample_rate_);
  }
  if (split_changed_.exchange(false, std::memory_order_relaxed)) {
    const float split[3] = {static_cast<float>(split_params_[0]->get_value()),
                            static_cast<float>(split_params_[1]->get_value()),
                            static_cast<float>(split_params_[2]->get_value())};
    splitter_.recompute(split, sample_rate_);
  }
  if (master_volume_changed_.exchange(false, std::memory_order_relaxed)) {
    const float v = static_cast<float>(master_vol_param_->get_value());
    for (auto& band : bands_) {
      band.set_master_volume(v);
    }
    feedback_.set_master_volume(v);
  }
  recompute_band_enabled();
}

int BrakmorphDsp::process_block(float** outputs, float** inputs, int frames, bool adding) {
  if (reset_requested_.exchange(false, std::memory_order_relaxed)) {
    reset();
  }
  if (frames <= 0 || inputs == nullptr || outputs == nullptr || inputs[0] == nullptr || outputs[0] == nullptr) {
    return 0;
  }
  const bool second_input =
      (host_dsp_ == nullptr || host_dsp_->is_input_connected(0, 1)) && inputs[1] != nullptr;
  const bool second_output =
      (host_dsp_ == nullptr || host_dsp_->is_output_connected(0, 1)) && outputs[1] != nullptr;
  float* moved_inputs[2];
  float* moved_outputs[2];
  if (asleep_) {
    // Zeros up to the first sample that is not silent; processing starts
    // there, from the reset states. A changed setting wakes the engine at once.
    const int first = has_pending_changes() ? 0 : first_sound(inputs, frames, second_input);
    write_silence(outputs, first, second_output, adding);
    if (first == frames) {
      return 0;
    }
    asleep_ = false;
    silence_.restart();
    for (int k = 0; k < 2; ++k) {
      moved_inputs[k] = inputs[k] != nullptr ? inputs[k] + first : nullptr;
      moved_outputs[k] = outputs[k] != nullptr ? outputs[k] + first : nullptr;
    }
    inputs = moved_inputs;
    outputs = moved_outputs;
    frames -= first;
  } else if (has_pending_changes()) {
    silence_.restart();  // quiet windows count for the settings they were measured with
  }
  if (params_changed_.load(std::memory_order_relaxed)) {
    update_params();
  }
  feedback_.prepare();
  feedback_.start_block(stereo_boost_on_);
  for (auto& band : bands_) {
    band.prepare();
  }

  float* const bands[kNbrBands] = {band_buffers_[0], band_buffers_[1], band_buffers_[2], band_buffers_[3]};
  const bool metering = metering_on_.load(std::memory_order_relaxed);
  bool finite = true;
  bool window_passed = false;
  int pos = 0;
  while (pos < frames) {
    const int n = std::min(frames - pos, std::min(feedback_.get_max_chunk(), kChunk));
    const float* signal = inputs[0] + pos;
    if (second_input) {
      const float* left = inputs[0] + pos;
      const float* right = inputs[1] + pos;
      for (int i = 0; i < n; ++i) {
        mono_input_[i] = (left[i] + right[i]) * 0.5f;
      }
      signal = mono_input_;
    }
    finite = finite && all_finite(signal, n);
    if (feedback_.is_active()) {
      feedback_.mix_input(feedback_mixed_, signal, n);
      signal = feedback_mixed_;
    }
    splitter_.split(signal, bands, n);
    process_bands(bands, n, metering);
    const int count = oversampling_on_ ? 4 * n : n;
    splitter_.sum(bands, count);
    if (oversampling_on_) {
      decimator_1_.process(bands[0], bands[0], 2 * n);
      decimator_2_.process(bands[0], bands[0], n);
    }
    dc_blocker_.process(bands[0], bands[0], n);
    if (tone_.is_active()) {
      tone_.process(bands[0], n);
    }
    if (feedback_.is_active() || stereo_boost_on_) {
      feedback_.write(bands[0], n);
    }
    write_output(outputs, pos, n, second_output, adding);
    detect_clip(n);
    finite = finite && all_finite(bands[0], n);
    window_passed = silence_.observe(inputs_silent(inputs, pos, n, second_input), bands[0], n) || window_passed;
    feedback_.advance(n);
    pos += n;
  }
  for (const auto& band : bands_) {
    finite = finite && std::isfinite(band.get_envelope());
  }
  if (!finite) {
    // A non-finite sample (from the input or from overflow) would stay in the filter,
    // follower and delay states for ever: start the next block from silence.
    request_reset();
  } else if (window_passed && silence_.is_ready(feedback_.is_active()) && states_quiet(SilenceWatch::kFloor)) {
    // Every tail has fallen below -150 dBFS: what follows from silent input
    // is that tail, which the reset ends; the next sound starts from silence.
    reset_signal_states();
    asleep_ = true;
  }
  return 0;
}

bool BrakmorphDsp::has_pending_changes() const {
  bool pending = params_changed_.load(std::memory_order_relaxed) || feedback_.has_pending_changes();
  for (const auto& band : bands_) {
    pending = pending || band.has_pending_changes();
  }
  return pending;
}

int BrakmorphDsp::first_sound(float** inputs, int frames, bool second_input) const {
  const int left = SilenceWatch::first_sound(inputs[0], frames);
  return second_input ? SilenceWatch::first_sound(inputs[1], left) : left;
}

bool BrakmorphDsp::inputs_silent(float** inputs, int pos, int n, bool second_input) const {
  return SilenceWatch::is_silent(inputs[0] + pos, n) && (!second_input || SilenceWatch::is_silent(inputs[1] + pos, n));
}

// Every state is measured by what it can still put out: the states after the
// bands directly, the crossovers' divided by the largest small-signal gain of
// a band; the feedback line holds output (FeedbackLine::is_quiet).
bool BrakmorphDsp::states_quiet(float floor) const {
  float gain = 1.0f;
  for (const auto& band : bands_) {
    gain = std::max(gain, band.get_small_signal_gain());
  }
  const float input_floor = floor / gain;
  bool quiet = feedback_.is_quiet(floor) && splitter_.is_quiet(input_floor) &&
               dc_blocker_.is_quiet(floor) && tone_.is_quiet(floor);
  if (oversampling_on_) {
    quiet = quiet && decimator_1_.is_quiet(floor) && decimator_2_.is_quiet(floor);
  }
  for (const auto& band : bands_) {
    quiet = quiet && band.is_quiet(floor);
  }
  return quiet;
}

// Quiet frames: zeros out, nothing added; the clip lamp sees a silent chunk.
void BrakmorphDsp::write_silence(float** outputs, int frames, bool second_output, bool adding) {
  if (!adding) {
    std::fill(outputs[0], outputs[0] + frames, 0.0f);
    if (second_output) {
      std::fill(outputs[1], outputs[1] + frames, 0.0f);
    }
  }
  if (clip_reset_requested_.load(std::memory_order_relaxed)) {
    clip_flag_.store(false, std::memory_order_relaxed);
  }
}

// Two or more bands run their dynamics stage side by side (band_lanes.h).
void BrakmorphDsp::process_bands(float* const buffers[kNbrBands], int n, bool metering) {
  const int count = oversampling_on_ ? 4 * n : n;
  const int band_count = splitter_.get_band_count();
  FreqBand* playing[kNbrBands];
  float* playing_buffers[kNbrBands];
  int playing_count = 0;
  bool lanes = true;
  for (int b = 0; b < band_count; ++b) {
    if (band_enabled_[b].load(std::memory_order_relaxed)) {
      playing[playing_count] = &bands_[b];
      playing_buffers[playing_count++] = buffers[b];
      lanes = lanes && bands_[b].has_plain_follower();
    } else {
      std::fill(buffers[b], buffers[b] + count, 0.0f);
    }
  }
  if (lanes && playing_count >= 2) {
    run_dynamics_in_lanes(playing, playing_buffers, playing_count, n);
    for (int k = 0; k < playing_count; ++k) playing[k]->process_after_dynamics(playing_buffers[k], n, metering);
  } else {
    for (int k = 0; k < playing_count; ++k) playing[k]->process(playing_buffers[k], n, metering);
  }
}

void BrakmorphDsp::write_output(float** outputs, int pos, int n, bool second_output, bool adding) {
  const float* left = band_buffers_[0];
  const float* right = left;
  if (second_output && stereo_boost_on_) {
    feedback_.read_stereo(band_buffers_[1], n);
    right = band_buffers_[1];
  }
  float* out_left = outputs[0] + pos;
  if (adding) {
    for (int i = 0; i < n; ++i) {
      out_left[i] += left[i];
    }
  } else {
    std::copy(left, left + n, out_left);
  }
  if (!second_output) {
    return;
  }
  float* out_right = outputs[1] + pos;
  if (adding) {
    for (int i = 0; i < n; ++i) {
      out_right[i] += right[i];
    }
  } else {
    std::copy(right, right + n, out_right);
  }
}

void BrakmorphDsp::detect_clip(int n) {
  if (clip_reset_requested_.load(std::memory_order_relaxed)) {
    clip_flag_.store(false, std::memory_order_relaxed);
  }
  if (!clip_detection_on_.load(std::memory_order_relaxed) || clip_flag_.load(std::memory_order_relaxed)) {
    return;
  }
  const float* left = band_buffers_[0];
  for (int i = 0; i < n; ++i) {
    if (std::fabs(left[i]) >= 1.0f) {
      clip_flag_.store(true, std::memory_order_relaxed);
      return;
    }
  }
}
