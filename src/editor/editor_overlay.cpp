/*
 * Draws a value readout and split-slider labels over the editor's control tree, and routes window
 * messages to them. Each bound parameter gets a Watcher listener that forwards its changes to
 * on_value. process_message sends pointer, click, wheel, text and timer messages to handlers that
 * choose the readout's parameter, start a typed edit or apply a change through the host. shown_,
 * hovered_ and editing_ hold parameter indices or -1, and together they decide whether the readout
 * follows the pointer, stays put, or lingers on a timer before hiding. lay_out must run before
 * drawing, since it sets the font and sizes.
 */
#include "editor/editor_overlay.h"

#include "editor/brakmorph_gui.h"
#include "guikit/control_interface.h"
#include "guikit/fader.h"
#include "guikit/knob.h"
#include "guikit/toolkit_clock.h"
#include "guikit/window_interface.h"
#include "host/dsp_interface.h"
#include "host/host_gui_interface.h"
#include "params/normalized_param_interface.h"
#include "params/param_steps.h"
#include "params/param_texts.h"
#include "skin/skin_anchors.h"

namespace {

using guikit::Rect;

// The box is relative to the control's position, so adding the position moves it into place: a box
// spanning 0..20 at x = 100 becomes 100..120.
Rect box_of(const guikit::ControlInterface& control) {
  const Rect& b = control.get_bounding_box();
  const guikit::Point p = control.get_position();
  return Rect{b.left + p.x, b.top + p.y, b.right + p.x, b.bottom + p.y};
}

// A split at its right end turns the bands above it off: it divides nothing,
// so it carries no frequency (the band display says the band is off).
bool split_at_end(double value) { return value >= 1.0 - 1e-9; }

}  // namespace

// Marks the value as the user's so that the following value_changed reports by_user; the value
// itself passes through unchanged.
double EditorOverlay::Watcher::filter_user_value(double value, int32_t) {
  by_user_ = true;
  return value;
}

// Called after every listener before it: a change that moves other controls
// (band links, split order) reports those first, so the control the user set
// is the last to show its readout.
double EditorOverlay::Watcher::value_changed(double value, int32_t origin) {
  // The flag is read and cleared before forwarding, so a later change from another writer is not
  // taken for the user's.
  const bool by_user = by_user_;
  by_user_ = false;
  if (overlay_ != nullptr) overlay_->on_value(index_, value, by_user);
  return DefaultEventListener::value_changed(value, origin);
}

EditorOverlay::EditorOverlay(BrakmorphGui& gui) : gui_(gui) {}

EditorOverlay::~EditorOverlay() = default;

// The timer stops and the readout hides before the sizes change, because rects computed at the old
// zoom would invalidate the wrong areas. draw recomputes the label rects.
void EditorOverlay::lay_out() {
  stop_linger();
  hide();
  label_rects_.fill(Rect{});
  const SkinPictures& pictures = gui_.use_pictures();
  const SkinOverlayGeometry& g = pictures.overlay();
  font_ = pictures.get_font("font_03");
  readout_.set_font(font_);
  label_.set_font(font_);
  readout_.set_look(TextPlate::Look{g.readout_height, g.readout_padding, g.readout_text_top, g.readout_min_width,
                                    kSkinReadoutPlate, kSkinReadoutEdge, kSkinReadoutName, kSkinReadoutValue});
  label_.set_look(TextPlate::Look{g.split_label_height, g.split_label_padding, g.split_label_text_top, 0,
                                  kSkinSplitLabelPlate, kSkinSplitLabelPlate, kSkinSplitLabelText,
                                  kSkinSplitLabelText});
  readout_gap_ = g.readout_gap;
  readout_knob_gap_ = g.readout_knob_gap;
  readout_edit_width_ = g.readout_edit_width;
  label_gap_ = g.split_label_gap;
  const guikit::Zoom& zoom = pictures.zoom();
  // Passed to plate_beside and plate_under, and used by start_edit to keep the line editor within
  // the editor's width.
  editor_ = guikit::Size{zoom.at(BrakmorphGui::kWidth), zoom.at(BrakmorphGui::kHeight)};
}

void EditorOverlay::watch(int index, guikit::ControlInterface& control) {
  if (index < 0 || index >= kNbrParams) return;
  // One watcher per index in a fixed array; it is added at the back of the control's listeners.
  watchers_[static_cast<size_t>(index)].attach(this, index);
  control.push_back_listener(&watchers_[static_cast<size_t>(index)]);
}

void EditorOverlay::reset() {
  shown_ = hovered_ = editing_ = -1;
  linger_timer_ = -1;  // the window's timers went with it
  readout_.set_rect(Rect{});
  label_rects_.fill(Rect{});
}

int32_t EditorOverlay::process_message(guikit::MessageInterface& message) {
  guikit::SPTreeNodeInterface& root = gui_.use_trees().control_root();
  // Controls paint first so that the readout and labels land on top of them.
  if (auto* redraw = dynamic_cast<guikit::Redraw*>(&message)) {
    root.process_message(*redraw);
    draw(*redraw);
    return 0;
  }
  if (auto* move = dynamic_cast<guikit::MouseMove*>(&message)) {
    // The control tree handles the move and its answer is returned; the overlay only updates which
    // parameter the readout follows.
    const int32_t answer = root.process_message(*move);
    pointer_at(move->position);
    return answer;
  }
  if (auto* click = dynamic_cast<guikit::MouseClick*>(&message)) return on_click(*click);
  if (auto* wheel = dynamic_cast<guikit::MouseWheel*>(&message)) return on_wheel(*wheel);
  if (dynamic_cast<guikit::MouseLeave*>(&message)) {
    pointer_gone();
    return 0;
  }
  if (auto* text = dynamic_cast<guikit::TextInputFinished*>(&message)) return on_text(*text);
  if (auto* notify = dynamic_cast<guikit::Notify*>(&message)) return on_notify(*notify);
  // Messages meant for the window go up unchanged instead of into the control tree.
  if (dynamic_cast<guikit::MessageUp*>(&message)) return send_up(message);
  return root.process_message(message);
}

int EditorOverlay::index_of(const guikit::ControlInterface* control) const {
  if (control == nullptr) return -1;
  // A linear search over every parameter index; a control bound to no parameter gives -1.
  for (int i = 0; i < kNbrParams; ++i) {
    if (gui_.get_bound_control(i) == control) return i;
  }
  return -1;
}

int EditorOverlay::index_at(guikit::Point point) {
  guikit::ControlInterface* control = gui_.use_trees().control_root().find_control_at(point);
  // A hidden control under the pointer counts as no control.
  return control != nullptr && control->is_visible() ? index_of(control) : -1;
}

bool EditorOverlay::is_split(int index) const {
  // A parameter is a split when its bound control is a Fader. Index -1 (nothing shown) gives
  // false, which show relies on.
  return index >= 0 && index < kNbrParams && dynamic_cast<guikit::Fader*>(gui_.get_bound_control(index)) != nullptr;
}

void EditorOverlay::on_value(int index, double value, bool by_user) {
  if (is_split(index)) {
    Rect& label = label_rects_[static_cast<size_t>(index)];
    // The old label area is invalidated before the rect is recomputed and the new one after, so
    // both places repaint.
    invalidate(label);
    label = label_rect(index, value);
    invalidate(label);
  }
  // While a value is typed the readout stays with the parameter typed into.
  if (editing_ >= 0 && index != editing_) return;
  // A user change shows the readout. It stays while the pointer is over that control and otherwise
  // lingers, except during a typed edit. A change from elsewhere only refreshes a readout that
  // already shows that parameter.
  if (by_user) {
    show(index);
    if (hovered_ == index) {
      stop_linger();
    } else if (editing_ < 0) {
      linger();
    }
  } else if (index == shown_) {
    show(index);
  }
}

void EditorOverlay::pointer_at(guikit::Point point) {
  int index = index_at(point);
  // Off every control but over the readout plate counts as hovering the shown parameter, so the
  // plate does not fade under the pointer.
  if (index < 0 && shown_ >= 0 && readout_.get_rect().contains(point.x, point.y)) index = shown_;
  hovered_ = index;
  // During a typed edit only hovered_ is tracked and the readout stays put.
  if (editing_ >= 0) return;
  if (index >= 0) {
    if (index != shown_) show(index);
    stop_linger();
  } else if (shown_ >= 0) {
    linger();
  }
}

void EditorOverlay::pointer_gone() {
  hovered_ = -1;
  if (shown_ >= 0 && editing_ < 0) linger();
}

int32_t EditorOverlay::on_click(guikit::MouseClick& click) {
  if (click.buttons == guikit::kButtonLeft) {
    const int index = index_at(click.position);
    // A double left click resets the parameter to its default through a full host gesture, and the
    // control tree never sees the click.
    if (index >= 0 && (click.double_click & guikit::kDoubleLeft)) {
      gesture(index, gui_.get_dsp()->use_param(index).get_default_norm());
      return 0;
    }
    if (index >= 0 && (click.modifiers & guikit::kModControl)) {
      start_edit(index);
      return 0;
    }
    // A click on the readout plate, away from any control, opens the shown value for typing.
    if (index < 0 && shown_ >= 0 && readout_.get_rect().contains(click.position.x, click.position.y)) {
      start_edit(shown_);
      return 0;
    }
  }
  // Every other click, including other buttons, goes to the controls.
  return gui_.use_trees().control_root().process_message(click);
}

int32_t EditorOverlay::on_wheel(const guikit::MouseWheel& wheel) {
  const int index = index_at(wheel.position);
  if (index < 0) return -1;
  const plugcore::NormalizedParamInterface& param = gui_.get_dsp()->use_param(index);
  // Shift selects fine steps; param_wheel_norm turns the notch count into a new normalized value,
  // starting from the current one.
  const bool fine = (wheel.modifiers & guikit::kModShift) != 0;
  gesture(index, plugcore::param_wheel_norm(param, param.get_norm(), wheel.notches, fine));
  return 0;
}

int32_t EditorOverlay::on_text(const guikit::TextInputFinished& finished) {
  if (editing_ < 0) return -1;
  const int index = editing_;
  // editing_ is cleared first, so the change made by the gesture reaches on_value as an ordinary
  // user change, which can start the linger.
  editing_ = -1;
  float norm = 0.0f;
  const plugcore::NormalizedParamInterface& param = gui_.get_dsp()->use_param(index);
  // A text the parameter refuses changes nothing, as for the host.
  if (finished.accept && plugcore::param_norm_from_text(param, finished.text.c_str(), norm)) gesture(index, norm);
  // A cancelled or refused edit still lets the readout fade when the pointer is elsewhere.
  if (shown_ == index && hovered_ != index) linger();
  return 0;
}

int32_t EditorOverlay::on_notify(const guikit::Notify& notify) {
  if (notify.timer_id != linger_timer_) return -1;
  // linger pushes linger_until_ forward without replacing the timer, so each notification checks
  // the latest deadline. The readout hides only when neither an edit nor the pointer holds it.
  if (notify.time >= linger_until_) {
    stop_linger();
    if (editing_ < 0 && hovered_ < 0) hide();
  }
  return 0;
}

void EditorOverlay::draw(guikit::Redraw& redraw) {
  for (int i = 0; i < kNbrParams; ++i) {
    if (!is_split(i)) continue;
    Rect& rect = label_rects_[static_cast<size_t>(i)];
    // Rects are recomputed on every redraw. The split whose readout is shown gets an empty rect,
    // since its readout takes the label's place.
    rect = i == shown_ ? Rect{} : label_rect(i, gui_.get_bound_control(i)->get_value());
    label_.set_text(plugcore::param_value_text(gui_.get_dsp()->use_param(i)), 0);
    label_.set_rect(rect);
    label_.draw(redraw);
  }
  if (shown_ >= 0) readout_.draw(redraw);
}

Rect EditorOverlay::label_rect(int index, double value) const {
  auto* fader = dynamic_cast<guikit::Fader*>(gui_.get_bound_control(index));
  // No label for a control that is not a fader, before lay_out has set a font, or for a split at
  // its right end.
  if (fader == nullptr || font_ == nullptr || split_at_end(value)) return Rect{};
  // The text is measured on a copy, so the shared label_ keeps what it last drew.
  TextPlate plate = label_;
  plate.set_text(plugcore::param_value_text(gui_.get_dsp()->use_param(index)), 0);
  return plate_beside(fader->cap_rect_at(value), plate.width(), label_.get_look().height, label_gap_, editor_);
}

void EditorOverlay::show(int index) {
  guikit::ControlInterface* control = gui_.get_bound_control(index);
  if (control == nullptr || font_ == nullptr) return;
  const plugcore::NormalizedParamInterface& param = gui_.get_dsp()->use_param(index);
  readout_.set_text(plugcore::param_readout_text(param), plugcore::param_readout_name(param).size());
  Rect rect;
  // Split faders place the readout beside the cap at the current value; other controls place it
  // under their box, with knobs using their own gap.
  if (auto* fader = dynamic_cast<guikit::Fader*>(control)) {
    rect = plate_beside(fader->cap_rect_at(param.get_norm()), readout_.width(), readout_.get_look().height,
                        label_gap_, editor_);
  } else {
    const int32_t gap = dynamic_cast<guikit::Knob*>(control) != nullptr ? readout_knob_gap_ : readout_gap_;
    rect = plate_under(box_of(*control), readout_.width(), readout_.get_look().height, gap, editor_);
  }
  // Both the old and the new plate areas are repainted.
  invalidate(readout_.get_rect());
  readout_.set_rect(rect);
  invalidate(rect);
  if (shown_ != index) {
    // A split slider's readout takes its label's place; the other label comes back.
    if (is_split(shown_)) invalidate(label_rects_[static_cast<size_t>(shown_)]);
    if (is_split(index)) invalidate(label_rects_[static_cast<size_t>(index)]);
  }
  shown_ = index;
}

void EditorOverlay::hide() {
  if (shown_ < 0) return;
  invalidate(readout_.get_rect());
  readout_.set_rect(Rect{});
  shown_ = -1;
}

void EditorOverlay::invalidate(const Rect& rect) {
  // Empty rects, such as a hidden readout's, send no message.
  if (rect.empty()) return;
  guikit::Invalidate message(rect);
  send_up(message);
}

void EditorOverlay::linger() {
  // Each call sets the deadline kLingerSeconds from now; a timer that is already running is
  // reused.
  linger_until_ = guikit::toolkit_now() + kLingerSeconds;
  if (linger_timer_ >= 0) return;
  int32_t id = -1;
  guikit::SetTimer set(kLingerCheck, this, &id);
  // If the window refuses the timer, linger_timer_ stays -1, no notification arrives and the
  // readout stays until something else hides it.
  if (send_up(set) == 0) linger_timer_ = id;
}

void EditorOverlay::stop_linger() {
  if (linger_timer_ < 0) return;
  guikit::ClearTimer clear(linger_timer_);
  linger_timer_ = -1;
  send_up(clear);
}

void EditorOverlay::start_edit(int index) {
  // An edit already open is taken, as a click beside it would take it.
  if (editing_ >= 0) {
    guikit::TextInputStop accept(true);
    send_up(accept);
  }
  stop_linger();
  show(index);
  // The line editor lies over the readout's value, the parameter's name left
  // in sight, at least wide enough to hold a typed value.
  const Rect plate = readout_.get_rect();
  // The field starts just left of readout_.rest_left(). Example: a plate spanning 100..180 with
  // rest_left 140 and a minimum width of 60 gives 138..180, which widens to 138..198; in an editor
  // 190 wide it then shifts to 130..190.
  Rect rect{readout_.rest_left() - 2, plate.top, plate.right, plate.bottom};
  if (rect.width() < readout_edit_width_) rect.right = rect.left + readout_edit_width_;
  if (rect.right > editor_.width) rect = Rect{editor_.width - rect.width(), rect.top, editor_.width, rect.bottom};
  // Set first: a line editor may finish at once.
  editing_ = index;
  guikit::TextInputRequest request(rect, plugcore::param_edit_text(gui_.get_dsp()->use_param(index)), this);
  if (send_up(request) != 0) editing_ = -1;
}

bool EditorOverlay::gesture(int index, float norm) {
  plugcore::HostGuiInterface* host = gui_.get_host_gui();
  guikit::ControlInterface* control = gui_.get_bound_control(index);
  // Without a host, without a bound control, or without the host's permission for a mouse write,
  // nothing changes and false is returned.
  if (host == nullptr || control == nullptr || !host->can_set_param(index, guikit::kOriginMouse)) return false;
  // A gliding or spinning pot would carry on past the new value.
  control->stop();
  // begin_edit, the set, release and end_edit wrap the change as one host gesture, like a drag
  // from press to release.
  host->begin_edit(index);
  const bool done = control->set_value_by_user(norm, guikit::kOriginMouse);
  // Over, as a drag is when its button goes up: other writers may follow at once.
  host->release_param(index, guikit::kOriginMouse);
  host->end_edit(index);
  return done;
}

int32_t EditorOverlay::send_up(guikit::MessageInterface& message) {
  // Gives -1 while no window is set.
  return window_ != nullptr ? window_->process_message(message) : -1;
}

std::string EditorOverlay::get_label_text(int index) const {
  // Uses the same conditions as label_rect, so the text and the rect agree on when a label is
  // absent.
  if (!is_split(index) || index == shown_ || split_at_end(gui_.get_bound_control(index)->get_value())) {
    return std::string();
  }
  return plugcore::param_value_text(gui_.get_dsp()->use_param(index));
}

Rect EditorOverlay::get_label_rect(int index) const {
  if (!is_split(index) || index == shown_) return Rect{};
  return label_rect(index, gui_.get_bound_control(index)->get_value());
}
