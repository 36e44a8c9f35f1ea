/*
 * Builds check-result records, adds them to CHKRSL without repeats and loads the IRCG table on
 * demand. chkrsl_add has chkrsl_make turn a lattice cell into grid numbers and a place text, then
 * compares the result with what the file already holds before appending it. The purge reads the
 * whole file, filters it in memory and writes it back only if something was dropped. The IRCG
 * table lives in the shared ml_state(), where ircg_load fills it once and ircg_free empties it.
 */
#include "common/memload/chkrsl.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/memload/kj.h"
#include "common/memload/yaned.h"
#include "platform/plat_text.h"

namespace {

// Name of the axis record of a margin cell, trailing blanks cut (empty when unreadable).
std::string axis_name(int x, int y, int z) {
  const aseg_rec* a = model_axis(g_model, x, y, z);
  if (!a) return {};
  // strnlen bounds the read, so a name that fills the whole field without a terminator is still
  // handled.
  std::string s(a->name, strnlen(a->name, sizeof a->name));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Formats into a fixed text field; a text that does not fit is cut and logged.
template <size_t N, class... A>
void place_text(char (&out)[N], const char* fmt, A... args) {
  const int n = plat_snprintf(out, N, fmt, args...);
  if (n >= static_cast<int>(N)) comp_logf("CHKRSL: place text cut to %d bytes\n", static_cast<int>(N) - 1);
}

}  // namespace

bool ml_cell_read(int x, int y, int z, idseg_rec& out) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  out = c ? *c : idseg_rec{};
  return c != nullptr;
}

// The record is reset first, so with no cell the place, x, y and storey keep their reset values.
// On -1 the record may already hold the storey, so callers must not use it.
int chkrsl_make(int16_t code, const ml_cell* cell, uint8_t severity, int16_t count, double value,
                uint8_t flag, chkrsl_rec& r) {
  r = chkrsl_rec{};
  if (cell) {
    const std::string storey = axis_name(0, 0, cell->z);
    r.storey = cell->z;
    // Here x and y are not looked up in the lattice, and the record's own x and y stay as reset;
    // only the text tells the loads apart.
    if (code == CHK_PLACE_LOAD) {
      if (cell->x == -1)
        place_text(r.place, sj("%s階,荷重 No.[%d]"), storey.c_str(), cell->y);
      else
        place_text(r.place, sj("%s階,[X=%d,Y=%d]"), storey.c_str(), cell->x, cell->y);
    } else {
      idseg_rec c;
      ml_cell_read(cell->x, cell->y, cell->z, c);
      const int kind = c.kind & (CELL_NODE | CELL_EDGE | CELL_PANEL);
      if (kind == CELL_NODE || kind == CELL_PANEL) {
        // Lattice indices are halved to grid numbers: a node at x = 5 gives (5 + 1) / 2 = 3, a
        // panel at x = 6 gives 6 / 2 = 3.
        r.x = static_cast<int16_t>(kind == CELL_NODE ? (cell->x + 1) / 2 : cell->x / 2);
        r.y = static_cast<int16_t>(kind == CELL_NODE ? (cell->y + 1) / 2 : cell->y / 2);
        place_text(r.place, sj("%s階,X方向%d,Y方向%d"), storey.c_str(), r.x, r.y);
      } else if (kind == CELL_EDGE) {
        std::string line;
        int pos;
        // An edge takes its number across the line by the node rule and along the line by the
        // panel rule. Cell (3, 4) running along Y lies on the axis named by cell (3, 0, 0) and
        // gets x = 2, y = 2, position 2.
        if (!edge_along_x(cell->x, cell->y)) {  // along Y, on an X grid line
          line = std::string(sj("Y方向")) + axis_name(cell->x, 0, 0);
          pos = cell->y / 2;
          r.x = static_cast<int16_t>((cell->x + 1) / 2);
          r.y = static_cast<int16_t>(cell->y / 2);
        } else {
          line = std::string(sj("X方向")) + axis_name(0, cell->y, 0);
          pos = cell->x / 2;
          r.x = static_cast<int16_t>(cell->x / 2);
          r.y = static_cast<int16_t>((cell->y + 1) / 2);
        }
        place_text(r.place, sj("%s階,%s通り,%d番目"), storey.c_str(), line.c_str(), pos);
      } else {
        comp_log(sj("位置不正\n"));
        return -1;
      }
    }
  }
  r.code = code;
  r.severity = severity;
  r.flag = flag;
  // Stored one higher than passed, so a caller's 0 is recorded as 1.
  r.count = static_cast<int16_t>(count + 1);
  r.value = static_cast<float>(value);
  std::strcpy(r.category, code == CHK_FOUND ? sj("基礎") : sj("床形状"));
  return 0;
}

int chkrsl_add(int16_t code, const ml_cell* cell, uint8_t severity, int16_t count, double value,
               uint8_t flag) {
  chkrsl_rec r;
  if (chkrsl_make(code, cell, severity, count, value, flag, r) != 0) return -1;
  // A file whose record size differs from chkrsl_rec counts as empty: nothing is compared and the
  // write goes to index 0.
  const int32_t n = wfc_recsize(WF_CHKRSL) == static_cast<int32_t>(sizeof r) ? wfc_rcnt(WF_CHKRSL) : 0;
  bool dup = false;
  for (int32_t i = 0; i < n && !dup; ++i) {
    chkrsl_rec o;
    if (!ml_read(WF_CHKRSL, i, o, true)) break;
    // Severity, value and count take no part in the comparison, so the first result at a place
    // stays and later ones are dropped.
    dup = o.code == r.code && o.x == r.x && o.y == r.y && o.storey == r.storey;
  }
  if (!dup && wfc_writ(WF_CHKRSL, n, 1, &r) < 0) comp_log("CHKRSL write error\n");
  // The result depends on severity alone; a duplicate or a failed write still returns 1 for
  // severity 2.
  return severity == 2 ? 1 : 0;
}

int chkrsl_purge() {
  int32_t n = 0;
  bool failed = false;
  const wfc_cat_entry* e = wfc_cat_find(WF_CHKRSL);
  const int32_t cap = e && e->capacity > 1 ? e->capacity : 32000;
  auto* all = static_cast<chkrsl_rec*>(
      ml_load_records(WF_CHKRSL, sizeof(chkrsl_rec), cap, 0, n, &failed));
  if (failed) {
    comp_log("CHKRSL: no memory for the purge; the file is kept\n");
    return 0;
  }
  int32_t kept = 0;
  // Compacts in place: kept never runs ahead of i, so no unread record is overwritten and the
  // order holds.
  for (int32_t i = 0; i < n; ++i)
    if (all[i].code != CHK_FOUND_OLD && all[i].code != CHK_FOUND) all[kept++] = all[i];
  if (kept != n) ml_result_replace(WF_CHKRSL, all, kept);
  mem_free(all);
  return 0;
}

int ircg_load() {
  memload_state& s = ml_state();
  if (s.ircg) return 0;
  const wfc_cat_entry* e = wfc_cat_find(WF_IRCG);
  const int32_t cap = e && e->capacity > 1 ? e->capacity : 32000;
  bool failed = false;
  int32_t n = 0;
  void* p = ml_load_records(WF_IRCG, sizeof(ircg_rec), cap, 0, n, &failed);
  if (failed) {
    err_regist(3000, -1, -1, -1);
    comp_log("ircg malloc error\n");
    return -1;
  }
  // An empty table returns -1 without error 3000, and the state stays unset, so the next call
  // reads the file again.
  if (!p || n == 0) {
    mem_free(p);
    return -1;
  }
  s.ircg = static_cast<ircg_rec*>(p);
  s.ircg_n = n;
  return 0;
}

int ircg_free() {
  memload_state& s = ml_state();
  mem_free(s.ircg);
  // Clearing the pointer is what lets a later ircg_load read the file again, since it returns
  // early while the pointer is set.
  s.ircg = nullptr;
  s.ircg_n = 0;
  return 0;
}
