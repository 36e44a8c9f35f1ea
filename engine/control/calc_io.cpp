#include "engine/control/calc_io.h"

#include <cstring>

#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/memload/kj.h"

int32_t calc_read(int n, int32_t first, int32_t count, void* buf, size_t recsize) {
  if (count <= 0) return 0;
  const size_t bytes = static_cast<size_t>(count) * recsize;
  const int32_t have = wfc_rcnt(n);
  if (have <= 0) {
    std::memset(buf, 0, bytes);
    return 0;
  }
  const wfc_slot_rec* s = wfc_slot(n);
  const char* name = s ? s->name : "?";
  if (wfc_recsize(n) != static_cast<int32_t>(recsize)) {
    std::memset(buf, 0, bytes);
    comp_logf("%.16s Record Size Error(%d)\n", name, wfc_recsize(n));
    return -1;
  }
  int32_t avail = have > first ? have - first : 0;
  if (avail > count) avail = count;
  if (avail < count) comp_logf("%.16s Record Count Error(%d<%d)\n", name, have, first + count);
  const size_t read = static_cast<size_t>(avail) * recsize;
  if (avail > 0 && wfc_read(n, first, avail, buf, read) < 0) {
    std::memset(buf, 0, bytes);
    return -1;
  }
  // Only the records the file does not hold are cleared: the rest were just read over.
  std::memset(static_cast<char*>(buf) + read, 0, bytes - read);
  return avail;
}

// The seam's blocks are zero-filled already: a large one is fresh memory whose pages are only
// made when touched, so a block sized to a limit costs what its caller uses of it.
void* calc_alloc(size_t bytes, int code, const char* fail) {
  if (void* p = bytes ? seam_alloc(bytes) : nullptr) return p;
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
