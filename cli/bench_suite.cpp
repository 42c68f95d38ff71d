/*
 * Builds the benchmark's fixed list of cases, the ratios printed between them and a per-instance
 * memory figure. Case names are shared constants because standard_bench_ratios finds each case's
 * median by exact name and expects cpu_seconds in the same order as the cases. A peer found in
 * none of the LSP folders is left out and named in missing, and its cost then reads 0.0, which
 * drops every ratio that needs it. instance_memory_kib leaves its instances open in the caller's
 * vector, so successive calls measure on top of each other.
 */
#include "cli/bench_suite.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "cli/hosted_plugin.h"
#include "cli/platform_services.h"

namespace plugcore {
namespace {

// Where the LSP collection's VST 2 plug-ins are installed.
const char* const kLspFolders[] = {"/usr/lib/vst/lsp-plugins/", "/usr/lib/lxvst/lsp-plugins/",
                                   "/usr/lib/vst/lsp-plugins-vst/"};

// Returns the path in the first folder, in array order, where the file opens for reading, or an
// empty string when none does.
std::string find_lsp(const std::string& file) {
  for (const char* folder : kLspFolders) {
    const std::string path = folder + file;
    if (std::ifstream(path).good()) {
      return path;
    }
  }
  return std::string();
}

BenchCase effect_case(const std::string& name, const std::string& plugin_path, int program, int block) {
  BenchCase c;
  c.name = name;
  c.plugin_path = plugin_path;
  c.settings.program = program;
  c.block = block;
  return c;
}

// Renaming one of these changes both the case's printed name and the ratio table's lookup
// together.
const char kOneBand[] = "one band";
const char kFourBands[] = "four bands";
const char kHeaviest[] = "heaviest";
const char kHeaviest64[] = "heaviest, block 64";
const char kSilence[] = "silence";
const char kLspCompressor[] = "LSP MB Compressor";

}  // namespace

std::vector<BenchCase> standard_bench_cases(const std::string& plugin_path, std::string& missing) {
  std::vector<BenchCase> cases;
  cases.push_back(effect_case(kOneBand, plugin_path, 0, 512));
  cases.push_back(effect_case(kFourBands, plugin_path, 3, 512));
  for (int block : {512, 64}) {
    BenchCase heaviest = effect_case(block == 512 ? kHeaviest : kHeaviest64, plugin_path, 3, block);
    heaviest.settings.norms = {{1, 1.0f}, {5, 0.5f}, {3, 0.7f}};  // Oversampling, Fdbk Amnt, Tone Shape
    cases.push_back(heaviest);
  }
  BenchCase silence = effect_case(kSilence, plugin_path, 0, 512);
  silence.silent_input = true;
  cases.push_back(silence);

  struct Peer {
    const char* name;
    const char* file;
    std::vector<std::pair<int, float>> norms;
  };
  // The limiter's oversampling ("ovs", index 14) reads "Full x4" from 0.7 to 0.8.
  const Peer peers[] = {{kLspCompressor, "mb-compressor-stereo.so", {}},
                        {"LSP Crossover x4", "crossover-stereo.so", {}},
                        {"LSP Limiter Full x4", "limiter-stereo.so", {{14, 0.75f}}}};
  for (const Peer& peer : peers) {
    const std::string path = find_lsp(peer.file);
    if (path.empty()) {
      // Two missing peers give "crossover-stereo.so, limiter-stereo.so".
      missing += std::string(missing.empty() ? "" : ", ") + peer.file;
      continue;
    }
    BenchCase c;
    c.name = peer.name;
    c.plugin_path = path;
    c.settings.norms = peer.norms;
    cases.push_back(c);
  }
  return cases;
}

std::string standard_bench_ratios(const std::vector<BenchCase>& cases, const std::vector<double>& cpu_seconds) {
  // Returns the time of the first case with that name, or 0.0 when no case has it.
  auto cpu_of = [&](const char* name) {
    for (size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].name == name) return cpu_seconds[i];
    }
    return 0.0;
  };
  // Each ratio is cpu(top) / cpu(bottom): a speed when top is the slower case's.
  struct Ratio {
    const char* text;
    const char* top;
    const char* bottom;
  };
  // For example, heaviest at 0.40 s and the LSP compressor at 1.00 s print 2.500 on the "speed,
  // heaviest" line.
  const Ratio ratios[] = {
      {"speed, block 64 / block 512 (heaviest)", kHeaviest, kHeaviest64},
      {"cost, silence / one band on noise", kSilence, kOneBand},
      {"speed, one band / LSP MB Compressor", kLspCompressor, kOneBand},
      {"speed, four bands / LSP MB Compressor", kLspCompressor, kFourBands},
      {"speed, heaviest / LSP MB Compressor", kLspCompressor, kHeaviest},
  };
  std::string out = "ratios\n";
  char line[160];
  for (const Ratio& r : ratios) {
    const double top = cpu_of(r.top);
    const double bottom = cpu_of(r.bottom);
    // An absent case reads 0.0, so a ratio that needs an uninstalled peer is skipped rather than
    // divided by zero.
    if (top <= 0.0 || bottom <= 0.0) continue;
    std::snprintf(line, sizeof(line), "  %-44s %8.3f\n", r.text, top / bottom);
    out += line;
  }
  return out;
}

// Opens one instance first so the module's one-time costs fall before the baseline, then opens
// count more; 50 instances that add 10 MiB give 10485760 / 1024 / 50 = 204.8 KiB.
double instance_memory_kib(const std::string& plugin_path, double rate, int count,
                           std::vector<std::unique_ptr<HostedPlugin>>& kept) {
  const int block = 512;
  std::vector<float> left(block), right(block), out_left(block), out_right(block);
  for (int i = 0; i < block; ++i) {
    // Gives deterministic input within ±0.25: i = 1 gives (7919 % 2001) - 1000 = 916, so 0.229.
    // The right channel is its negative.
    left[i] = 0.25f * static_cast<float>((i * 7919) % 2001 - 1000) / 1000.0f;
    right[i] = -left[i];
  }
  float* inputs[2] = {left.data(), right.data()};
  float* outputs[2] = {out_left.data(), out_right.data()};
  auto open_one = [&]() {
    kept.push_back(std::make_unique<HostedPlugin>(plugin_path, rate, block));
    kept.back()->resume();
    kept.back()->process(inputs, outputs, block, ProcessMode::replacing, 2);
  };
  open_one();  // the module, its shared tables and the host's own first allocations
  const double before = sys::resident_bytes();
  for (int i = 0; i < count; ++i) {
    open_one();
  }
  return (sys::resident_bytes() - before) / 1024.0 / count;
}

}  // namespace plugcore
