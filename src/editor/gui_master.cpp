#include "editor/gui_master.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/brakmorph_gui.h"
#include "editor/editor_trees.h"
#include "guikit/messages.h"
#include "skin/skin_anchors.h"

namespace {

using guikit::Point;
using guikit::Rect;

// The knob strip covers 98/97 of three quarters of a turn, so that the frames of
// both ends sit half a step inside the sweep; the exact single-precision value.
float knob_turns_covered() {
  const uint32_t bits = 0xBF41FAB9u;
  float turns;
  std::memcpy(&turns, &bits, sizeof turns);
  return turns;
}

// The layout at 100 %, positions on the editor surface.
struct MasterKnob {
  int param;
  Point position;
};
// Parameters 2..7 of the master column.
constexpr MasterKnob kMasterKnobs[GuiMaster::kNbrMasterKnobs] = {
    {2, {35, 72}}, {3, {94, 72}}, {4, {35, 197}}, {5, {94, 135}}, {6, {35, 135}}, {7, {94, 22}}};
constexpr Point kStereoPosition{112, 188};
constexpr Point kWidePosition{26, 8};
constexpr Point kLampPositions[3] = {{68, 44}, {120, 169}, {92, 107}};
constexpr Point kClipPosition{126, 20};
constexpr Point kSplitPosition[GuiMaster::kNbrSplits] = {{162, 10}, {162, 20}, {162, 30}};
constexpr int kFirstSplitParam = 9;

// Band controls at band 1's positions; each further band sits 114 pixels to the right.
constexpr Point kBandKnobPositions[5] = {{177, 136}, {230, 136}, {177, 197}, {230, 197}, {230, 82}};
constexpr int kBandStep = 114;
constexpr int kSoloX[GuiMaster::kNbrBands] = {226, 340, 455, 569};
constexpr int kSoloY = 39;
constexpr Point kNeedlePosition{180, 118};
constexpr int kSoloSlot = 5;
constexpr double kNeedlePivotRadius = 4.0;

constexpr Rect kKnobBox{-19, -19, 20, 23};
constexpr Rect kSplitBox{-4, -3, 448, 4};
constexpr Rect kStereoBox{0, 0, 17, 17};
constexpr Rect kWideBox{-16, -5, 41, 28};
constexpr Rect kSoloBox{-4, -3, 27, 15};
constexpr Rect kLampBox{-8, -8, 9, 9};
constexpr Rect kNeedleBox{-23, -59, 23, -22};

}  // namespace

GuiMaster::GuiMaster(BrakmorphGui& gui) : GuiPart(gui) {
  // One magnet per curve: 0, then 1/12 in single precision added twelve times.
  float v = 0.0f;
  for (int i = 0; i < 13; ++i) {
    double m = v < 0.0f ? 0.0 : (v > 1.0f ? 1.0 : static_cast<double>(v));
    dist_type_magnets_.push_back(m);
    v += 1.0f / 12.0f;
  }
}

GuiMaster::~GuiMaster() = default;

void GuiMaster::skin_knob(guikit::Knob& knob) {
  // One strip of frames for every knob at the zoom: 97 pictures each would
  // cost about 200 KiB an instance.
  if (!knob_frames_ || knob_frames_zoom_ != zoom().percent()) {
    auto frames = std::make_shared<std::vector<guikit::Picture>>();
    frames->reserve(kSkinKnobFrameCount);
    for (int i = 0; i < kSkinKnobFrameCount; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "kn_26_%02d", i);
      frames->push_back(slot(name, kSkinKnobFrame));
    }
    knob_frames_ = std::move(frames);
    knob_frames_zoom_ = zoom().percent();
  }
  knob.set_frames(knob_frames_, 0.625, knob_turns_covered());
  knob.set_background(slot("kn_26_p", kSkinKnobBack));
  knob.set_active_picture(slot("kn_26_s", kSkinKnobActive));
}

// What does not change with the zoom; the drag range stays in screen pixels, so
// a knob turns as far for the same hand movement at every zoom.
void GuiMaster::setup_knob(guikit::Knob& knob) {
  knob.set_rotate_frames(true);
  knob.set_drag_range(256.0);
  knob.set_secondary_factor(0.03125f);
  knob.set_angles(0.625, -0.75);
  knob.set_spin_speed(1.0);
}

void GuiMaster::bind(int index, guikit::ControlInterface& control) {
  gui_.bind(index, control, listeners_[static_cast<size_t>(index)]);
}

Point GuiMaster::offset_in(const guikit::CtrlGroupItem& group, Point position) const {
  const Point origin = gui_.use_trees().layout_origin(group);
  return Point{position.x - origin.x, position.y - origin.y};
}

void GuiMaster::build(EditorTrees& trees) {
  trees_ = &trees;
  // Once: the controls' settings, their bindings and listeners.
  stereo_boost_.set_transition_time(0.2);
  bind(0, stereo_boost_);
  oversampling_.set_transition_time(0.3);
  bind(1, oversampling_);
  for (int k = 0; k < kNbrMasterKnobs; ++k) {
    setup_knob(master_knobs_[static_cast<size_t>(k)]);
    bind(kMasterKnobs[k].param, master_knobs_[static_cast<size_t>(k)]);
  }
  // "Reserved" keeps a control so that every parameter has one, but it is never shown.
  reserved_.set_transition_time(0.2);
  bind(8, reserved_);
  for (guikit::IndicatorLamp& lamp : lamps_) lamp.set_transition_time(0.3);
  // The lamps light while their companion control is above zero.
  guikit::ControlInterface* companions[3] = {&master_knobs_[1], &stereo_boost_, &master_knobs_[3]};
  for (int k = 0; k < 3; ++k) {
    lamp_listeners_[static_cast<size_t>(k)].set_diode(&lamps_[static_cast<size_t>(k)]);
    companions[k]->push_back_listener(&lamp_listeners_[static_cast<size_t>(k)]);
  }
  clip_.set_refresh_period(0.05f);
  clip_.set_fade_times(0.0, 0.5);
  peak_.set_engine(gui_.use_engine());
  clip_.set_listener(&peak_);
  build_splits();
  for (int b = 0; b < kNbrBands; ++b) build_band(b);

  lay_out();

  for (guikit::ControlInterface* c : master_controls()) join(trees.master_group(), *c);
  // From the bottom slider up: a cap's grab area reaches over the lowest row of
  // the track above it, and there the cap comes first.
  for (int k = kNbrSplits - 1; k >= 0; --k) join(trees.top_group(), splits_[static_cast<size_t>(k)]);
  for (int b = 0; b < kNbrBands; ++b) {
    for (guikit::ControlInterface* c : band_controls(b)) join(trees.band_group(b), *c);
  }
}

std::vector<guikit::ControlInterface*> GuiMaster::master_controls() {
  std::vector<guikit::ControlInterface*> controls = {&stereo_boost_, &oversampling_};
  for (guikit::Knob& knob : master_knobs_) controls.push_back(&knob);
  for (guikit::IndicatorLamp& lamp : lamps_) controls.push_back(&lamp);
  controls.push_back(&clip_);
  return controls;
}

void GuiMaster::lay_out() {
  EditorTrees& trees = *trees_;
  guikit::CtrlGroupItem& master = trees.master_group();
  stereo_boost_.set_frames(frame_slots("ff_04", 5, kSkinStereoSwitch));
  locate(master, stereo_boost_, offset_in(master, kStereoPosition), kStereoBox);
  oversampling_.set_frames(frame_slots("ff_16", 5, kSkinWideSwitch));
  oversampling_.set_foreground(slot("ff_16_p", kSkinWideSwitchFront));
  locate(master, oversampling_, offset_in(master, kWidePosition), kWideBox);
  for (int k = 0; k < kNbrMasterKnobs; ++k) {
    guikit::Knob& knob = master_knobs_[static_cast<size_t>(k)];
    skin_knob(knob);
    locate(master, knob, offset_in(master, kMasterKnobs[k].position), kKnobBox);
  }
  reserved_.set_frames(frame_slots("ff_04", 5, kSkinStereoSwitch));
  for (int k = 0; k < 3; ++k) {
    guikit::IndicatorLamp& lamp = lamps_[static_cast<size_t>(k)];
    lamp.set_frames(frame_slots("ff_18", 5, kSkinLamp));
    locate(master, lamp, offset_in(master, kLampPositions[k]), kLampBox);
  }
  clip_.set_frames(frame_slots("ff_18", 5, kSkinClipLamp));
  locate(master, clip_, offset_in(master, kClipPosition), kWideBox);

  guikit::CtrlGroupItem& top = trees.top_group();
  for (int k = 0; k < kNbrSplits; ++k) {
    guikit::Fader& fader = splits_[static_cast<size_t>(k)];
    // The track is drawn for a travel of the zoom times the 100 % one.
    fader.set_travel_length(zoom().length(kSkinFaderTravel));
    fader.set_cap(slot("fd_09", kSkinFaderCap));
    const SkinBox& grab = gui_.use_pictures().overlay().split_cap_grab;
    fader.set_cap_grab(Rect{grab.left, grab.top, grab.right, grab.bottom});
    fader.set_background(slot("fd_09_s", kSkinFaderTrack));
    locate(top, fader, offset_in(top, kSplitPosition[k]), kSplitBox);
  }

  for (int b = 0; b < kNbrBands; ++b) {
    Band& band = bands_[static_cast<size_t>(b)];
    guikit::CtrlGroupItem& group = trees.band_group(b);
    const int dx = kBandStep * b;
    for (int s = 0; s < kBandKnobs; ++s) {
      guikit::Knob& knob = band.knobs[static_cast<size_t>(s)];
      skin_knob(knob);
      const Point p{kBandKnobPositions[s].x + dx, kBandKnobPositions[s].y};
      locate(group, knob, offset_in(group, p), kKnobBox);
    }
    band.solo.set_frames(frame_slots("ff_17", 5, kSkinSoloSwitch));
    locate(group, band.solo, offset_in(group, Point{kSoloX[b], kSoloY}), kSoloBox);
    const std::string stem = "vn_0" + std::to_string(b + 1);
    // The skin's needle stands upright and turns about its own pivot.
    band.needle.set_skin(slot(stem + "_p", kSkinMeterFace), slot(stem, kSkinNeedle),
                         slot(stem + "_o", kSkinMeterCover));
    band.needle.set_geometry(0.3175, -0.135, Point{0, 0}, zoom().length(kNeedlePivotRadius));
    locate(group, band.needle, offset_in(group, Point{kNeedlePosition.x + dx, kNeedlePosition.y}), kNeedleBox);
  }
}

void GuiMaster::build_splits() {
  const std::array<BandSpltListener*, kNbrSplits> all = {&split_listeners_[0], &split_listeners_[1],
                                                         &split_listeners_[2]};
  for (int k = 0; k < kNbrSplits; ++k) {
    guikit::Fader& fader = splits_[static_cast<size_t>(k)];
    fader.set_orientation(false);
    fader.set_secondary_factor(0.03125f);
    fader.set_spin_speed(1.0);
    BandSpltListener& listener = split_listeners_[static_cast<size_t>(k)];
    listener.set_splits(all);
    listener.set_band_display(this);
    gui_.bind(kFirstSplitParam + k, fader, listener);
  }
}

void GuiMaster::build_band(int b) {
  Band& band = bands_[static_cast<size_t>(b)];
  const int first = kFirstBandParam + kBandParamStride * b;
  for (int s = 0; s < kBandKnobs; ++s) {
    guikit::Knob& knob = band.knobs[static_cast<size_t>(s)];
    setup_knob(knob);
    bind(first + s, knob);
  }
  band.knobs[3].set_magnets(&dist_type_magnets_);

  band.solo.set_transition_time(0.3);
  bind(first + kSoloSlot, band.solo);
  // Right-button linking of the same control across the bands.
  for (int s = 0; s < kLinkedSlots; ++s) {
    links_.push_back(std::make_unique<RcMgr>(&gui_, first + s));
    listeners_[static_cast<size_t>(first + s)].set_next(links_.back().get());
  }

  band.needle.set_refresh_period(0.04f);
  VuMeterListener& meter = meters_[static_cast<size_t>(b)];
  meter.set_engine(gui_.use_engine());
  meter.set_band(b);
  band.needle.set_listener(&meter);
}

std::vector<guikit::ControlInterface*> GuiMaster::band_controls(int b) {
  Band& band = bands_[static_cast<size_t>(b)];
  std::vector<guikit::ControlInterface*> controls;
  controls.push_back(&band.needle);
  for (guikit::Knob& knob : band.knobs) controls.push_back(&knob);
  controls.push_back(&band.solo);
  return controls;
}

void GuiMaster::show_band(int band, bool shown) {
  if (band <= 0 || band >= kNbrBands || trees_ == nullptr) return;
  const size_t b = static_cast<size_t>(band);
  if (band_shown_[b] == shown) return;
  band_shown_[b] = shown;
  guikit::CtrlGroupItem& group = trees_->band_group(band);
  for (guikit::ControlInterface* c : band_controls(band)) {
    if (shown) {
      group.add_control(c);
    } else {
      group.remove_control(c);
    }
  }
  const Rect area = trees_->show_band_page(band, shown);
  guikit::Invalidate invalidate(area);
  trees_->background_root().process_message(invalidate);
}
