/*
 * Supplies each editor area with pictures and placements through the editor's picture set and
 * trees. Pictures are looked up by name at the current zoom, and a control's 100 % position is
 * turned into a zoomed offset from its group's area. Placing with locate and adding to a group
 * with join are separate steps, so a part can lay its controls out again without joining them
 * twice.
 */
#include "editor/gui_part.h"

#include "editor/brakmorph_gui.h"
#include "guikit/control_interface.h"
#include "guikit/ctrl_group_item.h"

std::vector<guikit::Picture> GuiPart::frame_slots(const std::string& stem, int count,
                                                  const SkinPictureGeometry* family) const {
  std::vector<guikit::Picture> frames;
  for (int k = 0; k < count; ++k) frames.push_back(slot(stem + "_" + std::to_string(k), family));
  return frames;
}

guikit::Picture GuiPart::slot(const std::string& name, const SkinPictureGeometry* family) const {
  return gui_.use_pictures().slot(name, family);
}

const guikit::Zoom& GuiPart::zoom() const { return gui_.use_pictures().zoom(); }

void GuiPart::locate(guikit::CtrlGroupItem& group, guikit::ControlInterface& control, guikit::Point offset,
                     const guikit::Rect& box) const {
  const guikit::Point origin = gui_.use_trees().layout_origin(group);
  const guikit::Point at{origin.x + offset.x, origin.y + offset.y};
  const guikit::Zoom& z = zoom();
  // The offset is the zoomed absolute point less the zoomed origin, not the zoomed offset alone,
  // so the control lands where the zoom puts its 100 % point relative to where it puts the group.
  const guikit::Point scaled = z.at(at), scaled_origin = z.at(origin);
  control.set_offset(guikit::Point{scaled.x - scaled_origin.x, scaled.y - scaled_origin.y});
  control.set_bounding_box(z.around(box));
}

void GuiPart::join(guikit::CtrlGroupItem& group, guikit::ControlInterface& control) {
  control.set_placed(true);
  group.add_control(&control);
}
