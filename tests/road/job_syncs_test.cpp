// The main job's syncs, counted over every process (strace), with the syncs of the platform
// on: the programs of results claim their files instead of syncing each, so each makes a few
// syncs per write of its completion bits whatever the number of its files; the new project
// claims the masters it copies; and nothing syncs the whole file system. The claim the job leaves names every result file as it stands: after
// another boot of the machine the project opens with its bits as the job left them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/support/job_spawn.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"

namespace {

// The syncs of a trace of strace -f, by the program each process runs ("?" for a thread);
// syncfs calls apart.
struct sync_counts {
  std::map<std::string, int> by_program;
  int total = 0;
  int syncfs = 0;
};

sync_counts count_syncs(const std::string& trace) {
  sync_counts c;
  std::map<std::string, std::string> program;  // pid -> the leaf of what it runs
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string pid, call;
    l >> pid;
    std::getline(l >> std::ws, call);
    if (call.rfind("execve(\"", 0) == 0 && call.find(") = 0") != std::string::npos) {
      const std::string path = call.substr(8, call.find('"', 8) - 8);
      program[pid] = path.substr(path.rfind('/') + 1);
    } else if (call.rfind("fsync(", 0) == 0 || call.rfind("fdatasync(", 0) == 0 || call.rfind("syncfs(", 0) == 0) {
      ++c.total;
      if (call.rfind("syncfs(", 0) == 0) ++c.syncfs;
      const auto it = program.find(pid);
      ++c.by_program[it == program.end() ? "?" : it->second];
    }
  }
  return c;
}

TEST(JobSyncs, TheProgramsOfResultsClaimTheirFilesAndTheClaimHoldsAfterAnotherBoot) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  kobu_test::TempRoot root;
  ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  const std::string inst = root.host() + "/c/KOBU";
  const std::string trace = root.host() + "/syncs.txt";
  const std::string out = root.host() + "/job.txt";
  // The leak check of a sanitizer build stops the world through the same tracing, which a
  // traced process cannot: it is left out here (every other test of that build makes it).
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options = std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                                   "detect_leaks=0";
  const int rc = kobu_test::spawn_job({"env", "-u", "KOBU_NO_SYNC", "strace", "-f", "-qq", "-e",
                                       "trace=execve,fsync,fdatasync,syncfs", "-e", "signal=none", "-o", trace,
                                       inst + "/kobujob", inst + "/samples/sample3.txt"},
                                      {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=300", asan_options}, out);
  ASSERT_EQ(rc, 0) << kobu_test::TempRoot::read_file(out);
  sync_counts c = count_syncs(kobu_test::TempRoot::read_file(trace));
  std::string listed;
  for (const auto& [program, n] : c.by_program) listed += " " + program + " " + std::to_string(n);
  std::printf("syncs of the job: %d (%s)\n", c.total, listed.c_str() + 1);
  EXPECT_EQ(c.syncfs, 0) << listed;
  // The generation runs twice, writing its bits twice a run; the engine writes them once, after
  // its cleared bits: a claim (holding CCPM's bytes) and the folder for each, whatever the
  // number of files (the engine has some 145, the generation 26).
  EXPECT_LE(c.by_program["kobuplan"], 2 * 2 * 2) << listed;
  EXPECT_LE(c.by_program["kobuwork"], 2 * 2) << listed;

  // After another boot the claim is checked: every result file is as claimed, the bits stand.
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  const int32_t done = wfc_read_all<ccpm_rec>(WF_CCPM).at(0).done;
  ASSERT_TRUE(done & (CCPM_STAGE1 << 5)) << kobu_test::TempRoot::read_file(out);
  wfc_closeall();
  char dir[160];
  ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
  const std::string claim = std::string(dir) + "\\CLAIM.TXT";
  ASSERT_TRUE(plat_exists(claim));
  // The masters the new project copied are claimed, not synced: after another boot every copy
  // is found as claimed and the claim of copies goes.
  const std::string copies = std::string(dir) + "\\COPIES.TXT";
  ASSERT_TRUE(plat_exists(copies));
  plat_boot_id_set("another boot");
  EXPECT_EQ(wfc_project_set(1), 0);
  EXPECT_EQ(wfc_read_all<ccpm_rec>(WF_CCPM).at(0).done, done) << "a result file is not as claimed";
  EXPECT_FALSE(plat_exists(claim));
  EXPECT_FALSE(plat_exists(copies));
  wfc_closeall();
  plat_boot_id_set("");
}

}  // namespace
