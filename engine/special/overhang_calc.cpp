// One overhang calculation: the section and allowable strengths of the lumber and the hardware
// capacity, the frame of the overhanging beam with its seven load cases and combinations, the
// solved forces, displacements and reactions, and the checks of bending, shear, deflection and
// uplift per combination and span.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_work.h"
#include "common/numerics/geom.h"
#include "common/numerics/frame/frame_load.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/design/combos.h"
#include "engine/design/timber_mat.h"
#include "engine/design/velocity.h"
#include "engine/control/calc_io.h"
#include "engine/special/box.h"
#include "engine/special/overhang.h"
#include "platform/plat_text.h"

namespace {
// The model has a fixed shape: nodes 1 to 9 in a row, members 1 to 4 on the overhang and 5 to 8 on
// the back span. The loops below rely on four members per span.
enum { kNodes = 9, kMembers = 8, kSupports = 2, kSpans = 2 };

// The combinations of the Order's table by the snow region, of the cases as entered (1 dead,
// 2 live, 3 long-term snow SL, 4 short-term snow SS, 5 wind, 6 seismic, 7 creep), each case
// with its factor: 1 G+P (long-term), 2 G+P+K, 3 G+P+W (the wind without snow, which governs
// uplift), 4 G+P+SL (a multi-snow area's long-term snow, medium-long duration), 5 G+P+SS (the
// short-term snow, medium-short), 6 G+P+W with the snow that goes with the wind, 7 G+C (creep).
// In a multi-snow area 2 and 6 take 0.35 SS (G + P + 0.35 S + K and G + P + 0.35 S + W); a
// general area takes no long-term snow, a region without snow no snow at all. A snow case of
// factor 0 is left out of its combination. (The combinations took SS with the earthquake in 5
// and SL with the wind in 6, which no combination of the Order does.)
struct combination {
  // Slots filled in cases and factor. Four is the most that is needed: three cases plus one snow
  // case.
  int n = 0;
  int cases[4] = {};
  double factor[4] = {};
  timber_duration duration = TD_LONG;  // of the timber strengths (its factor k)
  double hardware = 1.0;               // on the hardware capacity
};
// Counts from 0 while the combinations are numbered from 1, hence kComb[c - 1] in the callers.
struct combinations {
  combination c[OHAN_COMBS];
  const combination& operator[](int i) const { return c[i]; }
};
// The section, model and results steps each build this table anew from the snow record, so that
// record must stay unchanged during a calculation; otherwise allowables, solver rows and summed
// results would belong to different combinations.
combinations combinations_of_region() {
  snows_rec sn{};
  // Unless exactly one record is read, a zeroed one is used, so load_combos_of gets defined input.
  if (calc_read(WF_SNOWS, 0, 1, &sn) != 1) sn = snows_rec{};
  const load_combos lc = load_combos_of(sn);
  combinations t;
  auto set = [&](int i, std::initializer_list<int> cases, timber_duration d, double hw,
                 int snow_case = 0, double snow = 0.0) {
    combination& c = t.c[i];
    // n moves on only in the second assignment, so case and factor land in the same slot.
    for (int k : cases) c.cases[c.n] = k, c.factor[c.n++] = 1.0;
    // With a snow factor of 0.35, combination 2 holds cases 1, 2, 6, 4 with factors 1, 1, 1, 0.35;
    // with 0 it stops at three cases.
    if (snow_case != 0 && snow != 0.0) c.cases[c.n] = snow_case, c.factor[c.n++] = snow;
    c.duration = d;
    c.hardware = hw;
  };
  set(0, {1, 2}, TD_LONG, 1.0);
  set(1, {1, 2, 6}, TD_SHORT, 2.0, 4, lc.snow[CB_SEISMIC]);
  set(2, {1, 2, 5}, TD_SHORT, 2.0);
  set(3, {1, 2}, TD_MEDIUM_LONG, 1.0, 3, lc.has[CB_LONG_SNOW] ? 1.0 : 0.0);
  set(4, {1, 2}, TD_MEDIUM_SHORT, 2.0, 4, lc.has[CB_SNOW] ? 1.0 : 0.0);
  set(5, {1, 2, 5}, TD_SHORT, 2.0, 4, lc.snow[CB_WIND_SNOW]);
  set(6, {1, 7}, TD_SHORT, 2.0);
  return t;
}
// In the order of the case numbers: case c takes entry c - 1.
const char* const kCaseNames[OHAN_CASES] = {"固定", "積載", "長期雪", "短期雪",
                                            "風圧力", "地震力", "クリープ"};

// Record number (from 1) of file n, or 0 when it names no record.
int in_file(int file, int number) { return number >= 1 && number <= wfc_rcnt(file) ? number : 0; }

// Only the vertical displacement counts here, as it is what the deflection check uses. The
// reactions r_i and r_j take no part and may be filled in afterwards.
void extremes(ohan_member_rec& r) {
  r.n_max = r.m_max = r.q_max = r.dy_max = 0;
  box_extreme(r.n_max, r.n_i);
  box_extreme(r.n_max, r.n_j);
  box_extreme(r.m_max, r.m_i);
  box_extreme(r.m_max, r.m_j);
  box_extreme(r.m_max, r.m_mid);
  box_extreme(r.q_max, r.q_i);
  box_extreme(r.q_max, r.q_j);
  box_extreme(r.dy_max, r.dy_i);
  box_extreme(r.dy_max, r.dy_j);
}

}  // namespace

// Errors are collected rather than returned at once, so the caller can report every flag together;
// the record is filled in even when one is set.
int overhang_section(const ohan_inp_rec& in, ohan_res_rec& rec) {
  // Later steps add to this record without clearing it, above all the extremes of the span
  // summaries, so this step has to run first.
  std::memset(&rec, 0, sizeof rec);
  std::memcpy(rec.name, in.name, sizeof rec.name);
  std::memcpy(rec.remark, in.remark, sizeof rec.remark);
  rec.list_no = static_cast<int16_t>(overhang().list_no);
  // A number that names no record is the same error as one that is 0.
  const int sunpo = in_file(WF_WK_SUNPO, in.sunpo), kyodo = in_file(WF_WK_KYODO, in.kyodo);
  const int kana = in_file(WF_WK_KANA, in.kana);
  if (sunpo == 0 || kyodo == 0 || kana == 0) rec.err[OHAN_ERR_MASTER] = 1;

  // Fewer than one piece is calculated as one, while rec.pieces keeps the number as entered.
  const int n = in.pieces < 1 ? 1 : in.pieces;
  timber_size size;
  timber_size_read(static_cast<int16_t>(sunpo), size);
  const double B = size.b, D = size.d;
  if (B <= 0 || D <= 0) {
    rec.err[OHAN_ERR_SIZE] = 1;
    progress_linef(sj("寸法エラー：材幅   = %8.3f (cm)\n"), B);
    progress_linef(sj("寸法エラー：材せい = %8.3f (cm)\n"), D);
  }
  const timber_section sec = timber_section_of(B, D, n);
  const double A = sec.a, Z = sec.zx, I = sec.ix;

  // The grade's species group and selector are read beside its strengths.
  wk_kyodo_rec raw;
  lumber_record(WF_WK_KYODO, kyodo, raw);
  const timber_grade grade = timber_grade_of(raw);
  const double E = grade.e / 10;  // N/mm2 to kN/cm2
  double fb = grade.fb, fs = grade.fs, fc = grade.fc, ft = grade.ft;
  const int species = raw.species;
  const double phi = glulam_size_factor(grade.glulam, D);
  // The glulam factor scales the four strengths but leaves E as it is.
  if (phi != 1.0) {
    progress_linef(sj("集成材  B[%5.1f]cm D[%5.1f]cm 集成材調整係数=%.3f\n"), B, D, phi);
    fb *= phi;
    fs *= phi;
    fc *= phi;
    ft *= phi;
  }
  // An entry of 0 selects the default. 1.5 is the ratio of peak to mean shear stress in a
  // rectangular section.
  const double shape = in.shear_form == 0 ? 1.5 : in.shear_form;
  // Applied by overhang_checks to the deflection of the last combination only.
  const double creep = in.defl_factor == 0 ? 2.0 : in.defl_factor;
  if (E == 0 || fb == 0 || fs == 0 || fc == 0 || ft == 0) rec.err[OHAN_ERR_STRENGTH] = 1;
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!(in.back_span > 0) || !(in.overhang > 0)) rec.err[OHAN_ERR_LENGTH] = 1;
  // A value below 1 counts as 1, so this factor can raise the allowable bending stress but not
  // lower it.
  const double bend = in.bending < 1 ? 1.0 : in.bending;

  // Size factors of dimension lumber; glulam takes its own size factor alone.
  timber_size_factors adj;
  // Grading 2 takes its size-factor number from the stud column. Without a positive number, or for
  // glulam, adj keeps its initial values.
  const int16_t kd = raw.grading == 2 ? size.kdkei_stud : size.kdkei;
  if (kd > 0 && !grade.glulam) timber_size_factors_read(kd, adj);

  wk_kana_rec hw;
  lumber_record(WF_WK_KANA, kana, hw);
  double P = 0;
  // The species code picks the capacity column. A code not listed leaves P at 0, which sets the
  // hardware error below.
  switch (species) {
    case 4: P = hw.capacity[0]; break;
    case 2: P = hw.capacity[1]; break;
    case 0: P = hw.capacity[2]; break;
    case 5: P = hw.capacity[3]; break;
    default: break;
  }
  // From kN to N; overhang_checks divides by 1000 again before comparing with a reaction.
  P *= 1000;
  // A capacity given as short-term is halved to the long-term value, and the factor 2.0 of the
  // short-term combinations restores it: 5000 is kept as 2500 and becomes 5000 again there.
  if (hw.short_term == 1) P /= 2;
  if (P == 0) rec.err[OHAN_ERR_HARDWARE] = 1;

  double qn = 0;
  wind_e_factor(in.wind_height, &qn);  // 0 when the wind conditions are refused
  // To kN/m2, the unit of the member loads.
  const double q = qn / 1000;

  rec.pieces = in.pieces;
  rec.sunpo = in.sunpo;
  rec.kyodo = in.kyodo;
  rec.kana = in.kana;
  rec.b = static_cast<float>(B);
  rec.d = static_cast<float>(D);
  rec.a = static_cast<float>(A);
  rec.z = static_cast<float>(Z);
  rec.i = static_cast<float>(I);
  rec.back_span = in.back_span;
  rec.overhang = in.overhang;
  rec.width = in.width;
  rec.pitch = in.pitch;
  rec.dead = in.dead;
  // Both pairs of live loads are recorded in either mode; overhang_model picks the pair that is
  // applied.
  rec.live[0] = in.live[0];
  rec.live[1] = in.live[1];
  rec.live[2] = in.live_hw[0];
  rec.live[3] = in.live_hw[1];
  rec.creep = in.creep;
  rec.snow_long[0] = in.snow[0];
  rec.snow_long[1] = in.snow[1];
  rec.snow_short[0] = in.snow_short[0];
  rec.snow_short[1] = in.snow_short[1];
  rec.wind_h = in.wind_height;
  rec.wind_c = in.wind_c;
  rec.q = static_cast<float>(q);
  // overhang_model takes this value as the load of case 5, so it must be set before the model is
  // built.
  rec.wind = static_cast<float>(q * in.wind_c);
  for (int k = 0; k < 6; ++k) rec.tip[k] = in.tip[k];
  rec.shape = static_cast<float>(shape);
  rec.creep_f = static_cast<float>(creep);
  rec.bend_f = static_cast<float>(bend);
  rec.species = static_cast<float>(species);
  rec.phi = static_cast<float>(phi);
  rec.adj_c = static_cast<float>(adj.fc);
  rec.adj_b = static_cast<float>(adj.fb);
  rec.adj_t = static_cast<float>(adj.ft);
  rec.adj_s = static_cast<float>(adj.fs);
  rec.e = static_cast<float>(E);
  rec.fc = static_cast<float>(fc);
  rec.ft = static_cast<float>(ft);
  rec.fb = static_cast<float>(fb);
  rec.fs = static_cast<float>(fs);
  rec.p = static_cast<float>(P);
  rec.p2 = static_cast<float>(2 * P);
  rec.nodes = kNodes;
  rec.members = kMembers;
  rec.cases = OHAN_CASES;
  rec.combs = OHAN_COMBS;
  rec.spans = kSpans;
  double theta = 0, cos_t = 1;
  // The pitch is the rise per 10 of run: 5 gives an angle of 0.464 and a cosine of 0.894. A pitch
  // of 0 keeps the cosine at 1.
  if (in.pitch > 0) {
    theta = safe_atan2(in.pitch, 10.0);
    cos_t = std::cos(theta);
  }
  rec.theta = static_cast<float>(theta);
  rec.cos_t = static_cast<float>(cos_t);
  const combinations kComb = combinations_of_region();
  // Both spans get the same allowables; they differ between combinations through the duration and
  // the hardware factor. The bending factor acts on fb alone.
  for (int c = 1; c <= OHAN_COMBS; ++c)
    for (int p = 0; p < kSpans; ++p) {
      ohan_check_rec& k = rec.check[c - 1][p];
      const timber_duration d = kComb[c - 1].duration;
      k.k = static_cast<float>(timber_duration_factor(d));
      k.fb = static_cast<float>(timber_allowable(fb, d, adj.fb * bend));
      k.fs = static_cast<float>(timber_allowable(fs, d, adj.fs));
      k.fc = static_cast<float>(timber_allowable(fc, d, adj.fc));
      k.ft = static_cast<float>(timber_allowable(ft, d, adj.ft));
      k.p = static_cast<float>(P * kComb[c - 1].hardware);
    }
  for (uint8_t f : rec.err)
    if (f != 0) return -1;
  return 0;
}

// Fills the solver's input tables, whose rows count from 1. The model tables must be allocated,
// and overhang_section must have put the section values, wind load and cosine into rec.
void overhang_model(const ohan_inp_rec& in, ohan_res_rec& rec) {
  frame_header& h = *frame_head();
  frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
  frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
  frame_li_row* li = frame_rows<frame_li_row>(FT_LI);
  frame_pl_row* pl = frame_rows<frame_pl_row>(FT_PL);
  frame_t7_row* cb = frame_rows<frame_t7_row>(FT_T7);
  frame_t25_row* names = frame_rows<frame_t25_row>(FT_T25);
  const double over = in.overhang / 100.0, back = in.back_span / 100.0;
  for (int k = 1; k <= kNodes; ++k) {
    // Each span is cut into four equal parts. With an overhang of 1.0 and a back span of 2.0, node
    // 3 lies at 0.5, node 5 at 1.0, node 7 at 2.0 and node 9 at 3.0.
    const double x = k <= 5 ? over * (k - 1) / 4 : over + back * (k - 5) / 4;
    ci[k] = {};
    ci[k].x = x;
    // Follows the pitch as rise per 10: with pitch 5, a node at x = 2.0 lies at y = 1.0.
    ci[k].y = in.pitch != 0 ? in.pitch * x / 10 : 0.0;
  }
  for (int m = 1; m <= kMembers; ++m) {
    mi[m] = {};
    mi[m].i = m;
    mi[m].j = m + 1;
    mi[m].code = 0;
    mi[m].material = 1;
    mi[m].member = m;
    // Gives 1 for members 1 to 4 and 2 for 5 to 8; overhang_results reads it back as the span
    // number.
    mi[m].syu = static_cast<uint8_t>((m - 1) / 4 + 1);
  }
  mt[1] = {};
  mt[1].e = rec.e;
  // E/15 is the usual shear modulus for timber.
  mt[1].g = rec.e / 15.0;
  mt[1].a = rec.a;
  mt[1].i = rec.i;
  mt[1].as = 0;
  const double z = rec.z;
  // Packs the section modulus and the two master numbers into the row's raw bytes: eight bytes,
  // then two and two. Copying bytewise avoids any demand on alignment.
  std::memcpy(mt[1].caller, &z, sizeof z);
  std::memcpy(mt[1].caller + 8, &in.sunpo, 2);
  std::memcpy(mt[1].caller + 10, &in.kyodo, 2);
  // Node 5 is held vertically only and node 9 in both directions, so the beam can change length
  // without axial restraint; node 1 stays free as the tip.
  si[1] = {};
  si[1].node = 5;
  si[1].iy = 1.0;
  si[2] = {};
  si[2].node = 9;
  si[2].ix = 1.0;
  si[2].iy = 1.0;
  // Span p runs from end_node[p - 1] to end_node[p], which is how overhang_results finds the ends
  // of each span.
  rec.end_nodes = 3;
  rec.end_node[0] = 1;
  rec.end_node[1] = 5;
  rec.end_node[2] = 9;

  // Member loads: one row per member and case, uniform, perpendicular to the member.
  const bool hw = overhang().mode == OHAN_HARDWARE_DESIGN;
  const double width = in.width / 100.0;
  const double cos_t = rec.cos_t;
  // Counts the rows written, 7 cases by 8 members = 56. Rows without load are written too, such as
  // those of case 6, whose only load is at the tip.
  int ln = 0;
  for (int c = 1; c <= OHAN_CASES; ++c)
    for (int m = 1; m <= kMembers; ++m) {
      const bool on_over = m <= 4;
      double w = 0;  // kN/m2
      switch (c) {
        case 1: w = in.dead / 1000; break;
        // Index 1 is the overhang and 0 the back span. This choice is the only place in the model
        // where the two modes differ.
        case 2: w = (hw ? in.live_hw[on_over ? 1 : 0] : in.live[on_over ? 1 : 0]) / 1000; break;
        case 3: w = on_over ? in.snow[1] / 1000 : in.snow[0] / 1000 * cos_t; break;
        case 4: w = on_over ? in.snow_short[1] / 1000 : in.snow_short[0] / 1000 * cos_t; break;
        case 5: w = rec.wind; break;
        case 7: w = in.creep / 1000; break;
        default: break;
      }
      frame_li_row& r = li[++ln];
      r = {};
      r.i = m;
      r.j = m + 1;
      r.lcase = c;
      r.kind = 5;
      r.way = 1;
      r.member = m;
      r.v[0] = w;
      r.v[1] = width;
    }
  // Tip loads at node 1.
  const int tip_case[6] = {2, 3, 4, 5, 6, 7};
  // Runs parallel to tip_case, not in the order of the entry: in.tip[5] belongs to case 4, and
  // in.tip[2] to [4] belong to cases 5 to 7. Case 1 has no tip load.
  const float tip[6] = {in.tip[0], in.tip[1], in.tip[5], in.tip[2], in.tip[3], in.tip[4]};
  for (int k = 0; k < 6; ++k) {
    pl[k + 1] = {};
    pl[k + 1].lcase = tip_case[k];
    pl[k + 1].node = 1;
    pl[k + 1].py = tip[k];
  }
  int rows = 0;
  const combinations kComb = combinations_of_region();
  // One row per case in a combination: 17 rows without any snow case, 21 when all four optional
  // snow cases apply.
  for (int c = 1; c <= OHAN_COMBS; ++c)
    for (int k = 0; k < kComb[c - 1].n; ++k) {
      cb[++rows] = {};
      cb[rows].w[0] = c;
      cb[rows].w[1] = kComb[c - 1].cases[k];
      cb[rows].factor = kComb[c - 1].factor[k];
    }
  for (int c = 1; c <= OHAN_CASES; ++c) {
    names[c] = {};
    // The row was just zeroed and the last byte is left alone, so a long name still ends in a
    // terminator.
    std::strncpy(names[c].name, sj(kCaseNames[c - 1]), sizeof names[c].name - 1);
  }
  // These counts must match the rows filled in above.
  h.nc = kNodes;
  h.ns = kSupports;
  h.ms = 1;
  h.mc = kMembers;
  h.lc = OHAN_CASES;
  h.ln = ln;
  h.llp = 6;
  h.ls = OHAN_COMBS;
  h.lm = rows;
  rec.nodes = kNodes;
  rec.supports = kSupports;
  rec.materials = 1;
  rec.members = kMembers;
  rec.cases = OHAN_CASES;
  rec.mloads = static_cast<int16_t>(ln);
  rec.nloads = 6;
  rec.combs = OHAN_COMBS;
  rec.comb_rows = static_cast<int16_t>(rows);
}

// Must run after a successful q7load and before overhang_calc releases the result tables. Supports
// come first, then members by case and by combination, then the spans, since later parts read the
// earlier ones.
void overhang_results(ohan_res_rec& rec) {
  const frame_header& h = *frame_head();
  const int nc = std::min<int>(h.nc, OHAN_NODES);
  const int mc = std::min<int>(h.mc, OHAN_MEMBERS);
  const int ns = std::min<int>(h.ns, OHAN_SUPPORTS);
  fq7_react_rec** react = frame_cases<fq7_react_rec>(FT_RES_O);
  fq7_force_rec** force = frame_cases<fq7_force_rec>(FT_RES_N);
  fq7_disp_rec** disp = frame_cases<fq7_disp_rec>(FT_RES_M);
  const fq7_node_rec* nodes = frame_rows<fq7_node_rec>(FT_RES_B);

  const combinations kComb = combinations_of_region();
  for (int c = 1; c <= OHAN_COMBS; ++c)
    for (int s = 1; s <= ns; ++s) {
      ohan_support_rec& b = rec.support[c - 1][s - 1];
      double mo = 0, hx = 0, vy = 0;
      // The combination is formed here from the case results: where 0.35 of case 4 goes with the
      // earthquake, vy is ry of cases 1, 2 and 6 plus 0.35 times ry of case 4.
      for (int k = 0; k < kComb[c - 1].n; ++k) {
        const fq7_react_rec& r = react[kComb[c - 1].cases[k]][s];
        const double f = kComb[c - 1].factor[k];
        b.support = r.support;
        b.node = r.node;
        b.angle = static_cast<float>(r.angle);
        mo += f * r.r3;
        hx += f * r.rx;
        vy += f * r.ry;
      }
      // From kN·cm to kN·m, as for the member moments below.
      b.moment = static_cast<float>(mo / 100);
      b.horizontal = static_cast<float>(hx);
      b.vertical = static_cast<float>(vy);
    }
  rec.nodes = static_cast<int16_t>(h.nc);
  rec.supports = static_cast<int16_t>(h.ns);
  rec.materials = static_cast<int16_t>(h.ms);
  rec.members = static_cast<int16_t>(h.mc);
  rec.cases = static_cast<int16_t>(h.lc);
  for (int k = 1; k <= nc; ++k) {
    rec.node[k - 1][0] = static_cast<float>(nodes[k].x / 100);
    rec.node[k - 1][1] = static_cast<float>(nodes[k].y / 100);
  }
  rec.spans = static_cast<int16_t>(h.mc / 4);

  // Vertical reaction of case c at node n when n is a support (else 0).
  auto reaction = [&](int c, int n) {
    for (int s = 1; s <= ns; ++s)
      if (react[c][s].node == n) return react[c][s].ry;
    return 0.0;
  };
  // Reads the combined reactions stored above, so the support loop must come before the member
  // loop that calls this.
  auto comb_reaction = [&](int c, int n) {
    for (int s = 1; s <= ns; ++s)
      if (rec.support[c - 1][s - 1].node == n) return static_cast<double>(rec.support[c - 1][s - 1].vertical);
    return 0.0;
  };
  const frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  for (int c = 1; c <= OHAN_CASES; ++c)
    for (int m = 1; m <= mc; ++m) {
      const fq7_force_rec& f = force[c][m];
      ohan_member_rec& r = rec.cases_m[c - 1][m - 1];
      r.no = static_cast<int16_t>(c);
      r.member = static_cast<int16_t>(f.member);
      r.span = mi[m].syu;
      r.ni = static_cast<int16_t>(f.i);
      r.nj = static_cast<int16_t>(f.j);
      r.n_i = static_cast<float>(f.ni);
      r.n_j = static_cast<float>(f.nj);
      r.q_i = static_cast<float>(f.qi);
      r.q_j = static_cast<float>(f.qj);
      r.m_i = static_cast<float>(f.mi / 100);
      r.m_mid = static_cast<float>(f.mmid / 100);
      r.m_j = static_cast<float>(f.mj / 100);
      r.dx_i = static_cast<float>(disp[c][f.i].dx);
      r.dy_i = static_cast<float>(disp[c][f.i].dy);
      r.dx_j = static_cast<float>(disp[c][f.j].dx);
      r.dy_j = static_cast<float>(disp[c][f.j].dy);
      extremes(r);
      r.r_i = static_cast<float>(reaction(c, f.i));
      r.r_j = static_cast<float>(reaction(c, f.j));
    }
  for (int c = 1; c <= OHAN_COMBS; ++c)
    for (int m = 1; m <= mc; ++m) {
      ohan_member_rec& r = rec.comb_m[c - 1][m - 1];
      // The slots follow the order of add: two axial forces, two shears, three moments, four
      // displacements. The assignments below depend on it, and only slots 4 to 6 are divided by
      // 100.
      double v[11] = {};
      int ni = 0, nj = 0;
      for (int k = 0; k < kComb[c - 1].n; ++k) {
        const int lc = kComb[c - 1].cases[k];
        const fq7_force_rec& f = force[lc][m];
        const double add[11] = {f.ni, f.nj, f.qi, f.qj, f.mi, f.mmid, f.mj, disp[lc][f.i].dx,
                                disp[lc][f.i].dy, disp[lc][f.j].dx, disp[lc][f.j].dy};
        for (int q = 0; q < 11; ++q) v[q] += kComb[c - 1].factor[k] * add[q];
        ni = f.i;
        nj = f.j;
      }
      r.no = static_cast<int16_t>(c);
      r.member = static_cast<int16_t>(m);
      r.span = mi[m].syu;
      r.ni = static_cast<int16_t>(ni);
      r.nj = static_cast<int16_t>(nj);
      // The horizontal distance between the ends, not the length along the slope.
      r.len = static_cast<float>((nodes[nj].x - nodes[ni].x) / 100);
      r.n_i = static_cast<float>(v[0]);
      r.n_j = static_cast<float>(v[1]);
      r.q_i = static_cast<float>(v[2]);
      r.q_j = static_cast<float>(v[3]);
      r.m_i = static_cast<float>(v[4] / 100);
      r.m_mid = static_cast<float>(v[5] / 100);
      r.m_j = static_cast<float>(v[6] / 100);
      r.dx_i = static_cast<float>(v[7]);
      r.dy_i = static_cast<float>(v[8]);
      r.dx_j = static_cast<float>(v[9]);
      r.dy_j = static_cast<float>(v[10]);
      // Taken from the combined values, because the peaks of single cases may differ in sign or
      // sit at different points.
      extremes(r);
      r.r_i = static_cast<float>(comb_reaction(c, ni));
      r.r_j = static_cast<float>(comb_reaction(c, nj));
    }
  // Span summaries and their copies into the span checks.
  const int spans = std::min<int>(rec.spans, OHAN_SPANS);
  // The second condition makes sure that end_node[p] exists; three end nodes allow spans 1 and 2.
  for (int c = 1; c <= OHAN_COMBS; ++c)
    for (int p = 1; p <= spans && p < rec.end_nodes; ++p) {
      ohan_member_rec& s = rec.span_sum[c - 1][p - 1];
      const int a = rec.end_node[p - 1], b = rec.end_node[p];
      s.span = static_cast<int16_t>(p);
      s.ni = static_cast<int16_t>(a);
      s.nj = static_cast<int16_t>(b);
      s.len = rec.node[b - 1][0] - rec.node[a - 1][0];
      for (int m = 1; m <= mc; ++m) {
        const ohan_member_rec& r = rec.comb_m[c - 1][m - 1];
        if (r.span != p) continue;
        // Only the outermost members supply end values: members 1 and 4 for span 1, members 5 and
        // 8 for span 2.
        if (r.ni == a) {
          s.n_i = r.n_i;
          s.q_i = r.q_i;
          s.m_i = r.m_i;
          s.dx_i = r.dx_i;
          s.dy_i = r.dy_i;
          s.r_i = r.r_i;
        }
        if (r.nj == b) {
          s.n_j = r.n_j;
          s.q_j = r.q_j;
          s.m_j = r.m_j;
          s.dx_j = r.dx_j;
          s.dy_j = r.dy_j;
          s.r_j = r.r_j;
        }
        // Gathers the peaks of the span's four members, starting from the zeros left by
        // overhang_section.
        box_extreme(s.n_max, r.n_max);
        box_extreme(s.m_max, r.m_max);
        box_extreme(s.q_max, r.q_max);
        box_extreme(s.dy_max, r.dy_max);
      }
      // This record already holds the allowables, so the fields are added one by one and the
      // record is not reset.
      ohan_check_rec& k = rec.check[c - 1][p - 1];
      k.len = s.len;
      k.n_i = s.n_i;
      k.n_j = s.n_j;
      k.q_i = s.q_i;
      k.q_j = s.q_j;
      k.m_i = s.m_i;
      k.m_j = s.m_j;
      k.n_max = s.n_max;
      k.m_max = s.m_max;
      k.q_max = s.q_max;
      k.dy_max = s.dy_max;
    }
}

// Compares the span results with the allowables of overhang_section, so both earlier steps must
// have run. Verdicts are 1 for passed and 2 for exceeded; a value equal to its limit passes.
int overhang_checks(ohan_res_rec& rec) {
  const int spans = std::min<int>(rec.spans, OHAN_SPANS);
  for (int c = 1; c <= OHAN_COMBS; ++c) {
    for (int p = 1; p <= spans; ++p) {
      ohan_check_rec& k = rec.check[c - 1][p - 1];
      const ohan_member_rec& s = rec.span_sum[c - 1][p - 1];
      const double m = std::fabs(s.m_max), q = std::fabs(s.q_max);
      double delta = std::fabs(s.dy_max);
      // The last combination is the creep one: with the default factor 2.0, a deflection of 0.6
      // counts as 1.2.
      if (c == OHAN_COMBS) delta *= rec.creep_f;
      // kN·m to N·cm, over Z in cm3, then to N/mm2: a moment of 3 with Z = 300 gives 1000 N/cm2,
      // or 10 N/mm2.
      const double sb = rec.z != 0 ? m * 100000 / rec.z / 100 : 0.0;
      // Mean shear stress times the shape factor: 6 kN on 120 cm2 gives 50 N/cm2, times 1.5 is 75,
      // or 0.75 N/mm2.
      const double tau = rec.a != 0 ? q * 1000 / rec.a * rec.shape / 100 : 0.0;
      k.sigma_b = static_cast<float>(sb);
      k.tau = static_cast<float>(tau);
      k.delta = static_cast<float>(delta);
      k.bend = k.fb < k.sigma_b ? 2 : 1;
      k.shear = k.fs < k.tau ? 2 : 1;
      // The limit is 1/250 of the span, in cm: a length of 2.5 m allows 1.0 cm.
      k.defl = static_cast<double>(k.len) * 100 / 250 < k.delta ? 2 : 1;
    }
    for (int s = 0; s < OHAN_SUPPORTS; ++s) {
      ohan_support_rec& b = rec.support[c - 1][s];
      // Node 0 marks a support slot that was never filled.
      if (b.node == 0) continue;
      // The first span's record serves for every support, since the capacity is the same in both.
      const double cap = rec.check[c - 1][0].p / 1000.0;
      // 0 means no uplift, 1 uplift within the hardware capacity, 2 beyond it: with a capacity of
      // 5 kN, a reaction of -4 gives 1 and -6 gives 2.
      b.uplift = b.vertical >= 0 ? 0 : (std::fabs(b.vertical) <= cap ? 1 : 2);
    }
  }
  return 0;
}

// The mode comes from the shared state, not from an argument, so it has to be set before the call.
int overhang_calc(const ohan_inp_rec& in, ohan_res_rec& rec) {
  progress_line(sj(overhang().mode == OHAN_HARDWARE_DESIGN
                       ? "==  オーバーハング  金物算定  ==\n"
                       : "==  オーバーハング  部材算定  ==\n"));
  // Nothing has been handed to the solver yet, so there are no results to release.
  if (overhang_section(in, rec) != 0) return -1;
  overhang_model(in, rec);
  const int solved = q7load();
  if (solved == 0) {
    overhang_results(rec);
    overhang_checks(rec);
  }
  // Released whether or not the frame was solved, so the next calculation starts without old
  // results. The model tables stay allocated for the following entries; overhang_design releases
  // them at the end.
  frame_result_alloc(0);
  frame_work_alloc(0);
  return solved == 0 ? 0 : -2;
}
