// A small lattice of floor panels for the floor-region tests: nx by ny spans of the given
// lengths on one level, every boundary edge carrying one girder member (its own girder), the
// elements held in memory behind the element accessor, and the member-load arrays allocated.
#pragma once
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "tests/common/memload/ml_fixture.h"

class FloorLattice : public MemLoad {
 protected:
  static inline std::map<int, elm_rec>* elements = nullptr;
  static inline int nx2_ = 0, ny2_ = 0;
  static elm_rec* elms_hook(int x, int y, int z) {
    auto it = elements->find((z * ny2_ + y) * nx2_ + x);
    return it == elements->end() ? nullptr : &it->second;
  }
  std::map<int, elm_rec> elms_;
  std::vector<idseg_rec> id_;
  std::vector<int32_t> xs_, ys_;
  int32_t records_ = 0;

  void SetUp() override {
    MemLoad::SetUp();
    elements = &elms_;
    memload_set_model({elms_hook});
    load_area_reset();
  }
  void TearDown() override {
    memload_set_model({});
    elements = nullptr;
    MemLoad::TearDown();
  }
  int idx(int x, int y) const { return y * nx2_ + x; }
  // Grid line positions (mm); every cell by parity, nodes into P_SEG, edges into W_SEG, the
  // panels into S_SEG; A_SEG names: storey "1", X lines "X1".., Y lines "Y1"...
  void grid(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
    xs_ = xs;
    ys_ = ys;
    nx2_ = 2 * static_cast<int>(xs.size()) + 1;
    ny2_ = 2 * static_cast<int>(ys.size()) + 1;
    id_.assign(nx2_ * ny2_, idseg_rec{});
    std::vector<pseg_rec> ps;
    std::vector<aseg_rec> as;
    std::vector<wseg_rec> ws;
    std::vector<sseg_rec> ss;
    auto name = [&](const char* n) {
      aseg_rec a{};
      std::memcpy(a.name, n, strnlen(n, sizeof a.name));
      as.push_back(a);
      return static_cast<int32_t>(as.size() - 1);
    };
    for (int y = 0; y < ny2_; ++y)
      for (int x = 0; x < nx2_; ++x) {
        idseg_rec& c = id_[idx(x, y)];
        if (x == 0 && y == 0) {
          c.index = name("1");
        } else if (grid_lattice::axis_cell(x, y, 0)) {
          c.index = name((y == 0 ? "X" + std::to_string(x / 2 + 1) : "Y" + std::to_string(y / 2 + 1)).c_str());
        }
        c.kind = grid_lattice::kind_at(x, y);
        if (x == 0 || y == 0 || x == nx2_ - 1 || y == ny2_ - 1) continue;
        if (c.kind == CELL_NODE) {
          pseg_rec p{};
          p.x = xs[x / 2];
          p.y = ys[y / 2];
          c.index = static_cast<int32_t>(ps.size());
          ps.push_back(p);
        } else if (c.kind == CELL_EDGE) {
          c.index = static_cast<int32_t>(ws.size());
          ws.push_back(wseg_rec{});
        } else {
          c.index = static_cast<int32_t>(ss.size());
          ss.push_back(sseg_rec{});
        }
      }
    rcnt_rec rc{};
    rc.nx = static_cast<int16_t>(xs.size());
    rc.ny = static_cast<int16_t>(ys.size());
    rc.nz = 1;
    rc.nx2 = nx2_;
    rc.ny2 = ny2_;
    rc.nz2 = 1;
    rc.idseg_count = nx2_ * ny2_;
    rc.pseg_count = static_cast<int32_t>(ps.size());
    rc.wseg_count = static_cast<int32_t>(ws.size());
    rc.sseg_count = static_cast<int32_t>(ss.size());
    rc.aseg_count = static_cast<int32_t>(as.size());
    put_records(WF_RCNT, std::vector<rcnt_rec>{rc});
    put_records(WF_PSEG, ps);
    put_records(WF_ASEG, as);
    put_records(WF_WSEG, ws);
    wfc_clear(WF_WSEG2);
    put_records(WF_SSEG, ss);
    write_idseg();
  }
  // IDSEG as the test laid it, and the model loaded again.
  void write_idseg() {
    put_records(WF_IDSEG, id_);
    load_model();
  }
  idseg_rec& cell(int x, int y) { return id_[idx(x, y)]; }
  sseg_rec panel_rec(int x, int y) { return get_record<sseg_rec>(WF_SSEG, cell(x, y).index); }
  // The record of cell (x, y) into model file n (P_SEG, W_SEG, W_SEG2 or S_SEG) and the model
  // loaded again: the load passes read the loaded model, as the engine's do.
  template <class T>
  void put_cell(int n, int x, int y, const T& r) {
    ASSERT_GE(wfc_writ(n, cell(x, y).index, 1, &r), 0);
    load_model();
  }
  void put_panel(int x, int y, const sseg_rec& s) { put_cell(WF_SSEG, x, y, s); }
  // Plan length of an edge cell.
  int32_t edge_len(int x, int y) const {
    return edge_along_x(x, y) ? xs_[(x + 1) / 2] - xs_[(x - 1) / 2] : ys_[(y + 1) / 2] - ys_[(y - 1) / 2];
  }
  // The element of edge (x, y) with the given members (kind flags and lengths); each member
  // gets the next load record and its own GL_ELM record of its length.
  elm_rec& members(int x, int y, const std::vector<std::pair<uint32_t, int32_t>>& ms) {
    elm_rec& e = elms_[idx(x, y)];
    std::memset(&e, 0, sizeof e);
    e.N = static_cast<uint8_t>(ms.size());
    int32_t pos = 0;
    for (size_t k = 0; k < ms.size(); ++k) {
      elm_atm& m = e.atm[k];
      m.P = ms[k].first;
      m.MP = pos;
      m.OT[0] = static_cast<float>(ms[k].second);
      pos += ms[k].second;
      m.EP = pos;
      m.FRD = records_++;
      gl_elm_rec g{};
      g.L[0] = ms[k].second;
      m.GL_REC = wfc_rcnt(WF_GL_ELM);
      EXPECT_GE(wfc_writ(WF_GL_ELM, m.GL_REC, 1, &g), 0);
    }
    cell(x, y).flags |= EDGE_BEAM;
    return e;
  }
  // One girder of the edge's whole length.
  elm_rec& girder(int x, int y) {
    return members(x, y, {{ATM_GIRDER | ATM_BEAM_FIRST | ATM_BEAM_LAST, edge_len(x, y)}});
  }
  // A slab-list entry (record r, 1-based entry r + 1) of a long-term live load (N/m2).
  void slab(int r, int32_t live, int16_t span_dir = 0) {
    slist_rec s{};
    s.loads[3] = live;
    s.span_dir = span_dir;
    const std::string name = "S" + std::to_string(r + 1);
    std::memcpy(s.name, name.data(), std::min(name.size(), sizeof s.name - 1));
    ASSERT_GE(wfc_writ(WF_SLIST, r, 1, &s), 0);
  }
  // Allocates the member-load arrays for every load record handed out and four spare ones
  // (records_ onwards) for members made by hand.
  void arrays() {
    memload_state& st = ml_state();
    const int32_t n = records_ + 4;
    st.kjgw_n = st.kjcw_n = n;
    st.kjgw = static_cast<kjgw_rec*>(seam_alloc(sizeof(kjgw_rec) * n));
    st.kjgw_sat = static_cast<kjgw_sat_rec*>(seam_alloc(sizeof(kjgw_sat_rec) * n));
    st.kjcw = static_cast<kjcw_rec*>(seam_alloc(sizeof(kjcw_rec) * n));
    st.kjcw_sat = static_cast<kjcw_sat_rec*>(seam_alloc(sizeof(kjcw_sat_rec) * n));
  }
  const kjgw_rec& g(const elm_rec& e, int k = 0) { return ml_state().kjgw[e.atm[k].FRD]; }
};
