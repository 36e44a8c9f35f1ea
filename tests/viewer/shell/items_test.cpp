// The preparation of the output items: which ones the completed stages, the job's options
// and the snow condition leave out, what a build or a figure check that finds nothing does,
// and what is reported as not part of the build.
#include <array>
#include <cstdio>
#include <cstring>
#include <set>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "toolkit/dialog.h"
#include "platform/plat_file.h"
#include "tests/viewer/shell/shell_test.h"
#include "viewer/lists/dispatch.h"
#include "viewer/shell/dump.h"
#include "viewer/shell/splash.h"

namespace {

using kobu_test::building;

std::array<int16_t, VIEW_ITEMS> g_dnt, g_rc, g_fig;
int g_snow = -1, g_steps = 0;

// The page engine, figure checks and drawings of a build that has them all: each item built
// with the lines and result the test sets; the snow condition list (item 47) records g_snow.
int fake_build(int16_t item) {
  item_page& p = *view_page(item);
  p.code = outlst(item).code;
  p.dnt = g_dnt[static_cast<size_t>(item)];
  if (item == 47 && g_snow >= 0) view().shared.snow_kind = g_snow;
  return g_rc[static_cast<size_t>(item)];
}
int fake_figure(int16_t item) { return g_fig[static_cast<size_t>(item)]; }
int fake_check(int16_t) { return 0; }
int fake_bearing() { return 0; }
int fake_draw(int16_t, int, const ras_dc*) { return 0; }
int fake_drawings(int16_t) { return 0; }
int fake_cover() { return 0; }
int fake_list(int16_t, int16_t) { return 0; }
int fake_case(list_line&, int32_t) { return 1; }
// Each step also finds the splash's counter at the item just prepared.
int g_counter_wrong = 0;
void count_step(int done) {
  ++g_steps;
  if (const dlg_box* s = splash_box(); s && s->text(SPLASH_ID_COUNT) != std::to_string(done)) ++g_counter_wrong;
}
// The filled columns of the splash's bar, along its middle row.
int bar_filled() {
  const dlg_control* c = splash_box() ? splash_box()->item(SPLASH_ID_PROGRESS) : nullptr;
  if (!c || c->picture.width == 0) return -1;
  int n = 0;
  const size_t row = static_cast<size_t>(c->picture.height / 2 * c->picture.width);
  for (int x = 0; x < c->picture.width; ++x) n += c->picture.px[row + static_cast<size_t>(x)] == 0x000080u;
  return n;
}

class Prepare : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    g_dnt.fill(1);
    g_rc.fill(0);
    g_fig.fill(1);
    g_snow = -1;
    g_steps = 0;
    g_counter_wrong = 0;
    b.above = 2;
    make(b);
  }
  // Every routine an item can need, and every template in the template folder.
  void bind_all() {
    view_hooks& h = view().hooks;
    h.item_build = fake_build;
    h.figure_check = fake_figure;
    h.pile_nm_check = fake_check;
    h.pile_bearing_check = fake_bearing;
    h.graph_draw = fake_draw;
    h.drawings_print = fake_drawings;
    h.cover_page = fake_cover;
    h.prepare_step = count_step;
    for (int f = LIST_RESULT; f < LIST_FAMILIES; ++f) list_family_bind(static_cast<list_family>(f), fake_list);
    for (int16_t c = 0; c < OUT_TEXT_CODES; ++c) {
      if (list_has_case(c)) list_case_bind(c, fake_case);
      if (list_has_loop(c)) list_loop_bind(c, fake_list);
    }
    for (int i = 0; i < VIEW_ITEMS; ++i)
      for (const std::string& n : template_names(i)) put("C:\\KOBU\\wsdir\\" + n, "0\r\n1\r\nDDEF\r\nEND\r\n");
  }
  // The job of project 1 with these completion bits, the lowest storey's kind and the
  // options that offer items 201 (GHAN) and 187 (HOKE), prepared.
  void prepare(int32_t done, uint8_t lowest = 0, bool options = true) {
    std::vector<wkai_rec> kai(4);
    ASSERT_GE(wfc_read(WF_WKAI, 0, 4, kai.data()), 0);
    kai[2].kind = lowest;
    put(WF_WKAI, kai);
    put1(WF_CCPM, ccpm_with(done));
    ghan_rec g{};
    g.bond_check = options;
    put1(WF_GHAN, g);
    hoke_rec k{};
    k.level_factors = options;
    put1(WF_HOKE, k);
    load();
    job_records_load();
    items_prepare();
  }
  static const view_item& item(int i) { return view().items[static_cast<size_t>(i)]; }
  // The items not offered (but the one without a list of its own, never offered).
  static std::set<int> off() {
    std::set<int> out;
    for (int i = 0; i < VIEW_ITEMS; ++i)
      if (item(i).enabled <= 0 && item_kind(i) != OUT_SPARE && item(i).reason != ITEM_NO_LIST) out.insert(i);
    return out;
  }
  building b;
};

const std::set<int> kSnow = {127, 132, 133, 191, 167, 168, 193};

TEST_F(Prepare, EveryItemIsOfferedWhenEverythingIsThere) {
  bind_all();
  g_snow = 2;
  prepare(0x1fff, 1);
  EXPECT_EQ(off(), std::set<int>{});
  // The wind additional load (code 229) has a template but no list: never offered.
  EXPECT_EQ(item(270).enabled, 0);
  EXPECT_EQ(item(270).reason, ITEM_NO_LIST);
  EXPECT_EQ(item(270).detail, "no list is given for code 229");
  EXPECT_EQ(g_steps, VIEW_ITEMS);
  EXPECT_EQ(view().job.last_item, 161);
}

TEST_F(Prepare, OnlyTheModelGenerated) {
  bind_all();
  g_snow = 2;
  prepare(0x2, 1);
  EXPECT_EQ(view().job.last_item, 70);
  for (int i = 71; i <= 124; ++i) {
    if (item_kind(i) == OUT_SPARE) continue;
    EXPECT_EQ(item(i).enabled, 0) << i;
    EXPECT_EQ(item(i).reason, ITEM_STAGE) << i;
  }
  // The horizontal-capacity items wait for their stage too; the rest is offered.
  std::set<int> want;
  for (int i = 71; i <= 124; ++i) want.insert(i);
  for (int i : {180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 201, 202,
                203, 204, 206, 207, 231})
    want.insert(i);
  EXPECT_EQ(off(), want);
}

TEST_F(Prepare, StagesUpToTheColumnChecks) {
  bind_all();
  g_snow = 2;
  prepare(0xfff, 1);
  EXPECT_EQ(view().job.last_item, 149);
  std::set<int> want = {180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
                        192, 193, 201, 202, 203, 204, 206, 207, 231};
  EXPECT_EQ(off(), want);
  // The stiffness and eccentricity stage skipped: its two items have no results of this run.
  prepare(0x1fff & ~0x80, 1);
  EXPECT_EQ(off(), (std::set<int>{115, 116}));
  EXPECT_EQ(item(115).reason, ITEM_STAGE);
  EXPECT_NE(item(116).detail.find("stiffness"), std::string::npos);
}

TEST_F(Prepare, ItemsOfLaterStagesAndTheirExceptions) {
  bind_all();
  g_snow = 2;
  prepare(0xf, 1);  // stage 0 complete: L = 102
  for (int i = 103; i <= 119; ++i) EXPECT_EQ(item(i).enabled, 0) << i;
  for (int i = 120; i <= 124; ++i) EXPECT_EQ(item(i).enabled, 1) << i;
  EXPECT_EQ(item(102).enabled, 1);
}

TEST_F(Prepare, SnowRules) {
  bind_all();
  struct c {
    int snow;
    std::set<int> off;
  } cases[] = {{0, kSnow}, {1, {167, 168, 193}}, {2, {}}};
  for (const c& k : cases) {
    g_snow = k.snow;
    prepare(0x1fff, 1);
    EXPECT_EQ(off(), k.off) << k.snow;
    for (int i : k.off) EXPECT_EQ(item(i).reason, ITEM_SNOW);
  }
}

TEST_F(Prepare, OptionsThatLeaveItemsOut) {
  bind_all();
  g_snow = 2;
  splash_open(VIEW_ITEMS);
  EXPECT_EQ(bar_filled(), 0);
  prepare(0x1fff, 0, false);
  // 201 (GHAN byte 30), 187 (HOKE byte 17), the concrete items 122 and 123 without a concrete
  // lowest storey (no progress step for these four), and the concrete frame figures.
  EXPECT_EQ(off(), (std::set<int>{122, 123, 182, 183, 187, 201, 203, 204}));
  for (int i : {122, 183, 187, 201}) EXPECT_EQ(item(i).reason, ITEM_OPTION) << i;
  EXPECT_EQ(g_steps, VIEW_ITEMS - 4);
  // The splash counted every item, and its bar of 198 inner columns moved on at the steps
  // only: 198 * 277 / 281 = 195.2.
  EXPECT_EQ(g_counter_wrong, 0);
  EXPECT_EQ(splash_box()->text(SPLASH_ID_COUNT), "281");
  EXPECT_EQ(bar_filled(), 195);
  splash_close();
  EXPECT_EQ(splash_box(), nullptr);
}

TEST_F(Prepare, BuildsThatFailOrFindNothing) {
  bind_all();
  g_snow = 2;
  g_rc[30] = -2;
  g_dnt[31] = 0;
  g_fig[62] = -1;
  // The stud check item 138 holds no lines, but its companion 276 does.
  g_dnt[138] = 0;
  g_dnt[139] = 0;
  prepare(0x1fff, 1);
  EXPECT_EQ(item(30).reason, ITEM_BUILD_FAILED);
  EXPECT_EQ(item(30).build_result, -2);
  EXPECT_NE(viewlog().find("Call_calout[30] ret[-2] ot_data[30].dnt[1]"), std::string::npos);
  EXPECT_EQ(item(31).reason, ITEM_NO_DATA);
  EXPECT_EQ(item(62).reason, ITEM_NO_DATA);
  EXPECT_EQ(item(138).enabled, 1);
  EXPECT_EQ(item(139).enabled, 1);
  EXPECT_EQ(off(), (std::set<int>{30, 31, 62}));
  // A figure's page record starts from the default view; class 1 figures at storey 1.
  EXPECT_EQ(view_page(63)->code, -100);
  EXPECT_EQ(view_page(63)->fig.storey, 1);
  EXPECT_EQ(view_page(64)->fig.storey, 0);
  EXPECT_EQ(view_page(64)->fig.zoom, 10);
}

// What each result of a text item's build makes of the item, in its state and in the job
// dump: an item with nothing to list (no capacity, or built without a line) is not offered
// but has not failed; the template's faults and a failed list builder are failed builds
// named by their result, with the engine's trace line.
TEST_F(Prepare, ABuildWithNothingToListIsNoFailure) {
  bind_all();
  g_snow = 2;
  const struct {
    int item, rc, dnt;
    int16_t reason;
    const char* why;  // as the job dump says it
  } cases[] = {
      {30, 0, 2, ITEM_OFFERED, "offered"},
      {31, 0, 0, ITEM_NO_DATA, "no data"},
      {32, 1, 0, ITEM_NO_DATA, "no data"},   // a live list without a line
      {35, -1, 0, ITEM_NO_DATA, "no data"},  // no capacity
      {36, -2, 0, ITEM_BUILD_FAILED, "build failed: build result -2 (no page template)"},
      {37, -4, 0, ITEM_BUILD_FAILED, "build failed: build result -4 (wrong field definitions)"},
      {38, -5, 0, ITEM_BUILD_FAILED, "build failed: build result -5 (wrong page lines)"},
      {39, -7, 0, ITEM_BUILD_FAILED, "build failed: build result -7 (the list builder failed)"},
  };
  for (const auto& c : cases) {
    g_rc[static_cast<size_t>(c.item)] = static_cast<int16_t>(c.rc);
    g_dnt[static_cast<size_t>(c.item)] = static_cast<int16_t>(c.dnt);
  }
  prepare(0x1fff, 1);
  const std::string dump = view_dump_text();
  for (const auto& c : cases) {
    EXPECT_EQ(item(c.item).reason, c.reason) << c.item;
    EXPECT_EQ(item(c.item).enabled, c.reason == ITEM_OFFERED ? 1 : 0) << c.item;
    EXPECT_EQ(item(c.item).build_result, c.rc) << c.item;
    char head[64];
    std::snprintf(head, sizeof head, "item %3d code %4d ", c.item, outlst(c.item).code);
    EXPECT_NE(dump.find(head + std::string(c.why) + " | "), std::string::npos) << head << c.why << "\n" << dump;
    const std::string trace = "Call_calout[" + std::to_string(c.item) + "] ret[" + std::to_string(c.rc) + "]";
    EXPECT_EQ(viewlog().find(trace) != std::string::npos, c.reason != ITEM_OFFERED) << trace;
  }
}

TEST_F(Prepare, WhatIsNotBuiltIsNamed) {
  prepare(0x1fff, 1);
  EXPECT_EQ(item(0).reason, ITEM_NOT_BUILT);
  EXPECT_EQ(item(0).detail, "page engine, out_input_list, template MC-92.WS");
  EXPECT_EQ(item(30).detail, "page engine, the list of code 6, template D-1.WS");
  EXPECT_EQ(item(16).detail, "page engine, standard drawings");
  EXPECT_EQ(item(62).detail, "figure renderer");
  EXPECT_EQ(item(90).detail, "cover page");
  EXPECT_EQ(item(247).detail, "pile N-M diagram");
  EXPECT_EQ(item(241).detail, "pile bearing capacity table");
  EXPECT_EQ(off().size(), static_cast<size_t>(VIEW_ITEMS - 34));  // and 270, which has no list
  // A template is found without regard to ASCII case; the variant the options choose is the
  // one asked for.
  put("C:\\KOBU\\wsdir\\mc-92.ws", "");
  EXPECT_EQ(item_missing(0), "page engine, out_input_list");
  ghan_rec g{};
  g.bond_check = 1;
  put1(WF_GHAN, g);
  EXPECT_EQ(item_missing(144), "page engine, out_result_list, template C-23a.WS");
}

}  // namespace
