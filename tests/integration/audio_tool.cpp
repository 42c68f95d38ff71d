// The sound files of the tests against other hosts: writes the fixed test
// signal, compares two renders, and shapes a host's recording into an input.
// A file named *.raw is headerless interleaved stereo float32 little-endian at
// 48 kHz; anything else is read and written as a sound file (float WAV).
//
//   audio_tool generate OUT [RATE [SECONDS]]
//   audio_tool compare REFERENCE OTHER TOLERANCE [MAX_SHIFT]
//   audio_tool differ FIRST SECOND MINIMUM
//   audio_tool join LEFT.wav RIGHT.wav OUT.wav [LEAD]   two mono files into one stereo file after LEAD silent frames
//   audio_tool trim IN OUT FRAMES                        drops the first FRAMES frames
//
// compare tries every shift of OTHER in -MAX_SHIFT..MAX_SHIFT (default 0,
// which also asks for equal lengths) and keeps the smallest largest difference
// over the overlap; it exits 1 when that exceeds the tolerance, when channels
// or rates differ, when any sample is not finite or when the reference is
// silent (agreeing on silence proves nothing). differ exits 1 unless the
// largest difference reaches MINIMUM: two settings really sounded different.
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sound {
  int channels = 2;
  int rate = 48000;
  long frames = 0;
  std::vector<float> samples;  // interleaved
  float at(long frame, int channel) const { return samples[static_cast<size_t>(frame * channels + channel)]; }
};

bool is_raw(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".raw") == 0; }

SF_INFO raw_info(int rate) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = rate;
  info.format = SF_FORMAT_RAW | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE;
  return info;
}

bool read_sound(const std::string& path, Sound& sound) {
  SF_INFO info = is_raw(path) ? raw_info(48000) : SF_INFO{};
  struct stat status {};
  if (is_raw(path) && stat(path.c_str(), &status) == 0 && status.st_size % 8 != 0) {
    std::fprintf(stderr, "%s: %lld bytes is not a whole number of stereo frames\n", path.c_str(),
                 static_cast<long long>(status.st_size));
    return false;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  sound.channels = info.channels;
  sound.rate = info.samplerate;
  sound.frames = static_cast<long>(info.frames);
  sound.samples.assign(static_cast<size_t>(info.frames) * info.channels, 0.0f);
  const bool whole = sf_readf_float(file, sound.samples.data(), info.frames) == info.frames;
  sf_close(file);
  const bool finite = std::all_of(sound.samples.begin(), sound.samples.end(), [](float v) { return std::isfinite(v); });
  if (!whole || !finite) std::fprintf(stderr, "%s: %s\n", path.c_str(), whole ? "a sample is not finite" : "cut short");
  return whole && finite;
}

bool write_sound(const std::string& path, const Sound& sound) {
  SF_INFO info = is_raw(path) ? raw_info(sound.rate) : SF_INFO{};
  if (!is_raw(path)) {
    info.channels = sound.channels;
    info.samplerate = sound.rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  const bool whole = sf_writef_float(file, sound.samples.data(), sound.frames) == sound.frames;
  sf_close(file);
  return whole;
}

// Four sections, each meant to exercise something else: a logarithmic sweep
// over the whole band (crossovers, tone filter), decaying chords with noise
// (band dynamics, distortion), overdriven bursts (clipping, oversampling) and
// near silence with a single click (feedback ringing, tiny values). A
// fixed-seed generator makes it the same on every machine.
Sound make_signal(int rate, double seconds) {
  Sound sound;
  sound.rate = rate;
  sound.frames = std::lround(rate * seconds);
  sound.samples.resize(static_cast<size_t>(2 * sound.frames));
  uint64_t state = 0x2545F4914F6CDD1Dull;
  const double length = seconds / 3.0, f0 = 30.0, f1 = std::min(16000.0, 0.45 * rate);
  const double sweep_rate = std::log(f1 / f0) / length;
  const long click = static_cast<long>(2.75 * length * rate);
  for (long i = 0; i < sound.frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double n = static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    double left = 0.0, right = 0.0;
    if (t < length) {
      const double phase = 2.0 * kPi * f0 * (std::exp(sweep_rate * t) - 1.0) / sweep_rate;
      left = 0.7 * std::sin(phase);
      right = 0.6 * std::cos(phase);
    } else if (t < 2.0 * length) {
      const double envelope = std::exp(-std::fmod(t - length, 0.25) * 9.0);
      const double chord = std::sin(2.0 * kPi * 110.0 * t) + 0.7 * std::sin(2.0 * kPi * 165.0 * t) +
                           0.5 * std::sin(2.0 * kPi * 277.2 * t);
      left = 0.35 * envelope * chord + 0.08 * n;
      right = 0.3 * envelope * chord - 0.05 * n + 0.1 * std::sin(2.0 * kPi * 3520.0 * t);
    } else if (t < 2.5 * length) {
      const double gate = std::fmod(t, 0.1) < 0.05 ? 1.0 : 0.2;
      left = gate * (1.2 * std::sin(2.0 * kPi * 82.4 * t) + 0.3 * n);
      right = gate * (1.1 * std::sin(2.0 * kPi * 82.4 * t + 0.5) + 0.3 * n);
    } else {
      left = i == click ? 0.9 : 1e-4 * n;
      right = i == click ? -0.9 : 0.0;
    }
    sound.samples[static_cast<size_t>(2 * i)] = static_cast<float>(left);
    sound.samples[static_cast<size_t>(2 * i + 1)] = static_cast<float>(right);
  }
  return sound;
}

// Largest difference of OTHER shifted by `shift` frames against REFERENCE over
// the frames both hold; `overlap` receives their number.
double largest_difference(const Sound& reference, const Sound& other, long shift, long& overlap) {
  const long first = std::max(0L, -shift), last = std::min(reference.frames, other.frames - shift);
  overlap = std::max(0L, last - first);
  double largest = 0.0;
  for (long i = first; i < last; ++i) {
    for (int c = 0; c < reference.channels; ++c) {
      largest = std::max(largest, std::fabs(double(reference.at(i, c)) - double(other.at(i + shift, c))));
    }
  }
  return largest;
}

int compare(const std::string& reference_path, const std::string& other_path, double tolerance, long max_shift) {
  Sound reference, other;
  if (!read_sound(reference_path, reference) || !read_sound(other_path, other)) return 1;
  if (reference.channels != other.channels || reference.rate != other.rate ||
      (max_shift == 0 && reference.frames != other.frames)) {
    std::fprintf(stderr, "FAIL: %ld frames of %d channels at %d Hz against %ld of %d at %d Hz\n", reference.frames,
                 reference.channels, reference.rate, other.frames, other.channels, other.rate);
    return 1;
  }
  double peak = 0.0;
  for (float value : reference.samples) peak = std::max(peak, std::fabs(double(value)));
  if (peak < 1e-3) {
    std::fprintf(stderr, "FAIL: the reference is silent\n");
    return 1;
  }
  long best_shift = 0, best_overlap = 0;
  double best = INFINITY;
  for (long shift = -max_shift; shift <= max_shift; ++shift) {
    long overlap = 0;
    const double difference = largest_difference(reference, other, shift, overlap);
    if (overlap >= reference.frames - std::labs(shift) && difference < best) {
      best = difference;
      best_shift = shift;
      best_overlap = overlap;
    }
  }
  std::printf("frames %ld / %ld, reference peak %.6f, shift %ld, overlap %ld, largest difference %.3g (tolerance %.3g)\n",
              reference.frames, other.frames, peak, best_shift, best_overlap, best, tolerance);
  if (!(best <= tolerance)) {
    std::fprintf(stderr, "FAIL: the files differ by %.3g\n", best);
    return 1;
  }
  return 0;
}

int differ(const std::string& first_path, const std::string& second_path, double minimum) {
  Sound first, second;
  if (!read_sound(first_path, first) || !read_sound(second_path, second)) return 1;
  if (first.channels != second.channels) {
    std::printf("channel counts differ\n");
    return 0;
  }
  long overlap = 0;
  const double difference = largest_difference(first, second, 0, overlap);
  std::printf("largest difference %.3g over %ld frames (at least %.3g wanted)\n", difference, overlap, minimum);
  return difference >= minimum && overlap > 0 ? 0 : 1;
}

int join(const std::string& left_path, const std::string& right_path, const std::string& out_path, long lead) {
  Sound left, right, out;
  if (!read_sound(left_path, left) || !read_sound(right_path, right)) return 1;
  if (left.channels != 1 || right.channels != 1 || left.frames != right.frames || left.rate != right.rate) {
    std::fprintf(stderr, "join needs two mono files of one length and rate\n");
    return 1;
  }
  out.rate = left.rate;
  out.frames = lead + left.frames;
  out.samples.assign(static_cast<size_t>(2 * out.frames), 0.0f);
  for (long i = 0; i < left.frames; ++i) {
    out.samples[static_cast<size_t>(2 * (lead + i))] = left.samples[static_cast<size_t>(i)];
    out.samples[static_cast<size_t>(2 * (lead + i) + 1)] = right.samples[static_cast<size_t>(i)];
  }
  std::printf("joined %ld frames at %d Hz\n", out.frames, out.rate);
  return write_sound(out_path, out) ? 0 : 1;
}

int trim(const std::string& in_path, const std::string& out_path, long frames) {
  Sound sound;
  if (!read_sound(in_path, sound)) return 1;
  if (frames > sound.frames) {
    std::fprintf(stderr, "trim: %ld frames asked of %ld\n", frames, sound.frames);
    return 1;
  }
  sound.samples.erase(sound.samples.begin(), sound.samples.begin() + frames * sound.channels);
  sound.frames -= frames;
  return write_sound(out_path, sound) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "generate" && argc >= 3 && argc <= 5) {
    const int rate = argc > 3 ? std::atoi(argv[3]) : 48000;
    const double seconds = argc > 4 ? std::atof(argv[4]) : 3.0;
    if (rate >= 8000 && seconds > 0.0) return write_sound(argv[2], make_signal(rate, seconds)) ? 0 : 1;
  }
  if (command == "compare" && (argc == 5 || argc == 6)) {
    return compare(argv[2], argv[3], std::atof(argv[4]), argc == 6 ? std::atol(argv[5]) : 0);
  }
  if (command == "differ" && argc == 5) return differ(argv[2], argv[3], std::atof(argv[4]));
  if (command == "join" && (argc == 5 || argc == 6)) {
    return join(argv[2], argv[3], argv[4], argc == 6 ? std::max(0L, std::atol(argv[5])) : 0);
  }
  if (command == "trim" && argc == 5) return trim(argv[2], argv[3], std::max(0L, std::atol(argv[4])));
  std::fprintf(stderr, "usage: see the head of audio_tool.cpp\n");
  return 2;
}
