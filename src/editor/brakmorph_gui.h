#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/editor_overlay.h"
#include "editor/editor_trees.h"
#include "editor/gui_master.h"
#include "editor/gui_presets.h"
#include "editor/gui_web.h"
#include "editor/param_control_finder_interface.h"
#include "editor/param_follower.h"
#include "editor/skin_pictures.h"
#include "guikit/ui_style.h"
#include "host/gui_interface.h"

class BrakmorphDsp;

namespace guikit {
class ControlInterface;
}
namespace plugcore {
class ListenerBase;
}

// The plug-in's editor: the skin's pictures, the background and control trees,
// the panels with their controls, and the table that joins each parameter to
// its control.
//
// Zoom: the editor shows at 100, 150 or 200 % of its layout. The user's choice
// is kept per user ("Zoom"); when none is stored yet, the first size asked for
// proposes one from the screen's scale and stores it. A change while the window
// is open lays every control out again, resizes the window and asks the host to
// resize its own.
//
// Parameter changes from other writers reach notify_param_change on whatever
// thread the writer runs on. On the editor's own thread (the one that built the
// editor and opens its window) the bound control follows at once. From any
// other thread (audio, MIDI, a host's automation thread) the change only waits
// in atomics (ParamFollower): no lock, no allocation, no system call. The editor
// thread takes the waiting changes over on a 20 ms toolkit timer while the
// window is open, and when it opens the window.
class BrakmorphGui : public plugcore::GuiInterface,
                     public ParamControlFinderInterface,
                     private ParamFollower::TargetInterface {
 public:
  // At 100 %.
  static constexpr int kWidth = 609;
  static constexpr int kHeight = 282;
  static constexpr int kNbrParams = 40;

  BrakmorphGui();
  ~BrakmorphGui() override;

  // GuiInterface
  void init() override;
  void set_default_state() override;
  void close() override;
  plugcore::HostGuiInterface* get_host_gui() override { return host_gui_.get(); }
  // Owned from here on.
  void set_host_gui(plugcore::HostGuiInterface* host_gui) override;
  plugcore::DspInterface* get_dsp() override { return dsp_; }
  void set_dsp(plugcore::DspInterface* dsp) override;
  void notify_param_change(int index, float norm, int priority) override;
  void notify_program_change(int index) override;
  void set_window(guikit::WindowInterface* window) override;
  void get_size(int& width, int& height) override;
  void get_resizable_size(int& width, int& height) override;
  int open_window(void* parent) override;
  void close_window() override;
  void set_tempo(float bpm) override { tempo_ = bpm; }
  void set_control_marker(int index, int marker) override;
  int get_zoom() override;
  bool set_zoom(int percent) override;

  // For the panels.
  SkinPictures& use_pictures() { return pictures_; }
  BrakmorphDsp* use_engine() const { return engine_; }
  guikit::WindowInterface* use_window() const { return window_; }
  // Joins a control to parameter index through its listener (which becomes the
  // control's only listener so far) and gives the control its marker slots.
  void bind(int index, guikit::ControlInterface& control, plugcore::ListenerBase& listener);

  // Inspection.
  guikit::ControlInterface* get_bound_control(int index) const;
  guikit::ControlInterface* find_param_control(int index) override { return get_bound_control(index); }
  bool is_built() const { return built_; }
  bool is_window_open() const { return open_.load(std::memory_order_acquire); }
  float get_tempo() const { return tempo_; }
  EditorTrees& use_trees() { return trees_; }
  EditorOverlay& use_overlay() { return overlay_; }
  GuiMaster& use_master() { return master_; }
  GuiPresets& use_presets() { return presets_; }
  GuiWeb& use_web() { return web_; }
  ParamFollower& use_follower() { return follower_; }

 private:
  struct MetaControl {
    guikit::ControlInterface* control = nullptr;
    plugcore::ListenerBase* listener = nullptr;
  };

  void build();
  void refresh_all();
  std::shared_ptr<const std::vector<guikit::Picture>> marker_slots() const;
  guikit::Size zoomed_size() const;
  // The stored zoom, or one proposed from the scale of the screen the parent
  // window (null: the screen) shows on, once per editor object.
  void settle_zoom(void* parent);
  void apply_zoom(const guikit::Zoom& zoom);
  void follow_param(int index, float norm, int priority) override;
  void follow_tick() override;
  // The look the editor gives the window's menus and line editor.
  guikit::UiStyle ui_style() const;

  // Destroyed last: every listener below holds it.
  std::unique_ptr<plugcore::HostGuiInterface> host_gui_;
  plugcore::DspInterface* dsp_ = nullptr;
  BrakmorphDsp* engine_ = nullptr;
  guikit::WindowInterface* window_ = nullptr;
  SkinPictures pictures_;
  EditorTrees trees_;
  EditorOverlay overlay_;
  std::vector<MetaControl> meta_;
  std::shared_ptr<const std::vector<guikit::Picture>> markers_;  // one list for every control
  GuiMaster master_;
  GuiPresets presets_;
  GuiWeb web_;
  ParamFollower follower_;
  std::atomic<bool> open_{false};
  std::atomic<uint64_t> editor_thread_{0};
  // The host's program choice, waiting for the editor thread when made elsewhere.
  std::atomic<int> host_program_{0};
  std::atomic<bool> host_program_pending_{false};
  float tempo_ = 0.0f;
  bool built_ = false;
  bool panels_started_ = false;
  bool zoom_settled_ = false;
};
