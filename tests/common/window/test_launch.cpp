// Program launch and the clipboard handshake with real programs of the suite.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/window/win_launch.h"
#include "common/window/win_proc.h"
#include "common/window/win_slot.h"
#include "platform/plat_clip.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"

namespace {

using clock_type = std::chrono::steady_clock;

class Launch : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    win_reset();
  }
  void TearDown() override {
    win_reset();
    Install::TearDown();
  }
  // Put a program into the installation folder under a name of the suite.
  void install(const char* built, const std::string& name) {
    std::filesystem::path dst = root.host("C:\\KOBU") + "/" + name;
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::create_symlink(built, dst);
  }
  std::string clipboard() {
    char buf[32] = {};
    clip_text(0, 31, buf);
    return buf;
  }
  static double seconds_since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
  }
};

// Another process of the suite closing a window while the launcher waits.
pid_t finish_signal_from_elsewhere_after(int ms) {
  pid_t p = fork();
  if (p == 0) {
    usleep(static_cast<useconds_t>(ms) * 1000);
    char t[] = "ENDSIM";
    clip_text(1, 6, t);
    _exit(0);
  }
  return p;
}

// Children of this process, ended ones not yet reaped included.
int own_children() {
  int n = 0;
  const std::string self = std::to_string(getpid());
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(e.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    // pid (comm) state ppid ...: the fields after the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self) ++n;
  }
  return n;
}

int g_events = 0;
void close_own_window(win_event_rec*) {
  if (++g_events == 1) win_close(1);
}

}  // namespace

// The project holds no model: both programs close their windows and end through their own
// end, with exit code 1 (they did not do their jobs), which the wait returns.
TEST_F(Launch, WaitEndsWhenTheStartedProgramClosesItsWindow) {
  install(KOBU_TEST_KOBUWORK, "kobuwork");
  install(KOBU_TEST_KOBUPLAN, "KOBUPLAN.EXE");
  // The model generation's load failure is answered Cancel, after which it closes its window.
  const std::string script = root.host() + "/kobuplan.script";
  kobu_test::TempRoot::write_file(script, "answer cancel\n");
  setenv("KOBU_SCRIPT_KOBUPLAN", script.c_str(), 1);
  for (const char* cmd : {"C:\\KOBU\\kobuwork.exe 1", "C:\\KOBU\\kobuplan.EXE 1"}) {
    auto t0 = clock_type::now();
    EXPECT_EQ(exec_wait(cmd), -1) << cmd;
    EXPECT_EQ(exec_failure(), "exit code 1") << cmd;
    EXPECT_TRUE(exec_failure_own_end()) << cmd;
    EXPECT_LT(seconds_since(t0), 10.0);
    EXPECT_EQ(clipboard(), "ENDSIM");
    long owner = plat_clip_text_owner();
    EXPECT_NE(owner, 0);
    EXPECT_NE(owner, static_cast<long>(getpid()));
  }
  unsetenv("KOBU_SCRIPT_KOBUPLAN");
}

TEST_F(Launch, ACrashedOrFailedProgramEndsTheWaitWithItsStatusLogged) {
  install(KOBU_TEST_CHILD, "kobuwork");
  struct Case {
    const char* cmd;
    const char* logged;
    const char* failure;
    bool own_end;
  } cases[] = {
      {"C:\\KOBU\\kobuwork.exe crash", "Exit Error(signal 6", "signal 6 (Aborted)", false},
      {"C:\\KOBU\\kobuwork.exe fail", "Exit Error(exit code 4)", "exit code 4", false},
      // its deadline passed
      {"C:\\KOBU\\kobuwork.exe hang", "Exit Error(exit code 3)", "exit code 3", false},
      // A program that gave its finish signal and then died is no success either; one that
      // ended with 1 after it ended through its own end, which said why.
      {"C:\\KOBU\\kobuwork.exe closing crash", "Exit Error(signal 6", "signal 6 (Aborted)", false},
      {"C:\\KOBU\\kobuwork.exe closing fail", "ended through its own end (exit code 1)", "exit code 1", true},
  };
  setenv("KOBU_DEADLINE", "1", 1);
  for (const Case& c : cases) {
    for (int (*wait)(const char*) : {exec_wait, exec_wait_exit}) {
      SCOPED_TRACE(c.cmd);
      comp_log(nullptr);
      auto t0 = clock_type::now();
      EXPECT_EQ(wait(c.cmd), -1);
      EXPECT_LT(seconds_since(t0), 10.0);
      EXPECT_NE(runlog().find(std::string("[") + c.cmd + "] " + c.logged), std::string::npos) << runlog();
      EXPECT_EQ(exec_failure(), c.failure);
      EXPECT_EQ(exec_failure_own_end(), c.own_end);
    }
  }
  unsetenv("KOBU_DEADLINE");
  // A normal end after the signal is a success.
  EXPECT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe closing"), 0);
  EXPECT_EQ(exec_failure(), "");
}

TEST_F(Launch, OnlyTheStartedProgramsSignalEndsTheWait) {
  install(KOBU_TEST_CHILD, "kobuwork");
  // The launcher's own window closes at its first event, another program signals after
  // 100 ms; the started program ends after 600 ms without a signal.
  win_open(0, 0, 0, 10, 10, 0, "launcher");
  win_open(1, 0, 0, 10, 10, 0, "own");
  win_set_event_cb(close_own_window);
  g_events = 0;
  plat_post_message(win_slots[0].window, PLAT_WM_PAINT, 0, 0);
  pid_t other = finish_signal_from_elsewhere_after(100);
  auto t0 = clock_type::now();
  EXPECT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe late"), 0);
  EXPECT_GE(seconds_since(t0), 0.55);
  EXPECT_GE(g_events, 1);
  EXPECT_EQ(win_slots[1].state, 0);
  int st;
  waitpid(other, &st, 0);
}

TEST_F(Launch, TheWaitEndsWithTheProgramsEndAndLeavesNoChild) {
  install(KOBU_TEST_CHILD, "kobuwork");
  install(KOBU_TEST_CHILD, "kobuview");
  ASSERT_EQ(own_children(), 0);
  // The finish signal comes 400 ms before the end: the wait lasts until the end.
  auto t0 = clock_type::now();
  EXPECT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe closing"), 0);
  EXPECT_GE(seconds_since(t0), 0.35);
  EXPECT_EQ(clipboard(), "ENDSIM");
  EXPECT_EQ(own_children(), 0);
  // A program started without waiting is reaped at the launcher's next event after its end.
  win_open(0, 0, 0, 10, 10, 0, "launcher");
  EXPECT_EQ(exec_prog("C:\\KOBU\\kobuview.exe 1"), 0);
  EXPECT_EQ(own_children(), 1);
  for (int i = 0; i < 100 && own_children() > 0; ++i) {
    usleep(20 * 1000);
    plat_post_message(win_slots[0].window, PLAT_WM_PAINT, 0, 0);
    win_event_rec ev{};
    win_get_event(&ev);
  }
  EXPECT_EQ(own_children(), 0);
}

TEST_F(Launch, StartFailuresShowTheirBoxes) {
  install(KOBU_TEST_CHILD, "kobuview");
  ASSERT_TRUE(plat_script_load_text("answer ok\nanswer ok\nanswer ok\nanswer ok\n"));
  EXPECT_EQ(exec_conv("C:\\KOBU\\kobuconv.exe 1"), -1);
  EXPECT_EQ(plat_recorded().back(),
            "mbox ！！！ | 変換プログラムがありません\nC:\\KOBU に kobuconv.exe があるか確認して下さい。");
  EXPECT_EQ(exec_conv("C:\\KOBU\\evil.exe 1"), -1);
  EXPECT_EQ(plat_recorded().back(), "mbox ！！！ | [C:\\KOBU\\evil.exe 1] Exec Error(5)\n");
  EXPECT_EQ(exec_prog("/bin/sh -c true"), -1);
  EXPECT_EQ(plat_recorded().back(), "mbox ！！！ | [/bin/sh -c true] Exec Error(5)\n");
  EXPECT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe 1"), -1);
  EXPECT_EQ(plat_recorded().back(), "mbox ！！！ | [C:\\KOBU\\kobuwork.exe 1] Exec Error(2)\n");
  EXPECT_EQ(clipboard(), "START");
  // Starts without waiting, and the text viewer's request.
  EXPECT_EQ(exec_prog("C:\\KOBU\\kobuview.exe 1"), 0);
  EXPECT_EQ(exec_prog("notepad C:\\KOBU\\WCOMP.LOG"), 0);
  EXPECT_EQ(plat_recorded().back(), "viewer C:\\KOBU\\WCOMP.LOG");
}

TEST_F(Launch, RoutineCallLoadsOnlyLibrariesOfTheInstallation) {
  unsetenv("KOBU_TEST_ROUTINE_RAN");
  EXPECT_EQ(dll_call("routines.dll", "kobu_test_routine"), -1);
  install(KOBU_TEST_LIB, "routines.so");
  EXPECT_EQ(dll_call(KOBU_TEST_LIB, "kobu_test_routine"), -1);  // a path is refused
  EXPECT_EQ(dll_call("ROUTINES.DLL", "no_such_routine"), -1);
  EXPECT_EQ(getenv("KOBU_TEST_ROUTINE_RAN"), nullptr);
  EXPECT_EQ(dll_call("ROUTINES.DLL", "kobu_test_routine"), 0);
  EXPECT_NE(getenv("KOBU_TEST_ROUTINE_RAN"), nullptr);
}
