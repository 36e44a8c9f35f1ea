// What the painters share: the drawing settings DRAW, the size caches of the list entries,
// the solid box, the band of a member line, points beside a node and the label text size.
#include <cmath>
#include <cstring>

#include "common/numerics/geom.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "common/window/win_proc.h"
#include "input/views/views_internal.h"

using namespace views_detail;

namespace {

int16_t g_colors[DRAW_COLOR_ROLES] = {};
bool g_colors_set = false;

constexpr int kCacheSlots = 32;
struct opening_slot {
  int32_t key;
  klist2x4_rec rec;
  int16_t count;
};
struct wall_slot {
  int32_t key;
  int32_t half;
  int16_t count, kind;
};
struct beam_slot {
  int32_t key;
  int16_t half, depth, count, kind;
};
opening_slot g_open[kCacheSlots];
wall_slot g_wall[kCacheSlots];
beam_slot g_beam[kCacheSlots];

void colors_default() {
  for (int i = 0; i < DRAW_COLOR_ROLES; ++i) g_colors[i] = DRAW_DEFAULT_COLORS[i];
  g_colors_set = true;
}

// Sizes of a GLIST record; lumber_from is the lowest kind taken as dimension lumber, lumber_to
// the highest.
void beam_sizes(int32_t key, bool need_in_use, int lumber_from, int lumber_to, int16_t* half,
                int16_t* depth, int16_t* kind) {
  int32_t a = 0, d = 0;
  int16_t k = 0;
  glist_rec g;
  if (wfc_get_entry(WF_GLIST, key, g) == WFC_GET_OK && (!need_in_use || g.name[0] != 0)) {
    k = g.kind;
    if (k >= lumber_from && k <= lumber_to) {
      wk_sunpo_rec s;
      wfc_get_entry(WF_WK_SUNPO, g.sunpo, s);
      a = half_up(s.b * static_cast<double>(g.plies) / 2.0);
      d = s.d;
    } else {
      a = half_up(g.width / 2.0);
      d = g.depth;
    }
  }
  if (a <= 0) a = 1;
  if (d <= 0) d = 1;
  *half = static_cast<int16_t>(a > 32767 ? 32767 : a);
  *depth = static_cast<int16_t>(d > 32767 ? 32767 : d);
  *kind = k;
}

int beam_cached(int32_t key, bool need_in_use, int lumber_from, int lumber_to, int16_t* half,
                int16_t* depth, int16_t* kind) {
  for (beam_slot& s : g_beam)
    if (s.count > 0 && s.key == key) {
      ++s.count;
      *half = s.half;
      *depth = s.depth;
      *kind = s.kind;
      return 1;
    }
  beam_sizes(key, need_in_use, lumber_from, lumber_to, half, depth, kind);
  for (beam_slot& s : g_beam)
    if (s.count == 0) {
      s = {key, *half, *depth, 1, *kind};
      break;
    }
  return 0;
}

}  // namespace

// ---- Settings ----------------------------------------------------------------------------
int16_t* draw_colors_ptr() {
  if (!g_colors_set) colors_default();
  return g_colors;
}

int draw_role_color(int mode, int role) {
  if (mode == 0) return 0;
  if (!g_colors_set) colors_default();
  return role >= 0 && role < DRAW_COLOR_ROLES ? g_colors[role] : 1;
}

int draw_cache_clear() {
  std::memset(g_open, 0, sizeof g_open);
  std::memset(g_wall, 0, sizeof g_wall);
  std::memset(g_beam, 0, sizeof g_beam);
  return 0;
}

int draw_rec_load(int32_t* flags) {
  draw_cache_clear();
  draw_rec d{};
  if (wfc_get(WF_DRAW, 0, d) == WFC_GET_OK) {
    std::memcpy(g_colors, d.color, sizeof g_colors);
    g_colors_set = true;
    if (flags) *flags = d.flags;
  } else {
    colors_default();
    if (flags) *flags = -1;
  }
  g_view.background = g_colors[13];
  return 0;
}

int draw_rec_save(int32_t flags) {
  draw_rec d{};
  std::memcpy(d.color, draw_colors_ptr(), sizeof d.color);
  d.flags = flags;
  g_view.flags = flags;
  g_view.background = g_colors[13];
  return wfc_writ(WF_DRAW, 0, 1, &d) < 0 ? -1 : 0;
}

int label_font_set() {
  const double full = 500 * prj_view.scale;
  int w = full > 0 && full < 1000 ? static_cast<int>(full) / 2 : (full >= 1000 ? 7 : 1);
  if (w < 1) w = 1;
  if (w > 7) w = 7;
  gr_font_size(w, 2 * w);
  return 0;
}

// ---- Caches --------------------------------------------------------------------------------
int beam_size_get(lattice_pt edge, int16_t* half, int16_t* depth, int16_t* kind) {
  const wseg_rec* w = edge_rec(edge);
  const int32_t key = w ? w->slot[WS_BEAM] : 0;
  return beam_cached(key, true, 4, 5, half, depth, kind);
}

int beam_size_by_entry(int32_t record, int16_t* half, int16_t* depth, int16_t* kind) {
  return beam_cached(record + 1, false, 4, 0x7fff, half, depth, kind);
}

int32_t wall_half_width(lattice_pt edge, int16_t* kind) {
  const wseg_rec* w = edge_rec(edge);
  const int32_t key = w ? w->slot[WS_WALL] : 0;
  for (wall_slot& s : g_wall)
    if (s.count > 0 && s.key == key) {
      ++s.count;
      if (kind) *kind = s.kind;
      return s.half;
    }
  wlist_rec r;
  int32_t t = 0;
  int16_t k = 0;
  if (wfc_get_entry(WF_WLIST, key, r) == WFC_GET_OK) {
    k = r.kind;
    if (r.name[0] != 0 && std::isfinite(r.conc_thick) && r.conc_thick > 0 && r.conc_thick < 1e6f)
      t = half_up(r.conc_thick / 2.0);
    if (t == 0) {
      if (r.clt) {
        clt_rec c;
        wfc_get_entry(WF_CLT, r.stud_grade, c);
        t = half_up(c.thick / 2.0);
      } else if (r.kind == 2 && r.kind2_thick > 0) {
        t = half_up(r.kind2_thick / 2.0);
      } else {
        wk_sunpo_rec s;
        wfc_get_entry(WF_WK_SUNPO, r.stud_size, s);
        t = half_up(s.d / 2.0);
      }
    }
  }
  if (t <= 0) t = 1;
  for (wall_slot& s : g_wall)
    if (s.count == 0) {
      s = {key, t, 1, k};
      break;
    }
  if (kind) *kind = k;
  return t;
}

int opening_rec_get(lattice_pt edge, klist2x4_rec* out) {
  const wseg_rec* w = edge_rec(edge);
  const int32_t key = w ? w->slot[WS_OPENING] : 0;
  if (key != 0)
    for (opening_slot& s : g_open)
      if (s.key == key) {
        ++s.count;
        *out = s.rec;
        return 0;
      }
  wfc_get_entry(WF_KLIST2X4, key, *out);
  if (key == 0) return 0;
  opening_slot* put = nullptr;
  for (opening_slot& s : g_open)
    if (s.key == 0) {
      put = &s;
      break;
    }
  if (!put) {
    put = &g_open[0];
    for (opening_slot& s : g_open)
      if (s.count < put->count) put = &s;
  }
  put->key = key;
  put->rec = *out;
  put->count = 0;
  return 0;
}

// ---- Geometry ------------------------------------------------------------------------------
int solid_init(solid_rec& s) {
  static const int16_t faces[6][5] = {{0, 3, 2, 1, 0}, {4, 5, 6, 7, 4}, {0, 1, 5, 4, 0},
                                      {2, 3, 7, 6, 2}, {1, 2, 6, 5, 1}, {0, 4, 7, 3, 0}};
  s.sense = 1;
  s.corners = 8;
  s.faces = 6;
  for (int f = 0; f < 6; ++f) {
    s.face[f].n = 5;
    std::memcpy(s.face[f].idx, faces[f], sizeof faces[f]);
  }
  return 0;
}

int edge_band_points(const prj_point3 seg[2], int32_t a, int32_t b, prj_point3 out[8]) {
  const iseg_rec s{seg[0].x, seg[0].y, seg[0].z, seg[1].x, seg[1].y, seg[1].z};
  iseg_rec r = s, l = s;
  iseg_offset(s, -a, r);
  iseg_offset(s, a, l);
  out[0] = {r.x1, r.y1, r.k1 - b};
  out[1] = {r.x1, r.y1, r.k1};
  out[2] = {r.x2, r.y2, r.k2};
  out[3] = {r.x2, r.y2, r.k2 - b};
  out[4] = {l.x1, l.y1, l.k1 - b};
  out[5] = {l.x1, l.y1, l.k1};
  out[6] = {l.x2, l.y2, l.k2};
  out[7] = {l.x2, l.y2, l.k2 - b};
  return 0;
}

int nudge_half3(double v[3]) {
  for (int i = 0; i < 3; ++i) v[i] += v[i] >= 0 ? 0.5 : -0.5;
  return 0;
}

int grid_offset_xyz(lattice_pt node, const int16_t offs[2], prj_point3* out) {
  prj_point3 n{};
  node_xyz(node.x, node.y, node.z, n);
  *out = n;
  const bool use_x = offs[0] != 0;
  const int d = use_x ? offs[0] : offs[1];
  if (d == 0) return 0;
  const rcnt_rec& rc = g_model.rcnt;
  prj_point3 o = n;
  bool have = false;
  if (use_x) {
    if (d < 0 && node.x > 2) have = node_xyz(node.x - 2, node.y, node.z, o);
    else if (d > 0 && node.x < rc.nx2 - 3) have = node_xyz(node.x + 2, node.y, node.z, o);
  } else {
    if (d < 0 && node.y > 2) have = node_xyz(node.x, node.y - 2, node.z, o);
    else if (d > 0 && node.y < rc.ny2 - 3) have = node_xyz(node.x, node.y + 2, node.z, o);
  }
  if (!have) o = n;
  const double dx = static_cast<double>(o.x) - n.x, dy = static_cast<double>(o.y) - n.y,
               dz = static_cast<double>(o.z) - n.z;
  const double h = std::sqrt(dx * dx + dy * dy);
  const double s = (std::fabs(dz) <= 3 || h <= 3) ? 0 : dz / h;
  const double t = std::atan2(dy, dx), dist = std::abs(d);
  double v[3] = {std::cos(t) * dist, std::sin(t) * dist, s * dist};
  nudge_half3(v);
  *out = {n.x + static_cast<int32_t>(v[0]), n.y + static_cast<int32_t>(v[1]),
          n.z + static_cast<int32_t>(v[2])};
  return 0;
}

namespace views_detail {

int solid_draw(solid_rec& s, int sign) {
  s.sense = static_cast<int16_t>(sign);
  poly_outline_draw(s);
  seg_flush();
  return 0;
}

bool project(const prj_point3& p, int16_t out[2]) {
  const int32_t m[3] = {p.x, p.y, p.z};
  return prj_point(m, out) == 0;
}

void line3(const prj_point3& a, const prj_point3& b) {
  int16_t pa[2], pb[2];
  if (!project(a, pa) || !project(b, pb)) return;
  gr_pt pts[2] = {{pa[0], pa[1]}, {pb[0], pb[1]}};
  gr_polyline(2, pts);
}

prj_point3 node_with_offset(lattice_pt node, int end, lattice_pt edge) {
  prj_point3 p{};
  node_xyz(node.x, node.y, node.z, p);
  const int16_t* o = edge_end_offset_at(end, edge.x, edge.y, node.z);
  p.x += o[0];
  p.y += o[1];
  return p;
}

bool member_line(lattice_pt edge, int z, prj_point3 out[2]) {
  lattice_pt s, e;
  const lattice_pt at{edge.x, edge.y, static_cast<int16_t>(z)};
  edge_nodes(at, s, e);
  prj_point3 a, b;
  if (!node_xyz(s.x, s.y, s.z, a) || !node_xyz(e.x, e.y, e.z, b)) return false;
  out[0] = node_with_offset(s, 0, at);
  out[1] = node_with_offset(e, 1, at);
  return true;
}

void seg_shift(prj_point3 seg[2], int32_t d) {
  const iseg_rec s{seg[0].x, seg[0].y, seg[0].z, seg[1].x, seg[1].y, seg[1].z};
  iseg_rec o = s;
  iseg_offset(s, d, o);
  seg[0] = {o.x1, o.y1, o.k1};
  seg[1] = {o.x2, o.y2, o.k2};
}

bool poll_stop() { return win_pump() == 1; }

}  // namespace views_detail
