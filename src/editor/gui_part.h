#pragma once

#include <string>
#include <vector>

#include "guikit/picture.h"
#include "guikit/rect.h"
#include "guikit/zoom.h"

namespace guikit {
class ControlInterface;
class CtrlGroupItem;
}  // namespace guikit

class BrakmorphGui;
struct SkinPictureGeometry;

// One area of the editor: builds its controls from the editor's pictures and
// places them in a control group. Geometry is given as the 100 % layout; the
// pictures come from the set of the editor's zoom and every position and box is
// scaled here, so a part lays its controls out again at a new zoom by running
// the same code.
class GuiPart {
 public:
  explicit GuiPart(BrakmorphGui& gui) : gui_(gui) {}
  GuiPart(const GuiPart&) = delete;
  GuiPart& operator=(const GuiPart&) = delete;
  virtual ~GuiPart() = default;

 protected:
  // "stem_0" .. "stem_<count-1>", each placed by the family (see SkinPictures::slot).
  std::vector<guikit::Picture> frame_slots(const std::string& stem, int count,
                                           const SkinPictureGeometry* family = nullptr) const;
  guikit::Picture slot(const std::string& name, const SkinPictureGeometry* family = nullptr) const;
  const guikit::Zoom& zoom() const;
  // The control at offset (100 %) in the group's area, its hit rectangle box
  // relative to it (100 %), both at the editor's zoom. The control's group is
  // left as it is.
  void locate(guikit::CtrlGroupItem& group, guikit::ControlInterface& control, guikit::Point offset,
              const guikit::Rect& box) const;
  // The control joins the group, as a control of the editor's window.
  static void join(guikit::CtrlGroupItem& group, guikit::ControlInterface& control);

  BrakmorphGui& gui_;
};
