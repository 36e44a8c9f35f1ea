// Fuzzes the pile master program's load of its two masters (FTPMAS.DAT, FTPMAS2.DAT in the
// installation's Zmast folder) as its start makes it (the af table, folder 0, the work window
// for the status line), and the write-back of its end. A master it refused is left exactly as
// it was.
//
// Input: byte 0 bits 0-1 name the masters that take the input (1 FTPMAS, 2 FTPMAS2, both for
// 0 or 3), bit 2 asks for the write-back after the load; byte 1 bit 0 set: the rest is the file as it stands; clear: the rest, from byte 6,
// is written over a whole master of six empty records (its header counting six) at the offset
// of bytes 2-5 (little-endian, modulo the file's size), so that a short input reaches any
// byte of a full-sized master.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/master/pm_start.h"
#include "pilemaster/master/pm_table.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_shell.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "tests/support/scratch_project.h"

namespace {

struct stopped {};

int g_which = 0;  // byte 0 of the input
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
  // The program's trace lines go to the standard output: not shown.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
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

// The load and, when asked and no master was refused, the write-back; true when one was
// refused. A box the run shows has no answer: the run stops there.
bool load_and_write() {
  pm_program_reset();
  plat_script_reset();
  xw_init(0, 0);
  pm_af_init();
  af_bset(0);
  ks_in_si = 1;
  tw_table_init();
  pm_shell().win.work = tw_create(24, 32, 624, 480, 40);
  try {
    pm_mas_load();
    if (!pm_shell().refused && (g_which & 4)) pm_mas_write();
  } catch (const stopped&) {
  }
  const bool refused = pm_shell().refused;
  pm_program_reset();
  return refused;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  setup_once();
  g_which = data[0];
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
  const bool refused = load_and_write();
  for (int m = 0; m < 2; ++m) {
    std::string now;
    if (!plat_file_read_all(kMasters[m], now)) std::abort();
    if (refused && now != written[m]) std::abort();
  }
  return 0;
}
