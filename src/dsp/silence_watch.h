#pragma once

#include <initializer_list>

// Decides when the engine may stop processing silent input. The input must be
// exact zeros and the output below -150 dBFS for a whole window; with the
// feedback loop running, for two windows, the second's peak no higher than the
// first's, so that a loop which builds up from the denormal offsets is never
// cut. The engine then also checks every state of its own (filters,
// followers, delay line) against the same floor before it goes quiet.
class SilenceWatch {
 public:
  static constexpr float kFloor = 3.16227766e-8f;  // -150 dBFS

  // The window, in frames (set with the sample rate); starts over.
  void set_window(int frames);
  void restart();
  // After each chunk: whether the chunk's input was silent, and its output.
  // True when this chunk completed a window.
  bool observe(bool input_silent, const float* output, int n);
  // Enough quiet windows have passed (two for a loop, not growing).
  bool is_ready(bool loop) const;

  // Exact zeros (either sign) throughout.
  static bool is_silent(const float* x, int n) { return first_sound(x, n) == n; }
  // The index of the first sample that is not a zero, or n.
  static int first_sound(const float* x, int n);
  // Every |x| at most floor (NaN is not), and the largest |x| in peak.
  static bool is_below(const float* x, int n, float floor, float& peak);
  // Every |value| at most floor (NaN is not).
  static bool are_below(std::initializer_list<float> values, float floor) {
    for (float v : values) {
      if (!(v <= floor && -v <= floor)) return false;
    }
    return true;
  }

 private:
  int window_ = 4096;
  int quiet_frames_ = 0;
  int windows_ = 0;
  float window_peak_ = 0.0f;
  float previous_peak_ = 0.0f;
  bool growing_ = false;
};
