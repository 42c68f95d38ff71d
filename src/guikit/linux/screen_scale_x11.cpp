// The screen's scale on X: GDK_SCALE when the user set it, else the "Xft.dpi"
// resource that desktops set for their scaling.
#include <X11/Xlib.h>

#include <cstdlib>

#include "guikit/linux/x11_owner_interface.h"
#include "guikit/screen_scale.h"

namespace guikit {

double screen_scale_percent(void*) {
  const double gdk = gdk_scale_percent(std::getenv("GDK_SCALE"));
  if (gdk > 0.0) return gdk;
  Display* display = open_x_display();
  if (display == nullptr) return 100.0;
  const char* resources = XResourceManagerString(display);
  const double xft = resources != nullptr ? xft_scale_percent(resources) : 0.0;
  XCloseDisplay(display);
  return xft > 0.0 ? xft : 100.0;
}

}  // namespace guikit
