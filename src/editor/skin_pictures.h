#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "guikit/font_interface.h"
#include "guikit/pic_data_interface.h"
#include "guikit/picture.h"
#include "guikit/zoom.h"
#include "skin/skin_anchors.h"

// The editor's pictures and fonts by lower-case resource name, read from the
// module's "APIC" resources at every zoom and shared by every builder; the
// builders see the set of the current zoom. The table order of the skin's
// resource list is kept, so neighbouring pictures can be found by index.
//
// The decoded pictures never change once read, so every instance of the module
// shares one copy: the first load_all reads them (on the thread that makes the
// instance, never the audio thread), later ones take the same copy, and it goes
// when the last SkinPictures holding it does.
class SkinPictures {
 public:
  // Takes the module's pictures and fonts of the skin's resource list, at
  // every zoom, reading them when no instance holds them; false when one is
  // missing or unreadable (what was read stays).
  bool load_all();
  bool is_loaded() const { return loaded_; }

  // The zoom whose pictures the lookups below answer; false for a zoom the
  // skin was not drawn at (the zoom stays).
  bool set_zoom(const guikit::Zoom& zoom);
  const guikit::Zoom& zoom() const { return zoom_; }

  // null when the name was not loaded.
  guikit::PicDataInterface* get(const std::string& name) const;
  const guikit::FontInterface* get_font(const std::string& name) const;
  // A picture slot placed and pivoted by a family of the skin (one of the
  // generated per-zoom tables, kSkinLamp say) at the current zoom; without a
  // family, by the picture's own family, else at the control's position. An
  // empty slot for an unknown name.
  guikit::Picture slot(const std::string& name, const SkinPictureGeometry* family = nullptr) const;
  // The family's geometry at the current zoom.
  const SkinPictureGeometry& geometry(const SkinPictureGeometry* family) const;
  // What the editor draws over the skin (readout, split labels, cap grab area,
  // program display), at the current zoom.
  const SkinOverlayGeometry& overlay() const { return kSkinOverlay[zoom_index_]; }
  // The name's index in the resource list, -1 when it is not there.
  static int index_of(const std::string& name);
  // The name at an index of the resource list, empty outside it.
  static std::string name_at(int index);

 private:
  struct Set {
    std::map<std::string, std::unique_ptr<guikit::PicDataInterface>> pictures;
    std::map<std::string, std::unique_ptr<guikit::FontInterface>> fonts;
  };
  struct Skin {
    std::array<Set, kSkinZoomCount> sets;
    bool complete = false;
  };
  // Every instance's copy: the one some instance still holds, else a new one.
  static std::shared_ptr<const Skin> shared_skin();
  static std::shared_ptr<const Skin> read_skin();
  // null before load_all.
  const Set* current() const { return skin_ ? &skin_->sets[static_cast<size_t>(zoom_index_)] : nullptr; }

  std::shared_ptr<const Skin> skin_;
  guikit::Zoom zoom_;
  int zoom_index_ = 0;
  bool loaded_ = false;
};
