// The editor window on a real X server (a virtual one under CTest): a child of a
// host-like window showing the skin test scene, driven by XTest as a user would,
// with its events and timers pumped from idle; its line editor and pop-up menu.
#include "x11_test_support.h"

#include <array>
#include <vector>

#include "guikit/linux/menu_x11.h"
#include "guikit/messages.h"
#include "support/skin_test_scene.h"
#include "toolkit_recording_node.h"

using guikit::MenuX11;
using guikit::Size;
using guikit::WindowX11;
using scene_test::SceneLayout;
using scene_test::SkinTestScene;
using x11_test::HostWindow;
using x11_test::ModalUser;
using x11_test::pump;
using x11_test::pump_until;
using x11_test::User;

namespace {

const Size kEditor{SceneLayout::kWidth, SceneLayout::kHeight};

struct OpenScene {
  explicit OpenScene(const HostWindow& host) : window(Size{100, 100}), user(host.display()) {
    scene.attach(window);
    opened = window.open(host.handle());
    if (opened == 0) pump(window, 30);
  }
  ~OpenScene() { scene.detach(); }
  Window x() const { return window.get_x_window(); }
  void click_text_box() {
    user.click(x(), SceneLayout::kTextBox.left + 10, SceneLayout::kTextBox.top + 5);
    ASSERT_TRUE(pump_until(window, [&] { return window.line_editor().is_active(); }));
  }
  void close_line_editor(KeySym key) {
    user.tap(key);
    ASSERT_TRUE(pump_until(window, [&] { return !window.line_editor().is_active(); }));
  }
  // Presses the menu button and runs the window until the menu has come and gone.
  void open_menu() {
    const int before = scene.get_menu_requests();
    user.click(x(), SceneLayout::kMenuButton.x + 20, SceneLayout::kMenuButton.y + 7);
    ASSERT_TRUE(pump_until(window, [&] { return scene.get_menu_requests() > before; }, 4000));
  }
  SkinTestScene scene;
  WindowX11 window;
  User user;
  int32_t opened = -1;
};

using RecordingRoot = guikit_test::MessageRecorder;

Window parent_of(Display* d, Window w) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  XQueryTree(d, w, &root, &parent, &children, &n);
  if (children) XFree(children);
  return parent;
}

int row_middle(const guikit::MenuList& list, const std::string& text) {
  for (const MenuX11::Row& r : MenuX11::layout(list)) {
    if (r.entry.text == text) return r.top + r.height / 2;
  }
  return -1;
}

}  // namespace

// An editor-sized window whose control root records what reaches it.
class X11RecordedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    X11_REQUIRE_DISPLAY();
    ASSERT_TRUE(host.ok());
    window.set_roots(nullptr, &root);
    ASSERT_EQ(0, window.open(host.handle()));
  }
  HostWindow host;
  RecordingRoot root;
  WindowX11 window{kEditor};
};

TEST(X11Window, OpensOnceAsAChildOfTheHostWindowAtTheChosenSize) {
  X11_REQUIRE_DISPLAY();
  HostWindow host;
  ASSERT_TRUE(host.ok());
  SkinTestScene scene;
  WindowX11 window(Size{100, 100});
  scene.attach(window);
  window.set_window_size(Size{650, 300});  // larger than the editor: the rest is face colour
  ASSERT_EQ(0, window.open(host.handle()));
  const Window first = window.get_x_window();
  EXPECT_EQ(0, window.open(host.handle())) << "opening twice answers 0";
  EXPECT_EQ(first, window.get_x_window()) << "and makes nothing new";
  EXPECT_EQ(host.window(), parent_of(host.display(), first));
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(host.display(), first, &a));
  EXPECT_EQ((std::array<int, 3>{650, 300, IsViewable}), (std::array<int, 3>{a.width, a.height, a.map_state}));
  pump(window, 50);
  std::vector<uint32_t> px = x11_test::grab_pixels(host.display(), first, 650, 300);
  ASSERT_EQ(650u * 300u, px.size());
  EXPECT_EQ(WindowX11::kFaceColour, px[10 * 650 + 630]) << "right of the editor";
  EXPECT_EQ(WindowX11::kFaceColour, px[290 * 650 + 10]) << "below the editor";
  window.close();
  EXPECT_FALSE(window.is_open());
  // Allowed to resize, it takes the editor's size.
  window.set_can_resize(true);
  ASSERT_EQ(0, window.open(host.handle()));
  ASSERT_TRUE(XGetWindowAttributes(host.display(), window.get_x_window(), &a));
  EXPECT_EQ((std::array<int, 2>{kEditor.width, kEditor.height}), (std::array<int, 2>{a.width, a.height}));
  scene.detach();
  WindowX11 orphan(kEditor);
  EXPECT_EQ(-1, orphan.open(reinterpret_cast<void*>(uintptr_t{0x7FFFFFF0}))) << "a bad parent";
  EXPECT_EQ(-1, orphan.open(nullptr));
  EXPECT_FALSE(orphan.is_open());
}

TEST_F(X11RecordedWindow, ButtonsModifiersAndDoubleClicksAreReportedAsTheToolkitCountsThem) {
  pump(window, 20);
  User user(host.display());
  const Window w = window.get_x_window();
  user.move(w, 40, 30);
  ASSERT_TRUE(pump_until(window, [&] { return !root.moves.empty(); }));
  EXPECT_EQ(std::make_pair(40, 30), std::make_pair(root.moves.back().x, root.moves.back().y));

  user.button(Button3, true);
  user.button(Button3, false);
  user.key(XK_Control_L, true);
  user.button(Button1, true);
  user.button(Button2, true);  // middle while left is held
  user.button(Button2, false);
  user.button(Button1, false);
  user.key(XK_Control_L, false);
  user.key(XK_Shift_L, true);
  user.move(w, 200, 100);
  user.click(w, 200, 100);
  user.key(XK_Shift_L, false);
  ASSERT_TRUE(pump_until(window, [&] { return root.clicks.size() >= 8; }));
  const uint32_t want[8][2] = {{2, 0}, {0, 0}, {1, 1}, {5, 1}, {1, 1}, {0, 1}, {1, 2}, {0, 2}};  // buttons, modifiers
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(want[i][0], root.clicks[i].buttons) << "click " << i;
    EXPECT_EQ(want[i][1], root.clicks[i].modifiers) << "click " << i;
    EXPECT_EQ(0u, root.clicks[i].double_click) << "click " << i;
  }
  EXPECT_EQ(std::make_pair(200, 100), std::make_pair(root.clicks[7].position.x, root.clicks[7].position.y));

  // Far in time from the last press: a plain press; then a quick second one is a double-click.
  std::this_thread::sleep_for(std::chrono::milliseconds(WindowX11::kDoubleClickMs + 50));
  root.clicks.clear();
  const struct {
    int x, y;
    unsigned int button;
    uint32_t double_click;
  } presses[] = {{300, 100, Button1, 0}, {302, 101, Button1, 1}, {302, 101, Button1, 0},  // a third starts over
                 {100, 100, Button3, 0}, {100, 100, Button3, 2}, {150, 100, Button2, 0},
                 {150, 100, Button2, 4}, {150, 100, Button1, 0}, {150, 140, Button1, 0}};  // too far away
  for (const auto& p : presses) user.click(w, p.x, p.y, p.button);
  ASSERT_TRUE(pump_until(window, [&] { return root.clicks.size() >= 18; }));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(presses[i].double_click, root.clicks[2 * i].double_click) << "press " << i;
  // Out of the editor window into the host's: the pointer left.
  user.move(host.window(), kEditor.width + 40, 20);
  ASSERT_TRUE(pump_until(window, [&] { return root.left == 1; }));
}

TEST_F(X11RecordedWindow, CaptureIsAPointerGrabAndItsLossIsReported) {
  pump(window, 20);
  auto other_client_can_grab = [&] {
    const int r = XGrabPointer(host.display(), host.window(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                               None, None, CurrentTime);
    if (r == GrabSuccess) XUngrabPointer(host.display(), CurrentTime);
    XSync(host.display(), False);
    return r == GrabSuccess;
  };
  EXPECT_TRUE(other_client_can_grab());
  guikit::MouseCapture capture(1, &root);
  ASSERT_EQ(0, window.process_message(capture));
  EXPECT_FALSE(other_client_can_grab()) << "the window holds the pointer";
  guikit::MouseRelease release(&root, guikit::Point{0, 0});
  EXPECT_EQ(0, window.process_message(release));
  EXPECT_EQ(1, root.lost) << "giving the capture back reports it";
  EXPECT_TRUE(other_client_can_grab());
  // The host hides its window: the server ends the grab, the handler hears it.
  ASSERT_EQ(0, window.process_message(capture));
  XUnmapWindow(host.display(), host.window());
  XSync(host.display(), False);
  ASSERT_TRUE(pump_until(window, [&] { return root.lost == 2; }));
  EXPECT_EQ(nullptr, window.core().get_capture_handler());
}

TEST_F(X11RecordedWindow, TimersTickFromIdleUntilCleared) {
  int32_t id = 0;
  guikit::SetTimer set(0.02f, &root, &id);
  ASSERT_EQ(0, window.process_message(set));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(root.notified.empty()) << "nothing runs between idle calls";
  pump(window, 200);
  EXPECT_GE(root.notified.size(), 5u);
  EXPECT_LE(root.notified.size(), 11u) << "about one tick per 20 ms, no catching up";
  for (int32_t n : root.notified) EXPECT_EQ(id, n);
  guikit::ClearTimer clear(id);
  EXPECT_EQ(0, window.process_message(clear));
  const size_t count = root.notified.size();
  pump(window, 60);
  EXPECT_EQ(count, root.notified.size());
  EXPECT_EQ(-1, window.process_message(clear)) << "an unknown timer";
  window.close();
  EXPECT_EQ(-1, window.process_message(set)) << "a closed window carries out nothing";
}

TEST(X11LineEditor, ReturnAppliesEscapeDropsAndTheTextIsCutTo1023Characters) {
  X11_REQUIRE_DISPLAY();
  HostWindow host;
  ASSERT_TRUE(host.ok());
  OpenScene s(host);
  ASSERT_EQ(0, s.opened);
  s.click_text_box();
  // Laid exactly over the text box, with all of the text selected.
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(host.display(), s.window.line_editor().get_x_window(), s.x(), 0, 0, &x, &y, &child);
  EXPECT_EQ(SceneLayout::kTextBox.left, x);
  EXPECT_EQ(SceneLayout::kTextBox.top, y);
  EXPECT_EQ("Brakmorph", s.window.line_editor().get_text());
  EXPECT_TRUE(s.window.line_editor().is_all_selected());
  s.user.type("Mix 2");  // replaces the selection
  s.close_line_editor(XK_Return);
  EXPECT_EQ("Mix 2", s.scene.text_box().get_text());
  EXPECT_FALSE(s.scene.text_box().is_editing());

  s.click_text_box();
  s.user.type("zzz");
  ASSERT_TRUE(pump_until(s.window, [&] { return s.window.line_editor().get_text() == "zzz"; }));
  s.close_line_editor(XK_Escape);
  EXPECT_EQ("Mix 2", s.scene.text_box().get_text()) << "Escape keeps the old text";
  EXPECT_FALSE(s.scene.text_box().is_editing());

  // Caret keys, then a click beside the field accepts.
  s.click_text_box();
  for (KeySym k : {XK_Right, XK_BackSpace, XK_Left, XK_Left}) s.user.tap(k);  // to the end, selection gone
  s.user.type("a");
  ASSERT_TRUE(pump_until(s.window, [&] { return s.window.line_editor().get_text() == "Miax "; }));
  EXPECT_EQ(3u, s.window.line_editor().get_caret());
  s.user.click(s.x(), 300, 100);
  ASSERT_TRUE(pump_until(s.window, [&] { return !s.window.line_editor().is_active(); }));
  EXPECT_EQ("Miax ", s.scene.text_box().get_text());

  s.scene.text_box().set_text(std::string(1500, 'q'));
  s.click_text_box();
  EXPECT_EQ(1023u, s.window.line_editor().get_text().size());
  s.user.tap(XK_End);
  s.user.type("w");  // no room left
  s.close_line_editor(XK_Return);
  EXPECT_EQ(std::string(1023, 'q'), s.scene.text_box().get_text());
}

// One case per way of leaving the menu: the keys or a click that choose, and
// Escape or a click outside that choose nothing.
TEST(X11Menu, ClicksAndKeysChooseEscapeOrAClickOutsideChooseNothing) {
  X11_REQUIRE_DISPLAY();
  HostWindow host;
  ASSERT_TRUE(host.ok());
  OpenScene s(host);
  ASSERT_EQ(0, s.opened);
  const int locked = row_middle(s.scene.menu(), "Locked");
  const int mid = row_middle(s.scene.menu(), "Mid");
  auto keys = [](std::vector<KeySym> list) {
    return [list](Display*, User& u, Window) {
      for (KeySym k : list) u.tap(k);
    };
  };
  const struct {
    ModalUser::Act act;
    const char* chosen;  // nullptr: nothing
  } cases[] = {
      {[&](Display*, User& u, Window menu) {
         u.click(menu, 30, locked);  // greyed: nothing happens
         std::this_thread::sleep_for(std::chrono::milliseconds(50));
         u.click(menu, 30, mid);
       },
       "Mid"},
      {keys({XK_Down, XK_Down, XK_Return}), "Mid"},
      // Up wraps to the sub-menu, Right opens it on its first item, Return picks the second.
      {keys({XK_Up, XK_Right, XK_Down, XK_Return}), "Beta"},
      {keys({XK_Down, XK_Escape}), nullptr},
      {[&](Display*, User& u, Window) { u.click(s.x(), 500, 150); }, nullptr},
  };
  size_t chosen = 0;
  for (const auto& c : cases) {
    ModalUser menu_user(c.act);
    s.open_menu();
    menu_user.join();
    EXPECT_TRUE(menu_user.found);
    EXPECT_FALSE(menu_user.escaped) << "the act closed the menu";
    chosen += c.chosen != nullptr;
    ASSERT_EQ(chosen, s.scene.get_chosen().size());
    if (c.chosen) EXPECT_EQ(c.chosen, s.scene.get_chosen().back());
    EXPECT_EQ(0, s.scene.get_last_menu_answer());
    EXPECT_FALSE(s.window.menu().is_shown());
  }
}
