// The editor's parent on an X server: a top-level window on a display
// connection of the host's own (the plug-in opens its own connection and
// makes its window a child of this one by id).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "cli/editor_parent.h"

namespace plugcore {
namespace {

// Counts errors while grab has count_x_error installed; grab resets it to 0 before reading.
int g_x_errors = 0;

// Returning 0 lets Xlib carry on instead of running its default handler, which ends the process.
int count_x_error(Display*, XErrorEvent*) {
  ++g_x_errors;
  return 0;
}

// Position of the lowest set bit and the width of a colour mask.
void mask_shape(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  if (mask == 0) return;
  // Skips the zero bits below the mask, then counts the first run of set bits. Example: mask
  // 0xff00 gives shift 8 and bits 8.
  while ((mask & 1ul) == 0) {
    mask >>= 1;
    ++shift;
  }
  while ((mask & 1ul) != 0) {
    mask >>= 1;
    ++bits;
  }
}

// Scales a channel of any depth to 0..255 with rounding. For a 5-bit mask, top is 31, and a raw
// value of 16 gives (16*255+15)/31 = 132. A zero mask gives 0.
uint32_t channel_value(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  int bits = 0;
  mask_shape(mask, shift, bits);
  if (bits == 0) return 0;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = (1ul << bits) - 1;
  return static_cast<uint32_t>((value * 255 + top / 2) / top);
}

// Owns one display connection and one window for its whole life. The constructor returns only once
// the window is mapped, and width_ and height_ hold the size that grab reads.
class EditorParentX11 : public EditorParentInterface {
 public:
  EditorParentX11(int width, int height, const std::string& title) : width_(width), height_(height) {
    // A busy server may refuse a connection opened right after another one: try a few times.
    for (int attempt = 0; attempt < 8 && display_ == nullptr; ++attempt) {
      // Waits 10, 20 and so on up to 70 ms between the eight attempts.
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
      display_ = XOpenDisplay(nullptr);
    }
    if (display_ == nullptr) throw std::runtime_error("cannot open the X display");
    const int screen = DefaultScreen(display_);
    // The background is black, so pixels the editor does not cover read back as black.
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                  BlackPixel(display_, screen), BlackPixel(display_, screen));
    XStoreName(display_, window_, title.c_str());
    // A fixed size: the editor decides it, not the user.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
    // Registering WM_DELETE_WINDOW makes the window manager's close button send a ClientMessage,
    // which pump_events turns into close_requested_, instead of destroying the window.
    delete_atom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &delete_atom_, 1);
    // StructureNotifyMask delivers the MapNotify and UnmapNotify events that keep mapped_ current.
    XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
    XMapWindow(display_, window_);
    wait_until_mapped();
  }

  ~EditorParentX11() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  // The window id is carried in a pointer-sized value; the plug-in makes its window a child of
  // this id.
  void* native_handle() override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

  void resize(int width, int height) override {
    // Asking for the current size does nothing. Otherwise the fixed-size hints are widened to the
    // new size before the window itself is resized.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Makes the hints and the resize reach the server before the call returns.
    XSync(display_, False);
  }

  void pump_events() override {
    // Drains only events that can be had without blocking. Events other than these three types are
    // dropped.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // Any ClientMessage whose first datum is the delete atom counts as a close request.
      if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_atom_) {
        close_requested_ = true;
      } else if (event.type == MapNotify) {
        mapped_ = true;
      } else if (event.type == UnmapNotify) {
        mapped_ = false;
      }
    }
  }

  bool close_requested() const override { return close_requested_; }

  int child_count() override {
    // Counts the direct children of this window, which include any window a plug-in parented to
    // it. The child list is freed at once, and a failed query gives 0.
    XSync(display_, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window_, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    return static_cast<int>(count);
  }

  PixelImage grab() override {
    XSync(display_, False);
    // X errors arrive asynchronously, so the counting handler is installed around XGetImage. The
    // second XSync forces any error to be counted before the previous handler is restored.
    g_x_errors = 0;
    XErrorHandler previous = XSetErrorHandler(count_x_error);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    XSync(display_, False);
    XSetErrorHandler(previous);
    // A missing image or any X error during the read throws, and an image that was returned is
    // freed first.
    if (image == nullptr || g_x_errors != 0) {
      if (image != nullptr) XDestroyImage(image);
      throw std::runtime_error("cannot read the window's pixels");
    }
    PixelImage out;
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Each pixel becomes 0xRRGGBB with 8 bits per channel, whatever the visual's masks, stored
        // row by row from the top left.
        const unsigned long pixel = XGetPixel(image, x, y);
        out.pixels[static_cast<size_t>(y) * width_ + x] =
            channel_value(pixel, image->red_mask) << 16 | channel_value(pixel, image->green_mask) << 8 |
            channel_value(pixel, image->blue_mask);
      }
    }
    XDestroyImage(image);
    return out;
  }

  // XTest moves the pointer in screen coordinates, so window coordinates are translated to the
  // root first. Returns false without XTest or when the translation fails.
  bool move_pointer_to(int x, int y) override {
    int rx = 0, ry = 0;
    Window child = 0;
    if (!has_xtest() || !XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rx, &ry, &child))
      return false;
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rx, ry, CurrentTime);
    XSync(display_, False);
    return true;
  }

  // Moves relative to wherever the pointer is now, not relative to the window.
  bool move_pointer_by(int dx, int dy) override {
    if (!has_xtest()) return false;
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
    XSync(display_, False);
    return true;
  }

  // down true presses and false releases, so a click needs both calls.
  bool press_left(bool down) override {
    if (!has_xtest()) return false;
    XTestFakeButtonEvent(display_, Button1, down ? True : False, CurrentTime);
    XSync(display_, False);
    return true;
  }

 private:
  // Queried on every pointer call rather than cached.
  bool has_xtest() {
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(display_, &event, &error, &major, &minor) != 0;
  }

  // Pixels can be read only from a viewable window: wait for the map.
  void wait_until_mapped() {
    // Polls every 2 ms for up to five seconds, then throws so the constructor fails rather than
    // leaving a window that cannot be read.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Flushes the map request so its MapNotify can come back.
    XSync(display_, False);
    while (!mapped_ && std::chrono::steady_clock::now() < give_up) {
      pump_events();
      if (!mapped_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!mapped_) throw std::runtime_error("the X server did not show the window");
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom delete_atom_ = 0;
  int width_;
  int height_;
  bool mapped_ = false;
  bool close_requested_ = false;
};

}  // namespace

// Returns the reason no editor can be shown, or an empty string once DISPLAY holds any text. It
// does not try to connect.
std::string editor_desktop_unavailable() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "DISPLAY is not set";
  return "";
}

std::unique_ptr<EditorParentInterface> create_editor_parent(int width, int height,
                                                            const std::string& title) {
  // Each side must be 1 to 8192 pixels.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    throw std::runtime_error("editor size " + std::to_string(width) + "x" + std::to_string(height) +
                             " out of range");
  }
  // The reason text becomes the exception message.
  if (!editor_desktop_unavailable().empty()) throw std::runtime_error(editor_desktop_unavailable());
  return std::make_unique<EditorParentX11>(width, height, title);
}

}  // namespace plugcore
