/*
 * Builds an editor scene from skin pictures: nested background splits, a group of placed controls
 * and a pop-up menu, all owned by the scene. The constructor loads the font and every picture,
 * throwing on the first one missing. attach hangs the background and control trees under a window
 * and shows them, and detach hides and unhooks them. The two listeners write back into the scene:
 * the button's press sends the menu request, and each menu item's listener appends its label to
 * the chosen list.
 */
#include "support/skin_test_scene.h"

#include <cstdio>
#include <stdexcept>

#include "guikit/font_factory.h"
#include "guikit/messages.h"
#include "guikit/pic_data_factory.h"

namespace scene_test {

using guikit::Picture;
using guikit::Point;
using guikit::Rect;

namespace {

// Where the skin's pictures sit relative to their control (the skin's anchors).
constexpr Point kKnobFrameAnchor{-15, -15};
// The back and active pictures sit 4 pixels further up and left than the frames, matching the
// knob's bounding box from -19 to 20.
constexpr Point kKnobBackAnchor{-19, -19};
constexpr int kKnobFrames = 97;
// Frame i of the knob strip points 0.625 + i * (-0.75773197 / 97) turns.
constexpr double kKnobFrame0Turns = 0.625;
// By the formula above, the last frame (96) points at about 0.625 - 0.750 = -0.125 turns.
constexpr double kKnobTurnsCovered = -0.75773197;

// A background picture name and the extent it takes along its split.
struct BackgroundPlace {
  const char* name;
  int32_t extent;
};

}  // namespace

void SceneMenuListener::on_select() {
  // Records only when an item has been set on this listener.
  if (item_) scene_.chosen_.push_back(item_->get_label());
}

void MenuButtonListener::on_event(int32_t code, int32_t) {
  // Only event code 0 opens the menu; other codes are ignored.
  if (code != 0) return;
  ++scene_.menu_requests_;
  guikit::MenuRequest request(&scene_.menu_root_);
  // The request carries the menu root and goes through the button's own message handling; the
  // answer is kept for get_last_menu_answer.
  scene_.last_menu_answer_ = scene_.menu_button_.process_message(request);
}

SkinTestScene::SkinTestScene() {
  // The font is checked first, so a missing font throws before any picture is loaded.
  font_ = guikit::FontFactory::instance().create_font("font_04");
  if (!font_) throw std::runtime_error("scene_test::SkinTestScene() : The skin font is missing.");
  build_backgrounds();
  build_controls();
  build_menu();
}

// Detaching here keeps the window from holding pointers to trees that are being destroyed.
SkinTestScene::~SkinTestScene() { detach(); }

guikit::PicDataInterface* SkinTestScene::load(const std::string& name) {
  std::unique_ptr<guikit::PicDataInterface> pic = guikit::PicDataFactory::instance().create_picture(name.c_str());
  // On success the scene keeps ownership in pictures_; the returned pointer stays valid for the
  // scene's life.
  if (!pic) throw std::runtime_error("scene_test::SkinTestScene() : Missing skin picture " + name + ".");
  pictures_.push_back(std::move(pic));
  return pictures_.back().get();
}

// Extents add up to the editor size: bands 115+114+114+119 = 462 wide; top 36 over bands 193 = 229
// high; master 147 beside that 462 = 609 wide; lower row 117+239+253 = 609; upper 229 over lower
// 53 = 282 high.
void SkinTestScene::build_backgrounds() {
  auto add_items = [this](guikit::BackgroundSplit& split, const std::vector<BackgroundPlace>& places) {
    for (const BackgroundPlace& p : places) {
      bg_items_.push_back(std::make_unique<guikit::BackgroundItem>(load(p.name)));
      // Each item is owned by bg_items_ and only referenced by its split.
      split.add_child(bg_items_.back().get(), p.extent);
    }
  };
  add_items(bg_bands_, {{"bkg_24_band1", 115}, {"bkg_24_band2", 114}, {"bkg_24_band3", 114}, {"bkg_24_band4", 119}});
  bg_items_.push_back(std::make_unique<guikit::BackgroundItem>(load("bkg_24_top")));
  bg_right_.add_child(bg_items_.back().get(), 36);
  bg_right_.add_child(&bg_bands_, 193);
  bg_items_.push_back(std::make_unique<guikit::BackgroundItem>(load("bkg_24_master")));
  bg_upper_.add_child(bg_items_.back().get(), 147);
  bg_upper_.add_child(&bg_right_, 462);
  add_items(bg_lower_, {{"bkg_24_edit", 117}, {"bkg_24_presets", 239}, {"bkg_24_info", 253}});
  bg_root_.add_child(&bg_upper_, 229);
  bg_root_.add_child(&bg_lower_, 53);
  bg_root_.set_position(Point{0, 0});
}

// Every control goes through here, so each is offset, boxed, marked placed and added to the group
// in the same way.
void SkinTestScene::place(guikit::ControlInterface& control, Point offset, Rect box) {
  control.set_offset(offset);
  control.set_bounding_box(box);
  control.set_placed(true);
  controls_.add_control(&control);
}

void SkinTestScene::build_controls() {
  std::vector<Picture> knob_frames;
  for (int i = 0; i < kKnobFrames; ++i) {
    char name[16];
    // Names run from kn_26_00 to kn_26_96, two digits with a leading zero.
    std::snprintf(name, sizeof name, "kn_26_%02d", i);
    knob_frames.emplace_back(load(name), kKnobFrameAnchor);
  }
  guikit::PicDataInterface* knob_back = load("kn_26_p");
  guikit::PicDataInterface* knob_active = load("kn_26_s");
  // Both knobs share the same frame list and pictures; only their positions differ.
  for (guikit::Knob* knob : {&knob_a_, &knob_b_}) {
    knob->set_frames(knob_frames, kKnobFrame0Turns, kKnobTurnsCovered);
    knob->set_background(Picture(knob_back, kKnobBackAnchor));
    knob->set_active_picture(Picture(knob_active, kKnobBackAnchor));
    knob->set_drag_range(100.0);
  }
  place(knob_a_, SceneLayout::kKnobA, Rect{-19, -19, 20, 20});
  place(knob_b_, SceneLayout::kKnobB, Rect{-19, -19, 20, 20});

  std::vector<Picture> switch_frames;
  for (int i = 0; i < 5; ++i) switch_frames.emplace_back(load("ff_04_" + std::to_string(i)), Point{0, 0});
  flip_flop_.set_frames(switch_frames);
  place(flip_flop_, SceneLayout::kFlipFlop, Rect{0, 0, 17, 17});

  const Rect& t = SceneLayout::kTextBox;
  text_box_.set_font(font_.get());
  text_box_.set_colour(0x00F0E0C0);
  text_box_.set_margins(Rect{3, 1, 3, 1});
  text_box_.set_editable(true);
  text_box_.set_text("Brakmorph");
  // The text box is placed at the corner of kTextBox with a box from 0,0 of the same width and
  // height.
  place(text_box_, Point{t.left, t.top}, Rect{0, 0, t.width(), t.height()});

  menu_button_.set_frames({Picture(load("pb_53_0"), Point{0, 0}), Picture(load("pb_53_1"), Point{0, 0})});
  menu_button_.set_listener(&button_listener_);
  place(menu_button_, SceneLayout::kMenuButton, Rect{0, 0, 57, 14});

  // Set after every control is added, with the group at the editor's origin.
  controls_.set_position(Point{0, 0});
}

void SkinTestScene::build_menu() {
  // Each item gets its own listener, owned by menu_listeners_, so a choice can be traced to the
  // item's label.
  auto add_item = [this](guikit::MenuList& list, const char* label) -> guikit::MenuItem& {
    items_.push_back(std::make_unique<guikit::MenuItem>(label));
    menu_listeners_.push_back(std::make_unique<SceneMenuListener>(*this));
    items_.back()->set_listener(menu_listeners_.back().get());
    list.add_child(items_.back().get());
    return *items_.back();
  };
  auto add_delimiter = [this](guikit::MenuList& list, const char* label) {
    delimiters_.push_back(std::make_unique<guikit::MenuDelimiter>(label));
    list.add_child(delimiters_.back().get());
  };
  add_item(menu_root_, "Low");
  add_item(menu_root_, "Mid");
  add_item(menu_root_, "High").set_checked(true);
  add_delimiter(menu_root_, "Modes");
  add_item(menu_root_, "Locked").set_grayed(true);
  // An empty label gives the plain delimiter between "Locked" and the sub-menu.
  add_delimiter(menu_root_, "");
  add_item(sub_menu_, "Alpha");
  add_item(sub_menu_, "Beta");
  // Added last, so the sub-menu follows the plain delimiter in the root menu.
  menu_root_.add_child(&sub_menu_);
}

void SkinTestScene::attach(guikit::WindowInterface& window) {
  // Detaching first lets a scene move from one window to another without being hooked to both.
  detach();
  window_ = &window;
  bg_root_.set_parent(&window);
  controls_.set_parent(&window);
  window.set_roots(&bg_root_, &controls_);
  window.set_editor_size(guikit::Size{SceneLayout::kWidth, SceneLayout::kHeight});
  window.set_window_size(guikit::Size{SceneLayout::kWidth, SceneLayout::kHeight});
  // One show message goes to each tree after the window has its roots and sizes.
  guikit::ShowObject show(true);
  bg_root_.process_message(show);
  controls_.process_message(show);
}

void SkinTestScene::detach() {
  if (!window_) return;
  guikit::ShowObject hide(false);
  // Hides the controls before the backgrounds, the reverse of attach, then clears the window's
  // roots before unparenting.
  controls_.process_message(hide);
  bg_root_.process_message(hide);
  window_->set_roots(nullptr, nullptr);
  bg_root_.set_parent(nullptr);
  controls_.set_parent(nullptr);
  window_ = nullptr;
}

void SkinTestScene::set_state(double knob_a, double knob_b, double flip_flop, const std::string& text) {
  knob_a_.set_value(knob_a, guikit::kOriginSync);
  knob_b_.set_value(knob_b, guikit::kOriginSync);
  flip_flop_.set_value(flip_flop, guikit::kOriginSync);
  text_box_.set_text(text);
  // The redraw is requested explicitly after the text changes.
  text_box_.request_redraw();
}

}  // namespace scene_test
