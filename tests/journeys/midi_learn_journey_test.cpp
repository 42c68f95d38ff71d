// MIDI learn as a producer does it: "Auto-bind" switched on in the setup menu,
// a click on a control of the editor, a controller moved on the host's MIDI
// stream. Each kind of control (knob, switch, split slider) learns in both
// Autobind Modes; the bindings go into the setting file saved from the menu,
// and a new instance that loads that file answers the same controllers.
#include <string>

#include "config/persistent_key_list.h"
#include "editor_journey_support.h"
#include "guikit/linux/menu_x11.h"
#include "midi/settings_vendor_call.h"

namespace {

using namespace editor_journey;

struct Control {
  const char* kind;
  At at;
  int param;
  int cc;
};

// The setup menu's rows seen from below: "Old erroneous nrpn behaviour",
// "Output device", "Input device", "Auto-bind"; from above, "Save..." is the
// seventh item.
void choose_auto_bind(x11_test::User& user, int) {
  for (int i = 0; i < 4; ++i) user.tap(XK_Up);
  user.tap(XK_Return);
}
void choose_save(x11_test::User& user, int) {
  for (int i = 0; i < 7; ++i) user.tap(XK_Down);
  user.tap(XK_Return);
}

// Chooses "Auto-bind", which switches it to the opposite of its tick.
void switch_auto_bind(EditorStage& stage) {
  EXPECT_EQ(press_into_modal(stage, kSetupButton, guikit::MenuX11::kWindowName, choose_auto_bind, false), 1);
}

// The controller drives the parameter from one end to the other.
void expect_drives(EditorStage& stage, int cc, int param, const std::string& what) {
  stage.send_cc(cc, 0);
  EXPECT_LE(stage.plugin().get_norm(param), 0.01f) << what << ": CC " << cc << " at 0";
  stage.send_cc(cc, 127);
  EXPECT_GE(stage.plugin().get_norm(param), 0.99f) << what << ": CC " << cc << " at 127";
}

TEST(EditorJourney, MidiLearnBindsEveryKindOfControlInBothModesAndTheFileKeepsIt) {
  JOURNEY_REQUIRE_DISPLAY();
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode == 1 ? "continuous mode" : "one-shot mode");
    JourneyHome home;
    ASSERT_TRUE(sys::write_persistent_switch("Velmora/Brakmorph", "Autobind Mode", mode));
    const std::string settings = home.file("learned.cfg.txt");
    {
      EditorStage stage;
      ASSERT_TRUE(stage.open());
      const float split = stage.plugin().get_norm(10);
      const Control controls[] = {
          {"knob", {35, 72}, 2, 20},
          {"band knob", {230, 197}, 15, 21},
          {"switch", {120, 196}, 0, 22},
          {"split slider", {162 + static_cast<int>(split * 437.0f + 0.5f), 20}, 10, 23},
      };
      for (const Control& c : controls) {
        // One-shot mode switches learning off after each binding.
        if (mode == 0 || &c == &controls[0]) switch_auto_bind(stage);
        stage.click(c.at);
        stage.idle_for(600);  // a click that moved the control holds its parameter for 0.5 s
        expect_drives(stage, c.cc, c.param, c.kind);
      }
      if (mode == 1) {
        // The touched control stays the target, so the next controller moved
        // takes the knob over from the first; switched off, learning stops.
        stage.click(controls[0].at);
        stage.idle_for(600);
        expect_drives(stage, 24, 2, "knob bound again");
        switch_auto_bind(stage);
        stage.send_cc(20, 0);
        EXPECT_GE(stage.plugin().get_norm(2), 0.99f) << "CC 20 still drives the knob";
        expect_drives(stage, 24, 2, "knob after auto-bind went off");
      } else {
        // Learning stopped with the last binding: touching the knob binds nothing.
        stage.click(controls[0].at);
        stage.idle_for(600);
        const float before = stage.plugin().get_norm(2);
        stage.send_cc(24, before < 0.5f ? 127 : 0);
        EXPECT_EQ(stage.plugin().get_norm(2), before) << "CC 24 was learned with auto-bind off";
      }
      ModalUser dialog("Save Setting File", [&](x11_test::User& user, int) {
        user.type(settings);
        user.tap(XK_Return);
      });
      EXPECT_EQ(press_into_modal(stage, kSetupButton, guikit::MenuX11::kWindowName, choose_save, false), 1);
      stage.idle_until([&] { return dialog.served() > 0; });
      EXPECT_EQ(dialog.finish(), 1);
    }
    const std::string text = read_whole_file(settings);
    const int knob_cc = mode == 1 ? 24 : 20;
    for (const std::string& line : {"id_2 = cc_" + std::to_string(knob_cc), std::string("id_15 = cc_21"),
                                    std::string("id_0 = cc_22"), std::string("id_10 = cc_23")}) {
      EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
    }

    EditorStage fresh;
    EXPECT_EQ(fresh.plugin().dispatch(effVendorSpecific, plugcore::kSettingsVendorIndex, plugcore::kSettingsLoadValue,
                                      const_cast<char*>(settings.c_str())),
              1);
    expect_drives(fresh, knob_cc, 2, "loaded knob binding");
    expect_drives(fresh, 21, 15, "loaded band knob binding");
    expect_drives(fresh, 22, 0, "loaded switch binding");
    expect_drives(fresh, 23, 10, "loaded split slider binding");
  }
}

}  // namespace
