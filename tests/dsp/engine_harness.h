// An engine driven the way the plug-in core drives it, on a host whose pins
// the tests connect and disconnect.
#pragma once

#include <algorithm>
#include <vector>

#include "dsp/brakmorph_dsp.h"
#include "host/host_dsp_interface.h"
#include "presets/factory_programs.h"
#include "presets/program_slot.h"

namespace engine_test {

// Pin 0 always reports connected, and pin 1 follows the two flags, so a test can unplug the second
// input or output. The tempo query always comes back with its error flag set, and no MIDI manager
// is handed out.
class FakeHostDsp : public plugcore::HostDspInterface {
 public:
  bool second_input = true;
  bool second_output = true;
  int init() override { return 0; }
  double get_property_num(const char*) override { return 0.0; }
  void get_tempo(plugcore::TempoQuery& query) override { query.error = true; }
  bool is_input_connected(int, int pin) override { return pin == 0 || second_input; }
  bool is_output_connected(int, int pin) override { return pin == 0 || second_output; }
  plugcore::MidiMgr* use_midi_mgr() override { return nullptr; }
};

enum Index {
  kStereoBoost = 0, kOversampling = 1, kToneFreq = 2, kToneShape = 3, kStereoPhase = 4, kFdbkAmnt = 5,
  kFdbkFreq = 6, kMasterVol = 7, kUpper1 = 9, kUpper2 = 10, kUpper3 = 11,
  kCharacter = 12, kIntensity = 13, kDistAmnt = 14, kDistType = 15, kVolume = 16, kSolo = 17
};

struct Engine {
  BrakmorphDsp dsp;
  FakeHostDsp* host = new FakeHostDsp;  // owned by the engine

  // The host is attached before init, and the defaults are set before the rate. Ending with
  // request_reset lets the first processed block start from cleared state at that rate.
  explicit Engine(float rate) {
    dsp.set_host_dsp(host);
    dsp.init();
    dsp.set_default_state();
    dsp.set_sample_rate(rate);
    dsp.request_reset();
  }
  void set(int index, double natural) { dsp.use_param(index).set_value_and_notify(natural); }
  // Band b's parameters sit seven apart from index 12 on, and offset is one of the band-0 indices
  // kCharacter to kSolo. For example, band(1, kDistAmnt, x) sets index 12 + 7 + 2 = 21.
  void band(int b, int offset, double natural) { set(12 + 7 * b + (offset - 12), natural); }
  // Fills a slot with every factory value of the program, then loads it as the host would.
  void load_factory_program(int program) {
    plugcore::ProgramSlot slot;
    slot.set_nbr_values(plugcore::kNbrFactoryValues);
    for (int i = 0; i < plugcore::kNbrFactoryValues; ++i) slot.set_value(i, plugcore::factory_program_value(program, i));
    dsp.load_program(slot);
  }

  // Processes a stereo signal in blocks; returns left and right outputs.
  void run(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& out_left,
           std::vector<float>& out_right, int block = 512) {
    out_left.assign(left.size(), 0.0f);
    out_right.assign(left.size(), 0.0f);
    // The last block takes whatever is left, so 1000 samples with block 512 run as 512 and then
    // 488.
    for (size_t pos = 0; pos < left.size(); pos += static_cast<size_t>(block)) {
      const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), left.size() - pos));
      // process_replacing takes non-const input pointers, so the const of the input vectors is
      // cast away.
      float* in[2] = {const_cast<float*>(left.data() + pos), const_cast<float*>(right.data() + pos)};
      float* out[2] = {out_left.data() + pos, out_right.data() + pos};
      dsp.process_replacing(out, in, n, 0);
    }
  }
  // The same signal goes to both inputs, and only the left output is returned.
  std::vector<float> run_mono(const std::vector<float>& x, int block = 512) {
    std::vector<float> l, r;
    run(x, x, l, r, block);
    return l;
  }
};

}  // namespace engine_test
