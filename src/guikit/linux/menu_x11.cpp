/*
 * Shows a popup menu on X11 as a stack of override-redirect windows, one per open level, and runs
 * its own event loop inside show until a choice, Escape or an outside press sets done_. Pointer
 * and keyboard are grabbed to the owner's window. Events for level windows are handled here and
 * others go to the owner, whose service runs whenever the queue is empty. layout turns a MenuList
 * into rows, open_level sizes, places and pushes a level, and close_levels_from pops levels from
 * the deepest. The chosen item's listener runs only after the windows, grabs and font are
 * released.
 */
#include "guikit/linux/menu_x11.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include "guikit/font_interface.h"
#include "guikit/linux/x11_owner_interface.h"
#include "guikit/messages.h"

namespace guikit {

namespace {
constexpr int32_t kTextLeft = 20;   // room for the tick
constexpr int32_t kTextRight = 22;  // room for the sub-menu arrow
constexpr int32_t kMinWidth = 80;
// While nothing happens the loop still wakes this often for the editor's timers.
constexpr int kServiceMs = 10;

bool is_choosable(const MenuX11::Row& row) {
  // Separators and sub-menu ends can never be hovered or activated.
  return row.entry.kind == MenuEntry::kItem || row.entry.kind == MenuEntry::kSubMenuBegin;
}

// Our 32-bit pixels are the visual's own only with 8-bit red, green and blue fields.
bool takes_our_pixels(Display* display) {
  const Visual* v = DefaultVisual(display, DefaultScreen(display));
  // The default visual must use exactly these masks before the painter can be given our pixel
  // values directly.
  return v->red_mask == 0xFF0000u && v->green_mask == 0x00FF00u && v->blue_mask == 0x0000FFu;
}
}  // namespace

MenuX11::~MenuX11() { close_levels_from(0); }

std::vector<MenuX11::Row> MenuX11::layout(const MenuList& list, const UiStyle& style) {
  // The texts follow the shared rules; sub-menu entries pair with the child lists in order.
  std::vector<MenuEntry> entries = flatten_menu(list);
  std::vector<Row> rows;
  size_t child = 0;
  int32_t top = style.scaled(kBorder);
  for (const MenuEntry& e : entries) {
    // Only entries at depth 0 become rows here; deeper ones belong to sub-menus laid out when they
    // open.
    if (e.depth != 0 || e.kind == MenuEntry::kSubMenuEnd) continue;
    MenuList* sub = nullptr;
    // Entries and children are taken to be in the same order. A sub-menu entry skips children
    // until one is a MenuList; any other entry consumes exactly one child, and its sub-menu
    // pointer is then cleared.
    while (child < list.get_child_count()) {
      MenuNodeInterface* node = list.get_child(child++);
      sub = dynamic_cast<MenuList*>(node);
      if (e.kind != MenuEntry::kSubMenuBegin || sub) break;
    }
    if (e.kind != MenuEntry::kSubMenuBegin) sub = nullptr;
    const int32_t height = style.scaled(e.kind == MenuEntry::kSeparator ? kSeparatorHeight : kRowHeight);
    rows.push_back(Row{e, sub, top, height});
    top += height;
  }
  return rows;
}

int32_t MenuX11::show(const MenuRequest& request) {
  // Returns -1 without a root, without a usable owner window, or while a menu is already shown, so
  // menus never nest.
  if (!request.root || !owner_ || !owner_->get_display() || !owner_->get_window() || shown_) return -1;
  display_ = owner_->get_display();
  Window owner_window = owner_->get_window();
  Window root = DefaultRootWindow(display_);
  Window root_return = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  // The pointer's position on the root window becomes the first level's top-left corner.
  XQueryPointer(display_, root, &root_return, &child, &x, &y, &wx, &wy, &mask);

  pixels_ = style_.font && takes_our_pixels(display_);
  // The X core font is loaded only when the style's font cannot be used.
  font_ = pixels_ ? nullptr : load_ui_font(display_);
  // Our own windows get their pointer events as usual; all else reaches the owner.
  XGrabPointer(display_, owner_window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
               GrabModeAsync, None, None, CurrentTime);
  XGrabKeyboard(display_, owner_window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  shown_ = true;
  done_ = false;
  chosen_ = 0;
  open_level(request.root, x, y);
  // Sync so the windows and grabs exist on the server before events are read.
  XSync(display_, False);

  const int fd = ConnectionNumber(display_);
  while (!done_) {
    // Queued events are drained first; only an empty queue lets the owner service run and the loop
    // wait up to kServiceMs on the connection.
    if (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
      continue;
    }
    owner_->service();
    // The service may call close(), which only sets done_; the check avoids a needless wait.
    if (done_) break;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, kServiceMs);
  }

  close_levels_from(0);
  XUngrabKeyboard(display_, CurrentTime);
  XUngrabPointer(display_, CurrentTime);
  if (font_) XFreeFont(display_, font_);
  font_ = nullptr;
  XFlush(display_);
  shown_ = false;

  // The menu is gone before the listener runs: it may open another.
  if (chosen_ != 0) {
    // The id is looked up again in the root tree, and a greyed or listener-less item does nothing.
    MenuItem* item = find_menu_item(*request.root, chosen_);
    if (item && !item->is_grayed() && item->get_listener()) item->get_listener()->on_select();
  }
  return 0;
}

int32_t MenuX11::close() {
  // Only raises the flag; the loop leaves on its next pass. It has no effect while no menu is
  // shown.
  if (shown_) done_ = true;
  return 0;
}

int32_t MenuX11::text_width(const std::string& text) const {
  if (pixels_) return style_.font->get_text_width(text.data(), text.size());
  // Without any font each character counts as 6 pixels.
  return font_ ? XTextWidth(font_, text.data(), static_cast<int>(text.size())) : static_cast<int32_t>(text.size()) * 6;
}

void MenuX11::open_level(MenuList* list, int32_t x, int32_t y) {
  // A level starts at the minimum width with no row hovered, then widens to the widest text plus
  // both margins.
  Level level{list, layout(*list, style_), 0, x, y, px(kMinWidth), 0, -1, std::make_unique<X11Painter>()};
  const int32_t margins = px(kTextLeft) + px(kTextRight);
  for (const Row& row : level.rows) {
    const int32_t text = text_width(row.entry.text);
    if (text + margins > level.width) level.width = text + margins;
  }
  // An empty list gets half a row's height; the bottom border is added after.
  level.height = level.rows.empty() ? px(kRowHeight) / 2 : level.rows.back().top + level.rows.back().height;
  level.height += px(kBorder);
  // Kept on the screen: a level that would leave it opens to the other side.
  const int screen = DefaultScreen(display_);
  const int32_t sw = DisplayWidth(display_, screen), sh = DisplayHeight(display_, screen);
  // Pushed back inside the screen, e.g. x 1850 with width 200 on a 1920 screen moves to 1720; a
  // level bigger than the screen is then pinned at 0.
  if (level.x + level.width > sw) level.x = sw - level.width;
  if (level.y + level.height > sh) level.y = sh - level.height;
  if (level.x < 0) level.x = 0;
  if (level.y < 0) level.y = 0;

  XSetWindowAttributes attributes{};
  // Override-redirect keeps the window manager from placing or decorating the level; save-under
  // asks the server to restore what it covers.
  attributes.override_redirect = True;
  attributes.background_pixel = style_.face;
  attributes.save_under = True;
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask | StructureNotifyMask;
  level.window = XCreateWindow(display_, DefaultRootWindow(display_), level.x, level.y,
                               static_cast<unsigned>(level.width), static_cast<unsigned>(level.height), 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel | CWSaveUnder | CWEventMask, &attributes);
  XStoreName(display_, level.window, kWindowName);
  XMapRaised(display_, level.window);
  UiStyle style = style_;
  // The painter gets a font only on the direct-pixel path; otherwise it is left without one.
  if (!pixels_) style.font = nullptr;
  level.painter->begin(display_, level.window, Size{level.width, level.height}, style);
  levels_.push_back(std::move(level));
  draw(levels_.back());
}

void MenuX11::close_levels_from(size_t index) {
  // Levels are torn down from the deepest, each painter ended before its window is destroyed.
  while (levels_.size() > index) {
    levels_.back().painter->end();
    if (display_ && levels_.back().window) XDestroyWindow(display_, levels_.back().window);
    levels_.pop_back();
  }
  // The remaining deepest level is redrawn.
  if (levels_.empty() == false) {
    Level& last = levels_.back();
    draw(last);
  }
}

int MenuX11::level_of(Window window) const {
  for (size_t i = 0; i < levels_.size(); ++i) {
    if (levels_[i].window == window) return static_cast<int>(i);
  }
  return -1;
}

int MenuX11::row_at(const Level& level, int32_t y) const {
  for (size_t i = 0; i < level.rows.size(); ++i) {
    if (y >= level.rows[i].top && y < level.rows[i].top + level.rows[i].height) return static_cast<int>(i);
  }
  return -1;
}

void MenuX11::hover(size_t level, int row) {
  Level& l = levels_[level];
  // A row that cannot be chosen counts as no hover, and a redraw happens only when the hover
  // changes.
  if (row >= 0 && !is_choosable(l.rows[static_cast<size_t>(row)])) row = -1;
  if (l.hover != row) {
    l.hover = row;
    draw(l);
  }
}

bool MenuX11::activate(size_t level, int row) {
  if (row < 0) return false;
  const Row& r = levels_[level].rows[static_cast<size_t>(row)];
  // Only an enabled item reports true, with its id stored in chosen_.
  if (r.entry.kind == MenuEntry::kItem) {
    if (r.entry.grayed) return false;
    chosen_ = r.entry.id;
    return true;
  }
  if (r.entry.kind == MenuEntry::kSubMenuBegin && r.sub_menu) {
    close_levels_from(level + 1);
    const Level& l = levels_[level];
    // Opening a sub-menu always reports false. It replaces any deeper levels and opens beside this
    // level's right edge, level with the row, pulled back by one border.
    open_level(r.sub_menu, l.x + l.width - px(kBorder), l.y + r.top - px(kBorder));
  }
  return false;
}

void MenuX11::move_hover(int step) {
  Level& l = levels_.back();
  const int n = static_cast<int>(l.rows.size());
  if (n == 0) return;
  int row = l.hover;
  for (int tries = 0; tries < n; ++tries) {
    // Wraps around and skips rows that cannot be chosen. With nothing hovered, down starts at the
    // first row and up at the last; after n tries without a choosable row the hover stays as it
    // was.
    row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
    if (is_choosable(l.rows[static_cast<size_t>(row)])) {
      hover(levels_.size() - 1, row);
      return;
    }
  }
}

void MenuX11::handle(XEvent& event) {
  switch (event.type) {
    case Expose: {
      int level = level_of(event.xexpose.window);
      if (level >= 0) {
        // A count of 0 marks the last expose of a series, so each level is drawn once per series.
        if (event.xexpose.count == 0) draw(levels_[static_cast<size_t>(level)]);
      } else {
        owner_->dispatch_event(event);
      }
      break;
    }
    case MotionNotify: {
      int level = level_of(event.xmotion.window);
      if (level < 0) break;
      Level& l = levels_[static_cast<size_t>(level)];
      int row = row_at(l, event.xmotion.y);
      hover(static_cast<size_t>(level), row);
      // Resting on a sub-menu opens it; anywhere else in this level closes deeper ones.
      if (row >= 0 && l.rows[static_cast<size_t>(row)].entry.kind == MenuEntry::kSubMenuBegin) {
        // A sub-menu opens on hover only while this level is the deepest, so an open child is
        // never reopened or swapped by hovering.
        if (static_cast<size_t>(level) + 1 == levels_.size()) activate(static_cast<size_t>(level), row);
      } else if (row >= 0) {
        close_levels_from(static_cast<size_t>(level) + 1);
      }
      break;
    }
    case ButtonPress:
      // A press outside every level closes the menu without a choice.
      if (level_of(event.xbutton.window) < 0) done_ = true;
      break;
    case ButtonRelease: {
      // Buttons above 3, such as wheel buttons, are ignored.
      if (event.xbutton.button > Button3) break;
      int level = level_of(event.xbutton.window);
      if (level < 0) break;
      int row = row_at(levels_[static_cast<size_t>(level)], event.xbutton.y);
      if (activate(static_cast<size_t>(level), row)) done_ = true;
      break;
    }
    case KeyPress: {
      // Index 0 reads the unshifted keysym, so modifiers do not change the key's meaning.
      KeySym keysym = XLookupKeysym(&event.xkey, 0);
      Level& l = levels_.back();
      switch (keysym) {
        case XK_Down:
        case XK_KP_Down:
          move_hover(1);
          break;
        case XK_Up:
        case XK_KP_Up:
          move_hover(-1);
          break;
        case XK_Return:
        case XK_KP_Enter:
        case XK_Right:
        case XK_KP_Right:
          if (l.hover >= 0) {
            const size_t level = levels_.size() - 1;
            const bool sub = l.rows[static_cast<size_t>(l.hover)].entry.kind == MenuEntry::kSubMenuBegin;
            // Right acts only on sub-menu rows, while Return also chooses items.
            if (keysym == XK_Right || keysym == XK_KP_Right) {
              if (!sub) break;
            }
            if (activate(level, l.hover)) {
              done_ = true;
            } else if (sub && levels_.size() > level + 1) {
              // By now move_hover sees the new child level as the deepest and highlights its first
              // choosable row.
              move_hover(1);
            }
          }
          break;
        case XK_Left:
        case XK_KP_Left:
          // Left never closes the root level; Escape closes the root only when it is the sole
          // level.
          if (levels_.size() > 1) close_levels_from(levels_.size() - 1);
          break;
        case XK_Escape:
          if (levels_.size() > 1) {
            close_levels_from(levels_.size() - 1);
          } else {
            done_ = true;
          }
          break;
        default:
          break;
      }
      break;
    }
    case KeyRelease:
    case EnterNotify:
    case LeaveNotify:
      break;
    default:
      // Events for windows that are not levels go to the owner, so its own window keeps working
      // under the menu.
      if (level_of(event.xany.window) < 0) owner_->dispatch_event(event);
      break;
  }
}

void MenuX11::draw(const Level& level) {
  X11Painter& p = *level.painter;
  // Skipped until the level has a window and a ready painter.
  if (!level.window || !p.is_ready()) return;
  const int32_t w = level.width, h = level.height;
  p.fill(Rect{0, 0, w, h}, style_.face);
  // Edges, marks and lines as thick as the scale makes a pixel.
  const int32_t one = px(1);
  // A bevel, light on the top and left, dark on the right and bottom, as many pixels thick as one
  // scaled pixel.
  for (int32_t t = 0; t < one; ++t) {
    p.line(t, t, w - 1 - t, t, style_.edge_light);
    p.line(t, t, t, h - 1 - t, style_.edge_light);
    p.line(w - 1 - t, t, w - 1 - t, h - 1 - t, style_.edge_dark);
    p.line(t, h - 1 - t, w - 1 - t, h - 1 - t, style_.edge_dark);
  }
  for (size_t i = 0; i < level.rows.size(); ++i) {
    const Row& row = level.rows[i];
    if (row.entry.kind == MenuEntry::kSeparator) {
      const int32_t y = row.top + row.height / 2;
      for (int32_t t = 0; t < one; ++t) {
        // A dark line just above the row's middle and a light one below it, inset by 4 scaled
        // pixels at each side.
        p.line(px(4), y - one + t, w - 1 - px(4), y - one + t, style_.edge_dark);
        p.line(px(4), y + t, w - 1 - px(4), y + t, style_.edge_light);
      }
      continue;
    }
    const bool hovered = static_cast<int>(i) == level.hover;
    if (hovered) p.fill(Rect{px(kBorder), row.top, w - px(kBorder), row.top + row.height}, style_.hover);
    const uint32_t ink = row.entry.grayed ? style_.grey_text : (hovered ? style_.hover_text : style_.text);
    // The text is centred vertically in its row.
    p.text(px(kTextLeft), row.top + (row.height - p.text_height()) / 2, row.entry.text, ink);
    const int32_t mid = row.top + row.height / 2;
    if (row.entry.checked) {
      // The tick is two strokes, a short down stroke and a long rising one, each 2 scaled pixels
      // thick.
      for (int32_t d = 0; d < px(2); ++d) {
        p.line(px(6), mid + d, px(9), mid + px(3) + d, ink);
        p.line(px(9), mid + px(3) + d, px(14), mid - px(4) + d, ink);
      }
    }
    if (row.entry.kind == MenuEntry::kSubMenuBegin) {
      // A small triangle pointing at the side the sub-menu opens to.
      const int32_t ax = w - px(12), half = px(4);
      // Vertical strokes shrink from full height to a point as x grows, forming a triangle that
      // points right.
      for (int32_t k = 0; k <= half; ++k) p.line(ax + k, mid - half + k, ax + k, mid + half - k, ink);
    }
  }
  // Nothing is visible until show presents the painted level.
  p.show();
}

}  // namespace guikit
