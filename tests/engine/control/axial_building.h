// Wall buildings for the axial transfer: the engine test building with wall columns and
// girders on its edges, their member-load records KW_KJC / KW_KJG holding known loads, written
// through the store. Used by the tests and the stage-0 benchmark.
#pragma once
#include <cstdint>
#include <vector>

#include "common/recfile/records/axial.h"
#include "common/recfile/records/memload.h"
#include "tests/support/building.h"

struct AxialBuilding {
  Building b;
  std::vector<kw_kjc_rec> kjc;
  std::vector<kw_kjg_rec> kjg;
  double put_in = 0;  // sum of the long-term loads entered

  // Start of edge (x, y)'s element along its grid line, mm.
  int32_t edge_start(int x, int y) const { return (y & 1) ? (x - 2) / 2 * b.span : (y - 2) / 2 * b.span; }

  elm_rec& edge(int x, int y, int z) {
    elm_rec& e = b.element(x, y, z);
    e.P = (y & 1) ? 1 : 2;
    e.MP = edge_start(x, y);
    return e;
  }

  // A wall column at offset `at` of the element, with long-term force and own weight.
  int column(elm_rec& e, int32_t at, float len, float load, float own = 0) {
    elm_atm& a = e.atm[e.N++];
    a.P = ATM_WALL_COLUMN;
    a.MP = at;
    a.EP = at + static_cast<int32_t>(len);
    a.OT[0] = len;
    a.FRD = static_cast<int32_t>(kjc.size());
    kw_kjc_rec r{};
    rec_f_set(&r, sizeof r, KJC_LONG, load);
    rec_f_set(&r, sizeof r, KJC_SEISMIC, load * 0.5f);
    rec_f_set(&r, sizeof r, KJC_OWN, own);
    kjc.push_back(r);
    put_in += load;
    return a.FRD;
  }

  // A girder of its own beam at offset `at`, its end values (long-term) at end 0 and end 1.
  int girder(elm_rec& e, int32_t at, float len, float end0, float end1,
             uint32_t flags = ATM_GIRDER | ATM_BEAM_FIRST | ATM_BEAM_LAST) {
    elm_atm& a = e.atm[e.N++];
    a.P = flags;
    a.MP = at;
    a.EP = at + static_cast<int32_t>(len);
    a.OT[0] = len;
    a.FRD = static_cast<int32_t>(kjg.size());
    a.GL_REC = static_cast<int32_t>(b.gl.size());
    a.GL_MP = 0;
    gl_elm_rec g{};
    g.L[0] = static_cast<int32_t>(len);
    g.FRD = a.FRD;
    b.gl.push_back(g);
    kw_kjg_rec r{};
    rec_f_set(&r, sizeof r, KJG_SPAN, len / 1000.0f);
    rec_f_set(&r, sizeof r, 88, end0);
    rec_f_set(&r, sizeof r, 92, end1);
    kjg.push_back(r);
    put_in += static_cast<double>(end0) + end1;
    return a.FRD;
  }

  // Every edge of the lowest `levels` levels (all when negative) a wall: even levels two
  // columns of 1000 and 2000 mm (every third edge below the top walled level: columns of
  // 500 mm at the ends of a 2000 mm girder), odd levels two of 1500 mm.
  void walls(int levels = -1) {
    b.lay();
    if (levels < 0) levels = b.nz;
    int i = 0;
    for (int z = 0; z < levels; ++z)
      for (int y = 0; y < b.ny2(); ++y)
        for (int x = 0; x < b.nx2(); ++x) {
          const bool xe = (y & 1) && !(x & 1) && x >= 2 && x <= b.nx2() - 3;
          const bool ye = (x & 1) && !(y & 1) && y >= 2 && y <= b.ny2() - 3;
          if (!xe && !ye) continue;
          elm_rec& e = edge(x, y, z);
          const float load = 1.0f + static_cast<float>(i % 7) * 0.25f;
          ++i;
          if (z % 2 == 1) {
            column(e, 0, 1500, load, 0.1f);
            column(e, 1500, 1500, load * 0.5f, 0.1f);
          } else if (z < levels - 1 && i % 3 == 0) {
            column(e, 0, 500, load, 0.1f);
            girder(e, 500, 2000, 2.0f, 3.0f);
            column(e, 2500, 500, load * 0.5f, 0.1f);
          } else {
            column(e, 0, 1000, load, 0.1f);
            column(e, 1000, 2000, load * 0.5f, 0.1f);
          }
        }
  }

  void save() {
    b.kicnt.count[KICNT_COLUMNS] = static_cast<int32_t>(kjc.size());
    b.kicnt.count[KICNT_GIRDERS] = static_cast<int32_t>(kjg.size());
    b.save();
    Building::put(WF_KW_KJC, kjc);
    Building::put(WF_KW_KJG, kjg);
    wfc_clear(WF_KW_MTD);
    wfc_closeall();
  }
};
