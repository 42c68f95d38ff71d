#include "editor/brakmorph_gui.h"

#include <exception>
#include <stdexcept>

#include "config/zoom_setting.h"
#include "dsp/brakmorph_dsp.h"
#include "editor/thread_token.h"
#include "guikit/control_interface.h"
#include "guikit/messages.h"
#include "guikit/screen_scale.h"
#include "guikit/window_interface.h"
#include "host/dsp_interface.h"
#include "host/host_gui_interface.h"
#include "params/listener_base.h"
#include "skin/skin_anchors.h"

BrakmorphGui::BrakmorphGui()
    : overlay_(*this), meta_(kNbrParams), master_(*this), presets_(*this), web_(*this), follower_(kNbrParams, *this) {}

BrakmorphGui::~BrakmorphGui() {
  follower_.stop();
  if (window_ != nullptr) window_->set_roots(nullptr, nullptr);
  trees_.set_parent(nullptr);
}

void BrakmorphGui::set_host_gui(plugcore::HostGuiInterface* host_gui) {
  if (host_gui != host_gui_.get()) host_gui_.reset(host_gui);
}

void BrakmorphGui::set_dsp(plugcore::DspInterface* dsp) {
  dsp_ = dsp;
  engine_ = dynamic_cast<BrakmorphDsp*>(dsp);
}

void BrakmorphGui::init() {
  if (!pictures_.load_all()) throw std::runtime_error("BrakmorphGui::init() : Cannot initialize GUI.");
}

void BrakmorphGui::set_default_state() {
  if (built_) return;
  try {
    build();
  } catch (const std::exception&) {
    throw std::runtime_error("BrakmorphGui::set_default_state() : Cannot build GUI.");
  }
  // The host builds its instances on its user-interface thread; opening confirms it.
  editor_thread_.store(current_thread_token(), std::memory_order_relaxed);
  built_ = true;
}

void BrakmorphGui::build() {
  if (!pictures_.is_loaded() || dsp_ == nullptr || host_gui_ == nullptr || dsp_->get_nbr_param() < kNbrParams) {
    throw std::runtime_error("BrakmorphGui::build() : Missing pictures, engine or host.");
  }
  markers_ = marker_slots();
  overlay_.lay_out();
  trees_.build(pictures_);
  master_.build(trees_);
  presets_.build(trees_);
  web_.build(trees_);
  for (int b = 0; b < GuiMaster::kNbrBands; ++b) master_.show_band(b, true);
}

// Every bound control shows marker 0 (none), 1 or 2 beside it.
std::shared_ptr<const std::vector<guikit::Picture>> BrakmorphGui::marker_slots() const {
  return std::make_shared<const std::vector<guikit::Picture>>(std::vector<guikit::Picture>{
      guikit::Picture(), pictures_.slot("tl_01_0", kSkinMarker), pictures_.slot("tl_01_1", kSkinMarker)});
}

void BrakmorphGui::bind(int index, guikit::ControlInterface& control, plugcore::ListenerBase& listener) {
  if (index < 0 || index >= kNbrParams || dsp_ == nullptr) {
    throw std::runtime_error("BrakmorphGui::bind() : No such parameter.");
  }
  listener.set_host_gui(host_gui_.get());
  listener.bind_param(index, &dsp_->use_param(index));
  control.set_listener(&listener);
  control.set_markers(markers_);
  meta_[static_cast<size_t>(index)] = MetaControl{&control, &listener};
  overlay_.watch(index, control);
}

guikit::ControlInterface* BrakmorphGui::get_bound_control(int index) const {
  return index >= 0 && index < kNbrParams ? meta_[static_cast<size_t>(index)].control : nullptr;
}

void BrakmorphGui::set_control_marker(int index, int marker) {
  guikit::ControlInterface* control = get_bound_control(index);
  if (control != nullptr) control->set_marker(marker);
}

void BrakmorphGui::notify_param_change(int index, float norm, int priority) {
  if (index < 0 || index >= kNbrParams || !built_) return;
  if (current_thread_token() == editor_thread_.load(std::memory_order_relaxed)) {
    follow_param(index, norm, priority);
  } else {
    follower_.post(index, norm, priority);
  }
}

// The writer's priority is the origin: the control asks the arbitration whether
// that writer may move it, and a change from outside never writes back.
void BrakmorphGui::follow_param(int index, float norm, int priority) {
  guikit::ControlInterface* control = meta_[static_cast<size_t>(index)].control;
  if (control != nullptr) control->set_value(norm, priority);
}

void BrakmorphGui::notify_program_change(int index) {
  host_program_.store(index, std::memory_order_relaxed);
  if (built_ && open_.load(std::memory_order_acquire) &&
      current_thread_token() == editor_thread_.load(std::memory_order_relaxed)) {
    presets_.show_program(index);
  } else {
    host_program_pending_.store(true, std::memory_order_release);
  }
}

void BrakmorphGui::follow_tick() {
  if (host_program_pending_.exchange(false, std::memory_order_acquire)) {
    presets_.show_program(host_program_.load(std::memory_order_relaxed));
  }
  presets_.follow_program_name();
}

guikit::UiStyle BrakmorphGui::ui_style() const {
  guikit::UiStyle style;
  style.font = pictures_.get_font("font_03");
  style.scale = pictures_.zoom().percent();
  style.face = kSkinUiFace;
  style.text = kSkinUiText;
  style.grey_text = kSkinUiGreyText;
  style.hover = kSkinUiHover;
  style.hover_text = kSkinUiHoverText;
  style.edge_light = kSkinUiEdgeLight;
  style.edge_dark = kSkinUiEdgeDark;
  style.field = kSkinUiField;
  style.selection = kSkinUiSelection;
  style.selected_text = kSkinUiSelectedText;
  return style;
}

void BrakmorphGui::refresh_all() {
  for (const MetaControl& m : meta_) {
    if (m.listener != nullptr) m.listener->refresh();
  }
}

void BrakmorphGui::set_window(guikit::WindowInterface* window) {
  if (window_ != nullptr && window != window_) {
    follower_.stop();
    window_->set_roots(nullptr, nullptr);
    trees_.set_parent(nullptr);
    overlay_.set_window(nullptr);
  }
  window_ = window;
  if (window_ != nullptr) {
    window_->set_editor_size(zoomed_size());
    window_->set_window_size(zoomed_size());
  }
}

guikit::Size BrakmorphGui::zoomed_size() const {
  const guikit::Zoom& zoom = pictures_.zoom();
  return guikit::Size{zoom.at(kWidth), zoom.at(kHeight)};
}

void BrakmorphGui::get_size(int& width, int& height) {
  if (!open_.load(std::memory_order_relaxed)) settle_zoom(nullptr);
  const guikit::Size size = zoomed_size();
  width = size.width;
  height = size.height;
}

int BrakmorphGui::get_zoom() { return pictures_.zoom().percent(); }

void BrakmorphGui::settle_zoom(void* parent) {
  if (zoom_settled_) return;
  zoom_settled_ = true;
  int percent = sys::read_zoom();
  if (percent == 0) {
    percent = guikit::nearest_zoom(guikit::screen_scale_percent(parent));
    sys::write_zoom(percent);
  }
  apply_zoom(guikit::Zoom(percent));
}

bool BrakmorphGui::set_zoom(int percent) {
  if (!guikit::is_zoom_level(percent)) return false;
  zoom_settled_ = true;
  apply_zoom(guikit::Zoom(percent));
  return true;
}

void BrakmorphGui::apply_zoom(const guikit::Zoom& zoom) {
  if (zoom == pictures_.zoom() || !guikit::is_zoom_level(zoom.percent())) return;
  // A value being typed is taken first: its field lies where the old zoom put it.
  if (window_ != nullptr && open_.load(std::memory_order_relaxed)) {
    guikit::TextInputStop accept(true);
    window_->process_message(accept);
  }
  if (!pictures_.set_zoom(zoom)) return;
  if (built_) {
    trees_.lay_out(pictures_);
    overlay_.lay_out();
    master_.lay_out();
    presets_.lay_out();
    web_.lay_out();
    markers_ = marker_slots();
    for (const MetaControl& m : meta_) {
      if (m.control != nullptr) m.control->set_markers(markers_);
    }
  }
  if (window_ == nullptr) return;
  // The menus and the line editor take the zoom's font and size.
  window_->set_ui_style(ui_style());
  const guikit::Size size = zoomed_size();
  if (!open_.load(std::memory_order_relaxed)) {
    window_->set_editor_size(size);
    window_->set_window_size(size);
    return;
  }
  // The host is asked first; whatever it answers, the editor's own window
  // takes the new size, so nothing of the editor is cut off by its own window.
  if (host_gui_ != nullptr) host_gui_->resize_window(size.width, size.height);
  window_->set_editor_size(size);
  window_->set_window_size(size);
  window_->resize();
}

// The editor has one size; a host that can resize gets the same.
void BrakmorphGui::get_resizable_size(int& width, int& height) { get_size(width, height); }

int BrakmorphGui::open_window(void* parent) {
  if (window_ == nullptr || !built_ || open_.load(std::memory_order_relaxed)) return -1;
  settle_zoom(parent);
  const bool can_resize = host_gui_->get_property_num("can_resize_window") != 0.0;
  window_->set_can_resize(can_resize);
  window_->set_editor_size(zoomed_size());
  trees_.set_parent(window_);
  window_->set_roots(&trees_.background_root(), &overlay_);
  window_->set_ui_style(ui_style());
  overlay_.reset();
  overlay_.set_window(window_);

  editor_thread_.store(current_thread_token(), std::memory_order_relaxed);
  open_.store(true, std::memory_order_release);
  // Changes that other threads made while the window was closed first, with
  // their writers' priorities (a refresh is refused for 0.5 s after a write).
  follower_.collect();
  refresh_all();
  // The panels join their listeners to the controls at the first opening only:
  // the preset bank, the Load/Store mode and the fade time live as long as the
  // editor object, across openings of the window.
  if (!panels_started_) {
    presets_.init();
    web_.init();
    panels_started_ = true;
  }
  // A program the host chose while the window was closed shows now.
  const bool chosen = host_program_pending_.exchange(false, std::memory_order_acquire);
  presets_.show_program(chosen ? host_program_.load(std::memory_order_relaxed) : presets_.get_current_program());
  if (engine_ != nullptr) {
    engine_->set_metering(true);
    engine_->set_clip_detection(true);
  }
  if (window_->open(parent) != 0) {
    close_window();
    return -1;
  }
  trees_.show(true);
  follower_.start(*window_);
  return 0;
}

void BrakmorphGui::close_window() {
  presets_.deinit();
  follower_.stop();
  overlay_.reset();
  open_.store(false, std::memory_order_release);
  if (engine_ != nullptr) {
    engine_->set_metering(false);
    engine_->set_clip_detection(false);
  }
  trees_.show(false);
  if (window_ != nullptr) window_->close();
}

void BrakmorphGui::close() {
  if (open_.load(std::memory_order_relaxed)) close_window();
}
