#pragma once

#include <cstdint>

namespace guikit {
class WindowInterface;
}

namespace plugcore {

// The system's handle of an open editor window, as a host's toolkit takes it; 0 when there is none.
uintptr_t native_window_handle(guikit::WindowInterface& window);

}  // namespace plugcore
