#include "roof/items/roof_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/memload/yaned.h"
#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

roof_state* g_roof = nullptr;
roof_fatal_fn g_fatal = nullptr;

int default_fatal(const char* text) { return mbox_fatal(text); }

void clear_blocks(roof_state& s) {
  if (s.blocks.size() != ROOF_STOREYS) {
    s.blocks = yane_images(ROOF_STOREYS);
    return;
  }
  for (yane_image& y : s.blocks) yane_image_clear(y);
}

// The name field of a storey-table record (8 bytes, NUL-padded).
std::string record_name(const wkai_rec& r) { return std::string(r.beam_level, strnlen(r.beam_level, sizeof r.beam_level)); }

}  // namespace

roof_state& roof() {
  if (!g_roof) {
    g_roof = new roof_state;
    g_roof->blocks = yane_images(ROOF_STOREYS);
  }
  return *g_roof;
}

void roof_reset() {
  model_release(g_model);
  delete g_roof;
  g_roof = nullptr;
  g_fatal = nullptr;
}

void roof_set_fatal_box(roof_fatal_fn fn) { g_fatal = fn; }

void roof_data_load() {
  roof_state& s = roof();
  wfc_ini_read();  // on failure it has told the designer; the defaults apply
  s.project_no = wfc_bukno(0);
  wfc_project_set(s.project_no);
  roof_seg_load();
}

int roof_seg_load(std::string* why) {
  roof_state& s = roof();
  model_release(g_model);
  s.model_held = false;
  std::string msg;
  if (wfc_rcnt(WF_WKIBO) < 1) {
    // Named with the file and why: the store's fault (a project that cannot be opened or
    // read), else the run's latest cause, else the empty header file.
    const std::string cause = wfc_fault()[0] ? std::string(wfc_fault())
                              : !plat_cause().empty() ? plat_cause()
                                                      : std::string("WKIBO.DAT: no record");
    msg = sj("規模データエラー") + std::string(": ") + cause;
  } else {
    wkibo_rec kibo{};
    const char* no_memory = nullptr;
    const std::string reason = model_load(g_model, kibo, &no_memory);
    if (no_memory) {
      msg = std::string(no_memory) + " malloc error";
    } else if (!reason.empty()) {
      msg = sj("規模データエラー") + std::string(": ") + reason;
      static const char* const kSets[] = {"IDSEG", "P_SEG", "W_SEG", "W_SEG2", "S_SEG", "A_SEG"};
      const std::string name = reason.substr(0, reason.find(':'));
      for (const char* set : kSets)
        if (name == set) msg = name + " Undefined";
    } else {
      // A set without records fails like one that is short of RCNT's count.
      static const struct {
        int file;
        const char* name;
      } kFiles[] = {{WF_IDSEG, "IDSEG"}, {WF_PSEG, "P_SEG"}, {WF_WSEG, "W_SEG"},
                    {WF_WSEG2, "W_SEG2"}, {WF_SSEG, "S_SEG"}, {WF_ASEG, "A_SEG"}};
      for (const auto& f : kFiles)
        if (wfc_rcnt(f.file) < 1) {
          msg = std::string(f.name) + " Undefined";
          break;
        }
    }
  }
  if (msg.empty()) {
    s.model_held = true;
    return 0;
  }
  comp_logf("roof program: %s\n", msg.c_str());
  (g_fatal ? g_fatal : default_fatal)(msg.c_str());
  // Cancel: no building model at all, whatever part of it had been read.
  model_release(g_model);
  if (why) *why = msg;
  return -1;
}

std::string roof_list_load() {
  roof_state& s = roof();
  s.kai = wfc_read_all<wkai_rec>(WF_WKAI);
  s.cur_storey = std::clamp(s.n_kai() - 2, 0, ROOF_STOREYS - 1);
  s.slist = wfc_read_all<slist_rec>(WF_SLIST);
  s.glist = wfc_read_all<glist_rec>(WF_GLIST);
  // The input program's tolerant reading of all ten storeys, each block cleared by its counts
  // rather than whole: the blocks hold nothing beyond their counts (zeroed at the start, and
  // every read and edit keeps them so), and a roof uses little of a block's 5 MB.
  clear_blocks(s);
  yaned_unpack_held(s.blocks.data());
  return roof_data_shortfall();
}

std::string roof_data_shortfall() {
  const roof_state& s = roof();
  const int32_t count = wfc_rcnt(WF_YANED);
  if (count < 1) return "";
  if (wfc_recsize(WF_YANED) != YANED_RECSIZE) {
    comp_logf("YANED: record size %d, not %d: no roof data read\n", wfc_recsize(WF_YANED), YANED_RECSIZE);
    return sj("屋根データ（YANED）のレコード長が正しくないため、読み込めませんでした");
  }
  yaned_rec0 rec0;
  if (wfc_get_raw(WF_YANED, 0, &rec0, sizeof rec0) != WFC_GET_OK) return sj("屋根データ（YANED）が読み込めませんでした");
  std::string out;
  for (int f = 0; f < ROOF_STOREYS; ++f) {
    const yaned_floor_hdr& h = rec0.floor[f];
    const yane_image& y = s.blocks[static_cast<size_t>(f)];
    const int64_t want = int64_t{h.planes} + h.beams + h.struts + h.lines + h.polys + h.points;
    const int64_t got = int64_t{y.plane_count} + y.beam_count + y.strut_count + y.line_count + y.poly_count +
                        y.point_count;
    if (want == got) continue;
    comp_logf("YANED: storey %d: %lld of %lld items read\n", f, static_cast<long long>(got), static_cast<long long>(want));
    char line[160];
    std::snprintf(line, sizeof line, sj("屋根データ（YANED）の階 %d は %lld 個中 %lld 個の項目だけ読み込みました"), f,
                  static_cast<long long>(want), static_cast<long long>(got));
    if (!out.empty()) out += "\n";
    out += line;
  }
  return out;
}

int roof_save() { return yaned_write(roof().blocks.data()); }

namespace {

// A roof data set that could not be written: the box names the file and the cause, and the
// run ends in failure with them (the previous set is kept).
void save_failed(int err) {
  char dir[128] = "";
  wfc_project_dir(wfc_env.project, dir, sizeof dir);
  const std::string file = std::string(dir) + "\\YANED.DAT", cause = plat_error_text(err);
  comp_logf("%s cannot be written (%s); the previous roof data is kept\n", file.c_str(), cause.c_str());
  mbox_warn((file + sj(" に屋根のデータを書き込めません（") + cause + sj("）。\n前の屋根のデータはそのままです。")).c_str());
  plat_run_failed(file + " cannot be written (" + cause + "); the previous roof data is kept");
}

}  // namespace

void roof_file_delete() {
  roof_state& s = roof();
  wfc_clear(WF_YANED);
  clear_blocks(s);
}

void roof_close() {
  roof_state& s = roof();
  if (!s.unsaved_exit && roof_save() < 0) save_failed(errno);
  s.kai.clear();
  s.slist.clear();
  s.glist.clear();
  model_release(g_model);
  s.model_held = false;
  wfc_closeall();
  s.hist.clear();
}

std::vector<floor_entry> floor_entries() {
  const roof_state& s = roof();
  std::vector<floor_entry> out;
  for (int i = 0; i < s.n_kai() - 2; ++i) {
    const int storey = s.n_kai() - 2 - i;
    if (storey < 0 || storey >= ROOF_STOREYS) continue;
    out.push_back({record_name(s.kai[static_cast<size_t>(i)]), storey});
  }
  return out;
}

std::string storey_name(int f) {
  const roof_state& s = roof();
  const int r = s.n_kai() - 2 - f;
  if (r < 0 || r >= s.n_kai()) return "";
  return record_name(s.kai[static_cast<size_t>(r)]);
}

int level_elev(int n) {
  const grid_lattice g = model_grid(g_model);
  if (n < 0 || n >= g.nz) return 0;
  for (int y = 0; y < g.ny2; ++y)
    for (int x = 0; x < g.nx2; ++x) {
      const idseg_rec* c = model_cell(g_model, x, y, n);
      if (!c || c->kind != CELL_NODE) continue;
      const pseg_rec* p = model_node(g_model, x, y, n);
      return p ? p->z : 0;
    }
  return 0;
}

int slist_direction(int n) {
  const roof_state& s = roof();
  if (n < 1 || n > static_cast<int>(s.slist.size())) return 0;
  return s.slist[static_cast<size_t>(n - 1)].span_dir;
}
