// The editor's parent on a Windows desktop: a top-level window of a class of
// our own, pumped with PeekMessage from the host's loop.
#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "cli/editor_parent.h"

namespace plugcore {
namespace {

// register_class registers this name once, and every parent window is created from it.
constexpr wchar_t kClassName[] = L"BrakmorphHostEditorParent";

// WM_CLOSE is not passed to DefWindowProcW, which would destroy the window; the flag set in the
// window's user data is what close_requested reads instead.
LRESULT CALLBACK parent_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 1);  // closing is the host's business
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_class() {
  // Registration happens once per process, and later parents reuse the class.
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = parent_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  window_class.lpszClassName = kClassName;
  // A failure throws before the flag is set, so a later parent tries registering again.
  if (RegisterClassExW(&window_class) == 0) throw std::runtime_error("cannot register the window class");
  registered = true;
}

// Carries the parent and a running count through the LPARAM of EnumChildWindows.
struct ChildCount {
  HWND parent;
  int count;
};

// Direct children only: EnumChildWindows walks every descendant.
BOOL CALLBACK count_direct_child(HWND child, LPARAM data) {
  ChildCount& found = *reinterpret_cast<ChildCount*>(data);
  if (GetAncestor(child, GA_PARENT) == found.parent) ++found.count;
  return TRUE;
}

class EditorParentWin32 : public EditorParentInterface {
 public:
  // width and height are the client area the editor gets, not the outer frame.
  EditorParentWin32(int width, int height, const std::string& title) {
    register_class();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, width, height};
    // AdjustWindowRect grows the client rectangle by caption and borders, so the outer size passed
    // below leaves exactly width by height inside.
    AdjustWindowRect(&frame, style, FALSE);
    // The title is widened one char per wchar_t, so only ASCII titles arrive unchanged.
    window_ = CreateWindowExW(0, kClassName, std::wstring(title.begin(), title.end()).c_str(), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) throw std::runtime_error("cannot create the parent window");
    width_ = width;
    height_ = height;
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // Pumping here handles the creation and show messages before the caller attaches the editor.
    pump_events();
  }

  ~EditorParentWin32() override {
    DestroyWindow(window_);
    // Pumping after DestroyWindow lets the destruction messages be handled before the object is
    // gone.
    pump_events();
  }

  void* native_handle() override { return window_; }

  // The stored size is what grab copies; the style is read back so the frame is computed as at
  // creation.
  void resize(int width, int height) override {
    width_ = width;
    height_ = height;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  }

  void pump_events() override {
    MSG message;
    // This pump never blocks: it returns as soon as the thread's queue is empty, and the null
    // window filter takes messages for every window of the thread.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // parent_procedure sets this value on WM_CLOSE, and nothing here clears it.
  bool close_requested() const override { return GetWindowLongPtrW(window_, GWLP_USERDATA) != 0; }

  int child_count() override {
    ChildCount found{window_, 0};
    EnumChildWindows(window_, count_direct_child, reinterpret_cast<LPARAM>(&found));
    return found.count;
  }

  PixelImage grab() override {
    HDC window_dc = GetDC(window_);
    HDC memory_dc = CreateCompatibleDC(window_dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    // A negative height makes the DIB top-down, so pixels[y * width + x] is row y from the top.
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    PixelImage image;
    if (bitmap != nullptr) {
      HGDIOBJ previous = SelectObject(memory_dc, bitmap);
      BitBlt(memory_dc, 0, 0, width_, height_, window_dc, 0, 0, SRCCOPY);
      // GdiFlush completes the pending BitBlt before the bits are read through the pointer.
      GdiFlush();
      image.width = width_;
      image.height = height_;
      const uint32_t* source = static_cast<const uint32_t*>(bits);
      image.pixels.assign(source, source + static_cast<size_t>(width_) * height_);
      // The alpha byte is masked off, so pixels compare on colour alone.
      for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFFu;
      // The old bitmap is selected back before DeleteObject, since a bitmap still selected into a
      // DC cannot be deleted.
      SelectObject(memory_dc, previous);
      DeleteObject(bitmap);
    }
    DeleteDC(memory_dc);
    ReleaseDC(window_, window_dc);
    // The DCs are already released when this throws; empty pixels here mean the DIB section could
    // not be made.
    if (image.pixels.empty()) throw std::runtime_error("cannot read the window's pixels");
    return image;
  }

  bool move_pointer_to(int x, int y) override {
    POINT p{x, y};
    // Client coordinates become screen coordinates, and the pointer is placed absolutely.
    return ClientToScreen(window_, &p) && SetCursorPos(p.x, p.y);
  }

  bool move_pointer_by(int dx, int dy) override {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    // A relative move as a real mouse sends it; success means the one event was inserted.
    return SendInput(1, &input, sizeof input) == 1;
  }

  bool press_left(bool down) override {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    return SendInput(1, &input, sizeof input) == 1;
  }

 private:
  HWND window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

// Empty means an editor window can be shown; otherwise the reason in words.
std::string editor_desktop_unavailable() {
  // Under Wine a desktop needs an X display behind it.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // ntdll exporting wine_get_version is taken as running under Wine.
  const bool under_wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  if (under_wine) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return "no X display behind Wine (DISPLAY is not set)";
  }
  return "";
}

std::unique_ptr<EditorParentInterface> create_editor_parent(int width, int height,
                                                            const std::string& title) {
  // Both sides must lie in 1..8192 before any window is made.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    throw std::runtime_error("editor size " + std::to_string(width) + "x" + std::to_string(height) +
                             " out of range");
  }
  const std::string unavailable = editor_desktop_unavailable();
  if (!unavailable.empty()) throw std::runtime_error(unavailable);
  return std::make_unique<EditorParentWin32>(width, height, title);
}

}  // namespace plugcore
