#pragma once

#include <cstdint>

#include "midi/settings_vendor_call.h"

namespace plugcore {

// effVendorSpecific with index kSettingsVendorIndex and this value shows the
// editor at the zoom in opt (100, 150 or 200 percent) for this instance, open
// or not, without touching the user's stored choice; the plug-in answers 1 when
// the zoom is offered. Hosts and tools that know their screen use it.
constexpr intptr_t kZoomVendorValue = 0x5A6F6F6D;  // 'Zoom'

}  // namespace plugcore
