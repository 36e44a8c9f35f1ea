// The road of one calculation on the sample buildings, through the installed programs: the
// suite is installed into a fresh root folder, the main job has the input program enter the
// sample, check it (command 52) and calculate it (command 53: model generation and engine),
// and the project's work files are compared with what the sample describes: the members
// entered, a clean check, the completion bits of the stages that ran, the floor areas
// against the areas computed by hand from the sample's spans, and vertical equilibrium at
// every level once the engine's first stage has run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/axial.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/job_spawn.h"
#include "tests/support/snapshot.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"
#include "platform/plat_png.h"
#include "tests/viewer/pdf_check.h"
#include "viewer/core/items.h"

namespace {

namespace fs = std::filesystem;

// What a sample enters, by lattice level (level 0 the ground).
struct sample {
  const char* script;
  int levels;
  std::vector<int> walls, openings, beams;  // edges carrying each, per level
  std::vector<double> area;                 // floor area per level, m2, by hand
  // Wall weight handed straight down onto the wall columns of each level, kN, by hand.
  std::vector<double> handed_down = {};
  // The sample sets hold-downs and anchor bolts on its timber walls' ends: the stud check
  // judges them, and a wall whose hardware falls short in the capacity cases (the ends'
  // forces at the walls' ultimate shear) has its entry in the error register.
  bool hardware = false;
  // Strip footings under the walls: their total area (m2) and, by hand from the weight the
  // sample's comment gives, the contact pressure an engineer expects under them (kN/m2).
  double strip_area = 0, strip_pressure = 0;
  // The failures the sample keeps on purpose, as the summary's verdict names them, in its
  // order; checked only where the sample states them (ng_stated).
  bool ng_stated = false;
  std::vector<std::string> ng = {};
  // Piles: how many the pile design finds, one under each foundation list entry.
  int piles = 0;
  // The floor area of the roof level entered on its sheet (床面積), m2: the roof program's
  // planes carry the roof, and no floor lies on that level.
  double roof_level_area = 0;
};

// Sample 1: 3640 x 2730, four walls on level 1, foundation beams under them, the ground floor
// of 3.64 x 2.73 = 9.9372 m2, the roof level under the roof program's roof.
// It stands on strip footings of 450 mm under its four walls (3.64 and 2.73 m long), 0.5 m
// deep in 20 kN/m3: 2 x 0.45 x (3.64 + 2.73) = 5.733 m2 carrying the estimate's 63 kN and
// 10 kN/m2 of footing and soil, 63 / 5.733 + 10 = 21.0 kN/m2. It passes every check the engine
// makes.
const sample kSample1{"sample1.txt", 2, {0, 4}, {0, 0}, {4, 0}, {9.9372, 0}, {}, true,
                      5.733, 63 / 5.733 + 10, true, {}, 0, 9.9372};
// Sample 2: X 2730 + 1820 + 2730 = 7280, Y 3640 + 2730 = 6370; the perimeter has 3 + 3 + 2 + 2
// = 10 edges on levels 1 and 2, one window on level 1, foundation beams on level 0; floors of
// 7.28 x 6.37 = 46.3736 m2 on levels 0 and 1, the roof level under the roof program's roof.
// It stands on strip footings of 450 mm under its ten walls: 0.45 x 27.3 = 12.285 m2 carrying
// the estimate's 322 kN and 10 kN/m2 of footing and soil. It passes every check the engine
// makes.
const sample kSample2{"sample2.txt", 3, {0, 10, 10}, {0, 1, 0}, {10, 0, 0}, {46.3736, 46.3736, 0}, {},
                      true, 12.285, 322 / 12.285 + 10, true, {}, 0, 46.3736};

// Sample 3: X 1820 + 1820 + 1365 + 1820 + 1820 + 1365 = 10010, Y 4 x 1820 = 7280; walls on
// levels 1 and 2 along the perimeter (6 + 6 + 4 + 4 edges), grid line X4 (4) and Y3 west of X4
// (3); on level 1 three windows, one small window and a doorway, the girder over the doorway;
// foundation beams under the 27 walls on level 0; floors of 10.01 x 7.28 = 72.8728 m2 on
// levels 0 and 1, the roof level under the roof program's roof.
// It stands on strip footings under the 27 walls, 450 mm wide under the outer walls (34.58 m)
// but 500 mm under their four short corner pieces on the eaves' lines (4 x 1.365 m), 600 mm
// under the inner ones on Y3 and X4 (5.005 + 7.28 m): 0.45 x 29.12 + 0.5 x 5.46 + 0.6 x
// 12.285 = 23.205 m2, carrying the estimate's 506 kN and 10 kN/m2 of footing and soil. It
// passes every check the engine makes.
const sample kSample3{"sample3.txt", 3, {0, 27, 27}, {0, 5, 0}, {27, 1, 0}, {72.8728, 72.8728, 0}, {},
                      true, 23.205, 506 / 23.205 + 10, true, {}, 0, 72.8728};

// Sample 4: X 4 x 1820 = 7280, Y 3 x 1820 = 5460; walls on levels 1-3 along the perimeter
// (4 + 4 + 3 + 3 edges) and grid line X3 (3), the 17 of level 1 concrete (wall list entry 8);
// the concrete storey (level 1) has two windows and a doorway, each timber storey two
// windows; foundation beams under the 17 walls on level 0; floors of 7.28 x 5.46 = 39.7488
// m2 on levels 0 to 2, the roof level under the roof program's roof. The windows of the second storey (W1690: 1690 wide, sill 900) stand
// over concrete piers, so the lower half of their walls (2.7 m / 2 = 1.35 m) goes straight
// down onto the piers of level 1: the sill wall 0.90 m of 0.50 kN/m2 and the sash from 0.90
// to 1.35 m of 0.40 kN/m2, 2 x 1.69 x (0.45 + 0.18) = 2.1294 kN. The third storey's windows
// stand over those of the second, whose lintels take them.
// It stands on 17 embedded PHC piles of 300 mm, one in a cap of 0.8 x 0.8 m under the middle
// of each wall piece of the concrete storey (check_piles gives the hand values). It keeps on
// purpose the capacity stage's count of beams failing in shear at the mechanism (the short
// foundation beam under the doorway).
const sample kSample4{"sample4.txt", 4, {0, 17, 17, 17}, {0, 3, 2, 2}, {17, 0, 0, 0},
                      {39.7488, 39.7488, 39.7488, 0}, {0, 2.1294, 0, 0}, true,
                      0, 0, true,
                      {"engine warning 51 保有水平耐力の計算で梁がせん断破壊している箇所がある（ＮＧ数）: 1"}, 17, 39.7488};

// The storey shears of wind an engineer expects (the samples' comments, by hand from the wind
// pressure rule: q = 0.6 Er^2 Gf V0^2, walls Cf = 0.8 kz + 0.4, the roof's by its pitch, the
// areas above each storey's mid-height), X and Y in kN, top storey first.
struct wind_hand {
  const char* storey;
  double x, y;
};
const std::map<std::string, std::vector<wind_hand>> kWindByHand = {
    {"sample1.txt", {{"1F", 5.2, 6.8}}},
    {"sample2.txt", {{"2F", 15.2, 17.6}, {"1F", 33.0, 37.9}}},
    {"sample3.txt", {{"2F", 18.2, 25.1}, {"1F", 38.6, 53.1}}},
    {"sample4.txt", {{"3F", 14.5, 19.2}, {"2F", 30.9, 41.2}, {"1F", 46.9, 62.5}}},
    {"sample5.txt", {{"1F", 11.7, 15.6}}},
    {"sample6.txt", {{"2F", 15.2, 17.6}, {"1F", 33.0, 37.9}}},
    {"sample7.txt", {{"2F", 15.2, 17.6}, {"1F", 33.0, 37.9}}},
};

int spawn(std::vector<std::string> args, const std::vector<std::string>& extra_env, const std::string& out) {
  return kobu_test::spawn_job(std::move(args), extra_env, out);
}

bool contains(const std::string& text, const char* utf8) { return text.find(sj(utf8)) != std::string::npos; }

// Sample 5: 4 x 3 spans of 1820 = 7280 x 5460; walls on level 1 along the perimeter (4 + 4 + 3
// + 3 edges) and grid line X3 (3); two windows, a small window and a doorway; foundation beams
// under the 17 walls on level 0, the mat beside the ground floor there; the ground floor of
// 7.28 x 5.46 = 39.7488 m2, the roof level under the roof program's roof. It passes every check
// the engine makes.
const sample kSample5{"sample5.txt", 2, {0, 17}, {0, 4}, {17, 0}, {39.7488, 0}, {}, true, 0, 0, true, {}, 0, 39.7488};

// Sample 6: sample 2's house brought in by the ftd import, so the same 10 edges of walls on
// levels 1 and 2, the window on level 1, the foundation beams ("kisoG") under the walls on
// level 0 and the floors of 46.3736 m2 on the three levels. It stands on strip footings
// under its ten walls, 500 mm along X and 550 mm along Y: 0.5 x 14.56 + 0.55 x 12.74 = 14.287
// m2 carrying the estimate's 340 kN and 10 kN/m2 of footing and soil. It passes every check
// the engine makes.
const sample kSample6{"sample6.txt", 3, {0, 10, 10}, {0, 1, 0}, {10, 0, 0}, {46.3736, 46.3736, 46.3736}, {},
                      true, 14.287, 340 / 14.287 + 10, true, {}};

// Sample 7: sample 2's house in a multi-snow area (100 cm of snow at 30 N/m2 per cm, taken
// long-term and short-term), so the same members and floors, its rafters 2x10 for the snow
// (the roof 646 N/m2); its strip footings of 800 mm under the ten walls, 0.8 x 27.3 = 21.84
// m2, carry the estimate's 471 kN (326 kN and the long-term 0.7 x 207.4 kN of the roof's
// snow) and 10 kN/m2 of footing and soil. It passes every check the engine makes.
const sample kSample7{"sample7.txt", 3, {0, 10, 10}, {0, 1, 0}, {10, 0, 0}, {46.3736, 46.3736, 0}, {},
                      true, 21.84, 471 / 21.84 + 10, true, {}, 0, 46.3736};

class Road : public ::testing::Test {
 protected:
  // Install the suite, run the main job on the sample; its output.
  void run_road(const sample& s) {
    const std::string inst = root.host() + "/c/KOBU";
    ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
    const std::string out = root.host() + "/job.txt";
    const int rc = spawn({inst + "/kobujob", inst + "/samples/" + s.script},
                         {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120"}, out);
    job = kobu_test::TempRoot::read_file(out);
    ASSERT_EQ(rc, 0) << job;
    ASSERT_EQ(wfc_ini_read(), 0);
    ASSERT_EQ(wfc_project_set(1), 0);
    plan_log = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WJIDO.LOG"));
    work_log = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG"));
  }

  // The members and floor regions of the saved model against the sample.
  void check_entered(const sample& s) {
    model_state m{};
    wkibo_rec kibo{};
    const char* no_memory = nullptr;
    ASSERT_EQ(model_load(m, kibo, &no_memory), "");
    const grid_lattice g = lattice_of(m.rcnt);
    ASSERT_EQ(g.nz, s.levels);
    std::vector<int> walls(g.nz), openings(g.nz), beams(g.nz);
    std::vector<double> area(g.nz);
    for (int z = 0; z < g.nz; ++z)
      for (int y = 0; y < g.ny2; ++y)
        for (int x = 0; x < g.nx2; ++x) {
          const idseg_rec& c = *model_cell(m, x, y, z);
          if (c.kind == CELL_EDGE) {
            walls[z] += (c.flags & EDGE_WALL) ? 1 : 0;
            openings[z] += (c.flags & EDGE_OPENING) ? 1 : 0;
            beams[z] += (c.flags & EDGE_BEAM) ? 1 : 0;
          }
          if (c.kind != CELL_PANEL || !(c.flags & PANEL_FLOOR)) continue;
          // A region from its origin panel to its far-corner panel: the nodes at its corners.
          const sseg_rec& r = m.sseg[c.index];
          const idseg_rec* lo = model_cell(m, x - 1, y - 1, z);
          const idseg_rec* hi = model_cell(m, r.far_x + 1, r.far_y + 1, z);
          ASSERT_TRUE(lo && hi && lo->kind == CELL_NODE && hi->kind == CELL_NODE) << x << " " << y << " " << z;
          const pseg_rec& a = m.pseg[lo->index];
          const pseg_rec& b = m.pseg[hi->index];
          area[z] += (double(b.x) - a.x) * (double(b.y) - a.y) / 1e6;
        }
    model_release(m);
    EXPECT_EQ(walls, s.walls);
    EXPECT_EQ(openings, s.openings);
    EXPECT_EQ(beams, s.beams);
    for (int z = 0; z < g.nz; ++z) EXPECT_NEAR(area[z], s.area[z], 1e-9) << "level " << z;
  }

  // The samples pass the data check: no finding (the concrete walls of sample 4 bear by their
  // section and need no multiplier).
  void check_clean(const sample&) {
    int findings = 0;
    for (const chkrsl_rec& c : wfc_read_all<chkrsl_rec>(WF_CHKRSL))
      if (c.severity == 1 || c.severity == 2) ++findings;
    EXPECT_EQ(findings, 0);
    char dir[160];
    ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
    const std::string report = kobu_test::TempRoot::read_file(root.host(std::string(dir) + "\\CHECK.TXT"));
    EXPECT_TRUE(contains(report, "エラーはありません")) << plat_cp932_to_utf8(report);
  }

  // The completion bits against the run logs: a bit is set exactly when its stage ran whole.
  int32_t check_bits() {
    const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
    EXPECT_EQ(ccpm.size(), 1u);
    const int32_t done = ccpm.empty() ? 0 : ccpm[0].done;
    EXPECT_TRUE(done & CCPM_WALLS) << "the wall division ran";
    const bool floors_whole = plan_log.find("not built") == std::string::npos;
    EXPECT_EQ((done & CCPM_FLOORS) != 0, floors_whole) << plat_cp932_to_utf8(plan_log);
    if (!(done & CCPM_FLOORS)) {
      EXPECT_TRUE(contains(work_log, "自動処理を実行してません")) << "the engine refuses an ungenerated model";
    }
    // The engine's stages run on a generated model only, and every later stage after the
    // first (some of the later ones only when ticked, so no order among those is implied).
    const int32_t stages = done & CCPM_ALL & ~(CCPM_WALLS | CCPM_FLOORS);
    if (stages) {
      EXPECT_TRUE(done & CCPM_FLOORS);
    }
    if (stages & ~CCPM_LOADS) {
      EXPECT_TRUE(done & CCPM_LOADS);
    }
    return done;
  }

  // Stage 0: the storey table's floor areas and the axial forces.
  void check_stage0(const sample& s) {
    const auto stor = wfc_read_all<kw_stor_rec>(WF_KW_STOR);
    ASSERT_EQ(static_cast<int>(stor.size()), s.levels);
    for (int z = 0; z < s.levels; ++z) {
      const double entered = z == s.levels - 1 && s.roof_level_area > 0 ? s.roof_level_area : s.area[z];
      if (entered > 0) {
        EXPECT_NEAR(stor[z].si, entered, 1e-4 * entered) << "level " << z;
      }
    }
    // The loads entered on the members at or above a level equal the axial forces of the
    // columns of that level. The entered loads are read where the axial transfer does not
    // add to them: the own weights of the wall columns, the floor, roof and special loads of
    // the floor passes (KW_KJCW, KW_KJGW: the transfer adds what a girder sends to a column
    // into the column's B_D, S_K, YS_K and T_K), and the girders' own-weight and wall-weight
    // rows of end shears. These loads hang down, so neither end's reaction is negative: the
    // sum of the shears' sizes is the load (end 0 of a span holds minus its reaction, the
    // root of a cantilever on end 0 the reaction itself). A wall column carries in wall_down
    // the wall weight handed down onto it (a sill wall standing over a pier below) and the
    // wall reactions of the girders whose ends the transfer sent to the wall columns: the
    // first is a load entered on the column, the second is already counted with the girder.
    const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
    const auto kjg = wfc_read_all<kw_kjg_rec>(WF_KW_KJG);
    const auto kjcw = wfc_read_all<kjcw_rec>(WF_KW_KJCW);
    const auto kjgw = wfc_read_all<kjgw_rec>(WF_KW_KJGW);
    ASSERT_FALSE(kjc.empty());
    ASSERT_EQ(kjcw.size(), kjc.size());
    ASSERT_EQ(kjgw.size(), kjg.size());
    // Where snow lies long, its long-term share is a long-term load.
    const auto snows = wfc_read_all<snows_rec>(WF_SNOWS);
    const double snow_long = !snows.empty() && snows[0].kind == 2 ? snows[0].f_long : 0.0;
    int top = 0, bottom = kjc[0].head.level;
    for (const kw_kjc_rec& c : kjc) top = std::max<int>(top, c.head.level), bottom = std::min<int>(bottom, c.head.level);
    for (int level = bottom; level <= top; ++level) {
      // The wall weight handed straight onto this level's wall columns.
      double down = 0;
      for (const kw_kjc_rec& c : kjc)
        if (c.head.level == level) down += c.wall_down;
      for (const kw_kjg_rec& g : kjg)
        for (int e = 0; e < 2; ++e)
          if (g.head.level == level && (g.B & (e == 0 ? KJG_SENT_WALL0 : KJG_SENT_WALL1))) down -= g.wall[e];
      const double by_hand = static_cast<size_t>(level) < s.handed_down.size() ? s.handed_down[level] : 0.0;
      EXPECT_NEAR(down, by_hand, 1e-3) << "level " << level;
      double entered = 0, axial = 0, scale = 0;
      auto enter = [&](double w) { entered += w, scale += std::fabs(w); };
      for (size_t i = 0; i < kjc.size(); ++i) {
        const kw_kjc_rec& c = kjc[i];
        if (c.head.level == level) axial += c.N_T;
        if (c.head.level < level) continue;
        const kjcw_rec& w = kjcw[i];
        enter(double(c.own_weight) + c.wall_down + w.B_D + w.S_K + w.CSK + w.YS_K + w.T_K + snow_long * (double(w.S_S) + w.CSS));
      }
      for (size_t i = 0; i < kjg.size(); ++i) {
        const kw_kjg_rec& g = kjg[i];
        if (g.head.level < level) continue;
        const kjgw_rec& w = kjgw[i];
        for (int e = 0; e < 2; ++e)
          enter(double(w.B_D[e]) + w.S_K[e] + w.CSK[e] + w.YS_K[e] + w.T_K[e] + snow_long * (double(w.S_S[e]) + w.CSS[e]));
        enter(std::fabs(double(g.Q[0][0])) + std::fabs(g.Q[0][1]));
        enter(std::fabs(double(g.Q[4][0])) + std::fabs(g.Q[4][1]));
        for (int e = 0; e < 2; ++e)
          if (g.B & (e == 0 ? KJG_SENT_WALL0 : KJG_SENT_WALL1)) entered -= g.wall[e];
      }
      EXPECT_GT(entered, 0) << "level " << level;
      EXPECT_NEAR(axial, entered, 1e-5 * scale) << "level " << level;
    }
  }

  // The stages the job reports, the foundation stage's load points against the lowest
  // level's axial forces, and the document it printed.
  void check_document_and_foundation(const sample& s, int32_t done) {
    for (int st = 0; st <= 10; ++st)
      EXPECT_NE(job.find("engine stage " + std::to_string(st) + " "), std::string::npos) << st << "\n" << job;
    // While it runs, the job shows each engine stage as it ends: done when its bit is set,
    // else stopped, with its time; the programs' run logs only under --trace.
    for (int st = 0; st <= 10; ++st) {
      char head[32];
      std::snprintf(head, sizeof head, "\n      stage %-2d ", st);
      const size_t at = job.find(head);
      ASSERT_NE(at, std::string::npos) << st << "\n" << job;
      const std::string line = job.substr(at + 1, job.find('\n', at + 1) - at - 1);
      const char* outcome = st == 10 ? ": " : (done & ccpm_stage_bits(st)) == ccpm_stage_bits(st) ? ": done, " : ": stopped, ";
      EXPECT_NE(line.find(outcome), std::string::npos) << line;
      EXPECT_EQ(line.substr(line.size() - 4), " ms)") << line;
    }
    EXPECT_EQ(job.find("    kobuwork | "), std::string::npos) << job;
    // Stages 0-8 are built and run whole; a stage that stops says which routine it lacks.
    EXPECT_EQ(done & (CCPM_STAGE1 << 7), CCPM_STAGE1 << 7) << job;
    if (!(done & CCPM_STAGE9)) {
      EXPECT_NE(job.find("is not part of this build (保有水平耐力)"), std::string::npos) << job;
    }
    // Foundation equilibrium: the load points under the walls carry the lowest level.
    const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
    ASSERT_FALSE(kjc.empty());
    int bottom = kjc[0].head.level;
    for (const kw_kjc_rec& c : kjc) bottom = std::min<int>(bottom, c.head.level);
    double axial = 0, points = 0;
    for (const kw_kjc_rec& c : kjc)
      if (c.head.level == bottom) axial += c.N_T;
    const auto btb = wfc_read_all<kw_btb_rec>(WF_KW_BTBN);
    ASSERT_FALSE(btb.empty()) << job;
    for (const kw_btb_rec& b : btb) points += b.N;
    EXPECT_NEAR(points, axial, 1e-4 * axial);
    if (s.strip_area > 0) {
      // Foundation equilibrium under the strip footings: Σ σ A over the footings, each with
      // the pressure of its load points, is the lowest level's axial total and the footings'
      // own weight (Df γ = 10 kN/m2); each footing's direct-footing record likewise, σ A = N + W.
      const auto foot = wfc_read_all<kw_btsn_rec>(WF_KW_BTSN);
      ASSERT_FALSE(foot.empty()) << job;
      double sa = 0, area = 0;
      for (const kw_btsn_rec& f : foot) sa += f.pressure * f.A, area += f.A;
      EXPECT_NEAR(area, s.strip_area, 1e-3);
      EXPECT_NEAR(sa, axial + 10.0 * area, 1e-3 * axial);
      double direct = 0;
      for (const t_dkiso_rec& t : wfc_read_all<t_dkiso_rec>(WF_T_DKISO)) direct += t.sig.long_term(0) * t.Bx * t.By;
      EXPECT_NEAR(direct, axial + 10.0 * area, 1e-3 * axial);
      // The mean pressure against the hand estimate (3 %); the largest of the footings taken
      // as one rigid plate lies above it by the level's eccentricity (at most 10 % on these
      // plans). The summary names the governing value, the larger of that and the largest
      // pressure under a footing designed with its own loads, within the allowable 50 kN/m2
      // of the common foundation conditions.
      const double mean = sa / area;
      EXPECT_NEAR(mean / s.strip_pressure, 1.0, 0.03) << mean;
      double plate = 0, footing = 0;
      for (const kw_btsn_rec& f : foot) plate = std::max(plate, double(f.pressure));
      for (const t_dkiso_rec& t : wfc_read_all<t_dkiso_rec>(WF_T_DKISO))
        for (int q = 0; q < 2; ++q) footing = std::max(footing, double(t.sig.long_term(q)));
      EXPECT_GE(plate, mean - 0.05);
      EXPECT_LE(plate, 1.1 * mean);
      char line[64];
      std::snprintf(line, sizeof line, "  ground pressure    largest %.1f kN/m2 ", std::max(plate, footing));
      const size_t g = job.find(line);
      ASSERT_NE(g, std::string::npos) << line << "\n" << job;
      EXPECT_NE(job.find(footing >= plate ? "under the footing " : "under the strip footings as one rigid plate", g), std::string::npos)
          << job.substr(g, 160);
      EXPECT_NE(job.find("allowable 50.0 kN/m2: OK", g), std::string::npos) << job.substr(g, 160);
      // The short-term cases of the footings against the short-term allowable value the
      // sample enters, twice the long-term one, as the direct footing list judges them. The
      // foundation list enters no seismic axial forces, so they carry the long-term loads (in a
      // multi-snow area 0.35 S less, which sample 7's own test checks).
      const auto sn = wfc_read_all<snows_rec>(WF_SNOWS);
      const bool multi = !sn.empty() && sn[0].kind == 2;
      double seismic = 0;
      for (const t_dkiso_rec& t : wfc_read_all<t_dkiso_rec>(WF_T_DKISO))
        for (int q = 0; q < 2; ++q)
          for (int k = 0; k < 2; ++k) {
            EXPECT_FLOAT_EQ(t.kyopi[1], 100.0f) << t.name;
            if (!multi) {
              EXPECT_FLOAT_EQ(t.sig.seismic(q, k), t.sig.long_term(q)) << t.name;
            }
            seismic = std::max(seismic, double(t.sig.seismic(q, k)));
          }
      char short_line[128];
      std::snprintf(short_line, sizeof short_line,
                    "  ground pressure    largest %.1f kN/m2 (short-term, the seismic cases) under the footing ", seismic);
      const size_t st = job.find(short_line);
      ASSERT_NE(st, std::string::npos) << short_line << "\n" << job;
      EXPECT_NE(job.find("allowable 100.0 kN/m2: OK; the foundation list's entries give no seismic axial forces", st),
                std::string::npos)
          << job.substr(st, 240);
      EXPECT_NE(job.find("  overturning        on the strip footings, Mo / Mr kN m:"), std::string::npos) << job;
    }
    // Lateral equilibrium: the frame lines of a storey take its whole storey shear, each its
    // stiffness's part raised by its torsion factor (the Y grid lines carry X, the X lines Y).
    ASSERT_TRUE(done & (CCPM_STAGE1 << 3)) << job;
    const auto jis = wfc_read_all<kw_jis_rec>(WF_KW_JIS);
    const auto nezi = wfc_read_all<kw_nezi_rec>(WF_KW_NEZI);
    ASSERT_FALSE(nezi.empty());
    int storeys_checked = 0;
    for (size_t r = 0; r < jis.size(); ++r) {
      const kw_jis_rec& j = jis[r];
      if (j.kind != 1) continue;
      const int x_line = static_cast<int>(r % 2);
      double parts = 0, shares = 0;
      for (const kw_nezi_rec& n : nezi) {
        if (n.x_line != x_line || std::strncmp(n.level, j.name, sizeof n.level) != 0 || n.alpha <= 0) continue;
        parts += n.share / n.alpha;
        shares += n.share;
      }
      EXPECT_NEAR(parts, j.qi, 1e-4 * j.qi + 1e-6) << j.name << " direction " << x_line;
      EXPECT_GE(shares, j.qi * (1 - 1e-6)) << j.name << " direction " << x_line;
      ++storeys_checked;
    }
    EXPECT_GT(storeys_checked, 0);
    // The summary's seismic table: a row per computed storey and direction; the ground-level
    // row, which takes no storey shear without basement storeys, shows no Ai and Ci.
    for (size_t r = 0; r < jis.size(); ++r) {
      const kw_jis_rec& j = jis[r];
      char row[96];
      std::snprintf(row, sizeof row, "%-6s  %-3s  %9.2f  %6.3f  %6.3f  %9.2f", plat_cp932_to_utf8(std::string(j.name, strnlen(j.name, sizeof j.name))).c_str(),
                    r % 2 ? "Y" : "X", j.wi, j.ai, j.ci, j.qi);
      EXPECT_EQ(job.find(row) != std::string::npos, j.kind >= 1) << row << "\n" << job;
    }
    // The capacity table names each storey record as the seismic table names that storey,
    // one row per direction.
    const auto cap = wfc_read_all<ckw_kai_rec>(WF_CKW_KAI);
    if (!cap.empty()) {
      std::map<std::string, int> rows;
      const size_t c = job.find("\n  capacity           storey");
      ASSERT_NE(c, std::string::npos) << job;
      for (size_t p = job.find('\n', c + 1) + 1; job.compare(p, 21, std::string(21, ' ')) == 0; p = job.find('\n', p) + 1)
        ++rows[job.substr(p + 21, job.find(' ', p + 21) - p - 21)];
      std::map<std::string, int> want;
      for (const kw_jis_rec& j : jis)
        if (j.kind >= 1) want[plat_trim(plat_cp932_to_utf8(std::string(j.name, strnlen(j.name, sizeof j.name))))] = 2;
      EXPECT_EQ(rows.size(), cap.size()) << job;
      for (const auto& [name, n] : rows) EXPECT_EQ(want[name], n) << name << "\n" << job;
    }
    // The distribution factor of each storey above ground by the textbook formula, from the
    // weight ratio and the period (h the period height entered): 0.03 h for a wooden
    // building, h (0.02 + 0.01 a) over a concrete ground storey, a the share of h above the
    // concrete storey's height.
    const auto jis_k = wfc_read_all<jis_k_rec>(WF_JIS_K);
    ASSERT_EQ(jis_k.size(), 1u);
    const double h = jis_k[0].period_height / 1000.0;
    const auto kai = wfc_read_all<wkai_rec>(WF_WKAI);
    ASSERT_GE(kai.size(), 2u);
    const bool concrete_below = kai[kai.size() - 2].kind != 0;
    if (concrete_below) {
      EXPECT_GT(jis_k[0].wrc_height, 0) << "the sample sets the concrete storey's height";
    }
    const double t = concrete_below ? h * (0.02 + 0.01 * (h - jis_k[0].wrc_height / 1000.0) / h) : 0.03 * h;
    EXPECT_GT(t, 0.0) << "the sample sets the period height";
    double total = 0;
    for (const kw_jis_rec& j : jis)
      if (j.kind == 1) total = std::max<double>(total, j.twi);
    for (const kw_jis_rec& j : jis) {
      if (j.kind != 1) continue;
      const double alpha = j.twi / total;
      EXPECT_NEAR(j.ai, 1 + (1 / std::sqrt(alpha) - alpha) * 2 * t / (1 + 3 * t), 1e-4) << j.name;
    }
    // The weight on the ground against the engineer's estimate in the sample's comment, a hand
    // calculation from the unit loads of the layers, within 3 %.
    const size_t w = job.find("  weight on ground   ");
    ASSERT_NE(w, std::string::npos) << job;
    const std::string weight = job.substr(w + 21, job.find('\n', w) - w - 21);
    const size_t about = weight.find(", about ");
    ASSERT_NE(about, std::string::npos) << weight;
    const double engine = std::atof(weight.c_str()), estimate = std::atof(weight.c_str() + about + 8);
    EXPECT_NEAR(engine, axial, 0.05 + 1e-3 * axial) << weight;
    EXPECT_NEAR(engine / estimate, 1.0, 0.03) << weight;
    // The roof's true area and weight against the estimate in the sample's comment (true area =
    // plan area / cos of the slope, times the unit load of the roof's build-up), within 1 %.
    if (const size_t r = job.find("  roof               "); r != std::string::npos && job.find(", about ", r) < job.find('\n', r)) {
      const std::string roof = job.substr(r + 21, job.find('\n', r) - r - 21);
      const size_t about = roof.find("; about ");
      ASSERT_NE(about, std::string::npos) << roof;
      const size_t kn = roof.find(" kN long-term");
      ASSERT_NE(kn, std::string::npos) << roof;
      const double area = std::atof(roof.c_str()), load = std::atof(roof.c_str() + roof.rfind(' ', kn - 1) + 1);
      const size_t and_at = roof.find(" m2 and ", about);
      ASSERT_NE(and_at, std::string::npos) << roof;
      EXPECT_NEAR(area / std::atof(roof.c_str() + about + 8), 1.0, 0.01) << roof;
      EXPECT_NEAR(load / std::atof(roof.c_str() + and_at + 8), 1.0, 0.01) << roof;
    }
    // The engine's error register holds nothing but the not-built codes (7010 + stage) of the
    // stages the job reports as lacking a routine.
    char dir[160];
    ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
    const std::string cerr = kobu_test::TempRoot::read_file(root.host(std::string(dir) + "\\CERR.DAT"));
    int capacity_short = 0;
    for (size_t p = 0; p < cerr.size();) {
      size_t q = cerr.find('\n', p);
      if (q == std::string::npos) q = cerr.size();
      const std::string entry = cerr.substr(p, q - p);
      p = q + 1;
      if (entry.find_first_not_of(" \t\r") == std::string::npos) continue;
      const int code = std::atoi(entry.c_str());
      if (s.hardware && (code == 22007 || code == 22008)) {
        ++capacity_short;
        continue;
      }
      ASSERT_TRUE(code >= 7010 && code <= 7020) << plat_cp932_to_utf8(entry);
      const std::string line = job.substr(job.find("engine stage " + std::to_string(code - 7010) + " "));
      EXPECT_NE(line.substr(0, line.find('\n')).find("is not part of this build"), std::string::npos)
          << plat_cp932_to_utf8(entry) << "\n" << job;
    }
    // The hardware entries reach the stud check's records, and each wall whose hardware falls
    // short in the capacity cases has its entry in the register (the stage's warnings count
    // them by direction).
    int with_hardware = 0;
    for (const kw_cd2x4_rec& r : wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4)) with_hardware += r.wklist > 0 ? 1 : 0;
    EXPECT_EQ(with_hardware > 0, s.hardware);
    const auto warn = wfc_read_all<kw_warn_rec>(WF_KW_WARN);
    ASSERT_EQ(warn.size(), 1u);
    auto warned = [&](int n) { return warn[0].flag[n] ? static_cast<int>(warn[0].value[n]) : 0; };
    EXPECT_EQ(capacity_short, warned(38) + warned(39));
    // The document: the summary's path and page count, the pages counted here one by one.
    const size_t at = job.find("  document           ");
    ASSERT_NE(at, std::string::npos) << job;
    const std::string line = job.substr(at + 21, job.find('\n', at) - at - 21);
    const size_t comma = line.rfind(", ");
    ASSERT_NE(comma, std::string::npos) << line;
    const std::string pdf = kobu_test::TempRoot::read_file(line.substr(0, comma));
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u) << line;
    int pages = 0;
    for (size_t p = pdf.find("/Type /Page"); p != std::string::npos; p = pdf.find("/Type /Page", p + 1))
      pages += pdf.compare(p, 12, "/Type /Pages") != 0;
    EXPECT_GT(pages, 0);
    EXPECT_EQ(line.substr(comma + 2), std::to_string(pages) + " pages");
    check_headings_and_contents(s, line.substr(0, comma), pages);
  }

  // Every page heading names the project as the sample's output-scale sheet has it (its
  // heading name, or the project's name when it has none); the contents page, printed last,
  // gives each chapter and the overview sheet the page number their first page bears. The
  // overview sheet prints the foundation the sample stands on.
  void check_headings_and_contents(const sample& s, const std::string& pdf, int pages) {
    static const std::map<std::string, std::string> kFoundation = {
        {"sample3.txt", "布基礎"}, {"sample4.txt", "杭基礎"}, {"sample5.txt", "べた基礎"}};
    static const std::map<std::string, std::string> kHeading = {
        {"sample1.txt", "サンプル1 平屋"},
        {"sample2.txt", "サンプル2 二階建"},
        {"sample3.txt", "サンプル3 家族の家 構造計算書"},
        {"sample4.txt", "サンプル4 壁式RCの上の二階 構造計算書"},
        {"sample5.txt", "サンプル5 平屋 構造計算書"},
        {"sample6.txt", "サンプル6 取込み"},
        {"sample7.txt", "サンプル7 多雪区域"}};
    const std::regex head("《\\s*(.*?)\\s*》.*物件 \\[ (.*?)\\s*\\].*PAGE (\\d+)");
    std::map<std::string, int> first;  // heading title (a chapter's) -> its first page number
    std::string contents;
    int headed = 0;
    for (int p = 1; p <= pages; ++p) {
      const std::string t = pdf_check::text(pdf, p);
      std::smatch m;
      if (std::regex_search(t, m, head)) {
        ++headed;
        EXPECT_EQ(m[2].str(), kHeading.at(s.script)) << "page " << p;
        first.emplace(m[1].str(), std::stoi(m[3].str()));
        if (t.find("＊＊＊ 構 造 設 計 概 要 書 ＊＊＊") != std::string::npos) {
          first.emplace("構造設計概要書", std::stoi(m[3].str()));
          std::smatch k;
          if (const auto f = kFoundation.find(s.script); f != kFoundation.end()) {
            EXPECT_TRUE(std::regex_search(t, k, std::regex("基礎形式\\s*:\\s*(\\S+)"))) << t;
            EXPECT_EQ(k.size() > 1 ? k[1].str() : "", f->second) << s.script;
          }
        }
      }
      if (t.find("目         次") != std::string::npos) {
        EXPECT_EQ(p, pages) << "the contents page comes last";
        contents = t;
      }
    }
    EXPECT_GT(headed, pages / 2);
    ASSERT_FALSE(contents.empty()) << "no contents page";
    const std::regex entry("^\\s*(\\d+\\. \\S+|構造設計概要書)\\s+P\\.(\\d+)\\s*$", std::regex::multiline);
    int entries = 0;
    for (auto it = std::sregex_iterator(contents.begin(), contents.end(), entry); it != std::sregex_iterator(); ++it) {
      ++entries;
      const auto at = first.find((*it)[1].str());
      ASSERT_NE(at, first.end()) << (*it)[0].str() << " names no page heading\n" << contents;
      EXPECT_EQ(at->second, std::stoi((*it)[2].str())) << (*it)[0].str();
    }
    EXPECT_GE(entries, 2) << contents;  // the overview sheet and the data echo at least
    check_document(s, pdf, pages, first);
  }

  // The whole document: its page count, the IPA fonts embedded, the chapter of every offered
  // text item that the submission print ticks among the page headings, no word beyond its
  // page's right or bottom edge, no list cut at its line capacity, and every page looked at once in a contact sheet of
  // thumbnails, kept as the reference (tests/road/ref/, KOBU_UPDATE_REFERENCES=1 makes it).
  void check_document(const sample& s, const std::string& pdf, int pages, const std::map<std::string, int>& first) {
    EXPECT_EQ(pdf_check::pages(pdf), pages);
    const std::string fonts = pdf_check::fonts(pdf);
    EXPECT_NE(fonts.find("IPA"), std::string::npos) << fonts;
    for (size_t at = fonts.find("IPA"); at != std::string::npos; at = fonts.find("IPA", at + 1)) {
      const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
      EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
    }
    // The offered items from the job dump the summary names.
    const size_t at = job.find("  viewer job dump    ");
    ASSERT_NE(at, std::string::npos) << job;
    const std::string dump = kobu_test::TempRoot::read_file(job.substr(at + 21, job.find('\n', at) - at - 21));
    std::set<int> offered;
    for (size_t p = dump.find("\nitem "); p != std::string::npos; p = dump.find("\nitem ", p + 1))
      if (dump.compare(p + 20, 7, "offered") == 0) offered.insert(std::atoi(dump.c_str() + p + 6));
    EXPECT_FALSE(offered.empty()) << dump;
    // No build failed: an item with nothing to list (its walls by wall multipliers, no
    // concrete storey, no pile of its kind) says it has no data, in the dump and the summary.
    for (size_t p = dump.find("\nitem "); p != std::string::npos; p = dump.find("\nitem ", p + 1))
      if (dump.compare(p + 20, 12, "build failed") == 0)
        ADD_FAILURE() << s.script << ": " << plat_cp932_to_utf8(dump.substr(p + 1, dump.find('\r', p) - p - 1));
    EXPECT_EQ(job.find(" build failed\n"), std::string::npos) << job;
    for (const subm_row& r : subm_order(false)) {
      if (!offered.count(r.item) || item_kind(r.item) != OUT_TEXT || (outlst(r.item).flags & 0xFF) != 1) continue;
      if (r.chapter == 13) continue;
      std::string t = plat_cp932_to_utf8(chapter_title(r.chapter));
      t = std::regex_replace(t, std::regex("^《\\s*|\\s*》$"), "");
      EXPECT_TRUE(first.count(t)) << s.script << ": item " << r.item << " offered, its chapter " << t
                                  << " heads no page";
    }
    // Every word inside its page box.
    std::string box;
    pdf_check::run({"pdftotext", "-bbox", pdf, "-"}, box);
    const std::regex page_re("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
    const std::regex word_re("<word xMin=\"[0-9.-]+\" yMin=\"[0-9.-]+\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>");
    int page = 0, words = 0;
    double w = 0, h = 0;
    const std::regex tag_re("<page [^>]*>|<word [^>]*>[^<]*</word>");
    for (std::sregex_iterator i(box.begin(), box.end(), tag_re), e; i != e; ++i) {
      const std::string tag = (*i)[0];
      std::smatch m;
      if (std::regex_match(tag, m, page_re)) {
        ++page;
        w = std::stod(m[1]), h = std::stod(m[2]);
      } else if (std::regex_match(tag, m, word_re)) {
        ++words;
        EXPECT_LE(std::stod(m[1]), w) << s.script << " page " << page << ": " << m[3] << " beyond the right edge";
        EXPECT_LE(std::stod(m[2]), h) << s.script << " page " << page << ": " << m[3] << " beyond the bottom edge";
      }
    }
    EXPECT_EQ(page, pages);
    EXPECT_GT(words, pages);
    // Every list within its line capacity: the viewer's run log says when a list's lines are
    // full and the rest is left out.
    const std::string view_log = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WOUT.LOG"));
    EXPECT_FALSE(view_log.empty());
    for (size_t p = view_log.find("lines are full"); p != std::string::npos; p = view_log.find("lines are full", p + 1)) {
      const size_t a = view_log.rfind('\n', p) + 1;
      ADD_FAILURE() << s.script << ": " << view_log.substr(a, view_log.find('\n', p) - a);
    }
    contact_sheet(s, pdf, pages);
  }

  // Thumbnails of every page (pdftoppm at 8 dpi), ten to a row, compared with the reference.
  void contact_sheet(const sample& s, const std::string& pdf, int pages) {
    const std::string dir = root.host() + "/thumbs";
    std::filesystem::create_directories(dir);
    std::string out;
    pdf_check::run({"pdftoppm", "-r", "8", "-png", pdf, dir + "/p"}, out);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(static_cast<int>(files.size()), pages);
    plat_surface first;
    ASSERT_TRUE(ras_load_png(files.front(), first));
    const int tw = first.width + 4, th = first.height + 4, cols = 10;
    plat_surface sheet;
    sheet.resize(tw * cols, th * ((pages + cols - 1) / cols), 0x00808080);
    for (int k = 0; k < pages; ++k) {
      plat_surface t;
      ASSERT_TRUE(ras_load_png(files[static_cast<size_t>(k)], t));
      for (int y = 0; y < t.height && y < th - 4; ++y)
        for (int x = 0; x < t.width && x < tw - 4; ++x)
          sheet.row((k / cols) * th + 2 + y)[(k % cols) * tw + 2 + x] = t.row(y)[x];
    }
    const std::string name = std::regex_replace(s.script, std::regex("\\.txt$"), "") + "-contact";
    const std::string png = root.host() + "/" + name + ".png";
    ASSERT_TRUE(plat_save_png(sheet, png));
    // A document changed on purpose: look at the new sheet, then KOBU_UPDATE_REFERENCES=1 makes
    // it the reference.
    SCOPED_TRACE("the contact sheet " + png + " (look at it; KOBU_UPDATE_REFERENCES=1 makes it the reference)");
    pdf_check::matches_reference(png, "../road", name);
  }

  // The wind of every storey: the engine's storey shears within 5 % of the hand values, and
  // the summary shows both.
  void check_wind(const sample& s) {
    const auto w2 = wfc_read_all<kw_wind2_rec>(WF_KW_WIND2);
    const std::vector<wind_hand>& hand = kWindByHand.at(s.script);
    ASSERT_EQ(w2.size(), hand.size());
    for (size_t i = 0; i < hand.size(); ++i) {
      const kw_wind2_rec& w = w2[i];
      EXPECT_EQ(plat_trim(std::string(w.name, strnlen(w.name, sizeof w.name))), hand[i].storey);
      const double by_hand[2] = {hand[i].x, hand[i].y};
      for (int d = 0; d < 2; ++d) {
        EXPECT_NEAR(w.shear[d] / by_hand[d], 1.0, 0.05) << hand[i].storey << " " << d;
        char row[96];
        std::snprintf(row, sizeof row, "%-6s  %-3s  %8.2f  %10.1f  %5.3f", hand[i].storey, d ? "Y" : "X", w.shear[d],
                      by_hand[d], w.shear[d] / by_hand[d]);
        EXPECT_NE(job.find(row), std::string::npos) << row << "\n" << job;
      }
    }
  }

  // Sample 4 on piles, against the lowest level's axial forces and the hand values of its
  // comment: the pile list entry P1 (embedded PHC of class A, 10 m, the soil N 30 at the tip,
  // Ns 10 over 4 m, qu 50 kN/m2 over 6 m, E0 350 N/cm2), caps of 0.8 x 0.8 m with Df 0.5 m
  // of 20 kN/m3 and the group's horizontal force of 133.4 kN both ways.
  void check_piles(const sample& s) {
    const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
    int bottom = kjc.empty() ? 0 : kjc[0].head.level;
    for (const kw_kjc_rec& c : kjc) bottom = std::min<int>(bottom, c.head.level);
    double axial = 0;
    for (const kw_kjc_rec& c : kjc)
      if (c.head.level == bottom) axial += c.N_T;
    const auto sk = wfc_read_all<s_kihon_rec>(WF_S_KIHON);
    ASSERT_EQ(static_cast<int>(sk.size()), s.piles) << job;
    // The pile loads: the footings' long-term axial forces are the lowest level's, and each
    // pile carries its footing's force and its cap, 0.64 m2 x 0.5 m x 20 kN/m3 = 6.4 kN.
    const double cap = 0.8 * 0.8 * 0.5 * 20.0;
    double loads = 0, piled = 0, heaviest = 0;
    int count = 0;
    for (const s_kihon_rec& r : sk) {
      loads += r.NL;
      piled += r.long_load[0];
      count += r.n[0];
      heaviest = std::max(heaviest, double(r.long_load[0]));
      EXPECT_NEAR(r.Wf[0], cap, 1e-4) << r.name;
      EXPECT_NEAR(r.long_load[0], r.NL + cap, 1e-4) << r.name;
      EXPECT_EQ(r.D[0], 300.0f) << r.name << ": the first size of the master's item is enough";
    }
    EXPECT_NEAR(loads, axial, 1e-4 * axial);
    EXPECT_NEAR(piled, axial + s.piles * cap, 1e-4 * axial);
    EXPECT_EQ(count, s.piles) << "one pile a cap";
    // One pile's allowable vertical capacity by the notification's formula for embedded piles,
    // Ra = (200 N Ap + (10/3 Ns Ls + 1/2 qu Lc) psi) / 3, D = 0.3 m (the pile body's 860 kN
    // does not govern); short-term twice that.
    const double D = 0.3, Ap = KOBU_PI * D * D / 4, psi = KOBU_PI * D;
    const double Ra = (200.0 * 30 * Ap + (10.0 / 3.0 * 10 * 4 + 0.5 * 50 * 6) * psi) / 3.0;
    EXPECT_NEAR(Ra, 230.39, 0.01);
    const auto verp = wfc_read_all<ftverp_rec>(WF_FTVERP);
    ASSERT_EQ(verp.size(), sk.size());
    for (const ftverp_rec& v : verp) {
      EXPECT_NEAR(v.Ra[0], Ra, 1e-5 * Ra);
      EXPECT_NEAR(v.design[1], 2 * Ra, 1e-5 * Ra);
    }
    for (const s_kihon_rec& r : sk) EXPECT_NEAR(r.ratio[0][0], r.long_load[0] / Ra, 1e-5);
    // The horizontal force: 133.4 kN over the 17 piles, and the head moment of a fixed head,
    // M0 = Q / (2 beta), beta = (kh D / 4 E I)^(1/4) with kh = 0.8 E0 D^-3/4 (D in cm), E of
    // the PHC concrete 40000 N/mm2 (the maker's value the sample enters in the pile master)
    // and I of the 300 mm pile 34607.8 cm4.
    const double Q = 133.4 / s.piles, kh = 0.8 * 350.0 * std::pow(30.0, -0.75);  // N/cm3
    const double E = 40000.0 * 100.0, I = 34607.8;                              // N/cm2, cm4
    const double beta = std::pow(kh * 30.0 / (4.0 * E * I), 0.25);                // 1/cm
    const double M0 = Q * 1000.0 / (2.0 * beta) / 1e5;                           // kN m
    EXPECT_NEAR(M0, 6.69, 0.01);
    const auto sui = wfc_read_all<fts_sui_rec>(WF_FTS_SUI);
    ASSERT_EQ(sui.size(), sk.size());
    for (const fts_sui_rec& h : sui)
      for (int d = 0; d < 2; ++d) {
        EXPECT_NEAR(h.shear[d][0], Q, 1e-4);
        EXPECT_NEAR(std::fabs(h.head_moment[d][0]), M0, 1e-4 * M0);
      }
    // The summary names the pile result and the foundation beams designed on the piles.
    char line[160];
    std::snprintf(line, sizeof line, "  piles              %d footings: largest load / capacity long-term %.3f, ",
                  s.piles, heaviest / Ra);
    EXPECT_NE(job.find(line), std::string::npos) << line << "\n" << job;
    EXPECT_NE(job.find("  foundation beams   3 designed under the pile-head moments and the ground reaction: NG 0 of 3"),
              std::string::npos) << job;
    // The overturning is the two-by-four rule's, on the strips of the design conditions under
    // the walls; the summary says so, and that the piles take its axial forces.
    EXPECT_NE(job.find("  overturning        on the design conditions' strips (枠 判定: 2 of 0.80 m for X, 3 of 0.80 m "
                       "for Y; the building stands on piles, whose check takes the overturning's axial forces), Mo / Mr kN m:"),
              std::string::npos) << job;
  }

  // Every failure the summary's verdict names, its count checked against its head line.
  std::vector<std::string> verdict() const {
    const size_t at = job.find("\n  verdict            ");
    EXPECT_NE(at, std::string::npos) << job;
    std::vector<std::string> named;
    if (at == std::string::npos) return named;
    const std::string head = job.substr(at + 22, job.find('\n', at + 1) - at - 22);
    if (head != "no NG in any check the engine made") {
      for (size_t p = job.find('\n', at + 1) + 1; job.compare(p, 23, "                       ") == 0;) {
        const size_t q = job.find('\n', p);
        named.push_back(job.substr(p + 23, q - p - 23));
        p = q + 1;
      }
      EXPECT_EQ(head, std::to_string(named.size()) + " NG:");
    }
    return named;
  }
  // The summary's verdict: every failure it names, exactly the ones the sample keeps on purpose.
  void check_verdict(const sample& s) {
    const std::vector<std::string> named = verdict();
    if (s.ng_stated) {
      EXPECT_EQ(named, s.ng) << job.substr(job.find("\n  verdict            "));
    }
  }

  void road(const sample& s) {
    ASSERT_NO_FATAL_FAILURE(run_road(s));
    ASSERT_NO_FATAL_FAILURE(check_entered(s));
    ASSERT_NO_FATAL_FAILURE(check_clean(s));
    const int32_t done = check_bits();
    wfc_closeall();
    // The model is generated whole and the engine's first stage runs whole on it.
    ASSERT_TRUE(done & CCPM_FLOORS) << "the model generation's floor division did not complete\n"
                                    << plat_cp932_to_utf8(plan_log);
    ASSERT_TRUE(done & CCPM_LOADS) << "the engine's stage 0 (荷重軸力計算) did not run\n"
                                   << plat_cp932_to_utf8(work_log);
    ASSERT_TRUE(done & CCPM_AXIAL) << "the axial transfer of stage 0 did not complete\n"
                                   << plat_cp932_to_utf8(work_log);
    ASSERT_EQ(wfc_project_set(1), 0);
    check_stage0(s);
    check_wind(s);
    check_document_and_foundation(s, done);
    if (s.piles > 0) check_piles(s);
    if (s.piles > 0) check_pile_master_edit();
    check_verdict(s);
    wfc_closeall();
  }

  // The pile item the sample edits in the pile master program (2001 set, record 1, group 2,
  // item 1: its concrete modulus typed as 40000 N/mm2 and kept in t/cm2) is the project's own,
  // the installation's masters stay as released, and the transfer put the value into every
  // size of the pile list's entry (in N/mm2, as the foundation stage reads it).
  void check_pile_master_edit() {
    char dir[160];
    ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
    const std::string mine = kobu_test::TempRoot::read_file(plat_host_path(std::string(dir) + "\\FTPMAS2.DAT"));
    const std::string released = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\Zmast\\FTPMAS2.DAT"));
    ASSERT_EQ(mine.size(), released.size());
    auto e_conc = [](const std::string& f) {  // big-endian float of the item's field 41
      const size_t at = 32 + 0 * 206584 + 56 + 1 * 25816 + 56 + 0 * 1288 + 140 + 4 * 41;
      uint32_t u = 0;
      for (int k = 0; k < 4; ++k) u = (u << 8) | static_cast<uint8_t>(f[at + static_cast<size_t>(k)]);
      float v = 0;
      std::memcpy(&v, &u, sizeof v);
      return static_cast<double>(v);
    };
    EXPECT_NEAR(e_conc(mine), 40000 * 0.010197162129779282, 1e-3);
    EXPECT_NEAR(e_conc(released), 408.0, 1e-3) << "the installation's masters are not the ones edited";
    const auto piles = wfc_read_all<ftpil_rec>(WF_FTPIL);
    ASSERT_EQ(piles.size(), 1u);
    for (int k = 0; k < FTPIL_SIZES; ++k) EXPECT_NEAR(piles[0].size[0][k].e_conc, 40000.0, 0.05) << k;
  }

  // The installed program `name` replaced by a shell script (its text after "#!/bin/sh");
  // the real program stays beside it as <name>.real.
  void wrap_program(const char* name, const std::string& script) {
    const std::string inst = root.host() + "/c/KOBU/";
    ASSERT_EQ(std::rename((inst + name).c_str(), (inst + name + ".real").c_str()), 0);
    kobu_test::TempRoot::write_file(inst + name, "#!/bin/sh\n" + script);
    ASSERT_EQ(chmod((inst + name).c_str(), 0755), 0);
  }
  void install() { ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root)); }
  // The main job on a sample (sample 1 unless named) on the installation as it stands; its exit
  // code, its output in job.
  int run_job(std::string script = "") {
    const std::string inst = root.host() + "/c/KOBU";
    const std::string out = root.host() + "/job.txt";
    if (script.empty()) script = inst + "/samples/sample1.txt";
    const int rc = spawn({inst + "/kobujob", script},
                         {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120"}, out);
    job = kobu_test::TempRoot::read_file(out);
    return rc;
  }
  std::string last_line() const {
    std::string t = job;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    return t.substr(t.rfind('\n') + 1);
  }

  kobu_test::TempRoot root;
  std::string job, plan_log, work_log;
};

TEST_F(Road, OneStoreyOneSpan) { road(kSample1); }
TEST_F(Road, TwoStoreysThreeByTwoSpans) { road(kSample2); }
TEST_F(Road, TwoStoreysSixByFourSpans) { road(kSample3); }
// Sample 4 sets the beams' and slabs' concrete of its concrete storey's two levels on their
// sheet (階別梁床) to its walls' Fc21, as its comment says: every concrete beam the beam stage
// and the foundation stage design is of Fc21 (the master's second record), none of Fc18.
TEST_F(Road, ConcreteGroundStoreyUnderTwoTimberStoreys) {
  ASSERT_NO_FATAL_FAILURE(road(kSample4));
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto conc = wfc_read_all<mconc_rec>(WF_MCONC);
  ASSERT_GE(conc.size(), 2u);
  EXPECT_STREQ(conc[1].name, "Fc21");
  int beams = 0;
  auto fc21 = [&beams](const auto& records) {
    for (const auto& g : records) {
      if (g.head.label[0] == 0) continue;  // the all-zero record of a timber member
      EXPECT_EQ(g.head.conc, 1) << std::string(g.head.label, strnlen(g.head.label, sizeof g.head.label));
      ++beams;
    }
  };
  fc21(wfc_read_all<kw_gdaw_rec>(WF_KW_GDAW));
  fc21(wfc_read_all<km_gdaw_rec>(WF_KM_GDAW));
  EXPECT_GE(beams, 9);
  wfc_closeall();
}

// Sample 7 in the Order's combinations of a multi-snow area, by hand. The roof's snow is its
// true area 69.14 m2 x 3.0 kN/m2 = 207.42 kN, resting on the eaves' walls (Y1, Y3), a half
// each: 103.71 kN on each eaves wall of both storeys, none on the gables. A stud pier's
// long-term axial force is G + P, its load records' long-term total (which holds 0.7 S) less
// 0.7 S; the judgement's snow cases per stud are G + P + S and G + P + 0.7 S. The lintel of
// the window W1690 (1.69 m) takes the front eaves wall's snow line over its span: 103.71 kN
// along the 8.48 m of the roof's support line, 12.23 kN/m, 10.33 kN at each end; its bending
// in G + P, G + P + 0.7 S (medium-long), G + P + S (medium-short) and G + P + 0.35 S + K
// (short-term) from its long-term column (G + P + 0.7 S) and its snow column S, each within
// its allowable stress, as the record judges. The strip footings (direct-foundation entries
// without seismic axial forces) take the long-term total G + P + 0.7 S and in their seismic
// cases G + P + 0.35 S, 0.35 of each entry's snow less; the entries under the eaves walls
// carry the roof's whole snow, 207.42 kN, 72.60 kN less in the seismic cases. The building's
// overturning in the wind resists with its weight without that snow: the seismic case's
// weight W0 + ΣWi less 0.35 × 207.42 kN, on strips that carry the whole of it (W L / 2).
TEST_F(Road, TwoStoreysInAMultiSnowArea) {
  ASSERT_NO_FATAL_FAILURE(road(kSample7));
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto snows = wfc_read_all<snows_rec>(WF_SNOWS);
  ASSERT_EQ(snows.size(), 1u);
  EXPECT_EQ(snows[0].kind, 2);
  EXPECT_EQ(snows[0].depth, 100);
  EXPECT_EQ(snows[0].unit_weight, 30);
  const double S = 69.14 * 3.0 / 2;  // kN on each eaves wall
  const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
  int piers = 0;
  for (const kw_cd2x4_rec& r : wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4)) {
    const std::string name(r.name, strnlen(r.name, sizeof r.name));
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    const bool eaves = name.rfind("Y01", 0) == 0 || name.rfind("Y03", 0) == 0;
    const bool whole = name == "Y01-01A3" || name == "Y03-01A2" || name == "Y03-01A3";  // one pier a wall
    if (!eaves) {
      EXPECT_NEAR(r.n_snow, 0.0, 1e-6);
      continue;
    }
    if (whole) {
      EXPECT_NEAR(r.n_snow, S, 0.02);
      // The long-term total of the wall's columns on the pier's level, less 0.7 S.
      double total = 0;
      for (const kw_kjc_rec& c : kjc)
        if (std::strncmp(c.head.label, name.c_str(), 3) == 0 && c.head.label[7] == name[7]) total += c.N_T;
      EXPECT_NEAR(r.n_long, total - 0.7 * S, 0.02);
      EXPECT_NEAR(r.snow_stud[0], (r.n_long + S) * 1000.0 / r.studs, 1.0);
      EXPECT_NEAR(r.snow_stud[1], (r.n_long + 0.7 * S) * 1000.0 / r.studs, 1.0);
      ++piers;
    }
  }
  EXPECT_EQ(piers, 3);
  // The front ground storey's two piers beside the window carry its wall's snow together.
  double front = 0;
  for (const kw_cd2x4_rec& r : wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4))
    if (std::strncmp(r.name, "Y01-", 4) == 0 && r.name[7] == '2') front += r.n_snow;
  EXPECT_NEAR(front, S, 0.02);
  // The lintel.
  const auto lintels = wfc_read_all<kw_gd2x4_rec>(WF_KW_GD2X4);
  const kw_gd2x4_rec* l = nullptr;
  for (const kw_gd2x4_rec& g : lintels)
    if (std::strncmp(g.name, "Y01-02A2", 8) == 0) l = &g;
  ASSERT_NE(l, nullptr);
  const double w = S / 8.48, end = w * 1.69 / 2;
  EXPECT_NEAR(std::fabs(l->Q[0][GDC_SNOW]), end, 0.01);
  EXPECT_NEAR(std::fabs(l->Q[2][GDC_SNOW]), end, 0.01);
  // The record's snow column has the sign of the long-term one: G + P + a S = L + (a - 0.7) S.
  const double ML = l->M[1][GDC_LONG], MS = l->M[1][GDC_SNOW];
  auto sigma = [&](double a) { return 1000.0 * std::fabs(ML + (a - 0.7) * MS) / l->zx; };
  // Fb with its factors, from the long-term allowable Fb x 1.1 / 3: 1.43 / 3 and 1.6 / 3 of it.
  const double fb = l->f_long[2] * 3 / 1.1;
  EXPECT_NEAR(l->fb_medium[1], fb * 1.43 / 3, 1e-3);
  EXPECT_NEAR(l->fb_medium[0], fb * 1.6 / 3, 1e-3);
  EXPECT_LT(sigma(0.0), l->f_long[2]);
  EXPECT_LT(sigma(0.7), fb * 1.43 / 3);
  EXPECT_LT(sigma(1.0), fb * 1.6 / 3);
  const double seismic = std::max(std::fabs(l->sigma[1][GDC_SEIS_POS]), std::fabs(l->sigma[1][GDC_SEIS_NEG]));
  EXPECT_LT(sigma(0.35) + seismic, l->f_short[2]);
  EXPECT_EQ(l->ng_bend, 0);
  EXPECT_EQ(l->ng_shear, 0);
  // The strip footings.
  const auto entries = wfc_read_all<kslist_rec>(WF_KSLIST);
  double snow = 0, less = 0;
  int footings = 0;
  for (const t_dkiso_rec& t : wfc_read_all<t_dkiso_rec>(WF_T_DKISO)) {
    ASSERT_GE(t.ksl, 1);
    ASSERT_LE(t.ksl, static_cast<int>(entries.size()));
    const kslist_rec& k = entries[static_cast<size_t>(t.ksl - 1)];
    snow += k.snow_n;
    less += t.NL[0] - t.Ns[0][0];
    for (int q = 0; q < 2; ++q)
      for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(t.Ns[q][c], t.NL[q] - 0.35 * k.snow_n, 0.01) << t.ksl;
        EXPECT_NEAR(t.sig.seismic(q, c), t.sig.long_term(q) * t.Ns[q][c] / t.NL[q], 0.01) << t.ksl;
        EXPECT_LT(t.sig.seismic(q, c), t.kyopi[1]);
      }
    EXPECT_LT(t.sig.long_term(0), t.kyopi[0]);
    ++footings;
  }
  EXPECT_EQ(footings, 10);
  EXPECT_NEAR(snow, 2 * S, 0.05);
  EXPECT_NEAR(less, 0.35 * 2 * S, 0.05);
  // The overturning.
  const auto tento = wfc_read_all<kw_tento_rec>(WF_KW_TENTO);
  ASSERT_EQ(tento.size(), 1u);
  const kw_tento_rec& o = tento[0];
  double weight = o.w0;  // W0 and the seismic weights (the X rows)
  const auto jis = wfc_read_all<kw_jis_rec>(WF_KW_JIS);
  for (size_t k = 0; k < jis.size(); k += 2) weight += jis[k].wi;
  EXPECT_NEAR(o.w, weight, 0.01);
  EXPECT_NEAR(o.snow_out, 0.35 * 2 * S, 0.05);
  EXPECT_NEAR(o.w_wind, weight - 0.35 * 2 * S, 0.05);
  EXPECT_LT(o.w_wind, o.sigma_s * o.bx * o.ly);  // lighter than the edge strip carries
  EXPECT_NEAR(o.mr_wind[0], o.w_wind * o.lx / 2, 0.01);
  EXPECT_NEAR(o.mr_wind[1], o.w_wind * o.ly / 2, 0.01);
  EXPECT_NEAR(o.mr[0], o.w * o.lx / 2, 0.01);
  for (int d = 0; d < 2; ++d) EXPECT_EQ(o.judge[2 + d], o.mw[d] <= o.mr_wind[d] ? 1 : 2);
  wfc_closeall();
}

// An edit in the pile master reaches the pile check: on sample 4 the pile master program
// (on the project's own masters, as the input program starts it with KOBU.INI naming the
// installation) sets the long-term allowable capacity of the embedded PHC piles' first item's
// first size, 300 mm, below what the ground gives one pile (230.4 kN); the foundation stage
// run on its own then takes it as the design capacity of every pile, and a raise of it by 30
// kN raises the capacity by exactly that and lowers each ratio to its load over the new
// capacity. What else the stage computes stays.
TEST_F(Road, APileMasterEditMovesThePileCheckByTheEdit) {
  ASSERT_NO_FATAL_FAILURE(run_road(kSample4));
  wfc_closeall();
  const std::string inst = root.host() + "/c/KOBU";
  kobu_test::TempRoot::write_file(root.host("C:\\WINDOWS\\KOBU.INI"), "C:\\KOBU\r\n");
  // The guideline record 1, the pile kind group 2 (PHC embedded), its item 1: the PHC sheet;
  // Enter walks from the name to size column [ 1 ]'s long-term capacity (kN).
  auto edit = [&](const char* kn) {
    std::string keys = "clock 1000\nmove Form1.wi00 400 100\nkey Enter\nkey Down\nkey Enter\nkey Enter\n";
    for (int k = 0; k < 13; ++k) keys += "key Enter\n";
    for (const char* c = kn; *c; ++c) keys += std::string("key ") + *c + "\n";
    keys += "key Enter\nkey Escape\nkey Escape\nkey Escape\nkey Escape\nkey Escape\n";
    kobu_test::TempRoot::write_file(root.host() + "/pm.txt", keys);
    const std::string env = "KOBU_ROOT=" + root.host(), deadline = "KOBU_DEADLINE=120";
    ASSERT_EQ(spawn({inst + "/kobufound", "1"}, {env, deadline, "KOBU_SCRIPT=" + root.host() + "/pm.txt"},
                    root.host() + "/pm.out"), 0)
        << kobu_test::TempRoot::read_file(root.host() + "/pm.out");
    std::string stage;
    for (int st = 1001; st <= 1010; ++st) stage += "dlg_tick COMPUTATION " + std::to_string(st) + " off\n";
    kobu_test::TempRoot::write_file(root.host() + "/found.txt", stage + "dlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n");
    ASSERT_EQ(spawn({inst + "/kobuwork"}, {env, deadline, "KOBU_SCRIPT=" + root.host() + "/found.txt"},
                    root.host() + "/work.out"), 0)
        << kobu_test::TempRoot::read_file(root.host() + "/work.out");
    ASSERT_EQ(wfc_project_set(1), 0);
  };
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto before = wfc_read_all<s_kihon_rec>(WF_S_KIHON);
  ASSERT_EQ(before.size(), 17u);
  EXPECT_NEAR(before[0].design[0][0], 230.38, 0.01) << "the ground governs before the edit";
  wfc_closeall();
  ASSERT_NO_FATAL_FAILURE(edit("150"));
  const auto low = wfc_read_all<s_kihon_rec>(WF_S_KIHON);
  const auto low_verp = wfc_read_all<ftverp_rec>(WF_FTVERP);
  wfc_closeall();
  ASSERT_NO_FATAL_FAILURE(edit("180"));
  const auto high = wfc_read_all<s_kihon_rec>(WF_S_KIHON);
  const auto high_verp = wfc_read_all<ftverp_rec>(WF_FTVERP);
  wfc_closeall();
  ASSERT_EQ(low.size(), before.size());
  ASSERT_EQ(high.size(), before.size());
  ASSERT_EQ(high_verp.size(), before.size());
  // The typed kN stored in t as a float and converted back: within float rounding.
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(low[i].design[0][0], 150.0, 1e-4) << i;
    EXPECT_NEAR(high[i].design[0][0], 180.0, 1e-4) << i;
    EXPECT_NEAR(high[i].design[0][0] - low[i].design[0][0], 30.0, 2e-4) << i;
    EXPECT_NEAR(high_verp[i].material[0], 180.0, 1e-4) << i;
    EXPECT_NEAR(low_verp[i].material[0], 150.0, 1e-4) << i;
    EXPECT_NEAR(low[i].ratio[0][0], low[i].long_load[0] / 150.0, 1e-6) << i;
    EXPECT_NEAR(high[i].ratio[0][0], high[i].long_load[0] / 180.0, 1e-6) << i;
    // The loads, the short-term capacity (twice the ground's) and the count stay.
    EXPECT_EQ(high[i].long_load[0], before[i].long_load[0]) << i;
    EXPECT_EQ(high[i].design[0][1], before[i].design[0][1]) << i;
    EXPECT_EQ(high[i].ratio[0][1], before[i].ratio[0][1]) << i;
    EXPECT_EQ(high[i].n[0], before[i].n[0]) << i;
  }
}

// The model generated afresh, then the engine twice as the job runs it: the second run
// writes every file as the first wrote it, though the first starts from the generated model
// and the second from the one the first saved (the wall-quantity stage writes its equivalent
// thickness and the stress-wall marks into the element table). In both the wall column
// X04-02B2 under the doorway's girder weighs, by hand, 0.35 kN/m2 of the inner gypsum wall x
// 0.92 m x (2.7 m - 0.286 m of girder) + 5 kN/m3 x 0.114 m x 0.286 m x 0.92 m of the girder,
// a dimension-lumber girder that weighs as its lumber (three 38 x 286 pieces at 5 kN/m3, not
// the storey's beam concrete of 24 kN/m3) = 0.927302 kN, which the column under it carries as
// the own weight of the levels above.
TEST_F(Road, TheEngineRunsOnAGeneratedModelTwiceWithTheSameFiles) {
  ASSERT_NO_FATAL_FAILURE(road(kSample3));
  char dir[160];
  ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
  const std::string host = root.host(dir);
  auto files = [&] {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(host))
      if (e.path().extension() == ".DAT") m[e.path().filename()] = kobu_test::TempRoot::read_file(e.path());
    return m;
  };
  const std::string inst = root.host() + "/c/KOBU";
  auto run = [&](const std::string& program, const char* script) {
    std::vector<std::string> env = {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120"};
    if (script) env.push_back("KOBU_SCRIPT=" + inst + "/" + script);
    return spawn({inst + "/" + program, "1"}, env, root.host() + "/rerun.txt");
  };
  // The engine runs as the job ran it: every stage ticked, then the foundation stage on its
  // own when the capacity stage stopped before it.
  auto engine = [&] {
    for (const char* script : {"KOBUJOB_KOBUWORK.TXT", "KOBUJOB_KOBUWORK10.TXT"}) {
      if (!fs::exists(inst + "/" + script)) continue;
      ASSERT_EQ(run("kobuwork", script), 0) << kobu_test::TempRoot::read_file(root.host() + "/rerun.txt");
    }
  };
  auto column_weight = [&] {
    wfc_closeall();
    for (const kw_kjc_rec& c : wfc_read_all<kw_kjc_rec>(WF_KW_KJC))
      if (std::strncmp(c.head.label, "X04-02B1", 8) == 0) return static_cast<double>(c.above_own);
    return -1.0;
  };
  constexpr double kHand = 0.35 * 0.92 * (2.7 - 0.286) + 5 * 0.114 * 0.286 * 0.92;
  ASSERT_EQ(run("kobuplan", nullptr), 0) << kobu_test::TempRoot::read_file(root.host() + "/rerun.txt");
  ASSERT_NO_FATAL_FAILURE(engine());
  const auto first = files();
  EXPECT_NEAR(column_weight(), kHand, 1e-5 * kHand);
  ASSERT_NO_FATAL_FAILURE(engine());
  const auto second = files();
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
  EXPECT_NEAR(column_weight(), kHand, 1e-5 * kHand);
  wfc_closeall();
}

// A program the calculation starts that is killed, an equilibrium that does not hold, and a
// disk that fills during the model generation: the main job exits with 1 and says why on
// its last line.
TEST_F(Road, FailuresOfTheCalculationEndTheJobWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(install());
  ASSERT_NO_FATAL_FAILURE(wrap_program("kobuplan", "kill -KILL $$\n"));
  EXPECT_EQ(run_job(), 1) << job;
  EXPECT_NE(last_line().find("the road failed"), std::string::npos) << job;
  EXPECT_NE(last_line().find("signal 9"), std::string::npos) << job;
}

TEST_F(Road, ABrokenEquilibriumEndsTheJobWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(install());
  // After the engine, every column's axial force is made wrong: 1e9 (the bytes "(knN"), a
  // number the file check lets pass, so that only the equilibrium can find it.
  const std::string kjc = root.host() + "/c/KOBUDATA/zd001/KW_KJC.DAT";
  ASSERT_NO_FATAL_FAILURE(wrap_program(
      "kobuwork", "env -u KOBU_PARENT \"$0.real\" \"$@\"; rc=$?\nf=" + kjc +
                      "\nn=$(( ($(stat -c %s $f) - 40) / " + std::to_string(sizeof(kw_kjc_rec)) +
                      " ))\ni=0\nwhile [ $i -lt $n ]; do printf '(knN' | dd of=$f bs=1 seek=$((40 + i * " +
                      std::to_string(sizeof(kw_kjc_rec)) + " + " + std::to_string(offsetof(kw_kjc_rec, N_T)) +
                      ")) conv=notrunc 2>/dev/null; i=$((i + 1)); done\nexit $rc\n"));
  EXPECT_EQ(run_job(), 1) << job;
  EXPECT_NE(last_line().find("DOES NOT HOLD"), std::string::npos) << job;
}

// The verdict names every failure the engine wrote, from its records and its warnings, on
// sample 2 with one failure planted per row: the engine, wrapped, first sets a field of every
// record of one of the project's work files (the drift limit of the design conditions, the
// lumber's compression or bending strength, the hardware's capacity, the walls' multiplier),
// or the sample leaves its wind-receiving areas out. A failing check is the design's result
// and the road ends normally (exit 0); wind checks that ran on no wind area are no result at
// all: the job exits with 1 and its last line says so.
TEST_F(Road, TheVerdictNamesEveryPlantedFailure) {
  struct plant {
    const char* name;
    std::string file;  // work file of the project ("" none)
    size_t recsize, off;
    float value;
    int copies;  // consecutive floats set (int16 when 0)
    int exit_code;
    std::vector<std::string> named;  // verdict lines (their starts) that must be there
  };
  const std::vector<plant> plants = {
      {"drift limit 1/2000: seismic and wind drift",
       "WKHAN2", sizeof(wkhan2_rec), offsetof(wkhan2_rec, drift_limit), 2000, 0, 0,
       {"seismic drift 2F X: 1/", "wind drift 2F X: 1/", "seismic drift 1F Y: 1/", "wind drift 1F Y: 1/",
        "engine count of wind drift NG: (X) 2 (Y) 2", "engine warning 24 ", "engine warning 25 "}},
      {"studs of 0.5 N/mm2 in compression", "WK_KYODO", sizeof(wk_kyodo_rec), offsetof(wk_kyodo_rec, fc), 0.5f, 1, 0,
       {"studs and wall columns (piers): Y01-01A2 (compression", "engine warning 48 ", "engine warning 49 "}},
      {"a lintel of 0.5 N/mm2 in bending", "WK_KYODO", sizeof(wk_kyodo_rec), offsetof(wk_kyodo_rec, fb), 0.5f, 1, 0,
       {"two-by-four beams and lintels: Y01-02A2 (bending)", "beams and lintels at capacity: Y01-02A2 (bending)",
        "engine warning 46 "}},
      {"hold-downs of 0.5 kN", "WK_KANA", sizeof(wk_kana_rec), offsetof(wk_kana_rec, capacity), 0.5f, 4, 0,
       {"wall ends under uplift, allowable: ", "wall ends under uplift, capacity: Y01-01A2 end 1 "}},
      {"walls of multiplier 0.5", "WLIST", sizeof(wlist_rec), offsetof(wlist_rec, multiplier), 0.5f, 1, 0,
       {"wall quantity of the two-by-four storey 2F X", "wall quantity of the two-by-four storey 1F Y",
        "seismic drift 1F X: 1/"}},
      // The secondary members' E coefficient at 1 %: their deflections alone fail (the rafters
      // over the eaves' as the simple ones'), which only their sheet judges.
      {"secondary members of 1 % of E: deflections", "WK_2JIZAI", sizeof(wk_2jizai_rec),
       offsetof(wk_2jizai_rec, e_percent), 1, 1, 0,
       {"secondary members: R1 (deflection l/200)", "secondary members: R2 (deflection l/200)",
        "secondary members: J1 (deflection l/300"}},
      {"no wind-receiving areas", "", 0, 0, 0, 0, 1,
       {"wind drift 2F X: 1/0 < 1/150 (the storey takes no wind force: its wind-receiving areas are 0)",
        "wind drift 1F Y: 1/0 < 1/150", "engine count of wind drift NG: (X) 2 (Y) 2"}},
  };
  for (const plant& p : plants) {
    SCOPED_TRACE(p.name);
    // Each row on a root of its own: the installation and the data folder afresh.
    for (const auto& e : fs::directory_iterator(root.host())) fs::remove_all(e.path());
    ASSERT_NO_FATAL_FAILURE(install());
    std::string script = root.host() + "/c/KOBU/samples/sample2.txt";
    if (p.file.empty()) {
      std::string text = kobu_test::TempRoot::read_file(script);
      const std::string wind = "menu 1 14\nclick left 4 200 160\nanswer ok\nclick left 4 300 160\ndlg_type 133 1000 \"5.72\"\n"
                               "dlg_press 133 1\n";
      const size_t at = text.find(wind);
      ASSERT_NE(at, std::string::npos);
      text.erase(at, wind.size());
      script = root.host() + "/nowind.txt";
      kobu_test::TempRoot::write_file(script, text);
    } else {
      // The bytes of the value as printf octal escapes, set in every record before the engine runs.
      unsigned char b[16];
      size_t n = 0;
      if (p.copies == 0) {
        const int16_t v = static_cast<int16_t>(p.value);
        std::memcpy(b, &v, n = sizeof v);
      } else {
        for (int k = 0; k < p.copies; ++k) std::memcpy(b + 4 * k, &p.value, 4);
        n = 4 * static_cast<size_t>(p.copies);
      }
      std::string bytes;
      for (size_t k = 0; k < n; ++k) {
        char o[8];
        std::snprintf(o, sizeof o, "\\%03o", b[k]);
        bytes += o;
      }
      const std::string f = root.host() + "/c/KOBUDATA/zd001/" + p.file + ".DAT", size = std::to_string(p.recsize);
      ASSERT_NO_FATAL_FAILURE(wrap_program(
          "kobuwork", "f=" + f + "\nn=$(( ($(stat -c %s $f) - 40) / " + size + " ))\ni=0\nwhile [ $i -lt $n ]; do printf '" +
                          bytes + "' | dd of=$f bs=1 seek=$((40 + i * " + size + " + " + std::to_string(p.off) +
                          ")) conv=notrunc 2>/dev/null; i=$((i + 1)); done\nenv -u KOBU_PARENT \"$0.real\" \"$@\"\n"));
    }
    EXPECT_EQ(run_job(script), p.exit_code) << job;
    const std::vector<std::string> named = verdict();
    for (const std::string& want : p.named)
      EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const std::string& l) { return l.rfind(want, 0) == 0; }))
          << want << "\n" << job.substr(job.find("\n  verdict"));
    if (p.exit_code != 0) {
      EXPECT_EQ(last_line().rfind("kobujob: the road failed: the wind checks ran on no wind area (入力データ 2F階: ", 0), 0u)
          << last_line();
      EXPECT_NE(job.find("      入力データ 2F階: 設計風速があるのに受風面積がすべてゼロの階がある"), std::string::npos) << job;
    } else {
      EXPECT_EQ(last_line(), "kobujob: the road ended normally");
    }
  }
}

// Sample 1 without its common foundation conditions, footings and foundation list: the
// foundation stage finds no foundation entry, says so in the engine's run log and computes
// nothing; the job reports the stage as stopped with the reason, exits with 1 and names it on
// its last line.
TEST_F(Road, AFoundationStageWithoutAFoundationEntryEndsTheJobWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(install());
  std::string text = kobu_test::TempRoot::read_file(root.host() + "/c/KOBU/samples/sample1.txt");
  const size_t from = text.find("# The common foundation conditions");
  const size_t to = text.find("# Saved at the end of the run.");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  text.erase(from, to - from);
  const std::string script = root.host() + "/nofooting.txt";
  kobu_test::TempRoot::write_file(script, text);
  EXPECT_EQ(run_job(script), 1) << job;
  const char* why = "stopped: no foundation entry (no footing, pile or mat foundation on the model: the stage computed nothing)";
  EXPECT_NE(job.find(std::string("  engine stage 10    ") + why + " (基礎)"), std::string::npos) << job;
  EXPECT_EQ(last_line(), std::string("kobujob: the road failed: engine stage 10 (基礎) ") + why) << job;
  EXPECT_TRUE(contains(kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG")), "基礎：基礎の入力がありません")) << job;
  // Every stage before it ran to its end.
  for (int st = 0; st <= 9; ++st)
    EXPECT_NE(job.find("  engine stage " + std::to_string(st) + "     done"), std::string::npos) << st << "\n" << job;
}

// A small file system for the data folder (root only): the model generation meets a full
// disk, stops with the file and the cause, leaves its bits clear, and the job fails.
TEST_F(Road, AFullDiskDuringTheModelGenerationEndsTheJobWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(install());
  const std::string data = root.host() + "/c/KOBUDATA";
  fs::create_directories(data);
  if (geteuid() != 0 || spawn({"/bin/mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs", data}, {}, root.host() + "/mount.txt") != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here";
  struct unmount {
    std::string at;
    ~unmount() { spawn({"/bin/umount", at}, {}, "/dev/null"); }
  } guard{data};
  // The disk fills as the model generation starts.
  ASSERT_NO_FATAL_FAILURE(wrap_program(
      "kobuplan", "cat /dev/zero > " + data + "/fill 2>/dev/null\nexec \"$0.real\" \"$@\"\n"));
  EXPECT_EQ(run_job(), 1) << job;
  EXPECT_NE(last_line().find("No space left on device"), std::string::npos) << job;
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  EXPECT_TRUE(ccpm.empty() || (ccpm[0].done & (CCPM_WALLS | CCPM_FLOORS)) == 0);
  wfc_closeall();
}

// Sample 6 through the same checks as the others; then the walls the import laid, by level
// and direction, are as long as the walls of its house-plan file, summed from the file's
// coordinates (the /KABE records' storey and extents).
TEST_F(Road, TwoStoreysBroughtInFromAHousePlanFile) {
  ASSERT_NO_FATAL_FAILURE(road(kSample6));
  // The file: each /KABE record's storey ("1F" stands on level 1) and its DIMX or DIMY.
  const std::string file = kobu_test::TempRoot::read_file(root.host() + "/c/KOBU/samples/sample6.ftd");
  std::map<std::pair<int, int>, double> drawn;  // (level, 0 along X / 1 along Y) -> mm
  std::vector<std::string> lines;
  for (size_t a = 0; a < file.size();) {
    size_t b = file.find('\n', a);
    if (b == std::string::npos) b = file.size();
    std::string l = file.substr(a, b - a);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    a = b + 1;
  }
  const size_t detail = std::find(lines.begin(), lines.end(), "FXDTDTL") - lines.begin();
  int records = 0;
  for (size_t i = detail; i + 1 < lines.size(); ++i) {
    if (lines[i] != "/KABE") continue;
    int level = 0;
    double dx = 0, dy = 0;
    for (size_t k = i + 2; k + 1 < lines.size() && lines[k] != "ENDSEC"; k += 2) {
      if (lines[k] == "//KAI") level = std::stoi(lines[k + 1]);
      if (lines[k] == "//DIMX") dx = std::stod(lines[k + 1]);
      if (lines[k] == "//DIMY") dy = std::stod(lines[k + 1]);
    }
    ++records;
    drawn[{level, dy == 0 ? 0 : 1}] += dy == 0 ? std::fabs(dx) : std::fabs(dy);
  }
  EXPECT_EQ(records, 8);
  // The model: the wall edges of each level, their lengths from their end nodes.
  ASSERT_EQ(wfc_project_set(1), 0);
  model_state m{};
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  ASSERT_EQ(model_load(m, kibo, &no_memory), "");
  const grid_lattice g = lattice_of(m.rcnt);
  std::map<std::pair<int, int>, double> laid;
  for (int z = 0; z < g.nz; ++z)
    for (int y = 0; y < g.ny2; ++y)
      for (int x = 0; x < g.nx2; ++x) {
        const idseg_rec& c = *model_cell(m, x, y, z);
        if (c.kind != CELL_EDGE || !(c.flags & EDGE_WALL)) continue;
        const bool along_x = x % 2 == 0;
        const idseg_rec* lo = model_cell(m, along_x ? x - 1 : x, along_x ? y : y - 1, z);
        const idseg_rec* hi = model_cell(m, along_x ? x + 1 : x, along_x ? y : y + 1, z);
        ASSERT_TRUE(lo && hi && lo->kind == CELL_NODE && hi->kind == CELL_NODE) << x << " " << y << " " << z;
        const pseg_rec& a = m.pseg[lo->index];
        const pseg_rec& b = m.pseg[hi->index];
        laid[{z, along_x ? 0 : 1}] += along_x ? double(b.x) - a.x : double(b.y) - a.y;
      }
  model_release(m);
  wfc_closeall();
  EXPECT_EQ(laid, drawn);
  EXPECT_EQ(drawn, (std::map<std::pair<int, int>, double>{{{1, 0}, 2 * 7280.0}, {{1, 1}, 2 * 6370.0},
                                                          {{2, 0}, 2 * 7280.0}, {{2, 1}, 2 * 6370.0}}));
}

// Sample 6's ground storey from its DXF plan (sample6-1F.dxf) through the installed input
// program, in a project of its own made as sample 6 makes its project: the DXF dialog offers the
// plan's layers by name, the grid comes from layer GRID and the walls from layer WALL. The grid
// and the ground storey's walls are those the house-plan file gave sample 6's project: the same
// spans and walls on the same edges, each of wall-list entry 1; the storey above gets none.
TEST_F(Road, TheGroundStoreyFromItsDxfPlanLiesWhereTheHousePlanFilePutsIt) {
  ASSERT_NO_FATAL_FAILURE(run_road(kSample6));
  auto model_of = [](int16_t project, std::vector<int32_t>& xs, std::vector<int32_t>& ys) {
    std::map<int, std::vector<std::pair<int, int>>> walls;  // level -> edges
    EXPECT_EQ(wfc_project_set(project), 0);
    for (const auto& r : wfc_read_all<wspn_rec>(WF_WSPX)) xs.push_back(r.span);
    for (const auto& r : wfc_read_all<wspn_rec>(WF_WSPY)) ys.push_back(r.span);
    model_state m{};
    wkibo_rec kibo{};
    const char* no_memory = nullptr;
    EXPECT_EQ(model_load(m, kibo, &no_memory), "");
    const grid_lattice g = lattice_of(m.rcnt);
    for (int z = 0; z < g.nz; ++z)
      for (int y = 0; y < g.ny2; ++y)
        for (int x = 0; x < g.nx2; ++x) {
          const idseg_rec& c = *model_cell(m, x, y, z);
          if (c.kind == CELL_EDGE && (c.flags & EDGE_WALL)) walls[z].emplace_back(x, y);
        }
    model_release(m);
    wfc_closeall();
    return walls;
  };
  std::vector<int32_t> fx, fy, dx, dy;
  const auto from_file = model_of(1, fx, fy);
  // The input program on a script of its own: sample 6's project made as the sample makes it
  // (its lines up to the house-plan import), then the DXF import of the ground storey, saved.
  const std::string inst = root.host() + "/c/KOBU";
  const std::string text = kobu_test::TempRoot::read_file(inst + "/samples/sample6.txt");
  const size_t cut = text.find("\nmenu 10 13");
  ASSERT_NE(cut, std::string::npos);
  const std::string script = text.substr(0, cut + 1) +
                             "menu 10 12\nanswer ok\ndlg_tick 134 1016\n"
                             "dlg_type 134 1000 \"C:\\KOBU\\samples\\sample6-1F.dxf\"\n"
                             "dlg_choose 134 1014 0\ndlg_choose 134 1015 1\ndlg_tick 134 1022\n"
                             "dlg_press 134 1\nanswer yes\n"
                             "dlg_snapshot 134 \"" + root.host() + "/dxf.png\"\n"
                             "dlg_press 134 2\nkey Esc\nanswer yes\n";
  kobu_test::TempRoot::write_file(root.host() + "/dxf.txt", script);
  wfc_bukno(2);
  ASSERT_EQ(wfc_bukno(0), 2) << "the current project";
  ASSERT_EQ(spawn({inst + "/KOBU"}, {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=120",
                                     "KOBU_SCRIPT=" + root.host() + "/dxf.txt"}, root.host() + "/dxf.out"), 0)
      << kobu_test::TempRoot::read_file(root.host() + "/dxf.out");
  const auto from_dxf = model_of(2, dx, dy);
  EXPECT_EQ(dx, fx);
  EXPECT_EQ(dy, fy);
  ASSERT_TRUE(from_file.count(1));
  ASSERT_TRUE(from_dxf.count(1));
  EXPECT_EQ(from_dxf.at(1), from_file.at(1));
  EXPECT_EQ(from_dxf.at(1).size(), 10u);
  EXPECT_FALSE(from_dxf.count(2)) << "the plan is the ground storey's only";
  // The dialog as the designer saw it after the import: the plan's layers chosen by name, the
  // import's progress in its list.
  plat_surface shot;
  ASSERT_TRUE(ras_load_png(root.host() + "/dxf.png", shot));
  EXPECT_TRUE(kobu_test::snapshot_check(shot, "tests/road/snapshots/dxf134.png"));
}

// Sample 5 through the same checks as the others, then its mat and its list entries: the mat's
// level carries the house's axial forces at level 0 and the mat itself over the plan (RC床150:
// slab 150 mm of 24 kN/m3, finish 30 mm of 20 kN/m3, live load 1.3 kN/m2), and the truss, the
// overhang and the basement each reach the column-check stage's design.
TEST_F(Road, OneStoreyOnAMatWithTrussOverhangAndBasement) {
  ASSERT_NO_FATAL_FAILURE(road(kSample5));
  ASSERT_EQ(wfc_project_set(1), 0);
  double axial = 0;
  for (const kw_kjc_rec& c : wfc_read_all<kw_kjc_rec>(WF_KW_KJC))
    if (c.head.level == 0) axial += c.N_T;
  const double plan = 7.28 * 5.46, mat = (0.15 * 24.0 + 0.03 * 20.0 + 1.3) * plan;
  const auto levels = wfc_read_all<kw_beta_rec>(WF_KW_BETA);
  ASSERT_EQ(levels.size(), 1u) << job;
  EXPECT_EQ(levels[0].level, 0);
  EXPECT_NEAR(levels[0].W, axial + mat, 0.1);
  EXPECT_NEAR(levels[0].A, plan, 0.01) << job;  // each panel region's area in hundredths of a m2
  // The summary gives the mat's area a designer reads off the plan.
  char area[32];
  std::snprintf(area, sizeof area, " on %.3f m2 ", plan);
  EXPECT_NE(job.find(std::string("mat of level 0: W ")), std::string::npos) << job;
  EXPECT_NE(job.find(area), std::string::npos) << job;
  EXPECT_EQ(wfc_rcnt(WF_KW_TRUSS), 1);
  EXPECT_EQ(wfc_rcnt(WF_BOX_OUTPUT), 1);
  EXPECT_GT(wfc_rcnt(WF_OHAN_BSAN), 0);
  EXPECT_GT(wfc_rcnt(WF_OHAN_KSAN), 0);
  wfc_closeall();
}

}  // namespace
