/*
 * Implements the format-independent instance. The constructor numbers the host pins and, when a
 * MIDI receiver is given, creates the MIDI manager and the device dispatcher; init_instance and
 * then set_default_state start it. Every parameter write first passes the parameter's priority
 * record, checked against the current time, and only then reaches the engine, the editor, MIDI
 * feedback and, for automated writes, the host. run_block wraps one engine call between tempo
 * forwarding and MIDI block bracketing.
 */
#include "host/plugin_core.h"

#include <cmath>
#include <mutex>

#include "config/setting_mgr.h"
#include "config/system_services.h"
#include "host/dsp_interface.h"
#include "host/gui_interface.h"
#include "host/host_dsp_interface.h"
#include "host/rounding_mode_guard.h"
#include "midi/midi_dev_sel_comp_interface.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "params/normalized_param_interface.h"
#include "params/pin_group.h"

namespace plugcore {

namespace {

// Numbers the pins of each group in order; -1 marks a group's missing second pin.
int32_t number_pins(DspInterface& dsp, bool output, std::vector<std::array<int, 2>>& map) {
  // Numbers run on across groups. A stereo group followed by a mono group gives {0,1} and {2,-1},
  // and the function returns 3.
  int32_t next = 0;
  const int groups = output ? dsp.get_nbr_output_groups() : dsp.get_nbr_input_groups();
  // A negative group count leaves the map empty.
  map.assign(static_cast<size_t>(groups > 0 ? groups : 0), {-1, -1});
  for (int g = 0; g < groups; ++g) {
    const PinGroup& group = output ? dsp.use_output_group(g) : dsp.use_input_group(g);
    for (size_t p = 0; p < group.pins.size() && p < 2; ++p) {
      map[static_cast<size_t>(g)][p] = next++;
    }
  }
  return next;
}

}  // namespace

PluginCore::PluginCore(std::unique_ptr<DspInterface> dsp, std::unique_ptr<GuiInterface> gui,
                       MidiReceiverInterface* midi_receiver, const BankManager& static_bank)
    : gui_(std::move(gui)),
      dsp_(std::move(dsp)),
      midi_receiver_(midi_receiver),
      nbr_params_(dsp_->get_nbr_param()),
      nbr_programs_(static_bank.get_nbr_programs()),
      bank_(static_bank) {
  // There is one arbitration record per parameter, indexed like the engine's parameters.
  priorities_.resize(nbr_params_);
  nbr_inputs_ = number_pins(*dsp_, false, input_pin_map_);
  nbr_outputs_ = number_pins(*dsp_, true, output_pin_map_);
  // Without a receiver no MIDI objects exist, which is why every MIDI path below tests midi_mgr_
  // for null.
  if (midi_receiver_ != nullptr) {
    midi_mgr_ = std::make_unique<MidiMgr>();
    midi_dispatcher_ = std::make_unique<MidiDevSelDispatcher>(midi_mgr_.get());
    midi_mgr_->init(midi_receiver_, dsp_.get(), midi_dispatcher_.get(), this);
  }
}

PluginCore::~PluginCore() {
  // Engine, MIDI and editor are stopped before any object is deleted.
  close_instance();
  // The dispatcher goes first because it was given raw pointers to the MIDI manager and to the
  // host component.
  midi_dispatcher_.reset();  // closes the devices it opened
  host_midi_comp_.reset();
  midi_mgr_.reset();
  dsp_.reset();
  gui_.reset();
}

void PluginCore::close_instance() {
  if (dsp_ != nullptr) {
    dsp_->close();
  }
  if (midi_mgr_ != nullptr) {
    midi_mgr_->set_active(false);
  }
  if (gui_ != nullptr) {
    gui_->close();
  }
}

void PluginCore::set_host_midi_component(std::unique_ptr<MidiDevSelCompInterface> component) {
  // When there is no dispatcher or no component, the argument is simply dropped, and its
  // unique_ptr deletes it on return.
  if (midi_dispatcher_ == nullptr || component == nullptr) {
    return;
  }
  host_midi_comp_ = std::move(component);
  midi_dispatcher_->add_component(host_midi_comp_.get());
}

void PluginCore::init_instance() {
  dsp_->init();
  if (midi_mgr_ != nullptr) {
    const int inputs_status = midi_dispatcher_->list_inputs();
    const int outputs_status = midi_dispatcher_->list_outputs();
    // MIDI is active only when both device lists were read with status 0.
    midi_mgr_->set_active(inputs_status == 0 && outputs_status == 0);
    // Default devices are selected only after every component has initialised with status 0.
    if (midi_dispatcher_->init_components() == 0) {
      midi_dispatcher_->select_default(true);
    }
  }
  if (gui_ != nullptr) {
    gui_->init();
  }
}

void PluginCore::set_default_state() {
  dsp_->set_default_state();
  // The instance plays, answers and saves one state: the host bank's current
  // program (0) goes into the engine before the editor builds its controls.
  // Nothing has changed for the host or MIDI, so nothing is announced.
  {
    std::lock_guard<sys::Lock> lock(bank_lock_);
    const int32_t current = cur_program_;
    if (current >= 0 && current < bank_.get_nbr_programs()) {
      const ProgramSlot& program = bank_.use_program(current);
      dsp_->set_program_name(program.get_name());
      dsp_->load_program(program);
    }
  }
  if (gui_ != nullptr) {
    gui_->set_default_state();
  }
}

// ---- Parameter arbitration -------------------------------------------------

bool PluginCore::can_set_param(int index, int priority) {
  return valid_param(index) && priorities_.use(index).test(sys::get_time(), priority);
}

bool PluginCore::lock_param(int index, int priority) {
  return valid_param(index) && priorities_.use(index).take(sys::get_time(), priority);
}

void PluginCore::release_param(int index, int priority) {
  if (valid_param(index)) {
    priorities_.use(index).release(priority);
  }
}

bool PluginCore::set_param(int index, float norm, int priority) {
  // A write that loses arbitration changes nothing and returns false, so the editor, MIDI and host
  // hear nothing of it.
  if (!valid_param(index) || !priorities_.use(index).take(sys::get_time(), priority)) {
    return false;
  }
  // The parameter holds the current program's value; the bank takes it when
  // it is saved or the program is left (update_current_locked).
  dsp_->use_param(index).set_norm_and_notify(norm);
  if (gui_ != nullptr) {
    gui_->notify_param_change(index, norm, priority);
  }
  return true;
}

bool PluginCore::set_param_automated(int index, float norm, int priority) {
  // MIDI feedback and host_automate happen only for a write that passed arbitration, and they
  // receive the same normalised value the engine got.
  if (!set_param(index, norm, priority)) {
    return false;
  }
  if (midi_mgr_ != nullptr) {
    midi_mgr_->send_feedback(0, index, norm);
  }
  host_automate(index, norm);
  host_update_display();
  return true;
}

void PluginCore::apply_program(const ProgramSlot& program, int priority, bool release, bool automate) {
  const int n = program.get_nbr_values();
  {
    // Bank, engine name and values change together, whichever thread comes.
    std::lock_guard<sys::Lock> lock(bank_lock_);
    // The applied program replaces the bank's current slot, so the bank and the engine hold the
    // same values under one lock.
    const int32_t current = cur_program_;
    if (current >= 0 && current < bank_.get_nbr_programs()) {
      bank_.set_program(current, program);
    }
    dsp_->set_program_name(program.get_name());
    dsp_->load_program(program);
  }
  const double now = sys::get_time();
  // The loop stops at nbr_params_, so values beyond the engine's parameters are never announced.
  for (int i = 0; i < n && i < nbr_params_; ++i) {
    ParamPriority& record = priorities_.use(i);
    // Only parameters whose record this priority can take are announced. load_program above has
    // already given the engine every value.
    if (!record.take(now, priority)) {
      continue;
    }
    const float v = program.get_value(i);
    if (gui_ != nullptr) {
      gui_->notify_param_change(i, v, priority);
    }
    if (midi_mgr_ != nullptr) {
      midi_mgr_->send_feedback(0, i, v);
    }
    if (automate) {
      host_automate(i, v);
    }
    // With release set, the record is freed at once, so later writes of lower priority are not
    // blocked. Without it, the caller must call release_param for each parameter.
    if (release) {
      record.release(priority);
    }
  }
  host_update_display();
}

void PluginCore::set_param_from_host(int index, float norm) {
  // NaN and infinity are dropped. A finite value is clamped to [0, 1] (for example, 1.3 becomes
  // 1.0) and then written at kHostPriority.
  if (!valid_param(index) || !std::isfinite(norm)) {
    return;
  }
  set_param(index, norm < 0.0f ? 0.0f : (norm > 1.0f ? 1.0f : norm), kHostPriority);
}

// An index out of range reads as 0.
float PluginCore::get_param(int index) { return valid_param(index) ? dsp_->use_param(index).get_norm() : 0.0f; }

// ---- Audio -----------------------------------------------------------------

void PluginCore::set_sample_rate(float rate) {
  // Written as !(rate > 0) so that a NaN rate fails the test as well; isfinite then removes
  // infinity.
  if (!(rate > 0.0f) || !std::isfinite(rate)) {
    return;  // a host's zero or garbage rate would turn every coefficient into NaN
  }
  dsp_->set_sample_rate(rate);
  dsp_->request_reset();
}

void PluginCore::request_reset() { dsp_->request_reset(); }

void PluginCore::forward_tempo() {
  HostDspInterface* host_dsp = dsp_->get_host_dsp();
  if (host_dsp == nullptr) {
    return;
  }
  TempoQuery query;
  query.wanted = true;
  host_dsp->get_tempo(query);
  const float tempo = static_cast<float>(query.tempo);
  // Only a changed tempo is passed on. Because last_tempo_ starts at 0, the first non-zero valid
  // tempo always gets through, while an unchanged tempo costs just one query per block.
  if (!query.error && query.wanted && tempo != last_tempo_) {
    dsp_->set_tempo(tempo);
    if (gui_ != nullptr) {
      // set_tempo hands the value to the format's editor bridge, and only when an editor object
      // exists.
      set_tempo(tempo);
    }
    last_tempo_ = tempo;
  }
}

void PluginCore::run_block(float** inputs, float** outputs, int32_t frames, bool adding) {
  RoundingModeGuard rounding;
  forward_tempo();
  if (midi_mgr_ != nullptr) {
    midi_mgr_->begin_block();
  }
  // A block without frames (or buffers) still passes MIDI on: queued output
  // reaches the host and input is decoded.
  if (frames > 0 && inputs != nullptr && outputs != nullptr) {
    if (adding) {
      dsp_->process_adding(outputs, inputs, frames, 0);
    } else {
      dsp_->process_replacing(outputs, inputs, frames, 0);
    }
  }
  if (midi_mgr_ != nullptr) {
    midi_mgr_->set_time_stamp(0);
    midi_mgr_->end_block();
  }
}

// ---- MIDI settings and pins ------------------------------------------------

int PluginCore::load_setting_file(const std::string& path) {
  if (midi_mgr_ == nullptr) {
    return -1;
  }
  // A fresh setting manager is built for each call, bound to the engine and the MIDI manager.
  // Without MIDI the call returns -1.
  SettingMgr settings;
  settings.init(*dsp_);
  settings.add_client(midi_mgr_.get());
  return settings.load_file(path);
}

int PluginCore::save_setting_file(const std::string& path) {
  if (midi_mgr_ == nullptr) {
    return -1;
  }
  SettingMgr settings;
  settings.init(*dsp_);
  settings.add_client(midi_mgr_.get());
  return settings.save_file(path);
}

int PluginCore::get_host_pin(bool output, int group, int pin) const {
  const auto& map = output ? output_pin_map_ : input_pin_map_;
  // A pin outside 0..1 gives -1, as does a group's missing second pin, stored as -1 by
  // number_pins.
  if (group < 0 || static_cast<size_t>(group) >= map.size() || pin < 0 || pin > 1) {
    return -1;
  }
  return map[static_cast<size_t>(group)][static_cast<size_t>(pin)];
}

}  // namespace plugcore
