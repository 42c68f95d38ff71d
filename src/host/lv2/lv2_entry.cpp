// The module's two LV2 entries: the plug-in and its editor UI.
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <exception>
#include <memory>

#include "config/system_services.h"
#include "dsp/brakmorph_dsp.h"
#include "editor/brakmorph_gui.h"
#include "host/instance_parts.h"
#include "host/lv2/lv2_editor.h"
#include "host/lv2/lv2_host_adapters.h"
#include "host/lv2/lv2_plugin.h"
#include "host/lv2/lv2_uris.h"
#include "midi/midi_settings.h"

namespace plugcore {

namespace {

// The data of the host's feature with this URI, or null.
void* find_feature(const LV2_Feature* const* features, const char* uri) {
  // Stops at the null entry that ends the host's array. A null array, or no match, gives null.
  for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
    if (std::strcmp(features[i]->URI, uri) == 0) {
      return features[i]->data;
    }
  }
  return nullptr;
}

Lv2Plugin* as_plugin(LV2_Handle handle) { return static_cast<Lv2Plugin*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char* bundle_path,
                       const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(find_feature(features, LV2_URID__map));
  // Needs the URID map, and a rate above zero. The negated test also turns away a NaN rate.
  if (map == nullptr || !(rate > 0.0)) {
    return nullptr;
  }
  Lv2Plugin* plugin = nullptr;
  try {
    // This runs before the parts are built, so the new instance starts from this default.
    MidiSettings::set_default_nrpn_compatibility(0);
    InstanceParts parts = make_effect_parts();
    const BankManager static_bank = load_static_bank();
    // The plug-in owns the engine and the editor from its construction on,
    // whether that completes or throws.
    BrakmorphDsp* engine = parts.engine.get();
    BrakmorphGui* editor = parts.editor.get();
    MidiReceiverInterface* receiver = engine;
    plugin = new Lv2Plugin(std::move(parts.engine), std::move(parts.editor), receiver, static_bank, *map,
                           bundle_path != nullptr ? bundle_path : "");
    // Both adapters are built with the plug-in pointer and then owned by the engine and the
    // editor.
    start_instance(*plugin, *engine, *editor, std::make_unique<HostDspLv2>(plugin), std::make_unique<HostGuiLv2>(plugin));
    // The port layout must exist before the host calls connect_port or run, since both index into
    // it.
    plugin->prepare_ports();
    plugin->set_sample_rate(static_cast<float>(rate));
    return plugin;
  } catch (const std::exception& error) {
    sys::debug_output(error.what());
    sys::debug_output("\n");
    // A throw from the Lv2Plugin constructor leaves plugin null, and the parts are then freed by
    // their unique_ptrs. A later throw deletes the plug-in and, with it, what it owns.
    delete plugin;
    return nullptr;
  }
}

void connect_port(LV2_Handle handle, uint32_t port, void* data) { as_plugin(handle)->connect_port(port, data); }

void activate(LV2_Handle handle) { as_plugin(handle)->activate(); }

void run(LV2_Handle handle, uint32_t frames) { as_plugin(handle)->run(frames); }

// Nothing is stopped here; the next activate requests a reset.
void deactivate(LV2_Handle) {}

// The plug-in's destructor first closes any UI still attached.
void cleanup(LV2_Handle handle) { delete as_plugin(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*) {
  return as_plugin(handle)->save_state(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*) {
  return as_plugin(handle)->restore_state(retrieve, state);
}

const void* extension_data(const char* uri) {
  static const LV2_State_Interface state = {save, restore};
  // The state interface is the only extension offered; any other URI gets null.
  return std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

const LV2_Descriptor kDescriptor = {BRAKMORPH_LV2_URI, instantiate, connect_port, activate,
                                    run,               deactivate,  cleanup,      extension_data};

// ---- The UI: the instance's own editor, reached through instance access ----------

Lv2Editor* as_editor(LV2UI_Handle handle) { return static_cast<Lv2Editor*>(handle); }

// The UI reaches the running instance directly through instance access and must be given a parent
// window. Host resizing is optional, so resize may stay null.
LV2UI_Handle ui_instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
  auto* plugin = static_cast<Lv2Plugin*>(find_feature(features, LV2_INSTANCE_ACCESS_URI));
  void* parent = find_feature(features, LV2_UI__parent);
  const auto* resize = static_cast<const LV2UI_Resize*>(find_feature(features, LV2_UI__resize));
  // All three are required, because the editor is built on the instance and shown inside the
  // parent.
  if (plugin == nullptr || parent == nullptr || widget == nullptr) {
    return nullptr;
  }
  try {
    auto editor = std::make_unique<Lv2Editor>(*plugin, write, controller, resize);
    // If open fails, the unique_ptr frees the editor, so the host receives null and keeps nothing.
    if (!editor->open(parent)) {
      return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(editor->get_native_window());
    return editor.release();
  } catch (const std::exception& error) {
    sys::debug_output(error.what());
    sys::debug_output("\n");
    return nullptr;
  }
}

// Deleting the editor closes its window and detaches it from the instance.
void ui_cleanup(LV2UI_Handle handle) { delete as_editor(handle); }

// The editor follows the parameters through the instance itself.
void ui_port_event(LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

int ui_idle(LV2UI_Handle handle) {
  // Returning 0 tells the host the UI stays open.
  as_editor(handle)->idle();
  return 0;
}

const void* ui_extension_data(const char* uri) {
  static const LV2UI_Idle_Interface idle = {ui_idle};
  // Idle calls are the UI's only drive: window events, timers and reports all run from them.
  return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idle : nullptr;
}

const LV2UI_Descriptor kUiDescriptor = {BRAKMORPH_LV2_UI_URI, ui_instantiate, ui_cleanup, ui_port_event,
                                        ui_extension_data};

}  // namespace

}  // namespace plugcore

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  // The module holds one plug-in, at index 0; every other index gets null.
  return index == 0 ? &plugcore::kDescriptor : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  // One UI, at index 0.
  return index == 0 ? &plugcore::kUiDescriptor : nullptr;
}
