#pragma once

#include "midi/host_midi_dev_sel_comp.h"
#include "midi/vst2_midi_ports.h"

namespace plugcore {

class MidiMgr;

// The host's MIDI for VST 2: one input and one output, carried by
// processEvents and audioMasterProcessEvents.
class Vst2MidiDevSelComp : public HostMidiDevSelComp, public Vst2Component {
 public:
  static constexpr const char* kInputName = "VST MIDI In interface";
  static constexpr const char* kOutputName = "VST MIDI Out interface";

  explicit Vst2MidiDevSelComp(MidiMgr* mgr);

  void set_plugin(AudioEffectX* plugin);
};

}  // namespace plugcore
