// brakmorph snapshot: the editor opened in a real parent window the way a
// host opens it, idled for a while so it paints, grabbed into a PNG; with
// --drag, grabbed while the user's pointer holds a control it dragged.
#include <algorithm>
#include <iostream>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/command_args.h"
#include "cli/command_common.h"
#include "cli/commands.h"
#include "cli/validate/editor_session.h"
#include "cli/hosted_plugin.h"
#include "cli/png_file.h"
#include "host/zoom_vendor_call.h"

namespace plugcore {
namespace {

constexpr int kIdlePeriodMs = 20;
// A drag moves the pointer in steps this long, each followed by an idle.
constexpr int kDragStepPixels = 4;

// Press at (x, y) in the editor and move dy pixels (negative: upwards). The
// point is in the editor's pixels at 100 %, which a snapshot at a zoom scales,
// so that it lands on the same control; the movement is the hand's, in screen
// pixels, which the knobs answer alike at every zoom.
struct Drag {
  bool wanted = false;
  int x = 0;
  int y = 0;
  int dy = 0;
};

struct SnapshotOptions {
  std::string plugin_path = default_plugin_path();
  std::string out_path;
  ParamSettings settings;
  double idle_seconds = 0.3;
  Drag drag;
  int zoom = 0;  // 0: the editor's own
};

Drag parse_drag(const std::string& text) {
  std::istringstream in(text);
  std::string x, y, dy;
  if (!std::getline(in, x, ',') || !std::getline(in, y, ',') || !std::getline(in, dy) || !in.eof()) {
    throw basic::UsageError("snapshot: --drag wants X,Y,DY, for example 35,72,-40");
  }
  Drag drag;
  drag.wanted = true;
  drag.x = basic::parse_int(x, "--drag", 0, 8191);
  drag.y = basic::parse_int(y, "--drag", 0, 8191);
  drag.dy = basic::parse_int(dy, "--drag", -8191, 8191);
  return drag;
}

// A drag at a zoom in percent: the point lands where the editor puts that
// point of its 100 % layout (halves upwards).
Drag at_zoom(Drag drag, int zoom) {
  const auto scale = [zoom](int v) { return static_cast<int>(std::floor(v * zoom / 100.0 + 0.5)); };
  drag.x = scale(drag.x);
  drag.y = scale(drag.y);
  return drag;
}

// The user's hand on the editor: down at the point, then the movement in steps
// the editor sees one by one.
void drag_in(EditorSession& editor, EditorParentInterface& parent, const Drag& drag) {
  if (!parent.move_pointer_to(drag.x, drag.y)) throw std::runtime_error("the desktop takes no pointer input");
  editor.run_for(0.06, kIdlePeriodMs);
  parent.press_left(true);
  editor.run_for(0.06, kIdlePeriodMs);
  for (int moved = 0; moved != drag.dy;) {
    const int left = drag.dy - moved;
    const int step = left > 0 ? std::min(kDragStepPixels, left) : std::max(-kDragStepPixels, left);
    parent.move_pointer_by(0, step);
    moved += step;
    editor.run_for(0.03, kIdlePeriodMs);
  }
}

SnapshotOptions parse(basic::ArgReader& args) {
  SnapshotOptions options;
  while (!args.done()) {
    const std::string option = args.next();
    if (take_setting_option(option, args, options.settings)) {
      continue;
    } else if (option == "--plugin") {
      options.plugin_path = args.value(option);
    } else if (option == "--out") {
      options.out_path = args.value(option);
    } else if (option == "--idle") {
      options.idle_seconds = basic::parse_double(args.value(option), option, 0.02, 60.0);
    } else if (option == "--drag") {
      options.drag = parse_drag(args.value(option));
    } else if (option == "--zoom") {
      options.zoom = basic::parse_int(args.value(option), option, 10, 1000);
    } else {
      throw basic::UsageError("snapshot: unknown option " + option);
    }
  }
  if (options.out_path.empty()) throw basic::UsageError("snapshot: --out is required");
  return options;
}

}  // namespace

int run_snapshot(basic::ArgReader& args) {
  const SnapshotOptions options = parse(args);
  HostedPlugin plugin(options.plugin_path, 48000.0, 512);
  apply_settings(plugin, options.settings);
  plugin.resume();
  const EditorSize size = query_editor_size(plugin);
  const std::unique_ptr<EditorParentInterface> parent =
      create_editor_parent(size.width, size.height, plugin.effect_name() + " snapshot");
  PixelImage image;
  {
    EditorSession editor(plugin, *parent);
    // Asked once the editor is open, as a user changing it would: the editor
    // asks for its new size, which the session gives the parent.
    if (options.zoom != 0 && plugin.dispatch(effVendorSpecific, kSettingsVendorIndex, kZoomVendorValue, nullptr,
                                             static_cast<float>(options.zoom)) != 1) {
      throw std::runtime_error("snapshot: the editor offers no zoom of " + std::to_string(options.zoom) + " %");
    }
    editor.run_for(options.idle_seconds, kIdlePeriodMs);
    // Some editors settle their size only once open.
    const EditorSize open_size = query_editor_size(plugin);
    if (open_size.width != size.width || open_size.height != size.height) {
      parent->resize(open_size.width, open_size.height);
      editor.run_for(options.idle_seconds, kIdlePeriodMs);
    }
    if (options.drag.wanted) {
      drag_in(editor, *parent, options.zoom != 0 ? at_zoom(options.drag, options.zoom) : options.drag);
      editor.run_for(options.idle_seconds, kIdlePeriodMs);
    }
    image = parent->grab();
    if (options.drag.wanted) {
      parent->press_left(false);
      editor.run_for(0.06, kIdlePeriodMs);
    }
  }
  write_png(options.out_path, image);
  std::cout << options.out_path << ": " << image.width << "x" << image.height << " editor snapshot\n";
  return 0;
}

}  // namespace plugcore
