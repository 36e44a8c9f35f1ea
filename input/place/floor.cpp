// Floor regions: finding a region's origin and far corner from the bounding walls and beams,
// the member marks, the floor commands' cell routines and the upkeep after grid changes.
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/numerics/poly.h"
#include "common/numerics/projection.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/place/place.h"
#include "input/place/place_internal.h"
#include "platform/plat_text.h"

using namespace place_detail;

namespace {

constexpr uint32_t kBoundBits = EDGE_WALL | EDGE_BEAM | CELL_HIDDEN;
constexpr uint32_t kRegionBits = PANEL_FLOOR | PANEL_SMALL_BEAMS | PANEL_LOWER_FLOOR;

// Kinds of the WLIST and GLIST entries, read once per operation.
std::vector<int16_t> g_wkind, g_gkind;

template <class T>
void kinds_read(int file, std::vector<int16_t>& out) {
  out.clear();
  for (const T& r : wfc_read_all<T>(file)) out.push_back(r.kind);
}
int16_t kind_of(const std::vector<int16_t>& k, int32_t entry) {
  return entry >= 1 && entry <= static_cast<int32_t>(k.size()) ? k[static_cast<size_t>(entry - 1)] : 0;
}

void after(int draw, const int16_t o[3], int quiet) {
  if (!quiet && menu_st().pick.after_fn) menu_st().pick.after_fn(draw, o);
}

// The stored far corner of a region origin, when it lies inside the inner lattice at or
// beyond the origin; otherwise the region is taken as none.
bool stored_far(const int16_t o[3], const sseg_rec& s, int16_t far[2]) {
  if (s.far_x < o[0] || s.far_y < o[1] || !inner_panel(s.far_x, s.far_y)) return false;
  far[0] = s.far_x;
  far[1] = s.far_y;
  return true;
}
void unmark_stored(const int16_t o[3]) {
  const sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  int16_t far[2];
  if (s && stored_far(o, *s, far)) region_mark(0, o, far);
}
// Bytes 64..215 of a record cleared; the lower-floor entries kept when asked.
void clear_layout(sseg_rec& s, bool keep_lower) {
  int16_t lower[6];
  std::memcpy(lower, s.lower_slist, sizeof lower);
  std::memset(reinterpret_cast<char*>(&s) + 64, 0, 216 - 64);
  if (keep_lower) std::memcpy(s.lower_slist, lower, sizeof lower);
}
bool same(const int16_t a[3], const int16_t b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void mark_generic(int mode, const int16_t o[3], const int16_t far[2], uint32_t flag, bool sheath) {
  for (int y = o[1]; y <= far[1]; y += 2)
    for (int x = o[0]; x <= far[0]; x += 2) {
      if (!inner_panel(x, y) || (x == o[0] && y == o[1])) continue;
      idseg_rec* id = cell_at(x, y, o[2]);
      sseg_rec* s = panel_rec(x, y, o[2]);
      if (!id || !s) continue;
      int16_t& rx = sheath ? s->sheath_x : s->far_x;
      int16_t& ry = sheath ? s->sheath_y : s->far_y;
      if (mode) id->flags |= flag, rx = o[0], ry = o[1];
      else id->flags &= ~flag, rx = 0, ry = 0;
    }
}

// Common body of the floor (flag 0x01, entries 78..) and lower-floor (0x10, entries 200..)
// cell routines.
int floor_cell(int mode, const int16_t* cell, int quiet, int region_mode, const pick_points* pts,
               bool lower) {
  if (!cell || menu_st().pick.attr_kind != 4 || !cell_at(cell[0], cell[1], cell[2]) ||
      !inner_panel(cell[0], cell[1]))
    return 0;
  const uint32_t flag = lower ? PANEL_LOWER_FLOOR : PANEL_FLOOR;
  const uint32_t divided = lower ? PANEL_LOWER_DIVIDED : PANEL_SMALL_BEAMS;
  int16_t o[3];
  region_origin_find(cell, o);
  idseg_rec* id = cell_at(o[0], o[1], o[2]);
  sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  if (!id || !s) return 0;
  after(0, o, quiet);
  if (region_mode == 0 && !(id->flags & divided)) {
    unmark_stored(o);
    id->flags &= ~flag;
  }
  int16_t* entries = lower ? s->lower_slist : s->slist;
  if (id->flags & divided) {
    bay_list_set(mode, o, region_mode, pts, lower ? 1 : 0);
  } else if (!mode) {
    if (region_mode != 0) {
      unmark_stored(o);
      std::memset(entries, 0, 6 * sizeof(int16_t));
      id->flags &= ~flag;
    }
  } else {
    int16_t far[2];
    if (!region_extent(o, far)) return 0;
    id->flags |= flag;
    if (!lower) {
      clear_layout(*s, true);
      s->beams = 0;
    }
    entries[0] = g_app.entry;
    s->far_x = far[0];
    s->far_y = far[1];
    region_mark(1, o, far);
  }
  after(1, o, quiet);
  return 0;
}

// The floor-shape tests of a region: an edge of its boundary without wall or beam (1), or a
// dividing wall or girder inside it (2, by `bounds`, edge_bounds of the level). True when one
// reports.
template <class Bounds>
bool region_faulty(const int16_t o[3], const int16_t far[2], const Bounds& bounds) {
  bool bad = false;
  auto report = [&](int code, int x, int y) {
    floor_findings().push_back({static_cast<int16_t>(code), static_cast<int16_t>(x),
                                static_cast<int16_t>(y), o[2]});
    bad = true;
  };
  for (int x = o[0]; x <= far[0]; x += 2) {
    if (!(flags_at(x, o[1] - 1, o[2]) & kBoundBits)) report(1, x, o[1] - 1);
    if (!(flags_at(x, far[1] + 1, o[2]) & kBoundBits)) report(1, x, far[1] + 1);
  }
  for (int y = o[1]; y <= far[1]; y += 2) {
    if (!(flags_at(o[0] - 1, y, o[2]) & kBoundBits)) report(1, o[0] - 1, y);
    if (!(flags_at(far[0] + 1, y, o[2]) & kBoundBits)) report(1, far[0] + 1, y);
  }
  if (far[0] != o[0] || far[1] != o[1])
    for (int y = o[1] - 1; y <= far[1] + 1; ++y)
      for (int x = o[0] - 1; x <= far[0] + 1; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
        const bool boundary = x == o[0] - 1 || x == far[0] + 1 || y == o[1] - 1 || y == far[1] + 1;
        if (!boundary && bounds(x, y)) report(2, x, y);
      }
  return bad;
}

void kinds_refresh() {
  kinds_read<wlist_rec>(WF_WLIST, g_wkind);
  kinds_read<glist_rec>(WF_GLIST, g_gkind);
}

// region_origin_find and region_extent by `bounds` (edge_bounds on the level of the cell).
template <class Bounds>
void origin_of(const int16_t c[3], int16_t o[3], const Bounds& bounds) {
  o[0] = c[0], o[1] = c[1], o[2] = c[2];
  for (int ex = c[0] - 1; ex >= 1; ex -= 2)
    if (bounds(ex, c[1])) {
      o[0] = static_cast<int16_t>(ex + 1);
      break;
    }
  for (int ey = c[1] - 1; ey >= 1; ey -= 2)
    if (bounds(c[0], ey)) {
      o[1] = static_cast<int16_t>(ey + 1);
      break;
    }
}
template <class Bounds>
int extent_of(const int16_t o[3], int16_t far[2], const Bounds& bounds) {
  far[0] = o[0], far[1] = o[1];
  if (!(flags_at(o[0] - 1, o[1], o[2]) & kBoundBits) || !(flags_at(o[0], o[1] - 1, o[2]) & kBoundBits))
    return 0;
  const rcnt_rec& r = g_model.rcnt;
  for (int ex = o[0] + 1; ex < r.nx2 - 1; ex += 2)
    if (bounds(ex, o[1])) {
      far[0] = static_cast<int16_t>(ex - 1);
      break;
    }
  for (int ey = o[1] + 1; ey < r.ny2 - 1; ey += 2)
    if (bounds(o[0], ey)) {
      far[1] = static_cast<int16_t>(ey - 1);
      break;
    }
  return 1;
}

// edge_bounds of every cell of one level, taken once for the upkeep of every region on it:
// the upkeep changes panels only, and the records of walls and beams are then read once each,
// in their order, instead of at every region that meets them.
class level_bounds {
 public:
  explicit level_bounds(int z) : nx2_(g_model.rcnt.nx2), ny2_(g_model.rcnt.ny2), z_(z) {
    b_.resize(static_cast<size_t>(nx2_ > 0 && ny2_ > 0 ? nx2_ * ny2_ : 0));
    for (int y = 0; y < ny2_; ++y)
      for (int x = 0; x < nx2_; ++x) b_[static_cast<size_t>(y * nx2_ + x)] = static_cast<uint8_t>(edge_bounds(x, y, z));
  }
  bool operator()(int x, int y) const {
    return x >= 0 && y >= 0 && x < nx2_ && y < ny2_ ? b_[static_cast<size_t>(y * nx2_ + x)] != 0
                                                     : edge_bounds(x, y, z_) != 0;
  }

 private:
  int nx2_, ny2_, z_;
  std::vector<uint8_t> b_;
};

}  // namespace

std::vector<floor_finding>& floor_findings() {
  static std::vector<floor_finding> v;
  return v;
}

int edge_bounds(int x, int y, int z) {
  const uint32_t f = flags_at(x, y, z);
  if (!(f & kBoundBits)) return 0;
  const wseg_rec* w = edge_rec(x, y, z);
  const int32_t wall = w ? w->slot[WS_WALL] : 0, beam = w ? w->slot[WS_BEAM] : 0;
  const bool a = !(f & (EDGE_WALL | CELL_HIDDEN)) || kind_of(g_wkind, wall) != 3 || (f & EDGE_BEAM);
  const bool b = !(f & (EDGE_BEAM | CELL_HIDDEN)) || kind_of(g_gkind, beam) != 6;
  return a && b ? 1 : 0;
}

int region_origin_find(const int16_t c[3], int16_t o[3]) {
  origin_of(c, o, [z = c[2]](int x, int y) { return edge_bounds(x, y, z) != 0; });
  return 0;
}

int region_extent(const int16_t o[3], int16_t far[2]) {
  return extent_of(o, far, [z = o[2]](int x, int y) { return edge_bounds(x, y, z) != 0; });
}

int region_mark(int mode, const int16_t o[3], const int16_t far[2]) {
  mark_generic(mode, o, far, PANEL_FLOOR_MEMBER, false);
  return 0;
}
int sheath_mark(int mode, const int16_t o[3], const int16_t far[2]) {
  mark_generic(mode, o, far, PANEL_SHEATHING_MEMBER, true);
  return 0;
}

int yuka_set(int mode, const int16_t* cell, int quiet, int region_mode, const pick_points* pts) {
  kinds_refresh();
  return floor_cell(mode, cell, quiet, region_mode, pts, false);
}

int lower_floor_set(int mode, const int16_t* cell, int quiet, int region_mode,
                    const pick_points* pts) {
  kinds_refresh();
  return floor_cell(mode, cell, quiet, region_mode, pts, true);
}

int floor_force_set(int mode, const int16_t* cell, int quiet, int region_mode,
                    const pick_points* pts) {
  if (!cell) return 0;
  const idseg_rec* id = cell_at(cell[0], cell[1], cell[2]);
  const sseg_rec* s = panel_rec(cell[0], cell[1], cell[2]);
  if (!id || !s || !inner_panel(cell[0], cell[1])) return 0;
  int16_t o[3] = {cell[0], cell[1], cell[2]};
  if ((id->flags & PANEL_FLOOR_MEMBER) && inner_panel(s->far_x, s->far_y))
    o[0] = s->far_x, o[1] = s->far_y;
  idseg_rec* oid = cell_at(o[0], o[1], o[2]);
  sseg_rec* os = panel_rec(o[0], o[1], o[2]);
  if (!oid || !os) return 0;
  if (!(oid->flags & PANEL_SMALL_BEAMS)) {
    g_app.entry = static_cast<int16_t>(place_form_field(1) + 1);
    return yuka_set(mode, cell, quiet, region_mode, pts);
  }
  const int32_t i = place_form_field(0);
  if (i < 0 || i > 5) return 0;
  after(0, o, quiet);
  os->slist[i] = mode ? static_cast<int16_t>(place_form_field(1) + 1) : 0;
  after(1, o, quiet);
  return 0;
}

int yuka_layout_all() {
  if (!g_model.idseg || !g_model.sseg) return 0;
  kinds_refresh();
  const rcnt_rec& r = g_model.rcnt;
  // Level by level (a region and all it changes lie on its level): first every stored region
  // is unmarked and a panel that is no longer its region's origin gives up its floor; then the
  // regions are derived and marked afresh, so that a stale region never unmarks the members
  // of a region found before it.
  std::vector<lattice_pos> carriers;
  for (int z = 0; z < r.nz; ++z) {
    const level_bounds bounds(z);
    carriers.clear();
    for (int y = 2; y <= r.ny2 - 3; y += 2)
      for (int x = 2; x <= r.nx2 - 3; x += 2) {
        idseg_rec* id = cell_at(x, y, z);
        sseg_rec* s = panel_rec(x, y, z);
        if (!id || !s || !(id->flags & kRegionBits)) continue;
        const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        unmark_stored(c);
        int16_t o[3];
        origin_of(c, o, bounds);
        if (!same(o, c)) {
          std::memset(s->slist, 0, sizeof s->slist);
          id->flags &= ~static_cast<uint32_t>(PANEL_FLOOR);
        }
        carriers.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
      }
    for (const lattice_pos& p : carriers) {
      const int16_t c[3] = {p.x, p.y, static_cast<int16_t>(z)};
      idseg_rec* id = cell_at(c[0], c[1], c[2]);
      sseg_rec* s = panel_rec(c[0], c[1], c[2]);
      int16_t o[3];
      origin_of(c, o, bounds);
      if (!(id->flags & kRegionBits) || !same(o, c)) continue;
      int16_t far[2];
      extent_of(c, far, bounds);
      region_mark(1, c, far);
      s->far_x = far[0];
      s->far_y = far[1];
      if (id->flags & PANEL_SMALL_BEAMS) yuka_place(c, far);
    }
    for (const lattice_pos& p : carriers) {
      const int16_t c[3] = {p.x, p.y, static_cast<int16_t>(z)};
      idseg_rec* id = cell_at(c[0], c[1], c[2]);
      sseg_rec* s = panel_rec(c[0], c[1], c[2]);
      if (!(id->flags & kRegionBits)) continue;
      int16_t far[2];
      if (!stored_far(c, *s, far)) far[0] = c[0], far[1] = c[1];
      if (region_faulty(c, far, bounds)) {
        s->slot[0] = 0;
        id->flags &= ~static_cast<uint32_t>(PANEL_FLOOR | PANEL_LOWER_FLOOR);
      }
    }
  }
  return 0;
}

namespace {
bool corner_bad(const int16_t o[3], int x, int y) {
  const rcnt_rec& r = g_model.rcnt;
  return x < o[0] || y < o[1] || x > r.nx2 - 3 || y > r.ny2 - 3;
}
}  // namespace

int region_prune() {
  if (!g_model.idseg || !g_model.sseg) return 0;
  const rcnt_rec& r = g_model.rcnt;
  for (int z = 0; z < r.nz; ++z)
    for (int y = 2; y <= r.ny2 - 3; y += 2)
      for (int x = 2; x <= r.nx2 - 3; x += 2) {
        idseg_rec* id = cell_at(x, y, z);
        sseg_rec* s = panel_rec(x, y, z);
        if (!id || !s) continue;
        const int16_t o[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        if ((id->flags & PANEL_TOP_PLATE) &&
            (corner_bad(o, s->top2_x, s->top2_y) || corner_bad(o, s->top1_x, s->top1_y))) {
          s->slot[0] = 0;
          id->flags &= ~static_cast<uint32_t>(PANEL_TOP_PLATE);
        }
        if ((id->flags & PANEL_SHEATHING) && corner_bad(o, s->sheath_x, s->sheath_y)) {
          s->slot[0] = 0;
          id->flags &= ~static_cast<uint32_t>(PANEL_SHEATHING);
          const int16_t far[2] = {s->sheath_x, s->sheath_y};
          sheath_mark(0, o, far);
        }
      }
  return 0;
}

int sheath_relay() {
  if (!g_model.idseg || !g_model.sseg) return 0;
  const rcnt_rec& r = g_model.rcnt;
  for (int z = 0; z < r.nz; ++z)
    for (int y = 2; y <= r.ny2 - 3; y += 2)
      for (int x = 2; x <= r.nx2 - 3; x += 2)
        if (idseg_rec* id = cell_at(x, y, z)) id->flags &= ~static_cast<uint32_t>(PANEL_SHEATHING_MEMBER);
  for (int z = 0; z < r.nz; ++z)
    for (int y = 2; y <= r.ny2 - 3; y += 2)
      for (int x = 2; x <= r.nx2 - 3; x += 2) {
        idseg_rec* id = cell_at(x, y, z);
        sseg_rec* s = panel_rec(x, y, z);
        if (!id || !s || !(id->flags & PANEL_SHEATHING)) continue;
        const int16_t o[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        const int16_t far[2] = {s->sheath_x, s->sheath_y};
        if (far[0] < x || far[1] < y) {
          s->slot[0] = 0;
          id->flags &= ~static_cast<uint32_t>(PANEL_SHEATHING);
          sheath_mark(0, o, far);
        } else {
          sheath_mark(1, o, far);
        }
      }
  return 0;
}

int region_label_draw(const int16_t o[3], int32_t centre[3]) {
  const idseg_rec* id = cell_at(o[0], o[1], o[2]);
  const sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  int16_t far[2];
  int32_t a[3], b[3];
  if (!id || !s || !stored_far(o, *s, far) || !node_xyz(o[0] - 1, o[1] - 1, o[2], a) ||
      !node_xyz(far[0] + 1, far[1] + 1, o[2], b))
    return 0;
  for (int k = 0; k < 3; ++k) centre[k] = a[k] + (b[k] - a[k]) / 2;
  int32_t c2[3], c3[3];
  int16_t p0[2], p1[2], p2[2], p3[2], pc[2];
  if (!node_xyz(far[0] + 1, o[1] - 1, o[2], c2) || !node_xyz(o[0] - 1, far[1] + 1, o[2], c3)) return 0;
  if (prj_point(a, p0) || prj_point(b, p1) || prj_point(c2, p2) || prj_point(c3, p3) ||
      prj_point(centre, pc))
    return 0;
  gr_color(1);
  gr_line(p0[0], p0[1], p1[0], p1[1]);
  gr_line(p2[0], p2[1], p3[0], p3[1]);
  gr_color(19);
  gr_bkcolor(0);
  char text[160];
  int y = pc[1];
  auto put = [&](int dy, const char* t, int x_len) {
    gr_text_bk(pc[0] - 4 * x_len, y - dy, t);
  };
  auto mark_of = [](int16_t entry) {
    slist_rec r{};
    const char* m = "";
    if (wfc_get_entry(WF_SLIST, entry, r) == WFC_GET_OK)
      m = r.span_dir == 1 ? "→" : r.span_dir == 2 ? "↑" : r.span_dir == 0 ? "◇" : "";
    return std::string(sj(m));
  };
  if (menu_st().pick.slot == 15) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(s->slot[15]));
    put(8, text, static_cast<int>(std::strlen(text)));
  }
  if (!(id->flags & PANEL_SMALL_BEAMS)) {
    if (id->flags & PANEL_FLOOR) {
      std::snprintf(text, sizeof text, " %d%s ", s->slist[0], mark_of(s->slist[0]).c_str());
      put(8, text, static_cast<int>(std::strlen(text)));
      y -= 8;
    }
  } else {
    std::string beams = " B", bays = "S";
    const int n = s->beams < 0 ? 0 : s->beams > 5 ? 5 : s->beams;
    for (int i = 0; i < n; ++i) beams += std::to_string(s->beam_glist[i]) + ",";
    for (int i = 0; i <= n; ++i) bays += std::to_string(s->slist[i]) + ",";
    const int len = static_cast<int>(bays.size());
    put(0, beams.c_str(), len);
    put(16, bays.c_str(), len);
    y -= 16;
  }
  if (id->flags & PANEL_MAT) {
    std::snprintf(text, sizeof text, "%s[%.2f] ", sj("ﾍﾞﾀ"), static_cast<double>(s->mat));
    y -= 16;
    put(0, text, static_cast<int>(std::strlen(text)));
  }
  if (id->flags & PANEL_LOWER_FLOOR) {
    std::snprintf(text, sizeof text, "%s %d%s ", sj("下S"), s->lower_slist[0],
                  mark_of(s->lower_slist[0]).c_str());
    y -= 16;
    put(0, text, static_cast<int>(std::strlen(text)));
  }
  return 0;
}
