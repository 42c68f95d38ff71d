#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>
#include <memory>

namespace guikit {
class WindowInterface;
}

namespace plugcore {

class GuiInterface;
class Lv2Plugin;

// Shows the instance's editor object in the window an LV2 host hands its UI,
// on the host's user-interface thread: opens it there, drives it from the
// host's idle calls, writes the plug-in's own parameter changes to the
// host's control ports, and asks the host to resize for the editor's size.
class Lv2Editor {
 public:
  Lv2Editor(Lv2Plugin& plugin, LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Resize* resize);
  ~Lv2Editor();
  Lv2Editor(const Lv2Editor&) = delete;
  Lv2Editor& operator=(const Lv2Editor&) = delete;

  // Opens the editor as a child of the host's window; false when the instance
  // shows its editor elsewhere already or the window cannot be made.
  bool open(void* parent);
  // The editor's window as the host's toolkit knows it (an X window id).
  uintptr_t get_native_window() const;
  // The host's idle call: reports to the host, the tempo, then the window's events and timers.
  void idle();

  // The instance goes before its UI (a host that frees them in that order):
  // the window closes now and the UI does nothing more.
  void instance_closing() { close(); }

  bool can_resize_host() const { return resize_ != nullptr && resize_->ui_resize != nullptr; }
  // 0 when the host took the size.
  int resize_host(int width, int height);

 private:
  void close();

  Lv2Plugin& plugin_;
  GuiInterface* gui_;
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  const LV2UI_Resize* resize_;
  std::unique_ptr<guikit::WindowInterface> window_;
  bool attached_ = false;
  bool open_ = false;
};

}  // namespace plugcore
