// The LV2 editor at the user's zoom: it asks the host for the zoomed size
// when it opens and again when the zoom changes while it is open (ui:resize);
// a host without ui:resize gets no call and the editor's window still takes
// the new size.
#include <gtest/gtest.h>

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <array>
#include <memory>
#include <vector>

#include "config/zoom_setting.h"
#include "guikit/headless/offscreen_window.h"
#include "guikit/platform_window.h"
#include "host/gui_interface.h"
#include "host/lv2/lv2_plugin.h"
#include "lv2/lv2_test_host.h"

extern "C" const LV2_Descriptor* lv2_descriptor(uint32_t index);
extern "C" const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index);

namespace {

guikit::OffscreenWindow* g_window = nullptr;

std::unique_ptr<guikit::WindowInterface> offscreen(guikit::Size size) {
  auto window = std::make_unique<guikit::OffscreenWindow>(size);
  g_window = window.get();
  return window;
}

// The host's side of ui:resize: every size asked for.
int record_size(LV2UI_Feature_Handle handle, int width, int height) {
  static_cast<std::vector<std::array<int, 2>>*>(handle)->push_back({width, height});
  return 0;
}

// An instance and its UI, the UI given ui:resize or not.
class Lv2EditorZoom : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    sys::write_zoom(150);
    guikit::set_window_factory(&offscreen);
    host_ = std::make_unique<lv2test::Lv2TestHost>(lv2_descriptor(0), BRAKMORPH_LV2_BUNDLE, 48000.0);
    ASSERT_TRUE(host_->ok()) << host_->error();
    int parent = 0;
    resize_ = LV2UI_Resize{&requests_, &record_size};
    const LV2_Feature access{LV2_INSTANCE_ACCESS_URI, host_->handle()};
    const LV2_Feature parent_feature{LV2_UI__parent, &parent};
    const LV2_Feature resize{LV2_UI__resize, &resize_};
    const LV2_Feature* features[] = {&access, &parent_feature, GetParam() ? &resize : nullptr, nullptr};
    LV2UI_Widget widget = nullptr;
    ui_ = lv2ui_descriptor(0)->instantiate(lv2ui_descriptor(0), "", BRAKMORPH_LV2_BUNDLE, nullptr, nullptr, &widget,
                                           features);
  }
  void TearDown() override {
    if (ui_ != nullptr) lv2ui_descriptor(0)->cleanup(ui_);
    host_.reset();
    guikit::set_window_factory(nullptr);
    g_window = nullptr;
    sys::write_zoom(100);
  }
  plugcore::GuiInterface& gui() { return *static_cast<plugcore::Lv2Plugin*>(host_->handle())->use_gui(); }

  std::unique_ptr<lv2test::Lv2TestHost> host_;
  LV2UI_Resize resize_{};
  std::vector<std::array<int, 2>> requests_;
  LV2UI_Handle ui_ = nullptr;
};

}  // namespace

TEST_P(Lv2EditorZoom, TheHostIsAskedForTheZoomedSizeAtOpeningAndAtAChange) {
  const bool host_resizes = GetParam();
  ASSERT_NE(ui_, nullptr);
  ASSERT_NE(g_window, nullptr);
  EXPECT_EQ(gui().get_zoom(), 150) << "the user's zoom";
  EXPECT_EQ(g_window->get_open_size().width, 914);
  EXPECT_EQ(g_window->get_open_size().height, 423);
  using Sizes = std::vector<std::array<int, 2>>;
  EXPECT_EQ(requests_, host_resizes ? (Sizes{{914, 423}}) : Sizes{});

  ASSERT_TRUE(gui().set_zoom(200));
  EXPECT_EQ(requests_, host_resizes ? (Sizes{{914, 423}, {1218, 564}}) : Sizes{});
  EXPECT_EQ(g_window->get_open_size().width, 1218) << "the editor's own window follows either way";
  EXPECT_EQ(g_window->get_open_size().height, 564);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutUiResize, Lv2EditorZoom, ::testing::Bool());
