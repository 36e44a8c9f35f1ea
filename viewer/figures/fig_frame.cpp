/*
 * Turns grid nodes, elements and wall-frame records into elevation points (plan x or y across,
 * height z up, third coordinate 0) and draws them on the screen or the paper page. A wall-frame
 * figure first has its line's element run loaded into a fig_wall_frame; the region, axis and
 * beam-end helpers then place record coordinates through that frame's at(). Joints lead from a
 * wall-frame element to a lattice cell, its element record and one member of it. Record numbers
 * are checked against the file's count before most reads, and a bad one is logged and left out.
 * Drawing depends on the call's target and pass and on the shared view and figure state.
 */
#include "viewer/figures/fig_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

// Truncates towards zero, so -2.7 gives -2. The clamp comes before the cast because converting a
// double outside the int32_t range is undefined; NaN and infinity become 0.
int32_t fig_mm(double v) {
  constexpr double kFar = 1 << 30;
  return std::isfinite(v) ? static_cast<int32_t>(std::trunc(std::clamp(v, -kFar, kFar))) : 0;
}

// The result is cut at 63 characters, since snprintf keeps the last byte of the buffer for the
// terminator. fmt must take exactly one double.
std::string fig_num(const char* fmt, double v) {
  char b[64];
  std::snprintf(b, sizeof b, fmt, v);
  return b;
}

// The screen and the page keep separate directions, so the same call can differ by target. Values
// other than 1 count as 0, which lets callers test just dir == 0.
int fig_frame_dir(const fig_call& c) {
  const int d = c.target == FIG_SCREEN ? fig_item_view().frame_dir : figs().page.dir;
  return d == 1 ? 1 : 0;
}

fig_mpt fig_node_elevation(const pseg_rec& n, int dir) { return {dir == 0 ? n.x : n.y, n.z, 0}; }

// The corners are relative to PT[4], whose parts are crossed: its v moves the corners horizontally
// and its u vertically. The shift is taken off both in 64 bits, so extreme coordinates cannot wrap
// before fig_mm clamps them.
fig_elm_box fig_elm_elevation(const elm_rec& e, int dir) {
  const origin_row sh = fig_shift();
  const int64_t dh = static_cast<int64_t>(e.PT[4].v) - (dir == 0 ? sh.x : sh.y);
  const int64_t dv = static_cast<int64_t>(e.PT[4].u) - sh.z;
  fig_elm_box b;
  for (int i = 0; i < 4; ++i)
    b.c[i] = {fig_mm(static_cast<double>(e.PT[i].u + dh)), fig_mm(static_cast<double>(e.PT[i].v + dv)), 0};
  return b;
}

// Finds the height of edge a-b at x by crossing it with a long upright line. An edge without
// length or without a crossing gives the height of a, so the result lies at x in either case.
fig_mpt fig_at_x(double x, const fig_mpt& a, const fig_mpt& b) {
  const fig_line v{x, 0, x, 9999999.9};
  const fig_line edge{static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                      static_cast<double>(b.y)};
  fig_point p{x, static_cast<double>(a.y)};
  if (fig_line_angle(edge) < 0 || fig_line_cross(v, edge, p) != 0) p = {x, static_cast<double>(a.y)};
  return {fig_mm(p.x), fig_mm(p.y), 0};
}

// The column runs from MP to MP + OT[0], measured from corner 3. Hanging, it drops OT[1] below
// that corner with level ends; otherwise its ends follow the edges 0-1 and 3-2, so it fits a
// sloped element. Both branches order the points alike: lower start, upper start or its mirror at
// the low end, so q[0] and q[2] stay opposite corners, as fig_quad_label needs.
void fig_wall_column(const fig_elm_box& box, const elm_atm& m, bool hanging, fig_mpt q[4]) {
  const fig_mpt* b = box.c;
  const double x1 = static_cast<double>(b[3].x) + m.MP, x2 = x1 + m.OT[0];
  if (hanging) {
    const int32_t top = b[3].y, low = fig_mm(top - m.OT[1]);
    q[0] = {fig_mm(x1), low, 0}, q[1] = {fig_mm(x2), low, 0}, q[2] = {fig_mm(x2), top, 0}, q[3] = {fig_mm(x1), top, 0};
  } else {
    q[0] = fig_at_x(x1, b[0], b[1]), q[1] = fig_at_x(x1, b[3], b[2]);
    q[2] = fig_at_x(x2, b[3], b[2]), q[3] = fig_at_x(x2, b[0], b[1]);
  }
}

// Turns a depth square to the slope into an upright one; a is in degrees. Depth 600 with a = 30 in
// kind 1 gives 600 / sin 60 = 693. In kind 2, a = 330 gives sin(-60), and the leading minus makes
// the result 693 again.
double fig_beam_depth(const elm_rec& e, double depth, double a, const char* what) {
  switch (e.KJ) {
    case 0: return depth;
    case 1: return depth / std::sin((90 - a) * 0.017453292519943295);
    case 2: return -(depth / std::sin((270 - a) * 0.017453292519943295));
    default:
      fig_note("figure %s: an element of slope kind %d has no beam depth of its own; drawn flat", what, e.KJ);
      return depth;
  }
}

// Entries count from 1 and records from 0. The count is zeroed before the read, so a caller
// looping over it after a failure draws nothing.
bool fig_opening_list(int32_t entry, klist2x4_rec& k, int& count, const char* what) {
  k = klist2x4_rec{};
  count = 0;
  if (entry < 1 || entry > wfc_rcnt(WF_KLIST2X4) || fig_read(WF_KLIST2X4, entry - 1, k, what) != 0) {
    fig_note("figure %s: an edge names opening list entry %d, which cannot be read; its openings left out", what, entry);
    return false;
  }
  // A stored count outside 0 to 5 is cut to that range and logged: 7 gives 5, -1 gives 0. Callers
  // can therefore index the openings up to count.
  count = std::clamp<int>(k.count, 0, 5);
  if (count != k.count) fig_note("figure %s: opening list entry %d names %d openings; %d drawn", what, entry, k.count, count);
  return true;
}

// The middle is taken between q[0] and q[2], so these must be opposite corners. The text is raised
// by 6 pixels on the screen, where y grows downwards, and by 1 mm on paper, where it grows
// upwards.
void fig_quad_label(fig_call& c, const fig_mpt q[4], const std::string& text) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const ras_point a = scr_point(q[0]), b = scr_point(q[2]);
    scr_text(c.dc, 1, (a.x + b.x) / 2, (a.y + b.y) / 2 - 6, text, 10);
  } else {
    const fig_point a = prt_point(q[0]), b = prt_point(q[2]);
    fig_label(1, 0, (a.x + b.x) / 2, (a.y + b.y) / 2 + 1, text);
  }
}

// The screen uses colour and clip, paper uses pattern; each ignores the other's arguments. The
// pass is handed on to scr_polygon, so callers need not test it first.
void fig_quad(fig_call& c, const fig_mpt q[4], fig_colorref colour, int pattern, bool clip) {
  if (fig_recording_calls())
    fig_rec_call("fig quad %d %06X %d %s", c.target, colour, pattern, fig_rec_points(4, q).c_str());
  if (c.target == FIG_SCREEN) {
    ras_point dv[4];
    scr_to_dev(4, q, dv);
    const ras_rect& r = figs().scr.client;
    const int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
    scr_polygon(c.pass, c.dc, 4, dv, colour, clip ? 1 : 0, rect);
  } else {
    fig_point pg[4];
    prt_to_page(4, q, pg);
    prt_polygon(pattern, 1, 4, pg);
  }
}

// True with an empty elm means a valid line without elements; false means the line cannot be
// drawn. The base is set from the line's first node on level 0 before the records are looked at.
bool fig_wall_frame_of(const fig_call& c, fig_wall_frame& w, const char* what) {
  w = fig_wall_frame{};
  const int dir = fig_frame_dir(c);
  const int32_t f = c.level;
  const model_state& m = view().job.model;
  const pseg_rec* n = dir == 0 ? model_node(m, 1, f, 0) : model_node(m, f, 1, 0);
  if (!n) {
    fig_note("figure %s: frame line %d (direction %d) is no grid line of the model; not drawn", what, f, dir);
    return false;
  }
  w.base = fig_node_elevation(*n, dir);
  w.record = dir == 0 ? f / 2 : view().job.yspans + 1 + f / 2;
  if (w.record >= wfc_rcnt(WF_WT_CTL)) {
    fig_note("figure %s: frame line %d (direction %d) names WT_CTL record %d, which the file does not hold; not drawn",
             what, f, dir, w.record);
    return false;
  }
  wt_ctl_rec ctl{};
  if (fig_read(WF_WT_CTL, w.record, ctl, what) != 0) return false;
  // A negative count is taken as 0, so it cannot shorten the run of the other group. Both groups
  // are read as one run starting at ctl.first.
  const int32_t count = std::max<int32_t>(0, ctl.piers) + std::max<int32_t>(0, ctl.others);
  if (count == 0) return true;
  if (ctl.first < 0 || static_cast<int64_t>(ctl.first) + count > wfc_rcnt(WF_WT_ELM)) {
    fig_note("figure %s: WT_CTL record %d names elements %d to %d, beyond what WT_ELM holds; not drawn", what,
             w.record, ctl.first, ctl.first + count - 1);
    return false;
  }
  w.elm.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    if (fig_read(WF_WT_ELM, ctl.first + i, w.elm[static_cast<size_t>(i)], what) != 0) {
      // One unreadable element drops the whole run, so the caller never sees a list padded with
      // empty elements.
      w.elm.clear();
      return false;
    }
  return true;
}

// Bounds the loops over an element's joints to 0 to WT_JOINTS whatever the record holds, logging a
// count it had to change.
int fig_joint_count(const wt_elm_rec& e, const char* what) {
  if (e.joints >= 0 && e.joints <= WT_JOINTS) return e.joints;
  fig_note("figure %s: a wall-frame element names %d joints; %d taken", what, e.joints, e.joints < 0 ? 0 : WT_JOINTS);
  return e.joints < 0 ? 0 : WT_JOINTS;
}

// Joint k is record joint_first + k. The cell is checked here, so on true the joint's own x, y and
// level name a cell of the lattice; out must not be used on false.
bool fig_joint(const wt_elm_rec& e, int k, wtjt_rec& out, const char* what) {
  out = wtjt_rec{};
  const int32_t r = static_cast<int32_t>(e.joint_first) + k;
  if (e.joint_first < 0 || r >= wfc_rcnt(WF_WTJT)) {
    fig_note("figure %s: a wall-frame element names joint record %d, which WTJT does not hold; left out", what, r);
    return false;
  }
  if (fig_read(WF_WTJT, r, out, what) != 0) return false;
  if (!model_cell(view().job.model, out.x, out.y, out.level)) {
    fig_note("figure %s: WTJT record %d names cell (%d, %d, %d) outside the lattice; left out", what, r, out.x, out.y,
             out.level);
    out = wtjt_rec{};
    return false;
  }
  return true;
}

// Bottom corners are shifted by drop_bottom and top corners by drop_top, in height alone. The
// order runs round the outline from lower left over upper left, as fig_quad expects.
void fig_frame_region(const fig_wall_frame& w, const wt_elm_rec& e, fig_mpt q[4]) {
  const int32_t lo = e.drop_bottom, hi = e.drop_top;
  q[0] = w.at(e.wza[WZ_LD][0], e.wza[WZ_LD][1] + lo);
  q[1] = w.at(e.wza[WZ_LU][0], e.wza[WZ_LU][1] + hi);
  q[2] = w.at(e.wza[WZ_RU][0], e.wza[WZ_RU][1] + hi);
  q[3] = w.at(e.wza[WZ_RD][0], e.wza[WZ_RD][1] + lo);
}

namespace {

// Joint k of an element with its cell, the cell's element record and the joint's member;
// false (logged) when one of them cannot be had.
bool joint_member(const wt_elm_rec& e, int k, const idseg_rec*& cell, elm_rec& el, int& sub, const char* what) {
  wtjt_rec j{};
  if (!fig_joint(e, k, j, what)) return false;
  cell = model_cell(view().job.model, j.x, j.y, j.level);
  if (!cell || !fig_element(*cell, el, what)) return false;
  sub = j.sub;
  if (sub >= 0 && sub < fig_members(el)) return true;
  fig_note("figure %s: a joint names member %d of an element of %d members; left out", what, sub, fig_members(el));
  return false;
}

}  // namespace

// A joint that is a wall column marks just its own strip; another member marks the full element
// box, and that only with whole set. Hidden cells and joints that cannot be resolved are passed
// over while the rest are still drawn.
void fig_joint_regions(fig_call& c, const wt_elm_rec& e, bool whole, const char* what) {
  const int n = fig_joint_count(e, what);
  for (int k = 0; k < n; ++k) {
    const idseg_rec* cell = nullptr;
    elm_rec el{};
    int sub = 0;
    if (!joint_member(e, k, cell, el, sub, what) || (cell->flags & CELL_HIDDEN)) continue;
    const elm_atm& m = el.atm[sub];
    const fig_elm_box b = fig_elm_elevation(el, fig_frame_dir(c));
    if (m.P & ATM_WALL_COLUMN) {
      fig_mpt q[4];
      fig_wall_column(b, m, false, q);
      fig_quad(c, q, FIG_REGION_COLOUR, 10);
    } else if (whole) {
      fig_quad(c, b.c, FIG_REGION_COLOUR, 10);
    }
  }
}

// The sign of n picks the storey and the end. For a beam on level 2, n = 3 means index 2 on level
// 2 and its cl_end, while n = -3 means index 2 on level 3 and its cl_start. With n = 0, or when no
// element matches, the beam's own end is used.
fig_mpt fig_beam_end(const fig_wall_frame& w, const wt_elm_rec& b, int16_t n, bool left, const char* what) {
  if (n != 0) {
    const int storey = n > 0 ? b.level : b.level + 1, index = (n > 0 ? n : -n) - 1;
    for (const wt_elm_rec& e : w.elm)
      if (e.level == storey && e.index == index) return w.at(n > 0 ? e.cl_end : e.cl_start);
    fig_note("figure %s: a beam names the linked element %d, which its line does not hold; its own end taken", what, n);
  }
  return w.at(left ? b.cl_start : b.cl_end);
}

void fig_red_line(fig_call& c, const fig_mpt& a, const fig_mpt& b, int style) {
  const fig_mpt p[2] = {a, b};
  if (c.target == FIG_SCREEN)
    scr_line(c.dc, p, c.pass, 0, 1, FIG_AXIS_COLOUR);
  else
    prt_line(style, p);
}

void fig_hinge(fig_call& c, const fig_mpt& at) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const ras_point d = scr_point(at);
    scr_circle(c.dc, d.x, d.y, 2, FIG_AXIS_COLOUR, FIG_AXIS_COLOUR);
  } else {
    // The fill is state of the page and must be set before the circle is drawn.
    prt_dev_fill(1, 0);
    prt_dev_circle(prt_point(at), 0.5);
  }
}

void fig_mid_tick(fig_call& c, const fig_mpt& at) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const ras_point d = scr_point(at);
    // The device line leaves out its end point, so the tick covers y + 3 to y - 2.
    scr_dev_line(c.dc, 0, 1, FIG_AXIS_COLOUR, d.x, d.y + 3, d.x, d.y - 3);
  } else {
    const fig_point p = prt_point(at);
    const fig_point t[2] = {{p.x, p.y - 0.7}, {p.x, p.y + 0.7}};
    prt_dev_style(1);
    prt_dev_lines(2, t);
  }
}

// On the screen the text moves left by the fraction shift of its width, counted in bytes: with w =
// 5, four bytes and shift 0.5 it moves 10 pixels. Paper ignores shift and uses px and py.
void fig_frame_text(fig_call& c, const fig_mpt& at, const std::string& t, int dx, int dy, double shift, double px,
                    double py) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const int w = figs().scr.cw / 2;
    const ras_point d = scr_point(at);
    scr_text(c.dc, 0, d.x + dx - static_cast<int>(shift * static_cast<int>(t.size()) * w), d.y + dy, t, 10);
  } else {
    const fig_point p = prt_point(at);
    fig_label(0, 1, p.x + px, p.y + py, t);
  }
}

void fig_pier_regions(fig_call& c, const fig_wall_frame& w) {
  if (!c.paint() && c.target != FIG_PAPER) return;
  for (const wt_elm_rec& e : w.elm)
    if (e.kind == WT_PIER) {
      fig_mpt q[4];
      fig_frame_region(w, e, q);
      fig_quad(c, q, FIG_REGION_COLOUR, 10);
    }
}

// Piers and narrow piers also get a line from each axis end to the two wall corners on its side:
// cl_start to the lower ones, cl_end to the upper. Unlike fig_frame_region, the corners are taken
// without the drops.
void fig_frame_axes(fig_call& c, const fig_wall_frame& w, const wt_elm_rec& e, int width, int style) {
  const fig_mpt A = w.at(e.cl_start), B = w.at(e.cl_end);
  auto line = [&](const fig_mpt& p, const fig_mpt& q) {
    const fig_mpt s[2] = {p, q};
    if (c.target == FIG_SCREEN)
      scr_line(c.dc, s, c.pass, 0, width, FIG_AXIS_COLOUR);
    else
      prt_line(style, s);
  };
  line(A, B);
  if (e.kind == WT_PIER || e.kind == WT_NARROW_PIER) {
    line(A, w.at(e.wza[WZ_RD]));
    line(B, w.at(e.wza[WZ_RU]));
    line(A, w.at(e.wza[WZ_LD]));
    line(B, w.at(e.wza[WZ_LU]));
  }
}

// The plan segment runs from MP of the first joint's member to EP of the last one's, so the joints
// between are skipped and a single joint supplies both ends. With check_only, a readable first
// joint is enough and seg is left untouched. After false, seg may be half filled.
bool fig_pier_segment(const wt_elm_rec& e, int32_t z, fig_mpt seg[2], bool check_only, const char* what) {
  const model_state& m = view().job.model;
  const int n = fig_joint_count(e, what);
  if (n == 0) return false;
  for (int k = 0; k < n; ++k) {
    if (k != 0 && k != n - 1) continue;
    wtjt_rec j{};
    if (!fig_joint(e, k, j, what)) return false;
    if (check_only) return true;
    // The joint gives the place in plan, but cell and nodes are taken on level z, which may differ
    // from the joint's own level; hence they are tested again below.
    const idseg_rec* cell = model_cell(m, j.x, j.y, z);
    const bool along_x = e.dir == 0;
    const pseg_rec* a = along_x ? model_node(m, j.x - 1, j.y, z) : model_node(m, j.x, j.y - 1, z);
    const pseg_rec* b = along_x ? model_node(m, j.x + 1, j.y, z) : model_node(m, j.x, j.y + 1, z);
    elm_rec el{};
    if (!cell || !a || !b || !fig_element(*cell, el, what)) return false;
    if (j.sub < 0 || j.sub >= fig_members(el)) {
      fig_note("figure %s: a joint names member %d of an element of %d members; left out", what, j.sub, fig_members(el));
      return false;
    }
    const double ang = fig_line_angle({static_cast<double>(a->x), static_cast<double>(a->y), static_cast<double>(b->x),
                                       static_cast<double>(b->y)}) * 0.017453292519943295;
    // MP and EP are distances along the edge from node a, split by its angle into x and y. At
    // angle 0, a->x = 1000 and MP = 500 put the start at x = 1500.
    const double cs = std::cos(ang), sn = std::sin(ang);
    if (k == 0) {
      const double s = el.atm[j.sub].MP;
      seg[0] = {a->x + static_cast<int32_t>(std::trunc(cs * s)), a->y + static_cast<int32_t>(std::trunc(sn * s)), z};
    }
    if (k == n - 1) {
      const double s = el.atm[j.sub].EP;
      seg[1] = {a->x + static_cast<int32_t>(std::trunc(cs * s)), a->y + static_cast<int32_t>(std::trunc(sn * s)), z};
    }
  }
  return true;
}

// Texts are placed from seg[0], the second one beyond the first, and turned 90 degrees for a pier
// along Y. There screen_dx moves them up the screen, while paper uses a fixed 0.5 mm instead of
// paper_dx.
void fig_pier_texts(fig_call& c, const fig_mpt seg[2], bool along_x, const std::string& t1, const std::string& t2,
                    bool line, int screen_dx, double paper_dx, int size) {
  if (c.target == FIG_SCREEN) {
    // Drawn before the paint test, so that passes other than paint also reach the line.
    if (line) scr_line_label(c.pass, c.dc, seg, "", 0, 2);
    if (!c.paint()) return;
    const ras_point d0 = scr_point(seg[0]);
    if (along_x) {
      if (!t1.empty()) scr_text(c.dc, 1, d0.x + screen_dx, d0.y + 1, t1, 10);
      if (!t2.empty()) scr_text(c.dc, 1, d0.x + screen_dx, d0.y + 10, t2, 10);
    } else {
      if (!t1.empty()) scr_text_rot(c.dc, 1, d0.x + 1, d0.y - screen_dx, t1, 10, 90, 4);
      if (!t2.empty()) scr_text_rot(c.dc, 1, d0.x + 10, d0.y - screen_dx, t2, 10, 90, 4);
    }
  } else {
    if (line) prt_line(2, seg);
    const fig_point p0 = prt_point(seg[0]);
    if (along_x) {
      if (!t1.empty()) fig_label(1, size, p0.x + paper_dx, p0.y - 0.5, t1);
      if (!t2.empty()) fig_label(1, size, p0.x + paper_dx, p0.y - 3.0, t2);
    } else {
      if (!t1.empty()) fig_label_rot(90, 0, size, p0.x + 0.5, p0.y + 0.5, t1);
      if (!t2.empty()) fig_label_rot(90, 0, size, p0.x + 3.0, p0.y + 0.5, t2);
    }
  }
}


// Joints that cannot be resolved are dropped, so the list may be shorter than the joint count and
// its index is not a joint number. Hidden cells are kept, unlike in fig_joint_regions.
std::vector<elm_atm> fig_joint_members(const wt_elm_rec& e, const char* what) {
  std::vector<elm_atm> out;
  const int n = fig_joint_count(e, what);
  for (int k = 0; k < n; ++k) {
    const idseg_rec* cell = nullptr;
    elm_rec el{};
    int sub = 0;
    if (joint_member(e, k, cell, el, sub, what)) out.push_back(el.atm[sub]);
  }
  return out;
}

// Follows 1-based links from the member to its foundation list entry, on to the footing output and
// from there to the pile record. A member without an entry fails silently; a missing pile link is
// logged only with log_none. out.entry and out.pos are set last, on success alone.
bool fig_pile_of(const elm_atm& m, fig_pile& out, bool log_none, const char* what) {
  out = fig_pile{};
  const int16_t entry = m.ov_f78;
  if (entry <= 0) return false;
  if (entry > wfc_rcnt(WF_KSLIST) || fig_read(WF_KSLIST, entry - 1, out.list, what) != 0) {
    fig_note("F_KSLIST Read Error Rec[%3d]", entry - 1);
    return false;
  }
  ftoutp_rec o{};
  const int16_t footing = out.list.footing;
  if (footing < 1 || footing > wfc_rcnt(WF_FTOUTP) || fig_read(WF_FTOUTP, footing - 1, o, what) != 0) {
    fig_note("RESPANE32: F_FTOUTP Read Error Rec[%3d]", footing - 1);
    return false;
  }
  if (o.ssui <= 0) {
    if (log_none) fig_note("CONTINUE : outp.ssui = 0");
    return false;
  }
  if (o.ssui > wfc_rcnt(WF_FTS_SUI) || fig_read(WF_FTS_SUI, o.ssui - 1, out.pile, what) != 0) {
    fig_note("F_FTS_SUI Read Error Rec[%3d]", o.ssui - 1);
    return false;
  }
  // The middle mark becomes half the member's length, counted from its start: MP 1000 and EP 3000
  // give 1000.
  out.pos = out.list.pile_pos == KSLIST_MIDDLE ? (static_cast<double>(m.EP) - m.MP) / 2 : out.list.pile_pos;
  out.entry = entry;
  return true;
}

bool fig_piles_drawn::seen(const fig_pile& p, double x) {
  const double d = std::max(static_cast<double>(p.pile.kei[0]), 1.0);
  for (const auto& [entry, x0] : at)
    if (entry == p.entry && std::fabs(x - x0) < d) return true;
  at.emplace_back(p.entry, x);
  return false;
}

// Kinds outside 1 to 8 give an empty text, so the table is never indexed out of range. Kinds 1 and
// 2 share a name.
const char* fig_pile_kind_name(int kind) {
  static const char* const kNames[9] = {"", "ＰＨＣ", "ＰＨＣ", "  Ｓ  ", " ＳＣ ", " 場所 ", " ＴＢ ", "ＰＲＣ", " ＨＣ "};
  return kind >= 1 && kind <= 8 ? sj(kNames[kind]) : "";
}
