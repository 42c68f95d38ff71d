// brakmorph bench: CPU cost of processing, one or more configurations side by
// side, runs interleaved so machine noise touches every configuration alike.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/bench_case.h"
#include "cli/bench_suite.h"
#include "cli/command_args.h"
#include "cli/command_common.h"
#include "cli/commands.h"
#include "cli/hosted_plugin.h"
#include "cli/platform_services.h"
#include "cli/render_loop.h"

namespace plugcore {
namespace {

// Everything one bench invocation runs: the cases in the order they are measured and printed, plus
// the duration, rate and run count they share.
struct BenchSetup {
  std::vector<BenchCase> cases;
  double seconds = 2.0;
  double rate = 48000.0;
  int runs = 5;
  bool suite = false;
  std::string missing;       // standard peers not installed
  int memory_instances = 0;  // --memory: the instance count, else 0
  // Taken from --plugin alone; the cases' own plugin keys do not affect the memory report.
  std::string memory_plugin;
};

// "/usr/lib/vst/x.so" gives "x.so"; a path with neither separator is kept whole.
std::string base_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Collects every option first and builds the cases afterwards, so --plugin, --block and the
// settings apply to each --case wherever they stand on the command line.
BenchSetup parse(basic::ArgReader& args) {
  BenchSetup setup;
  BenchCase base;
  base.name = "base";
  base.plugin_path = default_plugin_path();
  std::vector<std::string> case_texts;
  std::vector<std::string> compares;
  while (!args.done()) {
    const std::string option = args.next();
    if (take_setting_option(option, args, base.settings)) {
      continue;
    } else if (option == "--plugin") {
      base.plugin_path = args.value(option);
    } else if (option == "--seconds") {
      setup.seconds = basic::parse_double(args.value(option), option, 0.01, 600.0);
    } else if (option == "--rate") {
      setup.rate = basic::parse_double(args.value(option), option, 1000.0, 768000.0);
    } else if (option == "--block") {
      base.block = basic::parse_int(args.value(option), option, 1, 65536);
    } else if (option == "--runs") {
      setup.runs = basic::parse_int(args.value(option), option, 1, 101);
    } else if (option == "--case") {
      case_texts.push_back(args.value(option));
    } else if (option == "--compare") {
      compares.push_back(args.value(option));
    } else if (option == "--suite") {
      setup.suite = true;
    } else if (option == "--memory") {
      // --memory and --instances both turn on the memory report; whichever of the two comes later
      // on the line sets the count.
      setup.memory_instances = 50;
    } else if (option == "--instances") {
      setup.memory_instances = basic::parse_int(args.value(option), option, 1, 1000);
    } else {
      throw basic::UsageError("bench: unknown option " + option);
    }
  }
  setup.memory_plugin = base.plugin_path;
  // --suite replaces base with the standard list; otherwise base runs only when no --case is
  // given. --case and --compare entries are appended after either.
  if (setup.suite) {
    setup.cases = standard_bench_cases(base.plugin_path, setup.missing);
  } else if (case_texts.empty()) {
    setup.cases.push_back(base);
  }
  for (const std::string& text : case_texts) {
    try {
      BenchCase entry = parse_bench_case(text, base);
      setup.cases.push_back(entry);
    } catch (const basic::UsageError&) {
      throw;
    } catch (const std::runtime_error& error) {
      throw basic::UsageError(error.what());
    }
  }
  for (const std::string& path : compares) {
    BenchCase entry;
    entry.name = base_name(path);
    entry.plugin_path = path;
    entry.block = base.block;
    setup.cases.push_back(entry);
  }
  return setup;
}

// Deterministic stereo noise around -12 dBFS, the same for every case.
std::vector<std::vector<float>> bench_noise(size_t frames) {
  std::vector<std::vector<float>> noise(2, std::vector<float>(frames));
  uint32_t state = 0xB3C4u;
  for (size_t n = 0; n < frames; ++n) {
    for (auto& channel : noise) {
      // One generator feeds both channels alternately, so left and right differ while every run
      // and every case gets the same samples.
      state = state * 1664525u + 1013904223u;
      // The top 24 bits over 2^23 span 0 to just under 2; subtracting 1 and multiplying by 0.25
      // gives ±0.25.
      channel[n] = 0.25f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
  }
  return noise;
}

// Per-case state kept across runs; cpu_seconds gains one entry per run.
struct RunningCase {
  std::unique_ptr<HostedPlugin> plugin;
  std::unique_ptr<RenderLoop> loop;
  std::vector<double> cpu_seconds;
  bool silent = false;
  int block = 512;
};

void run_silence(RenderLoop& loop, const std::vector<float>& zeros, int block, size_t frames) {
  for (size_t done = 0; done < frames; done += static_cast<size_t>(block)) {
    // The last call may be short: 96000 frames at block 512 make 187 full blocks and one of 256. A
    // block is at most 65536, the size of zeros, so count never exceeds it.
    const size_t count = std::min(frames - done, static_cast<size_t>(block));
    loop.run_discarding(zeros.data(), zeros.data(), count);
  }
}

// Long enough for every tail of the effect's quiet programs to end.
constexpr double kSilenceWarmUpSeconds = 4.0;

int report_memory(const BenchSetup& setup) {
  std::printf("instance memory: resident growth over %d instances, each resumed and given one block\n",
              setup.memory_instances);
  std::vector<std::unique_ptr<HostedPlugin>> kept;
  // Both rates add to the same kept vector, so the 192 kHz figure is measured with the 48 kHz
  // instances still resident.
  for (double rate : {48000.0, 192000.0}) {
    std::printf("  %6.0f Hz  %8.1f KiB per instance\n", rate,
                instance_memory_kib(setup.memory_plugin, rate, setup.memory_instances, kept));
  }
  return 0;
}

// Takes the values by copy so sorting leaves the caller's order alone; the four values 1, 2, 3, 4
// give 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

}  // namespace

int run_bench(basic::ArgReader& args) {
  const BenchSetup setup = parse(args);
  // Memory mode returns before any case is built or run.
  if (setup.memory_instances > 0) {
    return report_memory(setup);
  }
  // Rounded to the nearest frame: 2 s at 48000 Hz gives 96000.
  const size_t frames = static_cast<size_t>(setup.seconds * setup.rate + 0.5);
  const auto noise = bench_noise(frames);
  // Silence is one block of zeros, given again and again as a host reuses its
  // buffers: streaming megabytes of zeros from memory would cost more than
  // the quiet plug-in does.
  std::vector<float> zeros(65536, 0.0f);

  std::vector<RunningCase> running(setup.cases.size());
  for (size_t i = 0; i < setup.cases.size(); ++i) {
    const BenchCase& entry = setup.cases[i];
    running[i].plugin = std::make_unique<HostedPlugin>(entry.plugin_path, setup.rate, entry.block);
    apply_settings(*running[i].plugin, entry.settings);
    running[i].loop = std::make_unique<RenderLoop>(*running[i].plugin, entry.block, entry.mode);
    // Resumed after the settings and the loop are in place and before the first process call.
    running[i].plugin->resume();
    // Warm-up: caches, lazily built tables and denormal-prone start states;
    // on silence, then long enough for the tails to end.
    running[i].loop->run_discarding(noise[0].data(), noise[1].data(),
                                    std::min(frames, static_cast<size_t>(setup.rate / 4)));
    running[i].silent = entry.silent_input;
    running[i].block = entry.block;
    if (entry.silent_input) {
      // 4 s at 48 kHz is 192000 frames of zeros.
      run_silence(*running[i].loop, zeros, entry.block, static_cast<size_t>(kSilenceWarmUpSeconds * setup.rate));
    }
  }
  for (int run = 0; run < setup.runs; ++run) {
    // Rotating the order keeps any one case from always following another.
    for (size_t k = 0; k < running.size(); ++k) {
      // With three cases, run 0 goes 0,1,2, run 1 goes 1,2,0 and run 2 goes 2,0,1.
      RunningCase& current = running[(k + static_cast<size_t>(run)) % running.size()];
      const double start = sys::thread_cpu_seconds();
      if (current.silent) {
        run_silence(*current.loop, zeros, current.block, frames);
      } else {
        current.loop->run_discarding(noise[0].data(), noise[1].data(), frames);
      }
      current.cpu_seconds.push_back(sys::thread_cpu_seconds() - start);
    }
  }

  std::ostringstream out;
  char line[512];
  std::snprintf(line, sizeof(line), "%d runs of %.2f s stereo noise at %.0f Hz, median CPU time\n",
                setup.runs, setup.seconds, setup.rate);
  if (!setup.missing.empty()) {
    out << "not installed, left out: " << setup.missing << "\n";
  }
  out << line;
  std::snprintf(line, sizeof(line), "%-24s %6s %12s %12s %10s\n", "case", "block", "x realtime",
                "ns/frame", "cost");
  out << line;
  // Case 0 is the reference for the cost column; both medians are clamped to 1 ns so a zero time
  // cannot divide by zero.
  const double reference = std::max(median(running[0].cpu_seconds), 1e-9);
  for (size_t i = 0; i < running.size(); ++i) {
    const double cpu = std::max(median(running[i].cpu_seconds), 1e-9);
    // For example, 2 s of audio in 0.05 s of CPU prints 40.0 x realtime and 0.05e9 / 96000 = 520.8
    // ns/frame.
    std::snprintf(line, sizeof(line), "%-24s %6d %12.1f %12.1f %9.2fx\n",
                  setup.cases[i].name.c_str(), setup.cases[i].block, setup.seconds / cpu,
                  cpu * 1e9 / static_cast<double>(frames), cpu / reference);
    out << line;
  }
  if (setup.suite) {
    std::vector<double> medians;
    for (const auto& entry : running) {
      // The ratios get the unclamped medians, so a zero median is skipped there instead.
      medians.push_back(median(entry.cpu_seconds));
    }
    out << standard_bench_ratios(setup.cases, medians);
  }
  std::cout << out.str();
  for (auto& entry : running) {
    // Suspended only after every run and the report, so all instances stay loaded throughout.
    entry.plugin->suspend();
  }
  return 0;
}

}  // namespace plugcore
