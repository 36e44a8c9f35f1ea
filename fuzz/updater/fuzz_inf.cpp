// Fuzzes the installer's information file (kobupatch.INF): the file read as the installer
// reads it, its parse, and the texts of every file item. A text that parses names only plain
// relative folders and names below their roots, and items whose disk and folders exist.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/plat_file.h"
#include "tests/support/scratch_project.h"
#include "updater/inf.h"

namespace {

const std::string& scratch_file() {
  static const kobu_test::ScratchRoot root;  // removed at the end of the run
  static const std::string path = root.dir().empty() ? "" : root.dir() + "/kobupatch.INF";
  if (path.empty()) std::abort();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  inf_info parsed;
  const int from_text = inf_parse(parsed, text);
  if (!plat_file_replace_host(scratch_file(), text)) std::abort();
  inf_info loaded;
  const int r = inf_load(loaded, scratch_file());
  // The file is read up to its first kInfBytes bytes; within them it is the text.
  if (size <= kInfBytes && (r == 0) != (from_text == 1)) std::abort();
  if (r != 0) return 0;
  for (const inf_dir& d : loaded.src_dirs)
    if (!inf_path_fault(d.folder, true).empty()) std::abort();
  for (const inf_dir& d : loaded.dst_dirs)
    if (!inf_path_fault(d.folder, true).empty()) std::abort();
  for (size_t i = 0; i < loaded.files.size(); ++i) {
    inf_item_texts t;
    if (!inf_item_get(loaded, i, t)) std::abort();
    if (!inf_path_fault(t.src_name, false).empty() || !inf_path_fault(t.dst_name, false).empty() ||
        !inf_path_fault(t.src_folder, true).empty() || !inf_path_fault(t.dst_folder, true).empty())
      std::abort();
  }
  inf_item_texts none;
  if (inf_item_get(loaded, loaded.files.size(), none)) std::abort();
  return 0;
}
