// The layouts of the file check: the numbers of every record type of the work files, and the
// integers, record counts and own checks of the files whose contents the calculation chains
// on (the member loads, the seismic forces, the wall frame and its forces, the foundation
// list).
#include "common/recfile/reccheck_layout.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/anchor.h"
#include "common/recfile/records/axial.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/import.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/nijizai.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/siyo.h"
#include "common/recfile/records/sqar.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/truss.h"
#include "common/recfile/records/viewer.h"
#include "common/recfile/records/walldiv.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/recfile/records/wallqty.h"
#include "common/recfile/records/yaned.h"
#include "common/recfile/recfile.h"

// Builds one span list out of the lists of a record's fields, in the order they are given. A span
// is a byte offset, a count of numbers and their width in bytes. Only the last span written is a
// candidate for merging and nothing is sorted, so fields listed in the order of the struct give
// the shortest result.
rc_spans rc_join(std::initializer_list<rc_spans> parts) {
  rc_spans out;
  for (const rc_spans& p : parts)
    for (const rc_span& s : p) {
      // Adjacent spans of one width become one.
      if (!out.empty() && out.back().width == s.width &&
          out.back().offset + out.back().count * out.back().width == s.offset) {
        // Only the count grows, so the next field is tested against the new end of the run. With
        // {0, 2, 4} last in the list and {8, 1, 4} coming, 0 + 2 * 4 = 8 matches and the span
        // becomes {0, 3, 4}.
        out.back().count += s.count;
        continue;
      }
      // A gap between the fields, a change of width, or a field that lies before the previous one
      // starts a new span. A float followed directly by a double therefore stays two spans,
      // because one span carries a single width.
      out.push_back(s);
    }
  return out;
}

// ---- The numbers of each record type ------------------------------------------------------
// Record types without numbers.
RC_NONE(webase_rec) RC_NONE(wekst_rec) RC_NONE(wkai_rec) RC_NONE(wspn_rec)
RC_NONE(gr_prs_rec) RC_NONE(ki_wl_rec) RC_NONE(so_gs_rec) RC_NONE(wkouzsn_rec)
RC_NONE(dmsumipt_rec) RC_NONE(glist_rec) RC_NONE(tlist_rec) RC_NONE(ctlst_rec)
RC_NONE(ki_mc_rec) RC_NONE(gdlist_rec) RC_NONE(ftpind_rec) RC_NONE(gl_elm_rec)
RC_NONE(slc_rec) RC_NONE(slc2_rec) RC_NONE(ircg_rec) RC_NONE(hftbl_rec) RC_NONE(webase2_rec)
RC_NONE(mtetsu_rec) RC_NONE(mload_rec) RC_NONE(mlwll_rec) RC_NONE(mhiwll_rec)
RC_NONE(mslbdl_rec) RC_NONE(wk_sunpo_rec) RC_NONE(kicnt_rec) RC_NONE(wt_ctl_rec)
RC_NONE(wtjt_rec) RC_NONE(mokup_rec) RC_NONE(kw_edms_rec) RC_NONE(out_memo_rec)
RC_NONE(draw_rec) RC_NONE(siyo_rec) RC_NONE(jintsu_rec) RC_NONE(clist_rec)
RC_NONE(kw_kjp_rec) RC_NONE(out0_memo_rec) RC_NONE(kw_senai_rec) RC_NONE(yaned_rec)

// Record types with numbers (a record type before the ones that hold it).
RC_SPANS(jis_k_rec, RC_N(cph), RC_N(z), RC_N(tc), RC_N(co), RC_N(importance), RC_N(t_user),
         RC_N(k_long), RC_N(k_centre), RC_N(roof_pitch))
RC_SPANS(snows_rec, RC_N(f_long), RC_N(f_short), RC_N(f_seismic_beam), RC_N(f_seismic),
         RC_N(f_wind))
RC_SPANS(sl_go_rec, RC_N(l_shape), RC_N(t_shape))
RC_SPANS(our_k_rec, RC_N(alpha_min), RC_N(value_16))
RC_SPANS(han_i_rec, RC_N(ratio))
RC_SPANS(ki_qi_rec, RC_N(wi), RC_N(ai), RC_N(ci), RC_N(qi), RC_N(extra_weight), RC_N(tau))
RC_SPANS(s_s_rec, RC_N(area), RC_N(cant_area))
RC_SPANS(o_wari_rec, RC_N(beam), RC_N(pier))
RC_SPANS(ghan_rec, RC_N(bar_factor), RC_N(pw_min), RC_N(pw_max), RC_N(return_factor))
RC_SPANS(so_gp_rec, RC_N(dt))
RC_SPANS(gdxy_rec, RC_N(alpha))
RC_SPANS(cdk_rec, RC_N(pitch_factor), RC_N(dc))
RC_SPANS(cski_rec, RC_N(factor))
RC_SPANS(wind_rec, RC_N(q), RC_N(cf), RC_N(area_lower), RC_N(area_upper), RC_N(roof_cf))
RC_SPANS(wkhan_rec, RC_N(lx), RC_N(ly), RC_N(soil), RC_N(strip_width), RC_N(found_weight))
RC_SPANS(hoke_rec, RC_N(h_board), RC_N(h_gypsum), RC_N(ds_2x4), RC_N(ds_wrc))
RC_SPANS(ki_hy_rec, RC_N(ds))
RC_SPANS(wk_truss_block, RC_N(f_sys))
RC_SPANS(wk_truss_rec, RC_N(span), RC_N(height), RC_N(height2), RC_N(spacing), RC_N(dead),
         RC_N(live), RC_N(snow), RC_N(snow_short), RC_N(wind_height), RC_N(cp_left), RC_N(cp_right),
         RC_N(shear_form), RC_N(creep), RC_N(defl_factor), RC_N(slope), RC_N(point),
         RC_S(block, wk_truss_block))
RC_SPANS(truss_kind_rec, RC_N(b), RC_N(h), RC_N(e), RC_N(a), RC_N(z), RC_N(i), RC_N(gyration),
         RC_N(f_sys), RC_N(size_factor))
RC_SPANS(truss_member_rec, RC_N(length), RC_N(kc), RC_N(kb), RC_N(kt), RC_N(ks), RC_N(fc_base),
         RC_N(ft_base), RC_N(fb_base), RC_N(fs_base), RC_N(duration), RC_N(fc), RC_N(ft), RC_N(fb),
         RC_N(fs), RC_N(eta), RC_N(lambda), RC_N(fk), RC_N(na), RC_N(theta), RC_N(n_h), RC_N(n_v),
         RC_N(n_i), RC_N(n_j), RC_N(q_i), RC_N(q_j), RC_N(m_i), RC_N(m_0), RC_N(m_j), RC_N(m_max),
         RC_N(q_max), RC_N(n), RC_N(dx_i), RC_N(dy_i), RC_N(dx_j), RC_N(dy_j), RC_N(sigma),
         RC_N(sigma_c), RC_N(tau), RC_N(x_i), RC_N(y_i), RC_N(x_j), RC_N(y_j))
RC_SPANS(kw_truss_rec, RC_N(spacing), RC_N(span), RC_N(height), RC_N(slope), RC_N(theta),
         RC_N(cos_theta), RC_N(wind_height), RC_N(q), RC_N(dead), RC_N(live), RC_N(creep),
         RC_N(snow), RC_N(snow_short), RC_N(cp_left), RC_N(cp_right), RC_N(w_left), RC_N(w_right),
         RC_N(shear_form), RC_N(defl_factor), RC_N(nail_p), RC_N(nail_p2), RC_N(l1), RC_N(l2),
         RC_N(unit_left), RC_N(unit_right), RC_N(unit_flat), RC_N(defl_bottom), RC_N(defl_parallel),
         RC_S(kind, truss_kind_rec), RC_S(member, truss_member_rec))
RC_SPANS(wlist_rec, RC_N(conc_thick), RC_N(multiplier))
RC_SPANS(slist_rec, RC_N(slope))
RC_SPANS(slkl_rec, RC_N(area))
RC_SPANS(alod_rec, RC_N(gravity_load), RC_N(weight_load))
RC_SPANS(kslist_rec, RC_N(percent), RC_N(base_load), RC_N(force), RC_N(n_t), RC_N(snow_n))
RC_SPANS(ftpil_size_rec, RC_N(res_0), RC_N(ra_long), RC_N(ra_short), RC_N(spacing), RC_N(edge),
         RC_N(dia), RC_N(dia2), RC_N(res_28), RC_N(e_conc), RC_N(area), RC_N(inertia), RC_N(e0),
         RC_N(kh), RC_N(res_52), RC_N(e_steel))
RC_SPANS(ftpil_rec, RC_N(spacing), RC_N(edge), RC_N(adjacent_reduce), RC_N(single_reduce),
         RC_N(length), RC_N(head_fixity), RC_N(cover), RC_N(bar_ratio_min), RC_N(tip_n), RC_N(ns),
         RC_N(qu), RC_N(ls), RC_N(lc), RC_S(size, ftpil_size_rec))
RC_SPANS(kst_rec, RC_N(force))
RC_SPANS(ftoutp_check, RC_N(B), RC_N(other), RC_N(j), RC_N(s), RC_N(u), RC_N(Ac), RC_N(bar_s),
         RC_N(bar_u), RC_N(a1), RC_N(pitch), RC_N(ft), RC_N(fs), RC_N(tau_t), RC_N(tau),
         RC_N(sig_n), RC_N(T), RC_N(Mo), RC_N(Q), RC_N(Qt), RC_N(Nd))
RC_SPANS(ftoutp_rec, RC_N(w), RC_N(Df), RC_N(ganma), RC_N(NL), RC_N(f40), RC_N(f44), RC_N(NS), RC_N(cover),
         RC_N(width), RC_N(depth), RC_N(f356), RC_N(f360), RC_S(chk, ftoutp_check))
RC_SPANS(ftkyopi_rec, RC_N(load), RC_N(depth), RC_N(gamma), RC_N(mat_alpha), RC_N(pile_alpha),
         RC_N(mat_cover), RC_N(value_24), RC_N(fe), RC_N(fe_short))
RC_SPANS(ftftin_rec, RC_N(surcharge), RC_N(df), RC_N(gamma), RC_N(alpha), RC_N(cover), RC_N(arm),
         RC_N(size_x), RC_N(size_y), RC_N(thick), RC_N(cantilever))
RC_SPANS(elm_atm, RC_N(OT), RC_N(UP_Q), RC_N(DN_Q), RC_N(ov_f68), RC_N(UP_M), RC_N(DN_M),
         RC_N(UP_M0), RC_N(DN_M0), RC_N(found_axial), RC_N(UP_DEF), RC_N(DN_DEF), RC_N(gotei),
         RC_N(ov_f104))
RC_SPANS(elm_opn, RC_N(item_value))
RC_SPANS(elm_rec, RC_S(atm, elm_atm), RC_S(opn, elm_opn))
RC_SPANS(wklist_rec, RC_N(factor))
RC_SPANS(wk_dodai_rec, RC_N(bolt_dia), RC_N(bolt_length))
RC_SPANS(wk_elm_rec, RC_N(wa), RC_N(tau))
RC_SPANS(wk_ttl_rec, RC_N(wa))
RC_SPANS(kmm_rec, RC_N(m_long), RC_N(m_seismic), RC_N(arm))
RC_SPANS(kjgw_rec, RC_N(B_D), RC_N(S_K), RC_N(S_J), RC_N(S_S), RC_N(YS_K), RC_N(YS_J), RC_N(CSK),
         RC_N(CSJ), RC_N(CSS), RC_N(T_K), RC_N(T_KE), RC_N(C), RC_N(Q), RC_N(M), RC_N(DFL))
RC_SPANS(kjcw_rec, RC_N(B_D), RC_N(S_K), RC_N(S_J), RC_N(S_S), RC_N(YS_K), RC_N(YS_J), RC_N(CSK),
         RC_N(CSJ), RC_N(CSS), RC_N(T_K), RC_N(T_KE))
RC_SPANS(chkrsl_rec, RC_N(value))
RC_SPANS(wkhan2_rec, RC_S(head, wkhan_rec), RC_N(ductility), RC_N(defl_factor),
         RC_N(wall_qty_factor), RC_N(strip_width_y))
RC_SPANS(sqar_item, RC_N(f68), RC_N(f100), RC_N(f104))
RC_SPANS(sqar_rec, RC_S(item, sqar_item))
RC_SPANS(kjgw_sat_rec, RC_N(v))
RC_SPANS(kjcw_sat_rec, RC_N(v))
RC_SPANS(kjg_item_blk, RC_N(C), RC_N(Q), RC_N(M))
RC_SPANS(kw_kjg_rec, RC_N(own), RC_N(B_D), RC_N(S_K), RC_N(S_J), RC_N(S_S), RC_N(YS_K), RC_N(YS_J),
         RC_N(T_K), RC_N(wall), RC_N(N_T), RC_N(N_K), RC_N(N_JT), RC_N(N_JK), RC_N(N_S), RC_N(E_K),
         RC_N(C), RC_N(Q), RC_N(M), RC_S(item, kjg_item_blk), RC_N(gamma_wall), RC_N(gamma_slab),
         RC_N(gamma_beam), RC_N(mat), RC_N(span), RC_N(depth), RC_N(width), RC_N(hand), RC_N(cut),
         RC_N(DFL_own), RC_N(DFL), RC_N(comp16))
RC_SPANS(kw_kjc_rec, RC_N(own_weight), RC_N(B_D), RC_N(B_D2), RC_N(S_K), RC_N(S_J), RC_N(S_S),
         RC_N(YS_K), RC_N(YS_J), RC_N(T_K), RC_N(wall_down), RC_N(N_K), RC_N(N_T), RC_N(N_JK),
         RC_N(N_JT), RC_N(N_S), RC_N(E_K), RC_N(gamma_wall), RC_N(gamma_slab), RC_N(gamma_beam),
         RC_N(mat), RC_N(L), RC_N(H), RC_N(f112), RC_N(ext), RC_N(above_own))
RC_SPANS(mconc_rec, RC_N(fc), RC_N(gamma), RC_N(e), RC_N(g), RC_N(fc_long), RC_N(fc_short),
         RC_N(fs_long), RC_N(fs_short), RC_N(fa_long_top), RC_N(fa_long_other), RC_N(fa_short_top),
         RC_N(fa_short_other))
RC_SPANS(mlgir_rec, RC_N(row_gap))
RC_SPANS(wk_kyodo_rec, RC_N(fc), RC_N(ft), RC_N(fb), RC_N(value_60), RC_N(fs), RC_N(e), RC_N(fcv))
RC_SPANS(wk_kgtai_rec, RC_N(shear), RC_N(slip), RC_N(value_60), RC_N(capacity))
RC_SPANS(wk_mensen_rec, RC_N(t), RC_N(value_40), RC_N(g))
RC_SPANS(wk_kdkei_rec, RC_N(fc), RC_N(fb), RC_N(ft), RC_N(fs))
RC_SPANS(wk_seino_rec, RC_N(thick), RC_N(derived), RC_N(multiplier), RC_N(face_factor),
         RC_N(p_direct), RC_N(k_direct), RC_N(ultimate))
RC_SPANS(wk_kana_rec, RC_N(capacity), RC_N(steel_f), RC_N(diameter), RC_N(k), RC_N(area))
RC_SPANS(kw_stor_rec, RC_N(h), RC_N(si), RC_N(csi), RC_N(h_drop1), RC_N(h_drop2))
RC_SPANS(kw_gost_rec, RC_N(span_m), RC_N(a), RC_N(i0), RC_N(i), RC_N(a2), RC_N(zero), RC_N(ratio))
RC_SPANS(kw_sui_rec, RC_N(s), RC_N(g), RC_N(t), RC_N(w), RC_N(wpr), RC_N(ws), RC_N(tl), RC_N(ntl))
RC_SPANS(kw_jis_rec, RC_N(h), RC_N(wi), RC_N(win), RC_N(twi), RC_N(twin), RC_N(alpha), RC_N(ai),
         RC_N(ci), RC_N(qi), RC_N(si), RC_N(wi_area), RC_N(area), RC_N(k), RC_N(wd), RC_N(depth),
         RC_N(kw), RC_N(pi))
RC_SPANS(kw_jist_rec, RC_N(value), RC_N(weight_sum), RC_N(floor_area))
RC_SPANS(kw_2iaw_rec, RC_N(floor_area), RC_N(required), RC_N(wall_total), RC_N(marked),
         RC_N(quantity))
RC_SPANS(kw_mtd_rec, RC_N(v))
RC_SPANS(kw_hen_rec, RC_N(g), RC_N(rigid), RC_N(sum_d), RC_N(kr), RC_N(e), RC_N(radius), RC_N(re),
         RC_N(factor))
RC_SPANS(kw_gou_rec, RC_N(qi), RC_N(height), RC_N(k), RC_N(drift), RC_N(r_mean), RC_N(rs),
         RC_N(factor))
RC_SPANS(kw_nezi_rec, RC_N(alpha), RC_N(share), RC_N(tau), RC_N(area), RC_N(a), RC_N(b), RC_N(c),
         RC_N(start), RC_N(end), RC_N(d), RC_N(from_rigid), RC_N(theta), RC_N(from_origin),
         RC_N(from_gravity), RC_N(theta2), RC_N(res_88), RC_N(w_share), RC_N(w_tau))
RC_SPANS(kw_fog_rec, RC_N(ML), RC_N(MC), RC_N(MR), RC_N(QL), RC_N(QR))
RC_SPANS(kw_fow_rec, RC_N(N), RC_N(M_top), RC_N(M_mid), RC_N(M_btm), RC_N(Q_top), RC_N(Q_btm),
         RC_N(pier_above), RC_N(n_seismic))
RC_SPANS(wt_elm_rec, RC_N(section), RC_N(n_long), RC_N(n_snow), RC_N(tau), RC_N(thick),
         RC_N(plan_angle), RC_N(lean_angle), RC_N(han), RC_N(n_seismic), RC_N(qa), RC_N(stiffness),
         RC_N(delta), RC_N(rating), RC_N(face_shear), RC_N(face_factor), RC_N(q_ult),
         RC_N(opening_reduction), RC_N(dir_factor))
RC_SPANS(kw_yoko_rec, RC_N(lw), RC_N(pso), RC_N(ps), RC_N(t), RC_N(x))
RC_SPANS(kw_tate_rec, RC_N(t), RC_N(l), RC_N(area))
RC_SPANS(kw_kjg_sat_rec, RC_N(C), RC_N(C_more), RC_N(Q), RC_N(Q_more), RC_N(M), RC_N(M_more),
         RC_N(DFL))
RC_SPANS(kw_kjc_sat_rec, RC_N(total))
// A case block's floats but those in which the stud check keeps its bytes and counts
// (bytes 44-65 of the block, records/stud.h).
template <>
rc_spans rc_spans_of<mow_slot>() {
  // Both ends are float indices: the first is rounded down and the second up, so a float that
  // shares even one byte with the held area is left out. For bytes 44-65 that gives 44 / 4 = 11
  // and (66 + 3) / 4 = 17, which leaves out floats 11 to 16, although float 16 reaches on to byte
  // 67.
  constexpr uint32_t from = MOW_B_HOLD / 4, to = (MOW_B_TIES + 2 * sizeof(int16_t) + 3) / 4;
  // The first span covers the floats before the held area and the second the rest of the block.
  // With 11 and 17 they are {0, 11, 4}, bytes 0-43, and a span from byte 68 that holds MOW_FLOATS
  // - 17 floats. If the held area grows or moves, the constants of the line above carry both spans
  // along.
  return {{0, from, 4}, {4 * to, MOW_FLOATS - to, 4}};
}
// Stays below the specialisation for mow_slot: C++ requires a specialisation to be declared before
// the first use that would instantiate the general template.
RC_SPANS(kw_mow_rec, RC_S(slot, mow_slot), RC_N(n_copy))
RC_SPANS(kw_gdaw_rec, RC_N(node_my), RC_N(mk), RC_N(qk_max), RC_N(span), RC_N(clear_span), RC_N(a1),
         RC_N(a1_mid), RC_N(a1_l), RC_N(b), RC_N(D), RC_N(d), RC_N(j), RC_N(d_top), RC_N(j_top),
         RC_N(d_bot1), RC_N(j_bot1), RC_N(d_bot2), RC_N(j_bot2), RC_N(d_top1), RC_N(j_top1),
         RC_N(d_top2), RC_N(j_top2), RC_N(m_group), RC_N(q_group), RC_N(ma), RC_N(qa), RC_N(my),
         RC_N(my_bare), RC_N(a_req), RC_N(alpha), RC_N(psi_req), RC_N(pw_req), RC_N(alpha3),
         RC_N(m), RC_N(q), RC_N(mk_case), RC_N(qk_case), RC_N(row_clear), RC_N(row_pitch), RC_N(ld),
         RC_N(tau), RC_N(fa))
RC_SPANS(kw_cdaw_rec, RC_N(m_lateral), RC_N(q_lateral), RC_N(wall_factor), RC_N(pw_running),
         RC_N(v_pitch_req), RC_N(zero_136), RC_N(v_pitch_req2), RC_N(zero_152), RC_N(wall_bar_area),
         RC_N(h), RC_N(h_clear), RC_N(h_rest), RC_N(offsets), RC_N(t), RC_N(d), RC_N(dc),
         RC_N(n_long), RC_N(m_col), RC_N(ma), RC_N(at_req), RC_N(qd), RC_N(tau), RC_N(my_before),
         RC_N(my_after), RC_N(mu), RC_N(qd12), RC_N(pw_req_top), RC_N(reduction_top), RC_N(qa),
         RC_N(pw_req), RC_N(psi_req), RC_N(n_factor), RC_N(m_design), RC_N(q_design), RC_N(m_set),
         RC_N(q_set), RC_N(half_d), RC_N(split), RC_N(fa_split))
RC_SPANS(ckw_pcw_rec, RC_N(muf), RC_N(mus), RC_N(mcs), RC_N(qsu), RC_N(qmu), RC_N(q), RC_N(nlk),
         RC_N(inmu), RC_N(mb), RC_N(qw))
RC_SPANS(ckw_pcg_rec, RC_N(slab), RC_N(muf), RC_N(mus), RC_N(mcs), RC_N(qu), RC_N(q), RC_N(qm),
         RC_N(pw), RC_N(ql), RC_N(alpha), RC_N(bc), RC_N(bwt), RC_N(bk), RC_N(bfb), RC_N(bsy),
         RC_N(bld), RC_N(bl0), RC_N(btau))
RC_SPANS(ckw_tr_rec, RC_N(Qu), RC_N(Pi1), RC_N(Pi2), RC_N(MW1), RC_N(MW2), RC_N(alph1), RC_N(alph2),
         RC_N(Qihi), RC_N(pa), RC_N(wall_h), RC_N(qh), RC_N(qhpa))
RC_SPANS(ckw_kai_rec, RC_N(Ds), RC_N(Qu), RC_N(Qun), RC_N(tWi), RC_N(Ai), RC_N(Qi), RC_N(Qud),
         RC_N(fs), RC_N(fe))
RC_SPANS(kw_warn_rec, RC_N(value), RC_N(second))
RC_SPANS(kw_wind_rec, RC_N(q), RC_N(cf), RC_N(force), RC_N(kz), RC_N(drift))
RC_SPANS(kw_chihan_rec, RC_N(perimeter), RC_N(area), RC_N(mat), RC_N(pressure))
RC_SPANS(s_kihon_rec, RC_N(NL), RC_N(inc), RC_N(long_load), RC_N(short_load), RC_N(design),
         RC_N(ratio), RC_N(Wf), RC_N(D))
RC_SPANS(ftsig_node, RC_N(depth), RC_N(y), RC_N(rotation), RC_N(M), RC_N(S))
RC_SPANS(ftsig_rec, RC_N(L), RC_S(node, ftsig_node))
RC_SPANS(fts_sui_rec, RC_N(t), RC_N(kei), RC_N(total_shear), RC_N(ar), RC_N(bl), RC_N(beta),
         RC_N(kh), RC_N(yo_coef), RC_N(mo_coef), RC_N(mmax_coef), RC_N(lm_coef), RC_N(res_276),
         RC_N(L), RC_N(ng_depth), RC_N(shear), RC_N(E), RC_N(I), RC_N(axial), RC_N(yo),
         RC_N(head_moment), RC_N(mmax), RC_N(tip_moment), RC_N(lm), RC_N(all_shear))
RC_SPANS(k_psan_rec, RC_N(L), RC_N(D), RC_N(t), RC_N(ts), RC_N(corr), RC_N(Ec), RC_N(Es),
         RC_N(sigma_e), RC_N(Fc), RC_N(F), RC_N(Ae), RC_N(As), RC_N(Ie), RC_N(So), RC_N(fb),
         RC_N(fc), RC_N(sd), RC_N(ta), RC_N(fsc), RC_N(ft), RC_N(fs), RC_N(st), RC_N(st2), RC_N(sc),
         RC_N(sc2), RC_N(sg), RC_N(res_364), RC_N(r_t), RC_N(r_c), RC_N(r_s), RC_N(ng_depth),
         RC_N(Nkmin), RC_N(NL), RC_N(Nk), RC_N(head_m), RC_N(lm_m), RC_N(head_q), RC_N(res_904),
         RC_N(QD), RC_N(wf), RC_N(fcL), RC_N(fcS), RC_N(sfs), RC_N(ftL), RC_N(ftS), RC_N(pg),
         RC_N(ag), RC_N(tmax), RC_N(spacing), RC_N(dt))
RC_SPANS(kw_beta_rec, RC_N(W), RC_N(WX), RC_N(WY), RC_N(A), RC_N(AX), RC_N(AY), RC_N(gx), RC_N(gy),
         RC_N(cx), RC_N(cy), RC_N(Ix), RC_N(Iy), RC_N(ex), RC_N(ey), RC_N(r), RC_N(Ixy), RC_N(ex_r),
         RC_N(ey_r), RC_N(Mx), RC_N(My), RC_N(sigma0), RC_N(xmin), RC_N(xmax), RC_N(ymin),
         RC_N(ymax))
RC_SPANS(kw_bts_rec, RC_N(A), RC_N(Ax), RC_N(Ay), RC_N(Ix), RC_N(Iy), RC_N(ground), RC_N(W),
         RC_N(Wx), RC_N(Wy), RC_N(ground2), RC_N(cover), RC_N(j), RC_N(ft), RC_N(fa), RC_N(w),
         RC_N(Q), RC_N(M), RC_N(at), RC_N(phi), RC_N(tau), RC_N(w_again), RC_N(wx),
         RC_N(total_load))
RC_SPANS(kw_btb_rec, RC_N(N), RC_N(NX), RC_N(NY), RC_N(dX), RC_N(dY), RC_N(pressure))
RC_SPANS(dkiso_block, RC_N(v))
RC_SPANS(t_dkiso_rec, RC_N(Bx), RC_N(By), RC_N(D), RC_N(w), RC_N(Df), RC_N(gamma), RC_N(cover),
         RC_N(kyopi), RC_N(j), RC_N(f88), RC_N(f92), RC_N(NL), RC_N(Ns), RC_N(M_long), RC_N(M_seis),
         RC_N(Q_long), RC_N(Q_seis), RC_S(sig, dkiso_block), RC_S(sig_net, dkiso_block),
         RC_S(bar, dkiso_block), RC_S(phi, dkiso_block), RC_S(tau, dkiso_block))
RC_SPANS(fog_case, RC_N(endI), RC_N(centre), RC_N(endJ), RC_N(q1), RC_N(q2))
RC_SPANS(kw_fogkm_rec, RC_N(endI), RC_N(centre), RC_N(endJ), RC_N(q1), RC_N(q2),
         RC_S(seismic2, fog_case), RC_N(pile_long), RC_N(pile_snow), RC_S(head1, fog_case),
         RC_S(head2, fog_case), RC_N(Sig), RC_N(L))
RC_SPANS(kw_betan_rec, RC_N(W), RC_N(WX), RC_N(WY), RC_N(A), RC_N(AX), RC_N(AY), RC_N(xW), RC_N(yW),
         RC_N(xA), RC_N(yA), RC_N(Ix), RC_N(Iy), RC_N(ex), RC_N(ey), RC_N(i), RC_N(Ip), RC_N(ex_i),
         RC_N(ey_i), RC_N(Mx), RC_N(My), RC_N(sigma0))
RC_SPANS(km_gdaw_rec, RC_N(node_my), RC_N(mk_left), RC_N(mk_right), RC_N(qk_max), RC_N(span),
         RC_N(clear_span), RC_N(a1), RC_N(a1_mid), RC_N(a1_l), RC_N(b), RC_N(D), RC_N(d), RC_N(j),
         RC_N(stage_m), RC_N(m), RC_N(stage_q), RC_N(q), RC_N(ma), RC_N(qa), RC_N(my),
         RC_N(my_bare), RC_N(a_req), RC_N(alpha), RC_N(psi_req), RC_N(pw_req), RC_N(alpha3),
         RC_S(fogkm, kw_fogkm_rec), RC_N(o_bend), RC_N(o_shear), RC_N(o_qa), RC_N(stage_mk),
         RC_N(stage_qk), RC_N(o_ma), RC_N(o_ma_used), RC_N(row_clear), RC_N(row_pitch))
RC_SPANS(ftverp_rec, RC_N(D), RC_N(D2), RC_N(Ap), RC_N(phi), RC_N(N), RC_N(L), RC_N(LD),
         RC_N(ld_reduction), RC_N(joint), RC_N(single), RC_N(adjacent), RC_N(Ra), RC_N(material),
         RC_N(ground), RC_N(design), RC_N(Ns), RC_N(Ls), RC_N(qu), RC_N(Nh), RC_N(Lc), RC_N(Lh),
         RC_N(Wf), RC_N(c), RC_N(k), RC_N(k2), RC_N(W), RC_N(beta), RC_N(Fc), RC_N(fc_long),
         RC_N(fs_long))
RC_SPANS(kw_gd2x4_rec, RC_N(fog), RC_N(wfog), RC_N(span), RC_N(clear_span), RC_N(x_left),
         RC_N(x_centre), RC_N(x_right), RC_N(b), RC_N(d), RC_N(de), RC_N(j), RC_N(M), RC_N(Q),
         RC_N(n), RC_N(res_352), RC_N(H), RC_N(q), RC_N(cf), RC_N(kz), RC_N(ix), RC_N(iy), RC_N(zx),
         RC_N(zy), RC_N(a), RC_N(e), RC_N(F), RC_N(count_factor), RC_N(size_factor), RC_N(f_long),
         RC_N(f_short), RC_N(sigma), RC_N(tau), RC_N(sigma_max), RC_N(tau_max), RC_N(glulam_factor),
         RC_N(defl_long), RC_N(defl_snow), RC_N(defl_oop), RC_N(defl_upper), RC_N(proposed_n),
         RC_N(max_depth), RC_N(fc_medium), RC_N(ft_medium), RC_N(fb_medium), RC_N(fs_medium),
         RC_N(defl_factor))
RC_SPANS(kw_cd2x4_rec, RC_N(seismic), RC_N(wind), RC_N(end_factor), RC_N(heights), RC_N(thick),
         RC_N(length), RC_N(force_m), RC_N(force_q), RC_N(tau), RC_N(zero_460), RC_N(n_long),
         RC_N(n_snow), RC_N(n_stud_kn), RC_N(plies), RC_N(studs), RC_N(side_left), RC_N(spacing),
         RC_N(wind_q), RC_N(L), RC_N(pier_h), RC_N(wall_h), RC_N(stud_len), RC_N(lk), RC_N(b),
         RC_N(d), RC_N(I), RC_N(Z), RC_N(r), RC_N(lambda), RC_N(eta), RC_N(A), RC_N(E), RC_N(F),
         RC_N(Fcv), RC_N(size_factor), RC_N(k), RC_N(fa_long), RC_N(fa_short), RC_N(fv),
         RC_N(fc_plain), RC_N(n_stud), RC_N(f_left), RC_N(na), RC_N(nb), RC_N(tie_cap),
         RC_N(hd_cap), RC_N(nt), RC_N(nc), RC_N(oop), RC_N(oop_gov), RC_N(bolt_f), RC_N(bolt_pt),
         RC_N(med_m), RC_N(med_fc), RC_N(med_ft), RC_N(med_fb), RC_N(med_fs), RC_N(med_fv),
         RC_N(med_na), RC_N(med_nb), RC_N(snow_stud), RC_N(snow_side), RC_N(a1), RC_N(m_left),
         RC_N(beam_len), RC_N(ratio_long), RC_N(ratio_short1), RC_N(ratio_short2), RC_N(ratio_snow),
         RC_N(side_right), RC_N(m_right), RC_N(f_right), RC_N(plate_ratio), RC_N(clt_lk),
         RC_N(clt_b), RC_N(clt_d), RC_N(clt_i), RC_N(clt_z), RC_N(clt_r), RC_N(clt_lambda),
         RC_N(clt_eta), RC_N(clt_area), RC_N(clt_e), RC_N(clt_fc), RC_N(clt_fc_long),
         RC_N(clt_fc_short), RC_N(clt_fb_short), RC_N(clt_fs_short), RC_N(clt_na_long),
         RC_N(clt_na_short), RC_N(clt_med_fc), RC_N(clt_med_na), RC_N(clt_hd_cap))
RC_SPANS(kw_sd2x4_rec, RC_N(x_area), RC_N(x_e), RC_N(x_f), RC_N(x_k), RC_N(len), RC_N(qi),
         RC_N(wind), RC_N(q_seismic), RC_N(q_wind), RC_N(chord_seismic), RC_N(chord_wind),
         RC_N(x_ta), RC_N(x_ca), RC_N(m_seismic), RC_N(m_wind), RC_N(y_area), RC_N(y_e), RC_N(y_f),
         RC_N(y_k), RC_N(y_ta), RC_N(y_ca))
RC_SPANS(kw_spn2x4_rec, RC_N(seismic), RC_N(wind), RC_N(length), RC_N(q1), RC_N(qa), RC_N(r))
RC_SPANS(kw_2jizai_rec, RC_N(b), RC_N(d), RC_N(width), RC_N(span), RC_N(pitch), RC_N(e_percent),
         RC_N(wind_height), RC_N(wind_c), RC_N(jc), RC_N(jb), RC_N(jt), RC_N(js),
         RC_N(bending_factor), RC_N(fc_base), RC_N(ft_base), RC_N(fb_base), RC_N(fs_base),
         RC_N(fc_l), RC_N(fc_s), RC_N(ft_l), RC_N(ft_s), RC_N(fb_l), RC_N(fb_s), RC_N(fs_l),
         RC_N(fs_s), RC_N(e), RC_N(alpha_e), RC_N(a), RC_N(z), RC_N(i), RC_N(wind_c2), RC_N(q),
         RC_N(q_width), RC_N(dead), RC_N(live), RC_N(live_defl), RC_N(snow_l), RC_N(snow_s),
         RC_N(w_long), RC_N(w_defl), RC_N(w_wind), RC_N(w_snow_l), RC_N(w_snow_s), RC_N(omega_l),
         RC_N(omega_d), RC_N(omega_s), RC_N(moment), RC_N(stud_shear), RC_N(slope), RC_N(k_long),
         RC_N(k_short), RC_N(size_factor), RC_N(shape_factor), RC_N(creep_factor), RC_N(axial),
         RC_N(defl_alpha), RC_N(defl_long), RC_N(defl_short), RC_N(defl_creep), RC_N(n_long),
         RC_N(n_short), RC_N(n_max), RC_N(gyration), RC_N(eta), RC_N(lambda), RC_N(fk_l),
         RC_N(fk_s), RC_N(na_l), RC_N(na_s), RC_N(m_short), RC_N(q_short), RC_N(sigma), RC_N(tau),
         RC_N(delta), RC_N(m_long), RC_N(q_long))
RC_SPANS(wk_2jizai_rec, RC_N(cantilever), RC_N(span), RC_N(width), RC_N(pitch), RC_N(e_percent),
         RC_N(dead), RC_N(live), RC_N(snow), RC_N(snow_short), RC_N(wind_height), RC_N(wind_c),
         RC_N(bending), RC_N(live_defl), RC_N(shear_form), RC_N(creep), RC_N(axial))
RC_SPANS(klist_opening, RC_N(sum_n))
RC_SPANS(klist2x4_rec, RC_S(opening, klist_opening))
RC_SPANS(kw_anka2x4_rec, RC_N(t_seismic), RC_N(t_wind), RC_N(l), RC_N(fe), RC_N(d), RC_N(steel),
         RC_N(my), RC_N(c), RC_N(py), RC_N(pa))
RC_SPANS(kw_tento_rec, RC_N(sigma_s), RC_N(bx), RC_N(w0), RC_N(lx), RC_N(ly), RC_N(x_bal), RC_N(mo),
         RC_N(mw), RC_N(mr), RC_N(by), RC_N(w), RC_N(w_wind), RC_N(snow_out), RC_N(x_bal_wind), RC_N(mr_wind))
RC_SPANS(kw_hstw_rec, RC_N(pa), RC_N(Qa), RC_N(Qy0), RC_N(Qy1), RC_N(Qu), RC_N(h), RC_N(NL),
         RC_N(NR), RC_N(M))
RC_SPANS(kw_waud2x4_rec, RC_N(ends), RC_N(length), RC_N(q), RC_N(q2))
RC_SPANS(ki_gh_rec, RC_N(rs), RC_N(re))
RC_SPANS(lamina_rec, RC_N(fc), RC_N(ft), RC_N(fb), RC_N(value_176), RC_N(e), RC_N(value_188))
RC_SPANS(clt_ply, RC_N(i_own), RC_N(z), RC_N(ea), RC_N(eaz2), RC_N(ei))
RC_SPANS(clt_rec, RC_N(eff_area), RC_N(area), RC_N(eff_i), RC_N(gross_i), RC_N(fc), RC_N(ft),
         RC_N(fb_in), RC_N(fb_out), RC_N(fs_in), RC_N(fs_out), RC_N(beta), RC_N(e_in), RC_N(e_out),
         RC_N(g), RC_N(value_228), RC_S(ply, clt_ply))
RC_SPANS(kw_gsepa_rec, RC_N(a), RC_N(b), RC_N(ab))
RC_SPANS(kw_wind2_rec, RC_N(q_low), RC_N(q_up), RC_N(z_low), RC_N(z_up), RC_N(h), RC_N(zb),
         RC_N(zg), RC_N(alpha), RC_N(kz_low), RC_N(kz_up), RC_N(area_upper), RC_N(area_lower),
         RC_N(qcf_up), RC_N(qcf_low), RC_N(cf_up), RC_N(cf_low), RC_N(upper_force),
         RC_N(lower_force), RC_N(force), RC_N(shear), RC_N(v0), RC_N(v0_factor), RC_N(force_added),
         RC_N(e), RC_N(er))
RC_SPANS(kw_ovh_rec, RC_N(e), RC_N(block), RC_N(m1_e))
RC_SPANS(box_point_rec, RC_N(x), RC_N(vertical), RC_N(horizontal))
RC_SPANS(box_inp_rec, RC_N(span_len), RC_N(height), RC_N(thick), RC_N(spring), RC_N(k0),
         RC_N(hs_left), RC_N(hw_left), RC_N(dead_top), RC_N(dead_bottom), RC_N(live_top),
         RC_N(live_bottom), RC_N(gamma_s), RC_N(gamma_w), RC_N(gamma_c), RC_N(zero_204),
         RC_N(depth), RC_N(hs_right), RC_N(hw_right), RC_N(bearing), RC_N(friction),
         RC_N(snow_long), RC_N(snow_short), RC_S(point, box_point_rec))
RC_SPANS(box_envelope_row, RC_N(max), RC_N(min), RC_N(at_max), RC_N(at_min))
RC_SPANS(box_member_rec, RC_N(n_i), RC_N(n_j), RC_N(q_i), RC_N(q_mid), RC_N(q_j), RC_N(m_i),
         RC_N(m_mid), RC_N(m_j), RC_N(dx_i), RC_N(dy_i), RC_N(dx_j), RC_N(dy_j), RC_N(n_max),
         RC_N(m_max), RC_N(q_max), RC_N(d_max))
RC_SPANS(box_design_rec, RC_N(xi), RC_N(yi), RC_N(xj), RC_N(yj), RC_N(len), RC_N(b), RC_N(d_total),
         RC_N(dt), RC_N(d), RC_N(j), RC_N(ft), RC_N(f3), RC_N(fa), RC_N(d1), RC_N(d2), RC_N(a1),
         RC_N(phi_req), RC_N(at_req), RC_N(pt_req), RC_N(x_req), RC_N(at_given), RC_N(phi_given),
         RC_N(pt_given), RC_N(n_i), RC_N(n_j), RC_N(q_i), RC_N(q_mid), RC_N(q_j), RC_N(m_i),
         RC_N(m_mid), RC_N(m_j), RC_N(n_max), RC_N(m_max), RC_N(q_max), RC_N(delta), RC_N(tau),
         RC_N(tau_a), RC_N(ma), RC_N(m_ma), RC_N(dx_i), RC_N(dy_i), RC_N(dx_j), RC_N(dy_j),
         RC_N(phi_across), RC_N(at_across), RC_N(pt_across), RC_N(x_across), RC_N(m_across_edge),
         RC_N(m_across_mid), RC_N(m_across_edge2), RC_N(m_across_max))
RC_SPANS(box_reaction_rec, RC_N(moment), RC_N(angle), RC_N(horizontal), RC_N(vertical))
RC_SPANS(box_reaction_slot, RC_S(r, box_reaction_rec))
RC_SPANS(box_slab_rec, RC_N(len), RC_N(ly), RC_N(lx), RC_N(lyl), RC_N(w), RC_N(wx), RC_N(d),
         RC_N(d_print), RC_N(dt), RC_N(j), RC_N(ft), RC_N(fa), RC_N(sigma_avg), RC_N(buoyancy),
         RC_N(spacing), RC_N(m), RC_N(at), RC_N(phi), RC_N(q), RC_N(tau))
RC_SPANS(box_output_rec, RC_N(thick), RC_N(w_left), RC_N(w_mid), RC_N(w_right), RC_N(w_top),
         RC_N(w_bottom), RC_N(depth), RC_N(b_outer), RC_N(l_sum), RC_N(hc), RC_N(h), RC_N(w_top2),
         RC_N(w_left2), RC_N(w_right2), RC_N(w_mid2), RC_N(w_bottom2), RC_N(sum_w), RC_N(sum_wx),
         RC_N(e), RC_N(sigma_max), RC_N(sigma_min), RC_N(sigma_avg), RC_N(w_top_d),
         RC_N(w_bottom_d), RC_N(slab_net), RC_N(wx_top), RC_N(wx_bottom), RC_N(wv), RC_N(wl1),
         RC_N(wr1), RC_N(wl2), RC_N(wr2), RC_N(snow), RC_N(node), RC_S(envelope, box_envelope_row),
         RC_S(cases, box_member_rec), RC_S(comb, box_member_rec), RC_S(group, box_member_rec),
         RC_S(design, box_design_rec), RC_S(reaction4, box_reaction_slot),
         RC_S(reaction5, box_reaction_rec), RC_S(slab, box_slab_rec))
RC_SPANS(ohan_inp_rec, RC_N(back_span), RC_N(overhang), RC_N(width), RC_N(pitch), RC_N(dead),
         RC_N(live), RC_N(live_hw), RC_N(snow), RC_N(snow_short), RC_N(creep), RC_N(tip),
         RC_N(shear_form), RC_N(defl_factor), RC_N(bending), RC_N(wind_height), RC_N(wind_c))
RC_SPANS(kw_mjs_rec, RC_N(total), RC_N(area), RC_N(weight))
RC_SPANS(kw_sjw_rec, RC_N(load), RC_N(length), RC_N(dist), RC_N(share), RC_N(share_m),
         RC_N(case_load))

// ---- What the files of the calculation chain must hold --------------------------------------
namespace {

// Record 0 of file n, or a zero record when it cannot be read.
template <class T>
T first_record(int n) {
  // Starts from zeros and does not look at the result of the read, so a file that yields nothing
  // acts as a record of zeros. For the functions below that means no completion bits, no counts
  // and an empty grid, and so a need of 0.
  T r{};
  wfc_get(n, 0, r);
  return r;
}

// Sets the wording and hands the number through, so that a need function can give both in one
// return. The wording says which records are counted and which file the number comes from. It is
// written even when the number is 0, whereas the early returns of the callers leave the caller's
// string as it was.
int32_t with_why(int32_t need, std::string& why, const char* what) {
  why = what;
  return need;
}

// A file asks for records only while the completion bits of the project claim it: before its
// stage has run (or after a run that redoes it cleared the bit) it may hold anything.
bool claimed(int32_t bits) { return (first_record<ccpm_rec>(WF_CCPM).done & bits) == bits; }

// The member-load sets of stage 0 hold a record for every load-record number the model
// generation gave.
int32_t need_columns(std::string& why) {
  // The count in KICNT is trusted as a demand only once the load bit is set. The 0 returned before
  // that asks for no records, so a load file may still be empty or short.
  if (!claimed(CCPM_LOADS)) return 0;
  // KICNT keeps its counts as an array in record 0, and the constant picks the slot of the
  // columns. If KICNT cannot be read the slot is 0 and nothing is asked for.
  return with_why(first_record<kicnt_rec>(WF_KICNT).count[KICNT_COLUMNS], why, "column load records of KICNT");
}
// Hangs on the same completion bit as the columns, since both load sets come from one stage, but
// takes its number from another slot of the same KICNT record. A change to the gate of one belongs
// in the other too.
int32_t need_girders(std::string& why) {
  if (!claimed(CCPM_LOADS)) return 0;
  return with_why(first_record<kicnt_rec>(WF_KICNT).count[KICNT_GIRDERS], why, "girder load records of KICNT");
}
// The beam elements: one for every beam KICNT counts, once the walls are divided.
int32_t need_beams(std::string& why) {
  // The gate is the wall bit and not the load bit, although the count comes from the same KICNT
  // record. The beam elements depend on the division of the walls, so finished loads alone do not
  // call for them.
  if (!claimed(CCPM_WALLS)) return 0;
  return with_why(first_record<kicnt_rec>(WF_KICNT).count[KICNT_BEAMS], why, "beam elements of KICNT");
}
// The seismic forces of stage 2: a record per level and direction.
int32_t need_storeys(std::string& why) {
  // The stage's mask can hold several bits, and claimed() wants all of them. A stage of which just
  // a part is marked as done asks for nothing.
  if (!claimed(ccpm_stage_bits(2))) return 0;
  // The levels are counted once in RCNT and the file holds them for two directions, hence the
  // doubling: 3 levels need 6 records.
  return with_why(2 * first_record<rcnt_rec>(WF_RCNT).nz, why, "records of the levels in both directions");
}
// The wall frame of stage 3 (made again by stage 6): a frame line per grid line.
int32_t need_lines(std::string& why) {
  // Tied to the bits of stage 3 even though stage 6 writes the frame again, because the frame
  // lines must already be there once stage 3 is done.
  if (!claimed(ccpm_stage_bits(3))) return 0;
  const rcnt_rec r = first_record<rcnt_rec>(WF_RCNT);
  // The lines of both grid directions lie in one file, so the counts are added: nx = 5 and ny = 4
  // need 9 records.
  return with_why(r.nx + r.ny, why, "frame lines of the grid");
}
// The wall-frame elements the frame lines number.
int32_t need_elements(std::string& why) {
  if (!claimed(ccpm_stage_bits(3))) return 0;
  // Starting at 0 keeps the need from going negative and makes an empty WT_CTL ask for no
  // elements.
  int32_t n = 0;
  // The sum is the number just past a line's last element, which equals the records the element
  // file must have to reach it. The largest one is taken, not the total, so the order of the lines
  // does not matter. A line with first 0, 4 piers and 3 others gives 7; one with first 7 and 5 + 2
  // elements gives 14, and 14 is the need.
  for (const wt_ctl_rec& c : wfc_read_all<wt_ctl_rec>(WF_WT_CTL)) n = std::max(n, c.first + c.piers + c.others);
  return with_why(n, why, "elements the frame lines of WT_CTL number");
}
// The joints the wall-frame elements number.
int32_t need_joints(std::string& why) {
  // The joints are numbered by the same stage as the elements, so they share its gate. The demands
  // chain: WT_CTL sets the length of WT_ELM, and WT_ELM sets that of WTJT.
  if (!claimed(ccpm_stage_bits(3))) return 0;
  int32_t n = 0;
  // An element names its joints as a run, so the end of the run is the number of records needed to
  // hold it. A run that starts at 120 with 6 joints uses records 120 to 125 and needs 126. As
  // above, the furthest end decides and not the sum.
  for (const wt_elm_rec& e : wfc_read_all<wt_elm_rec>(WF_WT_ELM)) n = std::max(n, e.joint_first + e.joints);
  return with_why(n, why, "joints the elements of WT_ELM number");
}
// Splits the elements in two for the force files. An element of any other kind falls on the beam
// side in need_forces(), so a new upright kind has to be added here, or its forces would be looked
// for among those of the beams.
bool pier(const wt_elm_rec& e) { return e.kind == WT_PIER || e.kind == WT_NARROW_PIER; }
// The force files of stage 6, of piers and of beams: a record per force-record number.
int32_t need_forces(bool piers, std::string& why) {
  // The force files are results of stage 6, so finishing the frame in stage 3 does not yet call
  // for them, although the force-record numbers are read from the frame's elements.
  if (!claimed(ccpm_stage_bits(6))) return 0;
  int32_t n = 0;
  // Force records are numbered from 0, so the highest number plus one is the count needed: piers
  // with the numbers 0, 1 and 7 need 8 records. Elements of the other kind are passed over,
  // because their numbers point into a different set of files.
  for (const wt_elm_rec& e : wfc_read_all<wt_elm_rec>(WF_WT_ELM))
    if (pier(e) == piers) n = std::max(n, e.force_rec + 1);
  // With no element of the asked kind the need stays 0, but the wording is still set.
  return with_why(n, why, piers ? "pier forces WT_ELM numbers" : "beam forces WT_ELM numbers");
}
// This and the next function fix the first argument, which gives them the same one-argument form
// as the other need functions, so that they can be stored in a layout.
int32_t need_pier_forces(std::string& why) { return need_forces(true, why); }
int32_t need_beam_forces(std::string& why) { return need_forces(false, why); }
// The wall-end forces: a record per force-record number of a two-by-four pier (a storey of
// structure kind 0; row levels - z of WKAI is output level z of a line of that many levels).
int32_t need_wall_ends(std::string& why) {
  // Same gate as the pier and beam forces, since the wall ends come from the same stage.
  if (!claimed(ccpm_stage_bits(6))) return 0;
  // The storey table and the frame lines are read once before the loop, because both are consulted
  // for each pier.
  const std::vector<wkai_rec> kai = wfc_read_all<wkai_rec>(WF_WKAI);
  const std::vector<wt_ctl_rec> ctl = wfc_read_all<wt_ctl_rec>(WF_WT_CTL);
  int32_t n = 0;
  for (const wt_elm_rec& e : wfc_read_all<wt_elm_rec>(WF_WT_ELM)) {
    // The records counted here are numbered by piers, so a beam's force number must not enter the
    // maximum.
    if (!pier(e)) continue;
    for (const wt_ctl_rec& c : ctl) {
      // The element's direction is taken as a flag, where any nonzero value means 1, and is then
      // compared with the 0 or 1 of the frame line. Direction and line number are both needed, as
      // the same line number can occur in each direction.
      if (c.dir != (e.dir ? 1 : 0) || c.line != e.line) continue;
      // The storey table runs from the top down while levels count upwards, so the row is found by
      // subtraction. On a line of 4 levels, level 1 lies in row 3 and level 4 in row 0.
      const int row = c.levels - e.level;
      // The bounds come first because level and levels are read from files: a level above the
      // line's top gives a negative row, and a short WKAI may not reach the row. In both cases the
      // pier adds nothing to the need. The test of the kind then keeps the storeys of structure
      // kind 0.
      if (row >= 0 && row < static_cast<int>(kai.size()) && kai[static_cast<size_t>(row)].kind == 0)
        n = std::max(n, e.force_rec + 1);
      // The first line that matches settles the pier, even when its storey is of another kind. A
      // pier whose line is not in WT_CTL runs through the loop and adds nothing.
      break;
    }
  }
  // The need follows the highest force number of the piers that qualify. If that is 11 the file
  // must hold 12 records, including those of lower numbers that belong to storeys of the other
  // kind.
  return with_why(n, why, "wall-end forces of the two-by-four piers WT_ELM numbers");
}

// The storey table holds a row for every floor level of the model and one below them.
int32_t need_storey_rows(std::string& why) {
  // No completion bit is asked here, because the storey table is input and not the result of a
  // stage. The count of RCNT is looked at first, so that a project without a grid has no level
  // count to go by.
  const int32_t nz = wfc_rcnt(WF_RCNT) > 0 ? first_record<rcnt_rec>(WF_RCNT).nz : 0;
  // A model with nz = 3 needs 4 rows, numbers 0 to 3, the last being the foundation row. Without
  // levels the need is 0 and the wording is left alone.
  return nz > 0 ? with_why(nz + 1, why, "rows of the floor levels of RCNT and the foundation row") : 0;
}
// One record: the project's settings (every project has it from its masters).
int32_t need_one(std::string& why) { return with_why(1, why, "record of the project's settings"); }

// The storey rows of the storey table (all but the roof row first and the foundation row
// last) have a height and a wall height: the calculation divides by them.
class storey_heights final : public rc_tally {
 public:
  // Takes note of one row and returns an empty text, because a row cannot be judged alone: whether
  // it is the last one, which may lack a height, is known when end() gets the count. The bytes are
  // copied into a real record, so the buffer needs no particular alignment.
  std::string record(const unsigned char* rec, int32_t, int32_t&) override {
    wkai_rec k;
    std::memcpy(&k, rec, sizeof k);
    // The height is tested first, so a row that lacks both is noted for its height. Anything below
    // 1 counts as missing, negative values included.
    rows_.push_back(k.height < 1 ? 1 : k.wall_height < 1 ? 2 : 0);
    return "";
  }
  // Judges the noted rows once the number of records is known. It stops at the first bad one, sets
  // record to its number and returns the complaint. If all rows hold, the text is empty and record
  // is not touched.
  std::string end(int32_t count, int32_t& record) override {
    // Rows 0 and count - 1 are left out: with 4 rows, rows 1 and 2 are checked, and with 2 or
    // fewer there is nothing to check. The second bound covers the case where fewer rows were
    // passed to record() than count says.
    for (int32_t r = 1; r + 1 < count && r < static_cast<int32_t>(rows_.size()); ++r) {
      if (rows_[static_cast<size_t>(r)] == 0) continue;
      record = r;
      return rows_[static_cast<size_t>(r)] == 1 ? "a storey whose height is 0" : "a storey whose wall height is 0";
    }
    return "";
  }

 private:
  // One entry for each call of record(). The index serves as the row number in end(), so the rows
  // must be passed in file order from row 0, and one object serves one pass over one file.
  std::vector<uint8_t> rows_;  // 0 sound, 1 no height, 2 no wall height
};
// The layout table keeps this function and not an object, because the tally gathers rows as it
// goes. Each pass asks for a new one and starts with an empty list.
std::unique_ptr<rc_tally> storey_heights_tally() { return std::make_unique<storey_heights>(); }

// A foundation-list entry's columns are load records of KICNT (a file without its record
// bounds nothing).
std::string kslist_columns(const unsigned char* rec, int32_t, int32_t& offset) {
  // The raw bytes are copied into a record of the proper type before use, as in the storey tally,
  // so the buffer's alignment does not matter.
  kslist_rec k;
  std::memcpy(&k, rec, sizeof k);
  // This limit lives in another file and changes with the model, which is why the columns have a
  // check of their own and not a fixed range in the table. It is read again for each record
  // checked.
  const int32_t columns = first_record<kicnt_rec>(WF_KICNT).count[KICNT_COLUMNS];
  // The count comes from the file itself, so the loop is also held to the size of the array.
  // Otherwise an overlarge count would read past the end of the record.
  for (int i = 0; i < k.count && i < KSLIST_COLUMNS; ++i) {
    // The accepted numbers run from 0 to the count, both included: if KICNT counts 10, then 0 and
    // 10 pass while -1 and 11 do not. When KICNT gives no count the upper limit falls away and
    // negative numbers alone are refused.
    if (k.column[i] >= 0 && (columns <= 0 || k.column[i] <= columns)) continue;
    // Points at the offending entry within the record, in bytes. For entry 3 that is the start of
    // the array plus 6, as an entry takes two bytes. The check ends here, so the first bad entry
    // of a record is the one reported.
    offset = static_cast<int32_t>(offsetof(kslist_rec, column) + i * sizeof(int16_t));
    return std::to_string(k.column[i]) + " names no column load record (KICNT counts " +
           std::to_string(columns) + ")";
  }
  return "";
}

// The layouts by file name, each file number its name is used through.
std::vector<rc_layout> layouts_build() {
  // The index is the file number. Slots that no name below reaches keep a size of 0, which
  // rc_layout_of() takes to mean that there is no layout.
  std::vector<rc_layout> t(WFC_SLOTS);
  // Finds a slot by the file's name and returns a reference into the table. The table has its full
  // length from the start and is never resized here, so references such as kai and snow below stay
  // valid while other slots are filled.
  auto at = [&](const char* name) -> rc_layout& {
    int n = -1;
    // The catalogue can list a name more than once, so the number found is turned into the one in
    // use. The search ends with the first entry that gives a number of 0 or more; a negative
    // answer lets it go on to a later entry of the same name.
    for (int i = 0; i < wfc_catalogue_count && n < 0; ++i)
      if (std::strcmp(wfc_catalogue[i].name, name) == 0) n = wfc_cat_in_use(wfc_catalogue[i].number);
    // A name that the catalogue lacks resolves to slot 0, which keeps the index inside the table.
    // A new entry below must therefore match the catalogue's spelling exactly, upper case
    // included.
    return t[static_cast<size_t>(n >= 0 && n < WFC_SLOTS ? n : 0)];
  };
  // Sets just the size and the spans; needs, ranges, tallies and own checks are added further
  // down. The spans are stored as a function and not called here, so building the table makes no
  // span lists.
  auto put = [&](const char* name, size_t size, rc_spans (*spans)()) {
    rc_layout& l = at(name);
    l.size = size;
    l.spans = spans;
  };
// Takes the size and the spans from one type, so the two cannot drift apart. The macro is removed
// again after the list.
#define RC_FILE(name, T) put(name, sizeof(T), rc_spans_of<T>)
  // Each line finds its slot by name, so the order of the lines has no effect. Record types
  // declared without numbers are entered as well: their size still has to be known, and an entry
  // with size 0 would count as no layout at all.
  RC_FILE("WEBASE", webase_rec);
  RC_FILE("WEKST", wekst_rec);
  RC_FILE("WKAI", wkai_rec);
  // The two WSP files are separate in the catalogue but share one record type, so a change to
  // wspn_rec changes the layout of both. Many files below share a type in the same way.
  RC_FILE("WSPX", wspn_rec);
  RC_FILE("WSPY", wspn_rec);
  RC_FILE("JIS_K", jis_k_rec);
  RC_FILE("GR_PRS", gr_prs_rec);
  RC_FILE("SNOWS", snows_rec);
  RC_FILE("SL_GO", sl_go_rec);
  RC_FILE("OUR_K", our_k_rec);
  RC_FILE("HAN_I", han_i_rec);
  RC_FILE("KI_WL", ki_wl_rec);
  RC_FILE("SO_GS", so_gs_rec);
  RC_FILE("KI_QI", ki_qi_rec);
  RC_FILE("S_S", s_s_rec);
  RC_FILE("O_WARI", o_wari_rec);
  RC_FILE("WKOUZSN", wkouzsn_rec);
  RC_FILE("GHAN", ghan_rec);
  RC_FILE("SO_GP", so_gp_rec);
  RC_FILE("GDXY", gdxy_rec);
  RC_FILE("CDK", cdk_rec);
  RC_FILE("CSKI", cski_rec);
  RC_FILE("WIND", wind_rec);
  RC_FILE("WKHAN", wkhan_rec);
  RC_FILE("HOKE", hoke_rec);
  RC_FILE("KI_HY", ki_hy_rec);
  RC_FILE("WK_TRUSS", wk_truss_rec);
  RC_FILE("DMSUMIPT", dmsumipt_rec);
  RC_FILE("KW_TRUSS", kw_truss_rec);
  RC_FILE("WLIST", wlist_rec);
  RC_FILE("SLIST", slist_rec);
  RC_FILE("GLIST", glist_rec);
  RC_FILE("TLIST", tlist_rec);
  RC_FILE("CTLST", ctlst_rec);
  RC_FILE("SLKL", slkl_rec);
  RC_FILE("KI_MC", ki_mc_rec);
  RC_FILE("ALOD", alod_rec);
  RC_FILE("GDLIST", gdlist_rec);
  RC_FILE("KSLIST", kslist_rec);
  RC_FILE("FTPIL", ftpil_rec);
  RC_FILE("FTPIND", ftpind_rec);
  RC_FILE("KST", kst_rec);
  RC_FILE("FTOUTP", ftoutp_rec);
  RC_FILE("FTKYOPI", ftkyopi_rec);
  RC_FILE("FTFTIN", ftftin_rec);
  // WL_ELM takes elm_rec, whose numbers all sit in its nested atm and opn parts. GL_ELM on the
  // next line has a type of its own without numbers, and gets its checks as integer ranges further
  // down.
  RC_FILE("WL_ELM", elm_rec);
  RC_FILE("GL_ELM", gl_elm_rec);
  RC_FILE("WKLIST", wklist_rec);
  RC_FILE("WK_DODAI", wk_dodai_rec);
  RC_FILE("SLC", slc_rec);
  RC_FILE("WK_ELM", wk_elm_rec);
  RC_FILE("WK_TTL", wk_ttl_rec);
  RC_FILE("KMM", kmm_rec);
  RC_FILE("SLC2", slc2_rec);
  RC_FILE("KW_KJGW", kjgw_rec);
  RC_FILE("KW_KJCW", kjcw_rec);
  RC_FILE("IRCG", ircg_rec);
  RC_FILE("HFTBL", hftbl_rec);
  RC_FILE("CHKRSL", chkrsl_rec);
  // wkhan2_rec holds a whole wkhan_rec as its head, so the spans of WKHAN are part of this layout
  // too, and a field added to wkhan_rec alters the size of both files.
  RC_FILE("WKHAN2", wkhan2_rec);
  RC_FILE("WL_SQAR", sqar_rec);
  RC_FILE("KW_KJGW2", kjgw_rec);
  RC_FILE("KW_KJCW2", kjcw_rec);
  RC_FILE("KW_KJGW_SAT", kjgw_sat_rec);
  RC_FILE("KW_KJCW_SAT", kjcw_sat_rec);
  RC_FILE("WEBASE2", webase2_rec);
  RC_FILE("KW_KJGWB", kjgw_rec);
  RC_FILE("KW_KJCWB", kjcw_rec);
  RC_FILE("KW_KJGB", kw_kjg_rec);
  RC_FILE("KW_KJCB", kw_kjc_rec);
  RC_FILE("MCONC", mconc_rec);
  RC_FILE("MTETSU", mtetsu_rec);
  RC_FILE("MLOAD", mload_rec);
  RC_FILE("MLWLL", mlwll_rec);
  RC_FILE("MLGIR", mlgir_rec);
  RC_FILE("MHIWLL", mhiwll_rec);
  RC_FILE("MSLBDL", mslbdl_rec);
  RC_FILE("WK_KYODO", wk_kyodo_rec);
  RC_FILE("WK_KGTAI", wk_kgtai_rec);
  RC_FILE("WK_MENSEN", wk_mensen_rec);
  RC_FILE("WK_KDKEI", wk_kdkei_rec);
  RC_FILE("WK_SUNPO", wk_sunpo_rec);
  RC_FILE("WK_SEINO", wk_seino_rec);
  RC_FILE("WK_KANA", wk_kana_rec);
  RC_FILE("KW_KJGWJ", kjgw_rec);
  RC_FILE("KW_KJCWJ", kjcw_rec);
  RC_FILE("KW_KJGJ", kw_kjg_rec);
  RC_FILE("KW_KJCJ", kw_kjc_rec);
  RC_FILE("KICNT", kicnt_rec);
  RC_FILE("KW_KJG", kw_kjg_rec);
  RC_FILE("KW_KJC", kw_kjc_rec);
  RC_FILE("KW_STOR", kw_stor_rec);
  RC_FILE("KW_GOSTC", kw_gost_rec);
  RC_FILE("KW_GOSTG", kw_gost_rec);
  RC_FILE("KW_SUI", kw_sui_rec);
  RC_FILE("KW_JIS", kw_jis_rec);
  RC_FILE("KW_JIST", kw_jist_rec);
  RC_FILE("KW_2IAW", kw_2iaw_rec);
  RC_FILE("KW_MTD", kw_mtd_rec);
  RC_FILE("KW_HEN", kw_hen_rec);
  RC_FILE("KW_GOU", kw_gou_rec);
  RC_FILE("KW_NEZI", kw_nezi_rec);
  RC_FILE("KW_FOG", kw_fog_rec);
  RC_FILE("KW_FOW", kw_fow_rec);
  RC_FILE("WT_CTL", wt_ctl_rec);
  RC_FILE("WT_ELM", wt_elm_rec);
  RC_FILE("KW_YOKO", kw_yoko_rec);
  RC_FILE("KW_TATE", kw_tate_rec);
  RC_FILE("WTJT", wtjt_rec);
  RC_FILE("KW_KJG_SAT", kw_kjg_sat_rec);
  RC_FILE("KW_KJC_SAT", kw_kjc_sat_rec);
  // The spans of this type come through the hand-written specialisation for mow_slot, so the bytes
  // and counts inside a case block are not taken for floats in this file or in the other KW_MOW
  // files.
  RC_FILE("KW_MOW", kw_mow_rec);
  RC_FILE("KW_WFOG", kw_fog_rec);
  RC_FILE("KW_WFOW", kw_fow_rec);
  RC_FILE("MOKUP", mokup_rec);
  RC_FILE("KW_GDAW", kw_gdaw_rec);
  RC_FILE("KW_CDAW", kw_cdaw_rec);
  RC_FILE("CKW_PCW", ckw_pcw_rec);
  RC_FILE("CKW_PCG", ckw_pcg_rec);
  RC_FILE("CKW_TR", ckw_tr_rec);
  RC_FILE("CKW_KAI", ckw_kai_rec);
  RC_FILE("KW_GDAWB", kw_gdaw_rec);
  RC_FILE("KW_CDAWB", kw_cdaw_rec);
  RC_FILE("KW_WARN", kw_warn_rec);
  RC_FILE("KW_EDMS", kw_edms_rec);
  RC_FILE("KW_GDAWN", kw_gdaw_rec);
  RC_FILE("KW_CDAWN", kw_cdaw_rec);
  RC_FILE("KW_GDAWH", kw_gdaw_rec);
  RC_FILE("KW_WIND", kw_wind_rec);
  RC_FILE("KW_CHIHAN", kw_chihan_rec);
  RC_FILE("S_KIHON", s_kihon_rec);
  RC_FILE("FTSIGX", ftsig_rec);
  RC_FILE("FTSIGY", ftsig_rec);
  RC_FILE("FTS_SUI", fts_sui_rec);
  RC_FILE("K_PSAN", k_psan_rec);
  // This file and KW_KJC2 on the next line share their types with the load files of stage 0 but
  // are not in the lists of needs below. They get a size and spans, and no record count or range.
  RC_FILE("KW_KJG2", kw_kjg_rec);
  RC_FILE("KW_KJC2", kw_kjc_rec);
  RC_FILE("KW_BETA", kw_beta_rec);
  RC_FILE("KW_BTS", kw_bts_rec);
  RC_FILE("KW_BTB", kw_btb_rec);
  RC_FILE("T_DKISO", t_dkiso_rec);
  RC_FILE("KW_FOGKM", kw_fogkm_rec);
  RC_FILE("KW_BETAN", kw_betan_rec);
  RC_FILE("KW_BTSN", kw_bts_rec);
  // One letter sets this name apart from KW_GDAW, yet the record is another: km_gdaw_rec has a
  // kw_fogkm_rec nested in it. KM_GDAW2 further down takes the same type as this one.
  RC_FILE("KM_GDAW", km_gdaw_rec);
  RC_FILE("KW_BTBN", kw_btb_rec);
  RC_FILE("OUT_MEMO", out_memo_rec);
  RC_FILE("DRAW", draw_rec);
  RC_FILE("FTVERP", ftverp_rec);
  RC_FILE("KW_GD2X4", kw_gd2x4_rec);
  RC_FILE("KW_CD2X4", kw_cd2x4_rec);
  RC_FILE("KW_SD2X4", kw_sd2x4_rec);
  RC_FILE("KW_SPN2X4", kw_spn2x4_rec);
  RC_FILE("KW_GD2X4B", kw_gd2x4_rec);
  RC_FILE("KW_CD2X4B", kw_cd2x4_rec);
  RC_FILE("KW_2JIZAI", kw_2jizai_rec);
  RC_FILE("WK_2JIZAI", wk_2jizai_rec);
  RC_FILE("KLIST2X4", klist2x4_rec);
  RC_FILE("KW_ANKA2X4", kw_anka2x4_rec);
  RC_FILE("KW_TENTO", kw_tento_rec);
  RC_FILE("KW_CD2X4N", kw_cd2x4_rec);
  RC_FILE("KW_GD2X4N", kw_gd2x4_rec);
  RC_FILE("KW_HSTW", kw_hstw_rec);
  RC_FILE("KW_WAUD2X4", kw_waud2x4_rec);
  RC_FILE("SIYO", siyo_rec);
  RC_FILE("KI_GH", ki_gh_rec);
  RC_FILE("JINTSU", jintsu_rec);
  RC_FILE("LAMINA", lamina_rec);
  RC_FILE("CLT", clt_rec);
  RC_FILE("CLIST", clist_rec);
  RC_FILE("KW_GSEPA", kw_gsepa_rec);
  RC_FILE("KW_HSTWJ", kw_hstw_rec);
  RC_FILE("KW_HSTWW", kw_hstw_rec);
  RC_FILE("KW_WIND2", kw_wind2_rec);
  RC_FILE("KW_OVH", kw_ovh_rec);
  RC_FILE("KW_KJP", kw_kjp_rec);
  RC_FILE("BOX_INP", box_inp_rec);
  RC_FILE("BOX_OUTPUT", box_output_rec);
  RC_FILE("OHAN_INP", ohan_inp_rec);
  RC_FILE("KW_MJS", kw_mjs_rec);
  RC_FILE("KW_SJW", kw_sjw_rec);
  RC_FILE("KW_FOGB", kw_fog_rec);
  RC_FILE("KW_FOWB", kw_fow_rec);
  RC_FILE("KW_WFOGB", kw_fog_rec);
  RC_FILE("KW_WFOWB", kw_fow_rec);
  // The KW_HFOG and KW_HFOW files, with and without a number, use the beam and pier force types
  // but get no need below. They may thus be empty whatever the completion bits say.
  RC_FILE("KW_HFOG", kw_fog_rec);
  RC_FILE("KW_HFOW", kw_fow_rec);
  RC_FILE("OUT0_MEMO", out0_memo_rec);
  RC_FILE("KW_FOGJ", kw_fog_rec);
  RC_FILE("KW_FOWJ", kw_fow_rec);
  RC_FILE("KW_WFOGJ", kw_fog_rec);
  RC_FILE("KW_WFOWJ", kw_fow_rec);
  // From here the pier file of a pair comes before the beam file, the reverse of the pairs above.
  // The FOW names take kw_fow_rec and the FOG names kw_fog_rec.
  RC_FILE("KW_FOW2", kw_fow_rec);
  RC_FILE("KW_FOG2", kw_fog_rec);
  RC_FILE("KW_WFOW2", kw_fow_rec);
  RC_FILE("KW_WFOG2", kw_fog_rec);
  RC_FILE("KW_MOW2", kw_mow_rec);
  RC_FILE("KW_CD24K", kw_cd2x4_rec);
  RC_FILE("KW_CD24KB", kw_cd2x4_rec);
  RC_FILE("KW_CD24KN", kw_cd2x4_rec);
  // This name resembles the KW_GDAW family, but its records are of the type of KW_GD2X4. KW_GDAWY
  // on the next line is back to kw_gdaw_rec.
  RC_FILE("KW_GDHY", kw_gd2x4_rec);
  RC_FILE("KW_GDAWY", kw_gdaw_rec);
  RC_FILE("KM_GDAW2", km_gdaw_rec);
  RC_FILE("KW_MOW00", kw_mow_rec);
  RC_FILE("KW_MOW01", kw_mow_rec);
  RC_FILE("KW_MOW10", kw_mow_rec);
  RC_FILE("KW_MOW11", kw_mow_rec);
  RC_FILE("KW_MOW20", kw_mow_rec);
  RC_FILE("KW_MOW21", kw_mow_rec);
  RC_FILE("KW_GD242", kw_gd2x4_rec);
  RC_FILE("KW_MOWA", kw_mow_rec);
  RC_FILE("KW_MOW2A", kw_mow_rec);
  RC_FILE("KW_HFOG1", kw_fog_rec);
  RC_FILE("KW_HFOW1", kw_fow_rec);
  RC_FILE("KW_HFOG2", kw_fog_rec);
  RC_FILE("KW_HFOW2", kw_fow_rec);
  RC_FILE("KW_HFOG3", kw_fog_rec);
  RC_FILE("KW_HFOW3", kw_fow_rec);
  RC_FILE("KW_HFOG4", kw_fog_rec);
  RC_FILE("KW_HFOW4", kw_fow_rec);
  RC_FILE("KW_HFOG5", kw_fog_rec);
  RC_FILE("KW_HFOW5", kw_fow_rec);
  RC_FILE("KW_HFOG6", kw_fog_rec);
  RC_FILE("KW_HFOW6", kw_fow_rec);
  RC_FILE("KW_HFOG7", kw_fog_rec);
  RC_FILE("KW_HFOW7", kw_fow_rec);
  RC_FILE("KW_HFOG8", kw_fog_rec);
  RC_FILE("KW_HFOW8", kw_fow_rec);
  RC_FILE("KW_HFOG9", kw_fog_rec);
  RC_FILE("KW_HFOW9", kw_fow_rec);
  RC_FILE("KW_SENAI", kw_senai_rec);
  RC_FILE("YANED", yaned_rec);
#undef RC_FILE

  // From here on the slots get what goes beyond size and spans. These lines must follow the list
  // above in meaning only: they touch other members of the layout, so neither part overwrites the
  // other.
  for (const char* n : {"KW_KJC", "KW_KJCB", "KW_KJCJ"}) {
    at(n).need = need_columns;
    // The limits of a range are both allowed, so this flag may be 0 or 1. The assignment replaces
    // the whole list, and further ranges for these files belong inside the same braces.
    at(n).ints = {RC_RANGE(kw_kjc_rec, head.on_x_line, 0, 1)};
  }
  for (const char* n : {"KW_KJG", "KW_KJGB", "KW_KJGJ"}) {
    // The girder files mirror the column files above, with the girder count of KICNT as their
    // need.
    at(n).need = need_girders;
    at(n).ints = {RC_RANGE(kw_kjg_rec, head.on_x_line, 0, 1)};
  }
  at("KW_JIS").need = need_storeys;
  // The lower limit is -1 and not 0, so a negative kind of exactly -1 is an accepted value in this
  // file.
  at("KW_JIS").ints = {RC_RANGE(kw_jis_rec, kind, -1, 2)};
  at("WT_CTL").need = need_lines;
  // The counts and the first number may not be negative. need_elements() adds the three up, and a
  // negative count would pull the end of a line below its start and make the need too small.
  at("WT_CTL").ints = {RC_RANGE(wt_ctl_rec, dir, 0, 1), RC_RANGE(wt_ctl_rec, piers, 0, INT16_MAX),
                       RC_RANGE(wt_ctl_rec, others, 0, INT16_MAX), RC_RANGE(wt_ctl_rec, first, 0, INT32_MAX)};
  at("WT_ELM").need = need_elements;
  // These ranges guard the numbers that other files are sized by: force_rec feeds need_forces()
  // and need_wall_ends(), and joint_first with joints feeds need_joints(). The upper limit
  // WT_JOINTS holds the run of one element to the number of joints allowed for it.
  at("WT_ELM").ints = {RC_RANGE(wt_elm_rec, kind, WT_PIER, WT_NARROW_PIER),
                       RC_RANGE(wt_elm_rec, force_rec, 0, INT32_MAX),
                       RC_RANGE(wt_elm_rec, joint_first, 0, INT16_MAX),
                       RC_RANGE(wt_elm_rec, joints, 0, WT_JOINTS)};
  at("WTJT").need = need_joints;
  // The upper limit for sub is one less than ELM_MEMBERS, because it counts from 0 and the last
  // valid number is one below the size.
  at("WTJT").ints = {RC_RANGE(wtjt_rec, level, 0, INT16_MAX), RC_RANGE(wtjt_rec, sub, 0, ELM_MEMBERS - 1)};
  // The pier force files all take their length from the same elements, so one need serves the
  // whole set. A new variant of these files has to be added to this list, or it would be accepted
  // without records after stage 6.
  for (const char* n : {"KW_FOW", "KW_WFOW", "KW_FOWB", "KW_WFOWB", "KW_FOWJ", "KW_WFOWJ", "KW_FOW2", "KW_WFOW2"})
    at(n).need = need_pier_forces;
  // The beam counterpart of the list above, name for name, with FOG in place of FOW.
  for (const char* n : {"KW_FOG", "KW_WFOG", "KW_FOGB", "KW_WFOGB", "KW_FOGJ", "KW_WFOGJ", "KW_FOG2", "KW_WFOG2"})
    at(n).need = need_beam_forces;
  // Covers all the KW_MOW names entered above. Their need counts only piers in storeys of
  // structure kind 0, so a project without such storeys may leave these files empty.
  for (const char* n : {"KW_MOW", "KW_MOW2", "KW_MOW00", "KW_MOW01", "KW_MOW10", "KW_MOW11", "KW_MOW20",
                        "KW_MOW21", "KW_MOWA", "KW_MOW2A"})
    at(n).need = need_wall_ends;
  // The designer's lists and settings: each value within what its record sheet lets the
  // designer enter, each list entry it names one of its list.
  rc_layout& kai = at("WKAI");
  kai.need = need_storey_rows;
  // The ranges below let 0 through for both heights, because the roof row and the foundation row
  // may have none. The tally adds what a range cannot express: in the rows between them 0 is not
  // accepted.
  kai.tally = storey_heights_tally;
  kai.ints = {RC_RANGE(wkai_rec, height, 0, 99999), RC_RANGE(wkai_rec, kind, 0, 1),
              RC_RANGE(wkai_rec, wall_height, 0, 99999)};
  rc_layout& snow = at("SNOWS");
  // Asks for the settings record regardless of the completion bits, as the settings are input that
  // exists before any stage has run.
  snow.need = need_one;
  snow.ints = {RC_RANGE(snows_rec, depth, 0, 999), RC_RANGE(snows_rec, unit_weight, 0, 100),
               RC_RANGE(snows_rec, kind, 0, 2)};
  // These five are factors on the snow load and are held between 0, no snow in that combination,
  // and 1, the full load.
  snow.reals = {RC_REAL(snows_rec, f_long, 0, 1), RC_REAL(snows_rec, f_short, 0, 1),
                RC_REAL(snows_rec, f_seismic_beam, 0, 1), RC_REAL(snows_rec, f_seismic, 0, 1),
                RC_REAL(snows_rec, f_wind, 0, 1)};
  // WIND gets ranges but no need, so an empty file is not objected to here, while any record it
  // does hold must keep to these limits.
  at("WIND").reals = {RC_REAL(wind_rec, q, 0, 99999), RC_REAL(wind_rec, cf, 0, 10),
                      RC_REAL(wind_rec, area_lower, 0, 99999), RC_REAL(wind_rec, area_upper, 0, 99999),
                      RC_REAL(wind_rec, roof_cf, 0, 10)};
  at("MLOAD").ints = {RC_RANGE(mload_rec, snow, 0, 999999), RC_RANGE(mload_rec, live, 0, 999999)};
  // A reference and not a fixed range, because the valid numbers depend on how many entries the
  // other list has at the time of the check. WLIST on the next line refers to WK_SEINO in the same
  // way.
  at("SLIST").ints = {RC_REF(slist_rec, mload, WF_MLOAD, 0, 1)};
  at("WLIST").ints = {RC_REF(wlist_rec, face, WF_WK_SEINO, 0, 1)};
  rc_layout& seino = at("WK_SEINO");
  // Mixes plain ranges with two references: the nail must be an entry of WK_KGTAI and the board
  // one of WK_MENSEN. Since WLIST refers to this file, a wall is followed through WK_SEINO to its
  // nail and board.
  seino.ints = {RC_RANGE(wk_seino_rec, material, 0, 2), RC_RANGE(wk_seino_rec, width, 0, 9999),
                RC_RANGE(wk_seino_rec, direct, 0, 1), RC_RANGE(wk_seino_rec, height, 0, 9999),
                RC_RANGE(wk_seino_rec, pitch, 0, 999), RC_RANGE(wk_seino_rec, nails, 0, INT16_MAX),
                RC_REF(wk_seino_rec, nail, WF_WK_KGTAI, 0, 1), RC_REF(wk_seino_rec, board, WF_WK_MENSEN, 0, 1)};
  // All but one of these have a limit of their own. The field derived is held just to the general
  // magnitude limit and to not being negative.
  seino.reals = {RC_REAL(wk_seino_rec, thick, 0, 999), RC_REAL(wk_seino_rec, derived, 0, rc_magnitude),
                 RC_REAL(wk_seino_rec, multiplier, 0, 10), RC_REAL(wk_seino_rec, face_factor, 0, 10),
                 RC_REAL(wk_seino_rec, p_direct, 0, 999), RC_REAL(wk_seino_rec, k_direct, 0, 999),
                 RC_REAL(wk_seino_rec, ultimate, 0, 5)};
  rc_layout& kl = at("KLIST2X4");
  // The limit of 5 for the count matches the five openings that the loop below describes, so the
  // two have to change together.
  kl.ints = {RC_RANGE(klist2x4_rec, count, 0, 5), RC_RANGE(klist2x4_rec, weight, 0, 9999)};
  // All five openings are described whatever the record's count says, so an unused one must hold
  // values in range as well, for which zeros in the plain ranges are enough.
  for (size_t o = 0; o < 5; ++o) {
    // The byte position of this opening within the whole record: opening 2 starts two opening
    // sizes after the start of the array.
    const size_t at_o = offsetof(klist2x4_rec, opening) + o * sizeof(klist_opening);
    // The macros give offsets from the start of a klist_opening, and this moves them to the start
    // of the record before adding the range. Without the shift, the checks of all five openings
    // would read the first bytes of the record. The range is taken by value, so the caller's copy
    // is left alone.
    auto in = [&](rc_int i) {
      i.offset += static_cast<uint32_t>(at_o);
      kl.ints.push_back(i);
    };
    in(RC_RANGE(klist_opening, sill, 0, 9999));
    in(RC_RANGE(klist_opening, width, 0, 9999));
    in(RC_RANGE(klist_opening, height, 0, 9999));
    in(RC_RANGE(klist_opening, group, 0, 5));
    in(RC_RANGE(klist_opening, lintels, 0, 9));
    in(RC_REF(klist_opening, lintel_size, WF_WK_SUNPO, 0, 1));
    in(RC_REF(klist_opening, lintel_grade, WF_WK_KYODO, 0, 1));
    in(RC_RANGE(klist_opening, not_in_wall, 0, 1));
    in(RC_REF(klist_opening, clt_column, WF_CLIST, 0, 1));
    // The one real number of an opening gets the same shift by hand, because the helper above
    // takes integer ranges. After the loop the layout has 2 + 5 * 9 = 47 integer checks and 5 real
    // ones.
    rc_real r = RC_REAL(klist_opening, sum_n, 0, 20);
    r.offset += static_cast<uint32_t>(at_o);
    kl.reals.push_back(r);
  }
  // yaned_rec has no number spans, so what is checked in this file beyond the record size comes
  // from the tally, which is defined elsewhere and works over the file as a whole.
  at("YANED").tally = rc_yaned_tally;
  // The beam elements of the model generation: lengths and sizes as it writes them (mm).
  rc_layout& gl = at("GL_ELM");
  // The need follows the wall bit through need_beams(), so the ranges on the next line can apply
  // to records before the file is obliged to have any.
  gl.need = need_beams;
  gl.ints = {RC_RANGE(gl_elm_rec, L, 0, UINT16_MAX), RC_RANGE(gl_elm_rec, MD_L, 0, INT16_MAX)};
  rc_layout& ks = at("KSLIST");
  // The range refuses a count above KSLIST_COLUMNS, yet kslist_columns() limits its loop as well,
  // so that it does not depend on which check runs first. The three references tie an entry to the
  // pile, FTPIND and FTFTIN lists.
  ks.ints = {RC_RANGE(kslist_rec, count, 0, KSLIST_COLUMNS), RC_RANGE(kslist_rec, found_kind, 0, 1),
             RC_REF(kslist_rec, grp, WF_FTPIL, 0, 1), RC_REF(kslist_rec, s_ahon, WF_FTPIND, 0, 1),
             RC_REF(kslist_rec, ftftin, WF_FTFTIN, 0, 1)};
  // Looks at the column numbers one by one against KICNT, which neither a range nor a reference
  // above covers.
  ks.own = kslist_columns;
  return t;
}

}  // namespace

// Gives the layout of a file number, or null when the number is out of range, is not the one its
// name is used through, or has no entry in the table. Callers must test for null. The range test
// stands first because the later ones use the number as an index.
const rc_layout* rc_layout_of(int n) {
  // Built on the first call and kept until the program ends; C++ makes sure this happens once,
  // even if several threads call at the same time. The demands themselves are not fixed here: the
  // table stores functions, which read the project's files when they are called.
  static const std::vector<rc_layout> t = layouts_build();
  // A name listed twice has its layout at the number the programs use it through only.
  if (n < 0 || n >= WFC_SLOTS || wfc_cat_in_use(n) != n || t[static_cast<size_t>(n)].size == 0) return nullptr;
  // Points into the table itself. It stays valid for the rest of the run, belongs to the table and
  // must not be freed by the caller.
  return &t[static_cast<size_t>(n)];
}
