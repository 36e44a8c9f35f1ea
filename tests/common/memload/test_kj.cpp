// The member-load work record: CALINIT, the slab and beam readers with hand values, the
// caches and allocation failures.
#include <cmath>
#include <cstring>

#include "common/recfile/records/elm.h"
#include "masters/table.h"
#include "platform/plat_text.h"
#include "tests/common/memload/ml_fixture.h"
#include "tests/support/temp_root.h"

namespace {

// Two-storey project masters: MCONC 1 with 24 kN/m3, SO_GS rows naming it for beams and slabs.
class Kj : public MemLoad {
 protected:
  void SetUp() override {
    MemLoad::SetUp();
    mconc_rec c{};
    std::strcpy(c.name, "Fc21");
    c.gamma = 24;
    put_records(101, std::vector<mconc_rec>{c});
    so_gs_rec g{};
    g.beam_conc = 1;
    g.slab_conc = 1;
    put_records(32, std::vector<so_gs_rec>{g, g});
  }
  static slist_rec slab(float slope) {
    slist_rec s{};
    std::strcpy(s.name, "S1");
    s.thick = 150;
    s.finish_weight = 500;
    s.loads[0] = 600;   // snow
    s.loads[3] = 1800;  // value 4: live load of the frame
    s.loads[4] = 800;   // value 5: seismic live load
    s.item_count = 2;
    s.items[0] = 1;     // unit load 300 N/m2, follows the slope
    s.items[1] = 2;     // density 20000 N/m3 x 30 mm, flat
    s.item_qty[1] = 30;
    s.slope_flag[0] = 1;
    s.slope = slope;
    return s;
  }
  void put_layers() {
    mslbdl_rec a{}, b{};
    a.per_area = 1;
    a.value = 300;
    b.per_area = 0;
    b.value = 20000;
    put_records(109, std::vector<mslbdl_rec>{a, b});
  }
};

int g_fail_countdown = -1;
void* failing_alloc(size_t n) {
  if (g_fail_countdown == 0) {
    g_fail_countdown = -1;  // fails once
    return nullptr;
  }
  if (g_fail_countdown > 0) --g_fail_countdown;
  return mem_alloc(n);
}

}  // namespace

TEST_F(Kj, SlabLoadsOnASlopeByHand) {
  put_layers();
  put_records(51, std::vector<slist_rec>{slab(3)});
  snows_rec sn{};
  sn.kind = 2;
  sn.f_long = 0.7f;
  sn.f_seismic = 0.35f;
  put_records(27, std::vector<snows_rec>{sn});
  ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  const kj_rec& kj = ml_state().kj;
  EXPECT_EQ(kj.snow.kind, 2);
  slab_load r{};
  ASSERT_EQ(slab_load_get(ML_MODULE_A, 0, 24, kj.snow, r, nullptr), 0);
  const double c = std::sqrt(109.0) / 10;  // 1 / cos(atan(3 / 10))
  const double layers = 0.3 * c + 20 * 0.03;
  const double d = (0.5 + 0.15 * 24) * c + layers;
  EXPECT_NEAR(r.long_term, d + 1.8 * c, 1e-12);
  EXPECT_NEAR(r.snow, 0.6 * c, 1e-12);
  EXPECT_NEAR(r.seismic, 0.35f * 0.6 * c + d + 0.8 * c, 1e-7);
  EXPECT_NEAR(r.long_snow, 0.7f * 0.6 * c + d + 1.8 * c, 1e-7);
  EXPECT_EQ(ml_state().build[0].mode.slab_thick, 150);
}

TEST_F(Kj, NoSnowRecordAndFlatSlab) {
  put_layers();
  put_records(51, std::vector<slist_rec>{slab(0.01f)});
  ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  slab_load r{};
  slab_load_get(ML_MODULE_A, 0, 24, ml_state().kj.snow, r, nullptr);
  const double d = 0.5 + 0.15 * 24 + 0.3 + 20 * 0.03;
  EXPECT_NEAR(r.seismic, d + 0.8, 1e-12);
  EXPECT_NEAR(r.long_snow, d + 1.8, 1e-12);
  // A partition-wall load of the region is added in module A only, and not in the
  // foundation pass.
  kw_mjs_rec m{};
  m.x = 4;
  m.y = 6;
  m.z = 1;
  m.weight = 0.25f;
  put_records(WF_KW_MJS, std::vector<kw_mjs_rec>{m});
  slab_region reg{0, 4, 6, 1, 0};
  slab_load_get(ML_MODULE_A, 0, 24, ml_state().kj.snow, r, &reg);
  EXPECT_NEAR(r.long_term, d + 0.25 + 1.8, 1e-7);
  reg.foundation = 1;
  slab_load_get(ML_MODULE_A, 0, 24, ml_state().kj.snow, r, &reg);
  EXPECT_NEAR(r.long_term, d + 1.8, 1e-12);
}

TEST_F(Kj, SeventeenthSlabEntryEvictsTheLeastUsed) {
  std::vector<slist_rec> list(17);
  for (int i = 0; i < 17; ++i) list[i].thick = static_cast<int16_t>(100 + i);
  put_records(51, list);
  slist_rec out{};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(slist_cache_get(ML_MODULE_A, i, out), 0);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(slist_cache_get(ML_MODULE_A, i, out), 1);
  EXPECT_EQ(slist_cache_get(ML_MODULE_A, 16, out), 0);
  EXPECT_EQ(out.thick, 116);
  // Entry 0 (used once) was replaced; entry 1 is still cached, even after its record changed.
  list[1].thick = 999;
  put_records(51, list);
  EXPECT_EQ(slist_cache_get(ML_MODULE_A, 1, out), 1);
  EXPECT_EQ(out.thick, 101);
  EXPECT_EQ(slist_cache_get(ML_MODULE_A, 0, out), 0);
  // Module B has caches of its own.
  EXPECT_EQ(slist_cache_get(ML_MODULE_B, 1, out), 0);
  EXPECT_EQ(out.thick, 999);
}

TEST_F(Kj, BeamSelfWeight) {
  glist_rec g{};
  g.width = 120;
  g.depth = 450;
  g.slab_thick = 150;
  g.finish_shape = 1;
  g.finish_load = 400;
  glist_rec six = g, odd = g;
  six.finish_shape = 6;
  odd.finish_shape = 7;
  put_records(53, std::vector<glist_rec>{g, six, odd});
  ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  double w0, below, width;
  glist_self_weight(ML_MODULE_A, 1, 3.0, w0, below, width);
  EXPECT_NEAR(w0, 0.4, 1e-7);  // shape 6: the finish load itself
  glist_self_weight(ML_MODULE_A, 2, 3.0, w0, below, width);
  EXPECT_EQ(w0, 0);
  EXPECT_EQ(glist_self_weight(ML_MODULE_A, -1, 3.0, w0, below, width), -1);
  double r;
  ASSERT_EQ(beam_end_react(ML_MODULE_A, 3.0, 1, 0, r), 0);
  const double b = 0.12, h = 0.45, t = 0.15;
  const double f = 0.4 * (2 * (h - t) + b) / h;  // w0 of shape 1
  EXPECT_NEAR(r, (b * 24 + f) * (h - t) * 3.0 / 4, 1e-6);
  // A storey row beyond SO_GS gives no concrete weight, only the finish.
  ASSERT_EQ(beam_end_react(ML_MODULE_A, 3.0, 5, 0, r), 0);
  EXPECT_NEAR(r, f * (h - t) * 3.0 / 4, 1e-6);
}

TEST_F(Kj, AllocationFailuresAreLoggedAndReported) {
  seam_alloc_bind(failing_alloc);
  g_fail_countdown = 0;
  EXPECT_EQ(CALINIT(ML_MODULE_A), -1);
  EXPECT_NE(log_lf().find("(1) kj.con iimalloc error\n"), std::string::npos) << log_lf();
  EXPECT_FALSE(ml_state().kj_ready);
  g_fail_countdown = 1;  // con succeeds, KI_WL is empty (nothing to allocate), kgs fails
  EXPECT_EQ(CALINIT(ML_MODULE_A), -1);
  EXPECT_NE(log_lf().find("(1) kj.kgs iimalloc error\n"), std::string::npos);
  g_fail_countdown = -1;
  EXPECT_EQ(CALINIT(ML_MODULE_A), 0);
  EXPECT_TRUE(ml_state().kj_ready);
  EXPECT_EQ(ml_state().kj.con_n, 1);
  EXPECT_EQ(ml_state().kj.tkj_n, 0);  // one spare zeroed record beyond the stored ones
  EXPECT_NE(ml_state().kj.tkj, nullptr);
  seam_alloc_bind(nullptr);
}

// The slab list takes name and load values from its MLOAD entry; the 26-byte name is cut to
// the 24-byte field, terminated, without splitting a double-byte character.
TEST_F(Kj, SlabListRefreshFromMload) {
  mload_rec m{};
  std::strcpy(m.name, "L1");
  std::memset(m.text, 'A', sizeof m.text);  // no terminator
  const char* kanji = sj("荷");             // two bytes at 22 and 23
  m.text[22] = kanji[0];
  m.text[23] = kanji[1];
  m.snow = 600;
  m.live[0] = 1800;
  m.live[3] = 600;
  mload_rec plain = m;
  plain.text[21] = kanji[0];  // a character at 21-22: the cut leaves 21 bytes
  plain.text[22] = kanji[1];
  put_records(103, std::vector<mload_rec>{m, plain});
  slist_rec a{}, b{}, off{};
  std::strcpy(a.name, "S1");
  a.mload = 1;
  a.from_mload = 1;
  b = a;
  b.mload = 2;
  off = a;
  off.from_mload = 0;
  put_records(51, std::vector<slist_rec>{a, b, off});
  ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  const slist_rec ra = get_record<slist_rec>(51, 0), rb = get_record<slist_rec>(51, 1);
  EXPECT_EQ(std::string(ra.load_name), std::string(22, 'A'));
  EXPECT_EQ(ra.load_name[22], 0);
  EXPECT_EQ(ra.loads[0], 600);
  EXPECT_EQ(ra.loads[1], 1800);
  EXPECT_EQ(ra.loads[4], 600);
  EXPECT_EQ(std::string(rb.load_name), std::string(21, 'A') + kanji);
  EXPECT_EQ(get_record<slist_rec>(51, 2).loads[0], 0);
}

// The live loads of a dwelling as master set m1 ships them (floor 1800, frame 1300, seismic
// 600 N/m2, Enforcement Order Art. 85) reach the load cases the first stage reads them for:
// the frame's long-term load, the small beams' floor passes and the seismic weight.
TEST_F(Kj, DwellingLiveLoadsOfTheMastersReachTheirLoadCases) {
  const master_def* def = master_def_find("MLOAD");
  ASSERT_NE(def, nullptr);
  parsed_table t;
  master_diag diag;
  ASSERT_TRUE(load_table(*def, kobu_test::source_dir() + "/masters/m1", t, diag));
  ASSERT_GE(t.records.size(), 1u);
  mload_rec m{};
  ASSERT_EQ(t.records[0].size(), sizeof m);
  std::memcpy(&m, t.records[0].data(), sizeof m);
  ASSERT_STREQ(m.name, "JYUKYO");
  put_records(103, std::vector<mload_rec>{m});
  slist_rec s{};
  std::strcpy(s.name, "S1");
  s.mload = 1;
  s.from_mload = 1;
  put_records(51, std::vector<slist_rec>{s});
  ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  slab_load r{};
  ml_state().build[0].mode.live_slot = 3;  // the frame pass
  ASSERT_EQ(slab_load_get(ML_MODULE_A, 0, 24, ml_state().kj.snow, r, nullptr), 0);
  EXPECT_NEAR(r.long_term, 1.3, 1e-12);
  EXPECT_NEAR(r.seismic, 0.6, 1e-12);
  EXPECT_NEAR(r.snow, 0.0, 1e-12);
  ml_state().build[0].mode.live_slot = 2;  // floor pass of the small beams
  ASSERT_EQ(slab_load_get(ML_MODULE_A, 0, 24, ml_state().kj.snow, r, nullptr), 0);
  EXPECT_NEAR(r.long_term, 1.8, 1e-12);
  EXPECT_NEAR(r.seismic, 0.6, 1e-12);
  ml_state().build[0].mode.live_slot = 3;
}
