/*
 * Adapts the engine's and the editor's host requests to an LV2 instance. Audio-port connection
 * answers come from the Lv2Plugin's port table, resize requests go through the attached Lv2Editor
 * to the host's resize feature, and the rest is answered by fixed strings or by HostGuiCore.
 */
#include "host/lv2/lv2_host_adapters.h"

#include <cstring>

#include "host/lv2/lv2_editor.h"
#include "host/lv2/lv2_plugin.h"

namespace plugcore {

namespace {
const char kInterfaceInfo[] = "LV2 is an open standard for audio plug-ins.\nhttps://lv2plug.in";
}

bool HostDspLv2::is_input_connected(int group, int pin) {
  // The engine's group and pin are first mapped to the host's port index. An unmapped or
  // out-of-range pin counts as unconnected.
  return plugin_->is_audio_connected(false, plugin_->get_host_pin(false, group, pin));
}

bool HostDspLv2::is_output_connected(int group, int pin) {
  return plugin_->is_audio_connected(true, plugin_->get_host_pin(true, group, pin));
}

MidiMgr* HostDspLv2::use_midi_mgr() { return plugin_->use_midi_mgr(); }

// The same plug-in serves as the core for the shared requests and for the LV2 queries here.
HostGuiLv2::HostGuiLv2(Lv2Plugin* plugin) : HostGuiCore(plugin), plugin_(plugin) {}

double HostGuiLv2::get_property_num(const char* key) {
  if (key != nullptr && std::strcmp(key, "can_resize_window") == 0) {
    const Lv2Editor* editor = plugin_->use_editor();
    // Resizing is possible only while a UI is attached and the host gave it a working resize
    // feature.
    return editor != nullptr && editor->can_resize_host() ? 1.0 : 0.0;
  }
  return 0.0;
}

std::string HostGuiLv2::get_property_str(const char* key) {
  if (key == nullptr) {
    return std::string();
  }
  if (std::strcmp(key, "interface_standard") == 0) {
    return "LV2";
  }
  if (std::strcmp(key, "interface_info") == 0) {
    return kInterfaceInfo;
  }
  return std::string();
}

int HostGuiLv2::resize_window(int width, int height) {
  Lv2Editor* editor = plugin_->use_editor();
  // The property check is true only when an editor is attached, so editor is non-null whenever
  // resize_host is reached. Without the feature the result is 0.
  if (get_property_num("can_resize_window") != 0.0 && editor->resize_host(width, height) != 0) {
    return -1;
  }
  // The editor window itself follows with the window.
  return 0;
}

}  // namespace plugcore
