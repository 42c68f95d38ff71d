/*
 * Answers a hosted plug-in's calls to the host. Each call is routed to the HostCallbackContext
 * bound to its effect record, and the opcode then reports host facts (version, rate, block size,
 * capabilities, pin connection), counts what the plug-in did (automation, edit gestures, MIDI
 * events), stores an editor size request, or fills the context's time-info storage. Contexts are
 * found through a fixed table of 64 bindings. Until bind_context ties a context to a record, calls
 * go to the context set by bind_pending_context, and with neither, to one shared fallback context.
 * The table and both pointers are plain globals with no locking.
 */
#include "cli/host_callback.h"

#include <cmath>
#include <cstring>

namespace plugcore {
namespace {

// The host runs on one thread; a small table maps effect records to contexts.
constexpr int kMaxBound = 64;
// One slot of the binding table. A slot with a null effect is free, which is how bind_context
// finds space and how unbind_context releases it.
struct Binding {
  AEffect* effect;
  HostCallbackContext* context;
};
Binding g_bindings[kMaxBound] = {};
HostCallbackContext* g_pending = nullptr;
// Absorbs calls when no record matches and nothing is pending, so context_for always has a
// reference to return.
HostCallbackContext g_fallback;

// Searches all 64 slots in turn. A null effect skips the search, because free slots also hold a
// null effect and would match with a null context.
HostCallbackContext& context_for(AEffect* effect) {
  if (effect != nullptr) {
    for (const Binding& binding : g_bindings) {
      if (binding.effect == effect) {
        return *binding.context;
      }
    }
  }
  return g_pending != nullptr ? *g_pending : g_fallback;
}

struct CanDoAnswer {
  const char* capability;
  intptr_t answer;  // 1 yes, -1 no
};

// Matching is exact and case-sensitive through strcmp. A capability missing from this table gets 0
// from host_can_do.
const CanDoAnswer kCanDoTable[] = {
    {"sendVstTimeInfo", 1},
    {"supplyIdle", 1},
    {"sendVstEvents", -1},
    {"sendVstMidiEvent", -1},
    {"receiveVstEvents", -1},
    {"receiveVstMidiEvent", -1},
    {"reportConnectionChanges", -1},
    {"acceptIOChanges", -1},
    {"sizeWindow", 1},
    {"offline", -1},
    {"openFileSelector", -1},
    {"closeFileSelector", -1},
    {"startStopProcess", -1},
    {"shellCategory", -1},
    {"sendVstMidiEventFlagIsRealtime", -1},
};

// Rebuilds the context's VstTimeInfo on every call and returns its address, so each
// audioMasterGetTime overwrites what the previous one handed out. The transport always reads as
// playing, and only fields whose flag appears in wanted are filled. Example: at sample_pos 96000
// and 48000 Hz, seconds is 2, ppq is 4 at 120 BPM, and barStartPos is floor(4/4)*4 = 4.
VstTimeInfo* fill_time_info(HostCallbackContext& context, intptr_t wanted) {
  VstTimeInfo& info = context.time_info;
  // Zeroing first keeps the fields of unrequested flags at 0 rather than leaving values from the
  // previous call.
  std::memset(&info, 0, sizeof(info));
  info.samplePos = context.sample_pos;
  info.sampleRate = context.sample_rate;
  info.flags = kVstTransportPlaying;
  const double seconds = context.sample_pos / context.sample_rate;
  const double ppq = seconds * kHostTempoBpm / 60.0;
  if ((wanted & kVstTempoValid) != 0) {
    info.tempo = kHostTempoBpm;
    info.flags |= kVstTempoValid;
  }
  if ((wanted & kVstPpqPosValid) != 0) {
    info.ppqPos = ppq;
    info.flags |= kVstPpqPosValid;
  }
  if ((wanted & kVstBarsValid) != 0) {
    // Bars are fixed at four quarter notes, so the bar start is ppq rounded down to a multiple of
    // 4. For example, ppq 9.5 gives 8.
    info.barStartPos = std::floor(ppq / 4.0) * 4.0;
    info.flags |= kVstBarsValid;
  }
  if ((wanted & kVstTimeSigValid) != 0) {
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.flags |= kVstTimeSigValid;
  }
  if ((wanted & kVstNanosValid) != 0) {
    info.nanoSeconds = seconds * 1e9;
    info.flags |= kVstNanosValid;
  }
  return &info;
}

// audioMasterPinConnected answers 0 for a connected pin.
intptr_t pin_answer(const HostCallbackContext& context, int32_t pin, intptr_t is_output) {
  // Pins 0 to connected-1 count as connected. With 2 outputs, pin 1 answers 0, while pin 2 or any
  // negative pin answers 1.
  const int32_t connected = is_output != 0 ? context.connected_outputs : context.connected_inputs;
  return pin >= 0 && pin < connected ? 0 : 1;
}

}  // namespace

// Set before the plug-in's entry call, so callbacks made before the record exists reach this
// context. It stays pending until it is replaced.
void bind_pending_context(HostCallbackContext* context) { g_pending = context; }

// Takes the first slot that is free or already holds effect. When all 64 slots hold other records,
// nothing is stored and calls for effect reach the pending or fallback context.
void bind_context(AEffect* effect, HostCallbackContext* context) {
  for (Binding& binding : g_bindings) {
    if (binding.effect == nullptr || binding.effect == effect) {
      binding.effect = effect;
      binding.context = context;
      return;
    }
  }
}

// Clears every slot holding effect, not only the first one.
void unbind_context(AEffect* effect) {
  for (Binding& binding : g_bindings) {
    if (binding.effect == effect) {
      binding = Binding{nullptr, nullptr};
    }
  }
}

// Returns the table's 1 or -1, or 0 for null or unlisted text.
intptr_t host_can_do(const char* capability) {
  if (capability == nullptr) {
    return 0;
  }
  for (const CanDoAnswer& entry : kCanDoTable) {
    if (std::strcmp(entry.capability, capability) == 0) {
      return entry.answer;
    }
  }
  return 0;
}

intptr_t VST2_CALL host_callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                 void* ptr, float opt) {
  HostCallbackContext& context = context_for(effect);
  switch (opcode) {
    case audioMasterVersion:
      return kHostVstVersion;
    case audioMasterAutomate:
      ++context.automate_calls;
      return 0;
    case audioMasterBeginEdit:
      ++context.begin_edit_calls;
      return 1;
    case audioMasterEndEdit:
      ++context.end_edit_calls;
      return 1;
    case audioMasterProcessEvents: {
      const auto* events = static_cast<const VstEvents*>(ptr);
      // A null event list is accepted. Null entries and non-MIDI events are skipped without being
      // counted.
      for (int32_t i = 0; events != nullptr && i < events->numEvents; ++i) {
        if (events->events[i] != nullptr && events->events[i]->type == kVstMidiType) ++context.midi_events_received;
      }
      return 1;
    }
    case audioMasterGetTime:
      // value carries the flags the plug-in wants, and the returned pointer is the context's own
      // time_info.
      return reinterpret_cast<intptr_t>(fill_time_info(context, value));
    case audioMasterPinConnected:
      return pin_answer(context, index, value);
    case audioMasterCanDo:
      return host_can_do(static_cast<const char*>(ptr));
    case audioMasterGetSampleRate:
      // The rate is truncated to an integer, so 44100.0 gives 44100.
      return static_cast<intptr_t>(context.sample_rate);
    case audioMasterGetBlockSize:
      return context.block_size;
    case audioMasterGetNumAutomatableParameters:
      return 0;  // unknown: the plug-in offers everything
    case audioMasterSizeWindow:
      // The editor's parent follows at the next idle (EditorSession).
      if (index <= 0 || value <= 0) return 0;
      // Only positive sizes reach this point, with index as the width and value as the height.
      // Zero or negative sizes return 0 and leave any earlier request in place.
      context.requested_width = index;
      context.requested_height = static_cast<int32_t>(value);
      return 1;
    // Every opcode not handled above answers 0.
    default:
      return 0;
  }
}

}  // namespace plugcore
