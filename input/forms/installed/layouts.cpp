#include "input/forms/installed/layouts.h"

#include <cstddef>
#include <type_traits>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"

namespace {

template <class T>
constexpr char letter_of() {
  if constexpr (std::is_same_v<T, char>) return 'c';
  else if constexpr (sizeof(T) == 1) return 'b';
  else if constexpr (std::is_same_v<T, float>) return 'f';
  else if constexpr (std::is_same_v<T, double>) return 'd';
  else if constexpr (sizeof(T) == 2) return 's';
  else if constexpr (sizeof(T) == 4) return 'l';
  else return 0;
}

template <class E>
void add(form_layout& l, const char* name, size_t offset, size_t total) {
  form_field f;
  f.name = name;
  f.offset = static_cast<int32_t>(offset);
  f.elem = static_cast<int32_t>(sizeof(E));
  f.count = static_cast<int32_t>(total / sizeof(E));
  f.letter = letter_of<E>();
  if (f.letter == 'c') {  // a text is one field of its whole width
    f.elem = static_cast<int32_t>(total);
    f.count = 1;
  }
  l.fields.push_back(f);
}

// Members of each element of a nested record array.
template <class E>
void add_nested(form_layout& l, const char* array, const char* member, size_t array_offset,
                size_t stride, size_t count, size_t member_offset, size_t member_size) {
  for (size_t i = 0; i < count; ++i) {
    const std::string name = std::string(array) + "[" + std::to_string(i) + "]." + member;
    add<E>(l, name.c_str(), array_offset + i * stride + member_offset, member_size);
  }
}

#define ELEM(R, m) std::remove_all_extents_t<decltype(R::m)>
#define F(R, m) add<ELEM(R, m)>(l, #m, offsetof(R, m), sizeof(R::m))
#define N(R, a, S, m)                                                                   \
  add_nested<ELEM(S, m)>(l, #a, #m, offsetof(R, a), sizeof(S), sizeof(R::a) / sizeof(S), \
                         offsetof(S, m), sizeof(S::m))

template <class R>
form_layout make(const char* sheet, const char* file, bool one_record) {
  form_layout l;
  l.sheet = sheet;
  l.file = file;
  l.size = static_cast<int32_t>(sizeof(R));
  l.one_record = one_record;
  return l;
}

std::vector<form_layout> build() {
  std::vector<form_layout> v;
  {
    using R = wlist_rec;
    form_layout l = make<R>("wlist", "WLIST", false);
    F(R, name); F(R, kind); F(R, end_studs); F(R, layers); F(R, layer_weight); F(R, position);
    F(R, conc); F(R, finish_count); F(R, finish); F(R, finish_qty); F(R, stud_size);
    F(R, stud_grade); F(R, studs); F(R, stud_pitch); F(R, conc_thick); F(R, face);
    F(R, multiplier); F(R, face_unused); F(R, clt); F(R, end_columns); F(R, copy_size);
    F(R, copy_grade); F(R, copy_plate); F(R, end_column); F(R, kind2_thick);
    v.push_back(l);
  }
  {
    using R = slist_rec;
    form_layout l = make<R>("slist", "SLIST", false);
    F(R, name); F(R, thick); F(R, mload); F(R, span_dir); F(R, finish_weight); F(R, load_name);
    F(R, loads); F(R, from_mload); F(R, conc); F(R, unit_load); F(R, pressure_limit);
    F(R, items); F(R, item_qty); F(R, item_count); F(R, joist_pitch); F(R, joist_size);
    F(R, joist_grade); F(R, slope_flag); F(R, slope);
    v.push_back(l);
  }
  {
    using R = glist_rec;
    form_layout l = make<R>("glist", "GLIST", false);
    F(R, name); F(R, kind); F(R, width); F(R, depth); F(R, finish_shape); F(R, finish_load);
    F(R, slab_thick); F(R, sunpo); F(R, plies); F(R, sill); F(R, dodai);
    // The lumber grade of a dimension-lumber beam: the WK_KYODO number the record keeps in
    // bytes 42-43, which the timber check reads.
    add<int16_t>(l, "kyodo", offsetof(R, res_42), sizeof(R::res_42));
    v.push_back(l);
  }
  {
    using R = klist2x4_rec;
    using S = klist_opening;
    form_layout l = make<R>("klist", "KLIST2X4", false);
    F(R, name); F(R, count); F(R, weight);
    N(R, opening, S, x); N(R, opening, S, sill); N(R, opening, S, width);
    N(R, opening, S, height); N(R, opening, S, group); N(R, opening, S, lintels);
    N(R, opening, S, lintel_size); N(R, opening, S, lintel_grade); N(R, opening, S, not_in_wall);
    N(R, opening, S, sum_n); N(R, opening, S, clt_column);
    v.push_back(l);
  }
  {
    using R = jis_k_rec;
    form_layout l = make<R>("jis_k", "JIS_K", true);
    F(R, height); F(R, eaves_height); F(R, period_height); F(R, base_offset); F(R, cph);
    F(R, z); F(R, tc); F(R, co); F(R, importance); F(R, t_user); F(R, storey_mode);
    F(R, k_long); F(R, k_centre); F(R, end_zone); F(R, end_zone_div); F(R, roughness);
    F(R, roof_shape); F(R, base2_height); F(R, v0); F(R, wrc_height); F(R, eaves);
    F(R, roof_pitch); F(R, light_roof); F(R, wind_lower);
    v.push_back(l);
  }
  {
    using R = snows_rec;
    form_layout l = make<R>("snows", "SNOWS", true);
    F(R, depth); F(R, unit_weight); F(R, kind); F(R, f_long); F(R, f_short);
    F(R, f_seismic_beam); F(R, f_seismic); F(R, f_wind);
    v.push_back(l);
  }
  {
    using R = sl_go_rec;
    form_layout l = make<R>("sl_go", "SL_GO", true);
    F(R, l_shape); F(R, t_shape);
    v.push_back(l);
  }
  {
    using R = our_k_rec;
    form_layout l = make<R>("our_k", "OUR_K", true);
    F(R, torsion); F(R, alpha_min); F(R, value_16);
    v.push_back(l);
  }
  {
    using R = ghan_rec;
    form_layout l = make<R>("ghan", "GHAN", true);
    F(R, bar_factor); F(R, pw_min); F(R, pw_max); F(R, shear_formula); F(R, waist_walls);
    F(R, bend_return); F(R, return_factor); F(R, bar_source); F(R, bond_check); F(R, crack_test);
    v.push_back(l);
  }
  {
    using R = gdxy_rec;
    form_layout l = make<R>("gdxy", "GDXY", true);
    F(R, slab_bars); F(R, output_kind); F(R, shear_kind); F(R, alpha);
    v.push_back(l);
  }
  {
    using R = cdk_rec;
    form_layout l = make<R>("cdk", "CDK", true);
    F(R, lever_arm); F(R, orth_walls); F(R, end_zone); F(R, cover); F(R, pitch_factor);
    F(R, output_kind); F(R, short_formula); F(R, dc);
    v.push_back(l);
  }
  {
    using R = cski_rec;
    form_layout l = make<R>("cski", "CSKI", true);
    F(R, shear_kind); F(R, factor); F(R, strength);
    v.push_back(l);
  }
  {
    using R = hoke_rec;
    form_layout l = make<R>("hoke", "HOKE", true);
    F(R, h_board); F(R, h_gypsum); F(R, ds_2x4); F(R, ds_wrc); F(R, ds_source);
    F(R, level_factors); F(R, capacity_forces);
    v.push_back(l);
  }
  {
    using R = ftkyopi_rec;
    form_layout l = make<R>("ftkyopi", "FTKYOPI", true);
    F(R, load); F(R, depth); F(R, gamma); F(R, mat_alpha); F(R, pile_alpha); F(R, mat_cover);
    F(R, value_24); F(R, conc); F(R, bar); F(R, bar_size); F(R, mat_method); F(R, slab_support);
    F(R, n_cap); F(R, pc_limit); F(R, pile_master); F(R, drop_tension); F(R, slab_dia);
    F(R, slab_dia2); F(R, slab_pitch); F(R, fe); F(R, fe_short);
    v.push_back(l);
  }
  {
    using R = kslist_rec;
    form_layout l = make<R>("kslist", "KSLIST", false);
    F(R, name); F(R, count); F(R, pile_pos); F(R, column); F(R, percent); F(R, grp);
    F(R, s_ahon); F(R, base_load); F(R, ftftin); F(R, found_kind); F(R, force);
    v.push_back(l);
  }
  {
    using R = so_gs_rec;
    form_layout l = make<R>("so_gs", "SO_GS", false);
    F(R, beam_conc); F(R, slab_conc); F(R, floor_nail); F(R, nail_pitch); F(R, board);
    v.push_back(l);
  }
  {
    using R = s_s_rec;
    form_layout l = make<R>("s_s", "S_S", false);
    F(R, area); F(R, cant_area); F(R, computed);
    v.push_back(l);
  }
  {
    using R = o_wari_rec;
    form_layout l = make<R>("o_wari", "O_WARI", false);
    F(R, beam); F(R, pier);
    v.push_back(l);
  }
  {
    using R = so_gp_rec;
    form_layout l = make<R>("so_gp", "SO_GP", false);
    F(R, dt);
    v.push_back(l);
  }
  for (const char* sheet : {"ki_mc", "ki_mg"}) {
    using R = ki_mc_rec;
    form_layout l = make<R>(sheet, sheet[4] == 'c' ? "KI_MC" : "KI_MG", false);
    F(R, bound); F(R, number);
    v.push_back(l);
  }
  {
    using R = ki_hy_rec;
    form_layout l = make<R>("ki_hy", "KI_HY", false);
    F(R, ds);
    v.push_back(l);
  }
  {
    using R = wind_rec;
    form_layout l = make<R>("wind", "WIND", false);
    F(R, q); F(R, cf); F(R, area_lower); F(R, area_upper); F(R, roof_cf);
    v.push_back(l);
  }
  {
    using R = mconc_rec;
    form_layout l = make<R>("mconc", "MCONC", false);
    F(R, name); F(R, kind); F(R, fc); F(R, gamma); F(R, e); F(R, g); F(R, fc_long); F(R, fc_short); F(R, fs_long); F(R, fs_short); F(R, fa_long_top); F(R, fa_long_other); F(R, fa_short_top); F(R, fa_short_other);
    v.push_back(l);
  }
  {
    using R = mtetsu_rec;
    form_layout l = make<R>("mtetsu", "MTETSU", false);
    F(R, name); F(R, f); F(R, ft_long); F(R, ft_short); F(R, wft_long); F(R, wft_short); F(R, used);
    v.push_back(l);
  }
  {
    using R = mload_rec;
    form_layout l = make<R>("mload", "MLOAD", false);
    F(R, name); F(R, text); F(R, snow); F(R, live);
    v.push_back(l);
  }
  {
    using R = mlwll_rec;
    form_layout l = make<R>("mlwll", "MLWLL", false);
    F(R, name); F(R, layout); F(R, v_size); F(R, h_size); F(R, v_pitch); F(R, h_pitch); F(R, grade);
    v.push_back(l);
  }
  {
    using R = mlgir_rec;
    form_layout l = make<R>("mlgir", "MLGIR", false);
    F(R, name); F(R, bar_size); F(R, old_counts); F(R, bar_grade); F(R, stp_size); F(R, stp_legs); F(R, stp_pitch); F(R, stp_grade); F(R, counts); F(R, row_gap); F(R, bar_size2);
    v.push_back(l);
  }
  {
    using R = mhiwll_rec;
    form_layout l = make<R>("mhiwll", "MHIWLL", false);
    F(R, name); F(R, size); F(R, count); F(R, grade);
    v.push_back(l);
  }
  {
    using R = mslbdl_rec;
    form_layout l = make<R>("mslbdl", "MSLBDL", false);
    F(R, name); F(R, per_area); F(R, text); F(R, value);
    v.push_back(l);
  }
  {
    using R = wk_kyodo_rec;
    form_layout l = make<R>("wk_kyodo", "WK_KYODO", false);
    F(R, name); F(R, text); F(R, species); F(R, stress_class); F(R, grading); F(R, grade); F(R, makeup); F(R, symmetric); F(R, fc); F(R, ft); F(R, fb); F(R, value_60); F(R, fs); F(R, e); F(R, fcv);
    v.push_back(l);
  }
  {
    using R = wk_kgtai_rec;
    form_layout l = make<R>("wk_kgtai", "WK_KGTAI", false);
    F(R, name); F(R, board); F(R, nail); F(R, species); F(R, size); F(R, value_18); F(R, shear); F(R, slip); F(R, value_60); F(R, capacity);
    v.push_back(l);
  }
  {
    using R = wk_mensen_rec;
    form_layout l = make<R>("wk_mensen", "WK_MENSEN", false);
    F(R, name); F(R, kind); F(R, text); F(R, t); F(R, value_40); F(R, g);
    v.push_back(l);
  }
  {
    using R = wk_kdkei_rec;
    form_layout l = make<R>("wk_kdkei", "WK_KDKEI", false);
    F(R, name); F(R, fc); F(R, fb); F(R, ft); F(R, fs);
    v.push_back(l);
  }
  {
    using R = wk_sunpo_rec;
    form_layout l = make<R>("wk_sunpo", "WK_SUNPO", false);
    F(R, name); F(R, b); F(R, d); F(R, kdkei); F(R, kdkei_stud);
    v.push_back(l);
  }
  {
    using R = wk_seino_rec;
    form_layout l = make<R>("wk_seino", "WK_SEINO", false);
    F(R, name); F(R, material); F(R, thick); F(R, width); F(R, direct); F(R, height); F(R, pitch); F(R, nails); F(R, nail); F(R, board); F(R, derived); F(R, multiplier); F(R, face_factor); F(R, p_direct); F(R, k_direct); F(R, ultimate);
    v.push_back(l);
  }
  {
    using R = wk_kana_rec;
    form_layout l = make<R>("wk_kana", "WK_KANA", false);
    F(R, name); F(R, text); F(R, capacity); F(R, steel_f); F(R, diameter); F(R, short_term); F(R, class_code); F(R, tie_rod); F(R, k); F(R, rod_studs); F(R, value_86); F(R, area);
    v.push_back(l);
  }
  {
    using R = wkibo_rec;
    form_layout l = make<R>("wkibo", "WKIBO", false);
    F(R, name); F(R, storeys); F(R, basements); F(R, penthouses); F(R, xspans); F(R, yspans);
    F(R, si_units);
    v.push_back(l);
  }
  {
    using R = jintsu_rec;
    form_layout l = make<R>("jintsu", "JINTSU", false);
    F(R, name); F(R, pos); F(R, width); F(R, height);
    v.push_back(l);
  }
  {
    using R = clist_rec;
    form_layout l = make<R>("clist", "CLIST", false);
    F(R, name); F(R, kind); F(R, b); F(R, d); F(R, value_24); F(R, value_26);
    v.push_back(l);
  }
  {
    using R = alod_rec;
    form_layout l = make<R>("alod", "ALOD", false);
    F(R, name); F(R, active); F(R, storey); F(R, gravity_load); F(R, weight_load); F(R, x);
    F(R, y);
    v.push_back(l);
  }
  {
    using R = slkl_rec;
    form_layout l = make<R>("slkl", "SLKL", false);
    F(R, name); F(R, bar_size); F(R, bar_count); F(R, area); F(R, steel);
    v.push_back(l);
  }
  {
    using R = gdlist_rec;
    form_layout l = make<R>("gdlist", "GDLIST", false);
    F(R, name); F(R, glist); F(R, mlgir); F(R, storey);
    v.push_back(l);
  }
  {
    using R = ki_qi_rec;
    form_layout l = make<R>("ki_qi", "KI_QI", false);
    F(R, wi); F(R, ai); F(R, ci); F(R, qi); F(R, given); F(R, extra_weight); F(R, tau);
    v.push_back(l);
  }
  {
    using R = ki_gh_rec;
    form_layout l = make<R>("ki_gh", "KI_GH", false);
    F(R, rs); F(R, re); F(R, rs_given); F(R, re_given);
    v.push_back(l);
  }
  {
    using R = wklist_rec;
    form_layout l = make<R>("wklist", "WKLIST", false);
    F(R, name); F(R, hold_down); F(R, anchors); F(R, anchor_dia); F(R, no_hardware);
    F(R, hw_factor); F(R, anchor_fb); F(R, factor);
    v.push_back(l);
  }
  {
    using R = ftftin_rec;
    form_layout l = make<R>("ftftin", "FTFTIN", false);
    F(R, name); F(R, surcharge); F(R, df); F(R, gamma); F(R, alpha); F(R, cover); F(R, arm);
    F(R, size_x); F(R, size_y); F(R, thick); F(R, cantilever); F(R, conc); F(R, steel);
    F(R, bar_size); F(R, divisions);
    v.push_back(l);
  }
  {
    using R = ftpind_rec;
    form_layout l = make<R>("ftpind", "FTPIND", false);
    F(R, total); F(R, resisting);
    v.push_back(l);
  }
  {
    using R = kmm_rec;
    form_layout l = make<R>("kmm", "KMM", false);
    F(R, name); F(R, spans); F(R, kslist); F(R, m_long); F(R, m_seismic); F(R, arm);
    v.push_back(l);
  }
  {
    using R = wkhan2_rec;
    using S = wkhan_rec;
    form_layout l = make<R>("wkhan2", "WKHAN2", false);
#define H(m) add<ELEM(S, m)>(l, "head." #m, offsetof(R, head) + offsetof(S, m), sizeof(S::m))
    H(method); H(q_unit); H(drift_div); H(sunpo); H(kyodo); H(performance); H(grade); H(lx);
    H(ly); H(soil); H(strip_width); H(found_weight); H(strips); H(defl_div); H(defl_mm);
    H(effective); H(col_choice); H(model); H(dims);
#undef H
    F(R, ductility_off); F(R, defl_increase); F(R, wrc_drift); F(R, end_demand); F(R, ductility);
    F(R, defl_factor); F(R, wall_qty_factor); F(R, shear_set); F(R, fes_shear); F(R, route2);
    F(R, ortho_length); F(R, strip_width_y); F(R, drift_limit);
    v.push_back(l);
  }
  {
    using R = webase2_rec;
    using S = webase_rec;
    form_layout l = make<R>("webase2", "WEBASE2", false);
#define H(m) add<ELEM(S, m)>(l, "head." #m, offsetof(R, head) + offsetof(S, m), sizeof(S::m))
    H(name); H(place); H(use); H(owner); H(side_text); H(found_kind);
#undef H
    // Each line of the designer entry columns is a text of its own.
    for (size_t g = 0; g < 4; ++g)
      for (size_t t = 0; t < 3; ++t) {
        const std::string n = "entry[" + std::to_string(g) + "][" + std::to_string(t) + "]";
        add<char>(l, n.c_str(), offsetof(R, entry) + (3 * g + t) * sizeof(R::entry[0][0]),
                  sizeof(R::entry[0][0]));
      }
    F(R, designer); F(R, summary_use);
    v.push_back(l);
  }
  {
    using R = lamina_rec;
    form_layout l = make<R>("lamina", "LAMINA", false);
    F(R, name); F(R, text); F(R, grading); F(R, grade); F(R, fc); F(R, ft); F(R, fb);
    F(R, value_176); F(R, e); F(R, value_188);
    v.push_back(l);
  }
  {
    using R = clt_rec;
    using S = clt_ply;
    form_layout l = make<R>("clt", "CLT", false);
    F(R, name); F(R, layers); F(R, plies); F(R, width); F(R, width2); F(R, ply_thick);
    F(R, thick); F(R, n); F(R, s);
    N(R, ply, S, direction); N(R, ply, S, lamina);
    v.push_back(l);
  }
  {
    using R = tlist_load_rec;
    form_layout l = make<R>("tlist", "TLIST", false);
    F(R, name); F(R, shape); F(R, groups); F(R, value1); F(R, point1); F(R, lengths);
    F(R, widths); F(R, value2); F(R, point2);
    v.push_back(l);
  }
  {
    using R = ctlst_load_rec;
    form_layout l = make<R>("ctlst", "CTLST", false);
    F(R, name); F(R, kind); F(R, groups); F(R, value1); F(R, point1); F(R, distance);
    F(R, value2); F(R, point2);
    v.push_back(l);
  }
  {
    using R = wk_dodai_rec;
    form_layout l = make<R>("wk_dodai", "WK_DODAI", false);
    F(R, name); F(R, bolt_dia); F(R, bolt_steel); F(R, kyodo); F(R, sunpo); F(R, bolt_length);
    v.push_back(l);
  }
  {
    using R = kst_rec;
    using S = kst_group;
    form_layout l = make<R>("kst", "KST", false);
    N(R, group, S, text); F(R, force);
    v.push_back(l);
  }
  {
    using R = ki_wl_rec;
    form_layout l = make<R>("ki_wl", "KI_WL", false);
    F(R, wall_conc); F(R, connector); F(R, connector_max); F(R, value_22); F(R, value_24);
    F(R, corner); F(R, corner_max); F(R, class_outer); F(R, class_inner); F(R, class_3);
    F(R, plate_size); F(R, plate_grade);
    v.push_back(l);
  }
  {
    using R = ftpil_rec;
    using S = ftpil_size_rec;
    form_layout l = make<R>("ftpil", "FTPIL", false);
    F(R, name); F(R, master); F(R, group); F(R, fixed_size); F(R, spacing); F(R, edge);
    F(R, adjacent_reduce); F(R, single_reduce); F(R, kind_code); F(R, conc_kgf); F(R, route);
    F(R, tip); F(R, length); F(R, head_fixity); F(R, conc_reduced); F(R, bar_steel); F(R, cover);
    F(R, bar_ratio_min); F(R, tip_n); F(R, ns); F(R, qu); F(R, ls); F(R, lc); F(R, entry);
    F(R, nh10); F(R, lh);
    for (int j = 0; j < FTPIL_SPECS; ++j)
      for (int k = 0; k < FTPIL_SIZES; ++k) {
        const size_t at = offsetof(R, size) + sizeof(S) * (FTPIL_SIZES * j + k);
        const std::string e = "size[" + std::to_string(j) + "][" + std::to_string(k) + "].";
        add<float>(l, (e + "ra_long").c_str(), at + offsetof(S, ra_long), 4);
        add<float>(l, (e + "ra_short").c_str(), at + offsetof(S, ra_short), 4);
        add<float>(l, (e + "spacing").c_str(), at + offsetof(S, spacing), 4);
        add<float>(l, (e + "edge").c_str(), at + offsetof(S, edge), 4);
        add<float>(l, (e + "e0").c_str(), at + offsetof(S, e0), 4);
      }
    v.push_back(l);
  }
  {
    using R = wk_truss_rec;
    using S = wk_truss_block;
    form_layout l = make<R>("wk_truss", "WK_TRUSS", false);
    F(R, name); F(R, title); F(R, shape); F(R, nails_min); F(R, nail_faces); F(R, design);
    F(R, kyodo); F(R, kgtai); F(R, divisions); F(R, span); F(R, height); F(R, height2);
    F(R, spacing); F(R, dead); F(R, live); F(R, snow); F(R, snow_short); F(R, wind_height);
    F(R, cp_left); F(R, cp_right); F(R, shear_form); F(R, creep); F(R, defl_factor);
    F(R, slope); F(R, point);
    N(R, block, S, plies); N(R, block, S, sunpo); N(R, block, S, f_sys);
    v.push_back(l);
  }
  {
    using R = dmsumipt_rec;
    form_layout l = make<R>("dmsumipt", "DMSUMIPT", false);
    F(R, name); F(R, type);
    v.push_back(l);
  }
  {
    using R = wk_2jizai_rec;
    form_layout l = make<R>("wk_2jizai", "WK_2JIZAI", false);
    F(R, name); F(R, kind); F(R, swap6); F(R, pieces); F(R, swap); F(R, remark); F(R, sunpo);
    F(R, kyodo); F(R, defl_div); F(R, cantilever); F(R, span); F(R, width); F(R, pitch); F(R, e_percent);
    F(R, dead); F(R, live); F(R, snow); F(R, snow_short); F(R, wind_height); F(R, wind_c);
    F(R, bending); F(R, live_defl); F(R, shear_form); F(R, creep); F(R, axial);
    v.push_back(l);
  }
  {
    using R = ohan_inp_rec;
    form_layout l = make<R>("wk_ohang", "OHAN_INP", false);
    F(R, name); F(R, remark); F(R, pieces); F(R, design); F(R, sunpo); F(R, kyodo); F(R, kana);
    F(R, back_span); F(R, overhang); F(R, width); F(R, pitch); F(R, dead); F(R, live);
    F(R, live_hw); F(R, snow); F(R, snow_short); F(R, creep); F(R, tip); F(R, shear_form);
    F(R, defl_factor); F(R, bending); F(R, wind_height); F(R, wind_c);
    v.push_back(l);
  }
  {
    using R = box_inp_rec;
    using S = box_point_rec;
    form_layout l = make<R>("box_inp", "BOX_INP", false);
    F(R, name); F(R, title); F(R, pressure_side); F(R, first_open); F(R, last_open);
    F(R, points); F(R, design); F(R, buoyancy); F(R, stress_set); F(R, snow_on); F(R, spans);
    F(R, cover); F(R, mconc); F(R, mtetsu); F(R, bar_d1); F(R, bar_pitch_end); F(R, bar_d2);
    F(R, bar_spacing_max); F(R, span_len); F(R, height); F(R, thick); F(R, spring); F(R, k0);
    F(R, hs_left); F(R, hw_left); F(R, dead_top); F(R, dead_bottom); F(R, live_top);
    F(R, live_bottom); F(R, gamma_s); F(R, gamma_w); F(R, gamma_c); F(R, depth);
    F(R, hs_right); F(R, hw_right); F(R, bearing); F(R, friction); F(R, snow_long);
    F(R, snow_short); F(R, snow_weight); F(R, snow_depth); F(R, bar_pitch_mid);
    N(R, point, S, on_bottom); N(R, point, S, x); N(R, point, S, vertical);
    N(R, point, S, horizontal);
    v.push_back(l);
  }
  {
    using R = gr_prs_rec;
    v.push_back(make<R>("gr_prs", "GR_PRS", false));
  }
  return v;
}

}  // namespace

const std::vector<form_layout>& form_layouts() {
  static const std::vector<form_layout> v = build();
  return v;
}

const form_layout* form_layout_find(const std::string& sheet) {
  for (const form_layout& l : form_layouts())
    if (l.sheet == sheet) return &l;
  return nullptr;
}

const form_field* form_field_at(const form_layout& l, int32_t offset, int32_t* index) {
  for (const form_field& f : l.fields) {
    if (offset >= f.offset && offset < f.offset + f.elem * f.count) {
      if (index) *index = (offset - f.offset) / f.elem;
      return &f;
    }
  }
  return nullptr;
}
