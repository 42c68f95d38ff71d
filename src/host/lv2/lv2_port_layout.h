#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plugcore {

class DspInterface;

// The ports of the LV2 plug-in, in index order: one control input per
// parameter a user sets (reserved slots have none), the audio inputs and
// outputs of the engine's pin groups, the MIDI input and output, and the
// latency output. The plug-in and the generator of its description build the
// same layout from the engine, so the two cannot disagree.
class Lv2PortLayout {
 public:
  struct Control {
    int param;           // parameter index
    std::string symbol;  // from the parameter's name: "B1 Upper Freq" -> "b1_upper_freq"
  };
  struct Audio {
    std::string symbol;
    std::string name;  // the engine's pin name
    bool optional;     // the second pin of a group may stay unconnected
  };

  explicit Lv2PortLayout(DspInterface& dsp);

  const std::vector<Control>& controls() const { return controls_; }
  const std::vector<Audio>& audio_inputs() const { return audio_inputs_; }
  const std::vector<Audio>& audio_outputs() const { return audio_outputs_; }
  // The control port of a parameter, or -1 for a reserved slot.
  int control_of_param(int param) const;

  uint32_t first_audio_input() const { return static_cast<uint32_t>(controls_.size()); }
  uint32_t first_audio_output() const { return first_audio_input() + static_cast<uint32_t>(audio_inputs_.size()); }
  uint32_t midi_input() const { return first_audio_output() + static_cast<uint32_t>(audio_outputs_.size()); }
  uint32_t midi_output() const { return midi_input() + 1; }
  uint32_t latency() const { return midi_output() + 1; }
  uint32_t nbr_ports() const { return latency() + 1; }

  // Lower case letters and digits, every other character an underscore.
  static std::string make_symbol(const std::string& name);

 private:
  std::vector<Control> controls_;
  std::vector<int> control_by_param_;
  std::vector<Audio> audio_inputs_;
  std::vector<Audio> audio_outputs_;
};

}  // namespace plugcore
