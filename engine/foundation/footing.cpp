// Footing records from the element model and the foundation lists, the load groups of KST and
// the check that every foundation column is listed by a foundation list entry.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/foundation/found.h"
#include "engine/foundation/zcmft.h"
#include "common/memload/chkrsl.h"
#include "platform/plat_text.h"

namespace {

// One bound for two lists: the listed column numbers collected from KSLIST and the findings of
// both scan directions together.
constexpr int kCheckEntries = 2000;  // listed columns and findings of the column check
// Upper limit of characters kst_numbers reads from one KST group text, so a text that fills its
// field needs no terminator.
constexpr int kKstText = 32;

// A name field of n bytes as a terminated text.
std::string name_of(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// The element of edge cell (x, y, z), nullptr for any other cell (no error registered).
elm_rec* edge_element(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  // The element index is tested against the table size before ELMS is asked, so walls without an
  // element and stale indices end here as nullptr and callers simply skip the cell.
  if (!c || c->kind != CELL_EDGE || c->element < 0 || c->element >= calc_tables().elements)
    return nullptr;
  return ELMS(x, y, z);
}

void member_lines(const elm_atm& m, int x, int y, int z, int index) {
  progress_linef("Kisod_set : ELMS( p.x=%3d: p.y=%3d: p.z=%3d ) -> ELM[%3d].ksl=%3d\n", x, y, z,
                 index, m.ov_f78);
  progress_line(sj(y_edge_cell(x, y) ? "     [  Ｙ方向  ]\n" : "     [  Ｘ方向  ]\n"));
  static const struct {
    uint32_t flag;
    const char* text;
  } kFlags[] = {{ATM_AXIAL_WALL, "     [  軸力柱  ]\n"}, {ATM_WALL_COLUMN, "     [  壁  柱  ]\n"},
                {ATM_FOUNDATION, "     [  基礎柱  ]\n"}, {ATM_CANT_START, "     [片持梁(左)]\n"},
                {ATM_CANT_END, "     [片持梁(右)]\n"},   {ATM_WALL_BEAM, "     [  壁  梁  ]\n"},
                {ATM_GIRDER, "     [  大  梁  ]\n"}};
  // The flags are independent bits, so one member can print several lines, for example both wall
  // column and foundation column.
  for (const auto& f : kFlags)
    if (m.P & f.flag) progress_line(sj(f.text));
}

// n_t = base + sum of share/100 N of the listed columns, and the snow sum likewise.
void entry_sums(kslist_rec& k) {
  // The sums run in double and are narrowed once at the end. With base_load 10 and one column of
  // 50 percent whose N_T is 200 and N_S 40, n_t becomes 110 and snow_n 20; the base load has no
  // part in the snow sum.
  double n_t = k.base_load, snow = 0.0;
  // The count comes from the file, so it is held to the size of the column array before it bounds
  // the loop.
  const int count = std::clamp<int>(k.count, 0, KSLIST_COLUMNS);
  for (int i = 0; i < count; ++i) {
    const int r = k.column[i];
    // Column numbers are 1-based and zero or less marks an empty slot. The loop goes on past it,
    // so gaps in the list are allowed.
    if (r <= 0) continue;
    kw_kjc_rec c{};
    // A column whose force record cannot be read adds nothing; the other columns still count.
    if (calc_read(WF_KW_KJC, r - 1, 1, &c) != 1) c = kw_kjc_rec{};
    const double share = static_cast<double>(k.percent[i]) / 100.0;
    n_t += share * static_cast<double>(c.N_T);
    snow += share * static_cast<double>(c.N_S);
  }
  k.n_t = static_cast<float>(n_t);
  k.snow_n = static_cast<float>(snow);
}

void outp_dump(const ftoutp_rec& o, int32_t i) {
  const std::string name = name_of(o.name, sizeof o.name), ich = name_of(o.ich_n, sizeof o.ich_n);
  progress_linef("zcmft.outp[%3d].name  = [%s]\n", i, name.c_str());
  progress_linef("zcmft.outp[%3d].ich_n = [%s]\n", i, ich.c_str());
  progress_linef("zcmft.outp[%3d].try   = %3d\n", i, o.try_);
  progress_linef("zcmft.outp[%3d].ichi  = %3d\n", i, o.ichi);
  progress_linef("zcmft.outp[%3d].NL    = %6.2fkN\n", i, static_cast<double>(o.NL));
  comp_logf("zcmft.outp[%3d].NS    = %6.2fkN\n", i, static_cast<double>(o.NS));
  progress_linef("zcmft.outp[%3d].grp   = %3d\n", i, o.grp);
  progress_linef("zcmft.outp[%3d].s_ahon= %3d\n", i, o.s_ahon);
  progress_linef("zcmft.outp[%3d].s_hon = %3d\n", i, o.s_hon);
  progress_linef("zcmft.outp[%3d].dan   = %3d\n", i, o.dan);
  comp_logf("zcmft.outp[%3d].ssui  = %3d\n", i, o.ssui);
  comp_logf("zcmft.outp[%3d].ssig  = %3d\n", i, o.ssig);
  comp_logf("zcmft.outp[%3d].shon  = %3d\n", i, o.shon);
  comp_logf("zcmft.outp[%3d].psan  = %3d\n", i, o.psan);
  comp_logf("zcmft.outp[%3d].gw    = %3d\n", i, o.gw);
  comp_logf("zcmft.outp[%3d].gh    = %3d\n", i, o.gh);
  progress_linef("zcmft.outp[%3d].lflg  = %3d\n", i, o.lflg);
  progress_linef("zcmft.outp[%3d].w     = %6.2f\n", i, static_cast<double>(o.w));
  progress_linef("zcmft.outp[%3d].Df    = %6.2f\n", i, static_cast<double>(o.Df));
  progress_linef("zcmft.outp[%3d].ganma = %6.2f\n", i, static_cast<double>(o.ganma));
  progress_linef("zcmft.outp[%3d].teigen= %3d\n", i, o.teigen);
}

// Pass 1: footing record outp_pos from the member's entry, footing list and beam.
void footing_fill(const kslist_rec& k, const ftftin_rec& ft, const glist_rec& beam, int x, int y,
                  int j, int& position) {
  zcmft_rec& z = zcmft();
  ftoutp_rec* o = z.outp.at(z.outp_pos);
  if (!o) return;
  *o = ftoutp_rec{};
  o->edge_y = y_edge_cell(x, y) ? 1 : 0;
  o->try_ = static_cast<int8_t>(j);
  // The position number is advanced through the caller's reference, so only footings really
  // written take one and the numbers along a line have no gaps.
  o->ichi = static_cast<uint8_t>(position++);
  // The entry number is not known here; Kisod_set sets it right after this call.
  o->ksl = 0;
  std::memcpy(o->name, k.name, sizeof o->name);
  std::memcpy(o->ich_n, k.name, sizeof o->ich_n);
  o->w = ft.surcharge;
  o->Df = ft.df;
  o->ganma = ft.gamma;
  // In pass 1 entry_sums has already refreshed both sums in the caller's copy of the entry, so the
  // footing takes the current forces and not those the file held before.
  o->NL = k.n_t;
  o->NS = k.snow_n;
  o->f40 = k.force[0];
  o->f356 = k.force[1];
  o->f44 = k.force[2];
  o->f360 = k.force[3];
  o->grp = k.grp;
  o->s_ahon = k.s_ahon;
  o->lflg = 1;
  o->gw = beam.width;
  o->gh = beam.depth;
  o->teigen = k.teigen;
}

}  // namespace

load_combos found_combos() {
  snows_rec s{};
  if (calc_read(WF_SNOWS, 0, 1, &s) != 1) s = snows_rec{};
  return load_combos_of(s);
}

double pile_seismic_snow(const load_combos& lc, const ftoutp_rec& o) {
  return lc.on_total(CB_SEISMIC) * static_cast<double>(o.NS);
}

// Both passes take the same walk and the same skips, so that the count of pass 0 fits the records
// pass 1 writes. Pass 0 has to come first, with outp allocated in between. Neither outp_cnt nor
// outp_pos is reset here, so calls for the two directions add up in one table.
void Kisod_set(int pass, int direction) {
  zcmft_rec& z = zcmft();
  progress_linef("IN Kisod_set ( %d ) +++++++++\n", pass);
  const int nx = model_grid(g_model).nx2, ny = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  const int outer = direction == 0 ? ny : nx, inner = direction == 0 ? nx : ny;
  for (int lv = 0; lv < nz; ++lv)
    for (int j = 0; j < outer; ++j) {
      // Position numbers start again at 1 for each lattice line of each level.
      int position = 1;
      for (int k = 0; k < inner; ++k) {
        const int x = direction == 0 ? k : j, y = direction == 0 ? j : k;
        // Edges running across the walk direction are left to the call for the other direction.
        if (direction == 0 ? y_edge_cell(x, y) : x_edge_cell(x, y)) continue;
        elm_rec* e = edge_element(x, y, lv);
        if (!e) continue;
        const int members = std::min<int>(e->N, ELM_MEMBERS);
        for (int m = 0; m < members; ++m) {
          const int ksl = e->atm[m].ov_f78;
          // ksl is the 1-based number of the member's foundation list entry and 0 means none,
          // hence the ksl - 1 in the file accesses.
          if (ksl == 0) continue;
          member_lines(e->atm[m], x, y, lv, m);
          kslist_rec entry{};
          if (ksl < 0 || calc_read(WF_KSLIST, ksl - 1, 1, &entry) != 1) {
            progress_linef("F_KSLIST Read Error Rec[%3d]\n", ksl - 1);
            entry = kslist_rec{};
          }
          if (pass == 1) {
            // The sums are formed and written back before the foundation kind is tested, so
            // entries with a direct foundation get their axial force too.
            entry_sums(entry);
            progress_linef("SET: klst[%3d].n_t =  %6.2f kN\n", ksl - 1,
                           static_cast<double>(entry.n_t));
            progress_linef(sj("SET: klst[%3d].ks_sitei= %d  基礎指定 0:杭基礎 1:直接基礎\n"),
                           ksl - 1, entry.found_kind);
            if (ksl < 1 || calc_write(WF_KSLIST, ksl - 1, 1, &entry) != 0)
              progress_linef("F_KSLIST Write Error Rec[%3d]\n", ksl - 1);
          }
          // Direct foundations and entries without a footing list get no footing record. The test
          // stands before the pass 0 count, so both passes leave out the same members.
          if (entry.found_kind == 1 || entry.ftftin == 0) continue;
          ftftin_rec ft{};
          // An unreadable footing list does not drop the footing: it is still counted and written,
          // with surcharge, depth and unit weight zero.
          if (entry.ftftin < 0 || calc_read(WF_FTFTIN, entry.ftftin - 1, 1, &ft) != 1) {
            progress_linef("F_FTFTIN Read Error Rec[%3d]\n", entry.ftftin - 1);
            ft = ftftin_rec{};
          }
          glist_rec beam{};
          const idseg_rec* cell = model_cell(g_model, x, y, lv);
          const model_state& cm = g_model;
          // The foundation beam is looked up only where the cell is flagged as having one and its
          // segment index lies inside the loaded table. Otherwise beam stays zero and the footing
          // gets width and depth 0.
          if (cell && (cell->flags & EDGE_BEAM) && cm.wseg && cell->index >= 0 &&
              cell->index < cm.rcnt.wseg_count) {
            const int32_t g = cm.wseg[cell->index].slot[2];
            if (g < 1 || calc_read(WF_GLIST, g - 1, 1, &beam) != 1) beam = glist_rec{};
          }
          if (pass == 0) {
            // Pass 0 stops here: it changes nothing but the counter.
            ++z.outp_cnt;
            continue;
          }
          progress_linef("1SSSS ELMS( p.x=%3d: p.y=%3d: p.z=%3d ) -> ELM[%3d]  OUTP_CNT=%3d\n", x,
                         y, lv, m, z.outp_cnt);
          if (!z.outp.at(z.outp_pos)) continue;  // more footings than pass 0 counted
          footing_fill(entry, ft, beam, x, y, j, position);
          ftoutp_rec& o = z.outp.data[z.outp_pos];
          o.ksl = static_cast<int16_t>(ksl);
          // The entry is read afresh so that only the footing link changes in the record written
          // back; the sums were already stored above.
          kslist_rec again{};
          if (calc_read(WF_KSLIST, ksl - 1, 1, &again) != 1) {
            progress_linef("F_KSLIST Read Error Rec[%3d]\n", ksl - 1);
          } else {
            // The link is 1-based, so the footing at outp_pos 0 is stored as 1.
            again.footing = static_cast<int16_t>(z.outp_pos + 1);
            if (calc_write(WF_KSLIST, ksl - 1, 1, &again) != 0)
              progress_linef("F_KSLIST Writ Error Rec[%3d]\n", ksl - 1);
          }
          outp_dump(o, z.outp_pos);
          // Advanced last, because the link and the dump above both use the index of the footing
          // just filled.
          ++z.outp_pos;
        }
      }
    }
}

// A scanner of one character at a time: digits build number, a dash moves it to first and opens a
// range, and a separator or the end hands the result to done. "1-3,5" calls fn with 1, 2, 3 and
// then 5. Characters of no other meaning are passed over without ending the number.
void kst_numbers(const char* text, int len, int32_t max, void (*fn)(int32_t n, void* ctx),
                 void* ctx) {
  const int n = static_cast<int>(strnlen(text, static_cast<size_t>(len)));
  int32_t number = 0, first = 0;
  bool digits = false, range = false;
  auto done = [&] {
    // Without digits since the last separator or dash nothing is reported, so repeated separators
    // and an open range such as "7-" give no call.
    if (digits) {
      // Limits are applied to the range ends before the loop: with max 4, "3-9" gives 3 and 4.
      // "-2" starts from first = 0 and gives 1 and 2, and a descending range such as "5-3" gives
      // nothing.
      const int32_t lo = std::max<int32_t>(range ? first : number, 1);
      const int32_t hi = std::min(number, max);
      for (int32_t v = lo; v <= hi; ++v) fn(v, ctx);
    }
    number = 0;
    digits = range = false;
  };
  // The loop runs one step past the text, where c is a terminator, so the last number is reported
  // by the same branch as the others.
  for (int i = 0; i <= n; ++i) {
    const char c = i < n ? text[i] : '\0';
    if (c >= '0' && c <= '9') {
      // Digits after the sixth are dropped to keep the value from overflowing: 12345678 stays at
      // 123456.
      if (number < 100000) number = number * 10 + (c - '0');
      digits = true;
    } else if (c == '-') {
      first = number;
      range = true;
      number = 0;
      digits = false;
    } else if (c == ',' || c == ' ' || c == '\0') {
      done();
    }
  }
}

void lbgrp_set() {
  zcmft_rec& z = zcmft();
  const kst_rec* kst = z.kst.at(0);
  // The groups are addressed directly through data below, so the table must hold all of them;
  // otherwise nothing is set.
  if (!kst || z.lbgrp.count < LBGRP_GROUPS) return;
  for (int q = 0; q < LBGRP_GROUPS; ++q) {
    lbgrp_rec& g = z.lbgrp.data[q];
    // kst_numbers takes a plain function pointer, so the lambda cannot capture and gets the group
    // and the work record through this structure.
    struct ctx_t {
      lbgrp_rec* g;
      const zcmft_rec* z;
    } ctx{&g, &z};
    // The numbers in the text are foundation list entries. Passing kslst.count as the limit keeps
    // the index n - 1 in the callback inside the loaded list.
    kst_numbers(kst->group[q].text, kKstText, z.kslst.count,
                [](int32_t n, void* p) {
                  auto* c = static_cast<ctx_t*>(p);
                  const int16_t grp = c->z->kslst.data[n - 1].grp;
                  if (grp < 0 || grp > 255) return;  // a pile group is held in a byte
                  lbgrp_rec& r = *c->g;
                  // Several entries can share one pile group; it is stored once, in the order of
                  // first mention. Entries 1, 2 and 3 with groups 4, 4 and 7 give lg = 4, 7.
                  for (int i = 0; i < r.gfig; ++i)
                    if (r.lg[i] == grp) return;
                  if (r.gfig >= LBGRP_ENTRIES) return;
                  r.lg[r.gfig++] = static_cast<uint8_t>(grp);
                },
                &ctx);
    g.in_use = g.gfig > 0 ? 1 : 0;
    g.lbp[0] = kst->force[q][0];
    g.lbp[1] = kst->force[q][1];
    // A group counts as in use only with at least one pile group and at least one force other than
    // zero; lg and the forces are stored either way.
    if (g.lbp[0] == 0.0f && g.lbp[1] == 0.0f) g.in_use = 0;
  }
  for (int q = 0; q < LBGRP_GROUPS; ++q) {
    const lbgrp_rec& g = z.lbgrp.data[q];
    if (!g.in_use) continue;
    progress_linef("zcmft.lbgrp[%3d].gfig   = %3d\n", q, g.gfig);
    for (int i = 0; i < g.gfig; ++i) progress_linef("zcmft.lbgrp[%3d].lg [%3d]= %3d\n", q, i, g.lg[i]);
    progress_linef("zcmft.lbgrp[%3d].lbp[  0] = %6.1f kN\n", q, static_cast<double>(g.lbp[0]));
    progress_linef("zcmft.lbgrp[%3d].lbp[  1] = %6.1f kN\n", q, static_cast<double>(g.lbp[1]));
  }
}

namespace {

// One foundation column missing from the lists: scan direction, 0-based grid line and 1-based
// column number.
struct finding {
  int16_t dir, line;
  int32_t column;
};

// The listed numbers must be complete before the first scan. The findings are carried over from
// one direction to the next, so their limit holds for both together.
struct column_lists {
  std::vector<int32_t> listed;
  std::vector<finding> found;
};

void append_result(int x, int y, int lv, const char* place) {
  chkrsl_rec r{};
  r.code = CHK_FOUND_OLD;
  r.x = static_cast<int16_t>(x);
  r.y = static_cast<int16_t>(y);
  r.storey = static_cast<int16_t>(lv);
  r.severity = 1;
  std::snprintf(r.category, sizeof r.category, "%s", sj("基礎データ"));
  std::snprintf(r.place, sizeof r.place, "%s", place);
  // Records are 0-based, so writing at the present record count appends the result.
  const int32_t n = wfc_rcnt(WF_CHKRSL);
  calc_write(WF_CHKRSL, n, 1, &r);
}

void kslist_column_scan(int direction, column_lists& lists) {
  const int nx = model_grid(g_model).nx2, ny = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  const int lines = direction == 0 ? ny : nx, along = direction == 0 ? nx : ny;
  // Grid lines lie at the odd lattice indices, while their name records are numbered without gaps:
  // g = 1, 3, 5 go with L = 0, 1, 2.
  for (int g = 1, L = 0; g < lines; g += 2, ++L) {
    wspn_rec line{};
    if (calc_read(direction == 0 ? WF_WSPY : WF_WSPX, L, 1, &line) != 1) line = wspn_rec{};
    const std::string line_name = name_of(line.name, sizeof line.name);
    for (int lv = 0; lv < nz; ++lv) {
      wkai_rec kai{};
      // Storey records run opposite to the lattice levels: with nz = 3, levels 0, 1 and 2 read
      // records 2, 1 and 0.
      if (calc_read(WF_WKAI, nz - 1 - lv, 1, &kai) != 1) kai = wkai_rec{};
      const std::string storey = name_of(kai.beam_level, sizeof kai.beam_level);
      for (int p = 0; p < along; ++p) {
        const int x = direction == 0 ? p : g, y = direction == 0 ? g : p;
        const idseg_rec* c = model_cell(g_model, x, y, lv);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
        elm_rec* e = edge_element(x, y, lv);
        if (!e) continue;
        const int members = std::min<int>(e->N, ELM_MEMBERS);
        for (int m = 0; m < members; ++m) {
          const elm_atm& a = e->atm[m];
          // Checked are members flagged as foundation that are also a stress wall or a wall
          // column; the foundation flag alone is not enough.
          if (!(a.P & ATM_FOUNDATION) || !(a.P & (ATM_STRESS_WALL | ATM_WALL_COLUMN))) continue;
          // FRD is a 0-based record index and the lists hold 1-based column numbers, so the two
          // match only after adding 1.
          const int32_t number = a.FRD + 1;
          if (std::find(lists.listed.begin(), lists.listed.end(), number) != lists.listed.end())
            continue;
          // Once the limit is reached, further columns are neither logged nor written as check
          // results.
          if (lists.found.size() >= static_cast<size_t>(kCheckEntries)) continue;
          lists.found.push_back({static_cast<int16_t>(direction), static_cast<int16_t>(L), number});
          progress_linef("KD.Kout[%3d]  hou=%3d  tori=%3d  cno=%3d\n",
                         static_cast<int>(lists.found.size() - 1), direction, L, number);
          char place[96];
          std::snprintf(place, sizeof place, sj("%s階,%s通り,部材No.%03d"), storey.c_str(),
                        line_name.c_str(), number);
          append_result(x, y, lv, place);
          progress_line(place);
          progress_line("\n");
        }
      }
    }
  }
}

}  // namespace

void kslist_column_check() {
  column_lists lists;
  lists.listed.reserve(kCheckEntries);
  lists.found.reserve(kCheckEntries);
  const int32_t n = wfc_rcnt(WF_KSLIST);
  for (int32_t i = 0; i < n; ++i) {
    kslist_rec k{};
    if (calc_read(WF_KSLIST, i, 1, &k) != 1) {
      progress_linef("F_KSLIST Read Error Rec[%3d]\n", i);
      k = kslist_rec{};
    }
    // Same clamp as in entry_sums: a damaged count cannot lead past the column array.
    const int count = std::clamp<int>(k.count, 0, KSLIST_COLUMNS);
    for (int c = 0; c < count; ++c)
      if (k.column[c] > 0 && lists.listed.size() < static_cast<size_t>(kCheckEntries))
        lists.listed.push_back(k.column[c]);
  }
  // Without any listed column the check is left out, so a project with no foundation lists does
  // not get a result for each of its columns.
  if (lists.listed.empty()) return;
  kslist_column_scan(0, lists);
  kslist_column_scan(1, lists);
}
