/*
 * Builds the LV2 port list from the engine. Each parameter that is not a reserved slot gets a
 * control port, in parameter order, plus an index from parameter number back to control number.
 * Then each pin group adds up to two audio ports, inputs before outputs. Symbols come from names
 * through make_symbol.
 */
#include "host/lv2/lv2_port_layout.h"

#include <cctype>

#include "host/dsp_interface.h"
#include "params/normalized_param_interface.h"
#include "params/param_reserved.h"
#include "params/pin_group.h"

namespace plugcore {

namespace {

// Only the first two pins of a group get ports, and the second is marked optional; a third pin of
// a group gets no port.
void add_audio(DspInterface& dsp, bool output, std::vector<Lv2PortLayout::Audio>& ports) {
  const int groups = output ? dsp.get_nbr_output_groups() : dsp.get_nbr_input_groups();
  for (int g = 0; g < groups; ++g) {
    const PinGroup& group = output ? dsp.use_output_group(g) : dsp.use_input_group(g);
    for (size_t p = 0; p < group.pins.size() && p < 2; ++p) {
      ports.push_back({Lv2PortLayout::make_symbol(group.pins[p]), group.pins[p], p == 1});
    }
  }
}

}  // namespace

Lv2PortLayout::Lv2PortLayout(DspInterface& dsp) {
  const int params = dsp.get_nbr_param();
  // Every parameter starts as -1, meaning no control port. A negative count from the engine gives
  // an empty map rather than a huge size.
  control_by_param_.assign(static_cast<size_t>(params > 0 ? params : 0), -1);
  for (int i = 0; i < params; ++i) {
    NormalizedParamInterface& param = dsp.use_param(i);
    if (dynamic_cast<ParamReserved*>(&param) != nullptr) {
      continue;
    }
    char name[64];
    param.get_name(name, sizeof(name));
    // The index is recorded before the push, so it equals the control's position. For example,
    // with parameter 0 reserved, parameter 1 maps to control 0.
    control_by_param_[static_cast<size_t>(i)] = static_cast<int>(controls_.size());
    controls_.push_back({i, make_symbol(name)});
  }
  add_audio(dsp, false, audio_inputs_);
  add_audio(dsp, true, audio_outputs_);
}

int Lv2PortLayout::control_of_param(int param) const {
  return param >= 0 && static_cast<size_t>(param) < control_by_param_.size()
             ? control_by_param_[static_cast<size_t>(param)]
             : -1;
}

std::string Lv2PortLayout::make_symbol(const std::string& name) {
  std::string symbol;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    symbol += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
  }
  // A symbol may not start with a digit.
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) {
    // For example, "2nd" becomes "p_2nd", and an empty name becomes "p_".
    symbol.insert(0, "p_");
  }
  return symbol;
}

}  // namespace plugcore
