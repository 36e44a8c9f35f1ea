// Test support: a project folder holding a building described in a few lines of C++,
// written through the real creation and save routines of the input program.
//
//   kobu_test::TempRoot root;             // a fresh root folder
//   kobu_test::install_layout();          // installation C:\KOBU, data root C:\DATA
//   kobu_test::building b;                // 1 storey, 1 x 1 span of 910 mm, height 2700
//   b.above = 2;
//   b.xspans = {910, 1820, 910};          // one length per span
//   b.yspans = {1820, 1820};
//   b.heights = {2800, 2700};             // storey heights from the lowest
//   b.kinds = {1, 0};                     // a wall-type concrete ground storey
//   b.wall(x_edge(0, 0, 0), 1)            // edge from node (0, 0) along X on level 0,
//    .opening(x_edge(0, 0, 0), 1)         //   WLIST / KLIST2X4 entry 1 (1-based)
//    .beam(y_edge(3, 0, 1), 1)
//    .floor(panel(0, 0, 1), panel(2, 1, 1), 1);   // region of panels, SLIST entry 1
//   b.list(WF_WLIST, wlist_default_wall());        // named-list records in order
//   b.masters = true;                     // master set m1 (built from masters/m1) copied in
//   ASSERT_EQ(kobu_test::make_project(b, 1), "");  // project zd001; "" or the reason
//
// Cells are lattice cells (x, y, z); node(i, j, z), x_edge(i, j, z) (from node (i, j) to
// (i + 1, j)), y_edge(i, j, z) (to (i, j + 1)) and panel(i, j, z) (lower-left node (i, j))
// name them by grid-node numbers. The project is written and closed; the model is freed.
//
// model_building (alias Building) is the lower half of the builder, for the engine's tests:
// the lattice of sx x sy spans on nz levels with its node coordinates, every edge numbered as
// the model generation numbers them, an element table and the storey rows, written through
// the store straight into the current project (the files the engine's model load reads),
// for buildings the input program's screens need not have made.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/catalogue.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"

namespace kobu_test {

struct cell {
  int32_t x = 0, y = 0, z = 0;
};
inline cell node(int i, int j, int z) { return {2 * i + 1, 2 * j + 1, z}; }
inline cell x_edge(int i, int j, int z) { return {2 * i + 2, 2 * j + 1, z}; }
inline cell y_edge(int i, int j, int z) { return {2 * i + 1, 2 * j + 2, z}; }
inline cell panel(int i, int j, int z) { return {2 * i + 2, 2 * j + 2, z}; }

struct building {
  std::string name = "TEST";  // UTF-8, stored as CP932
  int above = 1, basement = 0, penthouse = 0;
  std::vector<int32_t> xspans{910}, yspans{910};  // mm, one per span
  std::vector<int32_t> heights{};                 // mm per storey from the lowest; 2700 each
  std::vector<uint8_t> kinds{};                   // structure kind per storey from the lowest
                                                  // (WKAI: 0 two-by-four, 1 wall-type concrete)
  bool masters = false;

  struct member {
    int what;  // 0 wall, 1 opening, 2 beam, 3 floor
    cell at, to;
    int entry;
  };
  std::vector<member> members{};
  std::vector<std::pair<int, std::string>> lists{};  // file number, record bytes

  building& wall(cell c, int entry = 1) { return add(0, c, c, entry); }
  building& opening(cell c, int entry = 1) { return add(1, c, c, entry); }
  building& beam(cell c, int entry = 1) { return add(2, c, c, entry); }
  // A floor region from panel `from` (its origin) to panel `to` on the same level.
  building& floor(cell from, cell to, int entry = 1) { return add(3, from, to, entry); }
  building& floor(cell c, int entry = 1) { return add(3, c, c, entry); }
  // Append one record to a named list (or any work file) of the project.
  template <class T>
  building& list(int file, const T& rec) {
    lists.emplace_back(file, std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
    return *this;
  }

 private:
  building& add(int what, cell a, cell b, int entry) {
    members.push_back({what, a, b, entry});
    return *this;
  }
};

// A list record of layout T, zero but for its name (ASCII, at most the name field's size).
template <class T>
T named_record(const char* name) {
  T r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.name, name, std::min(std::strlen(name), sizeof r.name));
  return r;
}

// A beam-list (GLIST) entry of kind (1 girder, 2 foundation beam, ...) and section (mm), of
// the first concrete of the master set on every storey.
inline glist_rec beam_entry(const char* name, int16_t kind, int16_t width, int16_t depth) {
  glist_rec g = named_record<glist_rec>(name);
  g.kind = kind;
  g.width = width;
  g.depth = depth;
  for (uint8_t& c : g.conc) c = 1;
  return g;
}

// Settings of an installation under the current root: KOBU_3.INI names C:\KOBU, CRDIR.DAT
// the data root C:\DATA\; read into the record layer. "" or the reason.
std::string install_layout();
// Write the building as project `slot` (1-300) of the data root. "" or the reason.
std::string make_project(const building& b, int16_t slot);

struct model_building {
  int sx = 1, sy = 1, nz = 2;
  int span = 3000;          // mm, both directions
  double angle_deg = 0.0;   // rotation of the X lines in plan
  rcnt_rec rcnt{};
  ccpm_rec ccpm{};
  wkibo_rec kibo{};
  kicnt_rec kicnt{};
  std::vector<idseg_rec> idseg;
  std::vector<pseg_rec> pseg;
  std::vector<elm_rec> elm;
  std::vector<gl_elm_rec> gl;

  int nx2() const { return 2 * sx + 3; }
  int ny2() const { return 2 * sy + 3; }
  idseg_rec& cell(int x, int y, int z) { return idseg[static_cast<size_t>(nx2() * (y + ny2() * z) + x)]; }
  elm_rec& element(int x, int y, int z) { return elm[static_cast<size_t>(cell(x, y, z).element)]; }

  // Kinds by parity, record indexes, node coordinates and the edge numbering.
  void lay() {
    idseg.assign(static_cast<size_t>(nx2() * ny2() * nz), idseg_rec{});
    pseg.clear();
    int32_t edges = 0, panels = 0;
    const double a = deg_to_rad(angle_deg);
    for (int z = 0; z < nz; ++z)
      for (int y = 0; y < ny2(); ++y)
        for (int x = 0; x < nx2(); ++x) {
          idseg_rec& c = cell(x, y, z);
          if (x % 2 == 1 && y % 2 == 1) {
            c.kind = CELL_NODE;
            c.index = static_cast<int32_t>(pseg.size());
            pseg_rec p{};
            const double u = (x - 1) / 2 * span, v = (y - 1) / 2 * span;
            p.x = static_cast<int32_t>(std::lround(u * std::cos(a) - v * std::sin(a)));
            p.y = static_cast<int32_t>(std::lround(u * std::sin(a) + v * std::cos(a)));
            p.z = z * 3000;
            pseg.push_back(p);
          } else if (x % 2 == 0 && y % 2 == 0) {
            c.kind = CELL_PANEL;
            c.index = panels++;
          } else {
            c.kind = CELL_EDGE;
            c.index = edges++;
          }
        }
    int32_t n = 0;
    for (int y = 1; y <= ny2() - 2; y += 2)
      for (int z = 0; z < nz; ++z)
        for (int x = 0; x <= nx2() - 1; x += 2) cell(x, y, z).element = n++;
    for (int x = 1; x <= nx2() - 2; x += 2)
      for (int z = 0; z < nz; ++z)
        for (int y = 0; y <= ny2() - 1; y += 2) cell(x, y, z).element = n++;
    elm.assign(static_cast<size_t>(n), elm_rec{});
    rcnt = rcnt_rec{};
    rcnt.nx = static_cast<int16_t>(sx + 1);
    rcnt.ny = static_cast<int16_t>(sy + 1);
    rcnt.nz = static_cast<int16_t>(nz);
    rcnt.above = static_cast<int16_t>(nz - 1);
    rcnt.nx2 = nx2();
    rcnt.ny2 = ny2();
    rcnt.nz2 = nz;
    rcnt.idseg_count = static_cast<int32_t>(idseg.size());
    rcnt.pseg_count = static_cast<int32_t>(pseg.size());
    rcnt.wseg_count = edges;
    rcnt.sseg_count = panels;
    // The margin cells name the axes as a model does: A_SEG holds the levels (cell (0, 0) of
    // each level), then the X lines (row 0 of level 0), then the Y lines (column 0).
    for (int z = 0; z < nz; ++z) cell(0, 0, z).index = z;
    for (int x = 1; x < nx2(); x += 2) cell(x, 0, 0).index = nz + (x - 1) / 2;
    for (int y = 1; y < ny2(); y += 2) cell(0, y, 0).index = nz + (sx + 1) + (y - 1) / 2;
    rcnt.aseg_count = nz + (sx + 1) + (sy + 1);
    std::strcpy(kibo.name, "TEST");
    ccpm.done = CCPM_WALLS | CCPM_FLOORS;
    kicnt = kicnt_rec{};
    kicnt.count[KICNT_ELEMENTS] = n;
  }

  template <class T>
  static void put(int file, const std::vector<T>& recs) {
    wfc_clear(file);
    if (!recs.empty()) wfc_writ(file, 0, static_cast<int32_t>(recs.size()), recs.data());
  }
  template <class T>
  static void put1(int file, const T& rec) {
    wfc_clear(file);
    wfc_writ(file, 0, 1, &rec);
  }

  // Every model file and the element tables; the store's headers go to disk. The header's
  // storey and span counts that a test left zero are RCNT's.
  void save() {
    if (kibo.storeys == 0 && kibo.basements == 0 && kibo.penthouses == 0) {
      kibo.storeys = rcnt.above;
      kibo.basements = rcnt.basement;
      kibo.penthouses = rcnt.penthouse;
    }
    if (kibo.xspans == 0) kibo.xspans = static_cast<int16_t>(sx);
    if (kibo.yspans == 0) kibo.yspans = static_cast<int16_t>(sy);
    put1(WF_WKIBO, kibo);
    put1(WF_RCNT, rcnt);
    put1(WF_CCPM, ccpm);
    put(WF_IDSEG, idseg);
    put(WF_PSEG, pseg);
    put(WF_WSEG, std::vector<wseg_rec>(static_cast<size_t>(rcnt.wseg_count)));
    put(WF_WSEG2, std::vector<wseg2_rec>(static_cast<size_t>(rcnt.wseg_count)));
    put(WF_SSEG, std::vector<sseg_rec>(static_cast<size_t>(rcnt.sseg_count)));
    put(WF_ASEG, std::vector<aseg_rec>(static_cast<size_t>(rcnt.aseg_count)));
    kicnt.count[KICNT_BEAMS] = static_cast<int32_t>(gl.size());
    put1(WF_KICNT, kicnt);
    put(WF_WL_ELM, elm);
    put(WF_GL_ELM, gl);
    storeys();
    // The snow settings every project has (snow not considered), unless a test gave its own.
    if (wfc_rcnt(WF_SNOWS) == 0) put1(WF_SNOWS, snows_rec{});
    wfc_closeall();
  }

  // WEKST and WKOUZSN rows (top storey first, then the foundation row) for nz one-storey
  // groups of 3000 mm above ground, unless a test wrote its own.
  std::vector<wekst_rec> wekst;
  std::vector<wkouzsn_rec> drops;
  void storeys() {
    if (wekst.empty()) {
      for (int r = 0; r <= nz; ++r) {
        wekst_rec w{};
        const std::string n = std::to_string(nz - r);
        std::memcpy(w.beam_level, ("R" + n).c_str(), n.size() + 1);
        std::memcpy(w.storey, (n + "F").c_str(), n.size() + 1);
        w.height = 3000;
        w.kind = 1;
        w.group_index = static_cast<int16_t>(nz - r);
        wekst.push_back(w);
      }
      drops.assign(wekst.size(), wkouzsn_rec{});
    }
    put(WF_WEKST, wekst);
    put(WF_WKOUZSN, drops);
  }
};

}  // namespace kobu_test

// The engine's tests name the model builder Building.
using Building = kobu_test::model_building;
