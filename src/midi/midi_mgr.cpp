/*
 * Maps controller keys to parameters or extra controls. It learns new bindings on the decoding
 * thread while the editor has set an auto-bind target. Outgoing messages are forwarded to the
 * current output device, with 0 returned while none is set. It also saves and loads the "midi"
 * section, which holds the control map and the dispatcher's device selection. Devices are read
 * only inside MidiDeviceSlot::Use scopes.
 */
#include "midi/midi_mgr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "config/conf_key.h"
#include "host/dsp_interface.h"
#include "midi/midi_controller_key.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "params/normalized_param_interface.h"
#include "params/plugin_cmd_interface.h"

namespace plugcore {

namespace {

// Entry names are "id_" plus the index. Values are a prefix plus the controller, RPN or NRPN
// number.
const char kIdPrefix[] = "id_";
const char kCcPrefix[] = "cc_";
const char kRpnPrefix[] = "rpn_";
const char kNrpnPrefix[] = "nrpn_";

// The decimal number that follows prefix, or -1; at most 9 digits, so a
// hostile entry cannot overflow.
int parse_prefixed(const std::string& text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  // Example: "cc_7" gives 7, while "cc_", "cc_x7" and a 10-digit number give -1. Nine digits stay
  // below the int limit.
  if (text.compare(0, length, prefix) != 0 || text.size() == length || text.size() > length + 9) {
    return -1;
  }
  int number = 0;
  for (size_t i = length; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return -1;
    }
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

// CC keys carry the controller number as their kind, so make_midi_key(7, 0) prints "cc_7".
std::string key_text(int32_t key) {
  char text[32];
  const int kind = midi_key_kind(key);
  if (kind == kMidiKindNrpn) {
    std::snprintf(text, sizeof(text), "%s%d", kNrpnPrefix, midi_key_number(key));
  } else if (kind == kMidiKindRpn) {
    std::snprintf(text, sizeof(text), "%s%d", kRpnPrefix, midi_key_number(key));
  } else {
    std::snprintf(text, sizeof(text), "%s%d", kCcPrefix, kind);
  }
  return text;
}

// The key an entry's text names, or -1.
int32_t parse_key_text(const std::string& text) {
  int number = parse_prefixed(text, kCcPrefix);
  if (number >= 0) {
    // Numbers outside the 7-bit or 14-bit range are rejected here, before any map sees them.
    return number < 128 ? make_midi_key(number, 0) : -1;
  }
  number = parse_prefixed(text, kRpnPrefix);
  if (number >= 0) {
    return number < 16384 ? make_midi_key(kMidiKindRpn, number) : -1;
  }
  number = parse_prefixed(text, kNrpnPrefix);
  if (number >= 0) {
    return number < 16384 ? make_midi_key(kMidiKindNrpn, number) : -1;
  }
  return -1;
}

}  // namespace

void MidiMgr::init(MidiReceiverInterface* engine_receiver, DspInterface* dsp, MidiDevSelDispatcher* dispatcher,
                   PluginCmdInterface* cmd) {
  engine_receiver_ = engine_receiver;
  dsp_ = dsp;
  dispatcher_ = dispatcher;
  cmd_ = cmd;
  nbr_params_ = dsp_ != nullptr ? dsp_->get_nbr_param() : 0;
}

void MidiMgr::load_settings(const std::string& plugin_name) { settings_.load(plugin_name); }

void MidiMgr::set_nbr_extra_controls(int count) {
  const int room = MidiControlMap::kMaxIndex - nbr_params_;
  // Extra controls take the indices after the parameters: with 200 parameters, a count of 100 is
  // cut to 56.
  nbr_extra_ = count < 0 ? 0 : (count > room ? room : count);
}

void MidiMgr::reset_map() {
  map_.clear();
  for (int i = 0; i < nbr_params_ && i < MidiControlMap::kMaxIndex; ++i) {
    // Default addressing: parameter i answers NRPN i.
    map_.bind(i, make_midi_key(kMidiKindNrpn, i));
  }
}

int MidiMgr::bind(int index, int kind, int number) {
  if (!valid_index(index) || kind < 0 || kind > 127 || number < 0 || number > 16383) {
    return -1;
  }
  // A plain controller kind needs number 0; map_.bind rejects, for example, kind 7 with number 3.
  return map_.bind(index, make_midi_key(kind, number)) ? 0 : -1;
}

int MidiMgr::unbind(int index) {
  map_.unbind(index);
  return 0;
}

bool MidiMgr::get_last_binding(int& index, int32_t& key) const {
  // The acquire load pairs with the release store in map_controller, so the key read next is at
  // least as new as the index.
  index = last_binding_index_.load(std::memory_order_acquire);
  key = last_binding_key_.load(std::memory_order_relaxed);
  return index >= 0;
}

bool MidiMgr::map_controller(int32_t key, int value, int& index, float& norm) {
  const int target = autobind_target_.load(std::memory_order_relaxed);
  // NRPN numbers keep their fixed addressing: they are never learned.
  if (target >= 0 && midi_key_kind(key) != kMidiKindNrpn && valid_index(target) && map_.bind(target, key)) {
    last_binding_key_.store(key, std::memory_order_relaxed);
    last_binding_index_.store(target, std::memory_order_release);
    if (settings_.get_autobind_mode() == 0) {
      int expected = target;
      // Clears the target only if the editor has not moved it in the meantime.
      autobind_target_.compare_exchange_strong(expected, -1, std::memory_order_relaxed);
    }
  }
  index = map_.find(key);
  if (index < 0) {
    return false;
  }
  // Example: CC value 64 arrives as 8192, giving about 0.50003.
  norm = static_cast<float>(value / 16383.0);
  return true;
}

void MidiMgr::controller_step(int32_t key, int value) {
  int index = -1;
  float norm = 0.0f;
  if (!map_controller(key, value, index, norm)) {
    return;
  }
  // Extra controls receive their full map index, not an offset past the parameters.
  if (index < nbr_params_) {
    if (cmd_ != nullptr) {
      cmd_->set_param(index, norm, kControllerPriority);
    }
  } else if (dsp_ != nullptr) {
    dsp_->set_extra_control(index, norm);
  }
}

int MidiMgr::send_feedback(int channel, int index, float norm) {
  const int32_t key = map_.key_of(index);
  if (key < 0) {
    // -2 marks an index with no key, and -1 marks a send that failed.
    return -2;
  }
  const double clamped = norm < 0.0f ? 0.0 : (norm > 1.0f ? 1.0 : static_cast<double>(norm));
  // Example: 0.5 gives floor(8191.5 + 0.5) = 8192, sent as CC high 64 and low 0.
  const int value = static_cast<int>(std::floor(clamped * 16383.0 + 0.5));
  const int kind = midi_key_kind(key);
  bool ok = true;
  if (kind == kMidiKindNrpn) {
    ok = nrpn(channel, midi_key_number(key), value) != 0;
  } else if (kind == kMidiKindRpn) {
    ok = rpn(channel, midi_key_number(key), value) != 0;
  } else {
    // Status 11 is control change; only the high 7 bits go to the controller itself.
    ok = channel_message(channel, 11, kind, value >> 7) != 0;
    if (kind < 32) {
      // Controllers below 32 also send their low 7 bits on the controller 32 higher. The send is
      // the left operand, so it still runs after an earlier failure.
      ok = channel_message(channel, 11, kind + 32, value & 127) != 0 && ok;
    }
  }
  return ok ? 0 : -1;
}

void MidiMgr::begin_block() {
  {
    // The input guard ends before the output is taken, so only one device slot is held at a time.
    MidiDeviceSlot<MidiInInterface>::Use input(input_);
    if (input) input->begin_block();
  }
  MidiDeviceSlot<MidiOutInterface>::Use output(output_);
  if (output) output->begin_block();
}

void MidiMgr::end_block() {
  {
    MidiDeviceSlot<MidiInInterface>::Use input(input_);
    if (input) input->end_block();
  }
  MidiDeviceSlot<MidiOutInterface>::Use output(output_);
  if (output) output->end_block();
}

int MidiMgr::receive_host_event(const unsigned char bytes[3], int sample_offset, int detune_cents) {
  MidiDeviceSlot<MidiInInterface>::Use input(input_);
  // Returns -1 when no input device is selected.
  return input ? input->receive_host_event(bytes, sample_offset, detune_cents) : -1;
}

// ---- The "midi" section ------------------------------------------------------------

int MidiMgr::save(basic::ConfKeyMulti& root) {
  basic::ConfKeyMulti midi("midi");
  basic::ConfKeyMulti control_map("control_map");
  control_map.set_comment(kComment);
  char name[32];
  for (const auto& binding : map_.list()) {
    std::snprintf(name, sizeof(name), "%s%d", kIdPrefix, binding.second);
    basic::ConfKeyData entry(name, key_text(binding.first));
    // Parameter names are added as comments for readers of the file; extra controls get none.
    if (binding.second < nbr_params_ && dsp_ != nullptr) {
      char param_name[128];
      dsp_->use_param(binding.second).get_name(param_name, sizeof(param_name));
      entry.set_comment(param_name);
    }
    control_map.add_key(entry);
  }
  midi.add_key(control_map);
  if (dispatcher_ != nullptr) {
    const int status = dispatcher_->save(midi);
    // On a device-selection error, root is left without the new section.
    if (status != 0) {
      return status;
    }
  }
  root.set_key(midi);
  return 0;
}

std::string MidiMgr::map_text() const {
  std::string text;
  char index[32];
  for (const auto& binding : map_.list()) {
    std::snprintf(index, sizeof(index), "%s%d ", kIdPrefix, binding.second);
    // One line per binding, e.g. "id_3 cc_7".
    text += index + key_text(binding.first) + "\n";
  }
  return text;
}

void MidiMgr::load_map_text(const std::string& text) {
  MidiControlMap loaded;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t blank = line.find(' ');
    // Lines without a blank are skipped, as are entries with a bad index or key.
    if (blank == std::string::npos) continue;
    const int index = parse_prefixed(line.substr(0, blank), kIdPrefix);
    const int32_t key = parse_key_text(line.substr(blank + 1));
    if (valid_index(index) && key >= 0) loaded.bind(index, key);
  }
  // The live map changes index by index, and bindings that did not change are never removed, so
  // decoding threads keep finding them.
  for (int index = 0; index < MidiControlMap::kMaxIndex; ++index) {
    const int32_t key = loaded.key_of(index);
    if (key < 0) {
      map_.unbind(index);
    } else if (map_.key_of(index) != key) {
      map_.bind(index, key);
    }
  }
}

int MidiMgr::load(const basic::ConfKeyMulti& root) {
  const int midi_index = root.find_multi("midi");
  // With no section, the map and the devices stay as they are.
  if (midi_index < 0) {
    return 0;
  }
  const auto& midi = static_cast<const basic::ConfKeyMulti&>(root.use_key(midi_index));
  // The new map is built aside and takes effect only once the whole section
  // (device selection included) has loaded.
  auto candidate = std::make_unique<MidiControlMap>();
  // Starts from the current bindings, so indices the file does not name keep theirs.
  candidate->assign(map_.list());
  const int map_index = midi.find_multi("control_map");
  if (map_index >= 0) {
    const auto& entries = static_cast<const basic::ConfKeyMulti&>(midi.use_key(map_index));
    for (int i = 0; i < entries.get_nbr_keys(); ++i) {
      const auto* entry = dynamic_cast<const basic::ConfKeyData*>(&entries.use_key(i));
      // Sub-sections and other non-data keys are skipped.
      if (entry == nullptr) {
        continue;
      }
      const int index = parse_prefixed(entry->get_name(), kIdPrefix);
      const auto* text = dynamic_cast<const basic::ConfKeyContentString*>(&entry->use_content());
      const int32_t key = text != nullptr ? parse_key_text(text->get_string()) : -1;
      if (valid_index(index) && key >= 0) {
        candidate->bind(index, key);
      }
    }
  }
  if (dispatcher_ != nullptr) {
    const int status = dispatcher_->load(midi);
    if (status != 0) {
      // A device error returns before the map is touched, so the old bindings stay.
      return status;
    }
  }
  for (int index = 0; index < MidiControlMap::kMaxIndex; ++index) {
    const int32_t key = candidate->key_of(index);
    if (key < 0) {
      map_.unbind(index);
    } else if (map_.key_of(index) != key) {
      map_.bind(index, key);
    }
  }
  return 0;
}

// ---- Receiver face: the output device ---------------------------------------------------

#define PLUGCORE_FORWARD_TO_OUTPUT(call)                  \
  MidiDeviceSlot<MidiOutInterface>::Use output(output_); \
  return output ? output->call : 0

// Each forwarder returns 0 while no output device is set.
int MidiMgr::set_time_stamp(int sample_offset) { PLUGCORE_FORWARD_TO_OUTPUT(set_time_stamp(sample_offset)); }
int MidiMgr::note_on(int channel, int note, float pitch, int zero, float velocity, int one) {
  PLUGCORE_FORWARD_TO_OUTPUT(note_on(channel, note, pitch, zero, velocity, one));
}
int MidiMgr::note_off(int channel, int note, float velocity) { PLUGCORE_FORWARD_TO_OUTPUT(note_off(channel, note, velocity)); }
int MidiMgr::key_pressure(int channel, int note, float pressure) {
  PLUGCORE_FORWARD_TO_OUTPUT(key_pressure(channel, note, pressure));
}
int MidiMgr::pitch_bend(int channel, float semitones) { PLUGCORE_FORWARD_TO_OUTPUT(pitch_bend(channel, semitones)); }
int MidiMgr::program_change(int channel, int program) { PLUGCORE_FORWARD_TO_OUTPUT(program_change(channel, program)); }
int MidiMgr::rpn(int channel, int number, int value) { PLUGCORE_FORWARD_TO_OUTPUT(rpn(channel, number, value)); }
int MidiMgr::nrpn(int channel, int number, int value) { PLUGCORE_FORWARD_TO_OUTPUT(nrpn(channel, number, value)); }
int MidiMgr::channel_message(int channel, int status, int data1, int data2) {
  PLUGCORE_FORWARD_TO_OUTPUT(channel_message(channel, status, data1, data2));
}
int MidiMgr::single_byte_message(int status) { PLUGCORE_FORWARD_TO_OUTPUT(single_byte_message(status)); }
int MidiMgr::three_byte_message(int byte1, int byte2, int byte3) {
  PLUGCORE_FORWARD_TO_OUTPUT(three_byte_message(byte1, byte2, byte3));
}

#undef PLUGCORE_FORWARD_TO_OUTPUT

}  // namespace plugcore
