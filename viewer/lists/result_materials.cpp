// The allowable stresses of the concretes the building uses (code 300, "使用コンクリートの
// 許容応力度") and of the bars (301, "鉄筋許容応力度"), the cantilever beams' moments and shears
// (308, "片持梁 Mo, Qo"), the wind pressure sheet by storey (234, "風圧力") and the ground
// reactions of the mat regions (164, "地反力").
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/axial.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_text.h"
#include "viewer/lists/result_list.h"

namespace {

// Fills the lines of five result lists straight from the calculation records, without the frame's
// ordered selection or storey totals: print order is simply the order of each case's loops. Each
// case checks room() before it writes a line and closes the line with next(), so a record rejected
// before that point leaves no half-filled line. A full buffer ends a case with 0, which keeps the
// lines already written. The concrete and bar lists give up with -1 on a failed read, because they
// would otherwise be silently incomplete, while the cantilever, wind and ground lists log the
// record and go on.
constexpr int kConcrete = 300, kBars = 301, kCantilever = 308, kWind = 234, kGround = 164;

// ---- 300: concretes in use ---------------------------------------------------------------
int case_concrete(result_list& rl) {
  // One flag per concrete number. Numbers count from 1 and flags from 0, so concrete 3 sets
  // used[2] and is later read from master record 2. Marking first and printing afterwards gives
  // each concrete one line, in master order, however many members name it.
  std::vector<bool> used(static_cast<size_t>(rl.rows), false);
  auto mark = [&](int file, int32_t r, int32_t m) {
    if (m == 0) return;
    // The bound keeps the write below inside the flags; a number past it costs only a log line,
    // not the list.
    if (m < 1 || m > rl.rows) {
      rl.skip(file, r, "names a concrete the concrete master does not hold");
      return;
    }
    used[static_cast<size_t>(m - 1)] = true;
  };
  // The walls of every storey row but the last, and the beams and slabs of every row.
  const int32_t walls = wfc_rcnt(WF_KI_WL);
  for (int32_t r = 0; r + 1 < walls; ++r) {
    ki_wl_rec w{};
    if (view_read(WF_KI_WL, r, w) < 0) return -1;
    if ((w.wall_conc & 0xff) != 0) mark(WF_KI_WL, r, w.wall_conc);
  }
  const int32_t floors = wfc_rcnt(WF_SO_GS);
  for (int32_t r = 0; r < floors; ++r) {
    so_gs_rec g{};
    if (view_read(WF_SO_GS, r, g) < 0) return -1;
    // A row without a beam concrete is passed over whole, so its slab number is not marked either.
    if ((g.beam_conc & 0xff) == 0) continue;
    mark(WF_SO_GS, r, g.beam_conc);
    mark(WF_SO_GS, r, g.slab_conc);
  }
  for (int32_t m = 1; m <= rl.rows; ++m) {
    if (!used[static_cast<size_t>(m - 1)]) continue;
    mconc_rec c{};
    if (view_read(WF_MCONC, m - 1, c) < 0) return -1;
    if (c.name[0] == 0) continue;
    if (!rl.room()) return 0;
    rl.int16(0, m);
    rl.text(1, "%s", sj(c.kind == 1 ? "普通コンクリート" : c.kind == 2 ? "軽量コンクリート１種" : "軽量コンクリート２種"));
    // Strengths are held in N/cm2 as well: 2400 prints as 24.
    rl.real(2, c.fc / 100.0f);
    // N/cm2 shown in N/mm2: long term, then short term.
    rl.real(3, c.fc_long * 0.01f + 0.000001f);
    rl.real(4, c.fs_long * 0.01f);
    rl.real(5, c.fa_long_top * 0.01f);
    rl.real(6, c.fa_long_other * 0.01f);
    rl.real(7, c.fc_short * 0.01f + 0.000001f);
    rl.real(8, c.fs_short * 0.01f);
    rl.real(9, c.fa_short_top * 0.01f);
    rl.real(10, c.fa_short_other * 0.01f);
    rl.next();
  }
  return 0;
}

// ---- 301: bars in use -----------------------------------------------------------------------
int case_bars(result_list& rl) {
  const int32_t n = wfc_rcnt(WF_MTETSU);
  for (int32_t r = 0; r < n; ++r) {
    mtetsu_rec t{};
    if (view_read(WF_MTETSU, r, t) < 0) return -1;
    // Only named bars flagged as used get a line. The number written is the master position, not
    // the line count, so using records 0 and 3 alone gives the numbers 1 and 4.
    if (t.name[0] == 0 || t.used == 0) continue;
    if (!rl.room()) return 0;
    rl.int16(0, r + 1);
    rl.text(1, "%s", result_name(t.name).c_str());
    rl.int32(2, t.ft_long);
    rl.int32(3, t.wft_long);
    rl.int32(4, t.ft_short);
    rl.int32(5, t.wft_short);
    rl.next();
  }
  return 0;
}

// ---- 308: cantilever beams ---------------------------------------------------------------
// A line of the moments and shears of one load record: set 1 the first end, set 2 the second.
void cantilever_line(result_list& rl, int d, int32_t line, int32_t z, int32_t c, const kw_kjg_rec& g, int set) {
  const view_ctx& v = view();
  rl.text(0, "%s", result_dir_text(d));
  rl.int16(1, d);
  rl.text(2, "%s", result_line_name(d, line).c_str());
  rl.int16(3, line);
  rl.text(4, "%s", result_wkai_name(v.job.model.rcnt.nz - z - 1, false).c_str());
  rl.int16(5, c);
  rl.text(6, "M");
  // Rows 2, 0, 3 of the member-load record: the moment and the end shears.
  const float m[3] = {g.M[2], g.M[0], g.M[3]};
  const int e = set == 1 ? 0 : 1;
  const float q[3] = {g.Q[2][e], g.Q[0][e], g.Q[3][e]};
  for (int i = 0; i < 3; ++i) rl.real(7 + i, m[i]);
  rl.real(10, static_cast<double>(m[0]) + m[1] + m[2]);
  rl.text(11, "Q");
  for (int i = 0; i < 3; ++i) rl.real(12 + i, q[i]);
  rl.real(15, static_cast<double>(q[0]) + q[1] + q[2]);
}

int case_cantilever(result_list& rl) {
  const model_state& m = view().job.model;
  const int32_t nx2 = m.rcnt.nx2, ny2 = m.rcnt.ny2, nz = m.rcnt.nz;
  const int32_t loads = wfc_rcnt(WF_KW_KJG);
  // The member-load record r, or false (logged) when it cannot be read.
  auto load = [&](int32_t r, int32_t elm, kw_kjg_rec& g) {
    g = kw_kjg_rec{};
    if (r >= 0 && r < loads && view_read(WF_KW_KJG, r, g) == 0) return true;
    rl.skip(WF_WL_ELM, elm, "a cantilever's member-load record cannot be read");
    return false;
  };
  for (int d = 0; d < 2; ++d) {
    const int32_t A = d == 0 ? ny2 : nx2, B = d == 0 ? nx2 : ny2;
    for (int32_t z = nz - 1; z >= 0; --z)
      for (int32_t a = 1; a < A; a += 2) {
        int32_t c = 0;  // every member along the line counts
        for (int32_t b = 0; b < B; b += 2) {
          const int32_t x = d == 0 ? b : a, y = d == 0 ? a : b;
          const idseg_rec* at = model_cell(m, x, y, z);
          if (!at) continue;
          const idseg_rec& cell = *at;
          if (cell.kind != CELL_EDGE || (cell.flags & CELL_HIDDEN)) continue;
          elm_rec e{};
          if (view_read(WF_WL_ELM, cell.element, e) < 0) {
            rl.skip(WF_WL_ELM, cell.element, "cannot be read");
            continue;
          }
          // The stored count is cut to the size of atm, so a larger one cannot lead past the
          // array.
          const int n = std::min<int>(e.N, ELM_MEMBERS);
          for (int k = 0; k < n; ++k) {
            const elm_atm& mem = e.atm[k];
            // Counted before any test, so the printed number is the member's place on its line and
            // has gaps where members are no cantilevers.
            ++c;
            const uint32_t kind = mem.P & ATM_KIND_MASK;
            const bool beam = kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM;
            kw_kjg_rec g{};
            // A beam flagged at both ends gives one line, for its start.
            if (beam && (mem.P & (ATM_CANT_START | ATM_CANT_END)) && load(mem.FRD, cell.element, g)) {
              if (!rl.room()) return 0;
              cantilever_line(rl, d, a / 2, z, c, g, (mem.P & ATM_CANT_START) ? 1 : 2);
              rl.next();
            }
            // These attached cantilevers are listed for a member of any kind, in addition to its
            // own line, and share its number c.
            const int items = std::clamp<int>(mem.cga_count, 0, ATM_CGA_ITEMS);
            for (int i = 0; i < items; ++i) {
              if (!load(mem.CGA[i].FRD, cell.element, g)) continue;
              if (!rl.room()) return 0;
              cantilever_line(rl, d, a / 2, z, c, g, mem.CGA[i].NS <= 1 ? 1 : 2);
              rl.next();
            }
          }
        }
      }
  }
  return 0;
}

// ---- 234: wind pressure by storey ---------------------------------------------------------
int case_wind(result_list& rl) {
  // Every storey may need one line for X and one for Y, so half the line capacity is the number of
  // records: 10 rows are 5 storeys.
  const int32_t n = rl.rows / 2;
  kw_wind2_rec head{};
  if (n > 0 && view_read(WF_KW_WIND2, 0, head) == 0) {
    item_page& p = *rl.page;
    result_patch(p, 1, 152, result_int("%3d", head.roughness));
    // The factor applies to the square of the speed, so its root scales the speed itself: 1.44 on
    // 34 prints 40.8.
    result_patch(p, 2, 152, result_num("%4.1f", std::sqrt(head.v0_factor) * head.v0));
    result_patch(p, 1, 120, sj("Ｅ :") + result_num("%6.2f", head.e));
    result_patch(p, 2, 119, sj("Ｅｒ:") + result_num("%6.2f", head.er));
  }
  for (int d = 0; d < 2; ++d) {
    int32_t f = 0;  // storeys not listed above this one
    for (int32_t i = 0; i < n; ++i) {
      kw_wind2_rec w{};
      if (view_read(WF_KW_WIND2, i, w) < 0) {
        // Both directions pass over the same records, so a failure is logged in the first pass
        // only.
        if (d == 0) rl.skip(WF_KW_WIND2, i, "cannot be read");
        ++f;
        continue;
      }
      if (w.computed != 1) {
        ++f;
        continue;
      }
      if (!rl.room()) return 0;
      // i - f is the number of storeys already listed in this direction, so the two are equal only
      // at the first listed one. With records 0 and 1 not computed, f is 2 at i = 2, which becomes
      // the top; at i = 3 it is still 2.
      const bool top = i == f;
      rl.text(0, "%s", result_dir_text(d, true));
      rl.int16(1, d);
      rl.text(2, "%s", result_name(w.name).c_str());
      rl.int16(3, i);
      // The level above the storey (the roof for the top one) and the level below; the
      // heights of the sheet are one value for both directions.
      if (top) rl.text(4, "%s", sj("屋根"));
      rl.fixed(5, "%5.2f", w.z_up);
      rl.fixed(6, "%8.0f", w.q_up[d]);
      if (top && w.kz_up[d] < 0.0001f)
        rl.text(7, "%s", sj("  ―"));
      else
        rl.fixed(7, "%6.3f", w.kz_up[d]);
      rl.fixed(8, "%6.3f", w.cf_up[d]);
      rl.fixed(9, "%6.0f", w.zb);
      rl.fixed(10, "%6.2f", w.alpha);
      rl.fixed(11, "%6.2f", w.h);
      rl.text(12, "%s", sj(top ? "屋根" : "壁下"));
      rl.fixed(13, "%8.0f", w.qcf_up[d]);
      rl.fixed(14, "%6.2f", w.area_upper[d]);
      rl.fixed(15, "%8.2f", w.upper_force[d]);
      rl.fixed(16, "%9.2f", w.force[d]);
      rl.fixed(17, "%9.2f", w.shear[d]);
      rl.fixed(18, "%5.2f", w.z_low);
      rl.fixed(19, "%8.0f", w.q_low[d]);
      rl.fixed(20, "%6.3f", w.kz_low[d]);
      rl.fixed(21, "%6.3f", w.cf_low[d]);
      rl.text(22, "%s", sj("壁上"));
      rl.fixed(23, "%8.0f", w.qcf_low[d]);
      rl.fixed(24, "%6.2f", w.area_lower[d]);
      rl.fixed(25, "%8.2f", w.lower_force[d]);
      // Only the last record can carry the added force. One blank and eight places make nine
      // characters, the width of the blank text written otherwise.
      if (w.bottom_added == 1 && i == n - 1)
        rl.text(26, " %s", result_num("%8.2f", w.force_added[d]).c_str());
      else
        rl.text(26, "         ");
      rl.next();
    }
  }
  return 0;
}

// ---- 164: ground reactions of the mat regions ---------------------------------------------
int case_ground(result_list& rl) {
  // An unreadable region takes no line and the next one moves up, so a line's position need not be
  // its record number.
  for (int32_t r = 0; r < rl.rows; ++r) {
    kw_chihan_rec c{};
    if (view_read(WF_KW_CHIHAN, r, c) < 0) {
      rl.skip(WF_KW_CHIHAN, r, "cannot be read");
      continue;
    }
    if (!rl.room()) return 0;
    rl.text(0, "%s", result_beam_storey(c.z).c_str());
    rl.int16(1, c.x);
    rl.int16(2, c.y);
    rl.int16(3, c.xe);
    rl.int16(4, c.ye);
    rl.real(5, c.perimeter);
    rl.real(6, c.mat);
    rl.real(7, c.area);
    rl.real(8, c.pressure);
    rl.next();
  }
  return 0;
}

}  // namespace

// Has to run before these codes are built: a code with no case bound writes no line.
void result_materials_bind() {
  result_case_bind(kConcrete, case_concrete);
  result_case_bind(kBars, case_bars);
  result_case_bind(kCantilever, case_cantilever);
  result_case_bind(kWind, case_wind);
  result_case_bind(kGround, case_ground);
}
