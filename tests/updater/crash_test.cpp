// The installer killed part-way: between the temporary copy and its rename, or in the middle
// of writing the temporary copy. Every target is then its old file or its new one, whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_script.h"
#include "tests/support/temp_root.h"
#include "updater/patch.h"

namespace fs = std::filesystem;
using kobu_test::TempRoot;

namespace {

// Contents of n bytes that differ in every piece the copy moves (1 MiB).
std::string content(char seed, size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 251);
  return s;
}

struct Case {
  plat_fault_kind kind;
  int64_t at;
};

// Runs the installer in a child process that ends at the fault (none: to its end); its exit
// code.
int run_killed(const std::string& medium, const Case& c) {
  const pid_t pid = fork();
  if (pid == 0) {
    plat_set_fail_handler([](const std::string&) { _exit(3); });
    plat_script_reset();
    plat_script_load_text("dlg_press 12 1\nanswer ok\n");
    patch_dialogs_load();
    plat_fault f;
    f.kind = c.kind;
    f.at = c.at;
    f.call = PLAT_CALL_RENAME;
    f.exit_code = 86;
    plat_fault_set(f);
    patch_start(medium);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(PatchCrash, TargetsAreOldOrNewNeverCut) {
  const size_t size = 3 * (1 << 20) + 17;
  const char* names[] = {"KOBU", "kobuwork", "kobuview"};
  // Renames and writes: the mark of the upgrade first, then one rename per item and one write
  // per MiB of each copy (four a file).
  const Case cases[] = {{PLAT_FAULT_CALL_EXIT, 1}, {PLAT_FAULT_CALL_EXIT, 2}, {PLAT_FAULT_CALL_EXIT, 3},
                        {PLAT_FAULT_CALL_EXIT, 4}, {PLAT_FAULT_EXIT, 2},      {PLAT_FAULT_EXIT, 6},
                        {PLAT_FAULT_EXIT, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind == PLAT_FAULT_EXIT ? "write " : "rename ") + std::to_string(c.at));
    TempRoot root;
    const std::string medium = root.host() + "/medium", inst = root.host() + "/c/KOBU";
    TempRoot::write_file(root.host() + "/c/WINDOWS/KOBU_3.INI", "C:\\KOBU\r\n");
    std::string items;
    for (const char* n : names) {
      TempRoot::write_file(inst + "/" + n, content('a', size));
      TempRoot::write_file(medium + "/" + n, content('n', size));
      // The installed file older than the release's (the clock may not tick between writes).
      fs::last_write_time(inst + "/" + n, fs::last_write_time(medium + "/" + n) - std::chrono::hours(1));
      items += std::string(n) + ", 1 - 1 : " + n + ", 1 : " + n + ", N\r\n";
    }
    TempRoot::write_file(medium + "/kobupatch.INF",
                         "[App]\r\nVersion=3.10\r\n[Disks]\r\n1=d\r\n[SrcDirs]\r\n1=.\r\n[DstDirs]\r\n1=.\r\n"
                         "[Files]\r\n" + items + "[End]\r\n");
    EXPECT_EQ(run_killed(medium, c), 86);
    int fresh = 0;
    for (const char* n : names) {
      const std::string got = TempRoot::read_file(inst + "/" + n);
      const bool is_new = got == content('n', size);
      EXPECT_TRUE(is_new || got == content('a', size)) << n << ": " << got.size() << " bytes";
      fresh += is_new;
    }
    // The files renamed before the fault are new, the rest old, in the copy order.
    const int want = c.kind == PLAT_FAULT_CALL_EXIT ? static_cast<int>(c.at) - 2 : static_cast<int>(c.at - 2) / 4;
    EXPECT_EQ(fresh, std::max(want, 0));
    // The version is stamped last: a killed run leaves none, and the mark of its upgrade.
    EXPECT_FALSE(fs::exists(inst + "/VERSION.DAT"));
    EXPECT_EQ(fs::exists(inst + "/VERSION.NEW"), c.kind != PLAT_FAULT_CALL_EXIT || c.at > 1);
    // What the killed run left is only its own temporary file, which the programs sweep.
    for (const auto& e : fs::directory_iterator(inst)) {
      const std::string leaf = e.path().filename().string();
      if (leaf == "VERSION.NEW" || leaf == "zmast" || leaf == "Zmast") continue;
      bool known = false;
      for (const char* n : names) known |= leaf == n;
      EXPECT_TRUE(known || plat_file_temp_orphaned(leaf)) << leaf;
    }
    // A run after it installs what is left, sweeps the temporary file and stamps the version.
    EXPECT_EQ(run_killed(medium, {PLAT_FAULT_NONE, 0}), 0);
    EXPECT_EQ(TempRoot::read_file(inst + "/VERSION.DAT"), "3.10\r\n");
    EXPECT_FALSE(fs::exists(inst + "/VERSION.NEW"));
    for (const char* n : names) EXPECT_TRUE(TempRoot::read_file(inst + "/" + n) == content('n', size)) << n;
    for (const auto& e : fs::directory_iterator(inst))
      EXPECT_FALSE(plat_file_is_temp(e.path().filename().string())) << e.path();
  }
}

}  // namespace
