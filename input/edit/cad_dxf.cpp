// The DXF import: the driver of dialog 134 and the conversion of the lines read into grid
// lines and walls.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/limits.h"
#include "common/window/dlg_import.h"
#include "input/app/app.h"
#include "input/edit/cad.h"
#include "input/edit/cad_internal.h"
#include "input/edit/edit.h"
#include "input/place/place.h"
#include "platform/plat_text.h"

namespace {

// Grid marks: lines of at most this length; positions closer than kSame are one.
constexpr double kMarkMax = 500.0;
constexpr double kSame = 0.001;
constexpr int kMaxMarks = 256;
// Wall lines: the lengths that open a cluster, the pairing tolerance and reach.
constexpr double kWallMin = 250.0, kWallMax = 100000.0;
constexpr double kPairTol = 250.0;
constexpr int kMaxClusters = 1024;
// Distance within which a point snaps to a node or an edge.
constexpr double kSnap = 130.0;

void measure(dxf_line_rec& l) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  l.length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  l.mx = (l.x1 + l.x2) / 2;
  l.my = (l.y1 + l.y2) / 2;
  l.cluster = 0;
}

// v into the ascending list unless a listed value lies within kSame of it; false when the
// list is full.
bool position_add(std::vector<double>& list, double v) {
  // The listed values within kSame of v lie next to its place in the ascending list: the
  // nearest one below and above it are the only ones to compare.
  const auto at = std::upper_bound(list.begin(), list.end(), v);
  if ((at != list.end() && std::fabs(*at - v) < kSame) ||
      (at != list.begin() && std::fabs(*(at - 1) - v) < kSame))
    return true;
  if (static_cast<int>(list.size()) >= kMaxMarks) return false;
  list.insert(at, v);
  return true;
}

void name_row(wspn_rec& r, const char* fmt_text, int n) {
  std::memset(&r, 0, sizeof r);
  char b[16];
  plat_snprintf(b, sizeof b, fmt_text, n);
  std::memcpy(r.name, b, std::min(sizeof r.name - 1, std::strlen(b)));
}

// The span table of positions (mm from the origin): row 0 span 0, row i the whole-mm step.
bool span_rows(const std::vector<double>& pos, const char* fmt_text, std::vector<wspn_rec>& out) {
  out.assign(pos.size(), wspn_rec{});
  for (size_t i = 0; i < pos.size(); ++i) {
    if (!(std::fabs(pos[i]) < 1e9)) return false;
    name_row(out[i], fmt_text, static_cast<int>(i) + 1);
    out[i].span = i == 0 ? 0
                         : static_cast<int32_t>(std::trunc(pos[i])) -
                               static_cast<int32_t>(std::trunc(pos[i - 1]));
  }
  return true;
}

// The new grid of the positions (mm from the origin), committed with its tables. 0
// committed, 1 refused (logged), -1 failure.
int grid_build(const std::vector<double>& xs, const std::vector<double>& ys,
               const import_log_fn& log) {
  grid_edit e;
  if (cad_tables_read(e, log) != 0) return -1;
  if (!span_rows(xs, "X%-4d", e.t.spx) || !span_rows(ys, "Y%-4d", e.t.spy)) {
    cad_say(log, cad_fmt("通りの位置が大きすぎるため取り込めません"));
    return 1;
  }
  return cad_grid_commit(e, log);
}

struct cluster {
  int lines = 0;
  int floor = 0;
  double mx = 0, my = 0;
  double p[4] = {0, 0, 0, 0};  // the longest line
  double longest = 0;
  int16_t n1[2] = {0, 0}, n2[2] = {0, 0};
};

// The wall lines of one floor by the cells of a square lattice over their mid-points, one
// lattice for each class of lengths, so that a line finds the lines within pairing reach of
// it without meeting every line of the floor. The reach of a pair is half the longer line's
// length and the tolerance, and at most kWallMax; a class of lines of at most `longest` mm
// has cells of that reach. Lines of a non-finite or far-off mid-point or length are met by
// every line, and a line of its own such values meets every later line, as a plain scan does.
class pair_index {
 public:
  pair_index(const std::vector<dxf_line_rec>& lines, const std::vector<size_t>& mine, int floor) {
    double top = 1024;
    for (klass& k : classes_) {
      k.longest = &k == &classes_[kClasses - 1] ? HUGE_VAL : top;
      k.side = std::min(k.longest / 2.0 + kPairTol + 2.0, kWallMax + 2.0);
      top *= 2;
    }
    for (size_t i = 0; i < mine.size(); ++i) {
      const dxf_line_rec& l = lines[mine[i]];
      if (l.floor != floor) continue;
      floor_.push_back(i);
      if (!ordinary(l)) {
        odd_.push_back(i);
        continue;
      }
      klass& k = classes_[class_of(l.length)];
      k.cells.push_back({cell(l.my, k.side), cell(l.mx, k.side), i});
    }
    for (klass& k : classes_) std::sort(k.cells.begin(), k.cells.end());
  }

  // The positions after `from` (in `mine`) of the floor's lines that may pair with line a,
  // in no particular order.
  void candidates(const dxf_line_rec& a, size_t from, std::vector<size_t>& out) const {
    out.clear();
    if (!ordinary(a)) {
      for (size_t i : floor_)
        if (i > from) out.push_back(i);
      return;
    }
    for (size_t i : odd_)
      if (i > from) out.push_back(i);
    for (const klass& k : classes_) {
      if (k.cells.empty()) continue;
      // The pair's reach with a line of this class, 1 mm more for rounding.
      const double r =
          std::min(std::max(static_cast<double>(a.length), k.longest) / 2.0 + kPairTol + 1.0, kWallMax) + 1.0;
      const int64_t x0 = cell(a.mx - r, k.side), x1 = cell(a.mx + r, k.side);
      for (int64_t y = cell(a.my - r, k.side), y1 = cell(a.my + r, k.side); y <= y1; ++y)
        for (auto p = std::lower_bound(k.cells.begin(), k.cells.end(), entry{y, x0, 0});
             p != k.cells.end() && p->y == y && p->x <= x1; ++p)
          if (p->at > from) out.push_back(p->at);
    }
  }

 private:
  // Classes of lengths up to 1 m, 2 m, ... 256 m and the longer ones.
  static constexpr size_t kClasses = 10;
  static constexpr double kFar = 1e12;  // mm; beyond it a mid-point is met by every line
  struct entry {
    int64_t y, x;
    size_t at;
    bool operator<(const entry& o) const { return y != o.y ? y < o.y : x != o.x ? x < o.x : at < o.at; }
  };
  struct klass {
    double longest = 0, side = 1;  // mm
    std::vector<entry> cells;
  };
  static bool ordinary(const dxf_line_rec& l) {
    return std::isfinite(l.length) && std::fabs(l.mx) < kFar && std::fabs(l.my) < kFar;
  }
  static size_t class_of(float length) {
    size_t c = 0;
    for (double top = 1024; c + 1 < kClasses && length > top; top *= 2) ++c;
    return c;
  }
  static int64_t cell(double v, double side) { return static_cast<int64_t>(std::floor(v / side)); }

  std::vector<size_t> floor_, odd_;
  klass classes_[kClasses];
};

// Kinds 1 and 2: the wall lines of layer `layer` clustered floor by floor, snapped to the
// grid and placed when `place`.
void walls(std::vector<dxf_line_rec>& lines, int layer, bool place, double x0, double y0,
           const import_log_fn& log) {
  std::vector<size_t> mine;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].layer == layer) {
      measure(lines[i]);
      mine.push_back(i);
    }
  std::vector<cluster> cl;
  bool full = false;
  for (int f = 0; f <= 5; ++f) {
    const pair_index near(lines, mine, f);
    std::vector<size_t> cand;
    for (size_t a = 0; a < mine.size(); ++a) {
      dxf_line_rec& la = lines[mine[a]];
      if (la.floor != f || la.length < kWallMin || la.length > kWallMax) continue;
      if (la.cluster == 0) {
        if (static_cast<int>(cl.size()) >= kMaxClusters) {
          full = true;
          continue;
        }
        cl.emplace_back();
        la.cluster = static_cast<int32_t>(cl.size());
      }
      const double sa[4] = {la.x1, la.y1, la.x2, la.y2};
      // Every later line of the floor that may lie within reach (the pairing of one line
      // with each of them is independent of the order they are met in).
      near.candidates(la, a, cand);
      for (size_t b : cand) {
        dxf_line_rec& lb = lines[mine[b]];
        // Paired lines have the shorter's mid-point within the tolerance of the longer line,
        // so within half its length and the tolerance of its mid-point (1 mm more for the
        // length kept as a float).
        const double reach = std::max(la.length, lb.length) / 2.0 + kPairTol + 1.0;
        const double dmx = lb.mx - la.mx, dmy = lb.my - la.my, d2 = dmx * dmx + dmy * dmy;
        if (d2 > reach * reach || d2 > kWallMax * kWallMax) continue;
        const double sb[4] = {lb.x1, lb.y1, lb.x2, lb.y2};
        if (dxf_line_pair(sa, sb, kPairTol) == 0) lb.cluster = la.cluster;
      }
    }
  }
  if (full) cad_say(log, cad_fmt("壁の数が %d を超えたため以降を除きました", kMaxClusters));
  int unclustered = 0;
  for (size_t i : mine) {
    const dxf_line_rec& l = lines[i];
    if (l.cluster == 0) {
      ++unclustered;
      continue;
    }
    cluster& c = cl[static_cast<size_t>(l.cluster - 1)];
    ++c.lines;
    c.floor = l.floor;
    c.mx += l.mx;
    c.my += l.my;
    if (l.length > 0.001 && l.length > c.longest) {
      c.longest = l.length;
      c.p[0] = l.x1, c.p[1] = l.y1, c.p[2] = l.x2, c.p[3] = l.y2;
    }
  }
  if (unclustered)
    cad_say(log,
        cad_fmt("長さが %g～%g mm の範囲外の壁線 %d 本を除きました", kWallMin, kWallMax, unclustered));
  for (cluster& c : cl)
    if (c.lines) c.mx /= c.lines, c.my /= c.lines;
  if (x0 > 900000 || y0 > 900000) {
    x0 = y0 = 1e300;
    for (const cluster& c : cl)
      if (c.lines) x0 = std::min(x0, c.mx), y0 = std::min(y0, c.my);
  }
  for (cluster& c : cl) {
    c.mx -= x0, c.my -= y0;
    c.p[0] -= x0, c.p[1] -= y0, c.p[2] -= x0, c.p[3] -= y0;
  }
  if (!place) return;
  cad_placing placing(20, 2, 4, EDGE_WALL, 0);
  placing.entry(1);
  int off_grid = 0, not_one_line = 0, no_level = 0, placed = 0;
  for (cluster& c : cl) {
    if (c.lines == 0 || c.longest <= 0) continue;
    const int level = cad_base_level(g_model, c.floor) + 1;
    if (level < 1 || level >= g_model.grid().nz || (c.floor < 5 && c.floor >= g_model.rcnt.above) ||
        (c.floor == 5 && g_model.rcnt.basement < 1)) {
      ++no_level;
      continue;
    }
    const bool d = std::fabs(c.p[0] - c.p[2]) >= kSnap ? c.p[2] < c.p[0] : c.p[3] < c.p[1];
    if (!grid_snap(g_model, c.floor, c.p[0], c.p[1], d, c.n1) ||
        !grid_snap(g_model, c.floor, c.p[2], c.p[3], !d, c.n2)) {
      ++off_grid;
      continue;
    }
    const int r = cad_run_place(level, c.n1, c.n2);
    if (r == 2) ++not_one_line;
    if (r == 0) ++placed;
  }
  if (off_grid) cad_say(log, cad_fmt("通りから %g mm を超えて離れた壁 %d 本を除きました", kSnap, off_grid));
  if (not_one_line) cad_say(log, cad_fmt("両端が同じ通りにない壁 %d 本を除きました", not_one_line));
  if (no_level) cad_say(log, cad_fmt("物件にない階の壁 %d 本を除きました", no_level));
  cad_say(log, cad_fmt("壁 %d 本を配置しました", placed));
}

}  // namespace

int cad_base_level(const model_state& m, int floor) {
  return floor == 5 ? 0 : floor + m.rcnt.basement;
}

int dxf_line_pair(const double a[4], const double b[4], double tol) {
  const double la = std::hypot(a[2] - a[0], a[3] - a[1]);
  const double lb = std::hypot(b[2] - b[0], b[3] - b[1]);
  if (la < 0.0001 || lb < 0.0001) return 1;
  const bool a_longer = la >= lb;
  const double* lo = a_longer ? a : b;
  const double* sh = a_longer ? b : a;
  const pt2d p1{lo[0], lo[1]}, p2{lo[2], lo[3]};
  double d = 0;
  pt_seg_dist(p1, p2, pt2d{sh[0], sh[1]}, d);
  if (d > tol) return a_longer ? 2 : 4;
  pt_seg_dist(p1, p2, pt2d{sh[2], sh[3]}, d);
  if (d > tol) return a_longer ? 3 : 5;
  return 0;
}

int grid_snap(const model_state& m, int floor, double x, double y, int dir, int16_t node[2]) {
  node[0] = node[1] = 0;
  const grid_lattice g = m.grid();
  const int z = cad_base_level(m, floor);
  if (z < 0 || z >= g.nz || !m.idseg) return 0;
  auto at = [&](int i, int j, pt2d& p) {
    const pseg_rec* r = model_node(m, 2 * i + 1, 2 * j + 1, z);
    if (!r) return false;
    p = pt2d{static_cast<double>(r->x), static_cast<double>(r->y)};
    return true;
  };
  auto found = [&](int i, int j) {
    node[0] = static_cast<int16_t>(i + 1);
    node[1] = static_cast<int16_t>(j + 1);
    return 1;
  };
  const pt2d q{x, y};
  pt2d a, b;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i < g.nx; ++i)
      if (at(i, j, a) && std::hypot(a.x - x, a.y - y) < kSnap) return found(i, j);
  double d = 0;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i + 1 < g.nx; ++i)
      if (at(i, j, a) && at(i + 1, j, b) && pt_seg_dist(a, b, q, d) == 0 && d < kSnap)
        return found(dir ? i + 1 : i, j);
  for (int i = 0; i < g.nx; ++i)
    for (int j = 0; j + 1 < g.ny; ++j)
      if (at(i, j, a) && at(i, j + 1, b) && pt_seg_dist(a, b, q, d) == 0 && d < kSnap)
        return found(i, dir ? j + 1 : j);
  return 0;
}

int dxf_convert(std::vector<dxf_line_rec>& lines, const dxf_import_set& set,
                const import_log_fn& log) {
  double x0 = 999999.0, y0 = 999999.0;
  if (set.kind[0] != 0) {
    const int layer = set.layer[0];
    std::vector<const dxf_line_rec*> vx, hy;
    int dropped = 0;
    for (dxf_line_rec& l : lines) {
      if (l.layer != layer) continue;
      measure(l);
      if (std::fabs(l.x2 - l.x1) < 2 && l.length <= kMarkMax)
        vx.push_back(&l);
      else if (l.y1 == l.y2 && l.length <= kMarkMax)
        hy.push_back(&l);
      else
        ++dropped;
    }
    if (dropped) cad_say(log, cad_fmt("通り記号でない線 %d 本を除きました", dropped));
    for (const dxf_line_rec* l : vx) x0 = std::min(x0, l->x1);
    for (const dxf_line_rec* l : hy) y0 = std::min(y0, l->y1);
    std::vector<double> xs, ys;
    bool full = false;
    for (const dxf_line_rec* l : vx) full |= !position_add(xs, l->x1 - x0);
    for (const dxf_line_rec* l : hy) full |= !position_add(ys, l->y1 - y0);
    if (full) cad_say(log, cad_fmt("通り記号が %d を超えたため以降を除きました", kMaxMarks));
    if (xs.size() < 2 || ys.size() < 2) {
      cad_say(log, cad_fmt("通りが読み込めませんんでした"));
      return 0;
    }
    const int r = grid_build(xs, ys, log);
    if (r != 0) return r < 0 ? -1 : 0;
  }
  for (int k = 1; k <= 2; ++k)
    if (set.kind[k] != 0) walls(lines, set.layer[k], (set.kind[k] & 1) != 0, x0, y0, log);
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  return 0;
}

int dxf_import(dxf_import_set* set) {
  if (!set) return 0;
  return dxf_import_run(*set, [](const std::string& line) { import_log_add(line.c_str()); });
}

int dxf_import_run(dxf_import_set& set, const import_log_fn& log) {
  dxf_import_set* const p = &set;
  cad_say(log, cad_fmt("ＤＸＦデータ取込み開始"));
  dxf_reader rd(log);
  // Every chosen file is read whole before anything is converted: one that cannot be opened
  // or is refused imports nothing of any.
  for (int i = 0; i <= 5; ++i) {
    if (p->storey[i] == 0) continue;
    cad_say(log, cad_fmt("===> %d階データ", i + 1));
    p->path[i][sizeof p->path[i] - 1] = 0;
    if (rd.read(p->path[i], i) != 0) {
      cad_say(log, std::string(p->path[i]) + (rd.refusal().empty() ? cad_fmt(": ファイルを開けません") : ": " + rd.refusal()));
      cad_say(log, cad_fmt("ＤＸＦデータを取り込みませんでした"));
      return -1;
    }
  }
  for (size_t i = 0; i < rd.layers().size(); ++i)
    cad_say(log, cad_fmt("レイヤ(%d)", static_cast<int>(i)) + rd.layers()[i].name);
  cad_say(log, cad_fmt("データ変換中・・・・"));
  dxf_convert(rd.lines(), set, log);
  cad_say(log, cad_fmt("ＤＸＦデータ取込み終了"));
  return 0;
}
