/*
 * Turns queued outgoing MIDI packets into atom events in the host's output sequence, once per
 * block.
 */
#include "host/lv2/lv2_midi_out.h"

#include <lv2/atom/util.h>

namespace plugcore {

uint32_t Lv2MidiOut::message_size(uint32_t status) {
  // Note, aftertouch, controller and pitch-bend messages, plus song position, take 3 bytes. For
  // example status 0x90 gives 3, 0xC5 gives 2, and 0xF8 gives 1.
  if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2) return 3;
  if (status < 0xE0 || status == 0xF1 || status == 0xF3) return 2;
  return 1;
}

void Lv2MidiOut::begin_block() {
  // Without a sequence, all packets stay queued.
  if (!is_open() || sequence_ == nullptr) return;
  struct {
    LV2_Atom_Event event;
    uint8_t bytes[4];
  } message{};
  uint32_t packet = 0;
  // A full sequence keeps the rest queued for the next block.
  while (capacity_ - sequence_->atom.size >= sizeof(message) && pop_packet(packet)) {
    // The packet's low byte is the status. For example, packet 0x00403C90 gives bytes 90 3C 40 00,
    // and message_size(0x90) gives 3.
    for (int b = 0; b < 4; ++b) message.bytes[b] = static_cast<uint8_t>((packet >> (8 * b)) & 0xFF);
    message.event.time.frames = 0;
    message.event.body.type = midi_event_;
    message.event.body.size = message_size(message.bytes[0]);
    lv2_atom_sequence_append_event(sequence_, capacity_, &message.event);
  }
}

}  // namespace plugcore
