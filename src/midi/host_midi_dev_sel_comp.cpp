/*
 * Presents the host's MIDI connection as a device component with one input name and one output
 * name. The list calls append that name and remember the index it received. Opening succeeds only
 * for that remembered index and returns -1 otherwise, so listing must come before opening. Closing
 * forwards to the held input or output, and the input is bound to the manager's engine receiver.
 */
#include "midi/host_midi_dev_sel_comp.h"

#include "midi/midi_mgr.h"

namespace plugcore {

HostMidiDevSelComp::HostMidiDevSelComp(std::string input_name, std::string output_name, MidiMgr* mgr,
                                       std::unique_ptr<HostMidiOut> output)
    : input_name_(std::move(input_name)),
      output_name_(std::move(output_name)),
      input_(mgr->use_engine_receiver(), mgr),
      output_(std::move(output)) {}

HostMidiDevSelComp::~HostMidiDevSelComp() = default;

int HostMidiDevSelComp::list_inputs(int first_index, std::vector<std::string>& names) {
  first_input_ = first_index;
  names.push_back(input_name_);
  return 0;
}

int HostMidiDevSelComp::list_outputs(int first_index, std::vector<std::string>& names) {
  first_output_ = first_index;
  names.push_back(output_name_);
  return 0;
}

int HostMidiDevSelComp::open_input(int index, MidiInInterface*& device) {
  device = index == first_input_ ? &input_ : nullptr;
  return device != nullptr ? 0 : -1;
}

int HostMidiDevSelComp::open_output(int index, MidiOutInterface*& device) {
  device = index == first_output_ ? output_.get() : nullptr;
  return device != nullptr ? 0 : -1;
}

int HostMidiDevSelComp::close_input() { return input_.close(); }

int HostMidiDevSelComp::close_output() { return output_->close(); }

}  // namespace plugcore
