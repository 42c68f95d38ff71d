// The host bank: programs, their names and the state chunks. The host's
// thread and the editor's write it, under bank_lock_; the audio thread never
// touches it (the current program's values live in the parameters).
#include <mutex>

#include "host/dsp_interface.h"
#include "host/gui_interface.h"
#include "host/plugin_core.h"
#include "params/normalized_param_interface.h"

namespace plugcore {

ProgramSlot* PluginCore::update_current_locked() {
  // cur_program_ is read once, so the range check and the slot lookup use the same index.
  const int32_t current = cur_program_;
  if (current < 0 || current >= bank_.get_nbr_programs()) {
    return nullptr;
  }
  ProgramSlot& program = bank_.use_program(current);
  // The live parameter values are copied into the slot. The loop stops at whichever is shorter,
  // the parameters or the slot's values.
  for (int i = 0; i < nbr_params_ && i < program.get_nbr_values(); ++i) {
    program.set_value(i, dsp_->use_param(i).get_norm());
  }
  return &program;
}

ProgramSlot PluginCore::current_program() {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const ProgramSlot* current = update_current_locked();
  // The copy is taken while the lock is held; with no valid current program, a default ProgramSlot
  // is returned.
  return current != nullptr ? *current : ProgramSlot();
}

void PluginCore::select_program(int32_t program, bool keep_outgoing) {
  ProgramSlot slot;
  {
    std::lock_guard<sys::Lock> lock(bank_lock_);
    // A request out of range changes neither the bank nor the current program.
    if (program < 0 || program >= bank_.get_nbr_programs()) {
      return;
    }
    if (keep_outgoing) {
      update_current_locked();  // the program left keeps what it played
    }
    cur_program_ = program;
    // The slot is copied so that apply_program, which takes bank_lock_ itself, can run after this
    // scope releases the lock.
    slot = bank_.use_program(program);
  }
  // release true frees each parameter at once; automate false means the host is not told of each
  // value.
  apply_program(slot, kProgramPriority, true, false);
  if (gui_ != nullptr) {
    gui_->notify_program_change(program);
  }
}

bool PluginCore::check_program_shape(const ProgramSlot& program) const {
  // The engine reads one value per parameter; a program of another shape would
  // leave parameters undefined, so it is refused as a whole.
  return program.get_nbr_values() == nbr_params_;
}

int32_t PluginCore::get_chunk(std::vector<uint8_t>& buffer, bool is_preset) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  // Even for a whole bank, the current program is first refreshed from the parameters, so the
  // saved bank holds what is playing.
  const ProgramSlot* current = update_current_locked();
  const basic::SerializableInterface* source = &bank_;
  if (is_preset) {
    if (current == nullptr) {
      return 0;
    }
    source = current;
  }
  const int size = source->get_serialized_size();
  buffer.assign(static_cast<size_t>(size > 0 ? size : 0), 0);
  // A non-zero serialize status returns 0, the same as an empty source.
  if (size <= 0 || source->serialize(buffer.data()) != 0) {
    return 0;
  }
  return size;
}

bool PluginCore::set_chunk(const void* data, int32_t size, bool is_preset, int32_t program) {
  if (data == nullptr || size <= 0) {
    return false;
  }
  if (is_preset) {
    ProgramSlot slot;
    // Parsing and the shape check happen before the lock is taken, so refused bytes leave the bank
    // untouched.
    if (slot.unserialize(data, size) != 0 || !check_program_shape(slot)) {
      return false;
    }
    std::lock_guard<sys::Lock> lock(bank_lock_);
    const int32_t current = cur_program_;
    if (current < 0 || current >= bank_.get_nbr_programs()) {
      return false;
    }
    bank_.set_program(current, slot);
  } else {
    BankManager bank;
    // The program count must match exactly; for example, a bank of 64 programs is refused by an
    // instance built with 128.
    if (bank.unserialize(data, size) != 0 || bank.get_nbr_programs() != nbr_programs_) {
      return false;
    }
    for (int i = 0; i < bank.get_nbr_programs(); ++i) {
      if (!check_program_shape(bank.use_program(i))) {
        return false;
      }
    }
    std::lock_guard<sys::Lock> lock(bank_lock_);
    bank_ = bank;
    // A program out of range keeps the current program as it was.
    if (program >= 0 && program < nbr_programs_) {
      cur_program_ = program;
    }
  }
  // keep_outgoing is false, so the parameters in effect do not overwrite the slot just loaded.
  select_program(cur_program_, false);  // the loaded values reach the engine, the editor and MIDI
  return true;
}

void PluginCore::set_current_program_name(const char* name) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const int32_t current = cur_program_;
  if (current < 0 || current >= bank_.get_nbr_programs()) {
    return;
  }
  bank_.use_program(current).set_name(name);
  // The engine's program name is kept in step with the bank.
  dsp_->set_program_name(name);
}

std::string PluginCore::get_program_name(int32_t index) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  if (index < 0 || index >= bank_.get_nbr_programs()) {
    return std::string();
  }
  return bank_.use_program(index).get_name();
}

bool PluginCore::copy_current_program(int32_t destination) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const ProgramSlot* current = update_current_locked();
  if (destination < 0 || destination >= bank_.get_nbr_programs() || current == nullptr) {
    return false;
  }
  // The copy is made before set_program so that the source stays intact even when destination is
  // the current program.
  const ProgramSlot copy = *current;
  bank_.set_program(destination, copy);
  return true;
}

}  // namespace plugcore
