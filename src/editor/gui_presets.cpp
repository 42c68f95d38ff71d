#include "editor/gui_presets.h"

#include <cmath>
#include <string>

#include "editor/brakmorph_gui.h"
#include "editor/editor_trees.h"
#include "host/host_gui_interface.h"
#include "skin/skin_anchors.h"

namespace {

using guikit::Point;
using guikit::Rect;

// The layout at 100 %, positions in the panel.
constexpr Rect kProgramBox{0, 0, 13, 13};
constexpr Rect kPanelLampBox{-15, -9, 16, 26};
constexpr Point kModePosition{93, 22};
constexpr Point kLoadPosition{184, 22};
constexpr Point kSavePosition{213, 22};
constexpr Point kFadeKnobPosition{153, 31};
constexpr Rect kFadeKnobBox{-13, -14, 14, 13};
constexpr double kFadePointerRadius = 8.0;
constexpr Point kFadeDisplayPosition{135, 28};
constexpr Rect kFadeDisplayBox{-24, 0, 0, 15};
constexpr uint32_t kFadeTextColour = 0x00FFFF;
constexpr int32_t kAlignRight = 2;

Point program_position(int i) { return Point{(i % 4) * 16 + 14, (i / 4 + 1) * 16}; }

}  // namespace

GuiPresets::GuiPresets(BrakmorphGui& gui) : GuiPart(gui) {}

GuiPresets::~GuiPresets() { manager_.deinit(); }

void GuiPresets::ensure_buttons() {
  const int n = manager_.get_nbr_programs() + 2;
  if (nbr_buttons_ != n) {
    buttons_.reset(new guikit::PushButton[static_cast<size_t>(n)]);
    nbr_buttons_ = n;
  }
}

int GuiPresets::program_frame_index(int button, int frame) {
  const int first = SkinPictures::index_of("pb_11_0");
  const int m = SkinPictures::index_of("pb_12_0") - first;
  const double u = frame / 11.0;
  const int step = static_cast<int>(std::floor((m - 1) * 4.0 * u / (3.0 * u + 1.0) + 0.5));
  return first + button * m + step;
}

int GuiPresets::init() {
  if (manager_.is_initialised()) return 0;
  ensure_buttons();
  const int n = manager_.get_nbr_programs();
  const int status = manager_.init(gui_, &strategy_, buttons_.get(), mode_, buttons_[static_cast<size_t>(n)],
                                   buttons_[static_cast<size_t>(n + 1)], fade_knob_, fade_display_,
                                   "default_preset_bank");
  plugcore::HostGuiInterface* host_gui = gui_.get_host_gui();
  if (host_gui != nullptr) {
    const std::string path = host_gui->get_setting_path();
    if (!path.empty()) manager_.set_bank_directory(path);
  }
  // After the manager's own listeners: the selection is made when this one hears the press.
  for (int i = 0; i < n; ++i) buttons_[static_cast<size_t>(i)].push_back_listener(&press_listener_);
  show_program(current_program_);
  return status;
}

void GuiPresets::PressListener::on_event(int32_t code, int32_t) {
  const int selected = panel_.manager_.use_hub().get_current_program();
  if (code == 0 && selected >= 0) panel_.show_program(selected);
}

void GuiPresets::show_program(int index) {
  current_program_ = index;
  for (int i = 0; i < manager_.get_nbr_programs() && i < nbr_buttons_; ++i) {
    buttons_[static_cast<size_t>(i)].set_lit(i == index);
  }
  follow_program_name();
}

void GuiPresets::follow_program_name() {
  plugcore::HostGuiInterface* host_gui = gui_.get_host_gui();
  const std::string name = host_gui != nullptr ? host_gui->get_program_name() : std::string();
  // Numbered from 1, as the program buttons are.
  const std::string text = std::to_string(current_program_ + 1) + (name.empty() ? "" : "  " + name);
  if (text == program_display_.get_text()) return;
  program_display_.set_text(text);
  program_display_.request_redraw();
}

// Closing the window ends a running cross-fade (its timer belongs to the window);
// the bank, the mode and the fade time stay for the next opening.
void GuiPresets::deinit() { manager_.use_hub().stop_all_fades(); }

void GuiPresets::build(EditorTrees& trees) {
  ensure_buttons();
  trees_ = &trees;
  const int n = manager_.get_nbr_programs();
  for (int i = 0; i < n; ++i) buttons_[static_cast<size_t>(i)].set_flash_duration(1.0);
  mode_.set_transition_time(0.05);
  for (int j = 0; j < 2; ++j) buttons_[static_cast<size_t>(n + j)].set_flash_duration(0.2);
  // The drag range stays in screen pixels at every zoom, as the big knobs' does.
  fade_knob_.set_rotate_frames(false);
  fade_knob_.set_drag_range(256.0);
  fade_knob_.set_secondary_factor(0.03125f);
  fade_knob_.set_angles(0.625, -0.75);
  fade_knob_.set_spin_speed(1.0);
  fade_display_.set_editable(true);
  fade_display_.set_alignment(kAlignRight);
  fade_display_.set_colour(kFadeTextColour);
  program_display_.set_colour(kSkinProgramText);

  lay_out();

  // In the order of the panel: programs, mode, bank load and save, fade knob, display.
  guikit::CtrlGroupItem& group = trees.presets_group();
  for (int i = 0; i < n; ++i) join(group, buttons_[static_cast<size_t>(i)]);
  guikit::ControlInterface* rest[] = {&mode_, &buttons_[static_cast<size_t>(n)], &buttons_[static_cast<size_t>(n + 1)],
                                      &fade_knob_, &fade_display_};
  for (guikit::ControlInterface* c : rest) join(group, *c);
  join(trees.info_group(), program_display_);
}

void GuiPresets::lay_out() {
  guikit::CtrlGroupItem& group = trees_->presets_group();
  const int n = manager_.get_nbr_programs();
  for (int i = 0; i < n; ++i) {
    std::vector<guikit::Picture> frames;
    for (int k = 0; k < kFramesPerButton; ++k) frames.push_back(slot(SkinPictures::name_at(program_frame_index(i, k))));
    guikit::PushButton& b = buttons_[static_cast<size_t>(i)];
    b.set_frames(frames);
    locate(group, b, program_position(i), kProgramBox);
  }

  mode_.set_frames(frame_slots("ff_18", 5, kSkinLamp));
  locate(group, mode_, kModePosition, kPanelLampBox);

  const Point bank_positions[2] = {kLoadPosition, kSavePosition};
  for (int j = 0; j < 2; ++j) {
    guikit::PushButton& b = buttons_[static_cast<size_t>(n + j)];
    b.set_frames(frame_slots("ff_18", 5, kSkinLamp));
    locate(group, b, bank_positions[j], kPanelLampBox);
  }

  fade_knob_.set_frames({slot("kn_08", kSkinSmallKnob)});
  // The pointer dot rides on a circle about the knob's centre: the dot's pivot,
  // drawn for the knob's position plus this offset, lies on that centre.
  const SkinPictureGeometry& knob = gui_.use_pictures().geometry(kSkinSmallKnob);
  const SkinPictureGeometry& dot = gui_.use_pictures().geometry(kSkinSmallKnobPointer);
  const Point centre{static_cast<int32_t>(std::lround(knob.anchor_x + knob.pivot_x - dot.anchor_x - dot.pivot_x)),
                     static_cast<int32_t>(std::lround(knob.anchor_y + knob.pivot_y - dot.anchor_y - dot.pivot_y))};
  fade_knob_.set_pointers(slot("kn_08_spn", kSkinSmallKnobPointer), guikit::Picture(), Point{0, 0}, centre,
                          zoom().length(kFadePointerRadius), true);
  locate(group, fade_knob_, kFadeKnobPosition, kFadeKnobBox);

  fade_display_.set_font(gui_.use_pictures().get_font("font_04"));
  locate(group, fade_display_, kFadeDisplayPosition, kFadeDisplayBox);

  // The current program on the info panel's display window, which the zoom
  // puts on the zoomed edges of its 100 % place.
  guikit::CtrlGroupItem& info = trees_->info_group();
  const SkinOverlayGeometry& at_100 = kSkinOverlay[0];
  const SkinOverlayGeometry& here = gui_.use_pictures().overlay();
  const SkinBox& window = at_100.program_display;
  const Point origin = gui_.use_trees().layout_origin(info);
  program_display_.set_font(gui_.use_pictures().get_font("font_04"));
  program_display_.set_margins(Rect{here.program_text_left, here.program_text_top, 0, 0});
  locate(info, program_display_, Point{window.left - origin.x, window.top - origin.y},
         Rect{0, 0, window.right - window.left, window.bottom - window.top});
}
