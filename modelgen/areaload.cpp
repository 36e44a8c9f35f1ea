#include "modelgen/areaload.h"

#include <cmath>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/memload/kj.h"
#include "common/memload/outline.h"
#include "modelgen/modelgen.h"

namespace {

// Self weight per m2 of the walls on the floor region whose origin panel is cell; 0 none.
double region_wall_weight(const int16_t* cell) {
  if (!cell) return 0;
  const int32_t n = wfc_rcnt(WF_KW_MJS);
  for (int32_t r = 0; r < n; ++r) {
    kw_mjs_rec m;
    if (!ml_read(WF_KW_MJS, r, m, true)) break;
    if (m.x == cell[0] && m.y == cell[1] && m.z == cell[2])
      return std::isfinite(m.weight) ? m.weight : 0;
  }
  return 0;
}

}  // namespace

int plan_slab_unit_load(int index, double unit_weight, const kj_snow_rec& snow, double out[4],
                        const int16_t* cell) {
  // The module's reading gives the dead load, the live load at 56, the seismic live load at 60
  // and the snow; the pass swaps in its own live load.
  slab_load v{};
  slab_load_get(ML_MODULE_B, index, unit_weight, snow, v, nullptr);
  slist_rec s{};
  slist_cache_get(ML_MODULE_B, index, s);
  const double q = std::fabs(s.slope) > 0.01 ? 1 / std::cos(std::atan2(s.slope, 10.0)) : 1;
  const int live = plan().floor_pass == 1 ? 2 : plan().floor_pass == 2 ? 4 : 3;
  const int used = ml_state().build[1].mode.roof_mode != 0 ? 2 : 3;  // as slab_load_get
  double shift = (s.loads[live] - s.loads[used]) * 0.001 * q;
  double dead = 0;
  if (ml_state().build[1].mode.load_set != 2) dead = region_wall_weight(cell);
  shift += dead;
  out[0] = v.long_term + shift;
  out[1] = v.snow;
  out[2] = v.seismic + dead;
  out[3] = v.long_snow + shift;
  return 0;
}

int plan_slist_get(int record, slist_rec& out) { return slist_cache_get(ML_MODULE_B, record, out); }

int beam_pt_formula(const beam_case_rec& in, beam_end_rec& out) {
  beam_point_load(in, out);
  const double p = in.load_p, l = in.span_len, a = in.load_start;
  out.m_mid = a < l / 2 ? p * a / 2 : p * (l - a) / 2;
  return 0;
}

void plan_load_add_girder(kjgw_rec& r, const kjgw_rec& img, double f) {
  kjgw_add_all(r, img, f, nullptr, nullptr);
}
void plan_load_add_ends(kjgw_rec& r, const kjgw_rec& img, double f) {
  kjgw_add_react(r, img, f, nullptr, nullptr);
}
void plan_load_add_col(kjcw_rec& r, const kjcw_rec& img, double f) {
  kjcw_add(r, img, f, nullptr, nullptr);
}

int girder_area_load(const floor_piece& piece, kjgw_rec* girder, kjcw_rec* column) {
  memload_state& st = ml_state();
  const kj_mode_rec& md = st.build[ML_MODULE_B].mode;
  const load_area_rec& la = load_area();
  const bool cant = md.cant_side != 0;
  if (!cant && (piece.slot < 0 || piece.slot >= LA_REGIONS)) return 0;
  const int16_t* cell = cant ? nullptr : la.region[piece.slot].c;
  const int level = cant ? piece.slot : cell[2];
  const int storey = plan_levels() - level - 1;
  // The slab's unit weight always from the storey's slab concrete.
  double gamma = 0;
  if (st.kj.kgs && storey >= 0 && storey < st.kj.kgs_n) gamma = kj_con_gamma(st.kj.kgs[storey].slab_conc);
  slab_load unit{};
  if (piece.slist >= 1) {
    double out[4];
    plan_slab_unit_load(piece.slist - 1, gamma, st.kj.snow, out, cell);
    unit = {out[0], out[1], out[2], out[3], 0};
  }
  floor_piece req = piece;
  req.mode = ML_MODULE_B;
  req.unit = &unit;
  req.point_formula = beam_pt_formula;
  ml_member_recs recs;
  recs.girder = girder;
  recs.column = column;
  return area_load_solve(req, recs, 0, 0);
}
