// The editor's X11 window at every zoom: the whole plug-in made the way a host
// makes it, its editor opened in a host window on the X server and zoomed
// while open; what the server shows equals the off-screen rendering of an
// instance in the same state, every pixel. And the first zoom proposed from
// the X server's "Xft.dpi".
#include "x11_screenshot_file.h"
#include "x11_test_support.h"

#include <X11/Xatom.h>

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

// What an instance at the zoom paints off-screen, 0x00RRGGBB.
std::vector<uint32_t> offscreen_pixels(int percent) {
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

int differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace

// Opened at 100 %, then zoomed while open to 150 and 200 % and back: each time
// the window takes the zoomed size and shows what the off-screen editor shows.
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
    EXPECT_TRUE(x11_test::write_png(x11_test::screenshot_dir(), "x11_editor_" + std::to_string(percent) + ".png",
                                    shown, w, h));
    EXPECT_EQ(differences(shown, offscreen_pixels(percent)), 0) << percent << " %";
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
  const char* old_scale = std::getenv("GDK_SCALE");
  const std::string saved_scale = old_scale != nullptr ? old_scale : "";
  unsetenv("GDK_SCALE");
  const Window root = DefaultRootWindow(host.display());
  const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t144\n";
  XChangeProperty(host.display(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(host.display(), False);
  EXPECT_DOUBLE_EQ(guikit::screen_scale_percent(nullptr), 150.0);
  EXPECT_EQ(guikit::nearest_zoom(guikit::screen_scale_percent(nullptr)), 150);
  setenv("GDK_SCALE", "2", 1);
  EXPECT_DOUBLE_EQ(guikit::screen_scale_percent(nullptr), 200.0);
  XDeleteProperty(host.display(), root, XA_RESOURCE_MANAGER);
  XSync(host.display(), False);
  unsetenv("GDK_SCALE");
  EXPECT_DOUBLE_EQ(guikit::screen_scale_percent(nullptr), 100.0) << "nothing set: 96 dpi";
  if (old_scale != nullptr) setenv("GDK_SCALE", saved_scale.c_str(), 1);
}
