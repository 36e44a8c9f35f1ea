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
  clear_blocks(s);
  // A roof data set that fails the file check is not read at all, and never written over:
  // a roof read in part and saved at the close would lose the rest of it.
  s.data_fault.clear();
  if (yaned_check(&s.data_fault) != 0) {
    comp_logf("roof program: the roof data YANED.DAT cannot be read whole (%s); it is left as it is\n",
              s.data_fault.c_str());
    return sj("屋根データ YANED.DAT が壊れているため読み込めません。ファイルはそのまま残し、何も書き込まずに終了します。\n") +
           s.data_fault;
  }
  // The input program's tolerant reading of all ten storeys, each block cleared by its counts
  // rather than whole: the blocks hold nothing beyond their counts (zeroed at the start, and
  // every read and edit keeps them so), and a roof uses little of a block's 5 MB.
  yaned_unpack_held(s.blocks.data());
  return "";
}

int roof_save() {
  if (!roof().data_fault.empty()) {
    comp_log("roof program: YANED.DAT was not read whole; it is not written over\n");
    return -1;
  }
  return yaned_write(roof().blocks.data());
}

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
  s.data_fault.clear();
}

void roof_close() {
  roof_state& s = roof();
  // Roof data refused at the load is left as it is: the refusal has said why.
  if (!s.unsaved_exit && s.data_fault.empty() && roof_save() < 0) save_failed(errno);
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
