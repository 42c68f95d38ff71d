/*
 * Sets up and administers the Brakmorph engine: its pins, global and band parameters, MIDI
 * bindings for the extra controls, program loading and storing, and the state shared with the
 * editor. Each parameter reports to the engine, and notify turns every change into relaxed atomic
 * flags for params, tone, split and master volume; set_sample_rate raises all but the last. init
 * must run before set_default_state, because it creates the parameter objects whose pointers that
 * method uses.
 */
#include "dsp/brakmorph_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "dsp/effect_params.h"
#include "host/host_dsp_interface.h"
#include "midi/midi_controller_key.h"
#include "midi/midi_mgr.h"
#include "params/param_reserved.h"
#include "params/pin_group.h"
#include "presets/program_slot.h"

namespace {

// Creates a parameter, gives it its default and priority, makes the engine its listener and
// registers it, then returns the raw pointer that the engine keeps in a member for later calls.
template <class Param>
plugcore::NormalizedParamInterface* add_global(BrakmorphDsp& engine, double default_value, int priority) {
  auto param = std::make_shared<Param>();
  param->init(default_value, priority);
  param->set_notified(&engine);
  engine.add_param(param);
  return param.get();
}

}  // namespace

BrakmorphDsp::BrakmorphDsp() {
  add_input_group(plugcore::PinGroup{"Input", {"Left input", "Right input"}});
  add_output_group(plugcore::PinGroup{"Output", {"Left output", "Right output"}});
  std::memset(mono_input_, 0, sizeof(mono_input_));
  std::memset(band_buffers_, 0, sizeof(band_buffers_));
  std::memset(feedback_mixed_, 0, sizeof(feedback_mixed_));
}

BrakmorphDsp::~BrakmorphDsp() { delete host_dsp_; }

// Takes ownership: an object replaced by a different one is deleted, the destructor deletes the
// last one, and passing the same pointer again keeps it.
void BrakmorphDsp::set_host_dsp(plugcore::HostDspInterface* host_dsp) {
  if (host_dsp_ != host_dsp) {
    delete host_dsp_;
  }
  host_dsp_ = host_dsp;
}

void BrakmorphDsp::init() {
  if (host_dsp_ != nullptr) {
    host_dsp_->init();
  }
  // A 10 Hz high-pass with zero gain at DC.
  dc_blocker_.set_frequency(10.0f);
  dc_blocker_.set_dc_gain(0.0f);
  dc_blocker_.set_high_pass();
  decimator_1_.set_coefs(HalfBandDecimator::design(69.0, 0.2));
  decimator_2_.set_coefs(HalfBandDecimator::design(69.0, 0.01));

  stereo_boost_param_ = add_global<ParamStereoBoostingFlag>(*this, 0.0, 1);
  oversampling_param_ = add_global<ParamOverSamplingFlag>(*this, 0.0, 1);
  tone_freq_param_ = add_global<ParamToneFrq>(*this, 5000.0, 0);
  tone_shape_param_ = add_global<ParamToneColor>(*this, 0.0, 0);
  stereo_phase_param_ = add_global<ParamStereoAmount>(*this, 0.0, 0);
  feedback_.init(this);
  master_vol_param_ = add_global<ParamMasterVol>(*this, 1.0, 0);
  reserved_param_ = add_global<plugcore::ParamReserved>(*this, 0.0, 0);
  // Each split parameter takes its index k as a third init argument and starts at 20480 Hz, which
  // the splitter reads as no split, so a fresh engine has one band.
  for (int k = 0; k < 3; ++k) {
    auto split = std::make_shared<ParamBandSplitFrq>();
    split->init(20480.0, 0, k);
    split->set_notified(this);
    add_param(split);
    split_params_[k] = split.get();
  }
  for (int b = 0; b < kNbrBands; ++b) {
    bands_[b].init(this, b);
  }
  // MIDI is set up only when a host DSP object exists and offers a MIDI manager. Each extra
  // control j is bound with the NRPN kind, using kNbrParams + j for both numbers, so the extra
  // controls come after the regular parameters.
  if (plugcore::MidiMgr* midi = host_dsp_ != nullptr ? host_dsp_->use_midi_mgr() : nullptr) {
    midi->load_settings(get_property_str("plugin_name"));
    midi->set_nbr_extra_controls(get_nbr_extra_controls());
    midi->reset_map();
    for (int j = 0; j < get_nbr_extra_controls(); ++j) {
      midi->bind(kNbrParams + j, plugcore::kMidiKindNrpn, kNbrParams + j);
    }
  }
}

// Mirrors the defaults given in init. Each value is set through notify, so the change flags are
// raised, and a reset is requested at the end.
void BrakmorphDsp::set_default_state() {
  stereo_boost_param_->set_value_and_notify(0.0);
  oversampling_param_->set_value_and_notify(0.0);
  tone_freq_param_->set_value_and_notify(5000.0);
  tone_shape_param_->set_value_and_notify(0.0);
  stereo_phase_param_->set_value_and_notify(0.0);
  feedback_.set_default_state();
  master_vol_param_->set_value_and_notify(1.0);
  reserved_param_->set_value_and_notify(0.0);
  for (auto* split : split_params_) {
    split->set_value_and_notify(20480.0);
  }
  for (auto& band : bands_) {
    band.set_default_state();
  }
  request_reset();
}

void BrakmorphDsp::set_sample_rate(float rate) {
  sample_rate_ = rate;
  feedback_.set_sample_rate(rate);
  for (auto& band : bands_) {
    band.set_sample_rate(rate);
  }
  dc_blocker_.set_sample_rate(rate);
  dc_blocker_.set_high_pass();
  split_changed_.store(true, std::memory_order_relaxed);
  tone_changed_.store(true, std::memory_order_relaxed);
  params_changed_.store(true, std::memory_order_relaxed);
  // Placed after the feedback and band rates are set, so that the longest chunk is computed from
  // the new rate.
  feedback_.recompute_longest_chunk();
  // A window spans the longest feedback delay and a chunk (the delay line's own sizing).
  silence_.set_window(static_cast<int>(std::floor(rate / 16.0f + 0.5f)) + kChunk);
}

double BrakmorphDsp::get_property_num(const char* key) {
  struct Entry {
    const char* key;
    double value;
  };
  static const Entry kNumbers[] = {{"can_mono", 1.0}, {"can_scaled_val", 0.0}, {"plugin_version", 1.24}};
  for (const Entry& entry : kNumbers) {
    if (key != nullptr && std::strcmp(key, entry.key) == 0) {
      return entry.value;
    }
  }
  // Unknown and null keys answer 0.0.
  return 0.0;
}

std::string BrakmorphDsp::get_property_str(const char* key) {
  if (key != nullptr && std::strcmp(key, "plugin_name") == 0) {
    return "Brakmorph";
  }
  if (key != nullptr && std::strcmp(key, "plugin_category") == 0) {
    return "effect";
  }
  // Unknown and null keys answer an empty string.
  return std::string();
}

void BrakmorphDsp::notify(plugcore::NotifierInterface* notifier) {
  // params_changed_ is raised for every notifier; the type checks below raise at most one more
  // flag, chosen by the parameter's class.
  params_changed_.store(true, std::memory_order_relaxed);
  if (dynamic_cast<ParamToneFrq*>(notifier) != nullptr || dynamic_cast<ParamToneColor*>(notifier) != nullptr) {
    tone_changed_.store(true, std::memory_order_relaxed);
  } else if (dynamic_cast<ParamBandSplitFrq*>(notifier) != nullptr) {
    split_changed_.store(true, std::memory_order_relaxed);
  } else if (dynamic_cast<ParamMasterVol*>(notifier) != nullptr) {
    master_volume_changed_.store(true, std::memory_order_relaxed);
  }
}

void BrakmorphDsp::set_program_name(const std::string& name) {
  // sys::Lock may wait, so these two belong to the user-interface threads and never to the audio
  // path.
  std::lock_guard<sys::Lock> lock(program_name_lock_);
  program_name_ = name;
}

std::string BrakmorphDsp::get_program_name() {
  std::lock_guard<sys::Lock> lock(program_name_lock_);
  return program_name_;
}

void BrakmorphDsp::load_program(const plugcore::ProgramSlot& program) {
  // Loads only as many values as the program, the registered parameters and kNbrParams all allow.
  // A value equal to the current one is skipped, so unchanged parameters send no notification.
  const int n = std::min(kNbrParams, std::min(program.get_nbr_values(), get_nbr_registered_params()));
  for (int i = 0; i < n; ++i) {
    const float v = program.get_value(i);
    plugcore::NormalizedParamInterface& param = use_registered_param(i);
    if (v != param.get_norm()) {
      param.set_norm_and_notify(v);
    }
  }
}

void BrakmorphDsp::store_program(plugcore::ProgramSlot& program) {
  // The program is always sized to kNbrParams; if fewer parameters are registered, the slots past
  // them are not written here.
  program.set_nbr_values(kNbrParams);
  for (int i = 0; i < kNbrParams && i < get_nbr_registered_params(); ++i) {
    program.set_value(i, use_registered_param(i).get_norm());
  }
}

void BrakmorphDsp::recompute_band_enabled() {
  const int count = splitter_.get_band_count();
  std::array<bool, kNbrBands> enabled{};
  bool any = false;
  for (int b = 0; b < kNbrBands; ++b) {
    enabled[b] = bands_[b].is_soloed();
    // Only solos below the band count matter; e.g. with 2 bands and only band 3 soloed, no solo
    // counts and every band is enabled.
    if (b < count && enabled[b]) {
      any = true;
    }
  }
  // With no solo in effect every band plays, bands beyond the count included.
  if (!any) {
    enabled.fill(true);
  }
  for (int b = 0; b < kNbrBands; ++b) {
    band_enabled_[b].store(enabled[b], std::memory_order_relaxed);
  }
}

void BrakmorphDsp::set_clip_detection(bool on) {
  clip_detection_on_.store(on, std::memory_order_relaxed);
  // Turning detection on clears the flag and any pending reset request, so a clip from before is
  // not reported.
  if (on) {
    clip_flag_.store(false, std::memory_order_relaxed);
    clip_reset_requested_.store(false, std::memory_order_relaxed);
  }
}

bool BrakmorphDsp::read_clip() {
  const bool clip = clip_flag_.load(std::memory_order_relaxed);
  // The flag is answered as it was, and the read leaves a request for it to be cleared.
  clip_reset_requested_.store(true, std::memory_order_relaxed);
  return clip;
}

float BrakmorphDsp::get_band_level(int band) const {
  // Bands out of range and bands silenced by another band's solo read as 0.
  if (band < 0 || band >= kNbrBands || !band_enabled_[band].load(std::memory_order_relaxed)) {
    return 0.0f;
  }
  return bands_[band].get_level();
}
