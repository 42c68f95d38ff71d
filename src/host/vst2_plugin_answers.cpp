// The plug-in's answers to the host's questions: texts, program names, pins,
// properties, canDo.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/dsp_interface.h"
#include "host/vst2_plugin.h"
#include "params/normalized_param_interface.h"
#include "params/param_round.h"
#include "params/param_texts.h"
#include "params/pin_group.h"
#include "params/text_copy.h"

namespace plugcore {

namespace {

// Limits passed to copy_text for each host text field.
constexpr int kEffectNameCapacity = 31;
constexpr int kProductCapacity = 64;
constexpr int kPinLabelCapacity = 63;
constexpr int kShortLabelCapacity = 8;
constexpr int kCurrentNameCapacity = 23;  // hosts reserve little room for the current program's name
constexpr int kIndexedNameCapacity = 64;

// Takes a copy and lowers each byte through an unsigned char cast, so bytes above 127 reach
// tolower safely.
std::string lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// Numbers host pins consecutively across groups, taking at most the first two pins of each group.
// Example: groups of 2, 1 and 2 pins give host pins 0-1, 2 and 3-4, so index 2 is group 1's only
// pin. An index past the last pin returns false with properties untouched.
bool fill_pin(DspInterface& dsp, bool output, int32_t index, VstPinProperties* properties) {
  int host_pin = 0;
  const int groups = output ? dsp.get_nbr_output_groups() : dsp.get_nbr_input_groups();
  for (int g = 0; g < groups; ++g) {
    const PinGroup& group = output ? dsp.use_output_group(g) : dsp.use_input_group(g);
    for (size_t p = 0; p < group.pins.size() && p < 2; ++p, ++host_pin) {
      if (host_pin != index) {
        continue;
      }
      std::memset(properties, 0, sizeof(*properties));
      // Only a group of exactly two pins is flagged stereo; the fields not written here stay zero
      // from the memset.
      properties->flags = group.pins.size() == 2 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
      copy_text(properties->label, group.pins[p].c_str(), kPinLabelCapacity);
      return true;
    }
  }
  return false;
}

}  // namespace

// The editor's readout shows the same texts through the same functions.
void Vst2Plugin::getParameterLabel(int32_t index, char* label) {
  // An out-of-range index leaves the host's buffer as it was.
  if (valid_param(index)) {
    copy_text(label, param_label_text(dsp_->use_param(index)).c_str(), kParamTextCapacity);
  }
}

void Vst2Plugin::getParameterDisplay(int32_t index, char* text) {
  if (valid_param(index)) {
    copy_text(text, param_display_text(dsp_->use_param(index)).c_str(), kParamTextCapacity);
  }
}

void Vst2Plugin::getParameterName(int32_t index, char* text) {
  if (valid_param(index)) {
    copy_text(text, param_name_text(dsp_->use_param(index)).c_str(), kParamTextCapacity);
  }
}

// An out-of-range index answers true; otherwise the parameter's priority must not exceed the
// threshold set by recompute_automation_threshold.
bool Vst2Plugin::canParameterBeAutomated(int32_t index) {
  if (!valid_param(index)) {
    return true;
  }
  return dsp_->use_param(index).get_priority() <= automation_threshold_;
}

bool Vst2Plugin::string2parameter(int32_t index, const char* text) {
  // A null text returns true without changing anything.
  if (text == nullptr) {
    return true;
  }
  if (!valid_param(index)) {
    return false;
  }
  // The editor's line editor reads typed values through the same conversion.
  float norm = 0.0f;
  if (!param_norm_from_text(dsp_->use_param(index), text, norm)) {
    return false;
  }
  // The parsed value takes the same path as a host parameter write.
  setParameter(index, norm);
  return true;
}

void Vst2Plugin::setProgramName(const char* name) { set_current_program_name(name); }

void Vst2Plugin::getProgramName(char* name) {
  // The name is cut to kCurrentNameCapacity; get_current_program_name gives the full name.
  copy_text(name, get_program_name(get_current_program()).c_str(), kCurrentNameCapacity);
}

// category is not used; only the index range decides the result.
bool Vst2Plugin::getProgramNameIndexed(int32_t category, int32_t index, char* text) {
  if (index < 0 || index >= get_nbr_programs()) {
    return false;
  }
  copy_text(text, get_program_name(index).c_str(), kIndexedNameCapacity);
  return true;
}

bool Vst2Plugin::copyProgram(int32_t destination) { return copy_current_program(destination); }

bool Vst2Plugin::getInputProperties(int32_t index, VstPinProperties* properties) {
  return fill_pin(*dsp_, false, index, properties);
}

bool Vst2Plugin::getOutputProperties(int32_t index, VstPinProperties* properties) {
  return fill_pin(*dsp_, true, index, properties);
}

// Matches the lowercased plugin_category against the table, so "Analyser" counts as analysis and
// "hybrid" as an effect; an unlisted category gives kPlugCategUnknown.
int32_t Vst2Plugin::getPlugCategory() {
  struct Entry {
    const char* name;
    int32_t category;
  };
  static const Entry kCategories[] = {
      {"", kPlugCategEffect},          {"effect", kPlugCategEffect},     {"hybrid", kPlugCategEffect},
      {"instrument", kPlugCategSynth}, {"analyser", kPlugCategAnalysis},
  };
  const std::string category = lower(dsp_->get_property_str("plugin_category"));
  for (const Entry& entry : kCategories) {
    if (category == entry.name) {
      return entry.category;
    }
  }
  return kPlugCategUnknown;
}

bool Vst2Plugin::getEffectName(char* name) {
  copy_text(name, dsp_->get_property_str("plugin_name").c_str(), kEffectNameCapacity);
  return true;
}

bool Vst2Plugin::getVendorString(char* text) {
  // Copies a fixed vendor text, cut to kProductCapacity.
  copy_text(text, "Velmora", kProductCapacity);
  return true;
}

bool Vst2Plugin::getProductString(char* text) {
  char product[256];
  // The 256-byte buffer bounds the formatted text before copy_text cuts it; %.2lf prints version
  // 1.5 as "1.50".
  std::snprintf(product, sizeof(product), "Velmora %s %.2lf", dsp_->get_property_str("plugin_name").c_str(),
                dsp_->get_property_num("plugin_version"));
  copy_text(text, product, kProductCapacity);
  return true;
}

// Rounds the version to hundredths and packs the major number and two digits into nibbles.
// Example: 1.23 gives 123, so major 1, d1 2 and d2 3 give (1*16+2)*16+3 = 291, which is 0x123.
int32_t Vst2Plugin::getVendorVersion() {
  const double version = dsp_->get_property_num("plugin_version");
  const int hundredths = plugcore::round_half_up_int(version * 100.0);
  const int major = hundredths / 100;
  const int d1 = (hundredths / 10) % 10;
  const int d2 = hundredths % 10;
  return (major * 16 + d1) * 16 + d2;
}

int32_t Vst2Plugin::canDo(const char* text) {
  static const char* const kMidiAbilities[] = {"sendVstMidiEvent", "sendVstEvents", "receiveVstMidiEvent",
                                               "receiveVstEvents"};
  for (const char* ability : kMidiAbilities) {
    if (std::strcmp(text, ability) == 0) {
      // MIDI abilities answer 1 with a MIDI manager and -1 without one; time info is always 1, and
      // any other text gets 0.
      return midi_mgr_ != nullptr ? 1 : -1;
    }
  }
  if (std::strcmp(text, "receiveVstTimeInfo") == 0) {
    return 1;
  }
  return 0;
}

bool Vst2Plugin::getParameterProperties(int32_t index, VstParameterProperties* p) {
  if (!valid_param(index)) {
    return false;
  }
  std::memset(p, 0, sizeof(*p));
  NormalizedParamInterface& param = dsp_->use_param(index);
  // The label takes up to 64 characters of the name, and the short label takes the first
  // characters of that label.
  param.get_name(p->label, 64);
  copy_text(p->shortLabel, p->label, kShortLabelCapacity);
  // For a parameter of type 1, the values at norm 0 and 1 are rounded half up and ordered, and
  // swap handles a parameter whose norm 1 gives the lower value. A span of exactly one (0..1)
  // marks a switch; other spans, such as -12..12, give integer bounds. Every other type may ramp.
  if (param.get_type() == 1) {
    int lo = plugcore::round_half_up_int(param.conv_norm_to_value(0.0f));
    int hi = plugcore::round_half_up_int(param.conv_norm_to_value(1.0f));
    if (hi < lo) {
      std::swap(lo, hi);
    }
    if (hi - lo == 1) {
      p->flags |= kVstParameterIsSwitch;
    } else {
      p->minInteger = lo;
      p->maxInteger = hi;
      p->flags |= kVstParameterUsesIntegerMinMax;
    }
  } else {
    p->flags |= kVstParameterCanRamp;
  }
  return true;
}

}  // namespace plugcore
