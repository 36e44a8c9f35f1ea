// The placement data file WL_SQAR: the overrides of the previous file carried over into the
// new element table, the file rebuilt from the table, and the foundation list's column
// references renumbered where the column load-record numbers changed.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "modelgen/counts.h"
#include "modelgen/modelgen.h"

namespace {

constexpr int kWkSunpo = 114;
// Item byte 75: the flag word tested against this value as the placement file has it.
constexpr uint32_t kMark75 = 2000000;

struct pt3 {
  int32_t x = 0, y = 0, z = 0;
};

// Old column numbers (item field 80) by new element and member index, paired by cell: the
// item's cell after its span shift names the element, whatever the old record number was.
struct renumbering {
  std::vector<int16_t> old_code;          // elm_count x SQAR_ITEMS, 0 none
  std::vector<std::pair<int16_t, int16_t>> pairs;  // (old + 1, new + 1)
};

bool wall_column(uint32_t p) { return (p & ATM_WALL_COLUMN) != 0; }
bool foundation(uint32_t p) { return (p & ATM_FOUNDATION) != 0; }

// The overrides of an old item, non-zero ones only, into member a by its kind.
void carry_over(const sqar_item& it, elm_atm& a) {
  const bool col = wall_column(a.P), beams = (a.P & 0x806) != 0, any = (a.P & 0x807) != 0;
  auto put = [](auto& dst, auto v, bool when) {
    if (v != 0 && when) dst = v;
  };
  put(a.ov_f68, it.f68, col);
  put(a.ov_f108, it.f108, col);
  put(a.ov_f82, it.f82, col);
  put(a.ov_f84, it.f84, col);
  put(a.ov_f78, it.f78, col);
  put(a.wklist_no, it.f96, col);
  put(a.gotei, it.f100, col);
  put(a.ov_f66, it.f66, beams);
  put(a.ov_f76, it.f76, beams);
  put(a.ov_f72, it.f72, beams);
  put(a.ov_f73, it.f73, beams);
  put(a.ov_f86, it.f86, any);
  put(a.ov_f65, it.f65, true);
  put(a.ov_f104, it.f104, true);
  put(a.ov_f98, it.f98, true);
}

// The member's overrides, non-zero ones only, into the new item.
void copy_out(const elm_atm& a, sqar_item& it) {
  auto put = [](auto& dst, auto v) {
    if (v != 0) dst = v;
  };
  put(it.f65, a.ov_f65);
  put(it.f66, a.ov_f66);
  put(it.f68, a.ov_f68);
  put(it.f72, a.ov_f72);
  put(it.f73, a.ov_f73);
  put(it.f74, a.ov_f74);
  put(it.f76, a.ov_f76);
  put(it.f78, a.ov_f78);
  put(it.f82, a.ov_f82);
  put(it.f84, a.ov_f84);
  put(it.f86, a.ov_f86);
  put(it.f96, a.wklist_no);
  put(it.f98, a.ov_f98);
  put(it.f100, a.gotei);
  put(it.f104, a.ov_f104);
  put(it.f108, a.ov_f108);
}

pt3 node_at(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  if (!c || c->kind != CELL_NODE || c->index < 0 || c->index >= g_model.rcnt.pseg_count) {
    comp_logf("WL_SQAR node (%d,%d,%d) not found\n", x, y, z);
    return {};
  }
  const pseg_rec& p = g_model.pseg[c->index];
  return {p.x, p.y, p.z};
}

template <class T>
bool read_entry(int file, int32_t entry, T& out) {
  out = T{};
  if (entry < 1 || entry > wfc_rcnt(file)) return false;
  return wfc_read(file, entry - 1, 1, &out, sizeof out) >= 0;
}

// Toward zero; a value that is not a number or lies beyond the int32 range (a damaged member)
// gives 0 rather than an undefined conversion.
int32_t trunc_i(double v) {
  return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int32_t>(v) : 0;
}
int32_t round_up(double v) { return trunc_i(std::floor(v + 0.5)); }

int build(int x, int y, int z, const elm_rec& e, sqar_rec& out, renumbering* rn) {
  const idseg_rec* c = plan_cell(x, y, z);
  if (e.N == 0 || !c) return 0;
  edge_naming nm;
  edge_name(x, y, nm);
  const bool xedge = nm.x_direction;
  const int sx = xedge ? x - 1 : x, sy = xedge ? y : y - 1;
  const int ex = xedge ? x + 1 : x, ey = xedge ? y : y + 1;
  pt3 ts = node_at(sx, sy, z), te = node_at(ex, ey, z), bs, be;
  if (c->flags & EDGE_WALL) {
    const int zl = z > 0 ? z - 1 : 0;
    bs = node_at(sx, sy, zl);
    be = node_at(ex, ey, zl);
  } else if (c->flags & EDGE_BEAM) {
    glist_rec g{};
    const int32_t entry =
        c->index >= 0 && c->index < g_model.rcnt.wseg_count ? g_model.wseg[c->index].slot[WS_BEAM] : 0;
    if (!read_entry(WF_GLIST, entry, g))
      comp_logf("WL_SQAR GLIST entry %d (%d,%d,%d)\n", static_cast<int>(entry), x, y, z);
    bs = ts;
    be = te;
    bs.z -= g.depth;
    be.z -= g.depth;
  } else {
    return 0;
  }
  const double dx = te.x - ts.x, dy = te.y - ts.y, dz = te.z - ts.z;
  const double ang = std::atan2(dy, dx), len = std::sqrt(dx * dx + dy * dy);
  const double ca = std::cos(ang), sa = std::sin(ang);
  double slope = 0.0, ci = 1.0, si = 1.0;
  if (std::fabs(len) > 0.001) {
    slope = dz / len;
    const double inc = std::atan2(dz, len);
    ci = std::cos(inc);
    si = std::sin(inc);
  }
  const int n = e.N <= SQAR_ITEMS ? e.N : static_cast<int>(SQAR_ITEMS);
  out.count = static_cast<int16_t>(n);
  const int32_t element = c->element;
  for (int m = 0; m < n; ++m) {
    const elm_atm& a = e.atm[m];
    sqar_item& it = out.item[m];
    it.x = static_cast<uint8_t>(x);
    it.y = static_cast<uint8_t>(y);
    it.z = static_cast<uint8_t>(z);
    it.m = static_cast<uint8_t>(m);
    copy_out(a, it);
    const bool col = wall_column(a.P), fnd = foundation(a.P);
    it.kind = col ? SQAR_WALL_COLUMN : SQAR_OTHER;
    if (it.f82 == 0 && col && !fnd) it.f82 = 1;
    const double S = a.MP, D = a.OT[0];
    pt3 p0, p1, p2, p3;
    if (col && !fnd) {
      p0 = {ts.x + trunc_i(S * ca), ts.y + trunc_i(S * sa), bs.z};
      p3 = {p0.x, p0.y, ts.z + trunc_i(S * slope)};
      p1 = {p0.x + trunc_i(D * ca), p0.y + trunc_i(D * sa), p0.z};
      p2 = {p3.x + trunc_i(D * ca), p3.y + trunc_i(D * sa), p3.z + trunc_i(D * slope)};
    } else {
      double depth = a.OT[1];
      if ((a.P & ATM_TWO_BY_FOUR) && (a.P & ATM_GIRDER) && !fnd) {
        glist_rec g{};
        wk_sunpo_rec w{};
        if (read_entry(WF_GLIST, a.LST, g) && read_entry(kWkSunpo, g.sunpo, w))
          depth = w.d;
        else
          comp_logf("WL_SQAR lumber size of GLIST entry %d (%d,%d,%d)\n", a.LST, x, y, z);
      }
      const int32_t t = round_up(depth / ci);
      p3 = {ts.x + trunc_i(S * ca), ts.y + trunc_i(S * sa), ts.z + trunc_i(S * slope)};
      p0 = {p3.x, p3.y, p3.z - t};
      const pt3 d{trunc_i(D * ci * ca), trunc_i(D * ci * sa), trunc_i(D * si)};
      p1 = {p0.x + d.x, p0.y + d.y, p0.z + d.z};
      p2 = {p3.x + d.x, p3.y + d.y, p3.z + d.z};
      if (fnd) it.kind |= SQAR_FOUNDATION;
      if (fnd && col) {
        it.f80 = static_cast<int16_t>(a.FRD & 0xFFFF);
        if (rn && element >= 0) {
          const size_t at = static_cast<size_t>(element) * SQAR_ITEMS + static_cast<size_t>(m);
          const int16_t old = at < rn->old_code.size() ? rn->old_code[at] : 0;
          if (old != 0 && old != it.f80)
            rn->pairs.emplace_back(static_cast<int16_t>(old + 1), static_cast<int16_t>(it.f80 + 1));
        }
      }
    }
    const pt3 pts[5] = {p0, p1, p2, p3, p0};
    for (int k = 0; k < 5; ++k) {
      it.p[k][0] = pts[k].x;
      it.p[k][1] = pts[k].y;
      it.p[k][2] = pts[k].z;
    }
    it.f75 = (a.P & kMark75) != 0 ? 1 : 0;
  }
  return 0;
}

// Step 1: the old records, shifted by their span shift, give their overrides to the members
// of the new table and their column numbers to the renumbering.
void carry_old(renumbering& rn) {
  const int32_t n = wfc_rcnt(WF_WL_SQAR);
  if (n <= 0) return;
  const int nx2 = plan_nx2(), ny2 = plan_ny2(), nz = plan_levels();
  sqar_rec r{};
  for (int32_t i = 0; i < n; ++i) {
    if (wfc_read(WF_WL_SQAR, i, 1, &r, sizeof r) < 0) {
      comp_logf("WL_SQAR read error (%d)\n", static_cast<int>(i));
      continue;
    }
    int count = r.count;
    if (count < 0 || count > SQAR_ITEMS) {
      comp_logf("WL_SQAR item count %d (%d)\n", count, static_cast<int>(i));
      count = count < 0 ? 0 : SQAR_ITEMS;
    }
    for (int k = 0; k < count; ++k) {
      const sqar_item& it = r.item[k];
      int x = it.x, y = it.y;
      edge_naming nm;
      edge_name(x, y, nm);
      if (r.shift != 0) (nm.x_direction ? x : y) += 2 * r.shift;
      if (x < 0 || y < 0 || x >= nx2 || y >= ny2 || it.z >= nz) continue;
      const idseg_rec* c = plan_cell(x, y, it.z);
      if (!c || c->kind != CELL_EDGE) continue;
      elm_rec* e = ELMI(x, y, it.z);
      if (!e) continue;
      if (it.m < SQAR_ITEMS)
        rn.old_code[static_cast<size_t>(c->element) * SQAR_ITEMS + it.m] = it.f80;
      if (it.m < e->N && it.m < ELM_MEMBERS) carry_over(it, e->atm[it.m]);
    }
  }
}

// Step 6: foundation-list column references through the pairs, first match.
void kslist_renumber(const renumbering& rn) {
  const int32_t n = wfc_rcnt(WF_KSLIST);
  for (int32_t i = 0; i < n; ++i) {
    kslist_rec k{};
    if (wfc_read(WF_KSLIST, i, 1, &k, sizeof k) < 0) continue;
    int count = k.count;
    if (count < 0 || count > KSLIST_COLUMNS) {
      comp_logf("KSLIST column count %d (%d)\n", count, static_cast<int>(i) + 1);
      count = count < 0 ? 0 : KSLIST_COLUMNS;
    }
    bool changed = false;
    for (int j = 0; j < count; ++j)
      for (const auto& [from, to] : rn.pairs)
        if (k.column[j] == from) {
          k.column[j] = to;
          changed = true;
          break;
        }
    if (changed && wfc_writ(WF_KSLIST, i, 1, &k) < 0) comp_log("KSLIST write error\n");
  }
}

}  // namespace

int sqar_item_build(int x, int y, int z, const elm_rec& e, sqar_rec& out) {
  return build(x, y, z, e, out, nullptr);
}

int placement_data() {
  const plan_state& p = plan();
  renumbering rn;
  rn.old_code.assign(static_cast<size_t>(p.elm_count) * SQAR_ITEMS, 0);
  carry_old(rn);
  wfc_clear(WF_WL_SQAR);
  auto* buf = static_cast<sqar_rec*>(mem_alloc(static_cast<size_t>(p.elm_count) * sizeof(sqar_rec)));
  if (!buf && p.elm_count > 0) {
    wfc_closeall();
    return -1;
  }
  for (int z = 0; z < plan_levels(); ++z)
    for (int y = 1; y <= plan_ny2() - 2; ++y)
      for (int x = 1; x <= plan_nx2() - 2; ++x) {
        const idseg_rec* c = plan_cell(x, y, z);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
        if (const elm_rec* e = ELMI(x, y, z)) build(x, y, z, *e, buf[c->element], &rn);
      }
  if (p.elm_count > 0 && wfc_writ(WF_WL_SQAR, 0, p.elm_count, buf) < 0)
    comp_log("WL_SQAR write error\n");
  mem_free(buf);
  if (!rn.pairs.empty()) kslist_renumber(rn);
  wfc_closeall();
  return 0;
}
