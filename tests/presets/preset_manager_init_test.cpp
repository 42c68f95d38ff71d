// Start-up of the preset manager: the editor bank from the default bank and
// the engine, the fade-time knob at one second, the bank dialog's set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/system_services.h"
#include "presets/bank_file.h"
#include "presets/preset_manager_fixture.h"

namespace {

using preset_test::kParams;
using preset_test::PresetRig;

// Each case builds a fresh rig. The default bank fills the leading programs up to its own length.
// Any later program takes the engine's current program name and parameter values, and so does
// every program when the bank is unknown or null. An unknown bank name makes init return -1, yet
// the manager still counts as initialised.
TEST(PresetInit, TheEditorBankTakesTheDefaultBankThenTheEnginesSound) {
  // The module's default bank, read on its own.
  const sys::Resource resource = sys::get_resource("VLPB", "DEFAULT_PRESET_BANK");
  ASSERT_TRUE(static_cast<bool>(resource));
  plugcore::BankManager expected;
  // Reference copy of the default bank, loaded straight from the resource; zero means success.
  ASSERT_EQ(plugcore::load_bank_mem(resource.data, static_cast<int>(resource.size), expected, false), 0);
  ASSERT_EQ(expected.use_program(0).get_name(), "Light distortion");

  // With 12 programs only 8 come from the bank, so programs 8 to 11 are filled from the engine.
  const struct {
    int programs;
    const char* bank;
    int status;
    int from_bank;  // how many leading programs come from the default bank
  } cases[] = {{8, "default_preset_bank", 0, 8}, {4, "default_preset_bank", 0, 4},
               {12, "default_preset_bank", 0, 8}, {8, "no_such_bank", -1, 0}, {8, nullptr, 0, 0}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.programs) + " programs, " + (c.bank ? c.bank : "no bank");
    PresetRig rig(c.programs, c.bank);
    EXPECT_EQ(rig.init_status, c.status) << what;
    EXPECT_TRUE(rig.manager.is_initialised()) << what;
    // Read after init, these are the values every slot outside the banked range must hold.
    const std::vector<float> engine = rig.params();
    ASSERT_EQ(rig.manager.use_bank().get_nbr_programs(), c.programs) << what;
    for (int p = 0; p < c.programs; ++p) {
      const plugcore::ProgramSlot& slot = rig.manager.use_bank().use_program(p);
      const bool banked = p < c.from_bank;
      EXPECT_EQ(slot.get_name(), banked ? expected.use_program(p).get_name() : rig.plugin->use_dsp()->get_program_name())
          << what << ", program " << p;
      ASSERT_EQ(slot.get_nbr_values(), kParams) << what;
      for (int i = 0; i < kParams; ++i) {
        EXPECT_EQ(slot.get_value(i), banked ? expected.use_program(p).get_value(i) : engine[i])
            << what << ", program " << p << ", value " << i;
      }
    }
    // The knob holds log10(1 + t) / 2 for t seconds, the mapping set_fade_seconds uses. One second
    // gives log10(2) / 2, about 0.1505, which the display shows as 1.
    EXPECT_NEAR(rig.stage.knob.get_value(), std::log10(2.0) / 2.0, 1e-15) << what;
    EXPECT_NEAR(rig.fade_time(), 1.0, 1e-12) << what;
    EXPECT_EQ(rig.stage.display.get_text(), "1") << what;
    // Opening the editor neither changes the sound nor shows anything.
    EXPECT_TRUE(rig.host.automations.empty()) << what;
    EXPECT_TRUE(rig.ui.boxes.empty()) << what;
    // -1 means no program is current right after start-up.
    EXPECT_EQ(rig.manager.use_hub().get_current_program(), -1) << what;
  }
}

TEST(PresetInit, TheBankDialogHasOneFilterAndTakesTheSettingDirectory) {
  PresetRig rig;
  const std::vector<sys::FileFilter>& filters = rig.manager.use_bank_dialog().get_filters();
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].description, "Velmora plug-in preset bank (*.pbk)");
  EXPECT_EQ(filters[0].pattern, "*.pbk");

  // A bare directory gets a trailing backslash appended.
  rig.manager.set_bank_directory("C:\\Users\\me\\Settings");
  EXPECT_EQ(rig.manager.use_bank_dialog().get_path(), "C:\\Users\\me\\Settings\\");
  rig.manager.use_bank_dialog().set_path("/home/me/banks/live set.pbk");
  // Only the directory part is replaced; the file name after the last forward slash is kept and
  // joined with a backslash.
  rig.manager.set_bank_directory("D:\\presets");
  EXPECT_EQ(rig.manager.use_bank_dialog().get_path(), "D:\\presets\\live set.pbk");
}

}  // namespace
