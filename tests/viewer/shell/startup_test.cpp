// Start-up and job loading: the settings, the project number, the model with its error codes
// and its shift, the job records, the frame-line and storey tables.
#include <cmath>
#include <cstring>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/yaned.h"
#include "platform/plat_ini.h"
#include "platform/plat_script.h"
#include "tests/viewer/shell/shell_test.h"

namespace {

using kobu_test::building;

TEST_F(Shell, TemplateFolderAndProjectNumber) {
  ASSERT_EQ(wsdir_init(), 1);
  EXPECT_EQ(view().job.wsdir, "C:\\KOBU\\wsdir");
  put("C:\\DATA\\WBUK.DAT", "7\r\n");
  struct c {
    const char* cmd;
    int16_t project;
  } cases[] = {{"12", 12}, {"300", 300}, {"0", 7}, {"301", 7}, {"abc", 7}, {"", 7}, {"-3", 7}};
  for (const c& k : cases) EXPECT_EQ(view_project_number(k.cmd), k.project) << k.cmd;
  // A WBUK.DAT that names no project gives none; without one, project 1.
  put("C:\\DATA\\WBUK.DAT", "999\r\n");
  EXPECT_EQ(view_project_number("0"), 0);
  plat_remove("C:\\DATA\\WBUK.DAT");
  EXPECT_EQ(view_project_number("0"), 1);
  // Without the settings file, or with a line 1 that names no folder, there is no start.
  put("C:\\WINDOWS\\KOBU_3.INI", "\r\n");
  EXPECT_EQ(wsdir_init(), 0);
  plat_remove("C:\\WINDOWS\\KOBU_3.INI");
  EXPECT_EQ(wsdir_init(), 0);
  EXPECT_EQ(view_startup("1"), -1);
  // Nothing shown; the reason is the run's failure.
  EXPECT_EQ(plat_recorded(), std::vector<std::string>{"failed kobu: " + plat_cp932_to_utf8(plat_run_failure())});
  EXPECT_EQ(plat_run_failure(), "C:\\WINDOWS\\KOBU_3.INI: cannot be read (No such file or directory)");
}

// The settings chain without a data folder, and a WBUK.DAT that names no project, stop the
// start before any path is built from them, with a box that says why.
TEST_F(Shell, StartRefusals) {
  ASSERT_TRUE(plat_script_load_text("answer ok\nanswer ok\n"));
  plat_remove("C:\\KOBU\\CRDIR.DAT");
  EXPECT_EQ(view_startup("1"), -1);
  put("C:\\KOBU\\CRDIR.DAT", "C:\\DATA\\\r\n");
  put("C:\\DATA\\WBUK.DAT", "999\r\n");
  EXPECT_EQ(view_startup("0"), -1);
  std::vector<std::string> shown;
  for (const std::string& r : plat_recorded())
    if (r.rfind("mbox ", 0) == 0) shown.push_back(r);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("CRDIR.DAT"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("notice | Project Number Error(0)"), std::string::npos) << shown[1];
  // The first refusal is the run's failure.
  EXPECT_EQ(plat_run_failure().rfind("no data folder", 0), 0u) << plat_run_failure();
  EXPECT_EQ(view().job.model.idseg, nullptr);
}

TEST_F(Shell, ModelErrorCodes) {
  building b;
  b.xspans = {910, 910};
  make(b);
  load();
  EXPECT_NE(view().job.model.idseg, nullptr);
  // A file without records, in the order they are read.
  struct c {
    int file;
    int code;
    const char* text;
  } empty[] = {{WF_IDSEG, -7, "IDSEG Undefined"},   {WF_PSEG, -8, "P_SEG Undefined"},
               {WF_WSEG, -9, "W_SEG Undefined"},    {WF_WSEG2, -99, "W_SEG2 Undefined"},
               {WF_SSEG, -10, "S_SEG Undefined"},   {WF_ASEG, -11, "A_SEG Undefined"},
               {WF_WKIBO, -1, "規模データエラー"}};
  for (const c& k : empty) {
    make(b);
    wfc_clear(k.file);
    wfc_closeall();
    comp_log(nullptr);
    EXPECT_EQ(M_INIT(), k.code) << k.text;
    EXPECT_EQ(view().job.model.idseg, nullptr);
    EXPECT_EQ(m_init_text(k.code), s(k.text));
    EXPECT_NE(viewlog().find(s(k.text)), std::string::npos) << viewlog();
  }
  // A damaged file gives the code of that file; a count record that does not fit the
  // header, a 規模データ error.
  make(b);
  pseg_rec extra{};
  ASSERT_GE(wfc_writ(WF_PSEG, wfc_rcnt(WF_PSEG), 1, &extra), 0);
  wfc_closeall();
  EXPECT_EQ(M_INIT(), -8);
  make(b);
  rcnt_rec r{};
  ASSERT_GE(wfc_read(WF_RCNT, 0, 1, &r), 0);
  r.nx2 = 4;
  put1(WF_RCNT, r);
  EXPECT_EQ(M_INIT(), -1);
  // An array that cannot be had, in the order they are allocated.
  const int no_memory[] = {-2, -3, -4, -44, -5, -6};
  make(b);
  for (int k = 0; k < 6; ++k) {
    view_alloc_fail_at(k);
    EXPECT_EQ(M_INIT(), no_memory[k]) << k;
    EXPECT_EQ(view().job.model.pseg, nullptr);
    EXPECT_NE(std::string(m_init_text(no_memory[k])).find("alloc error"), std::string::npos);
  }
  view_alloc_fail_at(-1);
  EXPECT_EQ(M_INIT(), 0);
}

TEST(JobDateTime, DateTurnedAndTimeCut) {
  struct c {
    const char* date;
    const char* time;
    const char* want;
  } cases[] = {
      {"03/15/08", "10:20:30", "08/03/15 10:20"},
      {"12/31/99", "23:59:59", "99/12/31 23:59"},
      {"03/15/08", "", ""},
      {"3/15/08", "10:20:30", "3/15/08 10:20"},   // shorter than 8: unchanged
      {"03/15/08", "1020", "08/03/15 1020"},      // fewer than two colons: whole
      {"20080315", "10:20", "20080315 10:20"},    // no slashes: turned all the way round
  };
  for (const c& k : cases) {
    char d[12] = {}, t[12] = {};
    std::memcpy(d, k.date, std::strlen(k.date));
    std::memcpy(t, k.time, std::strlen(k.time));
    EXPECT_EQ(job_date_time(d, sizeof d, t, sizeof t), k.want) << k.date << " " << k.time;
  }
  // Fields without a terminator are read to their width.
  char d[12], t[12];
  std::memset(d, '1', sizeof d);
  std::memset(t, '2', sizeof t);
  EXPECT_EQ(job_date_time(d, sizeof d, t, sizeof t), "11111111 222222222222");
}

TEST(StageLastItem, OfTheHighestCompletedStage) {
  struct c {
    int32_t word;
    int16_t last;
  } cases[] = {{0, 70},          {0x2, 70},    {0x3 | 0x4, 70}, {0xf, 102},    {0x1f, 103},
               {0x3f, 104},      {0x7f, 114},  {0xff, 116},     {0x17f, 120},  {0x3ff, 124},
               {0x7ff, 146},     {0xfff, 149}, {0x1fff, 161},   {0x1f7f, 161}, {0x1000, 161}};
  for (const c& k : cases) EXPECT_EQ(stage_last_item(k.word), k.last) << std::hex << k.word;
  // Monotonic: a later stage never offers less.
  for (int bit = 0; bit < 12; ++bit)
    EXPECT_LE(stage_last_item(1 << bit), stage_last_item(1 << (bit + 1))) << bit;
}

TEST_F(Shell, JobRecordsAndWarningTotal) {
  building b;
  b.above = 2;
  b.name = "試験棟  ";
  make(b);
  load();
  put1(WF_CCPM, ccpm_with(0x83f, "03/15/08", "10:20:30"));
  kw_warn_rec w{};
  for (int k : {2, 3, 4, 5, 9, 51, 54, 6, 50}) w.flag[k] = 1;
  put1(WF_KW_WARN, w);
  kw_edms_rec e{};
  e.v70 = 100, e.v22_23[0] = 200, e.v24_25[0] = 300, e.v24_25[1] = 400;
  e.v35_36[0] = 500, e.v35_36[1] = 600, e.v22_23[1] = 9000;
  e.v40_43[0] = 10, e.v40_43[3] = 20, e.sum_hoyu = 30, e.sum_second = 40;
  put1(WF_KW_EDMS, e);
  ASSERT_EQ(job_records_load(), 0);
  const view_job& j = view().job;
  EXPECT_EQ(j.date_time, "08/03/15 10:20");
  // Seven flags, the six counts at 70-86 (not 74) and the six at 88-98.
  EXPECT_EQ(j.warning_total, 7 + 2100 + 100);
  EXPECT_EQ(j.storeys, 2);
  EXPECT_EQ(j.last_item, 149);
  EXPECT_EQ(j.project_text, s("物件名 : 試験棟"));
  EXPECT_EQ(int{view().shared.edms.v70}, 100);  // the viewer's copy of the summary
  e.route = 3;  // capacity calculated both ways: the drift and eccentricity counts drop out
  put1(WF_KW_EDMS, e);
  EXPECT_EQ(warning_total(), 7 + 100);
  // Without the column-check stage, or without a time text: 1.
  put1(WF_CCPM, ccpm_with(0x7ff, "03/15/08", "10:20:30"));
  job_records_load();
  EXPECT_EQ(view().job.warning_total, 1);
  put1(WF_CCPM, ccpm_with(0x1fff, "03/15/08", ""));
  job_records_load();
  EXPECT_EQ(view().job.warning_total, 1);
  EXPECT_EQ(view().job.date_time, "");
}

TEST_F(Shell, ANonNegativeModelIsNotMoved) {
  building b;
  b.above = 2;
  b.xspans = {910, 1820};
  b.heights = {900, 2700};
  make(b);
  load();
  const model_state& m = view().job.model;
  std::vector<pseg_rec> before(m.pseg, m.pseg + m.rcnt.pseg_count);
  ASSERT_EQ(model_origin_shift(), 0);
  const view_job& j = view().job;
  ASSERT_EQ(j.origin.size(), 7u);  // the largest of nx2 7, ny2 5 and 3 levels
  for (const origin_row& o : j.origin) EXPECT_EQ(o.x | o.y | o.z, 0);
  for (int32_t i = 0; i < m.rcnt.pseg_count; ++i) EXPECT_EQ(m.pseg[i].x, before[static_cast<size_t>(i)].x);
  // Storeys of 900 and 2700 mm: only the second is above 1000.
  EXPECT_EQ(j.min_storey_height, 2700);
  b.heights = {900, 1000};
  make(b);
  load();
  model_origin_shift();
  EXPECT_EQ(view().job.min_storey_height, VIEW_NO_HEIGHT);
}

class Shift : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    b.above = 1;
    b.xspans = {910, 910};
    b.yspans = {1820};
    make(b);
    load();
  }
  model_state& m() { return view().job.model; }
  pseg_rec& node(int i, int j, int z) { return m().pseg[m().at(2 * i + 1, 2 * j + 1, z).index]; }
  building b;
};

TEST_F(Shift, NegativeCoordinatesAreMovedToZero) {
  for (int32_t k = 0; k < m().rcnt.pseg_count; ++k) {
    m().pseg[k].x -= 500;
    m().pseg[k].y -= 300;
    m().pseg[k].z -= 50;
  }
  // A panel with small beams keeps its reference point with the nodes.
  idseg_rec& panel = m().at(2, 2, 1);
  panel.flags |= PANEL_SMALL_BEAMS;
  m().sseg[panel.index].ref_x = -400;
  m().sseg[panel.index].ref_y = -300;
  ASSERT_EQ(model_origin_shift(), 0);
  EXPECT_EQ(node(0, 0, 0).x, 0);
  EXPECT_EQ(node(2, 1, 1).x, 1820);
  EXPECT_EQ(node(2, 1, 1).y, 1820);
  EXPECT_EQ(node(0, 0, 1).z, 2700);
  EXPECT_EQ(m().sseg[panel.index].ref_x, 100);
  EXPECT_EQ(m().sseg[panel.index].ref_y, 0);
  const origin_row& o = view().job.origin.back();
  EXPECT_EQ(o.x, -500);
  EXPECT_EQ(o.y, -300);
  EXPECT_EQ(o.z, -50);
}

TEST_F(Shift, RoomForCantileversAndRoofsLeftOfTheFirstLine) {
  // A cantilever floor 910 deep on the left of the Y edge (x 1, y 2) of the roof level.
  idseg_rec& edge = m().at(1, 2, 1);
  wseg_rec& w = m().wseg[edge.index];
  w.cant[0].slist = 1;
  w.cant[0].side = 0;
  w.cant[0].depth = 910;
  EXPECT_EQ(left_overhang_margin(), 910);
  // A node's own cantilever beam on that side reaches from its root.
  node(0, 1, 1).cant[0].glist = 1;
  node(0, 1, 1).cant[0].root_x = -100;
  node(0, 1, 1).cant[0].tip_dx = -1100;
  EXPECT_EQ(left_overhang_margin(), 1100);
  // A roof plane of level 1 reaching to x = -1500.7: the margin truncates to 1500.
  yaned_rec0 head{};
  head.floor[1].planes = 1;
  yaned_rec plane{};
  plane.head.floor = 2;
  plane.head.kind = YK_PLANE;
  yane_plane p{};
  p.n = 3;
  p.v[0][0] = 0, p.v[1][0] = -1500.7, p.v[2][0] = 3000;
  std::memcpy(plane.payload, &p, sizeof p);
  std::vector<yaned_rec> set(2);
  std::memcpy(&set[0], &head, sizeof head);
  set[1] = plane;
  put(WF_YANED, set);
  EXPECT_EQ(left_overhang_margin(), 1500);
  ASSERT_EQ(model_origin_shift(), 0);
  EXPECT_EQ(node(0, 0, 0).x, 1500);
  EXPECT_EQ(view().job.origin[0].x, -1500);
  EXPECT_EQ(view().job.origin[0].y, 0);
}

TEST_F(Shell, FrameLineAndStoreyTables) {
  building b;
  b.above = 2;
  b.xspans = {910, 910};
  b.yspans = {1820};
  make(b);
  load();
  // Walls only on the first line across Y (lattice y 1): its edges name element 1.
  model_state& m = view().job.model;
  for (int32_t z = 0; z < m.rcnt.nz; ++z) m.at(2, 1, z).element = 1;
  std::vector<elm_rec> elm(2);
  elm[1].N = 1;
  put(WF_WL_ELM, elm);
  job_records_load();
  ASSERT_EQ(frame_line_tables_init(), 0);
  ASSERT_EQ(storey_table_init(), 0);
  const view_job& j = view().job;
  ASSERT_EQ(j.stress_lines.size(), 1u + 2u + 2u);  // Y spans + X spans + 2
  const struct {
    int16_t dir, index;
    const char* name;
    int16_t flag;
  } want[] = {{0, 0, "Y1", 1}, {0, 1, "Y2", 0}, {1, 0, "X1", 0}, {1, 1, "X2", 0}, {1, 2, "X3", 0}};
  for (size_t i = 0; i < 5; ++i) {
    const frame_line_row& r = j.stress_lines[i];
    EXPECT_EQ(r.dir, want[i].dir);
    EXPECT_EQ(r.index, want[i].index);
    EXPECT_STREQ(r.name, want[i].name);
    EXPECT_EQ(r.flag, want[i].flag) << i;
    EXPECT_STREQ(j.frame_lines[i].name, r.name);
  }
  ASSERT_EQ(j.storey_table.size(), 4u);  // nS + 2
  EXPECT_STREQ(j.storey_table[0].name, "RF");
  EXPECT_STREQ(j.storey_table[1].name, "2F");
  EXPECT_EQ(j.storey_table[3].flag, 1);
}

TEST_F(Shell, FrameRectangleFromTheSettings) {
  const std::string ini = "C:\\WINDOWS\\KOBU_3.INI";
  frame_rect f = view_frame_rect();
  EXPECT_EQ(f.x, 100);
  EXPECT_EQ(f.y, 100);
  EXPECT_EQ(f.w, 800);
  EXPECT_EQ(f.h, 600);
  for (auto [k, v] : {std::pair{"w_outp_x", "-5"}, {"w_outp_y", "600"}, {"w_outp_w", "640"},
                      {"w_outp_h", "480"}})
    ASSERT_TRUE(plat_profile_write_string("WINDOW", k, v, ini));
  f = view_frame_rect();
  EXPECT_EQ(f.x, -5);
  EXPECT_EQ(f.y, 600);
  EXPECT_EQ(f.w, 640);
  EXPECT_EQ(f.h, 480);
  for (auto [k, v] : {std::pair{"w_outp_x", "801"}, {"w_outp_y", "-6"}, {"w_outp_w", "199"},
                      {"w_outp_h", "200"}})
    ASSERT_TRUE(plat_profile_write_string("WINDOW", k, v, ini));
  f = view_frame_rect();
  EXPECT_EQ(f.x, 100);
  EXPECT_EQ(f.y, 100);
  EXPECT_EQ(f.w, 800);
  EXPECT_EQ(f.h, 200);
}

}  // namespace
