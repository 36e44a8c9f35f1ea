#include "viewer/shell/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/yaned.h"
#include "platform/plat_file.h"
#include "platform/plat_ini.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"
#include "viewer/core/template.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/listdata.h"
#include "viewer/shell/errreport.h"
#include "viewer/shell/select.h"
#include "common/recfile/records/limits.h"
#include "viewer/shell/splash.h"

namespace {

constexpr int kIniRead = 100;     // bytes of KOBU_3.INI that wsdir_init reads
constexpr int kFolderMax = 127;   // characters of line 1 taken as the installation folder

// A node is movable when the merge bits of its flag word are clear.
bool movable(const idseg_rec& c) {
  return (c.flags & (NODE_MERGED_XM | NODE_MERGED_XP | NODE_MERGED_YM | NODE_MERGED_YP)) == 0;
}

// An int32 coordinate moved by d, kept within int32 (a damaged record cannot overflow it).
int32_t moved(int32_t v, int64_t d) {
  const int64_t r = static_cast<int64_t>(v) + d;
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// The P_SEG record of node cell (x, y, z), nullptr when it has none.
pseg_rec* node_rec(model_state& m, int32_t x, int32_t y, int32_t z, const idseg_rec** cell = nullptr) {
  pseg_rec* n = model_node(m, x, y, z);
  if (n && cell) *cell = model_cell(m, x, y, z);
  return n;
}

// The S_SEG record of panel cell (x, y, z) when its flag word has bit 0x2, else nullptr.
sseg_rec* shifted_panel(model_state& m, int32_t x, int32_t y, int32_t z) {
  const idseg_rec* c = model_cell(m, x, y, z);
  if (!c || !(c->flags & PANEL_SMALL_BEAMS)) return nullptr;
  return model_panel(m, x, y, z);
}

// Applies f to every movable node once (a record indexed by two cells is moved once), with
// the panel to its upper right.
template <class F>
void each_movable_node(model_state& m, F f) {
  std::vector<bool> seen(static_cast<size_t>(m.rcnt.pseg_count > 0 ? m.rcnt.pseg_count : 0));
  for (int32_t z = 0; z < m.rcnt.nz; ++z)
    for (int32_t y = 1; y < m.rcnt.ny2; y += 2)
      for (int32_t x = 1; x < m.rcnt.nx2; x += 2) {
        const idseg_rec* c = nullptr;
        pseg_rec* p = node_rec(m, x, y, z, &c);
        if (!p || !movable(*c) || seen[static_cast<size_t>(c->index)]) continue;
        seen[static_cast<size_t>(c->index)] = true;
        f(*p, shifted_panel(m, x + 1, y + 1, z));
      }
}

// The smallest x of the roof planes of floor level z in YANED (0 when it has none).
double roof_min_x(int32_t z) {
  const int32_t n = wfc_rcnt(WF_YANED);
  if (z >= YANE_FLOORS || n <= 1 || wfc_recsize(WF_YANED) != YANED_RECSIZE) return 0;
  yaned_rec0 head;
  if (view_read(WF_YANED, 0, head) < 0) return 0;
  int32_t planes = head.floor[z].planes;
  if (planes > YANE_MAX_PLANES) planes = YANE_MAX_PLANES;
  double min_x = 0;
  yaned_rec rec;
  for (int32_t r = 1; r < n && planes > 0; ++r) {
    if (view_read(WF_YANED, r, rec) < 0) break;
    if (rec.head.floor != z + 1 || rec.head.kind != YK_PLANE) continue;
    --planes;
    yane_plane p;
    std::memcpy(&p, rec.payload, sizeof p);
    constexpr int32_t kVertices = std::extent_v<decltype(yane_plane::v)>;
    const int32_t nv = p.n < 0 ? 0 : (p.n > kVertices ? kVertices : p.n);
    for (int32_t i = 0; i < nv; ++i)
      if (std::isfinite(p.v[i][0]) && p.v[i][0] < min_x) min_x = p.v[i][0];
  }
  return min_x;
}

void item_off(int item, int16_t reason, const std::string& detail = "") {
  view_item& it = view().items[static_cast<size_t>(item)];
  it.enabled = 0;
  it.reason = reason;
  it.detail = detail;
}

}  // namespace

// ---- Settings and project ----------------------------------------------------------------

int wsdir_init() {
  const std::string ini = plat_windows_dir() + "\\KOBU_3.INI";
  std::string bytes;
  if (!plat_file_read_kept(ini, bytes)) return 0;
  char buf[kIniRead + 1] = {};
  const size_t got = std::min(bytes.size(), static_cast<size_t>(kIniRead));
  std::memcpy(buf, bytes.data(), got);
  buf[got] = '\0';
  size_t n = 0;
  while (n < got && n < kFolderMax && buf[n] != '\r' && buf[n] != '\n' && buf[n] != '\0') ++n;
  // A line that names no folder (empty, or starting with a control character) is as good as
  // no settings file.
  if (n == 0 || static_cast<unsigned char>(buf[0]) < 0x20) return 0;
  std::string folder(buf, n);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  view().job.wsdir = folder + "\\wsdir";
  return 1;
}

int16_t view_project_number(const char* cmd_line) {
  const long n = cmd_line ? std::strtol(cmd_line, nullptr, 10) : 0;
  if (n >= PROJECT_FIRST && n <= PROJECT_LAST) return static_cast<int16_t>(n);
  const int16_t b = wfc_bukno(0);
  return b >= PROJECT_FIRST && b <= PROJECT_LAST ? b : 0;
}

// ---- M_INIT -------------------------------------------------------------------------------

namespace {

struct seg_code {
  int file;
  const char* name;       // as model_load names the file
  const char* array;      // as model_alloc names the array
  int undefined, no_memory;
  const char* undefined_text;
  const char* memory_text;
};
constexpr seg_code kSegs[] = {
    {WF_IDSEG, "IDSEG", "idseg", -7, -2, "IDSEG Undefined", "idseg malloc error"},
    {WF_PSEG, "P_SEG", "p_seg", -8, -3, "P_SEG Undefined", "p_seg malloc error"},
    {WF_WSEG, "W_SEG", "w_seg", -9, -4, "W_SEG Undefined", "w_seg malloc error"},
    {WF_WSEG2, "W_SEG2", "w_seg2", -99, -44, "W_SEG2 Undefined", "w_seg2 realloc error"},
    {WF_SSEG, "S_SEG", "s_seg", -10, -5, "S_SEG Undefined", "s_seg malloc error"},
    {WF_ASEG, "A_SEG", "a_seg", -11, -6, "A_SEG Undefined", "a_seg malloc error"},
};

bool names_file(const std::string& reason, const char* name) {
  const size_t n = std::strlen(name);
  return reason.compare(0, n, name) == 0 && reason.size() > n && reason[n] == ':';
}

int m_init_fail(int code, const std::string& why) {
  comp_logf("%s\n", m_init_text(code));
  if (!why.empty()) comp_logf("%s\n", why.c_str());
  view().job.init_cause = why;
  return code;
}

}  // namespace

const char* m_init_text(int code) {
  if (code == -1) return sj("規模データエラー");
  for (const seg_code& s : kSegs) {
    if (code == s.undefined) return s.undefined_text;
    if (code == s.no_memory) return s.memory_text;
  }
  return "";
}

int M_INIT() {
  view_job& j = view().job;
  model_release(j.model);
  j.init_cause.clear();
  // A header file without a record: the store's fault names why (a project that cannot be
  // opened or read), else the file is empty.
  if (wfc_rcnt(WF_WKIBO) < 1) return m_init_fail(-1, wfc_fault()[0] ? wfc_fault() : "WKIBO.DAT: no record");
  const char* no_memory = nullptr;
  const std::string why = model_load(j.model, j.kibo, &no_memory);
  if (no_memory) {
    for (const seg_code& s : kSegs)
      if (std::strcmp(no_memory, s.array) == 0) return m_init_fail(s.no_memory, "");
  }
  // The files in the order they are read: the first one without records, or the one the
  // load refused, gives the code. A refused header or count record is a 規模データ error.
  if (!why.empty() && !no_memory &&
      (names_file(why, "WKIBO") || names_file(why, "RCNT") || names_file(why, "CCPM")))
    return m_init_fail(-1, why);
  for (const seg_code& s : kSegs)
    if (wfc_rcnt(s.file) < 1 || (!why.empty() && names_file(why, s.name))) {
      model_release(j.model);
      return m_init_fail(s.undefined, why);
    }
  if (!why.empty()) {
    model_release(j.model);
    return m_init_fail(-1, why);
  }
  return 0;
}

// ---- Model shift --------------------------------------------------------------------------

int32_t left_overhang_margin() {
  model_state& m = view().job.model;
  const rcnt_rec& r = m.rcnt;
  int64_t reach = 0;
  if (m.idseg) {
    for (int32_t z = 0; z < r.nz; ++z)
      for (int32_t y = 2; y <= r.ny2 - 3; y += 2) {
        const wseg_rec* w = model_edge(m, 1, y, z);
        if (!w) continue;
        const wseg_rec& e = *w;
        for (int k = 0; k < 2; ++k) {
          const cant_floor_blk& b = e.cant[k];
          if (b.slist <= 0) continue;
          for (int32_t ny : {y - 1, y + 1}) {
            const pseg_rec* p = node_rec(m, 1, ny, z);
            if (!p) continue;
            int64_t base, tip;
            if (p->cant[k].glist < 1) {
              base = p->x;
              tip = b.side == 0 ? base - b.depth : base + b.depth;
            } else {
              base = static_cast<int64_t>(p->x) + p->cant[k].root_x;
              tip = base + p->cant[k].tip_dx;
            }
            if (base - tip > reach) reach = base - tip;
          }
        }
      }
  }
  double roof = 0;
  for (int32_t z = 0; z < r.nz; ++z) {
    const double x = roof_min_x(z);
    if (x < roof) roof = x;
  }
  const int64_t roof_reach = roof < -2e9 ? 2000000000 : -static_cast<int64_t>(std::trunc(roof));
  if (roof_reach > reach) reach = roof_reach;
  return reach > 2000000000 ? 2000000000 : static_cast<int32_t>(reach);
}

int model_origin_shift() {
  view_job& j = view().job;
  model_state& m = j.model;
  const rcnt_rec& r = m.rcnt;
  int32_t min_x = 0, min_y = 0, min_z = 0;
  for (int32_t z = 0; z < r.nz; ++z)
    for (int32_t y = 1; y < r.ny2; y += 2)
      for (int32_t x = 1; x < r.nx2; x += 2)
        if (const pseg_rec* p = node_rec(m, x, y, z)) {
          if (p->x < min_x) min_x = p->x;
          if (p->y < min_y) min_y = p->y;
          if (p->z < min_z) min_z = p->z;
        }
  if (min_x < 0 || min_y < 0)
    each_movable_node(m, [&](pseg_rec& p, sseg_rec* s) {
      p.x = moved(p.x, -static_cast<int64_t>(min_x));
      p.y = moved(p.y, -static_cast<int64_t>(min_y));
      if (s) {
        s->ref_x = moved(s->ref_x, -static_cast<int64_t>(min_x));
        s->ref_y = moved(s->ref_y, -static_cast<int64_t>(min_y));
      }
    });
  const int32_t margin = left_overhang_margin();
  if (min_z < 0 || margin > 0)
    each_movable_node(m, [&](pseg_rec& p, sseg_rec* s) {
      p.x = moved(p.x, margin);
      p.z = moved(p.z, -static_cast<int64_t>(min_z));
      if (s) s->ref_x = moved(s->ref_x, margin);
    });
  int32_t rows = r.nx2 > r.ny2 ? r.nx2 : r.ny2;
  if (r.nz > rows) rows = r.nz;
  j.origin.assign(static_cast<size_t>(rows > 0 ? rows : 0),
                  origin_row{moved(min_x, -static_cast<int64_t>(margin)), min_y, min_z});
  j.min_storey_height = VIEW_NO_HEIGHT;
  for (int32_t z = 0; z + 1 < r.nz; ++z)
    for (int32_t y = 1; y < r.ny2; y += 2)
      for (int32_t x = 1; x < r.nx2; x += 2) {
        const pseg_rec* lo = node_rec(m, x, y, z);
        const pseg_rec* hi = node_rec(m, x, y, z + 1);
        if (!lo || !hi) continue;
        const int64_t d = static_cast<int64_t>(hi->z) - lo->z;
        if (d > 1000 && d < j.min_storey_height) j.min_storey_height = static_cast<int32_t>(d);
      }
  return 0;
}

void view_model_free() {
  view_ctx& v = view();
  model_release(v.job.model);
  sui_free();
  wfc_closeall();
  v.pages.assign(VIEW_ITEMS, item_page{});
}

// ---- Job records --------------------------------------------------------------------------

std::string job_date_time(const char* date, size_t date_n, const char* time, size_t time_n) {
  std::string t(time, strnlen(time, time_n));
  if (t.empty()) return "";
  // The time up to its second colon ("hh:mm").
  const size_t c1 = t.find(':');
  const size_t c2 = c1 == std::string::npos ? c1 : t.find(':', c1 + 1);
  if (c2 != std::string::npos) t.resize(c2);
  // A date "mm/dd/yy" becomes "yy/mm/dd": a "/" after its 8th character, then the first nine
  // characters turned right until the 9th is a "/" for the second time, cut before it.
  std::string d(date, strnlen(date, date_n));
  if (d.size() >= 8) {
    d = d.substr(0, 8) + "/";
    int slashes = 1;  // the 9th character is the added "/" before the first turn
    for (int turn = 0; turn < 9; ++turn) {
      std::rotate(d.begin(), d.begin() + 8, d.begin() + 9);
      if (d[8] == '/' && ++slashes == 2) break;
    }
    d.resize(8);
  }
  return d + " " + t;
}

int16_t warning_total() {
  view_ctx& v = view();
  kw_warn_rec w{};
  view_read(WF_KW_WARN, 0, w);
  view_read(WF_KW_EDMS, 0, v.shared.edms);
  const kw_edms_rec& e = v.shared.edms;
  int32_t n = 0;
  for (int k : {2, 3, 4, 5, 9, 51, 54}) n += w.flag[k];
  if (e.route != 3) n += e.v70 + e.v22_23[0] + e.v24_25[0] + e.v24_25[1] + e.v35_36[0] + e.v35_36[1];
  n += e.v40_43[0] + e.v40_43[1] + e.v40_43[2] + e.v40_43[3] + e.sum_hoyu + e.sum_second;
  if (n > INT16_MAX) n = INT16_MAX;
  if (n < INT16_MIN) n = INT16_MIN;
  return static_cast<int16_t>(n);
}

int16_t stage_last_item(int32_t stage_word) {
  // The last item of the results of the highest completed stage. The table is monotonic in
  // the stage, so that a partial re-run never offers the results of a later stage of an
  // earlier run: stage 3 (bit 6, wall quantity) ends at item 114 and stage 6 (bit 9, stress)
  // at 124.
  static constexpr int16_t kLast[13] = {70, 70, 70, 102, 103, 104, 114, 116, 120, 124, 146, 149, 161};
  for (int bit = 12; bit >= 0; --bit)
    if (stage_word & (1 << bit)) return kLast[bit];
  return 70;
}

int job_records_load() {
  view_ctx& v = view();
  view_job& j = v.job;
  view_read(WF_WEBASE, 0, j.webase);
  view_read(WF_WKIBO, 0, j.kibo);
  view_read(WF_CCPM, 0, j.ccpm);
  view_read(WF_WKHAN2, 0, j.wkhan2);
  j.above = j.kibo.storeys;
  j.basement = j.kibo.basements;
  j.penthouse = j.kibo.penthouses;
  j.xspans = j.kibo.xspans;
  j.yspans = j.kibo.yspans;
  j.storeys = static_cast<int16_t>(j.above + j.basement + j.penthouse);
  j.stage_word = j.ccpm.done;
  j.run_number = j.ccpm.run;
  j.last_item = stage_last_item(j.stage_word);
  j.si_flag = j.wkhan2.head.performance == 1 ? 1 : 0;
  j.fig_variant = j.wkhan2.head.model == 1 ? 1 : 0;
  j.date_time = job_date_time(j.ccpm.date, sizeof j.ccpm.date, j.ccpm.time, sizeof j.ccpm.time);
  j.warning_total = 1;
  if (!j.date_time.empty() && (j.stage_word & 0x800)) j.warning_total = warning_total();
  j.calc_state = 0;
  calc_state_flags(&j.calc_state);
  view_read(WF_SIYO, 0, j.siyo);
  wkai_rec low{};
  view_read(WF_WKAI, j.model.rcnt.nz - 1, low);
  j.lowest_kind = low.kind;
  const std::string name(j.webase.name, strnlen(j.webase.name, sizeof j.webase.name));
  size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  j.project_text = std::string(sj("物件名 : ")) + name.substr(0, end);
  char job[32];
  plat_snprintf(job, sizeof job, "JOB : %05ld", static_cast<long>(j.run_number));
  j.job_text = job;
  return 0;
}

// ---- Frame-line and storey tables ---------------------------------------------------------

int frame_line_has_walls(int d, int n) {
  const model_state& m = view().job.model;
  const rcnt_rec& r = m.rcnt;
  for (int32_t z = 0; z < r.nz; ++z)
    for (int32_t u = 0; u < (d == 0 ? r.nx2 : r.ny2); u += 2) {
      const idseg_rec* c = d == 0 ? model_cell(m, u, 2 * n + 1, z) : model_cell(m, 2 * n + 1, u, z);
      if (!c) continue;
      elm_rec e;
      if (view_read(WF_WL_ELM, c->element, e) == 0 && e.N != 0) return 1;
    }
  return 0;
}

int frame_line_tables_init() {
  view_job& j = view().job;
  std::vector<frame_line_row> rows;
  for (int d = 0; d < 2; ++d) {
    const int16_t spans = d == 0 ? j.yspans : j.xspans;
    for (int16_t i = 0; i <= spans; ++i) {
      frame_line_row row;
      row.dir = static_cast<int16_t>(d);
      row.index = i;
      row.flag = static_cast<int16_t>(frame_line_has_walls(d, i));
      wspn_rec w{};
      view_read(d == 0 ? WF_WSPY : WF_WSPX, i, w);
      const size_t n = plat_cp932_cut(w.name, strnlen(w.name, sizeof w.name), sizeof row.name - 1);
      std::memcpy(row.name, w.name, n);
      rows.push_back(row);
    }
  }
  j.stress_lines = rows;
  j.frame_lines = rows;
  return 0;
}

int storey_table_init() {
  view_job& j = view().job;
  j.storey_table.clear();
  for (int16_t r = 0; r <= j.storeys + 1; ++r) {
    storey_row row;
    row.index = r;
    row.flag = 1;
    wkai_rec k{};
    view_read(WF_WKAI, r, k);
    const size_t n =
        plat_cp932_cut(k.beam_level, strnlen(k.beam_level, sizeof k.beam_level), sizeof row.name - 1);
    std::memcpy(row.name, k.beam_level, n);
    j.storey_table.push_back(row);
  }
  return 0;
}

frame_rect view_frame_rect() {
  char windir[50];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\KOBU_3.INI";
  // A missing key reads as the system's default position, which the clamps then replace.
  constexpr int kDefault = std::numeric_limits<int>::min();
  frame_rect f{plat_profile_get_int("WINDOW", "w_outp_x", kDefault, ini),
               plat_profile_get_int("WINDOW", "w_outp_y", kDefault, ini),
               plat_profile_get_int("WINDOW", "w_outp_w", kDefault, ini),
               plat_profile_get_int("WINDOW", "w_outp_h", kDefault, ini)};
  if (f.x < -5 || f.x > 800) f.x = 100;
  if (f.y < -5 || f.y > 600) f.y = 100;
  if (f.w < 200) f.w = 800;
  if (f.h < 200) f.h = 600;
  return f;
}

bool view_frame_rect_save(const frame_rect& f) {
  char windir[50];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\KOBU_3.INI";
  return plat_profile_write_strings("WINDOW",
                                    {{"w_outp_x", std::to_string(f.x)}, {"w_outp_y", std::to_string(f.y)},
                                     {"w_outp_w", std::to_string(f.w)}, {"w_outp_h", std::to_string(f.h)}},
                                    ini);
}

// ---- Items --------------------------------------------------------------------------------

std::string item_missing(int item) {
  const view_ctx& v = view();
  const view_hooks& h = v.hooks;
  std::string out;
  auto add = [&out](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
  switch (item_kind(item)) {
    case OUT_TEXT: {
      if (!h.item_build) add("page engine");
      const std::string builder = list_missing(outlst(item).code);
      if (!builder.empty()) add(builder);
      const std::string name = template_name(item, template_options_read());
      if (!plat_exists(template_file_path(v.job.wsdir, name))) add("template " + name);
      break;
    }
    case OUT_CAP_GRAPH:
    case OUT_SHEAR_GRAPH:
      if (!h.item_build) add("page engine");
      if (!h.graph_draw) add("graph");
      break;
    case OUT_DRAWINGS:
      if (!h.item_build) add("page engine");
      if (!h.drawings_print) add("standard drawings");
      break;
    case OUT_FIGURE:
      if (!h.figure_check) add("figure renderer");
      else if (h.figure_missing) add(h.figure_missing(static_cast<int16_t>(item)));
      break;
    case OUT_PILE_NM:
      if (!h.pile_nm_check) add("pile N-M diagram");
      break;
    case OUT_PILE_BEARING:
      if (!h.pile_bearing_check) add("pile bearing capacity table");
      break;
    case OUT_COVER:
      if (!h.cover_page) add("cover page");
      break;
    default: break;
  }
  return out;
}

namespace {

bool capacity_item(int i) {
  return (i >= 180 && i <= 193) || (i >= 201 && i <= 204) || i == 206 || i == 207 || i == 231;
}

// Items 71-124 need the results of their stage: above the last item L of the completed stages
// only the ones the exceptions allow.
bool stage_missing(int i, int L) {
  if (L <= 149 && capacity_item(i)) return true;
  if (L < i && i < 125) {
    if ((i == 120 || i == 122) && L >= 82) return false;
    if (i == 121 && L >= 102) return false;
    if (i == 123 && L >= 80) return false;
    if (i == 124 && L >= 85) return false;
    return true;
  }
  return false;
}

// One text item built through the page engine; false when it is left out.
bool build_text(int i) {
  view_ctx& v = view();
  const int16_t code = outlst(i).code;
  v.shared.item_code = code;
  view_item& it = v.items[static_cast<size_t>(i)];
  const int rc = v.hooks.item_build(static_cast<int16_t>(i));
  it.build_result = static_cast<int16_t>(rc);
  const item_page& p = v.pages[static_cast<size_t>(i)];
  if ((i == 276 || i == 278) && p.dnt != 0) {
    v.items[138].enabled = 1;
    v.items[138].reason = ITEM_OFFERED;
  }
  if ((i == 277 || i == 279) && p.dnt != 0) {
    v.items[139].enabled = 1;
    v.items[139].reason = ITEM_OFFERED;
  }
  if (rc < 0 || p.dnt < 1) {
    comp_logf("Call_calout[%d] ret[%d] ot_data[%d].dnt[%d]\n", i, rc, i, p.dnt);
    // An item with nothing to list is not offered, but nothing failed.
    const bool failed = rc < BUILD_NOTHING;
    item_off(i, failed ? ITEM_BUILD_FAILED : ITEM_NO_DATA,
             failed ? "build result " + std::to_string(rc) + " (" + build_result_text(rc) + ")" : "");
    return false;
  }
  return true;
}

void prepare_figure(int i) {
  view_ctx& v = view();
  const int16_t code = outlst(i).code;
  item_page& p = v.pages[static_cast<size_t>(i)];
  p.code = code;
  p.dnt = 0;
  p.fig = page_figure{};
  if (fig_class(code) == 1) p.fig.storey = 1;
  if (v.hooks.figure_check(static_cast<int16_t>(i)) == -1) item_off(i, ITEM_NO_DATA);
  if ((code == -410 || code == -411 || code == -463 || code == -464) && v.job.lowest_kind == 0)
    item_off(i, ITEM_OPTION, "no concrete storey");
}

}  // namespace

void items_prepare() {
  view_ctx& v = view();
  const int L = v.job.last_item;
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    view_item& it = v.items[static_cast<size_t>(i)];
    const outlst_row& row = outlst(i);
    it.enabled = row.enabled;
    it.selected = 0;
    it.reason = row.enabled ? ITEM_OFFERED : ITEM_SPARE;
    it.detail.clear();
    it.build_result = 0;
  }
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    view_item& it = v.items[static_cast<size_t>(i)];
    const outlst_row& row = outlst(i);
    const int16_t code = row.code;
    comp_logf("%d\n", i);
    comp_logf("OUTLST[%d]:%s\n", i, row.name);
    splash_count(i + 1);
    v.shared.damaged.clear();
    bool step = true;
    if (it.enabled > 0 && stage_missing(i, L)) {
      item_off(i, ITEM_STAGE);
    } else if (it.enabled > 0 && (i == 115 || i == 116) && !(v.job.stage_word & 0x80)) {
      // The stiffness and eccentricity stage is optional: without its own bit its files hold
      // an earlier run's results.
      item_off(i, ITEM_STAGE, "stiffness and eccentricity stage not run");
    } else {
      ghan_rec g{};
      view_read(WF_GHAN, 0, g);
      hoke_rec hk{};
      if (code == 298) view_read(WF_HOKE, 0, hk);
      // The concrete-storey flag as the dispatcher computes it at each of its calls.
      if (code == 125 || code == 126) list_shared_values();
      if ((g.bond_check == 0 && i == 201) || (code == 298 && hk.level_factors == 0)) {
        item_off(i, ITEM_OPTION);
        step = false;
      } else if ((code == 125 || code == 126) && v.shared.wrc_present == 0) {
        item_off(i, ITEM_OPTION, "no concrete storey");
        step = false;
      } else if (it.enabled > 0 && list_unspecified(code)) {
        item_off(i, ITEM_NO_LIST, "no list is given for code " + std::to_string(code));
      } else if (it.enabled > 0) {
        const std::string missing = item_missing(i);
        const out_kind k = item_kind(i);
        if (!missing.empty()) {
          item_off(i, ITEM_NOT_BUILT, missing);
        } else if (out_text_code(code)) {
          build_text(i);
        } else if (k == OUT_FIGURE) {
          prepare_figure(i);
        } else if (k == OUT_PILE_NM) {
          if (v.hooks.pile_nm_check(static_cast<int16_t>(i)) == -1) item_off(i, ITEM_NO_DATA);
        } else if (k == OUT_PILE_BEARING) {
          if (v.hooks.pile_bearing_check() == -1) item_off(i, ITEM_NO_DATA);
        }
      }
    }
    // An item whose files fail the file check is not offered, whatever it built from them.
    const bool built = it.reason == ITEM_OFFERED || it.reason == ITEM_NO_DATA || it.reason == ITEM_BUILD_FAILED;
    if (!v.shared.damaged.empty() && built) item_off(i, ITEM_DAMAGED, v.shared.damaged);
    if (step) splash_step();
    if (step && v.hooks.prepare_step) v.hooks.prepare_step(i + 1);
  }
  // The snow rules, from the snow condition the snow condition list has recorded.
  if (v.shared.snow_kind == SNOW_NONE)
    for (int i : {127, 132, 133, 191}) item_off(i, ITEM_SNOW);
  if (v.shared.snow_kind != SNOW_MULTI)
    for (int i : {167, 168, 193}) item_off(i, ITEM_SNOW);
}

// ---- The start-up -------------------------------------------------------------------------

void view_faults_collect() {
  for (const rc_fault& f : reccheck_gate_faults()) {
    const wfc_cat_entry* e = wfc_cat_find(f.file);
    view_fault_add({OF_WORK_FILE, e && e->name ? e->name : std::to_string(f.file), 0, f.text()});
  }
}

int view_job_load() {
  view_ctx& v = view();
  // Every work file is checked whole before its first read.
  reccheck_gate_on(true);
  const int rc = M_INIT();
  if (rc < 0) return rc;
  model_origin_shift();
  job_records_load();
  frame_line_tables_init();
  storey_table_init();
  v.job.page_table.fill(0);
  v.pages.assign(VIEW_ITEMS, item_page{});
  return 0;
}

int view_startup(const char* cmd_line) {
  view_ctx& v = view();
  // The template folder comes from the same settings file as the settings chain; without it
  // the viewer ends at once and says nothing.
  if (!wsdir_init()) {
    const std::string why = wfc_ini_fault();
    plat_run_failed(why.empty() ? "the settings file names no installation folder" : why);
    return -1;
  }
  wfc_set_lognames("WOUT.LOG", "CERR");
  if (wfc_ini_read() != 0) {
    plat_message_box(sj("データフォルダが設定されていません (CRDIR.DAT)"), "notice", PLAT_MB_OK);
    plat_run_failed("no data folder: the settings chain is not whole");
    return -1;
  }
  v.job.project = view_project_number(cmd_line);
  if (v.job.project == 0 || wfc_project_set(v.job.project) != 0) {
    char text[64];
    plat_snprintf(text, sizeof text, "Project Number Error(%d)", v.job.project);
    plat_message_box(text, "notice", PLAT_MB_OK);
    plat_run_failed(text);
    return -1;
  }
  comp_log(nullptr);
  wfc_install_sweep();
  wfc_project_sweep();  // a print killed part-way leaves its temporary document
  error_report(v.job.project);
  const int rc = view_job_load();
  if (rc < 0) {
    char text[64];
    plat_snprintf(text, sizeof text, "M_INIT error (%d)", rc);
    // The box and the run's last line name the file and the cause.
    const std::string& cause = v.job.init_cause;
    plat_message_box((text + (cause.empty() ? "" : "\n" + cause)).c_str(), "notice", PLAT_MB_OK);
    plat_run_failed(std::string(text) + ": " + m_init_text(rc) + (cause.empty() ? "" : " (" + cause + ")"));
    return -1;
  }
  // The splash shows the preparation: the item being prepared and a bar of every item.
  splash_open(VIEW_ITEMS);
  items_prepare();
  splash_close();
  // What failed to load joins the error report written above.
  view_faults_collect();
  if (!v.faults.empty()) error_report(v.job.project, v.faults);
  v.faults_reported = v.faults.size();
  out0_memo_load();
  return 0;
}
