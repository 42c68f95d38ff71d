#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/system_lock.h"
#include "params/param_priority.h"
#include "params/plugin_cmd_interface.h"
#include "presets/bank_manager.h"

namespace plugcore {

class DspInterface;
class GuiInterface;
class MidiDevSelCompInterface;
class MidiDevSelDispatcher;
class MidiMgr;
class MidiReceiverInterface;

// One instance as every plug-in format shares it: it owns the engine, the
// editor object and the MIDI objects, keeps the host bank of programs,
// arbitrates every parameter write and runs audio blocks. A format layer
// derives from it, turns its host's calls into these operations and tells
// its host what the core reports through the three host_ operations. It owns
// the engine and the editor object from construction on, so a construction
// that fails part way deletes each once.
class PluginCore : public PluginCmdInterface {
 public:
  static constexpr int kHostPriority = 100;
  static constexpr int kProgramPriority = 200;

  PluginCore(std::unique_ptr<DspInterface> dsp, std::unique_ptr<GuiInterface> gui,
             MidiReceiverInterface* midi_receiver, const BankManager& static_bank);
  ~PluginCore() override;
  PluginCore(const PluginCore&) = delete;
  PluginCore& operator=(const PluginCore&) = delete;

  // Start-up steps, in this order, once the format layer has added its host
  // MIDI component; the second ends with the current program in the engine.
  void init_instance();
  void set_default_state();

  // The host's tempo reaches the editor through the format's editor bridge.
  virtual void set_tempo(double bpm) = 0;
  // Where the instance's setting files live for this format.
  virtual std::string get_base_directory() = 0;

  // PluginCmdInterface.
  bool can_set_param(int index, int priority) override;
  bool lock_param(int index, int priority) override;
  void release_param(int index, int priority) override;
  bool set_param(int index, float norm, int priority) override;
  bool set_param_automated(int index, float norm, int priority) override;
  void apply_program(const ProgramSlot& program, int priority, bool release, bool automate) override;

  // The host's own write (automation priority; not reported back to it).
  void set_param_from_host(int index, float norm);
  float get_param(int index);
  int get_nbr_params() const { return nbr_params_; }
  bool valid_param(int index) const { return index >= 0 && index < nbr_params_; }

  // Host bank. The host's thread and the editor's write it; the audio thread never does.
  int32_t get_nbr_programs() const { return nbr_programs_; }
  int32_t get_current_program() const { return cur_program_.load(); }
  // Makes program current and applies it (program priority); keep_outgoing
  // first stores the values in effect into the program left.
  void select_program(int32_t program, bool keep_outgoing);
  // The host bank's current program as the host would save it.
  ProgramSlot current_program();
  std::string get_program_name(int32_t index);
  void set_current_program_name(const char* name);
  bool copy_current_program(int32_t destination);
  // The whole bank (bank block) or the current program (program record) as
  // bytes; 0 when there is nothing to write.
  int32_t get_chunk(std::vector<uint8_t>& buffer, bool is_preset);
  // Reads a chunk of either kind and applies the current program. program,
  // when valid, becomes the current program of a loaded bank. False, and
  // nothing changed, when the bytes are refused.
  bool set_chunk(const void* data, int32_t size, bool is_preset, int32_t program = -1);

  // Audio: sample rate, reset requests and one block.
  void set_sample_rate(float rate);
  void request_reset();
  void run_block(float** inputs, float** outputs, int32_t frames, bool adding);

  // MIDI: the host's MIDI component joins the device dispatcher (owned from here).
  void set_host_midi_component(std::unique_ptr<MidiDevSelCompInterface> component);
  MidiMgr* use_midi_mgr() { return midi_mgr_.get(); }
  MidiDevSelDispatcher* use_midi_dispatcher() { return midi_dispatcher_.get(); }
  // The setting file of the instance's MIDI settings: status of the setting manager.
  int load_setting_file(const std::string& path);
  int save_setting_file(const std::string& path);

  DspInterface* use_dsp() { return dsp_.get(); }
  GuiInterface* use_gui() { return gui_.get(); }
  int get_nbr_inputs() const { return nbr_inputs_; }
  int get_nbr_outputs() const { return nbr_outputs_; }
  int get_host_pin(bool output, int group, int pin) const;
  void set_setting_key(const std::string& key) { setting_key_ = key; }
  const std::string& get_setting_key() const { return setting_key_; }

 protected:
  // What the core reports to its host: an automated write, a refresh of the
  // host's view of the parameters.
  virtual void host_automate(int index, float norm) = 0;
  virtual void host_update_display() = 0;

  void close_instance();

  // Declared so that members go in the reverse of the deletion order the
  // destructor keeps: dispatcher, host MIDI port, MIDI manager, engine, editor.
  std::unique_ptr<GuiInterface> gui_;
  std::unique_ptr<DspInterface> dsp_;
  std::unique_ptr<MidiMgr> midi_mgr_;
  std::unique_ptr<MidiDevSelCompInterface> host_midi_comp_;
  std::unique_ptr<MidiDevSelDispatcher> midi_dispatcher_;
  MidiReceiverInterface* midi_receiver_;

 private:
  bool check_program_shape(const ProgramSlot& program) const;
  // With bank_lock_ held: the bank's current program, brought up to date with
  // the values in effect; null when there is none.
  ProgramSlot* update_current_locked();
  void forward_tempo();

  const int nbr_params_;
  const int32_t nbr_programs_;
  // The host's thread writes it, the editor and the audio thread read it.
  std::atomic<int32_t> cur_program_{0};
  // The host bank is written by the host's thread (chunks, program changes
  // and names) and the editor's (preset steps); the lock orders those two.
  // The audio thread never touches the bank: the current program's values
  // are the parameters themselves, read from them when the bank is saved or
  // the program is left.
  sys::Lock bank_lock_;
  BankManager bank_;
  ParamPriorityList priorities_;
  int32_t nbr_inputs_ = 0;
  int32_t nbr_outputs_ = 0;
  float last_tempo_ = 0.0f;
  std::vector<std::array<int, 2>> input_pin_map_;
  std::vector<std::array<int, 2>> output_pin_map_;
  std::string setting_key_;
};

}  // namespace plugcore
