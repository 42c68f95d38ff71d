#pragma once

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/lv2/lv2_port_layout.h"
#include "host/plugin_core.h"

namespace plugcore {

class HostMidiDevSelComp;
class Lv2Editor;
class Lv2MidiOut;

// The LV2 face of one instance. Control ports carry natural values; a port
// the host changed is written through the core's arbitration as host
// automation. Changes the plug-in makes itself (editor, presets) are
// reported back to the host's ports by the UI, and their echo is recognised
// so it does not write them a second time.
class Lv2Plugin : public PluginCore {
 public:
  Lv2Plugin(std::unique_ptr<DspInterface> dsp, std::unique_ptr<GuiInterface> gui, MidiReceiverInterface* midi_receiver,
            const BankManager& static_bank, const LV2_URID_Map& map, std::string bundle_path);
  ~Lv2Plugin() override;

  // Once the engine has registered its parameters (after the start-up steps).
  void prepare_ports();
  const Lv2PortLayout& layout() const { return *layout_; }

  // Instantiation and audio threads, as LV2 defines them.
  void connect_port(uint32_t port, void* data);
  void activate();
  void run(uint32_t frames);
  bool is_audio_connected(bool output, int host_pin) const;

  LV2_State_Status save_state(LV2_State_Store_Function store, LV2_State_Handle handle);
  LV2_State_Status restore_state(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  // The editor bridge of the UI attaches itself while it exists (UI thread).
  void attach_editor(Lv2Editor* editor) { editor_.store(editor, std::memory_order_release); }
  Lv2Editor* use_editor() const { return editor_.load(std::memory_order_acquire); }
  // UI thread: hands each change the host has not seen yet to write(port,
  // natural value) and remembers it as an echo to expect.
  template <class Write>
  void report_changes(Write write);
  // The host's tempo, taken over by the editor bridge at its next idle; 0 when none is pending.
  double take_tempo() { return pending_tempo_.exchange(0.0, std::memory_order_relaxed); }

  void set_tempo(double bpm) override { pending_tempo_.store(bpm, std::memory_order_relaxed); }
  std::string get_base_directory() override { return bundle_path_; }

 protected:
  void host_automate(int index, float norm) override;
  void host_update_display() override {}

 private:
  static constexpr int kEchoes = 4;  // reports the host may still deliver

  struct Control {
    const float* port = nullptr;
    double minimum = 0.0;
    double maximum = 1.0;
    float last_seen = 0.0f;  // audio thread
    bool seen = false;       // audio thread
    std::atomic<bool> report_pending{false};
    std::atomic<float> report_norm{0.0f};
    std::array<std::atomic<float>, kEchoes> echoes{};
    std::atomic<uint32_t> next_echo{0};
  };

  void read_controls();
  bool is_echo(Control& control, float value) const;
  void read_midi_input();
  float natural_value(int param, float norm);

  std::unique_ptr<Lv2PortLayout> layout_;
  std::vector<Control> controls_;
  std::vector<float*> audio_inputs_;
  std::vector<float*> audio_outputs_;
  const LV2_Atom_Sequence* midi_in_ = nullptr;
  LV2_Atom_Sequence* midi_out_ = nullptr;
  float* latency_ = nullptr;
  HostMidiDevSelComp* host_midi_ = nullptr;  // owned by the core
  Lv2MidiOut* midi_output_ = nullptr;        // owned by host_midi_
  LV2_URID midi_event_;
  LV2_URID atom_chunk_;
  LV2_URID atom_sequence_;
  LV2_URID atom_int_;
  LV2_URID atom_string_;
  LV2_URID key_bank_;
  LV2_URID key_program_;
  LV2_URID key_control_map_;
  // A restored state decides the values: the port values that come with it
  // are taken as the host's view at the next block, not written.
  std::atomic<bool> adopt_ports_{false};
  std::atomic<Lv2Editor*> editor_{nullptr};
  std::atomic<double> pending_tempo_{0.0};
  std::string bundle_path_;
};

template <class Write>
void Lv2Plugin::report_changes(Write write) {
  for (size_t c = 0; c < controls_.size(); ++c) {
    Control& control = controls_[c];
    if (!control.report_pending.exchange(false, std::memory_order_acquire)) {
      continue;
    }
    const float value = natural_value(layout_->controls()[c].param, control.report_norm.load(std::memory_order_relaxed));
    const uint32_t slot = control.next_echo.fetch_add(1, std::memory_order_relaxed) % kEchoes;
    control.echoes[slot].store(value, std::memory_order_release);
    write(static_cast<uint32_t>(c), value);
  }
}

}  // namespace plugcore
