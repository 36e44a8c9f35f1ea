#include "engine/control/tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "platform/plat_text.h"

namespace {

calc_tables_state g_tables;

// The element and beam-element files as the tables were loaded from them: a save of tables
// that no stage changed writes nothing, where it rewrote the whole element file (28 MB on a
// 20 x 20-span building) at the end of every run. Held from the load to the free, only when
// the file held exactly the loaded records; without room for a copy every save writes.
struct file_image {
  std::vector<unsigned char> bytes;
  bool held = false;
};
file_image g_elm_disk, g_gl_disk;

void image_drop(file_image& im) {
  im.held = false;
  std::vector<unsigned char>().swap(im.bytes);
}

void image_take(file_image& im, const void* p, size_t n) {
  image_drop(im);
  try {
    const auto* b = static_cast<const unsigned char*>(p);
    im.bytes.assign(b, b + n);
    im.held = true;
  } catch (const std::bad_alloc&) {
    image_drop(im);
  }
}

bool image_same(const file_image& im, const void* p, size_t n) {
  return im.held && im.bytes.size() == n && std::memcmp(im.bytes.data(), p, n) == 0;
}

// Girder load-record numbers are counted in 16 bits by the model generation.
constexpr int32_t kMaxLoadRecords = 32767;

int fail_alloc(const char* log_text) {
  err_regist(7000, -1, -1, -1);
  comp_log(log_text);
  return -1;
}

// Element tables that do not match their counts: error 7001 and the file named.
int fail_tables(const char* file) {
  err_regist(7001, -1, -1, -1);
  comp_logf("%s Read Error\n", file);
  return -1;
}

// A NUL-terminated copy of at most 8 bytes of a storey name.
void name_copy(char* dst, size_t size, const char* src) {
  size_t n = strnlen(src, 8);
  if (n >= size) n = size - 1;
  std::memset(dst, 0, size);
  std::memcpy(dst, src, n);
}

// Storey table from WEKST and WKOUZSN (record r = count - 2 - i for entry i).
int stor_from_wekst(int32_t levels) {
  const int32_t count = wfc_rcnt(WF_WEKST);
  if (count <= 0) {
    err_regist(7002, -1, -1, -1);
    comp_log(sj("出力用階データが有りません\n"));
    return -1;
  }
  // The topmost storey reads the row above its own; fewer rows would index before record 0.
  if (count < levels + 1) {
    err_regist(7002, -1, -1, -1);
    comp_logf("WEKST Count Error(%d<%d)\n", count, levels + 1);
    return -1;
  }
  auto* wekst = static_cast<wekst_rec*>(mem_alloc(static_cast<size_t>(count) * sizeof(wekst_rec)));
  if (!wekst) return fail_alloc("weks malloc error\n");
  auto* drop = static_cast<wkouzsn_rec*>(mem_alloc(static_cast<size_t>(count) * sizeof(wkouzsn_rec)));
  if (!drop) {
    mem_free(wekst);
    return fail_alloc("sagari malloc error\n");
  }
  calc_read(WF_WEKST, 0, count, wekst);
  calc_read(WF_WKOUZSN, 0, count, drop);

  kw_stor_rec* stor = g_tables.stor;
  double t = 0.0;
  int prev_group = -1;
  for (int32_t i = 0; i < levels; ++i) {
    const int32_t r = count - 2 - i;
    const wekst_rec& w = wekst[r];
    kw_stor_rec& e = stor[i];
    if (w.group_index != prev_group) t = 0.0;
    name_copy(e.name, sizeof e.name, w.beam_level);
    name_copy(e.name2, sizeof e.name2, wekst[r + 1].storey);
    e.group = w.group_index;
    e.kind = w.kind;
    if (w.kind == 1 || w.kind == 2) {
      t += wekst[r + 1].height / 1000.0;
      e.h = static_cast<float>(t);
      e.h_drop1 = static_cast<float>(e.h + (drop[r + 1].drop1 - drop[r].drop1) / 1000.0);
      e.h_drop2 = static_cast<float>(e.h + (drop[r + 1].drop2 - drop[r].drop2) / 1000.0);
    } else if (w.kind == -1) {
      t += w.height / 1000.0;
      e.h = static_cast<float>(t);
      // The lowest row has no row below it: no change of the drop distances.
      const wkouzsn_rec& below = r > 0 ? drop[r - 1] : drop[r];
      e.h_drop1 = static_cast<float>(e.h + (drop[r].drop1 - below.drop1) / 1000.0);
      e.h_drop2 = static_cast<float>(e.h + (drop[r].drop2 - below.drop2) / 1000.0);
    } else if (w.kind == 0) {
      e.h = 0.0f;
    }
    prev_group = w.group_index;
  }
  mem_free(wekst);
  mem_free(drop);
  // Every entry of a group carries the names of the group's highest entry.
  for (int32_t s = levels - 1; s >= 0; --s)
    for (int32_t k = 0; k < levels; ++k)
      if (k != s && stor[k].group == stor[s].group) {
        std::memcpy(stor[k].name, stor[s].name, sizeof stor[k].name);
        std::memcpy(stor[k].name2, stor[s].name2, sizeof stor[k].name2);
      }
  return 0;
}

// Writes the same record at number r of each of the three files; false after a failure.
bool write3(const int files[3], int32_t r, const void* rec) {
  for (int k = 0; k < 3; ++k)
    if (wfc_writ(files[k], r, 1, rec) < 0) return false;
  return true;
}

// Zero records 0..count-1 of record size size into each of the three files.
int zero_fill(const int files[3], int32_t count, size_t size, const char* fail) {
  if (count <= 0) return 0;
  void* zero = mem_alloc(static_cast<size_t>(count) * size);
  if (!zero) return fail_alloc(fail);
  bool ok = true;
  for (int k = 0; k < 3 && ok; ++k) ok = wfc_writ(files[k], 0, count, zero) >= 0;
  mem_free(zero);
  return ok ? 0 : -1;
}

const int kGirderFiles[3] = {WF_KW_KJG, WF_KW_KJGB, WF_KW_KJGJ};
const int kColumnFiles[3] = {WF_KW_KJC, WF_KW_KJCB, WF_KW_KJCJ};

// Largest record count of work file n: its catalogued capacity, at most kMaxLoadRecords.
int32_t load_capacity(int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  return e && e->capacity < kMaxLoadRecords ? e->capacity : kMaxLoadRecords;
}

}  // namespace

bool load_counts_fit(int32_t columns, int32_t girders) {
  // Every set's files have the capacities of the plain set.
  if (columns >= 0 && columns <= load_capacity(WF_KW_KJC) && girders >= 0 &&
      girders <= load_capacity(WF_KW_KJG))
    return true;
  err_regist(7001, -1, -1, -1);
  comp_logf("KICNT Count Error(%d,%d)\n", columns, girders);
  return false;
}

namespace {

// Label head of a member of cell (x, y, z): direction flag and grid-line index of the cell.
kj_label_head label_head(int x, int y, int z, int sub) {
  kj_label_head h{};
  char text[16];
  member_label(x, y, z, sub, text);
  std::memcpy(h.label, text, strnlen(text, sizeof h.label));
  h.on_x_line = edge_along_x(x, y) ? 0 : 1;
  h.line = static_cast<int16_t>(edge_along_x(x, y) ? (y - 1) / 2 : (x - 1) / 2);
  return h;
}

// The load-record number lies inside the file the counts sized.
bool record_ok(int32_t r, int32_t count, const char* what, int x, int y, int z) {
  if (r >= 0 && r < count) return true;
  comp_logf("%s Record Number Error(%d) X(%d)Y(%d)Z(%d)\n", what, r, x, y, z);
  return false;
}

// Edge cell with an element in use (direction byte set), else nullptr.
elm_rec* used_element(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c || c->kind != CELL_EDGE) return nullptr;
  elm_rec* e = ELMS(x, y, z);
  return e && e->P != 0 ? e : nullptr;
}

int members_of(const elm_rec& e) { return e.N < int{ELM_MEMBERS} ? e.N : int{ELM_MEMBERS}; }

}  // namespace

calc_tables_state& calc_tables() { return g_tables; }

int stor_load(int16_t first) {
  model_state& m = g_model;
  // A load replaces the table of an earlier one.
  mem_free(g_tables.stor);
  g_tables.stor = nullptr;
  g_tables.storeys = 0;
  calc_read(WF_KICNT, 0, 1, &g_tables.kicnt);
  const int32_t levels = m.rcnt.nz2;
  g_tables.stor = static_cast<kw_stor_rec*>(
      levels > 0 ? mem_alloc(static_cast<size_t>(levels) * sizeof(kw_stor_rec)) : nullptr);
  if (!g_tables.stor) return fail_alloc("kw_stor iimalloc error\n");
  g_tables.storeys = levels;
  if (first < 2) {
    // The areas that S_S leaves to the engine are computed by stage 0: a run that starts
    // after it keeps those of the earlier run (KW_STOR), so that it writes them back as they were.
    if (first > 0 && calc_read(WF_KW_STOR, 0, levels, g_tables.stor) < 0)
      std::memset(g_tables.stor, 0, static_cast<size_t>(levels) * sizeof(kw_stor_rec));
    // S_S holds the top storey first: its last record is entry 0.
    int32_t n = wfc_rcnt(WF_S_S);
    std::vector<s_s_rec> ss(n > 0 ? static_cast<size_t>(n) : 0);
    if (n > 0 && calc_read(WF_S_S, 0, n, ss.data()) < 0) n = 0;
    if (n > levels) comp_logf("S_S Count Error(%d>%d)\n", n, levels);
    for (int32_t i = 0; i < levels && i < n; ++i) {
      const s_s_rec& s = ss[static_cast<size_t>(n - 1 - i)];
      kw_stor_rec& e = g_tables.stor[i];
      if (s.computed == 0) {
        e.si = s.area;
        e.csi = s.cant_area;
        e.sif = 0;
      } else {
        e.sif = 1;
      }
    }
  } else if (calc_read(WF_KW_STOR, 0, levels, g_tables.stor) < 0) {
    return -1;  // another record size: the stored areas cannot be taken (logged)
  }
  if (stor_from_wekst(levels) != 0) return -1;
  kicnt_rec& k = g_tables.kicnt;
  k.above = m.rcnt.above;
  k.basement = m.rcnt.basement;
  k.penthouse = m.rcnt.penthouse;
  k.x_lines1 = static_cast<int16_t>(m.rcnt.nx - 1);
  k.y_lines1 = static_cast<int16_t>(m.rcnt.ny - 1);
  for (int32_t i = levels - 1; i >= 0; --i) {
    const kw_stor_rec& e = g_tables.stor[i];
    char n1[sizeof e.name + 1] = {}, n2[sizeof e.name2 + 1] = {};
    std::memcpy(n1, e.name, sizeof e.name);
    std::memcpy(n2, e.name2, sizeof e.name2);
    comp_logf("[%5s][%5s]Z(%d)B(%d)H(%f)SI(%f)CSI(%f)SIF(%d)\n", n2, n1, e.group, e.kind, e.h, e.si,
              e.csi, e.sif);
  }
  return 0;
}

int elms_load() {
  // A load replaces the tables of an earlier one.
  mem_free(g_tables.elm);
  mem_free(g_tables.gl);
  g_tables.elm = nullptr;
  g_tables.gl = nullptr;
  g_tables.elements = g_tables.beams = 0;
  image_drop(g_elm_disk);
  image_drop(g_gl_disk);
  const kicnt_rec& k = g_tables.kicnt;
  const int32_t elements = k.count[KICNT_ELEMENTS], beams = k.count[KICNT_BEAMS];
  if (elements <= 0) {
    err_regist(7001, -1, -1, -1);
    comp_log(sj("自動処理を実行してからにしてもらえないでしょうか\n"));
    return -1;
  }
  // Every element is an edge cell of the lattice; so is at most one beam per member.
  const int32_t cells = model_grid(g_model).nx2 * model_grid(g_model).ny2 * model_grid(g_model).nz;
  if (elements > cells || beams < 0 || beams > elements * ELM_MEMBERS) {
    err_regist(7001, -1, -1, -1);
    comp_logf("KICNT Count Error(%d,%d)\n", elements, beams);
    return -1;
  }
  g_tables.elm = static_cast<elm_rec*>(mem_alloc(static_cast<size_t>(elements) * sizeof(elm_rec)));
  if (!g_tables.elm) return fail_alloc("elms malloc error\n");
  g_tables.elements = elements;
  // The tables must hold what the counts say: a run on a partial table would save it back.
  if (calc_read(WF_WL_ELM, 0, elements, g_tables.elm) != elements) return fail_tables("WL_ELM");
  if (wfc_rcnt(WF_WL_ELM) == elements)
    image_take(g_elm_disk, g_tables.elm, static_cast<size_t>(elements) * sizeof(elm_rec));
  if (beams > 0) {
    g_tables.gl = static_cast<gl_elm_rec*>(mem_alloc(static_cast<size_t>(beams) * sizeof(gl_elm_rec)));
    if (!g_tables.gl) return fail_alloc("glms malloc error\n");
    g_tables.beams = beams;
    if (calc_read(WF_GL_ELM, 0, beams, g_tables.gl) != beams) return fail_tables("GL_ELM");
    if (wfc_rcnt(WF_GL_ELM) == beams)
      image_take(g_gl_disk, g_tables.gl, static_cast<size_t>(beams) * sizeof(gl_elm_rec));
  }
  return 0;
}

int elms_free() {
  mem_free(g_tables.stor);
  mem_free(g_tables.elm);
  mem_free(g_tables.gl);
  g_tables.stor = nullptr;
  g_tables.elm = nullptr;
  g_tables.gl = nullptr;
  g_tables.storeys = g_tables.elements = g_tables.beams = 0;
  image_drop(g_elm_disk);
  image_drop(g_gl_disk);
  return 0;
}

int kj_files_init() {
  for (int n : {WF_KW_KJG, WF_KW_KJC, WF_KW_MTD, WF_KW_KJGB, WF_KW_KJCB, WF_KW_KJGJ, WF_KW_KJCJ})
    wfc_clear(n);
  const int32_t girders = g_tables.kicnt.count[KICNT_GIRDERS];
  const int32_t columns = g_tables.kicnt.count[KICNT_COLUMNS];
  if (!load_counts_fit(columns, girders)) return -1;
  if (zero_fill(kGirderFiles, girders, KW_KJG_SIZE, "ge malloc error\n") != 0) return -1;
  if (zero_fill(kColumnFiles, columns, KW_KJC_SIZE, "ce malloc error\n") != 0) return -1;

  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  unsigned char girder[KW_KJG_SIZE], column[KW_KJC_SIZE];
  bool ok = true;
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny2; ++y)
      for (int x = 0; x < nx2; ++x) {
        const elm_rec* e = used_element(x, y, z);
        if (!e) continue;
        for (int d = 0; d < members_of(*e); ++d) {
          const elm_atm& a = e->atm[d];
          const uint32_t kind = a.P & ATM_KIND_MASK;
          const bool is_column = kind == ATM_WALL_COLUMN;
          if (!is_column && kind != ATM_WALL_BEAM && kind != ATM_GIRDER && kind != ATM_SMALL_BEAM)
            continue;
          const kj_label_head h = label_head(x, y, z, d);
          unsigned char* rec = is_column ? column : girder;
          std::memset(rec, 0, is_column ? sizeof column : sizeof girder);
          std::memcpy(rec, &h, sizeof h);
          if (!record_ok(a.FRD, is_column ? columns : girders, is_column ? "KW_KJC" : "KW_KJG", x, y, z))
            continue;
          ok = ok && write3(is_column ? kColumnFiles : kGirderFiles, a.FRD, rec);
        }
      }
  for (int z = 0; z < nz; ++z)
    for (int y = 1; y <= ny2 - 2; ++y)
      for (int x = 1; x <= nx2 - 2; ++x) {
        const elm_rec* e = used_element(x, y, z);
        if (!e) continue;
        for (int i = 0; i < members_of(*e); ++i) {
          const elm_atm& a = e->atm[i];
          const int items = a.cga_count < int{ATM_CGA_ITEMS} ? int{a.cga_count} : int{ATM_CGA_ITEMS};
          for (int j = 0; j < items; ++j) {
            kj_label_head h = label_head(x, y, z, i);
            h.label[9] = static_cast<char>('A' + i);
            h.level = static_cast<int16_t>(z);
            std::memset(girder, 0, sizeof girder);
            std::memcpy(girder, &h, sizeof h);
            if (!record_ok(a.CGA[j].FRD, girders, "KW_KJG", x, y, z)) continue;
            ok = ok && write3(kGirderFiles, a.CGA[j].FRD, girder);
          }
        }
      }
  if (!ok) return -1;

  wfc_clear(WF_KW_KJP);
  const rcnt_rec& r = g_model.rcnt;
  if (r.nx > 0 && r.ny > 0) {
    std::vector<kw_kjp_rec> plane(static_cast<size_t>(r.nx) * static_cast<size_t>(r.ny));
    int32_t next = 0;
    for (int16_t level = 0; level < r.nz; ++level) {
      size_t k = 0;
      for (int16_t y = 0; y < r.ny; ++y)
        for (int16_t x = 0; x < r.nx; ++x, ++k) plane[k] = kw_kjp_rec{x, y, level, {}};
      const auto n = static_cast<int32_t>(plane.size());
      if (wfc_writ(WF_KW_KJP, next, n, plane.data()) < 0) return -1;
      next += n;
    }
  }
  return 0;
}

int elms_generated_restore() {
  const std::vector<wlist_rec> walls = wfc_read_all<wlist_rec>(WF_WLIST);
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny2; ++y)
      for (int x = 0; x < nx2; ++x) {
        elm_rec* e = used_element(x, y, z);
        const wseg_rec* w = e ? model_edge(g_model, x, y, z) : nullptr;
        if (!w) continue;
        // The thickness as the generation takes it from the wall list: 0 without an entry,
        // a value that is no number as 0, clamped to the 16-bit millimetres of the members.
        const int32_t entry = w->slot[WS_WALL];
        float t = entry >= 1 && entry <= static_cast<int32_t>(walls.size())
                      ? walls[static_cast<size_t>(entry - 1)].conc_thick
                      : 0.0f;
        t = !std::isfinite(t) ? 0.0f : std::clamp(t, float{INT16_MIN}, float{INT16_MAX});
        for (int d = 0; d < members_of(*e); ++d) {
          elm_atm& a = e->atm[d];
          if (!(a.P & ATM_TWO_BY_FOUR) || !(a.P & ATM_WALL_COLUMN)) continue;
          a.OT[2] = t;
          a.P &= ~ATM_STRESS_WALL;
        }
      }
  return 0;
}

int calc_state_save(bool tables) {
  model_state& m = g_model;
  int rc = 0;
  auto put = [&](int n, int32_t count, const auto* p) {
    if (p && calc_write(n, 0, count, p) != 0) rc = -1;
  };
  if (!tables) {
    put(WF_CCPM, 1, &m.ccpm);
    return rc;
  }
  put(WF_KICNT, 1, &g_tables.kicnt);
  // The element tables only when a stage changed them (the image then follows the file).
  auto put_table = [&](int n, int32_t count, const auto* p, file_image& im) {
    const size_t size = static_cast<size_t>(count) * sizeof(*p);
    if (!p || image_same(im, p, size)) return;
    const int before = rc;
    put(n, count, p);
    if (rc == before) image_take(im, p, size);
    else image_drop(im);
  };
  put_table(WF_WL_ELM, g_tables.elements, g_tables.elm, g_elm_disk);
  put_table(WF_GL_ELM, g_tables.beams, g_tables.gl, g_gl_disk);
  put(WF_KW_STOR, g_tables.storeys, g_tables.stor);
  put(WF_CCPM, 1, &m.ccpm);
  return rc;
}
