// The MIDI part of the setup menu: the auto-bind entry against the plug-in's
// learning, the port submenus against real device selections, and NRPN.
#include <memory>
#include <string>
#include <vector>

#include "config/conf_key.h"
#include "midi/mci_midi_dev_sel_comp.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi/midi_port_driver_interface.h"
#include "midi/vst2_midi_dev_sel_comp.h"
#include "setup_test_support.h"

namespace {

using guikit::MenuEntry;
using setup_test::SetupStage;

// A system MIDI driver with named ports; opening input port fail_input fails.
class NamedPortsDriver : public sys::MidiPortDriverInterface {
 public:
  int list_inputs(std::vector<std::string>& names) override {
    names.insert(names.end(), {"Keys A", "Keys B"});
    return 0;
  }
  int list_outputs(std::vector<std::string>& names) override {
    names.push_back("Synth Out");
    return 0;
  }
  int open_input(int port, sys::MidiInputSinkInterface*) override { return port == fail_input ? -1 : 0; }
  int close_input() override { return 0; }
  int open_output(int) override { return 0; }
  int send_short(uint32_t) override { return 0; }
  int close_output() override { return 0; }
  int fail_input = 1;
};

class SetupMidi : public SetupStage {
 protected:
  void SetUp() override {
    SetupStage::SetUp();
    if (HasFatalFailure()) return;
    midi_ = plugin->use_midi_mgr();
    ASSERT_NE(midi_, nullptr);
    saved_mode_ = midi_->use_settings().get_autobind_mode();
  }
  void TearDown() override {
    if (midi_ != nullptr) midi_->use_settings().set_autobind_mode(saved_mode_);
    SetupStage::TearDown();
  }

  // The items of one submenu as last shown.
  std::vector<MenuEntry> submenu(const std::string& label) {
    std::vector<MenuEntry> items;
    bool inside = false;
    for (const MenuEntry& e : shown()) {
      if (e.kind == MenuEntry::kSubMenuBegin && e.depth == 0) inside = e.text == label;
      if (inside && e.kind == MenuEntry::kItem) items.push_back(e);
      if (e.kind == MenuEntry::kSubMenuEnd && e.depth == 0) inside = false;
    }
    return items;
  }
  int32_t submenu_id(const std::string& label, const std::string& text) {
    for (const MenuEntry& e : submenu(label)) {
      if (e.text == text) return e.id;
    }
    return 0;
  }
  std::vector<std::string> texts(const std::vector<MenuEntry>& items) {
    std::vector<std::string> result;
    for (const MenuEntry& e : items) result.push_back(e.text);
    return result;
  }
  std::vector<std::string> ticked(const std::vector<MenuEntry>& items) {
    std::vector<std::string> result;
    for (const MenuEntry& e : items) {
      if (e.checked) result.push_back(e.text);
    }
    return result;
  }
  // The auto-bind line as last shown.
  const MenuEntry* auto_bind_line() {
    for (const MenuEntry& e : shown()) {
      if (e.kind == MenuEntry::kItem && e.text.rfind("Auto-bind", 0) == 0) return &e;
    }
    return nullptr;
  }

  plugcore::MidiMgr* midi_ = nullptr;
  int saved_mode_ = 1;
};

}  // namespace

// The entry's text and tick through learning (the learn journey moves the
// controllers through the built plug-in in both modes).
TEST_F(SetupMidi, AutoBindEntryShowsThePromptAndTheTarget) {
  ASSERT_TRUE(midi_->use_settings().set_autobind_mode(1));
  plugcore::SetupMgr& setup = init_setup();
  press_choosing(0);
  ASSERT_NE(auto_bind_line(), nullptr);
  EXPECT_EQ(auto_bind_line()->text, "Auto-bind");
  EXPECT_FALSE(auto_bind_line()->checked);
  const int32_t id = auto_bind_line()->id;
  // On, nothing touched: a prompt, and a controller moved binds nothing.
  press_choosing(id);
  press_choosing(0);
  EXPECT_EQ(auto_bind_line()->text, "Auto-bind [now select a parameter]");
  EXPECT_TRUE(auto_bind_line()->checked);
  send_midi(0xB0, 20, 64);
  EXPECT_EQ(midi_->find_index(20 << 16), -1);
  // A click on parameter 12's control makes it the target, which CC 20 takes.
  setup.use_auto_bind_mgr().use_listener(12).clicked();
  press_choosing(0);
  EXPECT_EQ(auto_bind_line()->text, "Auto-bind [target : B1 Character]");
  send_midi(0xB0, 20, 64);
  EXPECT_EQ(midi_->find_index(20 << 16), 12);
  // Off: the target goes, the learned binding stays.
  press_choosing(id);
  EXPECT_EQ(midi_->get_autobind_target(), -1);
  press_choosing(0);
  EXPECT_FALSE(auto_bind_line()->checked);
  EXPECT_EQ(midi_->find_index(20 << 16), 12);
}

// Without the MIDI manager the NRPN entry is greyed and inert, and "Auto-bind" only changes its entry.
TEST_F(SetupMidi, WithoutMidiManagerTheEntriesTouchNoSetting) {
  plugcore::SetupMgr& setup = init_setup(false);
  const int nrpn_before = midi_->use_settings().get_nrpn_compatibility();
  press_choosing(0);
  const int32_t nrpn = shown_id("Old erroneous nrpn behaviour"), auto_bind = auto_bind_line()->id;
  ASSERT_NE(nrpn, 0);
  EXPECT_TRUE(shown_entry(nrpn)->grayed);
  EXPECT_FALSE(shown_entry(nrpn)->checked);
  press_choosing(nrpn);
  press_choosing(auto_bind);
  setup.use_auto_bind_mgr().use_listener(3).clicked();
  press_choosing(0);
  EXPECT_TRUE(shown_entry(nrpn)->grayed);
  EXPECT_EQ(midi_->use_settings().get_nrpn_compatibility(), nrpn_before);
  EXPECT_TRUE(auto_bind_line()->checked);
  EXPECT_EQ(midi_->get_autobind_target(), -1);
  send_midi(0xB0, 20, 100);
  EXPECT_EQ(midi_->find_index(20 << 16), -1);
}

TEST_F(SetupMidi, HostPortSubmenusTickTheSelectionAndNoneClosesThePort) {
  init_setup();
  plugcore::MidiDevSelDispatcher* ports = plugin->use_midi_dispatcher();
  press_choosing(0);
  std::vector<std::string> inputs = {"None"};
  for (int i = 0; i < ports->get_nbr_inputs(); ++i) inputs.push_back(ports->get_input_name(i));
  EXPECT_EQ(texts(submenu("Input device")), inputs);
  ASSERT_GE(inputs.size(), 2u);
  EXPECT_EQ(inputs[1], "VST MIDI In interface");
  EXPECT_EQ(ticked(submenu("Input device")), std::vector<std::string>{"VST MIDI In interface"});
  EXPECT_EQ(texts(submenu("Output device"))[1], "VST MIDI Out interface");
  EXPECT_EQ(ticked(submenu("Output device")), std::vector<std::string>{"VST MIDI Out interface"});

  // Host MIDI reaches the parameters while the host input is selected.
  ASSERT_EQ(midi_->bind(7, 7, 0), 0);
  send_midi(0xB0, 7, 64);
  EXPECT_NEAR(norm(7), 64.0 * 128.0 / 16383.0, 1e-6);

  press_choosing(submenu_id("Input device", "None"));
  EXPECT_EQ(ports->get_selected_input(), -1);
  EXPECT_TRUE(ui_.boxes.empty());
  press_choosing(0);
  EXPECT_EQ(ticked(submenu("Input device")), std::vector<std::string>{"None"});
  send_midi(0xB0, 7, 100);
  EXPECT_NEAR(norm(7), 64.0 * 128.0 / 16383.0, 1e-6);  // closed: nothing arrives

  press_choosing(submenu_id("Input device", "VST MIDI In interface"));
  EXPECT_EQ(ports->get_selected_input(), 0);
  send_midi(0xB0, 7, 100);
  EXPECT_NEAR(norm(7), 100.0 * 128.0 / 16383.0, 1e-6);

  // Without an output the editor's changes are no longer echoed to the host.
  press_choosing(submenu_id("Output device", "None"));
  EXPECT_EQ(ports->get_selected_output(), -1);
  ASSERT_TRUE(plugin->set_param_automated(5, 0.25f, 200));
  play(0.0f, 1);
  EXPECT_TRUE(host.midi_out.empty());
  press_choosing(0);
  EXPECT_EQ(ticked(submenu("Output device")), std::vector<std::string>{"None"});
}

TEST_F(SetupMidi, SystemPortsListedAndAFailingOpenShowsTheCode) {
  plugcore::MidiReceiverInterface receiver;  // answers every event with 0
  plugcore::MidiMgr mgr;
  plugcore::MciMidiDevSelComp component(&mgr, std::make_unique<NamedPortsDriver>());
  plugcore::MidiDevSelDispatcher ports(&mgr);
  mgr.init(&receiver, nullptr, &ports, nullptr);
  ports.add_component(&component);
  ASSERT_EQ(ports.list_inputs(), 0);
  ASSERT_EQ(ports.list_outputs(), 0);
  ASSERT_EQ(ports.select_default(true), 0);

  plugcore::SetupMgr& setup = init_setup();
  setup.set_port_selection(&ports);
  press_choosing(0);
  EXPECT_EQ(texts(submenu("Input device")), (std::vector<std::string>{"None", "Keys A", "Keys B"}));
  EXPECT_EQ(texts(submenu("Output device")), (std::vector<std::string>{"None", "Synth Out"}));
  EXPECT_EQ(ticked(submenu("Input device")), std::vector<std::string>{"Keys A"});

  press_choosing(submenu_id("Input device", "Keys B"));
  EXPECT_EQ(ui_.boxes, (setup_test::Boxes{{"Error", "Can't change MIDI device.\n\n\nCode -1", 0, 0}}));
  // The failed port leaves the direction without a device.
  EXPECT_EQ(ports.get_selected_input(), -1);
  press_choosing(0);
  EXPECT_EQ(ticked(submenu("Input device")), std::vector<std::string>{"None"});

  press_choosing(submenu_id("Input device", "Keys A"));
  EXPECT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ports.get_selected_input(), 0);
  press_choosing(0);
  EXPECT_EQ(ticked(submenu("Input device")), std::vector<std::string>{"Keys A"});
}

// A setting file names the ports to use; one that is absent keeps MIDI on the
// port in use (or the host's) and the user is told once per load.
TEST_F(SetupMidi, SettingFilePortsAbsentOnesKeepTheirDirectionAndAreToldOnce) {
  plugcore::MidiReceiverInterface receiver;  // answers every event with 0
  plugcore::MidiMgr mgr;
  plugcore::Vst2MidiDevSelComp host(&mgr);
  auto driver = std::make_unique<NamedPortsDriver>();
  driver->fail_input = -1;
  plugcore::MciMidiDevSelComp system(&mgr, std::move(driver));
  plugcore::MidiDevSelDispatcher ports(&mgr);
  mgr.init(&receiver, nullptr, &ports, nullptr);
  ports.add_component(&host);
  ports.add_component(&system);
  ASSERT_EQ(ports.list_inputs(), 0);   // VST MIDI In interface, Keys A, Keys B
  ASSERT_EQ(ports.list_outputs(), 0);  // VST MIDI Out interface, Synth Out
  struct Row {
    int input_before, output_before;
    const char* input_name;
    const char* output_name;
    int input_after, output_after;
    std::vector<std::string> told;
  };
  const Row rows[] = {
      {0, 0, "Keys Z", "Synth Z", 0, 0, {"input port \"Keys Z\"", "output port \"Synth Z\""}},
      {1, 1, "Keys Z", "Synth Z", 1, 1, {"stays on \"Keys A\"", "stays on \"Synth Out\""}},
      {-1, -1, "Keys Z", "none", 0, -1, {"input stays on \"VST MIDI In interface\""}},
      {0, 0, "KEYS B", "synth out", 2, 1, {}},
      {1, 1, "none", "None", -1, -1, {}},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(ports.select_input(row.input_before), 0);
    ASSERT_EQ(ports.select_output(row.output_before), 0);
    ui_.boxes.clear();
    basic::ConfKeyMulti midi("midi");
    basic::ConfKeyMulti port_in("port_in"), port_out("port_out");
    port_in.add_key(basic::ConfKeyData("name", row.input_name));
    port_out.add_key(basic::ConfKeyData("name", row.output_name));
    midi.add_key(port_in);
    midi.add_key(port_out);
    basic::ConfKeyMulti root("Brakmorph_config_section");
    root.add_key(midi);
    EXPECT_EQ(mgr.load(root), 0);
    EXPECT_EQ(ports.get_selected_input(), row.input_after) << row.input_name;
    EXPECT_EQ(ports.get_selected_output(), row.output_after) << row.output_name;
    ASSERT_EQ(ui_.boxes.size(), row.told.empty() ? 0u : 1u) << row.input_name;
    if (row.told.empty()) continue;
    EXPECT_EQ(ui_.boxes[0].title, "MIDI port not found");
    for (const std::string& text : row.told) EXPECT_NE(ui_.boxes[0].text.find(text), std::string::npos) << text;
  }
  // The whole text of the first row.
  ASSERT_EQ(ports.select_input(0), 0);
  ui_.boxes.clear();
  basic::ConfKeyMulti midi("midi"), port_in("port_in");
  port_in.add_key(basic::ConfKeyData("name", "Keys Z"));
  midi.add_key(port_in);
  EXPECT_EQ(ports.load(midi), 0);
  EXPECT_EQ(ui_.boxes, (setup_test::Boxes{{"MIDI port not found",
                                            "The MIDI input port \"Keys Z\" was not found. MIDI input stays on \"VST MIDI In interface\".", 0, 0}}));
  ports.close_all();
}

TEST_F(SetupMidi, PortSubmenusStayEmptyWhenTheHostOffersNoPorts) {
  plugcore::SetupMgr setup(true, true);
  ASSERT_EQ(setup.init(*gui, midi_, button_, &web_, 0), 0);
  setup.set_port_selection(plugin->use_midi_dispatcher());
  press_choosing(0);
  EXPECT_TRUE(submenu("Input device").empty());
  EXPECT_TRUE(submenu("Output device").empty());
}
