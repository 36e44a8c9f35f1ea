// The member-load work record kj: material masters, per-storey material choices, special-load
// lists and snow data of the project, read once per distribution run by CALINIT; the slab-list
// and beam-list caches of each build; and the readers that turn list entries into load
// intensities (slab_load_get, glist_self_weight, beam_end_react).
//
// All state of the member-load modules that lives for a whole run is held by one owner,
// memload_state, with a reset for tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/memload/profile.h"

// Snow block of kj (zero unless SNOWS kind is 2, the kind itself always).
struct kj_snow_rec {
  int16_t kind;
  float f_long;        // long-term snow factor (SNOWS byte 12)
  float f_seismic;     // seismic snow factor (byte 24)
  uint32_t v16, v20;   // the 32-bit values at 16 and 20
  float v0, v4;        // the int16 at 0 and the int32 at 4
};

struct kj_rec {
  kj_snow_rec snow;
  bool snow_up;        // WKHAN: snow loads times 1.2
  mconc_rec* con;      // MCONC
  int32_t con_n;
  ki_wl_rec* kwl;      // KI_WL
  int32_t kwl_n;
  so_gs_rec* kgs;      // SO_GS, one row per storey, top first
  int32_t kgs_n;
  tlist_rec* tkj;      // TLIST, plus one zeroed record
  int32_t tkj_n;
  ctlst_rec* ctkj;     // CTLST, plus one zeroed record
  int32_t ctkj_n;
};

// Mode record of a build: parameters of a cantilever-floor call of the load-area solver.
struct kj_mode_rec {
  int16_t tip_load = 0;   // intensity of a tip line load, 0 none
  int16_t tip_edge = 0;   // edge number + 1 of the tip line, 0 none
  int16_t cant_side = 0;  // 0 span member, 1 rooted at the start, 2 rooted at the end
  int16_t slab_thick = 0; // module A: slab thickness of the slab-list entry read last
  int16_t load_set = 1;  // 1 ordinary floors, 2 during a cantilever-floor call
  int16_t roof_mode = 0;  // module B: mode of the running roof load pass
  int16_t live_slot = 3;  // module A: the SLIST load value (index of loads) taken as the
                          // long-term live load; the model generation's floor passes set it
};

enum { KJ_CACHE = 16 };
struct slist_cache_ent {
  int16_t use;         // 0 free
  int32_t key;
  slist_rec rec;       // the cached fields (the rest zero)
};
struct glist_cache_ent {
  int16_t use;
  int32_t key;
  float w0, depth_below, width;
};

struct ml_build_state {
  kj_mode_rec mode;
  slist_cache_ent slist[KJ_CACHE];
  glist_cache_ent glist[KJ_CACHE];
};

// Area loads of a slab-list entry, kN/m2.
struct slab_load {
  double long_term, snow, seismic, long_snow, ground;
};

// Module A's further arguments of slab_load_get.
struct slab_region {
  int32_t bts;         // KW_BTS record number, 1-based, 0 none
  int16_t x, y, z;     // floor-region key
  int16_t foundation;  // non-zero during the foundation pass
};

struct yane_image;
// The roof model of the roof passes (roofload.h): images of the floor levels the roof data
// set holds, allocated when a set first needs them and kept for the process.
struct roof_model_cache {
  yane_image* images = nullptr;   // `floors` floor levels
  int floors = 0;                 // images allocated
  int held = 0;                   // floor levels of the set as last parsed
  std::string stamp;              // the set's stamp as last parsed or written
  int count = -2;                 // yaned_read's result for raw; -2 none yet
};

struct ircg_rec;
struct memload_state {
  kj_rec kj{};
  bool kj_ready = false;           // CALINIT allocated and read every array
  ml_build_state build[2]{};       // module A, module B
  // Member-load record arrays of the engine (floor-load distribution and load stages).
  kjcw_rec* kjcw = nullptr;
  kjcw_sat_rec* kjcw_sat = nullptr;
  kjgw_rec* kjgw = nullptr;
  kjgw_sat_rec* kjgw_sat = nullptr;
  int32_t kjcw_n = 0, kjgw_n = 0;
  double tip_tol = 0;              // point-on-segment tolerance of tip edges, mm
  ircg_rec* ircg = nullptr;        // the IRCG table, loaded on first use
  int32_t ircg_n = 0;
  double roof_area = 0;            // module B: distributed area of the current roof item, mm2
  roof_model_cache roof;           // the roof passes' model
};

// The one state of this process; memload_reset frees every array and clears everything of
// the library's run state (the work record, the floor-region model, the partition state and
// the roof-beam table; the cantilever-floor state is set afresh by each distribution). The
// programs' own resets call it; tests call those between cases.
memload_state& ml_state();
void memload_reset();

// Fills kj and clears tip_load, tip_edge and cant_side of the build. 0, or -1 when an array
// could not be allocated (its run-log line written; the distribution then does not run).
int CALINIT(ml_mode mode);
// The floor-list refresh of CALINIT: the live and snow loads and the load text of every
// floor-list entry that asks for it are copied from its MLOAD entry and written back.
void ml_slist_refresh();
int kj_free();

// Slab-list fields of entry index (0-based; negative reads as 0) into out, other bytes of
// out untouched: 1 from the cache, 0 read.
int slist_cache_get(ml_mode mode, int index, slist_rec& out);
// Finished girth (m) of a beam of depth D, width B and slab thickness t (m) by the beam
// list's finish shape 1-6: the faces its finish load covers; 0 for any other shape.
double glist_finish_girth(int shape, double D, double B, double t);
// Finish weight w0 (kN/m2), depth below the slab and width (m) of beam-list entry index.
// -1 (all 0) for a negative index.
int glist_self_weight(ml_mode mode, int index, double length, double& w0, double& depth_below,
                      double& width);
// End reaction (kN) of a beam's own weight over length (m): (B gamma + w0)(H - t) L / 4.
int beam_end_react(ml_mode mode, double length, int storey_row, int glist_index, double& out);
// Area loads of slab-list entry index; region is module A's (nullptr in module B). The loads
// are per m2 of plan: a sloped entry's layers, finish and loads are raised by the slope's
// 1 / cos. An area given by its true size (a roof plane of the roof program, true_area) takes
// them per m2 of that area: its slope is already the plane's, so the entry's is not applied.
int slab_load_get(ml_mode mode, int index, double slab_weight, const kj_snow_rec& snow,
                  slab_load& out, const slab_region* region, bool true_area = false);
// Unit weight (kN/m3) of MCONC record number conc (1-based) of kj; 0 when out of range.
double kj_con_gamma(int conc);

// Record r of work file n into out when the file holds records of exactly its size; false
// (out zeroed) otherwise or when the read fails. quiet: a missing record is no fault worth a
// run-log line.
bool ml_read_raw(int n, int32_t r, void* out, size_t size, bool quiet);
template <class T>
bool ml_read(int n, int32_t r, T& out, bool quiet = false) {
  return ml_read_raw(n, r, &out, sizeof out, quiet);
}

// Records of work file n of exactly recsize bytes, at most cap of them, into a block from
// seam_alloc (nullptr and count 0 when the file is empty or of another record size; *failed
// set when the block could not be had). The block is zeroed when a read fails.
void* ml_load_records(int n, size_t recsize, int32_t cap, int32_t extra, int32_t& count,
                      bool* failed);
