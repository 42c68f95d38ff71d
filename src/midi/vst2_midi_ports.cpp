/*
 * At block start, queued MIDI packets go into one of two event lists, which is sent to the host;
 * the lists then swap.
 */
#include "midi/vst2_midi_ports.h"

#include <cstddef>
#include <cstring>

#include "host/audio_effect_x.h"

namespace plugcore {

Vst2MidiOut::Vst2MidiOut(const MidiSettings* settings) : HostMidiOut(settings) {
  static_assert(offsetof(EventList, events) == offsetof(VstEvents, events), "event list header layout");
}

void Vst2MidiOut::begin_block() {
  uint32_t packet = 0;
  if (!is_open() || plugin_ == nullptr) return;
  Buffer& buffer = buffers_[static_cast<size_t>(current_)];
  int count = 0;
  while (count < kCapacity && pop_packet(packet)) {
    VstMidiEvent& event = buffer.midi[static_cast<size_t>(count)];
    std::memset(&event, 0, sizeof(event));
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = 0;
    // Byte 0 is the packet's low byte: 0x00403C90 gives 0x90, 0x3C, 0x40, 0x00.
    for (int b = 0; b < 4; ++b) event.midiData[b] = static_cast<char>((packet >> (8 * b)) & 0xFF);
    buffer.list.events[static_cast<size_t>(count)] = reinterpret_cast<VstEvent*>(&event);
    ++count;
  }
  // An empty block sends nothing and keeps the current list, so nothing swaps.
  if (count == 0) return;
  buffer.list.numEvents = count;
  plugin_->sendVstEventsToHost(reinterpret_cast<VstEvents*>(&buffer.list));
  current_ ^= 1;
}

}  // namespace plugcore
