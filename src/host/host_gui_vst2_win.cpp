#include "host/host_gui_vst2_win.h"

#include <cstring>

#include "host/vst2_plugin.h"

namespace plugcore {

namespace {
const char kInterfaceInfo[] = "VST is a trademark of Steinberg Media AG.\nhttps://www.steinberg.net";
}

void HostGuiVst2Win::set_plugin(Vst2Plugin* plugin) {
  plugin_ = plugin;
  set_core(plugin);
}

double HostGuiVst2Win::get_property_num(const char* key) {
  if (plugin_ != nullptr && key != nullptr && std::strcmp(key, "can_resize_window") == 0) {
    // Answered from the host: only a host that can size its window is asked to.
    return plugin_->canHostDo("sizeWindow") > 0 ? 1.0 : 0.0;
  }
  return 0.0;
}

std::string HostGuiVst2Win::get_property_str(const char* key) {
  if (key == nullptr) {
    return std::string();
  }
  if (std::strcmp(key, "interface_standard") == 0) {
    return "VST 2.0";
  }
  if (std::strcmp(key, "interface_info") == 0) {
    return kInterfaceInfo;
  }
  return std::string();
}

void HostGuiVst2Win::begin_edit(int index) { plugin_->beginEdit(index); }

void HostGuiVst2Win::end_edit(int index) { plugin_->endEdit(index); }

int HostGuiVst2Win::resize_window(int width, int height) {
  if (get_property_num("can_resize_window") != 0.0 && !plugin_->sizeWindow(width, height)) {
    return -1;
  }
  // The editor window itself follows with the editor bridge.
  return 0;
}

}  // namespace plugcore
