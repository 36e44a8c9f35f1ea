/*
 * Reads the material, storey and special-load tables of a distribution run into one process-wide
 * state and turns slab-list and beam-list entries into load intensities. CALINIT comes first: it
 * releases the previous tables, takes the snow data, loads the arrays and refreshes the slab list
 * from MLOAD. The readers then fetch their entries through two small caches held per build, which
 * free_kj leaves alone and memload_reset empties. Missing records read as zeros, so a gap in the
 * project data lowers a load instead of stopping the run.
 */
#include "common/memload/kj.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/memload/outline.h"
#include "common/memload/partition.h"
#include "common/memload/roofload.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"

namespace {

memload_state g_ml;

ml_build_state& build(ml_mode m) { return g_ml.build[m == ML_MODULE_B ? 1 : 0]; }

template <class T>
bool read_one(int n, int32_t r, T& out) {
  return ml_read(n, r, out, true);
}

template <class T>
T* load(int n, int32_t extra, int32_t& count, bool& failed) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  // A catalogue capacity of 0 or 1 is not taken as a limit; such files, and those without an
  // entry, are capped at 32000 records.
  const int32_t cap = e && e->capacity > 1 ? e->capacity : 32000;
  return static_cast<T*>(ml_load_records(n, sizeof(T), cap, extra, count, &failed));
}

// Copies the slab-list fields the load readers use.
void copy_slist_fields(const slist_rec& from, slist_rec& to) {
  to.thick = from.thick;
  to.finish_weight = from.finish_weight;
  std::memcpy(to.loads, from.loads, sizeof to.loads);
  std::memcpy(to.items, from.items, sizeof to.items);
  std::memcpy(to.item_qty, from.item_qty, sizeof to.item_qty);
  to.item_count = from.item_count;
  std::memcpy(to.slope_flag, from.slope_flag, sizeof to.slope_flag);  // with the byte at 166
  to.slope = from.slope;
}

// The cache entry for key: a hit (true), or the entry a miss fills (the first free one,
// else the least used, the first of equal counts).
template <class E>
bool cache_find(E (&c)[KJ_CACHE], int32_t key, E*& slot) {
  for (E& e : c) {
    // Slots fill from the front and are not freed singly, so no key can lie behind a free slot and
    // the search may end here.
    if (e.use == 0) {
      slot = &e;
      return false;
    }
    if (e.key == key) {
      // The count stops at INT16_MAX; wrapping round to 0 would make a used slot look free.
      if (e.use < INT16_MAX) ++e.use;
      slot = &e;
      return true;
    }
  }
  slot = &c[0];
  int16_t least = 32000;
  for (E& e : c)
    if (e.use < least) {
      least = e.use;
      slot = &e;
    }
  // The slot still holds the old entry on a miss, so the caller must overwrite it and set both use
  // and key.
  return false;
}

void free_kj() {
  kj_rec& kj = g_ml.kj;
  mem_free(kj.con);
  mem_free(kj.kwl);
  mem_free(kj.kgs);
  mem_free(kj.tkj);
  mem_free(kj.ctkj);
  // The snow block and its flag outlive the arrays, so slab_load_get can still apply snow_up after
  // kj_free; CALINIT sets both afresh.
  const kj_snow_rec snow = kj.snow;
  const bool up = kj.snow_up;
  kj = {};
  kj.snow = snow;
  kj.snow_up = up;
  g_ml.kj_ready = false;
}

// Refreshes the name and load values of every slab-list entry that takes them from MLOAD.
void slist_refresh() {
  const int32_t n = wfc_rcnt(WF_SLIST);
  if (wfc_recsize(WF_SLIST) != static_cast<int32_t>(sizeof(slist_rec))) return;
  for (int32_t r = 0; r < n; ++r) {
    slist_rec s;
    if (!read_one(WF_SLIST, r, s)) continue;
    // mload is a 1-based record number with 0 for none, hence the minus 1 in the read below.
    if (!s.name[0] || s.mload == 0 || s.from_mload == 0) continue;
    mload_rec m;
    if (!read_one(WF_MLOAD, s.mload - 1, m) || !m.name[0]) continue;
    // Bounded copy of the 26-byte text into the 24-byte field, never splitting a character.
    const size_t len = plat_cp932_cut(m.text, strnlen(m.text, sizeof m.text), sizeof s.load_name - 1);
    // Clearing the whole field first leaves nothing of a longer old text behind the new one and
    // keeps the last byte zero.
    std::memset(s.load_name, 0, sizeof s.load_name);
    std::memcpy(s.load_name, m.text, len);
    s.loads[0] = m.snow;
    for (int k = 0; k < 4; ++k) s.loads[1 + k] = m.live[k];
    if (wfc_writ(WF_SLIST, r, 1, &s) < 0) comp_log("SLIST write error\n");
  }
}

}  // namespace

memload_state& ml_state() { return g_ml; }

void ml_slist_refresh() { slist_refresh(); }

bool ml_read_raw(int n, int32_t r, void* out, size_t size, bool quiet) {
  // Zeroing comes before the checks because callers such as slist_cache_get ignore the result and
  // go on with the record.
  std::memset(out, 0, size);
  if (r < 0 || r >= wfc_rcnt(n) || wfc_recsize(n) != static_cast<int32_t>(size)) {
    if (!quiet) comp_logf("file %d: record %d not readable\n", n, r);
    return false;
  }
  if (wfc_read(n, r, 1, out, size) < 0) {
    std::memset(out, 0, size);
    return false;
  }
  return true;
}

void memload_reset() {
  free_kj();
  mem_free(g_ml.kjcw);
  mem_free(g_ml.kjcw_sat);
  mem_free(g_ml.kjgw);
  mem_free(g_ml.kjgw_sat);
  mem_free(g_ml.ircg);
  mem_free(g_ml.roof.images);
  // This drops every pointer and also the snow data free_kj keeps, so all owned arrays have to be
  // freed above it.
  g_ml = memload_state{};
  load_area_clear();
  ap_state_reset();
  yane_beam_loads_clear();
}

void* ml_load_records(int n, size_t recsize, int32_t cap, int32_t extra, int32_t& count,
                      bool* failed) {
  count = 0;
  if (failed) *failed = false;
  int32_t c = wfc_rcnt(n);
  if (c < 0) c = 0;
  if (c > 0 && wfc_recsize(n) != static_cast<int32_t>(recsize)) {
    comp_logf("file %d: record size %d, not %d\n", n, wfc_recsize(n), static_cast<int>(recsize));
    c = 0;
  }
  if (c > cap) {
    comp_logf("file %d: %d records beyond the capacity %d\n", n, c, cap);
    c = cap;
  }
  // With extra = 1 an empty file still yields a block, so tkj and ctkj exist even with a count of
  // 0. A null return without *failed means there was nothing to load.
  if (c + extra == 0) return nullptr;
  void* p = seam_alloc(recsize * static_cast<size_t>(c + extra));
  if (!p) {
    if (failed) *failed = true;
    return nullptr;
  }
  if (c > 0 && wfc_read(n, 0, c, p, recsize * static_cast<size_t>(c + extra)) < 0)
    std::memset(p, 0, recsize * static_cast<size_t>(c));
  count = c;
  return p;
}

int CALINIT(ml_mode mode) {
  kj_mode_rec& md = build(mode).mode;
  // Only the cantilever parameters are cleared; load_set, roof_mode and live_slot belong to the
  // passes and keep their values.
  md.tip_load = md.tip_edge = md.cant_side = 0;
  free_kj();
  kj_rec& kj = g_ml.kj;
  kj.snow = {};
  snows_rec s;
  if (read_one(WF_SNOWS, 0, s)) {
    kj.snow.kind = s.kind;
    // For any other kind the factors stay 0, which removes snow from the seismic and long_snow
    // sums of slab_load_get.
    if (s.kind == 2) {
      kj.snow.f_long = s.f_long;
      kj.snow.f_seismic = s.f_seismic;
      std::memcpy(&kj.snow.v16, &s.f_short, 4);
      std::memcpy(&kj.snow.v20, &s.f_seismic_beam, 4);
      kj.snow.v0 = static_cast<float>(s.depth);
      kj.snow.v4 = static_cast<float>(s.unit_weight);
    }
  }
  wkhan_rec wk;
  kj.snow_up = read_one(WF_WKHAN, 0, wk) && wk.performance != 0 && wk.grade[2] == 2;
  bool failed = false;
  int result = 0;
  kj.con = load<mconc_rec>(WF_MCONC, 0, kj.con_n, failed);
  if (failed) {
    comp_log("kj.con iimalloc error\n");
  } else {
    kj.kwl = load<ki_wl_rec>(WF_KI_WL, 0, kj.kwl_n, failed);
    if (failed) {
      comp_log("kj.kwl iimalloc error\n");
    } else {
      kj.kgs = load<so_gs_rec>(WF_SO_GS, 0, kj.kgs_n, failed);
      if (failed) comp_log("kj.kgs iimalloc error\n");
    }
  }
  // The failure is recorded here because the next load call sets failed back to false.
  if (failed) result = -1;
  slist_refresh();
  kj.tkj = load<tlist_rec>(WF_TLIST, 1, kj.tkj_n, failed);
  if (failed) {
    comp_log("kj.tkj iimalloc error\n");
    result = -1;
  } else {
    kj.ctkj = load<ctlst_rec>(WF_CTLST, 1, kj.ctkj_n, failed);
    if (failed) {
      comp_log("kj.ctkj iimalloc error\n");
      result = -1;
    }
  }
  g_ml.kj_ready = result == 0;
  return result;
}

int kj_free() {
  free_kj();
  return 0;
}

double kj_con_gamma(int conc) {
  const kj_rec& kj = g_ml.kj;
  if (!kj.con || conc < 1 || conc > kj.con_n) return 0;
  const double g = kj.con[conc - 1].gamma;
  return std::isfinite(g) ? g : 0;
}

int slist_cache_get(ml_mode mode, int index, slist_rec& out) {
  if (index < 0) index = 0;
  ml_build_state& b = build(mode);
  slist_cache_ent* e;
  const bool hit = cache_find(b.slist, index, e);
  if (!hit) {
    slist_rec r;
    // A failed read leaves r zeroed, and that zero entry is cached under the index like a real
    // one.
    read_one(WF_SLIST, index, r);
    *e = {};
    e->use = 1;
    e->key = index;
    copy_slist_fields(r, e->rec);
  }
  copy_slist_fields(e->rec, out);
  // Set on a hit as well, so slab_thick matches the entry asked for last, not the one read last
  // from the file.
  b.mode.slab_thick = e->rec.thick;
  return hit ? 1 : 0;
}

// With D = 0.6, B = 0.3 and t = 0.15, shape 1 gives 2 x 0.45 + 0.3 = 1.2 m and shape 2 half of
// that, 0.6 m. Shapes 4 to 6 count the full depth without taking off the slab.
double glist_finish_girth(int shape, double D, double B, double t) {
  switch (shape) {
    case 1: return 2 * (D - t) + B;
    case 2: return (D - t) + B / 2;
    case 3: return D - t;
    case 4: return B + D;
    case 5: return B / 2 + D;
    case 6: return D;
    default: return 0;
  }
}

int glist_self_weight(ml_mode mode, int index, double length, double& w0, double& depth_below,
                      double& width) {
  w0 = depth_below = width = 0;
  if (index < 0) return -1;
  glist_cache_ent* e;
  if (!cache_find(build(mode).glist, index, e)) {
    glist_rec g;
    read_one(WF_GLIST, index, g);
    const double b = g.width / 1000.0, h = g.depth / 1000.0, t = g.slab_thick / 1000.0;
    const double f = g.finish_load / 1000.0;
    const double x = glist_finish_girth(g.finish_shape, h, b, t);
    // w0 = f X L / (L H); a beam without length or depth carries no finish weight.
    const double lh = length * h;
    // The length cancels out: a finish load of 0.5, a girth of 1.2 and a depth of 0.6 give 1.0 for
    // any non-zero length.
    const double v = (lh != 0 && x != 0) ? f * x * length / lh : 0;
    *e = {1, index, std::isfinite(v) ? static_cast<float>(v) : 0.0f,
          static_cast<float>(h - t), static_cast<float>(b)};
  }
  w0 = e->w0;
  depth_below = e->depth_below;
  width = e->width;
  return 0;
}

int beam_end_react(ml_mode mode, double length, int storey_row, int glist_index, double& out) {
  out = 0;
  double w0, below, width;
  glist_self_weight(mode, glist_index, length, w0, below, width);
  const kj_rec& kj = g_ml.kj;
  double gamma = 0;
  if (kj.kgs && storey_row >= 0 && storey_row < kj.kgs_n)
    gamma = kj_con_gamma(kj.kgs[storey_row].beam_conc);
  // Both terms are per m2 of beam side, so the depth below the slab goes in as the loaded width.
  // Without a storey row or a valid concrete number gamma is 0 and only the finish weight counts.
  const double q = width * gamma + w0;
  if (length <= 0) return 0;
  beam_case_rec in{};
  in.load_q = q;
  in.width1 = below;
  in.span_len = length;
  in.load_start = 0;
  in.load_len = length;
  beam_end_rec r{};
  beam_part_udl(in, r);
  out = 0.5 * r.v_far;
  if (!std::isfinite(out)) out = 0;
  return 0;
}

int slab_load_get(ml_mode mode, int index, double slab_weight, const kj_snow_rec& snow,
                  slab_load& out, const slab_region* region, bool true_area) {
  slist_rec s{};
  slist_cache_get(mode, index, s);
  const double slope = s.slope;
  const bool sloped = !true_area && std::fabs(slope) > 0.01;
  // The slope is a rise per 10 of run: 7.5 gives 1 / cos(atan(0.75)) = 1.25, and values up to 0.01
  // count as level.
  const double c = sloped ? 1 / std::cos(std::atan2(slope, 10.0)) : 1;
  double layers = 0;
  const int count = s.item_count < 0 ? 0 : (s.item_count > 10 ? 10 : s.item_count);
  for (int k = 0; k < count; ++k) {
    mslbdl_rec m;
    if (!read_one(WF_MSLBDL, s.items[k] - 1, m)) continue;
    const double f = sloped && s.slope_flag[k] ? c : 1;
    // A per-area value of 200 adds 0.2; otherwise the quantity counts too, so a value of 20000
    // with a quantity of 30 adds 20 x 0.03 = 0.6.
    layers += m.per_area ? m.value * 0.001 * f : m.value * 0.001 * s.item_qty[k] * 0.001 * f;
  }
  const ml_build_state& b = build(mode);
  // The extra KW_MJS weight applies to module A's ordinary floors outside the foundation pass. The
  // first record with the region's key decides, and an unreadable record ends the search.
  if (mode == ML_MODULE_A && region && b.mode.load_set != 2 && region->foundation == 0) {
    const int32_t n = wfc_rcnt(WF_KW_MJS);
    for (int32_t r = 0; r < n; ++r) {
      kw_mjs_rec m;
      if (!read_one(WF_KW_MJS, r, m)) break;
      if (m.x == region->x && m.y == region->y && m.z == region->z) {
        if (std::isfinite(m.weight)) layers += m.weight;
        break;
      }
    }
  }
  // The layers already carry their own slope factor, chosen by slope_flag, so they are added after
  // the multiplication by c.
  const double d = (s.finish_weight * 0.001 + s.thick * 0.001 * slab_weight) * c + layers;
  // Module B takes loads[2] while a roof pass runs and loads[3] otherwise; module A falls back to
  // 3 when live_slot is outside 0 to 4.
  const int live1 = mode == ML_MODULE_B ? (b.mode.roof_mode != 0 ? 2 : 3)
                                         : (b.mode.live_slot >= 0 && b.mode.live_slot <= 4 ? b.mode.live_slot : 3);
  const double l1 = s.loads[live1] * 0.001 * c, l2 = s.loads[4] * 0.001 * c;
  const double sn = s.loads[0] * 0.001 * c * (g_ml.kj.snow_up ? 1.2 : 1.0);
  out.long_term = d + l1;
  out.snow = sn;
  // The seismic sum uses loads[4] in place of the long-term live load l1.
  out.seismic = snow.f_seismic * sn + d + l2;
  out.long_snow = snow.f_long * sn + d + l1;
  // out.ground is written only here; without a KW_BTS number it keeps the caller's value.
  if (mode == ML_MODULE_A && region && region->bts != 0) {
    kw_bts_rec t;
    out.ground = read_one(WF_KW_BTS, region->bts - 1, t) ? t.ground + t.ground2 / 1000.0 : 0;
  }
  return 0;
}
