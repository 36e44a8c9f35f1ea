// Opening a project: creation from dialog 120, load and save byte for byte, and the refusal
// of damaged or inconsistent model files with the project left as it was.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "common/window/win_dialogs.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

namespace {

class Project : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    win_dialogs_load();
  }
  // Dialog 120 answered with the counts, then 決定.
  void answer_120(const char* a, const char* b, const char* p, const char* x, const char* y) {
    script(std::string("dlg_type 120 1000 \"NEW\"\ndlg_type 120 1086 \"") + a +
           "\"\ndlg_type 120 1087 \"" + b + "\"\ndlg_type 120 1088 \"" + p +
           "\"\ndlg_type 120 1089 \"" + x + "\"\ndlg_type 120 1090 \"" + y +
           "\"\ndlg_key 120 enter\n");
  }
};

TEST_F(Project, NewTwoStoreyModelWritesItsCountsIntoTheHeaderAndBaseRecords) {
  answer_120("2", "0", "0", "3", "2");
  ASSERT_EQ(project_load(), LOAD_OK);
  wfc_closeall();
  const std::string kibo = dat("WKIBO").substr(40);
  ASSERT_EQ(kibo.size(), 76u);
  EXPECT_EQ(kibo.substr(0, 4), std::string("NEW\0", 4));
  const int counts[] = {2, 0, 0, 3, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i16(kibo, 32 + 2 * i), counts[i]) << i;
  EXPECT_EQ(kibo[42], 1);
  for (const char* base : {"WEBASE", "WEBASE2"}) {
    const std::string b = dat(base).substr(40);
    EXPECT_EQ(b.substr(0, 3), "NEW") << base;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i16(b, 320 + 2 * i), counts[i]) << base << i;
  }
  // In memory: 4 x 3 lines, 3 levels, every inner edge with its defaults.
  EXPECT_EQ(g_model.rcnt.nx, 4);
  EXPECT_EQ(g_model.rcnt.ny, 3);
  EXPECT_EQ(g_model.rcnt.nz, 3);
  EXPECT_FLOAT_EQ(g_model.rcnt.version, 3.10f);
  for (int32_t i = 0; i < g_model.rcnt.wseg_count; ++i) {
    const wseg_rec& w = g_model.wseg[i];
    ASSERT_TRUE(w.slot[10] == 1 && w.slot[11] == 1 && w.slot[13] == 1 && w.slot[14] == 3) << i;
  }
  // The migration from version 0: KI_GH gets nz - 1 zero records, CLIST its default.
  EXPECT_EQ(dat("KI_GH").size(), 40u + 2 * 52);
  const std::string clist = dat("CLIST").substr(40);
  ASSERT_EQ(clist.size(), 88u);
  EXPECT_EQ(clist.substr(0, 12), std::string("C90     \0\0\0\0", 12));
  EXPECT_EQ(clist[12], 1);
  EXPECT_EQ(i16(clist, 20), 90);
  EXPECT_EQ(i16(clist, 22), 90);
  EXPECT_EQ(i16(clist, 24), 1);
  EXPECT_EQ(i16(clist, 26), 1);
}

TEST_F(Project, TheViewsHearOfALoadedAndAFreedModel) {
  static int loaded, freeing;
  loaded = freeing = 0;
  g_shell.model_loaded = [] { return ++loaded; };
  g_shell.model_freeing = [] { return ++freeing; };
  answer_120("1", "0", "0", "1", "1");
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(loaded, 1);
  model_save();
  model_free();
  EXPECT_EQ(freeing, 1);
  wfc_closeall();
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(loaded, 2);
}

TEST_F(Project, CancelledInitialDataAllocatesNothingAndWritesNoHeader) {
  script("dlg_press 120 1094\n");
  EXPECT_EQ(project_load(), LOAD_CANCELLED);
  EXPECT_EQ(g_model.idseg, nullptr);
  wfc_closeall();
  EXPECT_EQ(wfc_rcnt(WF_WKIBO), 0);
}

TEST_F(Project, SaveThenLoadIsByteExact) {
  ASSERT_EQ(project_create("ONE", 1, 0, 0, 1, 1), LOAD_OK);
  g_model.pseg[3].x = 910;
  g_model.at(2, 1, 0).flags = EDGE_WALL;
  g_model.rcnt.res_60[5] = 0x5a;  // preserved bytes ride along
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  const auto saved = folder();
  EXPECT_EQ(saved.at("IDSEG.DAT").size(), 40u + 50 * 36);
  EXPECT_EQ(saved.at("P_SEG.DAT").size(), 40u + 8 * 96);
  EXPECT_EQ(saved.at("W_SEG.DAT").size(), 40u + 8 * 148);
  EXPECT_EQ(saved.at("W_SEG2.DAT").size(), 40u + 8 * 88);
  EXPECT_EQ(saved.at("S_SEG.DAT").size(), 40u + 2 * 232);
  EXPECT_EQ(saved.at("A_SEG.DAT").size(), 40u + 6 * 28);
  EXPECT_FLOAT_EQ(f32(saved.at("RCNT.DAT"), 40 + 56), 3.10f);
  EXPECT_EQ(file("C:\\DATA\\WBUK.DAT").substr(0, 1), "1");

  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(g_model.pseg[3].x, 910);
  EXPECT_EQ(g_model.at(2, 1, 0).flags, EDGE_WALL);
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  EXPECT_EQ(folder(), saved);
}

// A save writes only the model files whose bytes change: the others stay the very files they
// were (same inode), the changed one is replaced, and the folder reads back as saved.
TEST_F(Project, ASaveRewritesOnlyTheModelFilesThatChange) {
  ASSERT_EQ(project_create("ONE", 1, 0, 0, 1, 1), LOAD_OK);
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  const char* const kFiles[] = {"IDSEG", "P_SEG", "W_SEG", "W_SEG2", "S_SEG", "A_SEG", "RCNT", "CCPM"};
  auto inodes = [&] {
    std::map<std::string, ino_t> out;
    for (const char* f : kFiles) {
      struct stat st {};
      EXPECT_EQ(stat(plat_host_path(std::string("C:\\DATA\\zd001\\") + f + ".DAT").c_str(), &st), 0) << f;
      out[f] = st.st_ino;
    }
    return out;
  };
  const auto before = inodes();
  ASSERT_EQ(project_load(), LOAD_OK);
  g_model.pseg[3].x = 910;
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  const auto after = inodes();
  for (const char* f : kFiles)
    EXPECT_EQ(after.at(f) != before.at(f), std::string(f) == "P_SEG") << f;
  const auto saved = folder();
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(g_model.pseg[3].x, 910);
  ASSERT_EQ(model_save(), 0);  // nothing changed: no file replaced
  model_free();
  wfc_closeall();
  EXPECT_EQ(inodes(), after);
  EXPECT_EQ(folder(), saved);
}

// A save ended at each of its writes and file-system calls in turn (the process ends there)
// leaves, once the next start has looked at it, the old model or the new one, never a
// mixture of their files.
TEST_F(Project, ASaveEndedAnywhereLeavesTheOldModelOrTheNew) {
  ASSERT_EQ(project_create("ONE", 1, 0, 0, 1, 1), LOAD_OK);
  ASSERT_EQ(model_save(), 0);
  wfc_closeall();
  const auto old_files = folder();
  g_model.pseg[3].x = 910;
  g_model.at(2, 1, 0).flags = EDGE_WALL;
  g_model.ccpm.kind_changed[5] = 1;
  plat_file_set_sync(false);
  plat_fault_clear();
  ASSERT_EQ(model_save(), 0);
  wfc_closeall();
  const plat_fault_counts clean = plat_fault_counters();
  const auto new_files = folder();
  ASSERT_NE(old_files, new_files);
  auto put_back = [&] {
    for (const auto& [n, c] : old_files) put("C:\\DATA\\zd001\\" + n, c);
  };
  auto cut = [&](const plat_fault& f) {
    put_back();
    pid_t pid = fork();
    if (pid == 0) {
      plat_fault_set(f);
      model_save();
      wfc_closeall();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    wfc_project_set(1);  // as the next start does: an unfinished save is finished or dropped
    const auto now = folder();
    return std::make_pair(WIFEXITED(status) && WEXITSTATUS(status) == 86, now == old_files || now == new_files);
  };
  int ended = 0;
  for (int64_t at = 1; at <= clean.writes; ++at) {
    plat_fault f;
    f.kind = PLAT_FAULT_EXIT;
    f.at = at;
    const auto [struck, whole] = cut(f);
    ended += struck;
    EXPECT_TRUE(whole) << "ended at write " << at;
  }
  for (int c = 0; c < PLAT_CALLS; ++c)
    for (int64_t at = 1; at <= clean.calls[c]; ++at) {
      plat_fault f;
      f.kind = PLAT_FAULT_CALL_EXIT;
      f.call = static_cast<plat_fs_call>(c);
      f.at = at;
      const auto [struck, whole] = cut(f);
      ended += struck;
      EXPECT_TRUE(whole) << "ended at call kind " << c << " " << at;
    }
  plat_file_set_sync(true);
  EXPECT_GE(ended, clean.writes);
}

// A model file the system will not open (a read-only project) is refused with that cause,
// not as a damaged header.
TEST_F(Project, AModelFileThatCannotBeOpenedIsRefusedWithTheCause) {
  ASSERT_EQ(project_create("ONE", 1, 0, 0, 1, 1), LOAD_OK);
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  plat_fault f;
  f.kind = PLAT_FAULT_OPEN;
  f.at = 1;
  plat_fault_set(f);
  model_state m{};
  wkibo_rec k{};
  EXPECT_EQ(model_load(m, k, nullptr), "WKIBO: the file cannot be opened: Permission denied");
  plat_fault_clear();
  model_release(m);
}

TEST_F(Project, SavingCutsAFileThatHeldMoreRecordsThanItsArray) {
  ASSERT_EQ(project_create("ONE", 1, 0, 0, 1, 1), LOAD_OK);
  const pseg_rec extra{};
  ASSERT_GE(wfc_writ(WF_PSEG, 8, 1, &extra), 0);  // a ninth record the model does not have
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  EXPECT_EQ(i32(dat("P_SEG"), 24), 8);
  ASSERT_EQ(project_load(), LOAD_OK);
}

TEST_F(Project, AnOlderVersionIsMigratedAndStampedOnLoad) {
  ASSERT_EQ(project_create("OLD", 1, 0, 0, 1, 1), LOAD_OK);
  g_model.rcnt.version = 1.30f;  // the 1.34 and 1.35 steps are due
  ASSERT_EQ(model_save(), 0);
  model_free();
  wkhan2_rec han{};
  ASSERT_GE(wfc_writ(WF_WKHAN2, 0, 1, &han), 0);
  wfc_closeall();
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_FLOAT_EQ(g_model.rcnt.version, 3.10f);
  wfc_closeall();
  EXPECT_EQ(i16(dat("WKHAN2"), 40 + 76), 150);
}

// Damage to the files of a saved two-storey project; each is refused with the folder unchanged.
TEST_F(Project, DamagedOrInconsistentModelFilesAreRefusedAndNothingIsWritten) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {910, 910, 910};
  b.yspans = {910, 910};
  b.wall(kobu_test::x_edge(0, 0, 0));
  ASSERT_EQ(kobu_test::make_project(b, 1), "");
  // Version 0, so that a load that went on would run every migration step and write.
  std::string rcnt = dat("RCNT");
  std::memset(rcnt.data() + 40 + 56, 0, 4);
  put("C:\\DATA\\zd001\\RCNT.DAT", rcnt);
  const auto good = folder();
  auto set16 = [](std::string& s, size_t at, int16_t v) { std::memcpy(s.data() + at, &v, 2); };
  auto set32 = [](std::string& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, 4); };
  struct {
    const char* what;
    const char* file;
    std::function<void(std::string&)> spoil;
    const char* reason;
  } cases[] = {
      {"WKIBO X spans differ from RCNT", "WKIBO", [&](std::string& s) { set16(s, 40 + 38, 4); }, "RCNT: lines"},
      {"WKIBO 101 Y spans", "WKIBO", [&](std::string& s) { set16(s, 40 + 40, 101); }, "WKIBO: counts"},
      {"WKIBO 21 storeys", "WKIBO", [&](std::string& s) { set16(s, 40 + 32, 21); }, "WKIBO: counts"},
      {"RCNT P_SEG count above the file", "RCNT", [&](std::string& s) { set32(s, 40 + 28, 37); }, "P_SEG: 36 records"},
      {"RCNT IDSEG count", "RCNT", [&](std::string& s) { set32(s, 40 + 24, 100); }, "RCNT: lattice"},
      {"RCNT without its record", "RCNT", [&](std::string& s) { s.resize(40); set32(s, 24, 0); }, "RCNT: the count"},
      {"IDSEG index past P_SEG", "IDSEG", [&](std::string& s) { set32(s, 40 + 36 * (9 * 1 + 1) + 4, 36); }, "IDSEG: cell (1, 1, 0) index 36"},
      {"IDSEG cut short", "IDSEG", [&](std::string& s) { s.resize(s.size() - 36); }, "IDSEG: the file"},
      {"P_SEG header names a record size of 90", "P_SEG", [&](std::string& s) { set32(s, 20, 90); }, "P_SEG: the file"},
      {"W_SEG2 with fewer records", "W_SEG2", [&](std::string& s) { set32(s, 24, 3); s.resize(40 + 3 * 88); }, "W_SEG2: 3 records"},
      {"WKIBO header damaged", "WKIBO", [&](std::string& s) { set32(s, 28, 0); }, "WKIBO: the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [leaf, bytes] : good) put("C:\\DATA\\zd001\\" + leaf, bytes);
    std::string bytes = good.at(std::string(c.file) + ".DAT");
    c.spoil(bytes);
    put(std::string("C:\\DATA\\zd001\\") + c.file + ".DAT", bytes);
    const auto before = folder();
    for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
    plat_script_reset();
    script("answer ok\n");
    EXPECT_EQ(project_load(), LOAD_REFUSED);
    EXPECT_EQ(g_model.idseg, nullptr);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(c.reason), std::string::npos) << shown[0];
    model_save();  // nothing held: writes nothing
    wfc_closeall();
    EXPECT_EQ(folder(), before);
  }
}

TEST_F(Project, AHeaderWithoutAnyLatticeFileGetsANewModelOfItsCounts) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {910, 910, 910};
  b.yspans = {910, 910};
  ASSERT_EQ(kobu_test::make_project(b, 1), "");
  // The lattice files go: most removed, one left as an empty work file.
  const std::string dir = root.host("C:\\DATA\\zd001");
  for (const char* f : {"RCNT", "IDSEG", "P_SEG", "W_SEG", "W_SEG2", "S_SEG"})
    ASSERT_TRUE(std::filesystem::remove(dir + "/" + f + ".DAT")) << f;
  put("C:\\DATA\\zd001\\A_SEG.DAT", header("A_SEG", 28, 0));
  // The header and the base records stay as they were (a byte no layout names included).
  std::string kibo = dat("WKIBO");
  kibo[40 + 50] = 7;
  put("C:\\DATA\\zd001\\WKIBO.DAT", kibo);
  std::string base2 = dat("WEBASE2");
  base2[40 + 1000] = 9;
  put("C:\\DATA\\zd001\\WEBASE2.DAT", base2);
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(g_model.rcnt.nx, 4);
  EXPECT_EQ(g_model.rcnt.ny, 3);
  EXPECT_EQ(g_model.rcnt.nz, 3);
  EXPECT_EQ(g_model.rcnt.idseg_count, 9 * 7 * 3);
  ASSERT_NE(g_model.idseg, nullptr);
  EXPECT_EQ(g_model.idseg[g_model.grid().cell(1, 1, 0)].kind, CELL_NODE);
  ASSERT_EQ(model_save(), 0);
  model_free();
  wfc_closeall();
  EXPECT_EQ(dat("WKIBO"), kibo);
  EXPECT_EQ(dat("WEBASE2"), base2);
  // Saved, it loads as any model.
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  EXPECT_EQ(project_load(), LOAD_OK);
}

TEST_F(Project, AHeaderOfNoBuildingAsksForTheCountsWithItsNameProposed) {
  // A master set's working copy: a header with zero counts and no model files.
  wkibo_rec k{};
  std::memcpy(k.name, "M1SET", 5);
  k.si_units = 1;
  ASSERT_GE(wfc_writ(WF_WKIBO, 0, 1, &k), 0);
  wfc_closeall();
  script("dlg_type 120 1086 \"1\"\ndlg_type 120 1089 \"2\"\ndlg_type 120 1090 \"1\"\n"
         "dlg_key 120 enter\n");
  ASSERT_EQ(project_load(), LOAD_OK);
  wfc_closeall();
  const std::string kibo = dat("WKIBO").substr(40);
  EXPECT_EQ(kibo.substr(0, 6), std::string("M1SET\0", 6));
  EXPECT_EQ(i16(kibo, 32), 1);
  EXPECT_EQ(i16(kibo, 38), 2);
  EXPECT_EQ(g_model.rcnt.nx, 3);
}

TEST_F(Project, LatticeFilesOnlyPartlyThereAreStillRefused) {
  kobu_test::building b;
  b.above = 2;
  ASSERT_EQ(kobu_test::make_project(b, 1), "");
  ASSERT_TRUE(std::filesystem::remove(root.host("C:\\DATA\\zd001") + "/RCNT.DAT"));
  const auto before = folder();
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  script("answer ok\n");
  EXPECT_EQ(project_load(), LOAD_REFUSED);
  EXPECT_EQ(g_model.idseg, nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("RCNT"), std::string::npos);
  wfc_closeall();
  auto after = folder();
  after.erase("RCNT.DAT");  // the refusal's check opened it: an empty work file
  EXPECT_EQ(after, before);
}

}  // namespace
