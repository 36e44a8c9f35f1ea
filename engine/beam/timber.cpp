#include "engine/beam/timber.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/model/model.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "engine/beam/timber_calc.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "engine/wallframe/frame_lines.h"
#include "common/memload/kj.h"
#include "platform/plat_text.h"

namespace {

constexpr int kMaxWalls = 10;           // walls standing on one beam that count
constexpr uint32_t kOverOpening = 0x80000;  // member flag: the member lies over an opening
constexpr int kTimberBeam = 4;          // beam-list kind of a timber beam
constexpr int16_t kWarnX = 46, kWarnY = 47;
constexpr int16_t kNoMemory = 25000;

struct timber_state {
  int pass = 0;
  timber_settings set;
  snows_rec snow_raw{};
  gdxy_rec gdxy{};
  ghan_rec ghan{};
  wkhan2_rec han2{};
  std::vector<so_gp_rec> so_gp;
  std::vector<o_wari_rec> o_wari;
  std::vector<timber_size_entry> cat;
  // Lists and masters the member checks look up, loaded once per run.
  std::vector<wkai_rec> kai;
  std::vector<kw_wind_rec> wind;
  std::vector<glist_rec> glist;
  std::vector<klist2x4_rec> klist;
  std::vector<wk_kyodo_rec> kyodo;
  std::vector<wk_sunpo_rec> sunpo;
  std::vector<wk_kdkei_rec> kdkei;
  // Re-sizing mode: the imposed size (1-based) and count.
  bool resizing = false;
  int16_t imposed_size = 0;
  int imposed_count = 0;
  // Walls standing on the current beam.
  int walls = 0;
  double fw = 1.0;
  wt_elm_rec wall[kMaxWalls]{};
  kw_mow_rec mow[kMaxWalls]{};
  kw_fow_rec fow[kMaxWalls]{}, wfow[kMaxWalls]{};
  bool marked = false;  // a joint of the member asks for the listing
  timber_member m;
  kw_gd2x4_rec rec{};
};
timber_state g;

// Record `number` (1-based) of a loaded table; nullptr when it has none of that number.
template <class T>
const T* numbered(const std::vector<T>& v, int number) {
  return number > 0 && static_cast<size_t>(number) <= v.size() ? &v[static_cast<size_t>(number - 1)]
                                                                : nullptr;
}

template <class T>
std::vector<T> all_records(int n) {
  const int32_t c = wfc_rcnt(n);
  std::vector<T> v(c > 0 ? static_cast<size_t>(c) : 0);
  if (c > 0 && calc_read(n, 0, c, v.data()) != c) v.clear();
  return v;
}

int floor_levels() { return g_model.rcnt.nz; }

// The walls of the group standing on beam `index` (piers of the next level up whose
// bottom-right, else bottom-left, corner lies strictly inside the beam's top corners).
// grp holds the count elements of the group (read once per group by the caller), nullptr when
// they could not be held.
int upper_wall_collect(int index, int count, const wt_elm_rec* grp, int pass) {
  g.walls = 0;
  g.fw = 1.0;
  std::memset(g.wall, 0, sizeof g.wall);
  std::memset(g.mow, 0, sizeof g.mow);
  std::memset(g.fow, 0, sizeof g.fow);
  std::memset(g.wfow, 0, sizeof g.wfow);
  if (count <= 0) return 0;
  if (!grp) {
    err_regist(kNoMemory, -1, -1, -1);
    comp_logf("wtea malloc error n(%d)\n", count);
    return -1;
  }
  const wt_elm_rec& beam = grp[index];
  const int32_t tl = beam.wza[WZ_LU][0], tr = beam.wza[WZ_RU][0];
  auto inside = [&](int32_t x) { return x > tl && x < tr; };
  for (int i = 0; i < count && g.walls < kMaxWalls; ++i) {
    const wt_elm_rec& w = grp[i];
    if (i == index || w.kind != WT_PIER || w.level != beam.level + 1) continue;
    if (!inside(w.wza[WZ_RD][0]) && !inside(w.wza[WZ_LD][0])) continue;
    int file = pass == TIMBER_CAPACITY ? static_cast<int>(WF_KW_MOW) : WF_KW_MOWA;
    if (pass == 0 && g.han2.route2 == 1) {
      const bool deep = wt_deep_beam_chk(beam) != 0;
      file = deep ? WF_KW_MOW00 : WF_KW_MOW01;
      g.fw = deep ? 2.2 : 2.3;
    }
    const int k = g.walls++;
    g.wall[k] = w;
    calc_read(file, w.force_rec, 1, &g.mow[k]);
    calc_read(WF_KW_FOW, w.force_rec, 1, &g.fow[k]);
    calc_read(WF_KW_WFOW, w.force_rec, 1, &g.wfow[k]);
  }
  return g.walls;
}

// Point loads of the walls standing on the beam, per sense, into the upper-wall table.
void upper_loads(const wt_elm_rec& beam) {
  const int32_t tl = beam.wza[WZ_LU][0], tr = beam.wza[WZ_RU][0];
  auto inside = [&](int32_t x) { return x > tl && x < tr; };
  const double span = (tr - tl) / 1000.0;
  struct sense {
    int slot, pos, neg;
    const kw_fow_rec* f;
  };
  const sense senses[2] = {{SE_SEISMIC, TC_SEIS_POS, TC_SEIS_NEG, g.fow},
                           {SE_WIND, TC_WIND_POS, TC_WIND_NEG, g.wfow}};
  // The capacity stage: the capacity block of the wall-end forces in both columns, without the
  // walls' own frame force.
  const bool capacity = g.pass == TIMBER_CAPACITY;
  for (const sense& s : senses) {
    timber_loads pos, neg;
    pos.span = neg.span = span;
    const int slot = capacity ? TIMBER_CAPACITY_SLOT : s.slot;
    for (int k = 0; k < g.walls; ++k) {
      const wt_elm_rec& w = g.wall[k];
      const double f = capacity ? 0.0 : g.fw * s.f[k].N[2];
      const double e4 = g.mow[k].slot[slot].v[MOW_T_POS] / 1000.0;
      const double e8 = g.mow[k].slot[slot].v[MOW_T_NEG] / 1000.0;
      const int32_t br = w.wza[WZ_RD][0], bl = w.wza[WZ_LD][0];
      if (inside(br)) pos.add((br - tl) / 1000.0, f / 2 + e4);
      if (inside(bl)) pos.add((bl - tl) / 1000.0, f / 2 - e8);
      if (inside(bl)) neg.add((bl - tl) / 1000.0, -f / 2 + e8);
      if (inside(br)) neg.add((br - tl) / 1000.0, -f / 2 - e4);
    }
    timber_upper_column(g.m, s.pos, pos);
    timber_upper_column(g.m, s.neg, neg);
  }
}

// The O_WARI increase of the member's level on the seismic frame forces.
void stress_increase(kw_fog_rec& f, int level, int dir) {
  const int row = floor_levels() - level - 1;
  if (row < 0 || row >= static_cast<int>(g.o_wari.size())) return;
  const float* b = g.o_wari[static_cast<size_t>(row)].beam;
  const float lm = b[0 + dir], lq = b[2 + dir], em = b[4 + dir], eq = b[6 + dir];
  f.ML[0] *= lm, f.MC[0] *= lm, f.MR[0] *= lm;
  f.ML[2] *= em, f.MC[2] *= em, f.MR[2] *= em;
  f.QL[0] *= lq, f.QR[0] *= lq;
  f.QL[2] *= eq, f.QR[2] *= eq;
}

// The piers the wall frame stood on element e, from the splits it made under them (KW_GSEPA
// chain of the element): each split's position and the jump of the lateral moment line there,
// from the moments of the two pieces at the pier (KW_FOG with the seismic increase of the
// member's level, KW_WFOG; the pieces of both files have the same record numbers).
timber_piers upper_piers(const wt_elm_rec& e, int level, int dir) {
  timber_piers p;
  const int32_t splits = wfc_rcnt(WF_KW_GSEPA);
  auto split = [&](int32_t r, kw_gsepa_rec& s) { return r >= 0 && r < splits && calc_read(WF_KW_GSEPA, r, 1, &s) == 1; };
  auto piece = [&](int file, int32_t r, kw_fog_rec& g) {
    if (r < 0 || r >= wfc_rcnt(file) || calc_read(file, r, 1, &g) != 1) return false;
    if (file == WF_KW_FOG) stress_increase(g, level, dir);
    return true;
  };
  double at = 0;
  kw_gsepa_rec s{};
  for (int32_t r = e.split_chain - 1; p.n < TIMBER_PIERS && split(r, s); r = s.after - 1) {
    kw_gsepa_rec next{};
    if (s.followed && !split(s.after - 1, next)) break;
    const int32_t before = s.before - 1, after = s.followed ? next.before - 1 : s.after - 1;
    at += 100.0 * s.a;
    const int files[2] = {WF_KW_FOG, WF_KW_WFOG};
    for (int k = 0; k < 2; ++k) {
      kw_fog_rec b{}, a{};
      if (!piece(files[k], before, b) || !piece(files[k], after, a)) return p;
      p.jump[k][p.n] = -(static_cast<double>(a.ML[2]) + b.MR[2]);
    }
    p.at[p.n++] = at;
    if (!s.followed) break;
  }
  return p;
}

// Section, material and allowable stresses of the member; false when it is no member of the
// check (beam-list kind other than timber) or shallower than 1 cm.
bool member_section(const wt_elm_rec& e, const wtjt_rec* jt, int joints, const glist_rec* gl,
                    kw_fog_rec& fog) {
  timber_member& m = g.m;
  kw_gd2x4_rec& h = m.head;
  const wtjt_rec& j0 = jt[0];
  elm_rec* el = ELMS(j0.x, j0.y, j0.level);
  if (!el || j0.sub < 0 || j0.sub >= ELM_MEMBERS) return false;
  const elm_atm& atm = el->atm[j0.sub];
  const bool b_set = gl && gl->res_18[0] != 0, j_set = gl && gl->res_18[1] != 0;
  kw_kjg_rec kjg{}, kjgj{};
  calc_read(b_set ? WF_KW_KJGB : WF_KW_KJG, atm.FRD, 1, &kjg);
  calc_read(WF_KW_KJGJ, atm.FRD, 1, &kjgj);

  bool seek_waist = false;
  for (int i = 0; i < joints; ++i) {
    elm_rec* ej = ELMS(jt[i].x, jt[i].y, jt[i].level);
    if (!ej || jt[i].sub < 0 || jt[i].sub >= ELM_MEMBERS) continue;
    if (ej->atm[jt[i].sub].ov_f65) g.marked = true;
    if (ej->atm[jt[i].sub].ov_f73) seek_waist = true;
  }
  m.x = j0.x, m.y = j0.y, m.level = j0.level, m.sub = j0.sub;
  std::memcpy(h.name, kjg.head.label, sizeof h.name);
  h.storey = e.level;
  h.line = e.line;
  h.position = e.member;
  m.dir = h.dir = edge_along_x(j0.x, j0.y) ? 0 : 1;
  h.gdxy = g.gdxy.shear_kind[m.dir];

  double hw = 0;
  if (g.ghan.waist_walls || seek_waist) waist_wall_depth(j0, &hw);
  double dt = 0;
  const int gp = static_cast<int>(g.so_gp.size()) - 1 - j0.level;
  if (gp >= 0 && gp < static_cast<int>(g.so_gp.size())) dt = g.so_gp[static_cast<size_t>(gp)].dt[m.dir];
  m.de = 100.0 * hw + (100.0 * kjg.depth - dt);
  m.clear_span = e.length / 10.0;
  m.half_left = e.end_left / 10.0;
  m.half_right = e.end_right / 10.0;
  stress_increase(fog, j0.level, m.dir);
  m.e = kjg.mat[0];

  int16_t klist = 0, lintel = 0;
  if (atm.P & kOverOpening)
    for (int i = 0; i < el->FLG && i < ELM_OPENINGS; ++i) {
      const elm_opn& o = el->opn[i];
      if (o.klist != 0) klist = o.klist, lintel = o.klist_item;
      uint16_t at = 0;
      std::memcpy(&at, &o, sizeof at);
      if (at == static_cast<uint16_t>(atm.MP)) break;
    }
  m.b = m.d = 0;
  int16_t sunpo = 0, kyodo = 0;
  int n = 0;
  const klist2x4_rec* kl = numbered(g.klist, klist);
  if (kl && lintel >= 1 && lintel <= 5) {
    const klist_opening& o = kl->opening[lintel - 1];
    sunpo = o.lintel_size, kyodo = o.lintel_grade, n = o.lintels;
  }
  if (gl) {
    if (gl->kind != kTimberBeam) return false;
    sunpo = gl->sunpo;
    std::memcpy(&kyodo, gl->res_42, sizeof kyodo);
    m.b = gl->width / 10.0;
    m.d = gl->depth / 10.0;
    n = gl->plies;
  }
  if (g.resizing) n = g.imposed_count;
  m.n = n == 0 ? 1 : n;
  m.grade = timber_grade{};
  if (const wk_kyodo_rec* k = numbered(g.kyodo, kyodo)) {
    m.grade = timber_grade_of(*k);
    m.e = m.grade.e;
    std::memcpy(h.grade_name, m.grade.name, 8);
  }
  if (g.resizing) sunpo = g.imposed_size;
  timber_size sz;
  if (const wk_sunpo_rec* z = numbered(g.sunpo, sunpo)) {
    sz = timber_size_of(*z);
    m.b = sz.b;
    m.d = sz.d;
    std::memcpy(h.size_name, sz.name, 8);
  }
  h.sunpo = sunpo;
  h.kyodo = kyodo;
  m.glulam = glulam_size_factor(m.grade.glulam, m.d);
  if (m.glulam != 1.0)
    progress_linef(sj("集成材  B[%5.1f]cm D[%5.1f]cm 集成材調整係数=%.3f\n"), m.b, m.d, m.glulam);
  if (m.d < 1.0) {
    progress_linef(sj("梁せいが1cm未満(%d,%d,%d)\n"), j0.x, j0.y, j0.level);
    return false;
  }
  m.max_depth = atm.OT[1] / 10.0;
  if (m.max_depth == 0) m.max_depth = atm.ZA[1][1] / 10.0;
  m.size_factors = timber_size_factors{};
  if (const wk_kdkei_rec* k = numbered(g.kdkei, sz.kdkei); k && !m.grade.glulam)
    m.size_factors = timber_size_factors_of(*k);
  timber_member_section(m);
  m.num_long = kjg.DFL[5];
  m.num_snow = kjg.DFL[6];
  if (j_set) {
    m.num_long = kjgj.DFL[5];
    m.j_set = true;
  }
  m.own_div = atm.ov_f98;
  return true;
}

// The member check of beam element e with the walls collected above it: 0 with g.rec filled,
// -1 when the element is no member of this check.
int hari_2x4_elm(const wt_elm_rec& e, int walls) {
  g.m = timber_member{};
  g.rec = kw_gd2x4_rec{};
  if (e.joints <= 0) return -1;
  std::vector<wtjt_rec> jt(static_cast<size_t>(e.joints));
  if (calc_read(WF_WTJT, e.joint_first, e.joints, jt.data()) != e.joints) return -1;
  const wtjt_rec& j0 = jt[0];
  kw_fog_rec fog{}, wfog{};
  const wseg_rec* edge = model_edge(g_model, j0.x, j0.y, j0.level);
  glist_rec gl{};
  bool has_gl = false;
  if (edge)
    if (const glist_rec* p = numbered(g.glist, edge->slot[WS_BEAM])) gl = *p, has_gl = true;
  const bool b_set = has_gl && gl.res_18[0] != 0;
  calc_read(b_set ? static_cast<int>(WF_KW_FOGB) : WF_KW_FOG, e.force_rec, 1, &fog);
  calc_read(b_set ? static_cast<int>(WF_KW_WFOGB) : WF_KW_WFOG, e.force_rec, 1, &wfog);
  wkai_rec kai{};
  const int kai_row = floor_levels() - j0.level;
  if (const wkai_rec* k = numbered(g.kai, kai_row + 1)) kai = *k;
  // On a wall-type concrete storey only a timber beam of the beam list is a member of this
  // check: the concrete over an opening of a concrete wall is the concrete beam design's,
  // whatever lintels the opening's list entry names for timber storeys.
  if (kai.kind == 1 && (!has_gl || gl.kind <= 2)) return -1;
  if (walls > 0) upper_loads(e);
  if (!member_section(e, jt.data(), e.joints, has_gl ? &gl : nullptr, fog)) return -1;
  timber_member& m = g.m;
  m.head.lintel = has_gl ? 0 : 1;
  if (edge && edge->outer == 1) {
    m.head.outer_wall = 1;
    kw_wind_rec w{};
    const int row = floor_levels() - j0.level - 1;
    if (const kw_wind_rec* p = numbered(g.wind, row + 1)) w = *p;
    const int k = m.dir == 0 ? 1 : 0;
    const double kz = w.kz[k] == 0 ? 1.0 : w.kz[k];
    timber_oop(m, kai.height / 1000.0, w.q[k] / 1000.0, kz);
  }
  timber_forces(m, fog, wfog, g.set, e.split_chain > 0 ? upper_piers(e, j0.level, m.dir) : timber_piers{});
  timber_stress(m);
  timber_result(m, g.set, g.rec);
  return 0;
}

// Re-sizing of the member of element e whose failing record is g.rec: the record left holds
// the last trial.
void resize_search(const wt_elm_rec& e) {
  timber_catalogue_sort(g.cat);
  const int own = static_cast<int>(g.rec.n);
  bool passed = false;
  timber_resize_search(
      g.cat, own,
      [&](const timber_size_entry& c, int n) {
        g.resizing = true;
        g.imposed_size = static_cast<int16_t>(c.index + 1);
        g.imposed_count = n;
        const int rc = hari_2x4_elm(e, g.walls);
        if (rc != 0) return false;
        timber_ng_second(g.rec, g.snow_raw, g.set.defl_div, g.set.defl_mm);
        return g.rec.ng_defl == 0 && g.rec.ng_bend == 0 && g.rec.ng_shear == 0 &&
               g.rec.depth_error == 0;
      },
      &passed);
  g.resizing = false;
}

void set_ng_marks(const wt_elm_rec& e) {
  std::vector<wtjt_rec> jt(static_cast<size_t>(std::max<int16_t>(e.joints, 0)));
  if (jt.empty() || calc_read(WF_WTJT, e.joint_first, e.joints, jt.data()) != e.joints) return;
  for (const wtjt_rec& j : jt) {
    elm_rec* el = ELMS(j.x, j.y, j.level);
    if (el && j.sub >= 0 && j.sub < ELM_MEMBERS) el->atm[j.sub].ov_f74 = 1;
  }
}

bool load_tables() {
  jis_k_rec jk{};
  calc_read(WF_JIS_K, 0, 1, &jk);
  g.set.k_long = jk.k_long;
  calc_read(WF_SNOWS, 0, 1, &g.snow_raw);
  g.set.snow = timber_snow_of(g.snow_raw);
  calc_read(WF_GDXY, 0, 1, &g.gdxy);
  g.gdxy.read_mark[0] = g.gdxy.read_mark[1] = 1;
  calc_read(WF_GHAN, 0, 1, &g.ghan);
  calc_wkhan2_read(g.han2);
  g.set.defl_div = g.han2.head.defl_div;
  g.set.defl_mm = g.han2.head.defl_mm;
  g.set.defl_increase = g.han2.defl_increase;
  g.set.defl_factor = g.han2.defl_factor;
  if (wfc_rcnt(WF_SO_GS) <= 0) {
    progress_line(sj("SO_GS 無し"));
    return false;
  }
  g.so_gp = all_records<so_gp_rec>(WF_SO_GP);
  if (g.so_gp.empty()) {
    progress_line(sj("SO_GP 無し"));
    return false;
  }
  g.o_wari = all_records<o_wari_rec>(WF_O_WARI);
  g.kai = all_records<wkai_rec>(WF_WKAI);
  g.wind = all_records<kw_wind_rec>(WF_KW_WIND);
  g.glist = all_records<glist_rec>(WF_GLIST);
  g.klist = all_records<klist2x4_rec>(WF_KLIST2X4);
  g.kyodo = all_records<wk_kyodo_rec>(WF_WK_KYODO);
  g.sunpo = all_records<wk_sunpo_rec>(WF_WK_SUNPO);
  g.kdkei = all_records<wk_kdkei_rec>(WF_WK_KDKEI);
  return true;
}

void catalogue_build() { g.cat = timber_catalogue_of(g.sunpo.data(), static_cast<int>(g.sunpo.size())); }

}  // namespace

std::vector<timber_size_entry> timber_catalogue_of(const wk_sunpo_rec* sizes, int n) {
  std::vector<timber_size_entry> c;
  for (int i = 0; i < n; ++i) {
    if (sizes[i].name[0] == 0) continue;
    timber_size_entry e;
    e.index = i;
    e.rec = sizes[i];
    e.b = sizes[i].b / 10.0;
    e.d = sizes[i].d / 10.0;
    const timber_section s = timber_section_of(e.b, e.d, 1);
    e.a = s.a, e.ix = s.ix, e.iy = s.iy, e.zx = s.zx, e.zy = s.zy;
    c.push_back(e);
  }
  return c;
}

void timber_catalogue_sort(std::vector<timber_size_entry>& c) {
  std::stable_sort(c.begin(), c.end(), [](const timber_size_entry& a, const timber_size_entry& b) {
    return a.b != b.b ? a.b < b.b : a.ix < b.ix;
  });
}

int hari_dan_2x4(int pass) {
  timber_reset();
  g.pass = pass;
  const bool capacity = pass == TIMBER_CAPACITY;
  const int main_file = capacity ? static_cast<int>(WF_KW_GDHY) : pass == 0 ? WF_KW_GD2X4 : WF_KW_GD242;
  if (capacity) {
    wfc_clear(WF_KW_GDHY);
  } else if (pass == 0) {
    wfc_clear(WF_KW_GD2X4);
    wfc_clear(WF_KW_GD2X4B);
    wfc_clear(WF_KW_GD2X4N);
  } else {
    wfc_clear(WF_KW_GD242);
  }
  if (!load_tables()) {
    timber_reset();
    return -1;
  }
  const int32_t rows = wfc_rcnt(WF_WT_CTL);
  wt_ctl_rec* ctl = nullptr;
  if (rows > 0) {
    ctl = static_cast<wt_ctl_rec*>(seam_alloc(sizeof(wt_ctl_rec) * static_cast<size_t>(rows)));
    if (!ctl) {
      comp_log("wct malloc error\n");
      timber_reset();
      return -1;
    }
    calc_read(WF_WT_CTL, 0, rows, ctl);
  }
  int ng_x = static_cast<int>(warn_get(kWarnX)), ng_y = static_cast<int>(warn_get(kWarnY));
  catalogue_build();
  int32_t main_n = 0, marked_n = 0, ng_n = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const wt_ctl_rec& row = ctl[r];
    const int count = row.piers + row.others;
    if (count <= 0) continue;
    // The group's elements, read once for the searches of the walls standing on its beams.
    auto* grp = static_cast<wt_elm_rec*>(seam_alloc(sizeof(wt_elm_rec) * static_cast<size_t>(count)));
    if (grp) calc_read(WF_WT_ELM, row.first, count, grp);  // records it lacks read as zero
    for (int i = 0; i < count; ++i) {
      wt_elm_rec e{};
      if (calc_read(WF_WT_ELM, row.first + i, 1, &e) != 1 || e.kind != WT_BEAM) continue;
      g.marked = false;
      const int walls = upper_wall_collect(i, count, grp, pass);
      g.resizing = false;
      if (hari_2x4_elm(e, walls < 0 ? 0 : walls) != 0) {
        e.check_rec = -1;
        e.cd2x4_rec = -1;
      } else {
        const int32_t at = main_n++;
        calc_write(main_file, at, 1, &g.rec);
        e.cd2x4_rec = at;
        timber_ng_second(g.rec, g.snow_raw, g.set.defl_div, g.set.defl_mm);
        if (capacity) {
          // Only a bending or shear failure is re-sized; the record keeps the last trial with
          // its own count and size as the proposal, and is written again whether that trial
          // passed or not. Any other failing record is written again with its second judgement.
          const bool resize = g.rec.ng_bend != 0 || g.rec.ng_shear != 0;
          if (resize) {
            resize_search(e);
            g.rec.proposed_n = static_cast<float>(static_cast<int>(g.rec.n));
            std::memcpy(g.rec.proposed_size, g.rec.size_name, sizeof g.rec.proposed_size);
            set_ng_marks(e);
          }
          if (resize || timber_ng(g.rec)) calc_write(main_file, at, 1, &g.rec);
        } else if (timber_ng(g.rec)) {
          const int32_t ng_at = ng_n;
          if (pass == 0) calc_write(WF_KW_GD2X4N, ng_at, 1, &g.rec);
          const kw_gd2x4_rec kept = g.rec;
          const timber_member kept_m = g.m;
          resize_search(e);
          const float count_p = static_cast<float>(static_cast<int>(g.rec.n));
          char size_p[10];
          std::memcpy(size_p, g.rec.size_name, sizeof size_p);
          g.rec = kept;
          g.m = kept_m;
          g.rec.proposed_n = count_p;
          std::memcpy(g.rec.proposed_size, size_p, sizeof size_p);
          if (pass == 0) calc_write(WF_KW_GD2X4N, ng_at, 1, &g.rec);
          calc_write(main_file, at, 1, &g.rec);
          set_ng_marks(e);
          ++ng_n;
          if (pass == 0) (g.rec.dir == 0 ? ng_x : ng_y)++;
        }
        if (g.marked) {
          if (pass == 0) calc_write(WF_KW_GD2X4B, marked_n, 1, &g.rec);
          ++marked_n;
        }
      }
      if (pass == 0) calc_write(WF_WT_ELM, row.first + i, 1, &e);
    }
    mem_free(grp);
  }
  if (pass == 0) {
    if (ng_x) warn_set(kWarnX, ng_x);
    if (ng_y) warn_set(kWarnY, ng_y);
  }
  mem_free(ctl);
  timber_reset();
  return 0;
}

void timber_reset() { g = timber_state{}; }
