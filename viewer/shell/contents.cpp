// The contents page and MOKUP.
#include "viewer/shell/contents.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "viewer/core/read.h"
#include "viewer/lists/dispatch.h"

namespace {

// Page of submission row r (0 outside the table).
int32_t row_page(const std::vector<subm_row>& rows, int r) {
  if (r < 0 || r >= static_cast<int>(rows.size())) return 0;
  const int item = rows[static_cast<size_t>(r)].item;
  return item >= 0 && item < VIEW_PAGE_TABLE ? view().job.page_table[static_cast<size_t>(item)] : 0;
}

// The smallest page above 0 of rows a to b, 0 when none was printed.
int32_t min_page(const std::vector<subm_row>& rows, int a, int b) {
  int32_t m = 0;
  for (int r = a; r <= b; ++r) {
    const int32_t p = row_page(rows, r);
    if (p > 0 && (m == 0 || p <= m)) m = p;
  }
  return m;
}

// The smallest page above 0 of the rows of chapter c, 0 when none was printed.
int32_t chapter_page(const std::vector<subm_row>& rows, int c) {
  int32_t m = 0;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const int32_t p = rows[static_cast<size_t>(r)].chapter == c ? row_page(rows, r) : 0;
    if (p > 0 && (m == 0 || p <= m)) m = p;
  }
  return m;
}

void put_page(item_page& p, int k, int32_t L, int32_t page) {
  if (k < p.nfld && page > 0) field_printf(p, k, L, "P.%d", page);
}

}  // namespace

int contents_case(list_line& ln, int32_t r) {
  if (r != 0) return 0;
  view_ctx& v = view();
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  if (v.sel.set == 1 || v.sel.set == 3) {
    // Row positions follow the submission table in use: the 222-row table has item 163 in
    // front of the rows counted here.
    const bool si = v.job.si_flag != 0;
    const std::vector<subm_row>& rows = subm_order(si);
    const int q = si ? 1 : 0;
    // WKHAN's int16 at 0: the wall quantity method chooses the rows of field 19.
    std::vector<unsigned char> wk(static_cast<size_t>(std::max<int32_t>(wfc_recsize(WF_WKHAN), 2)));
    int16_t method = 0;
    if (view_read_bytes(WF_WKHAN, 0, wk.data(), wk.size()) == 0) std::memcpy(&method, wk.data(), 2);
    for (int k = 0; k < p.nfld; ++k) field_printf(p, k, L, " ");
    const auto item_page_no = [&v](int item) { return v.job.page_table[static_cast<size_t>(item)]; };
    put_page(p, 0, L, item_page_no(158));
    put_page(p, 1, L, item_page_no(162));
    struct span {
      int field, a, b;
    };
    static const span kSpans[] = {
        {2, 5, 8},     {3, 9, 14},    {4, 15, 16},   {5, 17, 19},   {6, 20, 20},
        {7, 21, 21},   {8, 23, 23},   {9, 24, 24},   {11, 26, 27},  {13, 27, 27},
        {14, 28, 28},  {15, 29, 29},  {20, 43, 46},  {21, 48, 48},  {22, 50, 50},
        {23, 51, 51},  {24, 52, 57},  {25, 58, 64},  {26, 65, 65},  {27, 66, 68},
        {28, 69, 71},  {29, 74, 76},  {30, 77, 86},  {31, 87, 91},  {33, 100, 104},
        {34, 106, 165}, {35, 166, 166}, {36, 167, 167}, {37, 168, 168}};
    for (const span& s : kSpans) put_page(p, s.field, L, min_page(rows, q + s.a, q + s.b));
    const bool wrc = v.shared.wrc_present == 1;
    put_page(p, 16, L, wrc ? min_page(rows, q + 30, q + 38) : row_page(rows, q + 30));
    const int lowest = wrc ? v.shared.wrc_lowest_storey + 1
                           : (v.shared.wrc_lowest_storey ? v.shared.wrc_lowest_storey : 1);
    if (p.nfld > 17) field_printf(p, 17, L, "%2d", lowest);
    if (p.nfld > 18) field_printf(p, 18, L, "%2d", v.shared.tall_storey_count);
    put_page(p, 19, L, method ? min_page(rows, q + 39, q + 41) : row_page(rows, q + 42));
    if (wrc) put_page(p, 32, L, min_page(rows, q + 92, q + 96));
    // The last two chapters: foundation, ground, slabs and small beams (the foundation tab's
    // lists and figures, the lower floors among them), and the standard drawings.
    put_page(p, 38, L, chapter_page(rows, 8));
    put_page(p, 39, L, chapter_page(rows, 9));
    // The secondary members, special members and pile sections.
    put_page(p, 40, L, chapter_page(rows, 10));
  }
  mokup_rec m{};
  for (int i = 0; i < VIEW_PAGE_TABLE; ++i) m.first_page[i] = v.job.page_table[static_cast<size_t>(i)];
  wfc_writ(WF_MOKUP, 0, 1, &m);
  return 1;
}

void contents_bind() { list_case_bind(CONTENTS_CODE, contents_case); }
