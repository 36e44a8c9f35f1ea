// The foundation stage's work record zcmft and the state of the foundation module.
//
// zcmft holds every footing and pile array of the stage: the pile lists, the foundation
// lists, the load groups, the footing records, the two pile master images and the pile result
// arrays. It lives in the module's state owner; its arrays exist from zcmft_alloc(1) to
// zcmft_alloc(0) inside kisomain and are empty (null, count 0) outside. Every step reaches an
// element through at(), which gives nullptr outside the array.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/afile/pmas.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"

// A block of count zero-filled elements from the module's allocator.
template <class T>
struct zc_array {
  T* data = nullptr;
  int32_t count = 0;
  T* at(int32_t i) const { return data && i >= 0 && i < count ? data + i : nullptr; }
  bool empty() const { return !data || count <= 0; }
};

constexpr int LBGRP_GROUPS = 20;
constexpr int LBGRP_ENTRIES = 1024;

// Load group: the distinct pile groups of the listed KSLIST entries and the group's loads.
struct lbgrp_rec {
  int16_t gfig;                // entries in lg
  uint8_t res_2[2];
  uint8_t lg[LBGRP_ENTRIES];   // pile group numbers
  float lbp[2];                // the group's two loads (kN; t while the pile steps run)
  int32_t in_use;              // 1: it has entries and not both loads 0
  uint8_t res_1040[32];
};
static_assert(sizeof(lbgrp_rec) == 1072);
static_assert(offsetof(lbgrp_rec, lg) == 4 && offsetof(lbgrp_rec, lbp) == 1028 &&
              offsetof(lbgrp_rec, in_use) == 1036);

struct cgrp_rec {
  uint8_t cg;                  // pile list entry number (1-based)
  uint8_t res_1[3];
  int32_t flag;
};
static_assert(sizeof(cgrp_rec) == 8);

// Work areas of the pile steps, sized here and filled by them.
struct zc_dan_rec { uint8_t b[24]; };
struct zc_kkihon_rec { uint8_t b[96]; };
struct zc_kyo2pi_rec { uint8_t b[160]; };
// The four FTSIGX (or FTSIGY) records of one footing.
struct zc_sig_rec { ftsig_rec r[FTSIG_PER_FOOTING]; };
static_assert(sizeof(zc_sig_rec) == 18752);

struct zcmft_rec {
  zc_array<ftpil_rec> plst;
  zc_array<cgrp_rec> cgrp;
  zc_array<lbgrp_rec> lbgrp;
  zc_array<zc_dan_rec> dan;
  zc_array<ftpind_rec> pind;
  zc_array<ftoutp_rec> outp;
  zc_array<ftkyopi_rec> kyopi;
  zc_array<zc_kyo2pi_rec> kyo2pi;
  zc_array<pmas_rec> pmas;
  zc_array<pmas_rec> pmas2;
  zc_array<s_kihon_rec> skihon;
  zc_array<zc_kkihon_rec> kkihon;
  zc_array<k_psan_rec> psan;
  zc_array<zc_sig_rec> sigx;
  zc_array<zc_sig_rec> sigy;
  zc_array<fts_sui_rec> ssui;
  zc_array<ftverp_rec> verp;
  zc_array<kslist_rec> kslst;
  zc_array<kst_rec> kst;
  int32_t outp_cnt = 0;        // footing count (Kisod_set pass 0)
  int32_t outp_pos = 0;        // next footing record to fill (Kisod_set pass 1)
  // Whether each master image holds a loaded image, and whether it is in SI units now. An
  // image is converted to SI only when it was loaded (from its file, or for pmas2 from
  // SISIN_MAST, which is in SI) and back only when it is in SI.
  bool pmas_loaded = false, pmas_si = false;
  bool pmas2_loaded = false, pmas2_si = false;
};

// The steps kisomain calls that other parts of the foundation design provide.
enum found_step : int {
  FS_PILE_VERTICAL,         // pile_vertical_capacity (0)
  FS_PILE_HORIZONTAL,       // pile_horizontal_calc (1)
  FS_PILE_SECTION,          // pile_section_design (1)
  FS_DKISO,                 // dkiso_calc
  FS_BETA_SLAB,             // beta_slab_calc (0)
  FS_HARI_DAN_KISO,         // hari_dan_kiso
  FS_HARI_DAN_KISO_HOYU,    // hari_dan_kiso_hoyu
  FOUND_STEPS
};
using found_step_fn = int (*)();
// Binds fn to a step (nullptr unbinds); returns the previous binding.
found_step_fn found_step_bind(found_step s, found_step_fn fn);
const char* found_step_name(found_step s);

// The state of the foundation module: the work record (its arrays from the allocation seam,
// seam_alloc), the KW_FOGKM record counter and the bound steps.
struct found_state {
  zcmft_rec z;
  int32_t fog_counter = 1;
  found_step_fn steps[FOUND_STEPS] = {};
};
found_state& found();
// Frees the work record's arrays and forgets the bindings and counters (tests).
void found_reset();
zcmft_rec& zcmft();

// Mode 1 allocates every array with the sizes of the work files' record counts and the
// footing count, zero-filled; -1 when an allocation failed (one run-log line per array, the
// others still allocated). Mode 0 frees every array; 0.
int zcmft_alloc(int mode);

// The master image the pile steps read: the first when the common data chooses it (FTKYOPI
// pile_master 0), else the second (the loaded project's SISIN_MAST), which the vertical step
// also copies over the first before the pile steps run (pile_master_select). Its guideline
// record g and its item i of group t (all 0-based), or nullptr when an index is out of range.
const pmas_rec* pile_master_rec(int g);
const pmas_item* pile_master_item(int g, int t, int i);
