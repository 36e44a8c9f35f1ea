// Migration of older projects: the version steps by their thresholds, the opening list,
// the warnings record and the older wall-list form.
#include "tests/input/shell/shell_fixture.h"

namespace {

class Migrate : public Shell {
 protected:
  // One record of every file a version step touches, with marker values the steps change.
  void older_project() {
    g_model.rcnt.nz = 3;
    cdk_rec cdk{};
    cdk.short_formula = 5;
    wfc_writ(WF_CDK, 0, 1, &cdk);
    mlgir_rec g{};
    for (int i = 0; i < 6; ++i) g.old_counts[i] = static_cast<int16_t>(i + 2);
    wfc_writ(WF_MLGIR, 0, 1, &g);
    ghan_rec gh{};
    gh.bond_check = gh.crack_test = 7;
    wfc_writ(WF_GHAN, 0, 1, &gh);
    wklist_rec wk{};
    wfc_writ(WF_WKLIST, 0, 1, &wk);
    wfc_writ(WF_WKLIST, 1, 1, &wk);
    wlist_rec wl = wlist_default_wall();
    wl.end_columns = 1;
    wl.kind2_thick = 89;
    wfc_writ(WF_WLIST, 0, 1, &wl);
    wkhan2_rec han{};
    han.head.strip_width = 0.5f;
    wfc_writ(WF_WKHAN2, 0, 1, &han);
    ftkyopi_rec kyo{};
    kyo.depth = 0.4f;
    wfc_writ(WF_FTKYOPI, 0, 1, &kyo);
    webase2_rec base{};
    base.head.found_kind = 9;
    wfc_writ(WF_WEBASE2, 0, 1, &base);
    siyo_like();
    wfc_closeall();
  }
  void siyo_like() {
    std::string siyo(768, '\x01');
    wfc_writ(WF_SIYO, 0, 1, siyo.data());
  }
  std::string rec(const char* name, int r, size_t size) {
    return dat(name).substr(40 + static_cast<size_t>(r) * size, size);
  }
};

TEST_F(Migrate, AProjectOfVersion109RunsThe109StepAndEveryLaterOne) {
  older_project();
  data_migrate(1.09f);  // stored as a float: the + 0.001 takes it in
  wfc_closeall();
  EXPECT_EQ(dat("KI_GH").size(), 0u);             // the 1.01 step did not run
  EXPECT_EQ(rec("CDK", 0, 80)[13], 0);            // 1.09
  const std::string g = rec("MLGIR", 0, 72);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(i16(g, 36 + 4 * i), i + 2) << i;
  EXPECT_EQ(rec("GHAN", 0, 56).substr(30, 2), std::string("\0\0", 2));
  for (int r = 0; r < 2; ++r) {                   // 1.10, every record
    EXPECT_EQ(f32(rec("WKLIST", r, 76), 40), 1.0f);
    EXPECT_EQ(f32(rec("WKLIST", r, 76), 44), 1.0f);
  }
  EXPECT_EQ(rec("SIYO", 0, 768)[16], 0);          // 1.22
  EXPECT_EQ(rec("SIYO", 0, 768)[15], 1);
  const std::string base = rec("WEBASE2", 0, 1372);
  EXPECT_EQ(base[340], 0);                        // 0.5 > 0.0001
  EXPECT_EQ(i32(base, 348), 400);                 // 0.4 m x 1000, rounded
  const std::string wl = rec("WLIST", 0, 188);
  EXPECT_EQ(i16(wl, 124), 3);                     // copy of 98
  EXPECT_EQ(wl[119], 0);                          // 1.28
  EXPECT_EQ(i16(wl, 128), 1);
  EXPECT_EQ(rec("CLIST", 0, 88).substr(0, 8), "C90     ");
  EXPECT_EQ(i16(rec("WKHAN2", 0, 184), 76), 150); // 1.34
  EXPECT_EQ(i16(wl, 130), 0);                     // 1.35
}

// A new project runs every step on masters already in the current form: the beam bar
// counts at 36.. stay, the second rows too, with nothing in the older fields to move.
TEST_F(Migrate, ANewProjectKeepsTheBarCountsOfItsBeamMasters) {
  mlgir_rec cur{};
  cur.bar_size = 19;
  for (int i = 0; i < 12; ++i) cur.counts[i] = static_cast<int16_t>(i % 4 == 1 ? 1 : 3);
  mlgir_rec old{};
  for (int i = 0; i < 6; ++i) old.old_counts[i] = 2;
  const mlgir_rec both[2] = {cur, old};
  wfc_writ(WF_MLGIR, 0, 2, both);
  wfc_closeall();
  data_migrate(0);
  wfc_closeall();
  const std::string g = rec("MLGIR", 0, 72);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(i16(g, 36 + 2 * i), i % 4 == 1 ? 1 : 3) << i;
  const std::string o = rec("MLGIR", 1, 72);  // an older record beside it is still moved
  for (int i = 0; i < 6; ++i) EXPECT_EQ(i16(o, 36 + 4 * i), 2) << i;
}

TEST_F(Migrate, AProjectOfVersion110StartsWithThe110Step) {
  older_project();
  data_migrate(1.10f);
  wfc_closeall();
  EXPECT_EQ(rec("CDK", 0, 80)[13], 5);
  EXPECT_EQ(rec("GHAN", 0, 56)[30], 7);
  EXPECT_EQ(f32(rec("WKLIST", 1, 76), 44), 1.0f);
  // Running it again gives the same files.
  const auto once = folder();
  data_migrate(1.10f);
  wfc_closeall();
  EXPECT_EQ(folder(), once);
}

TEST_F(Migrate, TheCurrentVersionRunsNoStep) {
  older_project();
  const auto before = folder();
  data_migrate(3.10f);
  wfc_closeall();
  EXPECT_EQ(folder(), before);
}

TEST_F(Migrate, TheOlderWallListFormBecomesThe188ByteForm) {
  std::string old(120, '\0');
  old[0] = 'W';
  const int16_t size = 4, grade = 3;
  std::memcpy(old.data() + 96, &size, 2);
  std::memcpy(old.data() + 98, &grade, 2);
  old[119] = 'z';
  put("C:\\DATA\\zd001\\WLIST.DAT", header("WLIST", 120, 2, 40, 1) + old + old);
  data_migrate(3.10f);
  wfc_closeall();
  const std::string w = dat("WLIST");
  ASSERT_EQ(w.size(), 40u + 2 * 188);
  EXPECT_EQ(i32(w, 20), 188);
  for (int r = 0; r < 2; ++r) {
    const std::string one = w.substr(40 + 188 * static_cast<size_t>(r), 188);
    EXPECT_EQ(one.substr(0, 120), old);
    EXPECT_EQ(i16(one, 120), 4);
    EXPECT_EQ(i16(one, 122), 3);
    EXPECT_EQ(one.substr(124), std::string(64, '\0'));
  }
}

TEST_F(Migrate, OldOpeningListIsCopiedOnlyIntoAnEmptyNewList) {
  klist_old_rec k{};
  std::memcpy(k.name, "KADO", 4);
  k.count = 2;
  k.value_12 = 300;
  for (int j = 0; j < 5; ++j)
    for (int v = 0; v < 5; ++v) k.opening[j].value[v] = static_cast<int16_t>(100 * j + v + 1);
  wfc_writ(WF_KLIST, 0, 1, &k);
  EXPECT_EQ(klist_migrate(), 0);
  wfc_closeall();
  const std::string n = dat("KLIST2X4").substr(40);
  ASSERT_EQ(n.size(), 256u);
  EXPECT_EQ(n.substr(0, 5), std::string("KADO\0", 5));
  EXPECT_EQ(i16(n, 10), 2);
  EXPECT_EQ(i16(n, 12), 300);
  for (int j = 0; j < 5; ++j)
    for (int v = 0; v < 5; ++v) EXPECT_EQ(i16(n, 16 + 44 * j + 2 * v), 100 * j + v + 1);
  EXPECT_EQ(n[14], 0);
  // KLIST2X4 now has records: a second run keeps it.
  k.count = 4;
  wfc_writ(WF_KLIST, 0, 1, &k);
  EXPECT_EQ(klist_migrate(), 1);
  wfc_closeall();
  EXPECT_EQ(i16(dat("KLIST2X4"), 40 + 10), 2);
}

TEST_F(Migrate, OnlyTheOldOneRecordWarningFileIsConverted) {
  // Missing: nothing is created.
  EXPECT_EQ(kw_warn_migrate(1), 0);
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd001\\KW_WARN.DAT"));
  // The old form: header and one 336-byte record.
  std::string old(336, '\0');
  for (int j = 0; j < 60; ++j) {
    old[static_cast<size_t>(j)] = static_cast<char>(j % 3);
    const float v = 0.5f * j;
    std::memcpy(old.data() + 64 + 4 * j, &v, 4);
  }
  for (int i = 0; i < 16; ++i) old[312 + static_cast<size_t>(i)] = static_cast<char>('a' + i);
  put("C:\\DATA\\zd001\\KW_WARN.DAT", header("KW_WARN", 336, 1) + old);
  EXPECT_EQ(kw_warn_migrate(1), 0);
  wfc_closeall();
  const std::string w = dat("KW_WARN");
  ASSERT_EQ(w.size(), 40u + 660);
  EXPECT_EQ(i32(w, 20), 660);
  const std::string r = w.substr(40);
  for (int j = 0; j < 60; ++j) {
    EXPECT_EQ(r[static_cast<size_t>(j)], j % 3);
    EXPECT_EQ(f32(r, 124 + 4 * static_cast<size_t>(j)), 0.5f * j);
  }
  EXPECT_EQ(r.substr(60, 64), std::string(64, '\0'));
  EXPECT_EQ(r.substr(644), "abcdefghijklmnop");
  EXPECT_EQ(r.substr(364, 280), std::string(280, '\0'));
  // Other lengths are left alone: the new form, and 376 bytes whose header is not the old form.
  const std::string cases[] = {header("KW_WARN", 660, 1) + std::string(660, 'v'),
                               header("KW_WARN", 660, 0) + std::string(336, 'q'),
                               header("KW_WARN", 336, 1) + std::string(400, 'q')};
  for (const std::string& bytes : cases) {
    put("C:\\DATA\\zd001\\KW_WARN.DAT", bytes);
    for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
    EXPECT_EQ(kw_warn_migrate(1), 0);
    wfc_closeall();
    EXPECT_EQ(dat("KW_WARN"), bytes);
  }
}

}  // namespace
