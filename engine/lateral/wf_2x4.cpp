// Two-by-four wall piers as solid sections: direction factor, opening reduction, allowable
// and ultimate shear by wall ratings (method 0) or by the sheathing faces (method 1),
// stiffness, deformation and the equivalent thickness; and the derived values of the
// one-face wall performance records WK_SEINO.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/model.h"
#include "engine/control/axial.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/lateral/wallframe.h"

namespace {

constexpr double kTiny = 1e-4;            // a face factor or a sum below this counts as none
// kNoFaceDelta is the deformation used when neither face has a record, kMinDelta the floor when
// one has. At or below kMinK a stiffness counts as none and its deformation is taken as 0.
constexpr double kNoFaceDelta = 1e-5, kMinDelta = 1e-6, kMinK = 1e-6;
constexpr double kMaxCapacity = 1e7;
constexpr int kRefPitch = 100;            // mm: the pitch of the ductility comparison
constexpr double kStoreyMatch = 0.1;      // mm

// WK_SEINO derived slots: per row k capacity by nail count (2k), by row (2k + 1), the
// sheathing capacity, P, per row the stiffness, K.
enum { SEINO_SHEATH = 4, SEINO_P = 5, SEINO_ROW_K = 6, SEINO_K = 8 };

// The ultimate factor of a face kind: HOKE's first for boards and CLT, the second for gypsum.
double hoke_factor(const hoke_rec& h, int kind) { return kind == 1 ? h.h_gypsum : h.h_board; }

double safe_div(double a, double b) { return std::fabs(b) > 0 ? a / b : 0.0; }

// Turns a length-to-pitch ratio into a nail count: rounded half up to whole spaces, plus one for
// the closing nail. 910 / 100 = 9.1 gives 9 spaces and 10 nails.
int16_t round_count(double v) { return static_cast<int16_t>(static_cast<int>(v + 0.5) + 1); }

// One pass of seino_derive on s; c of the pass out.
void seino_pass(wk_seino_rec& s, double* c_out, int* min_pitch, bool first) {
  // Rows without a height are skipped below, so their slots must be cleared here or the second
  // pass would keep values of the first. The sheathing slot is left out because it is always
  // assigned after the loop.
  for (int k = 0; k < 9; ++k)
    if (k != SEINO_SHEATH) s.derived[k] = 0;
  wk_kgtai_rec nail;
  wk_mensen_rec board;
  wf_list_rec(WF_WK_KGTAI, s.nail - 1, nail);
  wf_list_rec(WF_WK_MENSEN, s.board - 1, board);
  const double Lr = s.width, shear = nail.shear, slip = nail.slip * 10.0, m = board.g;
  const double t = s.thick;
  double P = kMaxCapacity;
  double c = 0;
  for (int k = 0; k < 2; ++k) {
    const double rk = s.height[k];
    if (rk == 0) continue;
    const int nk = s.nails[k], mk = s.nails[2 + k];
    const double a = std::max(nk - 1, 0);
    // Counts of 0 (never derived) give no capacity, not a negative one.
    const double b = (Lr / rk) * std::max(mk - 1, 0);
    // n nails make n - 1 spaces. With width 910, height 2730, 10 and 28 nails, a = 9 and b = (910
    // / 2730) * 27 = 9, so c = 9. The value handed out is that of the last row that has a height.
    c = std::min(a, b);
    s.derived[2 * k] = wf_fin(shear * c);
    s.derived[2 * k + 1] = wf_fin(shear * b);
    P = std::min({P, static_cast<double>(s.derived[2 * k]), static_cast<double>(s.derived[2 * k + 1])});
    const double F = rk / 10.0, G = Lr / 10.0;
    double stiff = 0;
    if (slip > 0 && a > 0 && G > 0 && mk > 1 && m > 0 && t > 0) {
      // Flexibilities add up: nail slip first, then shear of the board, with row height and width
      // in cm. The condition above keeps each divisor from being zero.
      const double inner = (2 * F / slip) * (1 / (F * a) + F / (G * G * (mk - 1))) + F / (G * m * 100 * t / 10);
      stiff = 1 / inner;
    }
    s.derived[SEINO_ROW_K + k] = wf_fin(stiff);
    if (first && s.pitch[k] < *min_pitch) *min_pitch = s.pitch[k];
  }
  s.derived[SEINO_SHEATH] = wf_fin(board.t * 100 * t * Lr / 100);
  P = std::min(P, static_cast<double>(s.derived[SEINO_SHEATH]));
  s.derived[SEINO_P] = wf_fin(P);
  const double k0 = s.derived[SEINO_ROW_K], k1 = s.derived[SEINO_ROW_K + 1];
  // The two rows act in series, so equal stiffnesses of 6 give 3. A zero second row leaves the
  // first alone, while a zero first row beside a non-zero second one brings the total to 0.
  s.derived[SEINO_K] = k1 == 0 ? static_cast<float>(k0) : wf_fin(1 / (1 / k1 + 1 / k0));
  *c_out = c;
}

}  // namespace

// Runs seino_pass twice, first with the record's own nailing and then with the reference pitch,
// and lowers P by comparing the two. The result starts from the first pass, so the record keeps
// its own pitches and nail counts.
void seino_derive(wk_seino_rec& s, const wkhan2_rec& han2, const hoke_rec& hoke) {
  int min_pitch = kRefPitch, unused = kRefPitch;
  double c0 = 0, c1 = 0;
  seino_pass(s, &c0, &min_pitch, true);
  const wk_seino_rec pass0 = s;
  for (int k = 0; k < 2; ++k) {
    // A pitch of 0 stays 0 and gives no nails, so the reference pass does not invent nailing the
    // record lacks.
    if (s.pitch[k] != 0) s.pitch[k] = kRefPitch;
    const int pk = s.pitch[k];
    s.nails[k] = s.width == 0 || pk == 0 ? int16_t{0} : round_count(static_cast<double>(s.width) / pk);
    s.nails[2 + k] = s.height[k] == 0 || pk == 0 ? int16_t{0} : round_count(static_cast<double>(s.height[k]) / pk);
  }
  seino_pass(s, &c1, &unused, false);
  const double K0 = pass0.derived[SEINO_K], K1 = s.derived[SEINO_K];
  wk_seino_rec out = pass0;
  if (han2.ductility_off == 0 && min_pitch < kRefPitch && pass0.material == 0) {
    const double h = pass0.direct ? pass0.ultimate : hoke.h_board;
    // With c1 / c0 = 0.5, K0 / K1 = 1.5 and ductility 4, gamma is 3; h = 2 then gives rho = 0.4 *
    // sqrt(5) = 0.89. A zero c0 or K1 makes gamma 0 and so P 0.
    const double gamma = safe_div(c1, c0) * safe_div(K0, K1) * han2.ductility;
    // Below 2 gamma - 1 = 0 the reduction takes its limit there, 0.
    const double rho = std::min(1.0, 0.2 * h * std::sqrt(std::max(0.0, 2 * gamma - 1)));
    out.derived[SEINO_P] = wf_fin(out.derived[SEINO_P] * rho);
  }
  // Directly entered values go in last, so they replace the computed P together with any reduction
  // made above.
  if (out.direct) {
    out.derived[SEINO_P] = wf_fin(out.p_direct * 1000.0);
    out.derived[SEINO_K] = wf_fin(out.k_direct * 10000.0);
  }
  s = out;
}

// Fills the shear, stiffness and deformation fields of the pier's element record for the direction
// in wf(), and hands out an equivalent thickness. It returns 0 on every path; a pier outside the
// direction's angle range or without a wall edge leaves early with thickness 0.
int pier_2x4_props(wf_atom& at, double* thickness) {
  wf_state& st = wf();
  wt_elm_rec& e = at.e;
  *thickness = 0;
  const wtjt_rec& j0 = at.jt[0];
  const double ang = elm_angle(j0.x, j0.y, j0.level);
  double c;
  if (st.dir == 0) {
    // Exactly 45 degrees passes both this test and the one for Y, so such a pier counts in both
    // directions with cos² = 0.5. Within one degree of the axis the factor is 1.
    if (ang < -45 || ang > 45) return 0;
    c = ang >= -1 && ang <= 1 ? 1.0 : std::pow(std::cos(deg_to_rad(ang)), 2);
  } else {
    if (ang < 45 || ang > 135) return 0;
    c = ang >= 89 && ang <= 91 ? 1.0 : std::pow(std::cos(deg_to_rad(ang - 90)), 2);
  }
  e.dir_factor = static_cast<float>(c);
  const double H = at.height, L = e.length, Lp = L * c;
  const idseg_rec* cell = model_cell(g_model, j0.x, j0.y, j0.level);
  if (!cell || !(cell->flags & EDGE_WALL)) return 0;
  // Openings among the pier's members.
  std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  // The storey records run from the top down: the level equal to st.levels is row 0. A row outside
  // the list yields an empty record.
  const int row = st.levels - e.level;
  const wkai_rec storey = row >= 0 && row < static_cast<int>(wkai.size()) ? wkai[static_cast<size_t>(row)] : wkai_rec{};
  double sum_w = 0, hmax = 0;
  for (int k = 0; k < at.jt_n; ++k) {
    const wtjt_rec& j = at.jt[k];
    const elm_rec* el = ELMS(j.x, j.y, j.level);
    if (!el || j.sub < 0 || j.sub >= ELM_MEMBERS || !(el->atm[j.sub].P & ATM_OPENING)) continue;
    const int n = el->FLG < ELM_OPENINGS ? el->FLG : int{ELM_OPENINGS};
    for (int o = 0; o < n; ++o) {
      const elm_opn& op = el->opn[o];
      // The loop sees all openings of the cell, so an opening is counted only for the member whose
      // position equals its start.
      if (static_cast<uint16_t>(op.ep[0].u) != el->atm[j.sub].MP) continue;
      sum_w += static_cast<uint16_t>(op.ep[1].u) - static_cast<uint16_t>(op.ep[0].u);
      klist2x4_rec kl;
      if (op.klist_item >= 1 && op.klist_item <= 5 && wf_list_rec(WF_KLIST2X4, op.klist - 1, kl))
        hmax = std::max(hmax, static_cast<double>(kl.opening[op.klist_item - 1].height));
    }
  }
  double hs = ((e.wza[WZ_LU][1] - e.wza[WZ_LD][1]) + (e.wza[WZ_RU][1] - e.wza[WZ_RD][1])) / 2.0;
  // A mean corner height equal to the storey height is replaced by the storey's wall height before
  // the opening ratio is formed.
  if (std::fabs(hs - storey.height) < kStoreyMatch) hs = storey.wall_height;
  double r = 1, alpha = 0;
  if (sum_w > 0) {
    alpha = safe_div(sum_w, L);
    const double beta = safe_div(hmax, hs);
    // Openings of 910 in a length of 3640 give alpha 0.25; with height ratio beta 0.5, r = 0.75 /
    // 0.875 = 0.857. If no opening height was found, beta is 0 and r stays 1.
    r = safe_div(1 - alpha, alpha * beta + 1 - alpha);
    e.reduced = 1;
    e.opening_reduction = wf_fin(r);
  }
  // The faces' records, refreshed once per build.
  std::vector<wk_seino_rec> seino = wfc_read_all<wk_seino_rec>(WF_WK_SEINO);
  hoke_rec hoke{};
  calc_read(WF_HOKE, 0, 1, &hoke);
  if (!st.seino_done && !seino.empty()) {
    for (wk_seino_rec& s : seino) seino_derive(s, st.han2, hoke);
    // The derived values are written back because later piers of the build skip the derivation and
    // read them from the file.
    wfc_writ(WF_WK_SEINO, 0, static_cast<int32_t>(seino.size()), seino.data());
  }
  st.seino_done = true;
  const int count = static_cast<int>(seino.size());
  auto face = [&](int k) -> const wk_seino_rec* {
    const int n = e.face_spec[k];
    return n >= 1 && n <= count ? &seino[static_cast<size_t>(n - 1)] : nullptr;
  };
  const wkhan_rec& w = st.han2.head;
  double qa = 0, delta = 0, stiffness = 0;
  if (w.method == 0) {
    // Here the deformation is fixed by the drift divisor, and the stiffness is Q over that
    // deformation: H = 2700 with divisor 150 gives 18.
    const double Q = e.rating * Lp / 1000.0 * w.q_unit * r;
    delta = safe_div(H, w.drift_div);
    qa = Q;
    stiffness = safe_div(Q * w.drift_div, H);
    e.face_shear = wf_fin(Q);
    e.face_factor[0] = e.face_factor[1] = 1.0f;
    double ult = 0;
    for (int k = 0; k < 2; ++k)
      if (const wk_seino_rec* s = face(k))
        ult += s->multiplier * Lp / 1000.0 * w.q_unit * r * hoke_factor(hoke, s->material);
    // Without a usable multiplier on either face the ultimate shear falls back to Q instead of 0.
    e.q_ult = wf_fin(ult > kTiny ? ult : Q);
  } else {
    double sum_q = 0, ult = 0, dmax = 0;
    bool any = false;
    for (int k = 0; k < 2; ++k) {
      const wk_seino_rec* s = face(k);
      if (!s) continue;
      any = true;
      const double f = std::fabs(s->face_factor) <= kTiny ? 1.0 : s->face_factor;
      // The factor is divided out here and multiplied back in for qa, so it cancels there unless
      // the cap below applies: P = 10 and f = 2 add 5 to the face shear but 10 to qa.
      double q = safe_div(Lp, s->width) * safe_div(s->derived[SEINO_P], f) * r;
      if (sum_w > 0) {
        wk_mensen_rec b;
        wf_list_rec(WF_WK_MENSEN, s->board - 1, b);
        // With openings, the sheathing over the remaining net length also limits the face.
        q = std::min(q, (1 - alpha) * b.t * Lp * s->thick);
      }
      sum_q += q;
      qa += f * q;
      e.face_factor[k] = static_cast<float>(f);
      ult += (s->direct ? s->ultimate : hoke_factor(hoke, s->material)) * q;
      const double K = s->derived[SEINO_K];
      dmax = std::max(dmax, K <= kMinK ? 0.0 : s->derived[SEINO_P] / (K / 10));
    }
    e.face_shear = wf_fin(sum_q);
    e.q_ult = wf_fin(ult);
    delta = any ? std::max(dmax, kMinDelta) : kNoFaceDelta;
    for (int k = 0; k < 2; ++k) {
      const wk_seino_rec* s = face(k);
      if (!s) continue;
      const double K = s->derived[SEINO_K];
      const double dk = K <= kMinK ? 0.0 : s->derived[SEINO_P] / (K / 10);
      // K * dk / 10 is the face's P again, so each face adds its P over the common deformation.
      // This needs a second loop because delta is the larger of both faces' values.
      stiffness += safe_div(Lp, s->width) * (K * dk / delta / 10) * r;
    }
  }
  e.qa = wf_fin(qa);
  e.stiffness = wf_fin(stiffness);
  e.delta = wf_fin(delta);
  mconc_rec mc{};
  calc_read(WF_MCONC, 0, 1, &mc);
  const double gc = mc.g * 10.0;
  // Solves for the thickness at which a solid panel of shear modulus gc, length Lp and height H
  // deforms by delta under qa. Zero divisors give 0.
  const double t = safe_div(safe_div(qa * H, Lp * gc), delta);
  *thickness = std::isfinite(t) ? t : 0.0;
  return 0;
}
