// One generated resource before it is encoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apic_codec.h"
#include "paint.h"
#include "skin_layout.h"

namespace skin {

constexpr uint32_t kFlagDefault = 0xFFFFFFFFu;
constexpr uint32_t kFlagOne = 1u;  // fonts, push buttons, the small knob, the lamps

struct Picture {
  std::string name;  // as the editor asks for it, whatever the zoom
  int zoom = 100;
  ApicKind kind = kApicAlpha;
  uint32_t flag = kFlagDefault;
  RgbaImage image;                // opaque and alpha pictures
  std::vector<uint8_t> coverage;  // fonts: image.width x image.height coverage bytes
  int family = -1;                // index into kFamilies, -1 for backgrounds and fonts

  // The resource's own name: the 100 % pictures keep theirs, the others carry
  // their zoom ("kn_26_00_z150").
  std::string resource_name() const { return zoom == 100 ? name : name + "_z" + std::to_string(zoom); }
};

// Every picture of one kind drawn at a zoom.
void add_control_pictures(std::vector<Picture>& out, const guikit::Zoom& zoom);
void add_backgrounds(std::vector<Picture>& out, const guikit::Zoom& zoom);
void add_fonts(std::vector<Picture>& out, const guikit::Zoom& zoom);

}  // namespace skin
