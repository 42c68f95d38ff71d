#pragma once

#include <memory>

#include "presets/bank_manager.h"

class BrakmorphDsp;
class BrakmorphGui;

namespace plugcore {

class HostDspInterface;
class HostGuiInterface;
class PluginCore;

// The engine and the editor object of one instance, until the plug-in takes them.
struct InstanceParts {
  std::unique_ptr<BrakmorphDsp> engine;
  std::unique_ptr<BrakmorphGui> editor;
};
using PartsMaker = InstanceParts (*)();

// Where every format keeps the instance's setting and bank files, so a file
// saved from one format is found from the other.
extern const char kSettingKey[];

InstanceParts make_effect_parts();
// The host bank every instance starts with; throws std::runtime_error when
// the module's bank resource is missing or unreadable.
BankManager load_static_bank();
// Once a format's plug-in owns engine and editor: hands each its adapter
// (owned by it from here on), joins the two, and runs the plug-in's two
// start-up steps.
void start_instance(PluginCore& plugin, BrakmorphDsp& engine, BrakmorphGui& editor,
                    std::unique_ptr<HostDspInterface> host_dsp, std::unique_ptr<HostGuiInterface> host_gui);

}  // namespace plugcore
