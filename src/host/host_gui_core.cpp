/*
 * Every method forwards to the PluginCore held in core_, so the editor's arbitrated writes,
 * programs, setting path and MIDI access reach the same core in every plug-in format. A subclass
 * supplies core_ through the constructor or set_core, and must do so before the editor calls any
 * of these methods. This class holds no other state.
 */
#include "host/host_gui_core.h"

#include "config/user_folder.h"
#include "host/plugin_core.h"
#include "midi/midi_dev_sel_dispatcher.h"

namespace plugcore {

bool HostGuiCore::can_set_param(int index, int priority) { return core_->can_set_param(index, priority); }

bool HostGuiCore::lock_param(int index, int priority) { return core_->lock_param(index, priority); }

void HostGuiCore::release_param(int index, int priority) { core_->release_param(index, priority); }

bool HostGuiCore::set_param_automated(int index, float norm, int priority) {
  return core_->set_param_automated(index, norm, priority);
}

void HostGuiCore::apply_program(const ProgramSlot& program, int priority) {
  // The core gets the editor's priority, plus two fixed flags that every format passes the same
  // way.
  core_->apply_program(program, priority, false, true);
}

// Asks the core for its current program index, then for that program's name.
std::string HostGuiCore::get_program_name() { return core_->get_program_name(core_->get_current_program()); }

// The folder is built from the core's base directory and its setting key. start_instance gives
// every format the same key, so each format resolves to the same place.
std::string HostGuiCore::get_setting_path() {
  return sys::user_folder(core_->get_base_directory(), core_->get_setting_key());
}

MidiMgr* HostGuiCore::use_midi_mgr() { return core_->use_midi_mgr(); }

// The core's MIDI dispatcher serves as the editor's port selector.
MidiDevSelectorInterface* HostGuiCore::use_midi_dev_selector() { return core_->use_midi_dispatcher(); }

}  // namespace plugcore
