#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>

#include "midi/host_midi_ports.h"

namespace plugcore {

// The host's MIDI output for LV2: at the start of each block the queued
// messages become MIDI events at frame 0 of the atom sequence the host
// connected for this block.
class Lv2MidiOut : public HostMidiOut {
 public:
  Lv2MidiOut(const MidiSettings* settings, LV2_URID midi_event) : HostMidiOut(settings), midi_event_(midi_event) {}

  // Audio thread, before the block: the sequence to fill (already cleared),
  // with the capacity of its body; null when the port is not connected.
  void set_sequence(LV2_Atom_Sequence* sequence, uint32_t capacity) {
    sequence_ = sequence;
    capacity_ = capacity;
  }
  void begin_block() override;

  // Bytes of a MIDI message with this status byte.
  static uint32_t message_size(uint32_t status);

 private:
  LV2_URID midi_event_;
  LV2_Atom_Sequence* sequence_ = nullptr;
  uint32_t capacity_ = 0;
};

}  // namespace plugcore
