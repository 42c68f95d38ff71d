#include "config/setup_ml_zoom.h"

#include "config/setup_mgr.h"
#include "config/zoom_setting.h"
#include "host/gui_interface.h"

namespace plugcore {

// The editor follows the choice even when the store refuses it (a read-only
// home, say): the user sees what was chosen, only new editors will not.
void SetupMLZoom::on_select() {
  sys::write_zoom(percent_);
  GuiInterface* editor = mgr_.use_editor();
  if (editor != nullptr) editor->set_zoom(percent_);
}

}  // namespace plugcore
