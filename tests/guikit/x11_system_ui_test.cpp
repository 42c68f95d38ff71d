// The desktop services on Linux: dialogs and message boxes through a dialog
// program on PATH (stand-ins written by the test answer as the real ones would),
// the browser launcher, and plain failure without a display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "config/system_ui.h"
#include "config/temp_dir.h"
#include "x11_test_support.h"

namespace {


// A folder of stand-in programs that is the whole PATH.
class FakeTools : public TempDir {
 public:
  // Writes a /bin/sh script under the given name in the folder, then marks it executable (0755) so
  // a PATH lookup can run it.
  void add(const std::string& name, const std::string& body) {
    std::ofstream(file(name)) << "#!/bin/sh\n" << body << "\n";
    chmod(file(name).c_str(), 0755);
  }
  const std::string& dir() const { return path(); }
};

}  // namespace

TEST(X11SystemUi, TheBrowserLauncherGetsTheAddress) {
  FakeTools tools;
  // The script writes its first argument to a temporary file and only then renames it, so the
  // polling loop below never reads a partly written address.
  tools.add("xdg-open", "printf '%s' \"$1\" > '" + tools.file("opened.tmp") + "'; mv '" + tools.file("opened.tmp") +
                            "' '" + tools.file("opened") + "'");
  ScopedEnv path("PATH", (tools.dir() + ":/bin:/usr/bin").c_str());
  EXPECT_EQ(0, sys::platform_system_ui().open_url("http://example.invalid/jump.php?type=product&skin=1"));
  std::string seen;
  // The script may run after open_url has returned, so the file is polled up to 200 times at 10
  // ms, about 2 s, until it holds something.
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = read_whole_file(tools.file("opened"));
  }
  EXPECT_EQ("http://example.invalid/jump.php?type=product&skin=1", seen);

  // PATH now names a folder that was never created, so xdg-open cannot be found and open_url
  // answers -1.
  ScopedEnv nothing("PATH", tools.file("empty").c_str());
  EXPECT_EQ(-1, sys::platform_system_ui().open_url("http://example.invalid/"));
}

TEST(X11SystemUi, DialogProgramsAnswerChosenCancelledOrFailed) {
  FakeTools tools;
  ScopedEnv display("DISPLAY", ":0");  // the stand-ins need none
  // Unset so that the dialog program on PATH is used instead of the dialogs drawn by the plug-in.
  ScopedEnv allowed("BRAKMORPH_NO_DESKTOP_TOOLS", nullptr);
  ScopedEnv path("PATH", (tools.dir() + ":/bin:/usr/bin").c_str());
  // Records its arguments, answers with the file given in the answer file.
  tools.add("zenity", "for a in \"$@\"; do echo \"$a\"; done > '" + tools.file("args") + "'\n" +
                          "cat '" + tools.file("answer") + "'; exit $(cat '" + tools.file("status") + "')");
  // Sets what the zenity script prints and the status it exits with on its next run.
  auto answer = [&](const std::string& out, int status) {
    std::ofstream(tools.file("answer")) << out;
    std::ofstream(tools.file("status")) << status;
  };
  sys::FileDialogRequest request;
  request.save = true;
  request.title = "Save bank";
  request.directory = "/home/u/banks";
  request.file_name = "mine.pbk";
  request.filters = {{"Preset bank (*.pbk)", "*.pbk"}, {"All files", "*.txt,*.*"}};
  request.filter_index = 0;

  // Exit status 0 with a printed path gives status 0 and the path without its trailing newline.
  answer("/home/u/banks/new.pbk\n", 0);
  sys::FileDialogResult r = sys::platform_system_ui().run_file_dialog(request);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("/home/u/banks/new.pbk", r.path);
  const std::string args = read_whole_file(tools.file("args"));
  EXPECT_NE(std::string::npos, args.find("--save\n"));
  EXPECT_NE(std::string::npos, args.find("--filename=/home/u/banks/mine.pbk\n"));
  // The patterns of a filter, given comma-separated as "*.txt,*.*", reach the program
  // blank-separated after "name | ".
  EXPECT_NE(std::string::npos, args.find("--file-filter=All files | *.txt *.*\n")) << args;

  // Exit status 1 comes back as status 1, while another status such as 5 comes back as -1024.
  answer("", 1);
  EXPECT_EQ(1, sys::platform_system_ui().run_file_dialog(request).status);
  answer("", 5);
  EXPECT_EQ(-1024, sys::platform_system_ui().run_file_dialog(request).status);

  answer("", 0);
  // With two buttons the OK label reads Yes, and exit status 0 answers button 0.
  EXPECT_EQ(0, sys::platform_system_ui().show_message_box("Error", "Bad bank\n\nCode -1002", 2, 0));
  EXPECT_NE(std::string::npos, read_whole_file(tools.file("args")).find("--ok-label=Yes\n"));
  answer("", 1);
  // A default button of 1 adds --default-cancel, and exit status 1 answers 1.
  EXPECT_EQ(1, sys::platform_system_ui().show_message_box("Error", "Bad bank", 1, 1));
  EXPECT_NE(std::string::npos, read_whole_file(tools.file("args")).find("--default-cancel\n"));
}

TEST(X11SystemUi, WithoutADisplayNothingCanBeShown) {
  ScopedEnv display("DISPLAY", nullptr);
  sys::FileDialogRequest request;
  // With DISPLAY unset, the file dialog fails with -1024 and the message box with -1.
  EXPECT_EQ(-1024, sys::platform_system_ui().run_file_dialog(request).status);
  EXPECT_EQ(-1, sys::platform_system_ui().show_message_box("Error", "text", 0, 0));
}
