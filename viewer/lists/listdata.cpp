/*
 * Works out figures for the printed lists from the calculation's record files and the loaded
 * model. One group judges wall quantities and checklist answers and turns them into calculation
 * flags; another writes totals and coefficients into item pages already held in memory. The wall
 * shear sums live in the shared view state: sui_alloc must come before sui_fill, sui_index maps a
 * line and level to a cell, and sui_free ends their use. The rest names member positions, gives
 * bar areas, counts storeys over the eccentricity limit and walks the wall edges of the model.
 */
#include "viewer/lists/listdata.h"

#include <cmath>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "common/model/model.h"
#include "viewer/core/read.h"

namespace {

// Internal conditions of calc_state_flags.
enum { M1 = 1, M2, M3, M4, M5, M6, M7, M8, M9, MARKS };

bool among(int n, std::initializer_list<int> list) {
  for (int v : list)
    if (v == n) return true;
  return false;
}

// The checklist items of SIYO that demand further checks when they are not met.
bool checklist_item(int k) {
  // The ranges are inclusive. Items in the gaps, such as 52 to 59 or 66 to 89, never set a mark in
  // calc_state_flags, whatever their answer.
  return (k >= 30 && k <= 51) || (k >= 60 && k <= 65) || (k >= 90 && k <= 112) ||
         (k >= 120 && k <= 131) || (k >= 150 && k <= 155);
}

}  // namespace

// Cuts fc / 100 to a whole number n and reduces the factor as n grows. fc = 2400 gives n = 24 and
// sqrt(18 / 24), about 0.866. Above 36 it stays at sqrt(0.5), the value n = 36 already gives, so
// there is no jump.
float wrc_concrete_alpha(float fc) {
  // The range test that follows is needed because converting a NaN or a value beyond int's range
  // to int is undefined.
  const float v = fc / 100 + 0.000001f;
  // A strength that is no number counts as the lowest class.
  const int n = std::isfinite(v) && std::fabs(v) < 1e9f ? static_cast<int>(v) : 0;
  if (n < 18) return 1.0f;
  if (n <= 36) return std::sqrt(18.0f / static_cast<float>(n));
  return std::sqrt(0.5f);
}

// Returns 1 with out filled, 0 when the wall has no concrete to judge by, and -1 when a record
// cannot be read. out is reset first, so nothing from an earlier call survives.
int wrc_quantity_check(const kw_2iaw_rec& q, int32_t kiwl, float z, wrc_quantity& out) {
  out = wrc_quantity{};
  ki_wl_rec w{};
  if (view_read(WF_KI_WL, kiwl, w) < 0) return -1;
  // wall_conc counts from 1 and 0 means none, hence the - 1 when the master is read.
  if (w.wall_conc == 0) return 0;
  mconc_rec c{};
  if (view_read(WF_MCONC, w.wall_conc - 1, c) < 0) return -1;
  if (c.name[0] == 0) return 0;
  out.alpha = wrc_concrete_alpha(c.fc);
  // The factors come to 0.25, so a quantity of 60 gives 15 for comparison with the single required
  // value.
  for (int d = 0; d < 2; ++d) out.provided[d] = q.quantity[d] * 2.5f * 100 / 1000;
  out.required = z * q.required[0] * q.required[1] * out.alpha;
  return 1;
}

// Returns 1 when short, 0 when enough or not applicable, and -1 when a record cannot be read.
// calc_state_flags tests for nonzero, so there a failed read counts the same as a shortage.
int wrc_wall_short() {
  const rcnt_rec& r = view().job.model.rcnt;
  if (r.basement != 0) return 0;
  const int32_t i = r.above - 1;  // the lowest storey above ground, counted from the top
  kw_2iaw_rec q{};
  jis_k_rec j{};
  if (view_read(WF_KW_2IAW, i, q) < 0 || view_read(WF_JIS_K, 0, j) < 0) return -1;
  wrc_quantity w;
  const int rc = wrc_quantity_check(q, i + r.penthouse, j.z, w);
  if (rc <= 0) return rc;
  // A shortage in one direction is enough.
  return w.provided[0] < w.required || w.provided[1] < w.required ? 1 : 0;
}

// Works in two steps: answers and records set marks, then marks set flags. Flags are only added to
// *out, never cleared, so the caller must initialise it.
int calc_state_flags(uint8_t* out) {
  view_ctx& v = view();
  siyo_rec s{};
  wkai_rec low{};
  wkhan2_rec h{};
  view_read(WF_SIYO, 0, s);
  view_read(WF_WKAI, v.job.model.rcnt.nz - 1, low);
  view_read(WF_WKHAN2, 0, h);
  const kw_edms_rec& e = v.shared.edms;
  const uint8_t* a = s.answer;
  bool m[MARKS] = {};

  const uint8_t storey_class = a[0];
  if (storey_class == 1 || a[2]) m[M1] = true;
  if (low.kind == 0 && storey_class == 1 && a[3]) m[M2] = true;
  if (storey_class == 2 && h.route2 == 0) m[M3] = true;
  if (a[1]) {
    // M5 needs both the stage and at least one nonzero count; otherwise M4 is set. The two lead to
    // the same flags except that M5 also adds CALC_CAPACITY.
    const int counts = e.v24_25[0] + e.v24_25[1] + e.v35_36[0] + e.v35_36[1];
    m[e.stage[5] != 0 && counts != 0 ? M5 : M4] = true;
  }
  if (low.kind == 1) {
    m[M6] = true;
    if (wrc_wall_short() != 0) m[M7] = true;
  }
  // Any answer but 1 counts as not met, including 0. An unmet item 33 sets M8 and so only
  // CALC_ALLOWABLE; item 31 sets M9, which adds CALC_ECCENTRIC; item 30 sets M3, but only while
  // route2 is 0.
  for (int k = 30; k <= 155; ++k) {
    if (!checklist_item(k) || a[k] == 1) continue;
    if (among(k, {33, 38, 40, 42, 47, 48, 50, 51, 61, 62, 95, 100, 101, 106, 109, 111, 128}))
      m[M8] = true;
    else if (among(k, {31, 96, 97, 102, 103}))
      m[M9] = true;
    else if (h.route2 == 0)
      m[M3] = true;
  }

  bool any = false;
  for (int i = M1; i < MARKS; ++i) any = any || m[i];
  if (any) *out |= CALC_ALLOWABLE;
  if (m[M4] || m[M5] || m[M7] || m[M3]) *out |= CALC_STIFFNESS;
  if (m[M4] || m[M5] || m[M7] || m[M9] || m[M3]) *out |= CALC_ECCENTRIC;
  if (m[M2] || m[M4] || m[M5] || m[M7] || m[M3]) *out |= CALC_DRIFT_SEISMIC;
  if (m[M3]) *out |= CALC_DRIFT_WIND;
  if (m[M5] || m[M3]) *out |= CALC_CAPACITY;
  if (m[M2]) *out |= CALC_TOUGHNESS;
  return 0;
}

namespace {

// Text into stored line `line` of the item from `col` on, within the line; with its
// terminating NUL when `nul` and there is room.
void put_text(item_page& p, int line, int col, const std::string& text, bool nul) {
  // A position outside the page or line is ignored without an error, so a shorter page simply
  // lacks the text.
  if (line < 0 || static_cast<size_t>(line) >= p.page_line.size() || col < 0 ||
      col >= PAGE_LINE_CHARS)
    return;
  char* l = p.page_line[static_cast<size_t>(line)].data();
  const size_t room = static_cast<size_t>(PAGE_LINE_CHARS - col);
  // Text that would pass the end of the line is cut there, and then no NUL is written either.
  const size_t n = text.size() < room ? text.size() : room;
  std::memcpy(l + col, text.data(), n);
  if (nul && n < room) l[col + static_cast<int>(n)] = '\0';
}

std::string format(const char* fmt, double v) {
  char buf[64];
  plat_snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

int patch_axial_total(item_page& p) {
  const int32_t n = wfc_rcnt(WF_KW_KJC);
  float sx = 0, sy = 0;
  for (int32_t r = 0; r < n; ++r) {
    kw_kjc_rec k{};
    if (view_read(WF_KW_KJC, r, k) < 0) return -1;
    // Checked before the level filter, so labels of every level can be logged. The precision
    // limits the print to ten characters even if the label has no terminator.
    if (k.N_T < -1.0f) comp_logf("%.10s\n", k.head.label);
    // Only level 0 enters the totals; the next statement puts each value in X or Y by its line
    // direction.
    if (k.head.level != 0) continue;
    (k.head.on_x_line == 0 ? sx : sy) += k.N_T;
  }
  char text[160];
  plat_snprintf(text, sizeof text, sj("最下層軸力合計 = %10.2f   ( X : %10.2f   Y : %10.2f )"),
                static_cast<double>(sx + sy), static_cast<double>(sx), static_cast<double>(sy));
  put_text(p, 4, 94, text, true);
  return 0;
}

int patch_shear_coefficients(item_page& p) {
  kw_jist_rec j{};
  if (view_read(WF_KW_JIST, 0, j) < 0) return -1;
  struct place {
    const char* fmt;
    int line, col;
  };
  // Entry i places j.value[i], so the order must match the record. Columns and lines count from 0
  // in the stored page.
  static constexpr place kPlace[KW_JIST_VALUES] = {
      {"%6.2f", 8, 30}, {"%4.2f", 9, 32},  {"%4.2f", 10, 32},  {"%5.3f", 8, 68},
      {"%5.3f", 9, 68}, {"%4.2f", 10, 68}, {"%4.2f", 11, 68},  {"%4.2f", 8, 107},
      {"%4.2f", 9, 107}, {"%4.2f", 10, 107}, {"%4.2f", 11, 107}};
  for (int i = 0; i < KW_JIST_VALUES; ++i) {
    std::string t = format(kPlace[i].fmt, static_cast<double>(j.value[i]));
    if (t.size() > 10) t.resize(10);
    // No NUL is written, because the rest of the line to the right must stay printable.
    put_text(p, kPlace[i].line, kPlace[i].col, t, false);
  }
  const view_shared& s = view().shared;
  if (s.snows_loaded && s.snows.kind == SNOW_MULTI) {
    // The small addend keeps a share stored slightly low from being cut to the percent below: 0.35
    // becomes 35.01 and prints as 35.
    const float share = (s.snows.f_seismic + 0.0001f) * 100;
    const int pct = std::isfinite(share) && std::fabs(share) < 1e9f ? static_cast<int>(share) : 0;
    char note[96];
    plat_snprintf(note, sizeof note, sj("〔 重量には積雪荷重 %d ％ 含まれています。〕"), pct);
    put_text(p, 11, 118, note, true);
  }
  // Must follow all the writes above: a NUL left inside a line would end it as a string before the
  // values placed further right.
  for (int line = 8; line <= 11 && static_cast<size_t>(line) < p.page_line.size(); ++line)
    for (char& c : p.page_line[static_cast<size_t>(line)])
      if (c == '\0') c = ' ';
  return 0;
}

}  // namespace

// Codes without a case, and items whose page is not held, return 0 unchanged; -1 comes only from a
// patch that could not read its records.
int out_item_patch(int16_t code, int16_t item) {
  item_page* p = view_page(item);
  if (!p) return 0;
  switch (code) {
    case 83: case 158: case 159:
      put_text(*p, 0, 10, " 7", false);
      return 0;
    case 123: return patch_axial_total(*p);
    case 128: return patch_shear_coefficients(*p);
    default: return 0;
  }
}

int member_pos_name(char* out, size_t size, const wt_elm_rec& elm) {
  wtjt_rec first{}, last{};
  // Limits the joint count to WT_JOINTS. With a count of 0 the last joint is read from the same
  // record as the first.
  const int16_t count = elm.joints < WT_JOINTS ? elm.joints : WT_JOINTS;
  view_read(WF_WTJT, elm.joint_first, first);
  view_read(WF_WTJT, elm.joint_first + (count > 0 ? count - 1 : 0), last);
  const bool x_dir = elm.dir == 0;
  const int file = x_dir ? WF_WSPX : WF_WSPY;
  wspn_rec a{}, b{};
  // Joint positions are halved to get grid line records, the first then taking the line before.
  // Along x, first.x = 4 and last.x = 8 give records 1 and 4.
  view_read(file, (x_dir ? first.x : first.y) / 2 - 1, a);
  view_read(file, (x_dir ? last.x : last.y) / 2, b);
  // The lengths are bounded by strnlen because a name may fill its array without a terminator.
  plat_snprintf(out, size, "%.*s - %.*s", static_cast<int>(strnlen(a.name, sizeof a.name)), a.name,
                static_cast<int>(strnlen(b.name, sizeof b.name)), b.name);
  return 0;
}

// A size not listed takes the area of size 10. Codes 2 and 3 count double and codes other than 1
// to 3 give 0, so code 2 with size 13 gives 2.54.
double rebar_layer_area(int16_t code, int16_t size) {
  double area = 0.71;
  switch (size) {
    case 10: area = 0.71; break;
    case 13: area = 1.27; break;
    case 16: area = 1.99; break;
    case 19: area = 2.87; break;
    case 22: area = 3.87; break;
    case 25: area = 5.07; break;
    case 29: area = 6.42; break;
    case 32: area = 7.94; break;
    case 35: area = 9.57; break;
    case 38: area = 11.4; break;
    case 41: area = 13.4; break;
    default: break;
  }
  const double layers = code == 1 ? 1 : (code == 2 || code == 3 ? 2 : 0);
  return area * layers;
}

int ecc_ng_count(int16_t counts[2]) {
  counts[0] = counts[1] = 0;
  view_ctx& v = view();
  uint8_t flags = 0;
  calc_state_flags(&flags);
  siyo_rec s{};
  view_read(WF_SIYO, 0, s);
  view_read(WF_KW_EDMS, 0, v.shared.edms);
  // Without this stage there is nothing to count: the result is -1 and both counts stay 0.
  if (v.shared.edms.stage[5] == 0) return -1;
  const int32_t A = v.job.kibo.storeys, B = v.job.kibo.basements, P = v.job.kibo.penthouses;
  for (int32_t i = B; i < B + A; ++i) {
    kw_hen_rec hen{};
    if (view_read(WF_KW_HEN, i, hen) < 0 || hen.label[0] == 0) continue;
    kw_gou_rec gou{};
    view_read(WF_KW_GOU, (P + A) - (i + 1), gou);
    // Each direction is counted by itself and needs both limits reached. A float 0.3 is slightly
    // above the double 0.3, so a stored 0.3 counts.
    for (int d = 0; d < 2; ++d)
      if (std::fabs(gou.height[d]) >= 0.51f &&  // a stored 0.51 counts, as the lists show it
          static_cast<double>(hen.re[d]) >= 0.3)
        ++counts[d];
  }
  return 0;
}

int32_t sui_index(int dir, int32_t line, int32_t level) {
  const rcnt_rec& r = view().job.model.rcnt;
  const int32_t lines = dir == 0 ? r.ny : r.nx;
  if (dir < 0 || dir > 1 || line < 0 || line >= lines || level < 0 || level >= r.nz) return -1;
  const int32_t i = r.nz * (line + dir * r.ny) + level;
  return i < view().shared.sui_count ? i : -1;
}

int sui_alloc() {
  view_shared& s = view().shared;
  // Releasing the old table first lets this be called again for another model without a leak.
  sui_free();
  const rcnt_rec& r = view().job.model.rcnt;
  // Must agree with the layout in sui_index: nz cells for each of the ny + nx lines.
  const int32_t n = (static_cast<int32_t>(r.nx) + r.ny) * r.nz;
  s.sui = n > 0 ? static_cast<float*>(view_mem_alloc(static_cast<size_t>(n) * sizeof(float)))
                : nullptr;
  if (!s.sui) {
    comp_log("sui malloc error\n");
    return -1;
  }
  s.sui_count = n;
  return 0;
}

// Adds S_S of each wall column to the cell of its line and storey. Since it adds, a second call on
// the same table would count everything twice. Without a table or model cells it does nothing.
int sui_fill() {
  view_ctx& v = view();
  const model_state& m = v.job.model;
  if (!v.shared.sui || !m.idseg) return 0;
  const rcnt_rec& r = m.rcnt;
  // Pass 0 walks the wall edges of the lines at odd y, pass 1 those of the lines at odd x.
  // Nodes carry no element, so only edge cells are read.
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t lines = pass == 0 ? r.ny2 : r.nx2, along = pass == 0 ? r.nx2 : r.ny2;
    for (int32_t l = 1; l < lines - 1; l += 2)
      for (int32_t z = 0; z < r.nz; ++z)
        for (int32_t u = 0; u < along; u += 2) {
          // The pass swaps the coordinates, so l is always the line and u the position along it.
          const idseg_rec* c = pass == 0 ? model_cell(m, u, l, z) : model_cell(m, l, u, z);
          if (!c || (c->flags & CELL_HIDDEN)) continue;
          elm_rec e;
          if (view_read_shared(WF_WL_ELM, c->element, e) < 0) continue;
          // Limits the stored member count to the size of the array it indexes.
          const int members = e.N < int{ELM_MEMBERS} ? int{e.N} : int{ELM_MEMBERS};
          for (int k = 0; k < members; ++k) {
            if (!(e.atm[k].P & ATM_WALL_COLUMN)) continue;
            kw_kjc_rec col{};
            if (view_read(WF_KW_KJC, e.atm[k].FRD, col) < 0) continue;
            const int32_t i = sui_index(pass, (l - 1) / 2, z);
            if (i >= 0) v.shared.sui[i] += col.S_S;
          }
        }
  }
  return 0;
}

int sui_free() {
  view_shared& s = view().shared;
  mem_free(s.sui);
  s.sui = nullptr;
  // With the count at 0, sui_index gives -1 for every cell until the next allocation.
  s.sui_count = 0;
  return 0;
}

// Calls fn for each visible wall edge of storey z. Edges lie where one coordinate is even and the
// other odd, so two walks cover both directions.
void list_wall_edges(int32_t z, const std::function<void(const wseg_rec&)>& fn) {
  const model_state& m = view().job.model;
  const int32_t nx2 = m.rcnt.nx2, ny2 = m.rcnt.ny2;
  auto visit = [&](int32_t x, int32_t y) {
    const idseg_rec* c = model_cell(m, x, y, z);
    if (!c || !(c->flags & EDGE_WALL) || (c->flags & CELL_HIDDEN)) return;
    if (const wseg_rec* w = model_edge(m, x, y, z)) fn(*w);
  };
  // The outermost even positions are left out: with nx2 = 9, x takes 2, 4 and 6.
  for (int32_t x = 2; x < nx2 - 2; x += 2)
    for (int32_t y = 1; y < ny2 - 1; y += 2) visit(x, y);
  for (int32_t x = 1; x < nx2 - 1; x += 2)
    for (int32_t y = 2; y < ny2 - 2; y += 2) visit(x, y);
}

std::vector<bool> list_placed_walls() {
  // The extra element lets a mark serve directly as the index; element 0 stays false.
  std::vector<bool> used(LIST_WALL_MARKS + 1, false);
  for (int32_t z = 1; z < view().job.model.rcnt.nz; ++z)
    list_wall_edges(z, [&](const wseg_rec& w) {
      // The range test keeps an empty or out-of-range slot from indexing past the vector.
      if (w.slot[0] >= 1 && w.slot[0] <= LIST_WALL_MARKS) used[static_cast<size_t>(w.slot[0])] = true;
    });
  return used;
}
