/*
 * Turns the records of one floor level into plan geometry in whole millimetres and draws the parts
 * that several plans share. The lookups gather records and report failure by their return value,
 * so a drawing routine can skip one item and go on with the rest. The drawing routines take the
 * target and pass from fig_call and send the same model segments either to the screen or to paper.
 * Roof images are loaded on demand and kept in figs() until the work files' change counter moves.
 */
#include "viewer/figures/fig_plan.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

// Model coordinates are kept well inside 32 bits: a far point stays far.
int32_t mm_of(double v) {
  // The clamp comes before the cast because converting a double outside the int32_t range is
  // undefined. The cut is toward zero on both sides: 12.9 gives 12 and -12.9 gives -12. A NaN is
  // not caught here, so fig_roof_point tests for it beforehand.
  constexpr double kFar = 1 << 30;
  return static_cast<int32_t>(std::trunc(std::clamp(v, -kFar, kFar)));
}

fig_mpt node_pt(const pseg_rec& n) { return {n.x, n.y, n.z}; }

}  // namespace

// Clears e first, so nothing of an earlier edge survives. After false, e may still be partly
// filled (cell and w are set before the tests), so its nodes and segment count only after true.
bool fig_edge_at(int32_t x, int32_t y, int32_t z, fig_edge& e) {
  const model_state& m = view().job.model;
  e = fig_edge{};
  e.cell = model_cell(m, x, y, z);
  e.w = model_edge(m, x, y, z);
  lattice_xy a, b;
  if (!e.cell || !e.w || !edge_nodes(x, y, a, b)) return false;
  e.n1 = model_node(m, a.x, a.y, z);
  e.n2 = model_node(m, b.x, b.y, z);
  if (!e.n1 || !e.n2) return false;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
  e.along_x = edge_along_x(x, y);
  e.seg[0] = node_pt(*e.n1);
  e.seg[1] = node_pt(*e.n2);
  return true;
}

// The angle is turned from degrees into radians, and the turned distance is cut before the node's
// coordinate is added. On an edge at 45 degrees a start of 1000 gives 707.1, so the end lies 707
// mm from the first node in x and in y. Both ends take the first node's height, so the segment is
// level even where the second node is higher.
void fig_member_segment(const fig_edge& e, int32_t start, int32_t end, fig_mpt seg[2]) {
  const fig_line l{static_cast<double>(e.n1->x), static_cast<double>(e.n1->y), static_cast<double>(e.n2->x),
                   static_cast<double>(e.n2->y)};
  const double a = fig_line_angle(l) * 0.017453292519943295;
  const double c = std::cos(a), s = std::sin(a);
  seg[0] = {mm_of(e.n1->x + std::trunc(c * start)), mm_of(e.n1->y + std::trunc(s * start)), e.n1->z};
  seg[1] = {mm_of(e.n1->x + std::trunc(c * end)), mm_of(e.n1->y + std::trunc(s * end)), e.n1->z};
}

bool fig_element(const idseg_rec& cell, elm_rec& out, const char* what) {
  return fig_read(WF_WL_ELM, cell.element, out, what) == 0;
}

int fig_members(const elm_rec& e) { return std::min<int>(e.N, ELM_MEMBERS); }

// Entries count from 1 and file records from 0: entry 1 is record 0.
bool fig_floor_entry(int32_t entry, slist_rec& out, const char* what) {
  return fig_read(WF_SLIST, entry - 1, out, what) == 0;
}

std::string fig_division_mark(const slist_rec& s, const char* what) {
  switch (s.span_dir) {
    case 0: return sj("◇");
    case 1: return sj("→");
    case 2: return sj("↑");
    default:
      fig_note("figure %s: load division %d of floor list entry %s has no mark, none drawn", what, s.span_dir,
               fig_floor_name(s).c_str());
      return "";
  }
}

std::string fig_floor_name(const slist_rec& s) { return fig_field(s.name, sizeof s.name); }

bool fig_region_corners(int32_t x, int32_t y, int32_t z, const sseg_rec& s, const pseg_rec*& lo,
                        const pseg_rec*& hi, const char* what) {
  const model_state& m = view().job.model;
  const int32_t fx = s.far_x, fy = s.far_y;
  lo = model_node(m, x - 1, y - 1, z);
  // Panels sit on even lattice cells and nodes on odd ones, so an odd far cell, or one before the
  // origin, is refused without a node lookup. Origin (2, 2) with far panel (4, 2) gives the nodes
  // (1, 1) and (5, 3).
  hi = fx >= x && fy >= y && !(fx & 1) && !(fy & 1) ? model_node(m, fx + 1, fy + 1, z) : nullptr;
  // Both nodes can exist while the far panel has no record on this level, hence the third test. On
  // false, lo or hi may be null.
  if (lo && hi && model_panel(m, fx, fy, z)) return true;
  fig_note("figure %s: the floor region of panel (%d, %d) on level %d names far panel (%d, %d), which is not "
           "a panel of the region on the level; left out",
           what, x, y, z, fx, fy);
  return false;
}

// Callers use the result as a loop limit over beam_glist and bay, so it must stay within those
// arrays: -1 becomes 0, and 7 becomes SSEG_MAX_BEAMS.
int fig_region_beams(const sseg_rec& s, const char* what) {
  if (s.beams >= 0 && s.beams <= SSEG_MAX_BEAMS) return s.beams;
  fig_note("figure %s: a divided floor region names %d dividing beams; drawn with %d", what, s.beams,
           s.beams < 0 ? 0 : SSEG_MAX_BEAMS);
  return s.beams < 0 ? 0 : SSEG_MAX_BEAMS;
}

// A region of n dividing beams has n + 2 lines, so the highest index is SSEG_MAX_BEAMS + 1; any
// other k is pulled to the nearest line. The sum is made in double so that it cannot overflow
// before mm_of bounds it.
fig_mpt fig_bay_start(const sseg_rec& s, int k) {
  const bay_line& b = s.bay[std::clamp(k, 0, SSEG_MAX_BEAMS + 1)];
  return {mm_of(static_cast<double>(s.ref_x) + b.x1), mm_of(static_cast<double>(s.ref_y) + b.y1), s.ref_z};
}

fig_mpt fig_bay_end(const sseg_rec& s, int k) {
  const bay_line& b = s.bay[std::clamp(k, 0, SSEG_MAX_BEAMS + 1)];
  return {mm_of(static_cast<double>(s.ref_x) + b.x2), mm_of(static_cast<double>(s.ref_y) + b.y2), s.ref_z};
}

void fig_floor_lines(fig_call& c) {
  // On the screen only the paint pass draws; paper draws in whatever pass it is called with.
  if (!c.paint() && c.target != FIG_PAPER) return;
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  auto line = [&](const fig_mpt* seg) {
    if (c.target == FIG_SCREEN)
      scr_line(c.dc, seg, FIG_PAINT, 0, 2, figs().fg);
    else
      prt_line(3, seg);
  };
  // Makes the callback for one edge flag. The flag is captured by value because the parameter is
  // gone when the walk runs the callback; the rest refers to locals of fig_floor_lines, which
  // outlive the walks. It returns false so that the walk goes on to the next edge.
  auto edges_with = [&](uint32_t flag) {
    return [&, flag](int32_t x, int32_t y) {
      const idseg_rec* cell = model_cell(m, x, y, z);
      fig_edge e;
      if (cell && (cell->flags & flag) && fig_edge_at(x, y, z, e)) line(e.seg);
      return false;
    };
  };
  fig_walk_x_edges(g, edges_with(EDGE_WALL));
  fig_walk_y_edges(g, edges_with(EDGE_WALL));
  fig_walk_panels(g, false, [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    const sseg_rec* s = model_panel(m, x, y, z);
    if (!cell || !s || !(cell->flags & PANEL_SMALL_BEAMS)) return false;
    const int n = fig_region_beams(*s, "floor plan");
    for (int k = 1; k <= n; ++k)
      if (s->beam_glist[k - 1] > 0) {
        const fig_mpt seg[2] = {fig_bay_start(*s, k), fig_bay_end(*s, k)};
        line(seg);
      }
    return false;
  });
  fig_walk_x_edges(g, edges_with(EDGE_BEAM));
  fig_walk_y_edges(g, edges_with(EDGE_BEAM));
}

// The corners run round the floor: p[0] and p[1] are the inner and outer corner at the first node,
// p[2] and p[3] the outer and inner corner at the second. Each end is settled on its own, so one
// may follow a cantilever beam while the other is simple.
void fig_cantilever_floor(fig_call& c, const fig_edge& e, int32_t z, int s, const cant_floor_blk& b,
                          const std::string& label) {
  const pseg_rec& n1 = *e.n1;
  // Side 0 lies left of the edge's direction: +y beside an edge along X, -x beside one along Y.
  const int32_t d = e.along_x == (b.side == 0) ? b.depth : -b.depth;
  fig_mpt p[4];
  // An end with cantilever beam s at its node takes the beam: its root and its tip.
  auto beam_end = [&](const pseg_rec& n, int32_t nx, int32_t ny, fig_mpt& root, fig_mpt& tip) {
    const cant_beam_blk& cb = n.cant[s];
    // Without a beam the corners are left unset, and the caller must fill them as a simple end.
    if (cb.glist <= 0) return false;
    int16_t dx = cb.root_x, dy = cb.root_y;
    fig_edge_offset(static_cast<int16_t>(nx), static_cast<int16_t>(ny), static_cast<int16_t>(z), dx, dy);
    root = {n.x + dx, n.y + dy, n.z};
    tip = {root.x + cb.tip_dx, root.y + cb.tip_dy, n.z};
    return true;
  };
  int simple = 0;
  // Both distances run from the first node, the far one too: start 500 and length 2000 give 500
  // and 2500.
  const int32_t a0 = b.start, a1 = static_cast<int32_t>(b.start) + b.length;
  if (!beam_end(n1, e.x1, e.y1, p[0], p[1])) {
    ++simple;
    p[0] = e.along_x ? fig_mpt{n1.x + a0, n1.y, n1.z} : fig_mpt{n1.x, n1.y + a0, n1.z};
    p[1] = e.along_x ? fig_mpt{p[0].x, n1.y + d, n1.z} : fig_mpt{n1.x + d, p[0].y, n1.z};
  }
  if (!beam_end(*e.n2, e.x2, e.y2, p[3], p[2])) {
    ++simple;
    p[3] = e.along_x ? fig_mpt{n1.x + a1, n1.y, n1.z} : fig_mpt{n1.x, n1.y + a1, n1.z};
    p[2] = e.along_x ? fig_mpt{p[3].x, n1.y + d, n1.z} : fig_mpt{n1.x + d, p[3].y, n1.z};
  }
  // On a skewed edge a floor of two simple ends turns with the edge about its first node.
  const double a = fig_line_angle({static_cast<double>(n1.x), static_cast<double>(n1.y), static_cast<double>(e.n2->x),
                                   static_cast<double>(e.n2->y)});
  // Simple corners are laid out as if the edge ran exactly along its axis. A beam end already
  // stands at its real place, so a floor with one is not turned.
  if (a > 0 && simple == 2)
    for (fig_mpt& q : p) {
      int32_t x = q.x - n1.x, y = q.y - n1.y;
      // An edge along Y has 90 degrees as its straight position, so only the excess is turned: at
      // 93 degrees the floor turns by 3.
      pt_rotate(x, y, e.along_x ? a : a - 90);
      q.x = x + n1.x;
      q.y = y + n1.y;
    }
  if (c.target == FIG_SCREEN) {
    ras_point dv[4];
    scr_to_dev(4, p, dv);
    const ras_rect& r = figs().scr.client;
    const int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
    scr_polygon(c.pass, c.dc, 4, dv, figs().bg, 1, rect);
    // Corners 0 and 2 are opposite, so their mean is the middle of a diagonal. Screen y grows
    // downward and page y upward, which is why the lift is -5 here and +1.3 on paper.
    if (c.paint()) scr_text(c.dc, 1, (dv[0].x + dv[2].x) / 2, (dv[0].y + dv[2].y) / 2 - 5, label, 10);
  } else {
    fig_point pg[4];
    prt_to_page(4, p, pg);
    prt_polygon(2, 1, 4, pg);
    fig_label(1, 0, (pg[0].x + pg[2].x) / 2, (pg[0].y + pg[2].y) / 2 + 1.3, label);
  }
}

namespace {

// The level's image (5 MB of zero pages, of which only the items read are touched), none
// when the level has no roof.
yane_images roof_image_read(int32_t level) {
  // A level whose header names no roof plane has none (an image takes no more planes than its
  // header names): no 5 MB image is unpacked to find that out.
  if (wfc_rcnt(WF_YANED) >= 1) {
    yaned_rec0 h{};
    // Only a header that was read can rule the roof out; if the read fails, the image itself is
    // tried. The index relies on the range check in fig_roof_image.
    if (fig_read(WF_YANED, 0, h, "roof data") == 0 && h.floor[level].planes <= 0) return {};
  }
  yane_images one(1);
  yane_image* im = one.data();
  if (yaned_load(level, im) <= 0 || im->plane_count <= 0) return {};
  // A header that names more items than the file holds (or the arrays take): the items held.
  yaned_rec0 h{};
  // This second look at the header serves the log alone: the image keeps its own counts.
  if (fig_read(WF_YANED, 0, h, "roof data") == 0) {
    const yaned_floor_hdr& f = h.floor[level];
    const struct {
      int32_t named, held;
      const char* what;
    } counts[] = {{f.planes, im->plane_count, "roof planes"},
                  {f.beams, im->beam_count, "roof beams"},
                  {f.struts, im->strut_count, "struts"},
                  {f.lines, im->line_count, "support lines"}};
    for (const auto& k : counts)
      if (k.named != k.held)
        fig_note("figure roof data: level %d names %d %s, the file holds %d; drawn as held", level, k.named, k.what,
                 k.held);
  }
  return one;
}

}  // namespace

// The pointer leads into the cache in figs(): it holds until a later call finds the change counter
// moved and empties the cache, so it should not be kept across changes to the work files.
const yane_image* fig_roof_image(int32_t level) {
  if (level < 0 || level >= YANE_FLOORS) return nullptr;
  fig_ctx& f = figs();
  if (f.roofs_read.empty() || f.roof_changes != wfc_changes()) {
    // Emptied before resizing, since resize alone would keep the old images in their slots.
    f.roofs.clear();
    f.roofs.resize(YANE_FLOORS);
    f.roofs_read.assign(YANE_FLOORS, false);
    f.roof_changes = wfc_changes();
  }
  const auto z = static_cast<size_t>(level);
  // An empty slot can mean "not read yet" or "no roof". The separate flag tells them apart, so a
  // level without a roof is not read again on each call.
  if (!f.roofs_read[z]) {
    f.roofs[z] = roof_image_read(level);
    f.roofs_read[z] = true;
  }
  return f.roofs[z].empty() ? nullptr : f.roofs[z].data();
}

bool fig_roof_point(const double* p, fig_mpt& out) {
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
    fig_note("figure roof data: a point that is no number, left out");
    return false;
  }
  const origin_row sh = fig_shift();
  // The shift is taken off before the cut: 1500.7 with a shift of 1000 gives 500.
  out = {mm_of(p[0] - sh.x), mm_of(p[1] - sh.y), mm_of(p[2] - sh.z)};
  return true;
}

int fig_plane_vertices(const yane_plane& p) {
  if (p.n >= 0 && p.n <= YANE_PLANE_VERTICES) return p.n;
  fig_note("figure roof data: a roof plane of %d vertices; drawn with %d", p.n, p.n < 0 ? 0 : YANE_PLANE_VERTICES);
  return p.n < 0 ? 0 : YANE_PLANE_VERTICES;
}

void fig_roof_outlines(fig_call& c, const yane_image& im) {
  for (int32_t i = 0; i < std::min<int32_t>(im.plane_count, YANE_MAX_PLANES); ++i) {
    const yane_plane& p = im.planes[i];
    const int n = fig_plane_vertices(p);
    // With no vertices the loop does not run, so the remainder by n never divides by zero. With
    // four, j = 3 joins vertex 3 to vertex 0.
    for (int j = 0; j < n; ++j) {
      fig_mpt seg[2];
      // A vertex that is no number drops the two sides that meet in it; the other sides are still
      // drawn.
      if (!fig_roof_point(p.v[j], seg[0]) || !fig_roof_point(p.v[(j + 1) % n], seg[1])) continue;
      if (c.target == FIG_SCREEN)
        scr_line(c.dc, seg, c.pass, 0, 2, figs().fg);
      else
        prt_line(1, seg);
    }
  }
}

void fig_strut_circle(fig_call& c, const fig_mpt& at) {
  if (c.target == FIG_SCREEN) {
    const ras_point d = scr_point(at);
    if (c.paint()) scr_circle(c.dc, d.x, d.y, 6, 0x000000, 0xFFFFFF);
  } else {
    // Fill and outline are set first, because the circle call is given only a centre and a size.
    prt_dev_fill(0, 3);
    prt_dev_circle(prt_point(at), 2.0);
  }
}
