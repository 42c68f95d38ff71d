#pragma once

namespace guikit {
class WindowInterface;
}

namespace plugcore {

class DspInterface;
class HostGuiInterface;

// The editor object as the core and the editor bridge see it.
class GuiInterface {
 public:
  virtual ~GuiInterface() = default;
  virtual void init() = 0;
  virtual void set_default_state() = 0;
  virtual void close() = 0;
  virtual HostGuiInterface* get_host_gui() = 0;
  virtual void set_host_gui(HostGuiInterface* host_gui) = 0;
  virtual DspInterface* get_dsp() = 0;
  virtual void set_dsp(DspInterface* dsp) = 0;
  virtual void notify_param_change(int index, float norm, int priority) = 0;
  // The host chose a program (its index), from any thread.
  virtual void notify_program_change(int index) = 0;
  virtual void set_window(guikit::WindowInterface* window) = 0;
  virtual void get_size(int& width, int& height) = 0;
  virtual void get_resizable_size(int& width, int& height) = 0;
  virtual int open_window(void* parent) = 0;
  virtual void close_window() = 0;
  virtual void set_tempo(float bpm) = 0;
  // Shows marker 0 (none), 1 or 2 beside the control bound to the parameter.
  virtual void set_control_marker(int index, int marker) = 0;
  // The editor's zoom in percent of its 100 % layout.
  virtual int get_zoom() = 0;
  // Shows the editor at another offered zoom (false for any other): an open
  // window takes the new size and asks the host to follow. Nothing is stored.
  virtual bool set_zoom(int percent) = 0;
};

}  // namespace plugcore
