// The editor's X11 window at every zoom: the whole plug-in made the way a host
// makes it, its editor opened in a host window on the X server and zoomed
// while open; what the server shows equals the off-screen rendering of an
// instance in the same state, every pixel. And the first zoom proposed from
// the X server's "Xft.dpi".
#include "x11_test_support.h"

#include <X11/Xatom.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "guikit/headless/offscreen_window.h"
#include "guikit/platform_window.h"
#include "guikit/screen_scale.h"
#include "guikit/zoom.h"
#include "host/audio_effect.h"
#include "host/instance_factory.h"
#include "host/vst2_win_editor.h"
#include "host/zoom_vendor_call.h"
#include "skin/skin_anchors.h"
#include "support/mock_host.h"

using guikit::Size;
using guikit::WindowX11;
using x11_test::HostWindow;

namespace {

std::unique_ptr<guikit::WindowInterface> offscreen_window(Size size) {
  return std::make_unique<guikit::OffscreenWindow>(size);
}

guikit::WindowInterface* editor_window(AEffect* effect) {
  auto* editor = dynamic_cast<plugcore::Vst2WinEditor*>(static_cast<AudioEffect*>(effect->object)->getEditor());
  return editor != nullptr ? editor->use_window() : nullptr;
}

intptr_t ask_zoom(AEffect* effect, int percent) {
  return dispatch(effect, effVendorSpecific, plugcore::kSettingsVendorIndex, plugcore::kZoomVendorValue, nullptr,
                  static_cast<float>(percent));
}

// What an instance at the zoom paints off-screen, 0x00RRGGBB; with the pointer
// resting at a point, when given.
std::vector<uint32_t> offscreen_pixels(int percent, const guikit::Point* pointer = nullptr) {
  guikit::set_window_factory(&offscreen_window);
  AEffect* effect = plugcore::create_instance(&MockHost::callback);
  guikit::set_window_factory(nullptr);
  open_and_resume(effect, 48000.0f, 512);
  ask_zoom(effect, percent);
  int parent = 0;
  dispatch(effect, effEditOpen, 0, 0, &parent);
  auto* window = dynamic_cast<guikit::OffscreenWindow*>(editor_window(effect));
  std::vector<uint32_t> out;
  if (window != nullptr) {
    window->advance_ms(200);  // the meters' first ticks
    if (pointer != nullptr) window->mouse_move(pointer->x, pointer->y);
    window->paint_all();
    const Size size = window->get_editor_size();
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) out.push_back(window->pixel(x, y) & 0x00FFFFFFu);
    }
  }
  dispatch(effect, effEditClose);
  close_instance(effect);
  return out;
}

// Rows of a window's pixels that hold a colour.
int rows_with(const std::vector<uint32_t>& pixels, int width, uint32_t rgb) {
  int rows = 0;
  for (size_t y = 0; y * width < pixels.size(); ++y) {
    bool found = false;
    for (int x = 0; x < width && !found; ++x) found = pixels[y * width + x] == rgb;
    rows += found;
  }
  return rows;
}

// Within a few pixels of the 100 % length scaled, and a sixteenth more (the
// texts' rounded glyph widths).
bool near_scaled(int length, int at_100, const guikit::Zoom& zoom) {
  const int expected = zoom.at(at_100);
  return std::abs(length - expected) <= zoom.at(3) + expected / 16;
}

int differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace

// Opened at 100 %, then zoomed while open to 150 and 200 % and back: each time
// the window takes the zoomed size and shows what the off-screen editor shows,
// with the pointer off the editor and with it on a knob (its readout); the line
// editor a Ctrl+click opens and the setup menu take the zoom's size and font.
TEST(X11Zoom, TheWindowShowsTheOffscreenPixelsAtEveryZoom) {
  X11_REQUIRE_DISPLAY();
  HostWindow host(0, 0, 1218, 564);
  ASSERT_TRUE(host.ok());
  MockHost mock;
  mock.can_size_window = 1;
  AEffect* effect = plugcore::create_instance(&MockHost::callback);
  ASSERT_NE(effect, nullptr);
  open_and_resume(effect, 48000.0f, 512);
  ASSERT_EQ(ask_zoom(effect, 100), 1);
  ASSERT_EQ(dispatch(effect, effEditOpen, 0, 0, host.handle()), 1);
  auto* window = dynamic_cast<WindowX11*>(editor_window(effect));
  ASSERT_NE(window, nullptr);
  x11_test::User user(host.display());
  const Window root = DefaultRootWindow(host.display());
  user.move(root, 1260, 1000);  // off the editor
  const guikit::Size no_size;
  guikit::Size menu_100 = no_size, edit_100 = no_size;
  int selection_rows_100 = 0;
  for (int percent : {100, 150, 200, 100}) {
    ASSERT_EQ(ask_zoom(effect, percent), 1);
    const guikit::Zoom zoom(percent);
    const int w = zoom.at(609), h = zoom.at(282);
    x11_test::pump(*window, 250);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host.display(), window->get_x_window(), &attributes));
    EXPECT_EQ(attributes.width, w) << percent;
    EXPECT_EQ(attributes.height, h) << percent;
    const std::vector<uint32_t> shown = x11_test::grab_pixels(host.display(), window->get_x_window(), w, h);
    x11_test::keep_screenshot("x11_editor_" + std::to_string(percent) + ".png", shown, w, h);
    EXPECT_EQ(differences(shown, offscreen_pixels(percent)), 0) << percent << " %";

    // The pointer on band 1's Dist Amnt knob: its readout, as off-screen.
    const guikit::Point knob{zoom.at(177), zoom.at(197)};
    user.move(window->get_x_window(), knob.x, knob.y);
    x11_test::pump(*window, 150);
    const std::vector<uint32_t> hovered = x11_test::grab_pixels(host.display(), window->get_x_window(), w, h);
    x11_test::keep_screenshot("x11_editor_readout_" + std::to_string(percent) + ".png", hovered, w, h);
    EXPECT_EQ(differences(hovered, offscreen_pixels(percent, &knob)), 0) << "the readout at " << percent << " %";

    // Ctrl+click on Tone Freq: the line editor over the readout, its text in the zoom's font.
    user.key(XK_Control_L, true);
    user.click(window->get_x_window(), zoom.at(35), zoom.at(72));
    user.key(XK_Control_L, false);
    ASSERT_TRUE(x11_test::pump_until(*window, [&] { return window->line_editor().is_active(); })) << percent;
    x11_test::pump(*window, 50);
    XWindowAttributes edit;
    ASSERT_TRUE(XGetWindowAttributes(host.display(), window->line_editor().get_x_window(), &edit));
    const std::vector<uint32_t> field =
        x11_test::grab_pixels(host.display(), window->line_editor().get_x_window(), edit.width, edit.height);
    const int selection_rows = rows_with(field, edit.width, kSkinUiSelection);
    x11_test::keep_screenshot("x11_line_editor_" + std::to_string(percent) + ".png", field, edit.width, edit.height);
    user.tap(XK_Escape);
    ASSERT_TRUE(x11_test::pump_until(*window, [&] { return !window->line_editor().is_active(); })) << percent;

    // The setup menu: its rows and texts in the zoom's size and font.
    guikit::Size menu;
    {
      x11_test::ModalUser menu_user([&](Display* d, x11_test::User& u, Window shown_menu) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XWindowAttributes a;
        if (XGetWindowAttributes(d, shown_menu, &a)) {
          x11_test::keep_screenshot("x11_menu_" + std::to_string(percent) + ".png",
                                    x11_test::grab_pixels(d, shown_menu, a.width, a.height), a.width, a.height);
          menu = guikit::Size{a.width, a.height};
        }
        u.tap(XK_Escape);
      });
      user.click(window->get_x_window(), zoom.at(565), zoom.at(272));
      x11_test::pump_until(*window, [&] { return menu.height != 0 && !window->menu().is_shown(); }, 4000);
      menu_user.join();
      EXPECT_TRUE(menu_user.found) << percent;
    }
    user.move(root, 1260, 1000);
    if (menu_100.height == 0) {
      menu_100 = menu;
      edit_100 = guikit::Size{edit.width, edit.height};
      selection_rows_100 = selection_rows;
      EXPECT_GT(selection_rows, 0);
    } else {
      EXPECT_TRUE(near_scaled(menu.width, menu_100.width, zoom)) << menu.width << " at " << percent;
      EXPECT_TRUE(near_scaled(menu.height, menu_100.height, zoom)) << menu.height << " at " << percent;
      EXPECT_TRUE(near_scaled(edit.width, edit_100.width, zoom)) << edit.width << " at " << percent;
      EXPECT_EQ(edit.height, zoom.at(edit_100.height)) << percent;
      EXPECT_EQ(selection_rows, zoom.at(selection_rows_100)) << "the font's rows at " << percent;
    }
  }
  // Each zoom change asked the host for the new size.
  ASSERT_EQ(mock.size_requests.size(), 3u);
  EXPECT_EQ(mock.size_requests[1], (std::array<int32_t, 2>{1218, 564}));
  dispatch(effect, effEditClose);
  close_instance(effect);
}

// The X server's "Xft.dpi" resource, set as a desktop scaling to 150 % sets it,
// is the scale the first zoom is proposed from; GDK_SCALE, when set, wins.
TEST(X11Zoom, TheScreenScaleComesFromXftDpi) {
  X11_REQUIRE_DISPLAY();
  HostWindow host;
  ASSERT_TRUE(host.ok());
  std::optional<ScopedEnv> gdk_scale(std::in_place, "GDK_SCALE", nullptr);
  const Window root = DefaultRootWindow(host.display());
  const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t144\n";
  XChangeProperty(host.display(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(host.display(), False);
  EXPECT_DOUBLE_EQ(guikit::screen_scale_percent(nullptr), 150.0);
  EXPECT_EQ(guikit::nearest_zoom(guikit::screen_scale_percent(nullptr)), 150);
  gdk_scale.emplace("GDK_SCALE", "2");
  EXPECT_DOUBLE_EQ(guikit::screen_scale_percent(nullptr), 200.0);
  XDeleteProperty(host.display(), root, XA_RESOURCE_MANAGER);
  XSync(host.display(), False);
  gdk_scale.emplace("GDK_SCALE", nullptr);
  EXPECT_DOUBLE_EQ(guikit::screen_scale_percent(nullptr), 100.0) << "nothing set: 96 dpi";
}
