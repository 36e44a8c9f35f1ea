// The floor-division pass driver: file sets, the walk and its step calls, the member-load
// arrays of a pass, and the check-result writer of the floor steps.
#include <algorithm>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/memload/kj.h"
#include "modelgen/areaload.h"
#include "modelgen/floordiv.h"
#include "tests/modelgen/plan_fixture.h"

namespace {

using kobu_test::building;

// One step call as the driver made it, with the tolerance in force.
struct call {
  // Letter of the step that was called, matching the slot order in kRecording: N, C, T, then S for
  // panels. S steps take no int argument, so their arg is recorded as 0.
  char what;
  int x, y, z, arg;
  double tol;
  // Member-wise and exact, tol included, so an expected tolerance must be the very same double the
  // driver put in force.
  bool operator==(const call&) const = default;
};
std::vector<call> g_div_calls;
// Reads tip_tol at the moment of the call, so a recorded tolerance proves the driver had set it
// before entering the step.
void rec(char what, const int16_t c[3], int arg) {
  g_div_calls.push_back({what, c[0], c[1], c[2], arg, ml_state().tip_tol});
}
// The slots are positional. Each lambda uses the comma operator to record the call and then return
// 0, since rec itself returns nothing.
const floordiv_steps kRecording{
    [](const int16_t c[3], int s) { return rec('N', c, s), 0; },
    [](const int16_t c[3], int s) { return rec('C', c, s), 0; },
    [](const int16_t c[3], int s) { return rec('T', c, s), 0; },
    [](const int16_t c[3]) { return rec('S', c, 0), 0; }};

// Fixture that swaps the real floor steps for recording ones, so a test sees which cells WJ_MAIN
// visits without any floor being split.
class FloorDiv : public Plan {
 protected:
  // The call list and the step table are global, so both are set afresh here; otherwise calls
  // recorded by an earlier test would show up in this one.
  void SetUp() override {
    Plan::SetUp();
    g_div_calls.clear();
    memload_reset();
    floordiv_set_steps(kRecording);
  }
  void TearDown() override {
    // Unbinds the recording steps, as the table outlives the fixture and would carry over into
    // later tests of the same process.
    floordiv_set_steps({});
    memload_reset();
    Plan::TearDown();
  }
  // Two storeys of 2 x 2 spans with a floor over the whole of level 1; KICNT as given.
  void two_storeys(int32_t columns, int32_t girders) {
    building b;
    b.above = 2;
    b.masters = true;
    // Lattice coordinates are odd on grid lines and even on spans: two spans put the lines at 1,
    // 3, 5 and the spans at 2, 4. So node(1,1,1) is cell (3,3,1) and panel(1,1,1) is cell (4,4,1).
    b.xspans = {910, 910};
    b.yspans = {910, 910};
    outer_walls(b);
    make(b);
    load();
    // Index 2 holds the column count and index 3 the girder count. WJ_MAIN sizes its member-load
    // arrays and files from these two, not from the walls of the model.
    const int32_t k[7] = {0, 0, columns, girders, 0, 0, 0};
    ASSERT_GE(wfc_writ(WF_KICNT, 0, 1, k), 0);
  }
  // Returns a reference into the loaded model, so flag changes are seen by the next WJ_MAIN
  // without saving. The cell's index picks its pseg, wseg or sseg record, depending on the kind of
  // cell.
  static idseg_rec& at(kobu_test::cell c) { return g_model.at(c.x, c.y, c.z); }
  std::string log() {
    wfc_closeall();
    return runlog();
  }
  int32_t count(int n) {
    const int32_t r = wfc_rcnt(n);
    return r;
  }
};

TEST(FloorDivTables, PassFileSetsAndTolerances) {
  EXPECT_EQ(floordiv_pass_files(0).column, 80);
  EXPECT_EQ(floordiv_pass_files(0).girder, 79);
  EXPECT_EQ(floordiv_pass_files(1).column, 98);
  EXPECT_EQ(floordiv_pass_files(1).girder, 97);
  EXPECT_EQ(floordiv_pass_files(2).column, 118);
  EXPECT_EQ(floordiv_pass_files(2).girder, 117);
  EXPECT_EQ(floordiv_pass_files(3).column, 0);
  const double tol[] = {0.337, 0.0, 0.15, 0.482, 0.73202, 1.0, 0.337, 0.337};
  // Selectors 0 to 5 have their own values; 6 and -1 lie just outside the table at either end and
  // fall back to the 0.337 of selector 0.
  const int32_t sel[] = {0, 1, 2, 3, 4, 5, 6, -1};
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(floordiv_tolerance(sel[i]), tol[i]) << sel[i];
}

TEST_F(FloorDiv, APassWithoutFloorsDeletesItsFilesAndAllocatesNothing) {
  two_storeys(3, 5);
  // One record of each file, as large as the largest of their records.
  const int32_t size = std::max({wfc_recsize(WF_SLC), wfc_recsize(WF_KW_KJGWB), wfc_recsize(WF_KW_KJCWB)});
  ASSERT_GT(size, 0);
  // Sized for the largest of the three records, so none of the writes below reads past the end of
  // the buffer.
  const std::vector<char> junk(static_cast<size_t>(size), 1);
  ASSERT_GE(wfc_writ(WF_SLC, 0, 1, junk.data()), 0);
  ASSERT_GE(wfc_writ(WF_KW_KJGWB, 0, 1, junk.data()), 0);
  ASSERT_GE(wfc_writ(WF_KW_KJCWB, 0, 1, junk.data()), 0);
  // No cell was flagged as a floor, so the pass has nothing to divide. It must still delete what
  // an earlier run left in its files, or old loads would be taken for new ones.
  EXPECT_EQ(WJ_MAIN(1), 0);
  EXPECT_EQ(count(WF_SLC), 0);
  EXPECT_EQ(count(WF_KW_KJGWB), 0);
  EXPECT_EQ(count(WF_KW_KJCWB), 0);
  EXPECT_TRUE(g_div_calls.empty());
  EXPECT_EQ(plan().floor_pass, 1);
  EXPECT_EQ(ml_state().kjgw, nullptr);
  EXPECT_NE(log().find("WJ_MAIN END"), std::string::npos);
}

TEST_F(FloorDiv, TheWalkSelectsCellsByFlagsTopLevelFirstWithTheirTolerances) {
  two_storeys(3, 5);
  using namespace kobu_test;
  // Level 1: a cantilever-beam node, one merged into a neighbour, a cantilever-floor edge
  // (side 1 only), a hidden edge with both, a special-load edge (slot 4), a floor panel.
  at(node(1, 1, 1)).flags |= NODE_CANT_LOAD1;
  g_model.pseg[at(node(1, 1, 1)).index].cant[0].glist = 1;
  // Carries the same load as the node before it, but the extra bit excludes it: cell (5,3,1) must
  // appear neither in the calls nor in the log.
  at(node(2, 1, 1)).flags |= NODE_CANT_LOAD1 | 0x10000000u;
  g_model.pseg[at(node(2, 1, 1)).index].cant[0].glist = 1;
  at(x_edge(0, 0, 1)).flags |= EDGE_CANT_FLOOR;
  // The load sits on side 1 of the edge, and that side number is the argument the C step receives.
  g_model.wseg[at(x_edge(0, 0, 1)).index].cant[1].slist = 2;
  at(x_edge(1, 0, 1)).flags |= EDGE_CANT_FLOOR | EDGE_LOAD0 | CELL_HIDDEN;
  g_model.wseg[at(x_edge(1, 0, 1)).index].cant[0].slist = 2;
  // This flag reaches the T step as slot 4, while the log line for the same cell shows [1].
  at(y_edge(0, 1, 1)).flags |= EDGE_LOAD1;
  at(panel(1, 1, 1)).flags |= PANEL_SMALL_BEAMS;
  // Slot 15 of a panel holds its tolerance selector: 3 gives 0.482. PANEL_SMALL_BEAMS is enough to
  // select the panel, without PANEL_FLOOR.
  g_model.sseg[at(panel(1, 1, 1)).index].slot[15] = 3;
  // Level 0: a floor panel with selector 9.
  at(panel(0, 0, 0)).flags |= PANEL_FLOOR;
  // Selector 9 is outside the table, so this panel gets 0.337 and not the 0.482 of the panel
  // visited before it.
  g_model.sseg[at(panel(0, 0, 0)).index].slot[15] = 9;
  EXPECT_EQ(WJ_MAIN(0), 0);
  // Level 1 comes before level 0; within a level the cells follow rising y, then rising x, so
  // (1,4,1) comes after (3,3,1). The hidden edge (4,1,1) is missing although it has both kinds of
  // load.
  const std::vector<call> want = {
      {'C', 2, 1, 1, 1, 0.337}, {'N', 3, 3, 1, 0, 0.337}, {'T', 1, 4, 1, 4, 0.337},
      {'S', 4, 4, 1, 0, 0.482}, {'S', 2, 2, 0, 0, 0.337}};
  EXPECT_EQ(g_div_calls, want);
  EXPECT_NE(log().find(".......CS(2,1,1)..[1]"), std::string::npos);
  EXPECT_NE(log().find(".......TOK(1,4,1)..[1]"), std::string::npos);
  EXPECT_EQ(log().find(".......CT1(5,3,1)"), std::string::npos);
}

TEST_F(FloorDiv, TheStepsLoadsReachThePassFilesWhole) {
  two_storeys(3, 5);
  at(kobu_test::panel(0, 0, 1)).flags |= PANEL_FLOOR;
  // Other slots may stay null because the model has just one flagged cell, a panel. The step
  // therefore runs once, and the sums below are 1.5 and 2.5, not multiples of them.
  floordiv_set_steps({nullptr, nullptr, nullptr, [](const int16_t*) {
                        memload_state& s = ml_state();
                        // Index 4 is the last of 5 girders and index 2 the last of 3 columns, so a
                        // file cut short by one record would lose them. Adding with += relies on
                        // the arrays starting at zero.
                        s.kjgw[4].S_K[1] += 1.5f;
                        s.kjcw[2].CSS += 2.5f;
                        return 0;
                      }});
  EXPECT_EQ(WJ_MAIN(2), 0);
  wfc_closeall();
  // The files hold one record per counted member, loaded or not.
  ASSERT_EQ(count(WF_KW_KJGWJ), 5);
  ASSERT_EQ(count(WF_KW_KJCWJ), 3);
  kjgw_rec g{};
  kjcw_rec c{};
  ASSERT_GE(wfc_read(WF_KW_KJGWJ, 4, 1, &g, sizeof g), 0);
  ASSERT_GE(wfc_read(WF_KW_KJCWJ, 2, 1, &c, sizeof c), 0);
  EXPECT_FLOAT_EQ(g.S_K[1], 1.5f);
  EXPECT_FLOAT_EQ(c.CSS, 2.5f);
  EXPECT_EQ(count(WF_KW_KJGW), 0);  // pass 0's set is untouched
  // The arrays belong to the pass: once written they are released and the pointers cleared, so
  // steps may use them only during WJ_MAIN.
  EXPECT_EQ(ml_state().kjgw, nullptr);
  EXPECT_EQ(ml_state().kjcw, nullptr);
}

TEST_F(FloorDiv, NoColumnsGivesNoColumnArrayAndAnEmptyColumnFile) {
  two_storeys(0, 2);
  at(kobu_test::panel(0, 0, 1)).flags |= PANEL_FLOOR;
  floordiv_set_steps({nullptr, nullptr, nullptr, [](const int16_t*) {
                        // With a column count of zero the pointer is null while the step runs, so
                        // a step must not index kjcw without columns in the model.
                        EXPECT_EQ(ml_state().kjcw, nullptr);
                        EXPECT_NE(ml_state().kjgw, nullptr);
                        return 0;
                      }});
  WJ_MAIN(0);
  wfc_closeall();
  EXPECT_EQ(count(WF_KW_KJCW), 0);
  EXPECT_EQ(count(WF_KW_KJGW), 2);
}

TEST_F(FloorDiv, AFailedAllocationIsReportedAndNoStepRuns) {
  two_storeys(3, 5);
  at(kobu_test::panel(0, 0, 1)).flags |= PANEL_FLOOR;
  at(kobu_test::panel(1, 1, 1)).flags |= PANEL_FLOOR;
  // Refuses just the request of exactly five girder records, the count given to two_storeys, and
  // passes other sizes on to mem_alloc.
  seam_alloc_bind([](size_t n) -> void* { return n == 5 * sizeof(kjgw_rec) ? nullptr : mem_alloc(n); });
  WJ_MAIN(0);
  // Restored before the expectations, so that a failing one cannot leave the refusing allocator
  // bound.
  seam_alloc_bind(nullptr);
  EXPECT_TRUE(g_div_calls.empty());
  EXPECT_NE(log().find("kjgw malloc error"), std::string::npos);
  wfc_closeall();
  EXPECT_EQ(count(WF_KW_KJGW), 0);
  EXPECT_NE(log().find("WJ_MAIN END"), std::string::npos);
}

// Column and girder counts the member-load files cannot hold (3200 and 32000 records) stop
// the floor division before any step, with the counts in the log; at the capacities it runs.
TEST_F(FloorDiv, CountsBeyondTheLoadFilesStopTheDivision) {
  two_storeys(0, 0);
  at(kobu_test::panel(0, 0, 1)).flags |= PANEL_FLOOR;
  struct Case {
    int32_t columns, girders;
    const char* message;  // nullptr: runs
  };
  // One column too many, one girder too many, then exactly 3200 columns, which must still run.
  for (const Case& c : {Case{3201, 5, "KICNT counts 3201 / 5 beyond 3200 / 32000"},
                        Case{3, 32001, "KICNT counts 3 / 32001 beyond 3200 / 32000"},
                        Case{3200, 5, nullptr}}) {
    SCOPED_TRACE(c.columns);
    const int32_t k[7] = {0, 0, c.columns, c.girders, 0, 0, 0};
    ASSERT_GE(wfc_writ(WF_KICNT, 0, 1, k), 0);
    g_div_calls.clear();
    // Cleared for each case, or the flag set by the first one would make the second pass by
    // itself.
    plan().floor_incomplete = false;
    // The log grows over the cases. Cutting it at its former length keeps the messages of the
    // first two cases out of the third, which expects none.
    const size_t from = log().size();
    const int r = WJ_MAIN(0);
    const std::string text = log().substr(from);
    if (c.message) {
      EXPECT_EQ(r, -1);
      EXPECT_TRUE(plan().floor_incomplete);
      EXPECT_TRUE(g_div_calls.empty());
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    } else {
      EXPECT_FALSE(g_div_calls.empty());
      EXPECT_EQ(text.find("KICNT counts"), std::string::npos) << text;
    }
  }
}

TEST_F(FloorDiv, AnUnboundStepIsLoggedOnceAndKeepsTheFloorsIncomplete) {
  two_storeys(3, 5);
  at(kobu_test::panel(0, 0, 1)).flags |= PANEL_FLOOR;
  at(kobu_test::panel(1, 1, 1)).flags |= PANEL_FLOOR;
  floordiv_set_steps({});
  WJ_MAIN(0);
  EXPECT_TRUE(plan().floor_incomplete);
  const std::string text = log();
  const size_t first = text.find("floor_split: not built");
  // Has to stop here on a miss: npos + 1 wraps to 0, and the search for a second line would then
  // prove nothing.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("floor_split: not built", first + 1), std::string::npos);
}

// ---- floor load values of a pass --------------------------------------------------------

TEST_F(FloorDiv, EachPassTakesItsOwnLiveLoadAndTheWallsOnTheFloor) {
  slist_rec e{};
  e.finish_weight = 1000;                   // 1 kN/m2 dead load
  const int32_t loads[5] = {500, 1000, 2000, 3000, 4000};  // snow, values at 48, 52, 56, 60
  // Stored values are thousandths of the kN/m2 results: 500 becomes the 0.5 in out[1].
  for (int i = 0; i < 5; ++i) e.loads[i] = loads[i];
  building b;
  b.list(WF_SLIST, e);
  make(b);
  load();
  const kj_snow_rec snow{};
  // pass: expected out[0] (dead + value at 56 / 52 / 60); out[2] takes the value at 60.
  const double want[3] = {1 + 3.0, 1 + 2.0, 1 + 4.0};
  for (int pass = 0; pass < 3; ++pass) {
    // Set directly, as WJ_MAIN, which otherwise sets the pass, is not run here.
    plan().floor_pass = static_cast<int16_t>(pass);
    double out[4];
    plan_slab_unit_load(0, 0, snow, out, nullptr);
    EXPECT_DOUBLE_EQ(out[0], want[pass]) << pass;
    EXPECT_DOUBLE_EQ(out[1], 0.5) << pass;
    EXPECT_DOUBLE_EQ(out[2], 5.0) << pass;
    EXPECT_DOUBLE_EQ(out[3], want[pass]) << pass;
  }
  kw_mjs_rec m{};
  m.x = 2;
  m.y = 2;
  m.z = 1;
  // Wall weight per area for cell (2,2,1). It adds to out[0] (1 + 3 + 0.25 = 4.25) and out[2] (1 +
  // 4 + 0.25 = 5.25) but not to the snow value; cell (4,2,1) has no record and stays at 4.
  m.weight = 0.25f;
  ASSERT_GE(wfc_writ(WF_KW_MJS, 0, 1, &m), 0);
  const int16_t cell[3] = {2, 2, 1}, other[3] = {4, 2, 1};
  plan().floor_pass = 0;
  double out[4];
  plan_slab_unit_load(0, 0, snow, out, cell);
  EXPECT_DOUBLE_EQ(out[0], 4.25);
  EXPECT_DOUBLE_EQ(out[2], 5.25);
  EXPECT_DOUBLE_EQ(out[1], 0.5);
  plan_slab_unit_load(0, 0, snow, out, other);
  EXPECT_DOUBLE_EQ(out[0], 4.0);
  ml_state().build[1].mode.load_set = 2;  // a cantilever floor carries no walls
  plan_slab_unit_load(0, 0, snow, out, cell);
  EXPECT_DOUBLE_EQ(out[0], 4.0);
}

// ---- chkrsl_put ------------------------------------------------------------------------

class ChkrslPut : public FloorDiv {
 protected:
  std::vector<chkrsl_rec> list() {
    wfc_closeall();
    std::vector<chkrsl_rec> v(static_cast<size_t>(wfc_rcnt(WF_CHKRSL)));
    for (size_t i = 0; i < v.size(); ++i) wfc_read(WF_CHKRSL, static_cast<int32_t>(i), 1, &v[i], sizeof v[i]);
    return v;
  }
  static std::string axis(int x, int y, int z) {
    const aseg_rec& a = g_model.aseg[g_model.at(x, y, z).index];
    // The name field has a fixed size and may lack a terminating zero, hence strnlen; the loop
    // then drops its padding blanks.
    std::string s(a.name, strnlen(a.name, sizeof a.name));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(ChkrslPut, AnXEdgeIsNamedByItsLineAndNumberAndRepeatsAreKept) {
  two_storeys(3, 5);
  const int16_t edge[3] = {4, 3, 1};
  EXPECT_EQ(chkrsl_put(61, edge, 2, 0, 1.5, 1), 1);
  // The same place again gives a second record instead of replacing the first. Severity 1 returns
  // 0 although the record is written, where severity 2 returned 1.
  EXPECT_EQ(chkrsl_put(61, edge, 1, 4, 0, 0), 0);
  const auto v = list();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].code, 61);
  // Span 4 / 2 = 2 in X, and grid line (3 + 1) / 2 = 2 in Y.
  EXPECT_EQ(v[0].x, 2);
  EXPECT_EQ(v[0].y, 2);
  EXPECT_EQ(v[0].storey, 1);
  EXPECT_EQ(v[0].severity, 2);
  EXPECT_EQ(v[0].flag, 1);
  EXPECT_EQ(v[0].count, 1);
  EXPECT_FLOAT_EQ(v[0].value, 1.5f);
  // The count stored is the argument plus one: 4 gives 5, and 0 gave 1 above.
  EXPECT_EQ(v[1].count, 5);
  EXPECT_STREQ(v[0].category, s("床形状").c_str());
  const std::string place = axis(0, 0, 1) + s("階,X方向") + axis(0, 3, 0) + s("通り,2番目");
  EXPECT_EQ(std::string(v[0].place), place);
}

TEST_F(ChkrslPut, NodesPanelsAndCode57HaveTheirOwnForms) {
  two_storeys(3, 5);
  // The node (3,1) and the panel (4,2) both come out as X 2, Y 1. Code 57 reads its cell
  // differently: x = -1 makes y a load number, otherwise both are printed as raw coordinates and
  // the record's own x and y stay 0.
  const int16_t node[3] = {3, 1, 1}, panel[3] = {4, 2, 1}, load[3] = {-1, 7, 1}, at57[3] = {12, 34, 1};
  chkrsl_put(53, node, 1, 0, 0, 0);
  chkrsl_put(53, panel, 1, 0, 0, 0);
  chkrsl_put(57, load, 1, 0, 0, 0);
  chkrsl_put(57, at57, 1, 0, 0, 0);
  const auto v = list();
  ASSERT_EQ(v.size(), 4u);
  const std::string st = axis(0, 0, 1);
  EXPECT_EQ(std::string(v[0].place), st + s("階,X方向2,Y方向1"));
  EXPECT_EQ(std::string(v[1].place), st + s("階,X方向2,Y方向1"));
  EXPECT_EQ(std::string(v[2].place), st + s("階,荷重 No.[7]"));
  EXPECT_EQ(std::string(v[3].place), st + s("階,[X=12,Y=34]"));
  EXPECT_EQ(v[3].x, 0);
  EXPECT_EQ(v[3].y, 0);
}

TEST_F(ChkrslPut, MutedErrorsCode57OutsidePassZeroAndALoneEmptyRecord) {
  two_storeys(3, 5);
  const int16_t edge[3] = {4, 3, 1};
  const chkrsl_rec empty{};
  ASSERT_GE(wfc_writ(WF_CHKRSL, 0, 1, &empty), 0);
  wfc_env.err_suppress = 1;
  // Returns 0 despite severity 2 and writes nothing, so the empty record is still alone in the
  // file afterwards.
  EXPECT_EQ(chkrsl_put(61, edge, 2, 0, 0, 0), 0);
  wfc_env.err_suppress = 0;
  plan().floor_pass = 1;
  // Code 57 is dropped outside pass 0, whereas code 53 is accepted in pass 1 as well.
  EXPECT_EQ(chkrsl_put(57, edge, 2, 0, 0, 0), 0);
  EXPECT_EQ(chkrsl_put(53, edge, 2, 0, 0, 0), 1);
  plan().floor_pass = 0;
  chkrsl_put(57, edge, 1, 0, 0, 0);
  const auto v = list();
  ASSERT_EQ(v.size(), 2u);  // the empty record was overwritten
  EXPECT_EQ(v[0].code, 53);
  EXPECT_EQ(v[1].code, 57);
}

}  // namespace
