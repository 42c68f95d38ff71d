#pragma once

// The setup menu on the real plug-in and its editor object, its button in an
// off-screen window whose menu the test chooses from; and desktop services
// with scripted answers, for every test of the setting files and dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "config/setup_mgr.h"
#include "config/system_ui.h"
#include "config/web_site_jump.h"
#include "editor/gui_test_support.h"
#include "guikit/controls_test_support.h"
#include "guikit/menu_nodes.h"
#include "guikit/push_button.h"
#include "host/host_gui_interface.h"
#include "midi/midi_dev_sel_dispatcher.h"

namespace setup_test {

// Desktop services with scripted answers; records what was asked of them.
class ScriptedUi : public sys::SystemUiInterface {
 public:
  struct Box {
    std::string title;
    std::string text;
    int32_t buttons;
    int32_t default_button;
    bool operator==(const Box& o) const {
      return title == o.title && text == o.text && buttons == o.buttons && default_button == o.default_button;
    }
    friend std::ostream& operator<<(std::ostream& out, const Box& b) {
      return out << '"' << b.title << "\": \"" << b.text << "\" buttons " << b.buttons << " default " << b.default_button;
    }
  };

  sys::FileDialogResult run_file_dialog(const sys::FileDialogRequest& request) override {
    dialogs.push_back(request);
    if (dialog_answers.empty()) return sys::FileDialogResult{1, "", 0};
    sys::FileDialogResult answer = dialog_answers.front();
    dialog_answers.pop_front();
    return answer;
  }
  int32_t show_message_box(const std::string& title, const std::string& text, int32_t buttons,
                           int32_t default_button) override {
    boxes.push_back(Box{title, text, buttons, default_button});
    if (box_answers.empty()) return 0;
    const int32_t answer = box_answers.front();
    box_answers.pop_front();
    return answer;
  }
  int32_t open_url(const std::string& address) override {
    urls.push_back(address);
    return url_answer;
  }

  void choose_file(const std::string& path) { dialog_answers.push_back(sys::FileDialogResult{0, path, 0}); }
  void cancel_dialog() { dialog_answers.push_back(sys::FileDialogResult{1, "", 0}); }
  void fail_dialog() { dialog_answers.push_back(sys::FileDialogResult{-1024, "", 0}); }

  std::deque<sys::FileDialogResult> dialog_answers;
  std::deque<int32_t> box_answers;
  int32_t url_answer = 0;
  std::vector<sys::FileDialogRequest> dialogs;
  std::vector<Box> boxes;
  std::vector<std::string> urls;
};
using Boxes = std::vector<ScriptedUi::Box>;

// The fake editor's plug-in instance, with a setup button of the test's own
// placed at (181, 40) in an off-screen window whose menu the test chooses from.
class SetupStage : public gui_test::EditorInstance {
 protected:
  static constexpr int32_t kButtonX = 181;
  static constexpr int32_t kButtonY = 40;

  void SetUp() override {
    sys::set_system_ui(&ui_);
    EditorInstance::SetUp();
    stage_.add(button_, guikit::Point{kButtonX, kButtonY}, guikit::Rect{0, 0, 57, 14});
  }
  void TearDown() override {
    setup_.reset();  // before the editor it hangs on
    EditorInstance::TearDown();
    sys::set_system_ui(nullptr);
  }

  // The whole menu set up as the editor's web panel does it.
  void init_setup(plugcore::SetupMgr& setup, bool with_midi = true) {
    ASSERT_EQ(setup.init(*gui, with_midi ? plugin->use_midi_mgr() : nullptr, button_, &web_, 1), 0);
    setup.set_port_selection(plugin->use_midi_dispatcher());
  }
  // The stage's own full menu (web and NRPN entries), made at the first call.
  plugcore::SetupMgr& init_setup(bool with_midi = true) {
    if (!setup_) setup_ = std::make_unique<plugcore::SetupMgr>(true, true);
    init_setup(*setup_, with_midi);
    return *setup_;
  }

  // Presses the setup button with the menu set to pick id (0: escape).
  void press_choosing(int32_t id) {
    stage_.window.menu().choose_next(id);
    stage_.window.click_at(kButtonX + 5, kButtonY + 5);
    stage_.window.button_up();
  }
  const std::vector<guikit::MenuEntry>& shown() { return stage_.window.menu().get_last_entries(); }
  int shows() { return stage_.window.menu().get_show_count(); }

  // The id of the shown line with this text (0 when there is none).
  int32_t shown_id(const std::string& text, int depth_at_least = 0) {
    for (const guikit::MenuEntry& entry : shown()) {
      if (entry.kind == guikit::MenuEntry::kItem && entry.text == text && entry.depth >= depth_at_least) {
        return entry.id;
      }
    }
    return 0;
  }
  const guikit::MenuEntry* shown_entry(int32_t id) {
    for (const guikit::MenuEntry& entry : shown()) {
      if (entry.kind == guikit::MenuEntry::kItem && entry.id == id) return &entry;
    }
    return nullptr;
  }
  // Opens the menu without choosing, then chooses the line with this text.
  void choose(const std::string& text) {
    press_choosing(0);
    const int32_t id = shown_id(text);
    ASSERT_NE(id, 0) << text;
    press_choosing(id);
  }

  ScriptedUi ui_;
  WebSiteJump web_;
  guikit_test::Stage stage_;
  guikit::PushButton button_;
  std::unique_ptr<plugcore::SetupMgr> setup_;
};

}  // namespace setup_test
