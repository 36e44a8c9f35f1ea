// Any bytes as the size list KOBU.wbd of a backup set: the reader must take only sizes it can
// trust, and a restore from the set must refuse any list that does not match the files there,
// leaving the project folder as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "input/backup/backup.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/support/scratch_project.h"

namespace {

// Yes and OK to everything but a further volume, which is never there.
int answer(const char* text, const char*, unsigned type) {
  if (std::strstr(text, sj("枚目のフロッピーを入れてください"))) return PLAT_IDNO;
  return (type & 0xF) == PLAT_MB_OK ? PLAT_IDOK : PLAT_IDYES;
}

std::string g_before;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = false;
  if (!init) {
    init = true;
    if (kobu_test::scratch_project().empty()) std::abort();
    plat_set_msgbox_backend(answer);
    disk_free_set([](const char*) { return int64_t{1000000}; });  // a floppy: 1,024,000
    plat_file_set_sync(false);
    // A project of two work files and its backup set.
    std::string rcnt(400, '\0'), wkibo(2000, '\0');
    for (size_t i = 0; i < wkibo.size(); ++i) wkibo[i] = static_cast<char>(i * 7 % 251);
    plat_file_replace("C:\\D\\zd001\\RCNT.DAT", rcnt);
    plat_file_replace("C:\\D\\zd001\\WKIBO.DAT", wkibo);
    plat_mkdir("C:\\BK");
    if (proj_backup(wfc_slot_table(), "C:\\D\\zd001", "C:\\BK\\zd001") != 0) std::abort();
    plat_mkdir("C:\\D\\zd002");
    plat_file_replace("C:\\D\\zd002\\RCNT.DAT", "kept");
    plat_file_read_all("C:\\D\\zd002\\RCNT.DAT", g_before);
  }
  plat_script_reset();
  const std::string text(reinterpret_cast<const char*>(data), size);
  wbd_set set;
  if (wbd_parse(text, set) == 0) {
    for (int64_t s : set.size)
      if (s < 0) std::abort();
    wbd_set again;
    if (wbd_parse(wbd_text(set), again) != 0 ||
        std::memcmp(again.size, set.size, sizeof set.size) != 0 || again.capacity != set.capacity)
      std::abort();
  }
  plat_file_replace("C:\\BK\\zd001\\KOBU.wbd", text);
  if (proj_restore(wfc_slot_table(), "C:\\BK\\zd001", "C:\\D\\zd002") != 0) {
    std::string now;
    plat_file_read_all("C:\\D\\zd002\\RCNT.DAT", now);
    if (now != g_before) std::abort();
  } else {
    // A list that matches the set restores the project; put the folder back for the next run.
    plat_file_replace("C:\\D\\zd002\\RCNT.DAT", g_before);
  }
  return 0;
}
