#include "modelgen/floorsplit.h"

#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/memload/floorload.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/partition.h"
#include "common/memload/polyload.h"
#include "common/memload/profile.h"
#include "modelgen/areaload.h"
#include "modelgen/floordiv.h"
#include "modelgen/modelgen.h"
#include "platform/plat_text.h"
#include "common/recfile/records/limits.h"

namespace {

constexpr double kAreaTol = 0.005;
enum { MAX_POINTS = FLOOR_REGION_POINTS };
constexpr int16_t CHK_SPLIT = 53, CHK_OPEN = 61;

const el_a* piece_at(int b, int area, int edge) {
  if (b < 0 || b >= LA_REGIONS || area < 0 || area >= LA_SIDES || edge < 0 || edge >= LA_PIECES)
    return nullptr;
  return &load_area().region[b].side[area].piece[edge];
}

// The floor area (m2) and the walls' weight per m2 into the region's KW_MJS record.
void mjs_area_set(const int16_t cell[3], double area_mm2) {
  if (wfc_recsize(WF_KW_MJS) != static_cast<int32_t>(sizeof(kw_mjs_rec))) return;
  const int32_t n = wfc_rcnt(WF_KW_MJS);
  for (int32_t r = 0; r < n; ++r) {
    kw_mjs_rec m;
    if (!ml_read(WF_KW_MJS, r, m, true)) return;
    if (m.x != cell[0] || m.y != cell[1] || m.z != cell[2]) continue;
    m.area = static_cast<float>(area_mm2 / 1000000.0);
    m.weight = m.area < 0.000001f ? m.total : m.total / m.area;
    if (wfc_writ(WF_KW_MJS, r, 1, &m) < 0) comp_log("KW_MJS write error\n");
    return;
  }
}

void mark(elm_atm& m, int reverse, int16_t slist) {
  if (reverse) {
    m.P |= ATM_FLOOR_REV;
    m.slist_rev = slist;
  } else {
    m.P |= ATM_FLOOR_FWD;
    m.slist_fwd = slist;
  }
}

// Distributes every block of the load-area model; -1 when a block has too many points.
int split_blocks(const int16_t cell[3]) {
  load_area_rec& la = load_area();
  static pt2d pts[MAX_POINTS + 1];
  static uint8_t no_load[MAX_POINTS + 1];
  const int blocks = la.region_n < LA_REGIONS ? la.region_n : static_cast<int>(LA_REGIONS);
  // The walls on the region weigh on its whole floor: their weight per m2 is taken over the
  // area of all its strips, before any strip is loaded.
  double floor_area = 0;
  for (int b = 0; b < blocks; ++b) {
    if (la.region[b].mpn <= 0 || la.region[b].lst <= 0) continue;
    const int k = region_polygon(b, pts, MAX_POINTS - 1);
    if (k > 0) floor_area += poly_area(k, pts);
  }
  if (floor_area > 0) mjs_area_set(cell, floor_area);
  for (int b = 0; b < blocks; ++b) {
    const skn& rg = la.region[b];
    if (rg.mpn <= 0) continue;
    pt3d v[LA_SIDES];
    const int nv = region_corners(b, v);
    const int k = region_polygon(b, pts, MAX_POINTS - 1);
    for (int s = 0; s < rg.mpn; ++s)
      for (int p = 0; p < rg.side[s].el_an; ++p)
        if (rg.side[s].piece[p].slm == -1) comp_log("EROROEERR----- Zero\n");
    if (k < 0) {
      err_regist(3006, cell[0], cell[1], cell[2]);
      comp_logf("xcnt(%d) over...\n", static_cast<int>(MAX_POINTS));
      return -1;
    }
    if (k == 0) continue;
    slist_rec list{};
    double total = 0, sum = 0;
    if (rg.lst > 0) {
      ml_read(WF_SLIST, rg.lst - 1, list, true);
      std::memset(no_load, 0, sizeof no_load);
      area_partition(pts, no_load, k, list);
      total = poly_area(k, pts);
    }
    region_pieces(b, pts, k, rg.lst > 0 ? &list : nullptr, v, nv,
                  [&](int s, int p, int n, const int32_t (*q)[3], double a) {
                    const el_a& pc = rg.side[s].piece[p];
                    if (n == 0) {
                      WJ_KJNEW(b, s, p, 0, q);
                      return;
                    }
                    if (n < 32)
                      slc_file_append(WF_SLC, (pc.flags & ATM_WALL_COLUMN) ? 0 : 1,
                                      static_cast<int16_t>(n), q);
                    if (WJ_KJNEW(b, s, p, n, q) == 0) sum += a;
                  });
    comp_logf("========>>>>>>>>>>(%f)\n", std::fabs(total - sum));
    if (rg.lst > 0 && (sum < total - kAreaTol * total || sum > total + kAreaTol * total)) {
      comp_log("mes 53 err....\n");
      chkrsl_put(CHK_SPLIT, cell, 2, 0, 0, 0);
    }
  }
  return 0;
}

}  // namespace

int beam_span_pts(int block, int area, int edge, int32_t out[6]) {
  const el_a* pc = piece_at(block, area, edge);
  if (!pc) return -1;
  if (pc->flags & LA_VIRTUAL) return 2;
  const load_area_rec& la = load_area();
  const int32_t* a = la.zp[pc->lp[0] >= 0 && pc->lp[0] < LA_NODES ? pc->lp[0] : 0];
  const int32_t* b = la.zp[pc->lp[1] >= 0 && pc->lp[1] < LA_NODES ? pc->lp[1] : 0];
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  if (dx == 0 && dy == 0)
    comp_log("ERROR(11111)\n");
  else if (std::hypot(dx, dy) <= 1)
    comp_log("ERROR(11112)\n");
  const elm_atm* m = ml_member(pc->elp[0], pc->elp[1], pc->elp[2], pc->elp[3]);
  if (m && !((m->P & ATM_BEAM_FIRST) && (m->P & ATM_BEAM_LAST)) &&
      !(m->P & (ATM_BEAM_FIRST | ATM_BEAM_LAST | ATM_BEAM_MIDDLE)))
    comp_log("EROROR(0100)\n");
  return girder_line(block, area, edge, pc->elp[0], pc->elp[1], pc->elp[2], pc->elp[3], out);
}

int WJ_KJNEW(int block, int area, int edge, int n, const int32_t (*pts)[3]) {
  const el_a* pc = piece_at(block, area, edge);
  if (!pc) return -1;
  load_area_rec& la = load_area();
  const skn& rg = la.region[block];
  const elsm& sd = rg.side[area];
  floor_piece fp;
  piece_request(block, area, edge, n, pts, fp);
  memload_state& st = ml_state();
  const bool virt = (pc->flags & LA_VIRTUAL) != 0;
  elm_atm* m = virt ? nullptr : ml_member(pc->elp[0], pc->elp[1], pc->elp[2], pc->elp[3]);
  if (pc->flags & ATM_WALL_COLUMN) {
    std::memcpy(fp.i, pts[0], 12);
    std::memcpy(fp.j, pts[1], 12);
    comp_log("WJ_KJNEW START(1)\n");
    if (m && st.kjcw && m->FRD >= 0 && m->FRD < st.kjcw_n)
      girder_area_load(fp, nullptr, &st.kjcw[m->FRD]);
    if (m) mark(*m, sd.p, rg.lst);
    return 0;
  }
  int32_t line[6] = {};
  const int r = beam_span_pts(block, area, edge, line);
  if (r == -1) {
    comp_log("bunnkatu (-1) dame\n");
    err_regist(3002, -1, -1, -1);
    return -1;
  }
  if (r != 1) {
    std::memcpy(line, pts[0], 12);
    std::memcpy(line + 3, pts[1], 12);
    // The member is its whole beam: its own ends lengthened by the beam's end lengths.
    if (r == 0) member_ends_ext(block, area, edge, line);
  }
  std::memcpy(fp.i, line, 12);
  std::memcpy(fp.j, line + 3, 12);
  if (virt) {
    comp_log("WJ_KJNEW START(2)\n");
    kjgw_rec scratch{};
    girder_area_load(fp, &scratch, nullptr);
    comp_logf("S_K(%f,%f)\n", static_cast<double>(kj_at(scratch, 4)), static_cast<double>(kj_at(scratch, 8)));
    return 0;
  }
  comp_log("WJ_KJNEW START(3)\n");
  if (m && st.kjgw && m->FRD >= 0 && m->FRD < st.kjgw_n)
    girder_area_load(fp, &st.kjgw[m->FRD], nullptr);
  if (m) mark(*m, sd.p, rg.lst);
  return 0;
}

int WL_FSSB(const int16_t cell[3]) {
  const int x = cell[0], y = cell[1], z = cell[2];
  comp_logf("WL_FSSB(%d,%d,%d) START\n", x, y, z);
  const int skipped = floor_divide(x, y, z, 0);
  int res = 0;
  if (skipped < 0) {
    err_regist(3006, cell[0], cell[1], cell[2]);
    chkrsl_put(CHK_SPLIT, cell, 2, 0, 0, 0);
    comp_logf("WL_FSSB(%d,%d,%d) strips beyond the model's limits\n", x, y, z);
    res = -1;
  } else if (skipped > 0) {
    // A strip whose end members are not found reaches no member: its load would be lost.
    chkrsl_put(CHK_SPLIT, cell, 2, 0, 0, 0);
    comp_logf("WL_FSSB(%d,%d,%d) %d strip(s) without end members not loaded\n", x, y, z, skipped);
  }
  comp_logf("WL_FSSB(%d,%d,%d) END\n", x, y, z);
  return res;
}

int floor_split(const int16_t cell[3]) {
  const int x = cell[0], y = cell[1], z = cell[2];
  const idseg_rec* c = plan_cell(x, y, z);
  const sseg_rec* panel = model_panel(g_model, x, y, z);
  if (!c || !panel) return -1;
  skn& r0 = load_area().region[0];
  std::memcpy(r0.c, cell, sizeof r0.c);
  r0.lst = panel->slist[0];
  const int res = region_outline(x, y, z);
  if (res == -1) {
    comp_log(sj("床分割エラー！部材の無い辺がある\n"));
    err_regist(3002, cell[0], cell[1], cell[2]);
    chkrsl_put(CHK_OPEN, cell, 2, 0, 0, 0);
    return -1;
  }
  if (res == -2) {
    err_regist(3006, cell[0], cell[1], cell[2]);
    chkrsl_put(CHK_SPLIT, cell, 2, 0, 0, 0);
    comp_logf("zp..xcnt(%d) over...\n", static_cast<int>(load_area().zp_n));
    return -1;
  }
  if (c->flags & PANEL_SMALL_BEAMS) {
    comp_log("WL_FSSB\n");
    const int r = WL_FSSB(cell);
    comp_log("WL_FSSB ENS\n");
    if (r < 0) return -1;
  }
  return split_blocks(cell);
}

void floorsplit_bind() {
  floordiv_steps s = floordiv_set_steps(floordiv_steps{});
  s.floor_split = floor_split;
  floordiv_set_steps(s);
}
