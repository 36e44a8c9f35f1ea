// The page engine: build results of every malformed template, line capacities, the screen
// layout of the four template forms, and printed pages of synthetic templates checked by the
// cells of their words and against reference renderings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/siyo.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/viewer/pdf_check.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/core/read.h"
#include "viewer/lists/dispatch.h"
#include "viewer/page/calout.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr int16_t kItem = 151;  // code 729, template MC-19.WS, built by out_calc_list
int g_builder_rc = 0;

// Fills every line the capacity allows: text "R<L>", number 10 L + 1, value L + 0.5, and the
// group key L / 2 when the template has a fourth field.
int fill(int16_t, int16_t item) {
  item_page& p = *view_page(item);
  if (g_builder_rc < 0) return g_builder_rc;
  for (int L = 0; L < p.dnt_max; ++L) {
    field_printf(p, 0, L, "R%d", L);
    field_put_int32(p, 1, L, 10 * L + 1);
    field_put_float(p, 2, L, static_cast<float>(L) + 0.5f);
    field_put_int16(p, 3, L, static_cast<int16_t>(L / 2));
  }
  p.dnt = p.dnt_max;
  return 0;
}

// Every text field k of every line gets "F<k>".
int fill_names(int16_t, int16_t item) {
  item_page& p = *view_page(item);
  for (int L = 0; L < p.dnt_max; ++L)
    for (int k = 0; k < p.nfld; ++k) field_printf(p, k, L, "F%d", k);
  p.dnt = p.dnt_max;
  return 0;
}

class Engine : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    prn_reset();
    view().job.wsdir = "C:\\KOBU\\wsdir";
    view().pages.assign(VIEW_ITEMS, item_page{});
    list_family_bind(LIST_CALC, fill);
    g_builder_rc = 0;
    // One storey row for the values the dispatcher recomputes.
    view().job.model.rcnt.nz = 2;
    put(WF_WKAI, std::vector<wkai_rec>(2));
  }
  void TearDown() override {
    prn_reset();
    ViewerTest::TearDown();
  }
  // Template text for the item, and lines: code 729 holds 2 (S + 1) lines.
  int build(const std::string& text, int lines = 6) {
    put("C:\\KOBU\\wsdir\\MC-19.WS", text);
    view().job.storeys = static_cast<int16_t>(lines / 2 - 1);
    return Call_calout(CALOUT_BUILD, kItem);
  }
  item_page& page() { return *view_page(kItem); }
  const std::string pdf = "C:\\DATA\\zd001\\PRINT001.PDF";
  std::string host() { return plat_host_path(pdf); }
};

const char* const kList =
    "3\n2\n1.0.1.\n2.2.\n3.3.1.\nDDEF\n"
    " LIST OF RECORDS\n"
    "----------------------------\n"
    "| NAME   | NO   | VALUE    |\n"
    "HEND\n"
    "| XXXXXX | XXXX | XXXXX.XX |\n"
    "----------------------------\n"
    "END\n";

TEST_F(Engine, BuildResults) {
  EXPECT_EQ(build(kList), 0);
  EXPECT_EQ(page().dnt, 6);
  EXPECT_EQ(page().dnt_max, 6);
  EXPECT_EQ(field_text(page(), 2, 3), "    3.50");
  const struct {
    const char* what;
    std::string text;
    int rc;
  } cases[] = {
      {"field count out of range", "-4\n1\nDDEF\nEND\n", -3},
      {"fewer definitions", "2\n1\n2.1.\nDDEF\nEND\n", -4},
      {"more runs than fields", "1\n1\n1.0.1.\nDDEF\n XX XX\nEND\n", -5},
      {"live list", "1\n1\n1.0.1.\nDDEFX\nHEND\n|XXX|\n|---|\nEND\n", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(build(c.text), c.rc) << c.what;
  EXPECT_EQ(page().height, 6);  // a live list: one row a data line
  // The template is missing, the value buffers or the field table cannot be had, the builder
  // fails, there is no line to build.
  plat_remove("C:\\KOBU\\wsdir\\MC-19.WS");
  view().job.storeys = 2;
  EXPECT_EQ(Call_calout(CALOUT_BUILD, kItem), -2);
  view_alloc_fail_at(0);
  EXPECT_EQ(build(kList), -3);
  view_alloc_fail_at(2);
  EXPECT_EQ(build(kList), -6);
  view_alloc_fail_at(-1);
  g_builder_rc = -1;
  EXPECT_EQ(build(kList), -7);
  g_builder_rc = 0;
  EXPECT_EQ(build(kList, 0), -1);
  EXPECT_NE(viewlog().find("MC-19.WS refused (-5) at line 6: more X runs than fields"), std::string::npos)
      << viewlog();
}

TEST_F(Engine, CapacitiesByCode) {
  view().job.storeys = 3;
  EXPECT_EQ(item_capacity(kItem), 8);  // 729: 2 (S + 1)
  EXPECT_EQ(item_capacity(163), 6);    // 727: 2 S
}

TEST_F(Engine, CapacityOfTheCantileverMemberList) {
  // Two wall edges, one hidden; the shown one's element has a cantilever wall beam, a plain
  // girder and a wall column with two items (the count at byte 52 of its entry): a line for
  // the beam and one for each item.
  model_state& m = view().job.model;
  m.rcnt.nx2 = 2;
  m.rcnt.ny2 = 1;
  m.rcnt.nz = 1;
  m.rcnt.idseg_count = 2;
  m.idseg = static_cast<idseg_rec*>(mem_alloc(2 * sizeof(idseg_rec)));
  std::memset(m.idseg, 0, 2 * sizeof(idseg_rec));
  m.idseg[0].kind = m.idseg[1].kind = CELL_EDGE;
  m.idseg[1].flags = CELL_HIDDEN;
  elm_rec e{};
  e.N = 3;
  e.atm[0].P = ATM_WALL_BEAM | ATM_CANT_START;
  e.atm[1].P = ATM_GIRDER;
  e.atm[2].P = ATM_WALL_COLUMN;
  auto items = [&e](int16_t v) { std::memcpy(reinterpret_cast<char*>(&e.atm[2]) + 52, &v, sizeof v); };
  items(2);
  put1(WF_WL_ELM, e);
  int16_t item = -1;
  for (int i = 0; i < VIEW_ITEMS; ++i)
    if (outlst(i).code == 308) item = static_cast<int16_t>(i);
  ASSERT_GE(item, 0);
  EXPECT_EQ(item_capacity(item), 3);
  m.idseg[1].flags = 0;  // the second edge shown, its element the same record
  EXPECT_EQ(item_capacity(item), 6);
  // A count beyond the entry's four items counts four; a negative one none.
  items(9);
  put1(WF_WL_ELM, e);
  EXPECT_EQ(item_capacity(item), 10);
  items(-3);
  put1(WF_WL_ELM, e);
  EXPECT_EQ(item_capacity(item), 2);
}

int ops(const item_picture& pic, pic_op::kind_t k) {
  return static_cast<int>(std::count_if(pic.ops.begin(), pic.ops.end(), [k](const pic_op& o) { return o.kind == k; }));
}
const pic_op* text_op(const item_picture& pic, const std::string& t) {
  for (const pic_op& o : pic.ops)
    if (o.kind == pic_op::TEXT && o.text == t) return &o;
  return nullptr;
}

TEST_F(Engine, ScreenLayouts) {
  // A list with a hidden group key (field 3, values 0 0 1 1 2 2): a rule from the key's bar
  // column where it changes, and the shown fields before the key left blank within a group.
  ASSERT_EQ(build("4\n1\n1.0.1.\n2.2.\n3.3.1.\n4.0.1.\nDDEF\n TITLE\n"
                  "HEND\n| XXXXXX | XXXX | XXXXX.XX |\n----------------------------\nEND\n"),
            0);
  item_picture pic;
  Call_calout(CALOUT_LAYOUT, kItem, &pic);
  // Row 1 the title, data from row 2; separators after lines 1 and 3.
  const pic_op* r0 = text_op(pic, "R0");
  ASSERT_NE(r0, nullptr);
  EXPECT_EQ(r0->row, 2);
  EXPECT_EQ(r0->col, 2);
  EXPECT_EQ(text_op(pic, "R1"), nullptr);
  const pic_op* r2 = text_op(pic, "R2");
  ASSERT_NE(r2, nullptr);
  EXPECT_EQ(r2->row, 5);  // after line 1's row and its separator row
  EXPECT_EQ(page().height, 11);
  EXPECT_EQ(ops(pic, pic_op::HRULE), 3);  // two separators and the closing rule
  for (const pic_op& o : pic.ops)
    if (o.kind == pic_op::HRULE && o.row == 4) {
      EXPECT_EQ(o.col, 9);  // key field 3 belongs to bar column 1
    }
  // Records across: three lines of a block 20 columns wide widen the page by 60.
  ASSERT_EQ(build("1\n1\n1.0.1.\nDDEF\n|HEAD|\nTEND\n|XXXXXXXXXXXXXXXXXX|\n--------------------\nEND\n", 4),
            0);
  page().dnt = 3;
  const int32_t width = page().width;
  Call_calout(CALOUT_LAYOUT, kItem, &pic);
  EXPECT_EQ(page().width, width + 60);
  Call_calout(CALOUT_LAYOUT, kItem, &pic);  // laid out again after a font change
  EXPECT_EQ(page().width, width + 60);
  EXPECT_EQ(text_op(pic, "R2")->col, 5 + 40 + 1);
  // The page lines once per record, fields below each block.
  ASSERT_EQ(build("1\n1\n1.0.1.\nDDEF\n BLOCK\n VALUE XXXX\nYEND\n", 4), 0);
  Call_calout(CALOUT_LAYOUT, kItem, &pic);
  int blocks = 0;
  for (const pic_op& o : pic.ops) blocks += o.text == "BLOCK";
  EXPECT_EQ(blocks, 4);
  EXPECT_EQ(text_op(pic, "R3")->row, 1 + 3 * 2 + 1);
}

TEST_F(Engine, PicturePlayedOnTheScreenRaster) {
  ASSERT_EQ(build(kList), 0);
  item_picture pic;
  Call_calout(CALOUT_LAYOUT, kItem, &pic);
  plat_surface surf;
  surf.resize(400, 300);
  ras_dc dc;
  dc.surf = &surf;
  dc.font.width = 8;
  dc.font.height = 16;
  picture_play(pic, dc, 0, 0);
  // The rule of page line 1 (row 2) through the row's middle from the middle of column 0;
  // the bar of column 0 on row 3 from half a row above it.
  EXPECT_EQ(surf.px[static_cast<size_t>(2 * 16 + 8) * 400 + 10], 0u);
  EXPECT_EQ(surf.px[static_cast<size_t>(3 * 16 - 8) * 400 + 4], 0u);
  EXPECT_EQ(surf.px[static_cast<size_t>(2 * 16 + 2) * 400 + 10], 0xFFFFFFu);
  // The rule of 28 dashes ends in the middle of its last column, where the frame's bar stands
  // (column 27), not half a column past it.
  EXPECT_EQ(surf.px[static_cast<size_t>(2 * 16 + 8) * 400 + 27 * 8 + 4], 0u);
  EXPECT_EQ(surf.px[static_cast<size_t>(2 * 16 + 8) * 400 + 27 * 8 + 6], 0xFFFFFFu);
  // Scrolled down one row and right one column, the same rule one row higher.
  surf.resize(400, 300);
  picture_play(pic, dc, 1, 1);
  EXPECT_EQ(surf.px[static_cast<size_t>(1 * 16 + 8) * 400 + 10], 0u);
}

TEST_F(Engine, LiveItemsPaintWhatFitsTheWindow) {
  std::string live = kList;
  live.replace(live.find("DDEF\n"), 5, "DDEFX\n");
  ASSERT_EQ(build(live, 100), 1);
  EXPECT_EQ(page().height, 100);
  // 12 rows of 16 pixels: rows 4 to 9 take records; scrolled by 10 records from R10 on.
  item_picture pic;
  live_picture(kItem, 400, 12 * 16, 8, 16, 10, 0, pic);
  EXPECT_EQ(text_op(pic, "R9"), nullptr);
  EXPECT_EQ(text_op(pic, "R10")->row, 4);
  EXPECT_EQ(text_op(pic, "R15")->row, 9);
  EXPECT_EQ(text_op(pic, "R16"), nullptr);
  EXPECT_NE(text_op(pic, "NAME"), nullptr);  // the page lines stay at the top
  // Records across: blocks of 20 columns from the one the horizontal scroll selects, as many
  // as the window's 80 columns hold.
  ASSERT_EQ(build("1\n1\n1.0.1.\nDDEFX\n|ACROSS|\nTEND\n|XXXXXXXXXXXXXXXXXX|\n--------------------\nEND\n", 10),
            1);
  EXPECT_EQ(page().ddef_kind, DDEF_LIVE_COLS);
  live_picture(kItem, 80 * 8, 300, 8, 16, 0, 40, pic);
  EXPECT_EQ(text_op(pic, "R1"), nullptr);
  EXPECT_EQ(text_op(pic, "R2")->col, 7 + 1 + 1);
  EXPECT_EQ(text_op(pic, "R4")->col, 7 + 2 * 20 + 1 + 1);
  EXPECT_EQ(text_op(pic, "R5"), nullptr);
  plat_surface surf;
  surf.resize(640, 300);
  ras_dc dc;
  dc.surf = &surf;
  item_paint(kItem, dc, 640, 300, 0, 40);
  EXPECT_NE(std::count(surf.px.begin(), surf.px.end(), 0u), 0);
}

TEST_F(Engine, EndMessageLeavesOutWhatTheBuildingDoesNotRequire) {
  // Item 160: 23 fields, field k on page line k; with SIYO item 4 set and neither drift nor
  // stiffness checks required, lines 13-16 and fields 14-21 are left out and field 22 moves
  // up by 4 rows.
  std::string t = "23\n1\n";
  for (int k = 0; k < 23; ++k) t += "1.0." + std::to_string(k + 1) + ".\n";
  t += "DDEF\n";
  for (int k = 0; k < 23; ++k) t += " L" + std::to_string(k) + " XX\n";
  t += "END\n";
  put("C:\\KOBU\\wsdir\\C-32.WS", t);
  put1(WF_KW_EDMS, kw_edms_rec{});
  siyo_rec sy{};
  sy.answer[4] = 1;
  put1(WF_SIYO, sy);
  view().job.calc_state = 0;
  list_family_bind(LIST_RESULT, fill_names);
  ASSERT_EQ(Call_calout(CALOUT_BUILD, 160), 0);
  item_picture pic;
  Call_calout(CALOUT_LAYOUT, 160, &pic);
  EXPECT_EQ(text_op(pic, "F13")->row, 1 + 13);
  EXPECT_EQ(text_op(pic, "F14"), nullptr);
  EXPECT_EQ(text_op(pic, "F21"), nullptr);
  EXPECT_EQ(text_op(pic, "F22")->row, 1 + 22 - 4);
  EXPECT_EQ(text_op(pic, "L13"), nullptr);
  EXPECT_EQ(text_op(pic, "L17")->row, 1 + 17 - 4);
  // Both checks required: everything in its place.
  view().job.calc_state = 0x08 | 0x02;
  Call_calout(CALOUT_LAYOUT, 160, &pic);
  EXPECT_EQ(text_op(pic, "F22")->row, 1 + 22);
}

// A two-per-row list whose page fills just before its last record: the record goes alone to
// the next page, in the left column, for this print only.
TEST_F(Engine, ALastRecordAloneOnItsPage) {
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  ASSERT_EQ(build(kList, 120), 0);
  page().dnt = 119;  // rows 8 to 66 hold records 0-117
  Call_calout(CALOUT_PRINT, kItem);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  const auto w1 = pdf_check::words(host(), 1);
  EXPECT_EQ(pdf_check::cell_of(w1, "R116"), std::make_pair(2, 66));
  EXPECT_EQ(pdf_check::cell_of(w1, "R117"), std::make_pair(84, 66));
  const auto w2 = pdf_check::words(host(), 2);
  EXPECT_EQ(pdf_check::cell_of(w2, "R118").first, 2);
  EXPECT_EQ(pdf_check::cell_of(w2, "NAME", 1).first, -1);  // the column heads once
  EXPECT_EQ(page().per_row, 2);
}

// Records of three lines, each line after a record's first joined to it.
int fill_joined(int16_t code, int16_t item) {
  fill(code, item);
  item_page& p = *view_page(item);
  for (int L = 0; L < p.dnt; ++L)
    if (L % 3 != 0) line_join(p, L);
  return 0;
}

// A record of several lines that does not fit below the last one on a page starts the next
// page whole; the records before it stay where they were.
TEST_F(Engine, ARecordOfSeveralLinesIsKeptOnOnePage) {
  list_family_bind(LIST_CALC, fill_joined);
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  ASSERT_EQ(build("3\n1\n1.0.1.\n2.2.\n3.3.1.\nDDEF\n LIST\n----------------------------\n"
                  "| NAME   | NO   | VALUE    |\nHEND\n| XXXXXX | XXXX | XXXXX.XX |\n"
                  "----------------------------\nEND\n", 120),
            0);
  page().dnt = 90;
  Call_calout(CALOUT_PRINT, kItem);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  const auto w1 = pdf_check::words(host(), 1), w2 = pdf_check::words(host(), 2);
  // The page holds 59 lines from row 8 on: 19 whole records, and two rows left over.
  const auto last = pdf_check::cell_of(w1, "R56");
  EXPECT_EQ(last.second, 8 + 56);
  EXPECT_EQ(pdf_check::cell_of(w1, "R57").first, -1);
  EXPECT_EQ(pdf_check::cell_of(w2, "R57").first, 2);
  EXPECT_EQ(pdf_check::cell_of(w2, "R59").second, pdf_check::cell_of(w2, "R57").second + 2);
  for (int L = 0; L < 90; ++L) {
    const std::string r = "R" + std::to_string(L);
    EXPECT_NE((pdf_check::cell_of(w1, r).first >= 0) + (pdf_check::cell_of(w2, r).first >= 0), 0) << r;
  }
}

// Page lines that pass the room the engine leaves below a heading on row 5 (62 lines of a
// single form end on row 69 with it) are printed on the page of the heading: a break would
// leave that page with nothing but its heading line. On a page that holds lines already they
// go to the next page.
TEST_F(Engine, PageLinesTooLongForTheirRoomLeaveNoEmptyPage) {
  std::string text = "1\n1\n1.0.1.\nDDEF\n TOP XXXX\n";
  for (int j = 1; j < 62; ++j) text += " L" + std::to_string(j) + "\n";
  text += "END\n";
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 5), 0);
  ASSERT_EQ(build(text, 2), 0);
  Call_calout(CALOUT_PRINT, kItem);
  page_text(0, 30, "NEXT");
  Call_calout(CALOUT_PRINT, kItem);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 2);
  for (int pg : {1, 2}) {
    const auto w = pdf_check::words(host(), pg);
    EXPECT_EQ(pdf_check::cell_of(w, "TOP"), std::make_pair(1, 5 + 3)) << pg;
    EXPECT_EQ(pdf_check::cell_of(w, "L60").second, 5 + 3 + 60) << pg;
  }
}

// Records across that pass the right edge go on in a band below, under the page lines again.
TEST_F(Engine, RecordsAcrossInBands) {
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 1), 0);
  ASSERT_EQ(build("1\n1\n1.0.1.\nDDEF\n|ACROSS|\nTEND\n|XXXXXXXXXXXXXXXXXX|\n--------------------\nEND\n", 12),
            0);
  Call_calout(CALOUT_PRINT, kItem);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host()), 1);
  const auto w = pdf_check::words(host(), 1);
  // Nine blocks of 20 from column 7 fit within 198 - 5 columns.
  const auto first = pdf_check::cell_of(w, "ACROSS"), second = pdf_check::cell_of(w, "ACROSS", 1);
  EXPECT_EQ(first.second, 4);
  EXPECT_EQ(second.second, 4 + 1 + 3);  // three rows below the band's rule row
  EXPECT_EQ(pdf_check::cell_of(w, "R8"), std::make_pair(7 + 8 * 20 + 2, 4));
  EXPECT_EQ(pdf_check::cell_of(w, "R9"), std::make_pair(9, second.second));
  EXPECT_EQ(pdf_check::cell_of(w, "R11").first, 7 + 2 * 20 + 2);
}

// Printed pages: a two-per-row list with the heading written twice, records across, a page
// per record, and the cover page.
TEST_F(Engine, PrintedPages) {
  webase2_rec w{};
  std::memcpy(w.head.name, sj("試験棟"), std::strlen(sj("試験棟")));
  std::memcpy(w.designer, sj("設計 太郎"), std::strlen(sj("設計 太郎")));
  put1(WF_WEBASE2, w);
  page_project_set(sj("試験物件"));
  ASSERT_EQ(prn_start_job(pdf, 1, 1, "3.10", 9, "08/03/15 10:20", 1), 0);
  page_title_set(sj("＊＊＊    データリスト    ＊＊＊"));
  ASSERT_EQ(build(kList, 6), 0);
  page().dnt = 5;
  Call_calout(CALOUT_PRINT, kItem);
  page_heading();  // the same page: its number stays
  EXPECT_EQ(page().per_row, 2);
  // Records across on a page of their own, then four records of a repeated form.
  page_end();
  ASSERT_EQ(build("1\n1\n1.0.1.\nDDEF\n|ACROSS|\nTEND\n|XXXXXXXXXXXXXXXXXX|\n--------------------\nEND\n", 6), 0);
  Call_calout(CALOUT_PRINT, kItem);
  page_end();
  ASSERT_EQ(build("2\n1\n1.0.1.\n2.2.\nDDEF\n " + std::string(sj("様式")) + " XXXXX\n NO XXXX\nYEND\n", 4), 0);
  Call_calout(CALOUT_PRINT, kItem);
  ASSERT_EQ(cover_page(), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  const std::string f = host();
  ASSERT_EQ(pdf_check::pages(f), 7);

  // Page 1: heading twice with one number; records 0, 2, 4 left, 1 and 3 right, 82 further.
  const auto w1 = pdf_check::words(f, 1);
  EXPECT_EQ(pdf_check::cell_of(w1, "0001"), std::make_pair(173, 1));
  const auto r0 = pdf_check::cell_of(w1, "R0");
  EXPECT_EQ(r0.first, 2);
  // Three rows below the heading, after three page lines whose bars reach half a row below.
  EXPECT_EQ(r0.second, 1 + 3 + 3 + 1);
  EXPECT_EQ(pdf_check::cell_of(w1, "R1"), std::make_pair(84, r0.second));
  EXPECT_EQ(pdf_check::cell_of(w1, "R2"), std::make_pair(2, r0.second + 1));
  EXPECT_EQ(pdf_check::cell_of(w1, "R3"), std::make_pair(84, r0.second + 1));
  EXPECT_EQ(pdf_check::cell_of(w1, "R4"), std::make_pair(2, r0.second + 2));
  EXPECT_EQ(pdf_check::cell_of(w1, "NAME", 1).first, 2 + 82);  // the column heads twice
  // Page 2: six records across, 20 columns each from the heading block's right end.
  const auto w2 = pdf_check::words(f, 2);
  EXPECT_EQ(pdf_check::cell_of(w2, "R0").first, 7 + 1 + 1);
  EXPECT_EQ(pdf_check::cell_of(w2, "R5").first, 7 + 5 * 20 + 1 + 1);
  // Pages 3-6: one record each under the repeated form.
  for (int pg = 3; pg <= 6; ++pg) {
    const auto wp = pdf_check::words(f, pg);
    const std::string r = "R" + std::to_string(pg - 3);
    EXPECT_EQ(pdf_check::cell_of(wp, r).first, 6) << pg;
    EXPECT_NE(pdf_check::cell_of(wp, "様式").first, -1) << pg;
    EXPECT_EQ(pdf_check::cell_of(wp, "PAGE").first, 168) << pg;
  }
  // The cover: its texts selectable in the embedded IPA fonts.
  const std::string cover = pdf_check::text(f, 7);
  for (const char* t : {"Lumira３", "Version 3.10", "[ 枠組壁工法一貫計算プログラム ]", "建築物名称",
                        "試験棟", "構造設計者名", "設計 太郎"})
    EXPECT_NE(cover.find(t), std::string::npos) << t << "\n" << cover;
  const std::string fonts = pdf_check::fonts(f);
  EXPECT_NE(fonts.find("IPAMincho"), std::string::npos) << fonts;
  for (size_t at = fonts.find("IPA"); at != std::string::npos; at = fonts.find("IPA", at + 1)) {
    const size_t eol = fonts.find('\n', at);
    const std::string line = fonts.substr(at, eol - at);
    EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
  }
  for (int pg : {1, 2, 3, 7})
    pdf_check::matches_reference(pdf_check::render(f, pg, 50, "page" + std::to_string(pg)), "page",
                                 "page" + std::to_string(pg));
}

}  // namespace
