// The submission print of the whole calculation document in this process, on sample 3 (made
// with the test builder) and on a 20 x 20-span 3-storey building, each calculated here by the
// model generation and the engine: the items the submission pre-selection ticks printed in
// submission order into one PDF, with the legend blocks and the contents page. It prints the
// pages, pages per second and bytes per page, beside a PDF of the same page count holding only
// plain text lines (60 a page) written through the same print job in the same run (the
// baseline), and their ratio. Exit code 2 when a building cannot be calculated or the viewer
// cannot start on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/viewer/bench_buildings.h"
#include "bench/viewer/bench_time.h"
#include "common/recfile/records/engine.h"
#include "engine/control/calc_main.h"
#include "engine/control/driver.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/scratch_project.h"
#include "viewer/core/ctx.h"
#include "viewer/print/prnjob.h"
#include "viewer/shell/printrun.h"
#include "viewer/shell/select.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

// Pages and bytes of a written PDF.
struct pdf_size {
  int pages = 0;
  size_t bytes = 0;
};
pdf_size size_of(const std::string& win_path) {
  std::string t;
  pdf_size s;
  if (!plat_file_read_all(win_path, t)) return s;
  s.bytes = t.size();
  for (size_t p = t.find("/Type /Page"); p != std::string::npos; p = t.find("/Type /Page", p + 1))
    s.pages += t.compare(p, 12, "/Type /Pages") != 0;
  return s;
}

void document(const char* title, const kobu_test::building& b, int16_t slot) {
  const road_steps::generated_model g = bench_buildings::calculated(title, b, slot);
  wfc_closeall();

  viewer_reset();
  view_bind();
  bench_require(view_startup(std::to_string(slot).c_str()) == 0, std::string(title) + ": the viewer does not start");
  view().sel.set = 1;
  subm_preselect();
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    view_item& it = view().items[static_cast<size_t>(i)];
    it.selected = i < SEL_ITEMS && view().sel.checked[static_cast<size_t>(i)] && it.enabled == 1 ? 1 : 0;
  }
  constexpr int kReps = 3;
  pdf_size doc;
  const double print = fastest(kReps, [&] {
    bench_require(print_selected(SEL_SUBMISSION) == 1, std::string(title) + ": the submission print failed");
    doc = size_of(view().sel.last_pdf);
  });
  bench_require(doc.pages > 0, std::string(title) + ": the document holds no page");
  // The baseline: as many pages of 60 plain lines through the same print job.
  const std::string plain = view().sel.last_pdf + ".PLAIN.PDF";
  pdf_size base;
  const double lines = fastest(kReps, [&] {
    bench_require(prn_start_job(plain, 1, 0, "1.0", 9, "", 1) == 0, "the baseline PDF cannot be started");
    for (int p = 0; p < doc.pages; ++p) {
      page_heading();
      for (int r = 4; r < 64; ++r) page_text(2, r, "  0123456789 ABCDEFGHIJ 0123456789 ABCDEFGHIJ 0123456789 ABCDEFGHIJ");
      page_end();
    }
    bench_require(prn_end_job(0) == 0, "the baseline PDF cannot be written");
    base = size_of(plain);
  });
  std::printf("\n%s: %d elements\n", title, g.elements);
  std::printf("  submission print: %d pages in %.1f ms, %.1f pages/s, %zu bytes/page\n", doc.pages, print * 1e3,
              print > 0 ? doc.pages / print : 0.0, doc.bytes / static_cast<size_t>(doc.pages));
  std::printf("  plain lines (baseline): %d pages in %.1f ms, %.1f pages/s, %zu bytes/page\n", base.pages,
              lines * 1e3, lines > 0 ? base.pages / lines : 0.0,
              base.pages > 0 ? base.bytes / static_cast<size_t>(base.pages) : 0);
  std::printf("  print / baseline = %.2f (time), %.2f (bytes)\n", lines > 0 ? print / lines : 0.0,
              base.bytes > 0 ? static_cast<double>(doc.bytes) / static_cast<double>(base.bytes) : 0.0);
  view_model_free();
  viewer_reset();
  wfc_closeall();
}

}  // namespace

int main() { return bench_buildings::on_both(true, document); }
