// Kinds 22-28, the hardware plan and the pull-out plans: for one two-by-four storey, every
// bearing pier of the wall-frame model drawn as a thick line with two texts at its start: on
// the hardware plan the hold-down hardware at its left and right ends (marked "＊" where an
// allowable-stress case, "＃" where a capacity case needs it), on the pull-out plans the
// pull-out force at the two ends under the plan's load case, in kN.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/viewer.h"
#include "common/recfile/records/wallforce.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_plan.h"

namespace {

// Passed to the read and note helpers as the figure's name, so the log lines of every function
// here carry the same wording.
constexpr const char* kWhat = "hardware and pull-out plans";
// Stands for an end that has nothing to show, so both texts of a pier start as ten spaces and are
// replaced only where there is a value.
const std::string kBlank(10, ' ');

// The force record is kept as raw bytes because hardware_texts picks single values out of it by
// byte offset. Everything starts at zero, which reads as no tension, no connector and no
// hold-down.
struct pier_values {
  kw_cd2x4_rec check{};
  unsigned char force[sizeof(kw_mow_rec)] = {};
  std::string kgtai, kana[2];
};

// The stud check of a pier with its wall-end force record and hardware names; what cannot be
// read stays 0 (logged).
void values_of(const wt_elm_rec& e, int check_file, int force_file, pier_values& v) {
  // A negative index means the pier has no stud check; it keeps its zeros and no log line is
  // written.
  if (e.cd2x4_rec < 0) return;
  if (e.cd2x4_rec >= wfc_rcnt(check_file) || fig_read(check_file, e.cd2x4_rec, v.check, kWhat) != 0) {
    fig_note("figure %s: a pier names stud check record %d, which cannot be read; its texts left blank", kWhat, e.cd2x4_rec);
    v.check = kw_cd2x4_rec{};
    return;
  }
  // The wall-end force record is found through the stud check, not through the pier, so the check
  // has to be read first. A negative index leaves the force bytes at zero.
  const int16_t f = v.check.force_rec;
  // Cleared again after a failed read, so that a partly filled buffer cannot give false marks or
  // factors.
  if (f >= 0 && (f >= wfc_rcnt(force_file) || fig_read_bytes(force_file, f, v.force, sizeof v.force, kWhat) != 0))
    std::memset(v.force, 0, sizeof v.force);
  // Hardware entries count from 1 and records from 0: entry 3 reads record 2. An entry of 0 or
  // less, or beyond the table, gives an empty name. The rec argument only selects the record type
  // and serves as the read buffer.
  auto name = [](int file, int16_t entry, auto rec) {
    if (entry <= 0 || entry > wfc_rcnt(file) || fig_read(file, entry - 1, rec, kWhat) != 0) return std::string();
    return fig_field(rec.name, sizeof rec.name);
  };
  v.kgtai = name(WF_WK_KGTAI, v.check.connector, wk_kgtai_rec{});
  for (int s = 0; s < 2; ++s) v.kana[s] = name(WF_WK_KANA, v.check.hold_down[s], wk_kana_rec{});
}

// The texts of the hardware plan at both ends of a pier.
void hardware_texts(const pier_values& v, bool snow, bool numbers, std::string t[2]) {
  // Cases 2, 3 and 5 count only when snow is set; the others are looked at on every call.
  const bool considered[STUD_CASES] = {true, true, snow, snow, true, snow};
  for (int side = 0; side < 2; ++side) {
    bool tension = false;
    std::string star, hash;
    for (int k = 0; k < STUD_CASES; ++k) {
      if (!considered[k]) continue;
      if (v.check.nt[k][side] < 0) tension = true;
      // Each case has a block of 160 bytes with one byte per end: case 1, right end, is byte 44 +
      // 160 + 1 = 205. The mark is assigned, not appended, so several cases of one sort still show
      // a single mark.
      if (v.force[44 + 160 * k + side] == 2) (k < SE_CAPACITY ? star : hash) = sj(k < SE_CAPACITY ? "＊" : "＃");
    }
    const char* end = side == 0 ? "L" : "R";
    // The connector text comes first because a hold-down at the same end replaces it below.
    if (v.check.connector > 0 && tension) t[side] = std::string(end) + ":" + v.kgtai;
    const int16_t entry = v.check.hold_down[side];
    if (entry != 0) {
      int16_t factor = 0;
      // Copied out because the byte buffer promises no alignment for a 16-bit value. With factor
      // 2, entry 3 and an allowable-stress mark, the left end reads "L:＊2-3" when numbers are
      // shown.
      std::memcpy(&factor, v.force + MOW_T_FACTOR + 2 * side, sizeof factor);
      char b[96];
      if (numbers)
        std::snprintf(b, sizeof b, "%s:%s%s%d-%d", end, star.c_str(), hash.c_str(), factor, entry);
      else
        std::snprintf(b, sizeof b, "%s:%s%s%d-%s", end, star.c_str(), hash.c_str(), factor, v.kana[side].c_str());
      t[side] = b;
    }
  }
}

}  // namespace

// Walks the wall lines and their elements, and for each pier of the level joins three sources: the
// joints for its position, the analysis element for its offset, and the check records for its
// texts. A check pass stops at the first pier with something to show.
int hardware_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t f = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, f);
  wkai_rec k{};
  if (!fig_storey_row(f, k, kWhat) || k.kind == 1) return -1;
  wkhan2_rec h2{};
  if (fig_read(WF_WKHAN2, 0, h2, kWhat) != 0) return -1;
  const bool capacity = c.kind >= 27;
  const int force_file = capacity ? WF_KW_MOW : WF_KW_MOW2, check_file = capacity ? WF_KW_CD2X4 : WF_KW_CD24K;
  // Kind 23 gives case 0 and kind 28 case 5. Kind 22 gives -1, so load_case may be used as an
  // index only behind a test for the other kinds.
  const int load_case = c.kind - 23;
  snows_rec sn{};
  if (c.kind == 22) fig_read(WF_SNOWS, 0, sn, kWhat);
  const bool numbers = view().sel.options[OMO_561_MASTER_NO] != 0;
  const int32_t lines = wfc_rcnt(WF_WT_CTL), count = wfc_rcnt(WF_WT_ELM);
  for (int32_t l = 0; l < lines; ++l) {
    wt_ctl_rec ctl{};
    if (fig_read(WF_WT_CTL, l, ctl, kWhat) != 0) continue;
    // Piers and other elements lie in one run from ctl.first, so both counts are needed to cover
    // it; a negative count adds nothing.
    const int32_t n = std::max<int32_t>(0, ctl.piers) + std::max<int32_t>(0, ctl.others);
    for (int32_t i = 0; i < n; ++i) {
      // Tested per element, so the part of a run that exists is still drawn: with first 98, five
      // elements and 100 records, 98 and 99 are used and the third ends this line only.
      if (ctl.first < 0 || ctl.first + i >= count) {
        fig_note("figure %s: WT_CTL record %d names elements beyond what WT_ELM holds; the rest left out", kWhat, l);
        break;
      }
      wt_elm_rec e{};
      if (fig_read(WF_WT_ELM, ctl.first + i, e, kWhat) != 0 || e.level != f || e.kind != WT_PIER) continue;
      if (ctl.dir > 1) continue;
      const int nj = fig_joint_count(e, kWhat);
      wtjt_rec j0{}, j1{};
      if (nj == 0 || !fig_joint(e, 0, j0, kWhat) || !fig_joint(e, nj - 1, j1, kWhat)) continue;
      const bool along_x = ctl.dir == 0;
      // The end nodes lie one lattice step before the first joint and one step after the last,
      // along the line's direction.
      const pseg_rec* N0 = along_x ? model_node(m, j0.x - 1, j0.y, f) : model_node(m, j0.x, j0.y - 1, f);
      const pseg_rec* N1 = along_x ? model_node(m, j1.x + 1, j1.y, f) : model_node(m, j1.x, j1.y + 1, f);
      const idseg_rec* cell = model_cell(m, j0.x, j0.y, f);
      elm_rec el{};
      // j0.sub indexes el.atm further down, so its range has to be settled here.
      if (!N0 || !N1 || !cell || !fig_element(*cell, el, kWhat) || j0.sub < 0 || j0.sub >= fig_members(el)) continue;
      if (c.check() && c.kind == 22) return 1;
      pier_values v;
      values_of(e, check_file, force_file, v);
      // A pull-out plan has something to show where a pier pulls out.
      if (c.check()) {
        // A negative axial value is tension; one end in tension is enough.
        if (c.kind != 22 && (v.check.nt[load_case][0] < 0 || v.check.nt[load_case][1] < 0)) return 1;
        continue;
      }
      std::string t[2] = {kBlank, kBlank};
      if (c.kind == 22) {
        hardware_texts(v, sn.kind == SNOW_MULTI, numbers, t);
      } else {
        for (int side = 0; side < 2; ++side) {
          const float nt = v.check.nt[load_case][side];
          if (!(nt < 0)) continue;
          char b[48];
          // The sign stays in the text: -12340 at the left end gives "-12.34(L)".
          std::snprintf(b, sizeof b, side == 0 ? "%.2f(L)" : "%.2f(R)", nt / 1000.0);
          t[side] = b;
        }
      }
      const double a = fig_line_angle({static_cast<double>(N0->x), static_cast<double>(N0->y), static_cast<double>(N1->x),
                                       static_cast<double>(N1->y)}) * 0.017453292519943295;
      // Both distances run along the line from N0. With N0 at (1000, 2000), MP 500, length 900 and
      // angle 0, the pier runs from (1500, 2000) to (2400, 2000).
      const double s0 = el.atm[j0.sub].MP, s1 = s0 + e.length;
      const fig_mpt seg[2] = {
          {N0->x + static_cast<int32_t>(std::trunc(s0 * std::cos(a))), N0->y + static_cast<int32_t>(std::trunc(s0 * std::sin(a))), f},
          {N0->x + static_cast<int32_t>(std::trunc(s1 * std::cos(a))), N0->y + static_cast<int32_t>(std::trunc(s1 * std::sin(a))), f}};
      fig_pier_texts(c, seg, along_x, t[0], t[1], true, 30, 5.0, 2);
    }
  }
  // A check pass that gets here found nothing; a drawing pass reports 1 even if no pier was drawn.
  return c.check() ? -1 : 1;
}
