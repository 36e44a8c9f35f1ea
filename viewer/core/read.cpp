#include "viewer/core/read.h"

#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"

namespace {

// Why record r of file n cannot be read into size bytes, nullptr when it can.
const char* read_fault(int n, int32_t r, void* buf, size_t size, bool& refused) {
  if (wfc_open(n) != 0) {
    refused = true;
    return "is refused: no record";
  }
  // A file that fails the file check is not read: the item being prepared is not offered.
  if (reccheck_gate_check(n) != 0) {
    std::string& d = view().shared.damaged;
    const rc_fault* f = reccheck_gate_fault_of(n);
    if (d.empty() && f) d = f->text();
    return "fails the file check at record";
  }
  if (r < 0 || r >= wfc_rcnt(n)) return "has no record";
  if (wfc_recsize(n) != static_cast<int32_t>(size)) return "has another record size";
  if (wfc_read(n, r, 1, buf, size) < 0) return "cannot be read at record";
  return nullptr;
}

}  // namespace

int view_read_bytes(int n, int32_t r, void* buf, size_t size) {
  // A record read fills the buffer whole; it is cleared only when the read fails.
  if (n < 0 || n >= WFC_SLOTS) {
    std::memset(buf, 0, size);
    return -1;
  }
  view_shared& sh = view().shared;
  const size_t k = static_cast<size_t>(n);
  // A file whose header the store has refused is not tried again in this run.
  const char* why = sh.refused[k] ? "" : read_fault(n, r, buf, size, sh.refused[k]);
  if (!why) return 0;
  std::memset(buf, 0, size);
  if (!*why) return -1;
  if (!sh.read_logged[k]) {
    sh.read_logged[k] = true;
    const wfc_cat_entry* e = wfc_cat_find(n);
    comp_logf("%s %s %d\n", e && e->name ? e->name : "?", why, r);
  }
  return -1;
}

namespace {

// The allocator view_alloc_fail_at binds to the allocation seam: the counted one fails.
void* failing_at(size_t n) {
  int& fail_at = view().alloc_fail_at;
  if (fail_at >= 0 && fail_at-- == 0) return nullptr;
  return mem_alloc(n);
}

}  // namespace

void* view_mem_alloc(size_t n) { return seam_alloc(n); }

bool view_alloc_probe(size_t n) {
  void* m = view_mem_alloc(n);
  if (!m) return false;
  mem_free(m);
  return true;
}

void view_alloc_fail_at(int n) {
  view().alloc_fail_at = n;
  seam_alloc_bind(n >= 0 ? failing_at : nullptr);
}
