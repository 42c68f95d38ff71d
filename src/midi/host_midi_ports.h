#pragma once

#include <atomic>
#include <cstdint>

#include "midi/bounded_mpsc_queue.h"
#include "midi/midi_in_chn.h"
#include "midi/midi_out_4b_packet_mixin.h"

namespace plugcore {

// The host's MIDI input, whatever the format: the host's events are decoded
// as the format layer hands them over; open and close only switch it on and off.
class HostMidiIn : public MidiInChn {
 public:
  using MidiInChn::MidiInChn;
  int open() override;
  int close() override;
  void begin_block() override {}
  void end_block() override {}
  int receive_host_event(const unsigned char bytes[3], int sample_offset, int detune_cents) override;
  bool is_open() const { return open_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> open_{false};
};

// The host's MIDI output: packets from any thread are queued without a lock;
// the format's output hands them to its host at the start of each audio
// block (begin_block), so what was sent during one block reaches the host at
// the start of the next.
class HostMidiOut : public MidiOut4BPacketMixin {
 public:
  static constexpr int kCapacity = 1024;

  explicit HostMidiOut(const MidiSettings* settings) : MidiOut4BPacketMixin(settings) {}
  int open() override;
  int close() override;
  void end_block() override {}
  int send_packet(int b0, int b1, int b2, int b3) override;

 protected:
  bool is_open() const { return open_.load(std::memory_order_acquire); }
  // Audio thread: the next queued packet, byte 0 in the low bits.
  bool pop_packet(uint32_t& packet) { return queue_.pop(packet); }

 private:
  basic::BoundedMpscQueue<uint32_t, kCapacity> queue_;
  std::atomic<bool> open_{false};
};

}  // namespace plugcore
