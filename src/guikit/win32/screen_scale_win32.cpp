// The screen's scale on Windows: the window's DPI where the system tells it per
// window (GetDpiForWindow, looked up at run time so that older systems still
// load the module), else the screen's logical DPI.
#include <windows.h>

#include "guikit/screen_scale.h"

namespace guikit {

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);

DpiForWindow dpi_for_window() {
  static const DpiForWindow function = [] {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 != nullptr ? reinterpret_cast<DpiForWindow>(
                                   reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                             : nullptr;
  }();
  return function;
}

}  // namespace

double screen_scale_percent(void* native_window) {
  HWND window = static_cast<HWND>(native_window);
  UINT dpi = 0;
  if (window != nullptr && dpi_for_window() != nullptr) dpi = dpi_for_window()(window);
  if (dpi == 0) {
    HDC dc = GetDC(window);
    if (dc != nullptr) {
      dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSX));
      ReleaseDC(window, dc);
    }
  }
  return dpi > 0 ? dpi * 100.0 / 96.0 : 100.0;
}

}  // namespace guikit
