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
  return m;
}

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
  const int n = fig_joint_count(e, kWhat);
  for (int k = 0; k < n; ++k) {
    wtjt_rec j{};
    if (!fig_joint(e, k, j, kWhat)) continue;
    const idseg_rec* cell = model_cell(view().job.model, j.x, j.y, j.level);
    elm_rec el{};
    if (!cell || !fig_element(*cell, el, kWhat) || j.sub < 0 || j.sub >= fig_members(el)) continue;
    const elm_atm& m = el.atm[j.sub];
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

}  // namespace

bool fig_moment_kind_drawn(int kind) { return kind == 9 || kind == 57 || kind == 62 || kind == 90; }

int moments_draw(fig_call& c) {
  if (!fig_moment_kind_drawn(c.kind)) return -1;
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  moment_draw d{c, w, case_of(c)};
  if (c.kind != 62) {
    const double mmax = largest_moment(d.mc);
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
    if (is_pier) {
      if (c.kind != 62 && d.mc.index == 2 && !pier(d, e)) break;
    } else {
      kw_fog_rec g{};
      bool next = false;
      if (!beam_record(d, e, g, next)) break;
      if (!next) {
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
    result = 1;
  }
  return result;
}
