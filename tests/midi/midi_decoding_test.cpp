// Channel-message and controller decoding of an input, against values worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include "midi/midi_controller_key.h"
#include "midi/host_midi_ports.h"
#include "midi_test_support.h"

using plugcore::make_midi_key;

namespace {

class Decoding : public ::testing::Test {
 protected:
  void send(int s, int d1, int d2, int offset = 0, int detune = 0) { input_.decode_message(s, d1, d2, offset, detune); }
  void send_cc(int channel, int n, int v) { send(0xB0 | channel, n, v); }
  RecordingReceiver receiver_;
  RecordingSink sink_;
  plugcore::HostMidiIn input_{&receiver_, &sink_};
};

}  // namespace

// Every NRPN and RPN number, in both selector byte orders, carries the value
// its data entry gives; RPN 2 (coarse tuning) takes CC 6 only, and the null
// RPN (16383) deselects, which the test below covers.
TEST_F(Decoding, EveryNumberCarriesItsValueInBothByteOrders) {
  for (int compatibility : {0, 1}) {
    sink_.compatibility = compatibility;
    for (int kind : {99, 101}) {
      const int high_cc = kind - (compatibility ? 0 : 1), low_cc = kind - (compatibility ? 1 : 0);
      for (int number = 0; number < 16383 + (kind == 99); ++number) {
        const int coarse = (number * 7 + kind) % 128, fine = (number * 13 + compatibility) % 128;
        send_cc(5, high_cc, number >> 7);
        send_cc(5, low_cc, number & 127);
        send_cc(5, 6, coarse);
        send_cc(5, 38, fine);
        const int value = kind == 101 && number == 2 ? coarse : coarse << 7 | fine;
        ASSERT_EQ(sink_.steps.back(), std::make_pair(make_midi_key(kind, number), value))
            << kind << " " << number << " compatibility " << compatibility;
        ASSERT_EQ(receiver_.decoded().back(), (kind == 99 ? "nrpn 5 " : "rpn 5 ") + std::to_string(number) + " " +
                                                   std::to_string(value));
        sink_.steps.clear();
        receiver_.events.clear();
      }
    }
  }
}

// Data entry keeps each number's value, so a fine (CC 38) or coarse (CC 6)
// move keeps the other half, per number and per channel.
TEST_F(Decoding, DataEntryValuesAreKeptPerNumberAndChannel) {
  struct Case {
    int kind;  // 99 NRPN, 101 RPN
    int number, other;
  };
  const Case cases[] = {{99, 200, 201}, {99, 300, 16383}, {99, 16383, 256}, {101, 5, 6}, {101, 300, 4000}};
  sink_.compatibility = 1;
  for (const Case& c : cases) {
    auto select = [&](int channel, int number) {
      send_cc(channel, c.kind, number >> 7);
      send_cc(channel, c.kind - 1, number & 127);
    };
    select(0, c.number);
    send_cc(0, 6, 10);
    select(0, c.other);
    send_cc(0, 6, 20);
    select(0, c.number);
    send_cc(0, 38, 3);  // only the low bits change: the high bits stay
    EXPECT_EQ(sink_.steps.back(), std::make_pair(make_midi_key(c.kind, c.number), 10 * 128 + 3)) << c.number;
    select(2, c.number);
    send_cc(2, 38, 1);  // another channel keeps its own values
    EXPECT_EQ(sink_.steps.back(), std::make_pair(make_midi_key(c.kind, c.number), 1)) << c.number;
  }
}

TEST_F(Decoding, RpnBendRangeTuningAndReset) {
  sink_.compatibility = 1;
  EXPECT_DOUBLE_EQ(input_.get_channel_state(0).bend_range, 2.0);
  EXPECT_DOUBLE_EQ(input_.get_channel_state(0).tuning, 0.0);
  send_cc(0, 101, 0);
  send_cc(0, 100, 0);
  send_cc(0, 6, 64 + 12);
  send_cc(0, 38, 50);
  EXPECT_NEAR(input_.get_channel_state(0).bend_range, 12.5, 1e-12);
  EXPECT_EQ(sink_.steps.back(), std::make_pair(make_midi_key(101, 0), (76 << 7) | 50));
  // A bend at full deflection reaches the range: ((127 - 64) × 128 + 127) × range / 8192.
  send(0xE0, 127, 127);
  EXPECT_NEAR(receiver_.last_bend, ((127 - 64) * 128 + 127) * 12.5 / 8192.0, 1e-5);
  // RPN 2: coarse tuning from CC 6 only.
  send_cc(0, 100, 2);
  send_cc(0, 6, 64 - 3);
  EXPECT_NEAR(input_.get_channel_state(0).tuning, -3.0, 1e-12);
  EXPECT_EQ(sink_.steps.back().second, 61);
  send(0x90, 60, 100);
  EXPECT_NEAR(receiver_.last_pitch, 57.0, 1e-6);
  // The null RPN resets the numbers and values.
  send_cc(0, 101, 127);
  send_cc(0, 100, 127);
  send_cc(0, 6, 0);
  EXPECT_DOUBLE_EQ(input_.get_channel_state(0).bend_range, 2.0);
  EXPECT_DOUBLE_EQ(input_.get_channel_state(0).tuning, 0.0);
  EXPECT_EQ(input_.get_channel_state(0).rpn_number, 0);
}

TEST_F(Decoding, NotesPressureProgramAndRawCopies) {
  send(0x91, 60, 64, 17, 25);
  EXPECT_EQ(receiver_.events, (std::vector<std::string>{"time 17", "on 1 60", "raw 1 9 60 64"}));
  EXPECT_NEAR(receiver_.last_pitch, 60.25, 1e-6);
  EXPECT_FLOAT_EQ(receiver_.last_velocity, 1.0f);
  send(0x91, 62, 1);
  send(0x91, 60, 0);  // velocity 0 is a note off
  send(0xD1, 32, 0);  // channel pressure reaches the one note still held
  EXPECT_FLOAT_EQ(receiver_.last_pressure, 0.5f);
  send(0xC1, 300 & 0xFF, 0);  // masked to program 44
  const std::vector<std::string> decoded = {"on 1 60", "on 1 62", "off 1 60", "pressure 1 62", "program 1 44"};
  EXPECT_EQ(receiver_.decoded(), decoded);
  send(0xB3, 0x80 | 7, 0xFF);  // data bytes are masked to 7 bits; a CC's value goes high
  EXPECT_EQ(sink_.steps.back(), std::make_pair(make_midi_key(7, 0), 127 * 128));
  const size_t before = receiver_.events.size();
  send(0xF8, 0, 0);  // system messages are not decoded
  send(0x40, 1, 2);  // nor stray data bytes
  EXPECT_EQ(receiver_.events.size(), before);
  EXPECT_EQ(receiver_.decoded(), decoded);  // the controller is no channel event
}
