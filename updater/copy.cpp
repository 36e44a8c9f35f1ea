// The copy loop of the installer: every file item through the version-installation service,
// with the progress dialog (4), the insert-disk dialog (3), the file-in-use dialog (6), the
// version-conflict dialog (7) and the error boxes; then the renames of older releases' files.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "updater/patch.h"
#include "updater/verinfo.h"
#include "updater/verinst.h"

namespace {

constexpr const char kProgress[] = "4";
constexpr unsigned kQuestion = PLAT_MB_YESNO | PLAT_MB_ICONQUESTION;
constexpr size_t kFolderMax = 299;  // characters kept of a typed source folder
constexpr size_t kReasonLine = 56;  // bytes of a line of dialog 7's reason

// 1009 asked: true when the user wants to stop.
bool ask_stop() { return msg_res(1009, kQuestion) == PLAT_IDYES; }

// The progress bar of dialog 4 (control 1001) at done of total.
void progress_draw(dlg_box& b, size_t done, size_t total) {
  const dlg_control* c = b.item(1001);
  if (!c) return;
  const ras_rect r = b.control_rect(*c, 0, 0);
  plat_surface s;
  s.resize(r.right - r.left, r.bottom - r.top);
  const int fill = total ? static_cast<int>((s.width - 2) * static_cast<int64_t>(done) /
                                            static_cast<int64_t>(total))
                         : 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const bool frame = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
      const bool filled = x >= 1 && x <= fill && y >= 2 && y <= s.height - 3;
      s.row(y)[x] = frame ? 0x808080u : filled ? 0x000080u : 0xFFFFFFu;
    }
  b.set_picture(1001, s);
}

// What the user did meanwhile reaches dialog 4: on a display its waiting messages; headless
// the script's next actions while they are acts on dialog 4.
void pump() {
  if (const plat_display* d = plat_display_backend()) {
    if (d->poll) d->poll();
    plat_msg m{};
    while (plat_peek_message(m, true)) {
      plat_translate_message(m);
      plat_dispatch_message(m);
    }
    return;
  }
  for (;;) {
    const plat_action* a = plat_script_peek();
    if (!a || a->verb.rfind("dlg_", 0) != 0 || a->args.empty() || a->args[0] != kProgress) break;
    dlg_script_dispatch(plat_script_take("the progress dialog", dlg_script_verbs()));
  }
}

bool progress_proc(dlg_box& b, dlg_msg m, int id, int) {
  patch_run& run = patch_state();
  if (m == DLG_INIT) {
    b.enable(2, true);
    b.set_text(103, "");
    b.set_text(104, "");
    return true;
  }
  if ((m == DLG_COMMAND && (id == 1 || id == 2)) || m == DLG_CLOSE) {
    if (!run.cancelled && ask_stop()) {
      run.cancelled = true;
      b.enable(2, false);
    }
    return true;
  }
  return false;
}

// A folder of the information file below a host folder: its backslashes become slashes.
std::string host_below(const std::string& host, const std::string& cp932_folder) {
  if (cp932_folder == ".") return host;
  std::string rel;
  for (size_t i = 0; i < cp932_folder.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932_folder[i]);
    if (plat_is_lead_byte(c) && i + 1 < cp932_folder.size()) {
      rel += cp932_folder.substr(i++, 2);
      continue;
    }
    rel += c == '\\' ? '/' : static_cast<char>(c);
  }
  return ver_join_host(host, plat_cp932_to_utf8(rel));
}

std::string win_below(const std::string& win, const std::string& cp932_folder) {
  return cp932_folder == "." ? win : ver_join(win, cp932_folder);
}

// A typed source folder the installer takes: an absolute host folder of at most 299
// characters, without control characters.
bool typed_folder_ok(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > kFolderMax || utf8[0] != '/') return false;
  for (unsigned char c : utf8)
    if (c < 0x20 || c == 0x7F) return false;
  return plat_host_is_dir(utf8);
}

// Dialog 3: OK (1) with the typed folder as the new source folder, or Cancel (2).
int insert_disk(const std::string& disk_label) {
  patch_run& run = patch_state();
  dlg_center("3", true);
  return dlg_modal("3", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      b.set_text(102, disk_label);
      b.set_text(105, plat_utf8_to_cp932(run.src_folder));
      b.enable(1, !b.text(105).empty());
      return true;
    }
    if (m == DLG_COMMAND && id == 105 && code == DLG_EDITCHANGE) {
      b.enable(1, !b.text(105).empty());
      return true;
    }
    if (m == DLG_COMMAND && id == 1) {
      const std::string folder = plat_cp932_to_utf8(b.text(105, kFolderMax));
      if (!typed_folder_ok(folder)) {
        plat_beep(0);
        return true;
      }
      run.src_folder = folder;
      b.end(1);
      return true;
    }
    if ((m == DLG_COMMAND && id == 2) || m == DLG_CLOSE) {
      if (ask_stop()) b.end(2);
      return true;
    }
    return false;
  }, run.progress);
}

// Dialog 6: the checked choice, 4 retry, 5 do not install, 3 abort.
int file_in_use(const std::string& path) {
  dlg_center("6", true);
  return dlg_modal("6", [&](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      b.set_text(100, path);
      b.set_check(4, 1);
      return true;
    }
    if (m == DLG_COMMAND && id == 1) {
      const int choice = b.check(3) ? 3 : b.check(4) ? 4 : b.check(5) ? 5 : 0;
      if (choice == 3 && !ask_stop()) return true;
      if (choice) b.end(choice);
      return true;
    }
    // Only OK ends the dialog.
    return m == DLG_COMMAND || m == DLG_CLOSE;
  }, patch_state().progress);
}

// Dialog 7: 6 install, 7 keep the existing file, 3 abort.
int version_conflict(unsigned flags, const ver_file_facts& existing, const ver_file_facts& fresh) {
  dlg_center("7", true);
  return dlg_modal("7", [&](dlg_box& b, dlg_msg m, int id, int code) {
    if (m == DLG_INIT) {
      int reason = 0;
      for (auto [flag, text] : {std::pair{VIF_MISMATCH, 1022}, {VIF_SRCOLD, 1023}, {VIF_DIFFLANG, 1024},
                                {VIF_DIFFCODEPG, 1025}, {VIF_DIFFTYPE, 1026}})
        if (flags & flag) reason = text;
      if (reason) {
        // At most 99 bytes, in lines that fit the text's width (the dialog does not wrap).
        std::string text = msg_text(reason);
        text.resize(plat_cp932_cut(text.c_str(), text.size(), 99));
        const size_t line = plat_cp932_cut(text.c_str(), text.size(), kReasonLine);
        b.set_text(100, line < text.size() ? text.substr(0, line) + "\n" + text.substr(line) : text);
      }
      ver_info_list(existing, b, 101);
      ver_info_list(fresh, b, 102);
      return true;
    }
    if (m == DLG_COMMAND && (id == 6 || id == 7)) {
      b.end(id);
      return true;
    }
    if (m == DLG_COMMAND && id == 3) {
      if (ask_stop()) b.end(3);
      return true;
    }
    if (m == DLG_COMMAND && (id == 101 || id == 102) && code == DLG_SELCHANGE) {
      const int other = id == 101 ? 102 : 101;
      if (b.sel(other) != b.sel(id)) b.set_sel(other, b.sel(id));
      return true;
    }
    return m == DLG_COMMAND || m == DLG_CLOSE;
  }, patch_state().progress);
}

// An item the copy leaves out, named with why (CP932).
void skipped(const std::string& path, const std::string& why) {
  patch_state().skipped.push_back(path + " (" + why + ")");
}

// A release item that is a link, or lies in a folder that is one: refused with its box.
void link_refused(const std::string& src_dir, const std::string& src_name, const std::string& path) {
  const std::string src = plat_utf8_to_cp932(ver_join_host(src_dir, src_name));
  msg_res(1035, PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION, src);
  skipped(path, src + sj(" はリンク"));
}

// The destination folder of an item and the folders above it up to the install folder, made
// when missing (the information file's folders are plain relative paths).
void folders_make(const std::string& cp932_folder) {
  const patch_run& run = patch_state();
  if (cp932_folder == ".") return;
  for (size_t i = 0; i <= cp932_folder.size(); ++i) {
    const auto c = i < cp932_folder.size() ? static_cast<unsigned char>(cp932_folder[i]) : '\\';
    if (i < cp932_folder.size() && plat_is_lead_byte(c)) {
      ++i;
      continue;
    }
    if (c != '\\') continue;
    const std::string dir = ver_join(run.install_folder, cp932_folder.substr(0, i));
    if (!plat_mkdir(dir)) comp_logf("kobupatch: %s cannot be made (%s)\n", dir.c_str(), plat_error_text(errno).c_str());
  }
}

// 0 install, 1 abort the run, 2 skip the item, 5 a text did not fit.
int find_target(bool shared, const std::string& dst_name, std::string& dest_dir,
                std::string& cur_dir, const std::string& src_dir, const std::string& src_name) {
  const std::string app_dir = dest_dir;
  for (;;) {
    dest_dir = app_dir;
    const unsigned flags = ver_find_file(shared, dst_name, dest_dir, cur_dir);
    const std::string src = ver_join_host(src_dir, src_name);
    if (!(flags & VFF_FILEINUSE)) {
      if (flags == 0 && !cur_dir.empty()) {
        const int t = compare_file_times(src, ver_join(cur_dir, dst_name));
        if (t == 3 || t == 4) return 2;
      }
      return flags & VFF_BUFFTOOSMALL ? 5 : 0;
    }
    if (compare_file_times(src, ver_join(cur_dir, dst_name)) == 4) return 2;
    const int choice = file_in_use(ver_join(cur_dir, dst_name));
    if (choice == 3) {
      patch_state().fault = ver_join(cur_dir, dst_name) + " (" + sj("使用中") + ")";
      return 1;
    }
    if (choice == 5) {
      skipped(ver_join(cur_dir, dst_name), sj("使用中"));
      return 2;
    }
  }
}

// 0 installed (or nothing to do), 1 abort the run, 2 skip the item, 3 the source cannot be read.
int install_file(unsigned flags, const std::string& src_name, const std::string& dst_name,
                 const std::string& src_dir, const std::string& dst_dir, const std::string& cur_dir,
                 const std::string& key, const std::string& label) {
  patch_run& run = patch_state();
  const std::string new_version = ver_release_version(run.manifest_folder, key);
  const std::string cur_version = cur_dir.empty() ? "" : ver_installed_version(run.install_folder, key);
  static constexpr std::pair<unsigned, int> kErrors[] = {
      {VIF_CANNOTCREATE, 1015}, {VIF_CANNOTDELETE, 1016}, {VIF_CANNOTRENAME, 1017},
      {VIF_OUTOFSPACE, 1012},   {VIF_ACCESSVIOLATION, 1013}, {VIF_SHARINGVIOLATION, 1014},
      {VIF_FILEINUSE, 1010},    {VIF_OUTOFMEMORY, 1018},  {VIF_CANNOTREADDST, 1020},
      {VIF_WRITEPROT, 1021}};
  for (;;) {
    std::string tmp;
    const unsigned r = ver_install_file(flags, src_name, dst_name, src_dir, dst_dir, cur_dir,
                                        new_version, cur_version, tmp);
    const std::string path = ver_join(cur_dir.empty() ? dst_dir : cur_dir, dst_name);
    if (r & VIF_SRCLINK) {
      link_refused(src_dir, src_name, path);
      return 2;
    }
    int id = 0;
    for (const auto& [flag, text] : kErrors)
      if (r & flag) id = text;
    if (id) {
      const int err = errno;
      const int answer = msg_res(id, PLAT_MB_ABORTRETRYIGNORE | PLAT_MB_ICONQUESTION, path);
      if (answer == PLAT_IDRETRY) continue;
      if (answer != PLAT_IDIGNORE) {
        run.fault = path + " (" + plat_error_text(err) + ")";
        return 1;
      }
      skipped(path, plat_error_text(err));
      return 2;
    }
    if (r & VIF_CANNOTREADSRC) return 3;
    if (!(r & (VIF_MISMATCH | VIF_SRCOLD | VIF_DIFFLANG | VIF_DIFFCODEPG | VIF_DIFFTYPE))) return 0;
    // The list of the new file shows the source (the copy leaves no temporary file).
    const ver_file_facts existing{plat_host_path(ver_join(cur_dir, dst_name)), cur_version, run.installed, label, dst_name};
    const ver_file_facts fresh{ver_join_host(src_dir, src_name), new_version, run.fresh, label, dst_name};
    const int choice = version_conflict(r, existing, fresh);
    if (choice == 6) {
      flags |= VIFF_FORCEINSTALL;
      continue;
    }
    if (choice == 7) skipped(path, sj("既存のファイルを残しました"));
    return choice == 7 ? 2 : choice == 3 ? 1 : 0;
  }
}

// The temporary files that a killed run of the installer (or of another program) left in a
// destination folder: named with the mark of the file seam and a process that has ended.
void sweep_once(const std::string& dir, std::vector<std::string>& swept) {
  if (std::find(swept.begin(), swept.end(), dir) != swept.end()) return;
  swept.push_back(dir);
  for (const std::string& name : plat_list_dir(dir))
    if (plat_file_temp_orphaned(name)) plat_remove(ver_join(dir, name));
}

}  // namespace

int compare_file_times(const std::string& src_host, const std::string& existing_win) {
  plat_file* s = plat_file_open_host(src_host, PLAT_READ);
  if (!s) return 0;
  const int64_t ts = plat_file_mtime(s);
  plat_file_close(s);
  plat_file* e = plat_file_open(existing_win, PLAT_READ);
  if (!e) return 1;
  const int64_t te = plat_file_mtime(e);
  plat_file_close(e);
  return ts > te ? 2 : ts < te ? 3 : 4;
}

int copy_files() {
  patch_run& run = patch_state();
  dlg_center(kProgress, false);
  run.progress = dlg_modeless(kProgress, progress_proc);
  if (!run.progress) return 0;
  dlg_box& b = *run.progress;
  b.set_text(103, sj("ファイルコピー中 ..."));
  const size_t total = run.inf.files.size();
  progress_draw(b, 0, total);
  std::vector<std::string> swept;
  for (size_t i = 0; i < total; ++i) {
    progress_draw(b, i + 1, total);
    for (;;) {
      pump();
      if (run.cancelled) return 0;
      inf_item_texts it;
      if (!inf_item_get(run.inf, i, it)) return 0;
      b.set_text(104, it.label);
      const std::string src_dir = host_below(run.src_folder, it.src_folder);
      std::string dst_dir = win_below(run.install_folder, it.dst_folder), cur_dir;
      const std::string src_name = plat_cp932_to_utf8(it.src_name);
      // Nothing of the release is read through a link: its bytes may lie outside it.
      if (ver_source_linked(run.src_folder, src_dir, src_name)) {
        link_refused(src_dir, src_name, ver_join(dst_dir, it.dst_name));
        break;
      }
      folders_make(it.dst_folder);
      sweep_once(dst_dir, swept);
      const int found = find_target(it.shared != 0, it.dst_name, dst_dir, cur_dir, src_dir, src_name);
      if (found == 1 || found == 5) return 0;
      if (found == 2) break;
      const int done = install_file(0, src_name, it.dst_name, src_dir, dst_dir, cur_dir,
                                    it.dst_folder + "\\" + it.dst_name, it.label);
      if (done == 1) return 0;
      if (done != 3) break;
      if (insert_disk(it.disk_label) != 1) return 0;
    }
  }
  return 1;
}

void patch_renames() {
  const std::string& inst = patch_state().install_folder;
  static constexpr std::pair<const char*, const char*> kRenames[] = {
      {"kobuvw.exe", "kobuview.exe"},
      {"wsr\\Wk_2jiza.ws", "wsr\\Wk_2jizai.ws"},
      {"wsr\\Wk_mense.ws", "wsr\\Wk_mensen.ws"},
      {"Zmast\\m1\\WK_MENSE.dat", "Zmast\\m1\\WK_MENSEN.dat"},
      {"Zmast\\m2\\WK_MENSE.dat", "Zmast\\m2\\WK_MENSEN.dat"},
      {"Zmast\\m3\\WK_MENSE.dat", "Zmast\\m3\\WK_MENSEN.dat"},
      {"Zmast\\m4\\WK_MENSE.dat", "Zmast\\m4\\WK_MENSEN.dat"},
      {"Zmast\\m5\\WK_MENSE.dat", "Zmast\\m5\\WK_MENSEN.dat"},
  };
  // Each a rename(2) of a regular file, which replaces the new name at once; a missing old
  // name leaves both as they are; a link is never followed nor moved.
  for (const auto& [from, to] : kRenames) {
    const std::string old_name = ver_join(inst, from), new_name = ver_join(inst, to);
    if (!plat_is_regular(old_name) || plat_is_symlink(old_name) || plat_is_symlink(new_name)) continue;
    plat_rename(old_name, new_name);
  }
}
