/*
 * Draws one storey's plan: millimetre positions become pixels through px_x and px_y, and the
 * primitives draw them in colours looked up by index. redraw() goes from back to front: building
 * lines, items of the block, the marked items again, then names and numbers. The painter keeps
 * references to canvas, view and scene, so these must outlive it. The item layers read s_.block
 * without a test, so it must be set.
 */
#include "roof/view/plan_view.h"

#include <cmath>
#include <cstdio>

#include "platform/plat_number.h"
#include "platform/plat_text.h"
#include "roof/items/roof_colours.h"
#include "roof/items/roof_items.h"
#include "roof/loadarea/split.h"

namespace {


// NaN also takes the first return; without the two limits the cast of a huge value would be
// undefined.
int trunc_px(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return static_cast<int>(v);
}

// The colour of a marked item: red for the transfer member, else yellow.
int marked_colour(int16_t sel) { return sel == MARK_XFER ? 2 : 5; }

std::string fmt(const char* f, double a) {
  char b[64];
  std::snprintf(b, sizeof b, f, a);
  return b;
}

}  // namespace

uint32_t plan_colour(int index) { return roof_colour(index); }

// At the default scale 0.03 and no offset, x = 10000 mm gives 10000 * 0.03 + 100 = pixel 400; px_y
// gives 1900 - 300 = 1600 for the same y, as pixels count downwards.
int px_x(const view_state& v, double x) { return trunc_px((x + v.origin_x) * v.plan_scale + PLAN_X0); }
int px_y(const view_state& v, double y) { return trunc_px(PLAN_Y0 - (y + v.origin_y) * v.plan_scale); }
fh::point to_px(const view_state& v, const pt2d& p) { return {px_x(v, p.x), px_y(v, p.y)}; }

// Inverse of to_px without the truncation. A pixel covers 1 / plan_scale mm, about 33 at 0.03, so
// a point taken to a pixel and back can shift by nearly that much.
pt2d to_plan(const view_state& v, int px, int py) {
  return {(px - PLAN_X0) / v.plan_scale - v.origin_x, (PLAN_Y0 - py) / v.plan_scale - v.origin_y};
}

bool in_view(const view_state& v, int px, int py) {
  return v.scroll_h + 20 < px && px < v.scroll_h + v.box_w - 20 && v.scroll_v + 20 < py &&
         py < v.scroll_v + v.box_h - 20;
}

int text_size_of(const std::string& box_text, bool* rewrite) {
  const int n = plat_box_int(box_text);
  if (rewrite) *rewrite = n <= 0;
  return n <= 0 ? 10 : n;
}

// ---- primitives -------------------------------------------------------------------------------

void plan_painter::polyline(int colour, int width, fh::pen_mode mode, const std::vector<pt2d>& pts) {
  if (pts.size() < 2) return;
  c_.pen = {plan_colour(colour), width, fh::pen_style::solid, mode};
  std::vector<fh::point> px;
  px.reserve(pts.size());
  for (const pt2d& p : pts) px.push_back(to_px(v_, p));
  c_.polyline(px);
}

// The first vertex is repeated at the end to close the ring, which makes the n < 1 test necessary:
// front() of an empty vector is undefined.
void plan_painter::polygon(int colour, int width, fh::pen_mode mode, int n, const pt3d* pts) {
  if (n < 1) return;
  c_.pen = {plan_colour(colour), width, fh::pen_style::solid, mode};
  std::vector<fh::point> px;
  for (int i = 0; i < n; ++i) px.push_back(to_px(v_, {pts[i].x, pts[i].y}));
  px.push_back(px.front());
  c_.polyline(px);
}

void plan_painter::fill(int colour, int fill_colour, int width, fh::pen_mode mode, int n, const pt3d* pts) {
  if (n < 1) return;
  c_.pen = {plan_colour(colour), width, fh::pen_style::solid, mode};
  c_.brush = {plan_colour(fill_colour), fh::brush_style::solid};
  std::vector<fh::point> px;
  for (int i = 0; i < n; ++i) px.push_back(to_px(v_, {pts[i].x, pts[i].y}));
  c_.polygon(px);
  // The brush belongs to the canvas and outlives the call; fill, marker and text all leave it
  // solid in colour 0, the state clear() sets.
  c_.brush = {plan_colour(0), fh::brush_style::solid};
}

void plan_painter::marker(int colour, int width, fh::pen_mode mode, const pt2d& p, int r) {
  c_.pen = {plan_colour(colour), width, fh::pen_style::solid, mode};
  c_.brush.style = fh::brush_style::clear;
  const fh::point q = to_px(v_, p);
  c_.ellipse(q.x - r, q.y - r, q.x + r, q.y + r);
  c_.brush = {plan_colour(0), fh::brush_style::solid};
}

void plan_painter::text(int colour, int px, int py, const std::string& cp932, int height) {
  c_.font = {sj("ＭＳ ゴシック"), height, fh::font_pitch::fixed, plan_colour(colour)};
  c_.brush.style = fh::brush_style::clear;
  c_.text_out(px, py, cp932);
  c_.brush = {plan_colour(0), fh::brush_style::solid};
}

// The sign of colour picks the text colour: -5 writes in colour 5, while 8 or another value from 0
// up writes in colour 1. List and area need T_LIST and a plane or polygon index; the coordinates
// need only T_COORD, so a roof beam passed with -1, -1 gets coordinates alone.
void plan_painter::poly_label(int colour, int n, const pt3d* v, int plane, int poly) {
  const int tcol = colour < 0 ? -colour : 1;
  const int ts = v_.text_size;
  if (n < 1) return;
  if (v_.toggle[T_LIST] && (plane >= 0 || poly >= 0)) {
    const yane_image& y = *s_.block;
    const int slist_no = plane >= 0 ? y.planes[plane].slist : y.polys[poly].slist;
    // Without a floor list or a hook the direction counts as 0 and the mark is <>; a direction
    // other than 0, 1 and 2 has no mark.
    const int dir = slist_no > 0 && s_.slist_dir ? s_.slist_dir(slist_no) : 0;
    const char* mark = dir == 0 ? "<>" : dir == 1 ? sj("→") : dir == 2 ? sj("↑") : "";
    char label[80];
    if (plane >= 0) {
      std::snprintf(label, sizeof label, "%d%s%d", slist_no, mark, plane + 1);
    } else {
      // load_owner_find takes the polygon number from 1. Polygon index 6 on list 3 without
      // direction reads 3<>7:G12 when beam index 11 takes its load and 3<>7:-- when nothing does.
      const load_owner o = load_owner_find(y, poly + 1);
      if (o.kind == XFER_NONE)
        std::snprintf(label, sizeof label, "%d%s%d:--", slist_no, mark, poly + 1);
      else
        std::snprintf(label, sizeof label, "%d%s%d:%c%d", slist_no, mark, poly + 1,
                      o.kind == XFER_BEAM ? 'G' : o.kind == XFER_STRUT ? 'T' : 'S', o.index + 1);
    }
    // This is the mean of the vertices, not the centre of area, so in a concave outline the label
    // can fall outside.
    double cx = 0, cy = 0;
    for (int i = 0; i < n; ++i) cx += v[i].x, cy += v[i].y;
    const fh::point c = to_px(v_, {cx / n, cy / n});
    text(tcol, c.x - ts, c.y - 6, label, ts);
    double t = 0, p = 0;
    poly_true_area(n, v, t, p);
    char area[80];
    // Square millimetres to square metres: 12500000 prints as 12.5.
    std::snprintf(area, sizeof area, "%.1f(%.1f)", t * 0.000001, p * 0.000001);
    text(tcol, c.x - ts, c.y - 6 + ts, area, ts);
  }
  if (v_.toggle[T_COORD])
    for (int i = 0; i < n; ++i) {
      const fh::point q = to_px(v_, {v[i].x, v[i].y});
      text(tcol, q.x + 3, q.y + 2, fmt("%.0f", v[i].x), ts);
      text(tcol, q.x + 3, q.y + 2 + ts, fmt("%.0f", v[i].y), ts);
      text(tcol, q.x + 3, q.y + 2 + 2 * ts, fmt("%.0f", v[i].z), ts);
    }
}

void plan_painter::line_label(int n, const pt3d* v) {
  if (!v_.toggle[T_COORD]) return;
  const int ts = v_.text_size;
  for (int i = 0; i < n; ++i) {
    const fh::point q = to_px(v_, {v[i].x, v[i].y});
    text(1, q.x + 3, q.y + 2, fmt("%.0f", v[i].x), ts);
    text(1, q.x + 3, q.y + 2 + ts, fmt("%.0f", v[i].y), ts);
  }
}

// ---- the building model and the grid ---------------------------------------------------------

void plan_painter::clear() {
  c_.pen = {plan_colour(0), 1, fh::pen_style::solid, fh::pen_mode::copy};
  c_.brush = {plan_colour(0), fh::brush_style::solid};
  c_.fill_rect({0, 0, c_.width(), c_.height()});
}

// The xor pen combines with the pixels below, so in redraw() these lines, the walls and the beams
// go straight onto the cleared background, before items cover it.
void plan_painter::grid_lines() {
  for (const plan_run& r : level_grid_lines(s_.storey)) polyline(9, 1, fh::pen_mode::xor_pen, r);
}

void plan_painter::walls() {
  for (const plan_seg& s : level_edges(s_.storey, 0x1)) polyline(1, 2, fh::pen_mode::xor_pen, {s.a, s.b});
}

void plan_painter::beams() {
  for (const plan_seg& s : level_edges(s_.storey, 0x4)) polyline(11, 2, fh::pen_mode::xor_pen, {s.a, s.b});
}

void plan_painter::grid_names() {
  if (!v_.toggle[T_NAMES]) return;
  const int h = v_.text_size + 2;
  // The name goes to the first node of the line that is in view; a line with no visible node gets
  // no name.
  for (const named_line& l : level_x_names(s_.storey))
    for (const pt2d& n : l.nodes) {
      const fh::point q = to_px(v_, n);
      if (!in_view(v_, q.x, q.y)) continue;
      text(1, q.x + 5, q.y + 4, l.name, h);
      break;
    }
  for (const named_line& l : level_y_names(s_.storey))
    for (const pt2d& n : l.nodes) {
      const fh::point q = to_px(v_, n);
      if (!in_view(v_, q.x, q.y)) continue;
      text(1, q.x - 24, q.y - 15, l.name, h);
      break;
    }
}

void plan_painter::grid_points() {
  const grid_settings& g = v_.grid;
  marker(4, 2, fh::pen_mode::copy, {g.sx, g.sy}, 5);
  marker(5, 2, fh::pen_mode::copy, {0, 0}, 3);
  // plus is excluded. snap_point runs the same ranges, so the points drawn are those the cursor
  // snaps to.
  for (int i = g.lo(); i < g.plus; ++i)
    for (int j = g.lo(); j < g.plus; ++j) marker(2, 2, fh::pen_mode::copy, g.point(i, j), 1);
}

void plan_painter::reg_points() {
  const yane_image& y = *s_.block;
  for (int i = 0; i < n_points(y); ++i)
    marker(point_mark(y.points[i]) ? 5 : 2, 2, fh::pen_mode::copy, as_pt2(y.points[i].pos), 2);
}

// ---- item layers -------------------------------------------------------------------------------

int plan_painter::roof_planes(bool marked_only) {
  if (!v_.filter[F_ROOF]) return -1;
  const yane_image& y = *s_.block;
  // Pass 0 draws the unmarked planes and pass 1 the marked ones, so marked ones lie on top;
  // marked_only starts at pass 1. The other item layers use the same scheme.
  for (int pass = marked_only ? 1 : 0; pass < 2; ++pass)
    for (int i = 0; i < n_planes(y); ++i) {
      const yane_plane& p = y.planes[i];
      if ((p.sel != 0) != (pass == 1)) continue;
      const int col = pass ? 5 : 8;
      polygon(col, 2, fh::pen_mode::copy, plane_vertices(p), vertices(p));
      poly_label(pass ? -5 : 8, plane_vertices(p), vertices(p), i, -1);
    }
  // The marked-only call skips the hook, so in redraw() it runs once per visible layer although
  // each layer is called twice.
  if (!marked_only) layer_done();
  return 0;
}

int plan_painter::load_polygons(bool marked_only) {
  if (!v_.filter[F_LOAD]) return -1;
  const yane_image& y = *s_.block;
  for (int pass = marked_only ? 1 : 0; pass < 2; ++pass)
    for (int i = 0; i < n_polys(y); ++i) {
      const yane_poly& p = y.polys[i];
      if (poly_deleted(p) || (p.roof_3072 != 0) != (pass == 1)) continue;
      const int n = poly_vertices(p);
      // Outline only: the fill and the label stay from the earlier full draw.
      if (marked_only) {
        polygon(5, 2, fh::pen_mode::copy, n, vertices(p));
        continue;
      }
      if (v_.toggle[T_FILL]) {
        const load_owner o = load_owner_find(y, i + 1);
        // Fill colour by what receives the load: 13 a beam, 6 a strut, 9 a support line, 15
        // otherwise. A marked polygon keeps outline colour 14 here and gets colour 5 from the
        // marked-only call.
        const int fc = o.kind == XFER_BEAM ? 13 : o.kind == XFER_STRUT ? 6 : o.kind == XFER_LINE ? 9 : 15;
        fill(14, fc, 2, fh::pen_mode::copy, n, vertices(p));
      } else {
        polygon(pass ? 5 : 14, 2, fh::pen_mode::copy, n, vertices(p));
      }
      poly_label(pass ? -5 : -14, n, vertices(p), -1, i);
    }
  if (!marked_only) layer_done();
  return 0;
}

int plan_painter::roof_beams(bool marked_only) {
  if (!v_.filter[F_ROOF_BEAM]) return -1;
  const yane_image& y = *s_.block;
  for (int pass = marked_only ? 1 : 0; pass < 2; ++pass)
    for (int i = 0; i < n_beams(y); ++i) {
      const yane_beam& b = y.beams[i];
      if ((sel_value(b) != 0) != (pass == 1)) continue;
      const int col = pass ? marked_colour(sel_value(b)) : 12;
      polyline(col, 5, fh::pen_mode::copy, {as_pt2(b.p1), as_pt2(b.p2)});
      const pt3d ends[2] = {as_pt(b.p1), as_pt(b.p2)};
      // marked_colour gives 2 or 5; negated, it becomes the text colour as well.
      poly_label(pass ? -col : 12, 2, ends, -1, -1);
    }
  if (!marked_only) layer_done();
  return 0;
}

int plan_painter::struts(bool marked_only) {
  if (!v_.filter[F_STRUT]) return -1;
  const yane_image& y = *s_.block;
  for (int pass = marked_only ? 1 : 0; pass < 2; ++pass)
    for (int i = 0; i < n_struts(y); ++i) {
      const yane_strut& s = y.struts[i];
      if ((sel_value(s) != 0) != (pass == 1)) continue;
      marker(pass ? marked_colour(sel_value(s)) : 1, 2, fh::pen_mode::copy, as_pt2(s.pos), 5);
      const pt3d p = as_pt(s.pos);
      line_label(1, &p);
    }
  if (!marked_only) layer_done();
  return 0;
}

int plan_painter::support_lines(bool marked_only) {
  if (!v_.filter[F_SUPPORT]) return -1;
  const yane_image& y = *s_.block;
  for (int pass = marked_only ? 1 : 0; pass < 2; ++pass)
    for (int i = 0; i < n_lines(y); ++i) {
      const yane_line& l = y.lines[i];
      if ((sel_value(l) != 0) != (pass == 1)) continue;
      polyline(pass ? marked_colour(sel_value(l)) : 1, 6, fh::pen_mode::copy, {as_pt2(l.p1), as_pt2(l.p2)});
      const pt3d ends[2] = {as_pt(l.p1), as_pt(l.p2)};
      line_label(2, ends);
    }
  if (!marked_only) layer_done();
  return 0;
}

void plan_painter::beam_numbers() {
  const yane_image& y = *s_.block;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n_beams(y); ++i) {
      const yane_beam& b = y.beams[i];
      if ((sel_value(b) != 0) != (pass == 1)) continue;
      char t[48];
      // List number, beam number from 1 in brackets, support level: 2[5]1 is beam index 4 on list
      // 2 at level 1.
      std::snprintf(t, sizeof t, "%d[%d]%d", b.glist, i + 1, b.support_level);
      const fh::point q = to_px(v_, {(b.p1[0] + b.p2[0]) / 2, (b.p1[1] + b.p2[1]) / 2});
      text(pass ? marked_colour(sel_value(b)) : 12, q.x, q.y - 6, t, v_.text_size);
    }
}

void plan_painter::strut_numbers() {
  const yane_image& y = *s_.block;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n_struts(y); ++i) {
      const yane_strut& s = y.struts[i];
      if ((sel_value(s) != 0) != (pass == 1)) continue;
      char t[24];
      std::snprintf(t, sizeof t, "<%d>", i + 1);
      const fh::point q = to_px(v_, as_pt2(s.pos));
      text(pass ? marked_colour(sel_value(s)) : 12, q.x + 6, q.y + 3, t, v_.text_size);
    }
}

void plan_painter::support_numbers() {
  const yane_image& y = *s_.block;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n_lines(y); ++i) {
      const yane_line& l = y.lines[i];
      if ((sel_value(l) != 0) != (pass == 1)) continue;
      char t[24];
      std::snprintf(t, sizeof t, "(%d)", i + 1);
      const fh::point q = to_px(v_, {(l.p1[0] + l.p2[0]) / 2, (l.p1[1] + l.p2[1]) / 2});
      text(pass ? marked_colour(sel_value(l)) : 12, q.x, q.y - 6, t, v_.text_size);
    }
}

void plan_painter::pending_points() {
  // A single point makes no line. With the xor pen, drawing the same points a second time removes
  // the line.
  if (!s_.pending || s_.pending->size() < 2) return;
  std::vector<pt2d> pts;
  for (const pt3d& p : *s_.pending) pts.push_back({p.x, p.y});
  polyline(1, 2, fh::pen_mode::xor_pen, pts);
}

// Writes three values at each beam end, one text height apart; value gets the beam index from 0,
// end 0 for p1 and 1 for p2. redraw() does not call this and its clear() wipes the labels, so they
// have to be drawn again afterwards.
void plan_painter::beam_results(const std::function<float(int, int, int)>& value) {
  if (!v_.filter[F_ROOF_BEAM]) return;
  const yane_image& y = *s_.block;
  double t = 300;
  const int ts = v_.text_size;
  for (int b = 0; b < n_beams(y); ++b) {
    const pt2d a = as_pt2(y.beams[b].p1), e = as_pt2(y.beams[b].p2);
    double len = 0;
    pt_dist(a, e, len);
    // The label point lies at most a quarter of the length from its end, so at least half the beam
    // stays between the two: 800 mm allows 200.
    if (len * 0.25 < t) t = len * 0.25;
    pt2d at[2] = {a, e};
    pt_along(a, e, t, at[0]);
    pt_along(e, a, t, at[1]);
    for (int end = 0; end < 2; ++end) {
      const fh::point q = to_px(v_, at[end]);
      for (int k = 0; k < 3; ++k) text(1, q.x, q.y + k * ts, fmt("%.3f", value(b, end, k)), ts);
    }
  }
}

void plan_painter::redraw() {
  if (v_.redraw_hold) return;
  if (s_.before_redraw) s_.before_redraw();
  clear();
  const bool* f = v_.filter;
  if (f[F_GRIDLINE]) grid_lines();
  if (f[F_WALL]) walls();
  if (f[F_BEAM]) beams();
  load_polygons();
  roof_planes();
  support_lines();
  roof_beams();
  struts();
  if (f[F_GRID]) grid_points();
  if (f[F_POINT]) reg_points();
  // A second round for marked items alone lifts them above the unmarked items of the other kinds:
  // in the first round a marked load polygon, drawn early, can lie under planes, lines, beams and
  // struts.
  load_polygons(true);
  roof_planes(true);
  support_lines(true);
  roof_beams(true);
  struts(true);
  grid_names();
  if (v_.toggle[T_NUMBER]) {
    if (f[F_ROOF_BEAM]) beam_numbers();
    if (f[F_STRUT]) strut_numbers();
    if (f[F_SUPPORT]) support_numbers();
  }
  pending_points();
}
