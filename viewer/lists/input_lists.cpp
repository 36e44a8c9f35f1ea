/*
 * Turns input records and the placed model into the text fields of list pages. A case function
 * gets one record index and one line and returns 1 for a line, 0 for none and -1 for a failed
 * read, though the opening and bar cases fold that failure into 0; a loop function walks a file or
 * the model itself and returns its number of lines. input_lists_bind ties both kinds to their
 * output codes. Master numbers count from 1, so they are read at number - 1. The snow case and the
 * cantilever lists also write to the shared view state.
 */
#include "viewer/lists/input_lists.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/rawrec.h"

namespace {

using namespace list_rec;

// Whatever count a record holds, the item index of both loops stays at 9 or below.
constexpr int kItemLines = 10;   // finishing items of a wall or floor entry

// The name at the start of master record `number` (from 1) of file n; -1 when it cannot be
// read (or the number is 0 or less).
int master_name(int n, int32_t number, std::string& out) {
  out.clear();
  // The buffer is zero-filled and one byte longer than the record, so it ends in a NUL even when
  // the name fills the record. At most 32 bytes count as the name: a record of 20 bytes offers 20,
  // one of 100 offers 32.
  const int32_t size = wfc_recsize(n);
  if (number <= 0 || size <= 0) return -1;
  std::vector<char> b(static_cast<size_t>(size) + 1, 0);
  if (view_read_bytes(n, number - 1, b.data(), static_cast<size_t>(size)) < 0) return -1;
  out = text_of(b.data(), static_cast<size_t>(size) < 32 ? static_cast<size_t>(size) : 32);
  return 0;
}

// Writes the master's name into text field k of line L when number is above 0 and the read
// succeeds; false when a positive number could not be read.
bool put_master_name(item_page& p, int k, int32_t L, int n, int32_t number, const char* fmt = "%s") {
  // Naming no master counts as success, so case_beams, which tests the result, keeps such an
  // entry. wall_head and case_openings ignore the result and go on with the next column.
  if (number <= 0) return true;
  std::string name;
  if (master_name(n, number, name) < 0) return false;
  field_printf(p, k, L, fmt, name.c_str());
  return true;
}

// ---- Building size (6) -------------------------------------------------------------------
int case_size(list_line& ln, int32_t r) {
  wkibo_rec k{};
  if (view_read(WF_WKIBO, r, k) < 0) return -1;
  item_page& p = *ln.page;
  field_printf(p, 0, ln.line, "%s", text_of(k.name, sizeof k.name).c_str());
  const int16_t v[5] = {k.storeys, k.basements, k.penthouses, k.xspans, k.yspans};
  for (int i = 0; i < 5; ++i) field_put_int16(p, 1 + i, ln.line, v[i]);
  return 1;
}

// ---- Storey table (22) -------------------------------------------------------------------
int case_storeys(list_line& ln, int32_t r) {
  wkai_rec a{};
  if (view_read(WF_WKAI, r, a) < 0) return -1;
  if (a.beam_level[0] == 0) return 0;
  item_page& p = *ln.page;
  field_printf(p, 0, ln.line, "%s", text_of(a.beam_level, sizeof a.beam_level).c_str());
  field_printf(p, 1, ln.line, "%s", text_of(a.storey, sizeof a.storey).c_str());
  // The row at index 0 and the one at dnt_max - 1 show their names only. With a capacity of 5,
  // rows 1 to 3 get heights and a kind. The bound is the page's line capacity, not the record
  // count of the file.
  if (r > 0 && r < p.dnt_max - 1) {
    field_printf(p, 2, ln.line, "%5ld", static_cast<long>(a.height));
    field_printf(p, 3, ln.line, "%5ld", static_cast<long>(a.wall_height));
    // The model is searched for CLT walls only when the record itself does not say WRC. Rows run
    // from the top down and levels from the bottom up: with 3 storeys, row 1 asks for level 3 and
    // row 3 for level 1.
    const char* kind = a.kind == 1 ? "  WRC"
                       : floor_has_clt(view().job.storeys - r + 1) == 1 ? "2x4+CLT"
                                                                         : "  2x4";
    field_printf(p, 4, ln.line, "%s", kind);
  }
  return 1;
}

// ---- Grid lines (23) ---------------------------------------------------------------------
void grid_half(item_page& p, int k, int32_t L, int file, int32_t r, int32_t lines) {
  wspn_rec s{};
  if (r >= lines || view_read(file, r, s) < 0) return;
  field_printf(p, k, L, "%s", text_of(s.name, sizeof s.name).c_str());
  if (r > 0) field_printf(p, k + 1, L, "%5d", static_cast<int>(s.span));
}

int case_grid(list_line& ln, int32_t r) {
  const wkibo_rec& k = view().job.kibo;
  grid_half(*ln.page, 0, ln.line, WF_WSPX, r, k.xspans + 1);
  grid_half(*ln.page, 2, ln.line, WF_WSPY, r, k.yspans + 1);
  return 1;
}

// ---- Wall list (50) ----------------------------------------------------------------------
const char* wall_kind_text(int16_t kind) {
  switch (kind) {
    case 1: return " 耐 力 壁 ";
    case 2: return " 支 持 壁 ";
    case 3: return "間仕切り壁";
    default: return "";
  }
}

// Writes the parts of a wall that appear once, fields 0 to 6 and 10 to 20. Fields 7 to 9 are left
// to loop_walls, which fills them per finish layer. A master that cannot be read leaves its column
// unwritten but does not drop the wall.
void wall_head(item_page& p, int32_t L, const wlist_rec& w) {
  field_printf(p, 0, L, "%s", text_of(w.name, sizeof w.name).c_str());
  field_printf(p, 1, L, "%s", sj(wall_kind_text(w.kind)));
  field_printf(p, 2, L, "%4.0f", static_cast<double>(w.conc_thick));
  field_printf(p, 3, L, "%s", sj(w.layers == 0 ? "無し" : w.layers == 1 ? "片面" : "両面"));
  field_printf(p, 4, L, "%5ld", static_cast<long>(w.layer_weight));
  const char* pos = w.position == 1 ? "上下" : w.position == 2 ? "左右" : w.position == 3 ? " 下 " : " 上 ";
  field_printf(p, 5, L, "%s", sj(pos));
  field_printf(p, 6, L, "%2d", w.finish_count);
  field_printf(p, 10, L, "%3d", w.studs);
  field_printf(p, 11, L, "%3d", w.stud_pitch);
  field_printf(p, 12, L, "%2d", w.end_studs);
  // The first int16 of the frame conditions says how walls are entered. The multiplier column is
  // filled only for 0, the value case_frame labels as input by multiplier.
  wkhan2_rec options = view_buf<wkhan2_rec>(WF_WKHAN2);
  int16_t shear_mode = 0;
  std::memcpy(&shear_mode, &options, sizeof shear_mode);
  if (shear_mode == 0) field_printf(p, 18, L, "%4.1f", static_cast<double>(w.multiplier));
  put_master_name(p, 13, L, WF_WK_SUNPO, w.stud_size);
  put_master_name(p, 14, L, WF_WK_KYODO, w.stud_grade);
  put_master_name(p, 15, L, WF_WK_KYODO, w.copy_plate);
  put_master_name(p, 16, L, WF_WK_SUNPO, w.copy_size);
  put_master_name(p, 17, L, WF_WK_KYODO, w.copy_grade);
  // The flag is inverted: 0 means the face is in use and its master name is shown.
  if (w.face_unused[0] == 0) put_master_name(p, 19, L, WF_WK_SEINO, w.face[0]);
  if (w.face_unused[1] == 0) put_master_name(p, 20, L, WF_WK_SEINO, w.face[1]);
}

int loop_walls(int16_t, int16_t item) {
  item_page& p = *view_page(item);
  // The marks are indexed by entry number, counted from 1, so record r is looked up at r + 1.
  const std::vector<bool> used = list_placed_walls();
  int32_t L = 0;
  const int32_t n = wfc_rcnt(WF_WLIST);
  for (int32_t r = 0; r < n; ++r) {
    wlist_rec w{};
    if (view_read(WF_WLIST, r, w) < 0) return -1;
    // The test against LIST_WALL_MARKS has to stand before the lookup, because it bounds the index
    // into used. Nameless entries, CLT walls and walls that are not placed are passed over.
    if (w.name[0] == 0 || w.clt == 1 || r + 1 > LIST_WALL_MARKS || !used[static_cast<size_t>(r + 1)]) continue;
    // Index 0 is let through whatever the count, so a wall without finishes still gets its head
    // line. With readable finish masters a count of 0 gives one line, 3 gives three and 12 gives
    // ten. The capacity test can end an entry part way through.
    for (int i = 0; i < kItemLines && (i == 0 || i < w.finish_count) && L < p.dnt_max; ++i) {
      if (i == 0) wall_head(p, L, w);
      if (i > 0) line_join(p, L);
      // The finish layers past the entry's count are left from an earlier entry: not its own.
      if (i >= w.finish_count || w.finish[i] <= 0) {
        // A gap still takes its line: when the second of three finishes is not set, the third
        // stays on the third line.
        ++L;
        continue;
      }
      field_printf(p, 7, L, "%2d.", i + 1);
      mslbdl_rec d{};
      if (view_read(WF_MSLBDL, w.finish[i] - 1, d) < 0) continue;
      field_printf(p, 8, L, "%s", text_of(d.name, sizeof d.name).c_str());
      field_printf(p, 9, L, "%4ld", static_cast<long>(w.finish_qty[i]));
      ++L;
    }
  }
  return L;
}

// ---- Floor list (51) ---------------------------------------------------------------------
// The head fields 2 to 9: the load set of the master or the entry's own; false when the master
// entry is empty (the line index is then left without a line).
int floor_loads(item_page& p, int32_t L, const slist_rec& s) {
  // With from_mload at 1 the text, the snow load and the four live loads come from the load
  // master; otherwise field 2 shows a fixed 0 and the entry's own name and loads are used.
  // finish_weight is the floor entry's own in both cases. A failed read gives -1, which ends the
  // whole floor list.
  if (s.from_mload == 1) {
    field_printf(p, 2, L, "%3d", s.mload);
    field_printf(p, 3, L, "%5ld", static_cast<long>(s.finish_weight));
    mload_rec m{};
    if (view_read(WF_MLOAD, s.mload - 1, m) < 0) return -1;
    if (m.name[0] == 0) return 0;
    field_printf(p, 4, L, "%s", text_of(m.text, sizeof m.text).c_str());
    const int32_t v[5] = {m.snow, m.live[0], m.live[1], m.live[2], m.live[3]};
    for (int i = 0; i < 5; ++i) field_printf(p, 5 + i, L, "%6ld", static_cast<long>(v[i]));
    return 1;
  }
  field_printf(p, 2, L, "  0");
  field_printf(p, 3, L, "%5ld", static_cast<long>(s.finish_weight));
  field_printf(p, 4, L, "%s", text_of(s.load_name, sizeof s.load_name).c_str());
  for (int i = 0; i < 5; ++i) field_printf(p, 5 + i, L, "%6ld", static_cast<long>(s.loads[i]));
  return 1;
}

const char* board_text(int16_t layout) {
  return layout == 0 ? " 亀甲割" : layout == 1 ? "2x4割(X)" : layout == 2 ? "2x4割(Y)" : "";
}

int loop_floors(int16_t, int16_t item) {
  item_page& p = *view_page(item);
  int32_t L = 0;
  const int32_t n = wfc_rcnt(WF_SLIST);
  for (int32_t r = 0; r < n; ++r) {
    slist_rec s{};
    if (view_read(WF_SLIST, r, s) < 0) return -1;
    if (s.name[0] == 0) continue;
    // A floor runs through at least two lines, because field 12 holds the board layout on the
    // first and the slope on the second. With 0 or 1 items the index still takes 0 and 1; with 4
    // items it takes 0 to 3.
    const int c = s.item_count > 2 ? s.item_count : 2;
    for (int i = 0; i < kItemLines && i < c && L < p.dnt_max; ++i) {
      if (i > 0) line_join(p, L);
      if (i == 0) {
        field_printf(p, 0, L, "%s", text_of(s.name, sizeof s.name).c_str());
        field_printf(p, 1, L, "%3d", s.thick);
        const int rc = floor_loads(p, L, s);
        if (rc < 0) return -1;
        if (rc == 0) continue;
        field_printf(p, 10, L, "%6ld", static_cast<long>(s.unit_load));
        field_printf(p, 11, L, "%6ld", static_cast<long>(s.pressure_limit));
        field_printf(p, 12, L, "%s", sj(board_text(s.span_dir)));
        field_printf(p, 13, L, "%2d", s.item_count);
      }
      if (i == 1) field_printf(p, 12, L, "%4.1f/10", static_cast<double>(s.slope));
      // The second line may exist for the slope alone, so the item has to lie within the count
      // too: with one item, whatever items[1] holds is not listed.
      if (s.items[i] > 0 && i < s.item_count) {
        field_printf(p, 14, L, "%2d.", i + 1);
        mslbdl_rec d{};
        if (view_read(WF_MSLBDL, s.items[i] - 1, d) < 0) continue;
        field_printf(p, 15, L, s.slope_flag[i] == 1 ? "*%s" : " %s", text_of(d.name, sizeof d.name).c_str());
        field_printf(p, 16, L, "%4ld", static_cast<long>(s.item_qty[i]));
      }
      if (i == 0) {
        field_printf(p, 17, L, "%4d", s.joist_pitch);
        std::string name;
        // Field 18 puts res_79 in front of the size name, joined by a hyphen. Without a readable
        // size both parts are left out, so no number stands there alone.
        if (s.joist_size > 0 && master_name(WF_WK_SUNPO, s.joist_size, name) == 0)
          field_printf(p, 18, L, "%d-%s", s.res_79, name.c_str());
        put_master_name(p, 19, L, WF_WK_KYODO, s.joist_grade);
      }
      ++L;
    }
  }
  return L;
}

// ---- Beam list (53) ----------------------------------------------------------------------
const char* beam_kind_text(int16_t kind) {
  switch (kind) {
    case 1: return "  一般梁";
    case 2: return "  基礎梁";
    case 3: return "  小  梁";
    case 4: return " ２Ｘ４梁";
    case 5: return "２Ｘ４小梁";
    // Any kind outside 1 to 5 gets this text, 0 included.
    default: return "ｽﾗﾌﾞ上土台";
  }
}

int case_beams(list_line& ln, int32_t r) {
  glist_rec g{};
  if (view_read(WF_GLIST, r, g) < 0) return -1;
  if (g.name[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_printf(p, 0, L, "%s", text_of(g.name, sizeof g.name).c_str());
  field_printf(p, 1, L, "%s", sj(beam_kind_text(g.kind)));
  field_printf(p, 2, L, "%4d", g.width);
  field_printf(p, 3, L, "%4d", g.depth);
  field_printf(p, 4, L, "%1d", g.finish_shape);
  field_printf(p, 5, L, "%5d", static_cast<int>(g.finish_load));
  field_printf(p, 6, L, "%4d", g.slab_thick);
  // The plain fields are already on the line when the master names are looked up, so a failure
  // cannot simply return. ok carries it to the end, where line_clear empties the line and the 0
  // drops the entry.
  bool ok = true;
  // Only the two 2x4 kinds have plies, a size, a grade and a unit load. The grade number is put
  // together from two bytes, the low one first: 0x2C and 0x01 give 0x012C, which is 300. Once the
  // size lookup has failed the grade is not looked up.
  if (g.kind == 4 || g.kind == 5) {
    field_printf(p, 7, L, "%4d", g.plies);
    ok = put_master_name(p, 8, L, WF_WK_SUNPO, g.sunpo) &&
         put_master_name(p, 9, L, WF_WK_KYODO, static_cast<int16_t>(g.res_42[0] | (g.res_42[1] << 8)));
    field_printf(p, 11, L, "%d", static_cast<int>(g.unit_load));
  }
  if (ok && g.sill != 0) {
    std::string name;
    // This calls master_name directly, so unlike the size and grade above, a number of 0 or less
    // counts as a failure and drops the beam.
    ok = master_name(WF_WK_DODAI, g.dodai, name) == 0;
    if (ok) field_printf(p, 10, L, "%s", name.c_str());
  }
  if (!ok) line_clear(p, L);
  return ok ? 1 : 0;
}

// ---- Opening list (192) ------------------------------------------------------------------
void opening_column(item_page& p, int b, int32_t L, int16_t number) {
  // Adds the column entry that belongs to an opening, in fields b + 14 to b + 18, where b is the
  // offset of that opening's block. When the entry cannot be read these fields are left alone and
  // the opening is still listed.
  clist_rec c{};
  if (view_read(WF_CLIST, number - 1, c) < 0) return;
  field_printf(p, b + 14, L, "%s", text_of(c.name, sizeof c.name).c_str());
  int16_t v[4] = {};
  // Bytes 20 to 27 are taken as four int16 values. The first two are printed as numbers, the third
  // names a WF_WK_KYODO record and the fourth a WF_WK_KANA record, which is looked up only for
  // kind 0.
  std::memcpy(v, reinterpret_cast<const char*>(&c) + 20, sizeof v);
  field_printf(p, b + 15, L, "%d", v[0]);
  field_printf(p, b + 16, L, "%d", v[1]);
  std::string name;
  if (master_name(WF_WK_KYODO, v[2], name) == 0) field_printf(p, b + 17, L, "%8s", name.c_str());
  if (c.kind == 0 && master_name(WF_WK_KANA, v[3], name) == 0) field_printf(p, b + 18, L, "%8s", name.c_str());
}

int case_openings(list_line& ln, int32_t r) {
  klist2x4_rec k{};
  // A failed read is treated like an empty name and gives no line, where other cases return -1.
  if (view_read(WF_KLIST2X4, r, k) < 0 || k.name[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_put_int16(p, 0, L, static_cast<int16_t>(r + 1));
  field_printf(p, 1, L, "%s", text_of(k.name, sizeof k.name).c_str());
  field_put_int16(p, 2, L, k.weight);
  field_put_int16(p, 3, L, k.count);
  for (int n = 0; n < 5; ++n) {
    const klist_opening& o = k.opening[n];
    // Each opening owns 15 fields, from b + 4 to b + 18: opening 0 has 4 to 18, opening 1 has 19
    // to 33 and opening 4 ends at 78. Adding a column means changing this step and every offset
    // that builds on it.
    const int b = 15 * n;
    if (n >= k.count) {
      // No such opening in the entry: its columns stay empty.
      for (int f = b + 4; f <= b + 18; ++f) field_blank(p, f, L);
      continue;
    }
    field_put_int16(p, b + 4, L, static_cast<int16_t>(n + 1));
    const int16_t v[4] = {o.x, o.sill, o.width, o.height};
    for (int i = 0; i < 4; ++i) field_put_int16(p, b + 5 + i, L, v[i]);
    field_put_float(p, b + 9, L, o.sum_n);
    field_put_int16(p, b + 10, L, o.lintels);
    put_master_name(p, b + 11, L, WF_WK_SUNPO, o.lintel_size);
    put_master_name(p, b + 12, L, WF_WK_KYODO, o.lintel_grade);
    field_put_int16(p, b + 13, L, o.group);
    if (o.not_in_wall != 0) opening_column(p, b, L, o.clt_column);
  }
  return 1;
}

// ---- Snow condition (27) -----------------------------------------------------------------
int case_snow(list_line& ln, int32_t r) {
  // Besides filling the page this case sets the shared snow state: the record, its loaded flag and
  // the kind. When the read fails it returns before any of these assignments.
  view_ctx& v = view();
  snows_rec sn{};
  if (view_read_shared(WF_SNOWS, r, sn) < 0) return -1;
  v.shared.snows = sn;
  v.shared.snows_loaded = true;
  item_page& p = *ln.page;
  field_put_int16(p, 0, ln.line, sn.depth);
  field_put_int32(p, 1, ln.line, sn.unit_weight);
  // Every kind other than the two named constants takes the third text. The overview sheet
  // differs: there a kind outside 0 to 2 leaves the field unwritten.
  const char* kind = sn.kind == SNOW_NONE      ? "考 慮 し な い"
                     : sn.kind == SNOW_GENERAL ? "短 期 で 考 慮"
                                               : "短期・長期で考慮";
  field_printf(p, 2, ln.line, "%s", sj(kind));
  const float f[5] = {sn.f_long, sn.f_short, sn.f_seismic_beam, sn.f_seismic, sn.f_wind};
  for (int i = 0; i < 5; ++i) field_put_float(p, 3 + i, ln.line, f[i]);
  v.shared.snow_kind = sn.kind;
  return 1;
}

// ---- Structural overview sheet (310) -----------------------------------------------------
template <class T, class R>
T byte_at(const R& rec, size_t off) {
  // Copying the bytes needs neither alignment nor a named member at that offset. A value that
  // would cross the end of the record comes back as zero: an int32 at offset 46 of a 48-byte
  // record gives 0.
  T v{};
  if (off + sizeof v <= sizeof rec) std::memcpy(&v, reinterpret_cast<const char*>(&rec) + off, sizeof v);
  return v;
}
template <class R>
std::string text_at(const R& rec, size_t off, size_t n) {
  // The length is cut to what the record still holds: 64 bytes asked for at offset 40 of a 60-byte
  // record become 20.
  return off < sizeof rec ? text_of(reinterpret_cast<const char*>(&rec) + off, std::min(n, sizeof rec - off)) : "";
}

constexpr size_t kOverviewStoreys = 10;  // places of the ordered storey list
// Tied to the field numbers in case_overview: the storey columns start at 22, 31, 40, 49 and 58,
// nine apart, and field 67 follows them. A tenth row would write into the first field of the next
// column.
constexpr int kOverviewRows = 9;         // storey rows the sheet lists

// The foundation kind the designer entered: a pile foundation when an entry of the
// foundation list is one, strip footings when an entry is a direct foundation on a footing
// or the two-by-four conditions give the strips a width; else the kind kept with the
// output-scale record (0 strip, 1 mat, 2 piles).
struct foundation_entered {
  // Used as the index into kFound. A stored kind is passed through as it is, so case_overview
  // checks the range before it looks up the text.
  int kind;
  double strip_mm;  // the strips' width: the conditions' or else the narrowest footing's
};
foundation_entered foundation_kind(uint8_t stored, float strip_width) {
  // The whole list is scanned even after a strip footing turns up, because a later pile entry
  // outranks it. Entries that are nameless or cannot be read are passed over.
  bool piles = false, strips = false;
  double narrowest = 0;
  const int32_t n = wfc_rcnt(WF_KSLIST);
  for (int32_t r = 0; r < n; ++r) {
    kslist_rec e{};
    if (view_read(WF_KSLIST, r, e) < 0 || e.name[0] == 0) continue;
    // List entries have their own coding: 0 is a pile and 1 a direct foundation, while the result
    // uses 2 for piles and 0 for strips. A direct foundation counts as a strip only when it names
    // a footing.
    if (e.found_kind == 0) piles = true;
    if (e.found_kind != 1 || e.ftftin <= 0) continue;
    // Set before the footing is read: a footing that cannot be read still makes this a strip
    // foundation and merely adds no width.
    strips = true;
    ftftin_rec f{};
    if (view_read(WF_FTFTIN, e.ftftin - 1, f) < 0) continue;
    // A strip's width is the footing's smaller side (the other runs along its wall).
    const double w = std::min(f.size_x, f.size_y) * 1000.0;
    // A narrowest of 0 means no width so far. Footings of 1.5 by 0.75 and 2.0 by 0.5 give 750 and
    // then 500, and 500 is kept.
    if (w > 0 && (narrowest == 0 || w < narrowest)) narrowest = w;
  }
  // A width from the conditions goes before the footings, so 0.5 gives 500 whatever the list
  // holds. Values up to 0.0001 count as not entered. With neither source the width is 0.
  const double strip_mm = strip_width > 0.0001f ? static_cast<double>(strip_width) * 1000.0 : narrowest;
  // The order of these returns sets the precedence: piles, then strips, then the stored kind. The
  // strip width is handed back in all three cases, so the sheet can show one beside piles too.
  if (piles) return {2, strip_mm};
  if (strips || strip_width > 0.0001f) return {0, strip_mm};
  return {stored, strip_mm};
}

// The whole sheet is one line: its fields 0 to 72 are separate places of the template, all written
// at index L, and the record index is ignored. The reads that can fail the sheet come before the
// first field is written, so a -1 leaves nothing half filled.
int case_overview(list_line& ln, int32_t) {
  view_ctx& v = view();
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  // The storey records by their storey number, from the top down.
  const int32_t n = wfc_rcnt(WF_KW_STOR);
  // Holds record indices, not storey numbers. For each storey from the top down to 0 the file is
  // scanned for records with that number at byte 28, so the order in the file does not matter
  // between storeys. Records sharing a number are all taken, in file order, until the ten places
  // are full.
  std::vector<int32_t> order;
  for (int32_t s = v.job.storeys; s >= 0 && order.size() < kOverviewStoreys; --s)
    for (int32_t r = 0; r < n && order.size() < kOverviewStoreys; ++r) {
      kw_stor_rec k{};
      if (view_read(WF_KW_STOR, r, k) == 0 && byte_at<int16_t>(k, 28) == s) order.push_back(r);
    }
  // Records that match no storey fail the sheet. An empty file does not: the total and the largest
  // value then stay 0.
  if (n > 0 && order.empty()) return -1;
  float total = 0.0f, largest = 0.0f;
  // The loop stops one short and so leaves out the last, lowest entry collected. Values of 40, 60
  // and 80 from the top down give a total of 100 and a largest of 60; a single entry gives 0 for
  // both.
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    kw_stor_rec k{};
    if (view_read(WF_KW_STOR, order[i], k) < 0) return -1;
    const float a = byte_at<float>(k, 32);
    total += a;
    if (a > largest) largest = a;
  }
  webase_rec base{};
  webase2_rec b{};
  jis_k_rec j{};
  snows_rec sn{};
  wkhan_rec h{};
  if (view_read(WF_WEBASE, 0, base) < 0 || view_read(WF_WEBASE2, 0, b) < 0 || view_read(WF_JIS_K, 0, j) < 0 ||
      view_read(WF_SNOWS, 0, sn) < 0 || view_read(WF_WKHAN, 0, h) < 0)
    return -1;
  field_printf(p, 0, L, "%s", text_at(b, 0, 64).c_str());
  field_printf(p, 1, L, "%s", text_at(b, 64, 64).c_str());
  field_printf(p, 2, L, "%s", text_at(b, 1196, 64).c_str());
  field_put_int16(p, 3, L, byte_at<int16_t>(b, 322));
  field_put_int16(p, 4, L, byte_at<int16_t>(b, 320));
  field_put_int16(p, 5, L, byte_at<int16_t>(b, 324));
  // Byte 330 chooses between the value kept in the record and the largest one computed above; byte
  // 331 does the same for field 8 with the total.
  field_put_float(p, 6, L, byte_at<uint8_t>(b, 330) ? byte_at<float>(b, 332) : largest);
  // The integer is kept in thousandths: 12500 is shown as 12.5. Field 9 is scaled the same way.
  field_put_float(p, 7, L, static_cast<float>(byte_at<int32_t>(j, 4)) / 1000.0f);
  field_put_float(p, 8, L, byte_at<uint8_t>(b, 331) ? byte_at<float>(b, 336) : total);
  field_put_float(p, 9, L, static_cast<float>(byte_at<int32_t>(j, 0)) / 1000.0f);
  field_printf(p, 10, L, "%s", sj(byte_at<int16_t>(h, 0) == 0 ? "壁　倍　率" : "壁せん断剛性"));
  field_put_int16(p, 11, L, byte_at<int16_t>(b, 326));
  field_put_int16(p, 12, L, byte_at<int16_t>(b, 328));
  const uint8_t roof = byte_at<uint8_t>(j, 71);
  const char* const kRoof[4] = {"陸屋根", "切妻", "寄棟", "片流れ"};
  // A value of 4 or more has no text, and the test also keeps the index inside the table. The zone
  // further down is checked likewise but counts from 1.
  if (roof < 4) field_printf(p, 13, L, "%s", sj(kRoof[roof]));
  field_printf(p, 14, L, "%5.2f / 10", static_cast<double>(byte_at<float>(j, 96)));
  field_printf(p, 15, L, "%5.2f / 10", static_cast<double>(byte_at<float>(j, 100)));
  field_printf(p, 16, L, "%6d", byte_at<int16_t>(j, 92));
  field_printf(p, 17, L, "%6d", byte_at<int16_t>(j, 94));
  const foundation_entered found = foundation_kind(b.head.found_kind, h.strip_width);
  const char* const kFound[3] = {"  布基礎", "  べた基礎", "  杭基礎"};
  if (found.kind >= 0 && found.kind < 3) field_printf(p, 18, L, "%s", sj(kFound[found.kind]));
  // Bytes 344-347 of the output scale hold no value any form enters: their place stays empty
  // (the sheet prints no unlabelled 0 mm beside the foundation kind).
  field_printf(p, 19, L, " ");
  field_printf(p, 20, L, "%6ld", static_cast<long>(byte_at<int32_t>(b, 348)));
  field_printf(p, 21, L, "%6.0f", found.strip_mm);
  const int32_t rows = wfc_rcnt(WF_WKAI);
  for (int32_t k = 0; k < rows && k < kOverviewRows; ++k) {
    wkai_rec a{};
    // A row that cannot be read leaves its places unwritten; the rows after it keep their own
    // positions, since the fields follow k and not a running count.
    if (view_read(WF_WKAI, k, a) < 0) continue;
    const int f = static_cast<int>(k);
    field_printf(p, 22 + f, L, "%s", text_of(a.beam_level, sizeof a.beam_level).c_str());
    field_printf(p, 31 + f, L, "%s", text_of(a.storey, sizeof a.storey).c_str());
    // The first and the last row of the file carry names only: with 5 rows, 1 to 3 get heights and
    // a kind. Here the bound is the record count, whereas case_storeys uses the line capacity.
    if (k > 0 && k < rows - 1) {
      field_printf(p, 40 + f, L, "%7ld", static_cast<long>(a.height));
      field_printf(p, 49 + f, L, "%7ld", static_cast<long>(a.wall_height));
      const char* kind = a.kind == 1 ? "   WRC"
                         : floor_has_clt(v.job.storeys - k + 1) == 1 ? "枠組+CLT"
                                                                      : "   枠組";
      field_printf(p, 58 + f, L, "%s", sj(kind));
    }
  }
  const char* const kSnow[3] = {"考慮しない", "短期で考慮", "短期・長期で考慮"};
  if (sn.kind >= 0 && sn.kind < 3) field_printf(p, 67, L, "%s", sj(kSnow[sn.kind]));
  field_printf(p, 68, L, "%6d", sn.depth);
  field_printf(p, 69, L, "%6ld", static_cast<long>(sn.unit_weight));
  const uint8_t zone = byte_at<uint8_t>(j, 70);
  const char* const kZone[4] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ"};
  if (zone >= 1 && zone <= 4) field_printf(p, 70, L, "%s", sj(kZone[zone - 1]));
  field_printf(p, 71, L, "%6ld", static_cast<long>(byte_at<int16_t>(j, 84)));
  field_printf(p, 72, L, "%6.1f", static_cast<double>(byte_at<float>(h, 24)));
  return 1;
}

// ---- Reinforcing bars (102) -------------------------------------------------------------
// Allowable stresses stored in hundredths, shown whole (truncated toward zero).
int case_bars(list_line& ln, int32_t r) {
  mtetsu_rec t{};
  if (view_read(WF_MTETSU, r, t) < 0 || t.name[0] == 0) return 0;
  item_page& p = *ln.page;
  field_put_int16(p, 0, ln.line, static_cast<int16_t>(r + 1));
  field_printf(p, 1, ln.line, "%s", text_of(t.name, sizeof t.name).c_str());
  const int32_t v[5] = {t.f, t.ft_long, t.wft_long, t.ft_short, t.wft_short};
  // Integer division drops the remainder: 19550 is shown as 195.
  for (int i = 0; i < 5; ++i) field_put_int32(p, 2 + i, ln.line, v[i] / 100);
  return 1;
}

// ---- Concrete, loads, wall and beam reinforcement masters (101, 103 to 106) -------------
int case_concrete(list_line& ln, int32_t r) {
  mconc_rec c{};
  if (view_read(WF_MCONC, r, c) < 0) return -1;
  if (c.name[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_put_int16(p, 0, L, static_cast<int16_t>(r + 1));
  field_printf(p, 1, L, "%s", text_of(c.name, sizeof c.name).c_str());
  field_printf(p, 2, L, "%s", sj(c.kind == 1 ? "普通コン" : c.kind == 2 ? "軽量１種" : "軽量２種"));
  // The strength and the ten values in v are divided by 100, so 2100 becomes 21, while gamma goes
  // out as it is. The order of v is the order of fields 5 to 14.
  field_put_float(p, 3, L, c.fc / 100.0f);
  field_put_float(p, 4, L, c.gamma);
  const float v[10] = {c.e, c.g, c.fc_long, c.fc_short, c.fs_long, c.fs_short,
                       c.fa_long_top, c.fa_long_other, c.fa_short_top, c.fa_short_other};
  for (int i = 0; i < 10; ++i) field_put_float(p, 5 + i, L, v[i] / 100.0f);
  return 1;
}

int case_loads(list_line& ln, int32_t r) {
  mload_rec m{};
  if (view_read(WF_MLOAD, r, m) < 0) return -1;
  if (m.name[0] == 0) return 0;
  item_page& p = *ln.page;
  field_printf(p, 0, ln.line, "%s", text_of(m.name, sizeof m.name).c_str());
  field_printf(p, 1, ln.line, "%s", text_of(m.text, sizeof m.text).c_str());
  const int32_t v[5] = {m.snow, m.live[0], m.live[1], m.live[2], m.live[3]};
  for (int i = 0; i < 5; ++i) field_put_int32(p, 2 + i, ln.line, v[i]);
  return 1;
}

// The name of bar master `number` (from 1); empty for a number of 0 or less (no bar: the
// second row of a wall bar set, say); -1 when the master cannot be read.
int bar_name(int32_t number, std::string& out) {
  // No bar and an unreadable bar are kept apart: the first gives 0 with an empty name, the second
  // -1. The caller decides what an empty name means: cases 104 and 105 return 0 for it, while
  // case_wall_bars prints it as a blank.
  mtetsu_rec t{};
  out.clear();
  if (number <= 0) return 0;
  if (view_read(WF_MTETSU, number - 1, t) < 0) return -1;
  out = text_of(t.name, sizeof t.name);
  return 0;
}

int case_wall_shear_bars(list_line& ln, int32_t r) {
  mlwll_rec w{};
  if (view_read(WF_MLWLL, r, w) < 0) return -1;
  if (w.name[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_printf(p, 0, L, "%s", text_of(w.name, sizeof w.name).c_str());
  field_printf(p, 1, L, "%s", sj(w.layout == 1 ? "シングル" : w.layout == 2 ? "ダ ブ ル " : "千    鳥 "));
  // Sizes 10 and 13 at a pitch of 200 read "D10-D13-@200".
  field_printf(p, 2, L, "D%2d-D%2d-@%3d", w.v_size[0], w.v_size[1], w.v_pitch);
  field_printf(p, 3, L, "D%2d-D%2d-@%3d", w.h_size[0], w.h_size[1], w.h_pitch);
  std::string bar;
  if (bar_name(w.grade, bar) < 0) return -1;
  if (bar.empty()) return 0;
  field_printf(p, 4, L, "%s", bar.c_str());
  return 1;
}

int case_beam_bars(list_line& ln, int32_t r) {
  mlgir_rec g{};
  if (view_read(WF_MLGIR, r, g) < 0) return -1;
  if (g.name[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_put_int16(p, 0, L, static_cast<int16_t>(r + 1));
  field_printf(p, 1, L, "%s", text_of(g.name, sizeof g.name).c_str());
  field_put_int16(p, 2, L, g.bar_size);
  field_put_int16(p, 3, L, g.bar_size2);
  for (int i = 0; i < 12; ++i) field_put_int16(p, 4 + i, L, g.counts[i]);
  field_put_float(p, 16, L, g.row_gap);
  std::string bar;
  if (bar_name(g.bar_grade, bar) < 0) return -1;
  if (bar.empty()) return 0;
  field_printf(p, 17, L, "%s", bar.c_str());
  field_put_int16(p, 18, L, g.stp_size);
  field_put_int16(p, 19, L, g.stp_legs);
  field_put_int16(p, 20, L, g.stp_pitch);
  if (bar_name(g.stp_grade, bar) < 0) return -1;
  if (bar.empty()) return 0;
  field_printf(p, 21, L, "%s", bar.c_str());
  return 1;
}

int case_wall_bars(list_line& ln, int32_t r) {
  mhiwll_rec h{};
  if (view_read(WF_MHIWLL, r, h) < 0) return -1;
  if (h.name[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_put_int16(p, 0, L, static_cast<int16_t>(r + 1));
  field_printf(p, 1, L, "%s", text_of(h.name, sizeof h.name).c_str());
  std::string bar;
  // Each row owns three fields, 2 to 4 and 5 to 7. An empty bar name is written like any other, so
  // a set with only its first row filled is still listed.
  for (int row = 0; row < 2; ++row) {
    field_put_int16(p, 2 + 3 * row, L, h.size[row]);
    field_put_int16(p, 3 + 3 * row, L, h.count[row]);
    if (bar_name(h.grade[row], bar) < 0) return -1;
    field_printf(p, 4 + 3 * row, L, "%s", bar.c_str());
  }
  return 1;
}

// ---- Cantilever placements (400, 401) ---------------------------------------------------
// The name at the start of record r of file n, read into the file's shared buffer; when the
// read fails, the name of the record the buffer held before.
std::string shared_name(int n, int32_t r, size_t size) {
  // A copy taken before the read, so that a failed one can put the buffer back and the next caller
  // starts from the same state. n indexes rec_buf directly and has to be a valid file number.
  const std::vector<unsigned char> before = view().shared.rec_buf[static_cast<size_t>(n)];
  // A file without a record size gives a buffer of one byte; the read is then skipped and the
  // earlier name is used. Otherwise the extra byte is the closing NUL, which is left out again
  // when the record is stored.
  std::vector<char> b(static_cast<size_t>(wfc_recsize(n) > 0 ? wfc_recsize(n) : 0) + 1, 0);
  if (b.size() > 1 && view_read_bytes(n, r, b.data(), b.size() - 1) == 0) {
    view().shared.rec_buf[static_cast<size_t>(n)].assign(b.begin(), b.end() - 1);
    return text_of(b.data(), std::min(size, b.size() - 1));
  }
  view().shared.rec_buf[static_cast<size_t>(n)] = before;
  return before.empty() ? "" : text_of(reinterpret_cast<const char*>(before.data()), std::min(size, before.size()));
}
// Rows run from the top down and z from the bottom up: with 3 storeys, z = 3 reads row 0 and z = 1
// reads row 2.
std::string storey_name(int32_t z) { return shared_name(WF_WKAI, view().job.storeys - z, 8); }

// Cantilever floors on wall edges (code 400, the blocks of W_SEG) and below them (600, the
// blocks of W_SEG2).
int loop_cant_floors(int16_t code, int16_t item) {
  item_page& p = *view_page(item);
  const model_state& m = view().job.model;
  const int32_t nx2 = m.rcnt.nx2, ny2 = m.rcnt.ny2;
  const bool below = code == 600;
  int32_t L = 0;
  // Lists up to two blocks of one edge. Only the pointer that matches below can be set, so the
  // early return makes sure the one used in the loop is not null.
  auto edge = [&](int32_t x, int32_t y, int32_t z, bool along_x) {
    const wseg_rec* w = below ? nullptr : model_edge(m, x, y, z);
    const wseg2_rec* w2 = below ? model_edge2(m, x, y, z) : nullptr;
    if (!w && !w2) return;
    for (int sd = 0; sd < 2 && L < p.dnt_max; ++sd) {
      const cant_floor_blk& f = below ? w2->lower[sd] : w->cant[sd];
      if (f.slist <= 0) continue;
      field_printf(p, 0, L, "%s", storey_name(z).c_str());
      // Odd coordinates are grid lines and even ones the spans between them. An edge along X is
      // named by its Y line: y = 5, x = 4 gives record 2 of WF_WSPY and span number 2.
      const std::string line = along_x ? shared_name(WF_WSPY, y >> 1, 8) : shared_name(WF_WSPX, x >> 1, 8);
      field_printf(p, 1, L, "%s-%3d", line.c_str(), along_x ? x / 2 : y / 2);
      field_put_int16(p, 2, L, static_cast<int16_t>(sd + 1));
      // The same side value reads differently by direction: 0 is above an edge along X but left of
      // one along Y. Values other than 0 and 1 print nothing.
      const char* side = f.side == 0 ? (along_x ? "上" : "左") : f.side == 1 ? (along_x ? "下" : "右") : "";
      field_printf(p, 3, L, "%s", sj(side));
      field_printf(p, 4, L, "%s", shared_name(WF_SLIST, f.slist - 1, 10).c_str());
      field_put_int16(p, 5, L, f.start);
      field_put_int16(p, 6, L, f.length);
      field_put_int16(p, 7, L, f.depth);
      field_put_int32(p, 8, L, f.value);
      ++L;
    }
  };
  // Each level lists its edges along X first and those along Y after them. With nx2 = 9 the spans
  // are x = 2, 4 and 6 and the grid lines x = 1, 3, 5 and 7. A full page does not end the scan;
  // edge then writes nothing more.
  for (int32_t z = 0; z < m.rcnt.nz; ++z) {
    for (int32_t y = 1; y < ny2 - 1; y += 2)
      for (int32_t x = 2; x < nx2 - 2; x += 2) edge(x, y, z, true);
    for (int32_t x = 1; x < nx2 - 1; x += 2)
      for (int32_t y = 2; y < ny2 - 2; y += 2) edge(x, y, z, false);
  }
  return L;
}

int loop_cant_beams(int16_t, int16_t item) {
  item_page& p = *view_page(item);
  const model_state& m = view().job.model;
  int32_t L = 0;
  const char* const kDir[4] = {"右", "上", "左", "下"};
  for (int32_t z = 0; z < m.rcnt.nz; ++z)
    for (int32_t y = 1; y < m.rcnt.ny2 - 1; y += 2)
      for (int32_t x = 1; x < m.rcnt.nx2 - 1; x += 2) {
        // Both coordinates are odd, so only grid crossings are visited: x = 3, y = 5 is named by X
        // record 1 and Y record 2.
        const pseg_rec* node = model_node(m, x, y, z);
        if (!node) continue;
        const pseg_rec& n = *node;
        for (int sd = 0; sd < 2 && L < p.dnt_max; ++sd) {
          const cant_beam_blk& b = n.cant[sd];
          if (b.glist <= 0) continue;
          field_printf(p, 0, L, "%s", storey_name(z).c_str());
          field_printf(p, 1, L, "%s-%s", shared_name(WF_WSPX, x >> 1, 8).c_str(), shared_name(WF_WSPY, y >> 1, 8).c_str());
          field_put_int16(p, 2, L, static_cast<int16_t>(sd + 1));
          field_printf(p, 3, L, "%s", b.dir >= 0 && b.dir < 4 ? sj(kDir[b.dir]) : "");
          field_printf(p, 4, L, "%s", shared_name(WF_GLIST, b.glist - 1, 10).c_str());
          field_put_float(p, 5, L, static_cast<float>(b.angle) / 100.0f);
          field_put_int16(p, 6, L, b.length);
          field_put_int16(p, 7, L, b.root_x);
          field_put_int16(p, 8, L, b.root_y);
          ++L;
        }
      }
  return L;
}

// ---- Slab bar, special load, point load and beam section lists (56, 54, 55, 61, 62) -----
void put_long(item_page& p, int k, int32_t L, int32_t v) { field_printf(p, k, L, "%ld", static_cast<long>(v)); }

const char* load_use_text(uint8_t use) {
  return use == 1 ? "軸力に考慮" : use == 2 ? "ＣＭＱに考慮" : use == 3 ? "軸力CMQに考慮" : "";
}

// Record r of file n into b and, when it is in use, its number and name into fields 0 and 1:
// 1 listed, 0 a free record, -1 not read.
int numbered_head(list_line& ln, int32_t r, int n, std::vector<char>& b) {
  // The record stays in b for the caller, which reads its remaining values from there. Callers
  // pass a result of 0 or -1 straight on before they touch those bytes.
  if (!read_raw(n, r, b)) return -1;
  if (b[0] == 0) return 0;
  field_put_int16(*ln.page, 0, ln.line, static_cast<int16_t>(r + 1));
  field_printf(*ln.page, 1, ln.line, "%s", raw_name(b).c_str());
  return 1;
}

int case_slab_bars(list_line& ln, int32_t r) {
  std::vector<char> b, t;
  const int head = numbered_head(ln, r, WF_SLKL, b);
  if (head <= 0) return head;
  item_page& p = *ln.page;
  field_put_int16(p, 2, ln.line, raw_at<int16_t>(b, 12));
  // The bar record goes into a buffer of its own, because b is still needed for the two fields
  // that follow.
  if (!read_raw(WF_MTETSU, raw_at<int16_t>(b, 20) - 1, t)) return -1;
  field_printf(p, 3, ln.line, "%s", raw_name(t).c_str());
  field_put_int16(p, 4, ln.line, raw_at<int16_t>(b, 14));
  field_put_float(p, 5, ln.line, raw_at<float>(b, 16));
  return 1;
}

int case_special_loads(list_line& ln, int32_t r) {
  std::vector<char> b;
  const int head = numbered_head(ln, r, WF_TLIST, b);
  if (head <= 0) return head;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  // The type decides which value columns are filled. Type 0 and types above 28 get only the
  // number, name, type and use.
  const uint8_t type = raw_at<uint8_t>(b, 10);
  field_put_int16(p, 2, L, type);
  // The int32 fields 6 to 13 are the values at 32 to 60.
  auto longs = [&](std::initializer_list<int> fields) {
    // Field 6 is read at byte 32, field 11 at 52 and field 13 at 60.
    for (int k : fields) put_long(p, k, L, raw_at<int32_t>(b, 32 + 4 * static_cast<size_t>(k - 6)));
  };
  const bool first = type <= 13 || (type >= 19 && type <= 28);
  // Each group puts its two rounded values into its own pair of columns, 3 and 14, 4 and 15 or 5
  // and 16, the second eleven after the first. They are read at bytes 12 and 64, but at 16 and 68
  // for types 15 to 18.
  if (type == 14) {
    put_rounded(p, 4, L, raw_at<float>(b, 12));
    put_rounded(p, 15, L, raw_at<float>(b, 64));
  } else if (type >= 15 && type <= 18) {
    put_rounded(p, 5, L, raw_at<float>(b, 16));
    put_rounded(p, 16, L, raw_at<float>(b, 68));
    if (type == 18) longs({6});
  } else if (first && type >= 1) {
    put_rounded(p, 3, L, raw_at<float>(b, 12));
    put_rounded(p, 14, L, raw_at<float>(b, 64));
    // Names the integer columns each type uses; the others stay unwritten. Type 10 fills fields 6,
    // 7 and 11 from bytes 32, 36 and 52.
    switch (type) {
      case 1: case 3: case 4: case 5: case 6: longs({11}); break;
      case 10: case 19: case 20: case 21: case 26: longs({6, 7, 11}); break;
      case 11: longs({6, 7}); break;
      case 12: case 13: case 25: longs({6, 11}); break;
      case 22: case 24: longs({6, 7, 11, 12}); break;
      case 23: longs({6, 7, 8, 11, 12, 13}); break;
      case 27: longs({6, 7, 8, 11}); break;
      case 28: longs({6, 7, 8, 9, 10, 11}); break;
      default: break;  // 2, 7, 8, 9
    }
  }
  field_printf(p, 17, L, "%s", sj(load_use_text(raw_at<uint8_t>(b, 11))));
  return 1;
}

int case_cant_loads(list_line& ln, int32_t r) {
  std::vector<char> b;
  const int head = numbered_head(ln, r, WF_CTLST, b);
  if (head <= 0) return head;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  const uint8_t type = raw_at<uint8_t>(b, 10);
  field_put_int16(p, 2, L, type);
  // Type 1 has its rounded values at bytes 16 and 28 with an integer between them. Types 2 and 3
  // both read bytes 12 and 24 and differ only in the columns, 5 and 8 or 6 and 9.
  if (type == 1) {
    put_rounded(p, 3, L, raw_at<float>(b, 16));
    put_rounded(p, 7, L, raw_at<float>(b, 28));
    field_printf(p, 4, L, "%5d", static_cast<int>(raw_at<int32_t>(b, 20)));
  } else if (type == 2 || type == 3) {
    put_rounded(p, type == 2 ? 5 : 6, L, raw_at<float>(b, 12));
    put_rounded(p, type == 2 ? 8 : 9, L, raw_at<float>(b, 24));
  }
  field_printf(p, 10, L, "%s", sj(load_use_text(raw_at<uint8_t>(b, 11))));
  return 1;
}

int case_point_loads(list_line& ln, int32_t r) {
  std::vector<char> b;
  // This list shows no record number and has the name in field 0, so numbered_head does not fit
  // and its checks are repeated here.
  if (!read_raw(WF_ALOD, r, b)) return -1;
  if (b[0] == 0) return 0;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_printf(p, 0, L, "%s", raw_name(b).c_str());
  wkai_rec a{};
  view_read(WF_WKAI, raw_at<int16_t>(b, 14), a);
  field_printf(p, 1, L, "%s", text_of(a.beam_level, sizeof a.beam_level).c_str());
  field_put_float(p, 2, L, raw_at<float>(b, 16));
  field_put_float(p, 3, L, raw_at<float>(b, 20));
  field_put_int32(p, 4, L, raw_at<int32_t>(b, 24));
  field_put_int32(p, 5, L, raw_at<int32_t>(b, 28));
  field_printf(p, 6, L, "%s", sj(raw_at<uint8_t>(b, 10) != 0 ? "有効" : "無効"));
  return 1;
}

int case_beam_sections(list_line& ln, int32_t r) {
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_put_int32(p, 0, L, r + 1);
  std::vector<char> b, g, m;
  if (!read_raw(WF_GDLIST, r, b)) return -1;
  if (b[0] == 0) return 0;
  field_printf(p, 1, L, "%s", raw_name(b).c_str());
  wkai_rec a{};
  const int16_t beam = raw_at<int16_t>(b, 12), bars = raw_at<int16_t>(b, 14);
  // The beam and bar numbers count from 1 and are read at number - 1, while the storey row at byte
  // 16 is used as it stands. All three lookups have to succeed before fields 2 to 4 are written.
  if (view_read(WF_WKAI, raw_at<int16_t>(b, 16), a) < 0 || !read_raw(WF_GLIST, beam - 1, g) ||
      !read_raw(WF_MLGIR, bars - 1, m))
    return -1;
  field_printf(p, 2, L, "%s", text_of(a.beam_level, sizeof a.beam_level).c_str());
  field_printf(p, 3, L, "%3d%s%s", beam, sj("："), raw_name(g).c_str());
  field_printf(p, 4, L, "%3d%s%s", bars, sj("："), raw_name(m).c_str());
  return 1;
}

}  // namespace

// Gives 1 when the first slot of a wall edge on this level names a list entry with clt set, else
// 0. A level outside 0 to nz - 1 also gives 0, so the storey tables can pass a computed level
// without checking it. Entries that cannot be read do not count as CLT.
int floor_has_clt(int32_t level) {
  const model_state& m = view().job.model;
  if (level < 0 || level >= m.rcnt.nz) return 0;
  std::vector<int32_t> entries;
  list_wall_edges(level, [&](const wseg_rec& w) { entries.push_back(w.slot[0]); });
  for (int32_t e : entries) {
    wlist_rec w{};
    if (e >= 1 && view_read_shared(WF_WLIST, e - 1, w) == 0 && w.clt != 0) return 1;
  }
  return 0;
}

// Codes whose lines follow from a record index are bound as cases; those that spread an entry over
// several lines or walk the model are bound as loops. Codes 400 and 600 share a function that
// tells them apart by the code it is passed.
void input_lists_bind() {
  list_case_bind(6, case_size);
  list_case_bind(22, case_storeys);
  list_case_bind(23, case_grid);
  list_loop_bind(50, loop_walls);
  list_loop_bind(51, loop_floors);
  list_case_bind(53, case_beams);
  list_case_bind(192, case_openings);
  list_case_bind(27, case_snow);
  list_case_bind(310, case_overview);
  list_case_bind(101, case_concrete);
  list_case_bind(102, case_bars);
  list_case_bind(103, case_loads);
  list_case_bind(104, case_wall_shear_bars);
  list_case_bind(105, case_beam_bars);
  list_case_bind(106, case_wall_bars);
  list_case_bind(56, case_slab_bars);
  list_case_bind(54, case_special_loads);
  list_case_bind(55, case_cant_loads);
  list_case_bind(61, case_point_loads);
  list_case_bind(62, case_beam_sections);
  list_loop_bind(400, loop_cant_floors);
  list_loop_bind(401, loop_cant_beams);
  list_loop_bind(600, loop_cant_floors);
  condition_lists_bind();
}
