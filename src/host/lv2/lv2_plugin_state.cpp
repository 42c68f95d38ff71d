// The instance's state for LV2 hosts: what a VST 2 bank chunk holds (the host
// bank with its names and the current program's values), the current
// program's number and the MIDI control map.
#include <cstring>
#include <string>
#include <vector>

#include "host/lv2/lv2_plugin.h"
#include "midi/midi_mgr.h"

namespace plugcore {

LV2_State_Status Lv2Plugin::save_state(LV2_State_Store_Function store, LV2_State_Handle handle) {
  const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  std::vector<uint8_t> bank;
  const int32_t size = get_chunk(bank, false);
  if (size <= 0) {
    return LV2_STATE_ERR_UNKNOWN;
  }
  LV2_State_Status status = store(handle, key_bank_, bank.data(), static_cast<size_t>(size), atom_chunk_, flags);
  const int32_t program = get_current_program();
  if (status == LV2_STATE_SUCCESS) {
    status = store(handle, key_program_, &program, sizeof(program), atom_int_, flags);
  }
  if (status == LV2_STATE_SUCCESS && midi_mgr_ != nullptr) {
    const std::string map = midi_mgr_->map_text();
    status = store(handle, key_control_map_, map.c_str(), map.size() + 1, atom_string_, flags);
  }
  return status;
}

LV2_State_Status Lv2Plugin::restore_state(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  int32_t program = -1;
  const void* value = retrieve(handle, key_program_, &size, &type, &flags);
  if (value != nullptr && type == atom_int_ && size == sizeof(program)) {
    std::memcpy(&program, value, sizeof(program));
  }
  // A state without our keys (a preset of port values only) leaves the
  // instance to its ports.
  value = retrieve(handle, key_bank_, &size, &type, &flags);
  if (value != nullptr) {
    if (type != atom_chunk_ || !set_chunk(value, static_cast<int32_t>(size), false, program)) {
      return LV2_STATE_ERR_BAD_TYPE;
    }
    adopt_ports_.store(true, std::memory_order_release);
  }
  value = retrieve(handle, key_control_map_, &size, &type, &flags);
  if (value != nullptr && type == atom_string_ && midi_mgr_ != nullptr) {
    const char* text = static_cast<const char*>(value);
    midi_mgr_->load_map_text(std::string(text, strnlen(text, size)));
  }
  return LV2_STATE_SUCCESS;
}

}  // namespace plugcore
