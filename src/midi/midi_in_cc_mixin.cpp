/*
 * Turns one control change into a controller key and a value on a 14-bit scale, keeping RPN/NRPN
 * selection and data entry in the channel's state. Number-select controllers only update that
 * state and produce no key. Data entry stores into the selected RPN or NRPN, tells the receiver,
 * and yields an RPN or NRPN key. Any other controller yields its own key.
 */
#include "midi/midi_in_cc_mixin.h"

#include "midi/midi_channel_state.h"
#include "midi/midi_controller_key.h"
#include "midi/midi_receiver_interface.h"

namespace plugcore {

namespace {

// Example: with_high(5, 2) is 5 | 256 = 261, and with_low(261, 9) is 265. v must be 0..127.
int with_high(int number, int v) { return (number & 127) | (v << 7); }
int with_low(int number, int v) { return (number & ~127) | v; }

int entered(int old, bool high, int v) { return high ? with_high(old, v) : with_low(old, v); }

// Stores data entry into what the channel has selected; answers the value
// the event reports.
int store_data_entry(MidiChannelState& state, bool high, int v) {
  // NRPN values are kept as entered, while RPN 0, 1 and 2 feed the bend range and the tuning.
  if (state.selected_kind == 1) {
    uint16_t& slot = state.nrpn_values.use(state.nrpn_number);
    slot = static_cast<uint16_t>(entered(slot, high, v));
    return slot;
  }
  switch (state.rpn_number) {
    case 0:
      state.rpn0_value = entered(state.rpn0_value, high, v);
      state.update_bend_range();
      return state.rpn0_value;
    case 1:
      state.rpn12_value = entered(state.rpn12_value, high, v);
      state.update_tuning();
      return state.rpn12_value;
    case 2:
      if (high) {
        // Coarse tuning sets whole semitones and clears the fine part: v = 66 gives 8448, a tuning
        // of +2.
        state.rpn12_value = v * 128;
        state.update_tuning();
      }
      // Only the coarse value is reported.
      return state.rpn12_value >> 7;
    case MidiChannelState::kNullRpn:
      state.reset_rpn();  // the event then names RPN 0 with its start value
      return state.rpn0_value;
    default: {
      uint16_t& slot = state.rpn_values.use(state.rpn_number);
      slot = static_cast<uint16_t>(entered(slot, high, v));
      return slot;
    }
  }
}

}  // namespace

bool MidiInCcMixin::decode_controller(MidiChannelState& state, int n, int v, int nrpn_compatibility, int32_t& key,
                                      int& value) {
  n &= 127;
  v &= 127;
  // A nonzero value takes 99 and 101 as the high half (the standard order); zero swaps the halves.
  const bool standard = nrpn_compatibility != 0;
  switch (n) {
    case 99:
      state.nrpn_number = standard ? with_high(state.nrpn_number, v) : with_low(state.nrpn_number, v);
      state.selected_kind = 1;
      return false;
    case 98:
      state.nrpn_number = standard ? with_low(state.nrpn_number, v) : with_high(state.nrpn_number, v);
      state.selected_kind = 1;
      return false;
    case 101:
      state.rpn_number = standard ? with_high(state.rpn_number, v) : with_low(state.rpn_number, v);
      state.selected_kind = 0;
      return false;
    case 100:
      state.rpn_number = standard ? with_low(state.rpn_number, v) : with_high(state.rpn_number, v);
      state.selected_kind = 0;
      return false;
    default:
      break;
  }
  // Controller 6 enters the high 7 bits and 38 the low 7 bits.
  if (n == 6 || n == 38) {
    value = store_data_entry(state, n == 6, v);
    if (state.selected_kind == 1) {
      if (state.receiver != nullptr) state.receiver->nrpn(state.channel, state.nrpn_number, value);
      key = make_midi_key(kMidiKindNrpn, state.nrpn_number);
    } else {
      if (state.receiver != nullptr) state.receiver->rpn(state.channel, state.rpn_number, value);
      key = make_midi_key(kMidiKindRpn, state.rpn_number);
    }
    return true;
  }
  key = make_midi_key(n, 0);
  // Plain controllers are scaled to 14 bits: v = 127 gives 16256.
  value = v * 128;
  return true;
}

}  // namespace plugcore
