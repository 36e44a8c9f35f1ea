#include "masters/schema.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "common/afile/pmas.h"
#include "common/recfile/records/masters.h"

namespace {

template <class T>
constexpr col_type type_of() {
  using E = std::remove_cv_t<std::remove_all_extents_t<T>>;
  if constexpr (std::is_same_v<E, char>) return col_type::text;
  else if constexpr (std::is_same_v<E, int8_t>) return col_type::i8;
  else if constexpr (std::is_same_v<E, uint8_t>) return col_type::u8;
  else if constexpr (std::is_same_v<E, int16_t>) return col_type::i16;
  else if constexpr (std::is_same_v<E, int32_t>) return col_type::i32;
  else {
    static_assert(std::is_same_v<E, float>, "field type without a table column type");
    return col_type::f32;
  }
}

template <class T>
constexpr uint16_t elems() {
  if constexpr (std::is_array_v<T> && !std::is_same_v<std::remove_all_extents_t<T>, char>)
    return static_cast<uint16_t>(std::extent_v<T>);
  else
    return 1;
}

}  // namespace

// A scalar or array field of record S.
#define COL(S, f)                                                                        \
  master_column {                                                                        \
    #f, type_of<decltype(S::f)>(), static_cast<uint32_t>(offsetof(S, f)),                \
        elems<decltype(S::f)>(), static_cast<uint16_t>(sizeof(S::f) / elems<decltype(S::f)>()), \
        static_cast<uint16_t>(sizeof(S::f) / elems<decltype(S::f)>()), 0                  \
  }
// A text field holding at most n CP932 bytes.
#define TXT(S, f, n) \
  master_column { #f, col_type::text, static_cast<uint32_t>(offsetof(S, f)), 1, 0, sizeof(S::f), n }
// Field f of each element of the sub-record array S::a (element type E).
#define SUB(S, a, E, f)                                                                   \
  master_column {                                                                         \
    #f, type_of<decltype(E::f)>(), static_cast<uint32_t>(offsetof(S, a) + offsetof(E, f)), \
        static_cast<uint16_t>(std::extent_v<decltype(S::a)>), sizeof(E), sizeof(E::f), 0  \
  }

namespace {

template <class T>
T field(const uint8_t* rec, size_t off) {
  T v;
  std::memcpy(&v, rec + off, sizeof v);
  return v;
}

void ref(std::vector<master_ref>& out, std::string f, const char* target, int32_t v) {
  out.push_back({std::move(f), target, v});
}

std::string idx(const char* f, int i) { return std::string(f) + "[" + std::to_string(i + 1) + "]"; }

void refs_wkhan(const uint8_t* r, std::vector<master_ref>& out) {
  auto w = field<wkhan_rec>(r, 0);
  ref(out, "sunpo", "WK_SUNPO", w.sunpo);
  ref(out, "kyodo", "WK_KYODO", w.kyodo);
}

void refs_ftkyopi(const uint8_t* r, std::vector<master_ref>& out) {
  auto f = field<ftkyopi_rec>(r, 0);
  ref(out, "conc", "MCONC", f.conc);
  ref(out, "bar", "MTETSU", f.bar);
}

void refs_mlwll(const uint8_t* r, std::vector<master_ref>& out) {
  ref(out, "grade", "MTETSU", field<mlwll_rec>(r, 0).grade);
}

void refs_mlgir(const uint8_t* r, std::vector<master_ref>& out) {
  auto g = field<mlgir_rec>(r, 0);
  ref(out, "bar_grade", "MTETSU", g.bar_grade);
  ref(out, "stp_grade", "MTETSU", g.stp_grade);
}

void refs_mhiwll(const uint8_t* r, std::vector<master_ref>& out) {
  auto h = field<mhiwll_rec>(r, 0);
  for (int i = 0; i < 2; ++i) ref(out, idx("grade", i), "MTETSU", h.grade[i]);
}

void refs_sunpo(const uint8_t* r, std::vector<master_ref>& out) {
  auto s = field<wk_sunpo_rec>(r, 0);
  ref(out, "kdkei", "WK_KDKEI", s.kdkei);
  ref(out, "kdkei_stud", "WK_KDKEI", s.kdkei_stud);
}

void refs_seino(const uint8_t* r, std::vector<master_ref>& out) {
  auto s = field<wk_seino_rec>(r, 0);
  ref(out, "nail", "WK_KGTAI", s.nail);
  ref(out, "board", "WK_MENSEN", s.board);
}

void refs_wlist(const uint8_t* r, std::vector<master_ref>& out) {
  auto w = field<wlist_rec>(r, 0);
  for (int i = 0; i < 10; ++i) ref(out, idx("conc", i), "MCONC", w.conc[i]);
  // Only the finishes in use are references; the slots after them are not read.
  for (int i = 0; i < w.finish_count && i < 10; ++i) ref(out, idx("finish", i), "MSLBDL", w.finish[i]);
  ref(out, "stud_size", "WK_SUNPO", w.stud_size);
  ref(out, "stud_grade", w.clt ? "CLT" : "WK_KYODO", w.stud_grade);
  for (int i = 0; i < 2; ++i) ref(out, idx("face", i), "WK_SEINO", w.face[i]);
  ref(out, "copy_size", "WK_SUNPO", w.copy_size);
  ref(out, "copy_grade", w.clt ? "CLT" : "WK_KYODO", w.copy_grade);
  ref(out, "copy_plate", "WK_KYODO", w.copy_plate);
}

void refs_slist(const uint8_t* r, std::vector<master_ref>& out) {
  auto s = field<slist_rec>(r, 0);
  ref(out, "mload", "MLOAD", s.mload);
  for (int i = 0; i < 11; ++i) ref(out, idx("conc", i), "MCONC", s.conc[i]);
  for (int i = 0; i < s.item_count && i < 10; ++i) ref(out, idx("items", i), "MSLBDL", s.items[i]);
  ref(out, "joist_size", "WK_SUNPO", s.joist_size);
  ref(out, "joist_grade", "WK_KYODO", s.joist_grade);
}

void refs_klist(const uint8_t* r, std::vector<master_ref>& out) {
  auto k = field<klist2x4_rec>(r, 0);
  for (int i = 0; i < k.count && i < 5; ++i) {
    ref(out, idx("lintel_size", i), "WK_SUNPO", k.opening[i].lintel_size);
    ref(out, idx("lintel_grade", i), "WK_KYODO", k.opening[i].lintel_grade);
  }
}

void refs_clt(const uint8_t* r, std::vector<master_ref>& out) {
  auto c = field<clt_rec>(r, 0);
  for (int j = 0; j < c.plies && j < 15; ++j) ref(out, idx("lamina", j), "LAMINA", c.ply[j].lamina);
}

}  // namespace

const std::vector<master_def>& master_defs() {
  static const std::vector<master_def> defs = {
      {"WKIBO", "WKIBO", 6, sizeof(wkibo_rec), false,
       {TXT(wkibo_rec, name, 29), COL(wkibo_rec, storeys), COL(wkibo_rec, basements),
        COL(wkibo_rec, penthouses), COL(wkibo_rec, xspans), COL(wkibo_rec, yspans),
        COL(wkibo_rec, si_units)},
       nullptr},
      {"CDK", "Cdk", 40, sizeof(cdk_rec), true,
       {COL(cdk_rec, lever_arm), COL(cdk_rec, orth_walls), COL(cdk_rec, end_zone),
        COL(cdk_rec, cover), COL(cdk_rec, pitch_factor), COL(cdk_rec, output_kind),
        COL(cdk_rec, short_formula), COL(cdk_rec, dc)},
       nullptr},
      {"CSKI", "Cski", 41, sizeof(cski_rec), true,
       {COL(cski_rec, shear_kind), COL(cski_rec, factor), COL(cski_rec, strength)}, nullptr},
      {"FTKYOPI", "Ftkyopi", 68, sizeof(ftkyopi_rec), true,
       {COL(ftkyopi_rec, load), COL(ftkyopi_rec, depth), COL(ftkyopi_rec, gamma),
        COL(ftkyopi_rec, mat_alpha), COL(ftkyopi_rec, pile_alpha), COL(ftkyopi_rec, mat_cover),
        COL(ftkyopi_rec, value_24), COL(ftkyopi_rec, conc), COL(ftkyopi_rec, bar),
        COL(ftkyopi_rec, bar_size), COL(ftkyopi_rec, mat_method), COL(ftkyopi_rec, slab_support),
        COL(ftkyopi_rec, n_cap), COL(ftkyopi_rec, pc_limit), COL(ftkyopi_rec, pile_master),
        COL(ftkyopi_rec, drop_tension), COL(ftkyopi_rec, slab_dia), COL(ftkyopi_rec, slab_dia2),
        COL(ftkyopi_rec, slab_pitch), COL(ftkyopi_rec, fe), COL(ftkyopi_rec, fe_short)},
       refs_ftkyopi},
      {"GDXY", "Gdxy", 39, sizeof(gdxy_rec), true,
       {COL(gdxy_rec, slab_bars), COL(gdxy_rec, output_kind), COL(gdxy_rec, shear_kind),
        COL(gdxy_rec, alpha)},
       nullptr},
      {"GHAN", "Ghan", 37, sizeof(ghan_rec), true,
       {COL(ghan_rec, bar_factor), COL(ghan_rec, pw_min), COL(ghan_rec, pw_max),
        COL(ghan_rec, shear_formula), COL(ghan_rec, waist_walls), COL(ghan_rec, bend_return),
        COL(ghan_rec, return_factor), COL(ghan_rec, bar_source), COL(ghan_rec, bond_check),
        COL(ghan_rec, crack_test)},
       nullptr},
      {"GR_PRS", "Gr_prs", 26, sizeof(gr_prs_rec), true, {}, nullptr},
      {"HOKE", "Hoke", 44, sizeof(hoke_rec), true,
       {COL(hoke_rec, h_board), COL(hoke_rec, h_gypsum), COL(hoke_rec, ds_2x4),
        COL(hoke_rec, ds_wrc), COL(hoke_rec, ds_source), COL(hoke_rec, level_factors),
        COL(hoke_rec, capacity_forces)},
       nullptr},
      {"JIS_K", "Jis_k", 25, sizeof(jis_k_rec), true,
       {COL(jis_k_rec, height), COL(jis_k_rec, eaves_height), COL(jis_k_rec, period_height),
        COL(jis_k_rec, base_offset), COL(jis_k_rec, cph), COL(jis_k_rec, z), COL(jis_k_rec, tc),
        COL(jis_k_rec, co), COL(jis_k_rec, importance), COL(jis_k_rec, t_user),
        COL(jis_k_rec, storey_mode), COL(jis_k_rec, k_long), COL(jis_k_rec, k_centre),
        COL(jis_k_rec, end_zone), COL(jis_k_rec, end_zone_div), COL(jis_k_rec, roughness),
        COL(jis_k_rec, roof_shape), COL(jis_k_rec, base2_height), COL(jis_k_rec, v0),
        COL(jis_k_rec, wrc_height), COL(jis_k_rec, eaves), COL(jis_k_rec, roof_pitch),
        COL(jis_k_rec, light_roof), COL(jis_k_rec, wind_lower)},
       nullptr},
      {"MCONC", "MCONC", 101, sizeof(mconc_rec), true,
       {TXT(mconc_rec, name, 9), COL(mconc_rec, kind), COL(mconc_rec, fc), COL(mconc_rec, gamma),
        COL(mconc_rec, e), COL(mconc_rec, g), COL(mconc_rec, fc_long), COL(mconc_rec, fc_short),
        COL(mconc_rec, fs_long), COL(mconc_rec, fs_short), COL(mconc_rec, fa_long_top),
        COL(mconc_rec, fa_long_other), COL(mconc_rec, fa_short_top),
        COL(mconc_rec, fa_short_other)},
       nullptr},
      {"MHIWLL", "MHIWLL", 106, sizeof(mhiwll_rec), true,
       {TXT(mhiwll_rec, name, 11), COL(mhiwll_rec, size), COL(mhiwll_rec, count),
        COL(mhiwll_rec, grade)},
       refs_mhiwll},
      {"MLGIR", "MLGIR", 105, sizeof(mlgir_rec), true,
       {TXT(mlgir_rec, name, 9), COL(mlgir_rec, bar_size), COL(mlgir_rec, bar_grade),
        COL(mlgir_rec, stp_size), COL(mlgir_rec, stp_legs), COL(mlgir_rec, stp_pitch),
        COL(mlgir_rec, stp_grade), COL(mlgir_rec, counts), COL(mlgir_rec, row_gap),
        COL(mlgir_rec, bar_size2)},
       refs_mlgir},
      {"MLOAD", "MLOAD", 103, sizeof(mload_rec), true,
       // The text is copied into the 24-byte field of SLIST: at most 23 bytes keep its NUL.
       {TXT(mload_rec, name, 9), TXT(mload_rec, text, 23), COL(mload_rec, snow),
        COL(mload_rec, live)},
       nullptr},
      {"MLWLL", "MLWLL", 104, sizeof(mlwll_rec), true,
       {TXT(mlwll_rec, name, 11), COL(mlwll_rec, layout), COL(mlwll_rec, v_size),
        COL(mlwll_rec, h_size), COL(mlwll_rec, v_pitch), COL(mlwll_rec, h_pitch),
        COL(mlwll_rec, grade)},
       refs_mlwll},
      {"MSLBDL", "MSLBDL", 109, sizeof(mslbdl_rec), true,
       {TXT(mslbdl_rec, name, 9), COL(mslbdl_rec, per_area), TXT(mslbdl_rec, text, 23),
        COL(mslbdl_rec, value)},
       nullptr},
      {"MTETSU", "MTETSU", 102, sizeof(mtetsu_rec), true,
       {TXT(mtetsu_rec, name, 11), COL(mtetsu_rec, f), COL(mtetsu_rec, ft_long),
        COL(mtetsu_rec, ft_short), COL(mtetsu_rec, wft_long), COL(mtetsu_rec, wft_short)},
       nullptr},
      {"OUR_K", "Our_k", 29, sizeof(our_k_rec), true,
       {COL(our_k_rec, torsion), COL(our_k_rec, alpha_min), COL(our_k_rec, value_16)}, nullptr},
      {"SLIST", "Slist", 51, sizeof(slist_rec), true,
       {TXT(slist_rec, name, 8), COL(slist_rec, thick), COL(slist_rec, mload),
        COL(slist_rec, span_dir), COL(slist_rec, finish_weight), TXT(slist_rec, load_name, 23),
        COL(slist_rec, loads), COL(slist_rec, from_mload), COL(slist_rec, conc),
        COL(slist_rec, unit_load), COL(slist_rec, pressure_limit), COL(slist_rec, items),
        COL(slist_rec, item_qty), COL(slist_rec, item_count), COL(slist_rec, joist_pitch),
        COL(slist_rec, joist_size), COL(slist_rec, joist_grade), COL(slist_rec, slope_flag),
        COL(slist_rec, slope)},
       refs_slist},
      {"SL_GO", "Sl_go", 28, sizeof(sl_go_rec), true,
       {COL(sl_go_rec, l_shape), COL(sl_go_rec, t_shape)}, nullptr},
      {"SNOWS", "Snows", 27, sizeof(snows_rec), true,
       {COL(snows_rec, depth), COL(snows_rec, unit_weight), COL(snows_rec, kind),
        COL(snows_rec, f_long), COL(snows_rec, f_short), COL(snows_rec, f_seismic_beam),
        COL(snows_rec, f_seismic), COL(snows_rec, f_wind)},
       nullptr},
      {"WK_KANA", "WK_KANA", 116, sizeof(wk_kana_rec), true,
       {TXT(wk_kana_rec, name, 9), TXT(wk_kana_rec, text, 23), COL(wk_kana_rec, capacity),
        COL(wk_kana_rec, steel_f), COL(wk_kana_rec, diameter), COL(wk_kana_rec, short_term),
        COL(wk_kana_rec, class_code), COL(wk_kana_rec, tie_rod), COL(wk_kana_rec, k),
        COL(wk_kana_rec, rod_studs), COL(wk_kana_rec, value_86), COL(wk_kana_rec, area)},
       nullptr},
      {"WK_KDKEI", "WK_KDKEI", 113, sizeof(wk_kdkei_rec), true,
       {TXT(wk_kdkei_rec, name, 11), COL(wk_kdkei_rec, fc), COL(wk_kdkei_rec, fb),
        COL(wk_kdkei_rec, ft), COL(wk_kdkei_rec, fs)},
       nullptr},
      {"WK_KGTAI", "WK_KGTAI", 111, sizeof(wk_kgtai_rec), true,
       {TXT(wk_kgtai_rec, name, 9), COL(wk_kgtai_rec, board), COL(wk_kgtai_rec, nail),
        COL(wk_kgtai_rec, species), COL(wk_kgtai_rec, size), COL(wk_kgtai_rec, value_18),
        COL(wk_kgtai_rec, shear), COL(wk_kgtai_rec, slip), COL(wk_kgtai_rec, value_60),
        COL(wk_kgtai_rec, capacity)},
       nullptr},
      {"WK_KYODO", "WK_KYODO", 110, sizeof(wk_kyodo_rec), true,
       {TXT(wk_kyodo_rec, name, 9), TXT(wk_kyodo_rec, text, 23), COL(wk_kyodo_rec, species),
        COL(wk_kyodo_rec, stress_class), COL(wk_kyodo_rec, grading), COL(wk_kyodo_rec, grade),
        COL(wk_kyodo_rec, makeup), COL(wk_kyodo_rec, symmetric), COL(wk_kyodo_rec, fc),
        COL(wk_kyodo_rec, ft), COL(wk_kyodo_rec, fb), COL(wk_kyodo_rec, value_60),
        COL(wk_kyodo_rec, fs), COL(wk_kyodo_rec, e), COL(wk_kyodo_rec, fcv)},
       nullptr},
      {"WK_MENSEN", "WK_MENSEN", 112, sizeof(wk_mensen_rec), true,
       {TXT(wk_mensen_rec, name, 9), COL(wk_mensen_rec, kind), TXT(wk_mensen_rec, text, 23),
        COL(wk_mensen_rec, t), COL(wk_mensen_rec, value_40), COL(wk_mensen_rec, g)},
       nullptr},
      {"WK_SEINO", "WK_SEINO", 115, sizeof(wk_seino_rec), true,
       {TXT(wk_seino_rec, name, 8), COL(wk_seino_rec, material), COL(wk_seino_rec, thick),
        COL(wk_seino_rec, width), COL(wk_seino_rec, direct), COL(wk_seino_rec, height),
        COL(wk_seino_rec, pitch), COL(wk_seino_rec, nails), COL(wk_seino_rec, nail), COL(wk_seino_rec, board),
        COL(wk_seino_rec, multiplier), COL(wk_seino_rec, face_factor),
        COL(wk_seino_rec, p_direct), COL(wk_seino_rec, k_direct), COL(wk_seino_rec, ultimate)},
       refs_seino},
      {"WK_SUNPO", "WK_SUNPO", 114, sizeof(wk_sunpo_rec), true,
       {TXT(wk_sunpo_rec, name, 8), COL(wk_sunpo_rec, b), COL(wk_sunpo_rec, d),
        COL(wk_sunpo_rec, kdkei), COL(wk_sunpo_rec, kdkei_stud)},
       refs_sunpo},
      {"WKHAN", "Wkhan", 43, sizeof(wkhan_rec), true,
       {COL(wkhan_rec, method), COL(wkhan_rec, q_unit), COL(wkhan_rec, drift_div),
        COL(wkhan_rec, sunpo), COL(wkhan_rec, kyodo), COL(wkhan_rec, performance),
        COL(wkhan_rec, grade), COL(wkhan_rec, lx), COL(wkhan_rec, ly), COL(wkhan_rec, soil),
        COL(wkhan_rec, strip_width), COL(wkhan_rec, found_weight), COL(wkhan_rec, strips),
        COL(wkhan_rec, defl_div), COL(wkhan_rec, defl_mm), COL(wkhan_rec, effective),
        COL(wkhan_rec, col_choice), COL(wkhan_rec, model), COL(wkhan_rec, dims)},
       refs_wkhan},
      {"WLIST", "Wlist", 50, sizeof(wlist_rec), true,
       {TXT(wlist_rec, name, 8), COL(wlist_rec, kind), COL(wlist_rec, end_studs),
        COL(wlist_rec, layers), COL(wlist_rec, layer_weight), COL(wlist_rec, position),
        COL(wlist_rec, conc), COL(wlist_rec, finish_count), COL(wlist_rec, finish),
        COL(wlist_rec, finish_qty), COL(wlist_rec, stud_size), COL(wlist_rec, stud_grade),
        COL(wlist_rec, studs), COL(wlist_rec, stud_pitch), COL(wlist_rec, conc_thick),
        COL(wlist_rec, face), COL(wlist_rec, multiplier), COL(wlist_rec, face_unused),
        COL(wlist_rec, clt), COL(wlist_rec, end_columns), COL(wlist_rec, copy_size),
        COL(wlist_rec, copy_grade), COL(wlist_rec, copy_plate), COL(wlist_rec, end_column),
        COL(wlist_rec, kind2_thick)},
       refs_wlist},
      {"KLIST2X4", "Klist2x4", 192, sizeof(klist2x4_rec), true,
       {TXT(klist2x4_rec, name, 8), COL(klist2x4_rec, count), COL(klist2x4_rec, weight),
        SUB(klist2x4_rec, opening, klist_opening, x),
        SUB(klist2x4_rec, opening, klist_opening, sill),
        SUB(klist2x4_rec, opening, klist_opening, width),
        SUB(klist2x4_rec, opening, klist_opening, height),
        SUB(klist2x4_rec, opening, klist_opening, group),
        SUB(klist2x4_rec, opening, klist_opening, lintels),
        SUB(klist2x4_rec, opening, klist_opening, lintel_size),
        SUB(klist2x4_rec, opening, klist_opening, lintel_grade),
        SUB(klist2x4_rec, opening, klist_opening, not_in_wall),
        SUB(klist2x4_rec, opening, klist_opening, sum_n),
        SUB(klist2x4_rec, opening, klist_opening, clt_column)},
       refs_klist},
      {"LAMINA", "lamina", 217, sizeof(lamina_rec), true,
       {TXT(lamina_rec, name, 35), TXT(lamina_rec, text, 24), COL(lamina_rec, grading),
        COL(lamina_rec, grade), COL(lamina_rec, fc), COL(lamina_rec, ft), COL(lamina_rec, fb),
        COL(lamina_rec, value_176), COL(lamina_rec, e), COL(lamina_rec, value_188)},
       nullptr},
      {"CLT", "clt", 218, sizeof(clt_rec), true,
       {TXT(clt_rec, name, 11), COL(clt_rec, layers), COL(clt_rec, plies),
        COL(clt_rec, ply_thick), COL(clt_rec, n), COL(clt_rec, s),
        SUB(clt_rec, ply, clt_ply, direction), SUB(clt_rec, ply, clt_ply, lamina)},
       refs_clt},
  };
  return defs;
}

const std::vector<master_def>& pile_master_defs() {
  // A guideline name may fill its field (it then has no NUL).
  static const std::vector<master_def> defs = {
      {"FTPMAS", "FTPMAS", AF_PMAS, sizeof(pmas_rec), false,
       {COL(pmas_rec, gl_no), TXT(pmas_rec, gl_name, 32), TXT(pmas_rec, gl_subname, 8)}, nullptr},
      {"FTPMAS2", "FTPMAS2", AF_PMAS2, sizeof(pmas_rec), false,
       {COL(pmas_rec, gl_no), TXT(pmas_rec, gl_name, 32), TXT(pmas_rec, gl_subname, 8)}, nullptr},
  };
  return defs;
}

const master_def* master_def_find(const std::string& table) {
  for (const auto& d : master_defs())
    if (table == d.table) return &d;
  return nullptr;
}

const std::vector<const char*>& standard_master_names() {
  static const std::vector<const char*> names = {
      "WKLIST", "MCONC", "MTETSU", "MLOAD", "MLWLL", "MLGIR", "MHIWLL", "MHIGIR", "SISIN_MAST",
      "MSLBDL", "WK_KYODO", "WK_KGTAI", "WK_MENSEN", "WK_KDKEI", "WK_SUNPO", "WK_SEINO", "MOKUP"};
  return names;
}
