#pragma once

#include <memory>
#include <string>

#include "midi/host_midi_ports.h"
#include "midi/midi_dev_sel_comp_interface.h"

namespace plugcore {

class MidiMgr;

// The host's MIDI, whatever the format: one input decoded as the format
// layer hands the host's events over, and one output the format delivers.
class HostMidiDevSelComp : public MidiDevSelCompInterface {
 public:
  HostMidiDevSelComp(std::string input_name, std::string output_name, MidiMgr* mgr,
                     std::unique_ptr<HostMidiOut> output);
  ~HostMidiDevSelComp() override;

  int init() override { return 0; }
  int list_inputs(int first_index, std::vector<std::string>& names) override;
  int list_outputs(int first_index, std::vector<std::string>& names) override;
  int open_input(int index, MidiInInterface*& device) override;
  int open_output(int index, MidiOutInterface*& device) override;
  int close_input() override;
  int close_output() override;

  HostMidiIn& use_input() { return input_; }
  HostMidiOut& use_output() { return *output_; }

 private:
  const std::string input_name_;
  const std::string output_name_;
  int first_input_ = 0;
  int first_output_ = 0;
  HostMidiIn input_;
  std::unique_ptr<HostMidiOut> output_;
};

}  // namespace plugcore
