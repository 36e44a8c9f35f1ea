// Fuzzes the pile master program's load of its two masters (FTPMAS.DAT, FTPMAS2.DAT in the
// installation's Zmast folder): the whole program runs on them headless, shows its first
// menu (the guideline names and kinds of the loaded image) and ends, writing the masters back.
// A master it refused is left exactly as it was.
//
// Input: byte 0 bits 0-1 name the masters that take the input (1 FTPMAS, 2 FTPMAS2, both for
// 0 or 3); byte 1 bit 0 set: the rest is the file as it stands; clear: the rest, from byte 6,
// is written over a whole master of six empty records (its header counting six) at the offset
// of bytes 2-5 (little-endian, modulo the file's size), so that a short input reaches any
// byte of a full-sized master.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/master/pm_sheet.h"
#include "pilemaster/master/pm_start.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/form.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_window.h"
#include "tests/support/scratch_project.h"

namespace {

struct stopped {};

constexpr const char* kMasters[2] = {"C:\\KOBU\\Zmast\\FTPMAS.DAT", "C:\\KOBU\\Zmast\\FTPMAS2.DAT"};
constexpr int kFiles[2] = {AF_PMAS, AF_PMAS2};

void setup_once() {
  static bool done = false;
  if (done) return;
  static const kobu_test::ScratchRoot root;  // removed at the end of the run
  if (root.dir().empty()) std::abort();
  plat_set_root(root.dir());
  plat_file_set_sync(false);
  plat_mkdir("C:\\");
  plat_mkdir("C:\\WINDOWS");
  plat_mkdir("C:\\KOBU");
  plat_mkdir("C:\\KOBU\\Zmast");
  if (!plat_file_replace_text("C:\\WINDOWS\\KOBU.INI", "C:\\KOBU\n")) std::abort();
  plat_set_fail_handler([](const std::string&) { throw stopped{}; });
  pm_sheets_bind();
  done = true;
}

// A whole master of six empty records, its header (big-endian) counting six.
std::string whole_master(int file) {
  pm_af_init();
  std::string b(AF_HEADER_SIZE + static_cast<size_t>(af_recsize(file)) * PMAS_RECORDS, '\0');
  const uint32_t count = PMAS_RECORDS, hedval = static_cast<uint32_t>(af_table[file].hedval);
  for (int i = 0; i < 4; ++i) {
    b[static_cast<size_t>(i)] = static_cast<char>(count >> (24 - 8 * i));
    b[static_cast<size_t>(4 + i)] = static_cast<char>(hedval >> (24 - 8 * i));
  }
  return b;
}

// The whole program; true when it refused a master.
bool run_program() {
  pm_program_reset();
  fh::app_reset();
  plat_window_reset();
  plat_headless_reset();
  plat_script_reset();
  // The first menu and the bar left at once; a box the script has no answer for stops it.
  plat_script_load_text("clock 1000\nkey Escape\nkey Escape\n");
  static std::string name = "kobufound", folder = ":0";
  static char* argv[] = {name.data(), folder.data(), nullptr};
  try {
    pm_make_forms(fh::application(), pm_main, 2, argv);
    fh::application().run();
  } catch (const stopped&) {
  }
  const bool refused = pm_shell().refused;
  pm_program_reset();
  fh::app_reset();
  return refused;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  setup_once();
  const int which = (data[0] & 3) == 0 ? 3 : data[0] & 3;
  std::string written[2];
  for (int m = 0; m < 2; ++m) {
    std::string bytes = whole_master(kFiles[m]);
    if (which & (1 << m)) {
      if (data[1] & 1) {
        bytes.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
      } else if (size > 6) {
        const uint32_t at = static_cast<uint32_t>(data[2] | data[3] << 8 | data[4] << 16) |
                            static_cast<uint32_t>(data[5]) << 24;
        const size_t from = at % bytes.size(), n = std::min(size - 6, bytes.size() - from);
        bytes.replace(from, n, reinterpret_cast<const char*>(data) + 6, n);
      }
    }
    if (!plat_file_replace(kMasters[m], bytes)) std::abort();
    written[m] = std::move(bytes);
  }
  // A master the program refused is never written.
  const bool refused = run_program();
  for (int m = 0; m < 2; ++m) {
    std::string now;
    if (!plat_file_read_all(kMasters[m], now)) std::abort();
    if (refused && now != written[m]) std::abort();
  }
  return 0;
}
