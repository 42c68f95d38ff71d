#pragma once

#include "config/setup_menu_listener.h"

namespace plugcore {

// One entry of the "Zoom" submenu: keeps its zoom as the user's choice and
// shows the editor at it.
class SetupMLZoom : public SetupMenuListener {
 public:
  SetupMLZoom(SetupMgr& mgr, int percent) : SetupMenuListener(mgr), percent_(percent) {}
  void on_select() override;
  int get_percent() const { return percent_; }

 private:
  int percent_;
};

}  // namespace plugcore
