#pragma once

#include "host/instance_parts.h"
#include "host/vst2_abi.h"

namespace plugcore {

// Builds and joins one VST 2 instance for a host; null when the host is
// unusable or anything in the start-up fails. make_parts replaces the
// effect's own engine and editor (tests inject failures with it).
AEffect* create_instance(Vst2HostCallback host, PartsMaker make_parts = nullptr);

}  // namespace plugcore
