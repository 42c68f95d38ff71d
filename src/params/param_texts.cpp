/*
 * Fetches a parameter's host texts into fixed 23-byte buffers, trims and joins them for the editor
 * readout, and turns typed text into a normalised value through the parameter's own conversions.
 */
#include "params/param_texts.h"

#include <exception>

#include "params/normalized_param_interface.h"

namespace plugcore {

namespace {

// Only blanks are trimmed; an all-blank text becomes empty.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  // "  -1.5 " gives "-1.5".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An empty side is dropped, so no stray blank appears.
std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return b.empty() ? a : a + ' ' + b;
}

}  // namespace

std::string param_name_text(const NormalizedParamInterface& param) {
  // The buffer is zeroed, so a getter that writes nothing yields an empty string.
  char text[kParamTextCapacity] = {0};
  param.get_name(text, kParamTextCapacity);
  return text;
}

std::string param_display_text(const NormalizedParamInterface& param) {
  char text[kParamTextCapacity] = {0};
  param.conv_value_to_text(text, kParamTextCapacity, param.get_value());
  return text;
}

std::string param_label_text(const NormalizedParamInterface& param) {
  char text[kParamTextCapacity] = {0};
  param.get_unit(text, kParamTextCapacity);
  return text;
}

std::string param_readout_name(const NormalizedParamInterface& param) { return trimmed(param_name_text(param)); }

std::string param_value_text(const NormalizedParamInterface& param) {
  return joined(trimmed(param_display_text(param)), trimmed(param_label_text(param)));
}

std::string param_readout_text(const NormalizedParamInterface& param) {
  return joined(param_readout_name(param), param_value_text(param));
}

std::string param_edit_text(const NormalizedParamInterface& param) { return trimmed(param_display_text(param)); }

bool param_norm_from_text(const NormalizedParamInterface& param, const char* text, float& norm) {
  if (text == nullptr) return false;
  // A conversion that throws a std::exception counts as a refused text.
  try {
    bool ok = false;
    const double value = param.conv_text_to_value(text, ok);
    // A refused text returns before norm is touched.
    if (!ok) return false;
    norm = param.conv_value_to_norm(value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace plugcore
