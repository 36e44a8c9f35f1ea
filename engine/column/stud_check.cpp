// The stud and column check driver: the wall elements of the wall frame in record order, one
// result record each into the variant's three files, the element's record number, NG marks in
// the element table, the bolt-type hold-down count and the warnings.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/model/model.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/seismic.h"
#include "engine/column/stud_work.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "platform/plat_text.h"

namespace {
// The one run state, which the other steps of the check reach through stud_st; a new run discards
// what the last one left.
stud_state g_stud;

// The first three are the force files read per element, of which mow is also written back; the
// last three take the results: all records, the designated ones and the NG ones.
struct variant_files {
  int fow, wfow, mow, all, desig, ng;
};
constexpr variant_files kFiles[2] = {
    {WF_KW_FOW, WF_KW_WFOW, WF_KW_MOW, WF_KW_CD2X4, WF_KW_CD2X4B, WF_KW_CD2X4N},
    {WF_KW_FOW2, WF_KW_WFOW2, WF_KW_MOW2, WF_KW_CD24K, WF_KW_CD24KB, WF_KW_CD24KN}};

// The elements of a wall-frame row.
std::vector<wt_elm_rec> row_elements(const wt_ctl_rec& c) {
  const int n = std::max(c.piers + c.others, 0);
  std::vector<wt_elm_rec> el(static_cast<size_t>(n));
  if (n) calc_read(WF_WT_ELM, c.first, n, el.data());
  return el;
}

// Beam elements whose joints include a wall beam or a girder.
int tatewaku_hari_collect(const std::vector<wt_ctl_rec>& ctl) {
  for (const wt_ctl_rec& c : ctl) {
    for (const wt_elm_rec& e : row_elements(c)) {
      if (e.kind != WT_BEAM) continue;
      const int nj = std::clamp<int>(e.joints, 0, WT_JOINTS);
      std::vector<wtjt_rec> jt(static_cast<size_t>(nj));
      if (nj) calc_read(WF_WTJT, e.joint_first, nj, jt.data());
      bool hit = false;
      for (const wtjt_rec& j : jt) {
        // The member number is tested before it indexes atm; a joint outside the range simply does
        // not count as a hit.
        const elm_rec* r = j.sub >= 0 && j.sub < ELM_MEMBERS ? ELMS(j.x, j.y, j.level) : nullptr;
        if (r && (r->atm[j.sub].P & (ATM_WALL_BEAM | ATM_GIRDER))) hit = true;
      }
      if (!hit) continue;
      // A full table ends the collection but not the check, which goes on with the beams gathered
      // so far.
      if (g_stud.beams.size() >= STUD_BEAMS) {
        comp_log("beam table full: further beams are not collected\n");
        return 0;
      }
      g_stud.beams.push_back(e);
    }
  }
  return 0;
}

// Checks element index of a row; 0 with the record in r, -1 no record.
int tatewaku_elem(int index, int count, const wt_elm_rec* elems, const wt_line_index& line,
                  kw_cd2x4_rec& r) {
  // Cleared first because an early return of 0 hands the record on as it is; kana_ng_count
  // recognises such a record by its empty name.
  std::memset(&r, 0, sizeof r);
  stud_work w;
  const wt_elm_rec& e = elems[index];
  w.e = &e;
  w.line = &line;
  const int nj = std::clamp<int>(e.joints, 0, WT_JOINTS);
  std::vector<wtjt_rec> jt(static_cast<size_t>(nj));
  if (nj) calc_read(WF_WTJT, e.joint_first, nj, jt.data());
  // Without joints there is no first joint to take the storey from, so the element gets no record
  // at all.
  if (nj == 0) {
    err_regist(STUD_NO_JOINTS, e.dir, static_cast<int16_t>(e.line + 1), e.level);
    comp_log("HASIRA NASI\n");
    return -1;
  }
  w.jt = jt.data();
  w.joints = nj;
  wkai_rec wa{};
  // Storeys are looked up from the top down: with 3 levels, level 2 asks for number 2 and level 0
  // for number 4.
  stud_list(WF_WKAI, g_stud.levels - jt[0].level + 1, wa);
  // A storey of kind 1 or of height 500 or less is not checked, yet returning 0 still gives the
  // element a blank record in the list.
  if (wa.kind == 1 || wa.height <= 500) return 0;
  const variant_files& f = kFiles[g_stud.variant];
  w.force_rec = e.force_rec;
  calc_read(f.fow, e.force_rec, 1, &w.fow);
  calc_read(f.mow, e.force_rec, 1, &w.mow);
  calc_read(f.wfow, e.force_rec, 1, &w.wfow);
  // The label of the first joint member's column load record.
  if (const elm_rec* el = ELMS(jt[0].x, jt[0].y, jt[0].level); el && jt[0].sub >= 0 && jt[0].sub < ELM_MEMBERS) {
    kw_kjc_rec kjc{};
    if (stud_list(WF_KW_KJC, el->atm[jt[0].sub].FRD + 1, kjc)) std::memcpy(r.name, kjc.head.label, 10);
  }
  // The four steps share w and run in this order, each finding there what the earlier ones left;
  // the last one also receives r.
  tatewaku_data(w, index, count, elems);
  tatewaku_force(w, index, count, elems);
  tatewaku_tau(w);
  tatewaku_judge(w, r);
  calc_write(f.mow, e.force_rec, 1, &w.mow);
  // Failing ends are taken from the judged record and w.mow, so this has to follow tatewaku_judge.
  if (g_stud.mode == 2 && g_stud.variant == 0)
    capacity_joints_add(g_stud.capacity, e.level, r.dir,
                        capacity_failing_ends(r, w.mow, g_stud.snows.kind == SNOW_MULTI));
  return 0;
}

// Bolt-type hold-downs of the first set's list: their engaged studs against the tension of the
// ordinary cases (pass 0) and of the capacity case (pass 1).
int kana_ng_count(const std::vector<wt_ctl_rec>& ctl) {
  const int32_t nrec = wfc_rcnt(WF_KW_CD2X4);
  for (int pass = 0; pass < 2; ++pass)
    for (const wt_ctl_rec& c : ctl) {
      for (const wt_elm_rec& e : row_elements(c)) {
        if (e.kind != WT_PIER) continue;
        kw_cd2x4_rec r{};
        // The number stored in the element is checked against the file's length before it is used
        // to read.
        if (e.cd2x4_rec < 0 || e.cd2x4_rec >= nrec || calc_read(WF_KW_CD2X4, e.cd2x4_rec, 1, &r) != 1) continue;
        if (r.name[0] == 0) continue;
        for (int end = 0; end < 2; ++end) {
          wk_kana_rec k{};
          if (!r.hold_down[end] || !stud_list(WF_WK_KANA, r.hold_down[end], k) || !k.tie_rod) continue;
          // Tension is negative, so the smaller value is the greater tension.
          double T = pass == 0 ? std::min(r.nt[SE_SEISMIC][end], r.nt[SE_WIND][end]) : r.nt[SE_CAPACITY][end];
          T /= 1000.0;
          if (!(T <= 0)) continue;
          T = -T;
          const double mult = pass ? 1.5 : 1.0;
          // Area of the engaged studs in mm2: A = 90 cm2 over 3 plies with rod_studs 2 gives 6000.
          // At 10 N/mm2 that carries 60 kN, and 90 kN in pass 1 with its factor of 1.5.
          const double As = r.plies > 0 ? r.A * 100.0 / r.plies * k.rod_studs : 0.0;
          const double C1 = As * r.fa_short[0] * mult / 1000.0, C2 = As * r.fv[1] * mult / 1000.0;
          int16_t* cnt = pass ? g_stud.hw_ng_cap : g_stud.hw_ng;
          const int d = r.dir ? 1 : 0;
          // Compression and bearing are counted separately, so one end can add 2. Testing the
          // capacity first avoids dividing by zero and counts an end without capacity as failing.
          if (!(C1 > 0) || T / C1 >= 1.0) ++cnt[d];
          if (!(C2 > 0) || T / C2 >= 1.0) ++cnt[d];
        }
      }
    }
  return 0;
}

}  // namespace

stud_state& stud_st() { return g_stud; }

void stud_reset() { g_stud = stud_state{}; }

int tatewaku_check(int mode, int variant) {
  // The reset comes first, as it would otherwise wipe the mode, variant and level count set next;
  // it also empties the beam list and the hold-down counters.
  stud_reset();
  g_stud.mode = mode;
  // Folding every nonzero variant to 1 keeps the index into kFiles in range.
  g_stud.variant = variant ? 1 : 0;
  g_stud.levels = g_model.rcnt.nz;
  const variant_files& f = kFiles[g_stud.variant];
  std::vector<wt_ctl_rec> ctl(static_cast<size_t>(std::max(wfc_rcnt(WF_WT_CTL), 0)));
  {
    // This block only tests that the memory can be had; the beams themselves are kept in
    // g_stud.beams.
    calc_block<wt_elm_rec> probe(STUD_BEAMS, STUD_NOMEM, "hari malloc error\n");
    if (!probe.p) return -1;
  }
  if (!ctl.empty()) calc_read(WF_WT_CTL, 0, static_cast<int32_t>(ctl.size()), ctl.data());
  tatewaku_hari_collect(ctl);
  // Emptied before the checks that can still end the run, so a failed run leaves no results of an
  // earlier one; records are then written from number 0.
  for (int file : {f.all, f.desig, f.ng}) wfc_clear(file);
  calc_read(WF_JIS_K, 0, 1, &g_stud.jis);
  calc_read(WF_SNOWS, 0, 1, &g_stud.snows);
  calc_read(WF_CDK, 0, 1, &g_stud.cdk);
  calc_wkhan2_read(g_stud.han2);
  // The orthogonal-force switch is read as raw byte 44 of the record; values other than 0 and 1
  // print no line.
  const uint8_t orth = reinterpret_cast<const uint8_t*>(&g_stud.han2)[44];
  if (orth == 0) progress_line(sj("※　直交方向軸力を考慮しない\n"));
  if (orth == 1) progress_line(sj("※　直交方向軸力を考慮する\n"));
  // Set after the read, which would overwrite the marks.
  g_stud.cdk.read_mark[0] = g_stud.cdk.read_mark[1] = 1;
  calc_read(WF_CSKI, 0, 1, &g_stud.cski);
  if (wfc_rcnt(WF_KI_WL) <= 0) {
    err_regist(STUD_NO_KI_WL, -1, -1, -1);
    progress_line(sj("KI_WL 無し"));
    return -1;
  }
  // The concrete and bar masters, as the other section checks load them.
  const struct {
    int file;
    size_t size;
    const char* fail;
  } masters[] = {{WF_MCONC, sizeof(mconc_rec), "con malloc error\n"},
                 {WF_MTETSU, sizeof(mtetsu_rec), "tet malloc error\n"},
                 {WF_MLWLL, sizeof(mlwll_rec), "mwr malloc error\n"}};
  // Each master is read into a block that lasts for one pass of the loop, so what remains is the
  // failure when memory is short. The extra record keeps the size above zero for an empty file.
  for (const auto& m : masters) {
    const int32_t n = std::max(wfc_rcnt(m.file), 0);
    calc_block<uint8_t> b(static_cast<size_t>(n + 1) * m.size, STUD_NOMEM, m.fail);
    if (!b.p) return -1;
    if (n) calc_read(m.file, 0, n, b.p, m.size);
  }
  g_stud.owari.resize(static_cast<size_t>(std::max(wfc_rcnt(WF_O_WARI), 0)));
  if (!g_stud.owari.empty()) calc_read(WF_O_WARI, 0, static_cast<int32_t>(g_stud.owari.size()), g_stud.owari.data());
  {
    calc_block<wt_ctl_rec> wct(ctl.size() + 1, STUD_NOMEM, "wct malloc error\n");
    if (!wct.p) return -1;
  }
  int32_t n_all = 0, n_ng = 0, n_desig = 0;
  int16_t ng_elems[2] = {};
  const uint8_t marks = reinterpret_cast<const uint8_t*>(&g_stud.han2)[64];
  // Raw byte 64 selects which force set marks the element table: 0 or 2 the first, 1 the second.
  // At most one of the two variants therefore writes marks.
  const bool mark = (g_stud.variant == 0 && (marks == 0 || marks == 2)) || (g_stud.variant == 1 && marks == 1);
  for (const wt_ctl_rec& c : ctl) {
    const int n = c.piers + c.others;
    if (n <= 0) continue;
    char fail[64];
    std::snprintf(fail, sizeof fail, "wte n=(%d) malloc error\n", n);
    calc_block<wt_elm_rec> el(static_cast<size_t>(n), STUD_NOMEM, fail);
    if (!el.p) continue;
    calc_read(WF_WT_ELM, c.first, n, el.p);
    const wt_line_index line(el.p, n);
    for (int i = 0; i < n; ++i) {
      wt_elm_rec& e = el.p[i];
      if (e.kind != WT_PIER && e.kind != WT_NARROW_PIER) continue;
      // Cleared for each element, so that the test after the check sees only what this element
      // set.
      g_stud.designated = false;
      kw_cd2x4_rec r;
      // An element without a record does not advance n_all, so the numbers in the list stay
      // without gaps.
      if (tatewaku_elem(i, n, el.p, line, r) != 0) continue;
      calc_write(f.all, n_all, 1, &r);
      // Links the element to its record; the link exists only in this block until the row is
      // written back.
      e.cd2x4_rec = n_all++;
      if (std::any_of(r.ng, r.ng + 6, [](uint8_t b) { return b != 0; })) {
        calc_write(f.ng, n_ng++, 1, &r);
        // The mark goes on every valid member the element's joints name, and wl_sqar_store copies
        // it into the members' WL_SQAR items.
        if (mark) {
          const int nj = std::clamp<int>(e.joints, 0, WT_JOINTS);
          std::vector<wtjt_rec> jt(static_cast<size_t>(nj));
          if (nj) calc_read(WF_WTJT, e.joint_first, nj, jt.data());
          for (const wtjt_rec& j : jt)
            if (elm_rec* er = ELMS(j.x, j.y, j.level); er && j.sub >= 0 && j.sub < ELM_MEMBERS)
              er->atm[j.sub].ov_f74 = 1;
        }
        ++ng_elems[r.dir == 0 ? 0 : 1];
      }
      if (g_stud.designated) calc_write(f.desig, n_desig++, 1, &r);
    }
    // Must precede kana_ng_count, which reads the rows again from the file and follows the record
    // numbers just assigned.
    calc_write(WF_WT_ELM, c.first, n, el.p);
  }
  kana_ng_count(ctl);
  if (g_stud.variant == 0) {
    if (ng_elems[0]) warn_set(48, ng_elems[0]);
    if (ng_elems[1]) warn_set(49, ng_elems[1]);
  }
  // Ordinary-case hold-down warnings come only from a mode 1 run on the second force set, while
  // the capacity-case ones below come from mode 2 with either set.
  if (mode == 1 && g_stud.variant == 1) {
    if (g_stud.hw_ng[0]) warn_set(44, g_stud.hw_ng[0]);
    if (g_stud.hw_ng[1]) warn_set(45, g_stud.hw_ng[1]);
  }
  if (mode == 2) {
    if (g_stud.hw_ng_cap[0]) warn_set(38, g_stud.hw_ng_cap[0]);
    if (g_stud.hw_ng_cap[1]) warn_set(39, g_stud.hw_ng_cap[1]);
    // Only the first set's run collects failing joints in tatewaku_elem, so only that run has a
    // verdict to log.
    if (g_stud.variant == 0) capacity_verdict_log(g_stud.capacity, g_model.rcnt.basement);
  }
  return 0;
}
