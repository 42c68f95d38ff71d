// The user's side of the LV2 editor test, on an X server: grabs a window as
// PNG, and plays the mouse and the keyboard through XTest.
//
//   lv2_ui_probe grab ID OUT.png
//   lv2_ui_probe drag ID X Y DX DY                  press at (X, Y) of the window, move, release
//   lv2_ui_probe point ID X Y                       the pointer to (X, Y) of the window
//   lv2_ui_probe keys KEY...                        e.g. ctrl+s, Return, or text:/tmp/state
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/editor_parent.h"
#include "cli/png_file.h"

namespace {

Display* open_display() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("cannot open the display");
  return display;
}

int grab(Window window, const std::string& path) {
  Display* display = open_display();
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) throw std::runtime_error("no such window");
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot grab the window");
  plugcore::PixelImage pixels;
  pixels.width = attributes.width;
  pixels.height = attributes.height;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) pixels.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  plugcore::write_png(path, pixels);
  return 0;
}

void move_to(Display* display, Window window, int x, int y) {
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
  XSync(display, False);
  usleep(30000);
}

int drag(Window window, int x, int y, int dx, int dy) {
  Display* display = open_display();
  move_to(display, window, x, y);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XSync(display, False);
  usleep(60000);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) move_to(display, window, x + dx * i / steps, y + dy * i / steps);
  usleep(60000);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

void tap(Display* display, const std::vector<KeySym>& held, KeySym key) {
  for (KeySym k : held) XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), True, CurrentTime);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
  for (auto k = held.rbegin(); k != held.rend(); ++k) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, *k), False, CurrentTime);
  }
  XSync(display, False);
  usleep(20000);
}

KeySym keysym_of(const std::string& name) {
  const KeySym key = XStringToKeysym(name.c_str());
  if (key == NoSymbol) throw std::runtime_error("unknown key " + name);
  return key;
}

int keys(int count, char** args) {
  Display* display = open_display();
  for (int i = 0; i < count; ++i) {
    const std::string arg = args[i];
    if (arg.rfind("text:", 0) == 0) {
      for (char c : arg.substr(5)) {
        const char name[2] = {c, 0};
        const bool shifted = std::isupper(static_cast<unsigned char>(c)) != 0 || std::strchr("_:~", c) != nullptr;
        const std::string key = c == '/' ? "slash" : c == '.' ? "period" : c == '-' ? "minus" : c == '_' ? "underscore" : name;
        tap(display, shifted ? std::vector<KeySym>{XK_Shift_L} : std::vector<KeySym>{}, keysym_of(key));
      }
      continue;
    }
    std::vector<KeySym> held;
    std::string rest = arg;
    for (size_t plus; (plus = rest.find('+')) != std::string::npos; rest = rest.substr(plus + 1)) {
      const std::string modifier = rest.substr(0, plus);
      held.push_back(modifier == "ctrl" ? XK_Control_L : modifier == "shift" ? XK_Shift_L : keysym_of(modifier));
    }
    tap(display, held, keysym_of(rest));
  }
  XCloseDisplay(display);
  return 0;
}

Window window_id(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "grab" && argc == 4) return grab(window_id(argv[2]), argv[3]);
    if (command == "drag" && argc == 7) {
      return drag(window_id(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    }
    if (command == "point" && argc == 5) {
      Display* display = open_display();
      move_to(display, window_id(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
      XCloseDisplay(display);
      return 0;
    }
    if (command == "keys" && argc >= 3) return keys(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: see the head of lv2_ui_probe.cpp\n");
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lv2_ui_probe: %s\n", error.what());
    return 1;
  }
}
