// Kinds 60 and 61, the section check ratio figures (long term, short term): on the wall-frame
// model of one frame line, the piers' regions, the member axes and the piers' rigid links,
// and at each member the ratios of its section checks: the walls of a wall-type concrete
// ground storey and the concrete beams from their own checks, the two-by-four walls and beams
// from theirs. A ratio above 1 gets the mark "*".
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/stud.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "section check ratio figure";

// A check record read whole as bytes; false (logged) when there is none or it cannot be read.
bool check_record(int file, int32_t r, std::vector<unsigned char>& out, size_t size) {
  out.assign(size, 0);
  if (r < 0 || r >= wfc_rcnt(file)) return false;
  return fig_read_bytes(file, r, out.data(), size, kWhat) == 0;
}
float f32(const std::vector<unsigned char>& r, size_t at) {
  float v = 0;
  if (at + sizeof v <= r.size()) std::memcpy(&v, r.data() + at, sizeof v);
  return std::isfinite(v) ? v : 0.0f;
}
double f64(const std::vector<unsigned char>& r, size_t at) {
  double v = 0;
  if (at + sizeof v <= r.size()) std::memcpy(&v, r.data() + at, sizeof v);
  return std::isfinite(v) ? v : 0.0;
}
uint8_t u8(const std::vector<unsigned char>& r, size_t at) { return at < r.size() ? r[at] : 0; }

// |demand / capacity|, 0 for a capacity of about 0.
double ratio(double demand, double capacity) { return std::fabs(capacity) > 1e-5 ? std::fabs(demand / capacity) : 0.0; }
// A label: the value by its format, "*" behind when the judged value is above 1.
std::string text(const char* fmt, double v, double judged) { return fig_num(fmt, v) + (judged > 1.0 ? "*" : ""); }
std::string text(const char* fmt, double v) { return text(fmt, v, v); }

// The places of the labels (screen pixels from the anchor, with the text's width taken off
// where the label ends at the anchor; paper millimetres).
enum place { WALL_B1, WALL_B2, WALL_A1, WALL_A2, BEAM_I1, BEAM_I2, BEAM_C1, BEAM_C2, BEAM_J1, BEAM_J2 };

struct labeller {
  fig_call& c;
  fig_mpt A, B;  // the anchors: the pier's axis ends, or the beam's joints
  bool any = false;
  void put(place p, const std::string& t) {
    any = true;
    const bool centre = p == BEAM_C1 || p == BEAM_C2;
    if (c.target == FIG_SCREEN) {
      if (!c.paint()) return;
      const int w = figs().scr.cw / 2, len = static_cast<int>(t.size());
      const ras_point a = scr_point(A), b = scr_point(B);
      int x = 0, y = 0;
      switch (p) {
        case WALL_B1: x = b.x - len * w - 5, y = b.y + 5; break;
        case WALL_B2: x = b.x - len * w - 5, y = b.y + 15; break;
        case WALL_A1: x = a.x + 6, y = a.y - 22; break;
        case WALL_A2: x = a.x + 6, y = a.y - 12; break;
        case BEAM_I1: x = a.x + 6, y = a.y + 5; break;
        case BEAM_I2: x = a.x + 6, y = a.y + 15; break;
        case BEAM_J1: x = b.x - len * w - 6, y = b.y - 22; break;
        case BEAM_J2: x = b.x - len * w - 6, y = b.y - 12; break;
        default: x = (a.x + b.x) / 2 - len * w / 2, y = (a.y + b.y) / 2 + (p == BEAM_C1 ? 5 : 15); break;
      }
      scr_text(c.dc, 0, x, y, t, 10);
      return;
    }
    const fig_point a = prt_point(A), b = prt_point(B);
    double x = 0, y = 0;
    switch (p) {
      case WALL_B1: x = b.x - 6, y = b.y - 1; break;
      case WALL_B2: x = b.x - 6, y = b.y - 3; break;
      case WALL_A1: x = a.x + 1, y = a.y + 4; break;
      case WALL_A2: x = a.x + 1, y = a.y + 2; break;
      case BEAM_I1: x = a.x + 1, y = a.y - 1; break;
      case BEAM_I2: x = a.x + 1, y = a.y - 3; break;
      case BEAM_J1: x = b.x - 6, y = b.y + 4; break;
      case BEAM_J2: x = b.x - 6, y = b.y + 2; break;
      default: x = (a.x + b.x) / 2 - 2, y = (a.y + b.y) / 2 + (centre && p == BEAM_C1 ? -1 : -3); break;
    }
    fig_label(0, 1, x, y, t);
  }
};

// A wall of the wall-type concrete ground storey: bending and shear at both ends (short term).
void concrete_wall(labeller& l, const std::vector<unsigned char>& r) {
  l.put(WALL_B1, text("%.2f", ratio(f32(r, 792), f32(r, 348))));
  l.put(WALL_B2, text("(%.2f)", ratio(f32(r, 544) / 1000, f32(r, 604))));
  l.put(WALL_A1, text("%.2f", ratio(f32(r, 824), f32(r, 380))));
  l.put(WALL_A2, text("(%.2f)", ratio(f32(r, 560) / 1000, f32(r, 636))));
}

// A two-by-four wall: the stud check's own ratios.
void stud_wall(labeller& l, const kw_cd2x4_rec& k, bool long_term) {
  if (long_term) {
    l.put(WALL_B1, text("%.2f", k.ratio_long[0]));
    l.put(WALL_B2, text("(%.2f)", k.ratio_long[1]));
    l.put(WALL_A1, text("%.2f", k.ratio_long[2]));
    l.put(WALL_A2, text("(%.2f)", k.ratio_long[3]));
    return;
  }
  const double b = k.ratio_short1[0] > k.ratio_short2[0] ? k.ratio_short1[0] : k.ratio_short2[0];
  const double a = k.ratio_short1[2] > k.ratio_short2[2] ? k.ratio_short1[2] : k.ratio_short2[2];
  l.put(WALL_B2, text("(%.2f)", b));
  l.put(WALL_A2, text("(%.2f)", a));
}

// A concrete beam: bending and shear at its i-end, centre and j-end.
void concrete_beam(labeller& l, const std::vector<unsigned char>& r, bool long_term) {
  static const place kPlaces[3][2] = {{BEAM_I1, BEAM_I2}, {BEAM_C1, BEAM_C2}, {BEAM_J1, BEAM_J2}};
  for (size_t p = 0; p < 3; ++p) {
    const double m = f32(r, (long_term ? 348 : 840) + 16 * p);
    const size_t allowable = (long_term ? 468 : 476) + 16 * p + (m < 0 ? 4 : 0);
    const double ma = f32(r, allowable);
    double shown = 0, judged = 0;
    if (std::fabs(ma) > 1e-5) {
      shown = std::fabs(m / ma);
      const double k = long_term && u8(r, 804 + p) != 0 ? static_cast<double>(1.3333334f) : 1.0;
      judged = long_term ? std::fabs(m * k / ma) : shown;
    }
    l.put(kPlaces[p][0], text("%.2f", shown, judged));
    const double q = f32(r, (long_term ? 396 : 412) + 24 * p), qa = f32(r, (long_term ? 516 : 520) + 16 * p);
    l.put(kPlaces[p][1], text("(%.2f)", std::fabs(qa) > 1e-5 ? std::fabs(q / std::fabs(qa)) : 0.0));
  }
}

// A two-by-four beam or lintel: bending and shear at its centre, from the governing cases.
void lumber_beam(labeller& l, const std::vector<unsigned char>& r, bool long_term, double fs, int snow_kind) {
  auto e = [&](size_t group, int k) { return static_cast<double>(f32(r, group + 4 * static_cast<size_t>(k))); };
  const size_t F0 = 192, F2 = 248, F4 = 304, S0 = 620, S2 = 676, S4 = 732;
  const int s1 = std::fabs(e(F0, 0) + e(F0, 2)) > std::fabs(e(F0, 0) + e(F0, 3)) ? 2 : 3;
  const int s2 = std::fabs(e(F0, 0) + e(F0, 4)) > std::fabs(e(F0, 0) + e(F0, 5)) ? 4 : 5;
  const bool g2 = std::fabs(e(F2, 0)) > std::fabs(e(F4, 0));
  const size_t Sg = g2 ? S2 : S4;
  // The governing horizontal case of a pair of entries: of the two shear groups, the largest.
  auto pick = [&](int first) {
    size_t best_g = F2;
    int best_e = first;
    double best = -1;
    for (size_t g : {F2, F4})
      for (int k : {first, first + 1}) {
        const double v = std::fabs(e(g, 0) + e(g, k));
        if (v > best) best = v, best_g = g, best_e = k;
      }
    return e(best_g == F2 ? S2 : S4, best_e);
  };
  const double Sa = pick(2), Sb = pick(4);
  const bool snow = snow_kind == SNOW_MULTI;
  const double B = snow ? e(S0, 0) - fs * e(S0, 1) : e(S0, 0);
  const double Q = snow ? e(Sg, 0) - fs * e(Sg, 1) : e(Sg, 0);
  auto over = [](double v, double a) { return a > 0.0001 ? v / a : 0.0; };
  double bend = 0, shear = 0;
  if (long_term) {
    bend = over(B, f64(r, 536));
    shear = over(Q, f64(r, 544));
  } else {
    const double b1 = over(B + e(S0, s1), f64(r, 568)), b2 = over(B + e(S0, s2), f64(r, 568));
    const double q1 = over(Q + Sa, f64(r, 576)), q2 = over(Q + Sb, f64(r, 576));
    bend = b1 > b2 ? b1 : b2;
    shear = q1 > q2 ? q1 : q2;
  }
  l.put(BEAM_C1, text("%.2f", bend));
  l.put(BEAM_C2, text("(%.2f)", shear));
}

}  // namespace

int check_ratios_draw(fig_call& c) {
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  const bool long_term = c.kind == 60;
  snows_rec sn{};
  fig_read(WF_SNOWS, 0, sn, kWhat);
  const double fs = sn.kind == SNOW_MULTI ? sn.f_long : sn.kind == SNOW_GENERAL ? sn.f_short : 1.0;
  wkai_rec lowest{};
  fig_storey_row(1, lowest, kWhat);
  fig_pier_regions(c, w);
  int result = -1;
  for (const wt_elm_rec& e : w.elm) {
    fig_frame_axes(c, w, e, 1, 1);
    if (e.kind == WT_NARROW_PIER) continue;
    labeller l{c, w.at(e.cl_start), w.at(e.cl_end)};
    std::vector<unsigned char> r;
    if (e.kind == WT_PIER) {
      if (lowest.kind == 1 && e.level == 1) {
        if (!long_term && check_record(WF_KW_CDAW, e.check_rec, r, sizeof(kw_cdaw_rec))) concrete_wall(l, r);
      } else {
        kw_cd2x4_rec k{};
        if (e.cd2x4_rec >= 0 && e.cd2x4_rec < wfc_rcnt(WF_KW_CD2X4) && fig_read(WF_KW_CD2X4, e.cd2x4_rec, k, kWhat) == 0)
          stud_wall(l, k, long_term);
      }
    } else {
      l.A = fig_beam_end(w, e, e.nb_left, true, kWhat);
      l.B = fig_beam_end(w, e, e.nb_right, false, kWhat);
      if (e.cd2x4_rec < 0) {
        if (check_record(WF_KW_GDAW, e.check_rec, r, sizeof(kw_gdaw_rec))) concrete_beam(l, r, long_term);
      } else if (check_record(WF_KW_GD2X4, e.cd2x4_rec, r, sizeof(kw_gd2x4_rec))) {
        lumber_beam(l, r, long_term, fs, sn.kind);
      }
    }
    if (l.any) result = 1;
  }
  return result;
}
