// A loaded project for the CAD import tests, with the import's log lines (UTF-8).
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recfile/records/import.h"
#include "input/import/import_log.h"
#include "input/shell/shell.h"
#include "tests/input/edit/edit_fixture.h"

// The ftd import dialog's defaults: stud, joist and lintel size entry 4 and grade entry 1, one
// of each, pitches 455, two studs beside an opening, 300 mm to the top of openings, wall
// ratio 5.0, no roof loads.
inline ftd_import_set ftd_defaults() {
  ftd_import_set p{};
  p.size[FTD_STUD] = p.size[FTD_JOIST] = p.size[FTD_LINTEL] = 4;
  p.grade[FTD_STUD] = p.grade[FTD_JOIST] = p.grade[FTD_LINTEL] = 1;
  p.count[FTD_STUD] = p.count[FTD_JOIST] = p.count[FTD_LINTEL] = 1;
  p.count[FTD_BESIDE_OPENING] = 2;
  p.pitch[FTD_STUD] = p.pitch[FTD_JOIST] = 455;
  p.opening_top = 300;
  p.wall_factor = 5.0f;
  return p;
}

#ifdef KOBU_SAMPLES
// A file of the samples folder (the sample buildings and their plan files), "" when missing.
inline std::string sample_file(const char* name) {
  std::ifstream in(std::string(KOBU_SAMPLES) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
#endif

class CadImport : public Edit {
 protected:
  std::vector<std::string> log;
  // A fresh log that the import writes into.
  import_log_fn log_sink() {
    log.clear();
    return [this](const std::string& l) { log.push_back(plat_cp932_to_utf8(l)); };
  }
  bool logged(const std::string& text) const {
    for (const std::string& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // The model saved and the project loaded again, as the next session sees it.
  void save_and_reload() {
    ASSERT_EQ(model_save(), 0);
    reload();
  }
  // The wall edges of level z.
  int walls_on(int z) {
    int n = 0;
    const grid_lattice g = g_model.grid();
    for (int y = 1; y < g.ny2 - 1; ++y)
      for (int x = 1; x < g.nx2 - 1; ++x)
        if (grid_lattice::kind_at(x, y) == CELL_EDGE && (g_model.at(x, y, z).flags & EDGE_WALL))
          ++n;
    return n;
  }
  int32_t slot_at(kobu_test::cell c, uint32_t flag, int slot) {
    const idseg_rec& id = cell_at(c);
    return id.flags & flag ? g_model.wseg[id.index].slot[slot] : 0;
  }
};
