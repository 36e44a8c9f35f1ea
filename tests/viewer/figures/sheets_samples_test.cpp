// The stress sheets of sample 5 (its king-post truss, the gable overhang and the basement box)
// and the standard drawings, printed by the viewer after the main job calculated the sample,
// against mechanics worked out apart from the drawing code: the truss sheet's axial forces
// against the truss force list of the same print and the joint equilibrium of the pin-jointed
// truss under its chord loads; the overhang's support moment, read off the drawn curve by its
// scale, against w·L²/2 + P·L; the basement wall's drawn moment peak where the stage's
// largest moment lies and of its size; the displaced shape's largest ordinate against the
// stage's δ times the sheet's scale; the framed walls' stud lumber in the lumber list. The
// printed pages match their reference images. The installed viewer's print by tab, its
// options ticked in the output selection, puts the sheets before their lists.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/figures/sheet_calls.h"
#include "tests/viewer/lists/sample_print.h"
#include "tests/viewer/pdf_check.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_sheets.h"
#include "viewer/figures/figures.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

// ---- Reading the recorded calls ------------------------------------------------------------

// The recorded sheets: the calls from each sheet's title to its page end.
std::vector<std::vector<std::string>> sheets_of(const fig_recorder& r) {
  std::vector<std::vector<std::string>> out;
  bool in = false;
  for (const std::string& l : r.lines) {
    if (starts(l, "page text 22 ")) {
      out.push_back({l});
      in = true;
    } else if (in) {
      out.back().push_back(l);
      if (l == "page end") in = false;
    }
  }
  return out;
}

// The calls of one diagram of a sheet: from after the label that ends the diagram before it
// (or the sheet's start) up to the label that ends this one (text `name`).
std::vector<std::string> diagram(const std::vector<std::string>& sheet, const std::string& name,
                                 const std::string& before = "") {
  std::vector<std::string> out;
  bool on = before.empty();
  for (const std::string& l : sheet) {
    if (starts(l, "prt text") && quoted(l) == name) break;
    if (on) out.push_back(l);
    if (!before.empty() && starts(l, "prt text") && quoted(l) == before) on = true;
  }
  return out;
}

template <class T>
std::unique_ptr<T> record(int file, int32_t r) {
  auto rec = std::make_unique<T>();
  EXPECT_GE(wfc_read(file, r, 1, rec.get(), sizeof *rec), 0) << file;
  return rec;
}

class SheetSamples : public ::testing::Test {
 protected:
  void TearDown() override {
    fig_record(nullptr);
    prn_reset();
    viewer_reset();
    wfc_closeall();
  }
  // The viewer's start-up in this process, the sheets bound, the sheets' options set.
  void load_viewer() {
    ASSERT_EQ(wfc_ini_read(), 0);
    wfc_set_lognames("WOUT.LOG", "CERR");
    viewer_reset();
    view().job.project = 1;
    ASSERT_EQ(wfc_project_set(1), 0);
    ASSERT_EQ(M_INIT(), 0);
    model_origin_shift();
    ASSERT_EQ(job_records_load(), 0);
    view().pages.assign(VIEW_ITEMS, item_page{});
    figures_bind();
    auto& o = view().sel.options;
    o[OMO_557_STRESS] = o[OMO_558_STRESS] = o[OMO_559_STRESS] = 1;
  }
  void tick(int first, std::initializer_list<int> cases) {
    for (int c = 0; c < 7; ++c) view().sel.options[static_cast<size_t>(first + c)] = 0;
    for (int c : cases) view().sel.options[static_cast<size_t>(first + c)] = 1;
  }
  kobu_test::TempRoot root;
  fig_recorder rec;
};

TEST_F(SheetSamples, Sample5AgainstMechanics) {
  const std::string list_pdf = print_sample_items(root, 5, " 92 174");
  int list_pages = 0;
  const std::string listed = all_pages_text(list_pdf, list_pages);
  ASSERT_GT(list_pages, 0);
  load_viewer();

  // ---- The lumber the lists use: the framed walls' stud lumber is listed ----
  {
    const std::vector<std::string> lumber = lines_of(listed, "＊ 使 用 枠 組 材 基 準 強 度 ＊");
    int framed = 0;
    for (int32_t r = 0; r < wfc_rcnt(WF_WLIST); ++r) {
      wlist_rec w{};
      ASSERT_GE(wfc_read(WF_WLIST, r, 1, &w, sizeof w), 0);
      if (w.name[0] == 0 || w.conc_thick != 0 || w.clt == 1 || w.stud_grade <= 0) continue;
      ++framed;
      wk_kyodo_rec k{};
      ASSERT_GE(wfc_read(WF_WK_KYODO, w.stud_grade - 1, 1, &k, sizeof k), 0);
      const std::string want = trimmed(k.name, sizeof k.name);
      bool found = false;
      for (const std::string& l : lumber) found = found || l.find(want) != std::string::npos;
      EXPECT_TRUE(found) << "stud lumber " << want << " of wall " << trimmed(w.name, sizeof w.name);
    }
    EXPECT_GT(framed, 0);
  }
  const std::string pdf = root.host("C:\\KOBUDATA\\zd001\\SHEETS.PDF");
  ASSERT_EQ(prn_start_job("C:\\KOBUDATA\\zd001\\SHEETS.PDF", 1, 0, "", 9, "", 0), 0);
  fig_record(&rec);

  // ---- The truss: case 0, its N and M sheet and its Q and displacement sheet ----
  tick(OMO_557_CASES, {0});
  ASSERT_EQ(sheets_print(732), 0);
  std::vector<std::vector<std::string>> sheets = sheets_of(rec);
  ASSERT_EQ(sheets.size(), 2u);
  auto t = record<kw_truss_rec>(WF_KW_TRUSS, 0);
  ASSERT_EQ(t->members, 5);
  const std::vector<sheet_block> nd = sheet_blocks(diagram(sheets[0], " Ｎ図 "));
  ASSERT_EQ(nd.size(), 5u);
  // The chapter's forces of case 0 by member number (N), as the force list printed them.
  std::map<int, double> chapter;
  {
    static const std::regex row("(\\d+)\\s+(下弦材|上弦材|束材|斜材|平行材)\\s+(-?\\d+\\.\\d+)\\s+(-?\\d+\\.\\d+)");
    bool case0 = false;
    for (const std::string& l : lines_of(listed, "＊ 屋 根 ト ラ ス 部 材 応 力 表 ＊")) {
      if (l.find("固定＋") != std::string::npos)
        case0 = l.find("固定＋積載＋") == std::string::npos && l.find("固定＋クリープ") == std::string::npos;
      std::smatch m;
      if (case0 && std::regex_search(l, m, row)) chapter[std::stoi(m[1])] = std::stod(m[4]);
    }
  }
  ASSERT_EQ(chapter.size(), 5u) << listed;
  std::vector<double> N(5);  // kN, compression positive
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(nd[static_cast<size_t>(k)].labels.size(), 1u);
    N[static_cast<size_t>(k)] = std::stod(nd[static_cast<size_t>(k)].labels[0]);
    EXPECT_NEAR(N[static_cast<size_t>(k)] * 1000, chapter.at(t->member[0][k].member), 0.55) << "member " << k + 1;
  }
  // Joint equilibrium of the pin-jointed truss: the drawn axial forces, the chord loads w·L/2
  // normal to each top chord at its ends, and the reactions of a pin at the left support and
  // a roller at the right, at every joint, to within the share the continuous bottom chord
  // takes from the post (below 1 % of the top chord's force).
  std::map<int, fig_point> at, sum;
  const truss_member_rec* m = t->member[0];
  double top = 0;
  for (int k = 0; k < 5; ++k) {
    at[m[k].node_i] = {m[k].x_i, m[k].y_i};
    at[m[k].node_j] = {m[k].x_j, m[k].y_j};
    if (m[k].kind == TRUSS_TOP) top = std::max(top, std::fabs(N[static_cast<size_t>(k)]));
  }
  double fx = 0, fy = 0, moment = 0;  // the loads' sums and moment about the left support
  const fig_point left = at.at(t->key_node[1]), right = at.at(t->key_node[2]);
  for (int k = 0; k < 5; ++k) {
    const double dx = m[k].x_j - m[k].x_i, dy = m[k].y_j - m[k].y_i, L = std::hypot(dx, dy);
    const double tension = -N[static_cast<size_t>(k)];
    sum[m[k].node_i].x += tension * dx / L, sum[m[k].node_i].y += tension * dy / L;
    sum[m[k].node_j].x -= tension * dx / L, sum[m[k].node_j].y -= tension * dy / L;
    if (m[k].kind != TRUSS_TOP) continue;
    const double w = (m[k].x_i + m[k].x_j < t->span ? t->unit_left[0] : t->unit_right[0]) * t->spacing;  // kN/m
    const double px = w * L / 2 * dy / L, py = -w * L / 2 * dx / L;  // normal to the chord, downward
    for (int16_t n : {m[k].node_i, m[k].node_j}) {
      sum[n].x += px, sum[n].y += py;
      fx += px, fy += py;
      moment += (at.at(n).x - left.x) * py - (at.at(n).y - left.y) * px;
    }
  }
  const double ry_right = -moment / (right.x - left.x);
  sum[t->key_node[2]].y += ry_right;
  sum[t->key_node[1]].y += -fy - ry_right;
  sum[t->key_node[1]].x += -fx;
  ASSERT_GT(top, 0);
  for (const auto& [n, f] : sum) EXPECT_LT(std::hypot(f.x, f.y), 0.01 * top) << "joint " << n;

  // ---- The overhang: the support moment off the drawn curve, w·L²/2 + P·L ----
  rec.lines.clear();
  tick(OMO_558_CASES, {0, 4});
  ASSERT_EQ(sheets_print(733), 0);
  sheets = sheets_of(rec);
  ASSERT_EQ(sheets.size(), 2u);
  auto oh = record<ohan_res_rec>(WF_OHAN_BSAN, 0);
  ASSERT_EQ(oh->members, 8);
  double mmax = 0;  // the scale's largest moment over the seven combinations, kN·m
  for (int c = 0; c < 7; ++c)
    for (int k = 0; k < oh->members; ++k)
      for (float v : {oh->comb_m[c][k].m_i, oh->comb_m[c][k].m_mid, oh->comb_m[c][k].m_j})
        mmax = std::max(mmax, std::fabs(double{v}));
  const double scale = 10 / mmax;  // mm per kN·m
  // 60 cm out on the 4/10 slope, 430 N/m2 at 45.5 cm; no point load at the tip; with the
  // short-term snow of 600 N/m2 in the fifth combination.
  ASSERT_EQ(oh->tip[0], 0.0f);
  const double Lo = 0.60 * std::sqrt(1 + 0.4 * 0.4), wo = 0.430 * 0.455, P = 0;
  const double hand[2] = {wo * Lo * Lo / 2 + P * Lo, (wo + 0.600 * 0.455) * Lo * Lo / 2};
  for (int s = 0; s < 2; ++s) {
    const std::vector<sheet_block> md = sheet_blocks(diagram(sheets[static_cast<size_t>(s)], "Ｍ図 (kN.m)"));
    ASSERT_EQ(md.size(), 8u);
    // The fourth member ends at the wall (node 5): the closing line from the curve's end to
    // the supported node is the moment there, drawn at the sheet's scale.
    const sheet_block& at_wall = md[3];
    ASSERT_GE(at_wall.lines.size(), 25u);
    const std::vector<fig_point>& close = at_wall.lines.back();
    const double ordinate = std::hypot(close[1].x - close[0].x, close[1].y - close[0].y);
    // The recorder gives the page points to 0.01 mm.
    EXPECT_NEAR(ordinate / scale, hand[s], 0.015 / scale) << "sheet " << s;
  }

  // ---- The basement box: the combination's left wall ----
  rec.lines.clear();
  tick(OMO_559_CASES, {6});
  view().sel.options[OMO_559_PER_SHEET] = 1;
  ASSERT_EQ(sheets_print(737), 0);
  sheets = sheets_of(rec);
  ASSERT_EQ(sheets.size(), 5u);  // the load sheet, then N, M, Q, δ one a sheet
  auto box = record<box_output_rec>(WF_BOX_OUTPUT, 0);
  double bm = 0, bd = 0;
  for (int k = 0; k < box->mc; ++k) {
    const box_member_rec& c = box->comb[k];
    for (float v : {c.m_i, c.m_mid, c.m_j}) bm = std::max(bm, std::fabs(double{v}));
    const bool slab = c.kind >= 4;
    for (float v : {slab ? c.dy_i : c.dx_i, slab ? c.dy_j : c.dx_j}) bd = std::max(bd, std::fabs(double{v}));
  }
  // The stage's largest moment of the left wall and where it lies (its height, m).
  const box_member_rec* wall_max = nullptr;
  double m_wall = 0, y_wall = 0;
  for (int k = 0; k < box->mc; ++k) {
    const box_member_rec& c = box->comb[k];
    if (c.kind != 1) continue;
    const double yi = box->node[c.ni - 1][1], yj = box->node[c.nj - 1][1];
    for (const auto& [v, y] : {std::pair{c.m_i, yi}, std::pair{c.m_mid, (yi + yj) / 2}, std::pair{c.m_j, yj}})
      if (std::fabs(v) > m_wall) m_wall = std::fabs(v), y_wall = y, wall_max = &c;
  }
  ASSERT_TRUE(wall_max);
  const box_design_rec* design = nullptr;
  for (int g = 0; g < box->groups; ++g)
    if (box->design[g].kind == 1) design = &box->design[g];
  ASSERT_TRUE(design);
  EXPECT_NEAR(std::fabs(design->m_max), m_wall, 1e-5 * m_wall);  // the chapter's Mmax
  const std::vector<sheet_block> bd_m = sheet_blocks(diagram(sheets[2], "Ｍ図 (kN.m)"));
  ASSERT_EQ(bd_m.size(), static_cast<size_t>(box->mc));
  double peak = 0, peak_y = 0, wall_x = 0, y0 = 1e9, y1 = -1e9;
  for (int k = 0; k < box->mc; ++k) {
    if (box->comb[k].kind != 1) continue;
    const sheet_block& d = bd_m[static_cast<size_t>(k)];
    wall_x = d.i.x;
    y0 = std::min({y0, d.i.y, d.j.y}), y1 = std::max({y1, d.i.y, d.j.y});
    for (size_t s = 0; s < 24 && s < d.lines.size(); ++s)
      for (const fig_point& p : d.lines[s])
        if (std::fabs(p.x - wall_x) > peak) peak = std::fabs(p.x - wall_x), peak_y = p.y;
  }
  const double bscale = 10 / bm;
  EXPECT_NEAR(peak / bscale, m_wall, 0.01 * m_wall);
  // The peak's height on the sheet against the stage's: the page scale of the wall is its
  // drawn height over the model's.
  double wall_h = 0, wall_low = 1e9;
  for (int k = 0; k < box->mc; ++k)
    if (box->comb[k].kind == 1)
      for (int16_t n : {box->comb[k].ni, box->comb[k].nj})
        wall_h = std::max(wall_h, double{box->node[n - 1][1]}), wall_low = std::min(wall_low, double{box->node[n - 1][1]});
  const double g = (y1 - y0) / (wall_h - wall_low);
  EXPECT_NEAR((peak_y - y0) / g + wall_low, y_wall, (wall_h - wall_low) / 16) << "peak at " << peak_y;
  // δ: the displaced shape's ordinates are the stage's displacements (cm) at the sheet's
  // scale, the largest of the combination (walls across, slabs up) drawn 10 mm long; the
  // left wall's largest sway is its members' largest horizontal displacement.
  const double u = 10 / bd;  // mm per cm
  const std::vector<sheet_block> dd = sheet_blocks(diagram(sheets[4], "δ図 (mm)"));
  ASSERT_EQ(dd.size(), static_cast<size_t>(box->mc));
  double across = 0, sway = 0, sway_drawn = 0;
  for (int k = 0; k < box->mc; ++k) {
    const box_member_rec& c = box->comb[k];
    const sheet_block& d = dd[static_cast<size_t>(k)];
    ASSERT_EQ(d.lines.size(), 3u) << k;  // the displaced member and a line to each node
    const bool slab = c.kind >= 4;
    for (int e = 1; e <= 2; ++e) {
      const std::vector<fig_point>& l = d.lines[static_cast<size_t>(e)];
      across = std::max(across, std::fabs(slab ? l[1].y - l[0].y : l[1].x - l[0].x));
      if (c.kind == 1) sway_drawn = std::max(sway_drawn, std::fabs(l[1].x - l[0].x));
    }
    if (c.kind == 1) sway = std::max({sway, std::fabs(double{c.dx_i}), std::fabs(double{c.dx_j})});
  }
  EXPECT_NEAR(across, 10, 0.01);
  EXPECT_NEAR(sway_drawn, sway * u, 0.01);

  // ---- The document: the box with every case four diagrams a sheet, the standard drawings ----
  tick(OMO_559_CASES, {0, 1, 2, 3, 4, 5, 6});
  view().sel.options[OMO_559_PER_SHEET] = 0;
  ASSERT_EQ(sheets_print(737), 0);
  page_title_set(sj("＊＊＊     標 準 図       ＊＊＊"));
  ASSERT_EQ(print_standard_figures(16), 0);
  fig_record(nullptr);
  ASSERT_EQ(prn_end_job(0), 0);
  const int pages = pdf_check::pages(pdf);
  EXPECT_EQ(pages, 2 + 2 + 5 + static_cast<int>(sheets_of(rec).size()) - 5 + 14) << pdf;
  for (int p = 1; p <= pages; ++p) {
    const std::string name = "sheets5-" + std::to_string(p);
    pdf_check::matches_reference(pdf_check::render(pdf, p, 50, name), "figures", name);
  }
  if (const char* keep = std::getenv("KOBU_KEEP_PDF")) std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
}

// The installed viewer's own print by tab of sample 5: the options ticked in the option
// dialogs of the output selection put the truss, overhang and basement sheets before their
// lists, and the standard drawings print their fourteen pages.
TEST_F(SheetSamples, Sample5PrintedByTab) {
  print_sample_items(root, 5, " 174");
  const std::string inst = root.host() + "/c/KOBU", script = root.host() + "/tab.txt";
  kobu_test::TempRoot::write_file(script,
                                  "command 0 40042\ndlg_tick OUTDLG 1006\ndlg_tick MAS 1036\n"
                                  "dlg_tick CAL3 1194\ndlg_tick CAL3 1195\ndlg_tick CAL3 1196\n"
                                  "dlg_press CAL3 1369\ndlg_tick 557 1422\ndlg_tick 557 1360\ndlg_press 557 1\n"
                                  "dlg_press CAL3 1371\ndlg_tick 558 1422\ndlg_tick 558 1360\ndlg_press 558 1\n"
                                  "dlg_press CAL3 1375\ndlg_tick 559 1422\ndlg_tick 559 1368\ndlg_press 559 1\n"
                                  "dlg_press OUTDLG 1013\nanswer ok\ndump \"" + root.host() + "/dump.txt\"\nclose 0\n");
  std::string out;
  ASSERT_EQ(pdf_check::run({"env", "-u", "DISPLAY", "KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + script,
                            "KOBU_DEADLINE=120", inst + "/kobuview", "1"},
                           out),
            0)
      << out;
  const std::string pdf = root.host("C:\\KOBUDATA\\zd001\\PRINT003.PDF");
  const int pages = pdf_check::pages(pdf);
  std::vector<std::string> heads;
  for (int p = 1; p <= pages; ++p) {
    std::string t = pdf_check::text(pdf, p);
    for (const char* h : {"枠組壁工法標準仕様図", "屋根トラス応力図", "屋根トラス形状", "屋 根 ト ラ ス 部 材 応 力 表",
                          "オーバーハング応力図", "オ ー バ ー ハ ン グ", "地下室の荷重図", "地下室の応力図",
                          "地下室の形状", "地 下 室 の 設 計"})
      if (t.find(h) != std::string::npos) {
        if (heads.empty() || heads.back() != h) heads.push_back(h);
        break;
      }
  }
  const std::vector<std::string> want = {"枠組壁工法標準仕様図", "屋根トラス応力図", "屋根トラス形状", "屋 根 ト ラ ス 部 材 応 力 表",
                                         "オーバーハング応力図", "オ ー バ ー ハ ン グ", "地下室の荷重図", "地下室の応力図",
                                         "地下室の形状", "地 下 室 の 設 計"};
  EXPECT_EQ(heads, want) << pdf;
  int drawings = 0, truss = 0, basement = 0;
  for (int p = 1; p <= pages; ++p) {
    const std::string t = pdf_check::text(pdf, p);
    drawings += t.find("枠組壁工法標準仕様図") != std::string::npos;
    truss += t.find("屋根トラス応力図") != std::string::npos;
    basement += t.find("地下室の応力図") != std::string::npos;
  }
  EXPECT_EQ(drawings, 14);
  // The job dump lists the standard drawings and the three chapters as offered.
  const std::string dump = kobu_test::TempRoot::read_file(root.host() + "/dump.txt");
  for (const char* line : {"item  16 code  502 offered", "item 174 code  732 offered", "item 175 code  733 offered",
                           "item 176 code  737 offered"})
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  EXPECT_EQ(truss, 2);     // case 0: N with M, Q with the displacements
  EXPECT_EQ(basement, 1);  // the combination, four diagrams on its sheet
}

}  // namespace
