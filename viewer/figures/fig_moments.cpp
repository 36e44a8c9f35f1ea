// Kinds 9, 57, 62 and 90, the moment figures on the wall frame of one frame line: the piers'
// regions, the member axes and the piers' end edges, and on them the bending moments of one
// load case from the stress stage's force records: under the vertical cases (long term, snow)
// the beams' curves through their end and centre moments, under the horizontal case (seismic,
// wind, capacity) the piers' moment lines with their shears and axial forces, the overhangs
// standing on them and the beams' straight lines, split beams piece by piece. Kind 62 shows
// the load results of each loaded span of the beams instead: the fixed-end moments and shears
// at its ends and the simple-beam moment at its middle.
//
// The moment scale draws the largest moment of the case's whole files 0.4 times the smallest
// storey height long (or as long as the screen's or the page's mark, when that is longer).
// The line's origin is its first grid node on level 0, (x, z) for a line along X and (y, z)
// for one along Y, as in the other figures of the wall-frame model.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "moment figure";

// The files and the case of a kind: pier and beam force files, the index into their
// four-value groups, and the overhang case.
struct moment_case {
  int piers = WF_KW_FOW, beams = WF_KW_FOG;
  int index = FC_LONG;        // component of the force arrays
  int overhang = OVH_SEISMIC;  // block of the overhang records
};

moment_case case_of(const fig_call& c) {
  moment_case m;
  if (c.kind == 57) m = {WF_KW_WFOW, WF_KW_WFOG, FC_HORIZONTAL, OVH_WIND};
  if (c.kind == 90) m = {WF_KW_HFOW, WF_KW_HFOG, FC_HORIZONTAL, OVH_CAPACITY};
  // Items 126 to 128: the long-term, snow and seismic moments.
  if (c.kind == 9) m.index = std::clamp<int>(c.item - 126, FC_LONG, FC_HORIZONTAL);
  if (c.kind >= 54 && c.kind <= 56) m.index = FC_LONG + (c.kind - 54);
  if (c.kind == 58) m = {WF_KW_WFOW, WF_KW_WFOG, FC_HORIZONTAL, OVH_WIND};
  return m;
}

bool grade_beam_kind(int kind) { return (kind >= 54 && kind <= 56) || kind == 58; }
bool pile_kind(int kind) { return kind == 52 || kind == 53; }

std::string num(double v) { return fig_num("%.2f", v); }

// What one call draws with.
struct moment_draw {
  fig_call& c;
  const fig_wall_frame& w;
  moment_case mc;
  double s = 0;  // model mm per kNm

  int32_t off(double m) const { return fig_mm(m * s); }
  void line(const fig_mpt& a, const fig_mpt& b, int style) { fig_red_line(c, a, b, style); }
  // The smooth curve through three points.
  void curve(std::array<fig_mpt, 3> p) {
    if (c.target == FIG_SCREEN)
      scr_spline(c.dc, p.data(), c.pass, 0, 1, FIG_AXIS_COLOUR);
    else
      prt_curve3(1, p.data());
  }
  // A label at model point `at`: on the screen moved (dx, dy) pixels, 10 high, turned by 90
  // degrees when `turned`; on paper moved (px, py) mm, size 1, turned when `paper_turned`.
  void label(const fig_mpt& at, const std::string& t, int align, bool turned, int dx, int dy, bool paper_turned,
             double px, double py) {
    if (c.target == FIG_SCREEN) {
      if (!c.paint()) return;
      const ras_point d = scr_point(at);
      if (turned)
        scr_text_rot(c.dc, align, d.x + dx, d.y + dy, t, 10, 90, 4);
      else
        scr_text(c.dc, align, d.x + dx, d.y + dy, t, 10);
    } else {
      const fig_point p = prt_point(at);
      if (paper_turned)
        fig_label_rot(90, align, 1, p.x + px, p.y + py, t);
      else
        fig_label(align, 1, p.x + px, p.y + py, t);
    }
  }
  // The vertical ticks of a beam's horizontal-case line: at its i-end up by Mi, at its j-end
  // down by Mj, each with its value turned beside it.
  fig_mpt i_tick(const fig_mpt& at, double mi) {
    const fig_mpt e{at.x, at.y - off(mi), 0};
    line(at, e, 1);
    label(e, num(mi), 0, true, 4, 40, true, 1, -7);
    return e;
  }
  fig_mpt j_tick(const fig_mpt& at, double mj) {
    const fig_mpt e{at.x, at.y + off(mj), 0};
    line(at, e, 1);
    label(e, num(mj), 2, true, 8, -20, true, 3, 4);
    return e;
  }
  void middle(const fig_mpt& a, const fig_mpt& b, double v) {
    label({(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, num(v), 1, true, 4, -15, true, 1, 3.5);
  }
};

// The largest moment of the case in the whole force files (ties keep the earlier one).
double largest_moment(const moment_case& mc) {
  double mmax = 0;
  auto take = [&](double v) {
    if (std::fabs(v) > std::fabs(mmax)) mmax = v;
  };
  for (int32_t r = 0; r < wfc_rcnt(mc.piers); ++r) {
    kw_fow_rec f{};
    if (fig_read(mc.piers, r, f, kWhat) != 0) break;
    take(f.M_top[mc.index]), take(f.M_mid[mc.index]), take(f.M_btm[mc.index]);
  }
  for (int32_t r = 0; r < wfc_rcnt(mc.beams); ++r) {
    kw_fog_rec g{};
    if (fig_read(mc.beams, r, g, kWhat) != 0) break;
    take(g.ML[mc.index]), take(g.MC[mc.index]), take(g.MR[mc.index]);
  }
  return mmax;
}

// The end-stud strips of a pier whose stud check shows them: a strip of the studs' width
// about each end edge of its region.
void end_studs(fig_call& c, const wt_elm_rec& e, const fig_mpt q[4]) {
  if (e.cd2x4_rec < 0 || e.cd2x4_rec >= wfc_rcnt(WF_KW_CD2X4)) return;
  unsigned char r[sizeof(kw_cd2x4_rec)];
  if (fig_read_bytes(WF_KW_CD2X4, e.cd2x4_rec, r, sizeof r, kWhat) != 0) return;
  for (int k = 0; k < 2; ++k) {
    int16_t shown = 0;
    float width = 0;
    std::memcpy(&shown, r + 656 + 2 * k, sizeof shown);
    std::memcpy(&width, r + 1456 + 4 * k, sizeof width);
    if (shown == 0) continue;
    const int32_t h = fig_mm(width * 10 / 2);
    const fig_mpt& a = q[2 * k];
    const fig_mpt& b = q[2 * k + 1];
    const fig_mpt strip[4] = {{a.x - h, a.y, 0}, {b.x - h, b.y, 0}, {b.x + h, b.y, 0}, {a.x + h, a.y, 0}};
    fig_quad(c, strip, FIG_REGION_COLOUR, 10);
  }
}

// The background: the piers' regions (from their corners, or from their joints) with their
// end studs; on the screen in the paint pass only.
void background(fig_call& c, const fig_wall_frame& w) {
  if (!c.paint() && c.target != FIG_PAPER) return;
  for (const wt_elm_rec& e : w.elm) {
    if (e.kind != WT_PIER) continue;
    if (e.slope_change != 0) {
      fig_joint_regions(c, e, true, kWhat);
      continue;
    }
    fig_mpt q[4];
    fig_frame_region(w, e, q);
    fig_quad(c, q, FIG_REGION_COLOUR, 10);
    end_studs(c, e, q);
  }
}

// A pier under the horizontal case: its end moments as ticks joined by a line, its shear
// and its axial force with the direction of the force, and the overhangs standing on it.
bool pier(moment_draw& d, const wt_elm_rec& e) {
  kw_fow_rec f{};
  if (!fig_record_of(d.mc.piers, e.force_rec, f, kWhat)) return false;
  const int k = d.mc.index;
  const fig_mpt A = d.w.at(e.cl_start), B = d.w.at(e.cl_end), M{(A.x + B.x) / 2, (A.y + B.y) / 2, 0};
  const double mb = f.M_top[k], ma = f.M_btm[k], q = f.Q_top[k], n = f.N[2];
  const fig_mpt up{B.x - d.off(mb), B.y, 0}, low{A.x + d.off(ma), A.y, 0};
  d.line(B, up, 1);
  d.label(B, num(mb), 2, false, -3, 4, false, 0, -1);
  d.line(A, low, 1);
  d.label(A, num(ma) + (e.path_mark != 0 ? "#" : ""), 0, false, 4, -13, false, 1, 3);
  d.label(M, num(q), 0, false, 4, -4, false, 1, 1);
  d.label(M, num(std::fabs(n)), 0, true, -22, 12, true, -3.8, -1.7);
  d.label(M, sj(n < 0 ? "→" : "←"), 0, true, -12, 6, true, -2.0, -0.5);
  d.line(low, up, 1);
  for (int32_t rec : {e.ovh_first, e.ovh_more}) {
    kw_ovh_rec o{};
    if (rec <= 0 || !fig_record_of(WF_KW_OVH, rec - 1, o, kWhat)) continue;
    const int cc = d.mc.overhang;
    const fig_mpt T{B.x + fig_mm(std::trunc(o.e * 1000.0)), B.y, 0};
    const double m1 = o.block[cc][0], m2 = o.block[cc][2];
    const int sign = o.beyond == 0 ? 1 : -1;
    const fig_mpt te{T.x, T.y - sign * d.off(m1), 0}, be{B.x, B.y + sign * d.off(m2), 0};
    d.line(T, te, 1);
    d.line(B, be, 1);
    if (sign > 0) {
      d.label(te, num(m1), 0, true, 4, 40, true, 1, -7);
      d.label(be, num(m2), 2, true, 8, -20, true, 3, 4);
    } else {
      d.label(te, num(m1), 2, true, 8, -20, true, 3, 4);
      d.label(be, num(m2), 0, true, 4, 40, true, 1, -7);
    }
    d.line(te, be, 1);
    d.middle(B, T, o.m1_e[cc]);
  }
  return true;
}

// The pieces of a split beam under the horizontal case, from S along S's height to E.
void split_beam(moment_draw& d, const wt_elm_rec& e, const kw_fog_rec& first, const fig_mpt& S, const fig_mpt& E) {
  const int k = d.mc.index;
  const int32_t pieces = wfc_rcnt(WF_KW_GSEPA);
  int32_t x = S.x, next = e.split_chain - 1;
  kw_fog_rec g = first;
  std::set<int32_t> seen;
  for (int piece = 0; next >= 0 && next < pieces && seen.insert(next).second; ++piece) {
    kw_gsepa_rec p{};
    if (fig_read(WF_KW_GSEPA, next, p, kWhat) != 0) return;
    if (piece > 0 && !fig_record_of(d.mc.beams, p.before - 1, g, kWhat)) return;
    const fig_mpt a{x, S.y, 0};
    const fig_mpt ia = piece > 0 ? d.i_tick(a, g.ML[k]) : fig_mpt{a.x, a.y - d.off(g.ML[k]), 0};
    x = fig_mm(static_cast<double>(x) + std::trunc(p.a * 1000.0));
    const fig_mpt b{x, S.y, 0};
    const fig_mpt jb = d.j_tick(b, g.MR[k]);
    d.middle(a, b, g.QL[k]);
    d.line(ia, jb, 1);
    if (p.followed) {
      next = p.after - 1;
      continue;
    }
    // The last piece, to the beam's end.
    if (!fig_record_of(d.mc.beams, p.after - 1, g, kWhat)) return;
    const fig_mpt l{x, S.y, 0};
    const fig_mpt il = d.i_tick(l, g.ML[k]), je = d.j_tick(E, g.MR[k]);
    d.middle(l, E, g.QL[k]);
    d.line(il, je, 1);
    return;
  }
  fig_note("figure %s: the pieces of a split beam end at KW_GSEPA record %d without a last piece", kWhat, next);
}

// The force record of a beam: its own, or its first piece's when it is split. false when its
// own cannot be read; *next when its first piece's cannot (the beam is passed over).
bool beam_record(const moment_draw& d, const wt_elm_rec& e, kw_fog_rec& g, bool& next) {
  next = false;
  if (e.split_chain <= 0) return fig_record_of(d.mc.beams, e.force_rec, g, kWhat);
  kw_gsepa_rec p{};
  if (e.split_chain > wfc_rcnt(WF_KW_GSEPA) || fig_read(WF_KW_GSEPA, e.split_chain - 1, p, kWhat) != 0 ||
      !fig_record_of(d.mc.beams, p.before - 1, g, kWhat))
    next = true;
  return true;
}

// A beam: its curve under the vertical cases, its line (or its pieces) under the horizontal
// case.
void beam(moment_draw& d, const wt_elm_rec& e, const kw_fog_rec& g) {
  const int k = d.mc.index;
  const fig_mpt A = d.w.at(e.cl_start), B = d.w.at(e.cl_end);
  if (k < 2) {
    const double mi = g.ML[k], mc = g.MC[k], mj = g.MR[k];
    const fig_mpt M{(A.x + B.x) / 2, (A.y + B.y) / 2, 0};
    const fig_mpt ia{A.x, A.y - d.off(mi), 0}, jb{B.x, B.y + d.off(mj), 0}, mm{M.x, M.y - d.off(mc), 0};
    d.line(A, ia, 1);
    d.label(ia, num(mi), 1, true, 0, -14, false, 0, 2);
    d.line(B, jb, 1);
    d.label(jb, num(mj), 1, true, 0, -14, false, 0, 2);
    d.curve({ia, mm, jb});
    d.label(mm, num(mc), 1, true, 0, 8, false, 0, -1);
    return;
  }
  const fig_mpt S = fig_beam_end(d.w, e, e.nb_left, true, kWhat), E = fig_beam_end(d.w, e, e.nb_right, false, kWhat);
  const fig_mpt is = d.i_tick(S, g.ML[k]);
  if (e.split_chain > 0) {
    split_beam(d, e, g, S, E);
    return;
  }
  const fig_mpt je = d.j_tick(E, g.MR[k]);
  d.middle(S, E, g.QL[k]);
  d.line(is, je, 1);
}

// Kind 62: the load results of each loaded span of a beam, from its joints' members.
void load_spans(moment_draw& d, const wt_elm_rec& e) {
  struct span {
    int32_t record, length;
  };
  std::vector<span> spans;
  for (const elm_atm& m : fig_joint_members(e, kWhat)) {
    if (m.FRD < 0 || std::any_of(spans.begin(), spans.end(), [&](const span& s) { return s.record == m.FRD; })) continue;
    spans.push_back({m.FRD, fig_mm(m.OT[0])});
  }
  const fig_mpt A = d.w.at(e.cl_start), B = d.w.at(e.cl_end);
  const int count = static_cast<int>(spans.size());
  int64_t acc = 0;
  for (int j = 0; j < count; ++j) {
    int64_t xi = A.x, xj = B.x;
    if (count > 1) {
      xi = A.x + acc + (j > 0 ? 400 : 0);
      xj = A.x + acc + spans[static_cast<size_t>(j)].length - (j < count - 1 ? 400 : 0);
    }
    acc += spans[static_cast<size_t>(j)].length;
    kw_kjg_rec r{};
    if (!fig_record_of(WF_KW_KJG, spans[static_cast<size_t>(j)].record, r, kWhat)) continue;
    double ci = 0, cj = 0, qi = 0, qj = 0, mo = 0;
    for (int k = 0; k < KJ_ROWS; ++k) ci += r.C[k][0], cj += r.C[k][1], qi += r.Q[k][0], qj += r.Q[k][1], mo += r.M[k];
    const fig_mpt pi{fig_mm(static_cast<double>(xi)), A.y, 0}, pj{fig_mm(static_cast<double>(xj)), B.y, 0};
    for (const auto& [p, cv, qv] : {std::tuple{pi, ci, qi}, std::tuple{pj, cj, qj}}) {
      d.line(p, p, 1);
      d.label(p, num(cv), 1, false, 0, -24, false, 0, 4);
      d.label(p, "(" + num(qv) + ")", 1, false, 0, -14, false, 0, 2);
    }
    const fig_mpt mid{(pi.x + pj.x) / 2, (A.y + B.y) / 2, 0};
    d.curve({pi, mid, pj});
    d.label(mid, num(mo), 1, false, 0, 8, false, 0, -1);
  }
}

float f32_at(const unsigned char* r, size_t at) {
  float v = 0;
  std::memcpy(&v, r + at, sizeof v);
  return std::isfinite(v) ? v : 0.0f;
}

// The largest of the foundation beams' design moments (the scale of the grade-beam kinds).
double largest_grade_moment() {
  double mmax = 0;
  for (int32_t r = 0; r < wfc_rcnt(WF_KM_GDAW); ++r) {
    unsigned char g[sizeof(km_gdaw_rec)];
    if (fig_read_bytes(WF_KM_GDAW, r, g, sizeof g, kWhat) != 0) break;
    for (size_t at : {228u, 252u, 276u})
      if (std::fabs(f32_at(g, at)) > std::fabs(mmax)) mmax = f32_at(g, at);
  }
  return mmax;
}

// Whether a foundation beam stands on piles: a joint member whose beam record names a
// foundation list entry of a pile foundation.
bool on_piles(const wt_elm_rec& e) {
  for (const elm_atm& m : fig_joint_members(e, kWhat)) {
    const int16_t kmm = m.ov_f86;
    kmm_rec b{};
    kslist_rec ks{};
    if (kmm <= 0 || !fig_record_of(WF_KMM, kmm - 1, b, kWhat) || b.kslist[0] <= 0) continue;
    if (fig_record_of(WF_KSLIST, b.kslist[0] - 1, ks, kWhat) && ks.found_kind == 0) return true;
  }
  return false;
}

// A grade beam: its values from the foundation stage's beam forces over the ground reactions
// (the frame's own values of the case with the additions of the pile-head case), on piles the
// long-term moments of its section design; the straight diagram under the horizontal case
// shows the centre moment at its middle. A beam without ground reactions is no grade beam and
// is passed over in every case (a foundation figure shows foundation forces only). false ends
// the members (a record cannot be read); *drawn false when the beam is passed over.
bool grade_beam(moment_draw& d, const wt_elm_rec& e, bool& drawn) {
  drawn = false;
  const int k = d.mc.index;
  const bool wind = d.c.kind == 58;
  if (e.fogkm == 0) return true;
  kw_fog_rec g{};
  kw_fogkm_rec f{};
  unsigned char gd[sizeof(km_gdaw_rec)];
  if (!fig_record_of(WF_KW_FOGKM, e.fogkm - 1, f, kWhat)) return false;
  if (e.found_rec < 0 || e.found_rec >= wfc_rcnt(WF_KM_GDAW) ||
      fig_read_bytes(WF_KM_GDAW, e.found_rec, gd, sizeof gd, kWhat) != 0)
    return false;
  if (!fig_record_of(wind ? WF_KW_WFOG : WF_KW_FOG, e.force_rec, g, kWhat)) return false;
  float* groups[3] = {g.ML, g.MC, g.MR};
  const float* from[3] = {f.endI, f.centre, f.endJ};
  const float add[3] = {f.head1.endI, f.head1.centre, f.head1.endJ};
  const bool piles = on_piles(e) && f.spans == 1;
  for (int i = 0; i < 3; ++i) {
    groups[i][2] += add[i];
    groups[i][0] = from[i][0], groups[i][1] = from[i][1], groups[i][3] = from[i][3];
    if (piles) groups[i][0] = (i < 2 ? -1 : 1) * f32_at(gd, 168 + 16 * static_cast<size_t>(i));
  }
  drawn = true;
  const fig_mpt A = d.w.at(e.cl_start), B = d.w.at(e.cl_end);
  if (k < 2) {
    const fig_mpt M{(A.x + B.x) / 2, (A.y + B.y) / 2, 0};
    const fig_mpt ia{A.x, A.y - d.off(g.ML[k]), 0}, jb{B.x, B.y + d.off(g.MR[k]), 0}, mm{M.x, M.y - d.off(g.MC[k]), 0};
    d.line(A, ia, 1);
    d.line(B, jb, 1);
    d.curve({ia, mm, jb});
    d.label(ia, num(g.ML[k]), 1, true, 0, -14, false, 0, 2);
    d.label(jb, num(g.MR[k]), 1, true, 0, -14, false, 0, 2);
    d.label(mm, num(g.MC[k]), 1, true, 0, 8, false, 0, -1);
    return true;
  }
  const fig_mpt S = fig_beam_end(d.w, e, e.nb_left, true, kWhat), E = fig_beam_end(d.w, e, e.nb_right, false, kWhat);
  if (e.split_chain > 0) {
    // The pieces show the frame's own values.
    kw_fog_rec own{};
    bool next = false;
    if (beam_record(d, e, own, next) && !next) {
      d.i_tick(S, own.ML[k]);
      split_beam(d, e, own, S, E);
    }
    return true;
  }
  const fig_mpt is{S.x, S.y - d.off(g.ML[k]), 0}, je{E.x, E.y + d.off(g.MR[k]), 0};
  d.line(S, is, 1);
  d.line(E, je, 1);
  d.line(is, je, 1);
  d.label(is, num(g.ML[k]), 0, true, 4, 40, true, 1, -7);
  d.label(je, num(g.MR[k]), 2, true, 8, -20, true, 3, 4);
  d.middle(S, E, g.MC[2]);
  return true;
}

// The piles under the foundation members of the line with their moments over the depth, the
// longest pile 8000 mm long on the screen and 3700 on paper; one moment scale for both
// directions.
void pile_moments(moment_draw& d, int dir, int32_t f) {
  fig_call& c = d.c;
  const grid_lattice g = model_grid(view().job.model);
  const int32_t sui = wfc_rcnt(WF_FTS_SUI);
  double mmax = 0, lmax = 0;
  bool lengths = true;
  for (int32_t r = 0; r < sui; ++r) {
    fts_sui_rec p{};
    if (fig_read(WF_FTS_SUI, r, p, kWhat) != 0) {
      fig_note("F_FTS_SUI Read Error Rec[%3d]", r);
      lengths = false;
      continue;
    }
    for (float m : {p.head_moment[0][0], p.head_moment[1][0]})
      if (std::fabs(m) > std::fabs(mmax)) mmax = m;
    if (lengths && p.L > lmax) lmax = p.L;
  }
  if (!(lmax > 0)) {
    fig_note("figure %s: no pile of the pile results has a length; no pile drawn", kWhat);
    return;
  }
  const int32_t hmin = view().job.min_storey_height;
  const double L = hmin == VIEW_NO_HEIGHT ? 0.0 : hmin / 10.0 * 4;
  const double mark = c.target == FIG_SCREEN ? scr_scale_len(static_cast<int32_t>(std::trunc(L))) : prt_clamp_len(L);
  const double s = std::fabs(mmax) > 1e-6 ? (mark != 0 ? mark : L) / std::fabs(mmax) : 0.0;
  const double t = (c.target == FIG_SCREEN ? 8.0 : 3.7) / lmax;
  const bool x_dir = c.kind == 52;
  fig_piles_drawn drawn;
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t r = 0; r < (dir == 0 ? g.nx2 : g.ny2); r += 2) {
      int32_t x, y;
      fig_frame_xy(dir, f, r, x, y);
      const idseg_rec* cell = model_cell(view().job.model, x, y, z);
      elm_rec el{};
      if (!cell || !fig_element(*cell, el, kWhat)) continue;
      const fig_elm_box box = fig_elm_elevation(el, dir);
      for (int i = 0; i < fig_members(el); ++i) {
        const elm_atm& m = el.atm[i];
        const fig_mpt S{fig_mm(static_cast<double>(box.c[3].x) + m.MP), fig_mm(box.c[3].y - std::trunc(m.OT[1])), 0};
        fig_pile pl;
        if (!fig_pile_of(m, pl, true, kWhat)) continue;
        const fts_sui_rec& p = pl.pile;
        const int32_t link = p.sigl[x_dir ? 0 : 1][0];
        if (link == 0) {
          fig_note(x_dir ? "CONTINUE : fts_sui.sigl[0][0] = 0" : "CONTINUE : fts_sui.sigl[1][0] = 0");
          continue;
        }
        const int file = x_dir ? WF_FTSIGX : WF_FTSIGY;
        ftsig_rec sg{};
        if (link < 1 || link > wfc_rcnt(file) || fig_read(file, link - 1, sg, kWhat) != 0) {
          fig_note(x_dir ? "F_FTSIGX Read Error Rec[%3d]" : "F_FTSIGY Read Error Rec[%3d]", link - 1);
          continue;
        }
        const int32_t xc = fig_mm(S.x + std::trunc(pl.pos)), half = fig_mm(p.kei[0] / 2);
        if (drawn.seen(pl, xc)) continue;
        const int32_t yb = fig_mm(S.y + std::trunc(p.L * -1000.0 * t));
        const fig_mpt body[4] = {{xc - half, yb, 0}, {xc + half, yb, 0}, {xc + half, S.y, 0}, {xc - half, S.y, 0}};
        if (c.paint() || c.target == FIG_PAPER) fig_quad(c, body, FIG_REGION_COLOUR, 10);
        d.line({xc, yb, 0}, {xc, S.y, 0}, 1);
        const int n = std::clamp<int>(sg.n, 0, FTSIG_NODES);
        const double head = n > 0 ? std::fabs(sg.node[0].M) : 0.0;
        const fig_mpt toe{xc, yb, 0};
        if (c.target == FIG_SCREEN) {
          if (c.paint()) {
            const ras_point ds = scr_point(S), dt = scr_point(toe);
            scr_text(c.dc, 2, ds.x, ds.y + 3, fig_num("%7.1f", head), 10);
            scr_text(c.dc, 1, dt.x, dt.y + 3, fig_pile_kind_name(p.kind[0]), 10);
            scr_text(c.dc, 1, dt.x, dt.y + 15, fig_num("%5.0f", p.L * 1000.0), 10);
          }
        } else {
          const fig_point ps = prt_point(S), pt = prt_point(toe);
          fig_label(0, 1, ps.x + 1, ps.y + 1, fig_num("%.2f", head));
          fig_label(1, 0, pt.x, pt.y - 1, fig_num("%5.0f", p.L * 1000.0));
        }
        fig_mpt prev{};
        for (int k = 0; k < n; ++k) {
          const fig_mpt q{xc + fig_mm(-sg.node[k].M * s), fig_mm(S.y + std::trunc(sg.node[k].depth * -1000.0 * t)), 0};
          if (k > 0) d.line(prev, q, 1);
          prev = q;
        }
      }
    }
}

}  // namespace

int moments_draw(fig_call& c) {
  if (c.kind != 9 && c.kind != 62 && c.kind != 90 && (c.kind < 52 || c.kind > 58)) return -1;
  if (pile_kind(c.kind) && wfc_rcnt(WF_FTS_SUI) <= 0) return -1;
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  moment_draw d{c, w, case_of(c)};
  // What a line has to show: a grade beam on the grade-beam figures; on the others a beam, or
  // under the horizontal case a pier; the pile figures their frame.
  const auto beams = [&](bool grade) {
    return std::any_of(w.elm.begin(), w.elm.end(), [&](const wt_elm_rec& e) {
      return e.kind != WT_PIER && e.kind != WT_NARROW_PIER && (!grade || e.fogkm != 0);
    });
  };
  if (grade_beam_kind(c.kind) ? !beams(true) : !pile_kind(c.kind) && !(c.kind != 62 && d.mc.index == 2) && !beams(false))
    return -1;
  if (c.check()) return 1;
  if (c.kind != 62 && !pile_kind(c.kind)) {
    const double mmax = grade_beam_kind(c.kind) ? largest_grade_moment() : largest_moment(d.mc);
    const int32_t hmin = view().job.min_storey_height;
    const double L = hmin == VIEW_NO_HEIGHT ? 0.0 : hmin / 10.0 * 4;
    const double mark = c.target == FIG_SCREEN ? scr_scale_len(static_cast<int32_t>(std::trunc(L))) : prt_clamp_len(L);
    d.s = std::fabs(mmax) > 1e-6 ? (mark != 0 ? mark : L) / std::fabs(mmax) : 0.0;
  }
  background(c, w);
  int result = -1;
  for (const wt_elm_rec& e : w.elm) {
    const bool is_pier = e.kind == WT_PIER || e.kind == WT_NARROW_PIER;
    d.line(w.at(e.cl_start), w.at(e.cl_end), 2);
    // The piers' diagrams belong to the wall-frame kinds' horizontal case; the pile figures
    // show the frame without diagrams.
    const bool frame_only = pile_kind(c.kind);
    bool counted = true;
    if (is_pier) {
      if (c.kind != 62 && !frame_only && !grade_beam_kind(c.kind) && d.mc.index == 2 && !pier(d, e)) break;
    } else if (!frame_only) {
      kw_fog_rec g{};
      bool next = false;
      if (!beam_record(d, e, g, next)) break;
      if (grade_beam_kind(c.kind)) {
        if (!next && !grade_beam(d, e, counted)) break;
      } else if (!next) {
        if (c.kind == 62)
          load_spans(d, e);
        else
          beam(d, e, g);
      }
    }
    if (is_pier) {
      const fig_mpt A = w.at(e.cl_start), B = w.at(e.cl_end);
      d.line(A, w.at(e.wza[WZ_RD]), 2);
      d.line(B, w.at(e.wza[WZ_RU]), 2);
      d.line(A, w.at(e.wza[WZ_LD]), 2);
      d.line(B, w.at(e.wza[WZ_LU]), 2);
    }
    if (counted) result = 1;
  }
  if (pile_kind(c.kind)) pile_moments(d, fig_frame_dir(c), c.level);
  return result;
}
