/*
 * Drives a plug-in's editor through its lifetime. query_editor_size checks the editor flag and
 * reads the rectangle from effEditGetRect; an EditorSession opens the editor when constructed and
 * closes it when destroyed. The plug-in's size requests arrive in the hosted plug-in's callback
 * context as requested_width and requested_height, and follow_size_request hands a positive pair
 * to the parent and then zeroes it, so each request is applied once. idle runs effEditIdle, the
 * size follow-up and the parent's event pump in that order, and run_for repeats idle on a steady
 * clock.
 */
#include "cli/validate/editor_session.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace plugcore {

EditorSize query_editor_size(HostedPlugin& plugin) {
  if ((plugin.flags() & effFlagsHasEditor) == 0) {
    throw std::runtime_error("plug-in " + plugin.path() + " has no editor");
  }
  ERect* rect = nullptr;
  // The plug-in writes a pointer into rect through its address; if it writes nothing, rect stays
  // null and the next line throws.
  plugin.dispatch(effEditGetRect, 0, 0, &rect);
  if (rect == nullptr) throw std::runtime_error("the editor reported no size (effEditGetRect)");
  EditorSize size;
  // For example, left 0 and right 640 give a width of 640; a rectangle with right at or left of
  // left yields zero or less and is refused below.
  size.width = rect->right - rect->left;
  size.height = rect->bottom - rect->top;
  if (size.width <= 0 || size.height <= 0) {
    throw std::runtime_error("the editor reported an empty size " + std::to_string(size.width) + "x" +
                             std::to_string(size.height));
  }
  return size;
}

EditorSession::EditorSession(HostedPlugin& plugin, EditorParentInterface& parent)
    : plugin_(plugin), parent_(parent) {
  // Clearing before effEditOpen means only requests made during or after opening are followed, not
  // stale ones from earlier.
  plugin_.context().requested_width = plugin_.context().requested_height = 0;
  // The answer of effEditOpen is not meaningful across plug-ins; a refusal
  // shows as an editor that made no window.
  plugin_.dispatch(effEditOpen, 0, 0, parent_.native_handle());
  follow_size_request();
  parent_.pump_events();
}

void EditorSession::follow_size_request() {
  HostCallbackContext& context = plugin_.context();
  // A zero or negative value in either field means no request is pending.
  if (context.requested_width <= 0 || context.requested_height <= 0) return;
  parent_.resize(context.requested_width, context.requested_height);
  context.requested_width = context.requested_height = 0;
}

EditorSession::~EditorSession() {
  plugin_.dispatch(effEditClose);
  parent_.pump_events();
}

void EditorSession::idle() {
  plugin_.dispatch(effEditIdle);
  follow_size_request();
  parent_.pump_events();
}

void EditorSession::run_for(double seconds, int period_ms) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(period_ms);
  const bool until_closed = seconds <= 0.0;
  // Computed even when until_closed, where it goes unused; for example, 2.5 seconds becomes
  // 2,500,000 microseconds.
  const auto end = Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  // next advances by a fixed period from the start, not from the end of each idle, so slow idle
  // calls do not stretch the schedule; sleep_until returns at once when next is already past.
  auto next = Clock::now();
  while (!parent_.close_requested()) {
    idle();
    next += period;
    // The end is checked before sleeping. With 1 second and 100 ms, idles run at 0, 100, …, 900
    // ms; after the last, next is 1000 ms, which reaches end, so there are ten idles.
    if (!until_closed && next >= end) break;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace plugcore
