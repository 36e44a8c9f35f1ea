// The installed programs on a root that leads outside or cannot be written, or whose files
// are damaged: nothing is written outside the root, and every program that does not do its
// job exits non-zero with the reason as its last line, which the main job passes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/job_spawn.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"

namespace fs = std::filesystem;
using kobu_test::TempRoot;

namespace {

// Every file below dir (relative path, bytes): equal before and after means nothing was
// written there.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = TempRoot::read_file(e.path().string());
  return out;
}

// The names of the files that differ between two trees (written, changed or removed).
std::string changed(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) out += name + " ";
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out += name + " ";
  return out;
}

std::string last_line(std::string t) {
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

// A folder made read-only for the programs, undone at the end: a read-only bind mount where
// this process may mount (the file modes do not bind root), else the modes themselves.
struct read_only {
  std::string dir;
  bool mounted = false;
  bool make(const std::string& d) {
    dir = d;
    if (geteuid() != 0) return chmod(d.c_str(), 0555) == 0;
    const std::string log = d + ".mount.txt";
    mounted = kobu_test::spawn_job({"/bin/mount", "--bind", d, d}, {}, log) == 0;
    if (mounted && kobu_test::spawn_job({"/bin/mount", "-o", "remount,bind,ro", d}, {}, log) == 0) return true;
    undo();
    return false;
  }
  void undo() {
    if (mounted) kobu_test::spawn_job({"/bin/umount", dir}, {}, "/dev/null");
    mounted = false;
    if (!dir.empty() && geteuid() != 0) chmod(dir.c_str(), 0755);
  }
  ~read_only() { undo(); }
};

class JobFaults : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(outside); }
  void install() { ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root)); }
  // A program of the installation with its run script (text), from the installation folder;
  // its exit code, its output in out.
  int run(const std::string& program, const std::string& script, const std::vector<std::string>& args = {}) {
    TempRoot::write_file(root.host() + "/script.txt", script);
    std::vector<std::string> argv = {inst + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = kobu_test::spawn_job(argv,
                                        {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120",
                                         "KOBU_SCRIPT=" + root.host() + "/script.txt"},
                                        root.host() + "/out.txt");
    out = TempRoot::read_file(root.host() + "/out.txt");
    return rc;
  }
  int run_job() { return run("kobujob", "", {inst + "/samples/sample1.txt"}); }

  TempRoot root;
  const std::string inst = root.host() + "/c/KOBU";
  const std::string outside = root.host() + "/outside";
  std::string out;
  read_only locked;  // undone before the root goes
};

// One program of the suite with a run script that answers every box it shows.
struct program_case {
  const char* program;
  const char* script;  // a script of the installation the job wrote, or "" for answers only
  std::vector<std::string> args;
};
const program_case kPrograms[] = {
    {"KOBU", "KOBUJOB_CHECK.TXT", {}},
    {"kobuplan", "", {}},
    {"kobuwork", "KOBUJOB_KOBUWORK.TXT", {}},
    {"kobuview", "KOBUJOB_KOBUVIEW.TXT", {"1"}},
};
constexpr const char* kAnswers = "answer ok\nanswer ok\nanswer ok\n";

// The scratch copy of a project (zd999) replaced by a link to a folder outside the root: the
// data check refuses it by name and writes nothing there.
TEST_F(JobFaults, ALinkedProjectFolderIsRefusedAndNothingIsWrittenOutside) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_EQ(run_job(), 0) << out;
  TempRoot::write_file(outside + "/mine.txt", "mine");
  const std::string scratch = root.host() + "/c/KOBUDATA/zd999";
  fs::remove_all(scratch);
  fs::create_directory_symlink(outside, scratch);
  const auto before = tree(outside);
  run("KOBU", TempRoot::read_file(inst + "/KOBUJOB_CHECK.TXT"));
  EXPECT_EQ(changed(tree(outside), before), "");
  EXPECT_NE(out.find("C:\\KOBUDATA\\zd999 is a symbolic link"), std::string::npos) << out;
}

// The data folder itself a link in a fresh root: the job stops before any program runs, its
// last line names the link, and nothing is written outside.
TEST_F(JobFaults, ALinkedDataFolderStopsTheJobAndNothingIsWrittenOutside) {
  ASSERT_NO_FATAL_FAILURE(install());
  TempRoot::write_file(outside + "/mine.txt", "mine");
  fs::create_directory_symlink(outside, root.host() + "/c/KOBUDATA");
  const auto before = tree(outside);
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_EQ(changed(tree(outside), before), "");
  EXPECT_NE(last_line(out).find("C:\\KOBUDATA is a symbolic link, refused"), std::string::npos) << out;
}

// Each program on a calculated project whose folder cannot be written, and on a settings
// file that is empty: it ends non-zero, and its last line gives the cause.
TEST_F(JobFaults, EveryProgramEndsNonZeroWithTheCauseOnAReadOnlyProject) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_EQ(run_job(), 0) << out;
  if (!locked.make(root.host() + "/c/KOBUDATA/zd001")) GTEST_SKIP() << "the project cannot be made read-only here";
  for (const program_case& c : kPrograms) {
    SCOPED_TRACE(c.program);
    const std::string script = c.script[0] ? TempRoot::read_file(inst + "/" + c.script) : kAnswers;
    EXPECT_NE(run(c.program, script, c.args), 0) << out;
    EXPECT_NE(last_line(out).find(geteuid() == 0 ? "Read-only file system" : "Permission denied"), std::string::npos)
        << out;
  }
}

TEST_F(JobFaults, EveryProgramEndsNonZeroWithTheCauseOnAnEmptySettingsFile) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_EQ(run_job(), 0) << out;
  TempRoot::write_file(root.host() + "/c/WINDOWS/KOBU_3.INI", "");
  for (const program_case& c : kPrograms) {
    SCOPED_TRACE(c.program);
    EXPECT_NE(run(c.program, kAnswers, c.args), 0) << out;
    EXPECT_NE(last_line(out).find("C:\\WINDOWS\\KOBU_3.INI: its first line is empty"), std::string::npos) << out;
  }
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_EQ(last_line(out), "kobujob: the settings are refused: C:\\WINDOWS\\KOBU_3.INI: its first line is empty");
}

// The data folder cannot be written: the job's last line says so, not only that the input
// program ended with an exit code.
TEST_F(JobFaults, AReadOnlyDataFolderIsTheCauseTheJobGives) {
  ASSERT_NO_FATAL_FAILURE(install());
  fs::create_directories(root.host() + "/c/KOBUDATA");
  if (!locked.make(root.host() + "/c/KOBUDATA")) GTEST_SKIP() << "the data folder cannot be made read-only here";
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_NE(last_line(out).find(geteuid() == 0 ? "Read-only file system" : "Permission denied"), std::string::npos)
      << out;
}

// A page template of the document damaged in the installation: the viewer's print ends
// non-zero naming the template and its line, the run log names them, and Error.dat has the
// entry (no "no errors").
TEST_F(JobFaults, ADamagedTemplateFailsThePrintWithItsFileAndLine) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_EQ(run_job(), 0) << out;
  const std::string tpl = inst + "/wsdir/D-3.WS";
  const std::string whole = TempRoot::read_file(tpl);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"halved", whole.substr(0, whole.size() / 2)},
      {"junk", "\x89PNG\r\n\x1a\n\xff\xfe not a page\r\n"},
      {"NUL-filled", std::string(whole.size(), '\0')},
      {"unterminated", whole.substr(0, whole.rfind("END"))},
  };
  const std::string view = TempRoot::read_file(inst + "/KOBUJOB_KOBUVIEW.TXT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempRoot::write_file(tpl, c.bytes);
    EXPECT_EQ(run("kobuview", view, {"1"}), 1) << out;
    EXPECT_EQ(last_line(out).rfind("kobuview: page template D-3.WS refused at line ", 0), 0u) << out;
    const std::string report = TempRoot::read_file(root.host() + "/c/KOBUDATA/zd001/Error.dat");
    EXPECT_NE(report.find("D-3.WS"), std::string::npos) << report;
    EXPECT_EQ(report.find("\x83\x47\x83\x89\x81\x5b\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"), std::string::npos)
        << "Error.dat says there are no errors";
    EXPECT_NE(TempRoot::read_file(inst + "/WOUT.LOG").find("D-3.WS refused"), std::string::npos);
  }
  TempRoot::write_file(tpl, whole);
  EXPECT_EQ(run("kobuview", view, {"1"}), 0) << out;
}

// The engine behind a wrapper that unticks the capacity and foundation stages of the
// calculation, as if the capacity stage stopped, so that the job runs the foundation stage on
// its own; the job fails for the capacity stage its route needs, the foundation stage done.
// With the .skip file that run ends at once with exit 0, before the stage's end, which is the
// job's first cause.
TEST_F(JobFaults, AFoundationRunEndingBeforeTheStageEndFailsTheJob) {
  ASSERT_NO_FATAL_FAILURE(install());
  fs::rename(inst + "/kobuwork", inst + "/kobuwork.real");
  TempRoot::write_file(inst + "/kobuwork",
                       "#!/bin/sh\n"
                       "case \"$KOBU_SCRIPT\" in *KOBUWORK10*) [ -f \"$0.skip\" ] && exit 0; exec \"$0.real\" \"$@\";; esac\n"
                       "sed 's/101\\([01]\\) on/101\\1 off/' \"$KOBU_SCRIPT\" > \"$KOBU_SCRIPT.no9\"\n"
                       "KOBU_SCRIPT=\"$KOBU_SCRIPT.no9\" exec \"$0.real\" \"$@\"\n");
  fs::permissions(inst + "/kobuwork", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_NE(out.find("[4/5] foundation"), std::string::npos) << out;
  EXPECT_NE(out.find("engine stage 10    done"), std::string::npos) << out;
  EXPECT_EQ(last_line(out), "kobujob: the road failed: engine stage 9 (保有水平耐力) stopped (see the engine run log)");
  TempRoot::write_file(inst + "/kobuwork.skip", "");
  fs::remove_all(root.host() + "/c/KOBUDATA");
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_EQ(last_line(out),
            "kobujob: the road failed: foundation: kobuwork ended before the foundation stage's end (see WCOMP.LOG)");
}

// The engine of the calculation step behind a wrapper that records a stopped stage as the
// engine says it and runs the engine with that stage and the later ones unticked: the job
// goes on past the stop to the foundation stage and the viewer, and fails the road on the
// stage with the engine's reason last. Under --trace the job shows the run logs' lines as
// well as the stages the engine ran, and no line for a stage it did not run.
TEST_F(JobFaults, AStageThatStoppedFailsTheRoadWithTheEnginesReason) {
  ASSERT_NO_FATAL_FAILURE(install());
  fs::rename(inst + "/kobuwork", inst + "/kobuwork.real");
  TempRoot::write_file(inst + "/kobuwork",
                       "#!/bin/sh\n"
                       "case \"$KOBU_SCRIPT\" in *KOBUWORK0.*|*KOBUWORK10*) exec \"$0.real\" \"$@\";; esac\n"
                       "echo \"failed kobuwork: project 1: stage 7 梁断面検定 stopped: its check failed\" >> \"$KOBU_RECORD\"\n"
                       "sed 's/10\\(0[89]\\|1[01]\\) on/10\\1 off/' \"$KOBU_SCRIPT\" > \"$KOBU_SCRIPT.no7\"\n"
                       "KOBU_SCRIPT=\"$KOBU_SCRIPT.no7\" exec \"$0.real\" \"$@\"\n");
  fs::permissions(inst + "/kobuwork", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(run("kobujob", "", {"--trace", inst + "/samples/sample1.txt"}), 1) << out;
  EXPECT_NE(out.find("[4/5] foundation"), std::string::npos) << out;
  EXPECT_NE(out.find("[5/5] viewer"), std::string::npos) << out;
  EXPECT_EQ(last_line(out), "kobujob: the road failed: engine stage 7 (梁断面検定) stopped: its check failed");
  EXPECT_NE(out.find("    kobuwork | "), std::string::npos) << out;
  EXPECT_NE(out.find("\n      stage 6  応力計算: done, "), std::string::npos) << out;
  EXPECT_EQ(out.find("\n      stage 7 "), std::string::npos) << out;
  EXPECT_NE(out.find("\n      stage 10 基礎: done, "), std::string::npos) << out;
}

// A program the input program starts dies (SIGKILL) part-way: the roof program and the model
// generation in the sample's own step, the engine in the calculation. The input program names
// it with the cause and stops the step (no engine after the generation; nothing after the
// roof), the job exits 1 and its last line names the program that failed.
TEST_F(JobFaults, AProgramThatDiesStopsItsStepAndTheJobNamesIt) {
  struct {
    const char* program;
    const char* when;  // a shell pattern of the run script the death waits for
    const char* named;
    const char* last;
  } cases[] = {
      {"yane", "*", "屋根の入力のプログラム（yane.EXE）", "the roof program yane.EXE ended with signal 9 (Killed)"},
      {"kobuplan", "*", "自動処理のプログラム（kobuplan.EXE）",
       "the model generation kobuplan.EXE ended with signal 9 (Killed)"},
      {"kobuwork", "*KOBUWORK.TXT", "計算のプログラム（kobuwork.exe）", "the engine kobuwork.exe ended with signal 9 (Killed)"},
  };
  ASSERT_NO_FATAL_FAILURE(install());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    fs::remove_all(root.host() + "/c/KOBUDATA");
    // Every program that may run records its start; the one of the case dies.
    for (const char* p : {"yane", "kobuplan", "kobuwork"}) {
      const std::string prog = inst + "/" + p;
      if (!fs::exists(prog + ".real")) fs::rename(prog, prog + ".real");
      const bool dies = std::string(p) == c.program;
      TempRoot::write_file(prog, std::string("#!/bin/sh\necho \"$KOBU_SCRIPT\" >> \"$0.started\"\n") +
                                     (dies ? std::string("case \"$KOBU_SCRIPT\" in ") + c.when + ") kill -9 $$;; esac\n" : "") +
                                     "exec \"$0.real\" \"$@\"\n");
      fs::permissions(prog, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
      fs::remove(prog + ".started");
    }
    EXPECT_EQ(run_job(), 1) << out;
    EXPECT_EQ(last_line(out), std::string("kobujob: the road failed: ") + c.last) << out;
    EXPECT_NE(out.find(std::string(c.named) + "が正常に終了しませんでした（signal 9 (Killed)）"), std::string::npos) << out;
    const std::string started = TempRoot::read_file(inst + "/kobuwork.started");
    if (std::string(c.program) == "kobuwork") {
      EXPECT_NE(out.find("[3/5] calculation"), std::string::npos) << out;
    } else {
      // The step stopped at the death: the calculation was never started.
      EXPECT_EQ(out.find("[2/5]"), std::string::npos) << out;
      EXPECT_EQ(started.find("KOBUWORK.TXT"), std::string::npos) << started;
    }
    if (std::string(c.program) == "kobuplan") {
      EXPECT_EQ(started, "") << "no engine after a failed generation";
    }
    EXPECT_EQ(out.find("[5/5] viewer"), std::string::npos) << out;
  }
}

// The job on an installation without its master sets, and on a data folder with no byte
// free: the project cannot be made, and the last line names the file and the cause.
TEST_F(JobFaults, AProjectThatCannotBeMadeIsNamedWithTheFileAndTheCause) {
  ASSERT_NO_FATAL_FAILURE(install());
  fs::rename(inst + "/zmast", root.host() + "/zmast.away");
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_NE(last_line(out).find("物件を作成できません（Copy Error: C:\\KOBU\\zmast\\m1\\"), std::string::npos) << out;
  EXPECT_NE(last_line(out).find(" is missing）"), std::string::npos) << out;
  fs::rename(root.host() + "/zmast.away", inst + "/zmast");
  fs::remove_all(root.host() + "/c/KOBUDATA");
  const std::string data = root.host() + "/c/KOBUDATA";
  fs::create_directories(data);
  if (geteuid() != 0 ||
      kobu_test::spawn_job({"/bin/mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", data}, {}, root.host() + "/mount.txt") != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here";
  struct unmount {
    std::string at;
    ~unmount() { kobu_test::spawn_job({"/bin/umount", at}, {}, "/dev/null"); }
  } guard{data};
  kobu_test::spawn_job({"/bin/sh", "-c", "cat /dev/zero > " + data + "/fill"}, {}, "/dev/null");
  EXPECT_EQ(run_job(), 1) << out;
  EXPECT_NE(last_line(out).find("No space left on device"), std::string::npos) << out;
  EXPECT_NE(last_line(out).find("C:\\KOBUDATA\\"), std::string::npos) << out;
}

// Temporaries that killed programs left in the installation, the Windows and the project
// folder are swept when a program starts; one whose writer still runs stays.
TEST_F(JobFaults, TemporariesOfKilledProgramsAreSweptAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_EQ(run_job(), 0) << out;
  const std::string project = root.host() + "/c/KOBUDATA/zd001";
  const std::string left[] = {inst + "/.WOUT.LOG.kobutmp-999999999-Ab12Cd", inst + "/.WCOMP.LOG.kobutmp-Ab12Cd",
                              root.host() + "/c/WINDOWS/.KOBU_3.INI.kobutmp-999999999-x1y2z3",
                              project + "/.PRINT001.PDF.kobutmp-999999999-Qw3rTy", project + "/PRINT002.PDF.tmp"};
  const std::string live = project + "/.WKIBO.DAT.kobutmp-" + std::to_string(getppid()) + "-Zz9Yy8";
  for (const std::string& f : left) TempRoot::write_file(f, "torn");
  TempRoot::write_file(live, "being written");
  EXPECT_EQ(run("kobuview", TempRoot::read_file(inst + "/KOBUJOB_KOBUVIEW.TXT"), {"1"}), 0) << out;
  for (const std::string& f : left) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(live));
}

}  // namespace
