#pragma once

#include <string>

namespace guikit {

// The scale the system applies to what it shows, in percent (100 at 96 dots
// per inch): of the screen a window is on, or of the main screen for null.
// Each platform answers from its own setting (defined in its folder); 100 when
// it knows none.
double screen_scale_percent(void* native_window);

// The scale an X resource list gives with "Xft.dpi" (96 dpi is 100 %); 0 when
// it gives none.
double xft_scale_percent(const std::string& resources);
// The scale a GDK_SCALE text gives (a whole factor, "2" is 200 %); 0 when the
// text is no factor of 1 or more.
double gdk_scale_percent(const char* text);

}  // namespace guikit
