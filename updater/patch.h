// The version-up installer: start sequence with the version gate, the confirmation and the
// version store, the copy loop with its dialogs, the renames of older releases' files and
// the closing message. Every question is a dialog or a message box of the platform, so a
// headless run takes its answers from the run script.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "updater/inf.h"

class dlg_box;

constexpr const char kPatchInf[] = "kobupatch.INF";
// The upgrade under way, in the installation folder: line 1 the version being installed. It
// is written before the first file is copied and removed after the version is stamped, so an
// upgrade that did not finish (killed, cancelled, failed) is known at the next start, whose
// copy of the release then finishes it.
constexpr const char kUpgradeMark[] = "VERSION.NEW";

// The run's state, one for the run (patch_reset empties it).
struct patch_run {
  inf_info inf;
  std::string src_folder;      // host folder of the release (the installer's own, or typed)
  std::string manifest_folder; // host folder of the release's information and manifest
  std::string install_folder;  // Windows-style, checked: an existing folder
  std::string installed, fresh;  // installed version text, the release's version text
  dlg_box* progress = nullptr;   // dialog 4 while the copy runs
  bool cancelled = false;        // Cancel of dialog 4 confirmed
  // The items of the release the copy did not install (a link refused, an error ignored, a
  // file in use not installed, an existing later version kept): "<path> (<why>)", CP932.
  std::vector<std::string> skipped;
  std::string fault;  // the latest item that failed, "<path> (<why>)", CP932
};
patch_run& patch_state();
void patch_reset();

// Registers the installer's dialog templates (once).
void patch_dialogs_load();

// The start sequence on the release in host folder src_folder. 0 when the run ended as the
// user chose (installed, or declined at the confirmation); 1 when it was refused or failed
// (the reason noted as the run's failure).
int patch_start(const std::string& src_folder);

// The message box of string id with its %s arguments (texts CP932), owner ignored; the
// button pressed.
int msg_res(int id, unsigned style, std::string_view arg = {});
// The string-table text of id formatted with arg (at most 199 bytes), CP932.
std::string msg_text(int id, std::string_view arg = {});
// Before a dialog opens: its caption becomes AppName, it is placed centred across and a third
// down the screen, and when beep is set the default beep sounds.
void dlg_center(std::string_view name, bool beep);

// The copy of every file item (dialog 4 open): 1 when every item was installed or skipped
// (the skipped ones named in patch_run::skipped), 0 when the run was cancelled or aborted.
int copy_files();
// The renames of older releases' files, after a complete copy.
void patch_renames();
// compare_file_times: 0 the source cannot be opened, 1 the existing file cannot, 2 source
// newer, 3 source older, 4 equal last-write times.
int compare_file_times(const std::string& src_host, const std::string& existing_win);
