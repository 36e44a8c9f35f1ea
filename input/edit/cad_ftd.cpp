// The ftd/fx import: the driver of dialog 135 and the conversion of the parse tree into the
// project's storey heights, grid lines, walls and openings.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/masters.h"
#include "input/app/app.h"
#include "input/edit/cad.h"
#include "input/edit/cad_internal.h"
#include "input/place/place.h"
#include "platform/plat_text.h"

namespace {

// The storey names of the file, in the order the storey table searches them.
constexpr const char* kStoreyNames[7] = {"PH1F", "5F", "4F", "3F", "2F", "1F", "B1F"};
constexpr int kMaxRows = 7;

// The storey index of a record (0 for "1F" to 4 for "5F"); -1 for any other name.
int storey_index(const char* kai) {
  for (int i = 1; i <= 5; ++i)
    if (std::strcmp(kai, kStoreyNames[i]) == 0) return 5 - i;
  return -1;
}

bool fits16(double v) { return std::isfinite(v) && v > -32768.0 && v < 32768.0; }

// One conversion: the tree, the dialog's choices, the origin and the lists it appends to.
struct ftd_run {
  ftd_run(const ftd_tree& tree, const ftd_import_set& param, const import_log_fn& l)
      : t(tree), p(param), log(l) {}
  const ftd_tree& t;
  const ftd_import_set& p;
  const import_log_fn& log;
  double x0 = 0, y0 = 0;
  std::vector<wlist_rec> wlist;
  std::vector<klist2x4_rec> klist;
  // Per storey index, the edge cells (x, y) that lie on a bearing-wall outline.
  std::vector<std::pair<int, int>> outline[5];
  int no_storey = 0, off_grid = 0, no_line = 0, too_large = 0, big_kind = 0, off_axis = 0;
};

// The rows of the storey table from the file's storey entries (row 1 the top storey).
void storey_heights(const ftd_run& r, int ph, int fl, int total, std::vector<wkai_rec>& kai) {
  const ftd_fxinfo& f = r.t.info;
  for (int row = 1; row <= total && row < static_cast<int>(kai.size()); ++row) {
    int found = -1;
    auto entry_of = [&](const char* name) {
      for (int s = 0; s < total && s < FTD_STOREYS; ++s)
        if (std::strcmp(f.storey[s].INIT_KAI, name) == 0) return s;
      return -1;
    };
    if (ph == 1 && row == 1) {
      found = entry_of("PH1F");
    } else {
      for (int pos = std::max(0, (5 - fl) + row - ph); pos < kMaxRows && found < 0; ++pos)
        found = entry_of(kStoreyNames[pos]);
    }
    if (found < 0) continue;
    const double h = std::trunc(f.storey[found].INIT_HGTKAI);
    if (!(h > 0 && h < 1e6)) {
      cad_say(r.log, cad_fmt("%s の階高 %g は取り込めません", f.storey[found].INIT_KAI, h));
      continue;
    }
    kai[static_cast<size_t>(row)].height = static_cast<int32_t>(h);
  }
}

// The grid lines of the /TORISIN records: X lines (DIMX 0) and Y lines (DIMY 0), one per
// position, ascending.
std::vector<const ftd_torisin*> grid_lines(const ftd_tree& t, bool y) {
  std::vector<const ftd_torisin*> out;
  for (const ftd_torisin& g : ftd_records<ftd_torisin>(t.plan[ftd_plan::torisin])) {
    if ((y ? g.DIMY : g.DIMX) != 0) continue;
    const double pos = y ? g.POSY : g.POSX;
    if (std::none_of(out.begin(), out.end(),
                     [&](const ftd_torisin* o) { return (y ? o->POSY : o->POSX) == pos; }))
      out.push_back(&g);
  }
  std::stable_sort(out.begin(), out.end(), [y](const ftd_torisin* a, const ftd_torisin* b) {
    return (y ? a->POSY : a->POSX) < (y ? b->POSY : b->POSX);
  });
  return out;
}

bool line_rows(const std::vector<const ftd_torisin*>& lines, bool y, std::vector<wspn_rec>& out) {
  out.assign(lines.size(), wspn_rec{});
  for (size_t i = 0; i < lines.size(); ++i) {
    wspn_rec& row = out[i];
    const char* fugo = lines[i]->TORISIN_FUGO;
    const size_t n = plat_cp932_cut(fugo, strnlen(fugo, FTD_TEXT_BYTES), 5);
    std::memset(row.name, ' ', 5);
    std::memcpy(row.name, fugo, n);
    if (i == 0) continue;
    const double d =
        std::trunc(y ? lines[i]->POSY - lines[i - 1]->POSY : lines[i]->POSX - lines[i - 1]->POSX);
    if (!(d < 1e9)) return false;
    row.span = static_cast<int32_t>(d);
  }
  return true;
}

// Stage 1: the storey heights, the project name and the new grid, committed at once. 0
// done, 1 refused (logged), -1 failure.
int stage_grid(ftd_run& r) {
  const ftd_fxinfo& f = r.t.info;
  grid_edit e;
  if (cad_tables_read(e, r.log) != 0) return -1;
  const int ph = std::clamp(f.INIT_PH, 0, 1), fl = std::clamp(f.INIT_FL, 0, 5),
            bs = std::clamp(f.INIT_BS, 0, 1);
  if (ph != e.t.kibo.penthouses || fl != e.t.kibo.storeys || bs != e.t.kibo.basements) {
    cad_say(r.log, cad_fmt("階数が物件と違うため取り込めません（ファイル 地上 %d 地下 %d 塔屋 %d、"
                           "物件 地上 %d 地下 %d 塔屋 %d）",
                           fl, bs, ph, e.t.kibo.storeys, e.t.kibo.basements, e.t.kibo.penthouses));
    return 1;
  }
  const std::vector<const ftd_torisin*> xs = grid_lines(r.t, false), ys = grid_lines(r.t, true);
  if (xs.size() < 2 || ys.size() < 2) {
    cad_say(r.log, cad_fmt("通りが読み込めませんんでした"));
    return 1;
  }
  if (!line_rows(xs, false, e.t.spx) || !line_rows(ys, true, e.t.spy)) {
    cad_say(r.log, cad_fmt("通りの位置が大きすぎるため取り込めません"));
    return 1;
  }
  r.x0 = xs.front()->POSX;
  r.y0 = ys.front()->POSY;
  std::memset(e.t.kibo.name, 0, sizeof e.t.kibo.name);
  std::memcpy(
      e.t.kibo.name, f.JOHO_NAME,
      plat_cp932_cut(f.JOHO_NAME, strnlen(f.JOHO_NAME, FTD_TEXT_BYTES), sizeof e.t.kibo.name));
  storey_heights(r, ph, fl, ph + fl + bs, e.t.kai);
  e.storeys_changed = true;
  return cad_grid_commit(e, r.log);
}

// The snapped nodes of a pair of plan points (file coordinates) on storey s: the first with
// the flag off, the second with it on. false when either does not snap.
bool snap_pair(const ftd_run& r, int s, double ax, double ay, double bx, double by, int16_t a[2],
               int16_t b[2]) {
  return grid_snap(g_model, s, ax - r.x0, ay - r.y0, 0, a) &&
         grid_snap(g_model, s, bx - r.x0, by - r.y0, 1, b);
}

// The edge cells (x, y) of the run between two nodes (numbers from 1) of one grid line.
std::vector<std::pair<int, int>> run_edges(const int16_t a[2], const int16_t b[2]) {
  std::vector<std::pair<int, int>> out;
  const int x1 = a[0] - 1, y1 = a[1] - 1, x2 = b[0] - 1, y2 = b[1] - 1;
  if (x1 == x2 && y1 != y2)
    for (int j = std::min(y1, y2); j < std::max(y1, y2); ++j)
      out.emplace_back(2 * x1 + 1, 2 * j + 2);
  else if (y1 == y2 && x1 != x2)
    for (int i = std::min(x1, x2); i < std::max(x1, x2); ++i)
      out.emplace_back(2 * i + 2, 2 * y1 + 1);
  return out;
}

// The edges of every bearing-wall outline segment, by storey.
void outlines(ftd_run& r) {
  for (const ftd_brixo& o : ftd_records<ftd_brixo>(r.t.plan[ftd_plan::brixo])) {
    const int s = storey_index(o.KAI);
    const int n = std::clamp(o.PNUM, 0, FTD_POINTS);
    if (s < 0 || n < 2) continue;
    for (int i = 0; i < n; ++i) {
      const int k = (i + 1) % n;
      int16_t a[2], b[2];
      if (!snap_pair(r, s, o.X[i], o.Y[i], o.X[k], o.Y[k], a, b)) continue;
      const std::vector<std::pair<int, int>> edges = run_edges(a, b);
      if (edges.empty() && (a[0] != b[0] || a[1] != b[1])) ++r.off_axis;
      auto& on = r.outline[s];
      on.insert(on.end(), edges.begin(), edges.end());
    }
  }
}

bool on_outline(const ftd_run& r, int s, int x, int y) {
  const auto& on = r.outline[s];
  return std::find(on.begin(), on.end(), std::make_pair(x, y)) != on.end();
}

// The storey of a record, and its points as a snapped pair ordered as the Part orders them
// (by y on one x, else by x); false (counted) when it cannot be placed.
struct placed_pair {
  int s = -1, level = 0;
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  int16_t a[2] = {0, 0}, b[2] = {0, 0};
};
bool place_pair(ftd_run& r, const char* kai, double posx, double posy, double dimx, double dimy,
                placed_pair& pp) {
  pp.s = storey_index(kai);
  if (pp.s < 0 || pp.s >= g_model.rcnt.above) {
    ++r.no_storey;
    return false;
  }
  pp.level = cad_base_level(g_model, pp.s) + 1;
  pp.p1x = posx, pp.p1y = posy, pp.p2x = posx + dimx, pp.p2y = posy + dimy;
  if (pp.p1x == pp.p2x ? pp.p2y < pp.p1y : (pp.p1y == pp.p2y && pp.p2x < pp.p1x)) {
    std::swap(pp.p1x, pp.p2x);
    std::swap(pp.p1y, pp.p2y);
  }
  if (!snap_pair(r, pp.s, pp.p1x, pp.p1y, pp.p2x, pp.p2y, pp.a, pp.b)) {
    ++r.off_grid;
    return false;
  }
  if (run_edges(pp.a, pp.b).empty()) {
    ++r.no_line;
    return false;
  }
  return true;
}

int wall_entry(ftd_run& r, int16_t size, int16_t kind, float ratio, const std::string& size_name) {
  for (size_t i = 0; i < r.wlist.size(); ++i)
    if (r.wlist[i].stud_size == size && r.wlist[i].kind == kind) return static_cast<int>(i) + 1;
  wlist_rec w{};
  std::string name = kind == 3 ? "majikiri" : cad_fmt("%.1f-%s ", ratio, size_name.c_str());
  std::memcpy(w.name, name.data(), std::min(name.size(), sizeof w.name - 1));
  w.kind = kind;
  w.end_studs = static_cast<uint8_t>(r.p.count[FTD_BESIDE_OPENING]);
  w.position = 1;
  std::fill(std::begin(w.finish), std::end(w.finish), int16_t{1});
  w.stud_size = w.copy_size = size;
  w.stud_grade = w.copy_grade = r.p.grade[FTD_STUD];
  w.studs = r.p.count[FTD_STUD];
  w.stud_pitch = r.p.pitch[FTD_STUD];
  w.face[0] = w.face[1] = 1;
  w.multiplier = ratio;
  const int32_t n = static_cast<int32_t>(r.wlist.size());
  if (wfc_writ(WF_WLIST, n, 1, &w) < 0) return 0;
  r.wlist.push_back(w);
  return n + 1;
}

std::string sunpo_name(int entry) {
  wk_sunpo_rec s{};
  if (entry < 1 || wfc_recsize(WF_WK_SUNPO) != static_cast<int32_t>(sizeof s) ||
      wfc_read(WF_WK_SUNPO, entry - 1, 1, &s, sizeof s) < 0)
    return "";
  std::string n(s.name, strnlen(s.name, sizeof s.name));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// The opening's label: storey, grid line and the first node along it.
std::string opening_label(int s, const int16_t a[2], const int16_t b[2]) {
  std::string l;
  if (a[0] == b[0])
    l = cad_fmt("%dFX%d-Y%d", s + 1, a[0], std::min(a[1], b[1]));
  else
    l = cad_fmt("%dFY%d-X%d", s + 1, a[1], std::min(a[0], b[0]));
  l.resize(8, ' ');
  return l;
}

int opening_entry(ftd_run& r, const placed_pair& pp, int16_t a0[2], int32_t offset, int32_t sill,
                  int32_t width, int32_t height) {
  for (size_t i = 0; i < r.klist.size(); ++i) {
    const klist_opening& o = r.klist[i].opening[0];
    if (o.x == offset && o.sill == sill && o.width == width && o.height == height)
      return static_cast<int>(i) + 1;
  }
  klist2x4_rec k{};
  const std::string label = opening_label(pp.s, a0, pp.b);
  std::memcpy(k.name, label.data(), 8);
  k.count = 1;
  k.opening[0].x = static_cast<int16_t>(offset);
  k.opening[0].sill = static_cast<int16_t>(sill);
  k.opening[0].width = static_cast<int16_t>(width);
  k.opening[0].height = static_cast<int16_t>(height);
  for (klist_opening& o : k.opening) {
    o.lintels = r.p.count[FTD_LINTEL];
    o.lintel_size = r.p.size[FTD_LINTEL];
    o.lintel_grade = r.p.grade[FTD_LINTEL];
    o.sum_n = static_cast<float>(r.p.count[FTD_BESIDE_OPENING]);
  }
  const int32_t n = static_cast<int32_t>(r.klist.size());
  if (wfc_writ(WF_KLIST2X4, n, 1, &k) < 0) return 0;
  r.klist.push_back(k);
  return n + 1;
}

const pseg_rec* node_of(const int16_t n[2], int level) {
  return model_node(g_model, 2 * (n[0] - 1) + 1, 2 * (n[1] - 1) + 1, level);
}

// An opening from the record's first point: its start node is P1's node moved back along
// the run while P1 lies before it (not beyond the first grid line); offset from that node,
// sill and height given. Placed on the first edge of the run from the start node.
void opening_put(ftd_run& r, placed_pair& pp, double width_mm, double sill_mm, double height_mm) {
  const bool along_x = pp.a[0] != pp.b[0];
  int16_t start[2] = {pp.a[0], pp.a[1]};
  int16_t& k = along_x ? start[0] : start[1];
  const double p1 = along_x ? pp.p1x - r.x0 : pp.p1y - r.y0;
  auto pos = [&](const int16_t n[2]) {
    const pseg_rec* q = node_of(n, pp.level);
    return q ? static_cast<double>(along_x ? q->x : q->y) : 0.0;
  };
  while (k > 1 && p1 < pos(start)) --k;
  const double offset = std::trunc(p1 - pos(start));
  const double width = std::trunc(width_mm), sill = std::trunc(sill_mm),
               height = std::trunc(height_mm);
  if (!fits16(offset) || !fits16(sill) || !fits16(width) || !fits16(height)) {
    ++r.too_large;
    return;
  }
  const int entry =
      opening_entry(r, pp, start, static_cast<int32_t>(offset), static_cast<int32_t>(sill),
                    static_cast<int32_t>(width), static_cast<int32_t>(height));
  const std::vector<std::pair<int, int>> edges = run_edges(start, pp.b);
  if (entry == 0 || edges.empty()) return;
  cad_placing placing(21, 2, 4, EDGE_OPENING, 1);
  placing.entry(entry);
  const std::pair<int, int> first = edges.front();  // the edge from the lower node
  const int16_t c[3] = {static_cast<int16_t>(first.first), static_cast<int16_t>(first.second),
                        static_cast<int16_t>(pp.level)};
  cell_attr_set(1, c, 0);
}

// Stage 2: walls (bearing on the outlines, partitions elsewhere) and their openings, then
// the fittings.
void stage_walls(ftd_run& r) {
  r.wlist = wfc_read_all<wlist_rec>(WF_WLIST);
  r.klist = wfc_read_all<klist2x4_rec>(WF_KLIST2X4);
  outlines(r);
  const std::string size_name = sunpo_name(r.p.size[FTD_STUD]);
  for (const ftd_kabe& w : ftd_records<ftd_kabe>(r.t.plan[ftd_plan::kabe])) {
    placed_pair pp;
    if (!place_pair(r, w.KAI, w.POSX, w.POSY, w.DIMX, w.DIMY, pp)) continue;
    for (const auto& [x, y] : run_edges(pp.a, pp.b)) {
      int16_t size = r.p.size[FTD_STUD], kind = 1;
      float ratio = r.p.wall_factor;
      std::string name = size_name;
      if (w.KIND == 21) kind = 3;
      if (w.KIND == 22) size = 5, name = "206";
      if (w.KIND == 23) size = 6, name = "208";
      if (!on_outline(r, pp.s, x, y)) kind = 3, ratio = 0;
      const int entry = wall_entry(r, size, kind, ratio, name);
      if (entry == 0) continue;
      cad_placing placing(20, 2, 4, EDGE_WALL, 0);
      placing.entry(entry);
      const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                            static_cast<int16_t>(pp.level)};
      cell_attr_set(1, c, 0);
    }
    if (w.WPFIG != 0)
      opening_put(r, pp, pp.a[0] != pp.b[0] ? std::fabs(w.DIMX) : std::fabs(w.DIMY), w.BLWH_YUKA,
                  w.ABVH_YUKA - w.BLWH_YUKA);
  }
  const double top = r.p.opening_top > 0 ? r.p.opening_top : 10;
  for (const ftd_tategu& f : ftd_records<ftd_tategu>(r.t.plan[ftd_plan::tategu])) {
    if (f.kind >= 4) {
      ++r.big_kind;
      continue;
    }
    placed_pair pp;
    if (!place_pair(r, f.KAI, f.POSX, f.POSY, f.DIMX, f.DIMY, pp)) continue;
    double sill = std::trunc(f.KIJUNH_MADO);
    if (f.TATEGU_KIJUNHNO <= 1) {
      const pseg_rec* at = node_of(pp.a, pp.level);
      const pseg_rec* below = node_of(pp.a, pp.level - 1);
      const double hs = at && below ? at->z - below->z : 0;
      sill = std::trunc((hs - std::trunc(f.HGT)) - top);
    }
    opening_put(r, pp, pp.a[0] != pp.b[0] ? std::fabs(f.DIMX) : std::fabs(f.DIMY), sill, f.HGT);
  }
  if (r.no_storey) cad_say(r.log, cad_fmt("物件にない階の壁・建具 %d 件を除きました", r.no_storey));
  if (r.off_grid) cad_say(r.log, cad_fmt("通りから離れた壁・建具 %d 件を除きました", r.off_grid));
  if (r.no_line)
    cad_say(r.log, cad_fmt("両端が同じ通りにない壁・建具 %d 件を除きました", r.no_line));
  if (r.too_large) cad_say(r.log, cad_fmt("寸法が大きすぎる開口 %d 件を除きました", r.too_large));
  if (r.big_kind) cad_say(r.log, cad_fmt("種類が 4 以上の建具 %d 件を除きました", r.big_kind));
  if (r.off_axis) cad_say(r.log, cad_fmt("通りに沿わない耐力壁線 %d 本を除きました", r.off_axis));
}

}  // namespace

int ftd_convert(const ftd_tree& tree, const ftd_import_set& p, const import_log_fn& log) {
  ftd_run r(tree, p, log);
  const int g = stage_grid(r);
  if (g != 0) return g;
  stage_walls(r);
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  return 0;
}

int ftd_import_run(const char* path, const ftd_import_set& p, const import_log_fn& log) {
  ftd_tree tree;
  if (!path || ftd_parse(path, tree) != 0) {
    cad_say(log, cad_fmt("ファイルを読めないため取り込めません: ") + (path ? path : ""));
  } else {
    for (const std::string& n : tree.notes) cad_say(log, n);
    ftd_convert(tree, p, log);
  }
  ftd_tree_free(tree);
  return 0;
}

int ftd_import(const char* path, const ftd_import_set* copy) {
  if (!copy) return 0;
  std::vector<std::string> lines;
  ftd_import_run(path, *copy, [&lines](const std::string& l) {
    comp_log((l + "\n").c_str());
    lines.push_back(l);
  });
  std::string text = sj("データ取込み終了");
  for (size_t i = 0; i < lines.size() && i < 20; ++i) text += "\n" + lines[i];
  mbox_warn(text.c_str());
  return 0;
}
