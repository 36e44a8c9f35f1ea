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

void ng_mark(const wt_elm_rec& e) {
  wtjt_rec jt[WT_JOINTS];
  const int n = rc_joints_read(e, jt);
  for (int i = 0; i < n; ++i) {
    elm_rec* el = ELMS(jt[i].x, jt[i].y, jt[i].level);
    if (el && jt[i].sub >= 0 && jt[i].sub < ELM_MEMBERS) el->atm[jt[i].sub].ov_f74 = 1;
  }
}

}  // namespace

rc_state& rc_module() { return g_rc; }

int hari_rc_setup(const wt_elm_rec& e, const wtjt_rec* joints, int njoints, rc_pass& p,
                  kw_fog_rec& seismic, kw_fog_rec& wind) {
  return hari_rc_setup(g_rc, e, joints, njoints, p, seismic, wind);
}

void rc_reset() {
  rc_tables_free(g_rc);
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
    if (i == pos || c.kind != WT_PIER || c.level != b.level + 1) continue;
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
        if (r.head.bend_ng != 0 || r.head.shear_ng != 0) {
          if (!capacity) calc_write(WF_KW_GDAWN, s.next[2]++, 1, &r);
          ng_mark(e);
          ++s.ng[r.head.dir == 0 ? 0 : 1];
        }
        if (s.designated && !capacity) calc_write(WF_KW_GDAWB, s.next[1]++, 1, &r);
      }
      if (!capacity) calc_write(WF_WT_ELM, rec, 1, &e);
    }
  }
  if (s.ng[0] != 0) warn_set(40, s.ng[0]);
  if (s.ng[1] != 0) warn_set(41, s.ng[1]);
  rc_tables_free(s);
  return 0;
}
