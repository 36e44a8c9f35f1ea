// Start sequence of the installer, its message boxes and the placement of its dialogs.
#include "updater/patch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/version.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "updater/verinst.h"

const std::vector<const char*>& patch_dialog_texts();

namespace {

constexpr const char kTitle[] = "Lumira3 VersionUp";
constexpr size_t kMsgMax = 199;
constexpr size_t kSettingsBytes = 300;
constexpr unsigned kInfoBox = PLAT_MB_OK | PLAT_MB_ICONINFORMATION | PLAT_MB_TASKMODAL;

// The string table (UTF-8 here, CP932 when shown).
const std::map<int, const char*>& strings() {
  static const std::map<int, const char*> table = {
      {1002, "メモリが足りません．他のアプリケーションをクローズしてから実行してください．"},
      {1003, "ファイル %s が見つかりません．フロッピーディスクを調べてください．"},
      {1005, "バージョンアップに失敗しました。\n[1005]"},
      {1009, "バージョンアップが正常に完了しませんでした．中止しますか?"},
      {1010, "%s は使用中です．"},
      {1011, "バージョンアップに失敗しました。\n[1011]"},
      {1012, "コピー先のドライブに必要な空きスペースがありません．"},
      {1013, "アクセス違反が発生しました．"},
      {1014, "共有違反が発生しました．"},
      {1015, "コピー先のドライブに新しいファイルを作成することができません．"},
      {1016, "既存のファイルまたはテンポラリファイルを削除できません．"},
      {1017, "テンポラリファイルのファイル名を変更できません．"},
      {1018, "ファイルをインストールするのに必要なメモリが確保できません．"},
      {1020, "既存のファイルを読み込めません．"},
      {1021, "既存のファイルが書き込み禁止になっています．"},
      {1022, "既存のファイルとインストールするファイルが一致しません．"},
      {1023, "インストールするファイルより既存のファイルの方が新しいファイルです．"},
      {1024, "既存のファイルとインストールするファイルの言語が違います．"},
      {1025, "既存のファイルとインストールするファイルのコードページが違います．"},
      {1026, "既存のファイルとインストールするファイルのタイプが違います．"},
      {1028, "バージョンアップが完了しました。"},
      {1029, "ヴァージョンアップに必要なファイルがありません。"},
      {1030, "ウインドウズのディレクトリがみつかりません。"},
      {1032, "既存のLumiraの方が新しいバージョンです。"},
      // The installer's own: the items not installed, a link in the release.
      {1034, "次のファイルはインストールされませんでした。バージョンアップは完了していません。\n%s"},
      {1035, "%s はリンクのため、インストールしません。"},
  };
  return table;
}

// A refusal: its box, and the reason (UTF-8) as the run's failure.
int refuse(int id, const std::string& why, std::string_view arg = {}) {
  // Noted first: a headless run that stops at the box has the reason recorded.
  plat_run_failed(plat_utf8_to_cp932(why));
  msg_res(id, kInfoBox, arg);
  return 1;
}

// "<file> cannot be written (<cause>)" of a write that failed with errno err, UTF-8.
std::string write_fault(const std::string& win_path, int err) {
  return plat_cp932_to_utf8(win_path) + " cannot be written (" + plat_cp932_to_utf8(plat_error_text(err)) + ")";
}

// Line 1 of the mark of an upgrade that did not finish, "" when there is none.
std::string half_upgrade(const std::string& install) {
  std::string text;
  if (install.empty() || !plat_file_read_all(install + "\\" + kUpgradeMark, text)) return "";
  return plat_trim(text.substr(0, text.find_first_of("\r\n")));
}

// The items the copy did not install, as the closing box lists them: as many as the box
// holds, then how many more.
std::string skipped_list(const std::vector<std::string>& skipped) {
  std::string list;
  for (size_t i = 0; i < skipped.size(); ++i) {
    const std::string more = sj("ほか ") + std::to_string(skipped.size() - i) + sj(" 個");
    const std::string line = (list.empty() ? "" : "\n") + skipped[i];
    if (list.size() + line.size() + more.size() + 1 > 120) return list.empty() ? more : list + "\n" + more;
    list += line;
  }
  return list;
}

// Line 1 of the settings file names the install folder: at most 300 bytes are read, cut at
// the first line feed, a carriage return and blanks dropped; it must name a drive letter and
// an existing folder below it. "" when it does not (why says so).
std::string install_folder_of(const std::string& settings, std::string& why) {
  std::string bytes;
  if (!plat_file_read_all(settings, bytes)) {
    why = plat_cp932_to_utf8(settings) + " cannot be read";
    return "";
  }
  bytes.resize(std::min(bytes.size(), kSettingsBytes));
  bytes = bytes.substr(0, bytes.find('\n'));
  std::string line = plat_trim(bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  while (line.size() > 3 && (line.back() == '\\' || line.back() == '/')) line.pop_back();
  const auto letter = static_cast<unsigned char>(line.empty() ? 0 : line[0]);
  if (line.size() < 2 || !std::isalpha(letter) || line[1] != ':') {
    why = plat_cp932_to_utf8(settings) + ": line 1 names no drive and folder";
    return "";
  }
  line[0] = static_cast<char>(std::toupper(letter));
  if (!plat_is_dir(line) || plat_is_symlink(line)) {
    why = plat_cp932_to_utf8(settings) + ": the install folder " + plat_cp932_to_utf8(line) +
          " is no folder";
    return "";
  }
  return line;
}

// The settings chain read the way the other programs read it, without its warning: the
// installer shows nothing when the settings file is missing.
void settings_read(bool settings_sound) {
  if (settings_sound) wfc_ini_read();
}

}  // namespace

patch_run& patch_state() {
  static patch_run run;
  return run;
}

void patch_reset() {
  patch_run& r = patch_state();
  if (r.progress) dlg_destroy(r.progress);
  r = patch_run{};
}

void patch_dialogs_load() {
  for (const char* text : patch_dialog_texts()) {
    std::string err;
    if (!dlg_register_template_text(text, &err)) plat_fail(err);
  }
}

std::string msg_text(int id, std::string_view arg) {
  const auto it = strings().find(id);
  const std::string fmt = it == strings().end() ? std::string() : sj(it->second);
  // Only %s, and only the caller's one argument: nothing of the argument is read as a format.
  std::string out;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 's') {
      out += arg;
      ++i;
    } else {
      out += fmt[i];
    }
  }
  out.resize(plat_cp932_cut(out.c_str(), out.size(), kMsgMax));
  return out;
}

int msg_res(int id, unsigned style, std::string_view arg) {
  return plat_message_box(msg_text(id, arg).c_str(), kTitle, style);
}

void dlg_center(std::string_view name, bool beep) {
  const dlg_template* t = dlg_find_template(name);
  if (!t) return;
  dlg_template c = *t;
  c.caption = patch_state().inf.app_name;
  const dlg_box probe(c, [](dlg_box&, dlg_msg, int, int) { return false; }, nullptr);
  int sw = 0, sh = 0;
  plat_screen_size(&sw, &sh);
  const int w = probe.client_width(), h = probe.client_height() + PLAT_CAPTION_HEIGHT;
  c.x = std::max(0, (sw - w) / 2) * 4 / probe.base_x();
  c.y = std::max(0, (sh - h) / 3) * 8 / probe.base_y();
  dlg_register_template(c);
  if (beep) plat_beep(0);
}

int patch_start(const std::string& src_folder) {
  patch_reset();
  patch_run& run = patch_state();
  run.src_folder = run.manifest_folder = src_folder;
  const std::string settings = plat_windows_dir() + "\\KOBU_3.ini";
  std::string settings_fault;
  const std::string install = install_folder_of(settings, settings_fault);
  // 1. The settings chain and the installed version.
  settings_read(!install.empty());
  run.installed = installed_version_text();
  // 3, 4. The information file, read while dialog 1 is shown.
  dlg_center("1", false);
  dlg_box* init = dlg_modeless("1", [](dlg_box&, dlg_msg, int, int) { return false; });
  const std::string inf_path = ver_join_host(src_folder, kPatchInf);
  const int loaded = inf_load(run.inf, inf_path);
  dlg_destroy(init);
  if (loaded == 1) return refuse(1002, "no memory for the information file");
  if (loaded != 0)
    return refuse(1003, inf_path + ": " + (loaded == 2 ? "cannot be opened" : run.inf.fault),
                  plat_utf8_to_cp932(inf_path));
  run.fresh = run.inf.version;
  // 5. The version gate: an installation of a later version is left alone; so is one whose
  // upgrade to a later version did not finish (that release finishes it).
  if (std::strtod(run.fresh.c_str(), nullptr) < std::strtod(run.installed.c_str(), nullptr))
    return refuse(1032, "the installed version " + run.installed + " is later than " + run.fresh);
  const std::string half = half_upgrade(install);
  if (!half.empty() && std::strtod(run.fresh.c_str(), nullptr) < std::strtod(half.c_str(), nullptr))
    return refuse(1032, "the upgrade to " + half + " did not finish: its release finishes it, not " + run.fresh);
  // 6, 7. The Windows folder and the settings file.
  if (!plat_is_dir(plat_windows_dir())) return refuse(1030, "no Windows folder");
  if (install.empty()) return refuse(1029, settings_fault);
  // 8. Confirmation.
  dlg_center("12", false);
  const int answer = dlg_modal("12", [&run](dlg_box& b, dlg_msg m, int id, int) {
    if (m == DLG_INIT) {
      b.set_text(1008, "[" + run.installed + "]  " + sj("→") + "  [" + run.fresh + "]");
      return true;
    }
    if (m == DLG_COMMAND && (id == 1 || id == 2)) {
      b.end(id == 1 ? 0 : 1);
      return true;
    }
    return false;
  });
  if (answer != 0) return 0;
  // 9. The install folder, and the upgrade marked as under way before the first file is
  // copied; the version is stamped last.
  run.install_folder = install;
  const std::string mark = install + "\\" + kUpgradeMark;
  if (!half.empty())
    comp_logf("kobupatch: the upgrade to %s did not finish; this run of %s finishes it\n", half.c_str(), run.fresh.c_str());
  if (!plat_file_replace_text(mark, run.fresh + "\n"))
    return refuse(1005, "the upgrade cannot be begun: " + write_fault(mark, errno));
  // 13. The master-set folders, then the copy with its progress dialog.
  plat_mkdir(install + "\\Zmast");
  for (int m = 1; m <= 5; ++m) plat_mkdir(install + "\\Zmast\\m" + std::to_string(m));
  const int copied = copy_files();
  if (run.progress) dlg_destroy(run.progress);
  run.progress = nullptr;
  if (copied != 1)
    return refuse(1011, run.cancelled   ? std::string("the copy was cancelled")
                        : run.fault.empty() ? std::string("the copy was aborted")
                                            : "the copy was aborted at " + plat_cp932_to_utf8(run.fault));
  patch_renames();
  // A release not installed whole is no upgrade: its items are named, the version stays.
  if (!run.skipped.empty()) {
    std::string all;
    for (const std::string& item : run.skipped) all += (all.empty() ? "" : ", ") + plat_cp932_to_utf8(item);
    return refuse(1034, std::to_string(run.skipped.size()) + " files of the release " + run.fresh +
                            " were not installed: " + all, skipped_list(run.skipped));
  }
  // 11, 12. The new version stored and read back through the settings chain; the mark goes.
  if (version_store(run.fresh) != 1)
    return refuse(1005, "the new version cannot be stored: " + write_fault(install + "\\" + KOBU_VERSION_FILE, errno));
  settings_read(true);
  if (installed_version_text() != run.fresh)
    return refuse(1005, "the version store reads back " + installed_version_text());
  if (!plat_remove(mark)) comp_logf("kobupatch: %s cannot be removed\n", mark.c_str());
  msg_res(1028, kInfoBox);
  return 0;
}
