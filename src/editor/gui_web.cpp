#include "editor/gui_web.h"

#include <vector>

#include "editor/brakmorph_gui.h"
#include "editor/editor_trees.h"
#include "host/host_gui_interface.h"

namespace {
// 4 pixels above the panel's bottom: at y 40 the 14-pixel box would end past the editor's 282.
constexpr guikit::Point kSetupPosition{181, 36};
constexpr guikit::Rect kSetupBox{0, 0, 57, 14};
}  // namespace

void GuiWeb::build(EditorTrees& trees) {
  trees_ = &trees;
  lay_out();
  join(trees.info_group(), setup_button_);
}

void GuiWeb::lay_out() {
  setup_button_.set_frames({slot("pb_53_0"), slot("pb_53_1")});
  locate(trees_->info_group(), setup_button_, kSetupPosition, kSetupBox);
}

int GuiWeb::init() {
  plugcore::HostGuiInterface* host_gui = gui_.get_host_gui();
  plugcore::MidiMgr* midi = host_gui != nullptr ? host_gui->use_midi_mgr() : nullptr;
  // The port submenus list what the plug-in's port choice offers.
  setup_.set_port_selection(host_gui != nullptr ? host_gui->use_midi_dev_selector() : nullptr);
  // A click on any parameter's control picks the auto-bind target.
  std::vector<guikit::ControlInterface*> controls;
  for (int i = 0; i < BrakmorphGui::kNbrParams; ++i) controls.push_back(gui_.get_bound_control(i));
  setup_.set_param_controls(controls);
  return setup_.init(gui_, midi, setup_button_, &web_, 1);
}
