/*
 * Adapts the VST 2 host protocol to the shared plug-in core. The constructor sizes the host-side
 * base from the static bank and the engine, then sets pin counts and capability flags from engine
 * properties, and registers a host MIDI component when a MIDI manager exists. Host calls then pass
 * through thin overrides. Audio blocks go to run_block, MIDI events are copied into the MIDI
 * manager, and two vendor-specific dispatcher requests are answered before the base dispatcher.
 * suspend and resume both drop the chunk buffer and request an engine reset; resume also
 * recomputes which priorities the host may automate.
 */
#include "host/vst2_plugin.h"

#include <cctype>
#include <cmath>
#include <map>

#include "host/dsp_interface.h"
#include "host/gui_interface.h"
#include "host/zoom_vendor_call.h"
#include "midi/midi_mgr.h"
#include "midi/vst2_midi_dev_sel_comp.h"
#include "params/normalized_param_interface.h"

namespace plugcore {

namespace {

// Compares byte by byte after tolower and is true only when both strings end together, so
// "Instrument" matches "instrument" but "instruments" does not; the unsigned char cast keeps
// negative chars out of tolower.
bool equal_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

// The host-side base takes its program count from the static bank and its parameter count from the
// engine.
Vst2Plugin::Vst2Plugin(Vst2HostCallback host, std::unique_ptr<DspInterface> dsp, std::unique_ptr<GuiInterface> gui,
                       MidiReceiverInterface* midi_receiver, const BankManager& static_bank, int32_t unique_id)
    : AudioEffectX(host, static_bank.get_nbr_programs(), dsp->get_nbr_param()),
      PluginCore(std::move(dsp), std::move(gui), midi_receiver, static_bank) {
  setNumInputs(get_nbr_inputs());
  setNumOutputs(get_nbr_outputs());
  // Replacing processing is always advertised; mono only when the engine's can_mono property is
  // non-zero.
  set_flag(effFlagsCanReplacing, true);
  if (dsp_->get_property_num("can_mono") != 0.0) {
    set_flag(effFlagsCanMono, true);
  }
  if (midi_mgr_ != nullptr) {
    // The component is handed over through set_host_midi_component, and host_midi_ keeps a plain
    // pointer to it for processEvents; it is set whenever midi_mgr_ is non-null.
    auto component = std::make_unique<Vst2MidiDevSelComp>(midi_mgr_.get());
    component->set_plugin(this);
    host_midi_ = component.get();
    set_host_midi_component(std::move(component));
  }
  // A plugin_category of "instrument", in any case, raises the synth flag.
  if (equal_ignoring_case(dsp_->get_property_str("plugin_category"), "instrument")) {
    set_flag(effFlagsIsSynth, true);
  }
  setUniqueID(unique_id);
}

Vst2Plugin::~Vst2Plugin() = default;

void Vst2Plugin::host_automate(int index, float norm) { call_host(audioMasterAutomate, index, 0, nullptr, norm); }

void Vst2Plugin::host_update_display() { updateDisplay(); }

// ---- Sample rate, suspend, resume ----------------------------------------------

void Vst2Plugin::setSampleRate(float rate) {
  // The !(rate > 0) form is also true for NaN, so zero, negative, NaN and infinite rates return
  // here and both the base and the engine keep their previous rate.
  if (!(rate > 0.0f) || !std::isfinite(rate)) {
    return;
  }
  AudioEffectX::setSampleRate(rate);
  set_sample_rate(rate);
}

// The combined call retunes the engine exactly as the rate alone does.
bool Vst2Plugin::setBlockSizeAndSampleRate(int32_t block_size, float sample_rate) {
  // The result is true even when setSampleRate rejects the rate.
  setBlockSize(block_size);
  setSampleRate(sample_rate);
  return true;
}

void Vst2Plugin::suspend() {
  // The serialized chunk is dropped, and its memory released where shrink_to_fit honours it, so
  // the next getChunk serializes afresh.
  chunk_buffer_.clear();
  chunk_buffer_.shrink_to_fit();
  request_reset();
}

void Vst2Plugin::resume() {
  chunk_buffer_.clear();
  chunk_buffer_.shrink_to_fit();
  recompute_automation_threshold();
  request_reset();
  // Events are requested only when a MIDI receiver exists.
  if (midi_receiver_ != nullptr) {
    wantEvents(1);
  }
}

// Counts parameters per priority and walks priorities in ascending map order, keeping the highest
// priority whose running total still fits in n. Example: counts {0:3, 1:4, 2:5} with n = 8 give
// totals 3 and 7, then 12 > 8 breaks, so the threshold is 1. If even the lowest priority's count
// exceeds n, or n <= 0, the previous threshold stays.
void Vst2Plugin::recompute_automation_threshold() {
  const int32_t n = getNumAutomatableParameters();
  if (n <= 0) {
    return;
  }
  std::map<int, int> count_by_priority;
  for (int i = 0; i < get_nbr_params(); ++i) {
    ++count_by_priority[dsp_->use_param(i).get_priority()];
  }
  int total = 0;
  for (const auto& entry : count_by_priority) {
    total += entry.second;
    if (total > n) {
      break;
    }
    automation_threshold_ = entry.first;
  }
}

// ---- Audio and MIDI ------------------------------------------------------------

void Vst2Plugin::process(float** inputs, float** outputs, int32_t frames) { run_block(inputs, outputs, frames, true); }

void Vst2Plugin::processReplacing(float** inputs, float** outputs, int32_t frames) {
  // The false flag asks run_block to overwrite the outputs, where process passes true.
  run_block(inputs, outputs, frames, false);
}

int32_t Vst2Plugin::processEvents(VstEvents* events) {
  // Always answers 1. Events are dropped when there is no manager, no list, or the host input is
  // not open; host_midi_ is dereferenced only after midi_mgr_ passed the null test.
  if (midi_mgr_ == nullptr || events == nullptr || !host_midi_->use_input().is_open()) {
    return 1;
  }
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = events->events[i];
    if (event == nullptr || event->type != kVstMidiType) {
      continue;
    }
    // The cast is valid because the type was checked as kVstMidiType; only the first three data
    // bytes go on, with the event's deltaFrames and detune.
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    const unsigned char bytes[3] = {static_cast<unsigned char>(midi->midiData[0]),
                                    static_cast<unsigned char>(midi->midiData[1]),
                                    static_cast<unsigned char>(midi->midiData[2])};
    midi_mgr_->receive_host_event(bytes, midi->deltaFrames, midi->detune);
  }
  return 1;
}

// Settings load and save read ptr as a C path and map the setting manager's status 0 to 1 for the
// host. Zoom rounds opt to a whole percent (149.6 gives 150, non-finite gives 0) and answers 1
// only when a GUI exists and accepts it. Anything else goes to the base dispatcher.
intptr_t Vst2Plugin::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  if (opcode == effVendorSpecific && index == kSettingsVendorIndex && ptr != nullptr &&
      (value == kSettingsLoadValue || value == kSettingsSaveValue)) {
    const std::string path = static_cast<const char*>(ptr);
    return (value == kSettingsLoadValue ? load_setting_file(path) : save_setting_file(path)) == 0 ? 1 : 0;
  }
  // Unlike the settings branch, this branch does not use ptr.
  if (opcode == effVendorSpecific && index == kSettingsVendorIndex && value == kZoomVendorValue) {
    const int percent = std::isfinite(opt) ? static_cast<int>(std::lround(opt)) : 0;
    return gui_ != nullptr && gui_->set_zoom(percent) ? 1 : 0;
  }
  return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

// ---- Parameters and programs -------------------------------------------------------

void Vst2Plugin::setParameter(int32_t index, float value) { set_param_from_host(index, value); }

// Returns the normalized value held by the core for that index.
float Vst2Plugin::getParameter(int32_t index) { return get_param(index); }

// The true flag makes the program being left store its current parameter values before the new one
// is applied.
void Vst2Plugin::setProgram(int32_t program) { select_program(program, true); }

// *data is written only when size > 0. The pointer refers to chunk_buffer_, so it stays usable
// only until the next getChunk, suspend or resume.
int32_t Vst2Plugin::getChunk(void** data, bool is_preset) {
  const int32_t size = get_chunk(chunk_buffer_, is_preset);
  if (size > 0) {
    *data = chunk_buffer_.data();
  }
  return size;
}

int32_t Vst2Plugin::setChunk(void* data, int32_t size, bool is_preset) {
  // Maps the core's boolean result to the host's 1 or 0.
  return set_chunk(data, size, is_preset) ? 1 : 0;
}

}  // namespace plugcore
