// The setup menu's tree, the About box, the web entries and the two per-user
// switches, driven through the setup button of an off-screen window.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "config/mouse_compatibility.h"
#include "config/persistent_key_list.h"
#include "config/zoom_setting.h"
#include "guikit/pot_behaviour.h"
#include "host/dsp_interface.h"
#include "midi/midi_mgr.h"
#include "setup_test_support.h"

namespace {

using guikit::MenuEntry;
using setup_test::SetupStage;

// One line per entry, indented by depth; a submenu opens with "+" and closes with "-".
std::vector<std::string> outline(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> lines;
  for (const MenuEntry& e : entries) {
    const char* mark = e.kind == MenuEntry::kSubMenuBegin ? "+" : e.kind == MenuEntry::kSubMenuEnd ? "-" : "";
    lines.push_back(std::string(2 * static_cast<size_t>(e.depth), ' ') + mark + e.text);
  }
  return lines;
}

std::string stored_text(const std::string& path, const std::string& name) {
  sys::PersistentKeyList key(path, true);
  std::string text;
  key.get_string(name, text);
  return text;
}

// The pots' mode is process-wide; every test leaves it and its stored value as found.
class SetupMenu : public SetupStage {
 protected:
  void SetUp() override {
    SetupStage::SetUp();
    saved_mode_ = guikit::PotBehaviour::get_mouse_compatibility();
    saved_stored_ = sys::read_mouse_compatibility();
    saved_zoom_ = stored_text(sys::kZoomPath, sys::kZoomName);
  }
  void TearDown() override {
    sys::write_mouse_compatibility(saved_stored_);
    sys::PersistentKeyList(sys::kZoomPath, true).set_string(sys::kZoomName, saved_zoom_);
    guikit::PotBehaviour::set_mouse_compatibility(saved_mode_);
    SetupStage::TearDown();
  }
  int saved_mode_ = 0;
  int saved_stored_ = 0;
  std::string saved_zoom_;
};

}  // namespace

TEST_F(SetupMenu, ButtonOpensTheTreeInOrderWithOrWithoutWebNrpnAndMidi) {
  std::vector<std::string> full = {"About...", "--- Velmora on the web ", "Product info...", "Updates...",
                                   "Documentation...", "Presets..."};
  const std::vector<std::string> settings = {
      "--- Settings ", "Load...", "Save...", "Enhanced mouse mode", "+Zoom", "  100 %", "  150 %", "  200 %", "-",
      "--- MIDI ",     "Auto-bind", "+Input device"};
  full.insert(full.end(), settings.begin(), settings.end());
  {
    plugcore::SetupMgr setup(true, true);
    init_setup(setup);
    EXPECT_EQ(shows(), 0);
    press_choosing(0);
    ASSERT_EQ(shows(), 1);
    const std::vector<std::string> lines = outline(shown());
    ASSERT_GT(lines.size(), full.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(full.size())), full);
    // The port submenus sit between "Auto-bind" and the NRPN entry, which ends the menu.
    const auto output = std::find(lines.begin(), lines.end(), "+Output device");
    ASSERT_TRUE(output > lines.begin() + static_cast<long>(full.size()) && output != lines.end());
    EXPECT_EQ(*(output - 1), "-");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"-", "Old erroneous nrpn behaviour"}));
    // Nothing but the delimiters is greyed.
    for (const MenuEntry& e : shown()) EXPECT_EQ(e.grayed, e.kind == MenuEntry::kLabel) << e.text;
  }
  plugcore::SetupMgr setup(false, false);
  ASSERT_EQ(setup.init(*gui, nullptr, button_, nullptr, 0), 0);
  press_choosing(0);
  std::vector<std::string> bare = {"About..."};
  bare.insert(bare.end(), settings.begin(), settings.end());
  bare.insert(bare.end(), {"-", "+Output device", "-"});
  EXPECT_EQ(outline(shown()), bare);
}

TEST_F(SetupMenu, InitAgainKeepsOneButtonListenerAndOneTree) {
  plugcore::SetupMgr& setup = init_setup();
  const size_t listeners = button_.get_listener_count();
  const size_t children = setup.use_root_menu().get_child_count();
  init_setup(setup);
  EXPECT_EQ(button_.get_listener_count(), listeners);
  EXPECT_EQ(setup.use_root_menu().get_child_count(), children);
  press_choosing(0);
  EXPECT_EQ(shows(), 1);  // one press, one menu
  // The auto-bind listeners the editor's controls carry survive a second init.
  plugcore::MidiAutoBindListener* first = &setup.use_auto_bind_mgr().use_listener(0);
  init_setup(setup);
  EXPECT_EQ(&setup.use_auto_bind_mgr().use_listener(0), first);
  EXPECT_EQ(setup.use_auto_bind_mgr().get_nbr_listeners(), plugin->use_dsp()->get_nbr_param());
}

TEST_F(SetupMenu, DestroyedManagerLeavesTheButtonWithoutItsListener) {
  const size_t before = button_.get_listener_count();
  {
    plugcore::SetupMgr setup(true, true);
    init_setup(setup);
    EXPECT_EQ(button_.get_listener_count(), before + 1);
  }
  EXPECT_EQ(button_.get_listener_count(), before);
  press_choosing(0);
  EXPECT_EQ(shows(), 0);
}

TEST_F(SetupMenu, AboutBoxText) {
  init_setup();
  choose("About...");
  const std::string info = gui->get_host_gui()->get_property_str("interface_info");
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(ui_.boxes, (setup_test::Boxes{
                           {"About...", "Brakmorph\nVersion  1.24\n\nVelmora\nhttps://www.velmora-audio.example\n\n" + info, 0, 0}}));
}

TEST_F(SetupMenu, WebEntriesOpenTheirAddresses) {
  init_setup();
  const std::string base = "https://www.velmora-audio.example/jump.php?type=product&productid=22&version=292&skin=1";
  choose("Product info...");
  choose("Updates...");
  choose("Documentation...");
  choose("Presets...");
  EXPECT_EQ(ui_.urls, (std::vector<std::string>{base, base + "&action=update", base + "&action=documentation",
                                                base + "&action=preset"}));
  // A browser that does not start shows nothing to the user.
  ui_.url_answer = -1;
  choose("Product info...");
  EXPECT_EQ(ui_.urls.size(), 5u);
  EXPECT_TRUE(ui_.boxes.empty());
}

// The two per-user switches: the tick shows the live value, also when
// something else changed it; each choice flips it and writes it at once to the
// key read at start-up, and the next start-up reads it back.
TEST_F(SetupMenu, SwitchEntriesFlipTheirOwnStoredKey) {
  plugcore::MidiSettings& midi = plugin->use_midi_mgr()->use_settings();
  const int nrpn_before = midi.get_nrpn_compatibility();
  struct Row {
    const char* entry;
    const char* path;
    const char* key;
    std::function<int()> live;
    std::function<void(int)> set_live;
    int ticked_when;  // the live value that shows the tick
  };
  const Row rows[] = {
      {"Enhanced mouse mode", sys::kMouseCompatibilityPath, sys::kMouseCompatibilityName,
       [] { return guikit::PotBehaviour::get_mouse_compatibility(); },
       [](int v) { guikit::PotBehaviour::set_mouse_compatibility(v); }, 0},
      {"Old erroneous nrpn behaviour", "Velmora/Brakmorph", "NRPN Compatibility",
       [&] { return midi.get_nrpn_compatibility(); }, [&](int v) { midi.set_nrpn_compatibility(v); }, 0},
  };
  // init takes the stored mouse mode: "1" (compatible) shows the entry unticked.
  ASSERT_TRUE(sys::write_mouse_compatibility(1));
  guikit::PotBehaviour::set_mouse_compatibility(0);
  init_setup();
  EXPECT_EQ(guikit::PotBehaviour::get_mouse_compatibility(), 1);
  for (const Row& row : rows) {
    press_choosing(0);
    const int32_t id = shown_id(row.entry);
    ASSERT_NE(id, 0) << row.entry;
    for (int round = 0; round < 3; ++round) {
      const int value = row.live();
      press_choosing(0);
      EXPECT_EQ(shown_entry(id)->checked, value == row.ticked_when) << row.entry << " " << round;
      press_choosing(id);
      EXPECT_EQ(row.live(), 1 - value) << row.entry << " " << round;
      EXPECT_EQ(stored_text(row.path, row.key), 1 - value == 1 ? "1" : "0") << row.entry << " " << round;
      EXPECT_EQ(sys::read_persistent_switch(row.path, row.key, value), 1 - value) << row.entry;
      press_choosing(0);
      EXPECT_EQ(shown_entry(id)->checked, 1 - value == row.ticked_when) << row.entry << " " << round;
    }
    row.set_live(row.ticked_when);
    press_choosing(0);
    EXPECT_TRUE(shown_entry(id)->checked) << row.entry << " changed elsewhere";
  }
  midi.set_nrpn_compatibility(nrpn_before);
}

// The tick shows the editor's zoom, whoever changed it; a stored text that is
// no offered zoom reads as none. (The editor's own test follows a choice into
// the store and into a new instance.)
TEST_F(SetupMenu, ZoomTickFollowsTheEditor) {
  init_setup();
  press_choosing(0);
  const int32_t ids[3] = {shown_id("100 %"), shown_id("150 %"), shown_id("200 %")};
  for (int32_t id : ids) ASSERT_NE(id, 0);
  auto ticks = [&] {
    press_choosing(0);
    return std::vector<bool>{shown_entry(ids[0])->checked, shown_entry(ids[1])->checked, shown_entry(ids[2])->checked};
  };
  EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
  press_choosing(ids[2]);
  EXPECT_EQ(gui->get_zoom(), 200);
  EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true}));
  gui->set_zoom(150);
  EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
  ASSERT_EQ(sys::PersistentKeyList(sys::kZoomPath, true).set_string(sys::kZoomName, "120"), 0);
  EXPECT_EQ(sys::read_zoom(), 0);
  EXPECT_FALSE(sys::write_zoom(120));
}

TEST_F(SetupMenu, UnrecognisedStoredMouseModeReadsAsOffAndIsReplaced) {
  {
    sys::PersistentKeyList key(sys::kMouseCompatibilityPath, true);
    ASSERT_EQ(key.set_string(sys::kMouseCompatibilityName, "yes"), 0);
  }
  guikit::PotBehaviour::set_mouse_compatibility(1);
  init_setup();
  EXPECT_EQ(guikit::PotBehaviour::get_mouse_compatibility(), 0);
  EXPECT_EQ(stored_text(sys::kMouseCompatibilityPath, sys::kMouseCompatibilityName), "0");
}
