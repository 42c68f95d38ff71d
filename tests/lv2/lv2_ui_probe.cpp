// The user's side of the LV2 editor test, on an X server: grabs a window as
// PNG, and plays the mouse and the keyboard through XTest (the guikit tests'
// user). Pauses let the host's toolkit see each step.
//
//   lv2_ui_probe grab ID OUT.png
//   lv2_ui_probe drag ID X Y DX DY     press at (X, Y) of the window, move, release
//   lv2_ui_probe point ID X Y          the pointer to (X, Y) of the window
//   lv2_ui_probe keys KEY...           e.g. ctrl+s, Return, or text:/tmp/state
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "cli/png_file.h"
#include "guikit/x11_test_support.h"

namespace {

int grab(Display* display, Window window, const std::string& path) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) throw std::runtime_error("no such window");
  plugcore::PixelImage image;
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels = x11_test::grab_pixels(display, window, image.width, image.height);
  if (image.pixels.empty()) throw std::runtime_error("cannot grab the window");
  plugcore::write_png(path, image);
  return 0;
}

int drag(x11_test::User& user, Window window, int x, int y, int dx, int dy) {
  user.move(window, x, y);
  usleep(30000);
  user.button(Button1, true);
  usleep(60000);
  for (int i = 1; i <= 10; ++i) {
    user.move(window, x + dx * i / 10, y + dy * i / 10);
    usleep(30000);
  }
  usleep(60000);
  user.button(Button1, false);
  return 0;
}

KeySym keysym_of(const std::string& name) {
  const KeySym key = XStringToKeysym(name.c_str());
  if (key == NoSymbol) throw std::runtime_error("unknown key " + name);
  return key;
}

// Each argument is text:CHARACTERS, or a key with its modifiers (ctrl+s).
int keys(x11_test::User& user, int count, char** args) {
  for (int i = 0; i < count; ++i) {
    const std::string arg = args[i];
    if (arg.rfind("text:", 0) == 0) {
      user.type(arg.substr(5));
      continue;
    }
    const size_t plus = arg.rfind('+');
    const std::string modifier = plus == std::string::npos ? "" : arg.substr(0, plus);
    const KeySym held = modifier == "ctrl" ? XK_Control_L : modifier == "shift" ? XK_Shift_L : NoSymbol;
    if (!modifier.empty() && held == NoSymbol) throw std::runtime_error("unknown modifier " + modifier);
    if (held != NoSymbol) user.key(held, true);
    user.tap(keysym_of(arg.substr(plus + 1)));
    if (held != NoSymbol) user.key(held, false);
    usleep(20000);
  }
  return 0;
}

Window window_id(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "lv2_ui_probe: cannot open the display\n");
    return 1;
  }
  x11_test::User user(display);
  int status = 2;
  try {
    if (command == "grab" && argc == 4) status = grab(display, window_id(argv[2]), argv[3]);
    if (command == "drag" && argc == 7) {
      status = drag(user, window_id(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                    std::atoi(argv[6]));
    }
    if (command == "point" && argc == 5) {
      user.move(window_id(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
      usleep(30000);
      status = 0;
    }
    if (command == "keys" && argc >= 3) status = keys(user, argc - 2, argv + 2);
    if (status == 2) std::fprintf(stderr, "usage: see the head of lv2_ui_probe.cpp\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lv2_ui_probe: %s\n", error.what());
    status = 1;
  }
  XCloseDisplay(display);
  return status;
}
