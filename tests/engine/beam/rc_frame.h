// A small frame written record by record into the current project for the concrete beam
// check: one girder on a concrete storey with its frame element, joint, load record, forces,
// materials and options, and optionally a wall pier standing on it. The benchmark repeats the
// girder's frame element `beams` times on one frame line (all on the girder's joint, each with
// its own force record).
#pragma once
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/support/building.h"

// A reinforcement master entry: 3 bars of `size` top and bottom at every position of
// material `grade`, 2-D10 stirrups at 200 mm of material `stirrup_grade`.
inline mlgir_rec rc_girder_bars(int16_t size, int16_t grade, int16_t stirrup_grade) {
  mlgir_rec g{};
  g.bar_size = size;
  g.bar_grade = grade;
  g.stp_size = 10;
  g.stp_legs = 2;
  g.stp_pitch = 200;
  g.stp_grade = stirrup_grade;
  for (int pos = 0; pos < 3; ++pos) g.counts[4 * pos] = g.counts[4 * pos + 2] = 3;
  return g;
}

// Girder forces: fixed-end -60 / 60 kN·m, `mid` at mid-span, end shears -30 / 30 kN; lateral
// end moments `lateral` and a lateral shear of 0.4 times it.
inline void rc_girder_forces(kw_fog_rec& f, float lateral, float mid = 40) {
  f.ML[0] = -60;
  f.MC[0] = mid;
  f.MR[0] = 60;
  f.QL[0] = -30;
  f.QR[0] = 30;
  f.ML[2] = lateral;
  f.MR[2] = lateral;
  f.QL[2] = lateral * 0.4f;
  f.QR[2] = lateral * 0.4f;
}

struct rc_frame {
  int beams = 1;
  Building b;
  float depth = 0.6f;          // girder depth, m
  uint8_t storey_kind = 1;     // WKAI kind of the girder's storey
  int16_t joints = 1;
  kw_fog_rec seismic{}, wind{};
  mlgir_rec bars{};
  bool pier_above = false;     // a wall pier of level 2 standing on the girder
  uint8_t bar_source = 0;      // GHAN byte 28: the beam section list is in use
  int16_t section_list = 0;    // the member's beam section list entry (1-based), 0 none
  gdlist_rec list{};           // that entry
  int32_t slab[2] = {};        // slab thickness on the two sides, mm

  // X edge (2, 1) on level 1: a girder of 300 x depth on a 4 m clear span with 500 mm
  // support half widths, reinforcement master 1: 3-D22 top and bottom, 2-D10 at 200.
  void write() {
    b.sx = 1;
    b.sy = 1;
    b.nz = 2;
    b.lay();
    b.cell(2, 1, 1).flags |= EDGE_BEAM;
    elm_rec& e = b.element(2, 1, 1);
    e.P = 1;
    e.N = 1;
    e.PT[1] = {5000, 0};
    e.atm[0].P = ATM_GIRDER;
    e.atm[0].FRD = 0;
    e.atm[0].GL_REC = -1;
    e.atm[0].ov_f76 = section_list;
    e.atm[0].SLB_REC[0] = slab[0];
    e.atm[0].SLB_REC[1] = slab[1];
    // Margin cells name their axes through A_SEG by their cell index: cover every index.
    for (const idseg_rec& c : b.idseg) b.rcnt.aseg_count = std::max(b.rcnt.aseg_count, c.index + 1);
    b.save();
    std::vector<wseg_rec> seg(static_cast<size_t>(b.rcnt.wseg_count));
    seg[static_cast<size_t>(b.cell(2, 1, 1).index)].slot[WS_MLGIR] = 1;
    seg[static_cast<size_t>(b.cell(2, 1, 1).index)].slot[WS_BEAM] = 1;
    if (section_list) Building::put1(WF_GDLIST, list);
    Building::put(WF_WSEG, seg);
    std::vector<wkai_rec> kai(4);
    kai[1].kind = storey_kind;
    kai[2].kind = 1;
    Building::put(WF_WKAI, kai);
    so_gs_rec gs{};
    gs.beam_conc = 1;
    so_gp_rec gp{};
    gp.dt[0] = gp.dt[1] = 5;
    Building::put(WF_SO_GS, std::vector<so_gs_rec>(4, gs));
    Building::put(WF_SO_GP, std::vector<so_gp_rec>(4, gp));
    mconc_rec c{};
    std::memcpy(c.name, "FC24", 4);
    c.kind = 1;
    c.fc = 2400;
    c.fc_long = 800;
    c.fc_short = 1600;
    c.fs_long = 73;
    c.fs_short = 109.5f;
    c.fa_long_top = 80;
    c.fa_long_other = 120;
    c.fa_short_top = 120;
    c.fa_short_other = 180;
    Building::put1(WF_MCONC, c);
    mtetsu_rec t{};
    t.ft_long = 19500;
    t.ft_short = 29500;
    t.wft_long = 19500;
    t.wft_short = 29500;
    Building::put1(WF_MTETSU, t);
    if (bars.bar_size == 0) bars = rc_girder_bars(22, 1, 1);
    Building::put1(WF_MLGIR, bars);
    ghan_rec g{};
    g.pw_min[0] = g.pw_min[1] = 0.2f;
    g.pw_max[0] = g.pw_max[1] = 1.2f;
    g.bond_check = 1;
    g.bar_source = bar_source;
    Building::put1(WF_GHAN, g);
    gdxy_rec gx{};
    gx.alpha[0] = gx.alpha[1] = 1.5f;
    Building::put1(39, gx);
    jis_k_rec jk{};
    jk.k_long = 1;
    jk.k_centre = 1;
    Building::put1(WF_JIS_K, jk);
    Building::put1(WF_SNOWS, snows_rec{});
    kw_kjg_rec k{};
    std::memcpy(k.head.label, "G1", 2);
    k.depth = depth;
    k.width = 0.3f;
    k.item[0].Q[0] = -30;
    k.item[0].Q[1] = 30;
    Building::put1(WF_KW_KJG, k);
    wt_ctl_rec ctl{};
    ctl.others = beams;
    ctl.piers = pier_above ? 1 : 0;
    Building::put1(WF_WT_CTL, ctl);
    wt_elm_rec w{};
    w.wza[WZ_LU][0] = 500;
    w.wza[WZ_RU][0] = 4500;
    w.kind = WT_BEAM;
    w.level = 1;
    w.member = 1;
    w.joints = joints;
    w.length = 4000;
    w.end_left = w.end_right = 500;
    w.check_rec = 7;
    std::vector<wt_elm_rec> elems(static_cast<size_t>(beams), w);
    if (pier_above) {
      // Its foot from 1500 to 2500 mm, axial force 20 kN in the seismic case, wall-end
      // values 3000 and 1000 N.
      wt_elm_rec pier{};
      pier.kind = WT_PIER;
      pier.level = 2;
      pier.wza[WZ_LD][0] = 1500;
      pier.wza[WZ_RD][0] = 2500;
      elems.push_back(pier);
      kw_fow_rec fow{};
      fow.N[FC_HORIZONTAL] = 20;
      Building::put1(WF_KW_FOW, fow);
      Building::put1(WF_KW_WFOW, kw_fow_rec{});
      kw_mow_rec mow{};
      mow.slot[0].v[1] = 3000;
      mow.slot[0].v[2] = 1000;
      Building::put1(WF_KW_MOW, mow);
    }
    Building::put(WF_WT_ELM, elems);
    wtjt_rec jt{};
    jt.x = 2;
    jt.y = 1;
    jt.level = 1;
    Building::put1(WF_WTJT, jt);
    Building::put(WF_KW_FOG, std::vector<kw_fog_rec>(static_cast<size_t>(beams), seismic));
    Building::put(WF_KW_WFOG, std::vector<kw_fog_rec>(static_cast<size_t>(beams), wind));
    wfc_closeall();
  }
};
