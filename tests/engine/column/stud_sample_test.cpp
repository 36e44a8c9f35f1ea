// The stud check on sample 3 (a two-storey house of 6 x 4 spans): the suite is installed into
// a fresh root, the main job enters the sample and calculates it through the stress stage,
// and the check runs on the project's wall frame for both force sets. Every wall pier of both
// storeys gets its record at the number its element keeps, the two force sets number their
// records alike, and on the lowest storey the wall-end compression the end studs carry is at
// least half the stage-0 axial force of the wall column plus the overturning share of the
// seismic case (the foot moment over the pier length), both recomputed from the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/wall_capacity.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/progress/warn.h"
#include "engine/column/hoyu_verdict.h"
#include "engine/column/stud.h"
#include "engine/column/stud_work.h"
#include "common/model/model.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "common/memload/kj.h"
#include "engine/control/tables.h"
#include "platform/plat_text.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

class StudSample : public ::testing::Test {
 protected:
  void TearDown() override {
    calc_control_reset();
    stud_reset();
    wfc_closeall();
  }
  void run_sample3() {
    ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, 3));
    // The engine's state as the column stage sees it.
    ASSERT_EQ(stor_load(8), 0);
    ASSERT_EQ(elms_load(), 0);
  }
  kobu_test::TempRoot root;
};

bool same_place(const kw_cd2x4_rec& r, const wt_elm_rec& e) {
  return r.storey == e.level && r.line == e.line && r.number == e.member;
}

TEST_F(StudSample, EveryStudWallHasItsRecordAndTheEndStudsCarryAxialAndOverturning) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_EQ(tatewaku_check(1, 0), 0);
  const auto elm0 = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto cd = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
  const auto ng = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4N);
  const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
  const auto mow = wfc_read_all<kw_mow_rec>(WF_KW_MOW);
  const auto wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  const int levels = wfc_read_all<rcnt_rec>(WF_RCNT).at(0).nz;
  ASSERT_FALSE(cd.empty());
  int piers = 0, storeys[2] = {}, lowest = 99, failing = 0;
  for (const wt_elm_rec& e : elm0)
    if (e.kind != WT_BEAM) lowest = std::min<int>(lowest, e.level);
  for (const wt_elm_rec& e : elm0) {
    if (e.kind == WT_BEAM) continue;
    ++piers;
    ASSERT_GE(e.cd2x4_rec, 0);
    ASSERT_LT(static_cast<size_t>(e.cd2x4_rec), cd.size());
    const kw_cd2x4_rec& r = cd[static_cast<size_t>(e.cd2x4_rec)];
    EXPECT_TRUE(same_place(r, e)) << e.level << " " << int(e.line) << " " << int(e.member);
    EXPECT_NE(r.name[0], 0) << "a stud wall of a two-by-four storey has its member name";
    // Studs of the storey's wall height less the plates (11.4 cm), 38 x 89 as the wall list has
    // them: slenderness and buckling factor as the section gives them.
    const size_t row = static_cast<size_t>(levels - e.level);
    ASSERT_LT(row, wkai.size());
    EXPECT_NEAR(r.lk, wkai[row].wall_height / 10.0 - 11.4, 1e-4);
    EXPECT_NEAR(r.lambda, r.lk / (r.d / std::sqrt(12.0)), 1e-3);
    EXPECT_NEAR(r.eta, stud_eta(r.lambda), 1e-6);
    if (e.level - lowest < 2) ++storeys[e.level - lowest];
    if (std::any_of(r.ng, r.ng + 6, [](uint8_t b) { return b != 0; })) ++failing;
    if (e.level != lowest) continue;
    // The stage-0 axial force of the wall column whose label the record carries.
    const auto c = std::find_if(kjc.begin(), kjc.end(),
                                [&](const kw_kjc_rec& k) { return std::memcmp(k.head.label, r.name, 10) == 0; });
    ASSERT_NE(c, kjc.end());
    EXPECT_GE(r.n_long, c->N_T - 1e-4) << "the pier carries at least its first column's load";
    // The overturning share of the seismic case: the foot moment over the pier length.
    ASSERT_LT(static_cast<size_t>(e.force_rec), mow.size());
    const double L = e.length / 1000.0;
    ASSERT_GT(L, 0.0);
    const double share = std::fabs(mow[static_cast<size_t>(e.force_rec)].slot[0].v[MOW_M_BASE]) / L;
    EXPECT_GT(share, 0.0);
    const double carried = std::max(r.nc[0][0], r.nc[0][1]);
    EXPECT_GE(carried, c->N_T * 1000.0 / 2.0 + share - 1e-2 * std::max(1.0, share))
        << e.level << " " << int(e.line) << " " << int(e.member);
  }
  EXPECT_EQ(static_cast<size_t>(piers), cd.size());
  EXPECT_GT(storeys[0], 0);
  EXPECT_GT(storeys[1], 0);
  EXPECT_EQ(static_cast<size_t>(failing), ng.size());

  // The second force set numbers its records as the first: record n of both is one element.
  ASSERT_EQ(tatewaku_check(1, 1), 0);
  const auto elm1 = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto cd2 = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD24K);
  ASSERT_EQ(elm1.size(), elm0.size());
  ASSERT_EQ(cd2.size(), cd.size());
  for (size_t i = 0; i < elm0.size(); ++i) {
    if (elm0[i].kind == WT_BEAM) continue;
    EXPECT_EQ(elm1[i].cd2x4_rec, elm0[i].cd2x4_rec) << i;
    const size_t n = static_cast<size_t>(elm1[i].cd2x4_rec);
    ASSERT_LT(n, cd2.size());
    EXPECT_TRUE(same_place(cd2[n], elm1[i])) << i;
    EXPECT_EQ(std::memcmp(cd2[n].name, cd[n].name, 10), 0) << i;
  }
  // The first set's list is still there for the bolt-type hold-down count of the second call.
  EXPECT_EQ(wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4).size(), cd.size());
}

// A loaded wall end of the lowest storey: tie-downs beyond the storey's limit call for the
// weakest sufficient hold-down of an allowed class; a storey without a connector and an
// anchor bolt of diameter 0 are NG with no count and a logged reason.
// The ends whose joints fail at capacity: a code 2 of the hold-down, the anchor bolts or
// tie-down connectors, or the CLT end column in the capacity block 4, or in block 5 (snow and
// capacity) only under heavy snow; codes 1 and the other blocks do not count. The storey's
// nails (the tie code without anchor bolts) count only where no hold-down entered on the wall
// carries the end; on a wall without hardware only they count.
TEST(CapacityJoints, FailingEndsAreTheNgCodesOfTheCapacityBlocks) {
  const struct {
    int block, code, end;
    uint8_t value;
    bool heavy;
    int bits;
    int16_t wklist = 1, anchors = 0;
    uint8_t hold = 0;  // the hold-down's code beside
  } rows[] = {{4, MOW_B_HOLD, 0, 2, false, 1},     {4, MOW_B_TIE, 1, 2, false, 2},
              {4, MOW_B_CLT_HOLD, 0, 2, false, 1}, {4, MOW_B_HOLD, 1, 1, false, 0},
              {5, MOW_B_TIE, 0, 2, false, 0},      {5, MOW_B_TIE, 0, 2, true, 1},
              {0, MOW_B_HOLD, 0, 2, true, 0},      {3, MOW_B_TIE, 1, 2, true, 0},
              {4, MOW_B_TIE, 0, 2, false, 0, 1, 0, 1},  // the hold-down carries the end
              {4, MOW_B_TIE, 0, 2, false, 1, 1, 2, 1},  // the anchor bolts entered fall short
              {4, MOW_B_TIE, 1, 2, false, 2, 0, 0, 1},  // no hardware: the nails
              {4, MOW_B_HOLD, 1, 2, false, 0, 0, 0, 0}};  // a hold-down only proposed
  for (const auto& r : rows) {
    kw_mow_rec m{};
    kw_cd2x4_rec c{};
    c.wklist = r.wklist;
    c.anchors[r.end] = r.anchors;
    uint8_t* b = reinterpret_cast<uint8_t*>(&m);
    if (r.code != MOW_B_HOLD) b[160 * r.block + MOW_B_HOLD + r.end] = r.hold;
    b[160 * r.block + r.code + r.end] = r.value;
    EXPECT_EQ(capacity_failing_ends(c, m, r.heavy), r.bits) << r.block << " " << r.code << " " << r.end << " " << r.wklist;
  }
  std::vector<capacity_joints> t;
  capacity_joints_add(t, 1, 0, 3);
  capacity_joints_add(t, 1, 0, 0);
  capacity_joints_add(t, 1, 1, 2);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].piers, 2);
  EXPECT_EQ(t[0].failing, 1);
  EXPECT_EQ(t[0].ends, 2);
  EXPECT_EQ(t[1].ends, 1);
}

// After the capacity-case check the run log has, per storey and direction, Qu/Qun with its
// judgement beside the count of the storey's piers with a failing wall-end joint (counted
// here from the wall-end records' capacity blocks), and the raised capacity warnings with
// their texts.
TEST_F(StudSample, TheCapacityVerdictPutsTheJointsBesideQuQun) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_EQ(tatewaku_check(2, 0), 0);
  const std::string log = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG"));
  const std::string block = log.substr(log.rfind("----- capacity with its joints -----"));
  const auto kai = wfc_read_all<ckw_kai_rec>(WF_CKW_KAI);
  const auto elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto cd = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
  const auto mow = wfc_read_all<kw_mow_rec>(WF_KW_MOW);
  ASSERT_EQ(kai.size(), 2u);
  int lines = 0;
  for (const ckw_kai_rec& k : kai)
    for (int d = 0; d < 2; ++d) {
      int piers = 0, failing = 0, ends = 0;
      for (const wt_elm_rec& e : elm) {
        if (e.kind != WT_PIER || e.level != k.kai + 1 || e.cd2x4_rec < 0 || cd[static_cast<size_t>(e.cd2x4_rec)].dir != d)
          continue;
        ++piers;
        int n = 0;
        for (int end = 0; end < 2; ++end)
          n += wall_end_fails(cd[static_cast<size_t>(e.cd2x4_rec)], mow[static_cast<size_t>(e.force_rec)], 4, end);
        failing += n > 0;
        ends += n;
      }
      ASSERT_GT(piers, 0);
      const double ratio = std::min(k.Qu[d][0] / k.Qun[d][0], k.Qu[d][1] / k.Qun[d][1]);
      char want[200];
      if (failing)
        std::snprintf(want, sizeof want, "capacity %dF %s: Qu/Qun %.3f %s; %d of %d piers fail at capacity in a wall-end joint (%d ends)",
                      k.kai + 1, d ? "Y" : "X", ratio, ratio >= 1 ? "OK" : "NG", failing, piers, ends);
      else
        std::snprintf(want, sizeof want, "capacity %dF %s: Qu/Qun %.3f %s; the wall-end joints of its %d piers hold at capacity",
                      k.kai + 1, d ? "Y" : "X", ratio, ratio >= 1 ? "OK" : "NG", piers);
      EXPECT_NE(block.find(want), std::string::npos) << want << "\n" << block;
      ++lines;
    }
  EXPECT_EQ(lines, 4);
  // Raised warnings of the capacity stage are named with their values.
  warn_set(38, 4);
  warn_set2(51, 2, 1, 0);
  warn_set2(54, 0, 3, 1);
  warn_set(52, 1);
  warn_set(53, 2);
  capacity_verdict_log({}, 0);
  const std::string again = kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG"));
  const std::string last = again.substr(again.rfind("----- capacity with its joints -----"));
  EXPECT_NE(last.find("; no two-by-four pier checked at capacity"), std::string::npos) << last;
  EXPECT_NE(last.find(sj("capacity warning 38 保有時金物計算でのＮＧ数(Ｘ): 4")), std::string::npos) << last;
  EXPECT_NE(last.find(sj("capacity warning 51 保有水平耐力の計算で梁がせん断破壊している箇所がある（ＮＧ数）: X 2, Y 1")),
            std::string::npos);
  EXPECT_NE(last.find(sj("capacity warning 54 保有水平耐力の計算で壁がせん断破壊している箇所がある（ＮＧ数）: X 0, Y 3")),
            std::string::npos);
  EXPECT_NE(last.find(sj("capacity warning 52 計算処理内容      Ｘ方向: 1 (断面検定まで行った)")), std::string::npos)
      << last;
  EXPECT_NE(last.find(sj("capacity warning 53 計算処理内容      Ｙ方向: 2 (保有水平耐力まで行った)")), std::string::npos)
      << last;
  EXPECT_EQ(last.find("capacity warning 39"), std::string::npos);
}

// The orthogonal share adds half of each beam beside the joining wall to its length. The wall
// frame numbers a wall's neighbours within its level of the frame line, so on the upper storey
// of sample 3 (two storeys) a neighbour's number is not its record number. A joining wall of
// an upper-storey pier is found by its share (every other wall's seismic shear made huge), a
// beam of its own level named as its left neighbour, and the share taken again: with a base
// length of 1 mm it is V / S / 2, S the wall's length and half the beam's.
TEST_F(StudSample, TheOrthogonalShareReadsTheNeighboursByTheirLevel) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  const auto elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto jt = wfc_read_all<wtjt_rec>(WF_WTJT);
  const auto rows = wfc_read_all<wt_ctl_rec>(WF_WT_CTL);
  ASSERT_FALSE(elm.empty());
  int lowest = 99;
  for (const wt_elm_rec& e : elm) lowest = std::min<int>(lowest, e.level);
  // The frame line (first record, count) of each record.
  std::vector<std::pair<int, int>> row_of(elm.size(), {0, 0});
  for (const wt_ctl_rec& c : rows)
    for (int i = 0; i < c.piers + c.others; ++i) row_of.at(static_cast<size_t>(c.first + i)) = {c.first, c.piers + c.others};
  constexpr float kHuge = 1e9f, kV = 1000.0f;
  auto shears = [&](int q) {  // every pier's seismic shear huge but q's
    for (size_t i = 0; i < elm.size(); ++i) {
      if (elm[i].kind == WT_BEAM) continue;
      kw_fow_rec f{};
      ASSERT_EQ(calc_read(WF_KW_FOW, elm[i].force_rec, 1, &f), 1);
      f.n_seismic = static_cast<int>(i) == q ? kV : kHuge;
      ASSERT_EQ(calc_write(WF_KW_FOW, elm[i].force_rec, 1, &f), 0);
    }
  };
  auto share = [&](const wt_elm_rec& pier, std::vector<wt_elm_rec>* frame) {
    stud_reset();
    stud_state& st = stud_st();
    reinterpret_cast<uint8_t*>(&st.han2)[44] = 1;
    st.han2.ortho_length = 1;
    stud_work w;
    w.e = &pier;
    w.jt = &jt[static_cast<size_t>(pier.joint_first)];
    w.joints = pier.joints;
    chokko_axial(w);  // loads the frame
    if (frame) st.frame = *frame;
    return chokko_axial(w);
  };
  int tried = 0;
  for (const wt_elm_rec& p : elm) {
    if (p.kind != WT_PIER || p.level == lowest || p.joints <= 0) continue;
    for (size_t q = 0; q < elm.size(); ++q) {
      const wt_elm_rec& o = elm[q];
      if (o.kind == WT_BEAM || o.dir == p.dir || o.level != p.level) continue;
      ASSERT_NO_FATAL_FAILURE(shears(static_cast<int>(q)));
      const double alone = share(p, nullptr);
      if (!(alone > 0 && alone < kHuge / 1e6)) continue;  // q does not join p
      // A beam of q's frame line and level, whose number within the level is not its record
      // number, and whose record number names no beam of that length.
      const auto [first, count] = row_of[q];
      for (int b = first; b < first + count; ++b) {
        const wt_elm_rec& B = elm[static_cast<size_t>(b)];
        if (B.kind != WT_BEAM || B.level != o.level || B.length <= 0) continue;
        const wt_elm_rec& other = elm.at(B.index);
        if (&other == &B || (other.kind == WT_BEAM && other.length == B.length)) continue;
        std::vector<wt_elm_rec> frame = elm;
        frame[q].nb_left = static_cast<int16_t>(B.index + 1);
        frame[q].nb_right = 0;
        const double S = o.length + B.length / 2.0;
        EXPECT_NEAR(share(p, &frame), kV / S / 2.0, 1e-9) << "pier " << p.member << " wall " << o.member;
        ++tried;
        break;
      }
      if (tried) break;
    }
    if (tried) break;
  }
  EXPECT_GT(tried, 0) << "an upper-storey pier of sample 3 meets a wall with a beam on its level";
}

class StudHardwareSample : public StudSample {
 protected:
  // The first pier of the lowest storey, its first joint and its KI_WL record.
  void pick() {
    const auto elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
    int lowest = 99;
    for (const wt_elm_rec& e : elm)
      if (e.kind == WT_PIER) lowest = std::min<int>(lowest, e.level);
    for (const wt_elm_rec& e : elm)
      if (e.kind == WT_PIER && e.level == lowest) {
        pier = e;
        break;
      }
    ASSERT_GT(pier.joints, 0);
    ASSERT_GE(calc_read(WF_WTJT, pier.joint_first, 1, &joint), 1);
    // The sample puts wall-end hardware on every wall; this pier is checked without any.
    elm_rec* el = ELMS(joint.x, joint.y, joint.level);
    ASSERT_TRUE(el && joint.sub >= 0 && joint.sub < ELM_MEMBERS);
    el->atm[joint.sub].wklist_no = 0;
    levels = wfc_read_all<rcnt_rec>(WF_RCNT).at(0).nz;
    ki_rec = levels - joint.level - 1;
    // The demands: tension 25 kN in the seismic case and 12 kN in the wind case at end 0.
    kw_mow_rec m{};
    ASSERT_EQ(calc_read(WF_KW_MOW, pier.force_rec, 1, &m), 1);
    for (int k = 0; k < STUD_CASES; ++k)
      for (int off : {MOW_B_NT0, MOW_B_NT1}) {
        const float v = off == MOW_B_NT0 && k == 0 ? -25000.0f : off == MOW_B_NT0 && k == 1 ? -12000.0f : 1.0f;
        std::memcpy(reinterpret_cast<uint8_t*>(&m) + 160 * k + off, &v, sizeof v);
      }
    ASSERT_EQ(calc_write(WF_KW_MOW, pier.force_rec, 1, &m), 0);
    wkhan2_rec h{};
    calc_wkhan2_read(h);
    reinterpret_cast<uint8_t*>(&h)[44] = 0;  // no orthogonal share
    reinterpret_cast<uint8_t*>(&h)[51] = 0;  // the tension values alone
    ASSERT_GE(wfc_writ(WF_WKHAN2, 0, 1, &h), 0);
    // Hold-downs: 20, 10, 40 (not an allowed class) and 30 kN for every species group.
    const struct {
      float kn;
      uint8_t cls;
    } kana[] = {{20, 1}, {10, 1}, {40, 2}, {30, 1}};
    wfc_clear(WF_WK_KANA);
    for (int i = 0; i < 4; ++i) {
      wk_kana_rec k{};
      std::snprintf(k.name, sizeof k.name, "HD%d", i + 1);
      for (float& c : k.capacity) c = kana[i].kn;
      k.short_term = 1;
      k.class_code = kana[i].cls;
      ASSERT_GE(wfc_writ(WF_WK_KANA, i, 1, &k), 0);
    }
  }
  void storey_connector(int16_t connector, float capacity) {
    ki_wl_rec kw{};
    ASSERT_EQ(calc_read(WF_KI_WL, ki_rec, 1, &kw), 1);
    kw.connector = kw.corner = connector;
    kw.connector_max = kw.corner_max = 1;
    std::memset(kw.class_outer, 0, 5);
    std::memset(kw.class_inner, 0, 5);
    kw.class_outer[0] = kw.class_inner[0] = 1;
    ASSERT_GE(wfc_writ(WF_KI_WL, ki_rec, 1, &kw), 0);
    wk_kgtai_rec g{};
    g.capacity = capacity;
    ASSERT_GE(wfc_writ(WF_WK_KGTAI, 0, 1, &g), 0);
  }
  kw_cd2x4_rec checked(kw_mow_rec* mow) {
    stud_reset();
    EXPECT_EQ(tatewaku_check(1, 0), 0);
    const auto elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
    const auto cd = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
    kw_cd2x4_rec r{};
    for (const wt_elm_rec& e : elm)
      if (e.force_rec == pier.force_rec && e.kind == WT_PIER && e.cd2x4_rec >= 0 &&
          static_cast<size_t>(e.cd2x4_rec) < cd.size())
        r = cd[static_cast<size_t>(e.cd2x4_rec)];
    calc_read(WF_KW_MOW, pier.force_rec, 1, mow);
    return r;
  }
  static uint8_t byte(const kw_mow_rec& m, int k, int off) { return reinterpret_cast<const uint8_t*>(&m)[160 * k + off]; }
  static int16_t i16(const kw_mow_rec& m, int off) {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&m) + off, sizeof v);
    return v;
  }
  std::string runlog() { return kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG")); }
  std::string cerr() {
    char dir[160];
    return wfc_project_dir(1, dir, sizeof dir) ? kobu_test::TempRoot::read_file(root.host(std::string(dir) + "\\CERR.DAT")) : "";
  }
  wt_elm_rec pier{};
  wtjt_rec joint{};
  int levels = 0, ki_rec = 0;
};

TEST_F(StudHardwareSample, WeakestSufficientHoldDownAndNgWithoutCapacity) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  // Connectors of 5 kN, at most one per end: 25 kN takes trunc(25 / 10) + 1 = 3, NG.
  ASSERT_NO_FATAL_FAILURE(storey_connector(1, 5000.0f));
  kw_mow_rec m{};
  kw_cd2x4_rec r = checked(&m);
  ASSERT_NE(r.name[0], 0);
  EXPECT_EQ(r.tie_req[0][0], 3);
  EXPECT_EQ(r.tie_req[1][0], 2);  // 12 kN: trunc(12 / 10) + 1
  EXPECT_EQ(r.tie_req[2][0], 0);  // no tension
  EXPECT_EQ(byte(m, 0, MOW_B_TIE), 2);
  EXPECT_EQ(i16(m, MOW_B_TIES), 3);
  // Of the allowed class, 10 and 20 kN are short of 25 kN: the 30 kN hold-down (entry 4), not
  // the 40 kN one of another class.
  EXPECT_EQ(r.hold_down[0], 4);
  EXPECT_FLOAT_EQ(r.hd_cap[0], 30000.0f);
  EXPECT_EQ(byte(m, 0, MOW_B_HOLD), 1);
  EXPECT_EQ(byte(m, 1, MOW_B_HOLD), 1);
  EXPECT_EQ(byte(m, 2, MOW_B_HOLD), 0);
  EXPECT_EQ(i16(m, MOW_T_HOLD), 4);
  EXPECT_EQ(r.hold_down[1], 0) << "the other end has no tension";

  // No connector for the storey: NG, no count, and the reason in the run log.
  ASSERT_NO_FATAL_FAILURE(storey_connector(0, 0.0f));
  r = checked(&m);
  EXPECT_EQ(r.tie_req[0][0], 0);
  EXPECT_EQ(byte(m, 0, MOW_B_TIE), 2);
  EXPECT_NE(runlog().find("tie-down connector 0 of no capacity"), std::string::npos);

  // Anchor bolts of diameter 0 at end 0: no capacity, NG with no bolt count, never infinite.
  ASSERT_NO_FATAL_FAILURE(storey_connector(1, 5000.0f));
  wklist_rec wk{};
  wk.anchors[0] = 2;
  wk.no_hardware[0] = wk.no_hardware[1] = 1;
  wk.anchor_fb[0] = 235;
  ASSERT_GE(wfc_writ(WF_WKLIST, 0, 1, &wk), 0);
  elm_rec* el = ELMS(joint.x, joint.y, joint.level);
  ASSERT_NE(el, nullptr);
  el->atm[joint.sub].wklist_no = 1;
  r = checked(&m);
  EXPECT_EQ(r.anchors[0], 2);
  EXPECT_EQ(r.bolt_pt[0], 0.0f);
  EXPECT_EQ(r.anchor_req[0][0], 0);
  EXPECT_EQ(r.yield_req[0][0], 0);
  EXPECT_EQ(byte(m, 0, MOW_B_TIE), 2);
  EXPECT_NE(runlog().find("anchor bolt of diameter 0 at end 0: no capacity"), std::string::npos);
  EXPECT_NE(cerr().find("22003 "), std::string::npos) << "the seismic case's hardware is short";
  for (int k = 0; k < STUD_CASES; ++k)
    for (int e = 0; e < 2; ++e) EXPECT_TRUE(std::isfinite(r.nt[k][e]) && std::isfinite(r.bolt_pt[e]));
}

// A connector number of the storey table that names no record of the connector master: the
// run says so once with the number, the ends that would use it are not judged (no count, code
// 0 rather than an NG of a capacity of 0), and the end with uplift still gets its hold-down.
TEST_F(StudHardwareSample, AConnectorMissingFromTheMasterIsAFindingNotAnNg) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_NO_FATAL_FAILURE(storey_connector(61, 5000.0f));  // the master holds record 1 only
  ASSERT_EQ(wfc_rcnt(WF_WK_KGTAI) < 61, true);
  kw_mow_rec m{};
  const kw_cd2x4_rec r = checked(&m);
  ASSERT_NE(r.name[0], 0);
  EXPECT_EQ(byte(m, 0, MOW_B_TIE), 0);
  EXPECT_EQ(byte(m, 1, MOW_B_TIE), 0);
  EXPECT_EQ(r.tie_req[0][0], 0);
  EXPECT_EQ(r.hold_down[0], 4) << "the 30 kN hold-down carries the 25 kN";
  EXPECT_EQ(byte(m, 0, MOW_B_HOLD), 1);
  const std::string log = runlog();
  const std::string line = sj("の壁端部の接合金物: WK_KGTAI に 61 番はありません");
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line)) << "said once a run";
  EXPECT_NE(log.find(sj("の出隅の接合金物: WK_KGTAI に 61 番はありません")), std::string::npos);
  // A record that exists is judged as before.
  ASSERT_NO_FATAL_FAILURE(storey_connector(1, 5000.0f));
  checked(&m);
  EXPECT_EQ(byte(m, 0, MOW_B_TIE), 2);
}

// The end compression judgement of each case and end (record byte 503) is the short-term end
// check of the end studs: the force on the end studs beside the opening, v = min(Nc, w F + Nc
// - N/2) / w with the side's stud count w and long-term force F, against the allowable of the
// side group E(fc) = (fc ne/2 + fc r (w - ne/2)) / w over the area of one stud; the capacity
// cases take 1.5 times it. Just below the limit OK, just above NG, in case 0 and case 4.
TEST_F(StudHardwareSample, EndCompressionJudgedByTheEndStudCheck) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_NO_FATAL_FAILURE(storey_connector(1, 5000.0f));
  kw_mow_rec m{};
  const kw_cd2x4_rec r0 = checked(&m);
  ASSERT_NE(r0.name[0], 0);
  const double ne = r0.plies, rc = r0.plate_ratio[0], fc = r0.fa_short[0], A1 = r0.a1;
  const double N = r0.n_long * 1000.0;
  const double w[2] = {r0.side_right, r0.side_left}, F[2] = {r0.f_right, r0.f_left};
  for (const int k : {0, 4})
    for (int e = 0; e < 2; ++e) {
      ASSERT_GT(w[e], 0.0);
      const double f = (fc * ne / 2 + fc * rc * (w[e] - ne / 2)) / w[e] * (k == 4 ? 1.5 : 1.0);
      const double d = std::min(0.0, w[e] * F[e] - N / 2);
      const double limit = 100.0 * f * A1 * w[e] - d;  // Nc at which v / A1 = 100 E(fc)
      for (const double factor : {0.999, 1.001}) {
        const float nc = static_cast<float>(factor * limit);
        std::memcpy(reinterpret_cast<uint8_t*>(&m) + 160 * k + (e == 0 ? MOW_B_NC0 : MOW_B_NC1), &nc, sizeof nc);
        ASSERT_EQ(calc_write(WF_KW_MOW, pier.force_rec, 1, &m), 0);
        kw_mow_rec after{};
        const kw_cd2x4_rec r = checked(&after);
        EXPECT_EQ(r.end_judge[k][e], factor < 1 ? 1 : 2) << "case " << k << " end " << e << " x" << factor;
        m = after;
      }
      const float back = 1.0f;  // unload the end again
      std::memcpy(reinterpret_cast<uint8_t*>(&m) + 160 * k + (e == 0 ? MOW_B_NC0 : MOW_B_NC1), &back, sizeof back);
      ASSERT_EQ(calc_write(WF_KW_MOW, pier.force_rec, 1, &m), 0);
    }
}

// The failures of the check: a table that cannot be had (error 22000 and its log line) stops
// it, a row that cannot be had is skipped; a project without storey rows stops it with 22001
// and leaves its lists empty.
int g_fail_at = -1;
void* failing(size_t n) {
  if (g_fail_at == 0) {
    g_fail_at = -1;
    return nullptr;
  }
  if (g_fail_at > 0) --g_fail_at;
  return mem_alloc(n);
}

TEST_F(StudHardwareSample, FailuresStopTheCheckOrSkipTheRow) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_EQ(tatewaku_check(1, 0), 0);
  const size_t all = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4).size();
  const char* texts[] = {"hari malloc error", "con malloc error", "tet malloc error", "mwr malloc error",
                         "wct malloc error"};
  seam_alloc_bind(failing);
  for (int k = 0; k < 5; ++k) {
    g_fail_at = k;
    EXPECT_EQ(tatewaku_check(1, 0), -1) << k;
    EXPECT_EQ(g_fail_at, -1) << k;
    EXPECT_NE(runlog().find(texts[k]), std::string::npos) << k;
  }
  // The first row's elements: that row has no records, the others do.
  g_fail_at = 5;
  EXPECT_EQ(tatewaku_check(1, 0), 0);
  seam_alloc_bind(nullptr);
  EXPECT_NE(runlog().find("wte n=("), std::string::npos);
  const size_t fewer = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4).size();
  EXPECT_GT(fewer, 0u);
  EXPECT_LT(fewer, all);
  EXPECT_NE(cerr().find("22000 "), std::string::npos);
  // No storey rows.
  wfc_clear(WF_KI_WL);
  EXPECT_EQ(tatewaku_check(1, 0), -1);
  EXPECT_NE(cerr().find("22001 "), std::string::npos);
  EXPECT_TRUE(wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4).empty());
}

// Piers of a wall-type concrete storey, and of a storey of 500 mm or less, get an all-zero
// record in the full list only; their elements still keep its number.
TEST_F(StudHardwareSample, ConcreteAndLowStoreysGetZeroRecords) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  auto wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  const size_t row = static_cast<size_t>(levels - joint.level);
  ASSERT_LT(row, wkai.size());
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    wkai_rec w = wkai[row];
    if (variant == 0) w.kind = 1;
    else w.height = 500;
    ASSERT_GE(wfc_writ(WF_WKAI, static_cast<int32_t>(row), 1, &w), 0);
    stud_reset();
    ASSERT_EQ(tatewaku_check(1, 0), 0);
    const auto cd = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
    const auto ng = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4N);
    int zero = 0, other = 0;
    for (const wt_elm_rec& e : wfc_read_all<wt_elm_rec>(WF_WT_ELM)) {
      if (e.kind == WT_BEAM) continue;
      ASSERT_GE(e.cd2x4_rec, 0);
      ASSERT_LT(static_cast<size_t>(e.cd2x4_rec), cd.size());
      const kw_cd2x4_rec& r = cd[static_cast<size_t>(e.cd2x4_rec)];
      const kw_cd2x4_rec blank{};
      const bool is_zero = std::memcmp(&r, &blank, sizeof r) == 0;
      if (e.level == pier.level) {
        EXPECT_TRUE(is_zero);
        ++zero;
      } else {
        EXPECT_FALSE(is_zero);
        ++other;
      }
    }
    EXPECT_GT(zero, 0);
    EXPECT_GT(other, 0);
    for (const kw_cd2x4_rec& r : ng) EXPECT_NE(r.name[0], 0) << "no zero record in the failing list";
    ASSERT_GE(wfc_writ(WF_WKAI, static_cast<int32_t>(row), 1, &wkai[row]), 0);
  }
}

// Out-of-plane wind on an exterior wall: line loads (0.8 Kz + 0.2) q b of the three tributary
// widths, the widest one's simple-beam forces in column 6 of the force table, and the nail
// count at the stud end from the spacing's load, all by hand.
TEST_F(StudHardwareSample, OutOfPlaneWindOnAnExteriorWall) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  wseg_rec* ws = model_edge(g_model, joint.x, joint.y, joint.level);
  ASSERT_NE(ws, nullptr);
  ws->outer = 1;
  auto wind = wfc_read_all<kw_wind_rec>(WF_KW_WIND);
  const size_t wr = static_cast<size_t>(levels - joint.level - 1);
  ASSERT_LT(wr, wind.size());
  wind[wr].q[0] = wind[wr].q[1] = 1000.0f;
  wind[wr].kz[0] = wind[wr].kz[1] = 0.5f;
  ASSERT_GE(wfc_writ(WF_KW_WIND, static_cast<int32_t>(wr), 1, &wind[wr]), 0);
  kw_mow_rec m{};
  const kw_cd2x4_rec r = checked(&m);
  ASSERT_NE(r.name[0], 0);
  EXPECT_EQ(r.exterior, 1);
  EXPECT_FLOAT_EQ(r.wind_q, 1000.0f);
  const double l = r.stud_len / 100.0, s = r.spacing / 100.0;
  const double k = 0.5 * 0.8 + 0.2;
  double widths[3] = {s, s, s};
  widths[1] = r.beam_len[0] > 0 ? s + r.beam_len[0] / 200.0 : s;
  widths[2] = r.beam_len[1] > 0 ? s + r.beam_len[1] / 200.0 : s;
  const double b = std::max({widths[0], widths[1], widths[2]});
  const double w = k * 1000.0 * b;
  EXPECT_NEAR(r.force_m[0][SF_OOP], -w * l * l / 12.0 / 1000.0, 1e-6);
  EXPECT_NEAR(r.force_m[1][SF_OOP], w * l * l / 8.0 / 1000.0, 1e-6);
  EXPECT_NEAR(r.force_m[2][SF_OOP], w * l * l / 12.0 / 1000.0, 1e-6);
  EXPECT_NEAR(r.force_q[0][SF_OOP], -w * l / 2.0 / 1000.0, 1e-6);
  EXPECT_NEAR(r.force_q[2][SF_OOP], w * l / 2.0 / 1000.0, 1e-6);
  EXPECT_EQ(r.oop_nails, static_cast<int16_t>(std::trunc(k * 1000.0 * s * l / 2.0 / 2.0) + 1));
  EXPECT_FLOAT_EQ(r.oop[0], 0.8f);
  const int g = r.oop_width;
  ASSERT_LE(g, 2);
  EXPECT_NEAR(r.oop[1], widths[g], 1e-6);
  EXPECT_NEAR(r.oop[2], k * 1000.0 * widths[g], 1e-3);
  EXPECT_NEAR(r.oop_gov[0], k * 1000.0 * widths[g] * l * l / 8.0, 1e-2);
  EXPECT_NEAR(r.oop_gov[2], 1.5 * r.oop_gov[1] / (r.a1 * (g == 0 ? r.plies : g == 1 ? r.side_left : r.side_right)), 1e-3);
  EXPECT_NE(r.judge[4], 0);
  EXPECT_NE(r.judge[5], 0);
}

// A pier overloaded in both force sets fails its compression check: its record goes to the
// failing list, the set the options name marks its members NG in the element table, and the
// first set's count goes to the warnings of its direction.
TEST_F(StudHardwareSample, FailingPiersAreListedMarkedAndCounted) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  // The column stage as it runs before the capacity stage: the job's capacity-case wall-end
  // forces (case blocks 4 and 5 of 160 bytes) are taken out, so only the overloaded pier fails.
  auto mows = wfc_read_all<kw_mow_rec>(WF_KW_MOW);
  ASSERT_FALSE(mows.empty());
  for (kw_mow_rec& m : mows) std::memset(reinterpret_cast<unsigned char*>(&m) + 4 * 160, 0, 2 * 160);
  ASSERT_EQ(calc_write(WF_KW_MOW, 0, static_cast<int32_t>(mows.size()), mows.data()), 0);
  for (int file : {WF_KW_FOW, WF_KW_FOW2}) {
    kw_fow_rec f{};
    ASSERT_EQ(calc_read(file, pier.force_rec, 1, &f), 1);
    f.N[0] = 10000.0f;  // kN
    ASSERT_EQ(calc_write(file, pier.force_rec, 1, &f), 0);
  }
  elm_rec* el = ELMS(joint.x, joint.y, joint.level);
  ASSERT_NE(el, nullptr);
  const uint8_t* ng_mark = reinterpret_cast<const uint8_t*>(&el->atm[joint.sub]) + 296;
  const int warning = pier.dir == 0 ? 48 : 49;
  for (uint8_t marks : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    SCOPED_TRACE(static_cast<int>(marks));
    wkhan2_rec h{};
    calc_wkhan2_read(h);
    reinterpret_cast<uint8_t*>(&h)[64] = marks;
    ASSERT_GE(wfc_writ(WF_WKHAN2, 0, 1, &h), 0);
    warn_reset();
    warn_stage_clear(99);
    el->atm[joint.sub].ov_f74 = 0;
    ASSERT_EQ(tatewaku_check(1, 0), 0);
    EXPECT_EQ(*ng_mark, marks == 1 ? 0 : 1) << "the first set marks unless the second is named";
    const auto ng = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4N);
    ASSERT_EQ(ng.size(), 1u);
    EXPECT_EQ(ng[0].ng[0], 1);
    EXPECT_EQ(ng[0].judge[0], 2);
    EXPECT_GT(ng[0].ratio_long[0], 1.0f);
    EXPECT_FLOAT_EQ(warn_get(static_cast<int16_t>(warning)), 1.0f);
    el->atm[joint.sub].ov_f74 = 0;
    ASSERT_EQ(tatewaku_check(1, 1), 0);
    EXPECT_EQ(*ng_mark, marks == 1 ? 1 : 0) << "the second set marks only when named";
    EXPECT_EQ(wfc_read_all<kw_cd2x4_rec>(WF_KW_CD24KN).size(), 1u);
  }
}

// A pier standing as a column: judged on its axial force alone, its section the wall list's
// column thickness by the pier length, slender about its weaker side.
TEST_F(StudHardwareSample, APierMarkedAsAColumnIsJudgedAsOne) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  auto elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  size_t at = elm.size();
  for (size_t i = 0; i < elm.size(); ++i)
    if (elm[i].force_rec == pier.force_rec && elm[i].kind == WT_PIER) at = i;
  ASSERT_LT(at, elm.size());
  elm[at].narrow_clist = 1;
  ASSERT_EQ(calc_write(WF_WT_ELM, static_cast<int32_t>(at), 1, &elm[at]), 0);
  const wseg_rec* ws = model_edge(g_model, joint.x, joint.y, joint.level);
  ASSERT_NE(ws, nullptr);
  const int entry = ws->slot[0] & 0xffff;
  wlist_rec wl{};
  ASSERT_EQ(calc_read(WF_WLIST, entry - 1, 1, &wl), 1);
  wl.kind2_thick = 105;
  ASSERT_GE(wfc_writ(WF_WLIST, entry - 1, 1, &wl), 0);
  kw_mow_rec m{};
  const kw_cd2x4_rec r = checked(&m);
  EXPECT_EQ(r.column, 1);
  EXPECT_FLOAT_EQ(r.studs, 1.0f);
  EXPECT_FLOAT_EQ(r.b, 10.5f);
  EXPECT_FLOAT_EQ(r.d, r.L);
  char name[16];
  std::snprintf(name, sizeof name, "%3dx%3d", 105, static_cast<int>(std::lround(r.L * 10)) % 1000);
  EXPECT_EQ(std::string(r.size_name, 7), std::string(name, 7));
  EXPECT_NEAR(r.lambda, r.lk / (std::min(r.b, r.d) / std::sqrt(12.0)), 1e-3);
  EXPECT_FLOAT_EQ(r.n_stud, r.n_long * 1000.0f);
  EXPECT_NEAR(r.ratio_long[0], r.n_stud / r.na[0], 1e-6);
  EXPECT_EQ(r.judge[1], 0) << "no end-stud check for a column";
  EXPECT_EQ(r.hold_down[0], 0);
}

// Hardware failures are counted by the stage that owns their case: the column stage's second
// call raises the ordinary count (44/45), the capacity stage's call the capacity count (38/39)
// and registers only the capacity cases.
TEST_F(StudHardwareSample, HardwareWarningsComeFromTheirStage) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_NO_FATAL_FAILURE(pick());
  ASSERT_NO_FATAL_FAILURE(storey_connector(1, 5000.0f));
  wklist_rec wk{};
  wk.anchors[0] = 1;
  wk.anchor_dia[0] = 12;
  wk.no_hardware[0] = wk.no_hardware[1] = 1;
  ASSERT_GE(wfc_writ(WF_WKLIST, 0, 1, &wk), 0);
  elm_rec* el = ELMS(joint.x, joint.y, joint.level);
  ASSERT_NE(el, nullptr);
  el->atm[joint.sub].wklist_no = 1;
  // One M12 bolt (19.9 kN) under 25 kN in the seismic case of both sets, and in the capacity
  // case of the first.
  for (int file : {WF_KW_MOW, WF_KW_MOW2}) {
    kw_mow_rec m{};
    ASSERT_EQ(calc_read(WF_KW_MOW, pier.force_rec, 1, &m), 1);
    const float t = -25000.0f;
    std::memcpy(reinterpret_cast<uint8_t*>(&m) + 160 * 4 + MOW_B_NT0, &t, sizeof t);
    ASSERT_EQ(calc_write(file, pier.force_rec, 1, &m), 0);
  }
  const int16_t ordinary = pier.dir == 0 ? 44 : 45, capacity = pier.dir == 0 ? 38 : 39;
  warn_reset();
  warn_stage_clear(99);
  ASSERT_EQ(tatewaku_check(1, 0), 0);
  EXPECT_EQ(warn_get(ordinary), 0.0f) << "the first call counts but does not raise";
  ASSERT_EQ(tatewaku_check(1, 1), 0);
  EXPECT_GE(warn_get(ordinary), 1.0f);
  EXPECT_EQ(warn_get(capacity), 0.0f);
  const std::string before = cerr();
  EXPECT_NE(before.find("22003 "), std::string::npos);
  EXPECT_EQ(before.find("22007 "), std::string::npos) << "the column stage leaves the capacity case";
  ASSERT_EQ(tatewaku_check(2, 0), 0);
  EXPECT_GE(warn_get(capacity), 1.0f);
  const std::string after = cerr().substr(before.size());
  EXPECT_NE(after.find("22007 "), std::string::npos);
  EXPECT_EQ(after.find("22003 "), std::string::npos) << "the capacity stage leaves the ordinary cases";
}

// The walls meeting sample 3's piers at right angles (its corners and tees): a quarter of their
// axial forces, whose moments about the pier's centre are equal and opposite for the two
// senses and no larger than the forces at half the pier's length; no flange bars in timber.
TEST_F(StudHardwareSample, OrthogonalWallsAtThePiersEnds) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  const auto elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto jt = wfc_read_all<wtjt_rec>(WF_WTJT);
  int met = 0;
  for (const wt_elm_rec& e : elm) {
    if (e.kind == WT_BEAM) continue;
    ASSERT_LE(static_cast<size_t>(e.joint_first + e.joints), jt.size());
    double sum = -1, m[2] = {-1, -1}, a[3] = {-1, -1, -1};
    ASSERT_EQ(wcd_orth_walls(e, &jt[static_cast<size_t>(e.joint_first)], &sum, m, a), 0);
    EXPECT_TRUE(std::isfinite(sum) && std::isfinite(m[0]) && std::isfinite(m[1]));
    EXPECT_GE(sum, 0.0);
    EXPECT_DOUBLE_EQ(m[0], -m[1]);
    EXPECT_LE(std::fabs(m[0]), sum * (e.length / 2 / 10) + 1e-9);
    for (double v : a) EXPECT_EQ(v, 0.0);
    if (sum > 0) ++met;
  }
  EXPECT_GT(met, 0) << "the corners of the house meet walls of the other direction";
}

}  // namespace
