/*
 * Checks work files record by record against their layouts and keeps the verdicts. A check opens
 * the file, compares record size and least count, then reads the records in blocks and stops at
 * the first fault, which it describes in an rc_fault. Two sets of per-project state sit on top:
 * the refused marks, updated by each direct or gated check, and the gate, which remembers results
 * so that a file already judged is not read through again. Both are indexed by file number and
 * start afresh when wfc_env.project changes. The gate has to be on before its checks do anything;
 * when off it lets files pass.
 */
#include "common/recfile/reccheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/recfile/reccheck_layout.h"
#include "common/recfile/recfile.h"

// Builds the text from the widest part to the narrowest: the byte is given only along with a
// record, and a file without a catalogue name appears by its number.
std::string rc_fault::text() const {
  const wfc_cat_entry* e = wfc_cat_find(file);
  std::string t = e && e->name ? e->name : "file " + std::to_string(file);
  if (record >= 0) {
    t += " record " + std::to_string(record);
    if (offset >= 0) t += " byte " + std::to_string(offset);
  }
  return t + ": " + why;
}

namespace {

// Records read at a time.
constexpr int32_t kBlock = 256;

// A number of width w (4 a float, 8 a double) as the faults give it: its shortest form that
// reads back as the same number of that width.
std::string text_of(double v, uint8_t w = sizeof(double)) {
  char b[32];
  // Seventeen significant digits are enough to restore a double, so the loop ends with a faithful
  // text even when no shorter one matched.
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(b, sizeof b, "%.*g", digits, v);
    const double back = std::strtod(b, nullptr);
    // A float is compared after narrowing: 0.1f widened is 0.10000000149..., which "0.1" matches
    // as a float but not as a double.
    if (w == sizeof(float) ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
  }
  return b;
}

// Number k of width w at p, widened.
double number_at(const unsigned char* p, uint8_t w) {
  if (w == sizeof(float)) {
    float v;
    // Copied rather than read through a cast pointer, since a number may lie at an unaligned byte
    // of the record.
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

std::string rc_number_why(double v, uint8_t w) {
  // Both later texts rely on this test: what is finite and still unsound is too large or
  // subnormal, so 1e30 gives "1e+30 is no value a program writes".
  if (rc_number_sound(v, w)) return "";
  if (!std::isfinite(v)) return "is not a finite number";
  return text_of(v, w) + " is no value a program writes";
}

namespace {

std::string number_fault(const unsigned char* rec, const rc_span& s, int32_t& offset) {
  for (uint32_t i = 0; i < s.count; ++i) {
    const double v = number_at(rec + s.offset + static_cast<size_t>(i) * s.width, s.width);
    if (rc_number_sound(v, s.width)) continue;
    // The offset points at the failing element, not at the start of the span: element 2 of floats
    // starting at byte 16 gives 24.
    offset = static_cast<int32_t>(s.offset + i * s.width);
    return rc_number_why(v, s.width);
  }
  return "";
}

std::string real_fault(const unsigned char* rec, const rc_real& r, int32_t& offset) {
  for (uint32_t i = 0; i < r.count; ++i) {
    const uint32_t at = r.offset + i * r.width;
    const double v = number_at(rec + at, r.width);
    // The bounds are inclusive. Soundness is tested first, so a NaN or infinity is reported as
    // such and not as out of range.
    if (rc_number_sound(v, r.width) && v >= r.lo && v <= r.hi) continue;
    std::string why = rc_number_why(v, r.width);
    if (why.empty() && (v < r.lo || v > r.hi))
      why = text_of(v, r.width) + " is outside " + text_of(r.lo) + "-" + text_of(r.hi);
    if (!why.empty()) {
      offset = static_cast<int32_t>(at);
      return why;
    }
  }
  return "";
}

int64_t int_at(const unsigned char* p, const rc_int& f) {
  switch (f.width) {
    // Signedness decides the value before widening: the byte 0xFF becomes -1 when signed and 255
    // when not.
    case 1: return f.is_signed ? int64_t{static_cast<int8_t>(*p)} : int64_t{*p};
    case 2: {
      uint16_t u;
      std::memcpy(&u, p, sizeof u);
      return f.is_signed ? int64_t{static_cast<int16_t>(u)} : int64_t{u};
    }
    default: {
      uint32_t u;
      std::memcpy(&u, p, sizeof u);
      return f.is_signed ? int64_t{static_cast<int32_t>(u)} : int64_t{u};
    }
  }
}

std::string int_fault(const unsigned char* rec, const rc_int& f, int32_t& offset) {
  for (uint32_t i = 0; i < f.count; ++i) {
    const uint32_t at = f.offset + i * f.width;
    const int64_t v = int_at(rec + at, f);
    std::string why;
    // Without a referenced file the value only has to lie within lo-hi, both included; for a
    // reference, hi is not consulted.
    if (f.ref < 0) {
      if (v < f.lo || v > f.hi)
        why = std::to_string(v) + " is outside " + std::to_string(f.lo) + "-" + std::to_string(f.hi);
    } else if (v < f.base) {
      // With base 1 and lo 0, a 0 passes as naming no record while -1 fails.
      if (v < f.lo) why = std::to_string(v) + " names no record";
    } else {
      // Valid numbers run from base to base + have - 1. With 17 records and base 1, 17 passes and
      // 18 fails, because 18 - 1 is not below 17. If the file is empty, any value from base up
      // fails.
      const int32_t have = wfc_rcnt(f.ref);
      if (v - f.base >= have) {
        const wfc_cat_entry* e = wfc_cat_find(f.ref);
        why = std::to_string(v) + " is beyond the " + std::to_string(have) + " records of " +
              (e && e->name ? e->name : "?");
      }
    }
    if (!why.empty()) {
      offset = static_cast<int32_t>(at);
      return why;
    }
  }
  return "";
}

// The records of file n against layout l; fault filled on the first that fails.
int records_check(int n, const rc_layout& l, int32_t count, rc_fault& f) {
  const rc_spans spans = l.spans ? l.spans() : rc_spans{};
  const std::unique_ptr<rc_tally> tally = l.tally ? l.tally() : nullptr;
  // Room for the records of one block (every byte of it read before it is looked at).
  const std::unique_ptr<unsigned char[]> block(
      new unsigned char[static_cast<size_t>(std::min(count, kBlock)) * l.size]);
  for (int32_t first = 0; first < count; first += kBlock) {
    // The last block may be short: 600 records are read as 256, 256 and 88.
    const int32_t c = count - first < kBlock ? count - first : kBlock;
    if (wfc_read(n, first, c, block.get(), static_cast<size_t>(c) * l.size) < 0) {
      // The read fails for the block as a whole, so the fault names its first record and leaves
      // the byte at -1.
      f.record = first;
      f.why = std::string("cannot be read: ") + wfc_fault();
      return -1;
    }
    for (int32_t k = 0; k < c; ++k) {
      const unsigned char* rec = block.get() + static_cast<size_t>(k) * l.size;
      int32_t offset = -1;
      std::string why;
      // The checks run from general to specific and stop at the first reason. The layout's own
      // check and the tally therefore see only records whose listed numbers and integers have
      // passed, and may build on that.
      for (const rc_span& s : spans)
        if (why.empty()) why = number_fault(rec, s, offset);
      for (const rc_int& i : l.ints)
        if (why.empty()) why = int_fault(rec, i, offset);
      for (const rc_real& r : l.reals)
        if (why.empty()) why = real_fault(rec, r, offset);
      if (why.empty() && l.own) why = l.own(rec, first + k, offset);
      if (why.empty() && tally) why = tally->record(rec, first + k, offset);
      if (!why.empty()) {
        f.record = first + k;
        f.offset = offset;
        f.why = why;
        return -1;
      }
    }
  }
  if (tally) {
    // Stays -1, meaning the file as a whole, unless the tally names a record.
    int32_t record = -1;
    const std::string why = tally->end(count, record);
    if (!why.empty()) {
      f.record = record;
      f.why = why;
      return -1;
    }
  }
  return 0;
}

}  // namespace

namespace {

// The files of the current project that failed a check, gate or none.
struct refused_marks {
  int16_t project = -1;
  std::vector<bool> mark = std::vector<bool>(WFC_SLOTS, false);
};
refused_marks g_refused;

void refused_set(int n, bool refused) {
  if (n < 0 || n >= WFC_SLOTS) return;
  // A mark set under another project drops the whole old set first, since the same file number
  // there means different data.
  if (g_refused.project != wfc_env.project) g_refused = refused_marks{}, g_refused.project = wfc_env.project;
  g_refused.mark[static_cast<size_t>(n)] = refused;
}

int check_file(int n, rc_fault& f);

}  // namespace

bool reccheck_refused(int n) {
  return n >= 0 && n < WFC_SLOTS && g_refused.project == wfc_env.project && g_refused.mark[static_cast<size_t>(n)];
}

int reccheck_file(int n, rc_fault& f) {
  // The mark follows the latest result, so a later pass clears an earlier refusal.
  const int rc = check_file(n, f);
  refused_set(n, rc != 0);
  return rc;
}

namespace {

int check_file(int n, rc_fault& f) {
  // Clears what the caller's fault held before, so that a pass leaves no old reason behind.
  f = rc_fault{};
  f.file = n;
  const wfc_cat_entry* e = wfc_cat_find(n);
  if (!e) return 0;
  if (wfc_open(n) != 0) {
    f.why = std::string("cannot be read (") + wfc_fault() + ")";
    return -1;
  }
  const rc_layout* l = rc_layout_of(n);
  // For a file without a layout, being opened is the whole check.
  if (!l) return 0;
  const int32_t count = wfc_rcnt(n);
  // An empty file has no records to misread, so its record size is not compared.
  if (count > 0 && wfc_recsize(n) != static_cast<int32_t>(l->size)) {
    f.why = "record size " + std::to_string(wfc_recsize(n)) + " is not the catalogued " +
            std::to_string(l->size);
    return -1;
  }
  // Asked even at count 0: this is where an empty file fails if the project needs records in it.
  if (l->need) {
    std::string what;
    const int32_t need = l->need(what);
    if (need > count) {
      f.why = "holds " + std::to_string(count) + " records of the " + std::to_string(need) + " " + what;
      return -1;
    }
  }
  return count > 0 ? records_check(n, *l, count, f) : 0;
}

}  // namespace

// ---- The gate ---------------------------------------------------------------------------------
namespace {

enum gate_mark : uint8_t { GATE_UNKNOWN, GATE_TRUSTED, GATE_CHECKING, GATE_DAMAGED };

// The fault of a slot counts only while its mark is GATE_DAMAGED. The pending flag and first hold
// one fault for the program to take, apart from the marks.
struct gate_state {
  bool on = false;
  int16_t project = -1;
  std::vector<gate_mark> mark = std::vector<gate_mark>(WFC_SLOTS, GATE_UNKNOWN);
  std::vector<rc_fault> fault = std::vector<rc_fault>(WFC_SLOTS);
  bool pending = false;
  rc_fault first;
};
gate_state g_gate;

// Resets marks, faults and the pending fault together; the on switch alone survives, so a change
// of project does not turn the gate off.
void gate_forget() {
  const bool on = g_gate.on;
  g_gate = gate_state{};
  g_gate.on = on;
  g_gate.project = wfc_env.project;
}

// The gate's marks belong to one project.
void gate_follow_project() {
  if (g_gate.project != wfc_env.project) gate_forget();
}

bool gate_slot(int n) { return g_gate.on && n >= 0 && n < WFC_SLOTS; }

}  // namespace

void reccheck_gate_on(bool on) {
  g_gate.on = on;
  gate_forget();
}

bool reccheck_gate_is_on() { return g_gate.on; }

int reccheck_gate_check(int n) {
  if (!gate_slot(n)) return 0;
  gate_follow_project();
  // This reference holds only until the check runs: gate_forget replaces the vector it points
  // into.
  gate_mark& m = g_gate.mark[static_cast<size_t>(n)];
  // GATE_CHECKING passes because the check itself reads the file through the store, which asks the
  // gate again; without it the two would call each other endlessly.
  if (m == GATE_TRUSTED || m == GATE_CHECKING) return 0;
  if (m == GATE_DAMAGED) return -1;
  m = GATE_CHECKING;
  rc_fault f;
  const int rc = reccheck_file(n, f);
  // A nested check may have followed a change of project: the mark is looked up again.
  gate_follow_project();
  g_gate.mark[static_cast<size_t>(n)] = rc == 0 ? GATE_TRUSTED : GATE_DAMAGED;
  if (rc == 0) return 0;
  g_gate.fault[static_cast<size_t>(n)] = f;
  // Reached once per failure, as later calls return at the GATE_DAMAGED test above.
  comp_logf("%s\n", f.text().c_str());
  if (!g_gate.pending) {
    g_gate.pending = true;
    g_gate.first = f;
  }
  return -1;
}

bool reccheck_gate_check_files(const std::vector<const char*>& names) {
  bool sound = true;
  for (const char* name : names) {
    const int n = wfc_ftn(name);
    // No early exit after a failure: the remaining files are still checked, so their faults are
    // logged and kept too.
    if (n >= 0 && reccheck_gate_check(wfc_cat_in_use(n)) != 0) sound = false;
  }
  return sound;
}

int reccheck_gate_read(int n) { return reccheck_gate_check(n); }

void reccheck_gate_written(int n, bool emptied) {
  // Done before the gate test, so that emptying a file lifts its refusal with the gate off as
  // well.
  if (emptied && reccheck_refused(n)) refused_set(n, false);
  if (!gate_slot(n)) return;
  gate_follow_project();
  gate_mark& m = g_gate.mark[static_cast<size_t>(n)];
  // Records written into a damaged file leave the rest of it as it was.
  if (emptied || m != GATE_DAMAGED) m = GATE_TRUSTED;
}

const rc_fault* reccheck_gate_fault_of(int n) {
  // Compares the project without resetting anything, so asking for a fault leaves the gate's state
  // alone.
  if (!gate_slot(n) || g_gate.project != wfc_env.project) return nullptr;
  return g_gate.mark[static_cast<size_t>(n)] == GATE_DAMAGED ? &g_gate.fault[static_cast<size_t>(n)]
                                                             : nullptr;
}

std::vector<rc_fault> reccheck_gate_faults() {
  std::vector<rc_fault> out;
  for (int n = 0; n < WFC_SLOTS; ++n)
    if (const rc_fault* f = reccheck_gate_fault_of(n)) out.push_back(*f);
  return out;
}

bool reccheck_gate_fault_pending() { return g_gate.pending; }

// With nothing pending this returns a blank fault, file -1. Until it is called, later faults do
// not replace the first.
rc_fault reccheck_gate_fault_take() {
  rc_fault f = g_gate.first;
  g_gate.pending = false;
  g_gate.first = rc_fault{};
  return f;
}
