/*
 * Tallies wall-end joint failures at the capacity forces and prints them beside the storeys'
 * capacity ratios. One pier's failing ends travel as two bits into a table the caller owns, keyed
 * by storey and direction. That table has to be complete before the log is written, since a storey
 * without an entry is reported as having no pier checked.
 */
#include "engine/column/hoyu_verdict.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/model/wall_capacity.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/stud.h"
#include "engine/control/calc_io.h"
#include "platform/plat_text.h"

int capacity_failing_ends(const kw_cd2x4_rec& r, const kw_mow_rec& m, bool heavy_snow) {
  int bits = 0;
  // An end failing in both blocks still sets one bit: end 1 alone gives 2, both ends give 3.
  for (int k = 4; k <= (heavy_snow ? 5 : 4); ++k)
    for (int e = 0; e < 2; ++e)
      if (wall_end_fails(r, m, k, e)) bits |= 1 << e;
  return bits;
}

void capacity_joints_add(std::vector<capacity_joints>& t, int storey, int dir, int failing_ends) {
  auto it = std::find_if(t.begin(), t.end(), [&](const capacity_joints& c) { return c.storey == storey && c.dir == dir; });
  if (it == t.end()) {
    t.push_back(capacity_joints{});
    // push_back can move the storage and invalidates the old iterator.
    it = t.end() - 1;
    it->storey = storey;
    it->dir = dir;
  }
  // Bits 3 add one failing pier and two ends; bits 0 raise only piers.
  ++it->piers;
  const int ends = (failing_ends & 1) + ((failing_ends >> 1) & 1);
  if (ends) ++it->failing;
  it->ends += ends;
}

void capacity_verdict_log(const std::vector<capacity_joints>& t, int basements) {
  const auto kai = wfc_read_all<ckw_kai_rec>(WF_CKW_KAI);
  comp_log("----- capacity with its joints -----\n");
  const char* dirs[2] = {"X", "Y"};
  for (const ckw_kai_rec& k : kai)
    for (int d = 0; d < 2; ++d) {
      double ratio = -1;
      // Skipping a zero Qun avoids the division; ratios 1.2 and 0.9 leave 0.9, and -1 stays when
      // neither loading counts.
      for (int l = 0; l < 2; ++l)
        if (k.Qun[d][l] > 0 && (ratio < 0 || k.Qu[d][l] / k.Qun[d][l] < ratio)) ratio = k.Qu[d][l] / k.Qun[d][l];
      if (ratio < 0) continue;
      char head[96];
      // With one basement, kai 1 prints as 1F. The judgement takes the unrounded ratio, so 0.9996
      // prints as 1.000 with NG.
      std::snprintf(head, sizeof head, "capacity %dF %s: Qu/Qun %.3f %s", k.kai - basements + 1, dirs[d], ratio,
                    ratio >= 1.0 ? "OK" : "NG");
      const auto it = std::find_if(t.begin(), t.end(),
                                   [&](const capacity_joints& c) { return c.storey == k.kai + 1 && c.dir == d; });
      if (it == t.end() || it->piers == 0)
        comp_logf("%s; no two-by-four pier checked at capacity\n", head);
      else if (it->failing == 0)
        comp_logf("%s; the wall-end joints of its %d piers hold at capacity\n", head, it->piers);
      else
        comp_logf("%s; %d of %d piers fail at capacity in a wall-end joint (%d ends): the capacity holds only once "
                  "they are strengthened\n",
                  head, it->failing, it->piers, it->ends);
    }
  const kw_warn_rec& w = warn_record().rec;
  const struct {
    int n;
    const char* text;
    int second;  // second-value slot of the Y count, -1 none
  } named[] = {{38, "保有時金物計算でのＮＧ数(Ｘ)", -1},
               {39, "保有時金物計算でのＮＧ数(Ｙ)", -1},
               {51, "保有水平耐力の計算で梁がせん断破壊している箇所がある（ＮＧ数）", 0},
               {52, "計算処理内容      Ｘ方向", -1},
               {53, "計算処理内容      Ｙ方向", -1},
               {54, "保有水平耐力の計算で壁がせん断破壊している箇所がある（ＮＧ数）", 1}};
  // Warnings 51 and 54 hold the X count in value and the Y count in a second-value slot; for 52
  // and 53 the flag itself is the message.
  for (const auto& n : named) {
    if (!w.flag[n.n]) continue;
    if (n.n == 52 || n.n == 53)  // how far the calculation went: 1 the section checks, 2 the capacity
      comp_logf("capacity warning %d %s: %d (%s)\n", n.n, sj(n.text), w.flag[n.n],
                sj(w.flag[n.n] == 1 ? "断面検定まで行った" : "保有水平耐力まで行った"));
    else if (n.second >= 0) {
      float y = 0;
      kw_warn_second_get(w, n.second, &y);
      comp_logf("capacity warning %d %s: X %g, Y %g\n", n.n, sj(n.text), static_cast<double>(w.value[n.n]),
                static_cast<double>(y));
    }
    else
      comp_logf("capacity warning %d %s: %g\n", n.n, sj(n.text), static_cast<double>(w.value[n.n]));
  }
}
