/*
 * Writes KOBU_3.INI and CRDIR.DAT only where they are absent, then reads the chain back and makes
 * the folder it names. Each step returns its reason on failure, so the later ones run only after
 * the earlier have succeeded.
 */
#include "tools/settings_layout.h"

#include <cerrno>

#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"

std::string settings_lay_out(const std::string& inst, const std::string& data) {
  char windir[50];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\KOBU_3.INI";
  if (!plat_exists(ini) && wfc_ini_write(inst.c_str()) != 1) return "cannot write " + plat_host_path(ini);
  if (!plat_exists(inst + "\\CRDIR.DAT") && !plat_file_replace_text(inst + "\\CRDIR.DAT", data + "\n"))
    return "cannot write CRDIR.DAT";
  if (const std::string why = wfc_ini_fault(); !why.empty())
    return "the settings are refused: " + plat_cp932_to_utf8(why);
  // The folder made below comes from this read, so an existing CRDIR.DAT outweighs the data
  // argument.
  if (const int r = wfc_ini_read(); r != 0) return "settings chain incomplete (" + std::to_string(r) + ")";
  // The data folder the settings chain names (a relative one lies in the installation folder).
  if (!plat_mkdir(wfc_dataroot()))
    return "the data folder " + plat_cp932_to_utf8(wfc_dataroot()) + " cannot be made: " +
           plat_cp932_to_utf8(plat_error_text(errno));
  return "";
}
