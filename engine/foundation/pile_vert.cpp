// Vertical bearing capacity of the pile footings: the footing loop, the load cases and the
// footing weight, the search over pile count and size entry per pile specification, and the
// result records S_KIHON and FTVERP.
#include "engine/foundation/pile_vert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_start.h"
#include "engine/foundation/found.h"
#include "engine/foundation/pile_allow.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"

namespace {

constexpr int kLastSize = FTPIL_SIZES - 1;  // size index of the tenth size entry
constexpr int kMaxFreeCount = 9;            // piles a free count tries up to
constexpr double kPresentMm = 0.0001;       // a size entry with a diameter
constexpr double kNoCapacity = 0.00001;     // t
constexpr double kGanmaSet = 0.0001;
constexpr double kNegativeSet = 0.0001;     // a negative-loading force that is used
constexpr double kSqrt2 = 1.414213562373, kSqrt8 = 2.828427124746;

// A value for a float field: finite, within the float range (NaN gives 0).
float fl(double v) {
  if (std::isnan(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

int16_t i16(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

bool finite(float v) { return std::isfinite(v); }

// The values of a pile list entry that the design reads are finite.
bool list_finite(const ftpil_rec& p) {
  const float head[] = {p.spacing, p.edge,   p.adjacent_reduce, p.single_reduce, p.length,
                        p.tip_n,   p.ns,     p.qu,              p.ls,            p.lc};
  if (!std::all_of(std::begin(head), std::end(head), finite)) return false;
  for (const auto& sizes : p.size)
    for (const ftpil_size_rec& e : sizes)
      if (!finite(e.ra_long) || !finite(e.ra_short) || !finite(e.spacing) || !finite(e.edge) ||
          !finite(e.dia) || !finite(e.dia2))
        return false;
  return true;
}

bool footing_finite(const ftoutp_rec& o) {
  const float v[] = {o.w, o.Df, o.ganma, o.NL, o.NS, o.f40, o.f44, o.f356, o.f360};
  return std::all_of(std::begin(v), std::end(v), finite);
}

// The footing's name for the run log (the field may lack a terminator).
struct footing_name {
  char s[sizeof(ftoutp_rec::name) + 1] = {};
  explicit footing_name(const ftoutp_rec& o) { std::memcpy(s, o.name, sizeof o.name); }
};

// One fetch and evaluation of a specification and size entry under trial.
struct trial {
  int rc = -1;           // result of the master fetch
  bool present = false;  // the size entry has a diameter (and a master entry)
  bool passed = false;   // every case within its design capacity
};

trial fetch(int p, int s, pile_rdat& r) {
  r.kind = r.guideline = 0;
  r.item = nullptr;
  r.D = r.D_mm = 0.0;
  trial t;
  t.rc = pile_master_fetch(p, s, r);
  t.present = r.item && r.D_mm >= kPresentMm;
  return t;
}

void evaluate(pile_rdat& r, pile_cases& k, trial& t) {
  if (pile_ra_formula(r) != 0) progress_line("NINTEIKOUHOU KEISAN ERR\n");
  if (pile_design_capacity(r) != 0) progress_line("BASYOUTI NAGASAKEIHI ERR\n");
  for (int c : PILE_CASES_USED) pile_case_load(c, r, k);
  t.passed = true;
  for (int c : PILE_CASES_USED) {
    const double cap = c == 0 ? r.design[0] : r.design[1];
    if (!(k.row[c].design <= cap)) {
      t.passed = false;
      break;
    }
  }
}

// The outcome of a search that found no pile: diameter number 0, pile count 0 unless the
// count is fixed, no diameter and no capacities; the design loads with the footing weight.
void no_pile(pile_rdat& r, pile_cases& k, bool count_fixed) {
  r.size = -1;
  if (!count_fixed) r.n = 0;
  r.D = r.D_mm = r.Ap = r.phi = r.LD = 0.0;
  for (int i = 0; i < 2; ++i) {
    r.given[i] = r.material[i] = r.ground[i] = r.Ra[i] = r.design[i] = 0.0;
    r.given_flag[i] = false;
  }
  for (int c : PILE_CASES_USED) k.row[c].NWf = k.row[c].design = k.row[c].N + r.Wf;
}

// Each specification starts from the footing's pile list values: the soil values (a node
// pile lowers N), the reductions and the second diameter belong to the specification that
// set them. The footing's plan size and weight stay from the first arrangement tried.
void spec_start(pile_rdat& r, const pile_rdat& base) {
  r.N = base.N, r.Ns = base.Ns, r.Ls = base.Ls, r.qu = base.qu, r.Lc = base.Lc;
  r.Nh = base.Nh, r.Lh = base.Lh;
  r.single_pct = base.single_pct, r.adjacent_pct = base.adjacent_pct, r.teigen = base.teigen;
  r.d_differ = false;
  r.D2 = r.D2_mm = 0.0;
  r.ld_reduction = 0.0;
  r.beta = 0.0;
}

// Search with a free pile count; rr the fixed diameter number (0 free). False: no pile.
bool search_free_count(int p, int rr, pile_rdat& r, pile_cases& k, trial& t) {
  int n = 1, s = 0;
  bool not_found = false;
  for (;;) {
    if (s > kLastSize) ++n, s = 0;
    if (n > kMaxFreeCount) {
      not_found = true;
      break;
    }
    if (rr > 0) s = rr - 1;
    r.n = n;
    t = fetch(p, s, r);
    if (!t.present) {
      ++n, s = 0;
      continue;
    }
    evaluate(r, k, t);
    if ((s == kLastSize && n == kMaxFreeCount) || (rr > 0 && t.rc == -1) || t.passed) break;
    if (rr > 0)
      ++n;
    else
      ++s;
  }
  if (!not_found) return true;
  // A free diameter has run out of size entries. A fixed one shows nine piles of it.
  if (rr == 0) return false;
  r.n = kMaxFreeCount;
  t = fetch(p, rr - 1, r);
  if (!t.present) return false;
  evaluate(r, k, t);
  return true;
}

// Search with the count in r.n; rr the fixed diameter number (0 free). False: no pile.
bool search_fixed_count(int p, int rr, pile_rdat& r, pile_cases& k, trial& t) {
  int s = 0;
  bool not_found = false;
  for (;;) {
    if (rr > 0) s = rr - 1;
    t = fetch(p, s, r);
    if (!t.present) {
      not_found = true;
      break;
    }
    evaluate(r, k, t);
    if (t.passed || rr > 0) break;
    if (++s > kLastSize) break;
  }
  if (!not_found && s <= kLastSize) return true;
  // Nothing passed: the last size entry present. A fixed diameter without its size entry, or
  // a first size entry without a diameter, is no pile.
  if (rr > 0 || s == 0) return false;
  t = fetch(p, s - 1, r);
  if (!t.present) return false;
  evaluate(r, k, t);
  return true;
}

template <class T>
void write_records(int file, const zc_array<T>& a, int32_t n) {
  wfc_clear(file);
  if (n > 0 && n <= a.count) calc_write(file, 0, n, a.data);
}

}  // namespace

void pile_master_select() {
  zcmft_rec& z = zcmft();
  if (z.pmas.empty() || z.pmas2.empty()) return;
  const int32_t n = std::min(z.pmas.count, z.pmas2.count);
  std::memcpy(z.pmas.data, z.pmas2.data, sizeof(pmas_rec) * static_cast<size_t>(n));
  z.pmas_loaded = z.pmas2_loaded;
  z.pmas_si = z.pmas2_si;
}

int pile_list_fetch(pile_rdat& r) {
  const zcmft_rec& z = zcmft();
  if (const ftpil_rec* pl = z.plst.at(r.pile_list - 1)) {
    r.specs = 0;
    for (int p = 0; p < FTPIL_SPECS; ++p)
      if (pl->entry[p] > 0) ++r.specs;
    r.route = pl->route == 1 ? 1 : 0;
    r.N_given = pl->tip_n > kNoCapacity;
    r.Ns_given = pl->ns > kNoCapacity;
    r.N = pl->tip_n, r.Ns = pl->ns, r.Ls = pl->ls, r.Lc = pl->lc;
    r.qu = r.f2001 ? si_force(pl->qu) : pl->qu;  // the 2001 formulas take kN/m2
    r.Nh = pl->nh10 / 10.0;
    r.Lh = pl->lh / 1000.0;
    r.L = pl->length;
    r.single_pct = pl->single_reduce;
  }
  if (const ftkyopi_rec* ky = z.kyopi.at(0)) {
    r.w = ky->load, r.Df = ky->depth, r.ganma = ky->gamma;
    r.n_cap_sel = ky->n_cap;
  }
  return 0;
}

int footing_plan_size(pile_rdat& r) {
  if (r.area != 0.0) return 0;
  const double b = r.spacing >= 0.0 ? r.spacing * r.D : std::fabs(r.spacing);
  const double d = r.edge >= 0.0 ? r.edge * r.D : std::fabs(r.edge);
  const double e = r.edge < 0.0 ? r.D : 0.0;
  const double base = 2.0 * d + e;
  double len = 0.0, wid = 0.0;
  switch (r.n) {
    case 1: len = wid = base; break;
    case 2: len = base + b, wid = base; break;
    case 3: len = base + 2.0 * b, wid = base; break;
    case 4: len = wid = base + b; break;
    case 5: len = wid = base + kSqrt2 * b; break;
    case 6: len = base + 2.0 * b, wid = base + b; break;
    case 7:
    case 8: len = base + kSqrt8 * b, wid = base + kSqrt2 * b; break;
    case 9: len = wid = base + 2.0 * b; break;
    default: break;
  }
  r.length = len, r.width = wid;
  r.area = len * wid;
  r.Wf = r.area * (r.ganma * r.Df + r.w);
  return 0;
}

void pile_case_load(int c, pile_rdat& r, pile_cases& k) {
  if (c < 0 || c >= PILE_CASE_ROWS) return;
  footing_plan_size(r);
  k.row[c].NWf = k.row[c].N + r.Wf;
  k.row[c].design = k.row[c].NWf;
}

int skihon_put(int i, int p, const pile_rdat& r, const pile_cases& k) {
  zcmft_rec& z = zcmft();
  s_kihon_rec* sk = z.skihon.at(i);
  if (!sk || p < 0 || p >= FTPIL_SPECS) return 0;
  sk->NL = fl(k.row[0].inc);
  const int shorts[4] = {1, 2, 5, 6};
  double hi = 0.0, lo = 0.0;
  for (int j = 0; j < 4; ++j) {
    const pile_case_row& c = k.row[shorts[j]];
    sk->inc[j] = fl(c.inc);
    hi = j == 0 ? c.design : std::max(hi, c.design);
    lo = j == 0 ? c.design : std::min(lo, c.design);
  }
  sk->pile_list = i16(r.pile_list);
  sk->long_load[p] = fl(k.row[0].design);
  sk->short_load[p][0] = fl(hi);
  sk->short_load[p][1] = fl(lo);
  sk->design[p][0] = fl(r.design[0]);
  sk->design[p][1] = fl(r.design[1]);
  sk->ratio[p][0] = r.design[0] < kNoCapacity ? 0.0f : fl(k.row[0].design / r.design[0]);
  sk->ratio[p][1] = r.design[1] < kNoCapacity ? 0.0f : fl(hi / r.design[1]);
  sk->Wf[p] = fl(r.Wf);
  sk->D[p] = fl(r.D_mm);
  sk->n[p] = i16(r.n);
  sk->dia_no[p] = i16(r.size + 1);
  sk->kind[p] = static_cast<uint8_t>(r.kind);
  sk->f2001 = static_cast<uint8_t>(r.f2001);
  if (zc_dan_rec* d = z.dan.at(i)) {
    d->b[0] = 0;
    d->b[1 + p] = static_cast<uint8_t>(std::clamp(r.size + 1, 0, 255));
    d->b[4 + p] = 0;
  }
  return 0;
}

int verp_put(int i, const pile_rdat& r) {
  ftverp_rec* v = zcmft().verp.at(i);
  if (!v) return 0;
  *v = ftverp_rec{};
  const bool cast = r.kind == PK_CAST || r.kind == PK_TB;
  v->kind = static_cast<uint8_t>(r.kind);
  v->fixing = r.guideline == 5 ? (r.fixing ? 2 : 1) : 0;
  v->teigen = cast ? static_cast<uint8_t>(r.teigen) : 0;
  v->specs = static_cast<uint8_t>(r.specs);
  v->route = static_cast<uint8_t>(r.route + 1);
  v->pile_list = i16(r.pile_list);
  v->n = i16(r.n);
  v->dia_no = i16(r.size + 1);
  v->tip_depth = i16((r.L + r.Df + 0.00001) * 100.0);
  v->D = fl(r.D_mm);
  v->D2 = fl(r.D2_mm);
  v->Ap = fl(r.Ap);
  v->phi = fl(r.phi);
  v->L = fl(r.L + 0.00001);
  v->LD = fl(r.LD);
  v->ld_reduction = fl(r.ld_reduction);
  v->joint = 0.0f;
  v->single = fl(r.single_pct);
  v->adjacent = fl(r.adjacent_pct);
  auto per = [&r](double x) { return r.n >= 1 ? fl(x / r.n) : 0.0f; };
  for (int j = 0; j < 2; ++j) {
    v->Ra[j] = per(r.Ra[j]);
    v->material[j] = per(r.material[j]);
    v->ground[j] = per(r.ground[j]);
    v->design[j] = per(r.design[j]);
  }
  if (!(r.given_flag[0] && r.given_flag[1])) {
    v->N = fl(r.N);
    if (r.Ns_given) {
      v->Ns[0] = fl(r.Ns), v->Ls[0] = fl(r.Ls), v->qu[0] = fl(r.qu), v->Lc[0] = fl(r.Lc);
      if (r.kind == PK_NODE) v->Nh[0] = fl(r.Nh), v->Lh[0] = fl(r.Lh);
    }
  }
  v->Wf = fl(r.Wf);
  if (r.guideline == 5) {
    for (int j = 0; j < 9; ++j) v->k[j] = v->k2[j] = fl(r.k[j]);
  } else if (cast && r.route == 1) {
    v->k[0] = fl(r.alpha);
  } else {
    for (int j = 0; j < 6; ++j) v->c[j] = fl(r.c[j]);
  }
  v->W = fl(r.W);
  v->beta = fl(r.beta);
  v->Fc = fl(r.Fc);
  pile_allow_rec a;
  a.v[PA_FC] = r.Fc;
  pile_allow_set(r.kind, r.pile_list, a);
  v->fc_long = fl(a.v[PA_CONC_FC_L]);
  v->fs_long = fl(a.v[PA_CONC_SHEAR_L]);
  return 0;
}

int pile_design_search(bool count_fixed, int i, pile_rdat& r, pile_cases& k) {
  zcmft_rec& z = zcmft();
  if (s_kihon_rec* sk = z.skihon.at(i)) *sk = s_kihon_rec{};
  if (ftverp_rec* v = z.verp.at(i)) *v = ftverp_rec{};
  const ftpil_rec* pl = z.plst.at(r.pile_list - 1);
  if (!pl) return 0;
  const pile_rdat base = r;
  int searched = 0, unusable = 0;
  // Every specification with a master entry, whatever the entries before it.
  for (int p = 0; p < FTPIL_SPECS; ++p) {
    if (pl->entry[p] <= 0) continue;
    spec_start(r, base);
    r.n = base.n;
    const int rr = pl->fixed_size[p];
    trial t;
    const bool found =
        count_fixed ? search_fixed_count(p, rr, r, k, t) : search_free_count(p, rr, r, k, t);
    if (!found) {
      no_pile(r, k, count_fixed);
      comp_logf("pile list %d, specification %d: no size entry to design with; no pile\n",
                r.pile_list, p + 1);
    } else if (!t.passed && (r.design[0] < kNoCapacity || r.design[1] < kNoCapacity)) {
      no_pile(r, k, count_fixed);
      comp_logf("pile list %d, specification %d: design capacity 0 (the master gives no "
                "capacity); no pile\n", r.pile_list, p + 1);
    }
    skihon_put(i, p, r, k);
    verp_put(i, r);
    ++searched;
    if (t.rc == -1) ++unusable;
  }
  return searched == FTPIL_SPECS && unusable == FTPIL_SPECS ? -1 : 0;
}

int pile_footing_bearing(int mode, int j, int i, pile_rdat& r, pile_cases& k) {
  (void)mode;
  zcmft_rec& z = zcmft();
  ftoutp_rec* o = z.outp.at(j);
  if (!o) return -1;
  const footing_name name(*o);
  r.pile_list = o->grp;
  pile_list_fetch(r);
  const ftpil_rec* pl = z.plst.at(r.pile_list - 1);
  if (!footing_finite(*o) || (pl && !list_finite(*pl))) {
    comp_logf("pile footing %d (%s): a load or pile list value is not a number; no result "
              "record\n", j + 1, name.s);
    return -1;
  }
  r.w = o->w;
  r.Df = o->Df;
  if (o->ganma > kGanmaSet) r.ganma = o->ganma;
  r.teigen = o->teigen;
  r.adjacent_pct = o->teigen && pl ? pl->adjacent_reduce : 0.0;

  bool count_fixed = false;
  if (const ftpind_rec* c = o->s_ahon >= 1 ? z.pind.at(o->s_ahon - 1) : nullptr;
      c && c->total != FTPIND_DESIGNED) {
    count_fixed = true;
    r.n = c->total;
    if (r.n < 0) {
      comp_logf("pile footing %d (%s): pile count %d taken as 0\n", j + 1, name.s, r.n);
      r.n = 0;
    }
  }

  // The seismic rows in the Order's combination G + P (+ 0.35 S) + K: NL holds the long-term
  // snow of a multi-snow area (0.7 S), so that each row's increment over NL also takes the
  // snow share the earthquake's combination gives instead.
  const double snow_shift = pile_seismic_snow(found_combos(), *o);
  auto seismic = [&k, o, snow_shift](int row, float pos) {
    k.row[row].inc = pos + snow_shift;
    k.row[row].N = static_cast<double>(o->NL) + k.row[row].inc;
  };
  auto negative = [&k, o, snow_shift](int row, float pos, float neg) {
    const double inc = std::fabs(neg) > kNegativeSet ? neg : -static_cast<double>(pos);
    k.row[row].inc = inc + snow_shift;
    k.row[row].N = static_cast<double>(o->NL) + k.row[row].inc;
  };
  k.row[0].inc = k.row[0].N = o->NL;
  seismic(1, o->f40);
  negative(2, o->f40, o->f356);
  seismic(5, o->f44);
  negative(6, o->f44, o->f360);

  if (o->ksl > 0) {
    kslist_rec ks{};
    ftftin_rec ft{};
    if (calc_read(WF_KSLIST, o->ksl - 1, 1, &ks) != 1 || ks.ftftin < 1 ||
        calc_read(WF_FTFTIN, ks.ftftin - 1, 1, &ft) != 1) {
      comp_logf("pile footing %d (%s): KSLIST %d or its footing list entry cannot be read; no "
                "result record\n", j + 1, name.s, o->ksl);
      return -1;
    }
    if (!finite(ft.size_x) || !finite(ft.size_y)) {
      comp_logf("pile footing %d (%s): footing size is not a number; no result record\n", j + 1,
                name.s);
      return -1;
    }
    r.length = ft.size_x, r.width = ft.size_y;
    r.area = r.length * r.width;
    r.Wf = r.area * r.w + r.area * r.Df * r.ganma;
  }
  pile_design_search(count_fixed, i, r, k);
  o->shon = i16(i + 1);
  return 0;
}

int pile_vertical_capacity(int mode) {
  if (mode != 0) {
    comp_logf("pile_vertical_capacity: mode %d is not the design of count and diameter\n", mode);
    return -1;
  }
  void* rm = seam_alloc(sizeof(pile_rdat));
  if (!rm) {
    progress_line("!! Malloc Error : rdat\n");
    return -1;
  }
  void* km = seam_alloc(sizeof(pile_cases));
  if (!km) {
    mem_free(rm);
    progress_line("!! Malloc Error : rkaj\n");
    return -1;
  }
  auto* r = new (rm) pile_rdat;
  auto* k = new (km) pile_cases;

  pile_master_select();
  zcmft_rec& z = zcmft();
  int32_t i = 0;
  const int32_t footings = std::min(z.outp_cnt, z.outp.count);
  for (int32_t j = 0; j < footings; ++j) {
    ftoutp_rec& o = z.outp.data[j];
    if (o.lflg == 0) continue;
    *r = pile_rdat{};
    r->beta = 0.0;
    r->f2001 = 1;
    *k = pile_cases{};
    if (pile_footing_bearing(0, j, i, *r, *k) == -1)
      o.shon = 0;
    else
      ++i;
  }

  write_records(WF_S_KIHON, z.skihon, i);
  progress_linef("af_writ( F_S_KIHON, %3d, %3d, zcmft.skihon )\n", 0, i);
  write_records(WF_FTVERP, z.verp, i);
  verp_si_conv(0);
  if (i > 0 && i <= z.verp.count) calc_write(WF_FTVERP, 0, i, z.verp.data);
  progress_linef("af_writ( F_FTVERP,  %3d, %3d, zcmft.verp )\n", 0, i);

  mem_free(km);
  mem_free(rm);
  return i < 1 ? -1 : 0;
}
