// Section records of the wall frame: beams with the non-bearing walls above and below them
// and the slab beside them, rectangular wall piers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "engine/control/axial.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/lateral/wallframe.h"

namespace {

// Slab factors without an SL_GO record: slab on both sides (T shape), on one side (L shape).
constexpr float kSlabT = 1.8f, kSlabL = 1.5f;
constexpr uint32_t kWaist = ATM_WAIST_WALL, kHanging = ATM_HANGING_WALL;
// Girder load record: width of the beam, m (the depth is at KJG_DEPTH).
constexpr size_t KJG_BEAM_WIDTH = 344;

// The load records are plain byte buffers, so values are copied out with memcpy; a cast pointer
// could be misaligned.
float get_float(const unsigned char* r, size_t at) {
  float v;
  std::memcpy(&v, r + at, sizeof v);
  return v;
}
int16_t get_i16(const unsigned char* r, size_t at) {
  int16_t v;
  std::memcpy(&v, r + at, sizeof v);
  return v;
}

// φ = 0 when a side's floor has no slab.
bool slab_side(int16_t entry) {
  // Entries are 1-based. Zero or less means no slab record is named, which counts as a side with a
  // slab and leaves the decision to the floor flags.
  if (entry <= 0) return true;
  slist_rec s{};
  // An entry past the end of the file leaves s zeroed, so its thickness is 0 and the side counts
  // as having no slab.
  if (entry - 1 < wfc_rcnt(WF_SLIST)) calc_read(WF_SLIST, entry - 1, 1, &s);
  return s.thick != 0;
}

}  // namespace

double round5(double x) { return std::trunc(x * 100000 + 0.5) / 100000; }

int gost_init() {
  wf_state& s = wf();
  // The value -1 in both factors marks a state not yet set up. gost_beam_section calls this every
  // time, so without the test each beam would clear the section files again.
  if (s.slab_t != -1.0f || s.slab_l != -1.0f) return 0;
  wfc_clear(WF_KW_GOSTC);
  wfc_clear(WF_KW_GOSTG);
  sl_go_rec r{};
  if (wfc_rcnt(WF_SL_GO) > 0 && calc_read(WF_SL_GO, 0, 1, &r) == 1) {
    s.slab_t = r.t_shape;
    s.slab_l = r.l_shape;
  } else {
    s.slab_t = kSlabT;
    s.slab_l = kSlabL;
  }
  return 0;
}

int gost_beam_section(int x, int y, int z, int sub, kw_gost_rec* out) {
  gost_init();
  const wf_state& s = wf();
  const elm_rec* e = ELMS(x, y, z);
  if (!e || sub < 0 || sub >= ELM_MEMBERS) return -1;
  const elm_atm& a = e->atm[sub];
  unsigned char kjg[KW_KJG_SIZE] = {};
  // Without a load record the buffer stays zero, so depth and width are 0 and the function ends
  // with -1 at one of the zero checks below.
  if (a.FRD >= 0) calc_read(WF_KW_KJG, a.FRD, 1, kjg, sizeof kjg);
  const double d = round5(get_float(kjg, static_cast<size_t>(KJG_DEPTH))), bw = round5(get_float(kjg, KJG_BEAM_WIDTH));
  const int32_t span = wf_beam_length(a.GL_REC);
  const double lo = static_cast<double>(a.MP) + e->MP - a.GL_MP, hi = lo + span;
  double dw1 = 0, tw1 = 0, dw2 = 0, tw2 = 0;
  int16_t ends[8] = {};
  beam_span_ends(x, y, z, sub, ends);
  int16_t w[3];
  // The wall above is looked up on level z + 1, hence the guard for the top level. w is read only
  // after a successful search, since it has no initial value.
  if (z < model_grid(g_model).nz - 1 && !(a.P & ATM_FOUNDATION) &&
      zakkabe_in_span(ends[0], ends[1], z + 1, ends[4], ends[5], 0, lo, hi, kWaist, 0, w)) {
    dw1 = w[1] / 1000.0;
    tw1 = w[2] / 1000.0;
  }
  if (z > 0 && (a.P & kHanging) && zakkabe_in_span(x, y, z, ends[4], ends[5], sub, lo, hi, kHanging, 1, w)) {
    dw2 = w[1] / 1000.0;
    tw2 = w[2] / 1000.0;
  }
  double phi = 0;
  const uint32_t fl = a.P & (ATM_FLOOR_FWD | ATM_FLOOR_REV);
  // The factors are totals, so 1 is taken off to get the added share: 1.8 gives 0.8 with slabs on
  // both sides, 1.5 gives 0.5 with one. A slab record of zero thickness on either side then
  // cancels the whole share.
  if (fl == (ATM_FLOOR_FWD | ATM_FLOOR_REV)) phi = s.slab_t - 1;
  else if (fl != 0) phi = s.slab_l - 1;
  if (!slab_side(a.slist_fwd) || !slab_side(a.slist_rev)) phi = 0;
  const double A = dw1 * tw1 + dw2 * tw2 + d * bw;
  if (A == 0) {
    comp_logf("G wA Zero Error (%d)(%d)(%d)..n(%d)\n", x, y, z, sub);
    return -1;
  }
  const double S = dw1 * tw1 * (d + dw2 + dw1 / 2) + d * bw * (dw2 + d / 2) + dw2 * dw2 * tw2 / 2;
  const double yc = S / A;
  double I = d * d * d * bw / 12 + dw1 * dw1 * dw1 * tw1 / 12 + dw2 * dw2 * dw2 * tw2 / 12 +
             std::pow(dw1 / 2 + d + dw2 - yc, 2) * dw1 * tw1 + std::pow(d / 2 + dw2 - yc, 2) * bw * d +
             std::pow(dw2 / 2 - yc, 2) * dw2 * tw2;
  const double I0 = d * d * d * bw / 12;
  // The area can be non-zero from the walls alone while the beam has no depth or width, so this
  // needs its own check before the division.
  if (I0 == 0) {
    comp_logf("G wIO Zero Error (%d)(%d)(%d)..n(%d)\n", x, y, z, sub);
    return -1;
  }
  // The slab share is added to the ratio and, times I0, to I, which keeps ratio equal to I / I0.
  const double ratio = I / I0 + phi;
  I += I0 * phi;
  kw_gost_rec g{};
  std::memcpy(g.label, kjg, sizeof g.label);
  g.span = get_i16(kjg, 12);
  g.dir_flag = get_i16(kjg, 10);
  g.value18 = get_i16(kjg, 14);
  g.b = static_cast<int16_t>(std::lround(bw * 1000));
  g.d = static_cast<int16_t>(std::lround(d * 1000));
  g.span_m = static_cast<float>(span / 1000.0);
  g.a = g.a2 = static_cast<float>(A);
  g.i0 = static_cast<float>(I0);
  g.i = static_cast<float>(I);
  g.ratio = static_cast<float>(ratio);
  *out = g;
  return 0;
}

// Takes length and thickness in mm and works in m: 1000 by 200 gives an area of 0.2 and an inertia
// of 0.01667. On a zero size it returns -1 and leaves out untouched. The label stays zeroed for a
// null name and has no terminator when the name fills it.
int gost_wall_section(const char* name, double length, double thick, kw_gost_rec* out) {
  const double e = length / 1000.0, th = thick / 1000.0;
  const double A = e * th;
  if (A == 0) {
    comp_logf("C wA Zero b(%f)d(%f)\n", th, e);
    return -1;
  }
  const double I0 = e * e * e * th / 12;
  if (I0 == 0) {
    comp_log("wIO\n");
    return -1;
  }
  kw_gost_rec g{};
  if (name) std::memcpy(g.label, name, strnlen(name, sizeof g.label));
  g.b = static_cast<int16_t>(std::lround(thick));
  g.d = static_cast<int16_t>(std::lround(length));
  g.a = g.a2 = static_cast<float>(A);
  g.i0 = g.i = static_cast<float>(I0);
  g.ratio = 1.0f;
  *out = g;
  return 0;
}
