// The dialogs drawn by the plug-in itself when the desktop has no dialog program:
// asked for through the desktop services with the programs switched off, while a
// second thread plays the user on a connection of its own (the dialogs run their
// own modal loop) and always leaves them closed, with Escape as a last resort.
#include "x11_test_support.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/linux/dialog_window_x11.h"
#include "config/linux/fallback_dialogs_x11.h"
#include "config/system_ui.h"
#include "config/temp_dir.h"

using x11_test::ModalUser;
using x11_test::User;

namespace {

using Act = ModalUser::Act;

// Runs a dialog while the user acts in it; the answer, and whether the user
// found it and left it closed.
template <class Show>
auto run_dialog(const std::string& title, Act act, Show show) {
  ModalUser user(std::move(act), title, true);
  auto answer = show();
  user.join();
  EXPECT_TRUE(user.found) << title;
  EXPECT_FALSE(user.escaped) << title << ": the act did not close it";
  return answer;
}

sys::FileDialogResult file_dialog(const sys::FileDialogRequest& request, const std::string& title, Act act) {
  return run_dialog(title, std::move(act), [&] { return sys::use_system_ui().run_file_dialog(request); });
}

Act tap(KeySym key) {
  return [key](Display*, User& u, Window) { u.tap(key); };
}

guikit::Size window_size(Display* d, Window w) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  return guikit::Size{a.width, a.height};
}

void click_button(Display* d, User& u, Window w, int count, int index) {
  const guikit::Rect r = sys::message_box_button_rect(window_size(d, w), count, index);
  u.click(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The colour on the left edge of a button, where the frame is drawn.
uint32_t button_edge(Display* d, Window w, int count, int index) {
  const guikit::Size s = window_size(d, w);
  const std::vector<uint32_t> px = x11_test::grab_pixels(d, w, s.width, s.height);
  const guikit::Rect r = sys::message_box_button_rect(s, count, index);
  return px.empty() ? 0 : px[static_cast<size_t>((r.top + r.bottom) / 2) * s.width + r.left];
}

// Grabs the dialog once its pixels pass the check (or after 2 s), keeps it as a
// PNG and answers its pixels. The window's own background is white until the
// first paint.
std::vector<uint32_t> screenshot(Display* d, Window w, const std::string& name,
                                 const std::function<bool(const std::vector<uint32_t>&)>& ready = nullptr) {
  const guikit::Size s = window_size(d, w);
  std::vector<uint32_t> px;
  for (int i = 0; i < 200; ++i) {
    px = x11_test::grab_pixels(d, w, s.width, s.height);
    if (!px.empty() && px[0] != 0xFFFFFFu && (!ready || ready(px))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  x11_test::keep_screenshot(name, px, s.width, s.height);
  return px;
}

// Pixels clearly red: the note under the path field.
int reddish(const std::vector<uint32_t>& px) {
  int n = 0;
  for (uint32_t p : px) n += ((p >> 16) & 0xFF) > 140 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
  return n;
}

class X11FallbackDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_test::display_available()) GTEST_SKIP() << "DISPLAY is not set";
    XInitThreads();
    XSetErrorHandler(x11_test::ignore_x_errors);
  }
  ScopedEnv no_tools_{"BRAKMORPH_NO_DESKTOP_TOOLS", "1"};
};

}  // namespace

TEST(X11FallbackText, WrappingKeepsLineFeedsAndWordsWithinTheWidth) {
  auto width = [](const std::string& s) { return 7 * static_cast<int>(s.size()); };
  const std::string text =
      "Cannot read the bank file.\n\nCode -1002\nAVeryLongWordWithoutAnyBlankThatCannotFitOnOneLine ends it";
  const int max_width = 7 * 12;
  const std::vector<std::string> lines = sys::wrap_text(text, max_width, width);

  std::vector<std::string> expected_words;
  std::string rejoined;
  for (const std::string& line : lines) {
    EXPECT_LE(width(line), max_width) << line;
    EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' ')) << "'" << line << "'";
    rejoined += line + "|";
  }
  // Each paragraph on its own lines, the empty one kept; long words cut to whole lines.
  EXPECT_EQ(
      "Cannot read|the bank|file.||Code -1002|AVeryLongWor|dWithoutAnyB|lankThatCann|otFitOnOneLi|ne ends it|",
      rejoined);
  EXPECT_EQ(std::vector<std::string>{""}, sys::wrap_text("", max_width, width));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), sys::wrap_text("a\r\nb", max_width, width));
}

// Return takes the default button; Escape or the window manager's close the
// second or the only one; a click the button under the pointer, and nothing
// beside the buttons.
TEST_F(X11FallbackDialog, MessageBoxAnswersByKeyClickOrClose) {
  Act close = [](Display* d, User&, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
  };
  auto click = [](int index) {
    return [index](Display* d, User& u, Window w) {
      u.click(w, 20, 10);  // beside the buttons: nothing
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      click_button(d, u, w, 2, index);
    };
  };
  const struct {
    int32_t buttons, default_button;
    Act act;
    int32_t answer;
  } cases[] = {{1, 0, tap(XK_Return), 0}, {1, 1, tap(XK_Return), 1}, {2, 0, tap(XK_Return), 0},
               {2, 1, tap(XK_Return), 1}, {0, 0, tap(XK_Return), 0}, {1, 0, tap(XK_Escape), 1},
               {2, 0, tap(XK_Escape), 1}, {0, 0, tap(XK_Escape), 0}, {2, 0, close, 1},
               {1, 0, click(1), 1},        {2, 1, click(0), 0},        {2, 0, click(1), 1}};
  for (const auto& c : cases) {
    const std::string title = c.buttons == 0 ? "Error" : "Question";
    EXPECT_EQ(c.answer, run_dialog(title, c.act, [&] {
                return sys::use_system_ui().show_message_box(title, "Bad bank\n\nCode -1002", c.buttons,
                                                             c.default_button);
              })) << "case " << (&c - cases);
  }
}

TEST_F(X11FallbackDialog, MessageBoxTabMovesTheDefaultAndItsMark) {
  uint32_t before[2] = {0, 0}, after[2] = {0, 0};
  guikit::Size size;
  const std::string text =
      "The bank file could not be read: it is shorter than its header says, so none of its programs were "
      "loaded.\n\nCode -1004";
  const int32_t answer = run_dialog("Error", [&](Display* d, User& u, Window w) {
    size = window_size(d, w);
    screenshot(d, w, "x11_fallback_message_box.png");
    before[0] = button_edge(d, w, 2, 0);
    before[1] = button_edge(d, w, 2, 1);
    u.tap(XK_Tab);
    for (int i = 0; i < 100 && button_edge(d, w, 2, 0) == before[0]; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after[0] = button_edge(d, w, 2, 0);
    after[1] = button_edge(d, w, 2, 1);
    u.tap(XK_Return);
  }, [&] { return sys::use_system_ui().show_message_box("Error", text, 2, 0); });
  EXPECT_EQ(1, answer) << "Return took the default that Tab moved to No";
  EXPECT_NE(before[0], before[1]) << "the default button looks different";
  EXPECT_EQ(before[0], after[1]);
  EXPECT_EQ(before[1], after[0]);
  // Wrapped into several lines: narrower than the text in one line, taller than
  // a box of two lines (margins 16, button row 24 + 12, lines of the 12-row font).
  EXPECT_LT(size.width, 450);
  EXPECT_GT(size.height, 16 + 2 * 12 + 16 + 24 + 12);
}

// The save dialog proposes its folder and file name, selected: Return takes it,
// Right then typing appends, BackSpace and a bare name take the name in the
// folder, BackSpace alone and Return cancel. The filter chosen comes back.
TEST_F(X11FallbackDialog, SaveDialogProposesTheFolderAndFileName) {
  TempDir folder;
  sys::FileDialogRequest request;
  request.save = true;
  request.directory = folder.path() + "/";
  request.file_name = "default bank.pbk";
  request.filters = {{"All files", "*.*"}, {"Preset bank (*.pbk)", "*.pbk"}};
  request.filter_index = 1;
  auto keys = [](std::vector<KeySym> list, std::string typed) {
    return [list, typed](Display*, User& u, Window) {
      for (KeySym k : list) u.tap(k);
      u.type(typed);
      u.tap(XK_Return);
    };
  };
  const struct {
    Act act;
    int32_t status;
    std::string path;
  } cases[] = {
      {[](Display* d, User& u, Window w) {
         screenshot(d, w, "x11_fallback_save_dialog.png");
         u.tap(XK_Return);
       },
       0, folder.file("default bank.pbk")},
      {keys({XK_Right, XK_Left, XK_Left, XK_Left, XK_Left}, "2"), 0, folder.file("default bank2.pbk")},
      {keys({XK_BackSpace}, "other.pbk"), 0, folder.file("other.pbk")},
      {keys({XK_BackSpace}, ""), 1, ""},
  };
  for (const auto& c : cases) {
    const sys::FileDialogResult r = file_dialog(request, "Save file", c.act);  // untitled: "Save file"
    EXPECT_EQ(c.status, r.status) << c.path;
    if (c.status == 0) EXPECT_EQ(c.path, r.path);
    if (c.status == 0) EXPECT_EQ(1, r.filter_index);
  }
  // Into a folder that does not exist nothing is saved; the proposal stays
  // selected, so the corrected path replaces it.
  request.directory = folder.file("gone");
  std::atomic<bool> stayed{false};
  const sys::FileDialogResult corrected = file_dialog(request, "Save file", [&](Display* d, User& u, Window w) {
    u.tap(XK_Return);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    stayed = x11_test::find_named_window(d, "Save file") == w;
    u.type(folder.file("here.pbk"));
    u.tap(XK_Return);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(0, corrected.status);
  EXPECT_EQ(folder.file("here.pbk"), corrected.path);
}

TEST_F(X11FallbackDialog, OpenDialogRefusesAMissingFileThenTakesAnExistingOne) {
  TempDir folder;
  std::ofstream(folder.file("bank.pbk")) << "x";
  sys::FileDialogRequest request;
  request.directory = folder.path();
  request.file_name = "bankX.pbk";
  request.filters = {{"Preset bank (*.pbk)", "*.pbk"}};
  std::atomic<bool> stayed{false};
  int red_before = -1, red_after = -1;
  const sys::FileDialogResult c = file_dialog(request, "Open file", [&](Display* d, User& u, Window w) {
    red_before = reddish(screenshot(d, w, "x11_fallback_open_dialog.png"));
    u.tap(XK_Return);  // bankX.pbk does not exist
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    stayed = x11_test::find_named_window(d, "Open file") == w;
    red_after = reddish(screenshot(d, w, "x11_fallback_open_dialog_refused.png",
                                   [](const std::vector<uint32_t>& px) { return reddish(px) > 20; }));
    u.tap(XK_End);
    for (int i = 0; i < 4; ++i) u.tap(XK_Left);  // before ".pbk"
    u.tap(XK_BackSpace);                          // the X
    u.tap(XK_Return);
  });
  EXPECT_TRUE(stayed) << "a missing file keeps the dialog open";
  EXPECT_EQ(0, red_before);
  EXPECT_GT(red_after, 20) << "the note is shown";
  EXPECT_EQ(0, c.status);
  EXPECT_EQ(folder.file("bank.pbk"), c.path);
}
