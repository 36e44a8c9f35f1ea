/*
 * Describes the records behind the input sheets as typed fields at byte offsets, so that a form
 * item's offset can be checked against the C++ record structs. A table pairs the sheets with their
 * data files, record sizes and functions that append the fields. The macros take names, offsets,
 * sizes and type letters from the struct declarations, so those entries follow a changed struct at
 * the next build. The layouts are built once, on the first request. A caller finds a layout by
 * sheet name, then asks which field and which array element an offset falls in.
 */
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

// Gives the type letter that formlint compares with the letter of a sheet item. Signedness is not
// kept: int16_t and uint16_t both give s. A type of some other size gives 0, which is not an item
// letter, so an item placed on it is reported as a type mismatch.
template <class T>
constexpr char letter_of() {
  // The order of the tests matters. char must come before the one-byte test, or texts would become
  // b, and float must come before the four-byte test, or it would become l.
  if constexpr (std::is_same_v<T, char>) return 'c';
  else if constexpr (sizeof(T) == 1) return 'b';
  else if constexpr (std::is_same_v<T, float>) return 'f';
  else if constexpr (std::is_same_v<T, double>) return 'd';
  else if constexpr (sizeof(T) == 2) return 's';
  else if constexpr (sizeof(T) == 4) return 'l';
  else return 0;
}

// Appends one member to the layout. E is the element type with all array bounds removed and total
// is the size of the whole member, so a plain value gets a count of 1. The name is copied into the
// field, so callers may pass the buffer of a temporary string.
template <class E>
void add(form_layout& l, const char* name, size_t offset, size_t total) {
  form_field f;
  f.name = name;
  f.offset = static_cast<int32_t>(offset);
  f.elem = static_cast<int32_t>(sizeof(E));
  // Arrays of more than one dimension are flattened in memory order: an int16_t member declared
  // [3][4] has a total of 24 and an elem of 2, which gives 12 elements, and its element [1][2] has
  // index 6.
  f.count = static_cast<int32_t>(total / sizeof(E));
  f.letter = letter_of<E>();
  if (f.letter == 'c') {  // a text is one field of its whole width
    // A char member of 12 bytes arrives here with elem 1 and count 12 and leaves with elem 12 and
    // count 1. The bytes covered stay the same, but form_field_at now gives index 0 anywhere in
    // the text, and formlint can test whether an item runs past its end.
    f.elem = static_cast<int32_t>(total);
    f.count = 1;
  }
  l.fields.push_back(f);
}

// Members of each element of a nested record array.
template <class E>
void add_nested(form_layout& l, const char* array, const char* member, size_t array_offset,
                size_t stride, size_t count, size_t member_offset, size_t member_size) {
  // Each element gets a field of its own, because the bytes of one member are not contiguous
  // across elements. With an array at 20, a stride of 24 and the member at 4, element 2 has its
  // field at 20 + 48 + 4 = 72. A member that is itself an array keeps its count within that field.
  for (size_t i = 0; i < count; ++i) {
    const std::string name = std::string(array) + "[" + std::to_string(i) + "]." + member;
    add<E>(l, name.c_str(), array_offset + i * stride + member_offset, member_size);
  }
}

// decltype of an array member is the array type, for which letter_of has no proper letter, so the
// bounds are stripped down to the element type.
#define ELEM(R, m) std::remove_all_extents_t<decltype(R::m)>
// Expects the layout to be called l where it is used. The member's spelling becomes the field
// name, and formlint looks up the columns of the m1 tables by that name. Renaming a struct member
// therefore also means renaming its column when the file is a one-record file.
#define F(R, m) add<ELEM(R, m)>(l, #m, offsetof(R, m), sizeof(R::m))
// S has to be the element type of the array a. It supplies both the stride and the divisor of the
// count, and nothing here compares it with the declaration, so another struct could compile and
// still give wrong offsets.
#define N(R, a, S, m)                                                                   \
  add_nested<ELEM(S, m)>(l, #a, #m, offsetof(R, a), sizeof(S), sizeof(R::a) / sizeof(S), \
                         offsetof(S, m), sizeof(S::m))

// The fields of each record an installed form edits, by the record's own names.
void wlist_fields(form_layout& l) {
  using R = wlist_rec;
  // Only listed members can be entered: bytes of a member left out belong to no field, and
  // formlint reports an item placed on them. A member added to the struct therefore has to be
  // added here before a sheet can use it.
  F(R, name); F(R, kind); F(R, end_studs); F(R, layers); F(R, layer_weight); F(R, position);
  F(R, conc); F(R, finish_count); F(R, finish); F(R, finish_qty); F(R, stud_size);
  F(R, stud_grade); F(R, studs); F(R, stud_pitch); F(R, conc_thick); F(R, face);
  F(R, multiplier); F(R, face_unused); F(R, clt); F(R, end_columns); F(R, copy_size);
  F(R, copy_grade); F(R, copy_plate); F(R, end_column); F(R, kind2_thick);
}

void slist_fields(form_layout& l) {
  using R = slist_rec;
  F(R, name); F(R, thick); F(R, mload); F(R, span_dir); F(R, finish_weight); F(R, load_name);
  F(R, loads); F(R, from_mload); F(R, conc); F(R, unit_load); F(R, pressure_limit);
  F(R, items); F(R, item_qty); F(R, item_count); F(R, joist_pitch); F(R, joist_size);
  F(R, joist_grade); F(R, slope_flag); F(R, slope);
}

void glist_fields(form_layout& l) {
  using R = glist_rec;
  F(R, name); F(R, kind); F(R, width); F(R, depth); F(R, finish_shape); F(R, finish_load);
  F(R, slab_thick); F(R, sunpo); F(R, plies); F(R, sill); F(R, dodai);
  // The lumber grade of a dimension-lumber beam: the WK_KYODO number the record keeps in
  // bytes 42-43, which the timber check reads.
  add<int16_t>(l, "kyodo", offsetof(R, res_42), sizeof(R::res_42));
}

void klist2x4_fields(form_layout& l) {
  using R = klist2x4_rec;
  using S = klist_opening;
  F(R, name); F(R, count); F(R, weight);
  // Openings are described up to the array's declared length, whatever the record's count says.
  // The fields come out member by member, x of all openings before sill of the first, so they are
  // not in offset order. form_field_at tests ranges and does not need that order.
  N(R, opening, S, x); N(R, opening, S, sill); N(R, opening, S, width);
  N(R, opening, S, height); N(R, opening, S, group); N(R, opening, S, lintels);
  N(R, opening, S, lintel_size); N(R, opening, S, lintel_grade); N(R, opening, S, not_in_wall);
  N(R, opening, S, sum_n); N(R, opening, S, clt_column);
}

// This is the first of the records kSheets marks as one_record. For these, formlint wants the
// default of each item that is not text to equal the m1 value found under the field name, so the
// names here must match the column heads of the m1 table.
void jis_k_fields(form_layout& l) {
  using R = jis_k_rec;
  F(R, height); F(R, eaves_height); F(R, period_height); F(R, base_offset); F(R, cph);
  F(R, z); F(R, tc); F(R, co); F(R, importance); F(R, t_user); F(R, storey_mode);
  F(R, k_long); F(R, k_centre); F(R, end_zone); F(R, end_zone_div); F(R, roughness);
  F(R, roof_shape); F(R, base2_height); F(R, v0); F(R, wrc_height); F(R, eaves);
  F(R, roof_pitch); F(R, light_roof); F(R, wind_lower);
}

void snows_fields(form_layout& l) {
  using R = snows_rec;
  F(R, depth); F(R, unit_weight); F(R, kind); F(R, f_long); F(R, f_short);
  F(R, f_seismic_beam); F(R, f_seismic); F(R, f_wind);
}

void sl_go_fields(form_layout& l) {
  using R = sl_go_rec;
  F(R, l_shape); F(R, t_shape);
}

void our_k_fields(form_layout& l) {
  using R = our_k_rec;
  F(R, torsion); F(R, alpha_min); F(R, value_16);
}

void ghan_fields(form_layout& l) {
  using R = ghan_rec;
  F(R, bar_factor); F(R, pw_min); F(R, pw_max); F(R, shear_formula); F(R, waist_walls);
  F(R, bend_return); F(R, return_factor); F(R, bar_source); F(R, bond_check); F(R, crack_test);
}

void gdxy_fields(form_layout& l) {
  using R = gdxy_rec;
  F(R, slab_bars); F(R, output_kind); F(R, shear_kind); F(R, alpha);
}

void cdk_fields(form_layout& l) {
  using R = cdk_rec;
  F(R, lever_arm); F(R, orth_walls); F(R, end_zone); F(R, cover); F(R, pitch_factor);
  F(R, output_kind); F(R, short_formula); F(R, dc);
}

void cski_fields(form_layout& l) {
  using R = cski_rec;
  F(R, shear_kind); F(R, factor); F(R, strength);
}

void hoke_fields(form_layout& l) {
  using R = hoke_rec;
  F(R, h_board); F(R, h_gypsum); F(R, ds_2x4); F(R, ds_wrc); F(R, ds_source);
  F(R, level_factors); F(R, capacity_forces);
}

void ftkyopi_fields(form_layout& l) {
  using R = ftkyopi_rec;
  F(R, load); F(R, depth); F(R, gamma); F(R, mat_alpha); F(R, pile_alpha); F(R, mat_cover);
  F(R, value_24); F(R, conc); F(R, bar); F(R, bar_size); F(R, mat_method); F(R, slab_support);
  F(R, n_cap); F(R, pc_limit); F(R, pile_master); F(R, drop_tension); F(R, slab_dia);
  F(R, slab_dia2); F(R, slab_pitch); F(R, fe); F(R, fe_short);
}

void kslist_fields(form_layout& l) {
  using R = kslist_rec;
  F(R, name); F(R, count); F(R, pile_pos); F(R, column); F(R, percent); F(R, grp);
  F(R, s_ahon); F(R, base_load); F(R, ftftin); F(R, found_kind); F(R, force);
}

void so_gs_fields(form_layout& l) {
  using R = so_gs_rec;
  F(R, beam_conc); F(R, slab_conc); F(R, floor_nail); F(R, nail_pitch); F(R, board);
}

void s_s_fields(form_layout& l) {
  using R = s_s_rec;
  F(R, area); F(R, cant_area); F(R, computed);
}

void o_wari_fields(form_layout& l) {
  using R = o_wari_rec;
  F(R, beam); F(R, pier);
}

void so_gp_fields(form_layout& l) {
  using R = so_gp_rec;
  F(R, dt);
}

// Serves two rows of kSheets, KI_MC and KI_MG, which share ki_mc_rec. A change made for one sheet
// changes the layout of the other.
void ki_mc_fields(form_layout& l) {
  using R = ki_mc_rec;
  F(R, bound); F(R, number);
}

void ki_hy_fields(form_layout& l) {
  using R = ki_hy_rec;
  F(R, ds);
}

void wind_fields(form_layout& l) {
  using R = wind_rec;
  F(R, q); F(R, cf); F(R, area_lower); F(R, area_upper); F(R, roof_cf);
}

void mconc_fields(form_layout& l) {
  using R = mconc_rec;
  F(R, name); F(R, kind); F(R, fc); F(R, gamma); F(R, e); F(R, g); F(R, fc_long); F(R, fc_short); F(R, fs_long); F(R, fs_short); F(R, fa_long_top); F(R, fa_long_other); F(R, fa_short_top); F(R, fa_short_other);
}

void mtetsu_fields(form_layout& l) {
  using R = mtetsu_rec;
  F(R, name); F(R, f); F(R, ft_long); F(R, ft_short); F(R, wft_long); F(R, wft_short); F(R, used);
}

void mload_fields(form_layout& l) {
  using R = mload_rec;
  F(R, name); F(R, text); F(R, snow); F(R, live);
}

void mlwll_fields(form_layout& l) {
  using R = mlwll_rec;
  F(R, name); F(R, layout); F(R, v_size); F(R, h_size); F(R, v_pitch); F(R, h_pitch); F(R, grade);
}

void mlgir_fields(form_layout& l) {
  using R = mlgir_rec;
  F(R, name); F(R, bar_size); F(R, old_counts); F(R, bar_grade); F(R, stp_size); F(R, stp_legs); F(R, stp_pitch); F(R, stp_grade); F(R, counts); F(R, row_gap); F(R, bar_size2);
}

void mhiwll_fields(form_layout& l) {
  using R = mhiwll_rec;
  F(R, name); F(R, size); F(R, count); F(R, grade);
}

void mslbdl_fields(form_layout& l) {
  using R = mslbdl_rec;
  F(R, name); F(R, per_area); F(R, text); F(R, value);
}

void wk_kyodo_fields(form_layout& l) {
  using R = wk_kyodo_rec;
  F(R, name); F(R, text); F(R, species); F(R, stress_class); F(R, grading); F(R, grade); F(R, makeup); F(R, symmetric); F(R, fc); F(R, ft); F(R, fb); F(R, value_60); F(R, fs); F(R, e); F(R, fcv);
}

void wk_kgtai_fields(form_layout& l) {
  using R = wk_kgtai_rec;
  // value_60 is also a field of wk_kyodo. Names need to be unique only within one layout, since
  // offsets and names are looked up in one layout at a time.
  F(R, name); F(R, board); F(R, nail); F(R, species); F(R, size); F(R, value_18); F(R, shear); F(R, slip); F(R, value_60); F(R, capacity);
}

void wk_mensen_fields(form_layout& l) {
  using R = wk_mensen_rec;
  F(R, name); F(R, kind); F(R, text); F(R, t); F(R, value_40); F(R, g);
}

void wk_kdkei_fields(form_layout& l) {
  using R = wk_kdkei_rec;
  F(R, name); F(R, fc); F(R, fb); F(R, ft); F(R, fs);
}

void wk_sunpo_fields(form_layout& l) {
  using R = wk_sunpo_rec;
  F(R, name); F(R, b); F(R, d); F(R, kdkei); F(R, kdkei_stud);
}

void wk_seino_fields(form_layout& l) {
  using R = wk_seino_rec;
  F(R, name); F(R, material); F(R, thick); F(R, width); F(R, direct); F(R, height); F(R, pitch); F(R, nails); F(R, nail); F(R, board); F(R, derived); F(R, multiplier); F(R, face_factor); F(R, p_direct); F(R, k_direct); F(R, ultimate);
}

void wk_kana_fields(form_layout& l) {
  using R = wk_kana_rec;
  F(R, name); F(R, text); F(R, capacity); F(R, steel_f); F(R, diameter); F(R, short_term); F(R, class_code); F(R, tie_rod); F(R, k); F(R, rod_studs); F(R, value_86); F(R, area);
}

void wkibo_fields(form_layout& l) {
  using R = wkibo_rec;
  F(R, name); F(R, storeys); F(R, basements); F(R, penthouses); F(R, xspans); F(R, yspans);
  F(R, si_units);
}

void jintsu_fields(form_layout& l) {
  using R = jintsu_rec;
  F(R, name); F(R, pos); F(R, width); F(R, height);
}

void clist_fields(form_layout& l) {
  using R = clist_rec;
  F(R, name); F(R, kind); F(R, b); F(R, d); F(R, value_24); F(R, value_26);
}

// formlint's list of sheets the input program opens has no alod, slkl, lamina, clt or ftpil. It
// still checks whatever .ws files it finds installed, and without a layout such a sheet would be
// reported as unknown.
void alod_fields(form_layout& l) {
  using R = alod_rec;
  F(R, name); F(R, active); F(R, storey); F(R, gravity_load); F(R, weight_load); F(R, x);
  F(R, y);
}

void slkl_fields(form_layout& l) {
  using R = slkl_rec;
  F(R, name); F(R, bar_size); F(R, bar_count); F(R, area); F(R, steel);
}

void gdlist_fields(form_layout& l) {
  using R = gdlist_rec;
  F(R, name); F(R, glist); F(R, mlgir); F(R, storey);
}

void ki_qi_fields(form_layout& l) {
  using R = ki_qi_rec;
  F(R, wi); F(R, ai); F(R, ci); F(R, qi); F(R, given); F(R, extra_weight); F(R, tau);
}

void ki_gh_fields(form_layout& l) {
  using R = ki_gh_rec;
  F(R, rs); F(R, re); F(R, rs_given); F(R, re_given);
}

void wklist_fields(form_layout& l) {
  using R = wklist_rec;
  F(R, name); F(R, hold_down); F(R, anchors); F(R, anchor_dia); F(R, no_hardware);
  F(R, hw_factor); F(R, anchor_fb); F(R, factor);
}

void ftftin_fields(form_layout& l) {
  using R = ftftin_rec;
  F(R, name); F(R, surcharge); F(R, df); F(R, gamma); F(R, alpha); F(R, cover); F(R, arm);
  F(R, size_x); F(R, size_y); F(R, thick); F(R, cantilever); F(R, conc); F(R, steel);
  F(R, bar_size); F(R, divisions);
}

void ftpind_fields(form_layout& l) {
  using R = ftpind_rec;
  F(R, total); F(R, resisting);
}

void kmm_fields(form_layout& l) {
  using R = kmm_rec;
  F(R, name); F(R, spans); F(R, kslist); F(R, m_long); F(R, m_seismic); F(R, arm);
}

void wkhan2_fields(form_layout& l) {
  using R = wkhan2_rec;
  using S = wkhan_rec;
// Describes the members of the struct embedded as head, adding the two offsets to get a position
// in the whole record. N would call them head[0].method and so on, as if head were an array. The
// macro relies on the local names l, R and S.
#define H(m) add<ELEM(S, m)>(l, "head." #m, offsetof(R, head) + offsetof(S, m), sizeof(S::m))
  H(method); H(q_unit); H(drift_div); H(sunpo); H(kyodo); H(performance); H(grade); H(lx);
  H(ly); H(soil); H(strip_width); H(found_weight); H(strips); H(defl_div); H(defl_mm);
  H(effective); H(col_choice); H(model); H(dims);
#undef H
  F(R, ductility_off); F(R, defl_increase); F(R, wrc_drift); F(R, end_demand); F(R, ductility);
  F(R, defl_factor); F(R, wall_qty_factor); F(R, shear_set); F(R, fes_shear); F(R, route2);
  F(R, ortho_length); F(R, strip_width_y); F(R, drift_limit);
}

void webase2_fields(form_layout& l) {
  using R = webase2_rec;
  using S = webase_rec;
// Same scheme as in wkhan2_fields, but S is webase_rec here, so the member names are resolved in
// another struct.
#define H(m) add<ELEM(S, m)>(l, "head." #m, offsetof(R, head) + offsetof(S, m), sizeof(S::m))
  H(name); H(place); H(use); H(owner); H(side_text); H(found_kind);
#undef H
  // Each line of the designer entry columns is a text of its own.
  for (size_t g = 0; g < 4; ++g)
    for (size_t t = 0; t < 3; ++t) {
      const std::string n = "entry[" + std::to_string(g) + "][" + std::to_string(t) + "]";
      // F would turn the whole array into one long text, and an item could then run from one line
      // into the next unnoticed. Rows are stored three to a group, so entry[2][1] starts 3 * 2 + 1
      // = 7 text widths into the array.
      add<char>(l, n.c_str(), offsetof(R, entry) + (3 * g + t) * sizeof(R::entry[0][0]),
                sizeof(R::entry[0][0]));
    }
  F(R, designer); F(R, summary_use);
}

void lamina_fields(form_layout& l) {
  using R = lamina_rec;
  F(R, name); F(R, text); F(R, grading); F(R, grade); F(R, fc); F(R, ft); F(R, fb);
  F(R, value_176); F(R, e); F(R, value_188);
}

void clt_fields(form_layout& l) {
  using R = clt_rec;
  using S = clt_ply;
  F(R, name); F(R, layers); F(R, plies); F(R, width); F(R, width2); F(R, ply_thick);
  F(R, thick); F(R, n); F(R, s);
  N(R, ply, S, direction); N(R, ply, S, lamina);
}

// tlist is a picture list: formlint checks every record form the list names against this one
// layout. The fields must therefore cover what all those forms enter, not just one of them. The
// same holds for ctlst, wk_truss, dmsumipt and wk_2jizai.
void tlist_load_fields(form_layout& l) {
  using R = tlist_load_rec;
  F(R, name); F(R, shape); F(R, groups); F(R, value1); F(R, point1); F(R, lengths);
  F(R, widths); F(R, value2); F(R, point2);
}

void ctlst_load_fields(form_layout& l) {
  using R = ctlst_load_rec;
  F(R, name); F(R, kind); F(R, groups); F(R, value1); F(R, point1); F(R, distance);
  F(R, value2); F(R, point2);
}

void wk_dodai_fields(form_layout& l) {
  using R = wk_dodai_rec;
  F(R, name); F(R, bolt_dia); F(R, bolt_steel); F(R, kyodo); F(R, sunpo); F(R, bolt_length);
}

void kst_fields(form_layout& l) {
  using R = kst_rec;
  using S = kst_group;
  // F would take a whole kst_group as the element, and letter_of would judge it by its size alone.
  // N goes down to the text of each group instead.
  N(R, group, S, text); F(R, force);
}

void ki_wl_fields(form_layout& l) {
  using R = ki_wl_rec;
  F(R, wall_conc); F(R, connector); F(R, connector_max); F(R, value_22); F(R, value_24);
  F(R, corner); F(R, corner_max); F(R, class_outer); F(R, class_inner); F(R, class_3);
  F(R, plate_size); F(R, plate_grade);
}

void ftpil_fields(form_layout& l) {
  using R = ftpil_rec;
  using S = ftpil_size_rec;
  F(R, name); F(R, master); F(R, group); F(R, fixed_size); F(R, spacing); F(R, edge);
  F(R, adjacent_reduce); F(R, single_reduce); F(R, kind_code); F(R, conc_kgf); F(R, route);
  F(R, tip); F(R, length); F(R, head_fixity); F(R, conc_reduced); F(R, bar_steel); F(R, cover);
  F(R, bar_ratio_min); F(R, tip_n); F(R, ns); F(R, qu); F(R, ls); F(R, lc); F(R, entry);
  F(R, nh10); F(R, lh);
  // Written out by hand so that the names keep both indexes, as in size[1][2].ra_long. N would
  // flatten the array and number its elements with a single index.
  for (int j = 0; j < FTPIL_SPECS; ++j)
    for (int k = 0; k < FTPIL_SIZES; ++k) {
      // Sizes run fastest. If FTPIL_SIZES were 10, size[2][3] would be element 10 * 2 + 3 = 23 of
      // the array.
      const size_t at = offsetof(R, size) + sizeof(S) * (FTPIL_SIZES * j + k);
      const std::string e = "size[" + std::to_string(j) + "][" + std::to_string(k) + "].";
      // Unlike F, these calls state the type and the width of 4 themselves. If one of these
      // members stopped being a float, its offset would still follow the struct but its letter and
      // size would not.
      add<float>(l, (e + "ra_long").c_str(), at + offsetof(S, ra_long), 4);
      add<float>(l, (e + "ra_short").c_str(), at + offsetof(S, ra_short), 4);
      add<float>(l, (e + "spacing").c_str(), at + offsetof(S, spacing), 4);
      add<float>(l, (e + "edge").c_str(), at + offsetof(S, edge), 4);
      add<float>(l, (e + "e0").c_str(), at + offsetof(S, e0), 4);
    }
}

void wk_truss_fields(form_layout& l) {
  using R = wk_truss_rec;
  using S = wk_truss_block;
  F(R, name); F(R, title); F(R, shape); F(R, nails_min); F(R, nail_faces); F(R, design);
  F(R, kyodo); F(R, kgtai); F(R, divisions); F(R, span); F(R, height); F(R, height2);
  F(R, spacing); F(R, dead); F(R, live); F(R, snow); F(R, snow_short); F(R, wind_height);
  F(R, cp_left); F(R, cp_right); F(R, shear_form); F(R, creep); F(R, defl_factor);
  F(R, slope); F(R, point);
  N(R, block, S, plies); N(R, block, S, sunpo); N(R, block, S, f_sys);
}

// A form of this list can enter the name and the type and nothing else, since an item at another
// offset finds no field.
void dmsumipt_fields(form_layout& l) {
  using R = dmsumipt_rec;
  F(R, name); F(R, type);
}

void wk_2jizai_fields(form_layout& l) {
  using R = wk_2jizai_rec;
  F(R, name); F(R, kind); F(R, swap6); F(R, pieces); F(R, swap); F(R, remark); F(R, sunpo);
  F(R, kyodo); F(R, defl_div); F(R, cantilever); F(R, span); F(R, width); F(R, pitch); F(R, e_percent);
  F(R, dead); F(R, live); F(R, snow); F(R, snow_short); F(R, wind_height); F(R, wind_c);
  F(R, bending); F(R, live_defl); F(R, shear_form); F(R, creep); F(R, axial);
}

// The sheet is called wk_ohang while the file is OHAN_INP, so form_layout_find finds this layout
// only under wk_ohang.
void ohan_inp_fields(form_layout& l) {
  using R = ohan_inp_rec;
  F(R, name); F(R, remark); F(R, pieces); F(R, design); F(R, sunpo); F(R, kyodo); F(R, kana);
  F(R, back_span); F(R, overhang); F(R, width); F(R, pitch); F(R, dead); F(R, live);
  F(R, live_hw); F(R, snow); F(R, snow_short); F(R, creep); F(R, tip); F(R, shear_form);
  F(R, defl_factor); F(R, bending); F(R, wind_height); F(R, wind_c);
}

void box_inp_fields(form_layout& l) {
  using R = box_inp_rec;
  using S = box_point_rec;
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
}

// The sheets: name, file, whether the file holds one record, the record size and its fields
// (none: the record is catalogued, no field is entered).
struct sheet_row {
  // The lookup key, in lower case and without the .ws ending. It has to be unique, because
  // form_layout_find stops at the first match.
  const char* sheet;
  // Kept apart from the sheet name because the two can differ, as with klist and KLIST2X4.
  // formlint uses it to find the catalogue entry and the m1 table.
  const char* file;
  // When true, formlint reads the first record of the file's m1 table and reports an error if
  // there is none.
  bool one_record;
  // The size of the whole struct, padding included. formlint rejects the sheet before parsing it
  // if this differs from the record size in the catalogue.
  size_t size;
  void (*fields)(form_layout&);
};
const sheet_row kSheets[] = {
    {"wlist", "WLIST", false, sizeof(wlist_rec), wlist_fields},
    {"slist", "SLIST", false, sizeof(slist_rec), slist_fields},
    {"glist", "GLIST", false, sizeof(glist_rec), glist_fields},
    {"klist", "KLIST2X4", false, sizeof(klist2x4_rec), klist2x4_fields},
    {"jis_k", "JIS_K", true, sizeof(jis_k_rec), jis_k_fields},
    {"snows", "SNOWS", true, sizeof(snows_rec), snows_fields},
    {"sl_go", "SL_GO", true, sizeof(sl_go_rec), sl_go_fields},
    {"our_k", "OUR_K", true, sizeof(our_k_rec), our_k_fields},
    {"ghan", "GHAN", true, sizeof(ghan_rec), ghan_fields},
    {"gdxy", "GDXY", true, sizeof(gdxy_rec), gdxy_fields},
    {"cdk", "CDK", true, sizeof(cdk_rec), cdk_fields},
    {"cski", "CSKI", true, sizeof(cski_rec), cski_fields},
    {"hoke", "HOKE", true, sizeof(hoke_rec), hoke_fields},
    {"ftkyopi", "FTKYOPI", true, sizeof(ftkyopi_rec), ftkyopi_fields},
    {"kslist", "KSLIST", false, sizeof(kslist_rec), kslist_fields},
    {"so_gs", "SO_GS", false, sizeof(so_gs_rec), so_gs_fields},
    {"s_s", "S_S", false, sizeof(s_s_rec), s_s_fields},
    {"o_wari", "O_WARI", false, sizeof(o_wari_rec), o_wari_fields},
    {"so_gp", "SO_GP", false, sizeof(so_gp_rec), so_gp_fields},
    {"ki_mc", "KI_MC", false, sizeof(ki_mc_rec), ki_mc_fields},
    {"ki_mg", "KI_MG", false, sizeof(ki_mc_rec), ki_mc_fields},
    {"ki_hy", "KI_HY", false, sizeof(ki_hy_rec), ki_hy_fields},
    {"wind", "WIND", false, sizeof(wind_rec), wind_fields},
    {"mconc", "MCONC", false, sizeof(mconc_rec), mconc_fields},
    {"mtetsu", "MTETSU", false, sizeof(mtetsu_rec), mtetsu_fields},
    {"mload", "MLOAD", false, sizeof(mload_rec), mload_fields},
    {"mlwll", "MLWLL", false, sizeof(mlwll_rec), mlwll_fields},
    {"mlgir", "MLGIR", false, sizeof(mlgir_rec), mlgir_fields},
    {"mhiwll", "MHIWLL", false, sizeof(mhiwll_rec), mhiwll_fields},
    {"mslbdl", "MSLBDL", false, sizeof(mslbdl_rec), mslbdl_fields},
    {"wk_kyodo", "WK_KYODO", false, sizeof(wk_kyodo_rec), wk_kyodo_fields},
    {"wk_kgtai", "WK_KGTAI", false, sizeof(wk_kgtai_rec), wk_kgtai_fields},
    {"wk_mensen", "WK_MENSEN", false, sizeof(wk_mensen_rec), wk_mensen_fields},
    {"wk_kdkei", "WK_KDKEI", false, sizeof(wk_kdkei_rec), wk_kdkei_fields},
    {"wk_sunpo", "WK_SUNPO", false, sizeof(wk_sunpo_rec), wk_sunpo_fields},
    {"wk_seino", "WK_SEINO", false, sizeof(wk_seino_rec), wk_seino_fields},
    {"wk_kana", "WK_KANA", false, sizeof(wk_kana_rec), wk_kana_fields},
    {"wkibo", "WKIBO", false, sizeof(wkibo_rec), wkibo_fields},
    {"jintsu", "JINTSU", false, sizeof(jintsu_rec), jintsu_fields},
    {"clist", "CLIST", false, sizeof(clist_rec), clist_fields},
    {"alod", "ALOD", false, sizeof(alod_rec), alod_fields},
    {"slkl", "SLKL", false, sizeof(slkl_rec), slkl_fields},
    {"gdlist", "GDLIST", false, sizeof(gdlist_rec), gdlist_fields},
    {"ki_qi", "KI_QI", false, sizeof(ki_qi_rec), ki_qi_fields},
    {"ki_gh", "KI_GH", false, sizeof(ki_gh_rec), ki_gh_fields},
    {"wklist", "WKLIST", false, sizeof(wklist_rec), wklist_fields},
    {"ftftin", "FTFTIN", false, sizeof(ftftin_rec), ftftin_fields},
    {"ftpind", "FTPIND", false, sizeof(ftpind_rec), ftpind_fields},
    {"kmm", "KMM", false, sizeof(kmm_rec), kmm_fields},
    {"wkhan2", "WKHAN2", false, sizeof(wkhan2_rec), wkhan2_fields},
    {"webase2", "WEBASE2", false, sizeof(webase2_rec), webase2_fields},
    {"lamina", "LAMINA", false, sizeof(lamina_rec), lamina_fields},
    {"clt", "CLT", false, sizeof(clt_rec), clt_fields},
    {"tlist", "TLIST", false, sizeof(tlist_load_rec), tlist_load_fields},
    {"ctlst", "CTLST", false, sizeof(ctlst_load_rec), ctlst_load_fields},
    {"wk_dodai", "WK_DODAI", false, sizeof(wk_dodai_rec), wk_dodai_fields},
    {"kst", "KST", false, sizeof(kst_rec), kst_fields},
    {"ki_wl", "KI_WL", false, sizeof(ki_wl_rec), ki_wl_fields},
    {"ftpil", "FTPIL", false, sizeof(ftpil_rec), ftpil_fields},
    {"wk_truss", "WK_TRUSS", false, sizeof(wk_truss_rec), wk_truss_fields},
    {"dmsumipt", "DMSUMIPT", false, sizeof(dmsumipt_rec), dmsumipt_fields},
    {"wk_2jizai", "WK_2JIZAI", false, sizeof(wk_2jizai_rec), wk_2jizai_fields},
    {"wk_ohang", "OHAN_INP", false, sizeof(ohan_inp_rec), ohan_inp_fields},
    {"box_inp", "BOX_INP", false, sizeof(box_inp_rec), box_inp_fields},
    {"gr_prs", "GR_PRS", false, sizeof(gr_prs_rec), nullptr},
};

std::vector<form_layout> build() {
  std::vector<form_layout> v;
  for (const sheet_row& r : kSheets) {
    // Starts afresh for each row, since the field functions only append.
    form_layout l;
    l.sheet = r.sheet;
    l.file = r.file;
    l.size = static_cast<int32_t>(r.size);
    l.one_record = r.one_record;
    // With no function the field list stays empty, as for gr_prs. The record size can still be
    // checked, but form_field_at returns null for every offset.
    if (r.fields) r.fields(l);
    v.push_back(l);
  }
  return v;
}

}  // namespace

// The table is filled on the first call and not changed afterwards, so pointers to its layouts and
// fields stay valid while the program runs.
const std::vector<form_layout>& form_layouts() {
  static const std::vector<form_layout> v = build();
  return v;
}

// Compares names exactly, including case, so WLIST does not find wlist. Returns null for an
// unknown sheet, which the caller has to test.
const form_layout* form_layout_find(const std::string& sheet) {
  for (const form_layout& l : form_layouts())
    if (l.sheet == sheet) return &l;
  return nullptr;
}

// Returns the first field whose bytes include the offset, so where two fields overlap the one
// added earlier wins. Returns null for padding, for members not listed and for offsets outside the
// record, and then leaves index untouched. The result points into l and must not outlive it.
const form_field* form_field_at(const form_layout& l, int32_t offset, int32_t* index) {
  for (const form_field& f : l.fields) {
    // The end is exclusive: a field at 40 with 3 elements of 4 bytes covers 40 to 51, and 52
    // already belongs to whatever follows.
    if (offset >= f.offset && offset < f.offset + f.elem * f.count) {
      // The division rounds down, so an offset inside an element still gives that element: in the
      // field at 40, offset 46 gives 6 / 4 = 1. A caller that needs the start of an element has to
      // test the remainder itself, as formlint does.
      if (index) *index = (offset - f.offset) / f.elem;
      return &f;
    }
  }
  return nullptr;
}
