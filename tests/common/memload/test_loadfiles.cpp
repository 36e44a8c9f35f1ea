// Member-load records into the load files: every target offset of the summing tables against
// a source with distinct values, the done bits, the _SAT rebuild, and the driver's walk.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/memload/floorload.h"
#include "common/memload/loadfiles.h"
#include "tests/common/memload/ml_fixture.h"

namespace {

// A lattice of 5 x 5 cells on one level: one visible X edge at (2, 1) with its element; the
// other cells are of no kind unless a test lays them.
elm_rec g_elm;
elm_rec* elms_hook(int x, int y, int z) { return (x == 2 && y == 1 && z == 0) ? &g_elm : nullptr; }

class LoadFiles : public MemLoad {
 protected:
  void SetUp() override {
    MemLoad::SetUp();
    std::memset(&g_elm, 0, sizeof g_elm);
    memload_set_model({elms_hook});
    memload_set_dist({});
    put_lattice(5, 5, {});
  }
  void TearDown() override {
    memload_set_model({});
    memload_set_dist(memload_floor_hooks());
    MemLoad::TearDown();
  }
  // The model of an nx2 x ny2 x 1 lattice (odd sizes of 5 or more), loaded: cells not listed
  // are kind 0 with index 0, and each of the other files holds the one record those indexes
  // name.
  void put_lattice(int nx2, int ny2, const std::map<int, idseg_rec>& cells) {
    rcnt_rec r{};
    r.nx = static_cast<int16_t>((nx2 - 1) / 2);
    r.ny = static_cast<int16_t>((ny2 - 1) / 2);
    r.nz = 1;
    r.nx2 = nx2;
    r.ny2 = ny2;
    r.nz2 = 1;
    r.idseg_count = nx2 * ny2;
    r.pseg_count = r.wseg_count = r.sseg_count = r.aseg_count = 1;
    put_records(WF_RCNT, std::vector<rcnt_rec>{r});
    std::vector<idseg_rec> id(nx2 * ny2);
    id[1 * nx2 + 2].kind = CELL_EDGE;
    for (const auto& [i, c] : cells) id[i] = c;
    put_records(WF_IDSEG, id);
    put_records(WF_PSEG, std::vector<pseg_rec>(1));
    put_records(WF_WSEG, std::vector<wseg_rec>(1));
    put_records(WF_WSEG2, std::vector<wseg2_rec>(1));
    put_records(WF_SSEG, std::vector<sseg_rec>(1));
    put_records(WF_ASEG, std::vector<aseg_rec>(1));
    load_model();
  }
  void put_kicnt(int32_t columns, int32_t girders) {
    int32_t k[7] = {0, 0, columns, girders, 0, 0, 0};
    wfc_clear(121);
    ASSERT_GE(wfc_writ(121, 0, 1, k), 0);
  }
  // Record r of a float file as floats.
  template <class T>
  std::vector<float> floats_of(int n, int32_t r) {
    T rec = get_record<T>(n, r);
    std::vector<float> f(sizeof rec / 4);
    std::memcpy(f.data(), &rec, sizeof rec);
    return f;
  }
};

// A girder source whose float at byte b holds b / 4 + 1.
kjgw_rec distinct_girder(float scale) {
  kjgw_rec g{};
  float f[58];
  for (int k = 0; k < 58; ++k) f[k] = scale * (k + 1);
  std::memcpy(&g, f, sizeof f);
  return g;
}
kjcw_rec distinct_column() {
  kjcw_rec c{};
  float f[11];
  for (int k = 0; k < 11; ++k) f[k] = static_cast<float>(k + 1);
  std::memcpy(&c, f, sizeof f);
  return c;
}

// The summing tables: target byte -> source bytes; snow -> source bytes times the factor.
struct row {
  int target;
  std::vector<int> src, snow;
};
const std::vector<row> kGirderTable = {
    {24, {0}, {}},          {28, {4}, {}},          {32, {8, 48}, {}},
    {36, {12, 52}, {}},     {40, {16, 56}, {}},     {44, {20, 60}, {}},
    {48, {24, 64}, {}},     {52, {28, 68}, {}},     {56, {32}, {}},
    {60, {36}, {}},         {64, {40}, {}},         {68, {44}, {}},
    {72, {72}, {}},         {76, {76}, {}},
    {88, {0, 8, 32, 48, 72}, {24, 64}},  {96, {0, 8, 32, 48, 72}, {24, 64}},
    {92, {4, 12, 36, 52, 76}, {28, 68}}, {100, {4, 12, 36, 52, 76}, {28, 68}},
    {104, {0, 16, 40, 56, 80}, {}},      {112, {0, 16, 40, 56, 80}, {}},
    {108, {4, 20, 44, 60, 84}, {}},      {116, {4, 20, 44, 60, 84}, {}},
    {120, {24, 64}, {}},    {124, {28, 68}, {}},    {128, {80}, {}},   {132, {84}, {}},
    {144, {88}, {}},        {148, {92}, {}},        {152, {96, 104}, {}},
    {156, {100, 108}, {}},  {160, {120}, {}},       {164, {124}, {}},
    {192, {136}, {}},       {196, {140}, {}},       {200, {144, 152}, {}},
    {204, {148, 156}, {}},  {208, {168}, {}},       {212, {172}, {}},
    {236, {184}, {}},       {240, {188, 192}, {}},  {244, {200}, {}},
    {256, {88, 96, 104, 120}, {}},  {260, {92, 100, 108, 124}, {}},
    {264, {136, 144, 152, 168}, {}}, {268, {140, 148, 156, 172}, {}},
    {272, {184, 188, 192, 200}, {}},
    {276, {112}, {}},       {280, {116}, {}},       {284, {160}, {}},
    {288, {164}, {}},       {292, {196}, {}},
    {296, {128}, {}},       {300, {132}, {}},       {304, {176, 16, 56}, {}},
    {308, {180, 20, 60}, {}}, {312, {204}, {}},
    {376, {208}, {}},       {380, {212, 216}, {}},  {384, {224}, {}},
    {396, {208, 212, 216, 224}, {}}, {400, {220}, {}}, {404, {228}, {}},
};
const std::vector<row> kColumnTable = {
    {20, {0}, {}},  {28, {4, 24}, {}}, {32, {8, 28}, {}}, {36, {12, 32}, {}},
    {40, {16}, {}}, {44, {20}, {}},    {48, {36}, {}},
    {60, {0, 4, 16, 24, 36}, {12, 32}}, {64, {0, 4, 16, 24, 36}, {12, 32}},
    {68, {0, 8, 20, 28, 40}, {}},       {72, {0, 8, 20, 28, 40}, {}},
    {76, {12, 32}, {}}, {80, {40}, {}},
};

// Expected target floats for a source whose float at byte b is scale (b / 4 + 1).
std::vector<float> expected(const std::vector<row>& table, size_t floats, float scale,
                            float snow_factor, int flag_at) {
  std::vector<float> e(floats, 0);
  for (const row& r : table) {
    float v = 0;
    for (int b : r.src) v += scale * (b / 4 + 1);
    float s = 0;
    for (int b : r.snow) s += scale * (b / 4 + 1);
    e[r.target / 4] = v + snow_factor * s;
  }
  int32_t flag = KJ_DONE;
  std::memcpy(&e[flag_at / 4], &flag, 4);
  return e;
}

}  // namespace

TEST_F(LoadFiles, KjsetLandsEveryFieldOnceWithSnow) {
  snows_rec sn{};
  sn.kind = 2;
  sn.f_long = 0.5f;
  put_records(27, std::vector<snows_rec>{sn});
  put_kicnt(1, 4);
  // Member 0: girder with floor load, record 1, and an item naming record 1 again (taken
  // once) and an unflagged item on record 3; member 1: wall column with a special load;
  // member 2: girder with roof load only, record 2.
  g_elm.N = 3;
  g_elm.atm[0].P = ATM_GIRDER | ATM_FLOOR_FWD;
  g_elm.atm[0].FRD = 1;
  g_elm.atm[0].cga_count = 2;
  g_elm.atm[0].CGA[0].P = 1;
  g_elm.atm[0].CGA[0].FRD = 1;
  g_elm.atm[0].CGA[1].FRD = 3;
  g_elm.atm[1].P = ATM_WALL_COLUMN | ATM_SPECIAL_LOAD;
  g_elm.atm[1].FRD = 0;
  g_elm.atm[2].P = ATM_GIRDER | ATM_ROOF_LOAD;
  g_elm.atm[2].FRD = 2;
  put_records(WF_KW_KJGW, std::vector<kjgw_rec>{distinct_girder(100), distinct_girder(1),
                                                distinct_girder(10), distinct_girder(1000)});
  put_records(WF_KW_KJCW, std::vector<kjcw_rec>{distinct_column()});
  put_records(122, std::vector<kw_kjg_rec>(4));
  put_records(123, std::vector<kw_kjc_rec>(1));
  ASSERT_EQ(KJSET(0), 0);
  const std::vector<float> g1 = floats_of<kw_kjg_rec>(122, 1);
  const std::vector<float> want = expected(kGirderTable, 106, 1, 0.5f, 364);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g1[i], want[i]) << "girder byte " << 4 * i;
  const std::vector<float> g2 = floats_of<kw_kjg_rec>(122, 2);
  EXPECT_EQ(g2[24 / 4], 10);  // the roof-only member enters the load files
  const std::vector<float> c0 = floats_of<kw_kjc_rec>(123, 0);
  const std::vector<float> cwant = expected(kColumnTable, 33, 1, 0.5f, 124);
  for (size_t i = 0; i < cwant.size(); ++i) EXPECT_EQ(c0[i], cwant[i]) << "column byte " << 4 * i;
  // Records 0 and 3 of the girders were not added.
  EXPECT_EQ(get_record<kw_kjg_rec>(122, 0).B, 0);
  EXPECT_EQ(get_record<kw_kjg_rec>(122, 3).B, 0);
  // The done bits keep a second run from adding again.
  ASSERT_EQ(KJSET(0), 0);
  EXPECT_EQ(floats_of<kw_kjg_rec>(122, 1), g1);
  EXPECT_EQ(floats_of<kw_kjc_rec>(123, 0), c0);
}

TEST_F(LoadFiles, KjsetWithoutHeavySnowAndOtherSets) {
  put_kicnt(0, 1);
  g_elm.N = 1;
  g_elm.atm[0].P = ATM_SMALL_BEAM | ATM_FLOOR_REV;
  put_records(WF_KW_KJGWJ, std::vector<kjgw_rec>{distinct_girder(1)});
  put_records(119, std::vector<kw_kjg_rec>(1));
  ASSERT_EQ(KJSET(3), 0);  // type 3: the J set
  const std::vector<float> g = floats_of<kw_kjg_rec>(119, 0);
  const std::vector<float> want = expected(kGirderTable, 106, 1, 0, 364);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g[i], want[i]) << 4 * i;
  // A load-record number beyond the files is refused, nothing written.
  g_elm.atm[0].FRD = 7;
  put_records(119, std::vector<kw_kjg_rec>(1));
  ASSERT_EQ(KJSET(3), 0);
  EXPECT_EQ(get_record<kw_kjg_rec>(119, 0).B, 0);
}

TEST_F(LoadFiles, SatRebuildTakesFloorAndSpecialLoadsOnly) {
  put_kicnt(1, 3);
  g_elm.N = 3;
  g_elm.atm[0].P = ATM_GIRDER | ATM_FLOOR_FWD;
  g_elm.atm[0].FRD = 1;
  g_elm.atm[1].P = ATM_WALL_COLUMN | ATM_FLOOR_REV;
  g_elm.atm[2].P = ATM_GIRDER | ATM_ROOF_LOAD;
  g_elm.atm[2].FRD = 2;
  kjgw_sat_rec s{};
  for (int k = 0; k < KJGW_SAT_FLOATS; ++k) s.v[k] = static_cast<float>(k + 1);
  put_records(WF_KW_KJGW_SAT, std::vector<kjgw_sat_rec>{s, s, s});
  kjcw_sat_rec c{};
  c.v[0] = -3.5f;
  put_records(WF_KW_KJCW_SAT, std::vector<kjcw_sat_rec>{c});
  ASSERT_EQ(kjsat_set(), 0);
  const kw_kjg_sat_rec g1 = get_record<kw_kjg_sat_rec>(WF_KW_KJG_SAT, 1);
  EXPECT_EQ(g1.C[0], -3);  // float 2 (byte 8)
  EXPECT_EQ(g1.C[1], -4);
  EXPECT_EQ(g1.Q[0], -15);  // byte 56
  EXPECT_EQ(g1.Q[1], -16);
  EXPECT_EQ(g1.M, -27);     // byte 104
  EXPECT_EQ(g1.DFL, -37);   // byte 144
  EXPECT_EQ(g1.flag, KJ_SAT_DONE);
  const kw_kjg_sat_rec g2 = get_record<kw_kjg_sat_rec>(WF_KW_KJG_SAT, 2);
  EXPECT_EQ(g2.flag, 0);  // roof-only: not in the _SAT files
  EXPECT_EQ(g2.C[0], 0);
  const kw_kjc_sat_rec c0 = get_record<kw_kjc_sat_rec>(WF_KW_KJC_SAT, 0);
  EXPECT_EQ(c0.total, -3.5f);
  EXPECT_EQ(c0.flag, KJ_SAT_DONE);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJG_SAT), 3);
}

namespace {
std::vector<std::string> g_calls;
void on_reset() { g_calls.push_back("reset"); }
int on_floor(int x, int y, int z, int pass) {
  g_calls.push_back("floor " + std::to_string(x) + "," + std::to_string(y) + " pass " +
                    std::to_string(pass));
  ml_state().kjgw[0].S_K[0] += 1.5f;  // a load lands in the array
  ml_state().kjgw[0].T_K[1] = std::nanf("");  // and a faulty one
  return 0;
}
int on_special(int x, int y, int z, int entry, int mode) {
  g_calls.push_back("special " + std::to_string(x) + "," + std::to_string(y) + " entry " +
                    std::to_string(entry));
  return 0;
}
int on_cant(int x, int y, int z, int attr, int source) {
  g_calls.push_back("cant " + std::to_string(attr) + " source " + std::to_string(source));
  return 0;
}
int on_beam(int attr, int x, int y, int z) {
  g_calls.push_back("beam " + std::to_string(attr));
  return 0;
}
int g_countdown = -1;
void* failing(size_t n) {
  if (g_countdown == 0) {
    g_countdown = -1;  // fails once
    return nullptr;
  }
  if (g_countdown > 0) --g_countdown;
  return mem_alloc(n);
}
}  // namespace

TEST_F(LoadFiles, DriverWalksTheModelAndWritesSetTwo) {
  put_kicnt(2, 1);
  // 5 x 5 lattice: node (1,1) merged (skipped) and node (3,3) with a cantilever-beam load,
  // X edge (2,1) with special loads 0 and 2, hidden edge (2,3) with a special load, panel
  // (2,2) with a floor and a lower floor.
  idseg_rec node{}, merged{}, edge{}, hidden{}, panel{};
  merged.kind = node.kind = CELL_NODE;
  merged.flags = NODE_CANT_LOAD1 | NODE_MERGED_XP;
  node.flags = NODE_CANT_LOAD1;
  node.index = 0;
  edge.kind = hidden.kind = CELL_EDGE;
  edge.flags = EDGE_LOAD0 | EDGE_LOAD2;
  hidden.flags = EDGE_LOAD0 | CELL_HIDDEN;
  panel.kind = CELL_PANEL;
  panel.flags = PANEL_FLOOR | PANEL_LOWER_FLOOR;
  put_lattice(5, 5, {{1 * 5 + 1, merged}, {3 * 5 + 3, node}, {1 * 5 + 2, edge},
                     {3 * 5 + 2, hidden}, {2 * 5 + 2, panel}});
  pseg_rec p{};
  p.cant[0].glist = 1;
  put_records(WF_PSEG, std::vector<pseg_rec>{p});
  load_model();
  put_records(WF_KW_KJGW2, std::vector<kjgw_rec>(5, distinct_girder(9)));  // stale set
  put_records(WF_SLC2, std::vector<slc2_rec>(2));
  g_calls.clear();
  memload_set_dist({on_reset, on_beam, on_cant, on_special, on_floor});
  ASSERT_EQ(member_load_set(), 0);
  const std::vector<std::string> want = {"reset", "special 2,1 entry 3", "reset",
                                         "special 2,1 entry 5", "reset", "floor 2,2 pass 0",
                                         "reset", "floor 2,2 pass 1", "beam 0"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJCW2), 2);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJCW_SAT), 2);
  ASSERT_EQ(wfc_rcnt(WF_KW_KJGW2), 1);
  EXPECT_EQ(get_record<kjgw_rec>(WF_KW_KJGW2, 0).S_K[0], 3.0f);
  EXPECT_EQ(get_record<kjgw_rec>(WF_KW_KJGW2, 0).T_K[1], 0.0f);  // never a NaN in the file
  EXPECT_NE(log_lf().find("KW_KJGW2: 1 values not a number"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJGW_SAT), 1);
  EXPECT_EQ(wfc_rcnt(WF_SLC2), 0);
  EXPECT_EQ(ml_state().kjgw, nullptr);
  EXPECT_EQ(ml_state().kj.con, nullptr);
}

TEST_F(LoadFiles, DriverWithoutColumnsOrLoads) {
  put_kicnt(0, 2);
  ASSERT_EQ(member_load_set(), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJCW2), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJCW_SAT), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJGW2), 2);
  EXPECT_EQ(get_record<kjgw_rec>(WF_KW_KJGW2, 1).S_K[0], 0);
}

TEST_F(LoadFiles, AllocationFailureIsRegisteredAndRetried) {
  put_kicnt(1, 1);
  idseg_rec panel{};
  panel.kind = CELL_PANEL;
  panel.flags = PANEL_FLOOR;
  put_lattice(5, 5, {{2 * 5 + 2, panel}});
  g_calls.clear();
  memload_set_dist({on_reset, on_beam, on_cant, on_special, on_floor});
  seam_alloc_bind(failing);
  g_countdown = 2;  // CALINIT's TLIST and CTLST blocks succeed, kjcw fails
  // The first allocation fails; the retry before the floor call succeeds.
  ASSERT_EQ(member_load_set(), 0);
  seam_alloc_bind(nullptr);
  EXPECT_NE(log_lf().find("(1) kjcw malloc error\n"), std::string::npos) << log_lf();
  EXPECT_NE(file("C:\\DATA\\zd001\\CERR.DAT").find("3000"), std::string::npos);
  EXPECT_EQ(get_record<kjgw_rec>(WF_KW_KJGW2, 0).S_K[0], 1.5f);
}

TEST_F(LoadFiles, KjcwReadSizesTheArraysFromTheFiles) {
  put_records(WF_KW_KJCWB, std::vector<kjcw_rec>(3, distinct_column()));
  put_records(WF_KW_KJGWB, std::vector<kjgw_rec>(2, distinct_girder(1)));
  ASSERT_EQ(kjcw_read(3), 0);  // any pass beyond 1 reads the B set
  EXPECT_EQ(ml_state().kjcw_n, 3);
  EXPECT_EQ(ml_state().kjgw_n, 2);
  EXPECT_EQ(ml_state().kjgw[1].T_KE[1], 22);
  kjcw_free();
  EXPECT_EQ(ml_state().kjcw, nullptr);
}
