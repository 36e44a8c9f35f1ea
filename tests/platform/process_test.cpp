// Process start and wait, and libraries: only the suite's programs and libraries of the
// installation folder, statuses kept for who waits for them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/plat_clip.h"
#include "platform/plat_dll.h"
#include "platform/plat_path.h"
#include "platform/plat_process.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"

using kobu_test::TempRoot;

namespace {

TEST(Process, CommandLinesSplitWithoutTearingDoubleByteCharacters) {
  // 表 is 95 5C in CP932: its trail byte is a backslash, not a separator or quote.
  std::string hyo = plat_utf8_to_cp932("表");
  auto w = plat_split_command("C:\\KOBU\\kobuplan.EXE  1 \"a b\" " + hyo + "x");
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], "C:\\KOBU\\kobuplan.EXE");
  EXPECT_EQ(w[2], "a b");
  EXPECT_EQ(w[3], hyo + "x");
}

TEST(Process, OnlyTheSuitesProgramsOfTheInstallationFolderStart) {
  TempRoot root;
  plat_script_reset();
  // A foreign executable beside the programs, and a suite name in another folder.
  for (const char* p : {"C:\\KOBU\\evil", "C:\\OTHER\\kobuplan"}) {
    TempRoot::write_file(root.host(p), "#!/bin/sh\nexit 0\n");
    chmod(root.host(p).c_str(), 0755);
  }
  plat_mkdir("C:\\KOBU\\sub");
  struct Case {
    const char* cmd;
    int result;
  } cases[] = {
      {"C:\\KOBU\\evil.exe", PLAT_EXEC_REFUSED},
      {"/bin/sh -c true", PLAT_EXEC_REFUSED},
      {"C:\\OTHER\\kobuplan.EXE 1", PLAT_EXEC_REFUSED},
      {"C:\\KOBU\\kobuwork.exe 1", PLAT_EXEC_NOT_FOUND},
      {"C:\\KOBU\\kobuconv.exe 1", PLAT_EXEC_NOT_FOUND},
      {"C:\\NOWHERE\\kobuwork.exe 1", PLAT_EXEC_NO_PATH},
      {"", PLAT_EXEC_NOT_FOUND},
      {"notepad C:\\KOBU\\WCOMP.LOG", PLAT_EXEC_OK},
  };
  for (const Case& c : cases) {
    long pid = -1;
    EXPECT_EQ(plat_exec(c.cmd, "C:\\KOBU", &pid), c.result) << c.cmd;
    EXPECT_EQ(pid, 0) << c.cmd;
  }
  ASSERT_FALSE(plat_recorded().empty());
  EXPECT_EQ(plat_recorded().back(), "viewer C:\\KOBU\\WCOMP.LOG");
}

TEST(Process, WaitNoticesTheExitOfAStartedProgram) {
  TempRoot root;
  // A suite name in the installation folder, matched without regard to case and ".exe".
  TempRoot::write_file(root.host("C:\\KOBU\\KobuWork"), "#!/bin/sh\nexit 7\n");
  chmod(root.host("C:\\KOBU\\KobuWork").c_str(), 0755);
  long pid = 0;
  ASSERT_EQ(plat_exec("c:\\kobu\\KOBUWORK.EXE 1", "C:\\KOBU", &pid), PLAT_EXEC_OK);
  ASSERT_GT(pid, 0);
  int status = 0;
  EXPECT_EQ(plat_child_wait(pid, plat_clip_sequence(), 10000, &status), plat_wake::exited);
  EXPECT_FALSE(plat_status_ok(status));
  EXPECT_EQ(plat_status_text(status), "exit code 7");
}

// A program that ends while its starter serves its windows is reaped there (the event loop
// reaps ended children); the status still reaches the one who then waits for it: a killed
// program is not taken for one that ended normally.
TEST(Process, AChildReapedBeforeItsWaitKeepsItsStatus) {
  TempRoot root;
  TempRoot::write_file(root.host("C:\\KOBU\\kobuplan"), "#!/bin/sh\nkill -KILL $$\n");
  chmod(root.host("C:\\KOBU\\kobuplan").c_str(), 0755);
  long pid = 0;
  ASSERT_EQ(plat_exec("C:\\KOBU\\kobuplan.EXE 1", "C:\\KOBU", &pid), PLAT_EXEC_OK);
  ASSERT_GT(pid, 0);
  // Reaped by the event loop's sweep once it has ended.
  for (int i = 0; i < 500 && kill(static_cast<pid_t>(pid), 0) == 0; ++i) {
    plat_reap_children();
    usleep(10000);
  }
  plat_reap_children();
  int status = 0;
  EXPECT_EQ(plat_child_wait(pid, plat_clip_sequence(), 10000, &status), plat_wake::exited);
  EXPECT_FALSE(plat_status_ok(status));
  EXPECT_EQ(plat_status_text(status), "signal 9 (Killed)");
}

TEST(Libraries, OnlyBareNamesOfTheInstallationFolderLoad) {
  TempRoot root;
  plat_mkdir("C:\\KOBU");
  for (const char* n : {"../x.so", "C:\\KOBU\\x.dll", "/lib/x.so", "", "missing.dll"})
    EXPECT_EQ(plat_dll_open("C:\\KOBU", n), nullptr) << n;
}

}  // namespace
