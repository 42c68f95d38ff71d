// A small VST 2 gain used to test the command-line host and its validation
// battery: two parameters (Gain -24..+12 dB, Phase Invert), three programs,
// bank and program chunks in the preset bank block layout, and honest answers
// about the pins the host connected. It writes what the host did to the file
// named by FAKE_GAIN_LOG, one event a line. FAKE_GAIN_FAULT names one fault
// to commit, read when an instance is made: null or bad_magic (the entry),
// or one the battery must catch: accept_versionless, shared_state,
// unterminated_text, overrun_index, loud, sticky_nan, adding_replaces,
// accept_any_chunk, lossy_chunk, allocates, sticky_program,
// param_out_of_range, fresh_default.
// FAKE_GAIN_EDITOR builds it with a plain 120x80 X11 editor: its red channel
// is round(Gain's normalised value * 255), green 0x40, blue 0xFF once a block
// was processed (else 0), with a white 10x10 square at (5, 5); with
// FAKE_EDITOR_LEAK its effEditClose leaves the window in the host's parent.
//
// Kept as .cc so the test glob does not pull it into the test binary.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/vst2_abi.h"

#if defined(FAKE_GAIN_EDITOR)
#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#endif

#define FAKE_GAIN_EXPORT __attribute__((visibility("default")))

namespace {

// Both parameters are indexed 0 for Gain and 1 for Phase Invert throughout; kParamNames,
// Program::values and FakeGain::values share that order.
constexpr int kNumParams = 2;
constexpr int kNumPrograms = 3;
const char* const kParamNames[kNumParams] = {"Gain", "Phase Invert"};

// A stored program: its name and one normalised 0..1 value per parameter. The live values are
// copied from it by set_program and written back by a bank save.
struct Program {
  std::string name;
  float values[kNumParams];
};

// Maps the normalised range linearly onto -24..+12 dB, so 0.5 gives -6 dB and 2/3 gives 0 dB;
// db_to_norm inverts it, so 0 dB gives 24/36, about 0.6667.
double norm_to_db(float norm) { return -24.0 + 36.0 * norm; }
float db_to_norm(double db) { return static_cast<float>((db + 24.0) / 36.0); }

// Copies at most capacity - 1 bytes and always terminates at capacity - 1, so capacity must be at
// least 1; shorter text is zero-padded by strncpy.
void copy_text(void* ptr, const std::string& text, size_t capacity) {
  std::strncpy(static_cast<char*>(ptr), text.c_str(), capacity - 1);
  static_cast<char*>(ptr)[capacity - 1] = '\0';
}

// Big-endian in both directions: put_be32(0x00180002) appends 00 18 00 02, and read_be32 of those
// bytes gives the same value back.
uint32_t read_be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

float g_last_input = 0.0f;  // the shared_state fault's memory, common to every instance

// One instance per create call; effect.object points back here, so every ABI entry reaches it
// through self(). effClose deletes it, and the AEffect inside dies with it.
struct FakeGain {
  AEffect effect;
  Vst2HostCallback host;
  FILE* log = nullptr;
  std::atomic<float> values[kNumParams] = {{0.0f}, {0.0f}};  // the editor's idle reads them
  Program programs[kNumPrograms];
  int current_program = 0;
  bool resumed = false, input1_connected = true, output1_connected = true, time_logged = false;
  // Atomic because the editor's paint reads frames while processing updates it.
  std::atomic<long> replacing_calls{0}, adding_calls{0}, frames{0};
  std::string fault;
  bool touched = false;     // fresh_default saves program 0 until the host changes something
  bool nan_seen = false;    // sticky_nan: a non-finite input poisons every later output
  // Owns the bytes whose address effGetChunk hands out; they stay valid until the next get_chunk
  // or effClose.
  std::vector<uint8_t> chunk;
  bool has(const char* name) const { return fault == name; }

  // Writes one event per line and flushes after each, so a test reading the log sees every event
  // already written. It does nothing without FAKE_GAIN_LOG.
  void note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
    std::fflush(log);
  }
#if defined(FAKE_GAIN_EDITOR)
  // ERect order is top, left, bottom, right: a 120 wide, 80 tall editor, matching the window
  // editor_open creates.
  ERect rect{0, 0, 80, 120};
  Display* display = nullptr;
  Window window = 0;
#endif

  // Calls the host with this instance's effect and opt 0, narrowing the intptr_t answer to long.
  long ask(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
    return static_cast<long>(host(&effect, opcode, index, value, ptr, 0.0f));
  }
  // Loads a stored program into the live values. Under sticky_program, once frames is non-zero,
  // gain goes only halfway: a live 0.2 toward a stored 0.6 lands on 0.4.
  void set_program(int index) {
    current_program = index;
    if (has("sticky_program") && frames > 0) {  // once audio ran, a glide that stops half-way to the gain
      values[0] = 0.5f * (values[0] + programs[index].values[0]);
      values[1] = programs[index].values[1];
      return;
    }
    for (int i = 0; i < kNumParams; ++i) values[i] = programs[index].values[i];
  }
};

FakeGain& self(AEffect* effect) { return *static_cast<FakeGain*>(effect->object); }

std::string display(const FakeGain& fake, int index) {
  if (fake.has("unterminated_text") && index == 1) return std::string(24, 'T');  // fills the 24 bytes
  char text[32];
  if (index == 0) std::snprintf(text, sizeof text, "%.2f", norm_to_db(fake.values[0]));
  return index == 0 ? text : fake.values[1] >= 0.5f ? "On" : "Off";
}

// The caller has already checked the index. Gain needs the whole text to parse as a number in
// -24..12, so "6" becomes 30/36 and "6dB" is refused; Phase Invert accepts "on" or "off" in any
// case.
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
// count, extra length, name field, big-endian float values, extra bytes. A
// program chunk is a block of the current program alone.
intptr_t get_chunk(FakeGain& fake, void** out, bool program_only) {
  // Starts from the stored program and overlays the live values, except under fresh_default before
  // any host change, which keeps the stored ones.
  Program current = fake.programs[fake.current_program];
  if (!fake.has("fresh_default") || fake.touched) {
    for (int v = 0; v < kNumParams; ++v) current.values[v] = fake.values[v];
  }
  // Only a bank save writes the live values back into the current program's slot; a program chunk
  // leaves the stored programs as they were.
  if (!program_only) fake.programs[fake.current_program] = current;
  const uint32_t count = program_only ? 1 : kNumPrograms;
  fake.chunk.clear();
  put_be32(fake.chunk, count);
  // Record size is 12 header bytes, a 24-byte name and 4 bytes per value: 44, so a bank is 8 + 3 *
  // 44 = 140 bytes and a program chunk 52.
  put_be32(fake.chunk, 12 + 24 + 4 * kNumParams);
  for (uint32_t i = 0; i < count; ++i) {
    const Program& program = program_only ? current : fake.programs[i];
    put_be32(fake.chunk, 0);
    // Name field size in the high 16 bits, value count in the low: 24 << 16 | 2 is 0x00180002.
    put_be32(fake.chunk, 24u << 16 | kNumParams);
    put_be32(fake.chunk, 0);
    char name[24] = {};
    std::strncpy(name, program.name.c_str(), sizeof name - 1);
    fake.chunk.insert(fake.chunk.end(), name, name + sizeof name);
    for (int v = 0; v < kNumParams; ++v) {
      const float value = fake.has("lossy_chunk") && v == 1 ? 0.5f : program.values[v];  // Phase Invert is lost
      uint32_t bits;
      std::memcpy(&bits, &value, 4);
      put_be32(fake.chunk, bits);
    }
  }
  *out = fake.chunk.data();
  return static_cast<intptr_t>(fake.chunk.size());
}

intptr_t set_chunk(FakeGain& fake, const uint8_t* p, intptr_t size, bool program_only) {
  // Refuses, returning 0, unless the count matches the kind of chunk, each record holds at least
  // its 12-byte header, and all records fit inside size. The sum is taken in 64 bits.
  if (p == nullptr || size < 8) return 0;
  const uint32_t count = read_be32(p), record = read_be32(p + 4);
  if (count != (program_only ? 1u : kNumPrograms) || record < 12 ||
      8 + uint64_t{count} * record > static_cast<uint64_t>(size)) {
    return 0;
  }
  Program loaded[kNumPrograms];
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = p + 8 + i * record;
    const uint32_t name_size = uint32_t{r[4]} << 8 | r[5], value_count = uint32_t{r[6]} << 8 | r[7];
    // Each record's name field, values and extra bytes must fit within the record size, and it
    // must carry at least both parameters; extra values and extra bytes are skipped.
    if (name_size == 0 || value_count < kNumParams || 12 + name_size + 4 * value_count + read_be32(r + 8) > record) {
      return 0;
    }
    // The name ends at the first NUL or at the field's end, whichever comes first.
    loaded[i].name.assign(reinterpret_cast<const char*>(r + 12), strnlen(reinterpret_cast<const char*>(r + 12), name_size));
    for (int v = 0; v < kNumParams; ++v) {
      const uint32_t bits = read_be32(r + 12 + name_size + 4 * v);
      std::memcpy(&loaded[i].values[v], &bits, 4);
      // Values must lie in 0..1; NaN fails both comparisons and is refused too.
      if (!(loaded[i].values[v] >= 0.0f && loaded[i].values[v] <= 1.0f)) return 0;
    }
  }
  // Programs are committed only after every record passed, so a refused chunk leaves the stored
  // programs unchanged.
  for (uint32_t i = 0; i < count; ++i) fake.programs[program_only ? fake.current_program : i] = loaded[i];
  // Re-applies the current program so the live values follow what was loaded.
  fake.set_program(fake.current_program);
  return 1;
}

// The host answers 0 for a connected pin; the answers for pin 1 decide mono input and mono output
// in process_block. The queries in the note call run in an order C++ leaves unspecified.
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

#if defined(FAKE_GAIN_EDITOR)
// Scales an 8-bit level into the bits a visual mask covers, rounding: for the 5-bit mask 0xF800,
// 255 gives (255 * 31 + 127) / 255 = 31, shifted left by 11.
unsigned long scaled(unsigned value, unsigned long mask) {
  int shift = 0;
  while (mask != 0 && ((mask >> shift) & 1ul) == 0) ++shift;
  return mask == 0 ? 0 : ((value * (mask >> shift) + 127) / 255) << shift;
}

// Drains pending events, then repaints the whole window on every idle call. Red follows Gain:
// 0.6667 * 255 + 0.5 floors to 170.
void editor_paint(FakeGain& fake) {
  if (fake.window == 0) return;
  for (XEvent event; XPending(fake.display) > 0;) XNextEvent(fake.display, &event);
  Visual* visual = DefaultVisual(fake.display, DefaultScreen(fake.display));
  auto pixel = [visual](unsigned r, unsigned g, unsigned b) {
    return scaled(r, visual->red_mask) | scaled(g, visual->green_mask) | scaled(b, visual->blue_mask);
  };
  const unsigned red = static_cast<unsigned>(std::floor(fake.values[0].load() * 255.0f + 0.5f));
  GC gc = XCreateGC(fake.display, fake.window, 0, nullptr);
  XSetForeground(fake.display, gc, pixel(red, 0x40, fake.frames.load() > 0 ? 0xFF : 0x00));
  XFillRectangle(fake.display, fake.window, gc, 0, 0, 120, 80);
  XSetForeground(fake.display, gc, pixel(0xFF, 0xFF, 0xFF));
  XFillRectangle(fake.display, fake.window, gc, 5, 5, 10, 10);
  XFreeGC(fake.display, gc);
  XFlush(fake.display);
}

// Opens at most one window per instance and needs a parent, which the host passes as an X window
// id in the pointer.
intptr_t editor_open(FakeGain& fake, void* parent) {
  if (fake.window != 0 || parent == nullptr) return 0;
  // A busy virtual server may refuse a connection opened right after another one.
  for (int attempt = 0; attempt < 8 && fake.display == nullptr; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
    fake.display = XOpenDisplay(nullptr);
  }
  if (fake.display == nullptr) return 0;
  fake.window = XCreateSimpleWindow(fake.display, static_cast<Window>(reinterpret_cast<uintptr_t>(parent)), 0, 0, 120,
                                    80, 0, 0, 0);
  XSelectInput(fake.display, fake.window, ExposureMask);
  XMapWindow(fake.display, fake.window);
  // Waits until the server has made and mapped the window, so the host can find it as soon as
  // effEditOpen returns.
  XSync(fake.display, False);
  return 1;
}

void editor_close(FakeGain& fake) {
  if (fake.window == 0) return;
#if !defined(FAKE_EDITOR_LEAK)  // the fault forgets the window and its connection, so both stay
  XDestroyWindow(fake.display, fake.window);
  XCloseDisplay(fake.display);
#endif
  // Cleared in both builds, so a later effEditOpen makes a new window and connection.
  fake.window = 0;
  fake.display = nullptr;
}
#else
// Without the editor, effClose still calls this, and it does nothing.
void editor_close(FakeGain&) {}
#endif

intptr_t VST2_CALL dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  FakeGain& fake = self(effect);
  const bool param = index >= 0 && index < kNumParams;
  switch (opcode) {
    case effOpen:
      fake.note("open");
      return 0;
    // Logs the call counts, closes the editor and log, then frees the instance; the AEffect lives
    // inside it, so the host's pointer must not be used afterwards.
    case effClose:
      fake.note("close replacing=%ld adding=%ld frames=%ld", fake.replacing_calls.load(), fake.adding_calls.load(),
                fake.frames.load());
      editor_close(fake);
      if (fake.log != nullptr) std::fclose(fake.log);
      delete &fake;
      return 0;
    // Any program change counts as touched, even an out-of-range one that is otherwise ignored.
    case effSetProgram:
      fake.touched = true;
      if (value >= 0 && value < kNumPrograms) fake.set_program(static_cast<int>(value));
      return 0;
    case effGetProgram:
      return fake.current_program;
    case effGetProgramName:
      copy_text(ptr, fake.programs[fake.current_program].name, 24);
      return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      if (fake.has("overrun_index") && index == INT32_MAX) {
        std::memset(ptr, 'O', 40);  // far beyond any text's capacity
        static_cast<char*>(ptr)[40] = '\0';
      } else if (param && opcode == effGetParamDisplay) {
        const std::string text = display(fake, index);
        std::memcpy(ptr, text.c_str(), std::min<size_t>(text.size() + 1, 24));
      } else if (param) {
        // The label is "dB" for Gain and empty for Phase Invert.
        copy_text(ptr, opcode == effGetParamName ? kParamNames[index] : index == 0 ? "dB" : "", 24);
      }
      return 0;
    case effSetSampleRate:
      fake.note("sample_rate %.0f", static_cast<double>(opt));
      return 0;
    case effSetBlockSize:
      fake.note("block_size %ld", static_cast<long>(value));
      return 0;
    case effMainsChanged:
      fake.note("mains %ld", static_cast<long>(value));
      // resume queries the host before resumed is set; suspending clears it, so processing
      // afterwards logs an error.
      if (value != 0) resume(fake);
      fake.resumed = value != 0;
      return 0;
    case effGetChunk:
      // A non-zero index asks for the current program alone, a zero one for the whole bank.
      return get_chunk(fake, static_cast<void**>(ptr), index != 0);
    case effSetChunk:
      fake.touched = true;
      // Answers 1 when set_chunk accepted, and always under accept_any_chunk, even though nothing
      // was loaded.
      return set_chunk(fake, static_cast<uint8_t*>(ptr), value, index != 0) != 0 || fake.has("accept_any_chunk");
    case effCanBeAutomated:
      return index == 0 ? 1 : 0;
    case effString2Parameter:
      // Answers 1 for a null text, 0 for an index outside both parameters or a text
      // string_to_param refuses.
      return ptr == nullptr || (param && string_to_param(fake, index, static_cast<const char*>(ptr))) ? 1 : 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= kNumPrograms) return 0;
      copy_text(ptr, fake.programs[index].name, 64);
      return 1;
    case effGetInputProperties:
    case effGetOutputProperties: {
      // Two pins each way, labelled L and R.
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
#if defined(FAKE_GAIN_EDITOR)
    case effEditGetRect:
      *static_cast<ERect**>(ptr) = &fake.rect;
      return 1;
    case effEditOpen:
      return editor_open(fake, ptr);
    case effEditIdle:
      editor_paint(fake);
      return 0;
    case effEditClose:
      editor_close(fake);
      return 0;
#endif
    default:
      return 0;
  }
}

void process_block(FakeGain& fake, float** inputs, float** outputs, int32_t frames, bool adding) {
  if (!fake.resumed) fake.note("error process while suspended");
  if (fake.has("allocates")) {
    volatile char* scratch = new char[64];
    scratch[0] = 1;
    delete[] scratch;
  }
  // Under adding_replaces, process calls overwrite the outputs instead of adding to them.
  adding = adding && !fake.has("adding_replaces");
  // Asks for time info only on the first block of each instance and logs what came back.
  if (!fake.time_logged) {
    const auto* info =
        reinterpret_cast<const VstTimeInfo*>(fake.ask(audioMasterGetTime, 0, kVstTempoValid | kVstPpqPosValid));
    if (info != nullptr) {
      fake.note("time tempo=%.3f tempo_valid=%d ppq_valid=%d rate=%.0f", info->tempo,
                (info->flags & kVstTempoValid) != 0, (info->flags & kVstPpqPosValid) != 0, info->sampleRate);
    }
    fake.time_logged = true;
  }
  // The dB value becomes a linear factor, negated when Phase Invert is on: 0.5 gives -6 dB, about
  // 0.501.
  float gain = static_cast<float>(std::pow(10.0, norm_to_db(fake.values[0]) / 20.0)) *
               (fake.values[1] >= 0.5f ? -1.0f : 1.0f);
  if (fake.has("loud") && fake.values[0] > 0.8f) gain *= 1e5f;
  const float* left = inputs[0];
  // With input 1 unconnected, the right channel reads input 0, so inputs[1] is never touched.
  const float* right = fake.input1_connected ? inputs[1] : inputs[0];
  for (int32_t n = 0; n < frames; ++n) {
    // With one output the plug-in mixes down to mono.
    float l = fake.output1_connected ? gain * left[n] : gain * 0.5f * (left[n] + right[n]);
    if (fake.has("shared_state")) {
      l += g_last_input;
      g_last_input = left[n];
    }
    // Once a non-finite input is seen under sticky_nan, the flag never clears, and every later
    // left sample is NaN.
    fake.nan_seen = fake.nan_seen || (fake.has("sticky_nan") && !std::isfinite(left[n]));
    if (fake.nan_seen) l = NAN;
    outputs[0][n] = adding ? outputs[0][n] + l : l;
    // The right output is written only when output 1 is connected, and never takes the
    // shared_state or NaN changes.
    if (fake.output1_connected) outputs[1][n] = adding ? outputs[1][n] + gain * right[n] : gain * right[n];
  }
  fake.frames += frames;
}

// The host's accumulating entry; the counts end up in the close log line.
void VST2_CALL process_adding(AEffect* effect, float** in, float** out, int32_t frames) {
  ++self(effect).adding_calls;
  process_block(self(effect), in, out, frames, true);
}

void VST2_CALL process_replacing(AEffect* effect, float** in, float** out, int32_t frames) {
  ++self(effect).replacing_calls;
  process_block(self(effect), in, out, frames, false);
}

// Marks the instance touched even for an index it ignores, and stores the value without clamping
// it.
void VST2_CALL set_parameter(AEffect* effect, int32_t index, float value) {
  self(effect).touched = true;
  if (index >= 0 && index < kNumParams) self(effect).values[index] = value;
}

float VST2_CALL get_parameter(AEffect* effect, int32_t index) {
  if (index < 0 || index >= kNumParams) return 0.0f;
  const float value = self(effect).values[index].load();
  // Under param_out_of_range it answers in dB, -24..12, instead of the normalised value.
  return self(effect).has("param_out_of_range") ? static_cast<float>(norm_to_db(value)) : value;  // dB, not 0..1
}

// Asks for the host's version before any instance exists, with a null effect; an answer of 0
// refuses creation unless accept_versionless is chosen.
AEffect* create(Vst2HostCallback host) {
  const char* fault = std::getenv("FAKE_GAIN_FAULT");
  const std::string chosen = fault != nullptr ? fault : "";
  const long version = static_cast<long>(host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f));
  if (chosen == "null" || (version == 0 && chosen != "accept_versionless")) return nullptr;
  FakeGain* fake = new (std::nothrow) FakeGain();
  if (fake == nullptr) return nullptr;
  fake->host = host;
  fake->fault = chosen;
  if (const char* log_path = std::getenv("FAKE_GAIN_LOG")) fake->log = std::fopen(log_path, "a");
  fake->note("entry version=%ld", version);
  // Stored as normalised values: 0 dB is 0.6667, -12 dB 0.3333 and +6 dB 0.8333, with phase
  // inverted only in program 2.
  fake->programs[0] = Program{"Unity", {db_to_norm(0.0), 0.0f}};
  fake->programs[1] = Program{"Quiet", {db_to_norm(-12.0), 0.0f}};
  fake->programs[2] = Program{"Loud \"Flip\" \\ Six", {db_to_norm(6.0), 1.0f}};
  fake->set_program(0);
  if (fake->has("fresh_default")) fake->values[0] = 0.3f;  // plays a start-up value program 0 does not hold
  AEffect& effect = fake->effect;
  // Zeroing the effect after set_program is harmless, since the live values live outside the
  // AEffect.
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
#if defined(FAKE_GAIN_EDITOR)
  effect.flags |= effFlagsHasEditor;
#endif
  effect.ioRatio = 1.0f;
  effect.object = fake;
  // Four characters packed most significant first into the unique ID.
  effect.uniqueID = ('F' << 24) | ('k' << 16) | ('G' << 8) | 'n';
  effect.version = 1003;
  effect.processReplacing = process_replacing;
  return &effect;
}

}  // namespace

#if defined(FAKE_GAIN_MAIN_ONLY)
// Only the old entry name, exported under the symbol "main".
extern "C" FAKE_GAIN_EXPORT AEffect* fake_gain_legacy_entry(Vst2HostCallback host) __asm__("main");
// Bound to the symbol "main" by the asm label, so only that name is exported in this build.
extern "C" AEffect* fake_gain_legacy_entry(Vst2HostCallback host) { return create(host); }
#else
// The standard entry point, built when only the legacy name is not asked for.
extern "C" FAKE_GAIN_EXPORT AEffect* VSTPluginMain(Vst2HostCallback host) { return create(host); }
#endif
