// Kinds 30, 31 and 32, the foundation plans of a floor level: the ground reaction figure (the
// members with the weights the mat calculation gives them, the mat's slab regions and
// cantilever slabs, and the strip foundation's footings, with their borne weights and contact
// pressures by the figure's two options), the footing plan (the wall columns and every footing
// of the foundation list to its plan size) and the foundation load concentration figure (the
// wall columns, the foundation beams with their ground-beam data numbers and every foundation
// list entry as a footing with its number and axial load).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "foundation plan";

void line(fig_call& c, const fig_mpt& a, const fig_mpt& b, int width, int style) {
  const fig_mpt p[2] = {a, b};
  if (c.target == FIG_SCREEN)
    scr_line(c.dc, p, c.pass, 0, width, figs().fg);
  else
    prt_line(style, p);
}

// A centred text at a model point: on the screen moved (dx, dy) pixels (paint pass only), on
// paper moved (px, py) mm, size 0.
void text(fig_call& c, const fig_mpt& at, const std::string& t, int dx, int dy, double px, double py) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const ras_point d = scr_point(at);
    scr_text(c.dc, 1, d.x + dx, d.y + dy, t, 10);
  } else {
    const fig_point p = prt_point(at);
    fig_label(1, 0, p.x + px, p.y + py, t);
  }
}

// The three-line block of a region, cantilever slab or footing at its reference point: the
// number always, the borne weight and the contact pressure by the options.
void block(fig_call& c, const fig_mpt& at, const std::string& number, const std::string& weight,
           const std::string& pressure, bool along_y_footing = false) {
  const view_select& s = view().sel;
  const bool w = s.options[OMO_560_WEIGHT] != 0, g = s.options[OMO_560_GROUND] != 0;
  if (along_y_footing) {
    text(c, at, number, -6, 0, -2.4, 3.4);
    if (w) text(c, at, weight, -6, 10, -2.4, 1.0);
    if (g) text(c, at, pressure, -6, 20, -2.4, -1.4);
    return;
  }
  text(c, at, number, 0, -12, 0, 3.4);
  if (w) text(c, at, weight, 0, -2, 0, 1.0);
  if (g) text(c, at, pressure, 0, 8, 0, -1.4);
}

// The middle of two model points (their device points on the screen, page points on paper
// agree with it up to rounding): integer halves.
fig_mpt middle(const fig_mpt& a, const fig_mpt& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, a.z}; }

// The footing outline of a member with a foundation list entry: its footing's plan size about
// the member's position (the list's middle mark centring it between the member's ends), the X
// size always along X; the four sides drawn from the top one round to the right one; its
// centre and the middles of its top and left sides. false when the entry names no footing or
// a record cannot be read (logged).
bool footing(fig_call& c, const fig_edge& e, const elm_atm& m, fig_mpt& centre, fig_mpt& top_mid, fig_mpt& left_mid) {
  kslist_rec ks{};
  ftftin_rec ft{};
  if (m.ov_f78 <= 0 || m.ov_f78 > wfc_rcnt(WF_KSLIST) || fig_read(WF_KSLIST, m.ov_f78 - 1, ks, kWhat) != 0) return false;
  if (ks.ftftin <= 0 || ks.ftftin > wfc_rcnt(WF_FTFTIN) || fig_read(WF_FTFTIN, ks.ftftin - 1, ft, kWhat) != 0) {
    fig_note("figure %s: foundation list entry %d names footing entry %d, which cannot be read; no footing drawn", kWhat,
             m.ov_f78, ks.ftftin);
    return false;
  }
  fig_mpt seg[2];
  fig_member_segment(e, m.MP, m.EP, seg);
  const double B = ft.size_x * 1000.0, D = ft.size_y * 1000.0;
  const double h = ks.pile_pos == KSLIST_MIDDLE ? (e.along_x ? (seg[1].x - seg[0].x) / 2.0 : (seg[1].y - seg[0].y) / 2.0)
                                                : static_cast<double>(ks.pile_pos);
  const double a = std::max(0.0, fig_line_angle({static_cast<double>(e.n1->x), static_cast<double>(e.n1->y),
                                                 static_cast<double>(e.n2->x), static_cast<double>(e.n2->y)})) *
                   0.017453292519943295;
  const double cs = std::cos(a) * m.MP, sn = std::sin(a) * m.MP;
  const int32_t left = e.n1->x + fig_mm(e.along_x ? cs - B / 2 + h : cs - B / 2);
  const int32_t bottom = e.n1->y + fig_mm(e.along_x ? sn - D / 2 : sn - D / 2 + h);
  const int32_t right = left + fig_mm(B), top = bottom + fig_mm(D);
  const int32_t z = e.n1->z;
  const fig_mpt tl{left, top, z}, tr{right, top, z}, bl{left, bottom, z}, br{right, bottom, z};
  line(c, tr, tl, 1, 1);
  line(c, tl, bl, 1, 1);
  line(c, bl, br, 1, 1);
  line(c, br, tr, 1, 1);
  centre = {fig_mm(left + B / 2), fig_mm(bottom + D / 2), z};
  top_mid = {centre.x, tl.y, z};
  left_mid = {left, centre.y, z};
  return true;
}

// Calls fn(edge, element) for every edge of level z in the plans' order whose element record
// can be read; stops when fn returns true.
template <class F>
bool each_edge(int32_t z, F&& fn) {
  const grid_lattice g = model_grid(view().job.model);
  return fig_walk_edges(g, [&](int32_t x, int32_t y) {
    fig_edge e;
    elm_rec el{};
    if (!fig_edge_at(x, y, z, e) || !fig_element(*e.cell, el, kWhat)) return false;
    return fn(e, el);
  });
}

// The ground reaction figure.
int reaction(fig_call& c) {
  const int32_t z = c.level;
  if (c.check()) {
    for (int file : {static_cast<int>(WF_KW_BTS), static_cast<int>(WF_KW_BTSN)}) {
      unsigned char r[960];
      if (wfc_rcnt(file) > 0 && fig_read_bytes(file, 0, r, sizeof r, kWhat) == 0) return 1;
    }
    return -1;
  }
  // The members with their weights.
  for (int32_t r = 0; r < wfc_rcnt(WF_KW_BTB); ++r) {
    kw_btb_rec b{};
    if (fig_read(WF_KW_BTB, r, b, kWhat) != 0 || b.z != z) continue;
    fig_edge e;
    elm_rec el{};
    if (!fig_edge_at(b.x, b.y, z, e) || !fig_element(*e.cell, el, kWhat) || b.member < 0 || b.member >= fig_members(el))
      continue;
    fig_mpt seg[2];
    fig_member_segment(e, el.atm[b.member].MP, el.atm[b.member].EP, seg);
    const std::string number = std::to_string(b.load_rec + 1), weight = fig_num("%.2f", b.N);
    if (c.target == FIG_SCREEN) {
      scr_line_label(c.pass, c.dc, seg, number, 0, 2);
      text(c, middle(seg[0], seg[1]), weight, 0, 4, 0, 0);
    } else {
      prt_line(2, seg);
      text(c, middle(seg[0], seg[1]), number, 0, 0, 0, 1.0);
      text(c, middle(seg[0], seg[1]), weight, 0, 0, 0, -1.4);
    }
  }
  int result = -1;
  const model_state& m = view().job.model;
  // The mat's slab regions and cantilever slabs.
  for (int32_t r = 0; r < wfc_rcnt(WF_KW_BTS); ++r) {
    kw_bts_rec s{};
    if (fig_read(WF_KW_BTS, r, s, kWhat) != 0 || s.level != z) continue;
    const std::string weight = fig_num("%.2f", s.total_load), pressure = fig_num("(%.2f)", s.ground);
    if (s.side_panel == 0) {
      // The perimeter nodes from the lower left corner: up the left side, along the top, down
      // the right side and back along the bottom.
      std::vector<fig_mpt> pts;
      int32_t x = s.x0 - 1, y = s.y0 - 1;
      const int32_t x2 = s.x1 + 1, y2 = s.y1 + 1;
      if (x2 < x || y2 < y || (x2 - x) % 2 || (y2 - y) % 2) {
        fig_note("figure %s: slab region %d runs from (%d, %d) to (%d, %d); not drawn", kWhat, r, s.x0, s.y0, s.x1, s.y1);
        continue;
      }
      const int n = (x2 - x) + (y2 - y);
      bool out = true, whole = true;
      for (int k = 0; k < n; ++k) {
        const pseg_rec* p = model_node(m, x, y, z);
        if (!p) {
          whole = false;
          break;
        }
        pts.push_back({p->x, p->y, p->z});
        if (x == x2 && y == y2) out = false;
        if (out) {
          if (x == s.x0 - 1 && y < y2)
            y += 2;
          else
            x += 2;
          if (x == x2 && y == y2) out = false;
        } else if (y > s.y0 - 1) {
          y -= 2;
        } else {
          x -= 2;
        }
      }
      if (!whole || pts.size() < 2) continue;
      if (c.paint() || c.target == FIG_PAPER)
        for (size_t k = 0; k < pts.size(); ++k) line(c, pts[k], pts[(k + 1) % pts.size()], 1, 1);
      block(c, middle(pts[0], pts[pts.size() / 2]), sj("床") + std::to_string(r + 1), weight, pressure);
      result = 1;
      continue;
    }
    fig_edge e;
    const wseg2_rec* w2 = model_edge2(m, s.x0, s.y0, z);
    if (!w2 || !fig_edge_at(s.x0, s.y0, z, e)) continue;
    const double a = std::max(0.0, fig_line_angle({static_cast<double>(e.n1->x), static_cast<double>(e.n1->y),
                                                   static_cast<double>(e.n2->x), static_cast<double>(e.n2->y)}));
    for (int side = 0; side < 2; ++side) {
      const cant_floor_blk& b = w2->lower[side];
      if (b.slist <= 0) continue;
      const int32_t nx = e.n1->x, ny = e.n1->y, l = b.side != 0 ? -b.depth : b.depth;
      fig_mpt p[4];
      if (e.along_x) {
        p[0] = {nx + b.start, ny, z}, p[3] = {nx + b.start + b.length, ny, z};
        p[1] = {p[0].x, p[0].y + l, z}, p[2] = {p[3].x, p[3].y + l, z};
      } else {
        p[0] = {nx, ny + b.start, z}, p[3] = {nx, ny + b.start + b.length, z};
        p[1] = {p[0].x - l, p[0].y, z}, p[2] = {p[3].x - l, p[3].y, z};
      }
      if (a != 0)
        for (fig_mpt& q : p) {
          int32_t dx = q.x - nx, dy = q.y - ny;
          pt_rotate(dx, dy, e.along_x ? a : a - 90);
          q.x = nx + dx, q.y = ny + dy;
        }
      if (c.paint() || c.target == FIG_PAPER) {
        line(c, p[0], p[1], 1, 1);
        line(c, p[1], p[2], 1, 1);
        line(c, p[2], p[3], 1, 1);
      }
      block(c, middle(p[0], p[2]), sj("片") + std::to_string(r + 1), weight, pressure);
      result = 1;
    }
  }
  // The strip foundation's footings.
  for (int32_t r = 0; r < wfc_rcnt(WF_KW_BTSN); ++r) {
    kw_btsn_rec s{};
    if (fig_read(WF_KW_BTSN, r, s, kWhat) != 0 || s.z != z) continue;
    fig_edge e;
    elm_rec el{};
    if (!fig_edge_at(s.x, s.y, z, e) || !fig_element(*e.cell, el, kWhat) || s.member >= fig_members(el)) continue;
    const elm_atm& mb = el.atm[s.member];
    if (mb.ov_f78 <= 0) continue;
    // The reference point: the middle of the top side (along X) or of the left side (along Y).
    fig_mpt centre, top, left_side;
    if (!footing(c, e, mb, centre, top, left_side)) continue;
    const fig_mpt at = e.along_x ? top : left_side;
    const std::string pressure = std::fabs(s.A) > 0.0001 ? fig_num("(%.2f)", s.Nf / s.A) : std::string("0.00");
    block(c, at, sj("ﾌｰﾁﾝｸﾞ") + std::to_string(r + 1), fig_num("%.2f", s.Nf), pressure, !e.along_x);
  }
  return result;
}

// The footing plan and the foundation load concentration figure.
int footings(fig_call& c, bool loads) {
  int result = -1;
  const bool found = each_edge(c.level, [&](const fig_edge& e, const elm_rec& el) {
    for (int i = 0; i < fig_members(el); ++i) {
      const elm_atm& m = el.atm[i];
      fig_mpt seg[2];
      fig_member_segment(e, m.MP, m.EP, seg);
      if ((m.P & ATM_WALL_COLUMN) && !c.check()) {
        if (c.target == FIG_SCREEN) {
          if (loads)
            scr_line(c.dc, seg, c.pass, 0, 2, figs().fg);
          else
            scr_line_label(c.pass, c.dc, seg, std::to_string(m.FRD + 1), 0, 2);
        } else {
          prt_line(2, seg);
          if (!loads) text(c, middle(seg[0], seg[1]), std::to_string(m.FRD + 1), 0, 0, 0, 1.0);
        }
      }
      if (loads && m.ov_f86 != 0) {
        result = 1;
        if (c.check()) return true;
        if (seg[0].x == seg[1].x && seg[0].y == seg[1].y) continue;
        const std::string label = "[" + std::to_string(m.ov_f86) + "]";
        if (c.target == FIG_SCREEN)
          scr_line_label(c.pass, c.dc, seg, label, 0, 1);
        else
          text(c, middle(seg[0], seg[1]), label, 0, 0, 0, e.along_x ? 3.0 : 1.0);
      }
      if (m.ov_f78 == 0) continue;
      if (!loads) {
        kslist_rec ks{};
        if (m.ov_f78 < 0 || m.ov_f78 > wfc_rcnt(WF_KSLIST) || fig_read(WF_KSLIST, m.ov_f78 - 1, ks, kWhat) != 0 ||
            ks.ftftin <= 0)
          continue;
      }
      result = 1;
      if (c.check()) return true;
      fig_mpt centre, top, left_side;
      if (!footing(c, e, m, centre, top, left_side) || !loads) continue;
      kslist_rec ks{};
      fig_read(WF_KSLIST, m.ov_f78 - 1, ks, kWhat);
      if (c.target == FIG_SCREEN) {
        if (c.paint()) {
          const ras_point d = scr_point(centre);
          scr_text(c.dc, 1, d.x + 6, d.y - 6, std::to_string(m.ov_f78), 10);
        }
      } else {
        text(c, centre, std::to_string(m.ov_f78), 0, 0, -1.0, 1.0);
      }
      ftoutp_rec o{};
      if (ks.footing > 0 && ks.footing <= wfc_rcnt(WF_FTOUTP) && fig_read(WF_FTOUTP, ks.footing - 1, o, kWhat) == 0) {
        if (c.target == FIG_SCREEN) {
          if (c.paint()) {
            const ras_point d = scr_point(centre);
            scr_text(c.dc, 1, d.x + 6, d.y + 9, fig_num("%.2f", o.NL), 10);
          }
        } else {
          text(c, centre, fig_num("%.2f", o.NL), 0, 0, -1.0, -3.0);
        }
      }
    }
    return false;
  });
  return found ? 1 : result;
}

}  // namespace

int foundation_plans_draw(fig_call& c) {
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, c.level);
  if (c.kind == 30) return reaction(c);
  return footings(c, c.kind == 32);
}
