/*
 * Edits one line of text in an override-redirect window that sits over a rectangle of the owner's
 * window, with the rectangle moved into root coordinates. start creates and maps that window,
 * waits for the map, takes the keyboard focus and draws. The owner then routes the window's events
 * to handle_event, which turns keys into changes of text_ and caret_ and redraws. stop destroys
 * the window and then sends TextInputFinished with the text and whether it was accepted; abandon
 * destroys it without telling anyone. The whole text starts selected, so the first typed
 * character, BackSpace or Delete replaces it.
 */
#include "guikit/linux/text_line_editor_x11.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "guikit/linux/x11_owner_interface.h"
#include "guikit/messages.h"

namespace guikit {

namespace {
// Unscaled gap kept between the frame and the text once the text is wider than the field.
constexpr int kInnerMargin = 3;
}  // namespace

int32_t TextLineEditorX11::start(const TextInputRequest& request) {
  // A new request ends a running edit first and drops its text, so the old requester gets
  // TextInputFinished with accept false.
  if (is_active()) stop(false);
  if (!owner_ || !owner_->get_display() || !owner_->get_window()) return -1;
  Display* display = owner_->get_display();
  const Rect& r = request.rect;
  if (r.width() <= 0 || r.height() <= 0) return -1;
  Window root = DefaultRootWindow(display);
  int screen_x = 0, screen_y = 0;
  Window child = 0;
  // The request's rectangle is in the owner's window, but the field is created on the root, so its
  // corner is translated; -1 if the translation fails.
  if (!XTranslateCoordinates(display, owner_->get_window(), root, r.left, r.top, &screen_x, &screen_y, &child))
    return -1;

  // The trap stays in place over creation, mapping and focus; failed() is checked after creation
  // and again after the focus call.
  X11ErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  // override_redirect keeps the window manager from placing or decorating the field.
  attributes.override_redirect = True;
  attributes.background_pixel = style_.field;
  attributes.border_pixel = 0;
  attributes.event_mask = KeyPressMask | ExposureMask | FocusChangeMask | ButtonPressMask | StructureNotifyMask;
  Window window = XCreateWindow(display, root, screen_x, screen_y, static_cast<unsigned>(r.width()),
                                static_cast<unsigned>(r.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
  if (trap.failed() || window == 0) return -1;
  display_ = display;
  window_ = window;
  size_ = Size{r.width(), r.height()};
  painter_.begin(display_, window_, size_, style_);
  // Longer texts are cut to kMaxText bytes, and the caret starts at the end.
  text_ = request.text.substr(0, kMaxText);
  caret_ = text_.size();
  all_selected_ = true;
  requester_ = request.handler;

  XMapRaised(display_, window_);
  // Focus needs a viewable window: wait for the map, which an undecorated window gets at once.
  XEvent event;
  // XWindowEvent blocks until a structure event for this window arrives and removes it, so events
  // other than MapNotify are consumed until the map comes.
  XWindowEvent(display_, window_, StructureNotifyMask, &event);
  while (event.type != MapNotify) XWindowEvent(display_, window_, StructureNotifyMask, &event);
  // RevertToParent hands focus back to the root when the field goes away.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  if (trap.failed()) {
    // Clearing requester_ here means a failed start never sends TextInputFinished.
    destroy_window();
    requester_ = nullptr;
    return -1;
  }
  draw();
  XFlush(display_);
  return 0;
}

int32_t TextLineEditorX11::stop(bool accept) {
  if (!is_active()) return -1;
  destroy_window();
  // requester_ is copied and cleared before the message goes out, so a handler that starts a new
  // edit from process_message keeps its own requester and the old one is told only once.
  MessageHandlerInterface* requester = requester_;
  requester_ = nullptr;
  if (requester) {
    TextInputFinished finished(text_, accept);
    requester->process_message(finished);
  }
  return 0;
}

void TextLineEditorX11::abandon() {
  destroy_window();
  requester_ = nullptr;
}

void TextLineEditorX11::destroy_window() {
  // Returns at once without a window, so stop, abandon and the destructor may all call it.
  if (!window_) return;
  // The painter is released before the window it draws into.
  painter_.end();
  XDestroyWindow(display_, window_);
  XFlush(display_);
  window_ = 0;
}

void TextLineEditorX11::handle_event(XEvent& event) {
  switch (event.type) {
    case Expose:
      // count is 0 on the last Expose of a series; draw repaints the whole field, so one redraw
      // covers them all.
      if (event.xexpose.count == 0) draw();
      break;
    case KeyPress:
      key(event.xkey);
      break;
    case FocusOut:
      // Focus moving elsewhere accepts; grabs and moves inside the window do not.
      if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior &&
          event.xfocus.detail != NotifyPointer)
        stop(true);
      break;
    case ButtonPress:
      // A click in the field ends the selection and puts the caret at the end.
      all_selected_ = false;
      caret_ = text_.size();
      draw();
      break;
    default:
      break;
  }
}

void TextLineEditorX11::insert(char c) {
  // The first character typed over a full selection replaces the text.
  if (all_selected_) {
    text_.clear();
    caret_ = 0;
    all_selected_ = false;
  }
  // At kMaxText bytes further characters are dropped without notice.
  if (text_.size() >= kMaxText) return;
  text_.insert(caret_, 1, c);
  ++caret_;
}

void TextLineEditorX11::key(XKeyEvent& event) {
  char chars[16];
  KeySym keysym = 0;
  // count is the number of bytes the key types and may be 0, as for arrow keys; the keysym picks
  // the edit.
  int count = XLookupString(&event, chars, sizeof chars, &keysym, nullptr);
  switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
      stop(true);
      return;
    case XK_Escape:
      stop(false);
      return;
    case XK_BackSpace:
      if (all_selected_) {
        text_.clear();
        caret_ = 0;
      } else if (caret_ > 0) {
        // The caret steps back and then the character after it goes: caret 3 in "abcd" gives caret
        // 2 and "abd".
        text_.erase(--caret_, 1);
      }
      all_selected_ = false;
      break;
    case XK_Delete:
    case XK_KP_Delete:
      if (all_selected_) {
        text_.clear();
        caret_ = 0;
      } else if (caret_ < text_.size()) {
        text_.erase(caret_, 1);
      }
      all_selected_ = false;
      break;
    case XK_Left:
    case XK_KP_Left:
      // With everything selected, Left goes to the start and Right to the end, leaving the
      // selection without moving a further step.
      caret_ = all_selected_ ? 0 : (caret_ > 0 ? caret_ - 1 : 0);
      all_selected_ = false;
      break;
    case XK_Right:
    case XK_KP_Right:
      caret_ = all_selected_ ? text_.size() : (caret_ < text_.size() ? caret_ + 1 : caret_);
      all_selected_ = false;
      break;
    case XK_Home:
      caret_ = 0;
      all_selected_ = false;
      break;
    case XK_End:
      caret_ = text_.size();
      all_selected_ = false;
      break;
    default:
      // Control bytes below 32 and 127 are skipped; every other byte of the typed string is
      // inserted.
      for (int i = 0; i < count; ++i) {
        auto c = static_cast<unsigned char>(chars[i]);
        if (c >= 32 && c != 127) insert(static_cast<char>(c));
      }
      break;
  }
  // Return and Escape return before this, since the window is gone by then.
  draw();
}

void TextLineEditorX11::draw() {
  // draw may come before begin succeeded or after the window was destroyed.
  if (!window_ || !painter_.is_ready()) return;
  X11Painter& p = painter_;
  const int w = size_.width, h = size_.height;
  p.fill(Rect{0, 0, w, h}, style_.field);
  // The frame and the caret as thick as the style's scale makes a pixel.
  const int one = style_.scaled(1), margin = style_.scaled(kInnerMargin);
  for (int t = 0; t < one; ++t) {
    p.line(t, t, w - 1 - t, t, style_.edge_light);
    p.line(t, h - 1 - t, w - 1 - t, h - 1 - t, style_.edge_light);
    p.line(t, t, t, h - 1 - t, style_.edge_light);
    p.line(w - 1 - t, t, w - 1 - t, h - 1 - t, style_.edge_light);
  }

  const int cell = p.text_height();
  const int top = (h - cell) / 2;
  const int full = p.text_width(text_);
  const int caret_x = p.text_width(text_, caret_);
  // Centred while it fits; otherwise scrolled so that the caret stays in view.
  int x0 = (w - full) / 2;
  if (full > w - 2 * margin) {
    x0 = margin;
    if (x0 + caret_x > w - margin) x0 = w - margin - caret_x;
  }
  uint32_t ink = style_.text;
  if (all_selected_ && !text_.empty()) {
    // The highlight spans exactly the text's width, and the text is then drawn in selected_text.
    p.fill(Rect{x0, top, x0 + full, top + cell}, style_.selection);
    ink = style_.selected_text;
  }
  p.text(x0, top, text_, ink);
  // The caret appears only without a selection, as a bar one scaled pixel wide at caret_x.
  if (!all_selected_) p.fill(Rect{x0 + caret_x, top, x0 + caret_x + one, top + cell}, style_.text);
  p.show();
}

}  // namespace guikit
