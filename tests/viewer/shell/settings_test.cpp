// The viewer's saved settings (OUT_MEMO, OUT0_MEMO), the submission pre-selection, the paper
// filter and the error report Error.dat.
#include <cstring>

#include "platform/plat_file.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/shell/errreport.h"
#include "viewer/shell/select.h"

namespace {

class Settings : public ViewerTest {
 protected:
  // The raw bytes of record 0 of work file n.
  static std::string record(int n, size_t size) {
    std::string b(size, '\0');
    EXPECT_EQ(wfc_recsize(n), static_cast<int32_t>(size));
    EXPECT_GE(wfc_read(n, 0, 1, b.data(), b.size()), 0);
    wfc_closeall();
    return b;
  }
  static void tables(int stress, int storeys, int frames) {
    view_job& j = view().job;
    j.stress_lines.assign(static_cast<size_t>(stress), frame_line_row{});
    j.storey_table.assign(static_cast<size_t>(storeys), storey_row{});
    j.frame_lines.assign(static_cast<size_t>(frames), frame_line_row{});
  }
};

TEST_F(Settings, OutMemoWrittenByteExactlyAndRestored) {
  tables(7, 3, 7);
  view_ctx& v = view();
  view_select& s = v.sel;
  s.checked[0] = s.checked[57] = s.checked[199] = s.checked[200] = s.checked[268] = 1;
  s.destination = SEL_SUBMISSION;
  s.date_shown = 0;
  s.save_setting = 1;
  s.set = 3;
  s.start_page = 12;
  s.paper_pos = 2;
  s.margin = 0;
  s.options[OMO_552_AXIAL] = 1;
  s.options[OMO_559_PER_SHEET] = 2;
  s.options[OMO_561_MASTER_NO] = 1;
  v.job.stress_lines[1].flag = v.job.stress_lines[6].flag = 1;
  v.job.storey_table[2].flag = 1;
  v.job.frame_lines[0].flag = 1;
  ASSERT_EQ(out_memo_save(), 0);

  std::string want(752, '\0');
  for (int i : {0, 57, 199}) want[static_cast<size_t>(i)] = 1;
  want[200] = 1;  // not the display
  want[201] = 0;  // no date
  want[202] = 1;  // 設定を保存
  want[203] = 1;  // set 3
  want[204] = 1;
  want[234] = 2;
  want[237] = 1;
  want[256] = 12;  // int32 start page
  want[260] = 2;   // int32 paper position
  want[265] = want[270] = 1;
  want[482] = 1;
  want[496] = 1;
  want[712] = 0;
  EXPECT_EQ(record(WF_OUT_MEMO, 752), want);
  // Items 200-269 go into the OUT0_MEMO image, item i at byte 2 i.
  EXPECT_EQ(v.out0.checked[0], 1);
  EXPECT_EQ(v.out0.checked[68], 1);

  // A fresh selection of the next opening gets it all back.
  const out0_memo_rec image = v.out0;
  view_reset();
  view().out0 = image;
  tables(7, 3, 7);
  ASSERT_EQ(out_memo_restore(), 0);
  const view_select& r = view().sel;
  for (int i = 0; i < SEL_ITEMS; ++i)
    EXPECT_EQ(r.checked[static_cast<size_t>(i)], s.checked[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(r.destination, SEL_PRINTER);
  EXPECT_EQ(r.printer_chosen, 1);
  EXPECT_EQ(r.date_shown, 0);
  EXPECT_EQ(r.save_setting, 1);
  EXPECT_EQ(r.group_wise, 1);
  EXPECT_EQ(r.set, 3);
  EXPECT_EQ(r.start_page, 12);
  EXPECT_EQ(r.paper_pos, 2);
  EXPECT_EQ(r.margin, 0);
  EXPECT_EQ(r.options, s.options);
  EXPECT_EQ(view().job.stress_lines[6].flag, 1);
  EXPECT_EQ(view().job.stress_lines[2].flag, 0);
  EXPECT_EQ(view().job.storey_table[2].flag, 1);
  EXPECT_EQ(view().job.frame_lines[0].flag, 1);
}

TEST_F(Settings, UnsavedSelectionRestoresOnlyTheOptionsAndConcreteItemsNeedConcrete) {
  view_select& s = view().sel;
  s.checked[5] = s.checked[182] = s.checked[183] = 1;
  s.options[OMO_560_GROUND] = 1;
  s.start_page = 0;  // not valid: saved as 1
  s.margin = 9;      // saved as at most 5
  ASSERT_EQ(out_memo_save(), 0);
  const std::string b = record(WF_OUT_MEMO, 752);
  EXPECT_EQ(b[202], 0);
  EXPECT_EQ(b[256], 1);
  EXPECT_EQ(b[712], 5);

  view_reset();
  ASSERT_EQ(out_memo_restore(), 0);
  EXPECT_EQ(view().sel.options[OMO_560_GROUND], 1);
  EXPECT_EQ(view().sel.checked[5], 0);
  EXPECT_EQ(view().sel.save_setting, 0);

  // Saved with the setting: ticks come back, but 182 and 183 only on wall-type concrete.
  view().sel.checked[5] = view().sel.checked[182] = view().sel.checked[183] = 1;
  view().sel.save_setting = 1;
  ASSERT_EQ(out_memo_save(), 0);
  for (int wrc : {0, 1}) {
    view_reset();
    view().shared.wrc_present = wrc;
    ASSERT_EQ(out_memo_restore(), 0);
    EXPECT_EQ(view().sel.checked[5], 1);
    EXPECT_EQ(view().sel.checked[182], wrc);
    EXPECT_EQ(view().sel.checked[183], wrc);
  }
  // No record, or one of the wrong size: nothing restored.
  wfc_clear(WF_OUT_MEMO);
  view_reset();
  EXPECT_EQ(out_memo_restore(), -1);
  EXPECT_EQ(view().sel.checked[5], 0);
}

TEST_F(Settings, Out0MemoDefaultsAndFontHeightClamp) {
  // Missing: the defaults, written at once.
  EXPECT_EQ(out0_memo_load(), 1);
  EXPECT_EQ(view().out0.font_height, -16);
  std::string b = record(WF_OUT0_MEMO, 1024);
  std::string want(1024, '\0');
  want[0] = static_cast<char>(0xF0);  // -16 little-endian
  want[1] = static_cast<char>(0xFF);
  EXPECT_EQ(b, want);

  struct {
    int16_t stored, read;
  } cases[] = {{-30, -16}, {-10, -16}, {-25, -16}, {-24, -24}, {-11, -11}, {-20, -20}};
  for (const auto& c : cases) {
    out0_memo_rec m{};
    m.font_height = c.stored;
    m.ortho = 1;
    m.checked[3] = 1;
    put1(WF_OUT0_MEMO, m);
    view_reset();
    EXPECT_EQ(out0_memo_load(), 0);
    EXPECT_EQ(view().out0.font_height, c.read) << c.stored;
    EXPECT_EQ(view().out0.ortho, 1);
    EXPECT_EQ(view().out0.checked[3], 1);
  }
  // Written back at exit as held.
  view().out0.font_height = -18;
  ASSERT_EQ(out0_memo_store(), 0);
  b = record(WF_OUT0_MEMO, 1024);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 0xEE);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(b[406], 1);  // item 203
}

TEST_F(Settings, SubmissionPreselectionBySet) {
  view_ctx& v = view();
  v.job.calc_state = 0xFF;
  for (view_item& it : v.items) it.enabled = 1;
  int class3_in_order = 0, class1_in_order = 0;
  for (int set : {1, 3}) {
    v.sel = view_select{};
    v.sel.set = set;
    const int n = subm_preselect();
    int want = 0;
    for (int i = 0; i < SEL_ITEMS; ++i) {
      const int cls = outlst(i).flags & 0xFF;
      const bool tick = (cls == 1 || cls == set) && subm_prints(i);
      want += tick;
      EXPECT_EQ(v.sel.checked[static_cast<size_t>(i)], tick ? 1 : 0) << "set " << set << " item " << i;
      if (set == 3 && tick) (cls == 3 ? class3_in_order : class1_in_order)++;
    }
    EXPECT_EQ(n, want);
  }
  EXPECT_GT(class3_in_order, 0);
  EXPECT_GT(class1_in_order, 0);
  // Item 0 is class 3: set 1 leaves it, set 3 ticks it (it is in the submission order).
  ASSERT_TRUE(subm_prints(0));
  ASSERT_EQ(outlst(0).flags & 0xFF, 3);

  // The calculation state leaves items out; ticks made by hand stay.
  v.sel = view_select{};
  v.sel.set = 3;
  v.sel.checked[2] = 1;
  v.job.calc_state = 0;
  subm_preselect();
  for (int i : {115, 116, 198, 199, 180, 193, 201, 204}) EXPECT_EQ(v.sel.checked[static_cast<size_t>(i)], 0) << i;
  EXPECT_EQ(v.sel.checked[2], 1);
  // An item not offered is not ticked.
  v.sel = view_select{};
  v.items[0].enabled = 0;
  v.sel.set = 3;
  subm_preselect();
  EXPECT_EQ(v.sel.checked[0], 0);
}

TEST(PaperFilter, KeepsPapersOfAtLeast200By290) {
  std::vector<paper_entry> p = {{1, "Letter", 2159, 2794}, {9, "A4", 2100, 2970},
                                {13, "B5", 1820, 2570},    {8, "A3", 2970, 4200},
                                {99, "Odd", 2000, 2900},   {98, "Wide", 2900, 2000},
                                {0, "end", 5000, 5000},    {12, "after end", 2570, 3640}};
  int def = -2;
  EXPECT_EQ(paper_list_filter(p, &def), 3);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].id, 9);
  EXPECT_EQ(p[1].id, 8);
  EXPECT_EQ(p[2].id, 99);
  EXPECT_EQ(def, 0);
  std::vector<paper_entry> small = {{13, "B5", 1820, 2570}, {11, "A5", 1480, 2100}};
  EXPECT_EQ(paper_list_filter(small, &def), 0);
  EXPECT_TRUE(small.empty());
  EXPECT_EQ(def, -1);
}

class ErrorReport : public ViewerTest {
 protected:
  std::string dir() {
    char d[128];
    EXPECT_TRUE(wfc_project_dir(1, d, sizeof d));
    return d;
  }
  std::string report() { return file(dir() + "\\Error.dat"); }
  // The CP932 text with every LF a CR LF, as the report holds it.
  static std::string crlf(const char* utf8) {
    std::string out;
    for (char c : std::string(sj(utf8))) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
};

TEST_F(ErrorReport, MergedWithHeadersAndTitlesByCodeRange) {
  // Neither register.
  EXPECT_EQ(error_report(1), 11);
  EXPECT_EQ(report(), crlf("\n   エラーはありません"));

  // Only CERR.DAT (an older report is replaced).
  put(dir() + "\\CERR.DAT", s("3990 床\tA\n4010 x\tB\n5020 梁\tC\n"));
  EXPECT_EQ(error_report(1), 10);
  EXPECT_EQ(report(), crlf("\n------------- 計算処理 -------------\n"
                           "●床荷重分割\n3990 床\tA\n4010 x\tB\n●小梁荷重分割\n5020 梁\tC\n"));

  // Both: the group carries over from JERR.DAT into CERR.DAT; codes without a title and
  // lines without a code write no title.
  put(dir() + "\\JERR.DAT", s("1001 開口\tP\n2005 壁\tQ\r\nno code\n999 low\n2001 壁\tR\n"));
  put(dir() + "\\CERR.DAT", s("2002 壁\tS\n24000 over\n13000 none\n14001 率\tT\n23000 end"));
  EXPECT_EQ(error_report(1), 0);
  EXPECT_EQ(report(), crlf("\n------------- 自動処理 -------------\n"
                           "●開口分割\n1001 開口\tP\n●壁自動\n2005 壁\tQ\nno code\n999 low\n"
                           "●壁自動\n2001 壁\tR\n"
                           "\n------------- 計算処理 -------------\n"
                           "2002 壁\tS\n24000 over\n13000 none\n●壁量・壁率（基準案）\n14001 率\tT\n"
                           "●終了処理\n23000 end"));

  // An empty JERR.DAT writes its header only; no CERR.DAT.
  put(dir() + "\\JERR.DAT", "");
  ASSERT_TRUE(plat_host_remove(root.host(dir() + "\\CERR.DAT")));
  EXPECT_EQ(error_report(1), 1);
  EXPECT_EQ(report(), crlf("\n------------- 自動処理 -------------\n"));
}

// What the run could not read (page templates, the legend texts, work files) follows the
// registers, one line each with file and line or record; with no register either, it is the
// report (not "no errors").
TEST_F(ErrorReport, WhatTheRunCouldNotReadAreEntriesWithTheirFileAndLine) {
  const std::vector<output_fault> t = {
      {OF_TEMPLATE, "D-3.WS", 13, "the file ends before its END, HEND, TEND or YEND line"},
      {OF_TEMPLATE, "TTLB.WS", 1, "no field count: the file is empty"},
      {OF_LEGEND, "HANREI.TXT", 40, "the column goes on beyond 200 rows"},
      {OF_WORK_FILE, "FTOUTP", 0, "FTOUTP record 2 byte 16: is not a finite number"}};
  EXPECT_EQ(error_report(1, t), 11);
  const char* const templates =
      "\n------------- 出力処理 -------------\n"
      "帳票様式 D-3.WS の 13 行目: 読み込めません (the file ends before its END, HEND, TEND or YEND line)\n"
      "帳票様式 TTLB.WS の 1 行目: 読み込めません (no field count: the file is empty)\n"
      "凡例 HANREI.TXT の 40 行目: 読み込めません (the column goes on beyond 200 rows)\n"
      "データ FTOUTP: 読み込めません (FTOUTP record 2 byte 16: is not a finite number)\n";
  EXPECT_EQ(report(), crlf(templates));
  put(dir() + "\\CERR.DAT", s("2002 壁\tS\n"));
  EXPECT_EQ(error_report(1, t), 10);
  EXPECT_EQ(report(), crlf("\n------------- 計算処理 -------------\n●壁自動\n2002 壁\tS\n") + crlf(templates));
}

TEST_F(ErrorReport, LongLinesAreReadIn199CharacterPieces) {
  // A 250-character line: its first 199 characters are one read, the rest the next, whose
  // "code" is the number it starts with.
  const std::string line = "6001 " + std::string(194, 'a') + "7005 tail\n";
  put(dir() + "\\JERR.DAT", line);
  EXPECT_EQ(error_report(1), 1);
  EXPECT_EQ(report(), crlf("\n------------- 自動処理 -------------\n●荷重計算\n") +
                          "6001 " + std::string(194, 'a') + sj("●計算イニシャライズ\r\n") +
                          "7005 tail\r\n");
  // A project number that names no folder.
  EXPECT_EQ(error_report(0), -1);
}

}  // namespace
