// A small VST 2 gain used to test the command-line host: two parameters
// (Gain -24..+12 dB, Phase Invert), three programs, banks read in the preset
// bank block layout, and honest answers about the pins the host connected.
// It writes what the host did to the file named by FAKE_GAIN_LOG, one event a
// line; FAKE_GAIN_FAULT=null or =bad_magic makes the entry misbehave.
//
// Kept as .cc so the test glob does not pull it into the test binary.
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "host/vst2_abi.h"

#define FAKE_GAIN_EXPORT __attribute__((visibility("default")))

namespace {

constexpr int kNumParams = 2;
constexpr int kNumPrograms = 3;
const char* const kParamNames[kNumParams] = {"Gain", "Phase Invert"};

struct Program {
  std::string name;
  float values[kNumParams];
};

double norm_to_db(float norm) { return -24.0 + 36.0 * norm; }
float db_to_norm(double db) { return static_cast<float>((db + 24.0) / 36.0); }

void copy_text(void* ptr, const std::string& text, size_t capacity) {
  std::strncpy(static_cast<char*>(ptr), text.c_str(), capacity - 1);
  static_cast<char*>(ptr)[capacity - 1] = '\0';
}

uint32_t read_be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

struct FakeGain {
  AEffect effect;
  Vst2HostCallback host;
  FILE* log = nullptr;
  float values[kNumParams] = {0.0f, 0.0f};
  Program programs[kNumPrograms];
  int current_program = 0;
  bool resumed = false, input1_connected = true, output1_connected = true, time_logged = false;
  long replacing_calls = 0, adding_calls = 0, frames = 0;

  void note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
    std::fflush(log);
  }
  long ask(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
    return static_cast<long>(host(&effect, opcode, index, value, ptr, 0.0f));
  }
  void set_program(int index) {
    current_program = index;
    std::memcpy(values, programs[index].values, sizeof values);
  }
};

FakeGain& self(AEffect* effect) { return *static_cast<FakeGain*>(effect->object); }

std::string display(const FakeGain& fake, int index) {
  char text[32];
  if (index == 0) std::snprintf(text, sizeof text, "%.2f", norm_to_db(fake.values[0]));
  return index == 0 ? text : fake.values[1] >= 0.5f ? "On" : "Off";
}

bool string_to_param(FakeGain& fake, int index, const char* text) {
  if (index == 0) {
    char* end = nullptr;
    const double db = std::strtod(text, &end);
    if (end == text || *end != '\0' || db < -24.0 || db > 12.0) return false;
    fake.values[0] = db_to_norm(db);
    return true;
  }
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != "on" && lower != "off") return false;
  fake.values[1] = lower == "on" ? 1.0f : 0.0f;
  return true;
}

// Bank block: count, record size, then records of tag, name field size, value
// count, extra length, name field, big-endian float values, extra bytes.
intptr_t set_chunk(FakeGain& fake, const uint8_t* p, intptr_t size) {
  if (p == nullptr || size < 8) return 0;
  const uint32_t count = read_be32(p), record = read_be32(p + 4);
  if (count != kNumPrograms || record < 12 || 8 + uint64_t{count} * record > static_cast<uint64_t>(size)) return 0;
  Program loaded[kNumPrograms];
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = p + 8 + i * record;
    const uint32_t name_size = uint32_t{r[4]} << 8 | r[5], value_count = uint32_t{r[6]} << 8 | r[7];
    if (name_size == 0 || value_count < kNumParams || 12 + name_size + 4 * value_count + read_be32(r + 8) > record) {
      return 0;
    }
    loaded[i].name.assign(reinterpret_cast<const char*>(r + 12), strnlen(reinterpret_cast<const char*>(r + 12), name_size));
    for (int v = 0; v < kNumParams; ++v) {
      const uint32_t bits = read_be32(r + 12 + name_size + 4 * v);
      std::memcpy(&loaded[i].values[v], &bits, 4);
      if (!(loaded[i].values[v] >= 0.0f && loaded[i].values[v] <= 1.0f)) return 0;
    }
  }
  for (int i = 0; i < kNumPrograms; ++i) fake.programs[i] = loaded[i];
  fake.set_program(fake.current_program);
  return 1;
}

void resume(FakeGain& fake) {
  char time_cap[] = "sendVstTimeInfo", unknown_cap[] = "fakeGainWonders";
  const long in1 = fake.ask(audioMasterPinConnected, 1, 0), out1 = fake.ask(audioMasterPinConnected, 1, 1);
  fake.input1_connected = in1 == 0;
  fake.output1_connected = out1 == 0;
  fake.note("resume rate=%ld block=%ld automatable=%ld pins_in=%ld,%ld pins_out=%ld,%ld cando_time=%ld "
            "cando_unknown=%ld other_opcode=%ld",
            fake.ask(audioMasterGetSampleRate), fake.ask(audioMasterGetBlockSize),
            fake.ask(audioMasterGetNumAutomatableParameters), fake.ask(audioMasterPinConnected, 0, 0), in1,
            fake.ask(audioMasterPinConnected, 0, 1), out1, fake.ask(audioMasterCanDo, 0, 0, time_cap),
            fake.ask(audioMasterCanDo, 0, 0, unknown_cap), fake.ask(audioMasterGetLanguage));
  fake.resumed = true;
}

intptr_t VST2_CALL dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  FakeGain& fake = self(effect);
  const bool param = index >= 0 && index < kNumParams;
  switch (opcode) {
    case effOpen:
      fake.note("open");
      return 0;
    case effClose:
      fake.note("close replacing=%ld adding=%ld frames=%ld", fake.replacing_calls, fake.adding_calls, fake.frames);
      if (fake.log != nullptr) std::fclose(fake.log);
      delete &fake;
      return 0;
    case effSetProgram:
      if (value >= 0 && value < kNumPrograms) fake.set_program(static_cast<int>(value));
      return 0;
    case effGetProgram:
      return fake.current_program;
    case effGetProgramName:
      copy_text(ptr, fake.programs[fake.current_program].name, 24);
      return 0;
    case effGetParamLabel:
      if (param) copy_text(ptr, index == 0 ? "dB" : "", 24);
      return 0;
    case effGetParamDisplay:
      if (param) copy_text(ptr, display(fake, index), 24);
      return 0;
    case effGetParamName:
      if (param) copy_text(ptr, kParamNames[index], 24);
      return 0;
    case effSetSampleRate:
      fake.note("sample_rate %.0f", static_cast<double>(opt));
      return 0;
    case effSetBlockSize:
      fake.note("block_size %ld", static_cast<long>(value));
      return 0;
    case effMainsChanged:
      fake.note("mains %ld", static_cast<long>(value));
      if (value != 0) resume(fake);
      fake.resumed = value != 0;
      return 0;
    case effSetChunk:
      return index == 0 ? set_chunk(fake, static_cast<uint8_t*>(ptr), value) : 0;
    case effCanBeAutomated:
      return index == 0 ? 1 : 0;
    case effString2Parameter:
      return ptr == nullptr || (param && string_to_param(fake, index, static_cast<const char*>(ptr))) ? 1 : 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= kNumPrograms) return 0;
      copy_text(ptr, fake.programs[index].name, 64);
      return 1;
    case effGetInputProperties:
    case effGetOutputProperties: {
      if (index < 0 || index > 1) return 0;
      auto* properties = static_cast<VstPinProperties*>(ptr);
      copy_text(properties->label,
                std::string(opcode == effGetInputProperties ? "Fake In " : "Fake Out ") + (index == 0 ? "L" : "R"), 64);
      properties->flags = kVstPinIsActive | kVstPinIsStereo;
      return 1;
    }
    case effGetEffectName:
      copy_text(ptr, "Fake Gain", 32);
      return 1;
    case effGetParameterProperties: {
      if (!param) return 0;
      auto* properties = static_cast<VstParameterProperties*>(ptr);
      copy_text(properties->label, kParamNames[index], 64);
      properties->flags = index == 0 ? kVstParameterCanRamp : kVstParameterIsSwitch;
      return 1;
    }
    case effGetVstVersion:
      return 2400;
    default:
      return 0;
  }
}

void process_block(FakeGain& fake, float** inputs, float** outputs, int32_t frames, bool adding) {
  if (!fake.resumed) fake.note("error process while suspended");
  if (!fake.time_logged) {
    const auto* info =
        reinterpret_cast<const VstTimeInfo*>(fake.ask(audioMasterGetTime, 0, kVstTempoValid | kVstPpqPosValid));
    if (info != nullptr) {
      fake.note("time tempo=%.3f tempo_valid=%d ppq_valid=%d rate=%.0f", info->tempo,
                (info->flags & kVstTempoValid) != 0, (info->flags & kVstPpqPosValid) != 0, info->sampleRate);
    }
    fake.time_logged = true;
  }
  const float gain = static_cast<float>(std::pow(10.0, norm_to_db(fake.values[0]) / 20.0)) *
                     (fake.values[1] >= 0.5f ? -1.0f : 1.0f);
  const float* left = inputs[0];
  const float* right = fake.input1_connected ? inputs[1] : inputs[0];
  for (int32_t n = 0; n < frames; ++n) {
    // With one output the plug-in mixes down to mono.
    const float l = fake.output1_connected ? gain * left[n] : gain * 0.5f * (left[n] + right[n]);
    outputs[0][n] = adding ? outputs[0][n] + l : l;
    if (fake.output1_connected) outputs[1][n] = adding ? outputs[1][n] + gain * right[n] : gain * right[n];
  }
  fake.frames += frames;
}

void VST2_CALL process_adding(AEffect* effect, float** in, float** out, int32_t frames) {
  ++self(effect).adding_calls;
  process_block(self(effect), in, out, frames, true);
}

void VST2_CALL process_replacing(AEffect* effect, float** in, float** out, int32_t frames) {
  ++self(effect).replacing_calls;
  process_block(self(effect), in, out, frames, false);
}

void VST2_CALL set_parameter(AEffect* effect, int32_t index, float value) {
  if (index >= 0 && index < kNumParams) self(effect).values[index] = value;
}

float VST2_CALL get_parameter(AEffect* effect, int32_t index) {
  return index >= 0 && index < kNumParams ? self(effect).values[index] : 0.0f;
}

AEffect* create(Vst2HostCallback host) {
  const char* fault = std::getenv("FAKE_GAIN_FAULT");
  const std::string chosen = fault != nullptr ? fault : "";
  if (chosen == "null") return nullptr;
  FakeGain* fake = new (std::nothrow) FakeGain();
  if (fake == nullptr) return nullptr;
  fake->host = host;
  if (const char* log_path = std::getenv("FAKE_GAIN_LOG")) fake->log = std::fopen(log_path, "a");
  fake->note("entry version=%ld", static_cast<long>(host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f)));
  fake->programs[0] = Program{"Unity", {db_to_norm(0.0), 0.0f}};
  fake->programs[1] = Program{"Quiet", {db_to_norm(-12.0), 0.0f}};
  fake->programs[2] = Program{"Loud \"Flip\" \\ Six", {db_to_norm(6.0), 1.0f}};
  fake->set_program(0);
  AEffect& effect = fake->effect;
  std::memset(&effect, 0, sizeof(effect));
  effect.magic = chosen == "bad_magic" ? 0x12345678 : kVstMagic;
  effect.dispatcher = dispatch;
  effect.process = process_adding;
  effect.setParameter = set_parameter;
  effect.getParameter = get_parameter;
  effect.numPrograms = kNumPrograms;
  effect.numParams = kNumParams;
  effect.numInputs = 2;
  effect.numOutputs = 2;
  effect.flags = effFlagsCanReplacing | effFlagsCanMono | effFlagsProgramChunks;
  effect.ioRatio = 1.0f;
  effect.object = fake;
  effect.uniqueID = ('F' << 24) | ('k' << 16) | ('G' << 8) | 'n';
  effect.version = 1003;
  effect.processReplacing = process_replacing;
  return &effect;
}

}  // namespace

#if defined(FAKE_GAIN_MAIN_ONLY)
// Only the old entry name, exported under the symbol "main".
extern "C" FAKE_GAIN_EXPORT AEffect* fake_gain_legacy_entry(Vst2HostCallback host) __asm__("main");
extern "C" AEffect* fake_gain_legacy_entry(Vst2HostCallback host) { return create(host); }
#else
extern "C" FAKE_GAIN_EXPORT AEffect* VSTPluginMain(Vst2HostCallback host) { return create(host); }
#endif
