// Build tool: writes the Turtle files of the LV2 bundle from the parameter
// table and the factory bank, so the description always matches the code.
// Usage: make_lv2_bundle BUNDLE_DIR
//
// manifest.ttl  the plug-in, its editor and its presets, with the files that describe them
// brakmorph.ttl the plug-in's ports and the editor UI
// presets.ttl   the eight factory programs as presets of port values
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/brakmorph_dsp.h"
#include "host/lv2/lv2_port_layout.h"
#include "host/lv2/lv2_uris.h"
#include "params/normalized_param_interface.h"
#include "presets/factory_programs.h"

namespace {

using plugcore::Lv2PortLayout;
using plugcore::NormalizedParamInterface;

// Turtle prefix declarations put at the head of each of the three generated files, so every file
// can use the short forms (lv2:, ui:, pset:, units: and the rest) that the writers below emit.
const char kPrefixes[] =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// The unit of a port's natural value, by the unit its text shows: times are
// kept in seconds, gains (shown in dB) and shares (shown in %) as factors.
struct UnitEntry {
  // Compared as a whole string with the parameter's unit text, so "Hz" matches but "kHz" does not.
  const char* shown;
  const char* lv2_unit;
};
// Every entry is tested for every control. Because no two shown strings are equal, a port gets at
// most one units:unit line, and a port whose unit matches none gets none.
const UnitEntry kUnits[] = {{"Hz", "units:hz"}, {"ms", "units:s"}, {"dB", "units:coef"}, {"%", "units:coef"}};

// Whole values below 1e9 print with one decimal, so 3 becomes "3.0" and Turtle reads a decimal
// rather than an integer. Other values use nine significant digits, enough to bring a float back
// unchanged: 0.1f becomes 0.100000001.
std::string number(double value) {
  char text[40];
  if (value == std::floor(value) && std::fabs(value) < 1e9) {
    std::snprintf(text, sizeof(text), "%.1f", value);
  } else {
    std::snprintf(text, sizeof(text), "%.9g", value);
  }
  return text;
}

// Escapes only double quotes and backslashes, so a"b becomes "a\"b". Every other character is
// copied unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The port value (a float) whose normalised value is exactly norm where one
// exists, so a preset or default read back through the parameter's mapping
// gives the program's own value.
float port_value(const NormalizedParamInterface& param, float norm) {
  // Starts from the mapped value rounded to float, then walks outwards one float step per round in
  // both directions. Each candidate is tested by mapping it back. The lower candidate is tried
  // first, so on a tie the smaller float wins.
  const float first = static_cast<float>(param.conv_norm_to_value(norm));
  float down = first;
  float up = first;
  // Caps the search at 64 rounds. If no nearby float maps back to exactly norm, the rounded first
  // value is returned.
  for (int step = 0; step < 64; ++step) {
    if (param.conv_value_to_norm(down) == norm) return down;
    if (param.conv_value_to_norm(up) == norm) return up;
    down = std::nextafter(down, -INFINITY);
    up = std::nextafter(up, INFINITY);
  }
  return first;
}

// The name is whatever get_name leaves in the 64-byte buffer.
std::string name_of(const NormalizedParamInterface& param) {
  char name[64];
  param.get_name(name, sizeof(name));
  return name;
}

// True when the value at norm 0.5 is the geometric mean of the two ends, within a relative 1e-6.
// For ends 20 and 20000 with a middle of 632.456: 632.456² ≈ 400000 = 20·20000. A range whose low
// end is zero or below is never treated as geometric.
bool geometric(const NormalizedParamInterface& param) {
  const double low = param.conv_norm_to_value(0.0f);
  const double middle = param.conv_norm_to_value(0.5f);
  const double high = param.conv_norm_to_value(1.0f);
  return low > 0.0 && std::fabs(middle * middle - low * high) <= 1e-6 * low * high;
}

// Writes one input control port as a Turtle blank node. The caller writes the separator after it.
// default_norm is a normalised value, and it goes through port_value so that the host's default
// maps back to it exactly.
void write_control(std::ostream& out, uint32_t index, const Lv2PortLayout::Control& control,
                   const NormalizedParamInterface& param, float default_norm) {
  // The ends as the floats whose normalised values are exactly 0 and 1.
  const double low = port_value(param, 0.0f);
  // min and max are taken below because the value at norm 1 may be smaller than the value at norm
  // 0.
  const double high = port_value(param, 1.0f);
  out << "[\n    a lv2:InputPort , lv2:ControlPort ;\n    lv2:index " << index << " ;\n    lv2:symbol "
      << quoted(control.symbol) << " ;\n    lv2:name " << quoted(name_of(param)) << " ;\n    lv2:default "
      << number(port_value(param, default_norm)) << " ;\n    lv2:minimum " << number(std::min(low, high))
      << " ;\n    lv2:maximum " << number(std::max(low, high));
  // The unit text is read into 16 bytes and matched against kUnits.
  char unit[16];
  param.get_unit(unit, sizeof(unit));
  for (const UnitEntry& entry : kUnits) {
    if (std::string(unit) == entry.shown) out << " ;\n    units:unit " << entry.lv2_unit;
  }
  // A parameter whose get_type() is 1 is written as stepped. The rounded distance between the ends
  // decides its form: 0..1 gives 1 step and a toggle, while 0..3 gives 3 steps and an enumeration.
  if (param.get_type() == 1) {
    const int steps = static_cast<int>(std::lround(std::fabs(high - low)));
    if (steps == 1) {
      out << " ;\n    lv2:portProperty lv2:toggled";
    } else {
      out << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration";
      // Writes one scale point for each integer from the rounded lower end up to the upper end,
      // labelled with the parameter's own text for that value. For 0..3 that is four points: 0, 1,
      // 2 and 3.
      for (int value = static_cast<int>(std::lround(std::min(low, high))); value <= std::max(low, high); ++value) {
        char label[64];
        param.conv_value_to_text(label, sizeof(label), value);
        out << " ;\n    lv2:scalePoint [ rdfs:label " << quoted(label) << " ; rdf:value " << value << " ]";
      }
    }
  } else if (geometric(param)) {
    // Only ports that are not stepped can be marked logarithmic.
    out << " ;\n    lv2:portProperty pprops:logarithmic";
  }
  out << "\n  ]";
}

// The input carries lv2:designation lv2:control. The symbols and names are fixed, so the two MIDI
// ports differ only by direction.
void write_atom_port(std::ostream& out, uint32_t index, bool output) {
  out << "[\n    a lv2:" << (output ? "OutputPort" : "InputPort")
      << " , atom:AtomPort ;\n    atom:bufferType atom:Sequence ;\n    atom:supports midi:MidiEvent ;\n";
  if (!output) out << "    lv2:designation lv2:control ;\n";
  out << "    lv2:index " << index << " ;\n    lv2:symbol " << (output ? "\"midi_out\"" : "\"midi_in\"")
      << " ;\n    lv2:name " << (output ? "\"MIDI Out\"" : "\"MIDI In\"") << "\n  ]";
}

// Writes the plugin's own description file. A single counter numbers the ports from 0 in this
// order: controls in layout order, audio inputs, audio outputs, MIDI in, MIDI out, then latency.
std::string plugin_description(BrakmorphDsp& dsp, const Lv2PortLayout& layout, const plugcore::BankManager& bank) {
  std::ostringstream out;
  const double version = dsp.get_property_num("plugin_version");
  // Only the two decimal digits of plugin_version are kept. 2.07 × 100 gives 206.999…, which
  // lround turns into 207, and % 100 leaves 7. Plain truncation would have given 6.
  const int minor = static_cast<int>(std::lround(version * 100.0)) % 100;
  out << kPrefixes << "<" BRAKMORPH_LV2_URI ">\n  a lv2:Plugin , lv2:DistortionPlugin , doap:Project ;\n  doap:name "
      << quoted(dsp.get_property_str("plugin_name")) << " ;\n  doap:maintainer [ foaf:name \"Velmora\" ] ;\n"
      << "  lv2:minorVersion " << minor << " ;\n  lv2:microVersion 0 ;\n"
      << "  lv2:requiredFeature urid:map ;\n  lv2:optionalFeature lv2:hardRTCapable ;\n"
      << "  lv2:extensionData state:interface ;\n  ui:ui <" BRAKMORPH_LV2_UI_URI "> ;\n  lv2:port ";
  uint32_t index = 0;
  // Port defaults come from program 0 of the factory bank, so loading the plugin without a preset
  // sounds like that program.
  const plugcore::ProgramSlot& first = bank.use_program(0);
  for (const Lv2PortLayout::Control& control : layout.controls()) {
    write_control(out, index++, control, dsp.use_param(control.param), first.get_value(control.param));
    out << " , ";
  }
  // Pass 0 writes the audio inputs and pass 1 the outputs, so the indices of all inputs come
  // before those of all outputs.
  for (int direction = 0; direction < 2; ++direction) {
    const auto& pins = direction == 0 ? layout.audio_inputs() : layout.audio_outputs();
    for (const Lv2PortLayout::Audio& pin : pins) {
      out << "[\n    a lv2:" << (direction == 0 ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n    lv2:index "
          << index++ << " ;\n    lv2:symbol " << quoted(pin.symbol) << " ;\n    lv2:name " << quoted(pin.name);
      // Lets the host leave optional pins unconnected.
      if (pin.optional) out << " ;\n    lv2:portProperty lv2:connectionOptional";
      // Every audio port is followed by a comma because the MIDI ports always come after it.
      out << "\n  ] , ";
    }
  }
  write_atom_port(out, index++, false);
  out << " , ";
  write_atom_port(out, index++, true);
  // The latency port closes the lv2:port list with a period. Its range is fixed at 0..0 frames.
  out << " , [\n    a lv2:OutputPort , lv2:ControlPort ;\n    lv2:index " << index++
      << " ;\n    lv2:symbol \"latency\" ;\n    lv2:name \"Latency\" ;\n    lv2:designation lv2:latency ;\n"
      << "    lv2:portProperty lv2:reportsLatency , lv2:integer ;\n    lv2:minimum 0 ;\n    lv2:maximum 0 ;\n"
      << "    units:unit units:frame\n  ] .\n\n";
  // The editor is an X11 UI in the same binary. It requires instance-access, a parent window and
  // the idle interface, and may resize.
  out << "<" BRAKMORPH_LV2_UI_URI ">\n  a ui:X11UI ;\n  lv2:binary <" BRAKMORPH_LV2_BINARY "> ;\n"
      << "  lv2:requiredFeature <http://lv2plug.in/ns/ext/instance-access> , ui:parent , ui:idleInterface ;\n"
      << "  lv2:optionalFeature ui:resize ;\n  lv2:extensionData ui:idleInterface .\n";
  return out.str();
}

// The fixed prefix followed by the program index, e.g. program 3 gives the prefix plus "3". Both
// manifest and presets call this, so their subjects agree.
std::string preset_uri(int program) { return BRAKMORPH_LV2_PRESET_URI + std::to_string(program); }

// Writes one pset:Preset for each bank program. Each preset gives a value for every control port,
// matched by symbol. Values go through port_value, so they map back to the program's normalised
// values exactly.
std::string presets(BrakmorphDsp& dsp, const Lv2PortLayout& layout, const plugcore::BankManager& bank) {
  std::ostringstream out;
  out << kPrefixes;
  for (int p = 0; p < bank.get_nbr_programs(); ++p) {
    const plugcore::ProgramSlot& program = bank.use_program(p);
    out << "<" << preset_uri(p) << ">\n  a pset:Preset ;\n  lv2:appliesTo <" BRAKMORPH_LV2_URI "> ;\n  rdfs:label "
        << quoted(program.get_name()) << " ;\n  lv2:port ";
    for (size_t c = 0; c < layout.controls().size(); ++c) {
      const Lv2PortLayout::Control& control = layout.controls()[c];
      // A comma goes before every port entry except the first.
      out << (c == 0 ? "" : " , ") << "[\n    lv2:symbol " << quoted(control.symbol) << " ;\n    pset:value "
          << number(port_value(dsp.use_param(control.param), program.get_value(control.param))) << "\n  ]";
    }
    out << " .\n\n";
  }
  return out.str();
}

// Lists the plugin, its editor and each preset, with rdfs:seeAlso naming the file that holds the
// full description. The preset labels are repeated here from the bank.
std::string manifest(const plugcore::BankManager& bank) {
  std::ostringstream out;
  out << kPrefixes << "<" BRAKMORPH_LV2_URI ">\n  a lv2:Plugin ;\n  lv2:binary <" BRAKMORPH_LV2_BINARY
      << "> ;\n  rdfs:seeAlso <brakmorph.ttl> .\n\n";
  out << "<" BRAKMORPH_LV2_UI_URI ">\n  a ui:X11UI ;\n  lv2:binary <" BRAKMORPH_LV2_BINARY
      << "> ;\n  rdfs:seeAlso <brakmorph.ttl> .\n\n";
  for (int p = 0; p < bank.get_nbr_programs(); ++p) {
    out << "<" << preset_uri(p) << ">\n  a pset:Preset ;\n  lv2:appliesTo <" BRAKMORPH_LV2_URI
        << "> ;\n  rdfs:label " << quoted(bank.use_program(p).get_name()) << " ;\n  rdfs:seeAlso <presets.ttl> .\n\n";
  }
  return out.str();
}

bool write_file(const std::string& path, const std::string& text) {
  // Binary mode keeps the "\n" line ends as written on every platform, and trunc replaces any
  // earlier file.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  // The stream is checked after close, so an error raised while flushing on close is reported too.
  if (!file) {
    std::fprintf(stderr, "make_lv2_bundle: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Exit code 2 means wrong usage, 1 means a file could not be written, and 0 means all three were
// written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_lv2_bundle BUNDLE_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  BrakmorphDsp dsp;
  dsp.init();  // registers the parameters
  // The layout is built from the DSP only after init has registered the parameters it lists.
  const Lv2PortLayout layout(dsp);
  plugcore::BankManager bank;
  plugcore::make_factory_bank(bank);
  // && stops at the first failed file, so the files after it in the order manifest, description,
  // presets are not written.
  const bool ok = write_file(dir + "/manifest.ttl", manifest(bank)) &&
                  write_file(dir + "/brakmorph.ttl", plugin_description(dsp, layout, bank)) &&
                  write_file(dir + "/presets.ttl", presets(dsp, layout, bank));
  return ok ? 0 : 1;
}
