/*
 * Builds the editor's background and control trees in the same split shape, with every area's
 * extent taken from the 100 % edges below at the pictures' zoom. build joins the leaves into the
 * splits once; lay_out later swaps in the new zoom's pictures and rewrites the extents in the same
 * child order. show_band_page swaps a band's background leaf between its page and its tip picture,
 * and layout_origin and band_area report where groups and band pages sit.
 */
#include "editor/editor_trees.h"

#include "editor/skin_pictures.h"
#include "guikit/messages.h"

namespace {

// Edges of the 100 % surface between its areas.
constexpr int kMasterRight = 147;
// The upper row ends here, and the lower panels fill the rest down to kHeight.
constexpr int kUpperBottom = 229;
constexpr int kTopBottom = 36;
// Five edges for four bands: band b spans kBandLeft[b] to kBandLeft[b + 1]. The first edge equals
// kMasterRight and the last equals kWidth.
constexpr int kBandLeft[EditorTrees::kNbrBands + 1] = {147, 262, 376, 490, 609};
// Edit spans 0..117, presets 117..356 and info 356..609.
constexpr int kLowerLeft[4] = {0, 117, 356, 609};
const char* const kBandPicture[EditorTrees::kNbrBands] = {"bkg_24_band1", "bkg_24_band2", "bkg_24_band3",
                                                           "bkg_24_band4"};
// Slot 0 is null because band 0 has no tip page; use_pictures starts its tip loop at 1 and so
// never looks it up.
const char* const kTipPicture[EditorTrees::kNbrBands] = {nullptr, "bkg_24_tip1", "bkg_24_tip2pc", "bkg_24_tip3"};

void use_picture(guikit::BackgroundItem& item, const SkinPictures& pictures, const char* name) {
  item.set(pictures.get(name), guikit::Point{0, 0});
}

}  // namespace

EditorTrees::EditorTrees() = default;

void EditorTrees::use_pictures(const SkinPictures& pictures) {
  // The zoom is taken before any extent is computed, so build and set_extents both use the
  // pictures' zoom.
  zoom_ = pictures.zoom();
  // Registered in the skin's order: top, master, tip pages, bands, lower panels.
  use_picture(top_pic_, pictures, "bkg_24_top");
  use_picture(master_pic_, pictures, "bkg_24_master");
  for (int b = 1; b < kNbrBands; ++b) use_picture(tip_pics_[static_cast<size_t>(b)], pictures, kTipPicture[b]);
  for (int b = 0; b < kNbrBands; ++b) use_picture(band_pics_[static_cast<size_t>(b)], pictures, kBandPicture[b]);
  use_picture(edit_pic_, pictures, "bkg_24_edit");
  use_picture(presets_pic_, pictures, "bkg_24_presets");
  use_picture(info_pic_, pictures, "bkg_24_info");
}

void EditorTrees::build(const SkinPictures& pictures) {
  // A second build would add every child again, so it returns early.
  if (built_) return;
  use_pictures(pictures);
  const guikit::Zoom& z = zoom_;
  for (int b = 0; b < kNbrBands; ++b) {
    // Each width is the difference of two zoomed edges, so neighbouring widths always add up to
    // the zoomed outer span, for example the four bands to z.at(609) - z.at(147).
    const int32_t width = z.at(kBandLeft[b + 1]) - z.at(kBandLeft[b]);
    bkg_bands_.add_child(&band_pics_[static_cast<size_t>(b)], width);
    ctl_bands_.add_child(&bands_[static_cast<size_t>(b)], width);
  }
  const int32_t top = z.at(kTopBottom), bands = z.at(kUpperBottom) - z.at(kTopBottom);
  bkg_right_.add_child(&top_pic_, top);
  bkg_right_.add_child(&bkg_bands_, bands);
  ctl_right_.add_child(&top_, top);
  ctl_right_.add_child(&ctl_bands_, bands);
  const int32_t master = z.at(kMasterRight), right = z.at(kWidth) - z.at(kMasterRight);
  bkg_upper_.add_child(&master_pic_, master);
  bkg_upper_.add_child(&bkg_right_, right);
  ctl_upper_.add_child(&master_, master);
  ctl_upper_.add_child(&ctl_right_, right);
  // These arrays list the panels in kLowerLeft's order, so each panel gets the matching width.
  guikit::BackgroundItem* lower_pics[3] = {&edit_pic_, &presets_pic_, &info_pic_};
  guikit::CtrlGroupItem* lower_groups[3] = {&edit_, &presets_, &info_};
  for (int i = 0; i < 3; ++i) {
    const int32_t width = z.at(kLowerLeft[i + 1]) - z.at(kLowerLeft[i]);
    bkg_lower_.add_child(lower_pics[i], width);
    ctl_lower_.add_child(lower_groups[i], width);
  }
  const int32_t upper = z.at(kUpperBottom), lower = z.at(kHeight) - z.at(kUpperBottom);
  bkg_root_.add_child(&bkg_upper_, upper);
  bkg_root_.add_child(&bkg_lower_, lower);
  ctl_root_.add_child(&ctl_upper_, upper);
  ctl_root_.add_child(&ctl_lower_, lower);
  // Both roots sit at the surface origin once every child is joined.
  bkg_root_.set_position(guikit::Point{0, 0});
  ctl_root_.set_position(guikit::Point{0, 0});
  built_ = true;
}

void EditorTrees::lay_out(const SkinPictures& pictures) {
  // Before build there are no children whose extents could be set.
  if (!built_) return;
  use_pictures(pictures);
  // Children are addressed by index, so set_extents must keep the order in which build added them.
  set_extents();
  bkg_root_.set_position(guikit::Point{0, 0});
  ctl_root_.set_position(guikit::Point{0, 0});
}

void EditorTrees::set_extents() {
  const guikit::Zoom& z = zoom_;
  for (int b = 0; b < kNbrBands; ++b) {
    const int32_t width = z.at(kBandLeft[b + 1]) - z.at(kBandLeft[b]);
    bkg_bands_.set_child_extent(static_cast<size_t>(b), width);
    ctl_bands_.set_child_extent(static_cast<size_t>(b), width);
  }
  // The casts give both splits one type, so one loop sets the background and the control tree
  // alike.
  for (guikit::SPTreeSplit* split : {static_cast<guikit::SPTreeSplit*>(&bkg_right_),
                                     static_cast<guikit::SPTreeSplit*>(&ctl_right_)}) {
    split->set_child_extent(0, z.at(kTopBottom));
    split->set_child_extent(1, z.at(kUpperBottom) - z.at(kTopBottom));
  }
  for (guikit::SPTreeSplit* split : {static_cast<guikit::SPTreeSplit*>(&bkg_upper_),
                                     static_cast<guikit::SPTreeSplit*>(&ctl_upper_)}) {
    split->set_child_extent(0, z.at(kMasterRight));
    split->set_child_extent(1, z.at(kWidth) - z.at(kMasterRight));
  }
  for (guikit::SPTreeSplit* split : {static_cast<guikit::SPTreeSplit*>(&bkg_lower_),
                                     static_cast<guikit::SPTreeSplit*>(&ctl_lower_)}) {
    for (int i = 0; i < 3; ++i) {
      split->set_child_extent(static_cast<size_t>(i), z.at(kLowerLeft[i + 1]) - z.at(kLowerLeft[i]));
    }
  }
  for (guikit::SPTreeSplit* split : {static_cast<guikit::SPTreeSplit*>(&bkg_root_),
                                     static_cast<guikit::SPTreeSplit*>(&ctl_root_)}) {
    split->set_child_extent(0, z.at(kUpperBottom));
    split->set_child_extent(1, z.at(kHeight) - z.at(kUpperBottom));
  }
}

void EditorTrees::set_parent(guikit::MessageHandlerInterface* window) {
  bkg_root_.set_parent(window);
  ctl_root_.set_parent(window);
}

void EditorTrees::show(bool visible) {
  guikit::ShowObject message(visible);
  bkg_root_.process_message(message);
  ctl_root_.process_message(message);
}

guikit::Point EditorTrees::layout_origin(const guikit::CtrlGroupItem& group) const {
  // Origins are on the 100 % surface, not zoomed. Band 2 answers {376, 36}; the master group and
  // any other group answer {0, 0}.
  if (&group == &top_) return guikit::Point{kMasterRight, 0};
  for (int b = 0; b < kNbrBands; ++b) {
    if (&group == &bands_[static_cast<size_t>(b)]) return guikit::Point{kBandLeft[b], kTopBottom};
  }
  if (&group == &edit_) return guikit::Point{kLowerLeft[0], kUpperBottom};
  if (&group == &presets_) return guikit::Point{kLowerLeft[1], kUpperBottom};
  if (&group == &info_) return guikit::Point{kLowerLeft[2], kUpperBottom};
  return guikit::Point{0, 0};  // the master column
}

guikit::Rect EditorTrees::band_area(int band) const {
  // Band must be 0..3, since band + 1 indexes the edge table.
  return zoom_.at(guikit::Rect{kBandLeft[band], kTopBottom, kBandLeft[band + 1], kUpperBottom});
}

guikit::Rect EditorTrees::show_band_page(int band, bool shown) {
  // Band 0 and out-of-range bands change nothing and answer an empty rectangle.
  if (band <= 0 || band >= kNbrBands) return guikit::Rect{};
  const size_t b = static_cast<size_t>(band);
  // The leaf is replaced only on a change, but the area is answered in both cases.
  if (page_shown_[b] != shown) {
    page_shown_[b] = shown;
    guikit::BackgroundItem& page = shown ? band_pics_[b] : tip_pics_[b];
    // The swapped leaf keeps the extent its slot already has at the current zoom.
    bkg_bands_.replace_child(b, &page, bkg_bands_.get_child_extent(b));
  }
  return band_area(band);
}
