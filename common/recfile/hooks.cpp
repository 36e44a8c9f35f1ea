// The program hooks: each program binds its own; unbound ones do nothing and return 0.
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {
// Value-initialised, so until wfc_set_hooks runs the forwarders find no function and return their
// fallback.
wfc_hooks g_hooks{};
wfc_file_dlg_fn g_file_dlg = nullptr;
}  // namespace

// Replaces the whole table: a member left null here unbinds what an earlier call bound.
void wfc_set_hooks(const wfc_hooks& hooks) { g_hooks = hooks; }

// Callers such as stage_copy take 0 as success, so with nothing bound a copy counts as done though
// no file was written.
int hook_lz_file_copy(const char* src, const char* dst) {
  return g_hooks.lz_file_copy ? g_hooks.lz_file_copy(src, dst) : 0;
}
int hook_backup_restore(int mode, const wfc_slot_rec* cat, const char* src, const char* dst) {
  return g_hooks.backup_restore ? g_hooks.backup_restore(mode, cat, src, dst) : 0;
}
int hook_draw_rec_save(int32_t flags) {
  return g_hooks.draw_rec_save ? g_hooks.draw_rec_save(flags) : 0;
}
int32_t hook_draw_flags_get() { return g_hooks.draw_flags_get ? g_hooks.draw_flags_get() : 0; }
int hook_dxf_import(dxf_import_set* set) { return g_hooks.dxf_import ? g_hooks.dxf_import(set) : 0; }
int hook_list_win_save() { return g_hooks.list_win_save ? g_hooks.list_win_save() : 0; }
int hook_ftd_import(const char* path, const ftd_import_set* copy) {
  return g_hooks.ftd_import ? g_hooks.ftd_import(path, copy) : 0;
}

// Unbound gives -1 here, not the 0 of the other hooks.
int hook_dxf_layers(const char* path, char (*names)[24], int32_t* numbers, int max) {
  return g_hooks.dxf_layers ? g_hooks.dxf_layers(path, names, numbers, max) : -1;
}

int wfc_plain_copy(const char* src, const char* dst) { return plat_file_copy(src, dst) == 0 ? 0 : 1; }

// Also true with nothing bound: stage_copy may then compare bytes and skip an unchanged file.
bool hook_copy_plain() { return !g_hooks.lz_file_copy || g_hooks.lz_file_copy == wfc_plain_copy; }
// True only for wfc_plain_copy itself, which lets stage_copy bypass the hook and copy straight to
// the stage's host path.
bool hook_copy_plain_bound() { return g_hooks.lz_file_copy == wfc_plain_copy; }

void wfc_set_file_dlg(wfc_file_dlg_fn fn) { g_file_dlg = fn; }

int wfc_file_dlg(const char* filter, const char* default_name, char* buf, size_t size) {
  if (g_file_dlg) return g_file_dlg(filter, default_name, buf, size);
  // Headless: the run script names the chosen file ("file <path>" or "file cancel").
  plat_action a = plat_script_take(
      ("open-file choice \"" + plat_cp932_to_utf8(filter ? filter : "") + "\"").c_str(), {"file"});
  if (a.args.empty() || a.args[0] == "cancel") return 0;
  std::string path = plat_utf8_to_cp932(a.args[0]);
  // The terminator counts: with wfc_backup's 512-byte buffer a 511-byte path fits, while 512 bytes
  // returns 0 like a cancel, buf untouched.
  if (path.size() + 1 > size) return 0;
  std::memcpy(buf, path.c_str(), path.size() + 1);
  return 1;
}
