#pragma once

#include "host/host_gui_core.h"

namespace plugcore {

class Vst2Plugin;

// What the editor may ask of a VST 2 host.
class HostGuiVst2Win : public HostGuiCore {
 public:
  void set_plugin(Vst2Plugin* plugin);

  double get_property_num(const char* key) override;
  std::string get_property_str(const char* key) override;
  void begin_edit(int index) override;
  void end_edit(int index) override;
  int resize_window(int width, int height) override;

 private:
  Vst2Plugin* plugin_ = nullptr;
};

}  // namespace plugcore
