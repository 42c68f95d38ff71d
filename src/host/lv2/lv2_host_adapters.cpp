#include "host/lv2/lv2_host_adapters.h"

#include <cstring>

#include "config/user_folder.h"
#include "host/lv2/lv2_editor.h"
#include "host/lv2/lv2_plugin.h"
#include "midi/midi_dev_sel_dispatcher.h"

namespace plugcore {

namespace {
const char kInterfaceInfo[] = "LV2 is an open standard for audio plug-ins.\nhttps://lv2plug.in";
}

bool HostDspLv2::is_input_connected(int group, int pin) {
  return plugin_->is_audio_connected(false, plugin_->get_host_pin(false, group, pin));
}

bool HostDspLv2::is_output_connected(int group, int pin) {
  return plugin_->is_audio_connected(true, plugin_->get_host_pin(true, group, pin));
}

MidiMgr* HostDspLv2::use_midi_mgr() { return plugin_->use_midi_mgr(); }

double HostGuiLv2::get_property_num(const char* key) {
  if (key != nullptr && std::strcmp(key, "can_resize_window") == 0) {
    const Lv2Editor* editor = plugin_->use_editor();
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

bool HostGuiLv2::can_set_param(int index, int priority) { return plugin_->can_set_param(index, priority); }

bool HostGuiLv2::lock_param(int index, int priority) { return plugin_->lock_param(index, priority); }

void HostGuiLv2::release_param(int index, int priority) { plugin_->release_param(index, priority); }

bool HostGuiLv2::set_param_automated(int index, float norm, int priority) {
  return plugin_->set_param_automated(index, norm, priority);
}

std::string HostGuiLv2::get_program_name() { return plugin_->get_program_name(plugin_->get_current_program()); }

void HostGuiLv2::apply_program(const ProgramSlot& program, int priority) {
  plugin_->apply_program(program, priority, false, true);
}

int HostGuiLv2::resize_window(int width, int height) {
  Lv2Editor* editor = plugin_->use_editor();
  if (get_property_num("can_resize_window") != 0.0 && editor->resize_host(width, height) != 0) {
    return -1;
  }
  // The editor window itself follows with the window.
  return 0;
}

std::string HostGuiLv2::get_setting_path() {
  return sys::user_folder(plugin_->get_base_directory(), plugin_->get_setting_key());
}

MidiMgr* HostGuiLv2::use_midi_mgr() { return plugin_->use_midi_mgr(); }

MidiDevSelectorInterface* HostGuiLv2::use_midi_dev_selector() { return plugin_->use_midi_dispatcher(); }

}  // namespace plugcore
