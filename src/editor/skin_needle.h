#pragma once

#include "guikit/picture.h"
#include "guikit/text_box.h"

// A band's VU needle drawn the way the skin paints it: an upright needle
// picture that turns about its pivot (the slot's), clockwise as the level rises
// (2 pi x (span x value + offset) radians from straight up). The face and the
// cover are drawn unturned, and the needle is seen only through the face, whose
// window holds its whole sweep: at silence and above the scale it rests at its
// stops, as a real meter's does.
class SkinNeedle : public guikit::VuMeterNeedle {
 public:
  // face, needle and cover are placed relative to the control.
  void set_skin(const guikit::Picture& face, const guikit::Picture& needle, const guikit::Picture& cover);
  int32_t on_redraw(guikit::Redraw& msg) override;

 private:
  guikit::Picture face_;
  guikit::Picture needle_picture_;
  guikit::Picture cover_picture_;
};
