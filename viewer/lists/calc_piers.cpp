// The walks over the two-by-four wall piers, and the chapters built on them: 704 the wall
// quantity of each pier per 910 mm with its line totals, 705 the storey sums against the
// seismic and the accumulated wind shear, 710 the frame toughness (sheathing weighted 1.5,
// gypsum board 1.2) against 1.5 times the storey shear.
#include "viewer/lists/calc_piers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/model/model.h"
#include "common/model/wall_capacity.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/wallforce.h"
#include "platform/plat_text.h"

// The records are read as raw bytes, so a shifted layout would yield wrong numbers without any
// error; these checks stop the build instead.
static_assert(offsetof(elm_atm, gotei) == 292);
// Puts Q_top[2], the value the line check of 704 compares, at byte 72 of the record.
static_assert(offsetof(kw_fow_rec, Q_top) + 2 * sizeof(float) == 72);

int32_t calc_storeys() { return view().job.storeys; }

// Rows run from the top storey down: with three storeys, storey 3 is row 1 and storey 1 is row 3.
int32_t calc_wkai_row(int32_t s) { return calc_storeys() - s + 1; }

// Returns 0 for a storey to list, 1 for one to pass over quietly and -1 when its row is out of
// range or unreadable. Callers log the -1 and then skip on any nonzero value.
int calc_storey_skipped(int32_t s) {
  const int32_t row = calc_wkai_row(s);
  wkai_rec a{};
  if (row < 0 || row >= wfc_rcnt(WF_WKAI) || view_read(WF_WKAI, row, a) < 0) return -1;
  return a.kind == 1 || a.height <= 500 ? 1 : 0;
}

std::string calc_storey_name(int32_t s) { return result_wkai_name(calc_wkai_row(s), true); }

// Only an exact zero divisor is caught; the ratio is then 0 instead of an infinity or NaN in the
// list.
double calc_per(double v, double d) { return d == 0.0 ? 0.0 : v / d; }

namespace calc_detail {

bool group_read(result_list& rl, int32_t g, wt_ctl_rec& c) {
  if (view_read(WF_WT_CTL, g, c) < 0) {
    rl.skip(WF_WT_CTL, g, "cannot be read");
    return false;
  }
  return true;
}

// p.group must be set before the call, since the first message names it. A bad or unreadable
// element is reported, while an element of another kind or level is refused silently because it is
// no error.
bool pier_read(result_list& rl, int32_t s, int32_t rec, calc_pier& p) {
  if (rec < 0 || rec >= wfc_rcnt(WF_WT_ELM)) {
    rl.skip(WF_WT_CTL, p.group, "names an element outside WT_ELM");
    return false;
  }
  if (view_read(WF_WT_ELM, rec, p.e) < 0) {
    rl.skip(WF_WT_ELM, rec, "cannot be read");
    return false;
  }
  if (p.e.kind != WT_PIER || p.e.level != s) return false;
  p.rec = rec;
  // The range test comes before the read. A bad joint does not drop the pier: it still counts in
  // sums, with calc_pier_factor giving 1.0, and calc_pier_faces reports the joint.
  p.joint_ok = p.e.joint_first >= 0 && p.e.joint_first < wfc_rcnt(WF_WTJT) &&
               view_read(WF_WTJT, p.e.joint_first, p.joint) == 0;
  return true;
}

}  // namespace calc_detail

// Goes from the pier's first joint through the model to a wall list entry, then to the records of
// its two faces. Callers must test ok before using the faces; a wall without faces comes back not
// ok and unreported.
calc_faces calc_pier_faces(result_list& rl, const calc_pier& p) {
  calc_faces f;
  if (!p.joint_ok) {
    rl.skip(WF_WT_ELM, p.rec, "its first joint is not in WTJT");
    return f;
  }
  int32_t entry = 0;
  switch (pier_wall_entry(view().job.model, p.joint, wfc_rcnt(WF_WLIST), entry)) {
    case PIER_OFF_LATTICE: rl.skip(WF_WT_ELM, p.rec, "its first joint lies off the lattice"); return f;
    case PIER_NO_FACES: return f;
    case PIER_NO_ENTRY: rl.skip(WF_WT_ELM, p.rec, "its wall faces name no wall list entry"); return f;
    case PIER_ENTRY_OK: break;
  }
  // Entry numbers count from 1, records from 0.
  if (view_read(WF_WLIST, entry - 1, f.w) < 0) {
    rl.skip(WF_WT_ELM, p.rec, "its wall faces name no wall list entry");
    return f;
  }
  // An unused face keeps the record calc_faces starts with, so later code can still read both
  // faces.
  if (f.w.face_unused[0] == 0) f.a = face_record(f.w.face[0]);
  if (f.w.face_unused[1] == 0) f.b = face_record(f.w.face[1]);
  f.ok = true;
  return f;
}

// Follows the first joint to its lattice cell, the cell's element and the member picked by sub.
// Any broken link gives the neutral factor 1.0, so a pier never loses its stiffness over a missing
// reference.
double calc_pier_factor(const calc_pier& p) {
  if (!p.joint_ok) return 1.0;
  const idseg_rec* cell = model_cell(view().job.model, p.joint.x, p.joint.y, p.joint.level);
  if (!cell || p.joint.sub < 0 || p.joint.sub >= ELM_MEMBERS) return 1.0;
  elm_rec e{};
  if (cell->element < 0 || cell->element >= wfc_rcnt(WF_WL_ELM) || view_read(WF_WL_ELM, cell->element, e) < 0)
    return 1.0;
  // A value that is not finite or is smaller in size than 0.000001 counts as not set; multiplying
  // by it would wipe out the stiffness.
  const float v = e.atm[static_cast<size_t>(p.joint.sub)].gotei;
  return std::isfinite(v) && std::fabs(v) >= 0.000001f ? v : 1.0;
}

namespace {

// Folds every nonzero direction to 1, which keeps the result valid as an index into the
// two-element direction arrays.
int32_t dir_of(const wt_elm_rec& e) { return e.dir == 0 ? 0 : 1; }

// Two rows per storey, counted upwards by storey number: storey 2 in direction 1 is row 5.
kw_jis_rec storey_shear(int32_t s, int32_t dir) {
  kw_jis_rec j{};
  view_read(WF_KW_JIS, dir + 2 * s, j);
  return j;
}

// Unlike the storey shear, these rows count down from the top: of three storeys, storey 3 is row 0
// and storey 1 is row 2.
kw_wind_rec storey_wind(int32_t s) {
  kw_wind_rec w{};
  view_read(WF_KW_WIND, calc_storeys() - s, w);
  return w;
}

// Fields 0-4 of a pier line: storey name and number, direction text and number, line name.
void pier_lead(result_list& rl, int32_t s, const wt_elm_rec& e) {
  rl.text(0, "%s", calc_storey_name(s).c_str());
  rl.int16(1, s);
  rl.text(2, "%s", result_dir_text(dir_of(e), true));
  rl.int16(3, dir_of(e));
  rl.text(4, "%s", result_line_name(dir_of(e), e.line).c_str());
}

// The wall name of a pier in items 704 and 710: face B only when its record has a name.
std::string pier_wall_name(const calc_faces& f) {
  return wall_name(f.a, f.b.name[0] != 0 ? &f.b : nullptr, wall_name_limits{10, 10, 16});
}

// The length is bounded because a name that fills its field has no terminating zero.
std::string face_name(const wk_seino_rec& f) { return std::string(f.name, strnlen(f.name, sizeof f.name)); }

// ---- 704 ---------------------------------------------------------------------------------

int wall_quantity(result_list& rl) {
  const int32_t groups = std::max<int32_t>(wfc_rcnt(WF_WT_CTL), 0);
  if (!view_alloc_probe(static_cast<size_t>(groups) * 8 + 1)) {
    comp_logf("list of code %d: no memory for its %d wall groups\n", rl.code, groups);
    return -1;
  }
  std::vector<double> qs(static_cast<size_t>(groups)), ss(static_cast<size_t>(groups));
  our_k_rec k{};
  view_read(WF_OUR_K, 0, k);
  const bool by_faces = rl.options.head.method != 0;
  const bool line_check = k.torsion != 0 && rl.options.shear_set == 0;
  for (int32_t s = calc_storeys(); s >= 1; --s) {
    const int skip = calc_storey_skipped(s);
    if (skip < 0) rl.skip(WF_WKAI, calc_wkai_row(s), "no storey row");
    if (skip != 0) continue;
    std::fill(qs.begin(), qs.end(), 0.0);
    std::fill(ss.begin(), ss.end(), 0.0);
    // The group totals are summed before anything is printed, as they belong on the first line of
    // each group.
    calc_pier_walk(rl, s, [&](const calc_pier& p) {
      qs[static_cast<size_t>(p.group)] += p.e.stiffness / 100.0 * calc_pier_factor(p);
      ss[static_cast<size_t>(p.group)] += p.e.qa / 1000.0;
    });
    // One walk per group keeps a group's lines together and restarts n, which marks the line that
    // carries the totals.
    for (int32_t g = 0; g < groups; ++g) {
      int32_t n = 0;
      calc_pier_walk(rl, s, [&](const calc_pier& p) {
        const calc_faces f = calc_pier_faces(rl, p);
        if (!f.ok || !rl.room()) return;
        const wt_elm_rec& e = p.e;
        const kw_jis_rec jis = storey_shear(s, dir_of(e));
        const kw_wind_rec wind = storey_wind(s);
        const double c = calc_pier_factor(p);
        const double len = result_trunc(static_cast<double>(e.length) * e.dir_factor);
        // A reduction below 0.001 means none is set; 1.0 also keeps the divisions by d below from
        // blowing up.
        const double d = e.opening_reduction < 0.001f ? 1.0 : e.opening_reduction;
        // Scales a whole-pier value to 910 mm: 0.5 for a length of 1820, and 0 for a length of 0.
        const double unit = calc_per(910.0, len);
        pier_lead(rl, s, e);
        rl.int16(5, e.line);
        if (by_faces)
          rl.text(6, "%s", pier_wall_name(f).c_str());
        else
          rl.text(6, sj("壁倍率  %.1f"), static_cast<double>(e.rating));
        // Fields 7 to 10 are per 910 mm with the opening reduction divided out. With qa 4000,
        // length 1820 and d 0.8, field 9 is 4000 * 0.5 / 1000 / 0.8 = 2.5, while field 16 shows
        // the whole pier's 4.0.
        rl.real(7, e.stiffness * unit / 100.0 / d);
        rl.real(8, e.face_shear * unit / 1000.0 / d);
        rl.real(9, e.qa * unit / 1000.0 / d);
        rl.real(10, e.q_ult * unit / 1000.0 / d);
        rl.real(11, len / 1000.0);
        rl.real(12, d);
        rl.real(13, c);
        // The same term that was summed into qs, so factor c must be applied in both places or the
        // lines no longer match their total.
        rl.real(14, e.stiffness / 100.0 * c);
        rl.real(16, e.qa / 1000.0);
        if (n == 0) {
          rl.fixed(15, "%10.2f", qs[static_cast<size_t>(g)]);
          rl.fixed(17, "%10.2f", ss[static_cast<size_t>(g)]);
        }
        // Takes the larger force of the two files for this pier; a capacity equal to it still
        // passes.
        if (line_check) {
          kw_fow_rec fs{}, fw{};
          view_read(WF_KW_FOW, e.force_rec, fs);
          view_read(WF_KW_WFOW, e.force_rec, fw);
          const double q = std::max(fs.Q_top[2], fw.Q_top[2]);
          rl.text(18, "%9.2f %s", q, e.qa / 1000.0 < q ? "NG" : "  ");
        }
        // These values go to the log only. Both faces' sums are scaled by the width of face A, so
        // a length of 1820 on a 910 wide face doubles them.
        const double k72 = static_cast<double>(f.a.derived[8]) + f.b.derived[8];
        const double p60 = static_cast<double>(f.a.derived[5]) + f.b.derived[5];
        const double across = calc_per(len, f.a.width);
        comp_logf("%s %s %s+%s %f %f %f %f %f %f %f\n", calc_storey_name(s).c_str(),
                  result_line_name(dir_of(e), e.line).c_str(), face_name(f.a).c_str(), face_name(f.b).c_str(),
                  k72 / 1000.0, p60 / 1000.0, len / 1000.0, k72 * across / 1000.0, p60 * across / 1000.0,
                  static_cast<double>(jis.qi), static_cast<double>(wind.force[dir_of(e)]));
        rl.next();
        ++n;
      }, g);
    }
  }
  return 0;
}

// ---- 705 ---------------------------------------------------------------------------------

// The work files as the viewer reads them.
constexpr wall_qty_files kFiles{view_read_bytes, wfc_rcnt};

// The table is indexed by storey number, hence n + 1 rows with row 0 left out of the printing. A
// negative n is refused before the cast to size_t could turn it into a huge size.
int wall_quantity_sums(result_list& rl) {
  const int32_t n = calc_storeys();
  if (n < 0 || !view_alloc_probe(static_cast<size_t>(n + 1) * sizeof(wall_capacity_row))) {
    comp_logf("list of code %d: no memory for its %d storeys\n", rl.code, n + 1);
    return -1;
  }
  std::vector<wall_capacity_row> t;
  const auto skip = [&rl](int file, int32_t r, const char* why) { rl.skip(file, r, why); };
  if (wall_capacity_table(view().job.model, kFiles, n, t, skip) < 0) return -1;
  for (int32_t s = n; s >= 1; --s) {
    const wall_capacity_row& row = t[static_cast<size_t>(s)];
    comp_logf("Z[%d] X %f %f %f  Y %f %f %f\n", s, row.capacity[0], row.seismic[0], row.wind[0], row.capacity[1],
              row.seismic[1], row.wind[1]);
    // A storey with no piers in either direction is logged above but takes no line.
    if (row.piers[0] == 0 && row.piers[1] == 0) continue;
    if (!rl.room()) break;
    rl.text(0, "%s", calc_storey_name(s).c_str());
    for (size_t d = 0; d < 2; ++d) {
      // Direction 0 fills fields 1 to 4, direction 1 fields 5 to 8.
      const int k = 1 + 4 * static_cast<int>(d);
      rl.real(k, row.capacity[d]);
      rl.real(k + 1, row.seismic[d]);
      rl.real(k + 2, row.wind_total[d]);
      rl.text(k + 3, "%s", result_ok(wall_capacity_ok(row, static_cast<int>(d))));
    }
    rl.next();
  }
  return 0;
}

// ---- 710 ---------------------------------------------------------------------------------

struct pier_strength {
  double v[2] = {0, 0};  // faces A and B, N
  double p = 0, g = 0;   // shares of sheathing (x 1.5) and gypsum board (x 1.2), N
  double total() const { return (p + g) / 1000.0; }
};

// Finds each face's strength per 910 mm, from its record or from its multiplier depending on the
// method, then scales it by the pier's length and weights it by material. With clt set to 1 only
// face A counts and v[1] stays 0.
pier_strength strength_of(const result_list& rl, const calc_pier& pier, const calc_faces& f) {
  pier_strength t;
  const bool by_faces = rl.options.head.method != 0;
  const wk_seino_rec* face[2] = {&f.a, &f.b};
  const int faces = f.w.clt == 1 ? 1 : 2;
  for (int i = 0; i < faces; ++i) {
    const wk_seino_rec& x = *face[i];
    double v = 0;
    if (by_faces)
      v = f.w.face_unused[i] == 0 ? x.derived[5] * calc_per(910.0, x.width) : 0.0;
    else
      v = rl.options.head.q_unit * static_cast<double>(x.multiplier) * 0.91;
    if (pier.e.reduced != 0) v *= pier.e.opening_reduction;
    t.v[i] = v;
    // A face with v 3000 on a pier of 1820 gives a share of 6000: 9000 in p for material 0 or 2,
    // otherwise 7200 in g.
    const double share = v * (pier.e.length / 910.0);
    if (x.material == 0 || x.material == 2)
      t.p += share * 1.5;
    else
      t.g += share * 1.2;
  }
  return t;
}

// Walks each storey twice: the first pass forms the direction totals, the second prints them
// beside the piers. Both passes drop piers whose faces are not ok, so the total covers the same
// piers as the lines.
int toughness(result_list& rl) {
  const bool by_faces = rl.options.head.method != 0;
  for (int32_t s = calc_storeys(); s >= 1; --s) {
    const int skip = calc_storey_skipped(s);
    if (skip < 0) rl.skip(WF_WKAI, calc_wkai_row(s), "no storey row");
    if (skip != 0) continue;
    std::array<double, 2> total{};
    calc_pier_walk(rl, s, [&](const calc_pier& p) {
      const calc_faces f = calc_pier_faces(rl, p);
      if (f.ok) total[static_cast<size_t>(dir_of(p.e))] += strength_of(rl, p, f).total();
    });
    std::array<int32_t, 2> printed{};
    calc_pier_walk(rl, s, [&](const calc_pier& p) {
      const calc_faces f = calc_pier_faces(rl, p);
      if (!f.ok || !rl.room()) return;
      const size_t d = static_cast<size_t>(dir_of(p.e));
      const pier_strength t = strength_of(rl, p, f);
      pier_lead(rl, s, p.e);
      if (by_faces)
        rl.text(5, "%s", pier_wall_name(f).c_str());
      else if (f.w.clt == 1)
        rl.text(5, sj("壁倍率 %.1f"), static_cast<double>(f.a.multiplier));
      else
        rl.text(5, sj("壁倍率 %.1f + %.1f"), static_cast<double>(f.a.multiplier), static_cast<double>(f.b.multiplier));
      rl.real(6, p.e.length / 910.0);
      rl.real(7, t.v[0]);
      rl.real(8, t.v[1]);
      rl.real(9, t.p);
      rl.real(10, t.g);
      rl.real(11, t.total());
      // Totals and verdict appear once per direction, on its first printed pier, even when piers
      // of both directions alternate in the walk.
      if (printed[d] == 0) {
        const double q = storey_shear(s, static_cast<int32_t>(d)).qi;
        rl.fixed(12, "%8.3f", total[d]);
        rl.fixed(13, "%8.3f", q);
        rl.fixed(14, "%8.3f", 1.5 * q);
        // Equality passes: a storey shear of 20 needs a total of at least 30.
        rl.text(15, "%s", result_ok(1.5 * q <= total[d]));
      }
      ++printed[d];
      rl.next();
    });
  }
  return 0;
}

}  // namespace

// The chapter functions are local to this file, so this binding is the only way the list code
// reaches them.
void calc_piers_bind() {
  calc_case_bind(704, wall_quantity);
  calc_case_bind(705, wall_quantity_sums);
  calc_case_bind(710, toughness);
}
