// The list dispatcher: the building-wide values it recomputes, the routing to the builders,
// the common record loop and the loops of its own codes, with builders plugged in by tests.
#include <cstring>

#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "tests/viewer/viewer_test.h"
#include "viewer/lists/dispatch.h"

namespace {

int g_calls = 0;
int16_t g_code = 0, g_item = 0;
int g_result = 0;

int fake_builder(int16_t code, int16_t item) {
  ++g_calls;
  g_code = code;
  g_item = item;
  return g_result;
}

// Writes "r=<record>" into field 0 of the current line; only the even records move it on.
int every_other(list_line& ln, int32_t r) {
  field_printf(*ln.page, 0, ln.line, "r=%d", r);
  return r % 2 == 0 ? 1 : 0;
}
int fails_at_two(list_line&, int32_t r) { return r == 2 ? -1 : 1; }

class Dispatch : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    g_calls = 0;
    g_result = 0;
    storeys({2800, 2700}, {0, 0});
  }
  // WKAI of a building whose storeys have these heights and kinds from the bottom up: the
  // roof row first, a row per storey from the top, the foundation row last.
  void storeys(const std::vector<int32_t>& heights, const std::vector<uint8_t>& kinds) {
    const int32_t nz = static_cast<int32_t>(heights.size()) + 1;
    std::vector<wkai_rec> kai(static_cast<size_t>(nz + 1));
    for (int32_t p = 1; p < nz; ++p) {
      kai[static_cast<size_t>(nz - p)].height = heights[static_cast<size_t>(p - 1)];
      kai[static_cast<size_t>(nz - p)].kind = kinds[static_cast<size_t>(p - 1)];
    }
    put(WF_WKAI, kai);
    view().job.model.rcnt.nz = static_cast<int16_t>(nz);
  }
  // The page record of item `item` with one text field and `lines` lines of capacity.
  item_page& page(int item, int16_t lines) {
    item_page& p = *view_page(item);
    p = item_page{};
    p.fld.resize(1);
    p.fld[0].kind = FIELD_TEXT;
    p.dnt_max = lines;
    page_buffers_size(p, lines);
    return p;
  }
};

TEST_F(Dispatch, SharedValuesFromTheStoreyTable) {
  struct c {
    std::vector<int32_t> heights;
    std::vector<uint8_t> kinds;
    int wrc, lowest, tall;
  } cases[] = {
      {{2800, 2700}, {0, 0}, 0, 0, 2},
      // A storey exactly 500 mm high is not counted; 501 mm is.
      {{500, 501, 2700}, {0, 0, 0}, 0, 0, 2},
      // A concrete lowest storey under two-by-four storeys.
      {{3000, 2700, 2700}, {1, 0, 0}, 1, 1, 3},
      {{3000, 2700, 2700}, {0, 1, 1}, 0, 2, 3},
      {{400}, {0}, 0, 0, 0},
  };
  for (const c& k : cases) {
    storeys(k.heights, k.kinds);
    ASSERT_EQ(list_shared_values(), 0);
    EXPECT_EQ(view().shared.wrc_present, k.wrc);
    EXPECT_EQ(view().shared.wrc_lowest_storey, k.lowest);
    EXPECT_EQ(view().shared.tall_storey_count, k.tall);
  }
  // A storey table shorter than the levels: the call fails, nothing is routed.
  list_family_bind(LIST_INPUT, fake_builder);
  view().job.model.rcnt.nz = 9;
  page(30, 1);
  EXPECT_EQ(out_list_dispatch(43, 30), -1);
  EXPECT_EQ(g_calls, 0);
}

TEST_F(Dispatch, CodesGoToTheirBuilders) {
  struct c {
    int16_t code;
    list_family f;
  } cases[] = {{122, LIST_RESULT},  {317, LIST_RESULT},  {126, LIST_RESULT_WRC},
               {312, LIST_RESULT_WRC}, {63, LIST_FOUND},  {178, LIST_FOUND},
               {600, LIST_OWN},     {608, LIST_FOUND},   {184, LIST_MEMBER},
               {752, LIST_MEMBER},  {242, LIST_CALC},    {733, LIST_CALC},
               {734, LIST_INPUT},   {116, LIST_INPUT},   {748, LIST_CLT},
               {6, LIST_OWN},       {557, LIST_OWN},     {229, LIST_OWN}};
  for (const c& k : cases) EXPECT_EQ(list_family_of(k.code), k.f) << k.code;
  EXPECT_STREQ(list_family_name(LIST_RESULT_WRC), "out_result_list");
}

TEST_F(Dispatch, ARoutedListPassesOnOnlyAFailure) {
  page(215, 2);
  EXPECT_EQ(list_missing(63), "out_found_list");
  EXPECT_EQ(out_list_dispatch(63, 215), -1);
  EXPECT_NE(viewlog().find("list not built: out_found_list (code 63, item 215)"), std::string::npos)
      << viewlog();
  list_family_bind(LIST_FOUND, fake_builder);
  EXPECT_EQ(list_missing(63), "");
  g_result = 7;
  EXPECT_EQ(out_list_dispatch(63, 215), 0);
  EXPECT_EQ(g_code, 63);
  EXPECT_EQ(g_item, 215);
  g_result = -1;
  EXPECT_EQ(out_list_dispatch(63, 215), -1);
}

TEST_F(Dispatch, ConcreteOnlyListsWaitForAConcreteStorey) {
  list_family_bind(LIST_RESULT, fake_builder);
  page(122, 3);
  EXPECT_EQ(list_missing(126), "");  // shares the result lists' builder
  EXPECT_EQ(out_list_dispatch(126, 122), 0);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(view_page(122)->dnt, 0);
  storeys({3000, 2700}, {1, 0});
  EXPECT_EQ(out_list_dispatch(126, 122), 0);
  EXPECT_EQ(g_calls, 1);
}

TEST_F(Dispatch, TheCommonRecordLoop) {
  item_page& p = page(32, 5);
  EXPECT_EQ(list_missing(22), "the list of code 22");
  EXPECT_EQ(out_list_dispatch(22, 32), -1);
  EXPECT_NE(viewlog().find("list not built: the list of code 22 (item 32)"), std::string::npos);
  list_case_bind(22, every_other);
  EXPECT_EQ(out_list_dispatch(22, 32), 1);
  EXPECT_EQ(p.dnt, 3);
  // An odd record does not move the line on: the next record is formatted over it.
  EXPECT_STREQ(field_text_line(p, 0, 0), "r=0");
  EXPECT_STREQ(field_text_line(p, 0, 1), "r=2");
  EXPECT_STREQ(field_text_line(p, 0, 2), "r=4");
  list_case_bind(22, fails_at_two);
  EXPECT_EQ(out_list_dispatch(22, 32), -1);
}

TEST_F(Dispatch, ACodeWithoutACaseFailsOnlyWhenThereIsARecordToShow) {
  // Code 229 (the companion row 270) has no list of its own.
  EXPECT_EQ(list_missing(229), "");
  page(270, 2);
  EXPECT_EQ(out_list_dispatch(229, 270), -1);
  item_page& p = page(270, 0);
  EXPECT_EQ(out_list_dispatch(229, 270), 1);
  EXPECT_EQ(p.dnt, 0);
}

TEST_F(Dispatch, OwnLoopsAndTheConcreteMasterSets) {
  g_result = 4;
  list_loop_bind(57, fake_builder);
  list_loop_bind(50, fake_builder);
  page(56, 1);
  // Without a concrete storey the reinforcement master sets have nothing to list, whatever
  // sets their files hold: no line, no failure, and their loops are not run.
  for (int16_t code : {57, 60}) {
    view_page(56)->dnt = 3;
    EXPECT_EQ(out_list_dispatch(code, 56), 1) << code;
    EXPECT_EQ(view_page(56)->dnt, 0) << code;
  }
  EXPECT_EQ(g_calls, 0);
  storeys({3000, 2700}, {1, 0});
  EXPECT_EQ(out_list_dispatch(57, 56), 1);
  EXPECT_EQ(view_page(56)->dnt, 4);
  EXPECT_EQ(out_list_dispatch(50, 33), 1);
  EXPECT_EQ(view_page(33)->dnt, 4);
  g_result = -1;
  EXPECT_EQ(out_list_dispatch(50, 33), -1);
}

TEST_F(Dispatch, TheOptionsRecordIsLeftInTheSharedBuffer) {
  wkhan2_rec h{};
  h.head.method = 1;
  put1(WF_WKHAN2, h);
  list_case_bind(22, every_other);
  page(32, 1);
  EXPECT_EQ(view_buf<wkhan2_rec>(WF_WKHAN2).head.method, 0);
  ASSERT_EQ(out_list_dispatch(22, 32), 1);
  EXPECT_EQ(view_buf<wkhan2_rec>(WF_WKHAN2).head.method, 1);
}

}  // namespace
