// Wall-end axial forces of the two-by-four walls at the stress stage (hold-down forces): for
// the seismic and the wind case each wall pier's shear from its line's mean shear stress, the
// moment over its height and the couple at its ends, then, storey by storey from the top, the
// end forces the piers above bring down onto each pier's ends. Written to KW_HSTWJ and
// KW_HSTWW; the element keeps its record number for the wall-end forces of the stage.
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "engine/control/calc_start.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"

namespace {

constexpr double kShortWall = 0.0001;  // m

#pragma pack(push, 1)
struct hstw_rec {
  int16_t level, dir, line;
  uint8_t res_6[2];
  int16_t faces[2];
  float pa;               // wall length, m
  float qa[2], qy[2];
  float q;                // shear, kN
  float h;                // height, m
  float nl, nr;           // end axial forces, N
  float m;                // Q h, kN·m
  uint8_t res_52[36];
};
#pragma pack(pop)
static_assert(sizeof(hstw_rec) == 88 && offsetof(hstw_rec, nl) == 40 && offsetof(hstw_rec, m) == 48);

bool wall_cell(const wt_elm_rec& e) {
  wtjt_rec j{};
  if (e.joints <= 0 || calc_read(WF_WTJT, e.joint_first, 1, &j) != 1) return false;
  const idseg_rec* c = model_cell(g_model, j.x, j.y, j.level);
  return c && (c->flags & EDGE_WALL);
}

// The share of an end force at x for the two ends of pier p (or its side beams bl, br; -1
// none).
void share(const wt_row_elms& el, int p, int bl, int br, int32_t x, double n, double& sl, double& sr) {
  const wt_elm_rec& P = el.p[p];
  const int32_t lo = P.wza[WZ_LU][0], hi = P.wza[WZ_RU][0];
  if (lo <= x && x <= hi) {
    if (P.length > 0) {
      sl += static_cast<double>(hi - x) / P.length * n;
      sr += static_cast<double>(x - lo) / P.length * n;
    }
    return;
  }
  if (bl >= 0) {
    const wt_elm_rec& b = el.p[bl];
    if (b.cl_start[0] < x && x < b.cl_end[0] && b.length > 0) sl += static_cast<double>(x - b.cl_start[0]) / b.length * n;
  }
  if (br >= 0) {
    const wt_elm_rec& b = el.p[br];
    if (b.cl_start[0] < x && x < b.cl_end[0] && b.length > 0) sr += static_cast<double>(b.cl_end[0] - x) / b.length * n;
  }
}

}  // namespace

int kabe_tanbu_calc() {
  const wt_rows rows;
  if (!rows.ok) {
    comp_log("WCT malloc error\n");
    return -1;
  }
  const rcnt_rec& rc = g_model.rcnt;
  const int nx = rc.nx, ny = rc.ny, nb = rc.basement, top = rc.basement + rc.above + rc.penthouse;
  wkhan2_rec h2{};
  calc_wkhan2_read(h2);
  for (int c = 0; c < 2; ++c) {
    const int file = c == 0 ? WF_KW_HSTWJ : WF_KW_HSTWW;
    wfc_clear(file);
    int32_t next = 0;
    for (int r = 0; r < rows.n; ++r) {
      const wt_row_elms el(rows.p[r], wte_log::count_2x4);
      if (!el.ok || el.n == 0) continue;
      for (int k = 0; k < el.n; ++k) {
        wt_elm_rec& e = el.p[k];
        if (e.kind != WT_PIER || !wall_cell(e)) continue;
        hstw_rec h{};
        h.level = e.level;
        h.dir = e.dir;
        h.line = e.line;
        const double L = e.length / 1000.0, H = (e.cl_end[1] - e.cl_start[1]) / 1000.0;
        h.pa = wf_fin(L);
        h.h = wf_fin(H);
        kw_nezi_rec nz{};
        calc_read(WF_KW_NEZI, (nx + ny) * (e.level - 1) + (e.dir ? ny : 0) + e.line, 1, &nz);
        double q = (c == 0 ? nz.tau : nz.w_tau) * e.section * 10.0;
        if (h2.shear_set == 1) q = e.face_shear / 1000.0;
        const double M = q * H;
        h.q = wf_fin(q);
        h.m = wf_fin(M);
        if (L > kShortWall) {
          h.nl = wf_fin(-M / L * 1000.0);
          h.nr = wf_fin(M / L * 1000.0);
        }
        calc_write(file, next, 1, &h);
        e.wallend_rec = ++next;
      }
      el.save();
    }
    // From the top down, every pier takes the end forces of the piers standing on it.
    for (int r = 0; r < rows.n; ++r) {
      const wt_row_elms el(rows.p[r], wte_log::count_2x4);
      if (!el.ok || el.n == 0) continue;
      const wt_line_index line(el.p, el.n);
      for (int p = el.n - 1; p >= 0; --p) {
        const wt_elm_rec& P = el.p[p];
        if (P.wallend_rec <= 0 || P.level <= nb || P.level >= top) continue;
        int bl = 0, br = 0;
        const int found = line.side_beams(p, &bl, &br);
        if (!(found & WT_FOUND_LEFT)) bl = -1;
        if (!(found & WT_FOUND_RIGHT)) br = -1;
        double sl = 0, sr = 0;
        for (int u = p + 1; u < el.n; ++u) {
          const wt_elm_rec& U = el.p[u];
          if (U.wallend_rec <= 0 || U.level != P.level + 1) continue;
          hstw_rec hu{};
          calc_read(file, U.wallend_rec - 1, 1, &hu);
          share(el, p, bl, br, U.wza[WZ_LD][0], hu.nl, sl, sr);
          share(el, p, bl, br, U.wza[WZ_RD][0], hu.nr, sl, sr);
        }
        hstw_rec hp{};
        calc_read(file, P.wallend_rec - 1, 1, &hp);
        hp.nl = wf_fin(hp.nl + sl);
        hp.nr = wf_fin(hp.nr + sr);
        calc_write(file, P.wallend_rec - 1, 1, &hp);
      }
    }
  }
  return 0;
}
