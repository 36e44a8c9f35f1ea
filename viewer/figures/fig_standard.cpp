// The standard drawings of item 502: the fourteen installed bitmaps of the scratch folder,
// one a page across the page width below the heading rows, each under the caption
// 枠組壁工法標準仕様図 on the row below the top margin.
#include <string>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_sheets.h"
#include "viewer/print/bitmap.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int kDrawings = 14;

}  // namespace

int draw_standard_figures(int16_t item, int n) {
  const std::string path = std::string(wfc_scrdir()) + "\\hyou" + std::to_string(n) + ".bmp";
  // The heading first: written after the bitmap it would keep the number of the page before.
  fig_rec_call("page start");
  page_start();
  fig_rec_call("page bitmap %s", path.c_str());
  std::string why;
  if (page_bitmap(path, &why) == 0 && !why.empty())
    comp_logf("standard drawing %d: %s %s, the page keeps its caption only\n", n, path.c_str(), why.c_str());
  // The contents page points at the first drawing, where the item begins.
  if (n == 1 && item >= 0 && item < VIEW_PAGE_TABLE) view().job.page_table[static_cast<size_t>(item)] = page_number();
  const int row = prn().heading_row + 1;
  fig_rec_call("page text 1 %d %s", row, fig_rec_text(sj("枠組壁工法標準仕様図")).c_str());
  page_text(1, row, sj("枠組壁工法標準仕様図"));
  return 0;
}

int print_standard_figures(int16_t item) {
  for (int n = 1; n <= kDrawings; ++n) {
    draw_standard_figures(item, n);
    fig_rec_call("page end");
    page_end();
  }
  return 0;
}
