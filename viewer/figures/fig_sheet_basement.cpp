// The basement sheets: for every designed box its load sheet (the frame and the loads on it,
// shapes and names without values), then for each ticked load case that applies to the box
// the N, M, Q and δ diagrams one, two or four to a sheet. The value scales draw the largest
// value of the combination 10 mm long in every case of the box.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/recfile/recfile.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_sheets.h"

namespace {

constexpr int kCases = BOX_CASES + 1;  // the seven load cases and the combination
constexpr int kPoints = 11;            // additional loads of an entry

// The order matters: slab() takes every kind from TOP_SLAB up as a slab.
enum : int16_t { LEFT_WALL = 1, MID_WALL = 2, RIGHT_WALL = 3, TOP_SLAB = 4, MID_SLAB = 5, BOTTOM_SLAB = 6 };

const char* case_title(int c) {
  static const char* const kText[kCases] = {"固定＋積載＋自重", "  積 雪 荷 重   ", "  水 平 土 圧   ",
                                            "  水 平 水 圧   ", "     浮 力      ", "  地 盤 反 力   ",
                                            "  追 加 荷 重   ", " 組 み 合 わ せ "};
  return sj(kText[c]);
}

// Index BOX_CASES, one past the single cases, stands for the combination, so one loop can run over
// all kCases.
const box_member_rec* case_members(const box_output_rec& o, int c) { return c < BOX_CASES ? o.cases[c] : o.comb; }

// The node's point (node numbers from 1; checked by `unusable`).
fig_point node_at(const box_output_rec& o, int16_t n) { return {o.node[n - 1][0], o.node[n - 1][1]}; }

// The frame's fit into a w x h box: the members' end nodes with the box corners starting at
// the origin; page point = (node - lower corner) x g + origin.
struct frame_fit {
  // The bounds start at 0, so the model origin always belongs to the box: nodes from x = 2 to 8
  // give x0 = 0 and x1 = 8.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, g = 1;
  fig_point at(fig_point n, fig_point origin) const { return {(n.x - x0) * g + origin.x, (n.y - y0) * g + origin.y}; }
};

frame_fit fit(const box_output_rec& o, const box_member_rec* m, int count, double w, double h) {
  frame_fit f;
  for (int k = 0; k < count; ++k)
    for (int16_t n : {m[k].ni, m[k].nj}) {
      const fig_point p = node_at(o, n);
      f.x0 = std::min(f.x0, p.x), f.x1 = std::max(f.x1, p.x);
      f.y0 = std::min(f.y0, p.y), f.y1 = std::max(f.y1, p.y);
    }
  const double dx = f.x1 - f.x0, dy = f.y1 - f.y0;
  // The tighter direction sets the scale. For an extent of 10 x 4 in 190 x 90, 4/90 is less than
  // 10/190, so g = 19 and the frame is 76 high. With no extent at all this divides by zero, which
  // is why unusable turns such records away before anything is drawn.
  f.g = dy / h >= dx / w ? h / dy : w / dx;
  return f;
}

// ---- The load sheet -------------------------------------------------------------------------

void outline(const fig_point (&p)[4]) {
  prt_dev_style(1);
  prt_dev_lines(4, p);
}

void name6(double x, double y, const char* utf8) {
  // The font is set with each name, because other labels on the sheet switch to size 8.
  prt_dev_font(0, 6);
  prt_dev_text({x, y}, sj(utf8));
}

// A load box between x0 and x1 from y up to y + h, its name over its middle.
void load_box(double x0, double x1, double y, double h, const char* name, double shift) {
  outline({{x0, y}, {x1, y}, {x1, y + h}, {x0, y + h}});
  // shift pulls the name left of the middle by about half its length; callers pass 6 for the long
  // slab name and 3 for the two characters of snow.
  name6((x0 + x1) / 2 - shift, y + h / 2 + 1.5, name);
}

// The earth and water pressure trapezoids of an outer wall; side -1 left, +1 right. Without
// soil the water pressure starts at the wall.
void wall_pressures(const frame_fit& f, const box_inp_rec& in, fig_point i, int side, double ls, double e1,
                    double e2, double w1, double w2, double hs, double hw, double name_dx) {
  // Neither pressure is drawn higher than in.height.
  const double cut = in.height;
  hs = std::min(hs, static_cast<double>(cut));
  hw = std::min(hw, static_cast<double>(cut));
  double x0 = i.x;
  // a is the value at the foot, b the one at the top, and 2 the gap to the base. With side = -1,
  // base = 50, a = 20 and ls = 0.5, the foot reaches from 48 out to 38.
  auto trapezoid = [&](double base, double a, double b, double height, const char* name) {
    const fig_point p[4] = {{base + side * (a * ls + 2), i.y},
                            {base + side * 2, i.y},
                            {base + side * 2, i.y + height * f.g},
                            {base + side * (b * ls + 2), i.y + height * f.g}};
    outline(p);
    fig_label_rot(90, 1, 0, (p[0].x + p[1].x) / 2 + name_dx, i.y + 2, sj(name));
  };
  if (hs > 0) {
    trapezoid(i.x, e1, e2, hs, "土圧");
    // Water starts from the outer foot of the earth trapezoid, so the two stand side by side: in
    // the example above its inner edge is at 38 - 2 = 36.
    x0 = i.x + side * (e1 * ls + 2);
  }
  if (hw > 0) trapezoid(x0, w1, w2, hw, "水圧");
}

// The additional loads, drawn at the level of the slab they stand on.
void point_loads(const frame_fit& f, const box_inp_rec& in, int32_t r) {
  // The stored count is held to the array's size before it is used as a loop limit.
  const int n = std::clamp<int>(in.points, 0, kPoints);
  for (int k = 0; k < n; ++k) {
    const box_point_rec& p = in.point[k];
    // Only the two slab levels have a height on the sheet. Other loads are noted and passed over,
    // while the names P1, P2 and so on still follow the place in the entry.
    if (p.on_bottom != 0 && p.on_bottom != 1) {
      fig_note("basement load sheet: BOX_INP entry %d: additional load %d stands on level %d, not drawn", r + 1,
               k + 1, p.on_bottom);
      continue;
    }
    // 50 is the origin load_sheet gives the frame, on both axes; the two must change together.
    const double x = 50 + p.x * f.g, y = p.on_bottom == 0 ? 50 + (f.y1 - f.y0) * f.g : 50;
    char name[16];
    plat_snprintf(name, sizeof name, "P%d", k + 1);
    auto line = [](double ax, double ay, double bx, double by) { sheet_line({ax, ay}, {bx, by}); };
    // The arrow has a fixed length, not one to scale: the shaft stands 9 above the slab, with its
    // head at the load's point.
    if (p.applied_v == 1 && p.vertical != 0) {
      line(x, y, x, y + 9);
      prt_dev_font(0, 8);
      prt_dev_text({x - 1, y + 13}, name);
      line(x, y, x - 2, y + 2);
      line(x, y, x + 2, y + 2);
    }
    if (p.applied_h == 1 && p.horizontal != 0) {
      // A positive force points right, so its tail lies on the left and the name goes beyond the
      // tail.
      const double s = p.horizontal > 0 ? -1 : 1;  // the tail's side
      line(x, y, x + 10 * s, y);
      prt_dev_font(0, 8);
      prt_dev_text({s < 0 ? x - 11 : x + 9, y + 4}, name);
      line(x, y, x + 2 * s, y + 2);
      line(x, y, x + 2 * s, y - 2);
    }
  }
}

void load_sheet(const box_output_rec& o, const box_inp_rec& in) {
  sheet_page_start(sj("地下室の荷重図"));
  // The slab loads are divided by 1000 to bring them to the unit of the pressures, so that one
  // scale serves them all.
  double largest = 0;
  for (double v : {in.dead_top / 1000.0, in.live_top / 1000.0, in.dead_bottom / 1000.0, in.live_bottom / 1000.0,
                   double{o.sigma_avg}, double{o.envelope[0].max}, double{o.envelope[0].min},
                   double{o.envelope[1].max}, double{o.envelope[1].min}, double{o.envelope[3].max},
                   double{o.envelope[4].max}, double{o.envelope[4].min}, double{o.envelope[5].max},
                   double{o.envelope[5].min}})
    largest = std::max(largest, std::fabs(v));
  // The largest load is drawn 14 long: 70 gives ls = 0.2. Without any load the scale is 1.
  const double ls = largest != 0 && std::isfinite(largest) ? 14 / largest : 1;
  const frame_fit f = fit(o, o.comb, o.mc, 190, 90);
  const fig_point origin{50, 50};
  bool first_bottom = true;
  for (int k = 0; k < o.groups; ++k) {
    const box_member_rec& m = o.group[k];
    if (m.ni < 1 || m.nj < 1) continue;  // a group without members
    const fig_point i = f.at(node_at(o, m.ni), origin), j = f.at(node_at(o, m.nj), origin);
    // Set again for each member, because the load boxes drawn in between change the style.
    prt_dev_style(3);
    const fig_point line[2] = {i, j};
    prt_dev_lines(2, line);
    if (m.kind == TOP_SLAB || m.kind == BOTTOM_SLAB) {
      const bool top = m.kind == TOP_SLAB;
      const double q = (top ? o.w_top_d : o.w_bottom_d) * ls, s = o.snow * ls;
      const float pair = top ? in.dead_top + in.live_top : in.dead_bottom + in.live_bottom;
      // The sum of the two input loads decides whether the box appears; its height comes from the
      // design load q.
      if (pair != 0) load_box(i.x, j.x, i.y + 2, q, "固定＋積載", 6);
      // Snow reaches the bottom slab only in the first or last span, and only where that end is
      // marked open.
      const bool snow_here =
          top || (in.first_open == 1 && m.group == 1) || (in.last_open == 1 && m.group == o.spans);
      // Stacked over the dead and live load box with a gap of 2: for q = 5 that box fills i.y + 2
      // to i.y + 7 and snow starts at i.y + 9.
      if (o.snow > 0 && snow_here) load_box(i.x, j.x, i.y + q + 4, s, "積雪", 3);
    }
    if (m.kind == BOTTOM_SLAB && first_bottom) {
      first_bottom = false;
      const double x1 = i.x + (f.x1 - f.x0) * f.g;
      double y0 = i.y;
      const double b = o.envelope[3].max;
      if (b != 0) {
        load_box(i.x, x1, i.y - 2 - b * ls, b * ls, " 浮  力 ", 5);
        // The lower edge of the buoyancy box, from which the ground reaction is stacked further
        // down.
        y0 = i.y - 2 - b * ls;
      }
      if (o.envelope[2].max != 0) {
        // Negative ground pressure pushes the box further down. With ls = 0.2, sigma_min = -10 the
        // lowest and sigma_avg = 20, rr is -4 and g is 4, so for y0 = 50 the box fills 42 to 46.
        const double rr = std::min({0.0, double{o.sigma_max}, double{o.sigma_min}}) * ls - 2;
        const double g = o.sigma_avg * ls;
        load_box(i.x, x1, y0 + rr - g, g, "地盤反力", 5);
      }
    }
    if (m.kind == LEFT_WALL) {
      // pressure_side 0 draws the left wall only, 1 the right only and 2 both.
      if (in.pressure_side == 0 || in.pressure_side == 2)
        wall_pressures(f, in, i, -1, ls, o.envelope[0].max, o.envelope[0].min, o.envelope[1].max,
                       o.envelope[1].min, in.hs_left, in.hw_left, 1);
      // Hung on the left wall so that the loads are drawn once for the box. The entry index counts
      // from 0 here, and point_loads adds 1 again in its note.
      point_loads(f, in, o.list_no - 1);
    }
    if (m.kind == RIGHT_WALL && (in.pressure_side == 1 || in.pressure_side == 2))
      wall_pressures(f, in, i, 1, ls, o.envelope[4].max, o.envelope[4].min, o.envelope[5].max, o.envelope[5].min,
                     in.hs_right, in.hw_right, 0);
  }
  char text[96];
  plat_snprintf(text, sizeof text, "%s  %s", fig_field(o.name, sizeof o.name).c_str(),
                fig_field(o.title, sizeof o.title).c_str());
  prt_dev_font(0, 8);
  prt_dev_text({20, 177}, text);
  sheet_page_end();
}

// ---- The stress diagrams ------------------------------------------------------------------

bool slab(int16_t kind) { return kind >= TOP_SLAB; }

// Taken from the combination alone, so a single case with a greater value is drawn longer than 10.
sheet_scales value_scales(const box_output_rec& o) {
  double hi = 0, lo = 0, q = 0, d = 0;
  for (int k = 0; k < o.mc; ++k) {
    const box_member_rec& m = o.comb[k];
    // The largest moment of either sign counts: hi = 40 and lo = -50 give a scale of 10 / 50 =
    // 0.2.
    for (float v : {m.m_i, m.m_mid, m.m_j}) hi = std::max<double>(hi, v), lo = std::min<double>(lo, v);
    q = std::max({q, std::fabs(double{m.q_i}), std::fabs(double{m.q_j})});
    // Only the displacement across the member is used: vertical for slabs, horizontal for walls.
    const double a = slab(m.kind) ? m.dy_i : m.dx_i, b = slab(m.kind) ? m.dy_j : m.dx_j;
    d = std::max({d, std::fabs(a), std::fabs(b)});
  }
  return {sheet_value_scale(std::max(hi, -lo)), sheet_value_scale(q), sheet_value_scale(d)};
}

// w and h bound the frame of one diagram; origin and label are indexed by the diagram number 0 to
// 3.
struct layout {
  double w, h;
  fig_point origin[4];
  fig_point label[4];
};

const layout& layout_of(int per_sheet) {
  static const layout kOne{250, 130, {{30, 40}, {30, 40}, {30, 40}, {30, 40}}, {{20, 177}, {20, 177}, {20, 177}, {20, 177}}};
  // Diagrams 0 and 2 share the upper place and 1 and 3 the lower one, since each pair has a sheet
  // of its own.
  static const layout kTwo{250, 65, {{30, 105}, {30, 20}, {30, 105}, {30, 20}}, {{12, 180}, {12, 95}, {12, 180}, {12, 95}}};
  static const layout kFour{125, 65, {{14, 105}, {156, 105}, {14, 20}, {156, 20}}, {{20, 180}, {160, 180}, {20, 92}, {160, 92}}};
  return per_sheet == 1 ? kOne : per_sheet == 2 ? kTwo : kFour;
}

// Has to match sheet_ends, so that each page started is also ended: with two a sheet, 0 and 2
// begin and 1 and 3 end; with four, 0 begins and 3 ends.
bool sheet_begins(int per_sheet, int d) { return per_sheet == 1 || (per_sheet == 2 ? d % 2 == 0 : d == 0); }
bool sheet_ends(int per_sheet, int d) { return per_sheet == 1 || (per_sheet == 2 ? d % 2 == 1 : d == 3); }

// A node counts as supported when its number is in the record's joint list.
bool supported(const box_output_rec& o, int16_t node) {
  for (int k = 0; k < o.joints; ++k)
    if (o.joint[k] == node) return true;
  return false;
}

// What member k (its place in the case's list) shows in diagram d (0 N, 1 M, 2 Q, 3 δ).
void member_diagram(const box_output_rec& o, const box_member_rec& m, int k, int d, const sheet_member& e,
                    const sheet_scales& sc) {
  // The underscore keeps the local from hiding the text function sj, which is called below.
  const bool si = supported(o, m.ni), sj_ = supported(o, m.nj);
  const bool few = o.spans <= 2, even = k % 2 == 0;
  const double dx = e.j.x - e.i.x, dy = e.j.y - e.i.y, xm = (e.i.x + e.j.x) / 2, ym = (e.i.y + e.j.y) / 2;
  const double th = e.angle;
  // The support marks belong to every diagram, so they are drawn before d is looked at. A node
  // shared by two bottom members can get its mark from both.
  if (m.kind == BOTTOM_SLAB) {
    if (si) fig_label(1, 0, e.i.x, e.i.y, sj("△"));
    if (sj_) {
      fig_label(1, 0, e.j.x, e.j.y, sj("△"));
      fig_label(1, 0, e.j.x, e.j.y - 3, sj("￣"));
    }
  }
  // Which end labels are written: with up to two spans the I label always and the J label
  // at a supported J end; with more, the J label at a supported J end, else the I label of
  // even members.
  const bool lab_i = few ? true : !sj_ && even, lab_j = sj_;
  // Positions of the Q and δ labels by kind.
  const fig_point qi = m.kind == TOP_SLAB      ? fig_point{e.i.x, e.i.y + 4}
                       : m.kind == BOTTOM_SLAB ? fig_point{e.i.x, e.i.y - 3}
                                               : fig_point{e.i.x - 3, e.i.y - 1};
  const fig_point qj = m.kind == TOP_SLAB      ? fig_point{e.j.x, e.j.y + 4}
                       : m.kind == BOTTOM_SLAB ? fig_point{e.j.x, e.j.y - 3}
                                               : fig_point{e.j.x - 3, e.j.y - 1};
  const fig_point L = e.span();
  switch (d) {
    case 0: {
      // With more than two spans only every other member gets its axial force, which keeps the
      // values from crowding.
      if (!few && !even) break;
      const fig_point at = m.kind == TOP_SLAB      ? fig_point{xm, ym + 4}
                           : m.kind == BOTTOM_SLAB ? fig_point{xm, ym - 3}
                                                   : fig_point{xm - 3, ym};
      sheet_value(th, at, "%.1f", m.n_max);
      break;
    }
    case 1: {
      const double k4 = m.kind == TOP_SLAB ? 4 : m.kind == BOTTOM_SLAB ? -2 : -1;
      // The values stand a fifth of the length in from the ends: for a member from x = 50 to 100
      // at 60 and 90.
      if (lab_i) sheet_value(th, {e.i.x + dx / 5, e.i.y + dy / 5 + k4}, "%.1f", m.m_i);
      if (lab_j) sheet_value(th, {e.j.x - dx / 5, e.j.y - dy / 5 + k4}, "%.1f", -m.m_j);
      // The J moment changes sign in the label and the curve alike, so the text agrees with the
      // side drawn.
      sheet_moment_closed(e, m.m_i * sc.m, -m.m_mid * sc.m, -m.m_j * sc.m, si, sj_);
      break;
    }
    case 2: {
      if (lab_i) sheet_value(th, qi, "%.1f", m.q_i);
      if (lab_j) sheet_value(th, qj, "%.1f", -m.q_j);
      const double flip = m.kind == BOTTOM_SLAB || m.kind == RIGHT_WALL ? -1 : 1;
      // q_j is subtracted, so end forces of opposite sign, such as 10 and -10, lie on the same
      // side of the member.
      sheet_offset_line(e, e.local(0, flip * m.q_i * sc.q), e.local(L.x, L.y - flip * m.q_j * sc.q));
      break;
    }
    default: {
      const bool vertical = m.kind == TOP_SLAB || m.kind == BOTTOM_SLAB;
      // Multiplied by 10 for the labels, whose diagram is titled in mm; the drawn offsets below
      // use the stored values with their own scale.
      const double di = 10.0 * (vertical ? m.dy_i : m.dx_i), dj = 10.0 * (vertical ? m.dy_j : m.dx_j);
      if (few) {
        sheet_value(th, qi, "%.2f", sj_ ? di : dj);
        if (sj_) sheet_value(th, qj, "%.2f", dj);
      } else if (sj_) {
        sheet_value(th, qj, "%.2f", dj);
      } else if (even) {
        sheet_value(th, qi, "%.2f", dj);
      }
      // Both components move each end, so the line shows the displaced member, joined to its
      // original ends.
      sheet_offset_line(e, {e.i.x + m.dx_i * sc.d, e.i.y + m.dy_i * sc.d}, {e.j.x + m.dx_j * sc.d, e.j.y + m.dy_j * sc.d});
      break;
    }
  }
}

void case_diagrams(const box_output_rec& o, int c, int per_sheet, const sheet_scales& sc) {
  const layout& lay = layout_of(per_sheet);
  const box_member_rec* m = case_members(o, c);
  // One fit serves all four diagrams of the case; only the origin differs between them.
  const frame_fit f = fit(o, m, o.mc, lay.w, lay.h);
  static const char* const kName[4] = {"Ｎ図 (kN)", "Ｍ図 (kN.m)", "Ｑ図 (kN)", "δ図 (mm)"};
  for (int d = 0; d < 4; ++d) {
    if (sheet_begins(per_sheet, d)) {
      sheet_page_start(sj("地下室の応力図"));
      char text[96];
      plat_snprintf(text, sizeof text, "[%s] %s  %s", case_title(c), fig_field(o.name, sizeof o.name).c_str(),
                    fig_field(o.title, sizeof o.title).c_str());
      prt_dev_font(0, 8);
      prt_dev_text({20, 188}, text);
    }
    for (int k = 0; k < o.mc; ++k) {
      sheet_member e;
      e.i = f.at(node_at(o, m[k].ni), lay.origin[d]);
      e.j = f.at(node_at(o, m[k].nj), lay.origin[d]);
      e.angle = slab(m[k].kind) ? 0 : 90;
      fig_rec_call("sheet member %d", k + 1);
      sheet_line(e.i, e.j);
      member_diagram(o, m[k], k, d, e, sc);
    }
    prt_dev_font(0, 8);
    prt_dev_text(lay.label[d], sj(kName[d]));
    if (sheet_ends(per_sheet, d)) sheet_page_end();
  }
}

// A box record the sheets can draw: counts within its arrays, members and groups between
// nodes of its table, an extent. The reason otherwise.
const char* unusable(const box_output_rec& o) {
  // The counts are checked first, because the loops below use them as limits into the record's
  // arrays.
  if (o.nc < 0 || o.nc > BOX_NODES) return "more nodes than the record holds";
  if (o.mc < 0 || o.mc > BOX_MEMBERS) return "more members than the record holds";
  if (o.joints < 0 || o.joints > BOX_JOINTS) return "more joints than the record holds";
  if (o.groups < 0 || o.groups > BOX_GROUPS) return "more load members than the record holds";
  auto bad = [&o](int16_t n) { return n < 1 || n > o.nc; };
  // Every case list and the combination are checked, since node_at indexes the node table without
  // a check of its own.
  for (int c = 0; c < kCases; ++c)
    for (int k = 0; k < o.mc; ++k)
      if (bad(case_members(o, c)[k].ni) || bad(case_members(o, c)[k].nj)) return "a member end outside its node table";
  for (int k = 0; k < o.groups; ++k) {
    const box_member_rec& g = o.group[k];
    // A group with both ends 0 is an empty place, which load_sheet passes over; one with a single
    // end set is refused.
    if ((g.ni != 0 || g.nj != 0) && (bad(g.ni) || bad(g.nj))) return "a load member end outside its node table";
  }
  // Only the bounds of this fit are read; its scale may be infinite when there is no extent.
  // Extent in one direction is enough, as fit then scales by that one.
  const frame_fit f = fit(o, o.comb, o.mc, 1, 1);
  if (!(f.x1 - f.x0 > 0) && !(f.y1 - f.y0 > 0)) return "no extent";
  return nullptr;
}

// Record r of BOX_OUTPUT and its BOX_INP entry: 0; 1 when the box is passed over (skipped,
// or not drawable: logged); -1 when a record cannot be read.
int box_records(int32_t r, box_output_rec& o, box_inp_rec& in) {
  if (fig_read(WF_BOX_OUTPUT, r, o, "basement sheet") < 0) return -1;
  if (o.skip != 0) return 1;
  // list_no counts from 1 and BOX_INP records from 0, so it may equal the record count, and one is
  // taken off for the read.
  if (o.list_no < 1 || o.list_no > wfc_rcnt(WF_BOX_INP)) {
    comp_logf("basement sheet: BOX_OUTPUT record %d names BOX_INP entry %d, which is not there; no sheet\n", r,
              o.list_no);
    return 1;
  }
  if (fig_read(WF_BOX_INP, o.list_no - 1, in, "basement sheet") < 0) return -1;
  if (const char* why = unusable(o)) {
    comp_logf("basement sheet: BOX_OUTPUT record %d has %s, no sheet is drawn\n", r, why);
    return 1;
  }
  return 0;
}

bool option_on() { return view().sel.options[OMO_559_STRESS] == 1; }

}  // namespace

// box counts from 1. A record that is passed over still gives 0; only a failed read gives -1.
int draw_basement_load(int box) {
  if (!option_on()) return 0;
  auto o = std::make_unique<box_output_rec>();
  box_inp_rec in{};
  const int got = box_records(box - 1, *o, in);
  if (got == 0) load_sheet(*o, in);
  return got < 0 ? -1 : 0;
}

int draw_basement_stress(int per_sheet) {
  if (!option_on()) return 0;
  if (per_sheet != 1 && per_sheet != 2) per_sheet = 4;
  const auto& opt = view().sel.options;
  auto ticked = [&opt](int k) { return opt[static_cast<size_t>(OMO_559_CASES + k)] == 1; };
  auto o = std::make_unique<box_output_rec>();
  const int32_t n = wfc_rcnt(WF_BOX_OUTPUT);
  for (int32_t r = 0; r < n; ++r) {
    box_inp_rec in{};
    const int got = box_records(r, *o, in);
    // A failed read ends the whole run, while a box passed over only moves on to the next; sheets
    // already printed stay.
    if (got < 0) return -1;
    if (got > 0) continue;
    const bool soil = in.hs_left != 0 || in.hs_right != 0, water = in.hw_left != 0 || in.hw_right != 0;
    // Seven ticks serve eight cases: tick 0 covers both the permanent loads and snow, so from
    // there on case c belongs to tick c - 1. Tick 4, for example, draws case 5, the ground
    // reaction. Soil, water, snow and additional loads must also be present in the box's entry.
    const bool drawn[kCases] = {ticked(0),          ticked(0) && in.snow_on != 2, ticked(1) && soil,
                                ticked(2) && water, ticked(3) && water,           ticked(4),
                                ticked(5) && in.points != 0, ticked(6)};
    // Comes before the test for ticked cases, so a usable box gets its load sheet even when no
    // diagram is chosen.
    load_sheet(*o, in);
    if (std::none_of(drawn, drawn + kCases, [](bool b) { return b; })) continue;
    const sheet_scales sc = value_scales(*o);
    for (int c = 0; c < kCases; ++c) {
      if (!drawn[c]) continue;
      // lc counts single cases only, so the combination is exempt from this limit.
      if (c < BOX_CASES && c >= o->lc) {
        comp_logf("basement sheet: BOX_OUTPUT record %d holds %d load cases, case %d is not drawn\n", r, o->lc, c + 1);
        continue;
      }
      case_diagrams(*o, c, per_sheet, sc);
    }
  }
  return 0;
}
