/*
 * Tracks a power signal one sample at a time. A rise moves the envelope towards the input by the
 * attack coefficient and restarts a hold countdown; a fall is ignored until the countdown ends,
 * and after that the envelope moves by the release coefficient. step_without_hold and set_envelope
 * allow the same step to run outside the object when no hold is in effect.
 */
#pragma once

// Per-sample attack/hold/release follower of a power signal.
class EnvelopeFollower {
 public:
  EnvelopeFollower();

  void set_sample_rate(float rate);
  void set_attack(float seconds);
  void set_hold(float seconds);
  void set_release(float seconds);

  float step(float power) {
    const float e = power - envelope_;
    if (e > 0.0f) {
      envelope_ += e * attack_coef_;
      hold_counter_ = hold_length_;
    } else if (hold_counter_ > 0) {
      --hold_counter_;
    } else {
      envelope_ += e * release_coef_;
    }
    return envelope_;
  }

  // Only then does step_without_hold match step, since the hold counter stays 0.
  bool has_no_hold() const { return hold_length_ == 0 && hold_counter_ == 0; }
  // Computes both candidates and then selects one. For envelope 0.2, power 1 and attack_coef 0.5,
  // the result is 0.6.
  static float step_without_hold(float envelope, float power, float attack_coef, float release_coef) {
    const float e = power - envelope;
    const float rising = envelope + e * attack_coef;
    const float falling = envelope + e * release_coef;
    return e > 0.0f ? rising : falling;
  }
  void set_envelope(float envelope) { envelope_ = envelope; }

  float get_envelope() const { return envelope_; }
  // Keeps the follower consistent when the signal feeding it is rescaled.
  void scale_envelope(float factor) { envelope_ *= factor; }
  void reset();

  float get_attack_coef() const { return attack_coef_; }
  float get_release_coef() const { return release_coef_; }
  int get_hold_length() const { return hold_length_; }

 private:
  void compute_coefs();

  float sample_rate_ = 44100.0f;
  float attack_ = 0.005f;
  float hold_ = 0.02f;
  float release_ = 0.25f;
  float envelope_ = 0.0f;
  float attack_coef_ = 1.0f;
  float release_coef_ = 1.0f;
  int hold_length_ = 0;
  int hold_counter_ = 0;
};
