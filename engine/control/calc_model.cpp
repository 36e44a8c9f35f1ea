#include "engine/control/calc_model.h"

#include <cstdio>
#include <cstring>

#include "common/numerics/projection.h"
#include "common/progress/progress.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "engine/memload/kj.h"
#include "platform/plat_text.h"

namespace {

calc_model_state g_model;

// Largest lattice the input program makes: 100 spans (203 cells) each way, 10 levels.
constexpr int32_t kMaxCells = 203, kMaxLevels = 10;

template <class T>
bool alloc_array(T*& p, int32_t count, const char* fail) {
  p = static_cast<T*>(mem_alloc(static_cast<size_t>(count) * sizeof(T)));
  if (!p) progress_msg(fail);
  return p != nullptr;
}

template <class T>
bool read_array(int n, T* p, int32_t count, const char* undefined) {
  if (wfc_rcnt(n) <= 0) {
    progress_msg(undefined);
    return false;
  }
  calc_read(n, 0, count, p);
  return true;
}

// RCNT gives the sizes of every array: a lattice the input program cannot make, or a record
// count beyond the lattice, would size or index the arrays wrongly.
bool rcnt_sane(const rcnt_rec& r) {
  auto odd_size = [](int32_t v) { return v >= 5 && v <= kMaxCells && v % 2 == 1; };
  if (!odd_size(r.nx2) || !odd_size(r.ny2) || r.nz2 < 1 || r.nz2 > kMaxLevels) return false;
  const int32_t cells = r.nx2 * r.ny2 * r.nz2;
  if (r.idseg_count < cells) return false;
  for (int32_t c : {r.idseg_count, r.pseg_count, r.wseg_count, r.sseg_count, r.aseg_count})
    if (c <= 0 || c > kMaxCells * kMaxCells * kMaxLevels) return false;
  return true;
}

}  // namespace

calc_model_state& calc_model() { return g_model; }

void calc_model_reset() {
  grid_free();
  g_model = calc_model_state{};
}

int32_t calc_read(int n, int32_t first, int32_t count, void* buf, size_t recsize) {
  if (count <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(count) * recsize);
  const int32_t have = wfc_rcnt(n);
  if (have <= 0) return 0;
  const wfc_slot_rec* s = wfc_slot(n);
  const char* name = s ? s->name : "?";
  if (wfc_recsize(n) != static_cast<int32_t>(recsize)) {
    comp_logf("%.16s Record Size Error(%d)\n", name, wfc_recsize(n));
    return -1;
  }
  int32_t avail = have > first ? have - first : 0;
  if (avail > count) avail = count;
  if (avail < count) comp_logf("%.16s Record Count Error(%d<%d)\n", name, have, first + count);
  if (avail > 0 && wfc_read(n, first, avail, buf, static_cast<size_t>(avail) * recsize) < 0) {
    std::memset(buf, 0, static_cast<size_t>(count) * recsize);
    return -1;
  }
  return avail;
}

void* calc_alloc(size_t bytes, int code, const char* fail) {
  void* p = bytes ? ml_alloc(bytes) : nullptr;
  if (p) {
    std::memset(p, 0, bytes);
    return p;
  }
  err_regist(code, -1, -1, -1);
  comp_log(fail);
  return nullptr;
}

void calc_free(void* p) { mem_free(p); }

void calc_wkhan2_read(wkhan2_rec& out) {
  if (wfc_rcnt(WF_WKHAN2) <= 0) {
    out = wkhan2_form_defaults();
    comp_log("WKHAN2: no record, the defaults of its form are used\n");
    return;
  }
  calc_read(WF_WKHAN2, 0, 1, &out);
}

int calc_write(int n, int32_t first, int32_t count, const void* buf, size_t recsize) {
  if (count <= 0) return 0;
  if (wfc_recsize(n) != static_cast<int32_t>(recsize)) {
    const wfc_slot_rec* s = wfc_slot(n);
    comp_logf("%.16s Record Size Error(%d): not written\n", s ? s->name : "?", wfc_recsize(n));
    return -1;
  }
  return wfc_writ(n, first, count, buf) < 0 ? -1 : 0;
}

int32_t calc_nx2() { return g_model.idseg ? g_model.rcnt.nx2 : 0; }
int32_t calc_ny2() { return g_model.idseg ? g_model.rcnt.ny2 : 0; }
int32_t calc_levels() { return g_model.idseg ? g_model.rcnt.nz2 : 0; }

const idseg_rec* calc_cell(int x, int y, int z) {
  if (!g_model.idseg || x < 0 || y < 0 || z < 0 || x >= calc_nx2() || y >= calc_ny2() ||
      z >= calc_levels())
    return nullptr;
  return &g_model.idseg[calc_nx2() * (y + calc_ny2() * z) + x];
}

const pseg_rec* calc_node(int x, int y, int z) {
  const idseg_rec* c = calc_cell(x, y, z);
  if (!c || !g_model.pseg || c->index < 0 || c->index >= g_model.rcnt.pseg_count) return nullptr;
  return &g_model.pseg[c->index];
}

int calc_seg_load() {
  calc_model_state& m = g_model;
  if (wfc_rcnt(WF_WKIBO) <= 0) {
    progress_msg(sj("規模データエラー"));
    return -1;
  }
  wkibo_rec kibo{};
  calc_read(WF_WKIBO, 0, 1, &kibo);
  calc_read(WF_RCNT, 0, 1, &m.rcnt);
  calc_read(WF_CCPM, 0, 1, &m.ccpm);
  if ((m.ccpm.done & CCPM_WALLS) == 0 || (m.ccpm.done & CCPM_FLOORS) == 0) {
    progress_msg(sj("自動処理を実行してません"));
    return -1;
  }
  if (!rcnt_sane(m.rcnt)) {
    char t[128];
    std::snprintf(t, sizeof t, "RCNT Size Error(%d,%d,%d)", m.rcnt.nx2, m.rcnt.ny2, m.rcnt.nz2);
    progress_msg(t);
    return -1;
  }
  const rcnt_rec& r = m.rcnt;
  bool ok = alloc_array(m.idseg, r.idseg_count, "idseg malloc error") &&
            alloc_array(m.pseg, r.pseg_count, "p_seg malloc error") &&
            alloc_array(m.wseg, r.wseg_count, "w_seg malloc error") &&
            alloc_array(m.wseg2, r.wseg_count, "w_seg2 malloc error") &&
            alloc_array(m.sseg, r.sseg_count, "s_seg malloc error") &&
            alloc_array(m.aseg, r.aseg_count, "a_seg malloc error");
  ok = ok && read_array(WF_IDSEG, m.idseg, r.idseg_count, "IDSEG Undefined") &&
       read_array(WF_PSEG, m.pseg, r.pseg_count, "P_SEG Undefined") &&
       read_array(WF_WSEG, m.wseg, r.wseg_count, "W_SEG Undefined") &&
       read_array(WF_WSEG2, m.wseg2, r.wseg_count, "W_SEG2 Undefined") &&
       read_array(WF_SSEG, m.sseg, r.sseg_count, "S_SEG Undefined") &&
       read_array(WF_ASEG, m.aseg, r.aseg_count, "A_SEG Undefined");
  if (!ok) {
    grid_free();
    return -1;
  }
  prj_view.kind = 0;
  prj_view.grid_x = 1;
  prj_view.grid_y = 1;
  prj_view.floor = static_cast<int16_t>(r.nz2 - 1);
  char name[sizeof kibo.name + 1] = {};
  std::memcpy(name, kibo.name, sizeof kibo.name);
  title_set(name);
  // A stage whose completion bit is missing starts ticked; stage 10 has no bit.
  for (int i = 0; i < CALC_STAGES - 1; ++i)
    m.stage_ticks[i] = (m.ccpm.done & (CCPM_AXIAL << i)) ? 0 : 1;
  m.stage_ticks[CALC_STAGES - 1] = 0;
  return 0;
}

int grid_free() {
  calc_model_state& m = g_model;
  mem_free(m.idseg);
  mem_free(m.pseg);
  mem_free(m.wseg);
  mem_free(m.wseg2);
  mem_free(m.sseg);
  mem_free(m.aseg);
  m.idseg = nullptr;
  m.pseg = nullptr;
  m.wseg = nullptr;
  m.wseg2 = nullptr;
  m.sseg = nullptr;
  m.aseg = nullptr;
  return 0;
}

int title_set(const char* name) {
  char t[128];
  plat_snprintf(t, sizeof t, sj("Lumira3物件%3d: %s"), g_model.project, name ? name : "");
  win_title(0, t);
  return 0;
}
