// The benchmark's standard set: the effect's cases that its performance
// targets name, the LSP plug-ins it is compared with, and the ratios between
// them; and the instance memory report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/bench_case.h"

namespace plugcore {

// The effect at plugin_path: one band (program 0), four bands (program 3),
// the heaviest path (program 3, oversampling, Fdbk Amnt 0.5, Tone Shape 0.7)
// at blocks 512 and 64, and program 0 on silence; then the LSP multiband
// compressor, crossover (4 bands, its defaults) and limiter (Full x4
// oversampling) when installed, else a note in missing.
std::vector<BenchCase> standard_bench_cases(const std::string& plugin_path, std::string& missing);

// Lines of ratios between the standard cases, from their median CPU seconds
// (cases in the order standard_bench_cases gives them).
std::string standard_bench_ratios(const std::vector<BenchCase>& cases, const std::vector<double>& cpu_seconds);

class HostedPlugin;

// Resident memory growth per instance over count instances, each opened at
// the rate, resumed and given one block of noise, in KiB. The instances stay
// open in kept, so that later measures do not reuse their memory.
double instance_memory_kib(const std::string& plugin_path, double rate, int count,
                           std::vector<std::unique_ptr<HostedPlugin>>& kept);

}  // namespace plugcore
