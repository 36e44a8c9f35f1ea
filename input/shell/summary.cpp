// Stale-result marks of the progress record and the calculation summary KW_EDMS.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "input/shell/shell.h"
#include "platform/plat_path.h"

namespace {

// Completion bits that an edit of kind k leaves stale.
int32_t stale_bits(int k) {
  switch (k) {
    case 1: case 2: case 3: case 5: case 6: case 11: case 16: case 20: case 21: case 22:
    case 23: case 25: case 26: case 31: case 32: case 33: case 35: case 52: case 53:
    case 62: case 63: case 65: case 67: case 68: case 70: case 71: case 72: case 73:
    case 75: case 76: case 77: case 78: case 83:
      return -1;  // every bit
    case 12: case 15: case 17: case 55: case 56: case 57: case 90: case 91:
      return 0x0ffc;  // 0x4 ... 0x800
    case 41: case 80: return 0x1fe0;  // 0x20 ... 0x1000
    case 10: return 0x1f80;
    case 58: case 60: return 0x1f00;
    case 7: case 18: return 0x1e00;
    case 30: case 36: case 37: case 38: return 0x1c00;
    case 50: case 51: case 61: return 0x1800;
    case 81: case 82: case 84: case 85: return 0x1000;
    default: return 0;
  }
}

// A warning value truncated toward zero into int16 (a value that is not a number reads 0).
int16_t value16(float f) {
  if (!std::isfinite(f)) return 0;
  const double t = std::trunc(static_cast<double>(f));
  return static_cast<int16_t>(t > 32767 ? 32767 : t < -32768 ? -32768 : t);
}

int16_t sat16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

void add1(int16_t& field) { field = sat16(field + 1); }

// Stage level of the completion bits (0: no stage mark).
int stage_level(int32_t done) {
  if (done & 0x1000) return 9;
  if (done & 0x800) return 8;
  if (done & 0x400) return 7;
  if (done & 0x200) return 6;
  if (done & 0x180) return 5;
  if (done & 0x40) return 3;
  if (done & 0x3f) return 2;
  return 0;
}

void count_register(const char* name, kw_edms_rec& rec) {
  char dir[160];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir)) return;
  FILE* f = plat_fopen(std::string(dir) + "\\" + name, "rb");
  if (!f) return;
  char line[202];
  bool at_start = true;
  while (std::fgets(line, sizeof line, f)) {
    const bool start = at_start;
    // A line longer than the buffer goes on in the next piece, which is not a line start.
    at_start = std::strchr(line, '\n') != nullptr;
    if (!start) continue;
    char* end = nullptr;
    const long code = std::strtol(line, &end, 10);
    if (end == line) continue;
    if (code >= 1000 && code <= 7999) add1(rec.err_1000);
    else if (code >= 8000 && code <= 14999) add1(rec.err_8000);
    else if (code >= 15000 && code <= 19999) add1(rec.err_15000);
    else if (code >= 20000 && code <= 21999) add1(rec.err_20000);
    else if (code >= 22000 && code <= 22999) add1(rec.err_22000);
  }
  std::fclose(f);
}

}  // namespace

void kind_mark(int kind) {
  if (kind >= 0 && kind < EDIT_KINDS) g_model.ccpm.kind_changed[kind] = 1;
}

void kind_unmark(int kind) {
  if (kind >= 0 && kind < EDIT_KINDS) g_model.ccpm.kind_changed[kind] = 0;
}

int ccpm_invalidate(int16_t kind) {
  if (kind < 0 || kind >= EDIT_KINDS) return 0;
  g_model.ccpm.done &= ~stale_bits(kind);
  g_model.ccpm.kind_changed[kind] = 0;
  return 0;
}

int ccpm_refresh() {
  for (int16_t k = 1; k < EDIT_KINDS; ++k) {
    if (!g_model.ccpm.kind_changed[k]) continue;
    ccpm_invalidate(k);
    g_model.ccpm.run = 0;
  }
  return 0;
}

int error_count(kw_edms_rec& rec) {
  count_register("JERR.DAT", rec);
  count_register("CERR.DAT", rec);
  return 0;
}

int calc_summary() {
  wfc_clear(WF_KW_EDMS);
  kw_edms_rec e{};
  kw_warn_rec w{};
  wfc_get(WF_KW_WARN, 0, w);
  int32_t sum_hoyu = 0, sum_second = 0;
  for (int n = 0; n <= 75; ++n) {
    if (!w.flag[n]) continue;
    const int16_t v = value16(w.value[n]);
    if ((n <= 4) || (n >= 6 && n <= 15) || n == 58 || n == 59 || (n >= 62 && n <= 65) ||
        (n >= 68 && n <= 71))
      add1(e.n_general);
    else if (n >= 16 && n <= 20) add1(e.n_loads);
    else if (n == 32 || n == 33 || n == 34 || n == 37 || n == 55) add1(e.n_walls);
    else if (n == 30 || n == 31) add1(e.n_torsion);
    if (n == 56 || n == 57) add1(e.n_hoyu);
    switch (n) {
      case 5: e.fc_ng = 1; break;
      case 22: case 23: e.v22_23[n - 22] = v; break;
      case 73: case 74: e.v22_23[n - 73] = v; break;
      case 24: case 25: e.v24_25[n - 24] = v; break;
      case 35: case 36: e.v35_36[n - 35] = v; break;
      case 40: case 41: case 42: case 43: e.v40_43[n - 40] = v; break;
      case 46: case 47: case 48: case 49: e.v46_49[n - 46] = v; break;
      case 44: case 45: e.v44_45[n - 44] = v; break;
      case 38: case 39: e.v38_39[n - 38] = v; break;
      case 26: case 27: e.v26_27[n - 26] = v; break;
      default: break;
    }
    if (n == 50 || n == 51 || n == 54 || n == 56 || n == 75) sum_hoyu += v;
    if (n == 50 || n == 51) sum_second += value16(w.second[0]);
    if (n == 54) sum_second += value16(w.second[1]);
    if (n == 57) sum_second += v;
    if (n == 75) sum_second += value16(w.second[2]);
    if (n == 52 && w.flag[52] == 2) e.route |= 1;
    if (n == 53 && w.flag[53] == 2) e.route |= 2;
  }
  e.sum_hoyu = sat16(sum_hoyu);
  e.sum_second = sat16(sum_second);
  const int32_t done = g_model.ccpm.done;
  const int n = stage_level(done);
  static const int kPlace[8] = {0, 1, 2, 4, 5, 3, 6, 7};
  for (int i = 0; i < n && i < 8; ++i) {
    if ((i == 3 || i == 4) && !(done & 0x80)) continue;
    e.stage[kPlace[i]] = 1;
  }
  if (n >= 7) e.stage_hi[0] = 1;
  if (n >= 8) e.stage_hi[1] = e.stage_hi[2] = 1;
  if (n == 9) e.stage_hi[3] = 1;
  error_count(e);
  wfc_writ(WF_KW_EDMS, 0, 1, &e);
  return 0;
}
