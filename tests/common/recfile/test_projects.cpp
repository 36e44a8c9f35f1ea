#include <algorithm>
#include <set>
#include <string>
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

// A new project folder is synced for the masters it holds and for its name; the files made
// holding only their headers are not (lost, each opens as the new file it was).
TEST_F(Install, ANewProjectSyncsItsMastersNotItsEmptyFiles) {
  for (const char* m : {"Cdk", "Cski", "Ftkyopi", "Gdxy", "Ghan", "Gr_prs", "Hoke", "Jis_k", "MCONC", "MHIWLL",
                        "MLGIR", "MLOAD", "MLWLL", "MSLBDL", "MTETSU", "Our_k", "Slist", "Sl_go", "Snows",
                        "WK_KANA", "WK_KDKEI", "WK_KGTAI", "WK_KYODO", "WK_MENSEN", "WK_SEINO", "WK_SUNPO",
                        "Wkhan", "Wlist", "Klist2x4", "lamina", "clt"})
    put(std::string("C:\\KOBU\\zmast\\m1\\") + m + ".DAT", m);
  wfc_hooks h{};
  h.lz_file_copy = copying_hook;
  wfc_set_hooks(h);
  g_copies.clear();
  plat_fault_clear();
  ASSERT_EQ(wfc_project_make(3, 1), 0);
  ASSERT_EQ(g_copies.size(), 2u + 31u);  // the pile masters are not in this installation
  // Each master, the stage folder with their names, the folder above with the project's.
  EXPECT_EQ(plat_fault_counters().calls[PLAT_CALL_SYNC], 31 + 2);
  EXPECT_EQ(plat_list_dir("C:\\DATA\\zd003").size(), 273u);
  // A file a crash left empty or holding zeros opens as the new file it was made.
  put("C:\\DATA\\zd003\\WKIBO.DAT", "");
  put("C:\\DATA\\zd003\\KW_WARN.DAT", std::string(40, '\0'));
  ASSERT_EQ(wfc_project_set(3), 0);
  EXPECT_EQ(wfc_rcnt(6), 0);
  EXPECT_EQ(wfc_rcnt(158), 0);
  EXPECT_EQ(wfc_closeall(), 0);
  EXPECT_EQ(file("C:\\DATA\\zd003\\CDK.DAT"), "Cdk");
}

TEST_F(Install, DeletingAProjectKeepsForeignFiles) {
  wfc_project_make(3, 1);
  put("C:\\DATA\\zd003\\CERR.DAT", "e");
  put("C:\\DATA\\zd003\\CHECK.TXT", "c");
  put("C:\\DATA\\zd003\\MINE.TXT", "m");
  wfc_project_del(3);
  EXPECT_EQ(plat_list_dir("C:\\DATA\\zd003"), std::vector<std::string>{"MINE.TXT"});
  plat_remove("C:\\DATA\\zd003\\MINE.TXT");
  wfc_project_make(3, 1);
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
