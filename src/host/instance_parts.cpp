/*
 * Holds the start-up steps that are common to the plug-in formats. It creates the effect's engine
 * and editor, loads the static preset bank from a module resource, and wires a constructed plug-in
 * to its parts. In start_instance, adapters and links must be in place before the plug-in's
 * init_instance and set_default_state run, in that order.
 */
#include "host/instance_parts.h"

#include <stdexcept>

#include "config/system_services.h"
#include "dsp/brakmorph_dsp.h"
#include "editor/brakmorph_gui.h"
#include "host/host_dsp_interface.h"
#include "host/host_gui_interface.h"
#include "host/plugin_core.h"
#include "presets/bank_file.h"

namespace plugcore {

// Every format stores this key on its plug-in, so all formats resolve the same setting folder.
const char kSettingKey[] = "Velmora\\Brakmorph VST2";

InstanceParts make_effect_parts() {
  InstanceParts parts;
  parts.engine = std::make_unique<BrakmorphDsp>();
  parts.editor = std::make_unique<BrakmorphGui>();
  return parts;
}

BankManager load_static_bank() {
  const sys::Resource resource = sys::get_resource("VLPB", "static_presets");
  BankManager bank;
  // Throws when the resource is absent or load_bank_mem reports any nonzero result.
  if (!resource || load_bank_mem(resource.data, static_cast<int>(resource.size), bank, false) != 0) {
    throw std::runtime_error("plugcore::load_static_bank() : Cannot load the static bank.");
  }
  return bank;
}

void start_instance(PluginCore& plugin, BrakmorphDsp& engine, BrakmorphGui& editor,
                    std::unique_ptr<HostDspInterface> host_dsp, std::unique_ptr<HostGuiInterface> host_gui) {
  // Ownership moves from the unique_ptr to the engine. From here on, the adapter must not be freed
  // by the caller.
  engine.set_host_dsp(host_dsp.release());  // the engine owns its adapter
  editor.set_host_gui(host_gui.release());  // the editor owns its adapter
  // The engine and the editor each keep a plain pointer to the other; neither owns the other.
  engine.set_gui(&editor);
  editor.set_dsp(&engine);
  // The key is set before init_instance, so start-up already sees the shared setting folder.
  plugin.set_setting_key(kSettingKey);
  plugin.init_instance();
  plugin.set_default_state();
}

}  // namespace plugcore
