// The ftd/fx import into a loaded project: storey heights, the project name and the grid
// from the grid lines, walls and openings; what is refused leaves the project as it was.
// Every import is saved and loaded again; expected values come from the file's numbers.
#include <sstream>
#include <string>
#include <vector>

#include "input/edit/cad.h"
#include "tests/input/edit/cad_fixture.h"
#include "tests/support/folder_files.h"

namespace {

using kobu_test::x_edge;
using kobu_test::y_edge;

// An ftd text: FXINFO with the storeys, then a HEIMENZU section of the items given.
struct plan {
  int fl = 2;
  std::vector<std::pair<std::string, int>> storeys{{"1F", 2800}, {"2F", 2700}};
  std::string name = "IMPORTED";
  struct item {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  std::vector<item> items;
  plan& add(const std::string& tag, std::vector<std::pair<std::string, std::string>> keys) {
    items.push_back({tag, std::move(keys)});
    return *this;
  }
  // Keys written "NAME=value NAME=value ...".
  plan& add(const std::string& tag, const std::string& keys) {
    std::vector<std::pair<std::string, std::string>> kv;
    std::istringstream in(keys);
    for (std::string w; in >> w;) {
      const size_t eq = w.find('=');
      kv.emplace_back("//" + w.substr(0, eq), w.substr(eq + 1));
    }
    return add(tag, kv);
  }
  // Grid lines at the positions (file coordinates).
  plan& grid(std::vector<double> xs, std::vector<double> ys) {
    for (double x : xs)
      add("/TORISIN", {{"//KAI", "1F"},
                       {"//POSX", num(x)},
                       {"//DIMY", "9999"},
                       {"//TORISIN_FUGO", "X" + std::to_string(static_cast<int>(x))}});
    for (double y : ys)
      add("/TORISIN", {{"//KAI", "1F"},
                       {"//POSY", num(y)},
                       {"//DIMX", "9999"},
                       {"//TORISIN_FUGO", "Y" + std::to_string(static_cast<int>(y))}});
    return *this;
  }
  static std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
  }
  std::string text() const {
    std::string s = "FXINFO\n/JOHO\n//JOHO_NAME\n" + name + "\nENDSEC\n/INIT\n//INIT_FL\n" +
                    std::to_string(fl) + "\nENDSEC\n";
    for (size_t i = 0; i < storeys.size(); ++i)
      s += "/KAIJOHO\n" + std::to_string(i + 1) + "\n//INIT_KAI\n" + storeys[i].first +
           "\n//INIT_HGTKAI\n" + std::to_string(storeys[i].second) + "\nENDSEC\n";
    s += "FXINFOEND\nHEIMENZU\n";
    std::vector<std::string> tags;
    for (const item& it : items)
      if (std::find(tags.begin(), tags.end(), it.tag) == tags.end()) tags.push_back(it.tag);
    for (const std::string& t : tags) {
      int n = 0;
      for (const item& it : items) n += it.tag == t;
      s += t + "\n" + std::to_string(n) + "\n";
    }
    s += "FXDTDTL\n";
    for (const std::string& t : tags) {
      int n = 0;
      for (const item& it : items) {
        if (it.tag != t) continue;
        s += t + "\n" + std::to_string(++n) + "\n";
        for (const auto& [k, v] : it.keys) s += k + "\n" + v + "\n";
        s += "ENDSEC\n";
      }
    }
    return s + "HEIMENZUEND\n";
  }
};


class CadFtd : public CadImport {
 protected:
  void SetUp() override {
    Edit::SetUp();
    kobu_test::building b = grid({910}, {910}, 2);
    b.masters = true;
    load(b);
  }
  void import(const std::string& text, const char* path = "C:\\DATA\\plan.ftd") {
    ASSERT_TRUE(plat_file_replace("C:\\DATA\\plan.ftd", text));
    ftd_import_run(path, ftd_defaults(), log_sink());
    save_and_reload();
  }
  std::vector<int32_t> heights() {
    std::vector<int32_t> out;
    for (const wkai_rec& r : records<wkai_rec>(WF_WKAI)) out.push_back(r.height);
    return out;
  }
};

TEST_F(CadFtd, StoreyHeightsNameAndGridFromTheFile) {
  plan f;
  f.storeys = {{"2F", 2750}, {"1F", 2950}};  // entries in any order: found by name
  f.grid({1000, 4640, 2820, 1000}, {500, 4140});
  f.add("/TORISIN", "POSX=9000 POSY=7000 DIMX=5 DIMY=5");
  f.items[0].keys.back().second = "X10-A-LONG";
  f.items[4].keys.back().second = "Y1";
  import(f.text());
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 1820, 1820}));
  EXPECT_EQ(names(WF_WSPX), (std::vector<std::string>{"X10-A", "X2820", "X4640"}));
  EXPECT_EQ(spans(WF_WSPY), (std::vector<int32_t>{0, 3640}));
  EXPECT_EQ(names(WF_WSPY), (std::vector<std::string>{"Y1   ", "Y4140"}));
  EXPECT_EQ(text(records<wkibo_rec>(WF_WKIBO)[0].name, 30), "IMPORTED");
  // Row 1 is the top storey.
  const std::vector<int32_t> h = heights();
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(h[1], 2750);
  EXPECT_EQ(h[2], 2950);
  EXPECT_EQ(g_model.rcnt.height, 2750 + 2950);
  // The engine's storey list follows the new heights.
  const std::vector<wekst_rec> ek = records<wekst_rec>(WF_WEKST);
  ASSERT_GE(ek.size(), 3u);
  EXPECT_EQ(ek[1].height, 2750);
  EXPECT_EQ(ek[2].height, 2950);
}

TEST_F(CadFtd, RefusedImportsLeaveTheProjectAsItWas) {
  const std::vector<int32_t> h0 = heights();
  const std::string name0 = text(records<wkibo_rec>(WF_WKIBO)[0].name, 30);
  struct c {
    const char* what;
    std::string file;
    const char* path;
    std::string line;
  };
  plan three;
  three.fl = 3;
  three.grid({0, 910}, {0, 910});
  plan seven;
  seven.fl = 7;  // read as five
  seven.grid({0, 910}, {0, 910});
  plan no_y;
  no_y.grid({0, 910, 1820}, {0});
  // A sound plan made unreadable: each refused whole before anything is taken.
  plan sound;
  sound.grid({0, 910}, {0, 910});
  const std::string whole = sound.text();
  std::string cut_char = whole;
  cut_char.insert(cut_char.find('\n', whole.size() / 2), "\x82");
  const std::string half = whole.substr(0, whole.size() / 2);
  const c cases[] = {
      {"half a file", half, "C:\\DATA\\plan.ftd", "セクション HEIMENZU の終わりがないままファイルが終わるため読み込めません"},
      {"an empty file", "", "C:\\DATA\\plan.ftd", "0行: ftd/fx のセクション"},
      {"junk", std::string(3000, '\x7f') + "\n", "C:\\DATA\\plan.ftd", "ftd/fx のセクション"},
      {"a character cut", cut_char, "C:\\DATA\\plan.ftd", "文字コードが CP932 ではないため読み込めません"},
      {"storey counts", three.text(), "C:\\DATA\\plan.ftd",
       "階数が物件と違うため取り込めません（ファイル 地上 3 地下 0 塔屋 0、物件 地上 2 地下 0 塔屋 "
       "0）"},
      {"seven storeys", seven.text(), "C:\\DATA\\plan.ftd", "ファイル 地上 5 地下 0 塔屋 0"},
      {"one Y line", no_y.text(), "C:\\DATA\\plan.ftd", "通りが読み込めませんんでした"},
      {"no file", "", "C:\\DATA\\none.ftd",
       "ファイルを読めないため取り込めません: C:\\DATA\\none.ftd"},
  };
  for (const c& k : cases) {
    wfc_closeall();
    const auto before = kobu_test::folder_files(root.host("C:\\DATA\\zd001"));
    ASSERT_TRUE(plat_file_replace("C:\\DATA\\plan.ftd", k.file));
    EXPECT_EQ(ftd_import_run(k.path, ftd_defaults(), log_sink()), -1) << k.what;
    wfc_closeall();
    EXPECT_TRUE(kobu_test::folder_files(root.host("C:\\DATA\\zd001")) == before) << k.what;
    save_and_reload();
    EXPECT_TRUE(logged(k.line)) << k.what;
    EXPECT_EQ(heights(), h0) << k.what;
    EXPECT_EQ(text(records<wkibo_rec>(WF_WKIBO)[0].name, 30), name0) << k.what;
    EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 910})) << k.what;
  }
}

// A 4 x 1-span plan of 910 mm with its origin at (5000, 3000) and a bearing-wall outline
// round it.
plan house() {
  plan f;
  f.grid({5000, 5910, 6820, 7730, 8640}, {3000, 5730});
  f.add("/BRIXO", "KAI=1F PNUM=4 X1=5000 Y1=3000 X2=8640 Y2=3000 X3=8640 Y3=5730 X4=5000 Y4=5730");
  return f;
}

TEST_F(CadFtd, WallsOnTheOutlineBearTheOthersArePartitions) {
  plan f = house();
  // X2 to X4 on Y1 (the outline), drawn from its far end; the same on Y2 of the second
  // storey (no outline there); and inside, X3 from Y1 to Y2.
  f.add("/KABE", "KAI=1F KIND=1 POSX=7730 POSY=3000 DIMX=-1820");
  f.add("/KABE", "KAI=2F POSX=5910 POSY=5730 DIMX=1820");
  f.add("/KABE", "KAI=1F POSX=6820 POSY=3000 DIMY=2730");
  f.add("/KABE", "KAI=3F POSX=5000 POSY=3000 DIMX=910");
  // The project's wall list holds one entry of another size.
  wlist_rec other = wlist_default_wall();
  other.stud_size = 5;
  write<wlist_rec>(WF_WLIST, {other});
  const size_t n0 = 1;
  import(f.text());
  const std::vector<wlist_rec> all = records<wlist_rec>(WF_WLIST);
  ASSERT_EQ(all.size(), n0 + 2);
  const wlist_rec* w = &all[n0];
  const int32_t bearing = static_cast<int32_t>(n0) + 1, partition = bearing + 1;
  EXPECT_EQ(text(w[0].name, 10), "5.0-204 ");
  EXPECT_EQ(w[0].kind, 1);
  EXPECT_EQ(w[0].stud_size, 4);
  EXPECT_EQ(w[0].studs, 1);
  EXPECT_EQ(w[0].stud_pitch, 455);
  EXPECT_EQ(w[0].end_studs, 2);
  EXPECT_FLOAT_EQ(w[0].multiplier, 5.0f);
  EXPECT_EQ(text(w[1].name, 10), "majikiri");
  EXPECT_EQ(w[1].kind, 3);
  EXPECT_EQ(w[1].multiplier, 0.0f);
  EXPECT_EQ(slot_at(x_edge(0, 0, 1), EDGE_WALL, WS_WALL), 0);
  EXPECT_EQ(slot_at(x_edge(1, 0, 1), EDGE_WALL, WS_WALL), bearing);
  EXPECT_EQ(slot_at(x_edge(2, 0, 1), EDGE_WALL, WS_WALL), bearing);
  EXPECT_EQ(slot_at(x_edge(1, 1, 2), EDGE_WALL, WS_WALL), partition);  // no outline on 2F
  EXPECT_EQ(slot_at(x_edge(2, 1, 2), EDGE_WALL, WS_WALL), partition);
  EXPECT_EQ(slot_at(y_edge(2, 0, 1), EDGE_WALL, WS_WALL), partition);  // the same entry
  EXPECT_TRUE(logged("物件にない階の壁・建具 1 件を除きました"));
  // Imported again, the walls find their entries.
  import(f.text());
  EXPECT_EQ(records<wlist_rec>(WF_WLIST).size(), n0 + 2);
  EXPECT_EQ(slot_at(x_edge(1, 0, 1), EDGE_WALL, WS_WALL), bearing);
}

// A window of 910 x 1100 from 6000 on the first Y line of the house.
const char* const kWindow = " kind=1 TATEGU_KIJUNHNO=1 POSX=6000 POSY=3000 DIMX=910 HGT=1100";

TEST_F(CadFtd, WindowsAndDoorsBecomeOpeningEntries) {
  plan f = house();
  f.storeys = {{"1F", 2800}, {"2F", 2700}};
  // A window of 910 from 5000 + 1000 on Y1 (its start node moves back to X2, offset 90),
  // another alike on the second storey, a door by its reference height, a kind-4 fitting.
  for (const char* kai : {"1F", "2F"}) f.add("/TATEGU", std::string("KAI=") + kai + kWindow);
  f.add("/TATEGU",
        "KAI=1F kind=2 TATEGU_KIJUNHNO=2 KIJUNH_MADO=0 POSX=5000 POSY=3000 DIMY=910 HGT=2000");
  f.add("/TATEGU", "KAI=1F kind=4 POSX=5000 POSY=3000 DIMX=910");
  const size_t n0 = records<klist2x4_rec>(WF_KLIST2X4).size();
  import(f.text());
  const std::vector<klist2x4_rec> all = records<klist2x4_rec>(WF_KLIST2X4);
  ASSERT_EQ(all.size(), n0 + 3);
  const klist2x4_rec* k = &all[n0];
  const int32_t e1 = static_cast<int32_t>(n0) + 1;
  // 1F: storey 2800 - height 1100 - 300 to the storey line = sill 1400.
  EXPECT_EQ(text(k[0].name, 10), "1FY1-X2 ");
  EXPECT_EQ(k[0].count, 1);
  EXPECT_EQ(k[0].opening[0].x, 90);
  EXPECT_EQ(k[0].opening[0].sill, 1400);
  EXPECT_EQ(k[0].opening[0].width, 910);
  EXPECT_EQ(k[0].opening[0].height, 1100);
  for (const klist_opening& o : k[0].opening) {
    EXPECT_EQ(o.lintels, 1);
    EXPECT_EQ(o.lintel_size, 4);
    EXPECT_FLOAT_EQ(o.sum_n, 2.0f);
  }
  EXPECT_EQ(k[1].opening[0].sill, 2700 - 1100 - 300);  // 2F
  EXPECT_EQ(text(k[2].name, 10), "1FX1-Y1 ");
  EXPECT_EQ(k[2].opening[0].sill, 0);
  EXPECT_EQ(k[2].opening[0].height, 2000);
  // Placed on the one edge from the start node.
  EXPECT_EQ(slot_at(x_edge(1, 0, 1), EDGE_OPENING, 1), e1);
  EXPECT_EQ(slot_at(x_edge(2, 0, 1), EDGE_OPENING, 1), 0);
  EXPECT_EQ(slot_at(x_edge(1, 0, 2), EDGE_OPENING, 1), e1 + 1);
  EXPECT_EQ(slot_at(y_edge(0, 0, 1), EDGE_OPENING, 1), e1 + 2);
  EXPECT_TRUE(logged("種類が 4 以上の建具 1 件を除きました"));
  // The same fitting again shares its entry.
  plan g = house();
  g.add("/TATEGU", std::string("KAI=1F") + kWindow);
  import(g.text());
  EXPECT_EQ(records<klist2x4_rec>(WF_KLIST2X4).size(), n0 + 3);
  EXPECT_EQ(slot_at(x_edge(1, 0, 1), EDGE_OPENING, 1), e1);
}

}  // namespace

namespace {

class CadFtdModel : public CadFtd {
 protected:
  int32_t beam_named(kobu_test::cell c, const char* name) {
    const int32_t e = slot_at(c, EDGE_BEAM, WS_BEAM);
    const std::vector<glist_rec> g = records<glist_rec>(WF_GLIST);
    if (e < 1 || e > static_cast<int32_t>(g.size())) return 0;
    return text(g[static_cast<size_t>(e - 1)].name, 10) == name;
  }
};

TEST_F(CadFtdModel, SupportsUnderBearingWallsAndFoundationBeams) {
  plan f = house();
  // The second storey's outline covers X3 to X5, so its wall on X3 bears on the first
  // storey's partition there; the first storey's wall on Y1 bears on the ground.
  f.add("/BRIXO", "KAI=2F PNUM=4 X1=6820 Y1=3000 X2=8640 Y2=3000 X3=8640 Y3=5730 X4=6820 Y4=5730");
  f.add("/KABE", "KAI=1F POSX=6820 POSY=3000 DIMY=2730");
  f.add("/KABE", "KAI=2F POSX=6820 POSY=3000 DIMY=2730");
  f.add("/KABE", "KAI=1F POSX=5000 POSY=3000 DIMX=910");
  import(f.text());
  const std::vector<wlist_rec> w = records<wlist_rec>(WF_WLIST);
  const int32_t lower = slot_at(y_edge(2, 0, 1), EDGE_WALL, WS_WALL);
  ASSERT_GE(lower, 1);
  EXPECT_EQ(text(w[static_cast<size_t>(lower - 1)].name, 10), "siji    ");
  EXPECT_EQ(w[static_cast<size_t>(lower - 1)].kind, 2);
  EXPECT_EQ(w[static_cast<size_t>(lower - 1)].stud_size, 4);
  EXPECT_EQ(w[static_cast<size_t>(slot_at(y_edge(2, 0, 2), EDGE_WALL, WS_WALL) - 1)].kind, 1);
  // The bearing wall of the first storey: level 0 ends with the foundation beam.
  EXPECT_TRUE(beam_named(x_edge(0, 0, 0), "kisoG   "));
  const std::vector<glist_rec> g = records<glist_rec>(WF_GLIST);
  const glist_rec& k = g[static_cast<size_t>(slot_at(x_edge(0, 0, 0), EDGE_BEAM, WS_BEAM) - 1)];
  EXPECT_EQ(k.kind, 2);
  EXPECT_EQ(k.width, 150);
  EXPECT_EQ(k.depth, 500);
  // The support wall on X3 of level 1 is no partition: its foot gets the foundation beam too.
  EXPECT_TRUE(beam_named(y_edge(2, 0, 0), "kisoG   "));
  EXPECT_EQ(slot_at(x_edge(3, 0, 0), EDGE_BEAM, WS_BEAM), 0);  // nothing stands there
}

TEST_F(CadFtdModel, RoomFloorsRoofSlabsAndABalcony) {
  plan f;
  f.grid({5000, 5910, 6820, 7730, 8640}, {3000, 5730, 6640});
  f.add("/BRIXO", "KAI=1F PNUM=4 X1=5000 Y1=3000 X2=8640 Y2=3000 X3=8640 Y3=5730 X4=5000 Y4=5730");
  // Walls round both storeys (the roof slab's region is bounded by those of the top one).
  for (const char* kai : {"KAI=1F", "KAI=2F"}) {
    for (const char* y : {"3000", "5730"})
      f.add("/KABE", std::string(kai) + " POSX=5000 DIMX=3640 POSY=" + y);
    for (const char* x : {"5000", "8640"})
      f.add("/KABE", std::string(kai) + " POSY=3000 DIMY=2730 POSX=" + x);
  }
  f.add("/HEYA",
        "KAI=1F PNUM=4 X1=5000 Y1=3000 X2=8640 Y2=3000 X3=8640 Y3=5730 X4=5000 Y4=5730 "
        "HEYA_OP=33 HEYA_NEDA_PITCH=303");
  f.add("/HEYA", "KAI=1F PNUM=2 X1=5000 Y1=3000 X2=6000 Y2=4000 HEYA_OP=1");  // no floor asked
  f.add("/BLCNY", "KAI=1F PNUM=4 X1=5000 Y1=5730 X2=8640 Y2=5730 X3=8640 Y3=6640 X4=5000 Y4=6640");
  const size_t s0 = records<slist_rec>(WF_SLIST).size(), d0 = records<mslbdl_rec>(WF_MSLBDL).size();
  import(f.text());
  const std::vector<slist_rec> s = records<slist_rec>(WF_SLIST);
  ASSERT_EQ(s.size(), s0 + 2);
  EXPECT_EQ(s[s0].joist_pitch, 303);
  EXPECT_EQ(s[s0].span_dir, 1);
  EXPECT_EQ(s[s0].joist_size, 4);
  EXPECT_EQ(text(s[s0].name, 10), std::to_string(s0 + 1) + "       ");
  // The room's floor on the first storey's base level, from its lower-left panel.
  const idseg_rec& room = cell_at(kobu_test::panel(0, 0, 0));
  EXPECT_TRUE(room.flags & PANEL_FLOOR);
  EXPECT_EQ(g_model.sseg[room.index].slist[0], static_cast<int16_t>(s0 + 1));
  // The roof slab on the top level, no dead-load item for a dead load of 0.
  EXPECT_EQ(text(s[s0 + 1].name, 10), "yane    ");
  EXPECT_EQ(s[s0 + 1].items[0], 1);
  EXPECT_EQ(records<mslbdl_rec>(WF_MSLBDL).size(), d0);
  const idseg_rec& top = cell_at(kobu_test::panel(0, 0, 2));
  EXPECT_EQ(g_model.sseg[top.index].slist[0], static_cast<int16_t>(s0 + 2));
  // The balcony hangs 910 from the walls of its side on the outline (Y2), side 0.
  for (int i = 0; i < 4; ++i) {
    const idseg_rec& e = cell_at(x_edge(i, 1, 1));
    ASSERT_TRUE(e.flags & EDGE_CANT_FLOOR) << i;
    const cant_floor_blk& c = g_model.wseg[e.index].cant[0];
    EXPECT_EQ(c.depth, 910);
    EXPECT_EQ(c.side, 0);
    EXPECT_EQ(c.length, 910);
  }
  EXPECT_FALSE(cell_at(x_edge(0, 0, 1)).flags & EDGE_CANT_FLOOR);
}

TEST_F(CadFtdModel, ARoofDeadLoadGetsItsItem) {
  plan f = house();
  ftd_import_set p = ftd_defaults();
  p.roof_dead = 600;
  p.roof_snow = 1200;
  ASSERT_TRUE(plat_file_replace("C:\\DATA\\plan.ftd", f.text()));
  const size_t d0 = records<mslbdl_rec>(WF_MSLBDL).size();
  ftd_import_run("C:\\DATA\\plan.ftd", p, log_sink());
  save_and_reload();
  const std::vector<mslbdl_rec> d = records<mslbdl_rec>(WF_MSLBDL);
  ASSERT_EQ(d.size(), d0 + 1);
  EXPECT_EQ(d[d0].value, 600);
  EXPECT_EQ(d[d0].per_area, 1);
  const slist_rec roof = records<slist_rec>(WF_SLIST).back();
  EXPECT_EQ(roof.items[0], static_cast<int16_t>(d0 + 1));
  EXPECT_EQ(roof.item_count, 1);
  EXPECT_EQ(roof.loads[0], 1200);
}

}  // namespace
