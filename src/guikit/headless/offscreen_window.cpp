/*
 * Simulates an editor window in memory. The constructor makes its manual clock the toolkit's clock
 * and binds a WindowCore to this window as its platform; the destructor puts the previous clock
 * back. Synthetic mouse calls record the cursor and held buttons, then forward to the core, which
 * calls back through the platform methods for capture, timers and invalidation. Timers sit in a
 * vector and fire only when advance_ms moves the clock. Painting goes through the core into a tile
 * buffer whose blit copies each tile into the screen vector that pixel reads.
 */
#include "guikit/headless/offscreen_window.h"

#include <atomic>
#include <functional>
#include <thread>

namespace guikit {

namespace {
// Platform timer ids are unique across all windows, as the system's are.
std::atomic<uintptr_t> g_last_platform_timer{0};

// Uses s only when both sides are positive, so {0, 300} or {-1, 5} falls back.
Size or_default(Size s, Size fallback) { return s.width > 0 && s.height > 0 ? s : fallback; }

Rect unite(const Rect& a, const Rect& b) {
  // An empty rect is the identity, so the first invalidation becomes the pending area unchanged;
  // otherwise the result is the bounding box, e.g. {0,0,10,10} with {20,5,30,8} gives {0,0,30,10}.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
}  // namespace

// Members start in header order, so clock_ exists before install_clock receives it. Tiles follow
// the editor when either tile side is non-positive, and a negative editor side counts as 0 for the
// screen.
OffscreenWindow::OffscreenWindow(Size editor_size, Size tile)
    : previous_clock_(install_clock(&clock_)),
      core_(*this),
      editor_size_(editor_size),
      window_size_(editor_size),
      tile_size_(or_default(tile, editor_size)),
      tiles_follow_editor_(tile.width <= 0 || tile.height <= 0),
      tile_buffer_(std::make_unique<TileBuffer>(*this, or_default(tile, editor_size))),
      screen_(static_cast<size_t>(editor_size.width > 0 ? editor_size.width : 0) *
                  static_cast<size_t>(editor_size.height > 0 ? editor_size.height : 0),
              0) {
  core_.set_editor_size(editor_size);
  core_.set_line_editor(&line_editor_);
  core_.set_menu(&menu_);
}

OffscreenWindow::~OffscreenWindow() {
  // The controls may be destroyed before the window that showed them.
  if (captured_) {
    // Cleared before close() so that close does not go through release_capture and reach the core
    // with capture_changed.
    captured_ = false;
    core_.forget_capture();
  }
  close();
  install_clock(previous_clock_);
}

// The parent is ignored. The open size comes from the core's editor size when resizing is allowed,
// else from the set window size.
int32_t OffscreenWindow::open(void*) {
  open_ = true;
  open_size_ = can_resize_ ? core_.get_editor_size() : window_size_;
  return 0;
}

void OffscreenWindow::close() {
  // A second close does nothing, because open_ is already false.
  if (!open_) return;
  core_.close_timers();
  if (captured_) release_capture();
  core_.destroyed();
  open_ = false;
}

void OffscreenWindow::set_roots(MessageHandlerInterface* background, MessageHandlerInterface* controls) {
  core_.set_background_root(background);
  core_.set_control_root(controls);
}

void OffscreenWindow::set_editor_size(Size size) {
  // The core hears every size, even an unchanged one. A real change reallocates the screen as
  // zeros, so earlier pixels are lost until the next paint.
  core_.set_editor_size(size);
  if (size.width == editor_size_.width && size.height == editor_size_.height) return;
  editor_size_ = size;
  const size_t width = static_cast<size_t>(size.width > 0 ? size.width : 0);
  screen_.assign(width * static_cast<size_t>(size.height > 0 ? size.height : 0), 0);
  if (tiles_follow_editor_) {
    tile_size_ = size;
    tile_buffer_ = std::make_unique<TileBuffer>(*this, size);
  }
}

void OffscreenWindow::resize() {
  // Counted even while closed, before the early return.
  ++resize_count_;
  if (!open_) return;
  open_size_ = can_resize_ ? core_.get_editor_size() : window_size_;
  invalidate_area(Rect{0, 0, open_size_.width, open_size_.height});
}

void OffscreenWindow::mouse_move(int32_t x, int32_t y) {
  cursor_ = Point{x, y};
  core_.mouse_move(x, y);
}

void OffscreenWindow::button_down(uint32_t button, uint32_t modifiers) {
  buttons_ |= button;
  // The core gets the whole held-button mask with event code 0; after button_up releases the last
  // button, the mask it gets is 0.
  core_.mouse_button(cursor_.x, cursor_.y, buttons_, modifiers, 0);
}

void OffscreenWindow::button_up(uint32_t button, uint32_t modifiers) {
  buttons_ &= ~button;
  core_.mouse_button(cursor_.x, cursor_.y, buttons_, modifiers, 0);
}

void OffscreenWindow::double_click(uint32_t button, uint32_t modifiers) {
  buttons_ |= button;
  // Any button other than left or right takes the middle double-click code.
  uint32_t code = button == kButtonLeft ? kDoubleLeft : (button == kButtonRight ? kDoubleRight : kDoubleMiddle);
  core_.mouse_button(cursor_.x, cursor_.y, buttons_, modifiers, code);
}

void OffscreenWindow::lose_capture() {
  if (captured_) release_capture();
}

bool OffscreenWindow::take_capture() {
  // While refusing, the answer is the current state, so a capture already held still reports
  // success.
  if (refuse_capture_) return captured_;
  captured_ = true;
  return true;
}

void OffscreenWindow::release_capture() {
  if (!captured_) return;
  captured_ = false;
  core_.capture_changed();
}

uint64_t OffscreenWindow::current_thread() const {
  return static_cast<uint64_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

bool OffscreenWindow::start_timer(uint32_t period_ms, uintptr_t& platform_id) {
  if (refuse_timers_) return false;
  // fetch_add returns the value before the increment, so ids start at 1 and rise across all
  // windows.
  platform_id = g_last_platform_timer.fetch_add(1) + 1;
  // A zero period would leave due_ms unchanged after each firing and keep advance_ms looping
  // without end.
  uint32_t period = period_ms > 0 ? period_ms : 1;  // the system rounds tiny periods up too
  timers_.push_back(Timer{platform_id, period, clock_.now_ms() + period});
  return true;
}

bool OffscreenWindow::kill_timer(uintptr_t platform_id) {
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].platform_id == platform_id) {
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void OffscreenWindow::advance_ms(uint32_t ms) {
  uint32_t end = clock_.now_ms() + ms;
  for (;;) {
    // The earliest due timer, the older one first on a tie; handlers may add
    // or kill timers, so look afresh each time.
    size_t best = timers_.size();
    // The strict < keeps the lower index on equal due times. Example: a 10 ms timer started at 0
    // with advance_ms(25) fires at 10 and at 20, then the clock rests at 25.
    for (size_t i = 0; i < timers_.size(); ++i) {
      if (timers_[i].due_ms <= end && (best == timers_.size() || timers_[i].due_ms < timers_[best].due_ms)) best = i;
    }
    if (best == timers_.size()) break;
    clock_.set_ms(timers_[best].due_ms);
    // Rescheduled before the tick, so nothing reads timers_[best] after the handler has had a
    // chance to erase or add timers.
    timers_[best].due_ms += timers_[best].period_ms;
    WindowCore::timer_tick(timers_[best].platform_id);
  }
  clock_.set_ms(end);
}

void OffscreenWindow::invalidate_area(const Rect& rect) {
  // invalidated_ logs every rectangle for inspection; pending_ only merges them until the next
  // paint_pending.
  invalidated_.push_back(rect);
  pending_ = unite(pending_, rect);
}

void OffscreenWindow::paint_pending() {
  Rect area = pending_;
  // Cleared before painting, so invalidations raised during the paint stay pending for the next
  // call.
  pending_ = Rect{};
  if (!area.empty()) paint(area);
}

void OffscreenWindow::paint_all() {
  pending_ = Rect{};
  // Covers the window size rather than the editor size; blit drops any pixels that fall outside
  // the editor.
  paint(Rect{0, 0, window_size_.width, window_size_.height});
}

void OffscreenWindow::paint(const Rect& area) { core_.paint(area, *tile_buffer_, window_size_); }

uint32_t OffscreenWindow::pixel(int32_t x, int32_t y) const {
  // Points outside the editor read as 0.
  if (x < 0 || y < 0 || x >= editor_size_.width || y >= editor_size_.height) return 0;
  return screen_[static_cast<size_t>(y) * static_cast<size_t>(editor_size_.width) + static_cast<size_t>(x)];
}

void OffscreenWindow::fill_face(const Rect& rect) {
  // Outside the editor there is no simulated screen to fill; only count it.
  (void)rect;
}

void OffscreenWindow::TileBuffer::blit(Point position, Size size) {
  // The base blit runs first; then every tile pixel is copied to the screen at position, clipped
  // to the editor. Source rows step by the buffer width, so a 100-wide tile at x 250 on a 300-wide
  // editor copies only columns 0 to 49.
  MemoryRenderingBuffer::blit(position, size);
  const uint32_t* src = get_pixels();
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) {
      int32_t sx = position.x + x;
      int32_t sy = position.y + y;
      if (sx < 0 || sy < 0 || sx >= owner_.editor_size_.width || sy >= owner_.editor_size_.height) continue;
      owner_.screen_[static_cast<size_t>(sy) * static_cast<size_t>(owner_.editor_size_.width) + static_cast<size_t>(sx)] =
          src[static_cast<size_t>(y) * static_cast<size_t>(get_width()) + static_cast<size_t>(x)];
    }
  }
}

}  // namespace guikit
