// The input program's run: start-up, title screen, project choice, the editing runs with
// their scratch copy, the edit loop and the end of an editing run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/window/bmp.h"
#include "common/window/dlg_transfer.h"
#include "common/window/draw.h"
#include "common/window/win_dialogs.h"
#include "common/window/win_proc.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "common/recfile/records/limits.h"

namespace {

constexpr int16_t kScratch = PROJECT_SCRATCH;
// The program's exit (tests replace it), and the fillers of the hooks app_reset puts back.
struct flow_state {
  void (*exit)(int) = nullptr;
  std::vector<app_hooks_fill_fn> hooks_fill;
};
flow_state& flow_st() {
  static flow_state s;
  return s;
}

void saver_cb(win_event_rec* ev) { file_saver_tick(ev); }

// A picture of the installation: drawn, or its absence logged (the screen goes on).
void picture(int x, int y, const char* name) {
  const char* p = scr_path(name);
  if (bmp_draw(x, y, p) < 0) comp_logf("picture %s cannot be shown\n", p);
}

const char* const kItem1 = " データフォルダ変更 ";  // 20 bytes in CP932
const char* const kItem2 = " 標準マスター処理   ";

std::string item(const char* utf8) {
  std::string s = plat_utf8_to_cp932(utf8);
  s.resize(20, ' ');
  return s;
}

void title_draw(bool with_items) {
  // The picture (640 x 400) leaves the top of the 616 x 478 window: the paper shows there.
  gr_color(1);
  gr_fill_rect(0, 0, 616, 478);
  picture(0, 0, "moku.bmp");
  if (!with_items) return;
  button_draw(16, 24, item(kItem1).c_str(), 0);
  button_draw(16, 48, item(kItem2).c_str(), 0);
}

// The data folder of a chosen KOBU.WBD: its parent, which must be an existing folder.
bool data_folder_choose(int slot) {
  char path[256] = {};
  if (!file_open_dlg(slot, sj("Lumiraデータ(KOBU.WBD) "), path, "KOBU.WBD", sizeof path))
    return false;
  char* cut = std::strrchr(path, '\\');
  if (!cut) return false;
  cut[1] = '\0';
  std::string folder(path, static_cast<size_t>(cut - path));
  if (!plat_is_dir(folder)) {
    mbox_warn((std::string(path) + sj(" はフォルダではありません")).c_str());
    return false;
  }
  wfc_root_set(path);
  return true;
}

bool data_root_missing(int ini) {
  if (ini == 1 || !wfc_dataroot()[0]) return true;
  std::string root = wfc_dataroot();
  if (root.size() > 1 && root.back() == '\\') root.pop_back();
  return !plat_is_dir(root);
}

void band_erase() {
  if (g_app.band != 2) return;
  const int16_t saved = win_current();
  win_select(0);
  gr_xor(1);
  gr_color(1);
  gr_rect(g_app.band_rect[0], g_app.band_rect[1], g_app.band_rect[2], g_app.band_rect[3]);
  gr_xor(0);
  win_select(saved);
  g_app.band = 1;
}

void band_arm(const win_event_rec* ev) {
  g_app.band = 1;
  g_app.band_x0 = ev->x;
  g_app.band_y0 = ev->y;
}

int call(int (*fn)()) { return fn ? fn() : 0; }

void exit_save_cb() { exit_save_prompt(); }

}  // namespace

[[noreturn]] void app_exit(int code) {
  if (flow_st().exit) flow_st().exit(code);
  std::exit(plat_run_end(code));  // a failure noted on the way is the last line
}
void app_set_exit(void (*fn)(int)) { flow_st().exit = fn; }

// What the last scratch copy found: for each file it left, the identity (inode, change time)
// of the project's file it copied and of the copy, with when they were taken, in this boot. A
// file whose both identities still stand is unchanged since and is neither read nor compared:
// every write changes a file's change time, except one within the file system's clock step of
// the change time it had; so a project's file is taken as unchanged only when its change time
// lies a step before the look that took it (PLAT_SETTLE_NS). The copies are written only by
// the scratch copy itself, and the record is gone before it writes one. Kept in the root's
// run-time folder without syncs: a record of another boot (whose copies may not have reached
// the disk) counts for nothing, and so does a damaged one.
namespace {

constexpr std::string_view kMirrorHead = "kobu scratch copy 1";

struct mirror_identity {
  uint64_t src_ino = 0, dst_ino = 0;
  int64_t src_ctime = 0, dst_ctime = 0;
};
struct mirror_record {
  int64_t taken = 0;  // the clock when the identities of the project's files were taken
  std::map<std::string, mirror_identity> files;  // by upper-case leaf
};

std::string mirror_record_path() { return plat_runtime_path("scratch-copy"); }

// The first line names the record, the second the boot and both folders; the last its digest.
std::string mirror_head(const std::string& src, const std::string& dst) {
  return std::string(kMirrorHead) + "\n" + plat_boot_id() + "\t" + src + "\t" + dst + "\n";
}

mirror_record mirror_record_read(const std::string& src, const std::string& dst) {
  mirror_record r;
  std::string text;
  const std::string head = mirror_head(src, dst);
  if (plat_boot_id().empty() || !plat_file_read_all_host(mirror_record_path(), text) ||
      text.compare(0, head.size(), head) != 0)
    return r;
  const size_t last = text.rfind("end ");
  if (last == std::string::npos) return r;
  char digest[20];
  std::snprintf(digest, sizeof digest, "%016llx",
                static_cast<unsigned long long>(plat_digest(std::string_view(text).substr(0, last))));
  if (text.compare(last + 4, std::string::npos, std::string(digest) + "\n") != 0) return r;
  std::string_view body = std::string_view(text).substr(head.size(), last - head.size());
  mirror_record out;
  while (!body.empty()) {
    const size_t nl = body.find('\n');
    if (nl == std::string_view::npos) return r;
    const std::string line(body.substr(0, nl));
    body.remove_prefix(nl + 1);
    char leaf[64];
    unsigned long long a = 0, c = 0;
    long long b = 0, d = 0;
    if (line.rfind("taken ", 0) == 0) {
      if (std::sscanf(line.c_str(), "taken %lld", &b) != 1) return r;
      out.taken = b;
    } else if (std::sscanf(line.c_str(), "%63s %llu %lld %llu %lld", leaf, &a, &b, &c, &d) == 5) {
      out.files[leaf] = mirror_identity{a, c, b, d};
    } else {
      return r;
    }
  }
  return out;
}

void mirror_record_write(const std::string& src, const std::string& dst, const mirror_record& r) {
  std::string text = mirror_head(src, dst) + "taken " + std::to_string(r.taken) + "\n";
  for (const auto& [leaf, id] : r.files) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %llu %lld %llu %lld\n", leaf.c_str(),
                  static_cast<unsigned long long>(id.src_ino), static_cast<long long>(id.src_ctime),
                  static_cast<unsigned long long>(id.dst_ino), static_cast<long long>(id.dst_ctime));
    text += line;
  }
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(plat_digest(text)));
  plat_file_mirror_bytes_host(mirror_record_path(), text + end);
}

}  // namespace

// Every catalogued work file of project `from` mirrored into project `to` (files `to`
// already holds unchanged are not written again, and files unchanged since the last mirror
// are not read); a file that `from` lacks is removed from `to`, so that `to` becomes what
// `from` is. 0, or -1 when a file could not be copied or removed (logged).
int project_mirror(int16_t from, int16_t to) {
  char src[160], dst[160];
  if (!wfc_project_dir(from, src, sizeof src) || !wfc_project_dir(to, dst, sizeof dst)) return -1;
  wfc_closeall();
  plat_mkdir(dst);
  // The names each folder holds, listed once (upper case -> spelling): a file is found by its
  // folder's listing, and a missing one is made as spelled.
  auto upper = [](std::string t) {
    for (char& c : t) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return t;
  };
  auto names_of = [&](const char* dir) {
    std::map<std::string, std::string> out;
    for (const std::string& name : plat_list_dir(dir)) out.emplace(upper(name), name);
    return out;
  };
  const std::map<std::string, std::string> given = names_of(src);
  std::map<std::string, std::string> held = names_of(dst);
  // Both folders looked up once; the catalogue's names are plain ASCII components.
  const std::string src_host = plat_host_folder(src), dst_host = plat_host_folder(dst);
  if (src_host.empty() || dst_host.empty()) return -1;
  const mirror_record last = mirror_record_read(src_host, dst_host);
  mirror_record now;
  now.taken = plat_clock_ns();
  // The record goes before the first copy is written, so that a run ended on the way leaves
  // none that names a copy as it no longer is.
  bool record_gone = last.files.empty();
  auto record_drop = [&] {
    if (!record_gone) plat_host_remove(mirror_record_path());
    record_gone = true;
  };
  int result = 0;
  std::string bytes;  // one buffer for every file: no fresh pages for each
  for (int n = 0; n < WFC_SLOTS; ++n) {
    const wfc_cat_entry* e = wfc_cat_find(n);
    if (!e) continue;
    const std::string name = std::string(e->name) + ".DAT", key = upper(name);
    const auto a = given.find(key);
    const auto b = held.find(key);
    bool ok;
    if (a == given.end()) {
      if (b != held.end()) record_drop();
      ok = b == held.end() || plat_remove(dst + ("\\" + b->second));
      if (ok && b != held.end()) held.erase(b);
    } else {
      const std::string from_path = src_host + "/" + a->second;
      const std::string to_path = dst_host + "/" + (b != held.end() ? b->second : name);
      mirror_identity id;
      const bool known = plat_host_identity(from_path, id.src_ino, id.src_ctime);
      const auto was = last.files.find(key);
      if (known && b != held.end() && was != last.files.end() && was->second.src_ino == id.src_ino &&
          was->second.src_ctime == id.src_ctime && id.src_ctime + PLAT_SETTLE_NS < last.taken &&
          plat_host_identity(to_path, id.dst_ino, id.dst_ctime) && id.dst_ino == was->second.dst_ino &&
          id.dst_ctime == was->second.dst_ctime) {
        now.files[key] = was->second;
        continue;
      }
      record_drop();
      // A copy the folder's listing shows missing is made new, with no look for an old one.
      ok = plat_file_read_all_host(from_path, bytes) &&
           ((b == held.end() && plat_file_write_new_host(to_path, bytes)) ||
            plat_file_mirror_bytes_host(to_path, bytes) == 0);
      if (ok && b == held.end()) held.emplace(key, name);
      if (ok && known && plat_host_identity(to_path, id.dst_ino, id.dst_ctime)) now.files[key] = id;
    }
    if (!ok) {
      comp_logf("%s\\%s cannot be brought to %s\\%s\n", src, name.c_str(), dst, name.c_str());
      result = -1;
    }
  }
  if (!plat_boot_id().empty()) mirror_record_write(src_host, dst_host, now);
  return result;
}

// The scratch copy is remade whenever a project opens and only matters while this program
// runs: its files are rewritten in place without syncs (a crash loses nothing the project
// lacks), and those the last copy left unchanged are not written at all.
int scratch_take() {
  const int16_t cur = wfc_env.project;
  const int r = project_mirror(cur, kScratch);
  wfc_project_set(cur);
  return r;
}

int edit_run_end(bool offer_cancel) {
  model_save();
  model_free();
  wfc_closeall();
  const char* q = sj("保存しますか？");
  const int answer = offer_cancel ? mbox_ync(q) : mbox_yesno(q);
  if (answer == 0) {
    const int16_t cur = wfc_env.project;
    if (wfc_project_restore(kScratch, cur) != 0) {
      comp_logf("project %d: the state at opening could not be restored in full\n", cur);
      mbox_warn(sj("元のデータに戻せないファイルがあります"));
    }
    wfc_project_set(cur);
  }
  return answer;
}

void exit_save_prompt() {
  win_set_destroy_cb(nullptr);
  win_set_event_cb(nullptr);
  edit_run_end(false);
  // A standard master set goes back into its set, as at the normal end.
  if (g_app.master_set > 0)
    wfc_master_copy(g_app.master_set, wfc_env.project, 1);
  app_exit(1);
}

void app_hooks_extend(app_hooks_fill_fn fn) {
  if (!fn) flow_st().hooks_fill.clear();
  else if (std::find(flow_st().hooks_fill.begin(), flow_st().hooks_fill.end(), fn) == flow_st().hooks_fill.end())
    flow_st().hooks_fill.push_back(fn);
}

void app_bind_hooks() {
  wfc_hooks hooks{};
  hooks.lz_file_copy = wfc_plain_copy;
  hooks.list_win_save = list_win_save;
  hooks.draw_rec_save = g_app.hooks.draw_rec_save;
  hooks.draw_flags_get = g_app.hooks.draw_flags_get;
  for (app_hooks_fill_fn fill : flow_st().hooks_fill) fill(hooks);
  wfc_set_hooks(hooks);
}

int ws_titi(int16_t with_items) {
  const int ini = wfc_ini_read();
  if (ini < 0) {
    plat_run_failed("the settings chain cannot be read");  // its cause names the file and why
    return -1;
  }
  wfc_install_sweep();
  bool missing = data_root_missing(ini);
  const int16_t slot = with_items == 1 ? 0 : 5;
  win_open(slot, -1, -1, 616, 478, 4, "Lumira3");
  plat_set_focus(win_slots[slot].window);  // a key release closes it too
  win_select(slot);
  title_draw(with_items == 1);
  const int32_t opened = app_clock();
  const int label = 8 * 20;
  int result = 0;
  win_event_rec ev{};
  intptr_t code = 0;
  for (;;) {
    // A pointer passing over the title is not an act of the user's: it leaves the title up
    // for the press it leads to, which the title then consumes.
    if (with_items == 1 && app_clock() - opened >= 4 && code != WIN_EV_MOVE) break;
    code = win_wait_event(&ev);
    if (code == WIN_EV_PAINT && !missing) {
      win_select(slot);
      title_draw(with_items == 1);
      continue;
    }
    if ((code == WIN_EV_LDOWN && with_items == 1) || missing) {
      const bool x_in = ev.x >= 16 && ev.x <= 16 + label;
      if ((x_in && ev.y >= 24 && ev.y <= 48) || missing) {
        win_select(slot);
        button_draw(16, 24, item(kItem1).c_str(), 1);
        data_folder_choose(slot);
        missing = false;
      } else if (x_in && ev.y >= 49 && ev.y <= 72) {
        result = master_select_dlg();
      }
      break;
    }
    if (code == WIN_EV_LUP || code == WIN_EV_RUP || code == WIN_EV_KEYUP) break;
  }
  // The title consumes the act that closed it: the release of its press goes nowhere.
  win_drop_release(static_cast<int>(code));
  win_close(slot);
  return result;
}

void edit_event(win_event_rec* ev) {
  const app_hooks& h = g_app.hooks;
  switch (ev->code) {
    case WIN_EV_KEY:
      switch (ev->key) {
        case 0:
          g_app.zoom_mode = true;
          if (ev->slot == 0) cursor_cross(1);
          break;
        case 3: {
          const int16_t saved = win_current();
          win_select(static_cast<int16_t>(ev->slot));
          const int s = gr_save(0, 6, 608, 521);
          if (s >= 0) gr_save_clip(s);
          win_select(saved);
          break;
        }
        case 27: g_shell.edit_state = 0; break;
        case 32:
          g_app.zoom_mode = false;
          call(h.view_fit);
          call(h.view_redraw);
          break;
        case 240: case 241: case 242: case 243:
          if (h.view_rotate_key) h.view_rotate_key(ev->key);
          break;
      }
      main_event(ev);
      break;
    case WIN_EV_KEYUP:
      if (ev->key == 0) {
        g_app.zoom_mode = false;
        if (ev->slot == 0) cursor_cross(0);
      }
      main_event(ev);
      break;
    case WIN_EV_LDOWN:
      if (ev->slot == 0) band_arm(ev);
      if (main_event(ev)) g_app.band = 0;
      break;
    case WIN_EV_RDOWN:
      if (g_app.last_move_slot == 0) band_arm(ev);
      if (main_event(ev)) g_app.band = 0;
      break;
    case WIN_EV_LUP: case WIN_EV_RUP:
      band_erase();
      g_app.band = 0;
      main_event(ev);
      break;
    case WIN_EV_DBLCLK: main_event(ev); break;
    case WIN_EV_MOVE:
      if (ev->slot == 0 && g_app.zoom_mode) cursor_cross(1);
      g_app.last_move_slot = static_cast<int16_t>(ev->slot);
      if (g_app.band == 0) break;
      if (ev->slot != 0) {
        band_erase();
        g_app.band = 0;
        break;
      }
      band_erase();
      {
        const int x0 = g_app.band_x0, y0 = g_app.band_y0;
        const int left = x0 < ev->x ? x0 : ev->x, bottom = y0 < ev->y ? y0 : ev->y;
        const int w = std::abs(ev->x - x0), hgt = std::abs(ev->y - y0);
        if (w != 0 && hgt != 0) {
          const int16_t saved = win_current();
          win_select(0);
          gr_xor(1);
          gr_color(1);
          gr_rect(left, bottom, w, hgt);
          gr_xor(0);
          win_select(saved);
          g_app.band_rect[0] = static_cast<int16_t>(left);
          g_app.band_rect[1] = static_cast<int16_t>(bottom);
          g_app.band_rect[2] = static_cast<int16_t>(w);
          g_app.band_rect[3] = static_cast<int16_t>(hgt);
          g_app.band = 2;
        }
      }
      break;
    case WIN_EV_PAINT: case WIN_EV_SIZE:
      if (ev->slot == 0) {
        int16_t w, hgt;
        win_size_get(0, &w, &hgt);
        if (w != g_app.plan_w || hgt != g_app.plan_h) {
          g_app.plan_w = w;
          g_app.plan_h = hgt;
          call(h.view_fit);
        }
      }
      for (int s = 0; s <= 7; ++s) win_repaint(s);
      break;
    case WIN_EV_WHEEL:
      if (ev->slot == 0 && h.view_zoom_at) h.view_zoom_at(ev->x, ev->y, ev->key);
      break;
    default: break;
  }
}

int edit_loop() {
  file_saver_restart();
  win_set_event_cb(saver_cb);
  win_set_destroy_cb(exit_save_cb);
  g_app.editing = true;
  win_event_rec& ev = g_app.loop_event;
  ev = win_event_rec{};
  int code = 0;
  while (g_shell.edit_state == 1) {
    code = static_cast<int>(win_wait_event(&ev));
    edit_event(&ev);
    while (g_app.replay && g_shell.edit_state == 1) {
      g_app.replay = false;
      edit_event(&ev);
    }
  }
  g_app.editing = false;
  win_set_event_cb(nullptr);
  win_set_destroy_cb(nullptr);
  return code;
}

int ws_main(const char* cmd_line) {
  gr_init();
  win_dialogs_load();
  app_reset();
  app_script_verbs();
  app_bind_hooks();
  if (cmd_line && std::strlen(cmd_line) >= 2) wfc_ini_write(cmd_line);
  const int t = ws_titi(1);
  if (t < 0) {
    gr_term();
    return 0;
  }
  g_app.master_set = static_cast<int16_t>(t);
  for (;;) {
    // Project choice.
    const int16_t m = g_app.master_set;
    if (m > 0) {
      const int16_t slot = static_cast<int16_t>(980 + m);
      wfc_project_set(slot);
      wfc_master_copy(m, slot, 0);
      scratch_take();
      g_shell.edit_state = 1;
    } else if (proj_select() != 0) {
      break;
    }
    window_layout_open();
    bool back_to_choice = false;
    int16_t r = LOAD_OK;
    for (;;) {
      const int16_t cur = wfc_env.project;
      wfc_project_set(cur);
      klist_migrate();
      kw_warn_migrate(cur);
      r = project_load();
      if (r == LOAD_CANCELLED || r == LOAD_REFUSED) {
        model_free();
        wfc_closeall();
        // A cancelled new project goes; a refused one stays as it is for repair.
        if (r == LOAD_CANCELLED) wfc_project_del(cur);
        back_to_choice = true;
        break;
      }
      if (r == LOAD_NO_MEMORY) {
        model_free();
        wfc_closeall();
        g_shell.edit_state = 0;
        back_to_choice = true;
        break;
      }
      call(g_app.hooks.project_loaded);
      screen_reset();
      edit_loop();
      if (edit_run_end(true) == 2) {
        g_shell.edit_state = 1;
        continue;
      }
      break;
    }
    if (back_to_choice) {
      for (int16_t s = 0; s <= 3; ++s) win_close(s);
      if (g_shell.edit_state == 0 || m > 0) {
        if (m > 0 && r != LOAD_CANCELLED) wfc_master_copy(m, wfc_env.project, 1);
        break;
      }
      g_shell.edit_state = 1;
      continue;
    }
    window_layout_save();
    if (m > 0) {
      wfc_master_copy(m, wfc_env.project, 1);
      g_app.master_set = 0;
    }
    if (g_shell.edit_state == 0) break;
  }
  gr_term();
  return 0;
}
