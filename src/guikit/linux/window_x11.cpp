/*
 * Puts the editor on X as a child of the host's window, using a display connection opened for it.
 * WindowCore holds the editor's logic: this class feeds it mouse events and gives it platform
 * services such as dirty areas, pointer capture, cursor control and timers. No event arrives by
 * itself. The host calls idle, which drains the X queue through dispatch_event; service then runs
 * due timers and paints the collected dirty rectangle through the rendering buffer. The line
 * editor and the menu reach the same connection through the owner interface. Process-wide atomics
 * count open windows and hand out timer ids.
 */
#include "guikit/linux/window_x11.h"

#include <X11/Xutil.h>

#include <atomic>
#include <functional>
#include <thread>

namespace guikit {

namespace {

// Process-wide, like a window class: how many editor windows are open, and the
// platform timer ids, unique across all of them as the shared timer records need.
std::atomic<int> g_open_windows{0};
// Ids start at 1, since start_timer adds 1 to the value fetch_add returns.
std::atomic<uintptr_t> g_last_timer_id{0};

// No key events are asked for here; the line editor's window selects its own key presses.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            StructureNotifyMask | EnterWindowMask | LeaveWindowMask;
constexpr unsigned int kGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// An empty side leaves the other unchanged, so pending_ starting empty takes the first area as it
// is; {0,0,10,10} and {5,5,20,8} give {0,0,20,10}.
Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

uint32_t button_bit(unsigned int button) {
  switch (button) {
    case Button1:
      return kButtonLeft;
    case Button2:
      return kButtonMiddle;
    case Button3:
      return kButtonRight;
    default:
      return 0;  // wheel steps and extra buttons
  }
}

// X reports the state before the event, so on_button adds or removes the event's own button
// afterwards.
uint32_t held_from_state(unsigned int state) {
  return ((state & Button1Mask) ? kButtonLeft : 0u) | ((state & Button3Mask) ? kButtonRight : 0u) |
         ((state & Button2Mask) ? kButtonMiddle : 0u);
}

uint32_t modifiers_of(unsigned int state) {
  return ((state & ControlMask) ? kModControl : 0u) | ((state & ShiftMask) ? kModShift : 0u);
}

// Any bit other than left or right maps to the middle double-click; it is only called with a
// non-zero bit.
uint32_t double_code(uint32_t bit) {
  return bit == kButtonLeft ? kDoubleLeft : (bit == kButtonRight ? kDoubleRight : kDoubleMiddle);
}

// X rejects windows and pixmaps of zero size, so each side is at least 1.
Size at_least_one(Size s) { return Size{s.width > 0 ? s.width : 1, s.height > 0 ? s.height : 1}; }

}  // namespace

// The line editor and the menu get this object as their owner, so they use this window's display
// and window id.
WindowX11::WindowX11(Size initial_size) : core_(*this), window_size_(initial_size) {
  core_.set_editor_size(initial_size);
  core_.set_line_editor(&line_editor_);
  core_.set_menu(&menu_);
  line_editor_.set_owner(this);
  menu_.set_owner(this);
}

WindowX11::~WindowX11() {
  // The controls may be gone before the window that showed them.
  if (captured_) {
    if (display_) XUngrabPointer(display_, CurrentTime);
    captured_ = false;
    core_.forget_capture();
  }
  close();
}

int WindowX11::get_open_count() { return g_open_windows.load(std::memory_order_relaxed); }

int32_t WindowX11::open(void* parent) {
  // Opening an open window succeeds and changes nothing.
  if (window_) return 0;
  // The editor lives inside the host's window; without one there is nowhere to show it.
  if (parent == nullptr) return -1;
  // close clears display_, so each open after a close makes a new connection.
  if (!display_) display_ = open_x_display();
  if (!display_) return -1;
  const int screen = DefaultScreen(display_);
  Visual* visual = DefaultVisual(display_, screen);
  const int depth = DefaultDepth(display_, screen);
  // The parent pointer carries an X window id, not an address.
  const Window parent_window = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
  // A resizable editor gets its editor size; otherwise the window keeps window_size_.
  const Size size = at_least_one(can_resize_ ? core_.get_editor_size() : window_size_);

  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // no erase before the paint: it covers everything
  attributes.border_pixel = 0;
  attributes.colormap = DefaultColormap(display_, screen);
  attributes.event_mask = kEventMask;
  Window window = 0;
  bool failed = false;
  {
    X11ErrorTrap trap(display_);
    window = XCreateWindow(display_, parent_window, 0, 0, static_cast<unsigned>(size.width),
                           static_cast<unsigned>(size.height), 0, depth, InputOutput, visual,
                           CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    failed = trap.failed() || window == 0;
  }
  // The buffer has the editor's size, which can differ from the window's when resizing is off. On
  // failure the connection is closed too, so the next open starts over.
  if (failed || !buffer_.create(display_, visual, depth, at_least_one(core_.get_editor_size()))) {
    if (!failed) XDestroyWindow(display_, window);
    buffer_.destroy();
    XCloseDisplay(display_);
    display_ = nullptr;
    return -1;
  }
  window_ = window;
  XStoreName(display_, window_, "Brakmorph");
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // A one-pixel cursor with nothing set hides the pointer in relative drags.
  char empty = 0;
  // One zero bit used as both image and mask gives a cursor with no visible pixel.
  Pixmap blank = XCreateBitmapFromData(display_, window_, &empty, 1, 1);
  XColor black{};
  invisible_cursor_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
  XFreePixmap(display_, blank);
  XMapWindow(display_, window_);
  // XSync makes the server handle the map before open returns.
  XSync(display_, False);
  open_size_ = size;
  held_buttons_ = 0;
  last_press_button_ = 0;
  g_open_windows.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

void WindowX11::close() {
  if (!display_) return;
  // Timers stop and the line editor goes away without a message before the core learns of the
  // destruction; capture is released while the window still exists.
  core_.close_timers();
  timers_.clear();
  line_editor_.abandon();
  if (captured_) release_capture();
  core_.destroyed();
  destroy_window();
  if (invisible_cursor_) XFreeCursor(display_, invisible_cursor_);
  if (gc_) XFreeGC(display_, gc_);
  invisible_cursor_ = 0;
  gc_ = nullptr;
  buffer_.destroy();
  // The connection closes only after the cursor, GC and buffer made on it are freed.
  XCloseDisplay(display_);
  display_ = nullptr;
  pending_ = Rect{};
  cursor_hidden_ = false;
}

void WindowX11::destroy_window() {
  if (!window_) return;
  XDestroyWindow(display_, window_);
  // Waits for the server to handle the destruction before the count drops.
  XSync(display_, False);
  window_ = 0;
  // Pairs with the increment in open; the DestroyNotify branch decrements instead when the host
  // destroyed the window.
  g_open_windows.fetch_sub(1, std::memory_order_relaxed);
}

void WindowX11::resize() {
  if (!window_) return;
  // Same size rule as open; the whole window is then marked for repainting.
  open_size_ = at_least_one(can_resize_ ? core_.get_editor_size() : window_size_);
  XResizeWindow(display_, window_, static_cast<unsigned>(open_size_.width), static_cast<unsigned>(open_size_.height));
  pending_ = Rect{0, 0, open_size_.width, open_size_.height};
  XFlush(display_);
}

void WindowX11::set_roots(MessageHandlerInterface* background, MessageHandlerInterface* controls) {
  core_.set_background_root(background);
  core_.set_control_root(controls);
}

void WindowX11::set_editor_size(Size size) {
  core_.set_editor_size(size);
  // The buffer is remade only for an open window whose size changed; a closed window gets its
  // buffer in open.
  if (window_ && (buffer_.get_width() != size.width || buffer_.get_height() != size.height)) {
    const int screen = DefaultScreen(display_);
    buffer_.create(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), at_least_one(size));
  }
}

void WindowX11::idle() {
  // in_idle_ makes a nested idle from inside a handler return at once; display_ is rechecked
  // because a handler may close the window.
  if (!display_ || in_idle_) return;
  in_idle_ = true;
  while (display_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    dispatch_event(event);
  }
  if (display_) service();
  in_idle_ = false;
}

// Timers run before painting, so what a tick changes shows in the same paint.
void WindowX11::service() {
  if (!display_) return;
  run_timers();
  paint_pending();
  if (display_) XFlush(display_);
}

void WindowX11::dispatch_event(XEvent& event) {
  // The line editor's field is a child of the root, not of window_, so its events are matched by
  // window id first.
  if (line_editor_.owns(event.xany.window)) {
    line_editor_.handle_event(event);
    return;
  }
  // Events for other windows on this connection, such as menu windows, are dropped here.
  if (!window_ || event.xany.window != window_) return;
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      // Exposures only widen pending_; the paint happens in service.
      pending_ = unite(pending_, Rect{e.x, e.y, e.x + e.width, e.y + e.height});
      break;
    }
    case MotionNotify:
      core_.mouse_move(event.xmotion.x, event.xmotion.y);
      break;
    case ButtonPress:
      on_button(event.xbutton, true);
      break;
    case ButtonRelease:
      on_button(event.xbutton, false);
      break;
    case EnterNotify:
    case LeaveNotify:
      // The server ended our grab (it was not us: release_capture clears the flag first).
      if (event.xcrossing.mode == NotifyUngrab && captured_) lose_grab();
      // The pointer went elsewhere; into one of our children (the line editor) is not away.
      if (event.type == LeaveNotify && event.xcrossing.mode == NotifyNormal &&
          event.xcrossing.detail != NotifyInferior)
        core_.mouse_left();
      break;
    case UnmapNotify:
      if (captured_) lose_grab();
      break;
    case DestroyNotify:
      // The host destroyed its window and ours with it.
      if (event.xdestroywindow.window == window_) {
        line_editor_.abandon();
        captured_ = false;
        core_.forget_capture();
        core_.destroyed();
        window_ = 0;
        g_open_windows.fetch_sub(1, std::memory_order_relaxed);
      }
      break;
    default:
      break;
  }
}

void WindowX11::on_button(const XButtonEvent& event, bool press) {
  // The wheel comes as presses of buttons 4 (away from the user) and 5 (towards).
  if (event.button == Button4 || event.button == Button5) {
    // Button4 gives +1 and Button5 -1; releases of wheel buttons are ignored.
    if (press) core_.mouse_wheel(event.x, event.y, event.button == Button4 ? 1 : -1, modifiers_of(event.state));
    return;
  }
  const uint32_t bit = button_bit(event.button);
  if (bit == 0) return;
  uint32_t held = held_from_state(event.state);
  // With left held and right pressed, state has Button1Mask, so held becomes left and right.
  held = press ? (held | bit) : (held & ~bit);
  held_buttons_ = held;
  const uint32_t modifiers = modifiers_of(event.state);
  uint32_t double_click = 0;
  if (press) {
    const int dx = event.x - last_press_.x, dy = event.y - last_press_.y;
    // Same button, within kDoubleClickMs and kDoubleClickDistance on each axis: presses at (10,10)
    // then (13,8) 300 ms later give dx 3 and dy -2, a double-click.
    if (event.button == last_press_button_ && event.time - last_press_time_ <= kDoubleClickMs &&
        dx <= kDoubleClickDistance && dx >= -kDoubleClickDistance && dy <= kDoubleClickDistance &&
        dy >= -kDoubleClickDistance) {
      double_click = double_code(bit);
      last_press_button_ = 0;  // a third press starts over
    } else {
      last_press_button_ = event.button;
      last_press_time_ = event.time;
      last_press_ = Point{event.x, event.y};
    }
    // A click beside the line editor takes its focus away, which accepts the text.
    if (line_editor_.is_active()) line_editor_.stop(true);
  }
  // The core always gets the buttons held after this press or release.
  core_.mouse_button(event.x, event.y, held, modifiers, double_click);
}

void WindowX11::lose_grab() {
  // Unlike release_capture, no X call: the server has already ended the grab.
  captured_ = false;
  core_.capture_changed();
}

void WindowX11::paint_pending() {
  // Painting happens only here, so nothing is repainted between calls to service.
  if (!window_ || pending_.empty()) return;
  Rect area = pending_;
  // pending_ is cleared before painting, so areas invalidated during the paint wait for the next
  // service.
  pending_ = Rect{};
  buffer_.set_target(window_, gc_);
  core_.paint(area, buffer_, open_size_);
}

void WindowX11::invalidate_area(const Rect& rect) { pending_ = unite(pending_, rect); }

bool WindowX11::take_capture() {
  if (!window_) return false;
  // A second take returns true without grabbing again.
  if (captured_) return true;
  // With owner_events False every pointer event goes to window_ during the grab; the grab's cursor
  // follows cursor_hidden_.
  const int result = XGrabPointer(display_, window_, False, kGrabMask, GrabModeAsync, GrabModeAsync, None,
                                  cursor_hidden_ ? invisible_cursor_ : None, CurrentTime);
  captured_ = result == GrabSuccess;
  return captured_;
}

void WindowX11::release_capture() {
  if (!captured_) return;
  captured_ = false;
  XUngrabPointer(display_, CurrentTime);
  XSync(display_, False);  // given back before anyone else asks for it
  core_.capture_changed();
}

void WindowX11::show_cursor(bool show) {
  // Kept even without a window, so a later take_capture uses it.
  cursor_hidden_ = !show;
  if (!window_) return;
  if (show) {
    XUndefineCursor(display_, window_);
  } else {
    XDefineCursor(display_, window_, invisible_cursor_);
  }
  // An active grab shows its own cursor, so it has to change as well.
  if (captured_) XChangeActivePointerGrab(display_, kGrabMask, show ? None : invisible_cursor_, CurrentTime);
  XFlush(display_);
}

Point WindowX11::get_cursor() const {
  if (!window_) return Point{};
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  // wx and wy are relative to window_; the other results are not used.
  XQueryPointer(display_, window_, &root, &child, &rx, &ry, &wx, &wy, &mask);
  return Point{wx, wy};
}

void WindowX11::set_cursor(Point position) {
  if (!window_) return;
  // The target is relative to window_'s origin.
  XWarpPointer(display_, None, window_, 0, 0, 0, 0, position.x, position.y);
  XFlush(display_);
}

uint64_t WindowX11::current_thread() const {
  return static_cast<uint64_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

uint32_t WindowX11::milliseconds() const { return static_cast<uint32_t>(toolkit_milliseconds()); }

bool WindowX11::start_timer(uint32_t period_ms, uintptr_t& platform_id) {
  if (!window_) return false;
  platform_id = g_last_timer_id.fetch_add(1, std::memory_order_relaxed) + 1;
  // A zero period runs as 1 ms; the first tick is due one period from now.
  const unsigned long period = period_ms > 0 ? period_ms : 1;
  timers_.push_back(Timer{platform_id, period, milliseconds() + period});
  return true;
}

bool WindowX11::kill_timer(uintptr_t platform_id) {
  // An id not in the list returns false.
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].platform_id == platform_id) {
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void WindowX11::run_timers() {
  // Each due timer ticks once per call, the most overdue first; a late tick is
  // not caught up on, as with the system timers of other platforms. Handlers may
  // start or kill timers, so the list is searched afresh each time.
  const uint32_t now = milliseconds();
  std::vector<uintptr_t> fired;
  for (;;) {
    size_t best = timers_.size();
    for (size_t i = 0; i < timers_.size(); ++i) {
      const Timer& t = timers_[i];
      // The signed 32-bit difference survives wrap-around: due 0xFFFFFFF0 and now 0x10 give 0x20,
      // so the timer is due.
      const bool due = static_cast<int32_t>(now - static_cast<uint32_t>(t.due_ms)) >= 0;
      bool done = false;
      // fired holds the ids already ticked in this call, so each timer ticks at most once here.
      for (uintptr_t id : fired) done = done || id == t.platform_id;
      if (!due || done) continue;
      if (best == timers_.size() ||
          static_cast<int32_t>(static_cast<uint32_t>(t.due_ms) - static_cast<uint32_t>(timers_[best].due_ms)) < 0)
        best = i;
    }
    if (best == timers_.size()) break;
    // Rescheduled from now, not from the old due time, so missed periods are dropped.
    timers_[best].due_ms = now + timers_[best].period_ms;
    const uintptr_t id = timers_[best].platform_id;
    fired.push_back(id);
    WindowCore::timer_tick(id);
    if (!display_) break;  // a handler closed the window
  }
}

void WindowX11::fill_face(const Rect& rect) {
  if (!window_ || rect.empty()) return;
  // Paints straight onto the window with the GC, not into the buffer.
  XSetForeground(display_, gc_, kFaceColour);
  XFillRectangle(display_, window_, gc_, rect.left, rect.top, static_cast<unsigned>(rect.width()),
                 static_cast<unsigned>(rect.height()));
}

}  // namespace guikit
