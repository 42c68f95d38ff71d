// The editor commands and the validator's editor checks, through the real
// command-line host in a real X parent window (run under xvfb-run by the
// editor test entry; skipped where there is no display). The fake gain's
// editor paints what it knows (its gain, whether audio ran), so each picture
// and each answer is checked against values worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/hosted_plugin.h"
#include "cli/png_file.h"
#include "cli_test_support.h"
#include "editor_snapshot_probes.h"
#include "guikit/x11_test_support.h"

namespace {

using cli_test::run_cli;

using x11_test::display_available;

const std::string kFakeEditor = BRAKMORPH_TEST_FAKE_EDITOR;
const std::string kFakeEditorLeak = BRAKMORPH_TEST_FAKE_EDITOR_LEAK;

// The fake editor's face colour for a normalised gain, worked out independently.
uint32_t face_colour(double shade, bool audio_ran) {
  const uint32_t red = static_cast<uint32_t>(std::floor(shade * 255.0 + 0.5));
  return red << 16 | 0x40u << 8 | (audio_ran ? 0xFFu : 0x00u);
}

TEST(EditorHostSnapshot, FakeEditorShowsTheProgramAndParameterAsSet) {
  X11_REQUIRE_DISPLAY();
  TempDir dir;
  struct Case {
    std::vector<std::string> settings;
    double shade;
  };
  // Settings apply program first, then texts, then normalised values; the
  // gain's norm is (dB + 24) / 36, program 0 holds 0 dB and program 1 -12 dB.
  const Case cases[] = {
      {{}, 24.0 / 36.0},
      {{"--program", "1"}, 12.0 / 36.0},
      {{"--norm", "0=0.5"}, 0.5},
      {{"--program", "1", "--set", "Gain=-15"}, 0.25},
  };
  for (const Case& c : cases) {
    const std::string out = dir.file("fake.png");
    std::filesystem::remove(out);
    std::vector<std::string> args = {"snapshot", "--plugin", kFakeEditor, "--out", out};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    const cli_test::RunResult result = run_cli(args, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("120x80 editor snapshot"), std::string::npos) << result.out;
    const plugcore::PixelImage image = plugcore::read_png(out);
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 80);
    // Only the square at (5, 5)..(14, 14) is white; the host never processed.
    for (const auto& point : std::vector<std::pair<int, int>>{{60, 40}, {119, 79}, {4, 4}, {15, 15}}) {
      EXPECT_EQ(image.at(point.first, point.second), face_colour(c.shade, false)) << "shade " << c.shade;
    }
    EXPECT_EQ(image.at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(image.at(14, 14), 0xFFFFFFu);
  }
}

TEST(EditorHostSnapshot, RefusesWhatCannotWork) {
  TempDir dir;
  const std::string out = dir.file("none.png");
  struct Case {
    std::vector<std::string> args;
    cli_test::Env env;
    int status;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"--plugin", kFakeEditor, "--out", out}, {{"DISPLAY", ""}}, 1, "DISPLAY is not set"},
      {{"--plugin", kFakeEditor}, {}, 2, "--out is required"},
      {{"--plugin", kFakeEditor, "--out", out, "--idle", "0"}, {}, 2, ""},  // below one period
  };
  if (display_available()) cases.push_back({{"--plugin", cli_test::fake_plugin_path(), "--out", out}, {}, 1, "has no editor"});
  for (Case& c : cases) {
    c.args.insert(c.args.begin(), "snapshot");
    const cli_test::RunResult result = run_cli(c.args, dir.path(), c.env);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// edit plays the file in a loop, paced to real time while the editor is open:
// nowhere near the thousands of blocks a free-running loop would make.
TEST(EditorHostEdit, PlaysTheInputPacedWhileTheEditorIsOpen) {
  X11_REQUIRE_DISPLAY();
  TempDir dir;
  // A tenth of a second, so the loop wraps several times.
  ASSERT_TRUE(cli_test::write_wav(dir.file("short.wav"), 48000, {cli_test::test_noise(4800, 7, 0.5f)}));
  const cli_test::RunResult result =
      run_cli({"edit", "--plugin", kFakeEditor, "--in", dir.file("short.wav"), "--seconds", "0.6"}, dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(result.out, match, std::regex("edit: (\\d+) blocks of 512 frames"))) << result.out;
  EXPECT_GT(std::stol(match[1]), 0);
  EXPECT_LE(std::stol(match[1]), static_cast<long>(1.3 * 0.6 * 48000.0 / 512.0) + 2);
}

TEST(EditorHostValidate, PassesAWellBehavedEditorCatchesALeakedWindowAndSkipsWithoutEither) {
  TempDir dir;
  struct Case {
    std::string plugin;
    cli_test::Env env;
    int status;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {kFakeEditor, {{"DISPLAY", ""}}, 0, {"SKIP editor two at once: DISPLAY is not set", "2 skipped"}}};
  if (display_available()) {
    cases.push_back({kFakeEditor, {}, 0,
                     {"PASS editor open/idle/close cycles with automation and audio: 50 cycles",
                      "PASS editor two at once", "2 passed, 0 failed"}});
    cases.push_back({kFakeEditorLeak, {}, 1,
                     {"FAIL editor open/idle/close cycles with automation and audio: cycle 1: 1 window(s) left in "
                      "the parent after effEditClose",
                      "FAIL editor two at once: editor 1 left its window"}});
    cases.push_back({cli_test::fake_plugin_path(), {}, 0,
                     {"SKIP editor open/idle/close cycles with automation and audio: the plug-in declares no editor"}});
  }
  for (const Case& c : cases) {
    const cli_test::RunResult result = run_cli({"validate", "--plugin", c.plugin, "--only", "editor"}, dir.path(), c.env);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    for (const std::string& line : c.lines) EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
  }
}

// The real editor: snapshots of the default state and of program 5 kept
// under the build tree for people to look at, probed where the skin and the
// parameters say they must show.
bool brakmorph_has_editor() {
  plugcore::HostedPlugin plugin(BRAKMORPH_TEST_PLUGIN, 48000.0, 512);
  return (plugin.flags() & effFlagsHasEditor) != 0;
}

// Whether program 5 moves "Tone Freq" (parameter 2) from the default state.
bool tone_moves_in_program5() {
  plugcore::HostedPlugin plugin(BRAKMORPH_TEST_PLUGIN, 48000.0, 512);
  const float before = plugin.get_norm(2);
  plugin.set_program(5);
  return std::fabs(before - plugin.get_norm(2)) > 0.02f;
}

// At every zoom, asked of the open editor as a user's change would be: the
// command-line host gives the parent the size the editor asks for.
TEST(EditorHostBrakmorph, SnapshotsShowTheSkinAndTheControlsAtTheirValues) {
  X11_REQUIRE_DISPLAY();
  if (!brakmorph_has_editor()) GTEST_SKIP() << "this build of the plug-in declares no editor";
  TempDir scratch;
  const std::string dir = scratch.path();
  const std::string kept = BRAKMORPH_TEST_SNAPSHOT_DIR;
  std::filesystem::create_directories(kept);
  const bool tone_moved = tone_moves_in_program5();
  for (int zoom : guikit::kZoomLevels) {
    const std::string suffix = zoom == 100 ? "" : "-" + std::to_string(zoom);
    const std::string percent = std::to_string(zoom);
    // A snapshot at the zoom with the settings, kept as linux-<name><suffix>.png.
    auto snapshot = [&](const std::string& name, std::vector<std::string> settings) {
      const std::string png = kept + "/linux-" + name + suffix + ".png";
      settings.insert(settings.end(), {"--zoom", percent, "--out", png});
      settings.insert(settings.begin(), {"snapshot", "--plugin", BRAKMORPH_TEST_PLUGIN});
      const cli_test::RunResult result = run_cli(settings, dir);
      EXPECT_EQ(result.status, 0) << result.err;
      return plugcore::read_png(png);
    };
    const plugcore::PixelImage base = snapshot("default", {});
    const plugcore::PixelImage five = snapshot("program5", {"--program", "5"});
    snapshot_probe::expect_snapshots_show_state(base, five, tone_moved, "Linux at " + percent + " %",
                                                guikit::Zoom(zoom));
    if (zoom == 150) continue;
    // Band 1's Dist Amnt knob held after a drag upwards (the point given at
    // 100 %, scaled by the zoom): its readout shows below it.
    const guikit::Zoom z(zoom);
    const plugcore::PixelImage held = snapshot("drag", {"--drag", "177,197,-40"});
    const int below = z.at(197 + 20), width = z.at(609), height = z.at(282);
    EXPECT_LT(snapshot_probe::readout_run(base), z.at(8)) << "no readout without the pointer at " << zoom;
    EXPECT_GT(snapshot_probe::readout_run(held, 0, below, width, height), z.at(40)) << "the plate below the knob";
    EXPECT_LT(snapshot_probe::readout_run(held, 0, 0, width, below), z.at(8)) << "none over the knob at " << zoom;
    EXPECT_GT(snapshot_probe::changed_pixels(base, held, z.at(177 - 15), z.at(197 - 15), z.at(177 + 16),
                                             z.at(197 + 16)),
              10)
        << "the knob turned at " << zoom;
  }
  const cli_test::RunResult refused =
      run_cli({"snapshot", "--plugin", BRAKMORPH_TEST_PLUGIN, "--zoom", "125", "--out", dir + "/no.png"}, dir);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("offers no zoom of 125 %"), std::string::npos) << refused.err;
}

// The Windows builds' snapshots, taken under Wine by wine_snapshots.sh, which
// names their folder and the builds in the environment.
TEST(EditorHostWineSnapshots, ShowTheSkinAndTheControlsAtTheirValues) {
  const char* dir = std::getenv("BRAKMORPH_WINE_SNAPSHOTS");
  const char* names = std::getenv("BRAKMORPH_WINE_SNAPSHOT_NAMES");
  if (dir == nullptr || names == nullptr) GTEST_SKIP() << "run by wine_snapshots.sh";
  const bool tone_moved = tone_moves_in_program5();
  std::istringstream list(names);
  int checked = 0;
  for (std::string name; list >> name; ++checked) {
    for (int zoom : {100, 200}) {
      const std::string suffix = zoom == 100 ? "" : "-" + std::to_string(zoom);
      const std::string stem = std::string(dir) + "/" + name;
      const plugcore::PixelImage base = snapshot_probe::read_bmp(stem + "-default" + suffix + ".bmp");
      const plugcore::PixelImage five = snapshot_probe::read_bmp(stem + "-program5" + suffix + ".bmp");
      snapshot_probe::expect_snapshots_show_state(base, five, tone_moved, name + " at " + std::to_string(zoom) + " %",
                                                  guikit::Zoom(zoom));
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
