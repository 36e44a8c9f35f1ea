// Member forces of a frame line in closed form: pier shears from the line's mean shear stress
// times the pier's section measure and end moments from the inflection-point ratio; beam end
// moments of the horizontal load by sharing each joint's pier moments between the beams of the
// joint; beam forces of the vertical loads from the girder load records with the end releases
// where no pier meets an end. Written to the case's wall-force and girder-force files and, in
// load case 0, to the section files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/recfile/catalogue.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "common/progress/progress.h"
#include "engine/control/tables.h"
#include "engine/lateral/wallframe.h"

namespace {

constexpr float kHalfAbove = 0.5f;   // pier_above of a pier with a pier directly above
constexpr double kFarFree = 0.75;    // stiffness factor of a beam whose far end has no pier
constexpr double kShortBeam = 0.0001;  // m: no deflection term at or below this length
constexpr size_t kSenaiFactor = 184;   // KW_SENAI: float per level (8 bytes) and direction

// Framing sides of an element: bit of the connection word and its cell slot.
constexpr struct {
  uint16_t bit;
  int slot;
} kSides[] = {{0x10, 9}, {0x20, 8}, {0x1000, 10}, {0x2000, 11}, {0x4000, 12}, {0x8000, 13}};
constexpr uint16_t kNoFraming = 0x8;

const char* file_name(int n) {
  const wfc_cat_entry* c = wfc_cat_find(n);
  return c ? c->name : "?";
}

int write_fail(int file, int rec, int z, int k, const char* part, bool show) {
  char t[160];
  std::snprintf(t, sizeof t, "Error wfc_writ( F_%s, REC[%3d], 1, &fl_atm[%2d].wk_atm[%2d].%s )\n",
                file_name(file), rec, z, k, part);
  err_regist(20002, -1, -1, -1);
  if (show) progress_line(t);  // the progress line goes to the run log as well
  else comp_log(t);
  return -1;
}

bool two_by_four_level(int z, const std::vector<wkai_rec>& wkai) {
  const int r = wf().levels - z;
  return r < 0 || r >= static_cast<int>(wkai.size()) || wkai[static_cast<size_t>(r)].kind == 0;
}

// The pier a neighbour field of atom a (level z) names: n > 0 atom n - 1 of the level, n < 0
// atom -n - 1 of the level above.
const wf_atom* neighbour(int z, int16_t n) {
  wf_state& s = wf();
  const int lz = n < 0 ? z + 1 : z, i = (n < 0 ? -n : n) - 1;
  if (n == 0 || lz < 0 || lz >= s.levels || i >= s.fl[lz].count) return nullptr;
  return &s.fl[lz].atoms[i];
}

// Stiffness of beam b (level z) for the joint distribution, far end at its left or right.
double beam_k(int z, const wf_atom& b, bool far_left, const std::vector<wkai_rec>& wkai) {
  const double len = (b.e.length + static_cast<double>(b.e.end_left) + b.e.end_right) / 1000.0;
  if (len == 0) return 0;
  double k = two_by_four_level(z, wkai) ? 1.0 / len : b.gost.i / len;
  const int16_t nb = far_left ? b.e.nb_left : b.e.nb_right;
  const wf_atom* p = neighbour(z, nb);
  if (nb == 0 || (p && p->e.kind == WT_NARROW_PIER)) k *= kFarFree;
  return k;
}

float senai_factor(int z, int dir) {
  wf_state& s = wf();
  const size_t at = kSenaiFactor + 8 * static_cast<size_t>(z) + 4 * static_cast<size_t>(dir ? 1 : 0);
  if (s.storey <= 0 || s.storey >= static_cast<int>(s.senai.size()) || z < 0 ||
      at + sizeof(float) > sizeof(kw_senai_rec))
    return 1.0f;
  float f;
  std::memcpy(&f, s.senai[static_cast<size_t>(s.storey)].raw + at, sizeof f);
  return std::isfinite(f) ? f : 0.0f;
}

void pier_forces(int z, wf_atom& a, int t) {
  wf_state& s = wf();
  kw_fow_rec& f = a.fow;
  if (t == FC_LONG || t == FC_SNOW) {
    f.N[t] = t == FC_LONG ? a.e.n_long : a.e.n_snow;
    f.n_seismic = a.e.n_seismic;
    return;
  }
  if (t != FC_HORIZONTAL || a.narrow & 1) return;
  double q = 10.0 * s.fl[z].tau * a.e.section;
  const uint8_t opt = s.han2.shear_set;
  if (opt == 1 || (opt == 2 && (s.load_case == FRAME_SEISMIC_2 || s.load_case == FRAME_WIND_2))) q = a.e.face_shear / 1000.0;
  if (s.load_case == FRAME_CAPACITY) {
    q = a.e.q_ult / 1000.0;
    if (s.storey != 0) q *= senai_factor(z, a.e.dir);
  }
  const double h = (a.e.h_left + a.e.h_right) / 2.0 / 1000.0, y = a.e.han;
  f.M_top[2] = wf_fin(-(1 - y) * q * h);
  f.M_mid[2] = wf_fin(((1 - y) * q * h - y * q * h) / 2);
  f.M_btm[2] = wf_fin(-y * q * h);
  f.Q_top[2] = f.Q_btm[2] = wf_fin(q);
}

float m_top(const wf_atom* p) { return p ? p->fow.M_top[2] : 0.0f; }
float m_btm(const wf_atom* p) { return p ? p->fow.M_btm[2] : 0.0f; }

void beam_horizontal(int z, wf_atom& a, const std::vector<wkai_rec>& wkai) {
  kw_fog_rec& g = a.fog;
  const double sl = m_top(wf_linked(z, a, LK_LEFT_DOWN)) + m_btm(wf_linked(z, a, LK_TOP_UP));
  const double sr = m_top(wf_linked(z, a, LK_BTM_DOWN)) + m_btm(wf_linked(z, a, LK_RIGHT_UP));
  if (const wf_atom* adj = wf_linked(z, a, LK_TOP_LEFT)) {
    const double ka = beam_k(z, *adj, true, wkai), kt = beam_k(z, a, false, wkai);
    if (ka + kt != 0) g.ML[2] = wf_fin(kt / (ka + kt) * -sl);
  } else if (a.link[LK_LEFT_DOWN] || a.link[LK_TOP_UP]) {
    g.ML[2] = wf_fin(-sl);
  }
  if (const wf_atom* adj = wf_linked(z, a, LK_BTM_RIGHT)) {
    const double kt = beam_k(z, a, true, wkai), ka = beam_k(z, *adj, false, wkai);
    if (kt + ka != 0) g.MR[2] = wf_fin(kt / (kt + ka) * -sr);
  } else if (a.link[LK_BTM_DOWN] || a.link[LK_RIGHT_UP]) {
    g.MR[2] = wf_fin(-sr);
  }
  const double lc =
      (pt_dist_round(a.e.wza[WZ_LU], a.e.wza[WZ_RU]) + static_cast<double>(a.e.end_left) + a.e.end_right) / 1000.0;
  if (lc != 0) {
    g.QL[2] = g.QR[2] = wf_fin((g.ML[2] + static_cast<double>(g.MR[2])) / lc);
  } else if (a.e.length != 0) {
    g.QL[2] = wf_fin(g.ML[2] / (a.e.length / 1000.0));
    g.QR[2] = wf_fin(g.MR[2] / (a.e.length / 1000.0));
  }
  g.MC[2] = wf_fin((g.MR[2] - static_cast<double>(g.ML[2])) / 2);
}

int element_members(const elm_rec& e) { return e.N < ELM_MEMBERS ? e.N : int{ELM_MEMBERS}; }

// The girder load record of member m of element e (the beam's record when it has one).
int32_t girder_load_rec(const elm_atm& m) {
  const calc_tables_state& t = calc_tables();
  if (t.gl && m.GL_REC >= 0 && m.GL_REC < t.beams) return t.gl[m.GL_REC].FRD;
  return m.FRD;
}

bool read_kjg(int32_t rec, kw_kjg_rec& r) {
  r = kw_kjg_rec{};
  return rec >= 0 && calc_read(wf().load_g, rec, 1, &r) == 1;
}

// KW_KJP record of the grid node at joint cell (x, y) of lattice storey z; -1 outside.
int32_t kjp_record(int x, int y, int z) {
  const rcnt_rec& r = g_model.rcnt;
  const int dir = wf().dir;
  const int gx = dir == 0 ? (x + 1) / 2 : x / 2, gy = dir == 0 ? y / 2 : (y + 1) / 2;
  if (gx < 0 || gy < 0 || gx >= r.nx || gy >= r.ny || z < 0) return -1;
  return gx + r.nx * gy + r.nx * r.ny * z;
}

float kjp_float(const kw_kjp_rec& p, int snow) {
  float v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + KJP_POINT + KJP_POINT_DIR * wf().dir + 4 * snow,
              sizeof v);
  return std::isfinite(v) ? v : 0.0f;
}

// The point loads of the members framing in at joint j into its KW_KJP node.
void framing_loads(const wtjt_rec& j) {
  const elm_rec* e = ELMS(j.x, j.y, j.level);
  if (!e || j.sub != element_members(*e) - 1) return;
  if ((e->link_mask & kNoFraming) && (e->support_mask & kNoFraming)) return;
  const int32_t rec = kjp_record(j.x, j.y, j.level);
  if (rec < 0) return;
  for (const auto& side : kSides) {
    if (!(e->link_mask & side.bit) || (e->support_mask & side.bit)) continue;
    const elm_cell c = e->link[side.slot];
    const elm_rec* f = ELMS(c.x, c.y, j.level);
    if (!f || element_members(*f) == 0) continue;
    const bool far = (e->joint_mask & side.bit) != 0;
    kw_kjg_rec g;
    read_kjg(girder_load_rec(f->atm[far ? element_members(*f) - 1 : 0]), g);
    kw_kjp_rec p{};
    if (calc_read(WF_KW_KJP, rec, 1, &p) != 1) return;
    double lt = 0;
    for (int r = 0; r < KJ_ROWS; ++r) lt += far ? g.Q[r][1] : -g.Q[r][0];
    const float v[2] = {wf_fin(lt), wf_fin(far ? g.item[1].Q[1] : -g.item[1].Q[0])};
    std::memcpy(reinterpret_cast<unsigned char*>(&p) + KJP_POINT + KJP_POINT_DIR * wf().dir, v, sizeof v);
    calc_write(WF_KW_KJP, rec, 1, &p);
  }
}

struct sums {
  double F[4] = {}, M0 = 0, W = 0;
  bool moment = false;
};

void add_record(const kw_kjg_rec& r, int t, sums& s) {
  if (t == FC_LONG) {
    const bool fem = r.end_moment == 1 && (r.head.level == 0 || r.head.level == 1);
    for (int k = 0; k < KJ_ROWS; ++k) {
      if (fem) s.F[0] += r.C[k][0], s.F[1] += r.C[k][1];
      s.F[2] += r.Q[k][0];
      s.F[3] -= r.Q[k][1];
      s.M0 += r.M[k];
      s.W += -r.Q[k][0] + r.Q[k][1];
    }
    s.moment |= fem;
  } else if (t == FC_SNOW) {
    const kjg_item_blk& b = r.item[1];
    const bool fem = r.end_moment == 1 && (r.head.level == 0 || r.head.level == 1);
    if (fem) s.F[0] += b.C[0], s.F[1] += b.C[1];
    s.F[2] += b.Q[0];
    s.F[3] -= b.Q[1];
    s.M0 += b.M;
    s.W += -b.Q[0] + b.Q[1];
    s.moment |= fem;
  }
}

}  // namespace

int beam_vertical_forces(int z, wf_atom& a, int t) {
  wf_state& s = wf();
  const bool left = a.link[LK_LEFT_DOWN] || a.link[LK_TOP_UP];
  const bool right = a.link[LK_BTM_DOWN] || a.link[LK_RIGHT_UP];
  const double L = a.e.length / 1000.0;
  kw_kjg_rec main{};
  if (!read_kjg(a.load_rec, main)) {
    err_regist(20001, -1, -1, -1);
    comp_logf("<<< Error >>> WFC_READ( F_%s, REC[%3d] )\n", file_name(s.load_g), a.load_rec);
    return -1;
  }
  sums m;
  add_record(main, t, m);
  const int n = 1 + (a.extra_n < LINE_EXTRA_LOADS ? a.extra_n : int{LINE_EXTRA_LOADS});
  for (int k = 1; k < n; ++k) {
    kw_kjg_rec r;
    if (read_kjg(a.extra_loads[k - 1], r)) add_record(r, t, m);
  }
  double delta = L > kShortBeam ? 5 * (8 * m.M0 / (L * L)) * std::pow(L, 4) / 384 : 0;
  // Point loads of members framing in at the interior joints (positive downward).
  double RA = 0, RB = 0, Mp = 0, dp = 0, CL = 0, CR = 0;
  if (n >= 2 && L > kShortBeam) {
    const double w = m.W / L;
    m.F[1] = w * L * L / 12;
    m.F[0] = -m.F[1];
    m.F[2] = -m.W / 2;
    m.F[3] = -m.W / 2;
    m.M0 = w * L * L / 8;
    delta = 5 * w * std::pow(L, 4) / 384;
    double along = 0;
    for (int k = 0; k + 1 < a.jt_n && k < LINE_JOINTS; ++k) {
      const wtjt_rec& j = a.jt[k];
      framing_loads(j);
      const elm_rec* e = ELMS(j.x, j.y, j.level);
      if (e && j.sub >= 0 && j.sub < ELM_MEMBERS) along += e->atm[j.sub].OT[0] / 1000.0;
      const double b = L - along;
      const int32_t rec = kjp_record(j.x, j.y, j.level);
      kw_kjp_rec p{};
      if (t == FC_HORIZONTAL + 1 || rec < 0 || calc_read(WF_KW_KJP, rec, 1, &p) != 1) continue;
      const double P = kjp_float(p, t == FC_SNOW ? 1 : 0);
      RA += b * P / L;
      RB += along * P / L;
      Mp += along * b * P / L;
      dp += along * along * b * b * P / (3 * L);
      CL += along * b * b * P / (L * L);
      CR += along * along * b * P / (L * L);
    }
  } else if (n >= 2) {
    comp_logf("wall frame: beam of %d load records with length %d mm: the records are not summed\n", n,
              a.e.length);
  }
  // One sign convention: the point loads' terms join the beam's own before the releases.
  double F0 = m.F[0] - CL, F1 = m.F[1] + CR, F2 = m.F[2] - RA, F3 = m.F[3] - RB;
  const double M0 = m.M0 + Mp;
  if (!m.moment) F0 = F1 = 0;
  double R0 = 0, R1 = 0;
  if (left && right) R0 = F0, R1 = F1;
  else if (left) R0 = F0 - F1 / 2;
  else if (right) R1 = F1 - F0 / 2;
  double R2 = F2, R3 = F3;
  if ((left || right) && L > 0) R2 = F2 + (R0 + R1) / L, R3 = F3 - (R0 + R1) / L;
  if (t == FC_LONG || t == FC_SNOW) {
    kw_fog_rec& g = a.fog;
    g.ML[t] = wf_fin(R0);
    g.MR[t] = wf_fin(R1);
    g.QL[t] = wf_fin(R2);
    g.QR[t] = wf_fin(-R3);
    g.MC[t] = wf_fin(M0 - (R1 - R0) / 2);
    main.DFL[t == FC_LONG ? 5 : 6] = wf_fin(delta + dp);
    calc_write(s.load_g, a.load_rec, 1, &main);
  }
  // The section of the joint member with the smallest inertia.
  kw_gost_rec best{};
  for (int k = 0; k < a.jt_n && k < LINE_JOINTS; ++k) {
    kw_gost_rec g{};
    gost_beam_section(a.jt[k].x, a.jt[k].y, a.jt[k].level, a.jt[k].sub, &g);
    if (k == 0 || g.i < best.i) best = g;
  }
  if (a.jt_n > 0) a.gost = best;
  return 0;
}

int member_forces_write(int) {
  wf_state& s = wf();
  const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  auto each = [&](auto f) {
    for (int z = 0; z < s.levels; ++z)
      for (int k = 0; k < s.fl[z].count; ++k)
        if (!s.fl[z].atoms[k].deleted) f(z, k, s.fl[z].atoms[k]);
  };
  for (int t = 0; t < FC_COMPONENTS; ++t)
    each([&](int z, int, wf_atom& a) {
      if (wf_is_pier(a)) pier_forces(z, a, t);
    });
  for (int t = 0; t < FC_COMPONENTS; ++t)
    each([&](int z, int, wf_atom& a) {
      if (wf_is_pier(a) || !(a.flags & (ATM_WALL_BEAM | ATM_GIRDER))) return;
      if (t == FC_HORIZONTAL) beam_horizontal(z, a, wkai);
      else beam_vertical_forces(z, a, t);
    });
  int rc = 0;
  each([&](int z, int k, wf_atom& a) {
    if (rc != 0) return;
    const int32_t rec = a.e.force_rec;
    if (wf_is_pier(a)) {
      a.fow.pier_above = a.link[LK_TOP_UP] ? kHalfAbove : 1.0f;
      if (calc_write(s.out_w, rec, 1, &a.fow) != 0) rc = write_fail(s.out_w, rec, z, k, "kw_fow", true);
      else if (s.load_case == FRAME_SEISMIC && calc_write(WF_KW_GOSTC, rec, 1, &a.gost) != 0)
        rc = write_fail(WF_KW_GOSTC, rec, z, k, "kw_gost", false);
    } else if (a.flags & (ATM_WALL_BEAM | ATM_GIRDER)) {
      if (calc_write(s.out_g, rec, 1, &a.fog) != 0) rc = write_fail(s.out_g, rec, z, k, "kw_fog", false);
      else if (s.load_case == FRAME_SEISMIC && calc_write(WF_KW_GOSTG, rec, 1, &a.gost) != 0)
        rc = write_fail(WF_KW_GOSTG, rec, z, k, "kw_gost", false);
    }
  });
  return rc;
}
