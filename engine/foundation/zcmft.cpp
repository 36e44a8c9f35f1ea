/*
 * Owns the single work record of the foundation stage, allocates and frees its arrays, and looks
 * up steps and pile master entries in it. All state sits in one static object behind found(), and
 * zcmft() is its work-record part. zcmft_alloc(1) takes its sizes from the work-file counts and
 * from outp_cnt, so the footing count must be set before the call. Pointers into the arrays end
 * with the next zcmft_alloc or found_reset.
 */
#include "engine/foundation/zcmft.h"

#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"

namespace {

constexpr const char* kStepNames[FOUND_STEPS] = {
    "pile_vertical_capacity", "pile_horizontal_calc", "pile_section_design", "dkiso_calc",
    "beta_slab_calc",         "hari_dan_kiso",        "hari_dan_kiso_hoyu"};

template <class T>
void release(zc_array<T>& a) {
  // The array is set back to empty after the free, so releasing it again does nothing and at()
  // gives nullptr.
  if (a.data) mem_free(a.data);
  a = zc_array<T>{};
}

// Allocates count elements; a count-sized array of 0 elements is no failure, a fixed-size
// one (fixed) always needs its block. False with the run-log line on failure.
template <class T>
bool take(zc_array<T>& a, int32_t count, const char* name, bool fixed = false) {
  // The old block goes first, so allocating twice in a row leaks nothing.
  release(a);
  if (count < 0) count = 0;
  const size_t bytes = static_cast<size_t>(count) * sizeof(T);
  void* p = bytes ? seam_alloc(bytes) : nullptr;
  if (p || (!fixed && count == 0)) {
    a.data = static_cast<T*>(p);
    a.count = p ? count : 0;
    return true;
  }
  comp_logf("Malloc Error : zcmft.%s\n", name);
  return false;
}

}  // namespace

found_state& found() {
  static found_state s;
  return s;
}

zcmft_rec& zcmft() { return found().z; }

void found_reset() {
  // The arrays must be freed before the state is overwritten, or their pointers would be lost.
  zcmft_alloc(0);
  found() = found_state{};
}

found_step_fn found_step_bind(found_step s, found_step_fn fn) {
  if (s < 0 || s >= FOUND_STEPS) return nullptr;
  found_step_fn old = found().steps[s];
  found().steps[s] = fn;
  return old;
}

const char* found_step_name(found_step s) {
  return s >= 0 && s < FOUND_STEPS ? kStepNames[s] : "";
}

namespace {
const zc_array<pmas_rec>& pile_master_image() {
  const zcmft_rec& z = zcmft();
  const ftkyopi_rec* ky = z.kyopi.at(0);
  // Without an FTKYOPI record the second image is used, as for any pile_master other than 0.
  return ky && ky->pile_master == 0 ? z.pmas : z.pmas2;
}
}  // namespace

const pmas_rec* pile_master_rec(int g) { return pile_master_image().at(g); }

const pmas_item* pile_master_item(int g, int t, int i) {
  const zc_array<pmas_rec>& img = pile_master_image();
  return img.at(g) ? pmas_item_at(img.data, img.count, g, t, i) : nullptr;
}

int zcmft_alloc(int mode) {
  zcmft_rec& z = zcmft();
  if (mode != 1) {
    release(z.plst), release(z.cgrp), release(z.lbgrp), release(z.dan), release(z.pind);
    release(z.outp), release(z.kyopi), release(z.kyo2pi), release(z.pmas), release(z.pmas2);
    release(z.skihon), release(z.kkihon), release(z.psan), release(z.sigx), release(z.sigy);
    release(z.ssui), release(z.verp), release(z.kslst), release(z.kst);
    return 0;
  }
  // The images are about to be replaced by fresh blocks, so neither counts as loaded or as being
  // in SI units.
  z.pmas_loaded = z.pmas_si = z.pmas2_loaded = z.pmas2_si = false;
  const int32_t piles = wfc_rcnt(WF_FTPIL), n = z.outp_cnt;
  // The &= form does not short-circuit: every take() runs and logs its own failure even after an
  // earlier one failed.
  bool ok = true;
  ok &= take(z.plst, piles, "plst");
  ok &= take(z.pind, wfc_rcnt(WF_FTPIND), "pind");
  ok &= take(z.kslst, wfc_rcnt(WF_KSLIST), "kslst");
  ok &= take(z.kst, wfc_rcnt(WF_KST), "kst");
  ok &= take(z.outp, n, "outp");
  ok &= take(z.lbgrp, LBGRP_GROUPS, "lbgrp", true);
  ok &= take(z.cgrp, piles, "cgrp");
  ok &= take(z.skihon, n, "skihon");
  ok &= take(z.kkihon, n, "kkihon");
  ok &= take(z.verp, n, "verp");
  ok &= take(z.psan, n, "psan");
  ok &= take(z.dan, n, "dan");
  ok &= take(z.ssui, n, "ssui");
  ok &= take(z.sigx, n, "sigx");
  ok &= take(z.sigy, n, "sigy");
  ok &= take(z.kyopi, 1, "kyopi", true);
  ok &= take(z.kyo2pi, 1, "kyo2pi", true);
  ok &= take(z.pmas, PMAS_RECORDS, "pmas", true);
  ok &= take(z.pmas2, PMAS_RECORDS, "pmas2", true);
  return ok ? 0 : -1;
}
