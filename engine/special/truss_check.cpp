// Checks of the solved truss members: per load case the chord deflections, and per member its
// section, allowable stresses, buckling, combined and shear stresses, marks, nails and the
// governing member of its kind; then the nail counts of the chord joints.
#include <cmath>
#include <cstring>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "engine/design/timber_mat.h"
#include "engine/special/truss.h"
#include "engine/special/truss_util.h"

namespace {

// End node I (J) of a chord member counts as a chord node where the member is rigidly joined.
bool counts_i(int8_t code) { return code == 0 || code == 1; }
bool counts_j(int8_t code) { return code == 0 || code == 10; }

int block_of(int kind) {
  static const int kBlock[6] = {0, 1, 0, 2, 3, 4};
  return kBlock[kind];
}

// Load duration of case 1-7: dead and live, then with wind, long-term snow, long-term snow and
// wind, short-term snow, short-term snow and wind, creep.
timber_duration duration_of(int lcase) {
  static const timber_duration kD[TRUSS_CASES + 1] = {TD_LONG, TD_LONG, TD_SHORT, TD_MEDIUM_LONG,
                                                      TD_SHORT, TD_MEDIUM_SHORT, TD_SHORT, TD_SHORT};
  return kD[lcase];
}

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Clears rounding residue to an exact 0, because the sign of N later picks the compression or the
// tension side and truss_joint_nails compares its sum with 0.
double tiny_zero(double x) { return std::fabs(x) < 1e-20 ? 0.0 : x; }

// Key nodes and deflection-span nodes of a shape: f, e, h, c, d, then the five key nodes.
struct shape_nodes {
  // f to e gives the span l1. For shapes 5 and 7 c to d gives l2, for the others h and e do. 0
  // stands for a node the shape does not use.
  int f, e, h, c, d;
  int key[5];
};
// Follows the node numbering of the layouts and has to change with it: fink with n = 5 has its
// apex at node n + 1 = 6 and its right support at node 2n + 1 = 11.
shape_nodes nodes_of(int shape, int n) {
  switch (shape) {
    case 1: return {1, 4, 3, 0, 0, {3, 1, 4, 0, 0}};
    case 2: return {1, 6, 4, 0, 0, {4, 1, 6, 0, 0}};
    case 3: return {1, 2 * n + 1, n + 1, 0, 0, {n + 1, 1, 2 * n + 1, 0, 0}};
    case 4: return {1, 2 * n, n + 1, 0, 0, {n + 1, 1, 2 * n, 0, 0}};
    case 5: return {1, 12, 7, 7, 5, {7, 1, 12, 0, 0}};
    case 6: return {1, n + 1, n + 2, 0, 0, {n + 2, 1, 2 * n + 2, n + 1, 0}};
    case 7: return {1, 2 * n, 0, 2 * n - 1, 3, {3, 1, 2 * n, 0, 2 * n - 1}};
    default: return {0, 0, 0, 0, 0, {0, 0, 0, 0, 0}};
  }
}

}  // namespace

double truss_duration(int lcase) {
  return lcase >= 1 && lcase <= TRUSS_CASES ? timber_duration_factor(duration_of(lcase)) : 0.0;
}

// Works on the stored floats, so the mark agrees with the recorded values: 0.06 over 10 gives
// 0.006 and mark 2, 0.04 gives 0.004 and mark 1. 0 over a span of 0 is NaN, which compares false
// and yields 1.
int8_t truss_defl_mark(float delta, float span) {
  return static_cast<double>(delta) / static_cast<double>(span) > 0.005 ? 2 : 1;
}

void truss_member_marks(truss_member_rec& r, double N, double Na) {
  r.combined_mark = (N > 0 ? r.sigma > r.fk : r.sigma > r.ft) ? 2 : 1;
  r.shear_mark = r.tau >= r.fs ? 2 : 1;
  // For N <= 0 these two marks stay as they are, which is 0 in a record cleared by
  // truss_model_build.
  if (N > 0) {
    r.compression_mark = r.sigma_c > r.fk ? 2 : 1;
    r.buckling_mark = N >= Na ? 2 : 1;
  }
}

// Relies on a finished solve and on truss_model_build having put the size and grade numbers into
// rec.kind and the end codes into the case blocks. A return of -1 comes mid-loop and leaves the
// members checked so far in rec.
int truss_member_check(const wk_truss_rec& e, kw_truss_rec& rec) {
  const fq7_counts_rec& cnt = frame_rows<fq7_counts_rec>(FT_RES_A)[0];
  const fq7_node_rec* rn = frame_rows<fq7_node_rec>(FT_RES_B);
  const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  const frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
  rec.nodes = static_cast<int16_t>(cnt.nodes);
  rec.members = static_cast<int16_t>(cnt.members);
  rec.cases = static_cast<int16_t>(cnt.cases);
  const int nc = cnt.nodes, mc = cnt.members < TRUSS_MEMBERS ? cnt.members : TRUSS_MEMBERS;
  const int lc = cnt.cases < TRUSS_CASES ? cnt.cases : TRUSS_CASES;

  // Spans of the deflection ratios and the key nodes.
  const int n = e.divisions;
  const shape_nodes sn = nodes_of(e.shape, n);
  auto x = [&](int k) { return k >= 1 && k <= nc ? rn[k].x : 0.0; };
  auto y = [&](int k) { return k >= 1 && k <= nc ? rn[k].y : 0.0; };
  rec.l1 = static_cast<float>(dist(x(sn.e), y(sn.e), x(sn.f), y(sn.f)));
  // In shapes 1 to 4 nodes e and f lie at height 0 and h at mid-span, so the hypot below yields
  // half the span. In shape 7 nodes 3 and 2n - 1 are the ends of the flat top chord.
  if (e.shape == 5 || e.shape == 7)
    rec.l2 = static_cast<float>(dist(x(sn.c), y(sn.c), x(sn.d), y(sn.d)));
  else
    rec.l2 = static_cast<float>(std::hypot(x(sn.e) - x(sn.h), y(sn.e) - y(sn.f)));
  for (int k = 0; k < 5; ++k) rec.key_node[k] = static_cast<int16_t>(sn.key[k]);

  // Nail capacity.
  int faces = e.nail_faces == 0 ? 1 : e.nail_faces;
  double P = 0;
  if (e.kgtai != 0) {
    wk_kgtai_rec nail{};
    lumber_record(WF_WK_KGTAI, e.kgtai, nail);
    P = static_cast<double>(nail.shear) * faces;
    rec.nail_p = static_cast<float>(P);
    rec.nail_p2 = static_cast<float>(2.0 * nail.capacity);
  }
  // A 0 means not entered: 1.5 is the ratio of peak to mean shear stress in a rectangular section,
  // and a deflection factor of 1 changes nothing.
  const double kappa = e.shear_form == 0.0f ? 1.5 : e.shear_form;
  const double defl_factor = e.defl_factor == 0.0f ? 1.0 : e.defl_factor;
  double ratio[TRUSS_CASES][TRUSS_KINDS] = {};

  for (int j = 1; j <= lc; ++j) {
    truss_member_rec* block = rec.member[j - 1];
    const fq7_disp_rec* disp = frame_cases<fq7_disp_rec>(FT_RES_M)[j];
    const fq7_force_rec* force = frame_cases<fq7_force_rec>(FT_RES_N)[j];
    const double L = truss_duration(j);

    // Chord deflections.
    double db = 0, dp = 0;
    for (int m = 1; m <= mc; ++m) {
      const int kind = mi[m].syu;
      if (kind != TRUSS_BOTTOM && kind != TRUSS_PARALLEL) continue;
      double& d = kind == TRUSS_BOTTOM ? db : dp;
      const int8_t code = block[m - 1].end_code;
      const int ni = force[m].i, nj = force[m].j;
      // Rigid ends alone count, so pinned supports drop out. In the king shape members 1-2 (code
      // 10) and 2-4 (code 1) both lead to node 2, whose movement becomes the bottom chord's
      // deflection.
      if (counts_i(code) && ni >= 1 && ni <= nc && std::fabs(disp[ni].dy) > d) d = std::fabs(disp[ni].dy);
      if (counts_j(code) && nj >= 1 && nj <= nc && std::fabs(disp[nj].dy) > d) d = std::fabs(disp[nj].dy);
    }
    // The factor goes in before storing, so the mark of case 7 is taken from the factored
    // deflection.
    if (j == 7) {
      db *= defl_factor;
      dp *= defl_factor;
    }
    rec.defl_bottom[j - 1] = static_cast<float>(db);
    rec.defl_parallel[j - 1] = static_cast<float>(dp);
    rec.defl_mark_bottom[j - 1] = truss_defl_mark(rec.defl_bottom[j - 1], rec.l1);
    rec.defl_mark_parallel[j - 1] = truss_defl_mark(rec.defl_parallel[j - 1], rec.l2);

    for (int m = 1; m <= mc; ++m) {
      truss_member_rec& r = block[m - 1];
      const int kind = mi[m].syu;
      if (kind < 1 || kind > TRUSS_KINDS) continue;
      truss_kind_rec& kr = rec.kind[kind - 1];
      const fq7_force_rec& fo = force[m];
      const int ni = fo.i >= 1 && fo.i <= nc ? fo.i : 0, nj = fo.j >= 1 && fo.j <= nc ? fo.j : 0;
      r.length = static_cast<float>(dist(rn[ni].x, rn[ni].y, rn[nj].x, rn[nj].y));
      r.dx_i = static_cast<float>(disp[ni].dx);
      r.dy_i = static_cast<float>(disp[ni].dy);
      r.dx_j = static_cast<float>(disp[nj].dx);
      r.dy_j = static_cast<float>(disp[nj].dy);
      // Geometry and displacements are stored by now, but r.kind stays 0, so truss_joint_nails
      // passes over such a member. The same holds for a missing grade below.
      if (kr.sunpo == 0) continue;

      // Section.
      const wk_truss_block& blk = e.block[block_of(kind)];
      const int plies = blk.plies < 1 ? 1 : blk.plies;
      wk_sunpo_rec size{};
      lumber_record(WF_WK_SUNPO, kr.sunpo, size);
      const double b = size.b / 10.0, h = size.d / 10.0;
      if (b <= 0 || h <= 0) return -1;
      const timber_section sec = timber_section_of(b, h, plies);
      const double A = sec.a, Z = sec.zx, I = sec.ix;
      const double gyr = h / (2 * std::sqrt(3.0));
      if (kr.kyodo == 0) continue;
      wk_kyodo_rec grade{};
      lumber_record(WF_WK_KYODO, kr.kyodo, grade);
      const timber_grade g = timber_grade_of(grade);
      const double E = g.e;

      // Glulam size factor, then the size adjustment factors (record bytes 12, 16, 20, 24:
      // compression, bending, tension, shear).
      const double sf = glulam_size_factor(g.glulam, h);
      const double Fc = g.fc * sf, Ft = g.ft * sf, Fb = g.fb * sf, Fs = g.fs * sf;
      double kc = 1, kb = 1, kt = 1, ks = 1;
      // Glulam skips the adjustment record, its depth being covered by sf; other lumber without an
      // adjustment number keeps the factors at 1.
      const int kd = grade.grading == 2 ? size.kdkei_stud : size.kdkei;
      if (kd > 0 && !g.glulam) {
        wk_kdkei_rec adj{};
        lumber_record(WF_WK_KDKEI, kd, adj);
        kc = adj.fc;
        kb = adj.fb;
        kt = adj.ft;
        ks = adj.fs;
      }
      const double fsys = blk.f_sys < 1.0f ? 1.0 : blk.f_sys;
      const timber_duration dur = duration_of(j);
      const double fc = timber_allowable(Fc, dur, kc), ft = timber_allowable(Ft, dur, kt);
      const double fb = timber_allowable(Fb, dur, kb * fsys), fs = timber_allowable(Fs, dur, ks);

      // Written again on each pass with the same values. Apart from kgtai they stay 0 until a
      // member has both a size and a grade.
      rec.shape = e.shape;
      rec.divisions = static_cast<int8_t>(e.divisions & 0xFF);
      rec.nails_min = e.nails_min;
      rec.nail_faces = e.nail_faces;
      rec.kgtai = e.kgtai;
      rec.shear_form = static_cast<float>(kappa);
      rec.defl_factor = static_cast<float>(defl_factor);
      kr.b = static_cast<float>(b);
      kr.h = static_cast<float>(h);
      kr.e = static_cast<float>(E);
      kr.a = static_cast<float>(A);
      kr.z = static_cast<float>(Z);
      kr.i = static_cast<float>(I);
      kr.gyration = static_cast<float>(gyr);
      kr.f_sys = static_cast<float>(fsys);
      kr.size_factor = static_cast<float>(sf);
      kr.plies = static_cast<int16_t>(plies);
      r.kind = static_cast<int8_t>(kind);
      r.fc_base = static_cast<float>(Fc);
      r.ft_base = static_cast<float>(Ft);
      r.fb_base = static_cast<float>(Fb);
      r.fs_base = static_cast<float>(Fs);
      r.kc = static_cast<float>(kc);
      r.kb = static_cast<float>(kb);
      r.kt = static_cast<float>(kt);
      r.ks = static_cast<float>(ks);
      r.duration = static_cast<float>(L);
      r.fc = static_cast<float>(fc);
      r.ft = static_cast<float>(ft);
      r.fb = static_cast<float>(fb);
      r.fs = static_cast<float>(fs);

      // Forces (N, N·cm) and direction.
      double Ni = fo.ni * 1000, Nj = fo.nj * 1000, Qi = fo.qi * 1000, Qj = fo.qj * 1000;
      double Mi = fo.mi * 1000, Mj = fo.mj * 1000, M0 = fo.mmid * 1000;
      double Mmax = std::fmax(std::fabs(Mi), std::fabs(Mj));
      if (std::fabs(M0) > Mmax) Mmax = std::fabs(M0);
      double Qmax = std::fmax(std::fabs(Qi), std::fabs(Qj));
      double N = Ni;
      const double th = safe_atan2(rn[nj].y - rn[ni].y, rn[nj].x - rn[ni].x);
      // Both parts carry the sign of N rather than a direction: at th = 150° a force of 1000 N
      // gives 866 and 500, and -1000 N gives -866 and -500.
      double nh = std::fabs(N * std::cos(th)), nv = std::fabs(N * std::sin(th));
      if (N < 0) {
        nh = -nh;
        nv = -nv;
      }
      r.theta = static_cast<float>(th);
      r.n_h = static_cast<float>(nh);
      r.n_v = static_cast<float>(nv);
      Ni = tiny_zero(Ni);
      Nj = tiny_zero(Nj);
      Qi = tiny_zero(Qi);
      Qj = tiny_zero(Qj);
      Mi = tiny_zero(Mi);
      Mj = tiny_zero(Mj);
      M0 = tiny_zero(M0);
      N = tiny_zero(N);
      Mmax = tiny_zero(Mmax);
      Qmax = tiny_zero(Qmax);
      r.member = static_cast<int16_t>(m);
      r.node_i = static_cast<int16_t>(fo.i);
      r.node_j = static_cast<int16_t>(fo.j);
      r.n_i = static_cast<float>(Ni);
      r.n_j = static_cast<float>(Nj);
      r.q_i = static_cast<float>(Qi);
      r.q_j = static_cast<float>(Qj);
      r.m_i = static_cast<float>(Mi);
      r.m_j = static_cast<float>(Mj);
      r.m_0 = static_cast<float>(M0);
      r.m_max = static_cast<float>(Mmax);
      r.q_max = static_cast<float>(Qmax);
      r.n = static_cast<float>(N);

      // Nails of the member's own connections.
      const int16_t nails = truss_nail_count(N, rec.nail_p * L / 3, e.nails_min);
      // The joint counts start from the member's own force; truss_joint_nails overwrites them at
      // the chord joints it collects, and webs keep this value.
      r.nails_i = r.nails_j = r.joint_nails_i = r.joint_nails_j = nails;

      // Buckling over the model length.
      const double lk = dist(ci[ni].x, ci[ni].y, ci[nj].x, ci[nj].y) * 100;
      const double lambda = lk / gyr, eta = buckling_eta(lambda);
      // fk is in N/mm2 and A in cm2, so the 100 makes Na come out in N: 5 N/mm2 on 33.82 cm2
      // carries 16910 N.
      const double fk = eta * fc, Na = fk * 100 * A;
      r.lambda = static_cast<float>(lambda);
      r.eta = static_cast<float>(eta);
      r.fk = static_cast<float>(fk);
      r.na = static_cast<float>(Na);
      r.x_i = static_cast<float>(ci[ni].x);
      r.y_i = static_cast<float>(ci[ni].y);
      r.x_j = static_cast<float>(ci[nj].x);
      r.y_j = static_cast<float>(ci[nj].y);

      // Stresses (N/cm2 here, N/mm2 stored). A grade without a bending strength takes the
      // bending stress at its face value.
      const double bend = Mmax / Z, on_fb = fb > 0 ? 1 / fb : 1;
      // Bending is scaled by fk / fb (or ft / fb), so the sum can be held against the axial
      // allowable alone. With fk 5, fb 10, axial 2 and bending 4 N/mm2 it is 2 + 0.5 * 4 = 4, and
      // 4 / 5 = 0.8 equals 2 / 5 + 4 / 10.
      const double sigma = N > 0 ? N / A + fk * on_fb * bend : std::fabs(N) / A + ft * on_fb * bend;
      const double tau = kappa * Qmax / A, sigma_c = N > 0 ? N / A : 0;
      r.sigma = static_cast<float>(sigma / 100);
      r.tau = static_cast<float>(tau / 100);
      r.sigma_c = static_cast<float>(sigma_c / 100);

      // Has to follow the stores above, because the marks are judged from the single-precision
      // values in r.
      truss_member_marks(r, N, Na);

      // Governing member of the case and kind.
      const double allow = N >= 0 ? r.fk : r.ft;
      // An allowable of 0 under stress ranks as 1e30, ahead of members with a usable one, and
      // avoids the division.
      const double q = allow > 0 ? r.sigma / allow : (r.sigma > 0 ? 1e30 : 0.0);
      // One flat row of five kinds per case: case 2, kind 3 lands at 5 * 1 + 2 = 7. The first
      // member fills an empty slot even at ratio 0, and on a tie the lower member number stays.
      int16_t& slot = rec.governing[5 * (j - 1) + (kind - 1)];
      double& kept = ratio[j - 1][kind - 1];
      if (slot == 0 || q > kept) {
        slot = static_cast<int16_t>(m);
        kept = q;
      }
    }
  }
  truss_joint_nails(e, rec);
  return 0;
}

// Reads the solved values from rec alone, so it runs after the member loop. For each chord kind it
// collects the joints where the chord runs through, then per case sums the web forces there and
// writes one count to the chord ends at that joint.
int truss_joint_nails(const wk_truss_rec& e, kw_truss_rec& rec) {
  const int mc = rec.members < TRUSS_MEMBERS ? (rec.members > 0 ? rec.members : 0) : TRUSS_MEMBERS;
  const double P = rec.nail_p;
  static const int kChords[3] = {TRUSS_BOTTOM, TRUSS_TOP, TRUSS_PARALLEL};
  for (int kind : kChords) {
    int joint[TRUSS_MEMBERS];
    int nj = 0;
    auto add = [&](int node) {
      for (int k = 0; k < nj; ++k)
        if (joint[k] == node) return;
      if (nj < TRUSS_MEMBERS) joint[nj++] = node;
    };
    // Case 1 is enough here, as kinds, node numbers and end codes do not depend on the load case.
    for (int m = 0; m < mc; ++m) {
      const truss_member_rec& r = rec.member[0][m];
      if (r.kind != kind) continue;
      if (counts_i(r.end_code)) add(r.node_i);
      if (counts_j(r.end_code)) add(r.node_j);
    }
    for (int j = 1; j <= TRUSS_CASES; ++j) {
      truss_member_rec* block = rec.member[j - 1];
      const double per_nail = P * truss_duration(j) / 3;
      for (int k = 0; k < nj; ++k) {
        const int node = joint[k];
        double F = 0, strut = 0;
        bool has_strut = false;
        for (int m = 0; m < mc; ++m) {
          const truss_member_rec& r = block[m];
          if (r.kind == TRUSS_DIAGONAL) {
            if (r.node_i == node) F += r.n;
            if (r.node_j == node) F -= r.n;
          } else if (r.kind == TRUSS_STRUT && (r.node_i == node || r.node_j == node)) {
            strut = r.n;
            has_strut = true;
          }
        }
        // With the diagonals in exact balance, or none present, the strut sets the count; with
        // several struts at the joint it is the last one found.
        if (F == 0.0 && has_strut) F = strut;
        const int16_t count = truss_nail_count(F, per_nail, e.nails_min);
        for (int m = 0; m < mc; ++m) {
          truss_member_rec& r = block[m];
          if (r.kind != kind) continue;
          if (r.node_i == node) r.joint_nails_i = count;
          if (r.node_j == node) r.joint_nails_j = count;
        }
      }
    }
  }
  return 0;
}
