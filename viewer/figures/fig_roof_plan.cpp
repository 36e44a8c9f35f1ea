// Kind 29, the roof plan: the roof layout of a floor level as the roof program entered it,
// in the plan's coordinates: the outlines of the roof planes labelled "[mark name]" with
// their slope direction and floor list entry, the struts as circles, the roof beams with
// their beam list names and the support lines as bands 100 mm either side.
#include <algorithm>
#include <string>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "roof plan";

// The label of a roof plane with a floor list entry and more than two vertices: "[mark name]"
// with the name up to its first blank, at the mean of its vertices.
void plane_label(fig_call& c, const yane_plane& p) {
  const int n = fig_plane_vertices(p);
  slist_rec f{};
  if (p.slist < 1 || n <= 2 || !fig_floor_entry(p.slist, f, kWhat)) return;
  std::string name = fig_floor_name(f);
  name = name.substr(0, name.find(' '));
  const std::string label = "[" + fig_division_mark(f, kWhat) + " " + name + "]";
  int64_t sx = 0, sy = 0;
  for (int j = 0; j < n; ++j) {
    fig_mpt v;
    if (!fig_roof_point(p.v[j], v)) return;
    sx += v.x;
    sy += v.y;
  }
  const fig_mpt at{static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n), 0};
  if (c.target == FIG_SCREEN) {
    const ras_point d = scr_point(at);
    if (c.paint()) scr_text(c.dc, 1, d.x, d.y - 6, label, 10);
  } else {
    const fig_point pg = prt_point(at);
    fig_label(1, 0, pg.x, pg.y + 1, label);
  }
}

void line(fig_call& c, const fig_mpt* seg, int style, int width) {
  if (c.target == FIG_SCREEN)
    scr_line(c.dc, seg, c.pass, 0, width, figs().fg);
  else
    prt_line(style, seg);
}

}  // namespace

int roof_plan_draw(fig_call& c) {
  const yane_image* im = fig_roof_image(c.level);
  if (!im) return -1;
  if (c.check()) return 1;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, c.level);
  fig_roof_outlines(c, *im);
  for (int32_t i = 0; i < std::min<int32_t>(im->plane_count, YANE_MAX_PLANES); ++i) plane_label(c, im->planes[i]);
  for (int32_t i = 0; i < std::min<int32_t>(im->strut_count, YANE_MAX_STRUTS); ++i) {
    fig_mpt at;
    if (fig_roof_point(im->struts[i].pos, at)) fig_strut_circle(c, at);
  }
  for (int32_t i = 0; i < std::min<int32_t>(im->beam_count, YANE_MAX_BEAMS); ++i) {
    const yane_beam& b = im->beams[i];
    fig_mpt seg[2];
    if (!fig_roof_point(b.p1, seg[0]) || !fig_roof_point(b.p2, seg[1])) continue;
    glist_rec gl{};
    const std::string name = b.glist >= 1 && fig_read(WF_GLIST, b.glist - 1, gl, kWhat) == 0
                                 ? fig_field(gl.name, sizeof gl.name)
                                 : std::string();
    if (c.target == FIG_SCREEN) {
      scr_line_label(c.pass, c.dc, seg, name, 0, 1);
    } else {
      prt_line(3, seg);
      const fig_point p = prt_point(seg[0]), q = prt_point(seg[1]);
      fig_label(1, 0, (p.x + q.x) / 2, (p.y + q.y) / 2 + 1, name);
    }
  }
  // A support line: the band 100 mm either side of it.
  for (int32_t i = 0; i < std::min<int32_t>(im->line_count, YANE_MAX_LINES); ++i) {
    const yane_line& l = im->lines[i];
    fig_mpt a, b;
    if (!fig_roof_point(l.p1, a) || !fig_roof_point(l.p2, b)) continue;
    const iseg_rec s{a.x, a.y, a.z, b.x, b.y, b.z};
    iseg_rec p, q;
    iseg_offset(s, 100, p);
    iseg_offset(s, -100, q);
    const fig_mpt P1{p.x1, p.y1, a.z}, P2{p.x2, p.y2, b.z}, Q1{q.x1, q.y1, a.z}, Q2{q.x2, q.y2, b.z};
    const fig_mpt sides[4][2] = {{P1, P2}, {P2, Q2}, {Q2, Q1}, {Q1, P1}};
    for (const auto& side : sides) line(c, side, 1, 1);
  }
  // The plan reports nothing found once drawn, as its print runs expect.
  return -1;
}
