/*
 * Lv2Plugin runs the PluginCore behind LV2 ports. It maps the URIDs it needs once at construction,
 * and prepare_ports builds the port layout that connect_port and run rely on. Each run reads
 * changed control ports into parameters, passes MIDI atoms to the MIDI manager, hands the output
 * sequence to the MIDI output, and then runs one block. The plug-in's own parameter changes are
 * stored in per-control atomics by host_automate, so another thread can report them. Values the
 * plug-in reported back are recognised as echoes and not applied again.
 */
#include "host/lv2/lv2_plugin.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/dsp_interface.h"
#include "host/gui_interface.h"
#include "host/lv2/lv2_editor.h"
#include "host/lv2/lv2_midi_out.h"
#include "host/lv2/lv2_uris.h"
#include "midi/host_midi_dev_sel_comp.h"
#include "midi/midi_mgr.h"
#include "params/normalized_param_interface.h"

namespace plugcore {

namespace {

const char kMidiInName[] = "LV2 MIDI In";
const char kMidiOutName[] = "LV2 MIDI Out";

LV2_URID map_uri(const LV2_URID_Map& map, const char* uri) { return map.map(map.handle, uri); }

}  // namespace

Lv2Plugin::Lv2Plugin(std::unique_ptr<DspInterface> dsp, std::unique_ptr<GuiInterface> gui,
                     MidiReceiverInterface* midi_receiver, const BankManager& static_bank, const LV2_URID_Map& map,
                     std::string bundle_path)
    : PluginCore(std::move(dsp), std::move(gui), midi_receiver, static_bank),
      midi_event_(map_uri(map, LV2_MIDI__MidiEvent)),
      atom_chunk_(map_uri(map, LV2_ATOM__Chunk)),
      atom_sequence_(map_uri(map, LV2_ATOM__Sequence)),
      atom_int_(map_uri(map, LV2_ATOM__Int)),
      atom_string_(map_uri(map, LV2_ATOM__String)),
      key_bank_(map_uri(map, BRAKMORPH_LV2_STATE_BANK)),
      key_program_(map_uri(map, BRAKMORPH_LV2_STATE_PROGRAM)),
      key_control_map_(map_uri(map, BRAKMORPH_LV2_STATE_CONTROL_MAP)),
      bundle_path_(std::move(bundle_path)) {
  // MIDI ports exist only when the core has a MIDI manager. The raw pointers are taken before the
  // unique_ptrs are moved away.
  if (midi_mgr_ != nullptr) {
    auto output = std::make_unique<Lv2MidiOut>(&midi_mgr_->use_settings(), midi_event_);
    midi_output_ = output.get();
    auto component = std::make_unique<HostMidiDevSelComp>(kMidiInName, kMidiOutName, midi_mgr_.get(), std::move(output));
    host_midi_ = component.get();
    set_host_midi_component(std::move(component));
  }
}

Lv2Plugin::~Lv2Plugin() {
  // An attached UI is closed before the core goes, so its window does not outlive the instance.
  if (Lv2Editor* editor = use_editor()) {
    editor->instance_closing();
  }
}

void Lv2Plugin::prepare_ports() {
  layout_ = std::make_unique<Lv2PortLayout>(*dsp_);
  controls_ = std::vector<Control>(layout_->controls().size());
  audio_inputs_.assign(layout_->audio_inputs().size(), nullptr);
  audio_outputs_.assign(layout_->audio_outputs().size(), nullptr);
  for (size_t c = 0; c < controls_.size(); ++c) {
    const NormalizedParamInterface& param = dsp_->use_param(layout_->controls()[c].param);
    const double low = param.conv_norm_to_value(0.0f);
    const double high = param.conv_norm_to_value(1.0f);
    // min and max keep the range ordered even when norm 1 gives the lower value. For example, ends
    // of 20 and -20 give minimum -20 and maximum 20.
    controls_[c].minimum = std::min(low, high);
    controls_[c].maximum = std::max(low, high);
    for (auto& echo : controls_[c].echoes) {
      // NaN never compares equal, so an empty echo slot matches no port value.
      echo.store(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
    }
  }
}

void Lv2Plugin::connect_port(uint32_t port, void* data) {
  // Ports are ordered as controls, audio inputs, audio outputs, MIDI in, MIDI out, then latency.
  // Any other index is ignored.
  if (port < layout_->first_audio_input()) {
    controls_[port].port = static_cast<const float*>(data);
  } else if (port < layout_->first_audio_output()) {
    audio_inputs_[port - layout_->first_audio_input()] = static_cast<float*>(data);
  } else if (port < layout_->midi_input()) {
    audio_outputs_[port - layout_->first_audio_output()] = static_cast<float*>(data);
  } else if (port == layout_->midi_input()) {
    midi_in_ = static_cast<const LV2_Atom_Sequence*>(data);
  } else if (port == layout_->midi_output()) {
    midi_out_ = static_cast<LV2_Atom_Sequence*>(data);
  } else if (port == layout_->latency()) {
    latency_ = static_cast<float*>(data);
  }
}

void Lv2Plugin::activate() { request_reset(); }

bool Lv2Plugin::is_audio_connected(bool output, int host_pin) const {
  const std::vector<float*>& ports = output ? audio_outputs_ : audio_inputs_;
  // A negative or too-large pin, or a port the host left unconnected, counts as not connected.
  return host_pin >= 0 && static_cast<size_t>(host_pin) < ports.size() && ports[static_cast<size_t>(host_pin)] != nullptr;
}

// ---- Control ports -----------------------------------------------------------

float Lv2Plugin::natural_value(int param, float norm) {
  return static_cast<float>(dsp_->use_param(param).conv_norm_to_value(norm));
}

void Lv2Plugin::host_automate(int index, float norm) {
  // Parameters without a control port, and calls before prepare_ports, are dropped.
  const int c = layout_ != nullptr ? layout_->control_of_param(index) : -1;
  if (c < 0) {
    return;
  }
  Control& control = controls_[static_cast<size_t>(c)];
  control.report_norm.store(norm, std::memory_order_relaxed);
  // The release store pairs with an acquire read of the flag, so the reader also sees the norm
  // stored before it.
  control.report_pending.store(true, std::memory_order_release);
}

bool Lv2Plugin::is_echo(Control& control, float value) const {
  for (const auto& echo : control.echoes) {
    if (echo.load(std::memory_order_acquire) == value) {
      return true;
    }
  }
  return false;
}

void Lv2Plugin::read_controls() {
  // When the flag is raised, this pass records every port value as seen without applying any of
  // them, and clears the flag.
  const bool adopt = adopt_ports_.exchange(false, std::memory_order_acquire);
  for (size_t c = 0; c < controls_.size(); ++c) {
    Control& control = controls_[c];
    if (control.port == nullptr) {
      continue;
    }
    const float value = *control.port;
    // Only changed values are considered; the first read of a port always counts as a change.
    if (control.seen && value == control.last_seen) {
      continue;
    }
    control.last_seen = value;
    control.seen = true;
    // A value the plug-in itself reported, or a NaN or infinite value, is recorded but not
    // applied.
    if (adopt || is_echo(control, value) || !std::isfinite(value)) {
      continue;
    }
    const int param = layout_->controls()[c].param;
    NormalizedParamInterface& target = dsp_->use_param(param);
    // The port value is clamped into the parameter's natural range before conversion. Unchanged
    // norms are not set again.
    const double natural = std::min(std::max(static_cast<double>(value), control.minimum), control.maximum);
    const float norm = target.conv_value_to_norm(natural);
    if (norm != target.get_norm()) {
      set_param_from_host(param, norm);
    }
  }
}

// ---- Audio and MIDI --------------------------------------------------------------

void Lv2Plugin::read_midi_input() {
  // Nothing is read while the host MIDI input is closed.
  if (midi_in_ == nullptr || host_midi_ == nullptr || !host_midi_->use_input().is_open()) {
    return;
  }
  LV2_ATOM_SEQUENCE_FOREACH(midi_in_, event) {
    if (event->body.type != midi_event_ || event->body.size == 0) {
      continue;
    }
    const auto* data = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
    // Only the first three bytes are used; shorter messages are zero-padded and longer ones are
    // cut.
    unsigned char bytes[3] = {data[0], 0, 0};
    for (uint32_t b = 1; b < 3 && b < event->body.size; ++b) {
      bytes[b] = data[b];
    }
    midi_mgr_->receive_host_event(bytes, static_cast<int>(event->time.frames), 0);
  }
}

void Lv2Plugin::run(uint32_t frames) {
  read_controls();
  read_midi_input();
  if (midi_out_ != nullptr) {
    // The host gives the room it has in the size field; the body starts empty.
    const uint32_t capacity = midi_out_->atom.size;
    // Type 0 stays in place when the buffer cannot even hold a sequence header, so the host finds
    // no sequence.
    midi_out_->atom.type = 0;
    if (capacity >= sizeof(LV2_Atom_Sequence_Body)) {
      lv2_atom_sequence_clear(midi_out_);
      midi_out_->atom.type = atom_sequence_;
      midi_out_->body.unit = 0;
      midi_out_->body.pad = 0;
    }
    if (midi_output_ != nullptr) {
      // The output only holds the sequence while run_block runs; afterwards it is taken back, so
      // nothing writes to it outside run.
      midi_output_->set_sequence(capacity >= sizeof(LV2_Atom_Sequence_Body) ? midi_out_ : nullptr, capacity);
    }
  }
  float* inputs[2] = {nullptr, nullptr};
  float* outputs[2] = {nullptr, nullptr};
  // Only the first two channels are passed; missing ones stay null.
  for (size_t i = 0; i < 2 && i < audio_inputs_.size(); ++i) inputs[i] = audio_inputs_[i];
  for (size_t i = 0; i < 2 && i < audio_outputs_.size(); ++i) outputs[i] = audio_outputs_[i];
  run_block(inputs, outputs, static_cast<int32_t>(frames), false);
  if (midi_output_ != nullptr) {
    midi_output_->set_sequence(nullptr, 0);
  }
  if (latency_ != nullptr) {
    *latency_ = 0.0f;
  }
}

}  // namespace plugcore
