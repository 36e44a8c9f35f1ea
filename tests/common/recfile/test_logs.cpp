#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"

namespace {
std::string u8(const std::string& cp932) { return plat_cp932_to_utf8(cp932); }
const char* kCerr = "C:\\DATA\\zd001\\CERR.DAT";
}  // namespace

TEST_F(Install, ErrorRegisterLinesAndPlaces) {
  const struct {
    int16_t code, a, b, storey;
    const char* line;  // UTF-8 of the CP932 line, line ends as written
  } cases[] = {
      {8002, 7, 4, 2, "8002 壁がありません\tY方向 階[2] 通り[4] スパン[2]\r\n"},
      {8002, 6, 5, 1, "8002 壁がありません\tX方向 階[1] 通り[3] スパン[3]\r\n"},
      {8006, 12, 0, 1, "8006 壁リストが無い\tリスト番号[12]\r\n\r\n"},
      {22002, 1, 3, 2, "22002 柱が無いのに計算しようとしました\tY方向 階[2] 通り[3]\r\n"},
      {22002, 0, 3, 2, "22002 柱が無いのに計算しようとしました\tX方向 階[2] 通り[3]\r\n"},
      {3006, 5, 9, 3, "3006 床の節点数をオーヴァーした( 64 Point )\t階[3] X[2] Y[4]\r\n"},
      {8001, -1, -1, -1, "8001 材長ゼロ\t\r\n"},
      {3005, 2, 2, 1, "3005 \tX方向 階[1] 通り[2] スパン[1]\r\n"},
      {12345, -1, 0, 0, "12345 \t\r\n"},
  };
  for (const auto& c : cases) {
    plat_remove(kCerr);
    ASSERT_EQ(err_regist(c.code, c.a, c.b, c.storey), 0);
    EXPECT_EQ(u8(file(kCerr)), c.line) << c.code;
  }
  EXPECT_NE(runlog().find("(1) ERROR....(12345)\r\n"), std::string::npos);
}

TEST_F(Install, PaddedMessagesAreByteExact) {
  for (int code = 22003; code <= 22007; ++code) EXPECT_EQ(std::strlen(err_message(code)), 35u) << code;
  EXPECT_EQ(std::strlen(err_message(22008)), 36u);
  EXPECT_EQ(std::string(err_message(22003)),
            "\x8b\xe0\x95\xa8\x91\xcf\x97\xcd\x95\x73\x91\xab\x82\xc5\x82\xb7 (\x92\x6e\x90\x6b)"
            "            ");
}

TEST_F(Install, SuppressedRegisterRecordsNothing) {
  wfc_env.err_suppress = 1;
  EXPECT_EQ(err_regist(8002, 1, 1, 1), 0);
  EXPECT_FALSE(plat_exists(kCerr));
  EXPECT_EQ(runlog().find("ERROR"), std::string::npos);
}

TEST_F(Install, ClearingAMissingRegisterLogsItsPath) {
  cerr_clear();
  EXPECT_NE(runlog().find("(1) filename=[C:\\DATA\\zd001\\CERR.DAT] errno=[2]\r\n"), std::string::npos);
  err_regist(8001, -1, -1, -1);
  cerr_clear();
  EXPECT_FALSE(plat_exists(kCerr));
}

TEST_F(Install, RunLogRestartsAndRunsOn) {
  wfc_project_set(999);
  comp_log(nullptr);
  comp_log("first");
  comp_log("second\n");
  EXPECT_EQ(runlog(), "Execute Compulate Number(999)\r\n(999) first(999) second\r\n");
  wfc_set_lognames("WJIDO.LOG", "JERR");
  comp_log(nullptr);
  EXPECT_EQ(file("C:\\KOBU\\WJIDO.LOG"), "Execute Compulate Number(999)\r\n");
  wfc_set_lognames("WCOMP.LOG", "CERR");
}

// A log another program starts afresh while this one holds it open: it is cut where it stands,
// so the lines written after it are in the log, not in a file that lost its name. A log
// removed meanwhile is made again within a second.
TEST_F(Install, LogsStartedAfreshByAnotherProgramKeepTheLinesOfThisOne) {
  comp_log("before\n");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    wfc_set_lognames("WCOMP.LOG", "CERR");
    comp_log(nullptr);
    comp_log("other\n");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  comp_log("after\n");
  EXPECT_EQ(runlog(), "Execute Compulate Number(1)\r\n(1) other\r\n(1) after\r\n");
  ASSERT_TRUE(plat_remove("C:\\KOBU\\WCOMP.LOG"));
  usleep(1100000);
  comp_log("made again\n");
  EXPECT_EQ(runlog(), "(1) made again\r\n");
}

// A program that holds its run-log lines writes them in pieces and every one of them when it
// ends: by exit, or by a signal that can be caught (the signal still ends it).
TEST_F(Install, HeldRunLogLinesReachTheLogAtEveryEnd) {
  const std::string lines = "Execute Compulate Number(1)\r\n(1) one\r\n(1) two\r\n";
  for (int how : {0, SIGTERM, SIGABRT}) {
    SCOPED_TRACE(how);
    comp_log(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      wfc_log_hold(true);
      comp_log("one\n");
      comp_log("two\n");
      if (how) raise(how);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (how) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == how);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(runlog(), lines);
  }
  // Held here: not in the log until a flush (the completion bits make one).
  wfc_log_hold(true);
  comp_log("three\n");
  EXPECT_EQ(runlog(), lines);
  wfc_log_flush();
  EXPECT_EQ(runlog(), lines + "(1) three\r\n");
  wfc_log_hold(false);
}
