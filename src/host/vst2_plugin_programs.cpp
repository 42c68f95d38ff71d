// The host bank: programs, their names and the state chunks. The host's
// thread and the editor's write it, under bank_lock_; the audio thread never
// touches it (the current program's values live in the parameters).
#include <mutex>

#include "host/dsp_interface.h"
#include "host/vst2_plugin.h"
#include "params/normalized_param_interface.h"
#include "params/text_copy.h"

namespace plugcore {

namespace {

constexpr int kCurrentNameCapacity = 23;  // hosts reserve little room for the current program's name
constexpr int kIndexedNameCapacity = 64;

}  // namespace

ProgramSlot* Vst2Plugin::update_current_locked() {
  const int32_t current = cur_program_;
  if (current < 0 || current >= bank_.get_nbr_programs()) {
    return nullptr;
  }
  ProgramSlot& program = bank_.use_program(current);
  for (int i = 0; i < num_params_ && i < program.get_nbr_values(); ++i) {
    program.set_value(i, dsp_->use_param(i).get_norm());
  }
  return &program;
}

ProgramSlot Vst2Plugin::current_program() {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const ProgramSlot* current = update_current_locked();
  return current != nullptr ? *current : ProgramSlot();
}

void Vst2Plugin::setProgram(int32_t program) { select_program(program, true); }

void Vst2Plugin::select_program(int32_t program, bool keep_outgoing) {
  ProgramSlot slot;
  {
    std::lock_guard<sys::Lock> lock(bank_lock_);
    if (program < 0 || program >= bank_.get_nbr_programs()) {
      return;
    }
    if (keep_outgoing) {
      update_current_locked();  // the program left keeps what it played
    }
    cur_program_ = program;
    slot = bank_.use_program(program);
  }
  apply_program(slot, 200, true, false);
}

bool Vst2Plugin::check_program_shape(const ProgramSlot& program) const {
  // The engine reads one value per parameter; a program of another shape would
  // leave parameters undefined, so it is refused as a whole.
  return program.get_nbr_values() == num_params_;
}

int32_t Vst2Plugin::getChunk(void** data, bool is_preset) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const ProgramSlot* current = update_current_locked();
  const basic::SerializableInterface* source = &bank_;
  if (is_preset) {
    if (current == nullptr) {
      return 0;
    }
    source = current;
  }
  const int size = source->get_serialized_size();
  chunk_buffer_.assign(static_cast<size_t>(size > 0 ? size : 0), 0);
  if (size <= 0 || source->serialize(chunk_buffer_.data()) != 0) {
    return 0;
  }
  *data = chunk_buffer_.data();
  return size;
}

int32_t Vst2Plugin::setChunk(void* data, int32_t size, bool is_preset) {
  if (data == nullptr || size <= 0) {
    return 0;
  }
  if (is_preset) {
    ProgramSlot program;
    if (program.unserialize(data, size) != 0 || !check_program_shape(program)) {
      return 0;
    }
    std::lock_guard<sys::Lock> lock(bank_lock_);
    const int32_t current = cur_program_;
    if (current < 0 || current >= bank_.get_nbr_programs()) {
      return 0;
    }
    bank_.set_program(current, program);
  } else {
    BankManager bank;
    if (bank.unserialize(data, size) != 0 || bank.get_nbr_programs() != num_programs_) {
      return 0;
    }
    for (int i = 0; i < bank.get_nbr_programs(); ++i) {
      if (!check_program_shape(bank.use_program(i))) {
        return 0;
      }
    }
    std::lock_guard<sys::Lock> lock(bank_lock_);
    bank_ = bank;
  }
  select_program(cur_program_, false);  // the loaded values reach the engine, the editor and MIDI
  return 1;
}

void Vst2Plugin::setProgramName(const char* name) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const int32_t current = cur_program_;
  if (current < 0 || current >= bank_.get_nbr_programs()) {
    return;
  }
  bank_.use_program(current).set_name(name);
  dsp_->set_program_name(name);
}

void Vst2Plugin::getProgramName(char* name) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const int32_t current = cur_program_;
  const bool valid = current >= 0 && current < bank_.get_nbr_programs();
  copy_text(name, valid ? bank_.use_program(current).get_name().c_str() : "", kCurrentNameCapacity);
}

bool Vst2Plugin::getProgramNameIndexed(int32_t category, int32_t index, char* text) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  if (index < 0 || index >= bank_.get_nbr_programs()) {
    return false;
  }
  copy_text(text, bank_.use_program(index).get_name().c_str(), kIndexedNameCapacity);
  return true;
}

bool Vst2Plugin::copyProgram(int32_t destination) {
  std::lock_guard<sys::Lock> lock(bank_lock_);
  const ProgramSlot* current = update_current_locked();
  if (destination < 0 || destination >= bank_.get_nbr_programs() || current == nullptr) {
    return false;
  }
  const ProgramSlot copy = *current;
  bank_.set_program(destination, copy);
  return true;
}

}  // namespace plugcore
