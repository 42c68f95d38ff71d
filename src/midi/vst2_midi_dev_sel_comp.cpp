/*
 * Builds the VST 2 host MIDI selector with a Vst2MidiOut as its output.
 */
#include "midi/vst2_midi_dev_sel_comp.h"

#include "midi/midi_mgr.h"

namespace plugcore {

Vst2MidiDevSelComp::Vst2MidiDevSelComp(MidiMgr* mgr)
    : HostMidiDevSelComp(kInputName, kOutputName, mgr, std::make_unique<Vst2MidiOut>(&mgr->use_settings())) {}

void Vst2MidiDevSelComp::set_plugin(AudioEffectX* plugin) {
  plugin_ = plugin;
  // The cast relies on the constructor having passed a Vst2MidiOut as the output.
  static_cast<Vst2MidiOut&>(use_output()).set_plugin(plugin);
}

}  // namespace plugcore
