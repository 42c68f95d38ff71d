// Program selection and the cross-fade, through the real plug-in: every tick
// goes through the host-GUI adapter's arbitration and shows up as automation.
#include <gtest/gtest.h>

#include <algorithm>

#include "presets/factory_programs.h"
#include "presets/preset_manager_fixture.h"

namespace {

using preset_test::kParams;
using preset_test::PresetRig;

// Applies a program at once (zero fade time) and lets the fade end.
void jump_to(PresetRig& rig, int program) {
  rig.set_fade_seconds(0.0);
  rig.press(program);
  rig.settle();
}

TEST(PresetFade, EveryProgramLoadedWithACrossFadeLandsEveryParameterOnIt) {
  PresetRig rig;
  rig.set_fade_seconds(0.3);
  for (int p = 0; p < preset_test::kPrograms; ++p) {
    // The editor bank holds the factory programs; every parameter starts away from p's value.
    const std::vector<float> target = rig.bank_values(p);
    for (int i = 0; i < kParams; ++i) {
      ASSERT_EQ(target[i], plugcore::factory_program_value(p, i)) << "program " << p << ", parameter " << i;
      rig.effect->setParameter(rig.effect, i, target[i] < 0.5f ? 1.0f : 0.0f);
    }
    rig.press(p);
    rig.tick();
    ASSERT_TRUE(rig.number(p).is_fading()) << "a cross-fade runs";
    rig.settle();
    for (int i = 0; i < kParams; ++i) EXPECT_EQ(rig.param(i), target[i]) << "program " << p << ", parameter " << i;
    EXPECT_EQ(rig.plugin->use_dsp()->get_program_name(), rig.manager.use_bank().use_program(p).get_name());
  }
}

// Ticks while `program`'s fade runs, at most `limit` times: each tick lies on
// the straight line from `a` to `b` (steps jump at once) and reports every
// parameter to the host with the value the engine took. Answers the ticks.
int follow(PresetRig& rig, int program, const std::vector<float>& a, const std::vector<float>& b, int limit) {
  const uint32_t start_ms = rig.stage.window.now_ms();
  const double fade = rig.fade_time();
  int ticks = 0;
  while (rig.number(program).is_fading() && ticks < limit) {
    rig.host.automations.clear();
    rig.tick();
    ++ticks;
    const double position = std::min(1.0, (rig.stage.window.now_ms() - start_ms) / 1000.0 / fade);
    const std::vector<float> now = rig.params();
    for (int i = 0; i < kParams; ++i) {
      const double expected = rig.stepped(i) ? b[i] : (static_cast<double>(b[i]) - a[i]) * position + a[i];
      EXPECT_NEAR(now[i], expected, 1e-6) << "parameter " << i << " at tick " << ticks;
    }
    EXPECT_EQ(rig.host.automations.size(), static_cast<size_t>(kParams));
    for (size_t i = 0; i < rig.host.automations.size() && i < now.size(); ++i) {
      EXPECT_EQ(rig.host.automations[i].value, now[i]) << "parameter " << i << " at tick " << ticks;
    }
  }
  return ticks;
}

TEST(PresetFade, TwoSecondFadesFollowTheLineAndAnotherPressRestartsFromTheSoundReached) {
  PresetRig rig;
  jump_to(rig, 0);
  const std::vector<float> a = rig.params();
  ASSERT_EQ(a, rig.bank_values(0));
  const std::vector<float> b = rig.bank_values(5);
  bool stepped = false, continuous = false;  // the pair differs in both kinds
  for (int i = 0; i < kParams; ++i) (rig.stepped(i) ? stepped : continuous) |= a[i] != b[i];
  ASSERT_TRUE(stepped && continuous);
  rig.set_fade_seconds(2.0);
  ASSERT_NEAR(rig.fade_time(), 2.0, 1e-9);

  rig.press(5);
  EXPECT_EQ(follow(rig, 5, a, b, 5), 5);
  const int32_t old_timer = rig.number(5).get_timer_id();
  ASSERT_GE(old_timer, 0);
  const std::vector<float> reached = rig.params();
  ASSERT_NE(reached, a);
  ASSERT_NE(reached, b);

  rig.press(3);
  EXPECT_FALSE(rig.number(5).is_fading()) << "the fade to 5 stopped";
  EXPECT_TRUE(rig.number(3).is_fading());
  EXPECT_EQ(rig.manager.use_hub().get_current_program(), 3);
  // A late tick of the old timer is ignored.
  rig.host.automations.clear();
  guikit::Notify stale(old_timer, rig.stage.window.now_ms() * 0.001);
  EXPECT_EQ(rig.number(5).process_message(stale), 0);
  EXPECT_TRUE(rig.host.automations.empty());
  EXPECT_EQ(rig.params(), reached);

  const std::vector<float> c = rig.bank_values(3);
  const int ticks = follow(rig, 3, reached, c, 100);
  EXPECT_GE(ticks, 20);
  EXPECT_LE(ticks, 21);
  EXPECT_EQ(rig.params(), c) << "the last tick lands exactly on the target";
  EXPECT_EQ(rig.plugin->current_program().get_value(5), c[5]);
}

TEST(PresetFade, ARefusedTimerChangesNothing) {
  PresetRig rig;
  rig.set_fade_seconds(0.0);
  const std::vector<float> before = rig.params();
  rig.stage.window.refuse_timers(true);
  rig.press(6);
  EXPECT_EQ(rig.number(6).get_timer_id(), -1);
  EXPECT_EQ(rig.manager.use_hub().get_current_program(), 6);
  for (int k = 0; k < 5; ++k) rig.tick();
  EXPECT_EQ(rig.params(), before);
  EXPECT_TRUE(rig.host.automations.empty());

  // Once the window runs timers again a press works.
  rig.stage.window.refuse_timers(false);
  rig.press(6);
  rig.tick();
  EXPECT_EQ(rig.params(), rig.bank_values(6));
}

TEST(PresetFade, DeinitStopsARunningFadeAndGivesBackItsTimer) {
  PresetRig rig;
  rig.set_fade_seconds(5.0);
  rig.press(3);
  rig.tick();
  ASSERT_TRUE(rig.number(3).is_fading());
  const size_t timers = rig.stage.window.get_running_timer_count();
  rig.manager.deinit();
  EXPECT_FALSE(rig.manager.is_initialised());
  EXPECT_FALSE(rig.number(3).is_fading());
  EXPECT_EQ(rig.stage.window.get_running_timer_count(), timers - 1);
  const size_t automations = rig.host.automations.size();
  for (int k = 0; k < 5; ++k) rig.tick();
  EXPECT_EQ(rig.host.automations.size(), automations);
}

TEST(PresetFade, TicksAreWrittenAboveHostAutomationAndBelowProgramChanges) {
  PresetRig rig;
  jump_to(rig, 0);
  rig.set_fade_seconds(2.0);
  rig.press(5);
  // Host automation (priority 100) does not stop the preset ticks.
  rig.effect->setParameter(rig.effect, 3, 0.5f);
  rig.host.automations.clear();
  rig.tick();
  EXPECT_EQ(rig.host.automations.size(), static_cast<size_t>(kParams));
  // A knob held with the mouse (priority 200) keeps its parameter: the
  // tick reports every other one.
  ASSERT_TRUE(rig.host_gui.lock_param(3, 200));
  rig.host.automations.clear();
  rig.tick();
  EXPECT_EQ(rig.host.automations.size(), static_cast<size_t>(kParams - 1));
  for (const MockHost::Automation& a : rig.host.automations) EXPECT_NE(a.index, 3);
  rig.host_gui.release_param(3, 200);
}

}  // namespace
