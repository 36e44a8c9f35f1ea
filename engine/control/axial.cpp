// The axial transfer driver (axial.h): level by level from the top, walls onto beams, walls
// standing on floors onto the members around the floor, member items, cantilever tips, beam
// ends onto girders and junctions, beam ends onto wall columns and wall columns onto the wall
// columns below; then the mat-region pressures KW_CHIHAN and the foundation-list loads.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/numerics/poly.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "engine/control/axial.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "common/memload/loadfiles.h"
#include "common/memload/special_dist.h"

namespace {

// Fits special_load_dist to the signature of the special_load hook, passing a single load record.
int special_load_default(int x, int y, int z, const tlist_load_rec& rec, int mode) {
  return special_load_dist(x, y, z, 0, 1, &rec, 0, mode);
}

// Calls fn(x, y, element) for every shown edge cell of level z, y outer, x inner.
template <class Fn>
void level_edges(int z, Fn fn) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  for (int y = 0; y < ny2; ++y)
    for (int x = 0; x < nx2; ++x)
      if (elm_rec* e = axial_elm(x, y, z)) fn(x, y, *e);
}

// Calls fn(x, y, k) for every member of level z whose flag word passes test.
template <class Test>
void level_members(int z, Test test, int (*fn)(int, int, int, int)) {
  // The flag word is read just before each call, so a change made by an earlier call is seen. The
  // results of fn are dropped.
  level_edges(z, [&](int x, int y, elm_rec& e) {
    for (int k = 0; k < elm_members(e); ++k)
      if (test(e.atm[k].P)) fn(x, y, z, k);
  });
}

void sjw_side_error(const kw_sjw_rec& r, const char* what, int side) {
  err_regist(9001, r.x, r.y, r.zu);
  comp_logf("KW_SJW (%d,%d,%d) side %d: %s\n", r.x, r.y, r.zu, side, what);
}

// Walls of level z standing on floors of level z - 1 (KW_SJW), for set mode.
void floor_walls(int z, int mode) {
  // Each matching record gets the loads of the wall columns on its edge, is spread over the
  // floor's sides by sjw_spread, written back, and then sent side by side through the special_load
  // hook.
  const int32_t n = wfc_rcnt(WF_KW_SJW);
  if (n <= 0) return;
  // Paired with kjcw_free at the end, which is also reached when the records could not all be
  // read.
  kjcw_read(static_cast<int16_t>(mode));
  std::vector<kw_sjw_rec> recs(static_cast<size_t>(n));
  const int32_t got = calc_read(WF_KW_SJW, 0, n, recs.data());
  axial_state& st = axial();
  st.reads += n;
  if (got == n) {
    level_edges(z, [&](int x, int y, elm_rec& e) {
      for (int32_t i = 0; i < n; ++i) {
        kw_sjw_rec& r = recs[static_cast<size_t>(i)];
        // zu is the level the wall stands on, while zf, used further down, is the level that
        // receives the load.
        if (r.x != x || r.y != y || r.zu != z) continue;
        double y0 = 0, y1 = 0, s0 = 0, s1 = 0;
        for (int k = 0; k < elm_members(e); ++k) {
          if (!is_column(e.atm[k].P)) continue;
          kw_kjc_rec c{};
          kjc_read(e.atm[k].FRD, c);
          y0 += cf(c, KJC_LONG);
          y1 += cf(c, KJC_SEISMIC);
          // The case loads leave out half of KJC_OWN, while y0 and y1 keep all of it: with
          // KJC_LONG 10 and KJC_OWN 4, y0 gains 10 and s0 gains 8.
          s0 += cf(c, KJC_LONG) - cf(c, KJC_OWN) * 0.5;
          s1 += cf(c, KJC_SEISMIC) - cf(c, KJC_OWN) * 0.5;
        }
        r.load[0] = static_cast<float>(y0);
        r.load[1] = static_cast<float>(y1);
        // Each mode fills its own case_load slot and leaves the others as read, whereas load holds
        // the values of the latest mode.
        const int m = std::clamp(mode, 0, 3);
        r.case_load[m][0] = static_cast<float>(s0);
        r.case_load[m][1] = static_cast<float>(s1);
        // Must come before the write, so that the shares are stored with the record, and before
        // the side loop, which needs the mask and share_m.
        const int lists = sjw_spread(r);
        calc_write(WF_KW_SJW, i, 1, &r);
        ++st.writes;
        for (int side = 0; side < SJW_SIDES; ++side) {
          if (!(lists & (1 << side))) continue;
          // The count comes from the file and is clamped so it cannot index past the side's cell
          // array.
          const int cells = std::clamp<int32_t>(r.count[side], 0, SJW_SIDE_CELLS);
          for (int j = 0; j < cells; ++j) {
            tlist_load_rec t{};
            t.shape = 14;
            t.groups = 3;
            t.value1 = r.share_m[0][side];
            t.value2 = r.share_m[1][side];
            if (st.special_load) st.special_load(r.side[side][j][0], r.side[side][j][1], r.zf, t, mode);
          }
        }
      }
    });
  }
  kjcw_free();
}

// On failure px and py are left as they were, so callers must test the result before using them.
bool node_xy(int x, int y, int z, double& px, double& py) {
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) return false;
  px = p->x, py = p->y;
  return true;
}

// A hidden cell bounds a region just as a wall or beam does. A missing cell does not.
bool bounding(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  return c && (c->flags & (CELL_HIDDEN | EDGE_WALL | EDGE_BEAM));
}

// Whether panel (px, py) of level z lies in a region closed on all four sides.
bool complete_region(int px, int py, int z) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  int ox = -1, oy = -1;
  // Walks from the panel to the nearest bounding edge on the left, then below. The region's origin
  // is the first panel after each: from px = 6 with edge 5 open and edge 3 bounding, ox = 4.
  for (int t = px - 1; t > 0; t -= 2)
    if (bounding(t, py, z)) {
      ox = t + 1;
      break;
    }
  for (int t = py - 1; t > 0; t -= 2)
    if (bounding(px, t, z)) {
      oy = t + 1;
      break;
    }
  // The origin panel itself must be bounded on its left and below. The two walks that follow start
  // from the origin, not from the panel asked about.
  if (ox < 0 || oy < 0 || !bounding(ox - 1, oy, z) || !bounding(ox, oy - 1, z)) return false;
  bool right = false, up = false;
  for (int t = ox + 1; t < nx2 - 1 && !right; t += 2) right = bounding(t, oy, z);
  for (int t = oy + 1; t < ny2 - 1 && !up; t += 2) up = bounding(ox, t, z);
  return right && up;
}

// Sums KJC_LONG over the wall columns on one edge. It reads WF_KW_KJC whichever member-load set
// the run is using.
double perimeter_columns(int x, int y, int z) {
  const elm_rec* e = axial_elm(x, y, z);
  if (!e) return 0;
  double s = 0;
  for (int k = 0; k < elm_members(*e); ++k) {
    if (!is_column(e->atm[k].P)) continue;
    kw_kjc_rec c{};
    kjc_read_file(WF_KW_KJC, e->atm[k].FRD, c);
    s += cf(c, KJC_LONG);
  }
  return s;
}

void mat_regions() {
  // Clearing first lets every transfer run rebuild the file from record 0.
  wfc_clear(WF_KW_CHIHAN);
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  const model_state& md = g_model;
  int32_t out = 0;
  for (int z = 0; z < nz; ++z)
    for (int y = 2; y < ny2 - 2; y += 2)
      for (int x = 2; x < nx2 - 2; x += 2) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c || c->kind != CELL_PANEL || !(c->flags & PANEL_MAT)) continue;
        const sseg_rec* sp = model_panel(md, x, y, z);
        if (!sp) continue;
        const sseg_rec& s = *sp;
        const int xe = s.far_x, ye = s.far_y;
        // Both the ring buffer size and the perimeter loops rely on a far corner that is a panel,
        // not before the near one and inside the border.
        if (xe < x || ye < y || xe >= nx2 - 2 || ye >= ny2 - 2 || grid_lattice::kind_at(xe, ye) != CELL_PANEL) {
          comp_logf("KW_CHIHAN: far corner (%d,%d) of panel (%d,%d,%d) outside the lattice\n", xe, ye,
                    x, y, z);
          continue;
        }
        // Area of the ring of nodes round the region.
        std::vector<lattice_pos> ring(static_cast<size_t>(2 * (xe - x + ye - y) + 16));
        const int16_t k = grid_ring_path({static_cast<int16_t>(x), static_cast<int16_t>(y)},
                                         {static_cast<int16_t>(xe), static_cast<int16_t>(ye)},
                                         {static_cast<int16_t>(x + 1), static_cast<int16_t>(y - 1)},
                                         {static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1)}, ring);
        std::vector<double> xs, ys;
        double px, py;
        // The outline starts with the two lower corners of the first panel, left then right, and
        // continues along the ring. The area depends on the points being in path order, so keep
        // this sequence.
        if (node_xy(x - 1, y - 1, z, px, py)) xs.push_back(px), ys.push_back(py);
        if (node_xy(x + 1, y - 1, z, px, py)) xs.push_back(px), ys.push_back(py);
        for (int i = 0; i < k; ++i)
          if (node_xy(ring[static_cast<size_t>(i)].x, ring[static_cast<size_t>(i)].y, z, px, py))
            xs.push_back(px), ys.push_back(py);
        // The divisor turns mm² into m²: 9,937,200 becomes 9.9372.
        const double area =
            poly_area_xs_ys(static_cast<int>(xs.size()), xs.data(), ys.data()) / 1.0e6;
        double sum = 0;
        for (int cx = x; cx <= xe; cx += 2) {
          // An edge shared with a closed region on its other side gives only half its load here,
          // so 8 counts as 4. The coordinate tests skip edges on the lattice border, which have no
          // panel beyond them.
          const double lower = y - 1 > 2 && complete_region(cx, y - 2, z) ? 0.5 : 1.0;
          sum += lower * perimeter_columns(cx, y - 1, z);
          const double upper = ye + 1 < ny2 - 3 && complete_region(cx, ye + 2, z) ? 0.5 : 1.0;
          sum += upper * perimeter_columns(cx, ye + 1, z);
        }
        for (int cy = y; cy <= ye; cy += 2) {
          const double left = x - 1 > 2 && complete_region(x - 2, cy, z) ? 0.5 : 1.0;
          sum += left * perimeter_columns(x - 1, cy, z);
          const double right = xe + 1 < nx2 - 3 && complete_region(xe + 2, cy, z) ? 0.5 : 1.0;
          sum += right * perimeter_columns(xe + 1, cy, z);
        }
        kw_chihan_rec r{};
        // Lattice coordinates become panel numbers from 1: x = 2 gives 1 and x = 6 gives 3.
        r.x = static_cast<int16_t>(x / 2);
        r.y = static_cast<int16_t>(y / 2);
        r.z = static_cast<int16_t>(z);
        r.xe = static_cast<int16_t>(xe / 2);
        r.ye = static_cast<int16_t>(ye / 2);
        r.perimeter = static_cast<float>(sum);
        r.area = static_cast<float>(area);
        r.mat = s.mat;
        // With a perimeter load of 50, an area of 10 and mat = 4 the pressure is (50 + 40) / 10 =
        // 9. A zero area gives 0 and avoids the division.
        r.pressure = r.area != 0 ? (r.perimeter + r.mat * r.area) / r.area : 0.0f;
        calc_write(WF_KW_CHIHAN, out++, 1, &r);
      }
}

void foundation_member(elm_rec& e) {
  const int32_t lists = wfc_rcnt(WF_KSLIST);
  for (int k = 0; k < elm_members(e); ++k) {
    elm_atm& a = e.atm[k];
    if (a.ov_f78 == 0) continue;
    // Reset before adding, since axial_transfer runs more than once and the sums would otherwise
    // pile up.
    a.found_axial = 0;
    // Entry numbers count from 1, and 0 means the member has no list. The column numbers below
    // follow the same rule.
    const int32_t entry = a.ov_f78 - 1;
    if (entry < 0 || entry >= lists) {
      comp_logf("KSLIST entry %d out of range\n", a.ov_f78);
      continue;
    }
    kslist_rec ks{};
    if (calc_read(WF_KSLIST, entry, 1, &ks) != 1) continue;
    const int refs = std::clamp<int>(ks.count, 0, KSLIST_COLUMNS);
    for (int i = 0; i < refs; ++i) {
      if (ks.column[i] <= 0) continue;
      kw_kjc_rec c{};
      if (kjc_read_file(WF_KW_KJC, ks.column[i] - 1, c) != 0) continue;
      // Columns carrying 20 at 50 % and 10 at 100 % add up to 20.
      a.found_axial += cf(c, KJC_LONG) * ks.percent[i] / 100.0f;
    }
  }
}

void foundation_loads() {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  for (int z = 0; z < nz; ++z) {
    // Edges along X have odd y and even x. The second pair of loops takes the edges along Y, with
    // the parities swapped.
    for (int y = 1; y < ny2; y += 2)
      for (int x = 2; x < nx2 - 1; x += 2)
        if (elm_rec* e = axial_elm(x, y, z)) foundation_member(*e);
    for (int x = 1; x < nx2; x += 2)
      for (int y = 2; y < ny2 - 1; y += 2)
        if (elm_rec* e = axial_elm(x, y, z)) foundation_member(*e);
  }
}

// Accepts the first or last member of a beam unless it carries a cantilever flag.
bool plain_beam_end(uint32_t p) {
  return is_beam(p) && (p & (ATM_BEAM_FIRST | ATM_BEAM_LAST)) && !(p & (ATM_CANT_START | ATM_CANT_END));
}

}  // namespace

// Splits the wall's two loads over the sides its kind names, then divides by side length. Sides 0
// and 1 form one pair, 2 and 3 the other.
int sjw_spread(kw_sjw_rec& r) {
  std::memset(r.share, 0, sizeof r.share);
  std::memset(r.share_m, 0, sizeof r.share_m);
  bool set[SJW_SIDES] = {};
  // The nearer side takes more, as each share uses the other side's distance. A load of 12 with f
  // = 0.5 gives the pair 6, and distances 1 and 2 split it into 4 and 2. Writing the test as !(sum
  // > 0) also catches NaN.
  auto pair = [&](int i, int j, double f) {
    const double sum = static_cast<double>(r.dist[i]) + r.dist[j];
    if (!(sum > 0)) sjw_side_error(r, "both distances 0, split equally", i);
    for (int c = 0; c < 2; ++c) {
      const double y = r.load[c] * f;
      r.share[c][i] = static_cast<float>(sum > 0 ? y * r.dist[j] / sum : y / 2);
      r.share[c][j] = static_cast<float>(sum > 0 ? y * r.dist[i] / sum : y / 2);
    }
    set[i] = set[j] = true;
  };
  // Bit i stands for side i, so 0xC means sides 2 and 3 and 0x3 means sides 0 and 1.
  int lists = 0xF;
  switch (r.kind) {
    case 0:
      pair(0, 1, 0.5), pair(2, 3, 0.5);
      break;
    case 1:
      pair(2, 3, 1.0), lists = 0xC;
      break;
    case 2:
      pair(0, 1, 1.0), lists = 0x3;
      break;
    case SJW_ON_SMALL_BEAM:
      r.share[0][0] = r.load[0], r.share[1][0] = r.load[1], set[0] = true, lists = 0x1;
      break;
    default:
      break;
  }
  for (int i = 0; i < SJW_SIDES; ++i) {
    if (!set[i]) continue;
    if (r.length[i] > 0) {
      for (int c = 0; c < 2; ++c) r.share_m[c][i] = r.share[c][i] / r.length[i];
    } else {
      sjw_side_error(r, "no length, not loaded", i);
      // A side without length drops out of the mask: 0xC with side 2 missing becomes 0x8. Its
      // share stays in the record but share_m remains 0.
      lists &= ~(1 << i);
    }
  }
  return lists;
}

int axial_transfer(int mode) {
  axial_state& st = axial();
  axial_set_files(mode);
  st.spread_deg = 90.0f;
  // A hook bound earlier is kept. The default is filled in only when there is none.
  if (!st.special_load) st.special_load = special_load_default;
  memload_set_model({ELMS});
  const int nz = model_grid(g_model).nz;
  // Levels must run from the top down, because each one takes loads from the finished wall columns
  // of the level above.
  for (int q = nz - 1; q >= 0; --q) {
    const bool below_top = q < nz - 1;
    if (below_top)
      level_members(q, [](uint32_t p) { return is_beam(p) && (p & ATM_BEAM_FIRST); }, wall_on_beam);
    if (below_top) floor_walls(q + 1, mode);
    level_members(q, [](uint32_t p) { return p != 0; }, member_items_sum);
    cantilever_pass(q, mode);
    // Small beams go first, so their loads are on the girders before the junctions are solved.
    // Round 0 covers the whole level before round 1 starts.
    for (int round = 0; round < 2; ++round)
      level_edges(q, [&](int x, int y, elm_rec& e) {
        for (int k = 0; k < elm_members(e); ++k)
          if ((e.atm[k].P & ATM_SMALL_BEAM) && plain_beam_end(e.atm[k].P)) beam_end_to_girder(round, x, y, q, k);
      });
    junction_pass(q, mode);
    // Makes sure the steps below use this mode's files, whatever the junction pass left in the
    // shared state.
    axial_set_files(mode);
    for (int round = 0; round < 2; ++round)
      level_edges(q, [&](int x, int y, elm_rec& e) {
        for (int k = 0; k < elm_members(e); ++k)
          if (plain_beam_end(e.atm[k].P)) beam_end_to_girder(round, x, y, q, k);
      });
    // Comes after the beam passes, so that the end values sent to the walls include what those
    // passes added.
    level_members(
        q, [](uint32_t p) { return is_beam(p) && (p & (ATM_BEAM_FIRST | ATM_BEAM_LAST | ATM_CANT_START | ATM_CANT_END)); },
        beam_send_to_walls);
    if (below_top) level_members(q, [](uint32_t p) { return is_column(p); }, column_from_above);
  }
  // Both steps sum wall-column loads, so they have to wait until the level loop has reached the
  // bottom.
  mat_regions();
  foundation_loads();
  return 0;
}

int stage0_axial(const calc_run& run) {
  (void)run;
  // Each call also rebuilds the mat-region records and the foundation loads, so the ones that
  // remain are from the mode 2 call.
  axial_transfer(0);
  axial_transfer(2);
  return 0;
}
