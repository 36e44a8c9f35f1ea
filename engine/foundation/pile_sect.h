// Pile section design of the foundation stage: one K_PSAN record per pile footing from the
// horizontal step's FTS_SUI records. Gravitational units (t, t m, kgf/cm2, cm).
#pragma once
#include <cstdint>

#include "common/recfile/records/found.h"

constexpr int PILE_SPECS = 3;

// The design work record of one FTS_SUI record.
struct psan_work {
  int32_t shon = 0, nseg = 0, grp = 0, pile_list = 0;
  int32_t outp = -1;      // footing record (0-based), -1 none
  int32_t psan_no = 0;    // K_PSAN record (1-based), 0 none
  fts_sui_rec sui{};
  k_psan_rec psan{};
};

// Allowable shear of prestressed concrete τa = ½ √|(σg + 2σd)² − σg²|, negative when
// (σg + 2σd)² < σg² (kgf/cm2).
double phc_tau_a(double sg, double sd);
// Specification l of the footing in direction k into its K_PSAN image. 0.
int pile_seg_check(int kind, int k, int l, psan_work& w);
// The step. 0.
int pile_section_design(int mode);
