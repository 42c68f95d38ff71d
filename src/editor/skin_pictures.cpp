/*
 * Loads the skin's pictures and fonts once, into one set per zoom, shared by all instances while
 * any instance holds them. Lookups by name go to the set that set_zoom chose. A picture comes back
 * placed by its geometry family's entry for that zoom, so its anchor and pivot match the scale.
 */
#include "editor/skin_pictures.h"

#include <mutex>

#include "config/system_lock.h"
#include "guikit/font_factory.h"
#include "guikit/pic_data_factory.h"

namespace {

constexpr int kFontKind = 2;

// The index of percent in kSkinZooms, or -1 for a zoom the skin has no set for. The same index
// picks both the picture set and the geometry entry.
int zoom_slot(int32_t percent) {
  for (int i = 0; i < kSkinZoomCount; ++i) {
    if (kSkinZooms[i] == percent) return i;
  }
  return -1;
}

}  // namespace

bool SkinPictures::load_all() {
  skin_ = shared_skin();
  loaded_ = skin_->complete;
  return loaded_;
}

std::shared_ptr<const SkinPictures::Skin> SkinPictures::shared_skin() {
  // Hosts may make instances on several threads at once.
  static sys::Lock mutex;
  // A weak pointer lets the skin be freed once the last instance lets go of it; the next instance
  // reads it again.
  static std::weak_ptr<const Skin> shared;
  std::lock_guard<sys::Lock> lock(mutex);
  std::shared_ptr<const Skin> skin = shared.lock();
  if (skin == nullptr) {
    skin = read_skin();
    shared = skin;
  }
  return skin;
}

std::shared_ptr<const SkinPictures::Skin> SkinPictures::read_skin() {
  auto skin = std::make_shared<Skin>();
  // Starts complete. A resource at an unknown zoom, or one that fails to load, clears the flag,
  // but the rest still load, so load_all answers false while loaded names can still be found.
  skin->complete = true;
  for (const SkinResource& resource : kSkinResources) {
    const int slot = zoom_slot(resource.zoom);
    if (slot < 0) {
      skin->complete = false;
      continue;
    }
    Set& set = skin->sets[static_cast<size_t>(slot)];
    const std::string name = resource.name;
    if (resource.kind == kFontKind) {
      // The first resource of a name in a set is kept; a later duplicate is skipped without
      // loading.
      if (set.fonts.count(name) == 0) {
        std::unique_ptr<guikit::FontInterface> font = guikit::FontFactory::instance().create_font(resource.resource);
        if (font == nullptr) {
          skin->complete = false;
          continue;
        }
        set.fonts[name] = std::move(font);
      }
    } else if (set.pictures.count(name) == 0) {
      std::unique_ptr<guikit::PicDataInterface> pic =
          guikit::PicDataFactory::instance().create_picture(resource.resource);
      if (pic == nullptr) {
        skin->complete = false;
        continue;
      }
      set.pictures[name] = std::move(pic);
    }
  }
  return skin;
}

bool SkinPictures::set_zoom(const guikit::Zoom& zoom) {
  const int slot = zoom_slot(zoom.percent());
  // An unknown zoom leaves the previous zoom and set in place.
  if (slot < 0) return false;
  zoom_ = zoom;
  zoom_index_ = slot;
  return true;
}

guikit::PicDataInterface* SkinPictures::get(const std::string& name) const {
  const Set* set = current();
  if (set == nullptr) return nullptr;
  auto it = set->pictures.find(name);
  return it == set->pictures.end() ? nullptr : it->second.get();
}

const guikit::FontInterface* SkinPictures::get_font(const std::string& name) const {
  const Set* set = current();
  if (set == nullptr) return nullptr;
  auto it = set->fonts.find(name);
  return it == set->fonts.end() ? nullptr : it->second.get();
}

const SkinPictureGeometry& SkinPictures::geometry(const SkinPictureGeometry* family) const {
  // family points at the first of consecutive per-zoom entries, so the second zoom in kSkinZooms
  // reads family[1].
  return family[zoom_index_];
}

guikit::Picture SkinPictures::slot(const std::string& name, const SkinPictureGeometry* family) const {
  guikit::PicDataInterface* pic = get(name);
  if (pic == nullptr) return guikit::Picture();
  const SkinPictureGeometry* g = nullptr;
  if (family != nullptr) {
    g = &geometry(family);
  } else {
    const int index = index_of(name);
    if (index >= 0 && kSkinResources[index].geometry != nullptr) {
      // The 100 % entry points at the first of its family's zoom entries.
      g = &geometry(kSkinResources[index].geometry);
    }
  }
  // Without geometry, the picture sits at the control's origin and gets no pivot.
  if (g == nullptr) return guikit::Picture(pic, guikit::Point{0, 0});
  guikit::Picture picture(pic, guikit::Point{g->anchor_x, g->anchor_y});
  // A turned picture turns about the point the skin drew it around.
  picture.set_pivot(g->pivot_x, g->pivot_y);
  return picture;
}

int SkinPictures::index_of(const std::string& name) {
  // Only entries at kSkinZooms[0] match, so the index names that zoom's entry, which carries the
  // family geometry.
  for (int i = 0; i < kSkinResourceCount; ++i) {
    if (kSkinResources[i].zoom == kSkinZooms[0] && name == kSkinResources[i].name) return i;
  }
  return -1;
}

std::string SkinPictures::name_at(int index) {
  return index >= 0 && index < kSkinResourceCount && kSkinResources[index].zoom == kSkinZooms[0]
             ? kSkinResources[index].name
             : std::string();
}
