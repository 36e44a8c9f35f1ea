// The two-by-four part of the horizontal capacity stage: the capacity shear of every
// two-by-four wall pier from its sheathing (KW_HSTW), the frame-line and storey sums into
// CKW_TR and CKW_KAI with the storey judgement, the level table KW_SENAI, and the hold-down
// forces of every pier with those the piers above bring down onto its ends, scaled to the
// force level at which its own storey reaches its capacity.
//
// Units: Qu kN, sheathing shares N (the master's capacity per test length), lengths m, end
// forces N.
#pragma once
#include <cstdint>
#include <vector>

#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallframe.h"

constexpr double HSTW_SHORT_WALL = 0.0001;  // m: no end couple on a shorter wall

// The sheathing of a pier: the wall list entry and the sheathing records it names.
struct hstw_inputs {
  wlist_rec wall{};
  const wk_seino_rec* seino = nullptr;  // the sheathing records, nseino of them
  int nseino = 0;
  hoke_rec hoke{};
  bool from_sheathing = true;  // false: the pier's design shear stored on the element
};
// The capacity record of pier e: pa, the face codes and capacities, Qu (from the faces, or the
// design shear stored on the element), h, M and the end couple.
kw_hstw_rec hstw_pier(const wt_elm_rec& e, const hstw_inputs& in);

// The level table of levels 0 to top (top + 1 records) from the Qi, Q and Fs already in it:
// per level lv above the base nb and every level L2 above lv the ratio, moment and factor;
// factors are capped at 1, and all 1 when `limit` is false.
void senai_compute(std::vector<senai_level_rec>& t, int nb, int top, bool limit);
// Fills the table from KW_JIS and CKW_KAI, computes it and writes KW_SENAI.
void senai_factors(std::vector<senai_level_rec>& t, int nb, int nkai, int np);

// The share of an upper pier's end force n at position x (mm) carried by the two ends of the
// lower pier p, or through its side beams bl and br (0 none): added to sl and sr.
void hstw_end_share(const wt_elm_rec& p, const wt_elm_rec* bl, const wt_elm_rec* br, int32_t x,
                    double n, double& sl, double& sr);

// The stage step, run by hoyu_calc after the wall-type concrete part: 0, or -1 when the
// frame lines cannot be held ("WCT malloc error\n", nothing written).
int hoyu_2x4_calc();
