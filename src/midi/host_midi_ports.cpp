#include "midi/host_midi_ports.h"

namespace plugcore {

int HostMidiIn::open() {
  open_.store(true, std::memory_order_relaxed);
  return 0;
}

int HostMidiIn::close() {
  open_.store(false, std::memory_order_relaxed);
  return 0;
}

int HostMidiIn::receive_host_event(const unsigned char bytes[3], int sample_offset, int detune_cents) {
  if (!is_open()) return -1;
  decode_message(bytes[0], bytes[1], bytes[2], sample_offset, detune_cents);
  return 0;
}

int HostMidiOut::open() {
  open_.store(true, std::memory_order_release);
  return 0;
}

// The dispatcher closes a device only after the MIDI manager let go of it, so
// no audio thread drains the queue any more: what was not handed over is
// stale and goes here, on the closing thread.
int HostMidiOut::close() {
  open_.store(false, std::memory_order_release);
  uint32_t packet = 0;
  while (queue_.pop(packet)) {
  }
  return 0;
}

int HostMidiOut::send_packet(int b0, int b1, int b2, int b3) {
  if (!is_open()) return 0;
  const uint32_t packet = static_cast<uint32_t>(b0 & 0xFF) | static_cast<uint32_t>(b1 & 0xFF) << 8 |
                          static_cast<uint32_t>(b2 & 0xFF) << 16 | static_cast<uint32_t>(b3 & 0xFF) << 24;
  return queue_.push(packet) ? 1 : 0;
}

}  // namespace plugcore
