/*
 * SetupMgr builds the setup menu from member items, each wired in the constructor to its own
 * listener holding the manager. init binds the editor, MIDI manager, web jump and button, rebuilds
 * the tree, sets up auto-bind once and a fresh setting manager on each call. open_menu first calls
 * refresh, which re-reads checks, labels and port submenus from live state, then sends a menu
 * request through the button. Port items are created as needed and kept between openings.
 */
#include "config/setup_mgr.h"

#include <cstdio>

#include "config/mouse_compatibility.h"
#include "config/web_site_jump.h"
#include "guikit/control_interface.h"
#include "guikit/messages.h"
#include "guikit/pot_behaviour.h"
#include "host/dsp_interface.h"
#include "host/gui_interface.h"
#include "host/host_gui_interface.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "params/normalized_param_interface.h"

namespace plugcore {

// setting_mgr_ is made here so use_setting_mgr is valid before init; init replaces it.
SetupMgr::SetupMgr(bool with_web_section, bool with_nrpn_entry)
    : ctrl_listener_(*this),
      setting_mgr_(std::make_unique<SettingMgr>()),
      about_listener_(*this),
      product_listener_(*this, 2),
      updates_listener_(*this, 3),
      documentation_listener_(*this, 5),
      presets_listener_(*this, 4),
      load_listener_(*this),
      save_listener_(*this),
      mouse_listener_(*this),
      auto_bind_listener_(*this),
      nrpn_listener_(*this),
      with_web_section_(with_web_section),
      with_nrpn_entry_(with_nrpn_entry) {
  about_item_.set_listener(&about_listener_);
  product_item_.set_listener(&product_listener_);
  updates_item_.set_listener(&updates_listener_);
  documentation_item_.set_listener(&documentation_listener_);
  presets_item_.set_listener(&presets_listener_);
  load_item_.set_listener(&load_listener_);
  save_item_.set_listener(&save_listener_);
  mouse_item_.set_listener(&mouse_listener_);
  // One listener and one item per zoom level; a level of 150 is labelled "150 %".
  for (int i = 0; i < guikit::kZoomLevelCount; ++i) {
    const int percent = guikit::kZoomLevels[i];
    zoom_listeners_.push_back(std::make_unique<SetupMLZoom>(*this, percent));
    zoom_items_[static_cast<size_t>(i)].set_label(std::to_string(percent) + " %");
    zoom_items_[static_cast<size_t>(i)].set_listener(zoom_listeners_.back().get());
  }
  auto_bind_item_.set_listener(&auto_bind_listener_);
  nrpn_item_.set_listener(&nrpn_listener_);
}

SetupMgr::~SetupMgr() {
  // The listener is taken off so the button never calls into a destroyed manager.
  if (button_ != nullptr) button_->remove_listener(&ctrl_listener_);
}

int SetupMgr::init(GuiInterface& editor, MidiMgr* midi_mgr, guikit::ControlInterface& button,
                   WebSiteJumpInterface* web, int with_ports) {
  editor_ = &editor;
  midi_mgr_ = midi_mgr;
  web_ = web;
  ports_offered_ = with_ports != 0;
  // When init is called again with a different button, the listener leaves the old one first.
  if (button_ != nullptr && button_ != &button) button_->remove_listener(&ctrl_listener_);
  button_ = &button;
  button.add_unique_listener(&ctrl_listener_);

  build_tree();

  DspInterface* dsp = editor.get_dsp();
  // The auto-bind listeners sit on the editor's controls: made once.
  if (!auto_bind_.is_initialised() && dsp != nullptr) {
    std::vector<NormalizedParamInterface*> params;
    const int count = dsp->get_nbr_param();
    for (int i = 0; i < count; ++i) params.push_back(&dsp->use_param(i));
    auto_bind_.init(count, midi_mgr, params, param_controls_);
  }

  guikit::PotBehaviour::set_mouse_compatibility(sys::read_mouse_compatibility());

  const std::string pattern = std::string("*.") + kSettingExtension;
  file_selector_.set_filters({{std::string("Velmora plug-in setting file (") + pattern + ")", pattern}});

  // Each init discards the previous setting manager. Status is -1 without an engine, and the MIDI
  // manager is added as a client only after a successful init.
  setting_mgr_ = std::make_unique<SettingMgr>();
  int status = dsp != nullptr ? setting_mgr_->init(*dsp) : -1;
  if (status == 0 && midi_mgr != nullptr) status = setting_mgr_->add_client(midi_mgr);
  return status;
}

void SetupMgr::build_tree() {
  // Emptying first lets a repeated init rebuild the tree without adding entries twice.
  root_.remove_all();
  root_.add_child(&about_item_);
  if (with_web_section_) {
    root_.add_child(&web_delimiter_);
    root_.add_child(&product_item_);
    root_.add_child(&updates_item_);
    root_.add_child(&documentation_item_);
    root_.add_child(&presets_item_);
  }
  root_.add_child(&settings_delimiter_);
  root_.add_child(&load_item_);
  root_.add_child(&save_item_);
  root_.add_child(&mouse_item_);
  zoom_menu_.remove_all();
  for (guikit::MenuItem& item : zoom_items_) zoom_menu_.add_child(&item);
  root_.add_child(&zoom_menu_);
  root_.add_child(&midi_delimiter_);
  root_.add_child(&auto_bind_item_);
  root_.add_child(&input_menu_);
  root_.add_child(&output_menu_);
  if (with_nrpn_entry_) root_.add_child(&nrpn_item_);
  nrpn_item_.set_grayed(midi_mgr_ == nullptr);
}

void SetupMgr::refresh() {
  const bool on = auto_bind_.is_autobind_on();
  auto_bind_item_.set_label(auto_bind_.get_menu_text());
  auto_bind_item_.set_checked(on);

  refresh_ports(input_ports_);
  refresh_ports(output_ports_);

  // Without a MIDI manager the NRPN entry is grayed and unchecked.
  nrpn_item_.set_grayed(midi_mgr_ == nullptr);
  nrpn_item_.set_checked(midi_mgr_ != nullptr && midi_mgr_->use_settings().get_nrpn_compatibility() == 0);

  mouse_item_.set_checked(guikit::PotBehaviour::get_mouse_compatibility() == 0);

  const int zoom = editor_ != nullptr ? editor_->get_zoom() : 0;
  // An item is checked where its level equals the editor's zoom; with no editor the zoom is 0.
  for (size_t i = 0; i < zoom_items_.size(); ++i) zoom_items_[i].set_checked(guikit::kZoomLevels[i] == zoom);
}

void SetupMgr::refresh_ports(PortMenu& menu) {
  // The list is emptied even without a selection, so the submenu shows nothing when ports are not
  // offered.
  menu.list->remove_all();
  MidiDevSelectorInterface* selection = use_port_selection();
  if (selection == nullptr) return;
  const int count = menu.output ? selection->get_nbr_outputs() : selection->get_nbr_inputs();
  const int current = menu.output ? selection->get_selected_output() : selection->get_selected_input();
  // Entry 0 is "None" (index -1), then one per port. The item objects stay
  // while the list does not shrink, so their ids stay valid between openings.
  const size_t needed = static_cast<size_t>(count) + 1;
  // Items only grow: 3 ports need 4 items, with indices -1, 0, 1 and 2.
  while (menu.items.size() < needed) {
    const int index = static_cast<int>(menu.items.size()) - 1;
    menu.items.push_back(std::make_unique<guikit::MenuItem>());
    menu.listeners.push_back(std::make_unique<SetupMLMidiDevice>(*this, menu.output, index));
    menu.items.back()->set_listener(menu.listeners.back().get());
  }
  for (size_t i = 0; i < needed; ++i) {
    const int index = static_cast<int>(i) - 1;
    guikit::MenuItem& item = *menu.items[i];
    item.set_label(index < 0 ? std::string("None")
                             : (menu.output ? selection->get_output_name(index) : selection->get_input_name(index)));
    // A current selection of -1 checks "None".
    item.set_checked(index == current);
    menu.list->add_child(&item);
  }
}

int SetupMgr::open_menu() {
  refresh();
  // The live state is refreshed even when there is no button; -1 tells the caller no menu was
  // asked for.
  if (button_ == nullptr) return -1;
  guikit::MenuRequest request(&root_, 0, 0);
  // The button's answer to the menu request is returned unchanged.
  return button_->process_message(request);
}

std::string SetupMgr::build_about_text() const {
  std::string name;
  double version = 0.0;
  if (editor_ != nullptr && editor_->get_dsp() != nullptr) {
    name = editor_->get_dsp()->get_property_str("plugin_name");
    version = editor_->get_dsp()->get_property_num("plugin_version");
  }
  char version_line[64];
  // The version is printed with two decimals; 1.5 gives "Version  1.50".
  std::snprintf(version_line, sizeof(version_line), "\nVersion  %.2lf\n\n", version);
  std::string info;
  if (editor_ != nullptr && editor_->get_host_gui() != nullptr) {
    info = editor_->get_host_gui()->get_property_str("interface_info");
  }
  // Name, version, maker name and site, then the host adapter's interface text; missing editor or
  // engine parts leave empty text.
  return name + version_line + WebSiteJump::kMakerName + "\n" + WebSiteJump::kMakerSite + "\n\n" + info;
}

}  // namespace plugcore
