#include "editor/skin_pictures.h"

#include "guikit/font_factory.h"
#include "guikit/pic_data_factory.h"

namespace {

constexpr int kFontKind = 2;

int zoom_slot(int32_t percent) {
  for (int i = 0; i < kSkinZoomCount; ++i) {
    if (kSkinZooms[i] == percent) return i;
  }
  return -1;
}

}  // namespace

bool SkinPictures::load_all() {
  bool complete = true;
  for (const SkinResource& resource : kSkinResources) {
    const int slot = zoom_slot(resource.zoom);
    if (slot < 0) {
      complete = false;
      continue;
    }
    Set& set = sets_[static_cast<size_t>(slot)];
    const std::string name = resource.name;
    if (resource.kind == kFontKind) {
      if (set.fonts.count(name) == 0) {
        std::unique_ptr<guikit::FontInterface> font = guikit::FontFactory::instance().create_font(resource.resource);
        if (font == nullptr) {
          complete = false;
          continue;
        }
        set.fonts[name] = std::move(font);
      }
    } else if (set.pictures.count(name) == 0) {
      std::unique_ptr<guikit::PicDataInterface> pic =
          guikit::PicDataFactory::instance().create_picture(resource.resource);
      if (pic == nullptr) {
        complete = false;
        continue;
      }
      set.pictures[name] = std::move(pic);
    }
  }
  loaded_ = complete;
  return complete;
}

bool SkinPictures::set_zoom(const guikit::Zoom& zoom) {
  const int slot = zoom_slot(zoom.percent());
  if (slot < 0) return false;
  zoom_ = zoom;
  zoom_index_ = slot;
  return true;
}

guikit::PicDataInterface* SkinPictures::get(const std::string& name) const {
  auto it = current().pictures.find(name);
  return it == current().pictures.end() ? nullptr : it->second.get();
}

const guikit::FontInterface* SkinPictures::get_font(const std::string& name) const {
  auto it = current().fonts.find(name);
  return it == current().fonts.end() ? nullptr : it->second.get();
}

const SkinPictureGeometry& SkinPictures::geometry(const SkinPictureGeometry* family) const {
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
  if (g == nullptr) return guikit::Picture(pic, guikit::Point{0, 0});
  guikit::Picture picture(pic, guikit::Point{g->anchor_x, g->anchor_y});
  // A turned picture turns about the point the skin drew it around.
  picture.set_pivot(g->pivot_x, g->pivot_y);
  return picture;
}

int SkinPictures::index_of(const std::string& name) {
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
