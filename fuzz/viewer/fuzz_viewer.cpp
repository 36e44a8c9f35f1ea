// A sound project damaged anywhere (fuzz/project/project.h), then the viewer's readers as its
// start-up runs them, with the file check on: the error report, the model (M_INIT), the job
// records, the frame-line and storey tables (view_job_load) and the memo of the output
// selection. With
// KOBU_FUZZ_LISTS the selector then picks a text item of the document, whose list is built
// from the damaged files. Every reader either refuses what it reads or fills its tables and
// pages within their bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"
#include "fuzz/project/project.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/core/items.h"
#include "viewer/core/template.h"
#include "viewer/shell/errreport.h"
#include "viewer/shell/select.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

// The installation's settings file names C:\K, whose template folder holds the page
// templates of the source tree (CP932, as installed).
bool install() {
  kobu_fuzz::project_dir();
  plat_mkdir(plat_windows_dir());
  plat_file_replace(plat_windows_dir() + "\\KOBU_3.INI", "C:\\K\r\n");
  plat_mkdir("C:\\K\\wsdir");
  for (const auto& e : std::filesystem::directory_iterator(KOBU_FUZZ_TEMPLATES)) {
    const std::string n = e.path().filename().string();
    if (n.size() < 3 || (n.substr(n.size() - 3) != ".WS" && n.substr(n.size() - 3) != ".ws")) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    plat_file_replace("C:\\K\\wsdir\\" + n, plat_utf8_to_cp932(ss.str()));
  }
  return true;
}

#ifdef KOBU_FUZZ_LISTS
// The text items whose lists this build holds.
const std::vector<int>& text_items() {
  static const std::vector<int> items = [] {
    viewer_reset();
    view_bind();
    wsdir_init();
    std::vector<int> v;
    for (int i = 0; i < VIEW_ITEMS; ++i)
      if (outlst(i).enabled > 0 && out_text_code(outlst(i).code) && item_missing(i).empty()) v.push_back(i);
    return v;
  }();
  return items;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = install();
  (void)installed;
#ifdef KOBU_FUZZ_LISTS
  const std::vector<int>& items = text_items();
#endif
  const uint16_t selector = kobu_fuzz::project_put(data, size);
  viewer_reset();
  view_bind();
  wfc_closeall();
  wfc_project_set(1);
  view_ctx& v = view();
  if (!wsdir_init()) __builtin_trap();
  v.job.project = 1;
  error_report(1);
  const int model = view_job_load();
  if (std::getenv("KOBU_FUZZ_LOG")) std::fprintf(stderr, "job load %d\n", model);
  if (model == 0) {
#ifdef KOBU_FUZZ_LISTS
    if (!items.empty()) {
      const int i = items[selector % items.size()];
      v.shared.damaged.clear();
      v.shared.item_code = outlst(i).code;
      const int rc = v.hooks.item_build(static_cast<int16_t>(i));
      const item_page& p = v.pages[static_cast<size_t>(i)];
      if (std::getenv("KOBU_FUZZ_LOG"))
        std::fprintf(stderr, "item %d (code %d): %d, %d lines\n", i, outlst(i).code, rc, p.dnt);
      const int lines = p.dnt_max * (doubled_buffers(p.code) ? 2 : 1);
      if (rc >= 0 && (p.dnt < 0 || p.dnt > lines)) __builtin_trap();
    }
#else
    (void)selector;
#endif
    out0_memo_load();
  }
  view_model_free();
  reccheck_gate_on(false);
  kobu_fuzz::log_show();
  return 0;
}
