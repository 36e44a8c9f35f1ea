// Anchor bolts through the sill of every frame line and the nailing of each line per
// two-by-four storey, from the line forces of the stiffness stage (KW_NEZI).
#include <cmath>
#include <cstring>

#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "engine/column/anchor.h"
#include "engine/column/anchor_io.h"
#include "engine/column/anchor_state.h"
#include "engine/control/elms.h"

namespace {

// Member kinds that stand on a sill: wall columns, wall beams, girders, foundation beams and
// stress walls; cantilevers do not.
constexpr uint32_t kSillMember =
    ATM_WALL_COLUMN | ATM_WALL_BEAM | ATM_GIRDER | ATM_FOUNDATION | ATM_STRESS_WALL;
// Either cantilever bit rules a member out, even when one of the kSillMember bits is set as well.
constexpr uint32_t kCantilever = ATM_CANT_START | ATM_CANT_END;
// GLIST kind of a sill beam.
constexpr int16_t kSillKind = 6;

int levels() { return model_grid(g_model).nz; }

// Structure kind of level z (WKAI row levels - z - 1): 1 wall-type concrete.
int level_kind(int z) {
  // Rows run from the top down: with 4 levels, z = 0 reads row 3 and z = 3 reads row 0.
  wkai_rec k{};
  anchor_rec(WF_WKAI, levels() - z - 1, k);
  return k.kind;
}

// The counter moves on only when the write returns 0, so the number of a failed record goes to the
// next one.
void append(int file, int32_t& counter, const void* rec, size_t size) {
  if (calc_write(file, counter, 1, rec, size) == 0) ++counter;
}

// The anchor record of edge (x, y, z) appended to KW_ANKA2X4; -1 when the edge lacks any link
// of its sill data or the bolt has no capacity.
int anchor_bolt_check(int x, int y, int z) {
  const int dir = edge_along_x(x, y) ? 0 : 1;
  const int line = dir == 0 ? y / 2 : x / 2;
  kw_nezi_rec f{};
  nezi_line_read(dir, z, line, f);
  int storey = z + 1;
  if (level_kind(z) == 1) {
    // Over concrete the forces come from higher up: m climbs to the first level above z that is
    // not kind 1, or to the topmost level whatever its kind. With 4 levels and kind 1 at 0 and 1,
    // z = 0 ends at m = 2, so f is read for index 2 and the record carries storey 3.
    int m = 1;
    while (z + m < levels() - 1 && level_kind(z + m) == 1) ++m;
    nezi_line_read(dir, z + m, line, f);
    storey = z + m + 1;
  }
  const wseg_rec* e = model_edge(g_model, x, y, z);
  const int32_t entry = e ? e->slot[WS_BEAM] : 0;
  glist_rec g{};
  // GLIST gives the WK_DODAI number and that row gives the WK_SUNPO and WK_KYODO numbers, so the
  // reads must keep this order.
  if (entry <= 0 || !anchor_row(WF_GLIST, entry, g) || g.sill == 0) return -1;
  const int16_t dodai_no = g.dodai;
  wk_dodai_rec dd{};
  if (!anchor_row(WF_WK_DODAI, dodai_no, dd) || dd.kyodo <= 0 || dd.sunpo <= 0) return -1;
  wk_sunpo_rec su{};
  wk_kyodo_rec ky{};
  if (!anchor_row(WF_WK_SUNPO, dd.sunpo, su) || !anchor_row(WF_WK_KYODO, dd.kyodo, ky))
    return -1;
  mtetsu_rec st{};
  anchor_row(WF_MTETSU, dd.bolt_steel, st);
  const double d = dd.bolt_dia;
  double l = dd.bolt_length;
  // Without a given length su.d less 30 is used, so 89 gives 59; a result of 0 or less is refused
  // by bolt_yield_calc.
  if (l == 0) l = su.d / 10.0 * 10.0 - 30.0;
  // From N/cm2 to N/mm2: 23500 becomes 235. Only the first value enters the yield calculation; the
  // other two are just recorded.
  const double steel[3] = {st.f / 100.0, st.ft_short / 100.0, st.wft_short / 100.0};
  const bolt_yield b = bolt_yield_calc(d, l, ky.fc, steel[0]);
  if (!b.ok) {
    // Only the first failure is logged in detail; anka_2x4_calc logs the total.
    if (anchor_state_of().no_capacity++ == 0)
      comp_logf("anka_2x4_calc: sill of edge (%d,%d,%d) has no bolt capacity (d %g, l %g, Fe %g, "
                "F %g)\n", x, y, z, d, l, static_cast<double>(ky.fc), steel[0]);
    return -1;
  }
  kw_anka2x4_rec r{};
  r.dir = static_cast<uint8_t>(dir);
  r.storey = static_cast<uint8_t>(storey);
  r.line = static_cast<uint8_t>(line);
  r.glist = static_cast<int16_t>(entry);
  r.sunpo = dd.sunpo;
  r.kyodo = dd.kyodo;
  r.kdkei = su.kdkei;
  r.dodai = dodai_no;
  r.mtetsu = dd.bolt_steel;
  const double t1 = static_cast<double>(f.share) * 1000.0, t2 = static_cast<double>(f.w_share) * 1000.0;
  r.n_seismic = bolt_count(t1, b.pa);
  r.n_wind = bolt_count(t2, b.pa);
  r.t_seismic = anchor_f(t1);
  r.t_wind = anchor_f(t2);
  r.l = anchor_f(l);
  r.fe = ky.fc;
  r.d = anchor_f(d);
  for (int i = 0; i < 3; ++i) r.steel[i] = anchor_f(steel[i]);
  r.my = anchor_f(b.my);
  r.c = anchor_f(b.c);
  r.py = anchor_f(b.py);
  r.pa = anchor_f(b.pa);
  append(WF_KW_ANKA2X4, anchor_state_of().anka_rec, &r, sizeof r);
  return 0;
}

// One record per frame line of direction dir: the first edge, level by level from the
// lowest, that stands on a sill with complete data.
void anchor_line_scan(int dir) {
  const grid_lattice g = model_grid(g_model);
  const int across = dir == 0 ? g.ny2 : g.nx2, along = dir == 0 ? g.nx2 : g.ny2;
  for (int t = 1; t < across; t += 2) {
    bool done = false;
    for (int z = 0; z < g.nz && !done; ++z)
      for (int u = 0; u < along && !done; ++u) {
        const int x = dir == 0 ? u : t, y = dir == 0 ? t : u;
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
        int ok = 0;
        if (const elm_rec* el = anchor_elm(x, y, z))
          for (int k = 0; k < el->N && k < ELM_MEMBERS; ++k) {
            const uint32_t p = el->atm[k].P;
            if ((p & kSillMember) == 0 || (p & kCantilever) != 0) continue;
            // The check depends on the edge and not on the member, so one success settles the
            // member loop.
            if (anchor_bolt_check(x, y, z) == 0) {
              ++ok;
              break;
            }
          }
        if (c->flags & EDGE_BEAM) {
          const wseg_rec* e = model_edge(g_model, x, y, z);
          glist_rec gl{};
          if (e && anchor_row(WF_GLIST, e->slot[WS_BEAM], gl) && gl.kind == kSillKind &&
              anchor_bolt_check(x, y, z) == 0)
            ++ok;
        }
        // One success ends the loops over both u and z, so higher levels of this line are not
        // tried.
        done = ok > 0;
      }
  }
}

// The nailing of every line of direction dir per two-by-four storey, top storey first.
void nail_line_calc(int dir) {
  const grid_lattice g = model_grid(g_model);
  const int nl = g.nz, across = dir == 0 ? g.ny2 : g.nx2;
  for (int p = nl - 1; p >= 1; --p) {
    ki_wl_rec kw{};
    // The files count differently. With nl = 4 and p = 3 this is KI_WL row 0, while WKAI row 1 and
    // KW_NEZI storey 2 below both mean level index 2.
    anchor_rec(WF_KI_WL, nl - 1 - p, kw);
    wk_kgtai_rec nail{};
    const int16_t nail_no = kw.corner;  // KI_WL int16 at 26: the storey's nail
    double q = 0.0;
    if (nail_no != 0 && anchor_row(WF_WK_KGTAI, nail_no, nail)) q = nail.capacity;
    wkai_rec kai{};
    anchor_rec(WF_WKAI, nl - p, kai);
    if (kai.kind == 1) continue;
    if (!(q > 0.0) || !std::isfinite(q))
      comp_logf("anka_2x4_calc: storey %d has no nail capacity (WK_KGTAI %d); no nail count\n", p,
                nail_no);
    for (int t = 1; t < across; t += 2) {
      kw_nezi_rec f{};
      // When the line has no KW_NEZI record f is all zero, and the nailing record is still
      // appended with zero length, counts and pitches.
      nezi_line_read(dir, p - 1, t / 2, f);
      const double dx = static_cast<double>(f.end[0]) - f.start[0];
      const double dy = static_cast<double>(f.end[1]) - f.start[1];
      const double len = std::sqrt(dx * dx + dy * dy);
      const double lmm_d = std::floor(len * 1000.0);
      // Converting a NaN or too large double to int32_t is undefined, so such a length becomes 0,
      // which also makes the pitch 0.
      const int32_t lmm = std::isfinite(lmm_d) && lmm_d < 2e9 ? static_cast<int32_t>(lmm_d) : 0;
      const double t1 = std::fabs(static_cast<double>(f.share)), t2 = std::fabs(static_cast<double>(f.w_share));
      kw_waud2x4_rec r{};
      std::memcpy(r.storey_name, f.level, sizeof r.storey_name);
      std::memcpy(r.line_name, f.line_name, sizeof r.line_name);
      std::memcpy(r.nail_name, nail.name, sizeof r.nail_name);
      r.nezi[0] = f.x_line;
      r.nezi[1] = f.floor_level;
      r.nezi[2] = f.line;
      r.kgtai = nail_no;
      r.n_seismic = nail_count(t1, q);
      r.n_wind = nail_count(t2, q);
      r.p_seismic = nail_pitch(lmm, r.n_seismic);
      r.p_wind = nail_pitch(lmm, r.n_wind);
      r.ends[0] = f.start[0];
      r.ends[1] = f.start[1];
      r.ends[2] = f.end[0];
      r.ends[3] = f.end[1];
      r.length = anchor_f(len);
      r.q = anchor_f(q);
      r.q2 = anchor_f(2 * q);
      append(WF_KW_WAUD2X4, anchor_state_of().waud_rec, &r, sizeof r);
    }
  }
}

}  // namespace

// Takes the smallest of three coefficients as c. For d = 12, l = 100, fe = 20, f = 235: My =
// 67680, c3 is about 0.454 and c4 about 0.336, so mode 4 governs, py is about 8061 and pa about
// 5374.
bolt_yield bolt_yield_calc(double d, double l, double fe, double f) {
  bolt_yield b;
  // The negated comparisons also catch NaN, which a plain d <= 0 would let through.
  if (!(d > 0) || !(l > 0) || !(fe > 0) || !(f > 0) || !std::isfinite(d) || !std::isfinite(l) ||
      !std::isfinite(fe) || !std::isfinite(f))
    return b;
  // d^3 / 6 is the plastic section modulus of a solid round bar.
  b.my = f * d * d * d / 6.0;
  const double x = 4.0 * b.my / (fe * d * l * l);
  // Mode III (one hinge at the sill face): the standard form sqrt(2 + x) - 1.
  const double c3 = std::sqrt(2.0 + x) - 1.0;
  // Mode IV (two hinges): (d / l) sqrt(4 My / (Fe d^3)).
  const double c4 = (d / l) * std::sqrt(4.0 * b.my / (fe * d * d * d));
  b.c = 1.0, b.mode = 1;
  if (c3 < b.c) b.c = c3, b.mode = 3;
  if (c4 < b.c) b.c = c4, b.mode = 4;
  b.py = b.c * fe * d * l;
  b.pa = 2.0 / 3.0 * b.py;
  // Extreme input can still overflow or vanish in the products; the whole result is then reset, so
  // no partial values remain.
  b.ok = std::isfinite(b.pa) && b.pa > 0;
  if (!b.ok) b = bolt_yield{};
  return b;
}

// Truncates and adds one: t = 12000 with pa = 5374 gives 3. An exact multiple also gets one more,
// and t = 0 gives 1.
int16_t bolt_count(double t, double pa) {
  if (!(pa > 0)) return 0;
  return anchor_i16(std::trunc(t / pa) + 1);
}

// Here t is in kN and q in N, with two nail capacities per count: t = 5 and q = 600 give 5000 /
// 1200 = 4.17, so 5. Unlike bolt_count, no load gives 0.
int16_t nail_count(double t, double q) {
  if (t == 0 || !(q > 0)) return 0;
  return anchor_i16(std::trunc(t * 1000.0 / (2.0 * q)) + 1);
}

// Integer division rounds down to a multiple of 50: 3640 / 5 = 728 gives 700, and anything under
// 50 gives 0.
int16_t nail_pitch(int32_t lmm, int n) {
  if (n <= 0) return 0;
  return anchor_i16(lmm / n / 50 * 50);
}

int nezi_line_read(int dir, int storey, int line, kw_nezi_rec& out) {
  out = kw_nezi_rec{};
  wkibo_rec k{};
  calc_read(WF_WKIBO, 0, 1, &k);
  if (storey < 0 || storey >= k.storeys + k.basements) return -1;
  const int32_t lines = k.yspans + k.xspans + 2;
  const int32_t rec = storey * lines + (dir == 0 ? line : k.yspans + 1 + line);
  if (line < 0 || line > (dir == 0 ? k.yspans : k.xspans)) return -1;
  if (rec >= wfc_rcnt(WF_KW_NEZI) || calc_read(WF_KW_NEZI, rec, 1, &out) != 1) {
    // Callers here ignore the return value and rely on a zero record after a failure.
    out = kw_nezi_rec{};
    return -1;
  }
  return 0;
}

int anka_2x4_calc() {
  // The record counters must restart at 0 together with the cleared files.
  anchor_reset();
  wfc_clear(WF_KW_ANKA2X4);
  wfc_clear(WF_KW_WAUD2X4);
  anchor_line_scan(0);
  anchor_line_scan(1);
  nail_line_calc(0);
  nail_line_calc(1);
  if (anchor_state_of().no_capacity > 1)
    comp_logf("anka_2x4_calc: %d sill edges in all have no bolt capacity\n",
              anchor_state_of().no_capacity);
  // Must follow the log above, since it forgets no_capacity.
  anchor_reset();
  return 0;
}
