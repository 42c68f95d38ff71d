/*
 * Lv2Editor shows the plug-in instance's editor object in a window parented to the host's widget.
 * open attaches this UI to the plug-in, which allows one UI per instance, and creates and opens
 * the window. close undoes those steps in reverse. Each step is guarded by its own flag, so close
 * can run after a partial open and can run more than once. idle is driven by the host and pushes
 * plug-in parameter reports to the host ports.
 */
#include "host/lv2/lv2_editor.h"

#include "guikit/platform_window.h"
#include "guikit/window_interface.h"
#include "host/gui_interface.h"
#include "host/lv2/lv2_native_window.h"
#include "host/lv2/lv2_plugin.h"

namespace plugcore {

Lv2Editor::Lv2Editor(Lv2Plugin& plugin, LV2UI_Write_Function write, LV2UI_Controller controller,
                     const LV2UI_Resize* resize)
    : plugin_(plugin), gui_(plugin.use_gui()), write_(write), controller_(controller), resize_(resize) {}

Lv2Editor::~Lv2Editor() { close(); }

bool Lv2Editor::open(void* parent) {
  // Fails when the instance has no editor, the host gave no parent, or another UI is already
  // attached.
  if (gui_ == nullptr || parent == nullptr || plugin_.use_editor() != nullptr) {
    return false;
  }
  int width = 0;
  int height = 0;
  gui_->get_size(width, height);
  window_ = guikit::create_platform_window(guikit::Size{width, height});
  if (window_ == nullptr) {
    return false;
  }
  // Attaching comes before open_window so the instance knows its UI while the window opens. A
  // failed open goes through close, which detaches again.
  plugin_.attach_editor(this);
  attached_ = true;
  gui_->set_window(window_.get());
  if (gui_->open_window(parent) != 0) {
    close();
    return false;
  }
  open_ = true;
  // The host sizes its window for the editor's size, as the editor reports it.
  gui_->get_size(width, height);
  resize_host(width, height);
  return true;
}

void Lv2Editor::close() {
  if (open_) {
    // The window closes while the editor still holds it, before set_window(nullptr) and the reset
    // destroy it.
    gui_->close_window();
    open_ = false;
  }
  if (attached_) {
    gui_->set_window(nullptr);
    window_.reset();
    plugin_.attach_editor(nullptr);
    attached_ = false;
  }
}

uintptr_t Lv2Editor::get_native_window() const { return window_ != nullptr ? native_window_handle(*window_) : 0; }

void Lv2Editor::idle() {
  if (!open_) {
    return;
  }
  // Each changed port goes to the host with format 0, which LV2 uses for a plain float control
  // value. Without a write function the reports are taken but dropped.
  plugin_.report_changes([this](uint32_t port, float value) {
    if (write_ != nullptr) {
      write_(controller_, port, sizeof(float), 0, &value);
    }
  });
  const double tempo = plugin_.take_tempo();
  // A tempo of 0 or less is not passed on.
  if (tempo > 0.0) {
    gui_->set_tempo(static_cast<float>(tempo));
  }
  window_->idle();
}

int Lv2Editor::resize_host(int width, int height) {
  if (!can_resize_host()) {
    return -1;
  }
  // The host's resize call signals success with 0; any other result becomes -1.
  return resize_->ui_resize(resize_->handle, width, height) == 0 ? 0 : -1;
}

}  // namespace plugcore
