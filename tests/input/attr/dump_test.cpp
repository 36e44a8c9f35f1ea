// The element record dumps against texts written out by hand for a fixture element record
// and its load records, written into the project as the generation and the engine write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "modelgen/floordiv.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/plan_view.h"
#include "modelgen/walldiv.h"
#include "tests/input/attr/attr_fixture.h"

namespace {

using kobu_test::x_edge;

template <class T>
void put_f(T& rec, size_t off, float v) {
  std::memcpy(reinterpret_cast<char*>(&rec) + off, &v, 4);
}

class Dump : public Attr {
 protected:
  // Element 0 on the first bottom wall of level 2: a wall column (column record 0), a girder
  // cantilevered at its end (girder record 0) with one attached beam (girder record 1), and a
  // member of wall-column and wall-beam bits together.
  void load_element(bool missing_girder = false) {
    kobu_test::building b = frame();
    static elm_rec e;
    e = elm_rec{};
    e.P = 1;
    e.N = 3;
    e.link_mask = 0x100 | 2 | 4;
    e.support_mask = 0x100 | 4;
    e.joint_mask = 4;
    e.link[0] = {3, 1};
    e.link[7] = {5, 1};
    e.KX = 1000;
    e.atm[0].P = ATM_WALL_COLUMN;
    e.atm[0].FRD = 0;
    e.atm[1].P = ATM_GIRDER | ATM_CANT_END;
    e.atm[1].FRD = 0;
    e.atm[1].cga_count = 1;
    e.atm[1].CGA[0].FRD = 1;
    e.atm[2].P = ATM_WALL_COLUMN | ATM_WALL_BEAM;
    if (missing_girder) e.atm[2].P = ATM_GIRDER, e.atm[2].FRD = 5;
    kw_kjc_rec c{};
    std::memcpy(c.head.label, "ABCDEFGHIJ", 10);
    c.head.on_x_line = 0x4B4B;  // no terminating zero after the label
    put_f(c, 84, 1.25f);
    put_f(c, 88, 2.5f);
    put_f(c, 104, 0.5f);
    put_f(c, 108, 1.0f);
    put_f(c, 112, 0.125f);
    const int32_t bits = 0x12;
    std::memcpy(reinterpret_cast<char*>(&c) + 124, &bits, 4);
    kw_kjg_rec g{}, cg{};
    std::memcpy(g.head.label, "G1", 2);
    put_f(g, 316, 3.5f);
    put_f(g, 320, 0.75f);
    put_f(g, 136, 1.5f);
    put_f(g, 184, -2.25f);
    put_f(g, 232, 4.0f);
    put_f(g, 372, 0.001f);
    const int32_t gb = 0xABCD;
    std::memcpy(reinterpret_cast<char*>(&g) + 364, &gb, 4);
    const int16_t mtd[2] = {7, -3};
    std::memcpy(reinterpret_cast<char*>(&g) + 368, mtd, 4);
    std::memcpy(cg.head.label, "CG", 2);
    put_f(cg, 316, 1.0f);
    b.list(WF_WL_ELM, e).list(WF_KW_KJC, c).list(WF_KW_KJG, g).list(WF_KW_KJG, cg);
    load(b);
    for (int32_t i = 0; i < g_model.rcnt.idseg_count; ++i) g_model.idseg[i].element = 99;
    id(x_edge(0, 0, 2)).element = 0;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const dump_line& l : dump_lines()) out.push_back(l.text);
    return out;
  }
  static int32_t code_of(kobu_test::cell c) { return c.x | (c.y << 16); }
};

TEST_F(Dump, MemberLoadsOfAnElementLineByLine) {
  load_element();
  elm_load_dump(code_of(x_edge(0, 0, 2)), 2);
  const std::string zero6 = "C(0.000,0.000)Q(0.000,0.000)M(0.000)DFL(0.000)";
  const std::vector<std::string> want = {
      ">>>>>----(2)(1)(2)-------ELM_REC(0)---------------->",
      "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC_ELM[0].FRD(0)",
      "NAME[ABCDEFGHIJ]CON_W(1.25)CON_S(2.50)",
      "BZ(0.500,1.000,0.1250000000)",
      "W_D(0.000)G_D(0.000)M_D(0.000)B_D(0.000)",
      "S_K(0.000)S_J(0.000)S_S(0.000)YS_K(0.000)YS_J(0.000)",
      "T_K(0.000)E_K(0.000)W_DU(0.000)",
      "MV(0.000,0.000)",
      "N_S(0.000)N_K(0.000)N_T(0.000)N_JK(0.000)N_JT(0.000)B(0x00000012)",
      "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG_ELM[1].FRD(0)",
      "NAME[G1]CON_W(3.50)CON_S(0.75)-----|",
      "BZ(0.000,0.000,0.000)",
      "G_D(0.000, 0.000)B_D(0.000, 0.000)M_D(0.000, 0.000)",
      "S_K(0.000, 0.000)S_J(0.000, 0.000)S_S(0.000, 0.000)",
      "YS_K(0.000, 0.000)YS_J(0.000, 0.000)",
      "T_K(0.000, 0.000)E_K(0.000,0.000)W_DU(0.000,0.000)",
      "N_K(0.000, 0.000)N_T(0.000, 0.000)N_S(0.000, 0.000)",
      "N_JK(0.000, 0.000)N_JT(0.000, 0.000)",
      "WT(0.000,0.000)MV(0.000,0.000)B[0x0000abcd]",
      "MTD(7,-3)",
      "(0)C(1.500,0.000)Q(-2.250,0.000)M(4.000)DFL(0.001)",
      "(1)" + zero6, "(2)" + zero6, "(3)" + zero6, "(4)" + zero6, "(5)" + zero6,
      "    CGA[0]FRD(1)",
      "    NAME[CG]CON_W(1.00)CON_S(0.00)BZ(0.000,0.000,0.000)",
      "    G_D(0.000, 0.000)M_D(0.000, 0.000)N_S(0.000, 0.000)",
      "    S_K(0.000, 0.000)S_J(0.000, 0.000)S_S(0.000, 0.000)",
      "    T_K(0.000, 0.000)E_K(0.000,0.000)W_DU(0.000,0.000)",
      "    N_T(0.000, 0.000)N_K(0.000, 0.000)",
      "    WT(0.000,0.000)MV(0.000,0.000)B[0x00000000]",
  };
  EXPECT_EQ(lines(), want);  // the member of kinds 1 and 2 together adds nothing
  for (const dump_line& l : dump_lines()) EXPECT_EQ(l.column, 1);
}

TEST_F(Dump, AFailedReadEndsTheDumpWithItsLine) {
  load_element(true);
  elm_load_dump(code_of(x_edge(0, 0, 2)), 2);
  ASSERT_EQ(lines().size(), 35u);
  EXPECT_EQ(lines()[33], "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG_ELM[2].FRD(5)");
  EXPECT_EQ(lines().back(), "KW_KJG READ ERROR");
  // No floor-load records at all: the wall column's read fails at once.
  elm_floor_load_dump(code_of(x_edge(0, 0, 2)), 2);
  EXPECT_EQ(lines(), (std::vector<std::string>{">>>>>----(2)(1)(2)-------ELM_REC(0)---------------->",
                                               "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC_ELM[0].FRD(0)",
                                               "KW_KJCW READ ERROR"}));
  // An element number beyond WL_ELM.
  elm_geometry_dump(code_of(x_edge(1, 0, 2)), 2);
  EXPECT_EQ(lines(), (std::vector<std::string>{">>>>>----(4)(1)(2)------REC(99)------------>",
                                               "WL_ELM READ ERROR"}));
}

TEST_F(Dump, GeometryDiagramAndFlagWordInCp932) {
  load_element();
  elm_geometry_dump(code_of(x_edge(0, 0, 2)), 2);
  const std::vector<std::string> l = lines();
  ASSERT_GT(l.size(), 20u);
  EXPECT_EQ(l[1], "P(1)N(3)WSID(  0,  0)CGB(0)MP(0)FCNT(  0)R(0)FLG(0)KJ(0)");
  EXPECT_EQ(l[2], "O_PT(    0,    0,    0)");
  EXPECT_EQ(l[4], "KX(1000)");
  EXPECT_EQ(l[5], "BTS C" + std::string(18, ' '));
  EXPECT_EQ(l[6], "BIT  \x81\x5F|" + std::string(2 + 7 + 2 + 1 + 2, ' '));
  EXPECT_EQ(l[7], "    C\x81\x5C*===========*   ");
  EXPECT_EQ(l[12], "( 3, 1)--+==============+--( 5, 1)");
  EXPECT_EQ(l[16], "E-*----------*-S");
  // The girder member: its flag word, then its kinds.
  bool seen = false;
  for (const std::string& s : l)
    if (s == "    P(" + std::string(24, 'o') + "IooooIoo,GGGGGG,-----|)") seen = true;
  EXPECT_TRUE(seen);
  // The girder's GL_ELM record 0 is missing: the dump ends there.
  EXPECT_EQ(l.back(), "GL_ELM READ ERROR");
}

TEST_F(Dump, TheLineBufferHoldsAtMost128LinesOf255Bytes) {
  for (int i = 0; i < 130; ++i) dump_line_add(1, i, std::string(300, 'a').c_str());
  ASSERT_EQ(dump_lines().size(), 128u);
  EXPECT_EQ(dump_lines()[0].text.size(), 255u);
}

TEST_F(Dump, APickedEdgeIsDumpedAndTheWindowClosesOnEsc) {
  load_element();
  g_app.view.level = 2;
  elm_dump_select(2);
  elm_dump_select(7);  // other kinds leave the choice
  script("key Right\nkey Esc\n");
  const pick_points p{70, 20, 70, 20};
  dump_pick(1, &p);
  EXPECT_EQ(win_slots[8].state, 0);
  EXPECT_TRUE(dump_lines().empty());
}

}  // namespace

// ---- The records of a real generation ---------------------------------------------------------

namespace {

TEST_F(Dump, TheRecordsOfTheGenerationAreDumpedAndTheirItemsLoaded) {
  kobu_test::building b = frame();
  b.beam(kobu_test::y_edge(1, 0, 1));  // a girder without a wall over it
  ASSERT_EQ(kobu_test::make_project(b, 1), "");
  ASSERT_EQ(wfc_project_set(1), 0);
  modelgen_reset();
  // The passes of the generation program.
  plan_bind_own();
  walldiv_bind();
  plan_view_bind();
  gen3_bind();
  floordiv_bind();
  ASSERT_EQ(plan_run(), 0);
  wfc_closeall();
  app_bind_hooks();
  ASSERT_EQ(project_load(), LOAD_OK);
  view_project_loaded();
  window_layout_open();
  plain();
  const kobu_test::cell girder = kobu_test::y_edge(1, 0, 1);
  const int32_t n = id(girder).element;
  ASSERT_GE(n, 0);
  ASSERT_LT(n, wfc_rcnt(WF_WL_ELM));
  elm_rec e{};
  ASSERT_GE(wfc_read(WF_WL_ELM, n, 1, &e, sizeof e), 0);
  ASSERT_GT(e.N, 0);
  // The geometry dump of the girder's edge: its header, its element line, one ruler per member,
  // and the GL_ELM record of each beam member read.
  elm_geometry_dump(code_of(girder), 1);
  const std::vector<std::string> l = lines();
  ASSERT_GT(l.size(), 2u);
  EXPECT_EQ(l[0], ">>>>>----(3)(2)(1)------REC(" + std::to_string(n) + ")------------>");
  EXPECT_EQ(l[1].rfind("P(" + std::to_string(e.P) + ")N(" + std::to_string(e.N) + ")", 0), 0u) << l[1];
  int rulers = 0, beams = 0;
  for (const std::string& s : l) {
    rulers += s == "<-----84218421842184218421842184218421<-----";
    beams += s.rfind("  GL_ELM----L(", 0) == 0;
    EXPECT_EQ(s.find("READ ERROR"), std::string::npos) << s;
  }
  EXPECT_EQ(rulers, std::min<int>(e.N, 128));
  int beam_members = 0;
  for (int i = 0; i < e.N; ++i) beam_members += (e.atm[i].P & 0x806) != 0;
  EXPECT_GT(beam_members, 0);
  EXPECT_EQ(beams, beam_members);
  // The override table holds one record per element, its items one per member.
  ASSERT_EQ(wl_sqar_open(67), wfc_rcnt(WF_WL_ELM));
  EXPECT_EQ(wl_sqar_state().recs[static_cast<size_t>(n)].count, e.N);
  wl_sqar_close(0);
}

}  // namespace
