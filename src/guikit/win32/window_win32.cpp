/*
 * Hosts the toolkit in a Win32 child window. It registers a window class for the loaded module,
 * creates the window under the host's parent, and turns the window's messages into calls on the
 * shared WindowCore: mouse, wheel, capture, timers, painting and destruction. It also gives
 * WindowCore the platform services it calls back for: invalidation, mouse capture, cursor
 * position, millisecond time and thread timers. The class is registered by the first open and
 * unregistered when the last window object is destroyed. The object is found from the handle
 * through GWLP_USERDATA, which is set at WM_NCCREATE and cleared at WM_NCDESTROY.
 */
#include "guikit/win32/window_win32.h"

#include <mmsystem.h>

#include <atomic>
#include <cstdio>

#include "config/system_services.h"
#include "guikit/win32/module_instance_win32.h"

namespace guikit {

namespace {

const char kWindowTitle[] = "Velmora Audio Plug-in";

// Process-wide window state; the user-interface thread alone touches it.
bool g_class_registered = false;
// g_open_windows counts live window handles and g_window_objects counts WindowWin32 objects; the
// class is unregistered when the latter reaches zero.
int g_open_windows = 0;
int g_window_objects = 0;

// Timer ids of our windows' thread timers, unique in the process so that the
// shared timer records can tell every window's timers apart.
std::atomic<uintptr_t> g_last_timer_id{0};

// The coordinates in an LPARAM are signed 16-bit values, so a point left of or above the window
// comes out negative.
int32_t signed_low(LPARAM value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
int32_t signed_high(LPARAM value) { return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFF)); }

// The key-state word of a mouse message as the toolkit's button and modifier bits.
struct KeyBit {
  WPARAM system;
  uint32_t toolkit;
};
const KeyBit kButtonBits[] = {{MK_LBUTTON, kButtonLeft}, {MK_RBUTTON, kButtonRight}, {MK_MBUTTON, kButtonMiddle}};
const KeyBit kModifierBits[] = {{MK_CONTROL, kModControl}, {MK_SHIFT, kModShift}};

// Each entry whose system flag is set in keys adds its toolkit bit: MK_LBUTTON with MK_SHIFT gives
// kButtonLeft from one table and kModShift from the other.
template <size_t N>
uint32_t toolkit_bits(WPARAM keys, const KeyBit (&table)[N]) {
  uint32_t bits = 0;
  for (const KeyBit& bit : table) {
    if (keys & bit.system) bits |= bit.toolkit;
  }
  return bits;
}

void report_last_error(const char* what) {
  char* text = nullptr;
  // The system allocates the text, which is freed with LocalFree; a failed lookup leaves text null
  // and the line reads unknown error.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 GetLastError(), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string line = std::string("guikit::WindowWin32::open() : ") + what + ": " + (text ? text : "unknown error") + "\n";
  if (text) LocalFree(text);
  sys::debug_output(line.c_str());
}

}  // namespace

const std::string& WindowWin32::window_class_name() {
  // Formatted once with this copy's window procedure, so two loaded copies of
  // the module register two classes.
  static const std::string name = [] {
    char text[64];
    // On 64-bit builds the unsigned cast keeps only the low 32 bits of the address.
    std::snprintf(text, sizeof text, "VelmoraAudioPlugin%08X",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(&WindowWin32::window_procedure)));
    return std::string(text);
  }();
  return name;
}

bool WindowWin32::is_class_registered() { return g_class_registered; }
int WindowWin32::get_open_count() { return g_open_windows; }

WindowWin32::WindowWin32(Size initial_size) : core_(*this), window_size_(initial_size) {
  // The core is given pointers to this object's line editor and menu.
  core_.set_editor_size(initial_size);
  core_.set_line_editor(&line_editor_);
  core_.set_menu(&menu_);
  ++g_window_objects;
}

WindowWin32::~WindowWin32() {
  // The controls may be gone before the window: drop the capture unannounced.
  core_.forget_capture();
  // Released while hwnd_ still names the window, because WM_DESTROY during close clears hwnd_ and
  // holds_capture would then be false.
  if (holds_capture()) ReleaseCapture();
  close();
  buffer_.release();
  if (--g_window_objects == 0 && g_class_registered) {
    UnregisterClassA(window_class_name().c_str(), module_instance());
    g_class_registered = false;
  }
}

int32_t WindowWin32::open(void* parent) {
  if (hwnd_) return 0;
  // Registration happens only while no window is open; on failure the system's error text is
  // reported and -1 returned.
  if (!g_class_registered && g_open_windows == 0) {
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &WindowWin32::window_procedure;
    wc.hInstance = module_instance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // With no background brush the system does not erase the window before painting.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = window_class_name().c_str();
    if (!RegisterClassA(&wc)) {
      report_last_error("Cannot register the window class");
      return -1;
    }
    g_class_registered = true;
  }
  const Size size = current_size();
  parent_ = static_cast<HWND>(parent);
  HWND hwnd = CreateWindowExA(0, window_class_name().c_str(), kWindowTitle, WS_CHILD | WS_VISIBLE, 0, 0, size.width,
                              size.height, parent_, nullptr, module_instance(), this);
  if (!hwnd) {
    report_last_error("Cannot create the window");
    return -1;
  }
  hwnd_ = hwnd;
  const Size editor = core_.get_editor_size();
  // The buffer is made at the editor size only when it is missing or of another size, so opening
  // again after close keeps it.
  if (!buffer_.exists() || buffer_.get_width() != editor.width || buffer_.get_height() != editor.height) {
    buffer_.create(hwnd_, editor.width, editor.height);
  }
  line_editor_.set_owner(hwnd_);
  menu_.set_owner(hwnd_);
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ++g_open_windows;
  return 0;
}

void WindowWin32::close() {
  // Timers are closed before DestroyWindow, whose WM_DESTROY clears hwnd_ and lowers the open
  // count; with no window only the timers are closed.
  core_.close_timers();
  if (hwnd_) DestroyWindow(hwnd_);
}

void WindowWin32::resize() {
  if (!hwnd_) return;
  const Size size = current_size();
  SetWindowPos(hwnd_, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // FALSE: the area is repainted without being erased first.
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void WindowWin32::set_roots(MessageHandlerInterface* background, MessageHandlerInterface* controls) {
  core_.set_background_root(background);
  core_.set_control_root(controls);
}

void WindowWin32::set_editor_size(Size size) {
  core_.set_editor_size(size);
  // A larger editor gets a buffer of its size; a smaller one paints in tiles of the old.
  if (hwnd_ && (size.width > buffer_.get_width() || size.height > buffer_.get_height())) {
    buffer_.create(hwnd_, size.width, size.height);
  }
}

LRESULT CALLBACK WindowWin32::window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // Messages of the creation already reach the window object.
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<WindowWin32*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // The pointer is read before it is cleared, so WM_NCDESTROY itself still reaches the object.
  if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  // A message for any handle other than the object's own goes to the default procedure.
  if (!window || (window->hwnd_ && window->hwnd_ != hwnd)) return DefWindowProcA(hwnd, message, wparam, lparam);
  return window->on_message(hwnd, message, wparam, lparam);
}

LRESULT WindowWin32::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // Each move requests leave tracking again, since tracking_leave_ is reset when WM_MOUSELEAVE
      // arrives.
      track_leave();
      core_.mouse_move(signed_low(lparam), signed_high(lparam));
      return 0;
    case WM_MOUSEWHEEL:
      on_wheel(lparam, wparam);
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      core_.mouse_left();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // Presses and releases alike pass the buttons held, taken from wparam; a release with none
      // left held gives 0.
      on_button(lparam, wparam, 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      on_button(lparam, wparam, kDoubleLeft);
      return 0;
    case WM_RBUTTONDBLCLK:
      on_button(lparam, wparam, kDoubleRight);
      return 0;
    case WM_MBUTTONDBLCLK:
      on_button(lparam, wparam, kDoubleMiddle);
      return 0;
    case WM_CAPTURECHANGED:
      core_.capture_changed();
      return 0;
    case WM_TIMER:
      // Timer ids are unique in the process, so the tick goes to WindowCore's static dispatch
      // rather than to this window's core.
      WindowCore::timer_tick(static_cast<uintptr_t>(wparam));
      return 0;
    case WM_PAINT:
      on_paint();
      return 0;
    case WM_DESTROY:
      tracking_leave_ = false;
      core_.destroyed();
      // The host may destroy our window with its own; its thread timers die with it.
      core_.close_timers();
      if (hwnd_) {
        // hwnd_ is cleared here, before WM_NCDESTROY, so the open count drops only once even when
        // close runs later.
        hwnd_ = nullptr;
        --g_open_windows;
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void WindowWin32::on_button(LPARAM lparam, WPARAM wparam, uint32_t double_click) {
  core_.mouse_button(signed_low(lparam), signed_high(lparam), toolkit_bits(wparam, kButtonBits),
                     toolkit_bits(wparam, kModifierBits), double_click);
}

// The wheel message carries the pointer in screen coordinates, the delta in the
// high word (WHEEL_DELTA per notch, smaller steps from fine wheels add up).
void WindowWin32::on_wheel(LPARAM lparam, WPARAM wparam) {
  POINT p{signed_low(lparam), signed_high(lparam)};
  ScreenToClient(hwnd_, &p);
  // Fine steps add up: three deltas of 40 make 120, one notch with nothing left; a delta of -200
  // gives -1 notch and keeps -80.
  wheel_rest_ += static_cast<int16_t>(HIWORD(wparam));
  const int32_t notches = wheel_rest_ / WHEEL_DELTA;
  wheel_rest_ -= notches * WHEEL_DELTA;
  // The modifiers come from the low word of wparam, the key state carried by the wheel message.
  if (notches != 0) core_.mouse_wheel(p.x, p.y, notches, toolkit_bits(LOWORD(wparam), kModifierBits));
}

void WindowWin32::track_leave() {
  if (tracking_leave_ || !hwnd_) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  // Marked only when the system accepted the request, so a failure is retried on the next move.
  tracking_leave_ = TrackMouseEvent(&track) != 0;
}

void WindowWin32::on_paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (!dc) return;
  // paint_dc_ is set only while painting, so fill_face does nothing outside WM_PAINT.
  paint_dc_ = dc;
  buffer_.set_target(dc);
  const Rect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
  RECT client;
  GetClientRect(hwnd_, &client);
  // The core gets the dirty rectangle and the current client size, and the buffer draws onto the
  // paint DC while it is the buffer's target.
  core_.paint(dirty, buffer_, Size{client.right - client.left, client.bottom - client.top});
  buffer_.set_target(nullptr);
  paint_dc_ = nullptr;
  EndPaint(hwnd_, &ps);
}

void WindowWin32::invalidate_area(const Rect& rect) {
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  InvalidateRect(hwnd_, &r, FALSE);
}

bool WindowWin32::take_capture() {
  // Taking it again would tell the holder it lost it.
  if (GetCapture() != hwnd_) SetCapture(hwnd_);
  // Reports whether the window holds the capture after the call.
  return GetCapture() == hwnd_;
}

bool WindowWin32::holds_capture() const { return hwnd_ != nullptr && GetCapture() == hwnd_; }

void WindowWin32::release_capture() {
  // The system then sends WM_CAPTURECHANGED, which tells WindowCore.
  if (holds_capture()) ReleaseCapture();
}

Point WindowWin32::get_cursor() const {
  POINT p{0, 0};
  GetCursorPos(&p);
  // Without a window the screen position is returned unchanged, and set_cursor likewise takes the
  // position as screen coordinates.
  if (hwnd_) ScreenToClient(hwnd_, &p);
  return Point{p.x, p.y};
}

void WindowWin32::set_cursor(Point position) {
  POINT p{position.x, position.y};
  if (hwnd_) ClientToScreen(hwnd_, &p);
  SetCursorPos(p.x, p.y);
}

// timeGetTime wraps about every 49.7 days; the value is passed on as it is.
uint32_t WindowWin32::milliseconds() const { return static_cast<uint32_t>(timeGetTime()); }

bool WindowWin32::start_timer(uint32_t period_ms, uintptr_t& platform_id) {
  if (!hwnd_) return false;
  // Ids start at 1 and are never reused; a failed SetTimer still uses up an id and leaves
  // platform_id untouched.
  const uintptr_t id = g_last_timer_id.fetch_add(1, std::memory_order_relaxed) + 1;
  if (::SetTimer(hwnd_, id, period_ms, nullptr) == 0) return false;
  platform_id = id;
  return true;
}

// False when there is no window or when KillTimer fails.
bool WindowWin32::kill_timer(uintptr_t platform_id) { return hwnd_ != nullptr && KillTimer(hwnd_, platform_id) != 0; }

void WindowWin32::fill_face(const Rect& rect) {
  if (!paint_dc_) return;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  // Fills with the system's button-face colour, and only during a paint.
  FillRect(paint_dc_, &r, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace guikit
