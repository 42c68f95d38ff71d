#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_effect_x.h"
#include "host/plugin_core.h"
#include "midi/settings_vendor_call.h"

namespace plugcore {

class Vst2MidiDevSelComp;

// The VST 2 face of one instance: turns the host's dispatcher calls, its
// parameter entries and its audio calls into operations of the shared core,
// and reports the core's automation through the host callback.
class Vst2Plugin : public AudioEffectX, public PluginCore {
 public:
  Vst2Plugin(Vst2HostCallback host, std::unique_ptr<DspInterface> dsp, std::unique_ptr<GuiInterface> gui,
             MidiReceiverInterface* midi_receiver, const BankManager& static_bank, int32_t unique_id);
  ~Vst2Plugin() override;

  // AudioEffect / AudioEffectX.
  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;
  void suspend() override;
  void resume() override;
  void setProgram(int32_t program) override;
  int32_t getProgram() override { return get_current_program(); }
  void setProgramName(const char* name) override;
  void getProgramName(char* name) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  void setSampleRate(float rate) override;
  bool setBlockSizeAndSampleRate(int32_t block_size, float sample_rate) override;
  int32_t getChunk(void** data, bool is_preset) override;
  int32_t setChunk(void* data, int32_t size, bool is_preset) override;
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void process(float** inputs, float** outputs, int32_t frames) override;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;
  int32_t processEvents(VstEvents* events) override;
  bool canParameterBeAutomated(int32_t index) override;
  bool string2parameter(int32_t index, const char* text) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  bool copyProgram(int32_t destination) override;
  bool getInputProperties(int32_t index, VstPinProperties* properties) override;
  bool getOutputProperties(int32_t index, VstPinProperties* properties) override;
  int32_t getPlugCategory() override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  int32_t canDo(const char* text) override;
  bool getParameterProperties(int32_t index, VstParameterProperties* p) override;

  Vst2MidiDevSelComp* use_host_midi_comp() { return host_midi_; }
  int get_automation_threshold() const { return automation_threshold_; }

 protected:
  void host_automate(int index, float norm) override;
  void host_update_display() override;
  void recompute_automation_threshold();

 private:
  Vst2MidiDevSelComp* host_midi_ = nullptr;  // owned by the core
  int32_t automation_threshold_ = 999999999;
  // Keeps the last block handed to the host by getChunk alive until the
  // next call, suspend or resume.
  std::vector<uint8_t> chunk_buffer_;
};

}  // namespace plugcore
