// Check results of the member-load stage: place texts, duplicates, the foundation purge and
// the IRCG loader.
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/memload.h"
#include "common/memload/chkrsl.h"
#include "platform/plat_text.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

class Chkrsl : public FloorLattice {
 protected:
  void SetUp() override {
    FloorLattice::SetUp();
    grid({0, 1000, 2000, 3000}, {0, 1000, 2000, 3000, 4000});
  }
  std::vector<chkrsl_rec> all() {
    std::vector<chkrsl_rec> v(wfc_rcnt(WF_CHKRSL));
    if (!v.empty()) wfc_read(WF_CHKRSL, 0, static_cast<int32_t>(v.size()), v.data(), v.size() * sizeof v[0]);
    return v;
  }
};

}  // namespace

TEST_F(Chkrsl, PlaceTextsAndGridNumbersByCellKind) {
  struct tc {
    ml_cell cell;
    int16_t code, x, y;
    const char* place;
  } cases[] = {
      {{4, 6, 0}, 53, 2, 3, "1階,X方向2,Y方向3"},            // panel
      {{5, 7, 0}, 61, 3, 4, "1階,X方向3,Y方向4"},            // node
      {{3, 4, 0}, 53, 2, 2, "1階,Y方向X2通り,2番目"},         // edge along Y on X line 2
      {{4, 3, 0}, 61, 2, 2, "1階,X方向Y2通り,2番目"},         // edge along X on Y line 2
  };
  for (const tc& c : cases) EXPECT_EQ(chkrsl_add(c.code, &c.cell, 2, 0, 1.5, 0), 1);
  const auto v = all();
  ASSERT_EQ(v.size(), 4u);
  for (size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i].code, cases[i].code);
    EXPECT_EQ(v[i].x, cases[i].x);
    EXPECT_EQ(v[i].y, cases[i].y);
    EXPECT_EQ(v[i].storey, 0);
    EXPECT_EQ(v[i].severity, 2);
    EXPECT_EQ(v[i].count, 1);
    EXPECT_FLOAT_EQ(v[i].value, 1.5f);
    EXPECT_STREQ(v[i].place, sj(cases[i].place));
    EXPECT_STREQ(v[i].category, sj("床形状"));
  }
}

TEST_F(Chkrsl, DuplicatesSuppressedSeverityAndBadKinds) {
  const ml_cell p{4, 6, 0}, q{2, 6, 0};
  EXPECT_EQ(chkrsl_add(53, &p, 2, 0, 0, 0), 1);
  EXPECT_EQ(chkrsl_add(53, &p, 2, 0, 0, 0), 1);  // same place: not written, still 1
  EXPECT_EQ(chkrsl_add(53, &q, 2, 0, 0, 0), 1);  // another panel
  EXPECT_EQ(chkrsl_add(61, &p, 2, 0, 0, 0), 1);  // another code
  EXPECT_EQ(chkrsl_add(76, nullptr, 1, 0, 0, 13), 0);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 4);
  EXPECT_STREQ(all()[3].category, sj("基礎"));
  EXPECT_EQ(all()[3].flag, 13);
  EXPECT_STREQ(all()[3].place, "");
  // The margin cell (0, 0) is of no kind with a place text.
  cell(0, 0).kind = 0;
  write_idseg();
  const ml_cell bad{0, 0, 0};
  EXPECT_EQ(chkrsl_add(53, &bad, 2, 0, 0, 0), -1);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 4);
  EXPECT_NE(log_lf().find(sj("位置不正\n")), std::string::npos);
  // Code 57: the load-number and the free-place forms.
  const ml_cell load{-1, 12, 0}, at{7, 9, 0};
  chkrsl_add(57, &load, 1, 0, 0, 0);
  chkrsl_add(57, &at, 1, 0, 0, 0);
  const auto v = all();
  ASSERT_EQ(v.size(), 5u);  // both at x = y = 0: the second is a duplicate of the first
  EXPECT_STREQ(v[4].place, sj("1階,荷重 No.[12]"));
}

TEST_F(Chkrsl, PurgeKeepsEveryOtherRecordInOrder) {
  std::vector<chkrsl_rec> recs;
  for (int i = 0; i < 310; ++i) {
    chkrsl_rec r{};
    r.code = static_cast<int16_t>(i % 31 == 0 ? (i % 2 ? 75 : 76) : 100 + i);
    r.x = static_cast<int16_t>(i);
    recs.push_back(r);
  }
  put_records(WF_CHKRSL, recs);
  EXPECT_EQ(chkrsl_purge(), 0);
  const auto v = all();
  std::vector<chkrsl_rec> want;
  for (const auto& r : recs)
    if (r.code != 75 && r.code != 76) want.push_back(r);
  ASSERT_EQ(v.size(), want.size());
  EXPECT_GT(v.size(), 256u);  // the input program's own results beyond 256 are kept
  EXPECT_EQ(std::memcmp(v.data(), want.data(), v.size() * sizeof v[0]), 0);
  // An empty file stays empty.
  wfc_clear(WF_CHKRSL);
  EXPECT_EQ(chkrsl_purge(), 0);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
}

TEST_F(Chkrsl, IrcgLoadsOnceAndRetriesWhenEmpty) {
  wfc_clear(WF_IRCG);
  EXPECT_EQ(ircg_load(), -1);
  ircg_rec r{};
  r.P[0] = 3;
  r.EN = 2;
  put_records(WF_IRCG, std::vector<ircg_rec>{r, r});
  EXPECT_EQ(ircg_load(), 0);
  EXPECT_EQ(ml_state().ircg_n, 2);
  EXPECT_EQ(ml_state().ircg[1].EN, 2);
  put_records(WF_IRCG, std::vector<ircg_rec>{r});
  EXPECT_EQ(ircg_load(), 0);  // already loaded
  EXPECT_EQ(ml_state().ircg_n, 2);
  ircg_free();
  EXPECT_EQ(ml_state().ircg_n, 0);
  seam_alloc_bind([](size_t) -> void* { return nullptr; });
  EXPECT_EQ(ircg_load(), -1);
  seam_alloc_bind(nullptr);
}
