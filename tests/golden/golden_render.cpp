// Renders a table of cases through a built plug-in module and compares a hash
// of every output sample with the hashes recorded for that build, so that
// reworked processing can be shown to give the same bits as before.
//
//   golden_render PLUGIN TABLE COLUMN [--write OUT]
//
// COLUMN is the hash column of the build under test: linux, win32 or win64.
// With --write the table is written to OUT with COLUMN filled from this run
// (a Windows column that equals the Linux one is written as "="). Exit 0 when
// every case matches, 1 on a mismatch, 2 on bad usage or a broken table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/hosted_plugin.h"
#include "cli/param_lookup.h"

namespace {

using plugcore::HostedPlugin;

const char* const kColumns[] = {"linux", "win32", "win64"};
constexpr int kColumnCount = 3;
constexpr int kCaseFields = 6;  // name rate block mode pins settings

struct Case {
  std::string name;
  int rate = 48000;
  int block = 512;
  bool adding = false;
  int inputs = 2;
  int outputs = 2;
  plugcore::ParamSettings settings;
  std::vector<std::pair<int, float>> later;  // applied half way through
};

struct Row {
  std::string line;  // a comment or blank line is kept as it is
  std::vector<std::string> fields;
};

int parse_int(const std::string& text, const std::string& what) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') throw std::runtime_error(what + ": not a whole number: " + text);
  return static_cast<int>(value);
}

Case parse_case(const std::vector<std::string>& f) {
  Case c;
  c.name = f[0];
  c.rate = parse_int(f[1], c.name + " rate");
  c.block = parse_int(f[2], c.name + " block");
  if (f[3] != "repl" && f[3] != "add") throw std::runtime_error(c.name + ": mode is repl or add");
  c.adding = f[3] == "add";
  if (f[4].size() != 3 || f[4][1] != '/') throw std::runtime_error(c.name + ": pins are IN/OUT");
  c.inputs = f[4][0] - '0';
  c.outputs = f[4][2] - '0';
  if (f[5] == "-") return c;
  std::stringstream items(f[5]);
  std::string item;
  while (std::getline(items, item, ',')) {
    const auto kv = plugcore::split_assignment(item, c.name);
    if (kv.first == "program") {
      c.settings.program = parse_int(kv.second, c.name + " program");
    } else if (kv.first == "norm") {
      c.settings.norms.push_back(plugcore::parse_norm_assignment(kv.second));
    } else if (kv.first == "later") {
      c.later.push_back(plugcore::parse_norm_assignment(kv.second));
    } else {
      throw std::runtime_error(c.name + ": unknown setting " + kv.first);
    }
  }
  return c;
}

// Noise from a linear congruential generator in -1..1; the same bits on every build.
struct Noise {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// About 0.9 s of test signal at any rate, from +, -, * only (no library
// functions, whose last bits differ between C libraries): noise, a sweep,
// decaying bursts above full scale, a short gap of exact zeros, low-level
// noise, and a loud tone with a DC step. Left and right differ.
void make_signal(int rate, std::vector<float>& left, std::vector<float>& right) {
  const int segment = rate / 5;
  Noise noise_l{0x1234u};
  Noise noise_r{0x9876u};
  for (int i = 0; i < segment; ++i) {  // noise around -12 dBFS
    left.push_back(0.35f * noise_l.next());
    right.push_back(0.35f * noise_r.next());
  }
  double phase = 0.0;
  for (int i = 0; i < segment; ++i) {  // parabolic sine swept from 40 Hz up to about 12 kHz
    const double freq = 40.0 + 12000.0 * i / segment;
    phase += 2.0 * freq / rate;
    while (phase >= 1.0) phase -= 2.0;
    const float shape = static_cast<float>(4.0 * phase * (1.0 - (phase < 0 ? -phase : phase)));
    left.push_back(0.5f * shape);
    right.push_back(-0.35f * shape + 0.02f * noise_r.next());
  }
  float amplitude = 1.5f;
  for (int i = 0; i < segment; ++i) {  // bursts restarting every 50 ms
    if (i % (rate / 20) == 0) amplitude = 1.5f;
    amplitude *= 0.997f;
    left.push_back(amplitude * noise_l.next());
    right.push_back(amplitude * 0.5f * noise_r.next());
  }
  for (int i = 0; i < rate / 200; ++i) {  // 5 ms of exact zeros
    left.push_back(0.0f);
    right.push_back(0.0f);
  }
  for (int i = 0; i < segment / 2; ++i) {  // -60 dBFS noise
    left.push_back(0.001f * noise_l.next());
    right.push_back(0.001f * noise_r.next());
  }
  phase = 0.0;
  for (int i = 0; i < segment; ++i) {  // loud 220 Hz with a 10 ms DC step
    phase += 2.0 * 220.0 / rate;
    while (phase >= 1.0) phase -= 2.0;
    const float shape = static_cast<float>(4.0 * phase * (1.0 - (phase < 0 ? -phase : phase)));
    const float step = (i >= segment / 2 && i < segment / 2 + rate / 100) ? 0.3f : 0.0f;
    left.push_back(0.9f * shape + 0.1f * noise_l.next() + step);
    right.push_back(0.6f * shape + step);
  }
}

// FNV-1a, 64 bits, over the bytes of every output pin in order.
uint64_t hash_outputs(const std::vector<std::vector<float>>& outputs) {
  uint64_t h = 14695981039346656037ull;
  for (const auto& channel : outputs) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(channel.data());
    for (size_t i = 0; i < channel.size() * sizeof(float); ++i) {
      h ^= bytes[i];
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Drives the plug-in's own entries (no host-side zeroing in adding mode: the
// outputs start as a known signal the plug-in must add to). Pins beyond the
// connected ones get buffers too, and their contents count in the hash.
std::string render(const std::string& plugin_path, const Case& c) {
  std::vector<float> left, right;
  make_signal(c.rate, left, right);
  const size_t frames = left.size();
  HostedPlugin plugin(plugin_path, c.rate, c.block, c.inputs, c.outputs);
  plugcore::apply_settings(plugin, c.settings);
  plugin.resume();
  std::vector<std::vector<float>> out(2, std::vector<float>(frames));
  for (size_t i = 0; i < frames; ++i) {
    out[0][i] = c.adding ? 0.25f * right[i] : 7.0f;
    out[1][i] = c.adding ? -0.25f * left[i] : 7.0f;
  }
  std::vector<float> silence(static_cast<size_t>(c.block), 0.0f);
  bool later_done = false;
  for (size_t pos = 0; pos < frames; pos += static_cast<size_t>(c.block)) {
    if (!later_done && pos >= frames / 2) {
      for (const auto& norm : c.later) plugin.set_norm(norm.first, norm.second);
      later_done = true;
    }
    const int n = static_cast<int>(std::min(frames - pos, static_cast<size_t>(c.block)));
    float* inputs[2] = {left.data() + pos, c.inputs > 1 ? right.data() + pos : silence.data()};
    float* outputs[2] = {out[0].data() + pos, out[1].data() + pos};
    AEffect* effect = plugin.effect();
    if (c.adding) {
      effect->process(effect, inputs, outputs, n);
    } else {
      effect->processReplacing(effect, inputs, outputs, n);
    }
  }
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash_outputs(out)));
  return text;
}

std::vector<Row> read_table(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Row row;
    row.line = line;
    if (!line.empty() && line[0] != '#') {
      std::stringstream fields(line);
      std::string field;
      while (fields >> field) row.fields.push_back(field);
      if (row.fields.size() != kCaseFields + kColumnCount) {
        throw std::runtime_error("expected " + std::to_string(kCaseFields + kColumnCount) +
                                 " fields: " + line);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::string format_row(const std::vector<std::string>& f) {
  char text[512];
  std::snprintf(text, sizeof(text), "%-22s %6s %5s %-4s %s  %-44s %-16s %-16s %s", f[0].c_str(),
                f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), f[5].c_str(), f[6].c_str(),
                f[7].c_str(), f[8].c_str());
  return text;
}

int run(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--write") == 0)) {
    std::fprintf(stderr, "usage: golden_render PLUGIN TABLE linux|win32|win64 [--write OUT]\n");
    return 2;
  }
  int column = -1;
  for (int k = 0; k < kColumnCount; ++k) {
    if (std::strcmp(argv[3], kColumns[k]) == 0) column = k;
  }
  if (column < 0) throw std::runtime_error(std::string("unknown build column ") + argv[3]);
  std::vector<Row> rows = read_table(argv[2]);
  int cases = 0, mismatches = 0;
  for (Row& row : rows) {
    if (row.fields.empty()) continue;
    const Case c = parse_case(row.fields);
    const std::string hash = render(argv[1], c);
    std::string& expected = row.fields[kCaseFields + column];
    const std::string& linux_hash = row.fields[kCaseFields];
    const std::string wanted = (column > 0 && expected == "=") ? linux_hash : expected;
    ++cases;
    if (hash != wanted) {
      ++mismatches;
      std::printf("MISMATCH %-22s %s: expected %s, got %s\n", c.name.c_str(), argv[3], wanted.c_str(),
                  hash.c_str());
    }
    expected = (column > 0 && hash == linux_hash) ? "=" : hash;
  }
  if (argc == 6) {
    std::ofstream out(argv[5]);
    for (const Row& row : rows) out << (row.fields.empty() ? row.line : format_row(row.fields)) << "\n";
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[5]);
  }
  std::printf("%d of %d cases match the %s hashes\n", cases - mismatches, cases, argv[3]);
  return mismatches == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "golden_render: %s\n", error.what());
    return 2;
  }
}
