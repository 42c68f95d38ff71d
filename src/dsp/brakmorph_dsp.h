/*
 * Declares the effect engine that the host, the editor and the parameters talk to. Parameter
 * notifications only raise atomic flags, and each process call works through them in order: it
 * honours a pending reset first, then applies flagged changes through update_params, then
 * processes the block in chunks of at most kChunk samples, or fewer when the feedback line caps
 * the chunk. Flags shared with other threads are relaxed atomics, while asleep_, oversampling_on_
 * and the filter states are plain members updated inside process_block. A non-finite sample makes
 * the next block start from reset states. After long enough silence the engine resets and sleeps,
 * writing zeros until input sounds or a setting changes.
 */
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "config/system_lock.h"
#include "dsp/band_splitter.h"
#include "dsp/feedback_line.h"
#include "dsp/first_order_section.h"
#include "dsp/freq_band.h"
#include "dsp/half_band_decimator.h"
#include "dsp/silence_watch.h"
#include "dsp/tone_filter.h"
#include "host/dsp_interface.h"
#include "midi/midi_receiver_interface.h"
#include "params/notifier.h"
#include "params/plugin_internal.h"

// The effect engine: mono mix, feedback, band split, per-band dynamics and
// distortion, sum, decimation, DC blocker, tone filter, one or two outputs.
class BrakmorphDsp : public plugcore::DspInterface,
                     public plugcore::NotifiedInterface,
                     public plugcore::NotifierInterface,
                     public plugcore::PluginInternal,
                     public plugcore::MidiReceiverInterface {
 public:
  // Fixed capacity of bands. The splitter may report fewer, and process_bands neither processes
  // nor zeroes the bands past its count.
  static constexpr int kNbrBands = 4;
  static constexpr int kNbrParams = 40;
  // The longest chunk one pass of the block loop handles. With 1000 frames and no feedback cap,
  // the loop runs 256, 256, 256 and 232. With oversampling the bands work on four times as many
  // samples, which is why each band buffer holds kChunk * 4.
  static constexpr int kChunk = 256;

  BrakmorphDsp();
  ~BrakmorphDsp() override;

  // DspInterface.
  void init() override;
  void set_default_state() override;
  void close() override {}
  plugcore::HostDspInterface* get_host_dsp() override { return host_dsp_; }
  void set_host_dsp(plugcore::HostDspInterface* host_dsp) override;
  plugcore::GuiInterface* get_gui() override { return gui_; }
  void set_gui(plugcore::GuiInterface* gui) override { gui_ = gui; }
  int get_nbr_input_groups() override { return static_cast<int>(input_groups_.size()); }
  const plugcore::PinGroup& use_input_group(int index) override { return input_groups_[index]; }
  int get_nbr_output_groups() override { return static_cast<int>(output_groups_.size()); }
  const plugcore::PinGroup& use_output_group(int index) override { return output_groups_[index]; }
  int get_min_sample_rate() override { return 8000; }
  int get_max_sample_rate() override { return 384000; }
  void set_sample_rate(float rate) override;
  void unnamed_after_sample_rate(int value) override {}
  int get_nbr_param() override { return kNbrParams; }
  plugcore::NormalizedParamInterface& use_param(int index) override { return use_registered_param(index); }
  void set_program_name(const std::string& name) override;
  std::string get_program_name() override;
  void set_extra_control(int index, float norm) override {}
  double get_property_num(const char* key) override;
  std::string get_property_str(const char* key) override;
  // Only raises the flag. The reset itself runs at the start of the next process call, so it never
  // lands in the middle of a block. The engine also calls this itself after a non-finite sample.
  void request_reset() override { reset_requested_.store(true, std::memory_order_relaxed); }
  void set_tempo(float bpm) override {}
  void unnamed_after_tempo() override {}
  void load_program(const plugcore::ProgramSlot& program) override;
  void store_program(plugcore::ProgramSlot& program) override;
  int process_replacing(float** outputs, float** inputs, int frames, int flag) override;
  int process_adding(float** outputs, float** inputs, int frames, int flag) override;

  // NotifiedInterface: parameters only raise flags; the work happens at block start.
  void notify(plugcore::NotifierInterface* notifier) override;

  // Called by the bands after their solo switches may have changed.
  void recompute_band_enabled();

  // Editor side: meters and clip lamp.
  void set_metering(bool on) { metering_on_.store(on, std::memory_order_relaxed); }
  void set_clip_detection(bool on);
  bool read_clip();
  float get_band_level(int band) const;

  // Views for tests.
  int get_band_count() const { return splitter_.get_band_count(); }
  bool is_band_enabled(int band) const { return band_enabled_[band].load(std::memory_order_relaxed); }
  const FreqBand& get_band(int band) const { return bands_[band]; }
  const FeedbackLine& get_feedback_line() const { return feedback_; }
  bool is_tone_active() const { return tone_.is_active(); }
  bool is_asleep() const { return asleep_; }

 private:
  int process_block(float** outputs, float** inputs, int frames, bool adding);
  void update_params();
  void reset();
  void reset_signal_states();
  bool has_pending_changes() const;
  // Index of the first non-silent sample, or frames if there is none. The second input is scanned
  // only up to where the first one sounded, so the result is the earlier of the two.
  int first_sound(float** inputs, int frames, bool second_input) const;
  bool inputs_silent(float** inputs, int pos, int n, bool second_input) const;
  // True when the feedback line, the crossovers, the DC blocker, the tone filter and every band
  // are below floor. The decimators are checked only while oversampling is on.
  bool states_quiet(float floor) const;
  // In adding mode nothing is written, since adding zeros changes nothing. A pending clip-lamp
  // reset is still honoured.
  void write_silence(float** outputs, int frames, bool second_output, bool adding);
  void process_bands(float* const buffers[kNbrBands], int n, bool metering);
  void write_output(float** outputs, int pos, int n, bool second_output, bool adding);
  void detect_clip(int n);

  sys::Lock program_name_lock_;  // the host's and the editor's threads name programs
  std::string program_name_;
  plugcore::HostDspInterface* host_dsp_ = nullptr;
  plugcore::GuiInterface* gui_ = nullptr;
  FeedbackLine feedback_;
  std::array<FreqBand, kNbrBands> bands_;
  alignas(16) float mono_input_[kChunk];
  // Row 0 also receives the band sum, the decimated signal and the final left output. Row 1 is
  // reused for the delayed right channel when the stereo boost is on.
  alignas(16) float band_buffers_[kNbrBands][kChunk * 4];
  alignas(16) float feedback_mixed_[kChunk];
  // Set by notify. When it is found at block start it triggers update_params, which clears it
  // before reading any value, so a change that arrives during the update is not lost.
  std::atomic<bool> params_changed_{false};
  std::atomic<bool> reset_requested_{false};
  // These three start true, so the first update_params recomputes the splitter, the tone filter
  // and the master volume even before any parameter has changed.
  std::atomic<bool> split_changed_{true};
  std::atomic<bool> tone_changed_{true};
  std::atomic<bool> master_volume_changed_{true};
  std::atomic<bool> metering_on_{false};
  std::atomic<bool> clip_detection_on_{false};
  std::atomic<bool> clip_flag_{false};
  // While set, every chunk and every sleeping block clears clip_flag_, so the lamp cannot latch;
  // reset() clears both.
  std::atomic<bool> clip_reset_requested_{false};
  float sample_rate_ = 44100.0f;
  FirstOrderSection dc_blocker_;
  BandSplitter splitter_;
  HalfBandDecimator decimator_1_;
  HalfBandDecimator decimator_2_;
  ToneFilter tone_;
  SilenceWatch silence_;
  bool asleep_ = false;  // silent input after every tail ended: blocks only write zeros
  // Changes only in update_params, which passes a new setting to every band when it differs. The
  // decimators run only while it is on.
  bool oversampling_on_ = false;
  bool stereo_boost_on_ = false;
  // The parameter value, handed to the feedback line as seconds; the line rounds it to whole
  // samples.
  float stereo_delay_ = 0.0f;
  // Read by the editor's meters while blocks run.
  std::array<std::atomic<bool>, kNbrBands> band_enabled_{{true, true, true, true}};
  plugcore::NormalizedParamInterface* oversampling_param_ = nullptr;
  plugcore::NormalizedParamInterface* stereo_boost_param_ = nullptr;
  plugcore::NormalizedParamInterface* tone_freq_param_ = nullptr;
  plugcore::NormalizedParamInterface* tone_shape_param_ = nullptr;
  plugcore::NormalizedParamInterface* stereo_phase_param_ = nullptr;
  plugcore::NormalizedParamInterface* master_vol_param_ = nullptr;
  plugcore::NormalizedParamInterface* reserved_param_ = nullptr;
  // The three split points, read and passed together to splitter_.recompute whenever
  // split_changed_ is set.
  std::array<plugcore::NormalizedParamInterface*, 3> split_params_{};
};
