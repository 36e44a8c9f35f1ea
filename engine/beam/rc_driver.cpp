// The concrete beam check of the beam stage: the walk over the beam elements of the wall
// frame, the two design passes of a beam (plain, and with the loads of a wall pier standing
// on it), the result files, the NG marks of the members and the NG counts of the warnings.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/model/model.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "common/memload/kj.h"
#include "platform/plat_text.h"

namespace {

rc_state g_rc;

template <class T>
void table_free(rc_table<T>& t) {
  mem_free(t.p);
  t = rc_table<T>{};
}

void tables_free(rc_state& s) {
  table_free(s.rows);
  table_free(s.con);
  table_free(s.tet);
  table_free(s.mgr);
  table_free(s.owari);
  table_free(s.wct);
}

// n records of table t from the allocation seam; false (and "<fail>" in the run log) when the
// memory cannot be had. An empty table needs no memory.
template <class T>
bool table_take(rc_table<T>& t, int32_t n, const char* fail) {
  t = rc_table<T>{};
  if (n <= 0) return true;
  t.p = static_cast<T*>(ml_alloc(static_cast<size_t>(n) * sizeof(T)));
  if (!t.p) {
    comp_log(fail);
    return false;
  }
  std::memset(static_cast<void*>(t.p), 0, static_cast<size_t>(n) * sizeof(T));
  t.n = static_cast<size_t>(n);
  return true;
}

template <class T>
bool table_load(rc_table<T>& t, int file, const char* fail) {
  const int32_t n = wfc_rcnt(file);
  if (!table_take(t, n, fail)) return false;
  if (n > 0) calc_read(file, 0, n, t.p);
  return true;
}

}  // namespace

int rc_joints_read(const wt_elm_rec& e, wtjt_rec* out) {
  int n = e.joints;
  if (n <= 0 || e.joint_first < 0) return 0;
  if (n > WT_JOINTS) {
    comp_logf("beam element joints %d cut to %d\n", n, WT_JOINTS);
    n = WT_JOINTS;
  }
  return calc_read(WF_WTJT, e.joint_first, n, out) == n ? n : 0;
}

namespace {

void ng_mark(const wt_elm_rec& e) {
  wtjt_rec jt[WT_JOINTS];
  const int n = rc_joints_read(e, jt);
  for (int i = 0; i < n; ++i) {
    elm_rec* el = ELMS(jt[i].x, jt[i].y, jt[i].level);
    if (el && jt[i].sub >= 0 && jt[i].sub < ELM_MEMBERS) el->atm[jt[i].sub].ov_f74 = 1;
  }
}

}  // namespace

int rc_tables_load(rc_state& s) {
  calc_read(WF_JIS_K, 0, 1, &s.jis);
  calc_read(WF_SNOWS, 0, 1, &s.snows);
  calc_read(WF_GDXY, 0, 1, &s.gdxy);
  s.gdxy.read_mark[0] = s.gdxy.read_mark[1] = 1;
  calc_read(WF_GHAN, 0, 1, &s.ghan);
  const int32_t ngs = wfc_rcnt(WF_SO_GS), ngp = wfc_rcnt(WF_SO_GP);
  if (ngs <= 0) {
    progress_line(sj("SO_GS 無し"));
    return -1;
  }
  if (ngp <= 0) {
    progress_line(sj("SO_GP 無し"));
    return -1;
  }
  bool ok = table_take(s.rows, ngs, "row malloc error\n");
  for (int32_t i = 0; ok && i < ngs; ++i) {
    so_gs_rec gs{};
    so_gp_rec gp{};
    calc_read(WF_SO_GS, ngs - 1 - i, 1, &gs);
    if (ngp - 1 - i >= 0) calc_read(WF_SO_GP, ngp - 1 - i, 1, &gp);
    s.rows[static_cast<size_t>(i)].conc = static_cast<int16_t>(gs.beam_conc - 1);
    s.rows[static_cast<size_t>(i)].dt[0] = gp.dt[0];
    s.rows[static_cast<size_t>(i)].dt[1] = gp.dt[1];
  }
  ok = ok && table_load(s.con, WF_MCONC, "con malloc error\n") &&
       table_load(s.tet, WF_MTETSU, "tet malloc error\n") &&
       table_load(s.mgr, WF_MLGIR, "mgr malloc error\n");
  if (ok && !table_load(s.owari, WF_O_WARI, "o_wari malloc error\n")) table_free(s.owari);
  ok = ok && table_load(s.wct, WF_WT_CTL, "wct malloc error\n");
  if (!ok) {
    tables_free(s);
    return -1;
  }
  return 0;
}

void rc_tables_free(rc_state& s) { tables_free(s); }

rc_state& rc_module() { return g_rc; }

int32_t rc_read_at(int n, int32_t rec, void* out, size_t size) {
  if (rec < 0) {
    std::memset(out, 0, size);
    return 0;
  }
  return calc_read(n, rec, 1, out, size);
}

void rc_reset() {
  tables_free(g_rc);
  g_rc = rc_state{};
}

int hari_dan_rc_elm(const wt_elm_rec& e, int pass, bool capacity) {
  rc_state& s = g_rc;
  rc_pass& p = s.pass;
  p = rc_pass{};
  wtjt_rec jt[WT_JOINTS];
  const int n = rc_joints_read(e, jt);
  if (n == 0) return -1;
  const int levels = model_grid(g_model).nz;
  wkai_rec kai{};
  rc_read_at(WF_WKAI, levels - jt[0].level, &kai);
  if (kai.kind == 0) return 0;
  kw_fog_rec fog{}, wfog{};
  rc_read_at(capacity ? static_cast<int>(WF_KW_HFOG) : WF_KW_FOG, e.force_rec, &fog);
  rc_read_at(WF_KW_WFOG, e.force_rec, &wfog);
  if (pass == 1) {
    kw_fow_rec fow{}, wfow{};
    kw_mow_rec mow{};
    rc_read_at(WF_KW_MOW, s.upper.force_rec, &mow);
    rc_read_at(WF_KW_FOW, s.upper.force_rec, &fow);
    rc_read_at(WF_KW_WFOW, s.upper.force_rec, &wfow);
    hari_rc_upper_loads(fog, wfog, e, s.upper, fow, wfow, mow);
  }
  if (hari_rc_setup(e, jt, n, p, fog, wfog) != 0) return -1;
  if (capacity)
    hari_rc_hoyu_forces(p, fog);
  else
    hari_rc_forces(p, fog, wfog);
  hari_rc_bending(p);
  hari_rc_shear(p);
  hari_rc_shear_check(p);
  hari_rc_bond(p);
  hari_rc_bond_stress(p);
  hari_rc_result(p);
  return 0;
}

int16_t upper_wall_find(int pos, int count, const wt_elm_rec* group) {
  rc_state& s = g_rc;
  if (!group || pos < 0 || pos >= count) return 0;
  const wt_elm_rec& b = group[pos];
  for (int i = 0; i < count; ++i) {
    const wt_elm_rec& c = group[i];
    if (i == pos || c.kind != WT_PIER || c.storey != b.storey + 1) continue;
    if (c.wza[WZ_LD][0] >= b.wza[WZ_LU][0] && b.wza[WZ_RU][0] >= c.wza[WZ_RD][0]) {
      s.upper = c;
      return static_cast<int16_t>(i);
    }
  }
  return 0;
}

int hari_dan_rc() { return rc_stage_run(false); }

int rc_stage_run(bool capacity) {
  rc_reset();
  rc_state& s = g_rc;
  if (capacity)
    wfc_clear(WF_KW_GDAWY);
  else
    for (int f : {WF_KW_GDAW, WF_KW_GDAWB, WF_KW_GDAWN, WF_KW_GDAWH}) wfc_clear(f);
  if (rc_tables_load(s) != 0) return -1;
  for (size_t row = 0; row < s.wct.size(); ++row) {
    const wt_ctl_rec& ctl = s.wct[row];
    const int count = ctl.piers + ctl.others;
    if (count <= 0 || ctl.first < 0) continue;
    // The line's elements for the search of a pier standing on a beam, read once per line;
    // without them the line's beams get no second pass.
    char fail[64];
    std::snprintf(fail, sizeof fail, "wtea malloc error n(%d)\n", count);
    calc_block<wt_elm_rec> group(static_cast<size_t>(count), 25000, fail);
    if (group.p) calc_read(WF_WT_ELM, ctl.first, count, group.p);
    for (int k = 0; k < count; ++k) {
      wt_elm_rec e{};
      const int32_t rec = ctl.first + k;
      if (calc_read(WF_WT_ELM, rec, 1, &e) != 1 || e.kind != WT_BEAM) continue;
      s.designated = 0;
      if (hari_dan_rc_elm(e, 0, capacity) != 0) {
        e.check_rec = -1;
      } else {
        if (upper_wall_find(k, count, group.p) > 0) {
          const kw_gdaw_rec plain = s.pass.r;
          if (hari_dan_rc_elm(e, 1, capacity) == 0) {
            if (!capacity) calc_write(WF_KW_GDAWH, s.next[3]++, 1, &s.pass.r);
          } else {
            s.pass.r = plain;  // a failed second pass keeps the plain design
          }
        }
        // The capacity run writes its own file in the same numbering and leaves the element,
        // the beam stage's files and their numbers alone.
        const kw_gdaw_rec& r = s.pass.r;
        calc_write(capacity ? static_cast<int>(WF_KW_GDAWY) : WF_KW_GDAW, s.next[0], 1, &r);
        e.check_rec = s.next[0]++;
        if (r.bend_ng != 0 || r.shear_ng != 0) {
          if (!capacity) calc_write(WF_KW_GDAWN, s.next[2]++, 1, &r);
          ng_mark(e);
          ++s.ng[r.dir == 0 ? 0 : 1];
        }
        if (s.designated && !capacity) calc_write(WF_KW_GDAWB, s.next[1]++, 1, &r);
      }
      if (!capacity) calc_write(WF_WT_ELM, rec, 1, &e);
    }
  }
  if (s.ng[0] != 0) warn_set(40, s.ng[0]);
  if (s.ng[1] != 0) warn_set(41, s.ng[1]);
  tables_free(s);
  return 0;
}
