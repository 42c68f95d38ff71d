#pragma once

namespace sys {

// The editor's zoom as the user's per-user store keeps it, beside the mouse
// mode: value "Zoom" under "Velmora", the percent as text ("100", "150", "200").
constexpr const char* kZoomPath = "Velmora";
constexpr const char* kZoomName = "Zoom";

// The stored zoom, or 0 when none is stored or the text is no offered zoom.
int read_zoom();
// true when the store took the value; false too for a zoom that is not offered.
bool write_zoom(int percent);

}  // namespace sys
