/*
 * Builds one VST 2 instance for the host callback. It creates the engine and editor parts, the two
 * host adapters and the static bank, then constructs the Vst2WinPlugin and joins everything
 * through start_instance. The host receives the plug-in's AEffect, or null when any step throws.
 * On failure nothing built here is left allocated.
 */
#include "host/instance_factory.h"

#include <exception>
#include <memory>

#include "config/system_services.h"
#include "dsp/brakmorph_dsp.h"
#include "editor/brakmorph_gui.h"
#include "host/host_dsp_vst2_win.h"
#include "host/host_gui_vst2_win.h"
#include "host/vst2_win_plugin.h"
#include "midi/midi_settings.h"

namespace plugcore {

namespace {

constexpr int32_t kUniqueId = 0x56626D78;  // 'Vbmx'

}  // namespace

AEffect* create_instance(Vst2HostCallback host, PartsMaker make_parts) {
  // The host callback must answer a version query with a nonzero value before anything is built.
  if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
    return nullptr;
  }
  Vst2WinPlugin* plugin = nullptr;
  try {
    MidiSettings::set_default_nrpn_compatibility(0);
    // A test's maker replaces the effect's own engine and editor when one is given.
    InstanceParts parts = (make_parts != nullptr ? make_parts : make_effect_parts)();
    auto host_dsp = std::make_unique<HostDspVst2Win>();
    auto host_gui = std::make_unique<HostGuiVst2Win>();
    // A missing bank resource throws here, before the plug-in exists; parts and the adapters are
    // then freed by their unique_ptrs.
    const BankManager static_bank = load_static_bank();

    // The plug-in owns the engine and the editor from its construction on,
    // whether that completes or throws.
    BrakmorphDsp* engine = parts.engine.get();
    // The raw pointers are taken before the unique_ptrs are moved into the plug-in, because they
    // are still needed to join the parts.
    BrakmorphGui* editor = parts.editor.get();
    MidiReceiverInterface* receiver = engine;
    plugin = new Vst2WinPlugin(host, std::move(parts.engine), std::move(parts.editor), receiver, static_bank,
                               kUniqueId);
    // Both adapters need the plug-in before start_instance moves them into the engine and the
    // editor.
    host_dsp->set_plugin(plugin);
    host_gui->set_plugin(plugin);
    start_instance(*plugin, *engine, *editor, std::move(host_dsp), std::move(host_gui));
    return plugin->getAeffect();
  } catch (const std::exception& error) {
    sys::debug_output(error.what());
    sys::debug_output("\n");
    // Deleting the plug-in also frees the engine and the editor it owns. plugin is still null if
    // the constructor threw, and deleting null does nothing.
    delete plugin;
    return nullptr;
  }
}

}  // namespace plugcore
