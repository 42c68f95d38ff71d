// Right-button band linking with Shift: distances kept, bands at a limit coming
// back in step; a host write during the glide is not copied to the other
// bands. (The controls test drags the linked knobs absolute and mirrored.)
#include <array>
#include <chrono>
#include <thread>

#include "gui_test_support.h"

namespace {

constexpr int kDistAmnt = 14;  // band 1; + 7 per band

class BandLink : public gui_test::EditorInstance {
 protected:
  void SetUp() override {
    EditorInstance::SetUp();
    show_all_bands();
    ASSERT_TRUE(open_editor());
  }
  guikit::ControlInterface& knob(int b) { return *gui->get_bound_control(kDistAmnt + 7 * b); }
  void start_at(const std::array<float, 4>& v) {
    for (int b = 0; b < 4; ++b) effect->setParameter(effect, kDistAmnt + 7 * b, v[static_cast<size_t>(b)]);
    // The glide yields to the host's writes of the set-up for 0.5 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(550));
  }
  // Band 2's knob pressed with the button and keys given; moves settle while held.
  void press(uint32_t button, uint32_t modifiers) {
    window->mouse_move(291, 185);
    window->button_down(button, modifiers);
  }
  void move(int pixels) {
    window->move_by(0, -pixels);
    window->advance_ms(3000);
  }
  void release(uint32_t button) {
    window->button_up(button);
    window->advance_ms(1000);
  }
  void expect_values(const std::array<double, 4>& expected) {
    for (int b = 0; b < 4; ++b) {
      EXPECT_NEAR(knob(b).get_value(), expected[static_cast<size_t>(b)], 1e-6) << "band " << b;
      EXPECT_EQ(norm(kDistAmnt + 7 * b), static_cast<float>(knob(b).get_value())) << "band " << b;
    }
  }
};

}  // namespace

// A knob turns by the full range for 256 pixels of the mouse.
TEST_F(BandLink, RelativeLinkKeepsDistancesAndBandsAtALimitComeBackInStep) {
  start_at({{0.25f, 0.375f, 0.5f, 0.875f}});
  press(guikit::kButtonRight, guikit::kModShift);
  move(64);
  expect_values({{0.5, 0.625, 0.75, 1.0}});
  move(-16);
  expect_values({{0.4375, 0.5625, 0.6875, 1.0}});  // band 4 still past its limit
  move(-48);
  expect_values({{0.25, 0.375, 0.5, 0.875}});  // back where they started, in step
  release(guikit::kButtonRight);

  start_at({{0.25f, 0.375f, 0.5f, 0.875f}});
  press(guikit::kButtonRight, guikit::kModShift | guikit::kModControl);
  move(64);
  expect_values({{0.0, 0.625, 0.25, 0.625}});
  move(-64);
  expect_values({{0.25, 0.375, 0.5, 0.875}});
  release(guikit::kButtonRight);
}

TEST_F(BandLink, AHostWriteDuringTheGlideIsNotCopiedToTheOtherBands) {
  start_at({{0.1f, 0.0f, 0.5f, 0.9f}});
  press(guikit::kButtonRight, 0);
  window->move_by(0, -100);
  window->button_up(guikit::kButtonRight);
  window->advance_ms(30);  // one glide step, still linked
  const double glided = knob(1).get_value();
  ASSERT_GT(glided, 0.0);
  EXPECT_NEAR(knob(0).get_value(), glided, 1e-12) << "the glide after release stays linked";

  effect->setParameter(effect, kDistAmnt + 7, 0.05f);  // the editor follows the host
  window->advance_ms(1000);
  EXPECT_EQ(knob(1).get_value(), static_cast<double>(0.05f));
  for (int b : {0, 2, 3}) EXPECT_NEAR(knob(b).get_value(), glided, 1e-12) << "band " << b;
}
