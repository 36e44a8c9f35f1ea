// Test support of the pile master program: an installation in a temporary root (KOBU.INI
// naming C:\KOBU, its Zmast folder), runs of the whole program in process on a run script, and
// runs of a test body inside the program's main form (where the screen emulation and the event
// slot live), with the standard output of the run kept.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pilemaster/master/pm_start.h"
#include "pilemaster/screen/pm_form.h"
#include "toolkit/forms/form.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "tests/support/temp_root.h"

namespace pm_test {

// A stopped run (plat_fail); not a std::exception, so no handler's guard takes it.
struct stopped {
  std::string why;
};

inline std::string u8(std::string_view cp932) { return plat_cp932_to_utf8(cp932); }

inline std::function<void()>& body_slot() {
  static std::function<void()> f;
  return f;
}
inline int body_main(int, char**) {
  body_slot()();
  return 0;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw stopped{m}; });
    write("C:\\WINDOWS\\KOBU.INI", "C:\\KOBU\r\n");
    plat_mkdir("C:\\KOBU");
    plat_mkdir("C:\\KOBU\\Zmast");
  }
  void TearDown() override {
    fresh();
    plat_set_fail_handler(nullptr);
    body_slot() = nullptr;
  }
  // Everything a run leaves behind (the program's run state, the application, the windows and
  // the script) made afresh, so that the next run starts as a new process would; the files of
  // the root stay.
  static void fresh() {
    pm_program_reset();
    fh::app_reset();
    plat_window_reset();
    plat_headless_reset();
    plat_script_reset();
  }

  // The whole program on the arguments (after the program name) and the script, which the
  // timer's first tick precedes. The reason the run stopped, empty when it ended by itself;
  // the standard output in out_.
  std::string run(const std::string& script, std::vector<std::string> args = {":0"}) {
    std::vector<std::string> words = {"kobufound"};
    words.insert(words.end(), args.begin(), args.end());
    return go(script, words, pm_main, true);
  }
  // The body inside the main form's timer, as the program's main routine; the script's
  // actions are taken whenever the body waits for events.
  std::string inside(const std::string& script, std::function<void()> body) {
    body_slot() = std::move(body);
    return go(script, {"kobufound"}, body_main, false);
  }

  // The standard output is kept (capture) only for whole runs: a body's failed expectations
  // are printed there as they happen.
  std::string go(const std::string& script, const std::vector<std::string>& words, pm_main_fn main_routine,
                 bool capture) {
    std::string err;
    EXPECT_TRUE(plat_script_load_text("clock 1000\n" + script, &err)) << err;
    args_ = words;
    argv_.clear();
    for (std::string& w : args_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    std::string why;
    if (capture) ::testing::internal::CaptureStdout();
    try {
      pm_make_forms(fh::application(), main_routine, static_cast<int>(args_.size()), argv_.data());
      fh::application().run();
    } catch (const stopped& s) {
      why = s.why;
    }
    if (capture) out_ = ::testing::internal::GetCapturedStdout();
    return why;
  }

  // Files of the root by their Windows paths.
  std::string file(const std::string& win) const { return kobu_test::TempRoot::read_file(root_.host(win)); }
  void write(const std::string& win, const std::string& bytes) const {
    kobu_test::TempRoot::write_file(root_.host(win), bytes);
  }
  bool exists(const std::string& win) const { return plat_exists(win); }
  // The lines recorded by the run (KOBU_RECORD style) that start with kind and a blank.
  static std::vector<std::string> recorded(const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& l : plat_recorded())
      if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
    return out;
  }

  kobu_test::TempRoot root_;
  std::string out_;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
};

}  // namespace pm_test
