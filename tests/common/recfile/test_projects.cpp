#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/recfile/fixture.h"

namespace {
std::vector<std::string> g_copies;
std::string g_fail_on;
int copying_hook(const char* src, const char* dst) {
  g_copies.push_back(plat_path_leaf(src));
  if (!g_fail_on.empty() && plat_path_leaf(src) == g_fail_on) return 1;
  FILE* in = plat_fopen(src, "rb");
  if (!in) return 1;
  FILE* out = plat_fopen(dst, "wb");
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
  std::fclose(in);
  std::fclose(out);
  return 0;
}
std::string g_backup_src, g_backup_dst;
int g_backup_mode = -9;
int backup_hook(int mode, const wfc_slot_rec*, const char* src, const char* dst) {
  g_backup_mode = mode;
  g_backup_src = src;
  g_backup_dst = dst;
  return 0;
}
}  // namespace

TEST_F(Install, NewProjectWithEmptyHooksHasEveryCatalogFileAndNoMasters) {
  put("C:\\DATA\\zd004\\NOTE.TXT", "keep");
  ASSERT_EQ(wfc_project_make(4, 1), 0);
  EXPECT_EQ(wfc_env.project, 4);
  EXPECT_EQ(file("C:\\DATA\\zd004\\NOTE.TXT"), "keep");
  EXPECT_EQ(file("C:\\DATA\\zd004\\WKIBO.DAT"), header("WKIBO", 76, 0));
  EXPECT_EQ(file("C:\\DATA\\zd004\\KW_WARN.DAT"), header("KW_WARN", 660, 0));
  EXPECT_EQ(file("C:\\DATA\\zd004\\WLIST.DAT"), header("WLIST", 188, 0, 40, 400));
  EXPECT_EQ(plat_list_dir("C:\\DATA\\zd004").size(), 273u + 1);
  EXPECT_EQ(runlog().find("Copy Error"), std::string::npos);
  EXPECT_EQ(wfc_project_make(0, 1), -1);
  EXPECT_EQ(wfc_project_make(5, 6), -1);
}

TEST_F(Install, AFailedMasterCopyStopsTheMasters) {
  for (const char* m : {"Cdk", "Cski", "Ftkyopi", "Gdxy"}) put(std::string("C:\\KOBU\\zmast\\m1\\") + m + ".DAT", m);
  wfc_hooks h{};
  h.lz_file_copy = copying_hook;
  wfc_set_hooks(h);
  g_copies.clear();
  g_fail_on = "Ftkyopi.DAT";
  // The failure reaches the caller, and the project is not left half made.
  ASSERT_EQ(wfc_project_make(2, 1), -1);
  EXPECT_EQ(g_copies, (std::vector<std::string>{"FTPMAS.DAT", "FTPMAS2.DAT", "Cdk.DAT", "Cski.DAT",
                                                "Ftkyopi.DAT"}));
  // Named with the file, which is also the run's cause.
  const std::string line = "Copy Error: C:\\KOBU\\zmast\\m1\\Ftkyopi.DAT cannot be copied into the project";
  size_t first = runlog().find(line);
  ASSERT_NE(first, std::string::npos) << runlog();
  EXPECT_EQ(runlog().find("Copy Error", first + 1), std::string::npos);
  EXPECT_EQ(plat_cause().rfind(line, 0), 0u) << plat_cause();
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd002"));
  EXPECT_EQ(wfc_env.project, 2);
  g_fail_on.clear();
  ASSERT_EQ(wfc_project_make(2, 1), -1);  // the later masters are missing: still a failure
  EXPECT_EQ(plat_cause(), "Copy Error: C:\\KOBU\\zmast\\m1\\Ghan.DAT is missing") << plat_cause();
  put("C:\\DATA\\zd002\\NOTE.TXT", "n");
  EXPECT_EQ(wfc_project_make(2, 1), -1);
  EXPECT_EQ(plat_list_dir("C:\\DATA\\zd002"), std::vector<std::string>{"NOTE.TXT"});
  // With every master present, the master Cdk lands on the work file CDK (names match
  // without regard to case).
  for (const char* m : {"Ghan", "Gr_prs", "Hoke", "Jis_k", "MCONC", "MHIWLL", "MLGIR", "MLOAD", "MLWLL",
                        "MSLBDL", "MTETSU", "Our_k", "Slist", "Sl_go", "Snows", "WK_KANA", "WK_KDKEI",
                        "WK_KGTAI", "WK_KYODO", "WK_MENSEN", "WK_SEINO", "WK_SUNPO", "Wkhan", "Wlist",
                        "Klist2x4", "lamina", "clt"})
    put(std::string("C:\\KOBU\\zmast\\m1\\") + m + ".DAT", m);
  ASSERT_EQ(wfc_project_make(2, 1), 0);
  EXPECT_EQ(file("C:\\DATA\\zd002\\CDK.DAT"), "Cdk");
  // The folder spells them as the catalogue does, as the programs' own files would be.
  const std::vector<std::string> names = plat_list_dir("C:\\DATA\\zd002");
  for (const char* spelled : {"CDK.DAT", "WLIST.DAT"})
    EXPECT_NE(std::find(names.begin(), names.end(), spelled), names.end()) << spelled;
  for (const char* master : {"Cdk.DAT", "Wlist.DAT"})
    EXPECT_EQ(std::find(names.begin(), names.end(), master), names.end()) << master;
  EXPECT_EQ(file("C:\\DATA\\zd002\\NOTE.TXT"), "n");
  // Copying to the scratch slot takes the catalogued files only; a failed copy is reported
  // and leaves the target as it was.
  g_fail_on = "WKIBO.DAT";
  put("C:\\DATA\\zd002\\CERR.DAT", "e");
  EXPECT_EQ(wfc_project_copy(2, 999), -1);
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd999"));
  g_fail_on.clear();
  EXPECT_EQ(wfc_project_copy(2, 999), 0);
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd999\\CERR.DAT"));
  EXPECT_EQ(file("C:\\DATA\\zd999\\CDK.DAT"), "Cdk");
  EXPECT_TRUE(plat_exists("C:\\DATA\\zd999\\WKIBO.DAT"));
}

namespace {
const char* const kMasterNames[] = {"Cdk", "Cski", "Ftkyopi", "Gdxy", "Ghan", "Gr_prs", "Hoke", "Jis_k", "MCONC",
                                    "MHIWLL", "MLGIR", "MLOAD", "MLWLL", "MSLBDL", "MTETSU", "Our_k", "Slist",
                                    "Sl_go", "Snows", "WK_KANA", "WK_KDKEI", "WK_KGTAI", "WK_KYODO", "WK_MENSEN",
                                    "WK_SEINO", "WK_SUNPO", "Wkhan", "Wlist", "Klist2x4", "lamina", "clt"};

// A write after this one is seen as later by the file system's clock (a coarse tick).
void later() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// The claim of copies as if taken after the disk lost what the page cache held of leaf: its
// line stamped with the file's identity now.
void claim_as_now(const std::string& dir, const std::string& leaf) {
  const std::string path = dir + "\\COPIES.TXT";
  std::string text;
  ASSERT_TRUE(plat_file_read_all(path, text));
  const size_t at = text.find(" " + leaf + "\t");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t begin = text.rfind('\n', at) + 1;
  uint64_t ino = 0;
  int64_t ctime = 0;
  ASSERT_TRUE(plat_host_identity(plat_host_path(dir + "\\" + leaf), ino, ctime));
  // digest, source digest, size, then the identity.
  size_t f = begin;
  for (int k = 0; k < 3; ++k) f = text.find(' ', f) + 1;
  text.replace(f, at - f, std::to_string(ino) + " " + std::to_string(ctime));
  ASSERT_TRUE(plat_file_replace(path, text));
}
}  // namespace

// A new project folder claims the masters it copies (one claim, synced with the stage folder)
// and syncs its name; the files made holding only their headers are not synced (lost, each
// opens as the new file it was). After another boot a copy that did not reach the disk whole
// is copied again from its master; one saved since stands; one whose master has changed since
// is named at every open until it is copied again.
TEST_F(Install, ANewProjectClaimsTheMastersItCopiesAndCopiesAgainWhatABootLost) {
  for (const char* m : kMasterNames) put(std::string("C:\\KOBU\\zmast\\m1\\") + m + ".DAT", std::string(m) + " master");
  wfc_hooks h{};
  h.lz_file_copy = copying_hook;
  wfc_set_hooks(h);
  g_copies.clear();
  plat_fault_clear();
  ASSERT_EQ(wfc_project_make(3, 1), 0);
  ASSERT_EQ(g_copies.size(), 2u + 31u);  // the pile masters are not in this installation
  // The claim, the stage folder with every name, the folder above with the project's.
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_SYNC], 3);
  EXPECT_EQ(plat_list_dir("C:\\DATA\\zd003").size(), 273u + 1);
  // A file a crash left empty or holding zeros opens as the new file it was made.
  put("C:\\DATA\\zd003\\WKIBO.DAT", "");
  put("C:\\DATA\\zd003\\KW_WARN.DAT", std::string(40, '\0'));
  ASSERT_EQ(wfc_project_set(3), 0);
  EXPECT_EQ(wfc_rcnt(6), 0);
  EXPECT_EQ(wfc_rcnt(158), 0);
  EXPECT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(file("C:\\DATA\\zd003\\CDK.DAT"), "Cdk master");

  const std::string dir = "C:\\DATA\\zd003";
  const std::string claim = file(dir + "\\COPIES.TXT");
  // Records written where they stand, through the seam as the store writes them.
  auto write_in_place = [&](const std::string& leaf, const std::string& bytes) {
    plat_file* f = plat_file_open(dir + "\\" + leaf, PLAT_UPDATE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(plat_file_pwrite(f, bytes.data(), bytes.size(), 0), static_cast<int64_t>(bytes.size()));
    ASSERT_TRUE(plat_file_close(f));
  };
  struct loss {
    const char* what;
    std::function<void()> make;
    const char* boot;
    const char* cdk;     // CDK.DAT as the open leaves it
    const char* logged;  // in the run log, or nullptr for nothing about the copies
    bool claim_stays;
  };
  const std::vector<loss> cases = {
      {"every copy on the disk", [] {}, "boot-b", "Cdk master", nullptr, false},
      {"a copy left holding zeros", [&] {
         write_in_place("CDK.DAT", std::string(10, '\0'));
         claim_as_now(dir, "CDK.DAT");
       }, "boot-b", "Cdk master", "zd003\\CDK.DAT: not on the disk whole when the machine last stopped; copied again from C:\\KOBU\\zmast\\m1\\Cdk.DAT", false},
      {"a copy cut short", [&] {
         plat_file* f = plat_file_open(dir + "\\CDK.DAT", PLAT_UPDATE);
         ASSERT_TRUE(f && plat_file_truncate(f, 2) && plat_file_close(f));
         claim_as_now(dir, "CDK.DAT");
       }, "boot-b", "Cdk master", "copied again from C:\\KOBU\\zmast\\m1\\Cdk.DAT", false},
      {"a copy saved since, put in place whole", [&] {
         later();
         ASSERT_TRUE(plat_file_replace(dir + "\\CDK.DAT", "saved"));
       }, "boot-b", "saved", nullptr, false},
      {"a copy written since where it stands", [&] {
         later();
         write_in_place("CDK.DAT", "edits");
       }, "boot-b", "editsaster", nullptr, false},
      {"a copy lost whose master changed since", [&] {
         write_in_place("CDK.DAT", std::string(10, '\0'));
         claim_as_now(dir, "CDK.DAT");
         put("C:\\KOBU\\zmast\\m1\\Cdk.DAT", "Cdk master, changed");
       }, "boot-b", nullptr, "C:\\KOBU\\zmast\\m1\\Cdk.DAT has changed since: copy it into the project again", true},
      {"a copy lost in the boot that runs on", [&] {
         write_in_place("CDK.DAT", std::string(10, '\0'));
         claim_as_now(dir, "CDK.DAT");
       }, "", nullptr, nullptr, true},
  };
  for (const loss& c : cases) {
    SCOPED_TRACE(c.what);
    put("C:\\KOBU\\zmast\\m1\\Cdk.DAT", "Cdk master");
    ASSERT_EQ(plat_file_copy("C:\\KOBU\\zmast\\m1\\Cdk.DAT", dir + "\\CDK.DAT"), 0);
    put(dir + "\\COPIES.TXT", claim);
    claim_as_now(dir, "CDK.DAT");
    c.make();
    const std::string before = file(dir + "\\CDK.DAT");
    comp_log(nullptr);
    plat_boot_id_set(c.boot);
    ASSERT_EQ(wfc_project_set(3), 0);
    wfc_closeall();
    EXPECT_EQ(file(dir + "\\CDK.DAT"), c.cdk ? std::string(c.cdk) : before);
    EXPECT_EQ(file(dir + "\\SLIST.DAT"), "Slist master");
    const std::string log = runlog();
    if (c.logged)
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    else
      EXPECT_EQ(log.find("CDK.DAT"), std::string::npos) << log;
    EXPECT_EQ(plat_exists(dir + "\\COPIES.TXT"), c.claim_stays);
    plat_boot_id_set("");
  }
}

TEST_F(Install, DeletingAProjectKeepsForeignFiles) {
  wfc_project_make(3, 1);
  put("C:\\DATA\\zd003\\CERR.DAT", "e");
  put("C:\\DATA\\zd003\\CHECK.TXT", "c");
  put("C:\\DATA\\zd003\\MINE.TXT", "m");
  wfc_project_del(3);
  EXPECT_EQ(plat_list_dir("C:\\DATA\\zd003"), std::vector<std::string>{"MINE.TXT"});
  plat_remove("C:\\DATA\\zd003\\MINE.TXT");
  // The claims of results and of copies are the project's own files.
  wfc_project_make(3, 1);
  put("C:\\DATA\\zd003\\CLAIM.TXT", "kobu claim 1\n");
  put("C:\\DATA\\zd003\\COPIES.TXT", "kobu copies 1\n");
  wfc_project_del(3);
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd003"));
}

TEST_F(Install, BackupAndRestorePaths) {
  wfc_hooks h{};
  h.backup_restore = backup_hook;
  wfc_set_hooks(h);
  ASSERT_TRUE(plat_script_load_text(
      "answer yes\nfile A:\\KOBU.WBD\n"
      "file C:\\BACK\\zd012\\KOBU.WBD\n"
      "file C:\\zdata\\zd012\\KOBU.WBD\n"
      "file C:\\BACK\\KOBU.WBD\n"
      "answer no\n"
      "file cancel\n"));
  EXPECT_EQ(wfc_backup(0, 5), 0);
  EXPECT_EQ(g_backup_mode, 1);
  EXPECT_EQ(g_backup_src, "C:\\DATA\\zd005");
  EXPECT_EQ(g_backup_dst, "A:\\zd005");
  EXPECT_EQ(wfc_backup(1, 7), 0);
  EXPECT_EQ(g_backup_mode, 0);
  EXPECT_EQ(g_backup_src, "C:\\BACK\\zd012");
  EXPECT_EQ(g_backup_dst, "C:\\DATA\\zd007");
  EXPECT_EQ(wfc_backup(1, 7), 0);
  EXPECT_EQ(g_backup_src, "C:\\zdata");  // the first "zd" of the path wins
  g_backup_mode = -9;
  EXPECT_EQ(wfc_backup(1, 7), -1);  // no project folder in the path
  EXPECT_EQ(wfc_backup(0, 5), -1);  // No
  EXPECT_EQ(wfc_backup(1, 7), -1);  // cancel
  EXPECT_EQ(g_backup_mode, -9);
}
