/*
 * Gives each registered component a contiguous range of global device indices, in registration
 * order, when the inputs and outputs are listed. Each device is opened through the component that
 * owns its index. Selecting first takes the current device away from the MIDI manager and closes
 * it through its owner; the new device opens and reaches the manager only after it has opened.
 * save writes, and load matches, the most recently listed names, so listing must come before load.
 */
#include "midi/midi_dev_sel_dispatcher.h"

#include <cctype>

#include "config/conf_key.h"
#include "config/simple_message_box.h"
#include "config/system_services.h"
#include "midi/midi_dev_interface.h"
#include "midi/midi_dev_sel_comp_interface.h"
#include "midi/midi_mgr.h"

namespace plugcore {

namespace {

// Compares byte by byte with std::tolower, so only single-byte letters match across case.
bool same_text_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Stored name meaning no device. Load accepts it in any case, but only after a present device with
// that name has been looked for.
const char kNone[] = "none";

// What a load keeps when the file names a port that is absent: the port in
// use, else the host's (the first device), so MIDI keeps flowing.
int kept_port(int selected, int count) { return selected >= 0 ? selected : (count > 0 ? 0 : -1); }

// Example: ("input", "Keys", "") gives: The MIDI input port "Keys" was not found. MIDI input stays
// off.
std::string not_found_text(const char* direction, const std::string& name, const std::string& kept) {
  return std::string("The MIDI ") + direction + " port \"" + name + "\" was not found. MIDI " + direction +
         (kept.empty() ? " stays off." : " stays on \"" + kept + "\".");
}

// Once per load. Without a desktop to show the box, the text goes to the
// diagnostic output, where a command-line host's user reads it.
void tell_user(const std::string& text) {
  const char title[] = "MIDI port not found";
  // A negative result means no box could be shown.
  if (sys::SimpleMessageBox::show(title, text, sys::SimpleMessageBox::kOk, 0) < 0) {
    sys::debug_output((std::string(title) + ": " + text + "\n").c_str());
  }
}

}  // namespace

// Closes both directions, which also takes this dispatcher's devices away from the manager.
MidiDevSelDispatcher::~MidiDevSelDispatcher() { close_all(); }

void MidiDevSelDispatcher::add_component(MidiDevSelCompInterface* component) {
  components_.push_back(Component{component});
}

int MidiDevSelDispatcher::init_components() {
  for (auto& entry : components_) {
    const int status = entry.component->init();
    // The first failing component stops the loop and leaves is_initialised false.
    if (status != 0) return status;
  }
  initialised_ = true;
  return 0;
}

int MidiDevSelDispatcher::list_inputs() {
  input_names_.clear();
  for (auto& entry : components_) {
    // Example: component A appends 2 names and B appends 1, so A covers 0–1 and B covers 2.
    entry.first_input = static_cast<int>(input_names_.size());
    const int status = entry.component->list_inputs(entry.first_input, input_names_);
    // The count is taken before the status check, so names appended by a failing component keep
    // their numbers.
    entry.nbr_inputs = static_cast<int>(input_names_.size()) - entry.first_input;
    if (status != 0) return status;
  }
  return 0;
}

int MidiDevSelDispatcher::list_outputs() {
  output_names_.clear();
  for (auto& entry : components_) {
    entry.first_output = static_cast<int>(output_names_.size());
    const int status = entry.component->list_outputs(entry.first_output, output_names_);
    entry.nbr_outputs = static_cast<int>(output_names_.size()) - entry.first_output;
    if (status != 0) return status;
  }
  return 0;
}

std::string MidiDevSelDispatcher::get_input_name(int index) const {
  return index >= 0 && index < get_nbr_inputs() ? input_names_[static_cast<size_t>(index)] : std::string();
}

std::string MidiDevSelDispatcher::get_output_name(int index) const {
  return index >= 0 && index < get_nbr_outputs() ? output_names_[static_cast<size_t>(index)] : std::string();
}

MidiDevSelDispatcher::Component* MidiDevSelDispatcher::find_input_owner(int index) {
  for (auto& entry : components_) {
    if (index >= entry.first_input && index < entry.first_input + entry.nbr_inputs) return &entry;
  }
  return nullptr;
}

MidiDevSelDispatcher::Component* MidiDevSelDispatcher::find_output_owner(int index) {
  for (auto& entry : components_) {
    if (index >= entry.first_output && index < entry.first_output + entry.nbr_outputs) return &entry;
  }
  return nullptr;
}

int MidiDevSelDispatcher::select_input(int index) {
  // The current device leaves the manager before it is closed. If closing fails, the selection
  // stays as it was and the error is returned.
  if (open_input_owner_ != nullptr) {
    mgr_->set_input_device(nullptr);  // returns once no other thread uses the device
    const int status = open_input_owner_->close_input();
    if (status != 0) return status;
    open_input_owner_ = nullptr;
  }
  // From here the direction counts as closed, even if the new device then fails to open.
  selected_input_ = -1;
  if (index == -1) return 0;
  Component* owner = find_input_owner(index);
  // An index that no component owns returns -1 with nothing open.
  if (owner == nullptr) return -1;
  MidiInInterface* device = nullptr;
  // The global index goes to the component unchanged; the component was told its first index while
  // listing.
  int status = owner->component->open_input(index, device);
  if (status == 0 && device != nullptr) status = device->open();
  if (status != 0 || device == nullptr) {
    // Undoes a partial open. A null device with status 0 becomes -1.
    owner->component->close_input();
    return status != 0 ? status : -1;
  }
  open_input_owner_ = owner->component;
  selected_input_ = index;
  // The manager receives the device only once it is open.
  mgr_->set_input_device(device);
  return 0;
}

int MidiDevSelDispatcher::select_output(int index) {
  if (open_output_owner_ != nullptr) {
    mgr_->set_output_device(nullptr);
    const int status = open_output_owner_->close_output();
    if (status != 0) return status;
    open_output_owner_ = nullptr;
  }
  selected_output_ = -1;
  if (index == -1) return 0;
  Component* owner = find_output_owner(index);
  if (owner == nullptr) return -1;
  MidiOutInterface* device = nullptr;
  int status = owner->component->open_output(index, device);
  if (status == 0 && device != nullptr) status = device->open();
  if (status != 0 || device == nullptr) {
    owner->component->close_output();
    return status != 0 ? status : -1;
  }
  open_output_owner_ = owner->component;
  selected_output_ = index;
  mgr_->set_output_device(device);
  return 0;
}

int MidiDevSelDispatcher::select_default(bool on) {
  if (!on) {
    const int status = select_input(-1);
    return status == 0 ? select_output(-1) : status;
  }
  // Index 0 is the first component's first device. The output is not tried if the input failed.
  if (get_nbr_inputs() > 0) {
    const int status = select_input(0);
    if (status != 0) return status;
  }
  return get_nbr_outputs() > 0 ? select_output(0) : 0;
}

void MidiDevSelDispatcher::close_all() {
  // Statuses are ignored, so both directions are always attempted.
  select_input(-1);
  select_output(-1);
}

int MidiDevSelDispatcher::save(basic::ConfKeyMulti& midi) const {
  basic::ConfKeyMulti port_in("port_in");
  // A direction with no device is written as "none".
  port_in.add_key(basic::ConfKeyData("name", selected_input_ >= 0 ? get_input_name(selected_input_) : kNone));
  basic::ConfKeyMulti port_out("port_out");
  port_out.add_key(basic::ConfKeyData("name", selected_output_ >= 0 ? get_output_name(selected_output_) : kNone));
  midi.set_key(port_in);
  midi.set_key(port_out);
  return 0;
}

int MidiDevSelDispatcher::find_by_name(const std::vector<std::string>& names, const std::string& name) const {
  for (size_t i = 0; i < names.size(); ++i) {
    // When names repeat, the first match wins.
    if (same_text_ignoring_case(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

int MidiDevSelDispatcher::index_to_load(const std::vector<std::string>& names, int selected, const std::string& name,
                                        const char* direction, std::string& not_found) const {
  int index = find_by_name(names, name);
  // "none" that matches no device yields -1, which closes the direction; any other absent name
  // keeps a port. Example: names {"Host", "USB"}, selected 1, name "Synth" gives index 1 and a
  // line saying input stays on "USB".
  if (index < 0 && !same_text_ignoring_case(name, kNone)) {
    index = kept_port(selected, static_cast<int>(names.size()));
    if (!not_found.empty()) not_found += "\n";
    not_found += not_found_text(direction, name, index >= 0 ? names[static_cast<size_t>(index)] : std::string());
  }
  return index;
}

int MidiDevSelDispatcher::load(const basic::ConfKeyMulti& midi) {
  const int previous_input = selected_input_;
  const int previous_output = selected_output_;
  std::string not_found;
  int status = 0;
  if (midi.find_multi("port_in") >= 0) {
    const int index = index_to_load(input_names_, selected_input_, midi.get_string("port_in/name"), "input", not_found);
    // Only a changed index reselects, so loading the current choice does not reopen the device.
    if (index != selected_input_) status = select_input(index);
  }
  // The output is left alone once the input has failed.
  if (status == 0 && midi.find_multi("port_out") >= 0) {
    const int index =
        index_to_load(output_names_, selected_output_, midi.get_string("port_out/name"), "output", not_found);
    if (index != selected_output_) status = select_output(index);
  }
  if (status != 0) {
    // Restore statuses are ignored; the first error is what returns.
    if (selected_input_ != previous_input) select_input(previous_input);
    if (selected_output_ != previous_output) select_output(previous_output);
  } else if (!not_found.empty()) {
    // Missing-port lines are shown only after a successful load, all at once.
    tell_user(not_found);
  }
  return status;
}

}  // namespace plugcore
