// The spine of the horizontal capacity stage: loading of the stage arrays, the storey
// judgement, the dump of the result files and the warnings of the stage.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/model/model.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/storey.h"
#include "engine/column/hoyu.h"
#include "engine/column/hoyu2x4.h"
#include "engine/control/calc_io.h"

namespace {

// The one state of the stage, which the line step reaches through hoyu_run. Its counters and
// record numbers run on over all frame lines, so hoyu_calc replaces it whole before each run.
hoyu_state g_hoyu;

// A zeroed vector of n elements, or false with the array's message and error 23000 when the
// engine's allocation seam refuses the room.
template <class T>
bool take(std::vector<T>& v, size_t n, const char* fail) {
  // An empty table still asks for one element, so that a null pointer here means a refusal and not
  // merely nothing to allocate.
  calc_block<T> probe(n == 0 ? 1 : n, HOYU_ALLOC_ERROR, fail);
  if (!probe.p) return false;
  v.assign(n, T{});
  return true;
}

// Used when loading fails. Unlike hcap_free it drops the storey rows as well, since nothing will
// go on to use them.
void clear_all(hoyu_state& h) {
  h.wct.clear();
  h.kid.clear();
  h.ktd.clear();
  h.aaw.clear();
  h.ksn.clear();
}

}  // namespace

hoyu_state& hoyu_run() { return g_hoyu; }
void hoyu_reset() { g_hoyu = hoyu_state{}; }

int ckw_tr_index(int s, int L) { return g_hoyu.nkai * L + s; }

void ckw_tr_init() {
  const hoyu_state& h = g_hoyu;
  for (int L = 0; L < h.nlines; ++L)
    for (int s = 0; s < h.nkai; ++s) {
      ckw_tr_rec t{};
      t.tri = static_cast<int16_t>(L < h.ny ? L : L - h.ny);
      t.kai = static_cast<int16_t>(s + h.nb);
      t.hou = L < h.ny ? 0 : 1;
      calc_write(WF_CKW_TR, ckw_tr_index(s, L), 1, &t);
    }
}

// Clears the result files and builds the stage arrays from the record files. Returns 0, or -1 with
// the arrays emptied when an allocation is refused. The counts come first because array sizes and
// record positions below depend on them.
int hcap_load() {
  hoyu_state& h = g_hoyu;
  for (int f : {WF_CKW_PCW, WF_CKW_PCG, WF_CKW_TR, WF_CKW_KAI}) wfc_clear(f);
  const rcnt_rec& rc = g_model.rcnt;
  h.nb = rc.basement;
  h.nkai = rc.above;
  h.np = rc.penthouse;
  h.ny = rc.ny;
  h.nlines = rc.nx + rc.ny;
  h.pcw_next = h.pcg_next = 0;
  const auto fail = [] {
    clear_all(g_hoyu);
    return -1;
  };

  const int32_t nwct = std::max<int32_t>(wfc_rcnt(WF_WT_CTL), 0);
  if (!take(h.wct, static_cast<size_t>(nwct), "WCT malloc error\n")) return fail();
  if (nwct > 0) calc_read(WF_WT_CTL, 0, nwct, h.wct.data());

  // Storey rows of the flagged seismic records, X and Y in turn; the last nkai rows are the
  // above-ground storeys, the last one the top storey.
  if (!take(h.kid, static_cast<size_t>(h.nkai), "KID malloc error\n")) return fail();
  const int32_t njis = std::max<int32_t>(wfc_rcnt(WF_KW_JIS), 0);
  std::vector<hcap_storey> rows;
  hcap_storey row;
  // The direction comes from the parity of the record's position, not from a field, so skipped
  // records still count in r. H is overwritten by the Y record of the pair.
  for (int32_t r = 0; r < njis; ++r) {
    kw_jis_rec j{};
    calc_read(WF_KW_JIS, r, 1, &j);
    if (j.kind != 1) continue;
    const int d = r % 2;
    row.TWi[d] = j.twi;
    row.Ai[d] = j.ai;
    row.H = j.h;
    if (d == 1) {  // the row is complete after its Y record
      rows.push_back(row);
      row = hcap_storey{};
    }
  }
  // Matched from the top down: with 5 rows and 3 storeys, storeys 2, 1 and 0 take rows 4, 3 and 2.
  // If rows run out, the lowest storeys stay zero.
  for (int s = h.nkai - 1, r = static_cast<int>(rows.size()) - 1; s >= 0 && r >= 0; --s, --r)
    h.kid[static_cast<size_t>(s)] = rows[static_cast<size_t>(r)];
  // These records run from the top down, hence the falling index. The kind must be set after the
  // rows are copied in, as the copy replaces the whole storey entry.
  for (int s = 0; s < h.nkai; ++s) {
    wkai_rec w{};
    calc_read(WF_WKAI, rc.nz - h.nb - s - 1, 1, &w);
    h.kid[static_cast<size_t>(s)].kind = w.kind;
  }

  // The byte at 45 of the two-by-four check record is cleared for the capacity run.
  wkhan_rec wk{};
  if (calc_read(WF_WKHAN, 0, 1, &wk) == 1) {
    reinterpret_cast<uint8_t*>(&wk)[45] = 0;
    calc_write(WF_WKHAN, 0, 1, &wk);
  }

  kw_jist_rec jt{};
  calc_read(WF_KW_JIST, 0, 1, &jt);
  for (hcap_storey& k : h.kid)
    for (int d = 0; d < 2; ++d) {
      // Design shear of the storey: coefficients 1.0 and 0.9, Ai 1.2 and TWi 500 give 540. Q
      // starts as a copy; the overturning sums and mechanism shears use Q, while the required
      // capacity uses Qud.
      k.Qud[d] = static_cast<double>(jt.value[JIST_Z]) * jt.value[JIST_RT + d] * k.Ai[d] *
                 k.TWi[d] * 1.0;
      k.Q[d] = k.Qud[d];
    }
  for (int s = 0; s < h.nkai; ++s) {
    ki_hy_rec k{};
    // Also stored from the top down, after the penthouse records: with 3 storeys and 1 penthouse,
    // storey 0 is record 3 and storey 2 is record 1.
    calc_read(WF_KI_HY, h.nkai - 1 + h.np - s, 1, &k);
    h.kid[static_cast<size_t>(s)].dsin[0] = k.ds[0];
    h.kid[static_cast<size_t>(s)].dsin[1] = k.ds[1];
  }

  if (!take(h.ktd, static_cast<size_t>(h.nkai), "KTD malloc error\n")) return fail();
  if (!take(h.aaw, static_cast<size_t>(h.nkai) * static_cast<size_t>(h.nlines),
            "AAW malloc error\n"))
    return fail();
  const int32_t nnezi = wfc_rcnt(WF_KW_NEZI);
  // Starts past the basement rows and fills aaw storey by storey, with all lines of a storey
  // together, the opposite order to ckw_tr_index. If the file ends early the remaining areas stay
  // zero and count as no wall.
  for (int32_t r = h.nb * h.nlines, i = 0; r < (h.nb + h.nkai) * h.nlines && r < nnezi; ++r, ++i) {
    kw_nezi_rec n{};
    calc_read(WF_KW_NEZI, r, 1, &n);
    h.aaw[static_cast<size_t>(i)] = n.area / 10000.0;
  }

  // Drop distances per floor level from the base; storeys of one group share an entry.
  const int32_t nek = std::max<int32_t>(wfc_rcnt(WF_WEKST), 0);
  std::vector<wekst_rec> skb;
  std::vector<wkouzsn_rec> zsn;
  if (!take(skb, static_cast<size_t>(nek), "SKB malloc error\n")) return fail();
  if (!take(zsn, static_cast<size_t>(nek), "KSN malloc error\n")) return fail();
  if (!take(h.ksn, static_cast<size_t>(h.nkai) + 1, "KSN malloc error\n")) return fail();
  if (nek > 0) {
    calc_read(WF_WEKST, 0, nek, skb.data());
    // Reads no more drop records than exist, so levels without one keep zero drops.
    calc_read(WF_WKOUZSN, 0, std::min(nek, std::max<int32_t>(wfc_rcnt(WF_WKOUZSN), 0)),
              zsn.data());
  }
  int idx = 0;
  int16_t group = 0;
  bool first = true;
  for (int32_t r = nek - 2; r >= 0; --r) {
    const wekst_rec& e = skb[static_cast<size_t>(r)];
    if (e.kind == -1 || e.kind == 2) continue;
    // A repeated non-zero group steps back and overwrites the entry just written: groups 0, 5, 5,
    // 0 from the base land in entries 0, 1, 1, 2, and the second 5 prevails.
    if (!first && e.group != 0 && e.group == group) --idx;
    if (idx >= 0 && idx <= h.nkai) {
      h.ksn[static_cast<size_t>(idx)].d[0] = zsn[static_cast<size_t>(r)].drop1;
      h.ksn[static_cast<size_t>(idx)].d[1] = zsn[static_cast<size_t>(r)].drop2;
    }
    group = e.group;
    ++idx;
    first = false;
  }

  ckw_tr_init();
  wkai_rec w{};
  calc_read(WF_WKAI, rc.nz - 1, 1, &w);
  h.kind_buffer = w.kind;
  return 0;
}

// Leaves the storey rows alone; hoyu_calc clears them itself after hoyu_2x4_calc.
void hcap_free() {
  hoyu_state& h = g_hoyu;
  h.wct.clear();
  h.ktd.clear();
  h.aaw.clear();
  h.ksn.clear();
}

double hcap_importance(uint8_t performance, uint8_t grade) {
  if (performance == 1 && grade == 2) return 1.25;
  if (performance == 1 && grade == 3) return 1.5;
  return 1.0;
}

// Sums the line capacities per storey and compares them with the required capacity. The line
// records must be complete, so hcap_line_calc calls this after its last line.
void storey_judgement() {
  hoyu_state& h = g_hoyu;
  wkhan_rec wk{};
  calc_read(WF_WKHAN, 0, 1, &wk);
  const double imp = hcap_importance(wk.performance, wk.grade[0]);
  hoke_rec ho{};
  calc_read(WF_HOKE, 0, 1, &ho);
  for (int s = 0; s < h.nkai; ++s) {
    const hcap_storey& k = h.kid[static_cast<size_t>(s)];
    ckw_kai_rec c{};
    c.kai = static_cast<int16_t>(s + h.nb);
    kw_hen_rec he{};
    calc_read(WF_KW_HEN, h.nb + s, 1, &he);
    kw_gou_rec go{};
    // This file is read from the top storey down, while the one before it is read from the base up
    // past the basement.
    calc_read(WF_KW_GOU, h.nkai - 1 - s, 1, &go);
    for (int L = 0; L < h.nlines; ++L) {
      ckw_tr_rec t{};
      calc_read(WF_CKW_TR, ckw_tr_index(s, L), 1, &t);
      for (int kk = 0; kk < 2; ++kk) c.Qu[L < h.ny ? 0 : 1][kk] += t.Qu[kk];
    }
    for (int d = 0; d < 2; ++d) {
      c.Ds[d] = ho.ds_source != 0 ? static_cast<double>(k.dsin[d])
                                  : static_cast<double>(k.kind == 1 ? ho.ds_wrc : ho.ds_2x4);
      c.tWi[d] = k.TWi[d];
      c.Ai[d] = k.Ai[d];
      c.Qi[d] = k.Q[d];
      c.Qud[d] = static_cast<float>(k.Qud[d]);
      c.fs[d] = go.factor[d];
      c.fe[d] = he.factor[HEN_FE + d];
      // For a factor of 1.0, Ds 0.45, Qud 540 and imp 1.25 the required capacity is 303.75, the
      // same for both loadings.
      const double qun = he.factor[HEN_FES + d] * c.Ds[d] * k.Qud[d] * imp;
      c.Qun[d][0] = c.Qun[d][1] = qun;
      // Counted per loading, so a storey that falls short both ways adds two. Storeys of another
      // kind are stored but not counted.
      for (int kk = 0; kk < 2; ++kk)
        if (c.Qu[d][kk] / c.Qun[d][kk] < 1.0 && k.kind == 1) ++h.judge_ng[d];
    }
    calc_write(WF_CKW_KAI, s, 1, &c);
  }
}

namespace {

// Each piece is cut at 511 characters, so a long record has to be added in several calls.
void add(std::string& out, const char* fmt, auto... v) {
  char line[512];
  std::snprintf(line, sizeof line, fmt, v...);
  out += line;
}
template <class R>
std::vector<R> all_of(int f) {
  const int32_t n = std::max<int32_t>(wfc_rcnt(f), 0);
  std::vector<R> v(static_cast<size_t>(n));
  if (n > 0) calc_read(f, 0, n, v.data());
  return v;
}
// A template because pier and beam records are separate types that share these field names. The
// label is printed with a limit of 10 characters, so it needs no terminator.
template <class R>
void head(std::string& o, const R& r) {
  add(o, "name[%.10s]kai[%d]tri[%d]iti[%d]hoko[%d]\n", r.name, r.kai, r.tri, r.iti, r.hoko);
  add(o, "\tmeka(%d,%d)(%d,%d)\n", r.meka[0][0], r.meka[0][1], r.meka[1][0], r.meka[1][1]);
  add(o, "\tmek_l(%d,%d)\n", r.mek_l[0], r.mek_l[1]);
  add(o, "\tmuf(%f,%f)(%f,%f)\n", r.muf[0][0], r.muf[0][1], r.muf[1][0], r.muf[1][1]);
  add(o, "\tmus(%f,%f)(%f,%f)\n", r.mus[0][0], r.mus[0][1], r.mus[1][0], r.mus[1][1]);
  add(o, "\tmcs(%f,%f)(%f,%f)\n", r.mcs[0][0], r.mcs[0][1], r.mcs[1][0], r.mcs[1][1]);
}
void pair(std::string& o, const char* name, const double* v) {
  add(o, "\t%s(%f,%f)\n", name, v[0], v[1]);
}
void pair(std::string& o, const char* name, const float* v) {
  add(o, "\t%s(%f,%f)\n", name, static_cast<double>(v[0]), static_cast<double>(v[1]));
}
void quad(std::string& o, const char* name, const double (*v)[2]) {
  add(o, "\t%s(%f,%f)(%f,%f)\n", name, v[0][0], v[0][1], v[1][0], v[1][1]);
}

}  // namespace

std::string hcap_dump_text() {
  std::string o = "===== CKW_PCW =====\n";
  for (const ckw_pcw_rec& r : all_of<ckw_pcw_rec>(WF_CKW_PCW)) {
    head(o, r);
    add(o, "\tqsu(%f,%f)(%f,%f)\n", r.qsu[0][0], r.qsu[0][1], r.qsu[1][0], r.qsu[1][1]);
    pair(o, "qmu", r.qmu);
    pair(o, "q", r.q);
    add(o, "\tnlk(%f,%f,%f)\n", r.nlk[0], r.nlk[1], r.nlk[2]);
    add(o, "\tinmu(%f,%f)(%f,%f)\n", r.inmu[0][0], r.inmu[0][1], r.inmu[1][0], r.inmu[1][1]);
  }
  o += "===== CKW_PCG =====\n";
  for (const ckw_pcg_rec& r : all_of<ckw_pcg_rec>(WF_CKW_PCG)) {
    head(o, r);
    add(o, "\tqu(%f,%f)(%f,%f)\n", r.qu[0][0], r.qu[0][1], r.qu[1][0], r.qu[1][1]);
    pair(o, "q", r.q);
    pair(o, "qm", r.qm);
    add(o, "\tpw(%f)\n", static_cast<double>(r.pw));
    add(o, "\than(%d,%d)(%d,%d)\n", r.han[0][0], r.han[0][1], r.han[1][0], r.han[1][1]);
  }
  o += "===== CKW_TR =====\n";
  for (const ckw_tr_rec& r : all_of<ckw_tr_rec>(WF_CKW_TR)) {
    add(o, "tri[%d]kai[%d]hou[%d]\n", r.tri, r.kai, r.hou);
    pair(o, "Qu", r.Qu);
    pair(o, "Pi1", r.Pi1);
    pair(o, "Pi2", r.Pi2);
    pair(o, "MW1", r.MW1);
    pair(o, "MW2", r.MW2);
    pair(o, "alph1", r.alph1);
    pair(o, "alph2", r.alph2);
    pair(o, "Qihi", r.Qihi);
  }
  o += "===== CKW_KAI =====\n";
  for (const ckw_kai_rec& r : all_of<ckw_kai_rec>(WF_CKW_KAI)) {
    add(o, "kai[%d]\n", r.kai);
    pair(o, "Ds", r.Ds);
    quad(o, "Qu", r.Qu);
    quad(o, "Qun", r.Qun);
    pair(o, "tWi", r.tWi);
    pair(o, "Ai", r.Ai);
    pair(o, "Qi", r.Qi);
    pair(o, "Qud", r.Qud);
    pair(o, "fs", r.fs);
    pair(o, "fe", r.fe);
  }
  return o;
}

void hcap_dump() { comp_log(hcap_dump_text().c_str()); }

// Runs the stage in a fixed order. The dump can follow hcap_free because it reads the result files
// and not the arrays, and the warnings can come last because their counters stay in the state. A
// failed load ends the run with -1 before any warning is set.
int hoyu_calc() {
  hoyu_state& h = g_hoyu;
  h = hoyu_state{};
  if (hcap_load() != 0) return -1;
  hcap_line_calc();
  hcap_free();
  hcap_dump();
  // Shear failures are reported whenever they were counted (wall failures only count in
  // wall-type concrete storeys), whatever storey the stage looked at last.
  if (h.beam_shear_ng[0] != 0 || h.beam_shear_ng[1] != 0)
    warn_set2(51, h.beam_shear_ng[0], h.beam_shear_ng[1], 0);
  if (h.wall_shear_ng[0] != 0 || h.wall_shear_ng[1] != 0)
    warn_set2(54, h.wall_shear_ng[0], h.wall_shear_ng[1], 1);
  warn_set(52, 2);
  warn_set(53, 2);
  hoyu_2x4_calc();
  h.kid.clear();
  if (h.bond_ng[0] != 0 || h.bond_ng[1] != 0) warn_set2(75, h.bond_ng[0], h.bond_ng[1], 2);
  if (h.judge_ng[0] != 0) warn_set(56, h.judge_ng[0]);
  if (h.judge_ng[1] != 0) warn_set(57, h.judge_ng[1]);
  return 0;
}
