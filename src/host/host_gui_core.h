#pragma once

#include <string>

#include "host/host_gui_interface.h"

namespace plugcore {

class PluginCore;

// What the editor asks of the core, the same in every plug-in format: the
// arbitrated writes, programs, the setting file and the MIDI ports. A format
// adds what its host answers (properties, gestures, window size).
class HostGuiCore : public HostGuiInterface {
 public:
  void init() override {}
  bool can_set_param(int index, int priority) override;
  bool lock_param(int index, int priority) override;
  void release_param(int index, int priority) override;
  bool set_param_automated(int index, float norm, int priority) override;
  void apply_program(const ProgramSlot& program, int priority) override;
  std::string get_program_name() override;
  std::string get_setting_path() override;
  MidiMgr* use_midi_mgr() override;
  MidiDevSelectorInterface* use_midi_dev_selector() override;

 protected:
  explicit HostGuiCore(PluginCore* core = nullptr) : core_(core) {}
  void set_core(PluginCore* core) { core_ = core; }

 private:
  PluginCore* core_;
};

}  // namespace plugcore
