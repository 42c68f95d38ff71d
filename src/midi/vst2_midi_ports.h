#pragma once

#include <array>
#include <cstdint>

#include "host/vst2_abi.h"
#include "midi/host_midi_ports.h"

class AudioEffectX;

namespace plugcore {

// Holds the plug-in for the devices that talk to the host.
class Vst2Component {
 public:
  void set_plugin(AudioEffectX* plugin) { plugin_ = plugin; }
  AudioEffectX* get_plugin() const { return plugin_; }

 protected:
  AudioEffectX* plugin_ = nullptr;
};

// Host MIDI out for VST 2: at the start of each audio block the queue is
// emptied into one of two event lists, which is handed to the host. The two
// lists alternate so the one the host was last given stays intact for a
// whole block.
class Vst2MidiOut : public HostMidiOut, public Vst2Component {
 public:
  explicit Vst2MidiOut(const MidiSettings* settings);
  void begin_block() override;

 private:
  // The list header has room for every event of a full list. The records and
  // pointers are written only as events are queued (not at construction), so
  // the 80 KiB of the two lists become resident only as far as MIDI goes out.
  struct EventList {
    int32_t numEvents = 0;
    intptr_t reserved = 0;
    std::array<VstEvent*, kCapacity> events;
  };
  struct Buffer {
    std::array<VstMidiEvent, kCapacity> midi;
    EventList list;
  };

  std::array<Buffer, 2> buffers_;
  int current_ = 0;
};

}  // namespace plugcore
