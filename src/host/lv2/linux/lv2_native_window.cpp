/*
 * Turns an editor window into the X window id an LV2 host embeds, and returns 0 for any window
 * that is not an X11 window.
 */
#include "host/lv2/lv2_native_window.h"

#include "guikit/linux/window_x11.h"

namespace plugcore {

uintptr_t native_window_handle(guikit::WindowInterface& window) {
  const auto* x11 = dynamic_cast<const guikit::WindowX11*>(&window);
  // dynamic_cast yields null for any other window type, which gives 0.
  return x11 != nullptr ? static_cast<uintptr_t>(x11->get_x_window()) : 0;
}

}  // namespace plugcore
