// The wall plan of the shipped sample buildings: the suite is installed into a fresh root,
// the main job enters and calculates the sample, and the installed viewer draws its figures
// with the gallery verb (a PNG a floor, the four print layouts as PDF files) and writes its
// job dump. In this process the same viewer state is then loaded and the wall plan of every
// floor painted: every wall of the model is drawn on its grid edge at the places the span
// tables give, with its wall list name, walls along X before walls along Y; the pictures are
// the gallery's, nothing of the figure reaches into the left margin when it is scrolled, and
// the printed layouts hold their titles and wall names. The other plans of a floor level are
// listed as built in the dump, and checked against the model: every floor region named once
// at the middle of its diagonal, every girder on its edge with its section, the axial-force
// totals of every level the sums of the stage's column load records; each offered plan prints
// under its heading. The frame figures and the plans of the wall-frame model too: on sample 3
// every opening the input script places appears in the elevation of its line at the sill and
// head of its opening list entry, every element of the wall-frame model once in the stress
// frame elevation between the joints it names, and the wall length plan's sums equal length x
// multiplier of the piers and their wall list entries, as printed beside it and as the
// wall-quantity chapter's existing quantities; on sample 4
// every foundation member with a pile record shows its pile, the longest 3700 mm on paper.
// Sample 3's calls and pages, sample 4's pile elevation, node moments, collapse moments, pile
// moments and seismic grade-beam moments, and sample 2's ground reactions are kept as
// references.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/wall_ratio.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/viewer.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_png.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"
#include "tests/viewer/pdf_check.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_front.h"
#include "viewer/figures/fig_graphs.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"
#include "viewer/figures/figures.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWallPlan = 63, kFloorPlan = 64, kBeamPlan = 65, kAxialPlan = 102;

std::string field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// A wall as the recorder shows it: its two end points and its name (UTF-8).
using drawn_wall = std::tuple<int64_t, int64_t, int64_t, int64_t, std::string>;

class FigureSamples : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    fig_record(nullptr);
    viewer_reset();
    wfc_closeall();
  }
  // Installs the suite, runs the main job on the sample, then the installed viewer with the
  // gallery and the dump.
  void run_sample(int n) {
    const std::string inst = root.host() + "/c/KOBU";
    std::string out;
    ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
    const std::vector<std::string> env = {"env", "-u", "DISPLAY", "-u", "KOBU_SCRIPT", "-u", "KOBU_SCRIPT_KOBUVIEW",
                                          "KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=240"};
    std::vector<std::string> job = env;
    job.insert(job.end(), {inst + "/kobujob", inst + "/samples/sample" + std::to_string(n) + ".txt"});
    ASSERT_EQ(pdf_check::run(job, out), 0) << out;
    const std::string script = root.host() + "/gallery.txt";
    kobu_test::TempRoot::write_file(script, "gallery\ndump \"" + root.host() + "/dump.txt\"\nclose 0\n");
    std::vector<std::string> view = env;
    view.back() = "KOBU_SCRIPT=" + script;
    view.insert(view.end(), {inst + "/kobuview", "1"});
    ASSERT_EQ(pdf_check::run(view, out), 0) << out;
  }
  // The viewer's start-up in this process, the figures bound.
  void load_viewer() {
    ASSERT_EQ(wfc_ini_read(), 0);
    wfc_set_lognames("WOUT.LOG", "CERR");
    viewer_reset();
    view().job.project = 1;
    ASSERT_EQ(wfc_project_set(1), 0);
    ASSERT_EQ(M_INIT(), 0);
    model_origin_shift();
    ASSERT_EQ(job_records_load(), 0);
    frame_line_tables_init();
    storey_table_init();
    view().pages.assign(VIEW_ITEMS, item_page{});
    figures_bind();
  }
  // The grid line positions from the span tables (mm from the first line).
  static std::vector<int64_t> lines_of(int file) {
    std::vector<int64_t> at;
    int64_t sum = 0;
    for (int32_t r = 0; r < wfc_rcnt(file); ++r) {
      wspn_rec w{};
      EXPECT_GE(wfc_read(file, r, 1, &w, sizeof w), 0);
      if (r > 0) sum += w.span;
      at.push_back(sum);
    }
    return at;
  }
  // The walls of level z by the model's wall marks, placed by the span tables (moved as the
  // start-up moves the model: right by the roof's eaves reaching left of the first line),
  // named by the wall list; walls along X first (by row, then column), then along Y (by
  // column, then row).
  static std::vector<drawn_wall> model_walls(int32_t z) {
    const model_state& m = view().job.model;
    std::vector<int64_t> X = lines_of(WF_WSPX), Y = lines_of(WF_WSPY);
    const origin_row o = fig_shift();
    for (int64_t& x : X) x -= o.x;
    for (int64_t& y : Y) y -= o.y;
    std::vector<drawn_wall> along_x, along_y;
    for (int32_t y = 0; y < m.rcnt.ny2; ++y)
      for (int32_t x = 0; x < m.rcnt.nx2; ++x) {
        const idseg_rec* c = model_cell(m, x, y, z);
        if (!c || c->kind != CELL_EDGE || !(c->flags & EDGE_WALL)) continue;
        wlist_rec w{};
        const int32_t entry = m.wseg[c->index].slot[WS_WALL];
        EXPECT_GE(wfc_read(WF_WLIST, entry - 1, 1, &w, sizeof w), 0);
        const std::string name = plat_cp932_to_utf8(field(w.name, sizeof w.name));
        if (x % 2 == 0)
          along_x.emplace_back(X[x / 2 - 1], Y[(y - 1) / 2], X[x / 2], Y[(y - 1) / 2], name);
        else
          along_y.emplace_back(X[(x - 1) / 2], Y[y / 2 - 1], X[(x - 1) / 2], Y[y / 2], name);
      }
    std::sort(along_y.begin(), along_y.end());
    along_x.insert(along_x.end(), along_y.begin(), along_y.end());
    return along_x;
  }
  // Measure and paint of level z into a surface of the measured size with the window's font,
  // recording the figure calls; hpos scrolls by characters.
  plat_surface paint(int32_t z, int hpos = 0) {
    page_figure& pf = view().pages[kWallPlan].fig;
    pf.storey = static_cast<int16_t>(z);
    pf.zoom = 10;
    figure_view(FIG_MEASURE, nullptr, kWallPlan, 0, 0);
    plat_surface s;
    s.resize(std::max(1, pf.ext_w), std::max(1, pf.ext_h), 0xFFFFFF);
    ras_dc dc;
    dc.surf = &s;
    dc.font = {RAS_GOTHIC, 10, 20};
    rec = fig_recorder{};
    rec.device_calls = false;
    fig_record(&rec);
    figure_view(FIG_PAINT, &dc, kWallPlan, 0, hpos);
    fig_record(nullptr);
    return s;
  }
  std::vector<drawn_wall> recorded_walls() const {
    static const std::regex re("^fig scr_line_label 2 \\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\) \"(.*)\" 0 2$");
    std::vector<drawn_wall> out;
    std::smatch m;
    for (const std::string& l : rec.lines)
      if (std::regex_match(l, m, re))
        out.emplace_back(std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4]), m[5]);
    return out;
  }
  // ---- The plans of a floor level, against the model ----------------------------------------
  // A paper label (page mm, y up).
  struct drawn_label {
    double x = 0, y = 0;
    std::string text;
    bool near(const drawn_label& o) const {
      return text == o.text && std::abs(x - o.x) < 0.011 && std::abs(y - o.y) < 0.011;
    }
  };
  // Item drawn for level z on paper at 1:50 from the margin, its figure calls recorded.
  void paper_calls(int item, int32_t z) {
    fig_page_view& p = figs().page;
    p = fig_page_view{};
    p.scale = 50;
    rec = fig_recorder{};
    rec.device_calls = false;
    fig_record(&rec);
    draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, z);
    fig_record(nullptr);
  }
  // The same, its centred labels.
  std::vector<drawn_label> paper_labels(int item, int32_t z) {
    paper_calls(item, z);
    static const std::regex re("^fig fig_label 1 0 \\((-?[0-9.]+),(-?[0-9.]+)\\) \"(.*)\"$");
    std::vector<drawn_label> out;
    std::smatch m;
    for (const std::string& l : rec.lines)
      if (std::regex_match(l, m, re)) out.push_back({std::stod(m[1]), std::stod(m[2]), m[3]});
    return out;
  }
  // A label `up` mm above model point (x, y) of a paper drawing at 1:50.
  static drawn_label page_label(double x, double y, double up, const std::string& text) {
    return {20 + x / 50, 20 + y / 50 + up, text};
  }
  // Grid node (i, j) by the span tables, moved as the start-up moves the nodes.
  struct grid_nodes {
    std::vector<int64_t> X = lines_of(WF_WSPX), Y = lines_of(WF_WSPY);
    origin_row shift = view().job.origin.empty() ? origin_row{} : view().job.origin.front();
    int64_t x(int32_t i) const { return X[static_cast<size_t>(i)] - shift.x; }
    int64_t y(int32_t j) const { return Y[static_cast<size_t>(j)] - shift.y; }
  };
  template <class T>
  static std::string name_of(int file, int32_t entry) {
    T r{};
    if (entry < 1 || wfc_read(file, entry - 1, 1, &r, sizeof r) < 0) return "";
    return plat_cp932_to_utf8(field(r.name, sizeof r.name));
  }
  // The floor regions of level z: their division mark and floor list name, 1 mm above the
  // middle of the region's corner nodes.
  static std::vector<drawn_label> model_regions(int32_t z) {
    const model_state& m = view().job.model;
    const grid_nodes n;
    std::vector<drawn_label> out;
    for (int32_t y = 2; y < m.rcnt.ny2 - 2; y += 2)
      for (int32_t x = 2; x < m.rcnt.nx2 - 2; x += 2) {
        const idseg_rec* c = model_cell(m, x, y, z);
        if (!c || c->kind != CELL_PANEL || !(c->flags & PANEL_FLOOR)) continue;
        const sseg_rec& s = m.sseg[c->index];
        slist_rec f{};
        EXPECT_GE(wfc_read(WF_SLIST, s.slist[0] - 1, 1, &f, sizeof f), 0);
        static const char* const kMarks[3] = {"◇", "→", "↑"};
        const std::string mark = f.span_dir >= 0 && f.span_dir <= 2 ? kMarks[f.span_dir] : "";
        out.push_back(page_label((n.x((x - 2) / 2) + n.x(s.far_x / 2)) / 2.0, (n.y((y - 2) / 2) + n.y(s.far_y / 2)) / 2.0,
                                 1.0, mark + " " + plat_cp932_to_utf8(field(f.name, sizeof f.name))));
      }
    return out;
  }
  // The girders of level z: the thick line of each (its model points) and its section 1 mm
  // above its middle: the beam list name, or pieces and lumber size of a dimension-lumber
  // beam with a lumber size and a wood kind.
  static std::vector<std::pair<std::string, drawn_label>> model_beams(int32_t z) {
    const model_state& m = view().job.model;
    const grid_nodes n;
    std::vector<std::pair<std::string, drawn_label>> out;
    for (int32_t y = 1; y < m.rcnt.ny2 - 1; ++y)
      for (int32_t x = 1; x < m.rcnt.nx2 - 1; ++x) {
        const idseg_rec* c = model_cell(m, x, y, z);
        if (!c || c->kind != CELL_EDGE || !(c->flags & EDGE_BEAM)) continue;
        const int32_t entry = m.wseg[c->index].slot[WS_BEAM];
        glist_rec g{};
        if (entry < 1 || wfc_read(WF_GLIST, entry - 1, 1, &g, sizeof g) < 0) continue;
        std::string text = plat_cp932_to_utf8(field(g.name, sizeof g.name));
        const std::string size = name_of<wk_sunpo_rec>(WF_WK_SUNPO, g.sunpo);
        if (g.kind == 4 && !size.empty() && !name_of<wk_kyodo_rec>(WF_WK_KYODO, glist_kyodo(g)).empty())
          text = std::to_string(g.plies) + "-" + size;
        const bool along_x = x % 2 == 0;
        const int64_t x1 = along_x ? n.x(x / 2 - 1) : n.x((x - 1) / 2), y1 = along_x ? n.y((y - 1) / 2) : n.y(y / 2 - 1);
        const int64_t x2 = along_x ? n.x(x / 2) : x1, y2 = along_x ? y1 : n.y(y / 2);
        char line[96];
        std::snprintf(line, sizeof line, "fig prt_line 3 (%lld,%lld)-(%lld,%lld)", static_cast<long long>(x1),
                      static_cast<long long>(y1), static_cast<long long>(x2), static_cast<long long>(y2));
        out.emplace_back(line, page_label((x1 + x2) / 2.0, (y1 + y2) / 2.0, 1.0, text));
      }
    return out;
  }
  // The seismic axial forces of the stage's column load records of the storey of level z, by
  // the direction of their walls (along X, along Y).
  static std::array<double, 2> column_sums(int32_t z) {
    std::array<double, 2> sum{};
    for (int32_t r = 0; r < wfc_rcnt(WF_KW_KJC); ++r) {
      kw_kjc_rec k{};
      EXPECT_GE(wfc_read(WF_KW_KJC, r, 1, &k, sizeof k), 0);
      if (k.head.label[0] == 0 || k.head.level != z) continue;
      sum[k.head.on_x_line ? 1 : 0] += k.N_JT;  // a member on an X grid line lies along Y
    }
    return sum;
  }


  // ---- The frame figures and the plans of the wall-frame model, against the model -----------
  // The calls of item for frame line f of direction dir on paper at 1:50.
  void frame_paper(int item, int32_t f, int dir) {
    fig_page_view& p = figs().page;
    p = fig_page_view{};
    p.scale = 50;
    p.dir = dir;
    rec = fig_recorder{};
    rec.device_calls = false;
    fig_record(&rec);
    draw_result_figure(FIG_PAPER, FIG_MEASURE, nullptr, item, f);
    fig_record(nullptr);
  }
  size_t recorded(const std::string& line) const { return static_cast<size_t>(std::count(rec.lines.begin(), rec.lines.end(), line)); }
  static std::string quad(int64_t l, int64_t b, int64_t r, int64_t t) {
    char q[128];
    std::snprintf(q, sizeof q, "fig quad 1 FFFFC1 0 (%lld,%lld)-(%lld,%lld)-(%lld,%lld)-(%lld,%lld)", static_cast<long long>(l),
                  static_cast<long long>(b), static_cast<long long>(l), static_cast<long long>(t), static_cast<long long>(r),
                  static_cast<long long>(t), static_cast<long long>(r), static_cast<long long>(b));
    return q;
  }
  // The edges the input script places openings on: the "node ... press" / "node ... release"
  // pairs of its opening screen (menu 2 1), on the level it set before.
  static std::vector<std::array<int32_t, 3>> scripted_openings(const std::string& script) {
    std::vector<std::array<int32_t, 3>> out;
    std::istringstream in(script);
    std::string line;
    int level = 0;
    bool openings = false;
    int32_t a = -1, b = -1;
    while (std::getline(in, line)) {
      std::istringstream w(line);
      std::string verb;
      w >> verb;
      if (verb == "level") w >> level;
      if (verb == "menu") {
        int m = 0, n = 0;
        w >> m >> n;
        openings = m == 2 && n == 1;
      }
      if (verb != "node" || !openings) continue;
      int32_t x = 0, y = 0;
      std::string act;
      w >> x >> y >> act;
      if (act == "press") a = x, b = y;
      if (act == "release" && a >= 0) out.push_back({(a + x) / 2, (b + y) / 2, level - 1}), a = -1;
    }
    return out;
  }
  // Every opening the input script places appears once in the elevation of its line, at the
  // distance, sill and head of its opening list entry from its edge's lower first node, with
  // its label; and the elevations draw no other opening.
  void openings_on_their_lines() {
    const model_state& m = view().job.model;
    const grid_nodes n;
    const auto placed = scripted_openings(kobu_test::TempRoot::read_file(kobu_test::source_dir() + "/samples/sample3.txt"));
    ASSERT_FALSE(placed.empty());
    size_t openings = 0;
    for (const auto& [x, y, z] : placed) {
      SCOPED_TRACE("opening edge (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")");
      const idseg_rec* c = model_cell(m, x, y, z);
      ASSERT_TRUE(c && (c->flags & EDGE_WALL) && (c->flags & EDGE_OPENING));
      const int32_t entry = m.wseg[c->index].slot[WS_OPENING];
      klist2x4_rec k{};
      ASSERT_GE(wfc_read(WF_KLIST2X4, entry - 1, 1, &k, sizeof k), 0);
      const bool along_x = x % 2 == 0;
      const pseg_rec* low = model_node(m, along_x ? x - 1 : x, along_x ? y : y - 1, z - 1);
      ASSERT_NE(low, nullptr);
      const int64_t h0 = along_x ? n.x((x - 2) / 2) : n.y((y - 2) / 2), v0 = low->z;
      frame_paper(71, along_x ? y : x, along_x ? 0 : 1);
      for (int j = 0; j < k.count; ++j) {
        const klist_opening& o = k.opening[j];
        EXPECT_EQ(recorded(quad(h0 + o.x, v0 + o.sill, h0 + o.x + o.width, v0 + o.sill + o.height)), 1u)
            << quad(h0 + o.x, v0 + o.sill, h0 + o.x + o.width, v0 + o.sill + o.height);
        const std::string label = std::to_string(entry) + "/" + std::to_string(j + 1);
        EXPECT_TRUE(std::any_of(rec.lines.begin(), rec.lines.end(),
                                [&](const std::string& l) { return l.rfind("fig fig_label 1 0", 0) == 0 && l.ends_with("\"" + label + "\""); }))
            << label;
        ++openings;
      }
    }
    size_t drawn = 0;
    const grid_lattice g = model_grid(m);
    for (int dir = 0; dir < 2; ++dir)
      for (int32_t f = 1; f < (dir == 0 ? g.ny2 : g.nx2) - 1; f += 2) {
        frame_paper(71, f, dir);
        drawn += static_cast<size_t>(std::count_if(rec.lines.begin(), rec.lines.end(),
                                                   [](const std::string& l) { return l.rfind("fig quad 1 FFFFC1", 0) == 0; }));
      }
    EXPECT_EQ(drawn, openings);
  }
  // Every element of the stress stage's wall-frame model appears once in the stress frame
  // elevation of its line as its axis, and its axis lies within the edges of the joints it
  // names.
  void frame_members_between_their_joints() {
    const model_state& m = view().job.model;
    const grid_nodes n;
    const int32_t x_lines = static_cast<int32_t>(n.Y.size());
    const std::vector<wt_ctl_rec> ctl = wfc_read_all<wt_ctl_rec>(WF_WT_CTL);
    const std::vector<wt_elm_rec> elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
    const std::vector<wtjt_rec> joints = wfc_read_all<wtjt_rec>(WF_WTJT);
    ASSERT_FALSE(ctl.empty());
    size_t members = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(ctl.size()); ++i) {
      const int dir = i < x_lines ? 0 : 1;
      const int32_t f = 2 * (dir == 0 ? i : i - x_lines) + 1;
      SCOPED_TRACE("frame line record " + std::to_string(i));
      frame_paper(154, f, dir);
      const int64_t base = dir == 0 ? n.x(0) : n.y(0);
      const pseg_rec* b0 = dir == 0 ? model_node(m, 1, f, 0) : model_node(m, f, 1, 0);
      ASSERT_NE(b0, nullptr);
      for (int32_t e = ctl[i].first; e < ctl[i].first + ctl[i].piers + ctl[i].others; ++e) {
        const wt_elm_rec& w = elm[static_cast<size_t>(e)];
        char axis[128];
        std::snprintf(axis, sizeof axis, "fig prt_line 3 (%lld,%lld)-(%lld,%lld)", static_cast<long long>(base + w.cl_start[0]),
                      static_cast<long long>(b0->z + w.cl_start[1]), static_cast<long long>(base + w.cl_end[0]),
                      static_cast<long long>(b0->z + w.cl_end[1]));
        const size_t same = static_cast<size_t>(std::count_if(elm.begin() + ctl[i].first, elm.begin() + ctl[i].first + ctl[i].piers + ctl[i].others,
                                                              [&](const wt_elm_rec& o) {
                                                                return std::equal(o.cl_start, o.cl_start + 2, w.cl_start) &&
                                                                       std::equal(o.cl_end, o.cl_end + 2, w.cl_end);
                                                              }));
        EXPECT_EQ(recorded(axis), same) << axis;
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (int k = 0; k < w.joints; ++k) {
          const wtjt_rec& j = joints[static_cast<size_t>(w.joint_first + k)];
          const int32_t r = dir == 0 ? j.x : j.y;
          const int64_t a = dir == 0 ? n.x((r - 2) / 2) : n.y((r - 2) / 2), b = dir == 0 ? n.x(r / 2) : n.y(r / 2);
          lo = std::min(lo, a), hi = std::max(hi, b);
        }
        ASSERT_GT(w.joints, 0) << axis;
        for (int64_t at : {base + w.cl_start[0], base + w.cl_end[0]}) {
          EXPECT_GE(at, lo) << axis;
          EXPECT_LE(at, hi) << axis;
        }
        ++members;
      }
    }
    EXPECT_EQ(members, elm.size());
  }
  // Every foundation member of a frame line with a pile record has its pile in the pile
  // elevation: as wide as the pile, as long as the page's 3700 mm for the longest pile of
  // the results scaled by the pile's length.
  // The ground reaction figure of every footing level (its options for weights and pressures
  // set): a weight and a contact pressure for every footing of the foundation list, the
  // weights the loads the footing bears with its own weight, the pressures those over the
  // footing's area; so the pressures times the areas add up to the level's total of the list,
  // the axial forces of its load points with the footings' weights.
  void ground_reactions_against_the_pressure_list() {
    view().sel.options[OMO_560_WEIGHT] = 1;
    view().sel.options[OMO_560_GROUND] = 1;
    int levels = 0;
    for (int32_t l = 0; l < wfc_rcnt(WF_KW_BETAN); ++l) {
      kw_betan_rec lv{};
      ASSERT_GE(wfc_read(WF_KW_BETAN, l, 1, &lv, sizeof lv), 0);
      std::vector<double> areas;
      double own = 0;
      for (int32_t r = 0; r < wfc_rcnt(WF_KW_BTSN); ++r) {
        kw_btsn_rec f{};
        ASSERT_GE(wfc_read(WF_KW_BTSN, r, 1, &f, sizeof f), 0);
        if (f.z != lv.level) continue;
        areas.push_back(f.A);
        own += f.Wf;
      }
      double axial = 0;
      for (int32_t r = 0; r < wfc_rcnt(WF_KW_BTBN); ++r) {
        kw_btb_rec b{};
        ASSERT_GE(wfc_read(WF_KW_BTBN, r, 1, &b, sizeof b), 0);
        if (b.z == lv.level) axial += b.N;
      }
      // A footing's weight stands 2.4 mm above its pressure.
      std::vector<double> pressures, weights;
      const std::vector<drawn_label> labels = paper_labels(259, lv.level);
      for (const drawn_label& d : labels) {
        if (d.text.size() < 3 || d.text.front() != '(' || d.text.back() != ')') continue;
        pressures.push_back(std::stod(d.text.substr(1)));
        for (const drawn_label& w : labels)
          if (std::abs(w.x - d.x) < 0.011 && std::abs(w.y - d.y - 2.4) < 0.011) weights.push_back(std::stod(w.text));
      }
      ASSERT_EQ(pressures.size(), areas.size()) << "level " << lv.level;
      ASSERT_EQ(weights.size(), areas.size()) << "level " << lv.level;
      double borne = 0, slack = 0, carried = 0;
      for (size_t i = 0; i < pressures.size(); ++i) {
        borne += pressures[i] * areas[i];
        slack += 0.005 * areas[i];
        carried += weights[i];
      }
      EXPECT_GT(axial, 0);
      EXPECT_NEAR(axial + own, lv.W, 0.001 * lv.W) << "level " << lv.level;
      EXPECT_NEAR(borne, lv.W, slack + 0.001 * lv.W) << "level " << lv.level;
      EXPECT_NEAR(carried, lv.W, 0.005 * weights.size() + 0.001 * lv.W) << "level " << lv.level;
      ++levels;
    }
    EXPECT_GT(levels, 0);
  }
  // The seismic pull-out plan of every storey: its forces at the wall ends in tension are the
  // end tensions the wall axial force chapter prints for the same piers (the seismic slot of
  // the wall-end force records), in kN to two decimals, left and right ends as marked, along X
  // and (turned) along Y.
  void pull_outs_against_the_wall_end_forces() {
    const grid_lattice g = model_grid(view().job.model);
    int ends = 0;
    for (int32_t z = 1; z < g.nz; ++z) {
      std::vector<std::string> want, drawn;
      for (int32_t r = 0; r < wfc_rcnt(WF_WT_ELM); ++r) {
        wt_elm_rec e{};
        ASSERT_GE(wfc_read(WF_WT_ELM, r, 1, &e, sizeof e), 0);
        if (e.kind != WT_PIER || e.level != z || e.cd2x4_rec < 0 || e.force_rec < 0) continue;
        kw_mow_rec m{};
        ASSERT_GE(wfc_read(WF_KW_MOW2, e.force_rec, 1, &m, sizeof m), 0);
        float t[2];
        std::memcpy(&t[0], reinterpret_cast<const char*>(&m) + MOW_B_NT0, sizeof(float));
        std::memcpy(&t[1], reinterpret_cast<const char*>(&m) + MOW_B_NT1, sizeof(float));
        for (int side = 0; side < 2; ++side)
          if (t[side] < 0) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f(%s)", t[side] / 1000.0, side == 0 ? "L" : "R");
            want.push_back(b);
          }
      }
      paper_calls(165, z);
      static const std::regex re("^fig fig_label(_rot 90.0 0| 1) 2 \\([-0-9.,]+\\) \"(-?[0-9.]+\\([LR]\\))\"$");
      std::smatch sm;
      for (const std::string& l : rec.lines)
        if (std::regex_match(l, sm, re)) drawn.push_back(sm[2]);
      std::sort(want.begin(), want.end());
      std::sort(drawn.begin(), drawn.end());
      EXPECT_EQ(drawn, want) << "storey " << z;
      ends += static_cast<int>(want.size());
    }
    EXPECT_GT(ends, 0);
  }
  void piles_under_their_members() {
    const model_state& m = view().job.model;
    const grid_lattice g = model_grid(m);
    const std::vector<fts_sui_rec> sui = wfc_read_all<fts_sui_rec>(WF_FTS_SUI);
    const std::vector<kslist_rec> ks = wfc_read_all<kslist_rec>(WF_KSLIST);
    const std::vector<ftoutp_rec> out = wfc_read_all<ftoutp_rec>(WF_FTOUTP);
    double dmax = 0;
    for (const fts_sui_rec& r : sui) dmax = std::max<double>(dmax, r.L);
    ASSERT_GT(dmax, 0);
    const std::vector<elm_rec> elm = wfc_read_all<elm_rec>(WF_WL_ELM);
    static const std::regex re("^fig quad 1 AAC280 2 \\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)-.*$");
    size_t piles = 0, longest = 0;
    for (int dir = 0; dir < 2; ++dir)
      for (int32_t f = 1; f < (dir == 0 ? g.ny2 : g.nx2) - 1; f += 2) {
        SCOPED_TRACE("pile elevation of line " + std::to_string(f) + " direction " + std::to_string(dir));
        std::multiset<std::pair<int64_t, int64_t>> want;  // width, length
        for (int32_t z = 0; z < g.nz; ++z)
          for (int32_t r = 0; r < (dir == 0 ? g.nx2 : g.ny2); r += 2) {
            const idseg_rec* c = dir == 0 ? model_cell(m, r, f, z) : model_cell(m, f, r, z);
            if (!c || c->element < 0 || c->element >= static_cast<int32_t>(elm.size())) continue;
            const elm_rec& e = elm[static_cast<size_t>(c->element)];
            for (int i = 0; i < std::min<int>(e.N, ELM_MEMBERS); ++i) {
              const int16_t k = e.atm[i].ov_f78;
              if (k <= 0 || k > static_cast<int>(ks.size())) continue;
              const int16_t o = ks[static_cast<size_t>(k - 1)].footing;
              if (o <= 0 || o > static_cast<int>(out.size())) continue;
              const int16_t p = out[static_cast<size_t>(o - 1)].ssui;
              if (p <= 0 || p > static_cast<int>(sui.size()) || !(sui[static_cast<size_t>(p - 1)].L > 0)) continue;
              const fts_sui_rec& pile = sui[static_cast<size_t>(p - 1)];
              want.insert({2 * static_cast<int64_t>(std::trunc(pile.kei[0] / 2)),
                           static_cast<int64_t>(std::trunc(-(pile.L * -1000.0 * (3.7 / dmax))))});
            }
          }
        frame_paper(224, f, dir);
        std::multiset<std::pair<int64_t, int64_t>> drawn;
        std::smatch q;
        for (const std::string& l : rec.lines)
          if (std::regex_match(l, q, re) && std::stoll(q[2]) == std::stoll(q[4]) && std::stoll(q[6]) > std::stoll(q[2])) {
            const std::pair<int64_t, int64_t> wl{std::stoll(q[3]) - std::stoll(q[1]), std::stoll(q[6]) - std::stoll(q[2])};
            if (want.count(wl)) drawn.insert(wl);
          }
        EXPECT_EQ(drawn, want);
        piles += want.size();
        for (const auto& [w, l] : want) longest += l == 3700;
      }
    EXPECT_GT(piles, 0u);
    EXPECT_GT(longest, 0u);
  }
  // The sums of length x multiplier of every level the wall length plan draws, against those
  // of the piers of the wall-frame model with the multipliers of their walls' list entries.
  void wall_length_totals(std::vector<std::array<double, 2>>& out) {
    const model_state& m = view().job.model;
    const grid_lattice g = model_grid(m);
    const std::vector<wt_elm_rec> elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
    const std::vector<wtjt_rec> joints = wfc_read_all<wtjt_rec>(WF_WTJT);
    const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
    out.assign(static_cast<size_t>(g.nz), {-2.0, -2.0});
    const wall_qty_files files{[](int n, int32_t r, void* b, size_t size) { return wfc_read(n, r, 1, b, size) >= 0 ? 0 : -1; },
                               wfc_rcnt};
    std::vector<wall_qty_row> quantities;
    wall_qty_table(files, g.nz - 1, quantities);
    ASSERT_EQ(quantities.size(), static_cast<size_t>(g.nz));
    for (int32_t z = 1; z < g.nz; ++z) {
      SCOPED_TRACE("wall lengths of level " + std::to_string(z));
      const wkai_rec& k = wkai[static_cast<size_t>(g.nz - z)];
      const bool summed = k.kind == 0 && k.height > 500;
      std::array<double, 2> want = {summed ? 0.0 : -2.0, summed ? 0.0 : -2.0};
      for (const wt_elm_rec& e : elm) {
        if (e.kind != WT_PIER || e.level != z || e.joints <= 0 || !summed) continue;
        const wtjt_rec& j = joints[static_cast<size_t>(e.joint_first)];
        const idseg_rec* c = model_cell(m, j.x, j.y, z);
        ASSERT_NE(c, nullptr);
        wlist_rec w{};
        ASSERT_GE(wfc_read(WF_WLIST, m.wseg[c->index].slot[WS_WALL] - 1, 1, &w, sizeof w), 0);
        want[e.dir == 0 ? 0 : 1] += e.length / 1000.0 * w.multiplier;
      }
      for (auto& row : figs().wall_totals) std::fill(std::begin(row), std::end(row), -2.0);
      paper_labels(150, z);
      EXPECT_NEAR(figs().wall_totals[0][z], want[0], 1e-4 + 1e-6 * std::abs(want[0]));
      EXPECT_NEAR(figs().wall_totals[1][z], want[1], 1e-4 + 1e-6 * std::abs(want[1]));
      // The same sums as the wall-quantity chapter's existing quantities of the storey.
      for (int d = 0; d < 2 && summed; ++d) {
        EXPECT_NEAR(figs().wall_totals[d][z], quantities[static_cast<size_t>(z)][WQ_EXISTING + d], 1e-3) << d;
      }
      out[static_cast<size_t>(z)] = want;
    }
  }

  std::string gallery(const std::string& file) { return root.host("C:\\KOBUDATA\\zd001\\GALLERY\\" + file); }

  kobu_test::TempRoot root;
  fig_recorder rec;
};

TEST_P(FigureSamples, PlansShownAndPrintedInEveryLayout) {
  const int sample = GetParam();
  ASSERT_NO_FATAL_FAILURE(run_sample(sample));
  // The dump offers the wall plan.
  const std::string dump = plat_cp932_to_utf8(kobu_test::TempRoot::read_file(root.host() + "/dump.txt"));
  EXPECT_TRUE(std::regex_search(dump, std::regex("(^|\n)item +63 code +-100 offered \\|"))) << dump;

  ASSERT_NO_FATAL_FAILURE(load_viewer());
  const grid_lattice g = model_grid(view().job.model);
  const int storeys = g.nz - 1;
  ASSERT_GE(storeys, 1);
  std::set<std::string> names;
  std::string golden;
  for (int32_t z = 1; z <= storeys; ++z) {
    SCOPED_TRACE("level " + std::to_string(z));
    plat_surface s = paint(z);
    const std::vector<drawn_wall> want = model_walls(z);
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(recorded_walls(), want);
    for (const drawn_wall& w : want) names.insert(std::get<4>(w));
    if (sample == 3) golden += "level " + std::to_string(z) + "\n" + fig_rec_joined(rec);
    // The gallery's picture of the level is this paint.
    plat_surface shown;
    ASSERT_TRUE(ras_load_png(gallery("FIG063-L" + std::to_string(z) + ".PNG"), shown));
    EXPECT_EQ(shown.width, s.width);
    EXPECT_EQ(shown.height, s.height);
    EXPECT_TRUE(shown.px == s.px);
    // A wall's line is black an eighth along it (clear of its label in the middle).
    for (const auto& [x1, y1, x2, y2, name] : want) {
      const ras_point p = scr_point({static_cast<int32_t>((7 * x1 + x2) / 8), static_cast<int32_t>((7 * y1 + y2) / 8), 0});
      EXPECT_EQ(s.row(p.y)[p.x] & 0xFFFFFF, 0u) << name << " at " << x1 << "," << y1;
    }
    // Scrolled five characters left, the figure stops at the left margin: the strip between
    // the ruler's ticks and the margin stays white down to the ruler.
    plat_surface t = paint(z, 5);
    const int L = 8 * 10, ruler = figs().scr.ruler_y;
    int ink = 0;
    for (int y = 0; y < std::min(ruler, t.height); ++y)
      for (int x = L - 15; x < L; ++x) ink += (t.row(y)[x] & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(ink, 0);
  }
  if (sample == 3) {
    // The second labels of the wall plan option, from the wall columns of the calculation.
    view().sel.options[OMO_DAT2_WALL] = 1;
    paint(1);
    golden += "level 1 with the column labels\n" + fig_rec_joined(rec);
    const std::string ref = kobu_test::source_dir() + "/tests/viewer/figures/ref/sample3_wall_plan.txt";
    if (const char* u = std::getenv("KOBU_UPDATE_REFERENCES"); u && std::string(u) == "1")
      kobu_test::TempRoot::write_file(ref, golden);
    EXPECT_EQ(golden, kobu_test::TempRoot::read_file(ref));
  }

  // The plans of a floor level, the frame figures and the plans of the wall-frame model: the
  // dump lists them as built, each offered one prints.
  const int kPlanItems[] = {62,  64,  65,  66,  67,  68,  69,  70,  74,  76,  102, 197, 221, 222, 71,  72, 150, 152,
                            153, 154, 165, 166, 167, 168, 169, 182, 183, 186, 192, 193, 200, 224, 126, 127, 128, 129, 196,
                            194, 195, 203, 204, 245, 246, 260, 261, 262, 263, 214, 217, 259};
  for (int item : kPlanItems) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dump, m, std::regex("(^|\n)(item +" + std::to_string(item) + " code[^\n]*)"))) << item;
    EXPECT_EQ(m[2].str().find("not built"), std::string::npos) << m[2];
  }
  for (int32_t z = 1; z <= storeys; ++z) {
    SCOPED_TRACE("plans of level " + std::to_string(z));
    // Every floor region of the input named once at the middle of its diagonal.
    const std::vector<drawn_label> drawn = paper_labels(kFloorPlan, z);
    for (const drawn_label& want : model_regions(z))
      EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [&](const drawn_label& d) { return d.near(want); }), 1)
          << want.text << " at " << want.x << "," << want.y;
    // Every beam of the input on its edge with its section.
    const std::vector<drawn_label> beams = paper_labels(kBeamPlan, z);
    for (const auto& [line, label] : model_beams(z)) {
      EXPECT_NE(std::find(rec.lines.begin(), rec.lines.end(), line), rec.lines.end()) << line;
      const drawn_label& want = label;  // a structured binding is not captured before clang 16
      EXPECT_EQ(std::count_if(beams.begin(), beams.end(), [&](const drawn_label& d) { return d.near(want); }), 1)
          << label.text << " at " << label.x << "," << label.y;
    }
    // The axial-force totals of the level: the seismic axial forces of the stage's column load
    // records of the storey, by direction.
    for (auto& row : figs().axial_totals) std::fill(std::begin(row), std::end(row), 0.0);
    paper_labels(kAxialPlan, z);
    const std::array<double, 2> sums = column_sums(z);
    EXPECT_NEAR(figs().axial_totals[0][z], sums[0], 0.005 + 1e-6 * std::abs(sums[0]));
    EXPECT_NEAR(figs().axial_totals[1][z], sums[1], 0.005 + 1e-6 * std::abs(sums[1]));
  }
  if (sample == 4) {
    ASSERT_NO_FATAL_FAILURE(piles_under_their_members());
  }
  if (sample == 2) {
    ASSERT_NO_FATAL_FAILURE(ground_reactions_against_the_pressure_list());
  }
  if (sample == 3) {
    ASSERT_NO_FATAL_FAILURE(openings_on_their_lines());
    ASSERT_NO_FATAL_FAILURE(frame_members_between_their_joints());
    ASSERT_NO_FATAL_FAILURE(pull_outs_against_the_wall_end_forces());
  }
  std::vector<std::array<double, 2>> wall_sums;
  ASSERT_NO_FATAL_FAILURE(wall_length_totals(wall_sums));

  // The layouts: one storey a page, two side by side, two one above the other, four. The
  // gallery prints every figure item it offers in item order; the wall plan's pages follow
  // the roof plan's (item 62, offered where the roof program laid out a roof).
  // Each layout's page texts are read once (pdftotext over the whole document).
  const int per_page[4] = {1, 2, 2, 4};
  std::vector<std::string> layout_texts[4];
  for (int layout = 0; layout < 4; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    const std::string pdf = gallery("FIGL" + std::to_string(layout) + ".PDF");
    ASSERT_TRUE(fs::exists(pdf));
    const int pages = pdf_check::pages(pdf);
    layout_texts[layout] = pdf_check::page_texts(pdf);
    ASSERT_EQ(static_cast<int>(layout_texts[layout].size()), pages);
    const std::regex heading("《\\s+1-\\(4\\)\\s+壁略伏図\\s+》");
    const std::regex roof_heading("《\\s+1-\\(4\\)\\s+屋根伏図\\s+》");
    std::string all;
    int titles = 0, wall_pages = 0;
    for (int p = 1, first = 0; p <= pages; ++p) {
      const std::string& text = layout_texts[layout][static_cast<size_t>(p - 1)];
      if (!std::regex_search(text, heading)) {
        EXPECT_TRUE(first > 0 || std::regex_search(text, roof_heading)) << text;
        if (first > 0) break;
        continue;
      }
      if (first == 0) first = p;
      ++wall_pages;
      all += text;
      for (const pdf_check::word& w : pdf_check::words(pdf, p))
        titles += w.text.size() > 1 && w.text.front() == '[';  // "[1F" (the heading's "[" stands alone)
      if (sample == 3 && p == first) {
        const std::string name = "sample3-L" + std::to_string(layout);
        pdf_check::matches_reference(pdf_check::render(pdf, p, 50, name), "figures", name);
      }
    }
    EXPECT_EQ(wall_pages, (storeys + per_page[layout] - 1) / per_page[layout]);
    EXPECT_EQ(titles, storeys);
    for (const std::string& n : names) EXPECT_NE(all.find(n), std::string::npos) << n;
  }

  // Layout 0 prints the seismic-load total of every axial-force plan's level beside it: the
  // sums of the level's column load records; the other layouts print none.
  std::vector<std::array<double, 2>> level_sums;
  for (int32_t z = 0; z < g.nz; ++z) level_sums.push_back(column_sums(z));
  const std::regex total("地震用荷重TOTAL\\s+(-?[0-9.]+)\\(kN\\) x,y=(-?[0-9.]+),(-?[0-9.]+)");
  const std::regex axial_heading("《[^》\n]*\\s壁軸力伏図\\s*》");
  for (int layout = 0; layout < 4; ++layout) {
    SCOPED_TRACE("totals in layout " + std::to_string(layout));
    int axial_pages = 0, totals = 0;
    for (const std::string& text : layout_texts[layout]) {
      if (!std::regex_search(text, axial_heading)) continue;
      ++axial_pages;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), total); it != std::sregex_iterator(); ++it) {
        ++totals;
        const double x = std::stod((*it)[2]), y = std::stod((*it)[3]);
        EXPECT_NEAR(std::stod((*it)[1]), x + y, 0.011);
        EXPECT_TRUE(std::any_of(level_sums.begin(), level_sums.end(), [&](const std::array<double, 2>& s) {
          return std::abs(s[0] - x) < 0.006 && std::abs(s[1] - y) < 0.006;
        })) << (*it)[0];
      }
    }
    EXPECT_EQ(totals, layout == 0 ? axial_pages : 0);
  }

  // Layout 0 prints the sums of length x multiplier beside the wall length plan of each level
  // that has them: those of the piers and their wall list entries.
  {
    const std::regex total("壁長×\\[壁倍率\\]\\s+TOTAL\\s+X方向=(-?[0-9.]+) Y方向=(-?[0-9.]+)");
    int printed = 0;
    for (const std::string& text : layout_texts[0]) {
      for (auto it = std::sregex_iterator(text.begin(), text.end(), total); it != std::sregex_iterator(); ++it) {
        ++printed;
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        EXPECT_TRUE(std::any_of(wall_sums.begin(), wall_sums.end(), [&](const std::array<double, 2>& s) {
          return std::abs(s[0] - x) < 0.006 && std::abs(s[1] - y) < 0.006;
        })) << (*it)[0];
      }
    }
    EXPECT_EQ(printed, std::count_if(wall_sums.begin(), wall_sums.end(), [](const std::array<double, 2>& s) { return s[0] > 0; }));
  }

  // Each offered plan prints under its own heading; sample 3's first page of each is kept.
  const std::string pdf0 = gallery("FIGL0.PDF");
  const std::vector<std::string>& texts = layout_texts[0];
  for (int item : kPlanItems) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("(^|\n)item +" + std::to_string(item) + " code +-?[0-9]+ offered \\| ([^\n]*)")))
      continue;
    std::string name = m[2];
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    // A long name runs into the heading's next field, which covers its closing bracket.
    const std::regex heading("《[^》\n]*\\s" + std::regex_replace(name, std::regex(R"([()\[\].*+?^$|{}\\])"), R"(\$&)") +
                             "(\\s|》)");
    const auto page = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_search(t, heading); });
    ASSERT_NE(page, texts.end()) << "[" << name << "] " << (texts.size() > 1 ? texts[1] : "");
    if (sample == 3 || (sample == 4 && (item == 224 || item == 203 || item == 182 || item == 245 || item == 262)) ||
        (sample == 2 && item == 259)) {
      char ref[32];
      std::snprintf(ref, sizeof ref, "sample%d-item%03d", sample, item);
      pdf_check::matches_reference(pdf_check::render(pdf0, static_cast<int>(page - texts.begin()) + 1, 50, ref), "figures", ref);
    }
  }
}

// Sample 3's graphs: the storey-shear graph's seismic points are the storey shears Qi of the
// seismic records of the storeys above ground, found by their storey names, its wind points
// the accumulated wind loads; the capacity graph's rows are the capacity table's Qu and Qun
// of its storeys. Both printed and kept as reference images.
TEST_F(FigureSamples, GraphsOfTheSeismicShearsAndTheCapacityTable) {
  ASSERT_NO_FATAL_FAILURE(run_sample(3));
  ASSERT_NO_FATAL_FAILURE(load_viewer());
  const int16_t capacity_item = 189, shear_item = 155;
  const graph_values shear = shear_graph_values();
  ASSERT_TRUE(shear.ok);
  ASSERT_EQ(shear.a.size(), 2u);
  for (size_t row = 0; row < shear.a.size(); ++row) {
    int found = 0;
    for (int32_t r = 0; r < wfc_rcnt(WF_KW_JIS); ++r) {
      kw_jis_rec j{};
      ASSERT_GE(wfc_read(WF_KW_JIS, r, 1, &j, sizeof j), 0);
      if (j.kind < 1 || field(j.name, sizeof j.name) != shear.names[row]) continue;
      EXPECT_DOUBLE_EQ(shear.a[row][static_cast<size_t>(r % 2)], j.qi) << shear.names[row] << " " << r;
      EXPECT_GT(j.qi, 0);
      ++found;
    }
    EXPECT_EQ(found, 2) << shear.names[row];
    kw_wind2_rec w{};
    ASSERT_GE(wfc_read(WF_KW_WIND2, static_cast<int32_t>(shear.a.size() - 1 - row), 1, &w, sizeof w), 0);
    EXPECT_DOUBLE_EQ(shear.a[row][2], w.shear[0]);
    EXPECT_DOUBLE_EQ(shear.a[row][3], w.shear[1]);
  }
  EXPECT_LT(shear.a[1][0], shear.a[0][0]);  // the upper storey carries less
  const graph_values cap = capacity_graph_values(capacity_item);
  ASSERT_TRUE(cap.ok);
  ASSERT_EQ(cap.a.size(), static_cast<size_t>(wfc_rcnt(WF_CKW_KAI)));
  for (size_t row = 0; row < cap.a.size(); ++row) {
    ckw_kai_rec k{};
    ASSERT_GE(wfc_read(WF_CKW_KAI, static_cast<int32_t>(row), 1, &k, sizeof k), 0);
    for (size_t d = 0; d < 2; ++d)
      for (size_t l = 0; l < 2; ++l) {
        EXPECT_EQ(cap.a[row][2 * d + l], k.Qu[d][l]);
        EXPECT_EQ(cap.b[row][2 * d + l], k.Qun[d][l]);
      }
    EXPECT_GT(k.Qu[0][0], 0);
  }
  EXPECT_EQ(cap.names, shear.names);
  const std::string pdf = root.host("C:\\KOBU\\GRAPHS.PDF");
  ASSERT_EQ(prn_start_job("C:\\KOBU\\GRAPHS.PDF", 1, 0, "1.0", 9, "", 0), 0);
  EXPECT_EQ(Call_calout(CALOUT_PRINT, capacity_item), 0);
  EXPECT_EQ(Call_calout(CALOUT_PRINT, shear_item), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(pdf), 2);
  if (const char* keep = std::getenv("KOBU_KEEP_PDF")) fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
  pdf_check::matches_reference(pdf_check::render(pdf, 1, 50, "sample3-graph500"), "figures", "sample3-graph500");
  pdf_check::matches_reference(pdf_check::render(pdf, 2, 50, "sample3-graph501"), "figures", "sample3-graph501");
  // The installed viewer's window of each graph: the storey shears in red and the wind loads
  // in blue; the capacities of both loadings, equal in this symmetric house, in magenta.
  for (int item : {shear_item, capacity_item}) {
    const std::string png = root.host() + "/graph" + std::to_string(item) + ".png", script = root.host() + "/graph.txt";
    kobu_test::TempRoot::write_file(script, "open " + std::to_string(item) + "\nsnapshot 0 " + png + "\nclose 0\n");
    std::string out;
    ASSERT_EQ(pdf_check::run({"env", "-u", "DISPLAY", "KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + script,
                              "KOBU_DEADLINE=120", root.host() + "/c/KOBU/kobuview", "1"},
                             out),
              0)
        << out;
    plat_surface shot;
    ASSERT_TRUE(ras_load_png(png, shot)) << out;
    int red = 0, blue = 0, magenta = 0;
    for (uint32_t p : shot.px) {
      red += p == 0xFF0000;
      blue += p == 0x0000FF;
      magenta += p == 0xFF00FF;
    }
    if (item == shear_item) {
      EXPECT_GT(red, 100);
      EXPECT_GT(blue, 100);
    } else {
      EXPECT_GT(magenta, 100);
      EXPECT_LT(red + blue, 30);  // the legend's circles
    }
    if (const char* keep = std::getenv("KOBU_KEEP_PDF")) fs::copy_file(png, std::string(keep) + "-" + std::to_string(item) + ".png", fs::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, FigureSamples, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Sample" + std::to_string(i.param); });

}  // namespace
