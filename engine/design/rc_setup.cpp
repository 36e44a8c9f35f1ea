// Section and material set-up of a concrete beam: width, total depth with a waist wall, cover,
// the six effective depths, bars and stirrups of the three positions, the T-beam width, the
// identification fields of the result record and the beam's materials and options.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/model/model.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "engine/design/rc_bars.h"
#include "engine/design/combos.h"
#include "engine/design/rc_design.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/wallframe/frame_lines.h"
#include "platform/plat_text.h"

namespace {

// Gives nullptr for a missing element or a member index outside 0..ELM_MEMBERS - 1, so callers
// test the result before using it.
const elm_atm* joint_member(const wtjt_rec& jt) {
  const elm_rec* e = ELMS(jt.x, jt.y, jt.level);
  if (!e || jt.sub < 0 || jt.sub >= ELM_MEMBERS) return nullptr;
  return &e->atm[jt.sub];
}

// Without a member the record stays all zero.
kw_kjg_rec girder_record(const elm_atm* a) {
  kw_kjg_rec k{};
  if (a) rc_read_at(WF_KW_KJG, a->FRD, &k);
  return k;
}

// A name field of up to n bytes as text.
std::string name_of(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

// The place text of the section-list messages: direction, storey name, frame line and span.
void section_list_message(const char* fmt, const wtjt_rec& jt, int levels) {
  const bool x_beam = edge_along_x(jt.x, jt.y);
  wkai_rec kai{};
  // Storey records run opposite to the levels: with 10 levels, level 0 reads record 9.
  rc_read_at(WF_WKAI, levels - jt.level - 1, &kai);
  wspn_rec line{};
  // A beam along X lies on a line of constant y, so y picks the frame line and x the span. Halving
  // turns grid indices into line numbers: x 5, y 4 gives line record 2 and span 2.
  rc_read_at(x_beam ? WF_WSPY : WF_WSPX, (x_beam ? jt.y : jt.x) / 2, &line);
  char frame[64], span[32];
  std::snprintf(frame, sizeof frame, sj("通り(%s)"), name_of(line.name, sizeof line.name).c_str());
  std::snprintf(span, sizeof span, sj("ｽﾊﾟﾝ(%d)"), (x_beam ? jt.x : jt.y) / 2);
  char text[512];
  // fmt must take exactly four strings, in the order direction, storey name, frame line, span.
  std::snprintf(text, sizeof text, fmt, sj(x_beam ? "方向(X)" : "方向(Y)"),
                name_of(kai.beam_level, sizeof kai.beam_level).c_str(), frame, span);
  comp_log(text);
  mbox_warn(text);
}

// The module's record n - 1 (1-based n), nullptr outside the table.
template <class T>
const T* entry(const rc_table<T>& v, int n) {
  // Number 0, used for "not set", falls outside the range and also yields nullptr.
  return n >= 1 && static_cast<size_t>(n) <= v.size() ? &v[static_cast<size_t>(n - 1)] : nullptr;
}

// Fills the allowable stresses from the storey's concrete and the bar master's two steel grades.
// Whatever isn't found stays zero from the reset, so the later formulas test for near-zero
// strengths before dividing.
void materials(rc_pass& p, const rc_state& s, int row, const mlgir_rec& g) {
  rc_design_mat& m = p.mat;
  m = rc_design_mat{};
  const rc_storey_row* sr = row >= 0 && static_cast<size_t>(row) < s.rows.size() ? &s.rows[static_cast<size_t>(row)] : nullptr;
  // sr->conc counts from 0 while entry() expects a 1-based number, hence the + 1. The steel grades
  // below are already 1-based and are reduced by one only for the result record.
  const mconc_rec* c = sr ? entry(s.con, sr->conc + 1) : nullptr;
  if (!c) comp_logf("beam concrete undefined (%d,%d,%d)\n", p.w.x, p.w.y, p.w.level);
  p.r.head.conc = sr ? sr->conc : -1;
  if (c) {
    m.conc_kind = c->kind;
    m.Fc = c->fc;
    m.fc[0] = c->fc_long;
    m.fc[1] = c->fc_short;
    m.fs[0] = c->fs_long;
    m.fs[1] = c->fs_short;
    m.fa[0][0] = c->fa_long_top;
    m.fa[0][1] = c->fa_long_other;
    m.fa[1][0] = c->fa_short_top;
    m.fa[1][1] = c->fa_short_other;
    p.r.conc_kind = static_cast<uint8_t>(c->kind & 0xff);
  }
  p.r.head.main_mat = static_cast<int16_t>(g.bar_grade - 1);
  p.r.head.stirrup_mat = static_cast<int16_t>(g.stp_grade - 1);
  if (const mtetsu_rec* t = entry(s.tet, g.bar_grade)) {
    m.ft[0] = t->ft_long;
    m.ft[1] = t->ft_short;
    // The short-term tensile stress also serves as the yield strength, here and for the stirrups,
    // whose yield comes from ft_short and not from wft_short.
    m.sigma_y = t->ft_short;
  }
  if (const mtetsu_rec* t = entry(s.tet, g.stp_grade)) {
    m.wft[0] = t->wft_long;
    m.wft[1] = t->wft_short;
    m.sigma_wy = t->ft_short;
  }
}

// Needs p.w.dir to be set already, because the stirrup limits, the shear choice and the
// amplification factor are stored per direction.
void options(rc_pass& p, const rc_state& s, const kw_kjg_rec& first, int x, int y, int z) {
  rc_design_opts& o = p.opt;
  o = rc_design_opts{};
  const int d = p.w.dir ? 1 : 0;
  rc_snow_shares(s.snows, o);
  o.kL = s.jis.k_long;
  o.kC = s.jis.k_centre;
  o.pw_min = s.ghan.pw_min[d];
  o.pw_max = s.ghan.pw_max[d];
  o.shear_formula = s.ghan.shear_formula;
  o.bond_check = s.ghan.bond_check;
  o.crack_test = s.ghan.crack_test;
  o.slab_bars = s.gdxy.slab_bars;
  o.shear_choice = s.gdxy.shear_kind[d];
  o.alpha3 = s.gdxy.alpha[d];
  o.qo[0] = first.item[0].Q[0];
  o.qo[1] = first.item[0].Q[1];
  p.r.head.shear_choice = o.shear_choice;
  p.r.alpha3 = s.gdxy.alpha[d];
  // Slab bars of the beam edge (its W_SEG slot 12, 1-based SLKL entry).
  const wseg_rec* seg = model_edge(g_model, x, y, z);
  const int32_t slab = seg ? seg->slot[WS_SLKL] : 0;
  if (o.slab_bars && slab > 0) {
    slkl_rec k{};
    // The entry number is checked against the record count before the read; a failure is logged
    // and leaves the slab area and strength at their reset values.
    if (slab <= wfc_rcnt(WF_SLKL) && calc_read(WF_SLKL, slab - 1, 1, &k) == 1) {
      // An area entered directly takes precedence; the bar count and size are used only when it is
      // near zero.
      o.slab_area = rc_near_zero(k.area) ? bar_area_n(k.bar_count, k.bar_size) : k.area;
      if (const mtetsu_rec* t = entry(s.tet, k.steel)) o.slab_sigma = t->ft_short;
    } else {
      comp_logf("SLKL entry %d undefined (%d,%d,%d)\n", slab, x, y, z);
    }
  }
}

}  // namespace

// Sets the snow factors that hari_rc_forces applies per load column; snow also switches its fourth
// column on.
void rc_snow_shares(const snows_rec& s, rc_design_opts& o) {
  const load_combos lc = load_combos_of(s);
  o.snow = s.kind;
  o.sL = lc.snow[CB_LONG_SNOW];
  o.sS = lc.snow[CB_SNOW];
  o.sE = lc.snow[CB_SEISMIC];
  o.sW = lc.snow[CB_WIND_SNOW];
}

// Returns 0, or -1 when the beam cannot be designed, in which case p is only partly filled. joints
// must hold at least one entry, since the first supplies the section, position and label. The
// stress increase factors are multiplied into seismic and wind in place, so a second call with the
// same records would apply them twice.
int hari_rc_setup(rc_state& s, const wt_elm_rec& e, const wtjt_rec* joints, int njoints,
                  rc_pass& p, kw_fog_rec& seismic, kw_fog_rec& wind) {
  p.r = kw_gdaw_rec{};
  const wtjt_rec& j0 = joints[0];
  const elm_atm* a0 = joint_member(j0);
  const elm_rec* el0 = ELMS(j0.x, j0.y, j0.level);
  if (!a0 || !el0) return -1;
  const kw_kjg_rec k0 = girder_record(a0);
  const double D1 = k0.depth;
  // Dm becomes the smallest depth among the joints and later sets the effective depth, while D1,
  // the first joint's depth, sets the total depth.
  double Dm = D1;
  s.designated = 0;
  bool waist = false;
  double dt = 0;
  bool own_dt = false;
  int16_t own = 0;
  for (int i = 0; i < njoints; ++i) {
    const elm_atm* a = joint_member(joints[i]);
    if (!a) continue;
    Dm = std::min(Dm, static_cast<double>(girder_record(a).depth));
    if (a->ov_f65) s.designated = 1;
    if (a->ov_f73) waist = true;
    // The first joint with a non-zero cover wins and overrides the storey row's value further
    // down.
    if (!own_dt && std::fabs(a->ov_f104) > 0.001) {
      own_dt = true;
      dt = a->ov_f104;
    }
    if (own == 0 && a->ov_f66 != 0) own = a->ov_f66;
  }
  p.r.head.own_bars = static_cast<uint8_t>(own & 0xff);
  const int levels = model_grid(g_model).nz;
  const wseg_rec* seg = model_edge(g_model, j0.x, j0.y, j0.level);
  if (s.ghan.bar_source != 0) {
    int16_t list = 0;
    for (int i = 0; i < njoints && list == 0; ++i)
      if (const elm_atm* a = joint_member(joints[i])) list = a->ov_f76;
    p.r.head.section_list = static_cast<uint8_t>(list & 0xff);
    if (list != 0) {
      gdlist_rec g{};
      if (list < 0 || list > wfc_rcnt(WF_GDLIST) || calc_read(WF_GDLIST, list - 1, 1, &g) != 1)
        comp_logf("GDLIST entry %d undefined (%d,%d,%d)\n", list, j0.x, j0.y, j0.level);
      const idseg_rec* cell = model_cell(g_model, j0.x, j0.y, j0.level);
      // The list's storey number also counts against the levels, but without the extra one: with
      // 10 levels, storey 3 belongs to level 7.
      if (levels - g.storey != e.level) {
        section_list_message(sj("梁断面リストの指定階が間違っています\n%s 階(%s) %s %s\n"), j0, levels);
        return -1;
      }
      if (!cell || !(cell->flags & EDGE_BEAM)) {
        section_list_message(sj("梁断面リストが配置されているが、梁が配置されていない\n%s 階(%s) %s %s\n"), j0, levels);
        return -1;
      }
      // The list must name the same beam list as the one placed on this edge.
      if (!seg || g.glist != seg->slot[WS_BEAM]) {
        section_list_message(sj("梁断面リストで指定した梁リストと配置されている梁が異なっている\n%s 階(%s) %s %s\n"), j0, levels);
        return -1;
      }
      // A section list replaces a bar number given on the joints.
      own = g.mlgir;
      p.r.head.own_bars = static_cast<uint8_t>(own & 0xff);
    }
  }
  // Order of precedence: section list, then the joints' own number, then the number on the edge.
  // The result is 1-based, and 0 means none.
  const int32_t number = own != 0 ? own : (seg ? seg->slot[WS_MLGIR] : 0);
  if (number < 1 || static_cast<size_t>(number) > s.mgr.size()) {
    comp_logf(sj("梁配筋マスターが無い(%d,%d,%d)\n"), j0.x, j0.y, j0.level);
    return -1;
  }
  const mlgir_rec& g = s.mgr[static_cast<size_t>(number - 1)];
  kw_gdaw_rec& r = p.r;
  r.mlgir = static_cast<int16_t>(number);
  std::memcpy(r.head.label, k0.head.label, sizeof r.head.label);
  r.head.level = e.level;
  r.head.line = e.line;
  r.head.number = e.member;
  rc_beam_work& w = p.w;
  w.dir = edge_along_x(j0.x, j0.y) ? 0 : 1;
  r.head.dir = w.dir;
  w.x = j0.x;
  w.y = j0.y;
  w.level = j0.level;
  w.sub = j0.sub;
  w.b = k0.width * 100.0;
  double hw = 0;
  if (s.ghan.waist_walls != 0 || waist) waist_wall_depth(j0, &hw);
  // Depths come in metres and the work record is in centimetres.
  w.D = hw * 100 + D1 * 100;
  if (w.D < 15) {
    trace_msgf(sj("梁せいが15cm未満(%d,%d,%d)\n"), j0.x, j0.y, j0.level);
    return -1;
  }
  // Storey row of the beam's level, its cover and its materials.
  const calc_tables_state& tb = calc_tables();
  // Row -1 stands for no storey row; the cover then falls back to 0 and the materials to zero.
  const int row = tb.stor && j0.level >= 0 && j0.level < tb.storeys ? tb.stor[j0.level].group : -1;
  if (!own_dt) dt = row >= 0 && static_cast<size_t>(row) < s.rows.size() ? s.rows[static_cast<size_t>(row)].dt[w.dir] : 0.0;
  // With no waist wall, depths of 0.8 and 0.7 m and dt 6, D is 80 cm but d0 is 64 cm.
  const double d0 = hw * 100 + (Dm * 100 - dt);
  w.d = w.d_bot1 = w.d_bot2 = w.d_top = w.d_top1 = w.d_top2 = d0;
  const int16_t s1 = g.bar_size, s2 = g.bar_size2 ? g.bar_size2 : g.bar_size;
  double c = g.row_gap;
  // Clear distance between bar rows in mm when none is given: 1.5 times the mean bar size, at
  // least 25. Sizes 25 and 22 give 35.25.
  if (c == 0) c = std::max(1.5 * (s1 + s2) / 2, 25.0);
  // Centre distance of the two rows, the mean outer diameter plus the clearance, converted from mm
  // to cm.
  const double pitch = ((bar_outer_dia(s1) + bar_outer_dia(s2)) / 2 + c) / 10;
  bool top2 = false, bot2 = false;
  for (int pos = 0; pos < RC_POS; ++pos) {
    w.row2_top[pos] = g.counts[4 * pos + 1] != 0;
    w.row2_bot[pos] = g.counts[4 * pos + 3] != 0;
    top2 = top2 || w.row2_top[pos];
    bot2 = bot2 || w.row2_bot[pos];
  }
  // A second row at any one position lowers the depth for the whole beam. The combined depth is
  // taken midway between the rows whatever their bar counts: d0 64 and pitch 6 give d_bot2 58 and
  // d 61, while d_bot1 stays 64.
  if (bot2) {
    w.d_bot2 = d0 - pitch;
    w.d = d0 - pitch / 2;
  }
  if (top2) {
    w.d_top2 = d0 - pitch;
    w.d_top = d0 - pitch / 2;
  }
  w.row_clear = c;
  w.row_pitch = pitch;
  w.dt = dt;
  // L is converted to cm, but a1 and a2 stay in mm; hari_rc_forces and hari_rc_yield divide them
  // by 10 themselves.
  w.L = e.length / 10.0;
  w.length = el0->PT[1].u - el0->PT[0].u;
  w.a1 = e.end_left;
  w.a2 = e.end_right;
  w.j = w.d * 7 / 8;
  w.j_bot1 = w.d_bot1 * 7 / 8;
  w.j_bot2 = w.d_bot2 * 7 / 8;
  w.j_top = w.d_top * 7 / 8;
  w.j_top1 = w.d_top1 * 7 / 8;
  w.j_top2 = w.d_top2 * 7 / 8;
  for (int pos = 0; pos < RC_POS; ++pos)
    for (rc_beam_case& k : w.c[pos]) {
      k.size1 = s1;
      k.size2 = s2;
      // Each position owns four counts, in the order top row 1, top row 2, bottom row 1, bottom
      // row 2.
      k.n_top1 = g.counts[4 * pos];
      k.n_top2 = g.counts[4 * pos + 1];
      k.n_bot1 = g.counts[4 * pos + 2];
      k.n_bot2 = g.counts[4 * pos + 3];
      k.a_top = bar_area_n(k.n_top1, s1) + bar_area_n(k.n_top2, s2);
      k.a_bot = bar_area_n(k.n_bot1, s1) + bar_area_n(k.n_bot2, s2);
      k.stp_size = g.stp_size;
      k.stp_legs = g.stp_legs;
      k.stp_pitch = g.stp_pitch;
    }
  double flange = 0;
  for (int32_t t : a0->SLB_REC) {
    const double tc = t / 10.0;
    // Each slab adds an overhang of six times its thickness, at most 100 cm: 150 mm gives 90 × 15
    // = 1350 cm², 200 mm gives 100 × 20 = 2000 cm².
    if (tc > 0) flange += std::min(6 * tc, 100.0) * tc;
  }
  // Width of a rectangle of depth D with the same area as web plus flanges, at most 1.5 b. For b
  // 30 and D 60, one 120 mm slab gives 44.4 cm, and one of 150 mm gives 52.5, cut to 45.
  w.bt = std::min((w.b * w.D + flange) / w.D, 1.5 * w.b);
  materials(p, s, row, g);
  options(p, s, k0, j0.x, j0.y, j0.level);
  const int orow = levels - j0.level - 1;
  // A storey without a factor row leaves the forces unscaled.
  if (orow >= 0 && static_cast<size_t>(orow) < s.owari.size()) {
    rc_owari_apply(seismic, s.owari[static_cast<size_t>(orow)], w.dir);
    rc_owari_apply(wind, s.owari[static_cast<size_t>(orow)], w.dir);
  }
  return 0;
}
