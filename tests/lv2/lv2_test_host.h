// A small LV2 host for the tests: instantiates the plug-in from a descriptor
// (the built module's, or one linked into the test), learns the ports from the
// bundle's generated description, connects every port to its own buffer and
// keeps saved state in memory. Nothing is allocated while a block runs.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lv2test {

struct Port {
  uint32_t index = 0;
  std::string symbol;
  float default_value = 0.0f;
  bool control_input = false;
};

// Saved state: key URI -> (type URI, bytes).
struct SavedState {
  std::map<std::string, std::pair<std::string, std::vector<uint8_t>>> values;
};

class Lv2TestHost {
 public:
  static constexpr uint32_t kMaxBlock = 8192;
  static constexpr uint32_t kAtomCapacity = 8192;

  // bundle: the folder holding brakmorph.ttl.
  Lv2TestHost(const LV2_Descriptor* descriptor, const std::string& bundle, double rate);
  ~Lv2TestHost();
  Lv2TestHost(const Lv2TestHost&) = delete;
  Lv2TestHost& operator=(const Lv2TestHost&) = delete;

  bool ok() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  LV2_Handle handle() const { return handle_; }
  const std::vector<Port>& ports() const { return ports_; }
  uint32_t port(const std::string& symbol) const;  // throws for an unknown symbol

  float& control(const std::string& symbol) { return controls_[port(symbol)]; }
  float* input(int channel) { return inputs_[static_cast<size_t>(channel)].data(); }
  float* output(int channel) { return outputs_[static_cast<size_t>(channel)].data(); }
  // Connects an audio port to another buffer (null: unconnected).
  void connect(const std::string& symbol, float* buffer);
  // MIDI events for the next block only.
  void add_midi(uint32_t frame, uint8_t status, uint8_t data1, uint8_t data2);
  void run(uint32_t frames);
  // Deactivates and activates again: the engine starts the next block from silence.
  void reset();
  // Three-byte (or shorter) messages the plug-in wrote in the last block.
  std::vector<std::vector<uint8_t>> midi_output() const;

  SavedState save() const;
  bool restore(const SavedState& state);
  uint32_t map(const std::string& uri);
  std::string unmap(uint32_t urid) const;

 private:
  static LV2_URID map_callback(LV2_URID_Map_Handle handle, const char* uri);
  static LV2_State_Status store_callback(LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                         uint32_t type, uint32_t flags);
  static const void* retrieve_callback(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                       uint32_t* flags);
  void read_description(const std::string& bundle);
  void clear_midi_input();

  const LV2_Descriptor* descriptor_;
  LV2_Handle handle_ = nullptr;
  std::string error_;
  std::vector<Port> ports_;
  std::vector<std::string> uris_;
  LV2_URID_Map map_{};
  uint32_t atom_sequence_ = 0;
  uint32_t midi_event_ = 0;
  std::vector<float> controls_;
  std::vector<std::vector<float>> inputs_;
  std::vector<std::vector<float>> outputs_;
  std::vector<uint64_t> midi_in_;   // 8-byte aligned atom buffers
  std::vector<uint64_t> midi_out_;
};

}  // namespace lv2test
