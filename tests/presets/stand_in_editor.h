// An editor object that does nothing but keep its host, engine and zoom: what
// the preset manager and the editor bridge need of an editor around them.
#pragma once

#include "host/gui_interface.h"

namespace preset_test {

class StandInEditor : public plugcore::GuiInterface {
 public:
  void init() override {}
  void set_default_state() override {}
  void close() override {}
  plugcore::HostGuiInterface* get_host_gui() override { return host_gui_; }
  void set_host_gui(plugcore::HostGuiInterface* host_gui) override { host_gui_ = host_gui; }
  plugcore::DspInterface* get_dsp() override { return dsp_; }
  void set_dsp(plugcore::DspInterface* dsp) override { dsp_ = dsp; }
  void notify_param_change(int, float, int) override {}
  void notify_program_change(int) override {}
  void set_window(guikit::WindowInterface*) override {}
  void get_size(int& width, int& height) override { width = height = 0; }
  void get_resizable_size(int& width, int& height) override { width = height = 0; }
  int open_window(void*) override { return 0; }
  void close_window() override {}
  void set_tempo(float) override {}
  void set_control_marker(int, int) override {}
  int get_zoom() override { return zoom_; }
  bool set_zoom(int percent) override {
    zoom_ = percent;
    return true;
  }

 private:
  plugcore::HostGuiInterface* host_gui_ = nullptr;
  plugcore::DspInterface* dsp_ = nullptr;
  int zoom_ = 100;
};

}  // namespace preset_test
