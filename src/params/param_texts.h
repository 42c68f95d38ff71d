#pragma once

#include <string>

namespace plugcore {

class NormalizedParamInterface;

// The texts a host reads for a parameter (effGetParamName, effGetParamDisplay,
// effGetParamLabel) and the reading of a typed text (effString2Parameter). The
// host answers and the editor's readout and line editor all go through these,
// so the editor shows and accepts exactly what the host does.
constexpr int kParamTextCapacity = 23;  // hosts reserve little room for these texts

std::string param_name_text(const NormalizedParamInterface& param);
// The parameter's current value.
std::string param_display_text(const NormalizedParamInterface& param);
std::string param_label_text(const NormalizedParamInterface& param);
// Name, display and label with their padding dropped, joined by one blank; an
// empty part is left out: "B2 Dist Amnt +12.0 dB", "B3 Dist Type Raphosaure".
std::string param_readout_text(const NormalizedParamInterface& param);
// The readout's first part, the name without padding ("B2 Dist Amnt"), and the
// rest, display and label ("+12.0 dB").
std::string param_readout_name(const NormalizedParamInterface& param);
std::string param_value_text(const NormalizedParamInterface& param);
// The display text without its padding, as a line editor starts from it.
std::string param_edit_text(const NormalizedParamInterface& param);

// The normalised value a typed text stands for; false, with norm untouched,
// when the parameter refuses the text.
bool param_norm_from_text(const NormalizedParamInterface& param, const char* text, float& norm);

}  // namespace plugcore
