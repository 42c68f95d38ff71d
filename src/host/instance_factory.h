#pragma once

#include <memory>

#include "host/vst2_abi.h"

class BrakmorphDsp;
class BrakmorphGui;

namespace plugcore {

// The engine and the editor object of one instance, until the plug-in takes them.
struct InstanceParts {
  std::unique_ptr<BrakmorphDsp> engine;
  std::unique_ptr<BrakmorphGui> editor;
};
using PartsMaker = InstanceParts (*)();

// Builds and joins one instance for a host; null when the host is unusable or
// anything in the start-up fails. make_parts replaces the effect's own engine
// and editor (tests inject failures with it).
AEffect* create_instance(Vst2HostCallback host, PartsMaker make_parts = nullptr);

}  // namespace plugcore
