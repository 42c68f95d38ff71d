#pragma once

// A section's recursion coefficients, copied into locals while a loop runs.
struct BiquadCoefs {
  float b0, b1, b2, a1, a2;
};

// A section's histories while a loop runs: the newer and older input and output.
struct BiquadState {
  float x1, x2, y1, y2;
  // One sample of the recursion.
  float step(const BiquadCoefs& c, float x) {
    return shift(x, c.b0 * x + c.b1 * x1 + c.b2 * x2 - (c.a1 * y1 + c.a2 * y2));
  }
  // The same with the offset added to b0 * x (adding a zero offset would not
  // be the same: it turns a -0 product into +0).
  float step_offset(const BiquadCoefs& c, float x, float offset) {
    return shift(x, c.b0 * x + offset + c.b1 * x1 + c.b2 * x2 - (c.a1 * y1 + c.a2 * y2));
  }
  float shift(float x, float y) {
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Second-order section designed from an analog prototype (s normalised to the
// section frequency) by the bilinear transform with prewarping.
class BiquadSection {
 public:
  // What process_offset adds to every other sample.
  static constexpr float kDenormalOffset = 1e-20f;

  BiquadSection() = default;
  virtual ~BiquadSection() = default;

  // Numerator n0 + n1*s + n2*s^2 over denominator d0 + d1*s + d2*s^2.
  void set_prototype(float n0, float n1, float n2, float d0, float d1, float d2);
  void set_sample_rate(float rate) { sample_rate_ = rate; }
  void set_frequency(float freq) { frequency_ = freq; }
  float get_sample_rate() const { return sample_rate_; }
  float get_frequency() const { return frequency_; }

  void compute_coefs();

  // Both allow in == out.
  void process(const float* in, float* out, int count);
  // As process, with a tiny offset on every other sample so that the
  // recursion never decays into denormals on silence.
  void process_offset(const float* in, float* out, int count);
  void reset();
  // Every history value at most floor in size.
  bool is_quiet(float floor) const;

  // The histories as a loop keeps them, and their return after count samples
  // (which flips the ring index count times).
  BiquadState load_state() const;
  void store_state(const BiquadState& s, int count);
  BiquadCoefs coefs() const { return BiquadCoefs{b0_, b1_, b2_, a1_, a2_}; }
  // 0 when the next sample of process_offset gets the offset.
  int get_ring() const { return ring_; }

  float b0() const { return b0_; }
  float b1() const { return b1_; }
  float b2() const { return b2_; }
  float a0() const { return a0_; }
  float a1() const { return a1_; }
  float a2() const { return a2_; }
  float n0() const { return n0_; }
  float n1() const { return n1_; }
  float n2() const { return n2_; }
  float d0() const { return d0_; }
  float d1() const { return d1_; }
  float d2() const { return d2_; }

 protected:
  float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a0_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f;
  float x_[2] = {0.0f, 0.0f};
  float y_[2] = {0.0f, 0.0f};
  int ring_ = 0;  // which history slot holds the newer value
  float n0_ = 1.0f, n1_ = 2.0f, n2_ = 1.0f, d0_ = 1.0f, d1_ = 2.0f, d2_ = 1.0f;
  float sample_rate_ = 44100.0f;
  float frequency_ = 1000.0f;
};

// Second-order section whose prototype follows from a filter type.
class TypedBiquadSection : public BiquadSection {
 public:
  enum Type { kLowPass = 0, kHighPass = 1, kPeaking = 2, kBandPass = 3 };

  TypedBiquadSection();

  void set_type(int type) { type_ = type; }
  // Quality factor for low- and high-pass, gain for peaking and band-pass.
  void set_p(float p) { p_ = p; }
  // Quality factor for peaking and band-pass.
  void set_q(float q) { q_ = q; }
  int get_type() const { return type_; }
  float get_p() const { return p_; }
  float get_q() const { return q_; }

  // Writes the prototype of the current type; compute_coefs must follow.
  void set_type_coefs();

 private:
  int type_ = kPeaking;
  float p_ = 1.0f;
  float q_ = 1.0f;
};
