#pragma once

#include "host/host_dsp_interface.h"
#include "host/host_gui_core.h"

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

// What the editor may ask of an LV2 host.
class HostGuiLv2 : public HostGuiCore {
 public:
  explicit HostGuiLv2(Lv2Plugin* plugin);

  double get_property_num(const char* key) override;
  std::string get_property_str(const char* key) override;
  // The ports carry no gesture; the host sees the values change.
  void begin_edit(int) override {}
  void end_edit(int) override {}
  int resize_window(int width, int height) override;

 private:
  Lv2Plugin* plugin_;
};

}  // namespace plugcore
