// Checked access to the model's records and the edge rules, against the hand-counted
// indices of a one-span building (see lattice_test.cpp for the numbering itself).
#include <gtest/gtest.h>

#include "common/model/model.h"
#include "common/recfile/memtrace.h"

namespace {

// One storey, one span each way: nodes 0-3 per level, X edges 0-1 and Y edges 2-3 of the
// inner ring, one panel per level.
struct OneSpan {
  model_state m;
  OneSpan() {
    grid_lattice g;
    EXPECT_TRUE(lattice_make(1, 0, 0, 1, 1, g));
    rcnt_layout(m.rcnt, g, 1, 0, 0);
    EXPECT_EQ(model_alloc(m), nullptr);
    idseg_renumber(m);
  }
  ~OneSpan() { model_release(m); }
};

TEST(ModelAccess, EachKindReachesItsRecordThroughTheIndex) {
  OneSpan b;
  model_state& m = b.m;
  EXPECT_EQ(model_node(m, 1, 1, 0), &m.pseg[0]);
  EXPECT_EQ(model_node(m, 3, 3, 0), &m.pseg[3]);
  EXPECT_EQ(model_node(m, 1, 1, 1), &m.pseg[4]);
  EXPECT_EQ(model_edge(m, 2, 3, 0), &m.wseg[1]);
  EXPECT_EQ(model_edge(m, 1, 2, 0), &m.wseg[2]);
  EXPECT_EQ(model_edge2(m, 3, 2, 1), &m.wseg2[7]);
  EXPECT_EQ(model_panel(m, 2, 2, 1), &m.sseg[1]);
}

TEST(ModelAccess, AWrongKindTheOuterRingOrAPositionOffTheLatticeHasNoRecord) {
  OneSpan b;
  const model_state& m = b.m;
  const struct {
    int x, y, z;
  } none[] = {{-1, 1, 0}, {1, -1, 0}, {1, 1, -1}, {5, 1, 0}, {1, 5, 0}, {1, 1, 2}};
  for (const auto& p : none) {
    EXPECT_EQ(model_cell(m, p.x, p.y, p.z), nullptr) << p.x << "," << p.y << "," << p.z;
    EXPECT_EQ(model_node(m, p.x, p.y, p.z), nullptr);
  }
  EXPECT_EQ(model_node(m, 2, 1, 0), nullptr);   // an edge
  EXPECT_EQ(model_edge(m, 1, 1, 0), nullptr);   // a node
  EXPECT_EQ(model_edge(m, 2, 2, 0), nullptr);   // a panel
  EXPECT_EQ(model_panel(m, 1, 2, 0), nullptr);  // an edge
  // The outer ring keeps index 0 but carries no record.
  EXPECT_EQ(model_edge(m, 4, 1, 0), nullptr);
  EXPECT_EQ(model_edge(m, 1, 0, 0), nullptr);
  EXPECT_EQ(model_panel(m, 4, 4, 0), nullptr);
  EXPECT_EQ(model_panel(m, 0, 2, 0), nullptr);
}

TEST(ModelAccess, ADamagedIndexOrAMissingArrayGivesNoRecord) {
  OneSpan b;
  model_state& m = b.m;
  m.at(1, 1, 0).index = m.rcnt.pseg_count;
  m.at(3, 1, 0).index = -1;
  m.at(2, 1, 0).index = m.rcnt.wseg_count;
  m.at(2, 2, 0).index = m.rcnt.sseg_count;
  EXPECT_EQ(model_node(m, 1, 1, 0), nullptr);
  EXPECT_EQ(model_node(m, 3, 1, 0), nullptr);
  EXPECT_EQ(model_edge(m, 2, 1, 0), nullptr);
  EXPECT_EQ(model_edge2(m, 2, 1, 0), nullptr);
  EXPECT_EQ(model_panel(m, 2, 2, 0), nullptr);
  EXPECT_NE(model_node(m, 1, 3, 0), nullptr);
  // A count record naming more cells than IDSEG holds does not reach past it.
  m.rcnt.idseg_count = m.rcnt.nx2 * m.rcnt.ny2;
  EXPECT_NE(model_cell(m, 4, 4, 0), nullptr);
  EXPECT_EQ(model_cell(m, 0, 0, 1), nullptr);
  m.rcnt.idseg_count = m.rcnt.nx2 * m.rcnt.ny2 * 2;
  mem_free(m.wseg);
  m.wseg = nullptr;
  EXPECT_EQ(model_edge(m, 2, 3, 0), nullptr);
  EXPECT_NE(model_edge2(m, 2, 3, 0), nullptr);
  model_release(m);
  EXPECT_EQ(model_grid(m).nx2, 0);
  EXPECT_EQ(model_grid(m).cells(), 0);
  EXPECT_EQ(model_node(m, 1, 3, 0), nullptr);
  EXPECT_EQ(m.rcnt.nx2, 5);  // the counts stay, the walk sees no lattice
}

TEST(ModelAccess, TheMarginCellsCarryTheAxisRecords) {
  // Two X lines (axes 0, 1), two Y lines (2, 3), two levels (4, 5).
  OneSpan b;
  model_state& m = b.m;
  const struct {
    int x, y, z, axis;
  } cells[] = {{1, 0, 0, 0},  {3, 0, 0, 1},  {0, 1, 0, 2},  {0, 3, 0, 3},  {0, 0, 0, 4},
               {0, 0, 1, 5},  {2, 0, 0, -1}, {0, 2, 0, -1}, {1, 0, 1, -1}, {0, 1, 1, -1},
               {1, 1, 0, -1}, {0, 0, 2, -1}, {-1, 0, 0, -1}};
  for (const auto& c : cells)
    EXPECT_EQ(model_axis(m, c.x, c.y, c.z), c.axis < 0 ? nullptr : &m.aseg[c.axis])
        << c.x << "," << c.y << "," << c.z;
  m.at(3, 0, 0).index = m.rcnt.aseg_count;
  m.at(0, 3, 0).index = -1;
  EXPECT_EQ(model_axis(m, 3, 0, 0), nullptr);
  EXPECT_EQ(model_axis(m, 0, 3, 0), nullptr);
  mem_free(m.aseg);
  m.aseg = nullptr;
  EXPECT_EQ(model_axis(m, 1, 0, 0), nullptr);
}

TEST(EdgeNodes, AnEdgeJoinsTheNodesBesideItAlongItsDirection) {
  const struct {
    int x, y;
    bool edge, along_x;
    lattice_xy a, b;
  } cases[] = {
      {2, 1, true, true, {1, 1}, {3, 1}},  {0, 3, true, true, {-1, 3}, {1, 3}},
      {1, 2, true, false, {1, 1}, {1, 3}}, {5, 4, true, false, {5, 3}, {5, 5}},
      {1, 1, false, false, {}, {}},         {2, 2, false, false, {}, {}},
  };
  for (const auto& c : cases) {
    lattice_xy a{9, 9}, b{9, 9};
    EXPECT_EQ(edge_nodes(c.x, c.y, a, b), c.edge) << c.x << "," << c.y;
    EXPECT_EQ(a.x, c.a.x);
    EXPECT_EQ(a.y, c.a.y);
    EXPECT_EQ(b.x, c.b.x);
    EXPECT_EQ(b.y, c.b.y);
    EXPECT_EQ(x_edge_cell(c.x, c.y), c.edge && c.along_x);
    EXPECT_EQ(y_edge_cell(c.x, c.y), c.edge && !c.along_x);
    if (!c.edge) continue;
    EXPECT_EQ(edge_along_x(c.x, c.y), c.along_x);
    edge_naming n;
    ASSERT_TRUE(edge_name(c.x, c.y, n));
    EXPECT_EQ(n.x_direction, c.along_x);
  }
}

TEST(EdgeNodes, TheRecordsOfAnEdgesEndsAreItsNeighbourNodes) {
  OneSpan b;
  model_state& m = b.m;
  const edge_node_recs x = model_edge_nodes(m, 2, 3, 1);  // nodes 6 and 7
  EXPECT_EQ(x.start, &m.pseg[6]);
  EXPECT_EQ(x.end, &m.pseg[7]);
  const edge_node_recs y = model_edge_nodes(m, 3, 2, 0);  // nodes 1 and 3
  EXPECT_EQ(y.start, &m.pseg[1]);
  EXPECT_EQ(y.end, &m.pseg[3]);
  // An outer-ring edge's end beyond the lattice has no record; a node is no edge.
  const edge_node_recs ring = model_edge_nodes(m, 0, 1, 0);
  EXPECT_EQ(ring.start, nullptr);
  EXPECT_EQ(ring.end, &m.pseg[0]);
  EXPECT_EQ(model_edge_nodes(m, 1, 1, 0).start, nullptr);
}

TEST(Limits, TheLargestBuildingIsTheLargestLattice) {
  grid_lattice g;
  ASSERT_TRUE(lattice_make(MAX_STOREYS - 2, 1, 1, MAX_SPANS, MAX_SPANS, g));
  EXPECT_EQ(g.nz, MAX_LEVELS);
  EXPECT_EQ(g.nx2, MAX_LATTICE_SIDE);
  EXPECT_EQ(g.ny2, MAX_LATTICE_SIDE);
  EXPECT_FALSE(lattice_make(MAX_STOREYS - 1, 1, 1, 1, 1, g));
  EXPECT_FALSE(lattice_make(1, 0, 0, MAX_SPANS + 1, 1, g));
  // A new project's storeys lie inside what a project may hold.
  EXPECT_TRUE(lattice_make(NEW_PROJECT_MAX_ABOVE, NEW_PROJECT_MAX_BASEMENTS,
                           NEW_PROJECT_MAX_PENTHOUSES, 1, 1, g));
}

}  // namespace

namespace {

TEST(ModelChecks, TheLatticeAloneIsBoundedByTheLargestBuilding) {
  grid_lattice g;
  ASSERT_TRUE(lattice_make(MAX_STOREYS, 0, 0, 2, 1, g));
  rcnt_rec top{};
  rcnt_layout(top, g, MAX_STOREYS, 0, 0);
  EXPECT_EQ(model_check_lattice(top), "");  // every level up to MAX_LEVELS
  const struct {
    const char* what;
    void (*spoil)(rcnt_rec&);
    const char* reason;
  } cases[] = {
      {"one level too many", [](rcnt_rec& r) { r.nz = r.nz2 = MAX_LEVELS + 1; }, "RCNT: lattice"},
      {"even size", [](rcnt_rec& r) { r.nx2 = 6; }, "RCNT: lattice"},
      {"wider than 100 spans", [](rcnt_rec& r) { r.ny2 = MAX_LATTICE_SIDE + 2; }, "RCNT: lattice"},
      {"no level", [](rcnt_rec& r) { r.nz = r.nz2 = 0; }, "RCNT: lattice"},
      {"fewer cells than the lattice", [](rcnt_rec& r) { --r.idseg_count; }, "RCNT: IDSEG count"},
      {"negative count", [](rcnt_rec& r) { r.sseg_count = -1; }, "RCNT: S_SEG count -1"},
  };
  for (const auto& c : cases) {
    rcnt_rec r = top;
    c.spoil(r);
    EXPECT_EQ(model_check_lattice(r).rfind(c.reason, 0), 0u) << c.what << ": " << model_check_lattice(r);
  }
}

}  // namespace
