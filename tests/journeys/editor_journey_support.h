// The editor journeys' stage: the built plug-in loaded the way a host loads it,
// its editor opened in a host window on the X server, and a user who plays the
// mouse and the keys through XTest on a connection of their own. Menus and
// dialogs that the editor opens inside a click run a loop of their own, so the
// user acts in them from a second thread (ModalUser) while the host's idle call
// waits. Skipped without a display; the journeys' test entry runs them under
// Xvfb.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/hosted_plugin.h"
#include "guikit/x11_test_support.h"
#include "journeys/journey_env.h"
#include "journeys/midi_journeys.h"

namespace editor_journey {

constexpr int kEditorWidth = 609;
constexpr int kEditorHeight = 282;
constexpr int kParams = 40;

#define JOURNEY_REQUIRE_DISPLAY()                                             \
  do {                                                                        \
    if (!x11_test::display_available()) GTEST_SKIP() << "DISPLAY is not set"; \
  } while (0)

// Editor pixels of the controls the journeys use.
struct At {
  int x, y;
};
constexpr At kModeSwitch{117 + 93, 229 + 22};
constexpr At kBankLoad{117 + 184, 229 + 22};
constexpr At kBankSave{117 + 213, 229 + 22};
constexpr At kFadeDisplay{117 + 135 - 10, 229 + 28 + 7};
constexpr At kSetupButton{356 + 181 + 28, 229 + 36 + 7};
inline At program_button(int i) { return {117 + (i % 4) * 16 + 14 + 6, 229 + (i / 4 + 1) * 16 + 6}; }

using journey_env::JourneyHome;

// Heap bytes in use in the whole process, the plug-in's included.
inline size_t heap_in_use() { return mallinfo2().uordblks; }

// One instance of the built plug-in with its editor in a host window at (x, y).
class EditorStage {
 public:
  explicit EditorStage(int x = 0, int y = 0)
      : host_(x, y, kEditorWidth, kEditorHeight),
        plugin_(std::make_unique<plugcore::HostedPlugin>(BRAKMORPH_TEST_PLUGIN, 48000.0, 512)),
        user_(host_.display()) {
    plugin_->resume();
  }
  ~EditorStage() {
    close();
    plugin_.reset();  // before the host window it was shown in
  }
  EditorStage(const EditorStage&) = delete;
  EditorStage& operator=(const EditorStage&) = delete;

  plugcore::HostedPlugin& plugin() { return *plugin_; }
  x11_test::User& user() { return user_; }
  Window host_window() const { return host_.window(); }
  Display* display() const { return host_.display(); }
  bool ok() const { return host_.ok(); }

  // effEditOpen in the host window; true when the editor made its window there.
  bool open() {
    if (is_open_) return true;
    plugin_->dispatch(effEditOpen, 0, 0, host_.handle());
    is_open_ = true;
    return idle_until([&] { return child_count() > 0; });
  }
  void close() {
    if (!is_open_) return;
    plugin_->dispatch(effEditClose);
    is_open_ = false;
    XSync(host_.display(), False);
  }
  int child_count() {
    XSync(host_.display(), False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(host_.display(), host_.window(), &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return static_cast<int>(count);
  }

  // The host's idle calls, about every 5 ms, for a while or until done holds.
  void idle() {
    XSync(host_.display(), False);
    plugin_->dispatch(effEditIdle);
  }
  void idle_for(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
  }
  bool idle_until(const std::function<bool()>& done, int timeout_ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      idle();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // A click of the user at editor pixels, then the host idles while the editor
  // takes it.
  void click(At at, unsigned int button = Button1) {
    user_.click(host_.window(), at.x, at.y, button);
    idle_for(80);
  }
  // Drags with the button held from at, in steps of the given pixels.
  void drag(At at, int dx, int dy, int steps) {
    user_.move(host_.window(), at.x, at.y);
    user_.button(Button1, true);
    idle_for(40);
    for (int i = 0; i < steps; ++i) {
      XTestFakeRelativeMotionEvent(host_.display(), dx, dy, CurrentTime);
      XSync(host_.display(), False);
      idle_for(30);
    }
    user_.button(Button1, false);
    idle_for(400);  // the glide after the release settles
  }
  // Clicks the text box at, types into the line editor that opens and accepts.
  void type_into(At at, const std::string& text) {
    const Window before = focus();
    click(at);
    idle_until_focus_leaves(before);
    user_.type(text);
    user_.tap(XK_Return);
    idle_for(100);
  }

  Window focus() const { return x11_test::focused_window(host_.display()); }
  // Idles until a window of its own (a line editor) took the focus from before.
  bool idle_until_focus_leaves(Window before) {
    return idle_until([&] {
      const Window now = focus();
      return now != before && now != PointerRoot && now != None;
    });
  }

  int automations() const { return plugin_->context().automate_calls; }
  std::vector<float> params() {
    std::vector<float> values;
    for (int i = 0; i < plugin_->num_params(); ++i) values.push_back(plugin_->get_norm(i));
    return values;
  }
  void set_params(const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i) plugin_->set_norm(static_cast<int>(i), values[i]);
  }

  // Host MIDI: one control change on channel 1, then a block so that it is
  // decoded.
  void send_cc(int number, int value) {
    journeys::send_midi(*plugin_, {{0xB0, number, value}});
    process_silence(64);
  }
  void process_silence(int frames) { play(0.0f, frames); }
  // A chord spread over the bands, scaled by amplitude (0: silence).
  void play(float amplitude, int frames) {
    std::vector<float> in_l(static_cast<size_t>(frames)), out_l(in_l), out_r(in_l);
    for (int i = 0; i < frames; ++i, ++played_) {
      double x = 0.0;
      for (double f : {60.0, 440.0, 2500.0, 9000.0}) x += 0.25 * std::sin(2.0 * M_PI * f * played_ / 48000.0);
      in_l[static_cast<size_t>(i)] = amplitude * static_cast<float>(x);
    }
    float* in[2] = {in_l.data(), in_l.data()};
    float* out[2] = {out_l.data(), out_r.data()};
    plugin_->process(in, out, frames, plugcore::ProcessMode::replacing, 2);
  }
  // The faces of the four band meters as the screen shows them after the
  // host played the amplitude for 0.4 s, idling the editor between blocks.
  std::vector<uint32_t> meters_after(float amplitude) {
    for (int block = 0; block < 40; ++block) {
      play(amplitude, 480);
      idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<uint32_t> all = x11_test::grab_pixels(display(), host_window(), kEditorWidth, kEditorHeight);
    std::vector<uint32_t> faces;
    for (int y = 118 - 59; y < 118 - 22; ++y) {
      faces.insert(faces.end(), all.begin() + y * kEditorWidth + 157, all.begin() + (y + 1) * kEditorWidth);
    }
    return faces;
  }

 private:
  x11_test::HostWindow host_;
  std::unique_ptr<plugcore::HostedPlugin> plugin_;
  x11_test::User user_;
  bool is_open_ = false;
  long played_ = 0;
};

// The user in the modal windows of one name (a menu, a dialog) that the editor
// shows inside a host idle call: from a thread of its own it acts in each one
// shown until finish(), and counts them. A window the act leaves open is
// closed with Escape, so a failing journey cannot hang in a modal loop.
class ModalUser {
 public:
  using Act = std::function<void(x11_test::User&, int index)>;
  // A dialog takes the keyboard focus: keys wait for it. A menu grabs the
  // keyboard for the editor's window, so it only needs to be shown.
  ModalUser(std::string name, Act act, bool dialog = true) {
    thread_ = std::thread([this, name, act, dialog] {
      Display* d = guikit::open_x_display();
      if (!d) return;
      x11_test::User user(d);
      while (!stop_.load()) {
        const Window w = x11_test::find_named_window(d, name.c_str());
        if (!w) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
        if (dialog) {
          x11_test::wait_for_focus(d, w, 100);
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        act(user, served_.load());
        ++served_;
        for (int i = 0; i < 150 && x11_test::find_named_window(d, name.c_str()) == w; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          if (i % 50 == 49) user.tap(XK_Escape);
        }
      }
      XCloseDisplay(d);
    });
  }
  ~ModalUser() { finish(); }
  // Stops looking for more windows; answers how many were shown.
  int finish() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    return served_.load();
  }
  int served() const { return served_.load(); }

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
};

// Presses at in the stage and acts in each modal window of that name the press
// opens; answers how many there were.
inline int press_into_modal(EditorStage& stage, At at, const std::string& name, const ModalUser::Act& act,
                            bool dialog = true) {
  ModalUser modal(name, act, dialog);
  stage.click(at);
  stage.idle_until([&] { return modal.served() > 0; }, 5000);
  stage.idle_for(50);
  return modal.finish();
}

}  // namespace editor_journey
