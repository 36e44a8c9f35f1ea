// kisomain: the pile masters loaded through the big-endian layer and kept in SI units, damaged
// master files refused before anything is written, steps that are not built, the footing
// records of a small model and the result keys taken from the footing each result names.
#include <cmath>
#include <limits>

#include "common/afile/pmas.h"
#include "common/recfile/memtrace.h"
#include "engine/foundation/pile_vert.h"
#include "tests/engine/foundation/found_test.h"

namespace {

constexpr const char* kMaster2 = "C:\\DATA\\zd001\\FTPMAS2.DAT";

void put_be32(std::string& s, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  s[at] = static_cast<char>(u >> 24), s[at + 1] = static_cast<char>(u >> 16);
  s[at + 2] = static_cast<char>(u >> 8), s[at + 3] = static_cast<char>(u);
}

// Guideline 1, kind group 3 (kind number 3), item 0: prestress 100 kgf/cm2, diameter 400 mm,
// long-term capacity 50 t, section area 123 cm2; in file order behind a header of count 6.
std::vector<pmas_rec> master_image() {
  std::vector<pmas_rec> img(PMAS_RECORDS);
  std::memset(img.data(), 0, img.size() * sizeof(pmas_rec));
  img[0].gl_no = 1;
  img[0].groups[2].kind_no = 3;
  pmas_item& it = img[0].groups[2].items[0];
  it.f[PMAS_PRESTRESS] = 100.0f;
  it.size(0, PMAS_DIA) = 400.0f;
  it.size(0, PMAS_RA_LONG) = 50.0f;
  it.size(0, PMAS_AE) = 123.0f;
  return img;
}

std::string master_file(std::vector<pmas_rec> img) {
  pmas_swap(img.data(), PMAS_RECORDS);
  std::string s(AF_HEADER_SIZE, '\0');
  put_be32(s, 0, PMAS_RECORDS);
  s.append(reinterpret_cast<const char*>(img.data()), img.size() * sizeof(pmas_rec));
  return s;
}

// What the bound pile steps saw, for the checks after the run.
struct seen_t {
  float prestress = 0, capacity = 0;
  uint8_t kind_code = 0;
  float footing_nl = 0;
  int calls = 0;
} g_seen;

int vertical_step() {
  zcmft_rec& z = zcmft();
  ++g_seen.calls;
  if (const pmas_rec* m = z.pmas2.at(0)) {
    g_seen.prestress = m->groups[2].items[0].f[PMAS_PRESTRESS];
    g_seen.capacity = m->groups[2].items[0].size(0, PMAS_RA_LONG);
  }
  if (const ftpil_rec* p = z.plst.at(0)) g_seen.kind_code = p->kind_code[0];
  if (const ftoutp_rec* o = z.outp.at(0)) g_seen.footing_nl = o->NL;
  // Results in the reverse order of the footings: result 0 belongs to the last footing.
  const int32_t n = z.outp.count;
  std::vector<s_kihon_rec> sk(static_cast<size_t>(n));
  std::vector<k_psan_rec> ps(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    z.outp.data[i].shon = static_cast<int16_t>(n - i);
    z.outp.data[i].psan = static_cast<int16_t>(n - i);
  }
  Building::put(WF_S_KIHON, sk);
  Building::put(WF_K_PSAN, ps);
  return 0;
}
int no_step() { return 0; }

void bind_steps() {
  found_step_bind(FS_PILE_VERTICAL, vertical_step);
  for (int s = FS_PILE_HORIZONTAL; s < FOUND_STEPS; ++s)
    found_step_bind(static_cast<found_step>(s), no_step);
}

class Kisomain : public FoundTest {
 protected:
  Building b;
  void SetUp() override {
    FoundTest::SetUp();
    g_seen = seen_t{};
    b.sx = 1, b.sy = 1, b.nz = 2;
    b.lay();
  }
  // Members with foundation list entries: entry 1 on the X edge (2,1), entry 2 on the Y edge
  // (1,2), the direct foundation entry 3 on the X edge (2,3).
  void footings() {
    auto member = [&](int x, int y, int16_t ksl) {
      elm_rec& e = b.element(x, y, 0);
      e.N = 1;
      e.atm[0].P = ATM_GIRDER | ATM_FOUNDATION;
      e.atm[0].ov_f78 = ksl;
    };
    member(2, 1, 1);
    member(1, 2, 2);
    member(2, 3, 3);
    std::vector<kslist_rec> ks = {entry("K1", 1), entry("K2", 1), entry("K3", 1)};
    ks[0].count = 2;
    ks[0].column[0] = 1, ks[0].percent[0] = 50.0f;
    ks[0].column[1] = 2, ks[0].percent[1] = 100.0f;
    ks[0].base_load = 10.0f;
    ks[1].base_load = 5.0f;
    ks[2].found_kind = 1;
    for (auto& k : ks) k.footing = 9;  // left by an earlier run
    put(WF_KSLIST, ks);
    std::vector<kw_kjc_rec> kjc(2);
    kjc[0].N_T = 100.0f, kjc[0].N_S = 4.0f;
    kjc[1].N_T = 40.0f, kjc[1].N_S = 2.0f;
    put(WF_KW_KJC, kjc);
    ftftin_rec ft{};
    ft.surcharge = 20.0f, ft.df = 1.5f, ft.gamma = 20.0f;
    put(WF_FTFTIN, std::vector<ftftin_rec>{ft});
    ftpil_rec pl{};
    pl.master = 1;
    pl.group[0] = 3;
    pl.group[1] = 9;  // outside 1-8
    put(WF_FTPIL, std::vector<ftpil_rec>{pl});
  }
  void go() {
    load(b);
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
};

TEST_F(Kisomain, MasterLoadsConvertsAndLandsInSisinMast) {
  const std::string bytes = master_file(master_image());
  ASSERT_EQ(bytes.size(), 1239536u);
  put(kMaster2, bytes);
  footings();
  go();
  bind_steps();
  ASSERT_EQ(kisomain(), 0) << runlog();
  const auto mast = get<pmas_rec>(WF_SISIN_MAST);
  ASSERT_EQ(mast.size(), 6u);
  const pmas_item& it = mast[0].groups[2].items[0];
  EXPECT_FLOAT_EQ(it.f[PMAS_PRESTRESS], 100.0f * 0.0980665f);
  EXPECT_FLOAT_EQ(it.size(0, PMAS_RA_LONG), 50.0f * 9.80665f);
  EXPECT_FLOAT_EQ(it.size(0, PMAS_DIA), 400.0f);
  EXPECT_FLOAT_EQ(it.size(0, PMAS_AE), 123.0f);
  EXPECT_EQ(mast[0].groups[2].kind_no, 3);
  // The pile steps see the masters and the footing loads in gravitational units.
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_NEAR(g_seen.prestress, 100.0f, 1e-4);
  EXPECT_NEAR(g_seen.capacity, 50.0f, 1e-4);
  EXPECT_EQ(g_seen.kind_code, 3);
  EXPECT_NEAR(g_seen.footing_nl, 100.0 / 9.80665, 1e-4);
  EXPECT_TRUE(logged("Wks_rcnt2(FFT2PMAS,")) << runlog();
  EXPECT_TRUE(logged("wfc_writ( F_SISIN_MAST,   0,   6, zcmft.pmas2 )"));
  EXPECT_TRUE(logged("KISO_MAIN: --<< 計算終了 >>--"));
  // No FTPMAS.DAT was made for the count asked of it.
  EXPECT_TRUE(file("C:\\DATA\\zd001\\FTPMAS.DAT").empty());
}

// Each pile master file is read once, whole, and its records come from the bytes its check
// read: a run with FTPMAS.DAT as well opens and reads one file once more than one without.
TEST_F(Kisomain, EachMasterFileIsReadOnceWhole) {
  put(kMaster2, master_file(master_image()));
  footings();
  go();
  bind_steps();
  ASSERT_EQ(kisomain(), 0) << runlog();  // the first run makes the files a rerun finds
  plat_fault_clear();
  ASSERT_EQ(kisomain(), 0) << runlog();
  const plat_fault_counts without = plat_fault_counters();
  put("C:\\DATA\\zd001\\FTPMAS.DAT", master_file(master_image()));
  plat_fault_clear();
  ASSERT_EQ(kisomain(), 0) << runlog();
  const plat_fault_counts with = plat_fault_counters();
  EXPECT_EQ(with.opens - without.opens, 1);
  EXPECT_EQ(with.reads - without.reads, 1);
  EXPECT_EQ(with.writes, without.writes);  // its header is not written back
  EXPECT_TRUE(logged(")  = 6")) << runlog();  // the count its header gives
}

TEST_F(Kisomain, DamagedMasterIsRefusedAndTheProjectUntouched) {
  footings();
  go();
  bind_steps();
  std::vector<pmas_rec> earlier(PMAS_RECORDS);
  std::memset(earlier.data(), 0, earlier.size() * sizeof(pmas_rec));
  earlier[5].gl_no = 6;
  put(WF_SISIN_MAST, earlier);
  wfc_closeall();
  const std::string sisin = records("SISIN_MAST"), kslist = records("KSLIST");

  const std::string good = master_file(master_image());
  auto with = [](auto change) {
    std::vector<pmas_rec> img = master_image();
    change(img[0].groups[2].items[0]);
    return master_file(img);
  };
  std::vector<pmas_rec> kind = master_image();
  kind[0].groups[4].kind_no = 99;
  std::string count5 = good;
  put_be32(count5, 0, 5);
  const uint8_t p[4] = {0x00, 0x80, 0x00, 0x80};  // the bytes of two int16 -32768
  // The first value of item 0 of group 2 of record 0.
  const std::string value = "record 0 byte " + std::to_string(offsetof(pmas_rec, groups) + 2 * sizeof(pmas_kind) +
                                                               offsetof(pmas_kind, items) + offsetof(pmas_item, f));
  const struct {
    std::string bytes, fault;
  } cases[] = {
      {good.substr(0, good.size() - 1000), "FTPMAS2.DAT: counts 6 records in 1238536 bytes"},
      {good + "x", "FTPMAS2.DAT: counts 6 records in 1239537 bytes"},
      {count5, "FTPMAS2.DAT: counts 5 records"},
      {master_file(kind), "FTPMAS2.DAT: record 0 byte " +
                              std::to_string(offsetof(pmas_rec, groups) + 4 * sizeof(pmas_kind)) + ": 99 is outside 0-8"},
      {with([](pmas_item& it) { it.f[PMAS_PRESTRESS] = std::numeric_limits<float>::quiet_NaN(); }),
       "FTPMAS2.DAT: " + value + ": is not a finite number"},
      {with([](pmas_item& it) { it.f[PMAS_PRESTRESS] = 1e30f; }), "FTPMAS2.DAT: " + value + ": 1e+30 is no value"},
      {with([&](pmas_item& it) { std::memcpy(&it.f[PMAS_PRESTRESS], p, 4); }), "FTPMAS2.DAT: " + value + ": -4.59177e-41 is no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    put(kMaster2, c.bytes);
    const std::string before = runlog();
    EXPECT_EQ(kisomain(), -1);
    EXPECT_NE(runlog().find(c.fault, before.size()), std::string::npos) << runlog().substr(before.size());
    EXPECT_NE(file("C:\\DATA\\zd001\\CERR.DAT").find(c.fault), std::string::npos);
    EXPECT_EQ(records("SISIN_MAST"), sisin);
    EXPECT_EQ(records("KSLIST"), kslist);
    EXPECT_EQ(g_seen.calls, 0);
  }
  // Without FTPMAS2.DAT the image an earlier run stored is checked in its place.
  ASSERT_TRUE(plat_remove(kMaster2));
  earlier[5].groups[0].items[3].f[7] = -1e30f;
  put(WF_SISIN_MAST, earlier);
  EXPECT_EQ(kisomain(), -1);
  EXPECT_NE(runlog().find("SISIN_MAST: record 5 byte "), std::string::npos) << runlog();
}

TEST_F(Kisomain, AStepThatIsNotBuiltStopsBeforeAnythingIsWritten) {
  footings();
  go();
  wfc_closeall();
  const std::string kslist = records("KSLIST");
  EXPECT_EQ(kisomain(), -1);
  EXPECT_TRUE(logged("pile_vertical_capacity: not built")) << runlog();
  EXPECT_TRUE(logged("基礎：計算処理が組み込まれていません"));
  EXPECT_EQ(records("KSLIST"), kslist);
  EXPECT_NE(cerr().find("7020"), std::string::npos) << cerr();
}

TEST_F(Kisomain, FootingsOfASmallModelAndTheirResultKeys) {
  footings();
  go();
  bind_steps();
  ASSERT_EQ(kisomain(), 0) << runlog();
  const auto out = get<ftoutp_rec>(WF_FTOUTP);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_STREQ(out[0].name, "K1");
  EXPECT_STREQ(out[0].ich_n, "K1");
  EXPECT_EQ(out[0].ksl, 1);
  EXPECT_EQ(out[0].try_, 1);  // row y = 1
  EXPECT_EQ(out[0].ichi, 1);
  EXPECT_EQ(out[0].edge_y, 0);
  EXPECT_NEAR(out[0].NL, 100.0f, 1e-3);  // 10 + 0.5 x 100 + 1.0 x 40, back in kN
  EXPECT_NEAR(out[0].NS, 4.0f, 1e-4);    // the entry's snow, through the pile steps' units
  EXPECT_NEAR(out[0].w, 20.0f, 1e-4);
  EXPECT_FLOAT_EQ(out[0].Df, 1.5f);
  EXPECT_EQ(out[0].lflg, 1);
  EXPECT_STREQ(out[1].name, "K2");
  EXPECT_EQ(out[1].ksl, 2);
  EXPECT_EQ(out[1].edge_y, 1);
  EXPECT_EQ(out[1].try_, 1);  // column x = 1
  EXPECT_NEAR(out[1].NL, 5.0f, 1e-4);
  const auto ks = get<kslist_rec>(WF_KSLIST);
  ASSERT_EQ(ks.size(), 3u);
  EXPECT_EQ(ks[0].footing, 1);
  EXPECT_EQ(ks[1].footing, 2);
  EXPECT_EQ(ks[2].footing, 0);  // a direct foundation takes no footing
  EXPECT_FLOAT_EQ(ks[0].n_t, 100.0f);
  EXPECT_FLOAT_EQ(ks[0].snow_n, 4.0f);  // 0.5 x 4 + 1.0 x 2
  EXPECT_FLOAT_EQ(ks[2].n_t, 0.0f);
  // Each result record carries the keys of the footing that names it.
  const auto sk = get<s_kihon_rec>(WF_S_KIHON);
  ASSERT_EQ(sk.size(), 2u);
  EXPECT_STREQ(sk[0].name, "K2");
  EXPECT_EQ(sk[0].ksl, 2);
  EXPECT_STREQ(sk[1].name, "K1");
  EXPECT_EQ(sk[1].try_, 1);
  const auto ps = get<k_psan_rec>(WF_K_PSAN);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_STREQ(ps[0].name, "K2");
  EXPECT_EQ(ps[1].ksl, 1);
  EXPECT_TRUE(logged("zcmft.outp[  0].name  = [K1]"));
  EXPECT_TRUE(logged("SET: klst[  0].n_t =  100.00 kN"));
}

TEST_F(Kisomain, NoFootingStillRunsEveryStep) {
  put(WF_KSLIST, std::vector<kslist_rec>{entry("K1", 0)});
  go();
  bind_steps();
  ASSERT_EQ(kisomain(), 0) << runlog();
  EXPECT_TRUE(logged("フーチングデータが有りません！"));
  EXPECT_EQ(wfc_rcnt(WF_FTOUTP), 0);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_TRUE(logged("KISO_MAIN: --<< 計算終了 >>--"));
}

TEST_F(Kisomain, AllocationFailureFreesEverythingAndStops) {
  footings();
  go();
  bind_steps();
  seam_alloc_bind([](size_t n) -> void* {
    return n == sizeof(pmas_rec) * PMAS_RECORDS ? nullptr : mem_alloc(n);
  });
  EXPECT_EQ(kisomain(), -1);
  seam_alloc_bind(nullptr);
  EXPECT_TRUE(logged("Malloc Error : zcmft.pmas\n"));
  EXPECT_TRUE(logged("Malloc Error : zcmft.pmas2\n"));
  EXPECT_EQ(zcmft().outp.data, nullptr);
  EXPECT_EQ(g_seen.calls, 0);
}

// The vertical bearing step in the stage: a footing without its footing list entry gets no
// pile result, the others keep their records under their own names, the results land in SI
// units, and a second run writes the same bytes.
TEST_F(Kisomain, PileVerticalResultsUnderTheirFootingsAndARerunIsTheSame) {
  std::vector<pmas_rec> img = master_image();
  const float c[6] = {300, 1, 10, 5, 1, 2};
  for (int j = 0; j < 6; ++j) img[0].groups[2].items[0].f[PMAS_COEF + j] = c[j];
  put(kMaster2, master_file(img));
  footings();
  auto ks = get<kslist_rec>(WF_KSLIST);
  ks[0].ftftin = 5;  // K1: no such footing list entry
  ks[0].grp = ks[1].grp = 1;
  put(WF_KSLIST, ks);
  ftpil_rec pl = get<ftpil_rec>(WF_FTPIL)[0];
  pl.group[1] = 0;
  pl.entry[0] = 1;
  pl.length = 10, pl.tip_n = 40, pl.ns = 15, pl.ls = 10, pl.qu = 100, pl.lc = 5;
  pl.size[0][0].dia = 400.0f;
  put(WF_FTPIL, std::vector<ftpil_rec>{pl});
  go();
  bind_steps();
  found_step_bind(FS_PILE_VERTICAL, [] { return pile_vertical_capacity(0); });
  ASSERT_EQ(kisomain(), 0) << runlog();
  const auto out = get<ftoutp_rec>(WF_FTOUTP);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].shon, 0);
  EXPECT_EQ(out[1].shon, 1);
  const auto sk = get<s_kihon_rec>(WF_S_KIHON);
  ASSERT_EQ(sk.size(), 1u);
  EXPECT_STREQ(sk[0].name, "K2");
  EXPECT_EQ(sk[0].ksl, 2);
  EXPECT_EQ(sk[0].n[0], 1);
  EXPECT_EQ(sk[0].dia_no[0], 1);
  EXPECT_EQ(sk[0].kind[0], 3);
  // The pile material's 50 t bounds the formula's 74.749 t: 490.33 kN in both records.
  EXPECT_NEAR(sk[0].design[0][0], 490.3325, 1e-3);
  EXPECT_NEAR(sk[0].NL, 5.0f, 1e-4);
  const auto vp = get<ftverp_rec>(WF_FTVERP);
  ASSERT_EQ(vp.size(), 1u);
  EXPECT_NEAR(vp[0].design[0], 490.3325, 1e-3);
  EXPECT_NEAR(vp[0].Ra[0], 733.04, 0.01);
  EXPECT_TRUE(logged("pile footing 1 (K1): KSLIST 1 or its footing list entry cannot be read"));

  const std::string files[] = {"S_KIHON", "FTVERP", "FTOUTP", "KSLIST", "SISIN_MAST"};
  std::string first[5];
  for (int i = 0; i < 5; ++i) first[i] = records(files[i]);
  ASSERT_EQ(kisomain(), 0) << runlog();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(records(files[i]), first[i]) << files[i];
}

}  // namespace
