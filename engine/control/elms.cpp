/*
 * Looks up elements and points in the shared model and does small jobs on the run's record files.
 * The element accessor and the offset point resolve a lattice position through the model's cells
 * and nodes. The point load reader hands out one record per call and keeps its place in a static
 * state, so its calls form one sequence that ends by itself or through alod_reset. The axial sums
 * only read their file, while the neutral factors are written back into existing records.
 */
#include "engine/control/elms.h"

#include "common/model/model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "platform/plat_text.h"

namespace {

// Names of the ALOD records while an iteration is under way.
struct alod_state {
  // Null means no iteration is under way; the next alod_next then fetches the list again.
  char (*names)[9] = nullptr;
  int32_t count = 0;
  // Slot the next call tries first, counting down; -1 means the list is used up.
  int16_t index = -1;
};
alod_state g_alod;

// Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3, and opposite offsets
// stay symmetric.
int32_t round_half_away(double v) { return static_cast<int32_t>(std::lround(v)); }

// Plan vector from node (x, y, z) to node (x + dx, y + dy, z); zero when either is missing.
void node_vector(int x, int y, int z, int dx, int dy, double v[2]) {
  v[0] = v[1] = 0.0;
  const pseg_rec* a = model_node(g_model, x, y, z);
  const pseg_rec* b = model_node(g_model, x + dx, y + dy, z);
  if (!a || !b) return;
  v[0] = static_cast<double>(b->x) - a->x;
  v[1] = static_cast<double>(b->y) - a->y;
}

}  // namespace

elm_rec* ELMS(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  const calc_tables_state& t = calc_tables();
  // Tables not yet loaded take the same error path as a bad cell. The pointer returned leads into
  // the shared table, so a write through it is seen by every later reader.
  if (c && c->kind == CELL_EDGE && t.elm && c->element >= 0 && c->element < t.elements)
    return &t.elm[c->element];
  err_regist(7003, -1, -1, -1);
  char text[80];
  std::snprintf(text, sizeof text, "ELMS Access Over (%d,%d,%d)\n", x, y, z);
  progress_msg(text);
  return nullptr;
}

int member_label(int x, int y, int z, int sub, char* text) {
  char t[64];
  edge_naming e;
  edge_name(x, y, e);
  std::snprintf(t, sizeof t, "%c%02d-%02d%c%d", e.letter, e.line, e.span, 'A' + sub, z + 1);
  // Formatting goes to a larger buffer first, so an overlong label is cut to 15 characters and
  // still ends in a null within the caller's 16 bytes.
  const size_t n = strnlen(t, MEMBER_LABEL_SIZE - 1);
  std::memcpy(text, t, n);
  text[n] = '\0';
  return 0;
}

int grid_offset_point(int x, int y, int z, const int16_t offset[2], int32_t point[3]) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const int dx = offset[0], dy = offset[1];
  double v[2] = {0.0, 0.0};
  double dist = 0.0;
  if (dx != 0) {
    // Neighbouring nodes lie two lattice steps apart. The sign of the offset picks which neighbour
    // gives the direction, so the distance itself is kept positive. The y offset counts only when
    // the x offset is 0.
    if (dx > 0 && x < nx2 - 3) node_vector(x, y, z, 2, 0, v);
    if (dx < 0 && x >= 3) node_vector(x, y, z, -2, 0, v);
    dist = std::abs(dx);
  } else if (dy != 0) {
    if (dy > 0 && y < ny2 - 3) node_vector(x, y, z, 0, 2, v);
    if (dy < 0 && y >= 3) node_vector(x, y, z, 0, -2, v);
    dist = std::abs(dy);
  }
  const double angle = (v[0] == 0.0 && v[1] == 0.0) ? 0.0 : std::atan2(v[1], v[0]);
  // The distance is laid along the real line, which may be skewed: offset 1000 towards a neighbour
  // at (3000, 4000) adds (600, 800).
  point[0] = dist != 0.0 ? round_half_away(dist * std::cos(angle)) : 0;
  point[1] = dist != 0.0 ? round_half_away(dist * std::sin(angle)) : 0;
  point[2] = 0;
  if (const pseg_rec* n = model_node(g_model, x, y, z)) {
    point[0] += n->x;
    point[1] += n->y;
    point[2] += n->z;
  }
  return 0;
}

// Needed when a caller leaves the iteration early; otherwise the next alod_next carries on from
// the old place.
void alod_reset() {
  mem_free(g_alod.names);
  g_alod = alod_state{};
}

int alod_next(alod_rec* out) {
  std::memset(out, 0, sizeof *out);
  if (!g_alod.names) {
    const int32_t count = wfc_rcnt(WF_ALOD);
    // Records of another size would not fit alod_rec, so such a file counts as having no loads.
    if (count <= 0 || wfc_recsize(WF_ALOD) != static_cast<int32_t>(sizeof(alod_rec))) return 0;
    g_alod.names = static_cast<char(*)[9]>(mem_alloc(static_cast<size_t>(count) * 9));
    if (!g_alod.names) return 0;
    g_alod.count = count;
    wfc_namelist(WF_ALOD, g_alod.names, count);
    g_alod.index = -1;
    // Starts at the last named slot: with 5 slots and the last one blank, index 3 comes first and
    // is returned as record 4.
    for (int32_t i = count - 1; i >= 0; --i)
      if (g_alod.names[i][0]) {
        g_alod.index = static_cast<int16_t>(i);
        break;
      }
  }
  int result = 0;
  for (;;) {
    if (g_alod.index < 0) {
      result = 0;
      break;
    }
    result = 0;
    if (g_alod.names[g_alod.index][0]) {
      if (calc_read(WF_ALOD, g_alod.index, 1, out) == 1) result = g_alod.index + 1;
    }
    // Steps down before the active test, so both a skipped record and a returned one are behind
    // the next call.
    --g_alod.index;
    if (result != 0 && out->active != 0) break;
  }
  // The end clears the last record read from out and frees the list, so a further call starts over
  // from the last record.
  if (result == 0) {
    std::memset(out, 0, sizeof *out);
    alod_reset();
  }
  return result;
}

int axial_sum_log() {
  const int32_t n = wfc_rcnt(WF_KW_KJC);
  double nx = 0, ny = 0, ex = 0, ey = 0;
  if (n > 0) {
    std::vector<unsigned char> recs(static_cast<size_t>(n) * KW_KJC_SIZE);
    calc_read(WF_KW_KJC, 0, n, recs.data(), KW_KJC_SIZE);
    for (int32_t i = 0; i < n; ++i) {
      const unsigned char* r = recs.data() + static_cast<size_t>(i) * KW_KJC_SIZE;
      kj_label_head h;
      std::memcpy(&h, r, sizeof h);
      if (h.level != 0) continue;
      float load, seismic;
      // Fields are copied out by byte offset, since the raw buffer promises no alignment for a
      // float.
      std::memcpy(&load, r + KJC_AXIAL_LOAD, sizeof load);
      std::memcpy(&seismic, r + KJC_AXIAL_SEISMIC, sizeof seismic);
      if (h.on_x_line == 0) {
        nx += load;
        ex += seismic;
      } else {
        ny += load;
        ey += seismic;
      }
    }
  }
  comp_logf(sj("最下層の軸力合計の集計      [X(%.2f)+Y(%.2f)]=[%.2f]\n"), nx, ny, nx + ny);
  comp_logf(sj("最下層の軸力合計の集計(地震)[X(%.2f)+Y(%.2f)]=[%.2f]\n"), ex, ey, ex + ey);
  return 0;
}

int gohen_default() {
  const rcnt_rec& r = g_model.rcnt;
  for (int32_t i = 0; i < r.above; ++i) {
    kw_gou_rec g{};
    // Reading first keeps the other fields of the record; only the factors change.
    calc_read(WF_KW_GOU, i, 1, &g);
    g.factor[0] = g.factor[1] = 1.0f;
    calc_write(WF_KW_GOU, i, 1, &g);
  }
  // KW_HEN also covers basement and penthouse storeys: with 3 above, 1 basement and 1 penthouse, 3
  // KW_GOU and 5 KW_HEN records are written.
  for (int32_t i = 0; i < r.above + r.basement + r.penthouse; ++i) {
    kw_hen_rec h{};
    calc_read(WF_KW_HEN, i, 1, &h);
    for (float& f : h.factor) f = 1.0f;
    calc_write(WF_KW_HEN, i, 1, &h);
  }
  return 0;
}
