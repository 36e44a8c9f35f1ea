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
  // The loop leaves out the first and last names of the table, so "PH1F" and "B1F" give -1 and
  // their records are dropped. "5F" is entry 1 and gives 5 - 1 = 4; "1F" is entry 5 and gives 0.
  for (int i = 1; i <= 5; ++i)
    if (std::strcmp(kai, kStoreyNames[i]) == 0) return 5 - i;
  return -1;
}

// A NaN or an infinity fails as well as a value out of range. Callers cut the value to whole mm
// first, so what passes can be cast to int16_t without overflow.
bool fits16(double v) { return std::isfinite(v) && v > -32768.0 && v < 32768.0; }

// One conversion: the tree, the dialog's choices, the origin and the lists it appends to.
struct ftd_run {
  // The run keeps references only, so the tree, the choices and the log function must outlive it.
  ftd_run(const ftd_tree& tree, const ftd_import_set& param, const import_log_fn& l)
      : t(tree), p(param), log(l) {}
  const ftd_tree& t;
  const ftd_import_set& p;
  const import_log_fn& log;
  // The file position of the first X line and the first Y line, set by stage_grid. File
  // coordinates are taken relative to it before they are snapped or measured, so no later stage
  // may run first.
  double x0 = 0, y0 = 0;
  // These two lists mirror the wall and opening list files. An entry number is the list index plus
  // 1, so a record must be written to the file and pushed here together.
  std::vector<wlist_rec> wlist;
  std::vector<klist2x4_rec> klist;
  // Per storey index, the edge cells (x, y) that lie on a bearing-wall outline.
  std::vector<std::pair<int, int>> outline[5];
  // Counts of the records, outline segments or openings left out, by reason. They do not stop the
  // conversion; ftd_convert logs those that are not zero at the end.
  int no_storey = 0, off_grid = 0, no_line = 0, too_large = 0, big_kind = 0, off_axis = 0;
};

// The rows of the storey table from the file's storey entries (row 1 the top storey).
void storey_heights(const ftd_run& r, int ph, int fl, int total, std::vector<wkai_rec>& kai) {
  const ftd_fxinfo& f = r.t.info;
  for (int row = 1; row <= total && row < static_cast<int>(kai.size()); ++row) {
    int found = -1;
    auto entry_of = [&](const char* name) {
      // Only the first `total` entries of the file's table are searched, so a storey named further
      // down counts as absent.
      for (int s = 0; s < total && s < FTD_STOREYS; ++s)
        if (std::strcmp(f.storey[s].INIT_KAI, name) == 0) return s;
      return -1;
    };
    if (ph == 1 && row == 1) {
      found = entry_of("PH1F");
    } else {
      // The start position skips the storeys the building does not have. With fl 2 and ph 0, row 1
      // starts at 3 + 1 = 4, "2F", and row 2 at "1F"; with ph 1, row 2 starts at 3 + 2 - 1 = 4,
      // again "2F". When the file lacks that name the search goes on downwards, so the row takes
      // the height of the next lower storey found.
      for (int pos = std::max(0, (5 - fl) + row - ph); pos < kMaxRows && found < 0; ++pos)
        found = entry_of(kStoreyNames[pos]);
    }
    // A row without an entry keeps the height read from the project, as does one whose height is
    // refused below.
    if (found < 0) continue;
    const double h = std::trunc(f.storey[found].INIT_HGTKAI);
    // Written as a negated range so that a NaN is refused too. A height below 1 mm has already
    // been cut to 0 and fails here.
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
  // The pointers refer to records inside the tree and are good only while it is unchanged.
  std::vector<const ftd_torisin*> out;
  for (const ftd_torisin& g : ftd_records<ftd_torisin>(t.plan[ftd_plan::torisin])) {
    if ((y ? g.DIMY : g.DIMX) != 0) continue;
    const double pos = y ? g.POSY : g.POSX;
    // Positions are compared exactly, and the first record at a position is the one kept, with its
    // name. Lines that differ by a fraction of a mm both stay.
    if (std::none_of(out.begin(), out.end(),
                     [&](const ftd_torisin* o) { return (y ? o->POSY : o->POSX) == pos; }))
      out.push_back(&g);
  }
  std::stable_sort(out.begin(), out.end(), [y](const ftd_torisin* a, const ftd_torisin* b) {
    return (y ? a->POSY : a->POSX) < (y ? b->POSY : b->POSX);
  });
  return out;
}

// Fills one row per grid line, with its name and the distance from the line before it. Returns
// false when a distance is too large for the field or is not a number; the caller then drops the
// whole edit.
bool line_rows(const std::vector<const ftd_torisin*>& lines, bool y, std::vector<wspn_rec>& out) {
  out.assign(lines.size(), wspn_rec{});
  for (size_t i = 0; i < lines.size(); ++i) {
    wspn_rec& row = out[i];
    const char* fugo = lines[i]->TORISIN_FUGO;
    // The name is cut to at most 5 bytes without splitting a two-byte character, and the rest of
    // the field stays blank.
    const size_t n = plat_cp932_cut(fugo, strnlen(fugo, FTD_TEXT_BYTES), 5);
    std::memset(row.name, ' ', 5);
    std::memcpy(row.name, fugo, n);
    // The first line has no line before it, so its span stays 0.
    if (i == 0) continue;
    // Each gap is cut to whole mm by itself: lines at 0, 910.5 and 1821 give the spans 0, 910 and
    // 910.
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
  // Values out of range are pulled in before the comparison, so a file with INIT_FL 7 is treated
  // as one with 5 storeys.
  const int ph = std::clamp(f.INIT_PH, 0, 1), fl = std::clamp(f.INIT_FL, 0, 5),
            bs = std::clamp(f.INIT_BS, 0, 1);
  // The import never changes the number of storeys; it fills heights into the rows the project
  // already has. All refusals come before the commit, so a refused file leaves the project as it
  // was.
  if (ph != e.t.kibo.penthouses || fl != e.t.kibo.storeys || bs != e.t.kibo.basements) {
    cad_say(r.log, cad_fmt("階数が物件と違うため取り込めません（ファイル 地上 %d 地下 %d 塔屋 %d、"
                           "物件 地上 %d 地下 %d 塔屋 %d）",
                           fl, bs, ph, e.t.kibo.storeys, e.t.kibo.basements, e.t.kibo.penthouses));
    return 1;
  }
  const std::vector<const ftd_torisin*> xs = grid_lines(r.t, false), ys = grid_lines(r.t, true);
  // Two lines each way are the least that enclose a panel.
  if (xs.size() < 2 || ys.size() < 2) {
    cad_say(r.log, cad_fmt("通りが読み込めませんんでした"));
    return 1;
  }
  if (!line_rows(xs, false, e.t.spx) || !line_rows(ys, true, e.t.spy)) {
    cad_say(r.log, cad_fmt("通りの位置が大きすぎるため取り込めません"));
    return 1;
  }
  // The lists are ascending, so the front entries are the lowest lines and the new grid starts at
  // 0, 0.
  r.x0 = xs.front()->POSX;
  r.y0 = ys.front()->POSY;
  std::memset(e.t.kibo.name, 0, sizeof e.t.kibo.name);
  // The field was cleared first, so a shorter name leaves no remains of the old one. A name that
  // fills the field has no terminating zero.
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
  // The second point is not tried when the first fails, so b holds a result only on true.
  return grid_snap(g_model, s, ax - r.x0, ay - r.y0, 0, a) &&
         grid_snap(g_model, s, bx - r.x0, by - r.y0, 1, b);
}

// The edge cells (x, y) of the run between two nodes (numbers from 1) of one grid line.
std::vector<std::pair<int, int>> run_edges(const int16_t a[2], const int16_t b[2]) {
  std::vector<std::pair<int, int>> out;
  // Nodes lie on odd cell coordinates and the edges between them on even ones. Nodes (1,1) and
  // (3,1) give x1 = 0 and x2 = 2, hence the cells (2,1) and (4,1). The cells come out ascending
  // whichever node is first; one node twice, or two nodes on no common line, gives an empty list.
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
    // The point count comes from the file and is limited to the size of the X and Y arrays before
    // it is used as an index.
    const int n = std::clamp(o.PNUM, 0, FTD_POINTS);
    if (s < 0 || n < 2) continue;
    for (int i = 0; i < n; ++i) {
      // The last point joins back to the first, which closes the outline.
      const int k = (i + 1) % n;
      int16_t a[2], b[2];
      if (!snap_pair(r, s, o.X[i], o.Y[i], o.X[k], o.Y[k], a, b)) continue;
      const std::vector<std::pair<int, int>> edges = run_edges(a, b);
      // A segment shorter than the grid can have both ends on one node; it has no edges but is not
      // counted as off axis.
      if (edges.empty() && (a[0] != b[0] || a[1] != b[1])) ++r.off_axis;
      auto& on = r.outline[s];
      // Edges shared by two outlines are stored twice. That does no harm, as the list is only
      // searched.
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
  // The members hold the storey index, the model level of its walls, the end points in file
  // coordinates and their nodes, numbered from 1.
  int s = -1, level = 0;
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  int16_t a[2] = {0, 0}, b[2] = {0, 0};
};
// Tests the storey, then the snap, then the line, and stops at the first that fails, so a record
// adds to one counter only. On true, run_edges of the two nodes is not empty, which the callers
// rely on.
bool place_pair(ftd_run& r, const char* kai, double posx, double posy, double dimx, double dimy,
                placed_pair& pp) {
  pp.s = storey_index(kai);
  // A storey the table knows may still be above those of the project; both cases are dropped here,
  // before the index reaches the model.
  if (pp.s < 0 || pp.s >= g_model.rcnt.above) {
    ++r.no_storey;
    return false;
  }
  pp.level = cad_base_level(g_model, pp.s) + 1;
  pp.p1x = posx, pp.p1y = posy, pp.p2x = posx + dimx, pp.p2y = posy + dimy;
  // DIMX and DIMY may be negative, so the ends are swapped to put the lower one first. A wall at x
  // 3640 with DIMX -910 and DIMY 0 runs from 2730 to 3640. Points that share neither coordinate
  // keep the order of the file.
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

// Returns the number of a wall list entry, from 1, or 0 when the write fails. An entry with the
// same stud size and kind is used as it stands, so its own multiplier, studs and finishes apply
// and not those passed in.
int wall_entry(ftd_run& r, int16_t size, int16_t kind, float ratio, const std::string& size_name) {
  for (size_t i = 0; i < r.wlist.size(); ++i)
    if (r.wlist[i].stud_size == size && r.wlist[i].kind == kind) return static_cast<int>(i) + 1;
  wlist_rec w{};
  // A ratio of 2.5 with the size name "204" gives "2.5-204 ". The record starts zeroed and at most
  // size - 1 bytes are copied, so the name stays terminated.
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

// Reads the name of a size entry, numbered from 1, without its trailing blanks. A number below 1,
// a file whose record size differs from the struct, or a failed read gives an empty name.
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
  // The name field takes exactly 8 bytes: "1FX2-Y3" gets one blank, while "1FX10-Y12" is cut to
  // "1FX10-Y1".
  l.resize(8, ' ');
  return l;
}

// Openings with the same offset and measures share one entry, which keeps the label of the place
// where it was first used. Returns the entry number from 1, or 0 when the write fails. The casts
// below depend on the caller having tested the range.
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
  // The lintel and stud values go into every opening slot of the entry, though only the first has
  // measures and count is 1.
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

// Converts node numbers from 1 to the odd cell coordinates where the nodes lie; node 2 is at cell
// 3.
const pseg_rec* node_of(const int16_t n[2], int level) {
  return model_node(g_model, 2 * (n[0] - 1) + 1, 2 * (n[1] - 1) + 1, level);
}

// An opening from the record's first point: its start node is P1's node moved back along
// the run while P1 lies before it (not beyond the first grid line); offset from that node,
// sill and height given. Placed on the first edge of the run from the start node.
void opening_put(ftd_run& r, placed_pair& pp, double width_mm, double sill_mm, double height_mm) {
  const bool along_x = pp.a[0] != pp.b[0];
  int16_t start[2] = {pp.a[0], pp.a[1]};
  // A reference into start, so the loop that lowers k also moves the node that pos(start) looks
  // up.
  int16_t& k = along_x ? start[0] : start[1];
  const double p1 = along_x ? pp.p1x - r.x0 : pp.p1y - r.y0;
  auto pos = [&](const int16_t n[2]) {
    const pseg_rec* q = node_of(n, pp.level);
    return q ? static_cast<double>(along_x ? q->x : q->y) : 0.0;
  };
  while (k > 1 && p1 < pos(start)) --k;
  // With nodes at 0 and 910 and P1 at 700 snapped to the second, the start moves back to the first
  // and the offset is 700. With P1 at 1000 the start stays and the offset is 90. Before the first
  // grid line k stops at 1 and the offset is negative.
  const double offset = std::trunc(p1 - pos(start));
  const double width = std::trunc(width_mm), sill = std::trunc(sill_mm),
               height = std::trunc(height_mm);
  // The test comes before the entry is made, so an opening that does not fit adds nothing to the
  // list file.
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
  // The lists must hold the whole files before the first entry is added, because the next record
  // number is taken from their size.
  r.wlist = wfc_read_all<wlist_rec>(WF_WLIST);
  r.klist = wfc_read_all<klist2x4_rec>(WF_KLIST2X4);
  // Has to run before the walls, since each wall edge is made bearing or partition by looking it
  // up in these outlines.
  outlines(r);
  const std::string size_name = sunpo_name(r.p.size[FTD_STUD]);
  for (const ftd_kabe& w : ftd_records<ftd_kabe>(r.t.plan[ftd_plan::kabe])) {
    placed_pair pp;
    if (!place_pair(r, w.KAI, w.POSX, w.POSY, w.DIMX, w.DIMY, pp)) continue;
    // The kind is settled edge by edge, so one wall record can be bearing on part of its run and a
    // partition on the rest.
    for (const auto& [x, y] : run_edges(pp.a, pp.b)) {
      int16_t size = r.p.size[FTD_STUD], kind = 1;
      float ratio = r.p.wall_factor;
      std::string name = size_name;
      if (w.KIND == 21) kind = 3;
      if (w.KIND == 22) size = 5, name = "206";
      if (w.KIND == 23) size = 6, name = "208";
      // This comes last and overrides the kind chosen from the record, while the stud size set
      // above is kept.
      if (!on_outline(r, pp.s, x, y)) kind = 3, ratio = 0;
      const int entry = wall_entry(r, size, kind, ratio, name);
      if (entry == 0) continue;
      cad_placing placing(20, 2, 4, EDGE_WALL, 0);
      placing.entry(entry);
      const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                            static_cast<int16_t>(pp.level)};
      cell_attr_set(1, c, 0);
    }
    // The opening spans the length of the record. Its height is the upper level less the lower:
    // 2000 and 900 over the floor give a sill of 900 and a height of 1100.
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
    // Here the sill is worked out from the top: the storey height, less the fitting height, less
    // the distance `top`. With 2700, 2000 and 300 the sill is 400. Otherwise the sill given in the
    // record is used.
    if (f.TATEGU_KIJUNHNO <= 1) {
      const pseg_rec* at = node_of(pp.a, pp.level);
      const pseg_rec* below = node_of(pp.a, pp.level - 1);
      // The storey height is the z distance between the start node and the node one level below
      // it; it counts as 0 when either is absent.
      const double hs = at && below ? at->z - below->z : 0;
      sill = std::trunc((hs - std::trunc(f.HGT)) - top);
    }
    opening_put(r, pp, pp.a[0] != pp.b[0] ? std::fabs(f.DIMX) : std::fabs(f.DIMY), sill, f.HGT);
  }
}

// ---- Stage 3: supports, floors, roof slabs, balconies ----------------------------------------

template <class T>
int list_append(int file, std::vector<T>& list, const T& rec) {
  // The list must mirror the file completely, for its size is the next record number. The write
  // goes first, so a failure leaves the list as it was and returns 0, which callers read as no
  // entry.
  const int32_t n = static_cast<int32_t>(list.size());
  if (wfc_writ(file, n, 1, &rec) < 0) return 0;
  list.push_back(rec);
  return n + 1;
}

// The field is zeroed and its last byte is never written, so the name is terminated; a longer name
// is cut by bytes.
template <size_t N>
void name_set(char (&field)[N], const std::string& name) {
  std::memset(field, 0, N);
  std::memcpy(field, name.data(), std::min(name.size(), N - 1));
}

glist_rec beam_entry(const char* name, int16_t kind, int16_t width, int16_t depth) {
  glist_rec g{};
  name_set(g.name, name);
  g.kind = kind;
  g.width = width;
  g.depth = depth;
  g.sunpo = 4;
  const int16_t one = 1;
  std::memcpy(g.res_42, &one, sizeof one);
  g.plies = 1;
  return g;
}

// The beam, slab and load lists as they stand in their files, and the entry numbers of the beams
// and the roof slab made by this run; 0 means not made.
struct supports {
  std::vector<glist_rec> glist;
  std::vector<slist_rec> slist;
  std::vector<mslbdl_rec> mslbdl;
  int dummy = 0, kiso = 0, roof = 0;
};

// A cell the model does not have reads as 0, so callers may test flags without asking first
// whether it exists.
uint32_t flags_at(int x, int y, int z) {
  const idseg_rec* id = model_cell(g_model, x, y, z);
  return id ? id->flags : 0;
}
wseg_rec* edge_at(int x, int y, int z) { return model_edge(g_model, x, y, z); }

void beam_put(int entry, int x, int y, int z) {
  // An entry that could not be written has number 0, and no beam is placed for it.
  if (entry < 1) return;
  cad_placing placing(23, 2, 2, EDGE_BEAM, 2);
  placing.entry(entry);
  const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  cell_attr_set(1, c, 0);
}

// The wall list entry on an edge, or null when there is no wall or its number is outside the list.
// The pointer goes into r.wlist and is lost when an entry is appended.
const wlist_rec* wall_of(const ftd_run& r, int x, int y, int z) {
  if (!(flags_at(x, y, z) & EDGE_WALL)) return nullptr;
  const wseg_rec* w = edge_at(x, y, z);
  const int32_t e = w ? w->slot[WS_WALL] : 0;
  return e >= 1 && e <= static_cast<int32_t>(r.wlist.size()) ? &r.wlist[static_cast<size_t>(e - 1)]
                                                             : nullptr;
}

// Recognises a placeholder by the first six letters of its name and not by s.dummy, so those of an
// earlier import count too.
bool dummy_beam(const supports& s, const wseg_rec* w, uint32_t flags) {
  if (!(flags & EDGE_BEAM) || !w) return false;
  const int32_t e = w->slot[WS_BEAM];
  return e >= 1 && e <= static_cast<int32_t>(s.glist.size()) &&
         std::strncmp(s.glist[static_cast<size_t>(e - 1)].name, "dummyG", 6) == 0;
}

// Step 1: a bearing wall stands on a support wall, a placeholder beam, or on level 0 a
// foundation beam.
void stage_supports(ftd_run& r, supports& s) {
  s.dummy = list_append(WF_GLIST, s.glist, beam_entry("dummyG  ", 4, 0, 0));
  s.kiso = list_append(WF_GLIST, s.glist, beam_entry("kisoG   ", 2, 150, 500));
  const grid_lattice g = g_model.grid();
  auto visit = [&](int x, int y) {
    // Goes from the top down, so a level already changed serves as the upper level of the next
    // step. A partition turned into a support wall has kind 2, and the level below it then gets
    // nothing on its account.
    for (int l = g.nz - 2; l >= 0; --l) {
      const wlist_rec* above = wall_of(r, x, y, l + 1);
      if (above && above->kind == 1) {
        if (const wlist_rec* lower = wall_of(r, x, y, l)) {
          if (lower->kind != 1) {
            int entry = 0;
            for (size_t i = 0; i < r.wlist.size() && !entry; ++i)
              if (r.wlist[i].kind == 2 && r.wlist[i].stud_size == lower->stud_size)
                entry = static_cast<int>(i) + 1;
            if (!entry) {
              // The entry is copied before the append, which may move the list and leave `lower`
              // dangling. Only name and kind change, so the support wall keeps the studs and
              // finishes of the partition.
              wlist_rec siji = *lower;
              name_set(siji.name, "siji    ");
              siji.kind = 2;
              entry = list_append(WF_WLIST, r.wlist, siji);
            }
            if (wseg_rec* w = edge_at(x, y, l); w && entry) w->slot[WS_WALL] = entry;
          }
        } else {
          beam_put(s.dummy, x, y, l);
        }
      }
      // On level 0 a foundation beam goes under any wall of level 1 that is not a partition, and
      // under a placeholder beam there. The test is apart from the one above because a support
      // wall or a placeholder needs it too.
      if (l == 0) {
        const wlist_rec* first = wall_of(r, x, y, 1);
        if ((first && first->kind != 3) || dummy_beam(s, edge_at(x, y, 1), flags_at(x, y, 1)))
          beam_put(s.kiso, x, y, 0);
      }
    }
  };
  // Edges along x have an even x and an odd y; the second pair of loops takes the edges along y,
  // where it is the other way round.
  for (int y = 1; y < g.ny2 - 1; y += 2)
    for (int x = 2; x < g.nx2 - 2; x += 2) visit(x, y);
  for (int x = 1; x < g.nx2 - 1; x += 2)
    for (int y = 2; y < g.ny2 - 2; y += 2) visit(x, y);
}

// The bounding box of a point list less the origin, each coordinate cut to whole mm; false
// (counted) when it has no points or a corner does not fit the 16-bit fields.
bool box_of(ftd_run& r, int32_t pnum, const double* xs, const double* ys, double box[4]) {
  const int n = std::clamp(pnum, 0, FTD_POINTS);
  // A list without points returns before the counter; only a corner that does not fit is counted
  // as too large.
  if (n < 1) return false;
  box[0] = box[2] = std::trunc(xs[0] - r.x0);
  box[1] = box[3] = std::trunc(ys[0] - r.y0);
  for (int i = 1; i < n; ++i) {
    // The origin is taken off before the cut, so box values are whole mm from the first grid lines
    // and can go to grid_snap as they are.
    const double x = std::trunc(xs[i] - r.x0), y = std::trunc(ys[i] - r.y0);
    box[0] = std::min(box[0], x), box[2] = std::max(box[2], x);
    box[1] = std::min(box[1], y), box[3] = std::max(box[3], y);
  }
  if (fits16(box[0]) && fits16(box[1]) && fits16(box[2]) && fits16(box[3])) return true;
  ++r.too_large;
  return false;
}

// Step 2: the floors of the rooms that ask for one.
void stage_floors(ftd_run& r, supports& s) {
  for (const ftd_heya& h : ftd_records<ftd_heya>(r.t.plan[ftd_plan::heya])) {
    // Only rooms with this bit set get a floor; the others are passed over without being counted.
    if (!(h.HEYA_OP & 0x20)) continue;
    const int st = storey_index(h.KAI);
    if (st < 0 || st >= g_model.rcnt.above) {
      ++r.no_storey;
      continue;
    }
    double box[4];
    if (!box_of(r, h.PNUM, h.X, h.Y, box)) continue;
    int16_t a[2];
    if (!grid_snap(g_model, st, box[0], box[1], 0, a)) {
      ++r.off_grid;
      continue;
    }
    const double pitch = std::trunc(h.HEYA_NEDA_PITCH);
    if (!fits16(pitch)) {
      ++r.too_large;
      continue;
    }
    const int16_t flag = h.HEYA_YUKAKIND == 2 ? 0 : 1;
    const uint8_t joists = static_cast<uint8_t>(r.p.count[FTD_JOIST]);
    int entry = 0;
    // An entry is shared when pitch, direction, joist count, joist size and joist grade all agree;
    // its name and loads are not compared.
    for (size_t i = 0; i < s.slist.size() && !entry; ++i) {
      const slist_rec& e = s.slist[i];
      if (e.joist_pitch == pitch && e.span_dir == flag && e.res_79 == joists &&
          e.joist_size == r.p.size[FTD_JOIST] && e.joist_grade == r.p.grade[FTD_JOIST])
        entry = static_cast<int>(i) + 1;
    }
    if (!entry) {
      slist_rec e{};
      // The name is the number the entry will have, so after three entries the new one is called
      // "4".
      name_set(e.name, cad_fmt("%d       ", static_cast<int>(s.slist.size()) + 1));
      e.mload = 1;
      e.span_dir = flag;
      std::fill(std::begin(e.conc), std::begin(e.conc) + 10, uint8_t{1});
      e.res_79 = joists;
      std::fill(std::begin(e.items), std::end(e.items), int16_t{1});
      e.joist_pitch = static_cast<int16_t>(pitch);
      e.joist_size = r.p.size[FTD_JOIST];
      e.joist_grade = r.p.grade[FTD_JOIST];
      entry = list_append(WF_SLIST, s.slist, e);
      if (!entry) continue;
    }
    cad_placing placing(22, 4, 8, PANEL_FLOOR, 0);
    placing.entry(entry);
    // Node n lies at cell 2n - 1, so 2n is the panel just past it: node (1,1) gives panel (2,2).
    // The floor goes on the base level of the storey, one below its walls.
    const int16_t c[3] = {static_cast<int16_t>(2 * a[0]), static_cast<int16_t>(2 * a[1]),
                          static_cast<int16_t>(cad_base_level(g_model, st))};
    yuka_set(1, c, 0, 0, nullptr);
  }
}

// Step 3: placeholder beams round every floor region where no wall or beam carries it.
void stage_region_beams(supports& s) {
  int dummy = 0;
  // Takes the first placeholder in the list, which may be older than this run. With none the
  // number stays 0 and beam_put places nothing.
  for (size_t i = 0; i < s.glist.size() && !dummy; ++i)
    if (std::strncmp(s.glist[i].name, "dummyG", 6) == 0) dummy = static_cast<int>(i) + 1;
  const grid_lattice g = g_model.grid();
  auto carry = [&](int x, int y, int z) {
    const uint32_t f = flags_at(x, y, z);
    if (!(f & CELL_HIDDEN) && !(f & (EDGE_WALL | EDGE_BEAM)) && edge_at(x, y, z))
      beam_put(dummy, x, y, z);
  };
  for (int z = 0; z < g.nz; ++z)
    for (int y = 2; y < g.ny2 - 2; y += 2)
      for (int x = 2; x < g.nx2 - 2; x += 2) {
        if (!(flags_at(x, y, z) & (PANEL_FLOOR | PANEL_SMALL_BEAMS))) continue;
        const sseg_rec* p = model_panel(g_model, x, y, z);
        // Skips a region whose far corner lies before this panel, or so close to the border that
        // the edge at far + 1 would leave the lattice.
        if (!p || p->far_x < x || p->far_y < y || p->far_x >= g.nx2 - 1 || p->far_y >= g.ny2 - 1)
          continue;
        // The sides lie one cell outside the panels. A region from (2,2) to (4,2) has the edges
        // (2,1), (4,1), (2,3) and (4,3) along x, and (1,2) and (5,2) along y.
        for (int i = x; i <= p->far_x; i += 2) carry(i, y - 1, z), carry(i, p->far_y + 1, z);
        for (int j = y; j <= p->far_y; j += 2) carry(x - 1, j, z), carry(p->far_x + 1, j, z);
      }
}

// Step 4: the roof slab on every panel of the top level, with the dialog's roof loads.
void stage_roof(ftd_run& r, supports& s) {
  const grid_lattice g = g_model.grid();
  const int z = g.nz - 1;
  for (int y = 2; y < g.ny2 - 2; y += 2)
    for (int x = 2; x < g.nx2 - 2; x += 2) {
      // The slab entry is made at the first panel and used for the rest. Existing entries are not
      // searched, so each import adds its own.
      if (!s.roof) {
        slist_rec e{};
        name_set(e.name, "yane    ");
        e.mload = 1;
        e.span_dir = 1;
        e.loads[0] = r.p.roof_snow;
        std::fill(std::begin(e.conc), std::begin(e.conc) + 10, uint8_t{1});
        e.res_79 = 1;
        std::fill(std::begin(e.items), std::end(e.items), int16_t{1});
        e.joist_pitch = 455;
        e.joist_size = 4;
        e.joist_grade = 1;
        e.slope_flag[10] = 1;
        // With no dead load, item_count stays 0. If the load entry cannot be written, the slab is
        // still made, only without that item.
        if (r.p.roof_dead != 0) {
          mslbdl_rec d{};
          name_set(d.name, "yane    ");
          d.per_area = 1;
          d.value = r.p.roof_dead;
          const int n = list_append(WF_MSLBDL, s.mslbdl, d);
          if (n) {
            e.item_count = 1;
            e.items[0] = static_cast<int16_t>(n);
          }
        }
        s.roof = list_append(WF_SLIST, s.slist, e);
        if (!s.roof) return;
      }
      cad_placing placing(22, 4, 8, PANEL_FLOOR, 0);
      placing.entry(s.roof);
      const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                            static_cast<int16_t>(z)};
      yuka_set(1, c, 0, 1, nullptr);
    }
}

// A cantilever floor on an edge that is not hidden and carries a wall or a beam.
void cant_floor_put(int x, int y, int z, double depth, int side) {
  const uint32_t f = flags_at(x, y, z);
  wseg_rec* w = edge_at(x, y, z);
  idseg_rec* id = model_cell(g_model, x, y, z);
  const double d = std::trunc(depth);
  const int32_t len = edge_length(g_model, x, y, z);
  // Every test comes before the first change, so a refused edge is left untouched. The length
  // limit keeps the int16_t cast below from overflowing.
  if (!w || !id || (f & CELL_HIDDEN) || !(f & (EDGE_WALL | EDGE_BEAM)) || !(d > 0) || !fits16(d) ||
      len <= 0 || len > 32767)
    return;
  const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  // The draw routine is optional. It is called with 0 while the edge still has its old state and
  // with 1 once the new one is set, so the changes must stay between the two calls.
  if (menu_st().routines.cant_floor_draw) menu_st().routines.cant_floor_draw(0, c);
  id->flags |= EDGE_CANT_FLOOR;
  w->cant[0].side = static_cast<int16_t>(side);
  w->cant[0].slist = 2;
  w->cant[0].start = 0;
  w->cant[0].length = static_cast<int16_t>(len);
  w->cant[0].depth = static_cast<int16_t>(d);
  w->cant[0].value = 0;
  if (menu_st().routines.cant_floor_draw) menu_st().routines.cant_floor_draw(1, c);
}

// Step 5: a balcony is a cantilever floor on the sides it shares with a bearing-wall outline.
void stage_balconies(ftd_run& r) {
  for (const ftd_blcny& b : ftd_records<ftd_blcny>(r.t.plan[ftd_plan::blcny])) {
    const int st = storey_index(b.KAI);
    if (st < 0 || st >= g_model.rcnt.above) {
      ++r.no_storey;
      continue;
    }
    double box[4];
    if (!box_of(r, b.PNUM, b.X, b.Y, box)) continue;
    int16_t lo[2], hi[2];
    if (!grid_snap(g_model, st, box[0], box[1], 0, lo) ||
        !grid_snap(g_model, st, box[2], box[3], 1, hi)) {
      ++r.off_grid;
      continue;
    }
    // The same level that place_pair gives the walls of the storey, so the edges tested are those
    // that carry them.
    const int z = cad_base_level(g_model, st) + 1;
    if (z >= g_model.grid().nz) continue;
    const int a = lo[0] - 1, bb = lo[1] - 1, c = hi[0] - 1, d = hi[1] - 1;
    struct side {
      std::vector<std::pair<int, int>> edges;
      double depth;
      int value;
    };
    auto along_x = [](int from, int to, int row) {
      std::vector<std::pair<int, int>> e;
      for (int i = from; i < to; ++i) e.emplace_back(2 * i + 2, 2 * row + 1);
      return e;
    };
    auto along_y = [](int from, int to, int col) {
      std::vector<std::pair<int, int>> e;
      for (int j = from; j < to; ++j) e.emplace_back(2 * col + 1, 2 * j + 2);
      return e;
    };
    const double xe = box[2] - box[0], ye = box[3] - box[1];
    // Each side pairs its edges with the extent of the box across it. For a balcony of 3640 by 910
    // the sides along x get a depth of 910 and those along y 3640. The last value goes into the
    // side field.
    const side sides[4] = {{along_x(a, c, bb), ye, 0},
                           {along_x(a, c, d), ye, 1},
                           {along_y(bb, d, a), xe, 1},
                           {along_y(bb, d, c), xe, 0}};
    // One edge on the outline is enough for the whole side; cant_floor_put then skips the edges
    // that carry no wall or beam.
    auto qualifies = [&](const side& sd) {
      return std::any_of(sd.edges.begin(), sd.edges.end(),
                         [&](const auto& e) { return on_outline(r, st, e.first, e.second); });
    };
    for (int k = 0; k < 4; ++k) {
      // The side along the lowest y takes precedence: when it touches an outline the other three
      // are not used. When it does not, each of the others that touches one gets a floor.
      if (!qualifies(sides[k]) || (k > 0 && qualifies(sides[0]))) continue;
      for (const auto& [x, y] : sides[k].edges)
        cant_floor_put(x, y, z, sides[k].depth, sides[k].value);
    }
  }
}

}  // namespace

// The stages depend on their order. The grid gives the origin and the nodes, walls come before the
// beams that support them, and floors before the beams round their regions. The roof follows the
// region beams, so its panels are not edged with placeholders. Returns 0, or the non-zero result
// of stage_grid; records left out do not make it fail.
int ftd_convert(const ftd_tree& tree, const ftd_import_set& p, const import_log_fn& log) {
  ftd_run r(tree, p, log);
  const int g = stage_grid(r);
  if (g != 0) return g;
  stage_walls(r);
  supports s;
  s.glist = wfc_read_all<glist_rec>(WF_GLIST);
  s.slist = wfc_read_all<slist_rec>(WF_SLIST);
  s.mslbdl = wfc_read_all<mslbdl_rec>(WF_MSLBDL);
  stage_supports(r, s);
  stage_floors(r, s);
  stage_region_beams(s);
  stage_roof(r, s);
  stage_balconies(r);
  if (r.no_storey) cad_say(r.log, cad_fmt("物件にない階の壁・建具 %d 件を除きました", r.no_storey));
  if (r.off_grid) cad_say(r.log, cad_fmt("通りから離れた壁・建具 %d 件を除きました", r.off_grid));
  if (r.no_line)
    cad_say(r.log, cad_fmt("両端が同じ通りにない壁・建具 %d 件を除きました", r.no_line));
  if (r.too_large) cad_say(r.log, cad_fmt("寸法が大きすぎる開口 %d 件を除きました", r.too_large));
  if (r.big_kind) cad_say(r.log, cad_fmt("種類が 4 以上の建具 %d 件を除きました", r.big_kind));
  if (r.off_axis) cad_say(r.log, cad_fmt("通りに沿わない耐力壁線 %d 本を除きました", r.off_axis));
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  return 0;
}

// Returns 0 when the data was taken and -1 otherwise; a refusal in stage_grid, which gives 1, also
// becomes -1 here.
int ftd_import_run(const char* path, const ftd_import_set& p, const import_log_fn& log) {
  ftd_tree tree;
  int rc = -1;
  if (!path || ftd_parse(path, tree) != 0) {
    cad_say(log, cad_fmt("ファイルを読めないため取り込めません: ") + (path ? path : ""));
  } else if (!tree.refused.empty()) {
    // The whole file is read before anything of it is taken: a file refused changes nothing.
    cad_say(log, std::string(path) + ": " + tree.refused);
  } else {
    for (const std::string& n : tree.notes) cad_say(log, n);
    rc = ftd_convert(tree, p, log) == 0 ? 0 : -1;
  }
  // Reached on every path, after the conversion that still points into the tree has ended.
  ftd_tree_free(tree);
  return rc;
}

// Without a set of choices nothing is done, and the result is 0, the same as for a finished
// import.
int ftd_import(const char* path, const ftd_import_set* copy) {
  if (!copy) return 0;
  std::vector<std::string> lines;
  const int rc = ftd_import_run(path, *copy, [&lines](const std::string& l) {
    comp_log((l + "\n").c_str());
    lines.push_back(l);
  });
  std::string text = sj(rc == 0 ? "データ取込み終了" : "データを取り込みませんでした");
  // The message box shows at most 20 lines, while the log gets them all. With 23 lines it shows 20
  // and a last line that gives the other 3.
  constexpr size_t kShown = 20;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i) text += "\n" + lines[i];
  if (lines.size() > kShown) text += "\n" + cad_fmt("ほか %d 行はログにあります", static_cast<int>(lines.size() - kShown));
  mbox_warn(text.c_str());
  return rc;
}
