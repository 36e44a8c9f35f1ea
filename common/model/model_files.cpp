// Checked reading and the writing of the model files of the current project.
#include <cstring>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"

namespace {

std::string num(int64_t v) { return std::to_string(v); }

// The largest lattice a project can hold: 100 x 100 spans, 20 storeys (21 levels).
grid_lattice largest() {
  grid_lattice g;
  // The result needs no test: the limits themselves pass lattice_make's checks. The outcome is 101
  // x 101 lines and 203 x 203 cells on each of 21 levels.
  lattice_make(MAX_STOREYS, 0, 0, MAX_SPANS, MAX_SPANS, g);
  return g;
}

// One row per array file: its store number, the name used in messages, the record size in bytes,
// and functions that fetch the array and its record count from whichever model is passed in.
struct model_file {
  int number;
  const char* name;
  size_t size;
  void* (*array)(model_state&);
  int32_t (*count)(const rcnt_rec&);
};

// Reading, staging and writing all walk this table, so its order is the file order. W_SEG2 takes
// W_SEG's count because RCNT has no separate one for it.
const model_file kFiles[] = {
    {WF_IDSEG, "IDSEG", sizeof(idseg_rec), [](model_state& m) -> void* { return m.idseg; },
     [](const rcnt_rec& r) { return r.idseg_count; }},
    {WF_PSEG, "P_SEG", sizeof(pseg_rec), [](model_state& m) -> void* { return m.pseg; },
     [](const rcnt_rec& r) { return r.pseg_count; }},
    {WF_WSEG, "W_SEG", sizeof(wseg_rec), [](model_state& m) -> void* { return m.wseg; },
     [](const rcnt_rec& r) { return r.wseg_count; }},
    {WF_WSEG2, "W_SEG2", sizeof(wseg2_rec), [](model_state& m) -> void* { return m.wseg2; },
     [](const rcnt_rec& r) { return r.wseg_count; }},
    {WF_SSEG, "S_SEG", sizeof(sseg_rec), [](model_state& m) -> void* { return m.sseg; },
     [](const rcnt_rec& r) { return r.sseg_count; }},
    {WF_ASEG, "A_SEG", sizeof(aseg_rec), [](model_state& m) -> void* { return m.aseg; },
     [](const rcnt_rec& r) { return r.aseg_count; }},
};

// The first record count of RCNT that is negative or above its limit, named; else "".
std::string count_beyond(const rcnt_rec& r, int32_t nodes, int32_t edges, int32_t panels,
                         int32_t axes) {
  // The W_SEG entry covers W_SEG2 as well, since both arrays are sized by wseg_count.
  const struct {
    const char* name;
    int32_t count, limit;
  } c[] = {{"P_SEG", r.pseg_count, nodes},
           {"W_SEG", r.wseg_count, edges},
           {"S_SEG", r.sseg_count, panels},
           {"A_SEG", r.aseg_count, axes}};
  for (const auto& e : c)
    if (e.count < 0 || e.count > e.limit)
      return "RCNT: " + std::string(e.name) + " count " + num(e.count) + " is outside 0-" +
             num(e.limit);
  return "";
}

}  // namespace

std::string model_check_counts(const wkibo_rec& k, const rcnt_rec& r) {
  grid_lattice g;
  // WKIBO is judged first, because g, the lattice it gives, is the yardstick for every RCNT
  // comparison that follows.
  if (!lattice_make(k.storeys, k.basements, k.penthouses, k.xspans, k.yspans, g))
    return "WKIBO: counts " + num(k.storeys) + ", " + num(k.basements) + ", " +
           num(k.penthouses) + ", " + num(k.xspans) + ", " + num(k.yspans) +
           " are outside 1-20 storeys and 1-100 spans";
  if (r.above != k.storeys || r.basement != k.basements || r.penthouse != k.penthouses)
    return "RCNT: storeys " + num(r.above) + ", " + num(r.basement) + ", " + num(r.penthouse) +
           " disagree with WKIBO's " + num(k.storeys) + ", " + num(k.basements) + ", " +
           num(k.penthouses);
  if (r.nx != g.nx || r.ny != g.ny || r.nz != g.nz || r.nz2 != g.nz)
    return "RCNT: lines " + num(r.nx) + " x " + num(r.ny) + ", levels " + num(r.nz) + "/" +
           num(r.nz2) + " disagree with WKIBO's " + num(k.xspans) + " x " + num(k.yspans) +
           " spans";
  // The IDSEG count must match exactly here, whereas model_check_lattice accepts a larger one.
  if (r.nx2 != g.nx2 || r.ny2 != g.ny2 || r.idseg_count != g.cells())
    return "RCNT: lattice " + num(r.nx2) + " x " + num(r.ny2) + " of " + num(r.idseg_count) +
           " cells, the lines give " + num(g.nx2) + " x " + num(g.ny2) + " of " +
           num(g.cells());
  // The remaining counts are held only to the largest lattice, not to this project's. That caps
  // what model_alloc will request; whether the cells fit those counts is settled by
  // model_check_indices once the files are read.
  const grid_lattice big = largest();
  return count_beyond(r, big.nodes(), big.edges(), big.panels(), big.axes());
}

std::string model_check_indices(const model_state& m) {
  // Needs idseg allocated and idseg_count covering the whole lattice, since the cells are
  // addressed without a bounds test. The first fault found ends the walk, level by level and row
  // by row.
  const grid_lattice g = m.grid();
  const rcnt_rec& r = m.rcnt;
  auto bad = [&](int32_t x, int32_t y, int32_t z, const char* what, int32_t v, const char* file,
                 int32_t count) {
    return "IDSEG: cell (" + num(x) + ", " + num(y) + ", " + num(z) + ") " + what + " " +
           num(v) + " is past " + file + "'s " + num(count) + " records";
  };
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny2; ++y)
      for (int32_t x = 0; x < g.nx2; ++x) {
        const idseg_rec& c = m.idseg[g.cell(x, y, z)];
        const uint8_t kind = grid_lattice::kind_at(x, y);
        // Valid indices are 0 to n - 1, so with a count of 0 even index 0 is refused.
        auto out = [](int32_t v, int32_t n) { return v < 0 || v >= n; };
        if (kind == CELL_NODE) {
          if (out(c.index, r.pseg_count)) return bad(x, y, z, "index", c.index, "P_SEG", r.pseg_count);
          // The merged field is looked at only when the flag is set; on other nodes it may hold
          // any value.
          if ((c.flags & NODE_MERGED) && out(c.merged, r.pseg_count))
            return bad(x, y, z, "merged node", c.merged, "P_SEG", r.pseg_count);
        } else if (kind == CELL_EDGE && g.inner_edge(x, y)) {
          if (out(c.index, r.wseg_count)) return bad(x, y, z, "index", c.index, "W_SEG", r.wseg_count);
        } else if (kind == CELL_PANEL && g.inner_panel(x, y)) {
          if (out(c.index, r.sseg_count)) return bad(x, y, z, "index", c.index, "S_SEG", r.sseg_count);
        }
        // A separate test rather than another branch: a margin cell such as (1, 0, 0) is a ring
        // edge by parity, passed over by the inner tests above, yet its index must lie within
        // A_SEG.
        if (grid_lattice::axis_cell(x, y, z) && out(c.index, r.aseg_count))
          return bad(x, y, z, "axis", c.index, "A_SEG", r.aseg_count);
      }
  return "";
}

// Why the store refused to open a model file: the system's cause when the file could not be
// opened (a read-only folder, a link), else the header text.
std::string open_refusal(const std::string& name, const char* header_text) {
  // Call it directly after the failed wfc_open, since wfc_open_errno takes no file number. Zero
  // means the system reported no cause, and the header text is used instead.
  const int err = wfc_open_errno();
  return name + ": " + (err ? std::string("the file cannot be opened: ") + std::strerror(err) : header_text);
}

std::string model_read_files(model_state& m) {
  for (const model_file& f : kFiles) {
    const std::string name = f.name;
    if (wfc_open(f.number) != 0) return open_refusal(name, "the file cannot be opened or its header is damaged");
    const int32_t have = wfc_rcnt(f.number);
    // An empty file is accepted before its size and count are compared, even where RCNT gives a
    // count. Its array keeps the zeros from model_alloc, and a zeroed IDSEG then points every cell
    // at record 0.
    if (have == 0) continue;
    if (wfc_recsize(f.number) != static_cast<int32_t>(f.size))
      return name + ": record size " + num(wfc_recsize(f.number)) + " is not " + num(f.size);
    const int32_t want = f.count(m.rcnt);
    // Equality matters in both directions: the array was allocated for exactly this count, so more
    // records would not fit and fewer would leave part of it unread.
    if (have != want)
      return name + ": " + num(have) + " records, RCNT gives " + num(want);
    void* a = f.array(m);
    if (!a) return name + ": not allocated";
    if (wfc_read(f.number, 0, want, a, f.size * static_cast<size_t>(want)) < 0) {
      // A failed read may have filled part of the array, so it is cleared to leave no half-read
      // records behind.
      std::memset(a, 0, f.size * static_cast<size_t>(want));
      return name + ": read failed";
    }
  }
  // Checked after all the files, so that indices are compared only once every file with records
  // has proved to hold the number RCNT gives.
  return model_check_indices(m);
}

namespace {

template <class T>
bool read_first(int file, T& rec) {
  // The file must be open already. Count and record size are tested before the read, so a file of
  // another layout is never copied into rec.
  return wfc_rcnt(file) >= 1 && wfc_recsize(file) == static_cast<int32_t>(sizeof rec) &&
         wfc_read(file, 0, 1, &rec, sizeof rec) >= 0;
}

}  // namespace

std::string model_check_lattice(const rcnt_rec& r) {
  const grid_lattice big = largest();
  // The smallest side is 5, from one span: 2 * 1 + 3. An even side cannot come from the lattice
  // rule. Only the cell sizes and levels are bounded here; nx, ny and the storey counts are not
  // compared.
  auto side = [](int32_t v) { return v >= 5 && v <= MAX_LATTICE_SIDE && (v & 1) == 1; };
  if (!side(r.nx2) || !side(r.ny2) || r.nz2 < 1 || r.nz2 > MAX_LEVELS || r.nz != r.nz2)
    return "RCNT: lattice " + num(r.nx2) + " x " + num(r.ny2) + " x " + num(r.nz2) +
           " is outside 5-" + num(MAX_LATTICE_SIDE) + " odd cells and 1-" + num(MAX_LEVELS) +
           " levels";
  const int64_t cells = static_cast<int64_t>(r.nx2) * r.ny2 * r.nz2;
  // The count may exceed the cells, since the walks address only the first cells of the array;
  // fewer would put the last cells outside it. One span each way on one level needs at least 5 * 5
  // * 1 = 25.
  if (r.idseg_count < cells || r.idseg_count > big.cells())
    return "RCNT: IDSEG count " + num(r.idseg_count) + " is outside " + num(cells) + "-" +
           num(big.cells());
  return count_beyond(r, big.nodes(), big.cells(), big.cells(), big.cells());
}

namespace {

// RCNT r (already checked), then CCPM and the six files into m.
std::string load_counted(model_state& m, const rcnt_rec& r, const char** no_memory) {
  // Read into a local record, so m's counts and progress stay as they were if CCPM is refused. A
  // file without records is not an error and leaves the zeros.
  ccpm_rec c{};
  if (wfc_open(WF_CCPM) != 0) return open_refusal("CCPM", "the file's header is damaged");
  if (wfc_rcnt(WF_CCPM) > 0 && !read_first(WF_CCPM, c))
    return "CCPM: the progress record cannot be read";
  // Must come before model_alloc, which sizes the arrays from m.rcnt.
  m.rcnt = r;
  m.ccpm = c;
  if (const char* name = model_alloc(m)) {
    model_release(m);
    // Set only on this path, which lets the caller tell a lack of memory from a damaged file.
    if (no_memory) *no_memory = name;
    return std::string(name) + " malloc error";
  }
  std::string fault = model_read_files(m);
  // A fault in any one file drops all six arrays, so a caller never holds a partly read model.
  if (!fault.empty()) model_release(m);
  return fault;
}

bool read_rcnt(rcnt_rec& r) { return wfc_open(WF_RCNT) == 0 && read_first(WF_RCNT, r); }

}  // namespace

std::string model_load(model_state& m, wkibo_rec& kibo, const char** no_memory) {
  if (no_memory) *no_memory = nullptr;
  // Released before anything is checked, so a failed load cannot leave the previous model's arrays
  // in place. The caller's kibo is zeroed for the same reason, but once read it stays filled even
  // if a later step fails.
  model_release(m);
  kibo = wkibo_rec{};
  if (wfc_open(WF_WKIBO) != 0) return open_refusal("WKIBO", "the file's header is damaged");
  if (!read_first(WF_WKIBO, kibo)) return "WKIBO: the project header cannot be read";
  rcnt_rec r{};
  if (!read_rcnt(r)) return "RCNT: the count record is missing or damaged";
  // The counts are checked before load_counted, because they decide how much memory is allocated
  // and how far the walks go.
  const std::string bad = model_check_counts(kibo, r);
  if (!bad.empty()) return bad;
  return load_counted(m, r, no_memory);
}

std::string model_load_lattice(model_state& m, const char** no_memory) {
  if (no_memory) *no_memory = nullptr;
  model_release(m);
  rcnt_rec r{};
  if (!read_rcnt(r)) return "RCNT: the count record is missing or damaged";
  // From here on the path is the same as in model_load; only this check differs, and WKIBO is
  // never opened.
  const std::string bad = model_check_lattice(r);
  if (!bad.empty()) return bad;
  return load_counted(m, r, no_memory);
}

int model_stage(const model_state& cm, const std::string& folder) {
  // The table's functions take a non-const model; nothing is assigned through this reference.
  model_state& m = const_cast<model_state&>(cm);
  // All arrays are tested in a pass of their own, so a missing one returns 1 before any file has
  // been written to the stage.
  for (const model_file& f : kFiles)
    if (!f.array(m)) return 1;
  for (const model_file& f : kFiles)
    if (wfc_stage_write(folder, f.number, f.array(m), f.count(m.rcnt)) != 0) return -1;
  if (wfc_stage_write(folder, WF_RCNT, &m.rcnt, 1) != 0) return -1;
  return wfc_stage_write(folder, WF_CCPM, &m.ccpm, 1) != 0 ? -1 : 0;
}

int model_save_whole(const model_state& m) {
  // An early exit for a model that is not loaded, taken before the open files are closed.
  if (!m.idseg) return 1;
  char dir[160];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir)) return -1;
  // The store must let go of its files before the folder is replaced; if closing them fails, the
  // save stops with the project folder not yet staged.
  if (wfc_closeall() != 0) return -1;
  int staged = 0;
  const int r = wfc_folder_staged(dir, [&](const std::string& stage) {
    // Kept apart from the return value of wfc_folder_staged, so that a missing array (1) can still
    // be told from a write failure (-1) afterwards.
    staged = model_stage(m, stage);
    return staged;
  });
  // The slots read the new headers afresh.
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  // Tested before r, since a missing array would otherwise be reported as -1. If the stage
  // function never ran, staged is still 0 and r alone decides.
  if (staged == 1) return 1;
  return r == 0 ? 0 : -1;
}

int model_write(const model_state& cm) {
  model_state& m = const_cast<model_state&>(cm);
  for (const model_file& f : kFiles) {
    const void* a = f.array(m);
    // Unlike model_stage, the test is made file by file, so the files earlier in the table may
    // already be rewritten when 1 is returned. These writes go straight to the current files;
    // model_save_whole is the way to replace them in one step.
    if (!a) return 1;
    const int32_t count = f.count(m.rcnt);
    // A file that held more records keeps only the array's (its header count is lowered).
    if (wfc_slot_rec* s = wfc_slot(f.number); s && s->count > static_cast<uint32_t>(count))
      s->count = static_cast<uint32_t>(count);
    // A failed write stops before RCNT, so that the counts never name records not written.
    if (count > 0 && wfc_writ(f.number, 0, count, a) < 0) return -1;
  }
  if (wfc_writ(WF_RCNT, 0, 1, &m.rcnt) < 0) return -1;
  // The progress record goes last, so it is written only after the arrays and their counts have
  // been.
  return wfc_writ(WF_CCPM, 0, 1, &m.ccpm) < 0 ? -1 : 0;
}
