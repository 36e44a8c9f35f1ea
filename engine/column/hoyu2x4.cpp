// The two-by-four part of the horizontal capacity stage (see hoyu2x4.h).
#include "engine/column/hoyu2x4.h"

#include <algorithm>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "engine/column/hoyu.h"
#include "engine/control/calc_io.h"
#include "engine/wallframe/frame_lines.h"

// Adds up what each usable face carries over the pier's length, then turns Qu into a moment and an
// end couple. A face with cap = 10000 N on a 910 mm test length, pa = 1.82 m and factor 1.5 gives
// 30000 N, so Qu = 30 kN; with h = 2.5 m, M = 75 and the end forces are about -41209 and +41209 N.
kw_hstw_rec hstw_pier(const wt_elm_rec& e, const hstw_inputs& in) {
  kw_hstw_rec r{};
  r.level = e.level;
  r.dir = e.dir;
  r.line = e.line;
  const double pa = e.length / 1000.0 * e.dir_factor;
  const double h = (e.cl_end[1] - e.cl_start[1]) / 1000.0;
  r.pa = wf_fin(pa);
  r.h = wf_fin(h);
  // The faces' capacities are the pier's whatever gives its capacity shear: the list prints
  // them beside Qu also when Qu is the design shear stored on the element.
  double qy[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const int16_t code = in.wall.face[i];
    // Stored before the tests, so the record keeps the code of a face that adds no capacity. Codes
    // count from 1, hence code - 1 below.
    r.face[i] = code;
    if (code <= 0 || code > in.nseino || in.wall.face_unused[i] != 0 || !in.seino) continue;
    const wk_seino_rec& s = in.seino[code - 1];
    const double cap = s.derived[5];
    const double len = s.width;  // test length, mm
    if (len <= 0) continue;      // a sheathing without a test length gives nothing
    // Rescales the capacity to a 910 mm length, so faces tested at other lengths can be compared.
    r.Qa[i] = wf_fin(cap * 910.0 / len);
    // Materials 0 and 2 go to Qy0 and the others to Qy1. A record with direct set brings its own
    // factor in place of the one from HOKE.
    const bool board = s.material == 0 || s.material == 2;
    const double factor = s.direct != 0 ? static_cast<double>(s.ultimate)
                                        : static_cast<double>(board ? in.hoke.h_board : in.hoke.h_gypsum);
    qy[board ? 0 : 1] += cap * pa / (len / 1000.0) * factor;
  }
  r.Qy0 = wf_fin(qy[0]);
  r.Qy1 = wf_fin(qy[1]);
  const double q = in.from_sheathing ? (static_cast<double>(r.Qy0) + r.Qy1) / 1000.0 : e.q_ult / 1000.0;
  r.Qu = wf_fin(q);
  const double m = static_cast<double>(r.Qu) * r.h;
  r.M = wf_fin(m);
  // Guards the division by pa; a shorter wall keeps NL and NR at 0.
  if (pa > HSTW_SHORT_WALL) {
    r.NL = wf_fin(-m / pa * 1000.0);
    r.NR = wf_fin(m / pa * 1000.0);
  }
  return r;
}

// For each level lv this finds how far the levels above are loaded when lv reaches its Q. With Qi
// 100 at lv and 60 above, Q 80 at lv and 60 above, and Fs 1: ratio 0.6, moment 48, factor 48 / 60
// = 0.8.
void senai_compute(std::vector<senai_level_rec>& t, int nb, int top, bool limit) {
  const int last = std::min<int>(top, static_cast<int>(t.size()) - 1);
  // Entries the loops below do not reach, such as levels at or under nb, keep this factor of 1.
  for (senai_level_rec& l : t)
    for (auto& f : l.factor) f[0] = f[1] = 1.0f;
  for (int lv = nb + 1; lv <= last && lv < SENAI_LEVELS; ++lv) {
    senai_level_rec& L = t[static_cast<size_t>(lv)];
    for (int d = 0; d < 2; ++d) {
      L.ratio[lv][d] = 1.0f;
      L.moment[lv][d] = L.Q[d];
      L.factor[lv][d] = 1.0f;
      for (int l2 = lv + 1; l2 <= last && l2 < SENAI_LEVELS; ++l2) {
        const senai_level_rec& U = t[static_cast<size_t>(l2)];
        // With a zero Qi at lv the ratio already in the table stays and feeds the moment below.
        if (L.Qi[d] != 0.0f) L.ratio[l2][d] = wf_fin(static_cast<double>(U.Qi[d]) / L.Qi[d]);
        L.moment[l2][d] =
            wf_fin(static_cast<double>(L.Q[d]) * L.ratio[l2][d] * static_cast<double>(U.Fs[d]));
        // An upper level without capacity keeps factor 1 instead of dividing by zero.
        if (U.Q[d] != 0.0f)
          L.factor[l2][d] = wf_fin(static_cast<double>(L.moment[l2][d]) / U.Q[d]);
        if (L.factor[l2][d] > 1.0f || !limit) L.factor[l2][d] = 1.0f;
      }
    }
  }
}

// Must run after storey_sums, because it takes Qu from CKW_KAI. For the nkai storeys this replaces
// the Q and Fs that hoyu_2x4_calc put in the table; levels above them keep those values.
void senai_factors(std::vector<senai_level_rec>& t, int nb, int nkai, int np) {
  hoke_rec ho{};
  calc_read(WF_HOKE, 0, 1, &ho);
  const int top = nb + nkai + np;
  for (int lv = 0; lv <= top && lv < static_cast<int>(t.size()); ++lv)
    for (int d = 0; d < 2; ++d) {
      kw_jis_rec j{};
      // KW_JIS holds two records per level, one for each direction: level 3, d = 1 is record 7.
      calc_read(WF_KW_JIS, 2 * lv + d, 1, &j);
      t[static_cast<size_t>(lv)].Qi[d] = j.qi;
    }
  for (int s = 0; s < nkai; ++s) {
    // Storey 0 is the first level above the base: nb = 1 puts it at level 2.
    const size_t lv = static_cast<size_t>(s + nb + 1);
    if (lv >= t.size()) break;
    ckw_kai_rec c{};
    calc_read(WF_CKW_KAI, s, 1, &c);
    for (int d = 0; d < 2; ++d) {
      t[lv].Q[d] = wf_fin(c.Qu[d][0]);
      t[lv].Fs[d] = c.fs[d];
    }
  }
  senai_compute(t, nb, top, ho.level_factors != 0);
  if (!t.empty()) calc_write(WF_KW_SENAI, 0, static_cast<int32_t>(t.size()), t.data());
}

// A force over the pier is split by the lever rule: on a pier from 0 to 1000, n = 8 at x = 250
// adds 6 to sl and 2 to sr. Over a side beam only the part reaching the pier's end is added: a
// left beam from 0 to 2000 with x = 1500 adds 0.75 n to sl. Outside all three ranges nothing is
// added.
void hstw_end_share(const wt_elm_rec& p, const wt_elm_rec* bl, const wt_elm_rec* br, int32_t x,
                    double n, double& sl, double& sr) {
  const int32_t lo = p.wza[WZ_LU][0], hi = p.wza[WZ_RU][0];
  if (lo <= x && x <= hi) {
    if (p.length > 0) {
      sl += static_cast<double>(hi - x) / p.length * n;
      sr += static_cast<double>(x - lo) / p.length * n;
    }
    return;
  }
  if (bl && bl->cl_start[0] < x && x < bl->cl_end[0] && bl->length > 0)
    sl += static_cast<double>(x - bl->cl_start[0]) / bl->length * n;
  if (br && br->cl_start[0] < x && x < br->cl_end[0] && br->length > 0)
    sr += static_cast<double>(br->cl_end[0] - x) / br->length * n;
}

namespace {

// Structure kind of every output level (WKAI is stored top first): 0 two-by-four.
std::vector<uint8_t> level_kinds(int top) {
  const int nz = model_grid(g_model).nz;
  // The 0xff filler marks a level without a WKAI row, so it is not taken for kind 0, two-by-four.
  std::vector<uint8_t> k(static_cast<size_t>(top) + 1, 0xff);
  for (int lv = 1; lv <= top; ++lv) {
    wkai_rec w{};
    if (nz - lv >= 0 && nz - lv < wfc_rcnt(WF_WKAI) && calc_read(WF_WKAI, nz - lv, 1, &w) == 1)
      k[static_cast<size_t>(lv)] = w.kind;
  }
  return k;
}

// The wall list entry of pier e, false when its first joint's cell holds no wall.
bool pier_wall(const wt_elm_rec& e, wlist_rec& wl) {
  // Cleared first, because the caller reuses one wall entry for all piers and must not see the
  // faces of the previous one.
  wl = wlist_rec{};
  wtjt_rec j{};
  if (e.joints <= 0 || e.joint_first < 0 || calc_read(WF_WTJT, e.joint_first, 1, &j) != 1)
    return false;
  const idseg_rec* c = model_cell(g_model, j.x, j.y, j.level);
  if (!c || (c->flags & EDGE_WALL) == 0) return false;
  wf_wall_list(j.x, j.y, j.level, wl);
  return true;
}

void line_sums(const hoyu_state& h, const std::vector<kw_hstw_rec>& recs) {
  for (int L = 0; L < h.nlines; ++L)
    for (int s = 0; s < h.nkai; ++s) {
      // Concrete storeys are skipped so that their results already in CKW_TR stay as they are.
      if (h.kid[static_cast<size_t>(s)].kind != 0) continue;
      const int idx = ckw_tr_index(s, L);
      ckw_tr_rec t{};
      calc_read(WF_CKW_TR, idx, 1, &t);
      double q = 0, pa = 0;
      const kw_hstw_rec* last = nullptr;
      for (const kw_hstw_rec& r : recs)
        if (r.level - 1 == t.kai && r.line == t.tri && r.dir == t.hou) {
          q += r.Qu;
          pa += r.pa;
          last = &r;
        }
      t.pa = wf_fin(pa);
      // Faces and height come from the last matching pier; pa and Qu are sums over all of them.
      if (last) {
        t.face[0] = last->face[0];
        t.face[1] = last->face[1];
        t.wall_h = last->h;
      }
      // The pier capacity does not depend on the load case, so both entries get the same sum.
      t.Qu[0] = t.Qu[1] = q;
      t.qh = wf_fin(q * t.wall_h);
      t.qhpa = t.pa > HSTW_SHORT_WALL ? wf_fin(static_cast<double>(t.qh) / t.pa) : 0.0f;
      calc_write(WF_CKW_TR, idx, 1, &t);
    }
}

void storey_sums(hoyu_state& h) {
  for (int s = 0; s < h.nkai; ++s) {
    const hcap_storey& k = h.kid[static_cast<size_t>(s)];
    if (k.kind != 0) continue;
    ckw_kai_rec c{};
    calc_read(WF_CKW_KAI, s, 1, &c);
    // Zeroed before adding, so values already in the record are not counted again.
    for (auto& qd : c.Qu) qd[0] = qd[1] = 0;
    for (int L = 0; L < h.nlines; ++L) {
      ckw_tr_rec t{};
      calc_read(WF_CKW_TR, ckw_tr_index(s, L), 1, &t);
      const int d = t.hou != 0 ? 1 : 0;
      c.Qu[d][0] += t.Qu[0];
      c.Qu[d][1] += t.Qu[1];
    }
    // The judgement looks at load 0 only, and skips storeys no higher than 0.5 m or without a
    // required capacity. Qu = 180 against Qun = 200 gives 0.9 and counts as NG.
    if (k.H > 0.5)
      for (int d = 0; d < 2; ++d)
        if (c.Qun[d][0] > 0 && c.Qu[d][0] / c.Qun[d][0] < 1.0) ++h.judge_ng[d];
    calc_write(WF_CKW_KAI, s, 1, &c);
  }
}

// The hold-down forces of the piers of one frame line: pass lv rewrites every pier of level
// lv and above from its own forces scaled by the factors of level lv, then carries the end
// forces of each level down onto the level below, from the top.
void line_end_forces(const wt_row_elms& el, int dir, const std::vector<senai_level_rec>& t,
                     int nb, int top) {
  const wt_line_index line(el.p, el.n);
  // A copy of the unscaled forces. Each pass starts from it, since the file soon holds values
  // already scaled and summed by the pass before.
  std::vector<kw_hstw_rec> own(static_cast<size_t>(el.n));
  for (int k = 0; k < el.n; ++k)
    if (el.p[k].hstw_rec > 0) calc_read(WF_KW_HSTW, el.p[k].hstw_rec - 1, 1, &own[static_cast<size_t>(k)]);
  // Pass lv is the last to touch level lv, so a pier ends with the forces belonging to its own
  // storey's capacity. With nb = 0 and top = 3, pass 1 settles level 1, pass 2 rewrites levels 2
  // and 3, and pass 3 rewrites level 3.
  for (int lv = nb + 1; lv <= top; ++lv) {
    const senai_level_rec* f = lv < static_cast<int>(t.size()) ? &t[static_cast<size_t>(lv)] : nullptr;
    for (int k = el.n - 1; k >= 0; --k) {
      const wt_elm_rec& P = el.p[k];
      if (P.kind != WT_PIER || P.hstw_rec <= 0) continue;
      // Leaving the loop here relies on the elements being ordered by rising level; a pier out of
      // order would be missed.
      if (P.level < lv) break;
      kw_hstw_rec r = own[static_cast<size_t>(k)];
      const float fac = f && P.level < SENAI_LEVELS ? f->factor[P.level][dir] : 1.0f;
      r.NL = wf_fin(static_cast<double>(r.NL) * fac);
      r.NR = wf_fin(static_cast<double>(r.NR) * fac);
      calc_write(WF_KW_HSTW, P.hstw_rec - 1, 1, &r);
    }
    // Needs the scaled records of the loop above in the file. Going from the top down means an
    // upper pier already holds what it received before it is passed on.
    for (int k = el.n - 1; k >= 0; --k) {
      const wt_elm_rec& P = el.p[k];
      if (P.kind != WT_PIER || P.hstw_rec <= 0) continue;
      if (P.level < lv) break;
      int bl = 0, br = 0;
      const int found = line.side_beams(k, &bl, &br);
      const wt_elm_rec* pl = (found & WT_FOUND_LEFT) ? &el.p[bl] : nullptr;
      const wt_elm_rec* pr = (found & WT_FOUND_RIGHT) ? &el.p[br] : nullptr;
      double sl = 0, sr = 0;
      for (int u = k + 1; u < el.n; ++u) {
        const wt_elm_rec& U = el.p[u];
        if (U.kind != WT_PIER || U.hstw_rec <= 0 || U.level != P.level + 1) continue;
        kw_hstw_rec hu{};
        calc_read(WF_KW_HSTW, U.hstw_rec - 1, 1, &hu);
        // The feet of the upper pier are set against the top corners of the lower one, and both
        // its end forces are shared out.
        hstw_end_share(P, pl, pr, U.wza[WZ_LD][0], hu.NL, sl, sr);
        hstw_end_share(P, pl, pr, U.wza[WZ_RD][0], hu.NR, sl, sr);
      }
      kw_hstw_rec hp{};
      calc_read(WF_KW_HSTW, P.hstw_rec - 1, 1, &hp);
      hp.NL = wf_fin(static_cast<double>(hp.NL) + sl);
      hp.NR = wf_fin(static_cast<double>(hp.NR) + sr);
      calc_write(WF_KW_HSTW, P.hstw_rec - 1, 1, &hp);
    }
  }
}

}  // namespace

// The piers come first, then line sums, storey sums, level factors and end forces; each step reads
// what the one before wrote, so the order is fixed.
int hoyu_2x4_calc() {
  hoyu_state& h = hoyu_run();
  wfc_clear(WF_KW_HSTW);
  wfc_clear(WF_KW_SENAI);
  const wt_rows rows;
  if (!rows.ok) {
    comp_log("WCT malloc error\n");
    return -1;
  }
  hstw_inputs in;
  calc_read(WF_HOKE, 0, 1, &in.hoke);
  wkhan2_rec h2{};
  calc_wkhan2_read(h2);
  in.from_sheathing = h2.head.method != 0;
  // A negative record count is taken as 0, as it would otherwise become a huge vector size.
  std::vector<wk_seino_rec> seino(static_cast<size_t>(std::max<int32_t>(wfc_rcnt(WF_WK_SEINO), 0)));
  if (!seino.empty()) calc_read(WF_WK_SEINO, 0, static_cast<int32_t>(seino.size()), seino.data());
  in.seino = seino.data();
  in.nseino = static_cast<int>(seino.size());
  const int top = h.nb + h.nkai + h.np;
  std::vector<senai_level_rec> table(static_cast<size_t>(top) + 1);
  const std::vector<uint8_t> kinds = level_kinds(top);

  std::vector<kw_hstw_rec> recs;
  for (int r = 0; r < rows.n; ++r) {
    const wt_row_elms el(rows.p[r], wte_log::count_2x4);
    if (!el.ok || el.n == 0) continue;
    for (int k = 0; k < el.n; ++k) {
      wt_elm_rec& e = el.p[k];
      // Cleared before the tests, so a pier skipped now does not keep a record number from an
      // earlier run.
      e.hstw_rec = 0;
      if (e.kind != WT_PIER || e.level <= h.nb || e.level > top) continue;
      // The level test above keeps this index inside kinds, which ends at top.
      if (kinds[e.level] != 0 || !pier_wall(e, in.wall)) continue;
      const kw_hstw_rec rec = hstw_pier(e, in);
      senai_level_rec& lt = table[e.level];
      const int d = e.dir != 0 ? 1 : 0;
      lt.Q[d] = wf_fin(static_cast<double>(lt.Q[d]) + rec.Qu);
      lt.Fs[d] = 1.0f;
      calc_write(WF_KW_HSTW, static_cast<int32_t>(recs.size()), 1, &rec);
      recs.push_back(rec);
      // Taken after the push, so the number counts from 1 and 0 can mean no record; the file
      // position is one less.
      e.hstw_rec = static_cast<int32_t>(recs.size());
    }
    // The second loop below opens the rows again and finds each pier's record through the saved
    // hstw_rec.
    el.save();
  }
  line_sums(h, recs);
  storey_sums(h);
  senai_factors(table, h.nb, h.nkai, h.np);
  for (int r = 0; r < rows.n; ++r) {
    const wt_row_elms el(rows.p[r], wte_log::count_2x4);
    if (!el.ok || el.n == 0) continue;
    line_end_forces(el, rows.p[r].dir != 0 ? 1 : 0, table, h.nb, top);
  }
  return 0;
}
