// The lintel and beam checks (184 all members, 188 the members marked for listing, 196 the
// failing members): one block of fields a member, all lintels first, then all beams, each
// in wall-group and element order. The standard form has the long-term, seismic, wind and
// out-of-plane wind columns with the second-pass record KW_GD242; the capacity form adds
// the capacity column with the capacity-stage record KW_GDHY. With the second-pass option
// (WKHAN2 byte 66 = 1, standard form) the force rows gain two fields and the later fields
// move by two.
#include <cmath>
#include <cstring>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/lists/member_list.h"

namespace {

// Fields of one block: the force and stress rows are 10 to 19 + shift, the deflection and
// wind fields follow them.
enum : int { F_TITLE, F_POS, F_SIZE, F_SPAN, F_BD, F_EI, F_Z, F_LONG, F_SHORT, F_HEAD, F_ROWS };
constexpr int kDeflRow = 20;

struct beam_ctx {
  result_list* rl = nullptr;
  member_job job;
  bool second_rows = false;  // WKHAN2 byte 66 = 1 in the standard form
  int shift = 0;             // 2 with the second-pass rows
  int32_t subset_rows = 0;   // records of the item's own file (188, 196)
  int pass = 0;              // 0 lintels, 1 beams
  int marks = 0;             // exceedances found for the member being listed
};

// Whether the item's subset file holds a record of the member's name and position.
bool in_subset(beam_ctx& c, const kw_gd2x4_rec& r) {
  const std::string name = result_name(r.name);
  for (int32_t i = 0; i < c.subset_rows; ++i) {
    kw_gd2x4_rec s{};
    if (view_read(c.rl->code, i, s) < 0) continue;
    if (result_name(s.name) == name && s.position == r.position) return true;
  }
  return false;
}

void title(beam_ctx& c, const kw_gd2x4_rec& r, const kw_gd2x4_rec& r2) {
  const uint8_t* flags = reinterpret_cast<const uint8_t*>(&r) + offsetof(kw_gd2x4_rec, ng_defl);
  const uint8_t* flags2 = reinterpret_cast<const uint8_t*>(&r2) + offsetof(kw_gd2x4_rec, ng_defl);
  bool ng = false;
  for (int i = 0; i < 5; ++i) {
    const int8_t f = static_cast<int8_t>(flags[i]);
    if (f <= 0) continue;
    if (!c.job.capacity) comp_logf("magusa.H[%d]=%d\n", i, f);
    if (i < 3) ng = true;
  }
  if (c.job.capacity)
    for (int i = 0; i < 3; ++i) ng = ng || static_cast<int8_t>(flags2[i]) > 0;
  const char* kind = c.pass == 0 ? sj("まぐさ") : sj("梁");
  const std::string name = result_name(r.name);
  const char* t0 = ng ? "NG" : "";
  switch (c.job.snow_kind()) {
    case 2: c.rl->text(F_TITLE, "%s  %s  %s  %s %s %s  %s", kind, name.c_str(), "", t0, "", "", sj("長期雪考慮")); break;
    case 1: c.rl->text(F_TITLE, "%s  %s  %s  %s %s %s  %s", kind, name.c_str(), "", t0, "", "", sj("短期雪考慮")); break;
    default: c.rl->text(F_TITLE, "%s  %s  %s  %s %s %s", kind, name.c_str(), "", t0, "", ""); break;
  }
}

// The first and last joint of the element; false (logged) when its joint list lies outside
// WTJT or cannot be read.
bool joints_of(beam_ctx& c, const wt_elm_rec& e, int32_t er, wtjt_rec& j0, wtjt_rec& j1) {
  const int32_t first = e.joint_first, n = e.joints;
  if (first < 0 || n <= 0 || n > WT_JOINTS || first + n > wfc_rcnt(WF_WTJT) ||
      view_read(WF_WTJT, first, j0) < 0 || view_read(WF_WTJT, first + n - 1, j1) < 0) {
    comp_logf("list of code %d: element %d of WT_ELM has joints %d to %d outside WTJT, listed without them\n",
              c.rl->code, er, first, first + n - 1);
    return false;
  }
  return true;
}

void position(beam_ctx& c, const kw_gd2x4_rec& r, bool joints, const wtjt_rec& j0, const wtjt_rec& j1) {
  const std::string storey = result_wkai_name(view().job.storeys - r.storey + r.lintel, false);
  const int32_t dir = r.dir == 0 ? 0 : 1;
  const std::string own = result_line_name(dir, r.line);
  std::string from, to;
  if (joints) {
    // The crossing lines: X lines for a member along X, Y lines for one along Y.
    const int32_t a = dir == 0 ? j0.x : j0.y, b = dir == 0 ? j1.x : j1.y;
    from = result_line_name(1 - dir, a / 2 - 1);
    to = result_line_name(1 - dir, b / 2);
  }
  c.rl->text(F_POS, "   %5s  %5s%s    %5s - %5s", storey.c_str(), own.c_str(), sj("通り"), from.c_str(), to.c_str());
}

void size(beam_ctx& c, const kw_gd2x4_rec& r) {
  const int p = std::isfinite(r.n) ? static_cast<int16_t>(result_trunc(r.n)) : 0;
  const int p2 = static_cast<int16_t>(result_trunc(r.proposed_n));
  const std::string grade = result_name(r.grade_name), sz = result_name(r.size_name);
  if (p2 > 0)
    c.rl->text(F_SIZE, "  %8s  %3d-%4s%s%3d-%4s", grade.c_str(), p, sz.c_str(), sj("→"), p2,
               result_name(r.proposed_size).c_str());
  else
    c.rl->text(F_SIZE, "  %8s  %3d-%4s", grade.c_str(), p, sz.c_str());
}

// Two values into field k by one format of two doubles; nothing when either is no number.
void pair(beam_ctx& c, int k, const char* fmt, double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  c.rl->text(k, fmt, a, b);
}

void sections(beam_ctx& c, const kw_gd2x4_rec& r) {
  pair(c, F_SPAN, "    %6.2f        |     %6.2f", r.span / 100.0, r.clear_span / 100.0);
  pair(c, F_BD, "    %6.2f        |     %6.2f", r.b[1], r.d[1]);
  pair(c, F_EI, "  %8.2f        |  %9.2f", r.e, r.ix);
  pair(c, F_Z, "  %8.2f        |   %8.2f", r.zx, r.zy);
  const double lfb = r.f_long[2], lfs = r.f_long[3];
  switch (c.job.snow_kind()) {
    case 2:
      c.rl->text(F_LONG, "%5.2f %5.2f %5.2f | %5.2f %5.2f %5.2f", lfb, static_cast<double>(r.fb_medium[1]),
                 static_cast<double>(r.fb_medium[0]), lfs, static_cast<double>(r.fs_medium[1]),
                 static_cast<double>(r.fs_medium[0]));
      break;
    case 1:
      c.rl->text(F_LONG, "   %5.2f   %5.2f  |    %5.2f   %5.2f ", lfb, static_cast<double>(r.fb_medium[0]), lfs,
                 static_cast<double>(r.fs_medium[0]));
      break;
    default: pair(c, F_LONG, "  %8.2f        |   %8.2f", lfb, lfs); break;
  }
  pair(c, F_SHORT, "  %8.2f        |   %8.2f", r.f_short[2], r.f_short[3]);
  if (c.job.capacity)
    c.rl->text(F_HEAD, "%s", sj(" 長  期 |  地  震 |   風    |  風面外 |  保  有"));
  else
    c.rl->text(F_HEAD, "%s", sj(" 長  期 |  地  震 |   風    | 風 面 外 "));
}

// The member's own deflection limit: the member entry that the element's first joint names
// in the wall-edge element of its lattice cell; 0 when it has none or cannot be found.
int member_limit(beam_ctx& c, const wtjt_rec& j0) {
  const idseg_rec* cell = model_cell(view().job.model, j0.x, j0.y, j0.level);
  if (!cell || cell->element < 0 || j0.sub < 0 || j0.sub >= ELM_MEMBERS) return 0;
  elm_rec wl{};
  if (view_read(WF_WL_ELM, cell->element, wl) < 0) {
    c.rl->skip(WF_WL_ELM, cell->element, "the member's own deflection limit cannot be read");
    return 0;
  }
  return wl.atm[j0.sub].ov_f98;
}

const char* mark(beam_ctx& c, bool set, const char* m) {
  if (!set) return " ";
  ++c.marks;
  return m;
}

void deflections(beam_ctx& c, const kw_gd2x4_rec& r, int32_t er, bool joints, const wtjt_rec& j0) {
  const int k = kDeflRow + c.shift;
  const double d1 = r.defl_long;
  const double d2 = c.job.snow_kind() != 0 ? static_cast<double>(r.defl_snow) + d1 : r.defl_snow;
  const double d3 = r.defl_oop;
  const double span = r.clear_span;
  c.rl->text(k, "%7.2f | %7s | %7s | %7.2f", d1, "", "", d3);
  c.rl->text(k + 1, "%7.2f | %7s | %7s | %7s", d2, "", "", "");
  int n = c.rl->options.head.defl_div;
  if (joints) {
    const int own = member_limit(c, j0);
    if (own != 0) n = own;
  }
  const double a = c.rl->options.head.defl_mm / 10.0;
  const char* m3 = mark(c, d3 > span / 150.0 || d3 > 2.0, "#");
  if (n <= 0) {
    // No limit to divide the span by: the deflection is not judged against one.
    comp_logf("list of code %d: element %d of WT_ELM has deflection limit 1/%d, not judged\n", c.rl->code, er, n);
    c.rl->text(k + 2, "%7.2f | %7.2f | %-12s %1s %1s %1s", span / 300.0, span / 150.0, "", " ", " ", m3);
    return;
  }
  const double lim = span / n;
  const char* m1 = mark(c, d1 > lim || d1 > a, "*");
  const char* m2 = mark(c, d2 > lim || d2 > a, "$");
  c.rl->text(k + 2, "%7.2f | %7.2f | L/%3d=%6.2f %1s %1s %1s", span / 300.0, span / 150.0,
             static_cast<int>(n + 0.001), lim, m1, m2, m3);
}

// The out-of-plane wind load w = (f Kz + 0.2) q h / 2 of the member (0 for a member that the
// check gives no out-of-plane wind: its q and h are 0), with its formula for a member on an
// outer wall. The record keeps the factors, not w (its float at 888 is the deflection
// increase factor, already in the deflections).
void wind(beam_ctx& c, const kw_gd2x4_rec& r) {
  const int k = kDeflRow + 3 + c.shift;
  const double w = (r.cf * r.kz + 0.2) * r.q * r.H / 2.0;
  c.rl->text(k, "%7.2f", w);
  if (r.outer_wall == 1)
    c.rl->text(k + 1, "(%.1f*%.2f+0.2)*%.2f * %.2f / 2 = %.3f", r.cf, r.kz, r.q, r.H, w);
  else
    c.rl->text(k + 1, "%32s", "");
}

// ---- Force and stress rows -------------------------------------------------------------
// The governing entries of a member, from its check record (and the capacity-stage record).
struct governing {
  int s = 2, w = 4;        // seismic and wind entries of M and sigma (centre row)
  int eL = 2;              // long-term end of Q and tau
  int rs = 0, cs = 2;      // seismic end and entry of Q and tau
  int rw = 0, cw = 4;      // wind end and entry
  int h = 2, rh = 0, ch = 2;  // capacity form: entries of the capacity-stage record
};

// The end and entry of the shear candidates (0, a), (0, a + 1), (2, a), (2, a + 1) valued
// |base[r][0] + q[r][c]|: the first, replaced only by a strictly greater value.
void shear_entry(const float (&base)[3][GDC_COUNT], const float (&q)[3][GDC_COUNT], int a, int& row, int& col) {
  row = 0;
  col = a;
  double best = std::fabs(static_cast<double>(base[0][0]) + q[0][a]);
  for (int rr : {0, 2})
    for (int cc : {a, a + 1}) {
      const double v = std::fabs(static_cast<double>(base[rr][0]) + q[rr][cc]);
      if (v > best) {
        best = v;
        row = rr;
        col = cc;
      }
    }
}

int pair_entry(const float (&m)[GDC_COUNT], int a) {
  const double m0 = m[0];
  return std::fabs(m0 + m[a]) <= std::fabs(m0 + m[a + 1]) ? a + 1 : a;
}

governing governing_of(const kw_gd2x4_rec& r, const kw_gd2x4_rec& hy) {
  governing g;
  g.s = pair_entry(r.M[1], GDC_SEIS_POS);
  g.w = pair_entry(r.M[1], GDC_WIND_POS);
  g.eL = std::fabs(r.Q[0][0]) > std::fabs(r.Q[2][0]) ? 0 : 2;
  shear_entry(r.Q, r.Q, GDC_SEIS_POS, g.rs, g.cs);
  shear_entry(r.Q, r.Q, GDC_WIND_POS, g.rw, g.cw);
  g.h = pair_entry(hy.M[1], GDC_SEIS_POS);
  shear_entry(r.Q, hy.Q, GDC_SEIS_POS, g.rh, g.ch);
  return g;
}

// The values of one block: long-term, snow part, seismic, wind, out-of-plane, capacity.
struct block_values {
  double v0 = 0, v1 = 0, vs = 0, vw = 0, vo = 0, vh = 0;
  double s2 = 0, w2 = 0;  // seismic and wind of the second-pass record
};

block_values moment_like(const float (&m)[3][GDC_COUNT], const float (&m2)[3][GDC_COUNT],
                         const float (&hy)[3][GDC_COUNT], const governing& g) {
  return {m[1][0], m[1][1], m[1][g.s], m[1][g.w], m[1][GDC_OOP], hy[1][g.h], m2[1][g.s], m2[1][g.w]};
}

block_values shear_like(const float (&q)[3][GDC_COUNT], const float (&q2)[3][GDC_COUNT],
                        const float (&hy)[3][GDC_COUNT], const governing& g) {
  return {q[g.eL][0], q[g.eL][1], q[g.rs][g.cs], q[g.rw][g.cw], q[1][GDC_OOP], hy[g.rh][g.ch],
          q2[g.rs][g.cs], q2[g.rw][g.cw]};
}

// The snow combinations of snow kind 2: the long-term value without the snow part's long-term
// share, the seismic, wind and capacity combinations (0 when the seismic value is below eps).
struct snow_comb {
  double l0 = 0, x1 = 0, x2 = 0, x3 = 0;
};
snow_comb combine(const beam_ctx& c, const block_values& v, double eps) {
  const snows_rec& f = c.job.snows;
  snow_comb x;
  x.l0 = v.v0 - f.f_long * v.v1;
  if (std::fabs(v.vs) < eps) return x;
  x.x1 = (v.v1 * f.f_seismic_beam + x.l0) + v.v1 * f.f_seismic;
  x.x2 = v.v1 * f.f_wind + x.l0;
  x.x3 = x.l0 + v.v1;
  return x;
}

// The M or Q rows from field k on; returns the next field.
int force_rows(beam_ctx& c, int k, const block_values& v, double eps, bool shear) {
  const int kind = c.job.snow_kind();
  const bool cap = c.job.capacity;
  const snow_comb x = combine(c, v, eps);
  double lp = kind == 2 ? x.l0 : v.v0;
  if (shear && kind == 0) lp = std::fabs(v.v0);
  result_list& rl = *c.rl;
  if (cap)
    rl.text(k++, !shear && kind == 0 ? "%7.2f | %7.2f | %7.2f | %7.2f | %7.2f " : "%7.2f | %7.2f | %7.2f | %7.2f | %7.2f",
            lp, v.vs, v.vw, v.vo, v.vh);
  else
    rl.text(k++, "%7.2f | %7.2f | %7.2f | %7.2f", lp, v.vs, v.vw, v.vo);
  if (c.second_rows) rl.text(k++, "        | %7.2f | %7.2f |        ", v.s2, v.w2);
  if (kind == 0) {
    if (cap)
      rl.text(k++, shear ? "%7s | %7s | %7s | %7s | %7s" : "%7s | %7s | %7s | %7s | %7s ", "", "", "", "", "");
    else
      rl.text(k++, "%7s | %7s | %7s | %7s", "", "", "", "");
  } else if (kind == 1) {
    rl.text(k++, cap ? "%7.2f |         |         |         |        " : "%7.2f |         |         |        ",
            v.v0 + v.v1);
  } else if (cap) {
    rl.text(k++, "%7.2f | %7.2f | %7.2f | %7.2f | %7.2f", v.v0, x.x1 + v.vs, x.x2 + v.vw, v.vo, x.x3 + v.vh);
  } else {
    rl.text(k++, "%7.2f | %7.2f | %7.2f | %7.2f", v.v0, x.x1 + v.vs, x.x2 + v.vw, v.vo);
  }
  return k;
}

// The allowables of a stress block.
struct allowables {
  double lng, sht, med_short, med_long;
};

const char* stress_mark(beam_ctx& c, double v, double allow) {
  if (!(v > allow)) return " ";
  ++c.marks;
  return "*";
}

// The sigma or tau rows (values with marks, the snow row, the ratios) at fields k to k + 2.
void stress_rows(beam_ctx& c, int k, const block_values& v, double eps, allowables a, bool shear) {
  const int kind = c.job.snow_kind();
  const bool cap = c.job.capacity;
  const int cols = cap ? 5 : 4;
  const snow_comb x = combine(c, v, eps);
  // Row 1 judged first with the long-term value itself against the stored allowables.
  const double stored[5] = {a.lng, a.sht, a.sht, a.sht, 1.5 * a.sht};
  double val[5] = {v.v0, v.v0 + v.vs, v.v0 + v.vw, v.vo, v.v0 + v.vh};
  const char* mk[5] = {" ", " ", " ", " ", " "};
  for (int i = 0; i < cols; ++i) mk[i] = stress_mark(c, val[i], stored[i]);
  // A stored allowable below 0.0001 is taken as 0.0001 from here on.
  for (double* f : {&a.lng, &a.sht, &a.med_short, &a.med_long}) *f = std::max(*f, 0.0001);
  const double allow[5] = {a.lng, a.sht, a.sht, a.sht, 1.5 * a.sht};
  if (kind != 0) {
    const double lp = kind == 2 ? x.l0 : v.v0;
    const double again[5] = {lp, lp + v.vs, lp + v.vw, v.vo, lp + v.vh};
    for (int i = 0; i < cols; ++i) {
      val[i] = again[i];
      mk[i] = stress_mark(c, val[i], allow[i]);
    }
  }
  double ratio[5];
  for (int i = 0; i < cols; ++i) ratio[i] = val[i] / allow[i];
  result_list& rl = *c.rl;
  if (cap)
    rl.text(k, "%7.2f%1s| %7.2f%1s| %7.2f%1s| %7.2f%1s| %7.2f%1s", val[0], mk[0], val[1], mk[1], val[2], mk[2],
            val[3], mk[3], val[4], mk[4]);
  else
    rl.text(k, "%7.2f%1s| %7.2f%1s| %7.2f%1s| %7.2f%1s", val[0], mk[0], val[1], mk[1], val[2], mk[2], val[3],
            mk[3]);
  if (kind == 0) {
    if (cap)
      rl.text(k + 1, "%7s | %7s | %7s | %7s | %7s", "", "", "", "", "");
    else
      rl.text(k + 1, "%7s | %7s | %7s | %7s", "", "", "", "");
  } else if (kind == 1) {
    const double s = v.v0 + v.v1;
    const char* m = stress_mark(c, s, a.med_short);
    if (!cap)
      rl.text(k + 1, "%7.2f%1s|         |         |        ", s, m);
    else if (shear)
      rl.text(k + 1, "%7.2f%1s|         |         |         |        ", s, m);
    else
      rl.text(k + 1, "%7.2f%1s|         |         |         |         ", s, m);
    ratio[0] = std::max(ratio[0], s / a.med_short);
  } else {
    const double row2[5] = {v.v0, x.x1 + v.vs, x.x2 + v.vw, v.vo, x.x3 + v.vh};
    const double allow2[5] = {a.med_long, a.sht, a.sht, a.sht, 1.5 * a.sht};
    const char* m2[5] = {" ", " ", " ", " ", " "};
    for (int i = 0; i < cols; ++i) {
      m2[i] = stress_mark(c, row2[i], allow2[i]);
      ratio[i] = std::max(ratio[i], row2[i] / allow2[i]);
    }
    if (cap)
      rl.text(k + 1, "%7.2f%1s| %7.2f%1s| %7.2f%1s| %7.2f%1s| %7.2f%1s", row2[0], m2[0], row2[1], m2[1], row2[2],
              m2[2], row2[3], m2[3], row2[4], m2[4]);
    else
      rl.text(k + 1, "%7.2f%1s| %7.2f%1s| %7.2f%1s| %7.2f%1s", row2[0], m2[0], row2[1], m2[1], row2[2], m2[2],
              row2[3], m2[3]);
  }
  if (cap)
    rl.text(k + 2, " (%5.2f)|  (%5.2f)|  (%5.2f)|  (%5.2f)|  (%5.2f)", ratio[0], ratio[1], ratio[2], ratio[3],
            ratio[4]);
  else
    rl.text(k + 2, " (%5.2f)|  (%5.2f)|  (%5.2f)|  (%5.2f)", ratio[0], ratio[1], ratio[2], ratio[3]);
}

// Fields 10 on: the moment, shear, bending stress and shear stress rows.
void force_and_stress(beam_ctx& c, const kw_gd2x4_rec& r, const kw_gd2x4_rec& r2) {
  const kw_gd2x4_rec& hy = r2;  // the capacity-stage record in the capacity form
  const governing g = governing_of(r, hy);
  int k = F_ROWS;
  k = force_rows(c, k, moment_like(r.M, r2.M, hy.M, g), 0.00001, false);
  k = force_rows(c, k, shear_like(r.Q, r2.Q, hy.Q, g), 0.00001, true);
  stress_rows(c, k, moment_like(r.sigma, r2.sigma, hy.sigma, g), 0.0001,
              {r.f_long[2], r.f_short[2], r.fb_medium[0], r.fb_medium[1]}, false);
  stress_rows(c, k + 3, shear_like(r.tau, r2.tau, hy.tau, g), 0.00001,
              {r.f_long[3], r.f_short[3], r.fs_medium[0], r.fs_medium[1]}, true);
}

int beam_member(beam_ctx& c, const wt_elm_rec& e, int32_t er) {
  c.marks = 0;
  if (e.kind != WT_BEAM || e.cd2x4_rec < 0) return 0;
  kw_gd2x4_rec r{}, r2{};
  const int second = c.job.capacity ? WF_KW_GDHY : WF_KW_GD242;
  if (view_read(WF_KW_GD2X4, e.cd2x4_rec, r) < 0) {
    c.rl->skip(WF_KW_GD2X4, e.cd2x4_rec, "the member's check cannot be read");
    return 0;
  }
  if (view_read(second, e.cd2x4_rec, r2) < 0) {
    c.rl->skip(second, e.cd2x4_rec, "the member's second check cannot be read");
    return 0;
  }
  if (r.name[0] == '\0') return 0;
  if (c.rl->code != WF_KW_GD2X4 && !in_subset(c, r)) return 0;
  if ((c.pass == 0) != (r.lintel != 0)) return 0;
  if (!c.rl->room()) return 0;
  // A line the previous member left (a failing-members list passes over a member without
  // marks) holds nothing of this one.
  for (int k = 0; k <= kDeflRow + 4 + c.shift; ++k) c.rl->text(k, "%s", "");
  wtjt_rec j0{}, j1{};
  const bool joints = joints_of(c, e, er, j0, j1);
  title(c, r, r2);
  position(c, r, joints, j0, j1);
  size(c, r);
  sections(c, r);
  force_and_stress(c, r, r2);
  deflections(c, r, er, joints, j0);
  wind(c, r);
  if (c.rl->code != WF_KW_GD2X4N || c.marks > 0) c.rl->next();
  return 0;
}

int beam_list(result_list& rl) {
  beam_ctx c;
  c.rl = &rl;
  c.job = member_job_read();
  c.second_rows = !c.job.capacity && rl.options.route2 == 1;
  c.shift = c.second_rows ? 2 : 0;
  if (rl.code != WF_KW_GD2X4) c.subset_rows = wfc_rcnt(rl.code);
  for (c.pass = 0; c.pass < 2; ++c.pass)
    member_walk(rl, [&c](const wt_elm_rec& e, int32_t r) { return beam_member(c, e, r); });
  return 0;
}

}  // namespace

void member_beam_bind() {
  for (int16_t code : {WF_KW_GD2X4, WF_KW_GD2X4B, WF_KW_GD2X4N}) result_case_bind(code, beam_list);
}
