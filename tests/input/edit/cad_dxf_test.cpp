// The DXF import into a loaded project: grid marks into spans, wall lines into walls, and
// what is refused. Each import is saved and loaded again; the expected values come from the
// drawing's coordinates.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input/edit/cad.h"
#include "tests/input/edit/cad_fixture.h"
#include "tests/support/folder_files.h"

namespace {

using kobu_test::x_edge;
using kobu_test::y_edge;

// A DXF file of lines on the layers GRID (row 0) and WALL (row 1).
struct drawing {
  std::string ents;
  drawing& line(const char* layer, double x1, double y1, double x2, double y2) {
    char b[256];
    std::snprintf(b, sizeof b, "  0\nLINE\n  8\n%s\n 10\n%.4f\n 20\n%.4f\n 11\n%.4f\n 21\n%.4f\n",
                  layer, x1, y1, x2, y2);
    ents += b;
    return *this;
  }
  // Grid marks of 300 mm: vertical ones at x, horizontal ones at y.
  drawing& marks(std::initializer_list<double> xs, std::initializer_list<double> ys) {
    for (double x : xs) line("GRID", x, -800, x, -500);
    for (double y : ys) line("GRID", -800, y, -500, y);
    return *this;
  }
  std::string text() const {
    return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
           "  0\nLAYER\n  2\nGRID\n 70\n0\n  0\nLAYER\n  2\nWALL\n 70\n0\n  0\nENDTAB\n"
           "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
           ents + "  0\nENDSEC\n  0\nEOF\n";
  }
};

class CadDxf : public CadImport {
 protected:
  // Imports the drawings (storey index -> file) with grid marks from row 0 and walls from
  // row 1, saves the model and loads the project again.
  void import(const std::vector<std::pair<int, drawing>>& files, bool walls = true) {
    dxf_import_set set{};
    set.kind[0] = 1;
    set.kind[1] = walls ? 1 : 0;
    set.layer[0] = 1;
    set.layer[1] = 2;
    for (const auto& [floor, d] : files) {
      const std::string path = "C:\\DATA\\f" + std::to_string(floor) + ".dxf";
      ASSERT_TRUE(plat_file_replace(path, d.text()));
      set.storey[floor] = 1;
      std::snprintf(set.path[floor], sizeof set.path[floor], "%s", path.c_str());
    }
    dxf_import_run(set, log_sink());
    save_and_reload();
  }
  int32_t wall_at(kobu_test::cell c) { return slot_at(c, EDGE_WALL, WS_WALL); }
};

TEST_F(CadDxf, GridMarksBecomeSpansOfWholeMillimetres) {
  load(grid({455}, {455}));
  drawing d;
  d.marks({1000, 1910.0005, 2820}, {500, 4140});
  d.line("GRID", -800, 100, -500, 100.5);  // not level: no mark
  d.line("GRID", 100, 0, 101.9, 300);      // leaning by less than 2: a mark at x 100
  import({{ 0, d }}, false);
  // x0 = 100: positions 0, 900, 1810.0005, 2720; y0 = 500: 0, 3640.
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 900, 910, 910}));
  EXPECT_EQ(names(WF_WSPX), (std::vector<std::string>{"X1   ", "X2   ", "X3   ", "X4   "}));
  EXPECT_EQ(spans(WF_WSPY), (std::vector<int32_t>{0, 3640}));
  EXPECT_EQ(records<wkibo_rec>(WF_WKIBO)[0].xspans, 3);
  EXPECT_EQ(records<wkibo_rec>(WF_WKIBO)[0].yspans, 1);
  EXPECT_EQ(records<webase_rec>(WF_WEBASE)[0].xspans, 3);
  EXPECT_EQ(g_model.rcnt.nx, 4);
  EXPECT_EQ(node_xy(7, 3, 1).x, 2720);
  EXPECT_EQ(node_xy(7, 3, 1).y, 3640);
  EXPECT_EQ(g_model.rcnt.len_x, 2720);
  EXPECT_TRUE(logged("通り記号でない線 1 本を除きました"));
  // Every edge has its default settings.
  EXPECT_EQ(g_model.wseg[cell_at(x_edge(0, 0, 1)).index].slot[WS_END_COLUMNS], 3);
  EXPECT_EQ(g_model.wseg[cell_at(x_edge(0, 0, 1)).index].slot[WS_MLWLL], 1);
}

TEST_F(CadDxf, AWallLineSnapsToNodesAndOutwardOntoEdges) {
  load(grid({455}, {455}));
  drawing d;
  d.marks({1000, 1910, 2820}, {500, 4140});
  d.line("WALL", 1000, 500, 2500, 500);    // (0, 0)-(1500, 0): X1 to the edge X2-X3, so to X3
  d.line("WALL", 1000, 620, 2500, 620);    // its other face, 120 away: the same wall
  d.line("WALL", 2820, 520, 2830, 4100);   // X3 from Y1 to Y2, within 130 of the nodes
  d.line("WALL", 1000, 500, 2820, 4140);   // diagonal: on no one line
  d.line("WALL", 1500, 3500, 1600, 3500);  // 100 long: no wall
  import({{ 0, d }});
  EXPECT_EQ(wall_at(x_edge(0, 0, 1)), 1);
  EXPECT_EQ(wall_at(x_edge(1, 0, 1)), 1);
  EXPECT_EQ(wall_at(y_edge(2, 0, 1)), 1);
  EXPECT_EQ(walls_on(1), 3);
  EXPECT_EQ(walls_on(0), 0);
  EXPECT_TRUE(logged("両端が同じ通りにない壁 1 本を除きました"));
  EXPECT_TRUE(logged("の範囲外の壁線 1 本を除きました"));
  EXPECT_TRUE(logged("壁 2 本を配置しました"));
}

TEST_F(CadDxf, WallsFarFromTheGridAreDroppedAndLogged) {
  load(grid({455}, {455}));
  drawing d;
  d.marks({0, 910}, {0, 910});
  d.line("WALL", 300, 300, 600, 300);  // inside the panel, 300 from every edge
  import({{ 0, d }});
  EXPECT_EQ(walls_on(1), 0);
  EXPECT_TRUE(logged("mm を超えて離れた壁 1 本を除きました"));
}

TEST_F(CadDxf, EachStoreyGoesOnItsOwnLevelTheBasementLowest) {
  kobu_test::building b = grid({455}, {455}, 1);
  b.basement = 1;
  load(b);
  drawing ground, base;
  ground.marks({0, 1820}, {0, 910}).line("WALL", 0, 0, 1820, 0);
  base.line("WALL", 0, 910, 1820, 910);
  import({{0, ground}, { 5, base }});
  EXPECT_EQ(walls_on(2), 1);  // the first floor on level 2
  EXPECT_EQ(wall_at(x_edge(0, 0, 2)), 1);
  EXPECT_EQ(walls_on(1), 1);  // the first basement floor on level 1
  EXPECT_EQ(wall_at(x_edge(0, 1, 1)), 1);
  // The log: the basement file as storey 6, the layers of the last file read.
  const std::vector<std::string> want = {"ＤＸＦデータ取込み開始   ", "===> 1階データ   ",
                                         "===> 6階データ   ",         "レイヤ(0)GRID   ",
                                         "レイヤ(1)WALL   ",          "データ変換中・・・・   "};
  std::vector<std::string> driver;
  for (const std::string& l : log)
    if (l.find("ＤＸＦ ") == std::string::npos && l.find("壁") == std::string::npos)
      driver.push_back(l);
  ASSERT_GE(driver.size(), want.size() + 1);
  EXPECT_EQ(std::vector<std::string>(driver.begin(), driver.begin() + 6), want);
  EXPECT_EQ(driver.back(), "ＤＸＦデータ取込み終了   ");
}

TEST_F(CadDxf, NoGridOrTooLargeAGridLeavesTheProjectAsItWas) {
  load(grid({455, 455}, {455}));
  drawing one_way;
  one_way.marks({0, 910, 1820}, {0}).line("WALL", 0, 0, 910, 0);
  import({{ 0, one_way }});
  EXPECT_TRUE(logged("通りが読み込めませんんでした"));
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 455, 455}));
  EXPECT_EQ(walls_on(1), 0);
  drawing wide;
  std::vector<double> xs;
  for (int i = 0; i <= 101; ++i) wide.line("GRID", i * 910.0, -800, i * 910.0, -500);
  wide.marks({}, {0, 910});
  import({{ 0, wide }});
  EXPECT_TRUE(logged("通りが多すぎるため取り込めません（X 101 スパン、Y 1 スパン、上限 100）"));
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 455, 455}));
  // One span fewer is taken.
  drawing hundred;
  for (int i = 0; i <= 100; ++i) hundred.line("GRID", i * 910.0, -800, i * 910.0, -500);
  hundred.marks({}, {0, 910});
  import({{ 0, hundred }});
  EXPECT_EQ(records<wkibo_rec>(WF_WKIBO)[0].xspans, 100);
}

// A damaged drawing of one storey imports nothing of any: the log names the file and line,
// and the project's files stay as they were.
TEST_F(CadDxf, ADamagedDrawingImportsNothing) {
  load(grid({455, 455}, {455}));
  drawing good;
  good.marks({0, 910, 1820}, {0, 910}).line("WALL", 0, 0, 910, 0);
  const std::string text = good.text();
  const struct {
    const char* what;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"half the file", text.substr(0, text.size() / 2), "EOF の前でファイルが終わるため読み込めません"},
      {"junk", "\x89PNG\r\n\x1a\n", "1行: グループコードが数値ではないため読み込めません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(plat_file_replace("C:\\DATA\\f0.dxf", text));
    ASSERT_TRUE(plat_file_replace("C:\\DATA\\f1.dxf", c.bytes));
    dxf_import_set set{};
    set.kind[0] = 1;
    set.layer[0] = 1;
    for (int f = 0; f < 2; ++f) {
      set.storey[f] = 1;
      std::snprintf(set.path[f], sizeof set.path[f], "C:\\DATA\\f%d.dxf", f);
    }
    wfc_closeall();
    const auto before = kobu_test::folder_files(root.host("C:\\DATA\\zd001"));
    EXPECT_EQ(dxf_import_run(set, log_sink()), -1);
    wfc_closeall();
    EXPECT_TRUE(kobu_test::folder_files(root.host("C:\\DATA\\zd001")) == before);
    EXPECT_TRUE(logged(c.said));
    EXPECT_TRUE(logged("C:\\DATA\\f1.dxf: "));
    EXPECT_EQ(log.back(), "ＤＸＦデータを取り込みませんでした   ");  // as the log lines are padded
  }
}

// The ground storey of sample 6 as drawn in its DXF file (both faces of 140 mm walls round
// the plan, grid marks, dimension lines on a layer not read): the spans are those of the
// marks, and the walls laid on level 1 are as long along each direction as the mean of the
// faces drawn, which is where the house-plan file of the same house puts them too.
TEST_F(CadDxf, TheGroundStoreyOfSampleSixLiesWhereItsHousePlanFilePutsIt) {
  const std::string dxf = sample_file("sample6-1F.dxf");
  ASSERT_FALSE(dxf.empty());
  // The drawing's wall faces by direction, and its grid marks, read as plain pairs.
  std::map<int, double> faces;  // 0 along X, 1 along Y -> mm
  std::vector<double> mx, my;
  {
    std::istringstream in(dxf);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      v.push_back(l);
    }
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      if (std::stoi(v[i]) != 0 || v[i + 1] != "LINE") continue;
      std::string layer;
      double c[4] = {0, 0, 0, 0};
      for (size_t k = i + 2; k + 1 < v.size() && std::stoi(v[k]) != 0; k += 2) {
        const int code = std::stoi(v[k]);
        if (code == 8) layer = v[k + 1];
        if (code == 10) c[0] = std::stod(v[k + 1]);
        if (code == 20) c[1] = std::stod(v[k + 1]);
        if (code == 11) c[2] = std::stod(v[k + 1]);
        if (code == 21) c[3] = std::stod(v[k + 1]);
      }
      if (layer == "WALL") faces[c[1] == c[3] ? 0 : 1] += std::fabs(c[2] - c[0]) + std::fabs(c[3] - c[1]);
      if (layer == "GRID") (c[0] == c[2] ? mx : my).push_back(c[0] == c[2] ? c[0] : c[1]);
    }
  }
  ASSERT_EQ(mx.size(), 4u);
  ASSERT_EQ(my.size(), 3u);
  load(grid({910}, {910}, 2));
  ASSERT_TRUE(plat_file_replace("C:\\DATA\\f0.dxf", dxf));
  dxf_import_set set{};
  set.kind[0] = set.kind[1] = 1;
  set.layer[0] = 1;
  set.layer[1] = 2;
  set.storey[0] = 1;
  std::snprintf(set.path[0], sizeof set.path[0], "%s", "C:\\DATA\\f0.dxf");
  dxf_import_run(set, log_sink());
  save_and_reload();
  std::vector<int32_t> want_x{0}, want_y{0};
  for (size_t i = 1; i < mx.size(); ++i) want_x.push_back(static_cast<int32_t>(mx[i] - mx[i - 1]));
  for (size_t i = 1; i < my.size(); ++i) want_y.push_back(static_cast<int32_t>(my[i] - my[i - 1]));
  EXPECT_EQ(spans(WF_WSPX), want_x);
  EXPECT_EQ(spans(WF_WSPY), want_y);
  std::map<int, double> laid;
  const grid_lattice g = g_model.grid();
  for (int y = 1; y < g.ny2 - 1; ++y)
    for (int x = 1; x < g.nx2 - 1; ++x) {
      if (grid_lattice::kind_at(x, y) != CELL_EDGE || !(g_model.at(x, y, 1).flags & EDGE_WALL)) continue;
      EXPECT_EQ(wall_at({x, y, 1}), 1);
      const bool along_x = x % 2 == 0;
      const pseg_rec a = node_xy(along_x ? x - 1 : x, along_x ? y : y - 1, 1);
      const pseg_rec b = node_xy(along_x ? x + 1 : x, along_x ? y : y + 1, 1);
      laid[along_x ? 0 : 1] += along_x ? b.x - a.x : b.y - a.y;
    }
  EXPECT_EQ(walls_on(1), 10);
  EXPECT_EQ(walls_on(2), 0);
  EXPECT_EQ(laid, (std::map<int, double>{{0, faces[0] / 2}, {1, faces[1] / 2}}));
  EXPECT_EQ(laid, (std::map<int, double>{{0, 2 * 7280.0}, {1, 2 * 6370.0}}));
  // The house-plan file into a fresh project: its ground storey's walls on the same edges.
  auto edges = [](int z) {
    std::vector<std::pair<int, int>> out;
    const grid_lattice l = g_model.grid();
    for (int y = 1; y < l.ny2 - 1; ++y)
      for (int x = 1; x < l.nx2 - 1; ++x)
        if (grid_lattice::kind_at(x, y) == CELL_EDGE && (g_model.at(x, y, z).flags & EDGE_WALL))
          out.emplace_back(x, y);
    return out;
  };
  const std::vector<std::pair<int, int>> from_dxf = edges(1);
  kobu_test::building fresh = grid({910}, {910}, 2);
  fresh.masters = true;
  load(fresh);
  ASSERT_TRUE(plat_file_replace("C:\\DATA\\plan.ftd", sample_file("sample6.ftd")));
  ftd_import_run("C:\\DATA\\plan.ftd", ftd_defaults(), log_sink());
  save_and_reload();
  EXPECT_EQ(spans(WF_WSPX), want_x);
  EXPECT_EQ(spans(WF_WSPY), want_y);
  EXPECT_EQ(edges(1), from_dxf);
  EXPECT_EQ(edges(2), from_dxf);  // the upper storey stands on the same outline
}

TEST_F(CadDxf, LinePairs) {
  const double a[4] = {0, 0, 3000, 0};
  struct c {
    double b[4];
    int want;
  } cases[] = {
      {{0, 120, 3000, 120}, 0}, {{100, 250, 2900, 250}, 0}, {{0, 251, 3000, 0}, 4},
      {{0, 0, 2900, 260}, 3},   {{0, 0, 0, 0.00001}, 1},    {{-500, 300, 3500, 300}, 4},
      {{0, 251, 2900, 0}, 2},
  };
  for (const c& k : cases) EXPECT_EQ(dxf_line_pair(a, k.b, 250), k.want);
  const double b[4] = {0, 0, 3500, 300};
  EXPECT_EQ(dxf_line_pair(a, b, 250), 5);
}

}  // namespace
