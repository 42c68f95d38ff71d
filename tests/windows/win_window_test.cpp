// The editor window on a real Windows desktop (or Wine with an X server): a
// host-like top-level window holds the toolkit's child window showing the skin
// test scene. Mouse and keyboard input is posted to the windows as the system
// would deliver it; modal loops (pop-up menus, message boxes) are driven from
// thread timers that fire inside them. Screenshots are read back from the
// window's device context and compared with the off-screen rendering of the
// same state, pixel for pixel.
//
//   win_window_test [SCREENSHOT_FOLDER]
//
// Prints PASS/FAIL lines; exits 0 when everything passed, 1 on a failure and
// 77 when no window can be shown at all (no display).
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/system_ui.h"
#include "guikit/headless/offscreen_window.h"
#include "guikit/messages.h"
#include "guikit/win32/menu_win32.h"
#include "guikit/win32/window_win32.h"
#include "guikit/toolkit_recording_node.h"
#include "support/skin_test_scene.h"
#include "win_test_desktop.h"

using guikit::Size;
using guikit::WindowWin32;
using scene_test::SceneLayout;
using scene_test::SkinTestScene;

namespace {

// Running count of failed checks for the whole program; main turns it into the exit status, so
// every check goes through check() to be counted.
int g_failures = 0;

// Prints one PASS or FAIL line and flushes at once, so the lines already printed can be read while
// later steps still run inside modal loops.
void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

// Both the on-screen client area and the off-screen reference use this size, so pixel vectors from
// either side hold width times height entries.
const Size kEditorSize{SceneLayout::kWidth, SceneLayout::kHeight};

// The scene's pixels as the off-screen window paints them for a state.
std::vector<uint32_t> offscreen_reference(double a, double b, double flip, const std::string& text) {
  // A fresh scene for each reference, so the on-screen scene's current state cannot leak into it.
  SkinTestScene scene;
  guikit::OffscreenWindow window(kEditorSize);
  scene.attach(window);
  scene.set_state(a, b, flip, text);
  window.paint_all();
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kEditorSize.height; ++y) {
    // Only the low 24 bits are kept, so the top byte never counts as a difference; rows go top to
    // bottom, the index order count_differences relies on when it compares with a screenshot.
    for (int x = 0; x < kEditorSize.width; ++x) pixels.push_back(window.pixel(x, y) & 0x00FFFFFFu);
  }
  // Detached while the window still exists: at the end of the scope the window, declared second,
  // is destroyed before the scene.
  scene.detach();
  return pixels;
}

// The knob's value after a drag of `steps` moves of `dy` pixels, each followed
// by 20 ms, then the release and the rest of the glide, off screen.
double offscreen_drag(int steps, int dy) {
  SkinTestScene scene;
  guikit::OffscreenWindow window(kEditorSize);
  scene.attach(window);
  // The press lands on the knob's centre, the same point the on-screen drag in main presses.
  window.click_at(SceneLayout::kKnobA.x, SceneLayout::kKnobA.y);
  for (int i = 1; i <= steps; ++i) {
    window.mouse_move(SceneLayout::kKnobA.x, SceneLayout::kKnobA.y + dy * i);
    // The 20 ms steps match the pump(20) between moves on screen. With steps 10 and dy -3, the
    // last move is 30 pixels above the press point.
    window.advance_ms(20);
  }
  window.button_up();
  // 600 ms matches the pump(600) after the on-screen release, so both glides have run the same
  // time.
  window.advance_ms(600);
  const double value = scene.knob_a().get_value();
  scene.detach();
  return value;
}

int count_differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // -1 on a size mismatch, so a screenshot of the wrong size can never read as zero differences.
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The window procedure's reading of buttons, modifiers, double-clicks and
// positions, and a capture another window takes away.
void check_mouse_messages(win_test::Desktop& desktop, WindowWin32& window, HWND child) {
  // The recorder becomes the second root and hears every event; set_roots(nullptr, nullptr) at the
  // end removes it, and main attaches the scene again afterwards.
  guikit_test::MessageRecorder recorder;
  window.set_roots(nullptr, &recorder);
  struct Case {
    UINT message;
    WPARAM keys;
    uint32_t buttons, modifiers, double_click;
  };
  // The key-state words differ on purpose from the message kinds. WM_RBUTTONUP with only
  // MK_MBUTTON must give kButtonMiddle, which holds only if buttons are read from the word, not
  // from the message.
  const Case cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, guikit::kButtonLeft, guikit::kModControl, 0},
      {WM_LBUTTONUP, MK_SHIFT, 0, guikit::kModShift, 0},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, guikit::kButtonLeft, 0, guikit::kDoubleLeft},
      {WM_RBUTTONDBLCLK, MK_RBUTTON | MK_SHIFT | MK_CONTROL, guikit::kButtonRight, 3, guikit::kDoubleRight},
      {WM_MBUTTONDOWN, MK_MBUTTON | MK_LBUTTON, guikit::kButtonMiddle | guikit::kButtonLeft, 0, 0},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, guikit::kButtonMiddle, 0, guikit::kDoubleMiddle},
      {WM_RBUTTONUP, MK_MBUTTON, guikit::kButtonMiddle, 0, 0},
  };
  // Every case carries x = -5. MAKELPARAM stores it as the 16-bit word 65531, so -5 comes back
  // only if the window sign-extends the low word.
  for (const Case& c : cases) PostMessageA(child, c.message, c.keys, MAKELPARAM(-5, 300));
  PostMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(12, -7));
  desktop.pump(50);
  // The number of clicks must equal the number of cases before the fields are compared; the loop
  // stops at the first mismatch.
  bool all = recorder.clicks.size() == sizeof cases / sizeof cases[0];
  for (size_t i = 0; all && i < recorder.clicks.size(); ++i) {
    const guikit::MouseClick& m = recorder.clicks[i];
    all = m.buttons == cases[i].buttons && m.modifiers == cases[i].modifiers &&
          m.double_click == cases[i].double_click && m.position.x == -5 && m.position.y == 300;
  }
  check(all, "mouse buttons, modifiers and double-clicks come from the key-state word; positions are signed");
  check(recorder.moves.size() == 1 && recorder.moves[0].x == 12 && recorder.moves[0].y == -7,
        "a mouse move reaches the control tree with its signed position");

  // The wheel message carries screen coordinates; a fine wheel's half notches add up.
  POINT screen{40, 30};
  // Wheel messages carry screen coordinates, so client point (40, 30) is converted here, and the
  // check expects the window to convert it back to 40, 30.
  ClientToScreen(child, &screen);
  const LPARAM where = MAKELPARAM(screen.x, screen.y);
  // One full notch with Shift. Then two half notches of -60 each (WHEEL_DELTA is 120), which
  // should add up to a single notch of -1. That is why exactly two wheel events are expected. The
  // WORD cast stores the negative delta as an unsigned word.
  PostMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WHEEL_DELTA), where);
  PostMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), where);
  PostMessageA(child, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), where);
  // Leads to the recorder's left count checked below.
  PostMessageA(child, WM_MOUSELEAVE, 0, 0);
  desktop.pump(50);
  const auto& w = recorder.wheels;
  check(w.size() == 2 && w[0].position.x == 40 && w[0].position.y == 30 && w[0].notches == 1 &&
            w[0].modifiers == guikit::kModShift && w[1].notches == -1 && w[1].position.x == 40,
        "wheel notches reach the control tree at the window's own coordinates, half notches added up");
  check(recorder.left == 1, "the pointer leaving the window is reported");

  // A capture request that names the recorder as its handler.
  guikit::MouseCapture capture(1, &recorder);
  check(window.process_message(capture) == 0 && GetCapture() == child, "a capture request takes the system capture");
  // The parent taking the system capture makes the child lose it; the window must clear its
  // handler and tell the recorder.
  SetCapture(GetParent(child));
  desktop.pump(20);
  check(recorder.lost == 1 && window.core().get_capture_handler() == nullptr,
        "another window taking the capture tells the handler it lost it");
  ReleaseCapture();
  // Removes the recorder so later input goes to the scene again.
  window.set_roots(nullptr, nullptr);
}

// --- Pop-up menus: a timer inside the menu's modal loop reads the menu the
// system shows and answers with keys.
struct MenuDriver {
  // Keys the timer posts to the menu; the fields below record what the system showed.
  std::vector<WPARAM> keys;
  bool seen = false;
  std::vector<std::string> texts;
  std::vector<UINT> states;
  // Items of every sub-menu, in one flat list.
  std::vector<std::string> sub_texts;
};
// A global, because a thread timer callback gets no user pointer. It is null outside
// press_menu_button, so a stray tick then does nothing.
MenuDriver* g_menu_driver = nullptr;

// Thread timers fire inside any message loop of the thread, the menu's modal loop included, which
// is how this runs while the menu is open.
void CALLBACK drive_menu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  // Until the pop-up is visible the timer stays alive and tries again on the next tick.
  if (!popup || !IsWindowVisible(popup) || !g_menu_driver) return;
  // Killed on the first successful tick, so the keys are posted only once.
  KillTimer(nullptr, timer);
  MenuDriver& d = *g_menu_driver;
  d.seen = true;
  // MN_GETHMENU asks the pop-up window for its menu handle, so the items can be read back.
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  if (menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[256] = {0};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      d.texts.push_back(text);
      d.states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
      if (HMENU sub = GetSubMenu(menu, i)) {
        for (int j = 0; j < GetMenuItemCount(sub); ++j) {
          // Reuses the 256-byte buffer for the sub-menu items.
          GetMenuStringA(sub, static_cast<UINT>(j), text, sizeof text, MF_BYPOSITION);
          d.sub_texts.push_back(text);
        }
      }
    }
  }
  for (WPARAM key : d.keys) {
    // The key-up lParam sets the previous-state and transition bits, as a real release carries.
    PostMessageA(popup, WM_KEYDOWN, key, 1);
    PostMessageA(popup, WM_KEYUP, key, 0xC0000001);
  }
}

// Presses the scene's menu button; the driver picks with keys.
void press_menu_button(win_test::Desktop& desktop, HWND child, MenuDriver& driver) {
  // Set before the timer starts, so the first tick already finds the driver.
  g_menu_driver = &driver;
  // With no window, SetTimer picks a fresh id, the one drive_menu later kills.
  SetTimer(nullptr, 0, 30, &drive_menu);
  desktop.press(child, SceneLayout::kMenuButton.x + 20, SceneLayout::kMenuButton.y + 7);
  desktop.pump(100);  // the menu runs (and returns) inside this
  desktop.release(child, SceneLayout::kMenuButton.x + 20, SceneLayout::kMenuButton.y + 7);
  desktop.pump(50);
  // Later ticks find no driver and return.
  g_menu_driver = nullptr;
}

void check_menus(win_test::Desktop& desktop, SkinTestScene& scene, HWND child) {
  MenuDriver pick;
  pick.keys = {VK_DOWN, VK_DOWN, VK_RETURN};
  press_menu_button(desktop, child, pick);
  check(pick.seen, "menu: the pop-up menu is shown at the button's press");
  check(scene.get_chosen() == std::vector<std::string>{"Mid"},
        "menu: Down, Down, Return chooses the second item and calls its listener");
  check(scene.get_last_menu_answer() == 0, "menu: the request answers 0");
  // The labelled delimiter reads as three dashes, the label and a blank; the separator reads as an
  // empty string.
  const std::vector<std::string> texts{"Low", "Mid", "High", "--- Modes ", "Locked", "", "More"};
  check(pick.texts == texts, "menu: items, labelled delimiter (three dashes, the label, a blank), separator, sub-menu");
  const UINT want_states[] = {0, 0, MF_CHECKED, MF_GRAYED, MF_GRAYED, MF_SEPARATOR, MF_POPUP};
  bool states = pick.states.size() == texts.size();
  for (size_t i = 0; states && i < texts.size(); ++i) {
    // An item expected to have no flag is checked to be neither checked nor greyed. Any other item
    // is tested only for its own flag: "High" is masked with MF_CHECKED alone.
    const UINT mask = want_states[i] != 0 ? want_states[i] : MF_CHECKED | MF_GRAYED;
    states = (pick.states[i] & mask) == want_states[i];
  }
  check(states, "menu: the checked item ticked, the labelled delimiter and Locked greyed, a separator, a sub-menu");
  check(pick.sub_texts == std::vector<std::string>{"Alpha", "Beta"}, "menu: the sub-menu holds its items in order");

  // The helper window must be gone both as a top-level window and as a child of the editor.
  check(!FindWindowA("VelmoraAudioPluginMenu", nullptr) && !IsWindow(FindWindowExA(child, nullptr, "VelmoraAudioPluginMenu", nullptr)),
        "menu: the helper window is gone after the menu");

  // Escape chooses nothing; Up wraps to "More", Right opens it on "Alpha", Down to "Beta".
  const struct {
    std::vector<WPARAM> keys;
    std::vector<std::string> chosen;
  } more[] = {{{VK_DOWN, VK_ESCAPE}, {"Mid"}}, {{VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {"Mid", "Beta"}}};
  for (const auto& c : more) {
    MenuDriver driver;
    driver.keys = c.keys;
    press_menu_button(desktop, child, driver);
    check(driver.seen && scene.get_chosen() == c.chosen, "menu: after " + std::to_string(c.keys.size()) +
                                                             " keys the listeners heard " + c.chosen.back());
  }
}

// --- Message boxes and file dialogs: a timer finds the dialog and presses a button.
struct DialogDriver {
  std::string title;
  int button = 0;           // the control id to press
  // Empty means nothing is typed.
  std::string file_name = std::string();  // typed into the file name field before pressing, if any
  bool seen = false;
  // Filled by the timer with the id of the button drawn as the default.
  int default_id = 0;
  // What the name field held when the dialog appeared.
  std::string initial_name = std::string();
};
// A global for the same reason as g_menu_driver; arm_dialog replaces it for each dialog.
DialogDriver* g_dialog_driver = nullptr;

BOOL CALLBACK set_file_field(HWND control, LPARAM text) {
  // The file name field of either dialog layout.
  const int id = GetDlgCtrlID(control);
  if (id == 0x47C || id == 0x480) SetWindowTextA(control, reinterpret_cast<const char*>(text));
  // TRUE keeps the enumeration going, so every matching field in either layout gets the text.
  return TRUE;
}

void CALLBACK drive_dialog(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!g_dialog_driver) return;
  DialogDriver& d = *g_dialog_driver;
  // Matched by dialog class and exact caption, so other dialogs are ignored.
  HWND dialog = FindWindowA("#32770", d.title.c_str());
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  d.seen = true;
  // The default button is the one drawn as the default push button.
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
    HWND button = GetDlgItem(dialog, id);
    if (button && (GetWindowLongA(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) d.default_id = id;
  }
  char field[256] = {0};
  // Only this one field id is read for the starting name.
  if (HWND name = GetDlgItem(dialog, 0x47C)) GetWindowTextA(name, field, sizeof field);
  d.initial_name = field;
  // The name is typed before the button is posted, so OK accepts the typed name.
  if (!d.file_name.empty()) EnumChildWindows(dialog, &set_file_field, reinterpret_cast<LPARAM>(d.file_name.c_str()));
  // A posted BN_CLICKED command acts as a press of that button and ends the modal loop.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(d.button, BN_CLICKED), 0);
}

void arm_dialog(DialogDriver& driver) {
  g_dialog_driver = &driver;
  // A 50 ms thread timer, which fires inside the dialog's modal loop; the driver must outlive the
  // call that shows the dialog.
  SetTimer(nullptr, 0, 50, &drive_dialog);
}

void check_system_ui(const std::string& folder) {
  sys::SystemUiInterface& ui = sys::platform_system_ui();
  DialogDriver yes_no{"Brakmorph window test: Yes/No", IDNO};
  arm_dialog(yes_no);
  // Per the checks below, 2 asks for Yes/No and 1 makes the second button the default; the answer
  // is the index of the pressed button, so No gives 1.
  const int32_t no = ui.show_message_box(yes_no.title, "Second button, second by default?", 2, 1);
  check(yes_no.seen && no == 1, "message box: No of Yes/No answers 1");
  check(yes_no.default_id == IDNO, "message box: default button 1 is the second button (No)");

  DialogDriver ok_cancel{"Brakmorph window test: OK/Cancel", IDOK};
  arm_dialog(ok_cancel);
  // One button set with default 0, so OK is both the default and answer 0.
  const int32_t ok = ui.show_message_box(ok_cancel.title, "First button?", 1, 0);
  check(ok_cancel.seen && ok == 0 && ok_cancel.default_id == IDOK, "message box: OK answers 0, OK is the default");

  sys::FileDialogRequest open;
  open.title = "Brakmorph window test: open";
  // Each filter is a label and a comma-separated list of patterns.
  open.filters = {{"Preset bank (*.pbk)", "*.pbk,*.fxb"}, {"All files", "*.*"}};
  DialogDriver cancel{open.title, IDCANCEL};
  arm_dialog(cancel);
  const sys::FileDialogResult cancelled = ui.run_file_dialog(open);
  check(cancel.seen && cancelled.status == 1, "file dialog: Cancel answers 1 (no dialog error)");

  sys::FileDialogRequest save;
  save.save = true;
  save.title = "Brakmorph window test: save";
  save.directory = folder;
  save.file_name = "old.pbk";
  save.filters = {{"All files", "*.*"}, {"Preset bank (*.pbk)", "*.pbk"}};
  // Selects the second filter, "Preset bank".
  save.filter_index = 1;
  // The typed name is a full path into the screenshot folder.
  DialogDriver typed{save.title, IDOK, folder + "\\typed_bank"};
  arm_dialog(typed);
  const sys::FileDialogResult saved = ui.run_file_dialog(save);
  g_dialog_driver = nullptr;
  const std::string tail = "typed_bank";
  // The size guard comes first because std::string::compare throws out_of_range when the start
  // position passes the end of a shorter path.
  check(typed.seen && saved.status == 0 && saved.path.size() >= tail.size() &&
            saved.path.compare(saved.path.size() - tail.size(), tail.size(), tail) == 0,
        "file dialog: a typed name comes back as the chosen path (" + saved.path + ")");
  check(saved.filter_index == 1, "file dialog: the selected filter comes back from 0");
  check(typed.initial_name == "old.pbk", "file dialog: the name field starts with the current file name (" +
                                             typed.initial_name + ")");
}

}  // namespace

int main(int argc, char** argv) {
  win_test::Desktop desktop;
  // 77 is the skip status this program reports when nothing can be shown.
  if (!desktop.start()) {
    std::printf("SKIP: no window can be shown here (no display)\n");
    return 77;
  }
  const std::string folder = argc > 1 ? argv[1] : win_test::default_screenshot_folder();
  // The result is ignored, so a folder that already exists is fine.
  CreateDirectoryA(folder.c_str(), nullptr);

  HWND host = desktop.make_host("Brakmorph window test host", 0, 0);
  check(host != nullptr, "a host-like top-level window");
  // Nothing else can run without a parent window.
  if (!host) return 1;

  auto scene = std::make_unique<SkinTestScene>();
  // The 100x100 given here is not the final size: the check below expects the scene's size once
  // the scene is attached.
  auto window = std::make_unique<WindowWin32>(Size{100, 100});
  scene->attach(*window);
  check(window->open(host) == 0, "open answers 0");
  HWND child = window->get_handle();
  check(child != nullptr && GetParent(child) == host, "the editor is a child window of the host's window");
  check(window->open(host) == 0 && window->get_handle() == child && WindowWin32::get_open_count() == 1,
        "opening twice answers 0 and creates nothing");
  char text[256] = {0};
  GetClassNameA(child, text, sizeof text);
  const std::string class_name = text;
  // An 18-character prefix and 8 hex digits make the 26 characters.
  check(class_name == WindowWin32::window_class_name() && class_name.size() == 26 &&
            class_name.compare(0, 18, "VelmoraAudioPlugin") == 0 &&
            class_name.find_first_not_of("0123456789ABCDEF", 18) == std::string::npos,
        "window class VelmoraAudioPlugin + 8 hex digits (" + class_name + ")");
  GetWindowTextA(child, text, sizeof text);
  check(std::string(text) == "Velmora Audio Plug-in", "window title");
  RECT client;
  GetClientRect(child, &client);
  check(client.right == kEditorSize.width && client.bottom == kEditorSize.height, "the window takes the editor size");

  // It paints: the screen shows what the off-screen window paints.
  desktop.pump(150);
  const std::vector<uint32_t> first_reference = offscreen_reference(0, 0, 0, "Brakmorph");
  const std::vector<uint32_t> first_shot = desktop.screenshot(child, kEditorSize);
  check(count_differences(first_shot, first_reference) == 0, "it paints: the first screen equals the off-screen rendering");

  // A click on the flip-flop.
  desktop.click(child, SceneLayout::kFlipFlop.x + 8, SceneLayout::kFlipFlop.y + 8);
  // The flip-flop stays on for the rest of main; the click after reopening expects it to turn back
  // off.
  check(scene->flip_flop().get_value() == 1.0, "a click on the flip-flop switches it on");

  check_mouse_messages(desktop, *window, child);
  // check_mouse_messages cleared the roots, so the scene is attached again before the drag.
  scene->attach(*window);

  // A drag upwards on the first knob, in relative mode, ends where the off-screen window's does.
  {
    // The same numbers offscreen_drag is given below, so both sides replay one drag.
    const int steps = 10, dy = -3;
    desktop.set_cursor(child, SceneLayout::kKnobA.x, SceneLayout::kKnobA.y);
    desktop.press(child, SceneLayout::kKnobA.x, SceneLayout::kKnobA.y);
    for (int i = 1; i <= steps; ++i) {
      desktop.move(child, SceneLayout::kKnobA.x, SceneLayout::kKnobA.y + dy * i, true);
      desktop.pump(20);
    }
    check(window->core().get_capture_mode() == 2 && GetCapture() == child, "the knob holds the capture in relative mode");
    desktop.release(child, SceneLayout::kKnobA.x, SceneLayout::kKnobA.y + dy * steps);
    desktop.pump(600);
    const double expected = offscreen_drag(steps, dy), value = scene->knob_a().get_value();
    // Exact agreement within 1e-9; expected > 0.1 also proves the drag moved the knob at all.
    check(std::fabs(value - expected) < 1e-9 && expected > 0.1 && scene->knob_b().get_value() == 0.0,
          "only the dragged knob moves, to the off-screen window's value (" + std::to_string(value) + " vs " +
              std::to_string(expected) + ")");
    check(GetCapture() != child && window->core().get_capture_handler() == nullptr, "the release gives the capture back");
  }

  // The line editor: an EDIT field over the text box with its text; typing
  // replaces the selection; Return or the focus leaving apply it, Escape drops it;
  // a text is cut to 1023 characters.
  {
    // 5 pixels inside the text box's top-left corner.
    const int x = SceneLayout::kTextBox.left + 5, y = SceneLayout::kTextBox.top + 5;
    desktop.click(child, x, y);
    HWND edit = window->line_editor().get_edit_window();
    GetClassNameA(edit, text, sizeof text);
    // One buffer holds two strings: the class name in the first 128 bytes, the edit text in the
    // second 128.
    GetWindowTextA(edit, text + 128, 128);
    RECT er;
    GetWindowRect(edit, &er);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    check(window->line_editor().is_active() && lstrcmpiA(text, "Edit") == 0 &&
              std::string(text + 128) == "Brakmorph" && er.left == origin.x + SceneLayout::kTextBox.left &&
              er.top == origin.y + SceneLayout::kTextBox.top && er.right - er.left == SceneLayout::kTextBox.width(),
          "a click on the text box opens an EDIT field with its text over it");
    // Closes the field the first click opened without changing the text.
    desktop.key_char(edit, VK_ESCAPE);
    const struct {
      std::string typed;
      WPARAM key;  // 0: the focus leaves
      std::string kept;
    } cases[] = {{"Edited", VK_RETURN, "Edited"}, {"Dropped", VK_ESCAPE, "Edited"}, {"Focus", 0, "Focus"},
                 {std::string(1500, 'w'), VK_RETURN, std::string(1023, 'w')}};
    for (const auto& c : cases) {
      desktop.click(child, x, y);
      // Fetched again each time: a click opens a new EDIT window, and the check below requires the
      // old one to be destroyed.
      edit = window->line_editor().get_edit_window();
      if (c.typed.size() > 1023) SetWindowTextA(edit, c.typed.c_str());
      else desktop.type(edit, c.typed);
      if (c.key != 0) {
        desktop.key_char(edit, c.key);
      } else {
        // Moving the focus to the child takes it from the EDIT field, which applies "Focus".
        SetFocus(child);
        desktop.pump(50);
      }
      check(!window->line_editor().is_active() && !IsWindow(edit) && scene->text_box().get_text() == c.kept,
            "the line editor ends and keeps \"" + c.kept.substr(0, 20) + "\" after \"" + c.typed.substr(0, 20) + "\"");
    }
    // Puts the text box back to its starting text.
    scene->text_box().set_text("Brakmorph");
  }

  check_menus(desktop, *scene, child);

  // The same state on both windows paints the same pixels.
  const std::string shot = folder + "\\window_" + win_test::build_name() + ".bmp";
  {
    scene->set_state(0.3, 0.8, 1.0, "Same");
    // Gives the live window time to repaint the new state before the screenshot.
    desktop.pump(100);
    const std::vector<uint32_t> reference = offscreen_reference(0.3, 0.8, 1.0, "Same");
    const std::vector<uint32_t> pixels = desktop.screenshot(child, kEditorSize);
    const int differing = count_differences(pixels, reference);
    check(differing == 0, "screenshot equals the off-screen rendering (" + std::to_string(differing) + " pixels differ)");
    check(win_test::write_bmp(shot, pixels, kEditorSize), "screenshot written to " + shot);
    // The reference is written only on a mismatch, beside the screenshot, for comparison by eye.
    if (differing != 0) {
      win_test::write_bmp(folder + "\\window_" + win_test::build_name() + "_reference.bmp", reference, kEditorSize);
    }
  }

  // Close and reopen.
  window->close();
  check(window->get_handle() == nullptr && !IsWindow(child) && WindowWin32::get_open_count() == 0,
        "close destroys the window");
  check(window->core().get_timer_count() == 0, "close stops the window's timers");
  // The class outlives close() while this WindowWin32 object still exists.
  check(WindowWin32::is_class_registered(), "the class stays while the window object exists");
  check(window->open(host) == 0 && window->get_handle() != nullptr, "the window opens again");
  child = window->get_handle();
  desktop.pump(150);
  desktop.click(child, SceneLayout::kFlipFlop.x + 8, SceneLayout::kFlipFlop.y + 8);
  // The flip-flop was on, so a click that arrives turns it to 0.0.
  check(scene->flip_flop().get_value() == 0.0, "the reopened window takes clicks");

  // A second editor in a second host window, open at the same time.
  {
    // A second host placed lower on the screen, beside the first.
    HWND host2 = desktop.make_host("Brakmorph window test host 2", 40, 340);
    SkinTestScene scene2;
    auto window2 = std::make_unique<WindowWin32>(Size{100, 100});
    scene2.attach(*window2);
    check(window2->open(host2) == 0 && WindowWin32::get_open_count() == 2, "two editor windows open at once");
    GetClassNameA(window2->get_handle(), text, sizeof text);
    check(std::string(text) == class_name, "both share one window class");
    desktop.click(window2->get_handle(), SceneLayout::kFlipFlop.x + 8, SceneLayout::kFlipFlop.y + 8);
    // The first scene's flip-flop must stay at 0.0, so the click reached only the second window.
    check(scene2.flip_flop().get_value() == 1.0 && scene->flip_flop().get_value() == 0.0,
          "a click reaches only the window it was given to");
    window2->close();
    scene2.detach();
    // Close, detach, then destroy: the same order main uses for the first window.
    window2.reset();
    // The first editor is still open, so the shared class must stay registered.
    check(WindowWin32::is_class_registered() && WindowWin32::get_open_count() == 1,
          "closing one keeps the class for the other");
    DestroyWindow(host2);
  }

  // The host destroys its window with ours in it.
  DestroyWindow(host);
  check(window->get_handle() == nullptr && WindowWin32::get_open_count() == 0,
        "the host's destruction of the parent closes the editor window");
  scene->detach();
  // The last WindowWin32 object goes here, which is when the class is expected to be unregistered.
  window.reset();
  scene.reset();
  WNDCLASSA info;
  // The system is asked as well, so the class is really gone and not only marked as gone.
  check(!WindowWin32::is_class_registered() &&
            !GetClassInfoA(GetModuleHandleA(nullptr), class_name.c_str(), &info),
        "the class is unregistered when the last window object goes");

  // The system dialogs run last, after every editor window is gone.
  check_system_ui(folder);

  // The closing line gives the count of failed checks; the exit status is 0 only when none failed.
  std::printf("%s: %d check(s) failed\n", g_failures == 0 ? "PASS" : "FAIL", g_failures);
  return g_failures == 0 ? 0 : 1;
}
