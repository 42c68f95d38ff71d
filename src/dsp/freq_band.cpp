#include "dsp/freq_band.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/brakmorph_dsp.h"
#include "dsp/distortion_curves.h"
#include "dsp/effect_params.h"
#include "dsp/fast_math.h"
#include "dsp/silence_watch.h"
#include "dsp/simd_math.h"
#include "params/param_round.h"
#include "params/param_reserved.h"

namespace {

template <class Param>
plugcore::NormalizedParamInterface* add_band_param(BrakmorphDsp* engine, FreqBand* band, int number,
                                                   double default_value) {
  auto param = std::make_shared<Param>();
  param->init(default_value, 0, number);
  param->set_notified(band);
  engine->add_param(param);
  return param.get();
}

}  // namespace

FreqBand::FreqBand() {
  level_detector_.set_time(0.03f);
  meter_.set_attack(0.0f);
  meter_.set_hold(0.0f);
  meter_.set_release(0.25f);
  follower_.set_hold(0.0f);
}

void FreqBand::init(BrakmorphDsp* engine, int band_index) {
  engine_ = engine;
  character_param_ = add_band_param<ParamCharacter>(engine, this, band_index, 0.5);
  intensity_param_ = add_band_param<ParamIntensity>(engine, this, band_index, 0.0);
  amount_param_ = add_band_param<ParamDistoAmount>(engine, this, band_index, 1.0);
  type_param_ = add_band_param<ParamDistoType>(engine, this, band_index, 0.0);
  volume_param_ = add_band_param<ParamBandVolume>(engine, this, band_index, 1.0);
  solo_param_ = add_band_param<ParamSolo>(engine, this, band_index, 0.0);
  auto reserved = std::make_shared<plugcore::ParamReserved>();
  reserved->init(0.0, 0);
  reserved->set_notified(this);
  engine->add_param(reserved);
  reserved_param_ = reserved.get();
  recompute();
  apply_rate_settings();
  reset();
}

void FreqBand::set_default_state() {
  character_param_->set_value_and_notify(0.5);
  intensity_param_->set_value_and_notify(0.0);
  amount_param_->set_value_and_notify(1.0);
  type_param_->set_value_and_notify(0.0);
  volume_param_->set_value_and_notify(1.0);
  solo_param_->set_value_and_notify(0.0);
  reserved_param_->set_value_and_notify(0.0);
}

void FreqBand::notify(plugcore::NotifierInterface* notifier) { params_changed_.store(true, std::memory_order_relaxed); }

void FreqBand::prepare() {
  if (params_changed_.load(std::memory_order_relaxed)) {
    recompute();
    engine_->recompute_band_enabled();
  }
}

void FreqBand::recompute() {
  params_changed_.store(false, std::memory_order_relaxed);
  character_ = static_cast<float>(character_param_->get_value());
  intensity_ = static_cast<float>(intensity_param_->get_value());
  disto_amount_ = static_cast<float>(amount_param_->get_value());
  curve_index_ = std::min(std::max(plugcore::round_half_up_int(type_param_->get_value()), 0), kCurveCount - 1);
  band_volume_ = static_cast<float>(volume_param_->get_value());
  soloed_.store(plugcore::round_half_up_int(solo_param_->get_value()) == 1, std::memory_order_relaxed);
  if (engine_ != nullptr) {
    engine_->recompute_band_enabled();
  }

  const double c = character_;
  const double i = intensity_;
  const double b = c < 0.5 ? std::exp2(8.0 * c - 4.0) : std::exp2(2.0 * c - 1.0);
  const double intensity_curve = i < 0.5 ? 0.5 * i : 1.5 * i - 0.5;
  const double r = std::exp2(-8.0 * intensity_curve);

  follower_.set_attack(0.0005f);
  follower_.set_release(static_cast<float>(std::exp2(-4.0 * c) / 4.0));

  slope_ = static_cast<float>((b - 1.0) / 2.0);
  const double m = std::min(b, std::sqrt(b));
  const float previous_drive = drive_;
  drive_ = static_cast<float>(std::pow(r, m - 1.0) * disto_amount_ * kCurveDriveFactor[curve_index_]);
  const double threshold_amplitude = static_cast<double>(drive_) * r;
  threshold_ = static_cast<float>(threshold_amplitude * threshold_amplitude);
  threshold_log_ = fast_log2(threshold_);
  curve_volume_ = kCurveOutputFactor[curve_index_] * band_volume_;
  if (drive_ != previous_drive && previous_drive > 0.0f) {
    // Keep the follower's envelope in step with the new drive so the gain does not jump.
    follower_.scale_envelope(drive_ / previous_drive);
  }
  output_gain_ = master_volume_ * curve_volume_;
}

void FreqBand::set_master_volume(float v) {
  master_volume_ = v;
  output_gain_ = v * curve_volume_;
}

void FreqBand::set_oversampling(bool on) {
  if (on != oversampling_on_) {
    oversampling_on_ = on;
    apply_rate_settings();
  }
}

void FreqBand::set_sample_rate(float rate) {
  sample_rate_ = rate;
  follower_.set_sample_rate(rate);
  recompute();
  apply_rate_settings();
}

void FreqBand::apply_rate_settings() {
  const float r = oversampling_on_ ? sample_rate_ * 4.0f : sample_rate_;
  slew_step_ = 1000.0f / r;
  level_detector_.set_sample_rate(r);
  meter_.set_sample_rate(r);
}

// No curve is steeper than 4, and a tail lies below the dynamics threshold,
// so a band passes a small signal with at most drive x 4 x output gain.
float FreqBand::get_small_signal_gain() const { return drive_ * kSteepestCurve * std::fabs(output_gain_); }

// The memories sit after the drive: what they can still put out is at most
// 4 x output gain times them. The follower's envelope E acts only through the
// gain above the threshold T, whose relative change from ending E is at most
// about |slope| E / T (|slope| <= 1/2) on an output of at most 4 x output gain:
// so E/T is held to the same bound as the memories.
bool FreqBand::is_quiet(float output_floor) const {
  const float memory_floor = output_floor / std::max(kSteepestCurve * std::fabs(output_gain_), 1e-30f);
  return SilenceWatch::are_below({upsampler_memory_, slew_memory_}, memory_floor) &&
         follower_.get_envelope() <= threshold_ * memory_floor;
}

void FreqBand::reset() {
  upsampler_memory_ = 0.0f;
  level_detector_.reset();
  meter_.reset();
  follower_.reset();
  slew_memory_ = 0.0f;
}

void FreqBand::process(float* buffer, int n, bool metering) {
  if (follower_.has_no_hold()) {
    run_dynamics(buffer, n);
  } else {
    run_dynamics_with_hold(buffer, n);
  }
  process_after_dynamics(buffer, n, metering);
}

FreqBand::DynamicsSettings FreqBand::get_dynamics_settings() const {
  return DynamicsSettings{drive_,     follower_.get_attack_coef(), follower_.get_release_coef(),
                          threshold_, threshold_log_,              slope_};
}

void FreqBand::process_after_dynamics(float* buffer, int n, bool metering) {
  int count = n;
  if (oversampling_on_ && n > 0) {
    upsample(buffer, n);
    count = 4 * n;
  }
  apply_curve(curve_index_, buffer, count, output_gain_, slew_step_, slew_memory_);
  if (metering && count > 0) {
    level_.store(meter_.update(level_detector_.process(buffer, count), count), std::memory_order_relaxed);
  }
}

// The follower is a chain from sample to sample; the gain it sets is not. So
// four samples at a time the chain runs in scalars and the gain of all four in
// one vector, each lane computing exactly what the scalar form computes.
void FreqBand::run_dynamics(float* buffer, int n) {
  const float drive = drive_;
  const float attack = follower_.get_attack_coef();
  const float release = follower_.get_release_coef();
  const __m128 drive4 = _mm_set1_ps(drive);
  const __m128 threshold4 = _mm_set1_ps(threshold_);
  const __m128 threshold_log4 = _mm_set1_ps(threshold_log_);
  const __m128 slope4 = _mm_set1_ps(slope_);
  float env = follower_.get_envelope();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    float e[4];
    for (int k = 0; k < 4; ++k) {
      const float x = buffer[i + k] * drive;
      env = EnvelopeFollower::step_without_hold(env, x * x, attack, release);
      e[k] = env;
    }
    const __m128 x = _mm_mul_ps(_mm_loadu_ps(buffer + i), drive4);
    const __m128 env4 = _mm_setr_ps(e[0], e[1], e[2], e[3]);
    const __m128 gain = fast_exp2_4(_mm_mul_ps(_mm_sub_ps(fast_log2_4(env4), threshold_log4), slope4));
    _mm_storeu_ps(buffer + i, select4(_mm_cmpgt_ps(env4, threshold4), _mm_mul_ps(x, gain), x));
  }
  for (; i < n; ++i) {
    float x = buffer[i] * drive;
    env = EnvelopeFollower::step_without_hold(env, x * x, attack, release);
    if (env > threshold_) x *= fast_exp2((fast_log2(env) - threshold_log_) * slope_);
    buffer[i] = x;
  }
  follower_.set_envelope(env);
}

// The general form, for a follower still counting a hold down.
void FreqBand::run_dynamics_with_hold(float* buffer, int n) {
  for (int i = 0; i < n; ++i) {
    float x = buffer[i] * drive_;
    const float env = follower_.step(x * x);
    if (env > threshold_) x *= fast_exp2((fast_log2(env) - threshold_log_) * slope_);
    buffer[i] = x;
  }
}

// Linear interpolation to four times the rate, one input sample to one vector
// of four, from the end backwards so that it works in place. The first of the
// four is the previous sample itself (previous + 0 * step could turn -0 into +0).
void FreqBand::upsample(float* buffer, int n) {
  const float last = buffer[n - 1];
  const __m128 fractions = _mm_setr_ps(0.0f, 0.25f, 0.5f, 0.75f);
  const __m128 first_lane = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, 0, 0));
  for (int j = n - 1; j >= 0; --j) {
    const __m128 current = _mm_set1_ps(buffer[j]);
    const __m128 previous = _mm_set1_ps(j > 0 ? buffer[j - 1] : upsampler_memory_);
    const __m128 ramp = _mm_add_ps(previous, _mm_mul_ps(fractions, _mm_sub_ps(current, previous)));
    _mm_storeu_ps(buffer + 4 * j, select4(first_lane, previous, ramp));
  }
  upsampler_memory_ = last;
}
