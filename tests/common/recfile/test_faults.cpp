// Store, projects, master sets, backup and restore under file-system faults: a fault at every
// write (and at failed opens, failed reads and a full disk) in turn, and SIGKILL at random
// moments. Each time the folder an operation changes must be as before or as after, never a
// mixture, and a fault must be reported.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/plat_file.h"
#include "platform/plat_sanitize.h"
#include "common/recfile/claims.h"
#include "tests/common/recfile/fixture.h"

namespace {

using Snapshot = std::map<std::string, std::string>;  // host name -> content

// Content of a folder; names of temporary files are kept unless skip_temps is set.
Snapshot snap(const std::string& win_dir, bool skip_temps = false) {
  Snapshot s;
  const std::string host = plat_host_path(win_dir);
  if (!plat_host_exists(host)) s["(no folder)"] = "";
  for (const std::string& n : plat_host_list(host)) {
    if (skip_temps && plat_file_is_temp(n)) continue;
    std::string c;
    plat_file_read_all_host(host + "/" + n, c);
    // The claim of copies names the copies' identities on the disk, which no two runs share:
    // its copies without them.
    if (n == kCopiesName) {
      std::string kept;
      for (size_t at = 0, end; (end = c.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = c.substr(at, end - at);
        if (const size_t tab = line.find('\t'); tab != std::string::npos) {
          size_t f = 0;
          for (int k = 0; k < 3; ++k) f = line.find(' ', f) + 1;
          line.erase(f, line.rfind(' ', tab) + 1 - f);
        }
        if (line.rfind("boot ", 0) != 0) kept += line + "\n";
      }
      c = kept;
    }
    s[n] = c;
  }
  return s;
}

bool no_stage_beside(const std::string& win_dir) {
  for (const std::string& n : plat_host_list(plat_host_path(plat_path_parent(win_dir))))
    if (n.find(".kobustage") != std::string::npos) return false;
  return true;
}

std::string records(int n, int count, char fill) {
  return std::string(static_cast<size_t>(wfc_cat_find(n)->recsize) * count, fill);
}

// A tree of second names (links) of the files below from: the operations replace files whole
// and never write into one in place, so the template stays as it was.
void clone_tree(const std::string& from, const std::string& to) {
  mkdir(to.c_str(), 0755);
  for (const std::string& n : plat_host_list(from)) {
    struct stat st;
    const std::string a = from + "/" + n, b = to + "/" + n;
    if (lstat(a.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      clone_tree(a, b);
    else
      link(a.c_str(), b.c_str());
  }
}

struct Op {
  const char* name;
  const char* target;                 // the folder it changes
  std::function<int()> run;           // 0 on success
};

const std::vector<Op>& ops() {
  static const std::vector<Op> list = {
      // The store's unit is the file: a whole-file save of WKIBO, 1.5 MB in 48 pieces
      // where it held three records.
      {"StoreSave", "C:\\DATA\\zd001",
       [] {
         if (wfc_project_set(1) != 0) return -1;
         const std::string a = records(6, 20000, 'A');
         int r = wfc_writ(6, 0, 20000, a.data()) < 0 ? -1 : 0;
         return wfc_closeall() != 0 ? -1 : r;
       }},
      {"ProjectMake", "C:\\DATA\\zd002", [] { return wfc_project_make(2, 1); }},
      {"ProjectCopy", "C:\\DATA\\zd003", [] { return wfc_project_copy(1, 3); }},
      {"MasterCopyToProject", "C:\\DATA\\zd001", [] { return wfc_master_copy(1, 1, 0); }},
      {"MasterCopyToSet", "C:\\KOBU\\zmast\\m1", [] { return wfc_master_copy(1, 1, 1); }},
      {"Backup", "C:\\BACK\\zd001",
       [] {
         plat_script_load_text("answer yes\nfile C:\\BACK\\KOBU.WBD\n");
         return wfc_backup(0, 1);
       }},
      {"Restore", "C:\\DATA\\zd004",
       [] {
         plat_script_load_text("file C:\\BACK\\zd001\\KOBU.WBD\n");
         return wfc_backup(1, 4);
       }},
      {"ProjectDelete", "C:\\DATA\\zd001", [] { return wfc_project_del(1); }},
  };
  return list;
}

// An installation with master set 1 holding every catalogued file, project 1 made from it
// (three records in WKIBO and SLIST), an older project 3 and 4 and an older backup of
// project 1; the plain copy and backup hooks bound. Made once in a template root (in memory
// where the machine has /dev/shm), and linked into a fresh root for every run.
class Faults : public Install, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    Install::SetUp();
    plat_file_set_sync(false);  // nothing here depends on what reaches the disk itself
    const std::string base = plat_host_exists("/dev/shm") ? "/dev/shm/kobu-faults-" : "/tmp/kobu-faults-";
    template_ = plat_host_mkdtemp(base);
    ASSERT_FALSE(template_.empty());
    use_root(template_);
    prepare();
  }
  void TearDown() override {
    plat_fault_clear();
    plat_file_set_sync(true);
    plat_host_remove_tree(template_);
    if (!dir_.empty()) plat_host_remove_tree(dir_);
    Install::TearDown();
  }
  void use_root(const std::string& dir) {
    plat_set_root(dir);
    plat_script_reset();
    wfc_set_hooks(wfc_hooks{});
    put("C:\\WINDOWS\\KOBU_3.INI", "C:\\KOBU\r\n");
    put("C:\\KOBU\\CRDIR.DAT", "C:\\DATA\\\r\n");
    plat_mkdir("C:\\DATA");
    ASSERT_EQ(wfc_ini_read(), 0);
    wfc_hooks h{};
    h.lz_file_copy = wfc_plain_copy;
    h.backup_restore = wfc_plain_backup_restore;
    wfc_set_hooks(h);
  }
  void prepare() {
    for (int n = 0; n < WFC_SLOTS; ++n) {
      const wfc_cat_entry* e = wfc_cat_find(n);
      if (!e || wfc_cat_in_use(n) != n) continue;
      put(std::string("C:\\KOBU\\zmast\\m1\\") + e->name + ".DAT",
          header(e->name, e->recsize, 1, 40, e->capacity) + std::string(e->recsize, 'm'));
    }
    put("C:\\KOBU\\zmast\\FTPMAS.DAT", "pile 1");
    put("C:\\KOBU\\zmast\\FTPMAS2.DAT", "pile 2");
    ASSERT_EQ(wfc_project_make(1, 1), 0);
    wfc_writ(6, 0, 3, records(6, 3, 'a').data());
    wfc_writ(51, 0, 3, records(51, 3, 'b').data());
    wfc_closeall();
    put("C:\\DATA\\zd003\\WKIBO.DAT", header("WKIBO", 76, 0));
    put("C:\\DATA\\zd004\\CCPM.DAT", header("CCPM", 296, 0));
    put("C:\\BACK\\zd001\\WKIBO.DAT", header("WKIBO", 76, 0));
    put("C:\\BACK\\zd001\\KOBU.WBD", "old\r\n");
  }
  // A fresh root in the prepared state, the counters cleared.
  void fresh() {
    wfc_closeall();
    if (!dir_.empty()) plat_host_remove_tree(dir_);
    dir_ = template_ + ".run";
    clone_tree(template_, dir_);
    use_root(dir_);
    wfc_project_set(1);
    plat_fault_clear();
  }
  void put(const std::string& win, const std::string& bytes) {
    kobu_test::TempRoot::write_file(plat_host_path(win), bytes);
  }
  std::string template_, dir_;
};

// What the next start of a program does with the folder an ended operation left: it
// finishes the operation or drops it.
void restart(const Op& op) {
  EXPECT_EQ(wfc_folder_settle(op.target), 0);
  EXPECT_TRUE(no_stage_beside(op.target));
}

std::string op_name(const ::testing::TestParamInfo<size_t>& info) { return ops()[info.param].name; }

// Every write in turn, and the other faults at 20 places, in optimised builds; the sanitizer
// and debug builds, several times slower, take every 4th write (and the first and last few,
// where the folder is set up and swapped in) and 10 places, and kill fewer times.
#if defined(NDEBUG) && !defined(PLAT_ASAN)
constexpr int64_t kWriteStride = 1, kPlaces = 20;
constexpr int kKillSeconds = 20, kKillRunsAtLeast = 20;
#else
constexpr int64_t kWriteStride = 4, kPlaces = 10;
constexpr int kKillSeconds = 30, kKillRunsAtLeast = 10;
#endif

int64_t next_write(int64_t at, int64_t writes) {
  if (at < 3 || at >= writes - 3) return at + 1;
  return std::min(at + kWriteStride, writes - 3);
}

}  // namespace

TEST_P(Faults, EachFaultInTurnLeavesTheFolderAsBeforeOrAfterAndIsReported) {
  const Op& op = ops()[GetParam()];
  fresh();
  const Snapshot before = snap(op.target);
  plat_fault_clear();
  ASSERT_EQ(op.run(), 0) << runlog();
  const plat_fault_counts clean = plat_fault_counters();
  const Snapshot after = snap(op.target);
  ASSERT_NE(before, after);
  // A short write at every write in turn; failed opens, failed reads and a full disk at
  // places spread over the operation.
  for (plat_fault_kind kind : {PLAT_FAULT_SHORT, PLAT_FAULT_OPEN, PLAT_FAULT_READ, PLAT_FAULT_NOSPACE}) {
    const int64_t span = kind == PLAT_FAULT_SHORT  ? clean.writes
                         : kind == PLAT_FAULT_OPEN ? clean.opens
                         : kind == PLAT_FAULT_READ ? clean.reads
                                                   : clean.bytes_written;
    const int64_t step = std::max<int64_t>(1, span / kPlaces);
    int64_t fired = 0;
    for (int64_t at = kind == PLAT_FAULT_NOSPACE ? 0 : 1;;
         at = kind == PLAT_FAULT_SHORT ? next_write(at, span) : at + step) {
      fresh();
      plat_fault f;
      f.kind = kind;
      f.at = at;
      plat_fault_set(f);
      const int rc = op.run();
      const bool struck = plat_fault_counters().fired;
      plat_fault_clear();
      wfc_closeall();
      if (!struck) break;
      ++fired;
      SCOPED_TRACE("fault kind " + std::to_string(kind) + " at " + std::to_string(at));
      EXPECT_NE(rc, 0) << runlog();
      EXPECT_TRUE(snap(op.target) == before);
      EXPECT_TRUE(no_stage_beside(op.target));
    }
    if (kind == PLAT_FAULT_SHORT && kWriteStride == 1) {
      EXPECT_EQ(fired, clean.writes);
    }
    if (span > 0) {
      EXPECT_GT(fired, 0);
    }
  }
}

// Run op in a child process and SIGKILL it wait_us after it started (never when wait_us is
// negative). The exit status.
int run_child(const Op& op, long wait_us) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The kill is timed from the start of the operation, not from the fork.
    close(ready[0]);
    char go = 1;
    if (write(ready[1], &go, 1) != 1) _exit(2);
    _exit(op.run() == 0 ? 0 : 1);
  }
  close(ready[1]);
  char go = 0;
  if (read(ready[0], &go, 1) != 1) go = 0;
  close(ready[0]);
  if (wait_us >= 0) {
    usleep(static_cast<useconds_t>(wait_us));
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_P(Faults, KilledAtRandomMomentsLeavesNoTornFolder) {
  const Op& op = ops()[GetParam()];
  fresh();
  const Snapshot before = snap(op.target, true);
  const auto t0 = std::chrono::steady_clock::now();
  const int clean = run_child(op, -1);
  const long took = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - t0).count());
  ASSERT_TRUE(WIFEXITED(clean) && WEXITSTATUS(clean) == 0);
  const Snapshot after = snap(op.target, true);
  ASSERT_NE(before, after);
  std::mt19937 rng(14 + static_cast<unsigned>(GetParam()));
  std::uniform_int_distribution<long> wait_us(0, took);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kKillSeconds);
  int runs = 0, ended_before = 0, ended_after = 0;
  for (; runs < 50 && std::chrono::steady_clock::now() < deadline; ++runs) {
    fresh();
    const int status = run_child(op, wait_us(rng));
    restart(op);
    const Snapshot now = snap(op.target, true);
    if (now == before) ++ended_before;
    if (now == after && !WIFEXITED(status)) ++ended_after;
    EXPECT_TRUE(now == before || now == after) << "torn after a kill, run " << runs;
  }
  EXPECT_GE(runs, kKillRunsAtLeast);
  RecordProperty("killed_as_before", ended_before);
  RecordProperty("killed_as_after", ended_after);
}

// Every other file-system call of the seam (rename, link, sync, mkdir, unlink, rmdir, the
// folder swap) failing in turn, at up to kPlaces places per kind: the folder is as before, or
// as after when the operation says it failed part-way after its one step (a delete whose
// files would not all go) or the failure came after it (a sync of the folder).
TEST_P(Faults, EachFileSystemCallFailingInTurnLeavesTheFolderWhole) {
  const Op& op = ops()[GetParam()];
  fresh();
  const Snapshot before = snap(op.target, true);
  plat_fault_clear();
  ASSERT_EQ(op.run(), 0) << runlog();
  const plat_fault_counts clean = plat_fault_counters();
  const Snapshot after = snap(op.target, true);
  int64_t fired = 0, reported = 0;
  for (int c = 0; c < PLAT_CALLS; ++c) {
    const int64_t span = clean.calls[c];
    const int64_t step = std::max<int64_t>(1, span / kPlaces);
    for (int64_t at = 1; at <= span; at += step) {
      fresh();
      plat_fault f;
      f.kind = PLAT_FAULT_CALL;
      f.call = static_cast<plat_fs_call>(c);
      f.at = at;
      plat_fault_set(f);
      const int rc = op.run();
      const bool struck = plat_fault_counters().fired;
      plat_fault_clear();
      wfc_closeall();
      if (!struck) continue;
      ++fired;
      reported += rc != 0;
      SCOPED_TRACE("call kind " + std::to_string(c) + " at " + std::to_string(at));
      const Snapshot now = snap(op.target, true);
      EXPECT_TRUE(now == before || now == after);
      if (rc == 0) {
        EXPECT_TRUE(now == after);
      }
      if (now == before) {
        EXPECT_TRUE(no_stage_beside(op.target));
      }
    }
  }
  // Every operation makes such calls, and some of their failures stop it.
  EXPECT_GT(fired, 0);
  EXPECT_GT(reported, 0);
}

// Run op in a child process that ends at the fault f. The exit status.
int run_ended(const Op& op, const plat_fault& f) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    plat_fault_set(f);
    _exit(op.run() == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The process ended inside the operation: at each of its writes in turn (half the bytes
// written), and at each of its other file-system calls (before the call). After the next
// start the folder is as before or as after, never a mixture.
TEST_P(Faults, EndedAtEachWriteAndCallLeavesTheFolderAsBeforeOrAfter) {
  const Op& op = ops()[GetParam()];
  fresh();
  const Snapshot before = snap(op.target, true);
  plat_fault_clear();
  ASSERT_EQ(op.run(), 0) << runlog();
  const plat_fault_counts clean = plat_fault_counters();
  const Snapshot after = snap(op.target, true);
  int ended = 0;
  auto cut = [&](const plat_fault& f, const std::string& where) {
    fresh();
    const int status = run_ended(op, f);
    const bool cut_off = WIFEXITED(status) && WEXITSTATUS(status) == f.exit_code;
    ended += cut_off;
    restart(op);
    const Snapshot now = snap(op.target, true);
    EXPECT_TRUE(now == before || now == after) << "torn when ended at " << where;
  };
  for (int64_t at = 1; at <= clean.writes; at = next_write(at, clean.writes)) {
    plat_fault f;
    f.kind = PLAT_FAULT_EXIT;
    f.at = at;
    cut(f, "write " + std::to_string(at));
  }
  for (int c = 0; c < PLAT_CALLS; ++c) {
    const int64_t step = std::max<int64_t>(1, clean.calls[c] / kPlaces);
    for (int64_t at = 1; at <= clean.calls[c]; at += step) {
      plat_fault f;
      f.kind = PLAT_FAULT_CALL_EXIT;
      f.call = static_cast<plat_fs_call>(c);
      f.at = at;
      cut(f, "call kind " + std::to_string(c) + " " + std::to_string(at));
    }
  }
  EXPECT_GT(ended, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, Faults, ::testing::Range<size_t>(0, 8), op_name);
