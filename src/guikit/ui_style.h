#pragma once

#include <cstdint>

namespace guikit {

class FontInterface;

// How the toolkit's own widgets (pop-up menus, the line editor) look where the
// toolkit draws them itself: a bitmap font and colours (0x00RRGGBB). The
// defaults are the platform's light grey look with its own font.
struct UiStyle {
  const FontInterface* font = nullptr;  // not owned; null: the platform's font
  uint32_t face = 0xD4D0C8;
  uint32_t text = 0x000000;
  uint32_t grey_text = 0x808080;
  uint32_t hover = 0x30308C;
  uint32_t hover_text = 0xFFFFFF;
  uint32_t edge_light = 0xFFFFFF;
  uint32_t edge_dark = 0x404040;
  uint32_t field = 0xFFFFFF;
  uint32_t selection = 0x30308C;
  uint32_t selected_text = 0xFFFFFF;
  // Percent: rows, margins and marks grow with it, as the editor's zoom makes
  // the font larger.
  int32_t scale = 100;
  // A length given at 100 % at this scale (to the nearest pixel, halves up; at least 1).
  int32_t scaled(int32_t v) const {
    const int32_t s = (v * scale * 2 + 100) / 200;
    return v > 0 && s < 1 ? 1 : s;
  }
};

}  // namespace guikit
