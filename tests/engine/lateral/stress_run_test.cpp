// The stress stage on generated buildings: the model generation program and the engine run as
// programs on projects made by the test-support builder. In every storey, direction and frame
// line the pier shears of the seismic and the wind case add up to the line's shares written
// by the stiffness stage; on a symmetric building the lines add up to the storey shear. The
// force files, section files and wall-end force records meet at the elements' force-record
// numbers, and a second run of the stage writes the same bytes. A wall standing on its
// foundation beam has a way down; one standing over an opening below has none of its own.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_text.h"
#include "tests/engine/control/generated_run.h"

namespace {

constexpr int32_t kStage6 = CCPM_STAGE1 << 5;

class StressRun : public GeneratedRun {
 protected:
  std::string bytes(const char* name) {
    wfc_closeall();
    return kobu_test::TempRoot::read_file(root.host(std::string("C:\\DATA\\zd001\\") + name + ".DAT"));
  }
  // The project with its two-by-four options record as the form first writes it, and walls
  // of multiplier 1 (1.96 kN per metre).
  void run_to_stage6(const kobu_test::building& b, float multiplier = 1.0f, int16_t wall_check = 0,
                     uint8_t wall_ends = 0) {
    generate(b);
    our_k_rec ok{};
    wfc_read(WF_OUR_K, 0, 1, &ok);
    ok.torsion = wall_check;
    ASSERT_GE(wfc_writ(WF_OUR_K, 0, 1, &ok), 0);
    wkhan2_rec h = wkhan2_form_defaults();
    h.head.model = wall_ends;
    ASSERT_GE(wfc_writ(WF_WKHAN2, 0, 1, &h), 0);
    // A reference wind speed of 34 m/s on terrain of category 3 (the builder's projects have
    // none, which would leave every wind force 0).
    jis_k_rec jk{};
    wfc_read(WF_JIS_K, 0, 1, &jk);
    jk.v0 = 34;
    jk.roughness = 3;
    ASSERT_GE(wfc_writ(WF_JIS_K, 0, 1, &jk), 0);
    // The designer's wind areas of every level (m2 below and above it, both directions).
    std::vector<wind_rec> wr(static_cast<size_t>(b.above));
    for (wind_rec& r : wr)
      for (int d = 0; d < 2; ++d) r.area_lower[d] = r.area_upper[d] = 4.0f + d;
    ASSERT_GE(wfc_writ(WF_WIND, 0, static_cast<int32_t>(wr.size()), wr.data()), 0);
    wlist_rec w{};
    ASSERT_GT(wfc_read(WF_WLIST, 0, 1, &w), 0);
    w.multiplier = multiplier;
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    wfc_closeall();
    engine({1001, 1002, 1003, 1004, 1005, 1006, 1007});
    ccpm_rec cc{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
    ASSERT_TRUE(cc.done & kStage6) << runlog();
  }
  void clean() {
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
};

kobu_test::building with_opening_and_girder() {
  kobu_test::building b = walls_all_round(1, {910, 1820, 910}, {1820, 1820});
  b.opening(kobu_test::x_edge(1, 0, 1), 1);
  b.beam(kobu_test::y_edge(2, 0, 1), 1);
  return b;
}

// Two storeys on 2 x 1 spans of 1820 mm with walls all round, on foundation beams (beam list
// entry 1, 120 x 450) under every wall of the ground storey; the ground storey has a window
// W1690 (opening list entry 2) at the start of its front line, the upper storey none.
kobu_test::building on_foundation_beams() {
  kobu_test::building b = walls_all_round(2, {1820, 1820}, {1820});
  b.opening(kobu_test::x_edge(0, 0, 1), 2);
  for (int i = 0; i < 2; ++i) b.beam(kobu_test::x_edge(i, 0, 0), 1).beam(kobu_test::x_edge(i, 1, 0), 1);
  b.beam(kobu_test::y_edge(0, 0, 0), 1).beam(kobu_test::y_edge(2, 0, 0), 1);
  b.list(WF_GLIST, kobu_test::beam_entry("FB", 2, 120, 450));
  return b;
}

// Sums of the pier shears of a force file per (storey, direction, line).
using line_key = std::tuple<int, int, int>;
std::map<line_key, double> line_sums(const std::vector<wt_elm_rec>& elm, const std::vector<kw_fow_rec>& f) {
  std::map<line_key, double> s;
  for (const wt_elm_rec& e : elm) {
    if (e.kind == WT_BEAM) continue;
    EXPECT_LT(static_cast<size_t>(e.force_rec), f.size());
    if (static_cast<size_t>(e.force_rec) >= f.size()) continue;
    s[{e.level, e.dir, e.line}] += f[static_cast<size_t>(e.force_rec)].Q_top[2];
  }
  return s;
}

TEST_F(StressRun, PierShearsAddUpToTheLineSharesAndTheStoreyShear) {
  struct Case {
    const char* name;
    kobu_test::building b;
    bool symmetric;
  };
  const Case cases[] = {{"1 x 1", walls_all_round(1, {910}, {910}), true},
                        {"2 storeys, 3 x 2", walls_all_round(2, {910, 1820, 910}, {1820, 1820}), true},
                        {"opening and girder", with_opening_and_girder(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_to_stage6(c.b);
    const auto elm = all<wt_elm_rec>(WF_WT_ELM);
    const auto nezi = all<kw_nezi_rec>(WF_KW_NEZI);
    const auto jis = all<kw_jis_rec>(WF_KW_JIS);
    const auto wind = all<kw_wind_rec>(WF_KW_WIND);
    const int xs = static_cast<int>(c.b.xspans.size()), ys = static_cast<int>(c.b.yspans.size());
    const int per = xs + ys + 2;
    ASSERT_FALSE(elm.empty()) << runlog();
    for (int file : {WF_KW_FOW, WF_KW_WFOW}) {
      SCOPED_TRACE(file);
      const auto sums = line_sums(elm, all<kw_fow_rec>(file));
      std::map<std::pair<int, int>, double> storey;
      for (const auto& [key, q] : sums) {
        const auto [z, dir, line] = key;
        // Storey z's lines from the lowest storey's block; X lines (on Y grid lines) first.
        const size_t rec = static_cast<size_t>((z - 1) * per + (dir == 0 ? line : ys + 1 + line));
        ASSERT_LT(rec, nezi.size());
        const double share = file == WF_KW_FOW ? nezi[rec].share : nezi[rec].w_share;
        EXPECT_TRUE(std::isfinite(q));
        EXPECT_NEAR(q, share, 1e-4 * std::fmax(1.0, std::fabs(share))) << z << " " << dir << " " << line;
        EXPECT_GT(q, 0.0);
        storey[{z, dir}] += q;
      }
      if (!c.symmetric) continue;
      const int n = c.b.above;
      for (const auto& [zd, q] : storey) {
        const auto [z, dir] = zd;
        if (file == WF_KW_FOW) {
          ASSERT_LT(static_cast<size_t>(dir + 2 * z), jis.size());
          EXPECT_NEAR(q, jis[static_cast<size_t>(dir + 2 * z)].qi, 1e-4 * q) << z << " " << dir;
        } else {
          // The wind shear of storey z: the wind forces of it and every storey above.
          double w = 0;
          for (int s = z; s <= n; ++s) w += wind[static_cast<size_t>(n - s)].force[dir];
          EXPECT_NEAR(q, w, 1e-4 * q) << z << " " << dir;
        }
      }
    }
    clean();
  }
}

TEST_F(StressRun, ForceRecordNumbersPairTheElementTableWithTheForceFiles) {
  run_to_stage6(walls_all_round(2, {910, 1820, 910}, {1820, 1820}));
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  const auto fow = all<kw_fow_rec>(WF_KW_FOW);
  const auto gostc = all<kw_gost_rec>(WF_KW_GOSTC);
  const auto mow = all<kw_mow_rec>(WF_KW_MOW);
  const auto ctl = all<wt_ctl_rec>(WF_WT_CTL);
  size_t piers = 0;
  for (const wt_elm_rec& e : elm) piers += e.kind != WT_BEAM;
  ASSERT_GT(piers, 0u);
  // One wall-force and one section record per pier, numbered 0 ... piers - 1.
  EXPECT_EQ(fow.size(), piers);
  EXPECT_EQ(gostc.size(), piers);
  int32_t ctl_piers = 0;
  for (const wt_ctl_rec& r : ctl) ctl_piers += r.piers;
  EXPECT_EQ(static_cast<size_t>(ctl_piers), piers);
  for (const wt_elm_rec& e : elm) {
    if (e.kind == WT_BEAM) continue;
    const size_t r = static_cast<size_t>(e.force_rec);
    ASSERT_LT(r, gostc.size());
    // The section record names the pier's line, direction and level.
    EXPECT_EQ(gostc[r].span, e.line);
    EXPECT_EQ(gostc[r].dir_flag, e.dir);
    EXPECT_EQ(gostc[r].value18, e.level);
    // The wall-end record carries the axial forces of the same pier's wall-force record.
    ASSERT_LT(r, mow.size());
    EXPECT_EQ(mow[r].n_copy[0], fow[r].N[0]);
    EXPECT_EQ(mow[r].n_copy[2], fow[r].n_seismic);
    // Its foot moment is the wall force's, in N·m, without drops.
    EXPECT_NEAR(mow[r].slot[0].v[MOW_M_BASE], std::fabs(fow[r].M_btm[2]) * 1000.0,
                1e-3 * std::fabs(fow[r].M_btm[2]) * 1000.0 + 1e-3);
  }
}

TEST_F(StressRun, ASecondRunOfTheStageWritesTheSameBytes) {
  run_to_stage6(with_opening_and_girder());
  const char* files[] = {"WT_ELM", "WT_CTL", "WTJT", "KW_FOW", "KW_FOG", "KW_WFOW", "KW_WFOG",
                         "KW_GOSTC", "KW_GOSTG", "KW_MOW", "KW_MOW2", "KW_MOW21", "KW_KJG"};
  std::map<std::string, std::string> first;
  for (const char* f : files) first[f] = bytes(f);
  ASSERT_GT(first["KW_FOW"].size(), 40u);
  engine({1007});
  for (const char* f : files) EXPECT_EQ(bytes(f), first[f]) << f;
}

TEST_F(StressRun, AWallOnItsFoundationBeamHasAWayDownAndOneOverAnOpeningHasNone) {
  run_to_stage6(on_foundation_beams());
  const std::string log = runlog();
  // Every ground-storey wall stands on the foundation beam under it, whether an opening
  // beside it leaves a piece of the beam free or the wall runs the whole line.
  EXPECT_EQ(log.find(sj("壁の応力が伝達できない： 階[1]")), std::string::npos) << plat_cp932_to_utf8(log);
  // The upper front wall stands over the ground storey's pier and the beam above its
  // opening, with no pier under its middle: the wall frame builds of stages 3 and 6 (one
  // wall-quantity and eight stress cases) each report it, the first atom of its level.
  const std::string line = sj("壁の応力が伝達できない： 階[2] 位置[0]");
  size_t n = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  EXPECT_EQ(n, 9u) << plat_cp932_to_utf8(log);
  EXPECT_EQ(log.find(sj("壁の応力が伝達できない： 階[2] 位置[1]")), std::string::npos);
  // The element table keeps the mark of that wall alone (the stress runs' post step moves it
  // to the capacity's byte).
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  int front = -1;
  for (const wt_elm_rec& e : elm)
    if (e.kind == WT_BEAM && e.level == 1 && e.dir == 0) front = e.line;
  ASSERT_GE(front, 0) << "the beam over the opening";
  int piers = 0;
  for (const wt_elm_rec& e : elm) {
    if (e.kind == WT_BEAM) continue;
    ++piers;
    const bool over_opening = e.level == 2 && e.dir == 0 && e.line == front;
    EXPECT_EQ(e.path_mark || e.support2, over_opening) << int(e.level) << " " << int(e.dir) << " " << int(e.line);
  }
  EXPECT_EQ(piers, 8);  // one on each of the four lines of each storey
}

#pragma pack(push, 1)
struct hstw {
  int16_t level, dir, line;
  uint8_t res_6[6];
  float pa, qa[2], qy[2], q, h, nl, nr, m;
  uint8_t res_52[36];
};
#pragma pack(pop)
static_assert(sizeof(hstw) == 88);

TEST_F(StressRun, WallEndForcesOfStackedWallsAddUpDownTheStoreys) {
  run_to_stage6(walls_all_round(2, {910}, {910}), 1.0f, 0, 1);
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  const auto fow = all<kw_fow_rec>(WF_KW_FOW);
  const auto h = all<hstw>(WF_KW_HSTWJ);
  const auto mow = all<kw_mow_rec>(WF_KW_MOW);
  ASSERT_EQ(h.size(), 8u);
  std::map<std::pair<int, int>, const wt_elm_rec*> upper;
  for (const wt_elm_rec& e : elm)
    if (e.level == 2) upper[{e.dir, e.line}] = &e;
  for (const wt_elm_rec& e : elm) {
    ASSERT_GT(e.wallend_rec, 0);
    const hstw& r = h[static_cast<size_t>(e.wallend_rec - 1)];
    const double q = fow[static_cast<size_t>(e.force_rec)].Q_top[2], L = e.length / 1000.0, H = 2.7;
    EXPECT_NEAR(r.q, q, 1e-5 * q);
    EXPECT_NEAR(r.h, H, 1e-4);
    EXPECT_NEAR(r.m, q * H, 1e-4 * q);
    double nl = -q * H / L * 1000, nr = q * H / L * 1000;
    if (e.level == 1) {
      // The wall above stands on it end to end and brings its end forces down whole.
      const hstw& u = h[static_cast<size_t>(upper.at({e.dir, e.line})->wallend_rec - 1)];
      nl += u.nl;
      nr += u.nr;
    }
    EXPECT_NEAR(r.nl, nl, 1e-3 * std::fabs(nl)) << int(e.level);
    EXPECT_NEAR(r.nr, nr, 1e-3 * std::fabs(nr));
    // The wall-end forces of the stage take their couples from these records.
    const float* s0 = mow[static_cast<size_t>(e.force_rec)].slot[0].v;
    EXPECT_FLOAT_EQ(s0[MOW_T_POS], r.nr);
    EXPECT_FLOAT_EQ(s0[MOW_T_NEG], -r.nl);
    EXPECT_EQ(fow[static_cast<size_t>(e.force_rec)].N[2], 0.0f);
  }
}

TEST_F(StressRun, WeakWallsAreCountedWallByWallAndStoreyByStorey) {
  // Multiplier 0.1: each 910 mm wall allows 0.1 x 0.91 x 1.96 = 0.178 kN, below its line's
  // share (half the storey shear of 0.49 kN); the storey's two walls fall short of it too.
  // The walls' list names no face, so their frame toughness is 0: both directions fail.
  for (const auto& [check, count] : {std::pair{int16_t{1}, 3}, std::pair{int16_t{0}, 1}}) {
    SCOPED_TRACE(check);
    run_to_stage6(walls_all_round(1, {910}, {910}), 0.1f, check);
    const auto warn = all<kw_warn_rec>(WF_KW_WARN);
    ASSERT_EQ(warn.size(), 1u);
    for (int n : {73, 74}) {
      EXPECT_EQ(warn[0].flag[n], 1) << n;
      EXPECT_EQ(warn[0].value[n], count) << n;
    }
    for (int n : {26, 27}) {
      EXPECT_EQ(warn[0].flag[n], 1) << n;
      EXPECT_EQ(warn[0].value[n], 1.0f) << n;
    }
    clean();
  }
  // Strong walls: no warning of the four.
  run_to_stage6(walls_all_round(1, {910}, {910}), 5.0f, 1);
  const auto warn = all<kw_warn_rec>(WF_KW_WARN);
  ASSERT_EQ(warn.size(), 1u);
  for (int n : {73, 74}) EXPECT_EQ(warn[0].flag[n], 0) << n;
}

}  // namespace
