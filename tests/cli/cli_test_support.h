// The command-line host run as a subprocess, and the files it reads and
// writes, for the tests that drive the built `brakmorph`.
#pragma once

#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/temp_dir.h"

namespace cli_test {

using Env = std::vector<std::pair<std::string, std::string>>;

struct RunResult {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

inline std::string fake_plugin_path(bool main_only = false) {
  return main_only ? BRAKMORPH_TEST_FAKE_PLUGIN_MAIN_ONLY : BRAKMORPH_TEST_FAKE_PLUGIN;
}

// Runs the host with args in work_dir; env entries are added for the child.
inline RunResult run_cli(const std::vector<std::string>& args, const std::string& work_dir, const Env& env = {}) {
  const std::string out_path = work_dir + "/.stdout", err_path = work_dir + "/.stderr";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    for (const auto& entry : env) setenv(entry.first.c_str(), entry.second.c_str(), 1);
    if (!freopen(out_path.c_str(), "w", stdout) || !freopen(err_path.c_str(), "w", stderr)) _exit(127);
    std::vector<std::string> argv_text = {BRAKMORPH_TEST_CLI};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : argv_text) argv.push_back(&text[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  RunResult result;
  int wait_status = 0;
  if (child > 0 && waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  }
  result.out = read_whole_file(out_path);
  result.err = read_whole_file(err_path);
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return result;
}

struct Audio {
  int rate = 0;
  int format = 0;
  std::vector<std::vector<float>> channels;
  size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

inline bool write_wav(const std::string& path, int rate, const std::vector<std::vector<float>>& channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = static_cast<int>(channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<float> interleaved;
  for (size_t n = 0; n < channels[0].size(); ++n)
    for (const auto& channel : channels) interleaved.push_back(channel[n]);
  const sf_count_t frames = static_cast<sf_count_t>(channels[0].size());
  const bool ok = sf_writef_float(file, interleaved.data(), frames) == frames;
  sf_close(file);
  return ok;
}

inline Audio read_wav(const std::string& path) {
  Audio audio;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return audio;
  audio.rate = info.samplerate;
  audio.format = info.format;
  const size_t frames = static_cast<size_t>(info.frames), count = static_cast<size_t>(info.channels);
  std::vector<float> interleaved(frames * count);
  sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  audio.channels.assign(count, std::vector<float>(frames));
  for (size_t n = 0; n < frames; ++n)
    for (size_t c = 0; c < count; ++c) audio.channels[c][n] = interleaved[n * count + c];
  return audio;
}

// Deterministic test noise in -amplitude..amplitude.
inline std::vector<float> test_noise(size_t frames, uint32_t seed, float amplitude) {
  std::vector<float> noise(frames);
  for (float& sample : noise) {
    seed = seed * 747796405u + 2891336453u;
    sample = amplitude * (static_cast<float>(seed >> 9) / 4194304.0f - 1.0f);
  }
  return noise;
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_whole_file(path, std::string(bytes.begin(), bytes.end()));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A bank file written from the layout, independently of the product's writer:
// "VLPB", the block length, then count, record size and records of tag, name
// field size (64), value count, extra length, name and big-endian values.
inline std::vector<uint8_t> bank_file(const std::vector<std::string>& names,
                                      const std::vector<std::vector<float>>& values) {
  const uint32_t value_count = static_cast<uint32_t>(values.empty() ? 0 : values[0].size());
  std::vector<uint8_t> block;
  put32(block, static_cast<uint32_t>(names.size()));
  put32(block, names.empty() ? 0 : 76 + 4 * value_count);
  for (size_t i = 0; i < names.size(); ++i) {
    put32(block, 0);
    put32(block, 64u << 16 | value_count);
    put32(block, 0);
    std::vector<uint8_t> name(64, 0);
    std::memcpy(name.data(), names[i].data(), std::min<size_t>(names[i].size(), 63));
    block.insert(block.end(), name.begin(), name.end());
    for (float v : values[i]) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      put32(block, bits);
    }
  }
  std::vector<uint8_t> file = {'V', 'L', 'P', 'B'};
  put32(file, static_cast<uint32_t>(block.size()));
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a Python expression over the JSON document d gives, as compact JSON.
// Python's own strict reader takes the host's output (UTF-8, no NaN), so an
// escaping or encoding mistake gives no value at all.
inline std::string json_query(const std::string& json, const std::string& expression) {
  TempDir dir;
  write_whole_file(dir.file("doc.json"), json);
  write_whole_file(dir.file("expression"), expression);
  write_whole_file(dir.file("query.py"),
                   "import json, sys\n"
                   "def refuse(c): raise ValueError(c)\n"
                   "d = json.load(open(sys.argv[1], encoding='utf-8'), parse_constant=refuse)\n"
                   "print(json.dumps(eval(open(sys.argv[2]).read()), separators=(',', ':')))\n");
  std::string result;
  const std::string command =
      "python3 " + dir.file("query.py") + " " + dir.file("doc.json") + " " + dir.file("expression");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.append(chunk, got);
  pclose(pipe);
  while (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

}  // namespace cli_test
