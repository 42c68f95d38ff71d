#pragma once

#include "host/host_dsp_interface.h"
#include "host/host_gui_interface.h"

namespace plugcore {

class Lv2Plugin;

// What the engine may ask of an LV2 host: which audio ports are connected.
// The host's tempo is not asked for; the engine does not use it.
class HostDspLv2 : public HostDspInterface {
 public:
  explicit HostDspLv2(Lv2Plugin* plugin) : plugin_(plugin) {}

  int init() override { return 0; }
  double get_property_num(const char* key) override { return 0.0; }
  void get_tempo(TempoQuery& query) override { query.error = true; }
  bool is_input_connected(int group, int pin) override;
  bool is_output_connected(int group, int pin) override;
  MidiMgr* use_midi_mgr() override;

 private:
  Lv2Plugin* plugin_;
};

// What the editor may ask of an LV2 host and of the core.
class HostGuiLv2 : public HostGuiInterface {
 public:
  explicit HostGuiLv2(Lv2Plugin* plugin) : plugin_(plugin) {}

  void init() override {}
  double get_property_num(const char* key) override;
  std::string get_property_str(const char* key) override;
  bool can_set_param(int index, int priority) override;
  bool lock_param(int index, int priority) override;
  void release_param(int index, int priority) override;
  bool set_param_automated(int index, float norm, int priority) override;
  // The ports carry no gesture; the host sees the values change.
  void begin_edit(int) override {}
  void end_edit(int) override {}
  void apply_program(const ProgramSlot& program, int priority) override;
  std::string get_program_name() override;
  int resize_window(int width, int height) override;
  std::string get_setting_path() override;
  MidiMgr* use_midi_mgr() override;
  MidiDevSelectorInterface* use_midi_dev_selector() override;

 private:
  Lv2Plugin* plugin_;
};

}  // namespace plugcore
