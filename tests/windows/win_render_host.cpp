// Windows console test host: renders interleaved stereo float32 raw audio
// through a plug-in DLL with the same host callback and render loop as the
// Linux command-line host, so the two platforms' outputs can be compared.
//
//   win_render_host PLUGIN.dll IN.raw OUT.raw [--program N] [--norm I=V]...
//                   [--rate HZ] [--block N]
//   win_render_host PLUGIN.dll --info
//   win_render_host PLUGIN.dll --snapshot OUT.bmp [--program N] [--norm I=V]... [--zoom PERCENT]
//
// The snapshot mode opens the editor in a parent window of its size the way
// a host does (asking it for a zoom once open, when given one, and giving the
// parent the size the editor then asks for), idles it every 20 ms for 0.3 s
// while pumping messages, copies the window into a device-independent bitmap
// and writes it as a 24-bit BMP.
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/editor_parent.h"
#include "cli/hosted_plugin.h"
#include "cli/param_lookup.h"
#include "cli/raw_audio.h"
#include "cli/render_loop.h"
#include "cli/validate/editor_session.h"
#include "host/zoom_vendor_call.h"
#include "win_test_desktop.h"

namespace {

const char kUsage[] =
    "usage: win_render_host PLUGIN.dll IN.raw OUT.raw [--program N] [--norm I=V]...\n"
    "                       [--rate HZ] [--block N]\n"
    "       win_render_host PLUGIN.dll --info\n"
    "       win_render_host PLUGIN.dll --snapshot OUT.bmp [--program N] [--norm I=V]... [--zoom PERCENT]\n";

long parse_long(const std::string& text, const char* option) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') {
    throw std::runtime_error(std::string(option) + " expects a whole number, got \"" + text + "\"");
  }
  return value;
}

int print_info(const std::string& plugin_path) {
  plugcore::HostedPlugin plugin(plugin_path, 48000.0, 512);
  std::printf("numParams %d\nnumPrograms %d\nnumInputs %d\nnumOutputs %d\nflags %d\nuniqueID %d\n",
              plugin.num_params(), plugin.num_programs(), plugin.num_inputs(),
              plugin.num_outputs(), static_cast<int>(plugin.flags()),
              static_cast<int>(plugin.effect()->uniqueID));
  return 0;
}

// The options after the plug-in and the two paths, each with a value.
struct Options {
  plugcore::ParamSettings settings;
  double rate = 48000.0;
  int block = 512;
  long zoom = 0;
};

Options parse_options(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 3; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) throw std::runtime_error(option + " needs a value");
    const std::string& value = args[i + 1];
    if (option == "--program") {
      o.settings.program = static_cast<int>(parse_long(value, "--program"));
    } else if (option == "--norm") {
      o.settings.norms.push_back(plugcore::parse_norm_assignment(value));
    } else if (option == "--rate") {
      o.rate = static_cast<double>(parse_long(value, "--rate"));
    } else if (option == "--block") {
      o.block = static_cast<int>(parse_long(value, "--block"));
    } else if (option == "--zoom") {
      o.zoom = parse_long(value, "--zoom");
    } else {
      throw std::runtime_error("unknown option " + option);
    }
  }
  if (o.rate <= 0.0 || o.block <= 0) throw std::runtime_error("rate and block size must be positive");
  return o;
}

int snapshot(const std::string& plugin_path, const std::string& out_path, const Options& o) {
  plugcore::HostedPlugin plugin(plugin_path, 48000.0, 512);
  plugcore::apply_settings(plugin, o.settings);
  plugin.resume();
  const plugcore::EditorSize size = plugcore::query_editor_size(plugin);
  const std::unique_ptr<plugcore::EditorParentInterface> parent =
      plugcore::create_editor_parent(size.width, size.height, "snapshot");
  plugcore::PixelImage image;
  {
    plugcore::EditorSession editor(plugin, *parent);
    if (o.zoom != 0 && plugin.dispatch(effVendorSpecific, plugcore::kSettingsVendorIndex, plugcore::kZoomVendorValue,
                                       nullptr, static_cast<float>(o.zoom)) != 1) {
      throw std::runtime_error("the editor offers no zoom of " + std::to_string(o.zoom) + " %");
    }
    editor.run_for(0.3, 20);
    image = parent->grab();
  }
  if (!win_test::write_bmp(out_path, image.pixels, guikit::Size{image.width, image.height})) {
    throw std::runtime_error("cannot write " + out_path);
  }
  std::printf("%s: %dx%d editor snapshot\n", out_path.c_str(), image.width, image.height);
  return 0;
}

int render(const std::string& plugin_path, const std::string& in_path, const std::string& out_path,
           const Options& o) {
  const std::vector<std::vector<float>> input = basic::read_raw_float(in_path, 2);
  plugcore::HostedPlugin plugin(plugin_path, o.rate, o.block);
  plugcore::apply_settings(plugin, o.settings);
  plugcore::RenderLoop loop(plugin, o.block, plugcore::ProcessMode::replacing);
  std::vector<std::vector<float>> output;
  plugin.resume();
  loop.run(input[0].data(), input[1].data(), input[0].size(), output);
  plugin.suspend();
  // Always two channels out; a one-output plug-in's signal is copied to both.
  if (output.size() == 1) output.push_back(output[0]);
  output.resize(2);
  basic::write_raw_float(out_path, output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[1] == "--info") return print_info(args[0]);
    if (args.size() < 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    const Options options = parse_options(args);
    if (args[1] == "--snapshot") return snapshot(args[0], args[2], options);
    return render(args[0], args[1], args[2], options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "win_render_host: %s\n", error.what());
    return 1;
  }
}
