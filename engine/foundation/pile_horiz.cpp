/*
 * Shares the horizontal force of each footing group among its piles and derives head deflection,
 * moments and depth tables in both directions. pile_horizontal_calc drives it: pile_items_build
 * makes one item per usable footing, pile_group_stiffness sums the pile springs by group, and each
 * pile then takes force in proportion to its spring. All steps work on the same item array and on
 * the shared foundation records of zcmft, which must be loaded beforehand. Results go to the work
 * files, and the footing records are written back with their item numbers.
 */
#include "engine/foundation/pile_horiz.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "common/numerics/frame/frame_work.h"
#include "common/numerics/pile.h"
#include "common/numerics/pile_hollow.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_start.h"
#include "engine/foundation/pile_lateral.h"
#include "engine/foundation/prc.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_text.h"

namespace {

constexpr int kSizes = FTPIL_SIZES;
// Springs are needed before the shares are known, so each resisting pile starts with this force
// until its real one replaces it.
constexpr float kSeed = 0.0001f;  // t: the force a spring is taken at

// A footing record that yields a pile item.
bool yields_item(const ftoutp_rec& o) {
  const zcmft_rec& z = zcmft();
  // Group numbers are 1-based. pile_items_build indexes the group array without a check of its own
  // because this test has already passed.
  if (o.lflg == 0 || o.grp < 1 || o.grp > z.plst.count) return false;
  const cgrp_rec* g = z.cgrp.at(o.grp - 1);
  if (!g || static_cast<int8_t>(g->cg) <= 0) return false;
  return o.shon != 0 || o.kkihon != 0;
}

// Brings the item to the units of the lateral routines: diameter from mm and length from m to cm,
// force from t to kgf. A 600 mm pile of 20 m becomes 60 and 2000.
lat_pile lateral_of(const pile_item& it, int d, int c) {
  lat_pile p;
  p.D = it.s.kei[c] / 10.0;
  p.E = it.E[c] * 1000.0;
  p.I = it.I[c];
  p.kh = it.s.kh;
  p.L = it.s.L * 100.0;
  p.ar = it.s.ar[d];
  p.Q = it.s.shear[d][c] * 1000.0;
  p.tip = it.tip;
  return p;
}

// Fills p for the pile_spring call that follows and keeps beta in the record. On failure the
// record's beta values stay as they were.
int case_beta(pile_item& it, int d, int c, lat_pile& p) {
  p = lateral_of(it, d, c);
  if (pile_beta(p) != 0) return -1;
  it.s.beta[c] = static_cast<float>(p.beta);
  it.s.bl[c] = static_cast<float>(p.bl);
  return 0;
}

// The moment capacities (t m) of a case by its pile kind; false for a kind without one.
bool case_capacity(pile_item& it, int d, int c, double& Ma, double& Ma2, bool& has2) {
  const pile_allow_rec& k = it.consts[c];
  has2 = false;
  Ma = Ma2 = 0;
  switch (it.s.kind[c]) {
    case PK_PHC_DRIVEN:
    case PK_PHC_BORED:
    case PK_NODE:
      // The short-term allowables are used for every kind here, so pile_allow_set must have filled
      // consts before.
      phc_pile_moment(it.s.kei[c], k.v[PA_CONC_FC_S], k.v[PA_CONC_FB_S], it.area[d][c], it.I2[d][c],
                      k.v[PA_SIGMA_E], Ma);
      return true;
    case PK_STEEL_PIPE: {
      const double corr[2] = {it.corr[c][0], it.corr[c][1]};
      // The pipe is the one kind with two capacities; has2 tells the caller that Ma2 counts.
      pipe_pile_moment(it.s.kei[c], it.t[c], corr, k.v[PA_STEEL_C_S], k.v[PA_STEEL_B_S],
                       k.v[PA_STEEL_T_S], Ma, Ma2);
      has2 = true;
      return true;
    }
    case PK_SC: {
      hollow_section h;
      h.D = it.s.kei[c] / 10.0, h.ts = it.sc_t[c] / 10.0, h.tw = it.t[c] / 10.0;
      h.Ec = it.E[c] * 1000.0, h.Es = it.Es[c] * 1000.0;
      h.fc = k.v[PA_CONC_FC_S], h.fst = k.v[PA_STEEL_T_S], h.fsc = k.v[PA_STEEL_C_S];
      h.c_mm = it.corr[c][0];
      pile_hollow_mcap_tm(h, it.pile_N[c] * 1000.0, Ma);
      return true;
    }
    case PK_PRC: {
      // Works on a copy, so that the axial force and the solver's results do not alter the section
      // kept in the item.
      pile_sec_rec s = it.prc[c];
      s[PS_N] = it.pile_N[c] * 1000.0;
      s[PS_FC] = k.v[PA_CONC_FC_S];
      pile_circ_mcap_fwd(s);
      // From kgf cm to t m: 2,500,000 becomes 25.
      Ma = s[PS_M] / 100000.0;
      return true;
    }
    default:
      return false;
  }
}

// The table is kept per case, not per direction, so it has to be written to its file before the
// other direction fills it again. LAT_NODES must be no smaller than FTSIG_NODES.
void node_table(pile_item& it, int c, const lat_pile& p) {
  lat_node n[LAT_NODES];
  pile_node_table(p, n);
  ftsig_rec& r = it.sig[c];
  r.n = FTSIG_NODES;
  r.L = it.s.L;
  for (int i = 0; i < FTSIG_NODES; ++i) {
    r.node[i].depth = n[i].depth, r.node[i].y = n[i].y, r.node[i].rotation = n[i].theta;
    r.node[i].M = n[i].M, r.node[i].S = n[i].S;
  }
  // The last node is set to the pile length itself, whatever depth the table gave it.
  r.node[FTSIG_NODES - 1].depth = it.s.L;
}

// Head results of case c into the record; -1 when they cannot be had.
int case_results(pile_item& it, int d, int c, const lat_pile& p) {
  double Ma = 0, Ma2 = 0;
  bool has2 = false;
  // A kind without a capacity gets an infinite one, since 0 would read as a pile with no strength.
  if (!case_capacity(it, d, c, Ma, Ma2, has2)) Ma = INFINITY;
  lat_head h;
  if (pile_head_results(p, Ma, Ma2, has2, h) != 0) return -1;
  fts_sui_rec& s = it.s;
  // The class has no index for direction or case, so the last case computed is the one that
  // remains.
  s.cls = static_cast<int16_t>(h.cls);
  s.yo_coef[d][c] = static_cast<float>(h.yo_coef);
  s.mo_coef[d][c] = static_cast<float>(h.mo_coef);
  s.mmax_coef[d][c] = static_cast<float>(h.mmax_coef);
  s.lm_coef[d][c] = static_cast<float>(h.lm_coef);
  s.lm[d][c] = static_cast<float>(h.lm);
  s.yo[d][c] = static_cast<float>(h.yo);
  s.head_moment[d][c] = static_cast<float>(h.Mo);
  s.mmax[d][c] = static_cast<float>(h.Mmax);
  s.ng_depth[d][c] = static_cast<float>(h.ng);
  s.tip_moment[d][c] = static_cast<float>(h.Mtip);
  if (!h.lm_found)
    progress_linef("pile item %d case %d: the shear has no zero along the pile; the depth of "
                   "its smallest value is taken\n", s.outp, c + 1);
  return 0;
}

void sig_write(int d, int32_t rec, const ftsig_rec& r) {
  const int file = d == 0 ? WF_FTSIGX : WF_FTSIGY;
  // Records count from 0. A negative number or a failed write is only logged, and the calculation
  // goes on.
  if (rec < 0 || wfc_writ(file, rec, 1, &r) < 0)
    progress_linef(d == 0 ? "F_FTSIGX Write Error Rec[%3d]\n" : "F_FTSIGY Write Error Rec[%3d]\n", rec);
}

}  // namespace

// Sizes the item array, so it must apply the same test as pile_items_build.
int32_t pile_items_count() {
  const zcmft_rec& z = zcmft();
  int32_t n = 0;
  for (int32_t i = 0; i < z.outp.count; ++i)
    if (yields_item(z.outp.data[i])) ++n;
  return n;
}

int pile_item_data(int d, pile_item& it) {
  const zcmft_rec& z = zcmft();
  const ftpil_rec* pl = it.plist > 0 ? z.plst.at(it.plist - 1) : nullptr;
  if (!pl) return -1;
  fts_sui_rec& s = it.s;
  s.lst_no = static_cast<int16_t>(it.grp);
  const s_kihon_rec* sk = it.shon > 0 ? z.skihon.at(it.shon - 1) : nullptr;
  const s_kihon_rec none{};
  // Without a basic record all its values read as zero; diameter number 0 then fails the range
  // check below for the first active case.
  if (!sk) sk = &none;
  const ftpind_rec* pi = it.pind > 0 ? z.pind.at(it.pind - 1) : nullptr;
  it.cases = 0;
  it.last = -1;
  for (int c = 0; c < PILE_CASES; ++c) {
    it.active[c] = pl->entry[c] > 0;
    // The last active case is remembered because pile_group_stiffness lends its spring to columns
    // without a case.
    if (it.active[c]) ++it.cases, it.last = c;
  }
  // A number given for the footing wins over the designed count; without such a record the
  // designed count applies.
  for (int c = 0; c < PILE_CASES; ++c)
    if (it.active[c]) s.resisting[d][c] = !pi || pi->resisting[d] == FTPIND_DESIGNED ? sk->n[c] : pi->resisting[d];
  s.L = pl->length;
  s.ar[d] = pl->head_fixity;
  it.tip = pl->tip;
  for (int c = 0; c < PILE_CASES; ++c) {
    if (!it.active[c]) continue;
    s.kind[c] = static_cast<int8_t>(pl->kind_code[c]);
    s.kei_no[c] = sk->dia_no[c];
    const int e = s.kei_no[c] - 1;
    if (e < 0 || e >= kSizes) {
      s.okf = 1;
      progress_linef(sj("***< Y[%2d] X[%2d] 杭径番号エラー >***\n"), s.y, static_cast<int8_t>(s.x));
      return -1;
    }
    // A case with no resisting pile gets no starting force and later no share.
    if (s.resisting[d][c] != 0) s.shear[d][c] = kSeed;
    const ftpil_size_rec& k = pl->size[c][e];
    it.E[c] = s.E[c] = k.e_conc;
    it.Es[c] = k.e_steel;
    it.I[c] = to_sig_digits(7, k.inertia);
    s.I[c] = static_cast<float>(it.I[c]);
    s.kh = k.kh;
    if (k.kh == 0.0f)
      progress_linef("Input Data Error : plst[%3d].kuid[%3d][%3d].Kh = %.3f\n", it.plist - 1, c, e,
                     static_cast<double>(k.kh));
    s.hon[c] = !pi || pi->total == FTPIND_DESIGNED ? sk->n[c] : pi->total;
    if (s.hon[c] == 0) s.okf = 1;
    const int mrec = pl->master - 1, mitem = pl->entry[c] - 1, mgrp = pl->group[c] - 1;
    if (mrec < 0 || mitem < 0 || mgrp < 0) s.okf = 1;
    const float w = sk->Wf[c];
    // Each direction has two load increments; the larger total counts. With NL 100, increments 20
    // and -20 and weight 5, the axial load is 125.
    const float a1 = sk->NL + sk->inc[2 * d] + w, a2 = sk->NL + sk->inc[2 * d + 1] + w;
    s.axial[d][c] = std::max(a1, a2);
    it.pile_N[c] = sk->long_load[c];
    // The master entry may be missing; thickness, corrosion and strengths then become 0 rather
    // than stopping the item.
    const pmas_item* m = pile_master_item(mrec, mgrp, mitem);
    s.prc_class[c] = m ? m->kind2 : 0;
    s.kei[c] = static_cast<float>(pile_dia_mm(s.kind[c], k.dia));
    it.t[c] = m ? m->size(e, PMAS_THICK) : 0.0;
    s.t[c] = static_cast<float>(it.t[c]);
    if (s.kind[c] == PK_SC) it.sc_t[c] = m ? m->size(e, PMAS_PIPE_THICK) : 0.0;
    it.corr[c][0] = m ? m->f[PMAS_CORR_OUT] : 0.0;
    it.corr[c][1] = m ? m->f[PMAS_CORR_IN] : 0.0;
    it.area[d][c] = k.area;
    it.I2[d][c] = it.I[c];
    pile_allow_rec& a = it.consts[c];
    // Items are filled once per direction, and pile_allow_set leaves the diagonal tension alone,
    // so the record starts anew.
    a = pile_allow_rec{};
    if (m) {
      a.v[PA_FC] = m->f[PMAS_CONC_FC], a.v[PA_F] = m->f[PMAS_STEEL_FY], a.v[PA_SIGMA_E] = m->f[PMAS_PRESTRESS];
    }
    a.v[PA_T] = it.t[c], a.v[PA_D] = s.kei[c];
    a.v[PA_CORR_OUT] = it.corr[c][0], a.v[PA_CORR_IN] = it.corr[c][1];
    // Needs the strengths, thickness, diameter and corrosion stored just above.
    pile_allow_set(s.kind[c], it.plist, a);
    if (s.kind[c] == PK_PRC) {
      pile_sec_rec& r = it.prc[c];
      const double D = s.kei[c] / 10.0, T = it.t[c] / 10.0;
      r[PS_D] = D, r[PS_T] = T;
      r[PS_AE] = it.area[d][c];
      r[PS_I] = it.I2[d][c];
      r[PS_EC] = it.E[c] * 1000.0;
      r[PS_EC_T] = m ? m->f[PMAS_E_DEMOULD] * 1000.0 : 0.0;
      r[PS_FC] = a.v[PA_CONC_FC_S];
      r[PS_ES] = it.Es[c] * 1000.0;
      r[PS_FT] = m ? m->f[PMAS_STEEL_FY] : 0.0;
      r[PS_EP] = m ? m->f[PMAS_E_PC] * 1000.0 : 0.0;
      r[PS_SPI] = m ? m->size(e, PMAS_INIT_TENSION) : 0.0;
      // The stored class counts from 1 and the table lookup from 0; an unset class 0 also takes
      // the first.
      const int cls = std::max(s.prc_class[c] - 1, 0);
      prc_row row;
      if (prc_row_find(m ? m->company : 0, D, T, cls, row)) {
        r[PS_AS] = row.As, r[PS_RS] = row.rs, r[PS_AP] = row.Ap, r[PS_RP] = row.rp;
      } else {
        // A size not in the table is reported, and the steel areas and radii are left as they are.
        progress_line(prc_size_error(d, c, PK_PRC, cls, D, T).c_str());
      }
    }
  }
  return 0;
}

// Goes over the footings once per direction with the same test, so an item keeps its index; the
// second pass adds the values of the other direction. Returns the items made, at most cap.
int32_t pile_items_build(pile_item* items, int32_t cap) {
  zcmft_rec& z = zcmft();
  int32_t n = 0;
  const ftkyopi_rec* ky = z.kyopi.at(0);
  for (int d = 0; d < 2; ++d) {
    n = 0;
    // Table numbers restart for each direction because each has its own file: the first item gets
    // 1 to 4, the second 5 to 8.
    int32_t sig = 0;
    for (int32_t i = 0; i < z.outp.count && n < cap; ++i) {
      ftoutp_rec& o = z.outp.data[i];
      if (!yields_item(o)) continue;
      pile_item& it = items[n];
      it.grp = o.grp;
      it.plist = static_cast<int8_t>(z.cgrp.data[o.grp - 1].cg);
      it.pind = o.s_ahon;
      it.shon = o.shon;
      it.kkihon = o.kkihon;
      it.s.linked = 1, it.s.y = -1, it.s.x = 0xff;
      pile_item_data(d, it);
      it.head_depth = ky ? ky->depth * 100.0 : 0.0;
      it.s.outp = static_cast<int16_t>(i + 1);
      // Links footing and item both ways with 1-based numbers; the increment also moves on to the
      // next item.
      o.ssui = static_cast<int16_t>(++n);
      for (int c = 0; c < 4; ++c) it.s.sigl[d][c] = ++sig;
    }
    const ftsig_rec blank{};
    // Every numbered table gets a blank record first, so a case that fails later still has one to
    // read.
    for (int32_t r = 0; r < sig; ++r) sig_write(d, r, blank);
  }
  return n;
}

void pile_group_stiffness(int d, pile_item* items, int32_t n, double sums[SUID_GROUPS + 1][4]) {
  const zcmft_rec& z = zcmft();
  for (int g = 0; g <= SUID_GROUPS; ++g)
    for (int c = 0; c < 4; ++c) sums[g][c] = 0;
  lbgrp_rec groups[LBGRP_GROUPS];
  // A missing group becomes a zero record, which lists no footings. The copy holds for the whole
  // call.
  for (int g = 0; g < LBGRP_GROUPS; ++g) groups[g] = z.lbgrp.at(g) ? *z.lbgrp.at(g) : lbgrp_rec{};
  for (int g = 1; g <= SUID_GROUPS; ++g) {
    const lbgrp_rec& G = groups[g - 1];
    // Keeps a stored count from running past the end of the group's list.
    const int listed = std::clamp<int>(G.gfig, 0, LBGRP_ENTRIES);
    for (int32_t i = 0; i < n; ++i) {
      pile_item& it = items[i];
      if (it.grp <= 0) continue;
      bool found = false;
      for (int k = 0; k < listed && !found; ++k) found = G.lg[k] == it.grp;
      if (!found) continue;
      // A footing listed in several groups adds to each sum but keeps the number of the last one.
      it.s.sui_no = static_cast<int16_t>(g);
      if (it.plist > 0) {
        // The item's own cases first; a column without a case takes the spring of the last.
        bool done[PILE_CASES] = {};
        for (int c = 0; c < PILE_CASES; ++c) {
          if (!it.active[c]) continue;
          lat_pile p;
          lat_line line;
          // A failing case ends the item's own cases. done then keeps the loop below from lending
          // a spring that was not computed in this pass.
          if (case_beta(it, d, c, p) != 0 || pile_spring(p, line) != 0) break;
          // The sum needs all resisting piles of the footing, so the spring of one pile is
          // multiplied by their number.
          it.spring[c] = line.k * it.s.resisting[d][c];
          sums[g][c] += it.spring[c];
          done[c] = true;
        }
        // If the first case is the item's only one, the second column also takes its spring.
        for (int c = 0; c < PILE_CASES; ++c)
          if (!it.active[c] && it.last >= 0 && done[it.last]) sums[g][c] += it.spring[it.last];
      }
      it.s.total_shear[d] = G.lbp[d];
    }
  }
}

int pile_horizontal_calc(int mode) {
  (void)mode;
  zcmft_rec& z = zcmft();
  // Cleared before anything can return, so a run without items leaves no old results behind.
  wfc_clear(WF_FTSIGX);
  wfc_clear(WF_FTSIGY);
  wfc_clear(WF_FTS_SUI);
  const int32_t n = pile_items_count();
  if (n == 0) {
    progress_line("!! --- No Data ---\n");
    return 0;
  }
  const size_t bytes = sizeof(pile_item) * static_cast<size_t>(n + 5);
  void* block = seam_alloc(bytes);
  if (!block) {
    progress_linef("Malloc Error : suid (%d items)\n", n);
    return -1;
  }
  auto* items = static_cast<pile_item*>(block);
  // The block is raw memory, so each item is constructed in place. It is released without
  // destructors, so pile_item must not own anything that needs one.
  for (int32_t i = 0; i < n + 5; ++i) new (&items[i]) pile_item{};
  const int32_t made = pile_items_build(items, n);
  // Static storage is shared between calls, so two runs must not overlap; pile_group_stiffness
  // zeroes it for each direction.
  static double sums[SUID_GROUPS + 1][4];
  for (int d = 0; d < 2; ++d) {
    pile_group_stiffness(d, items, made, sums);
    for (int p = 1; p <= SUID_GROUPS; ++p)
      for (int32_t i = 0; i < made; ++i) {
        pile_item& it = items[i];
        const int g = it.s.sui_no;
        if (it.grp != p || it.plist <= 0 || g <= 0) continue;
        const lbgrp_rec* G = z.lbgrp.at(g - 1);
        const float lbp = G ? G->lbp[d] : 0.0f;
        it.s.total_shear[d] = lbp;
        for (int c = 0; c < PILE_CASES; ++c) {
          if (!it.active[c]) continue;
          lat_pile lp;
          lat_line line;
          // The force is still the starting one, so this spring matches the one that went into the
          // group sum.
          if (case_beta(it, d, c, lp) != 0 || pile_spring(lp, line) != 0) continue;
          it.spring[c] = line.k;
          if (it.s.resisting[d][c] != 0) {
            const double sum = sums[g][c] / 1000.0;
            // Force goes by stiffness: 90 t on two piles of spring 20 and two of 25 gives 90 x 20
            // / 90 = 20 t for each softer pile. A zero sum gives no force.
            it.s.shear[d][c] = static_cast<float>(sum != 0.0 ? lbp * (line.k / 1000.0) / sum : 0.0);
            it.s.all_shear[d][c] = it.s.shear[d][c] * it.s.resisting[d][c];
            // lp still carries the starting force; the head results and the table need the real
            // share.
            lp.Q = it.s.shear[d][c] * 1000.0;
            // Leaving here skips the write, so the blank record stays in the file.
            if (case_results(it, d, c, lp) != 0) continue;
            node_table(it, c, lp);
          }
          sig_write(d, it.s.sigl[d][c] - 1, it.sig[c]);
        }
      }
  }
  // Record l belongs to the footing whose ssui is l + 1, so the order of the items must not
  // change.
  for (int32_t l = 0; l < made; ++l)
    if (wfc_writ(WF_FTS_SUI, l, 1, &items[l].s) < 0)
      progress_linef("F_FTS_SUI Write Error Rec[%3d]\n", l);
  // Writes back the footings with their new item numbers, limited to the records that exist both
  // in the file and in memory.
  const int32_t no = std::min(wfc_rcnt(WF_FTOUTP), z.outp.count);
  if (no > 0 && wfc_writ(WF_FTOUTP, 0, no, z.outp.data) < 0)
    progress_linef("F_FTOUTP Write Error Rec[%3d]\n", 0);
  mem_free(block);
  return 0;
}
