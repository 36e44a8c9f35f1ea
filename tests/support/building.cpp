/*
 * Builds an installation and a project on disk for tests, from a short description of the house.
 * The settings come first, through install_layout(); make_project() then creates the global model,
 * writes the storey and span tables, sets each member into its lattice cell, appends the list
 * records and saves. The helpers work on the global model and the currently selected project, so
 * the order of these steps matters. Results are texts: "" means success, anything else says what
 * failed.
 */
#include "tests/support/building.h"

#include "common/recfile/recfile.h"
#include "input/shell/shell.h"
#include "masters/build.h"
#include "platform/plat_path.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"

namespace kobu_test {

namespace {

std::string put(const std::string& win, const std::string& bytes) {
  TempRoot::write_file(plat_host_path(win), bytes);
  return "";
}

std::string masters_m1() {
  master_set set;
  master_diag diag;
  const std::string src = source_dir() + "/masters";
  if (!load_master_set(src + "/m1", set, diag) || !load_pile_masters(src + "/piles", set, diag))
    return "masters: " + (diag.errors.empty() ? std::string("cannot be read") : diag.errors.front());
  std::string err;
  if (!write_master_set(set, 1, install_host_dir("C:\\KOBU"), err)) return "masters: " + err;
  return "";
}

// Fills a fixed field: at most size - 1 bytes of text, the rest zero, so the name is always ended
// and no stale bytes reach the file. size must be at least 1, or size - 1 wraps.
void name_of(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  std::memcpy(out, text, std::strlen(text) < size - 1 ? std::strlen(text) : size - 1);
}

std::string tables(const building& b, const grid_lattice& g) {
  // WKAI: roof row first, then a row per storey from the top, then the foundation row.
  const int32_t n = g.nz + 1;
  std::vector<wkai_rec> kai(static_cast<size_t>(n));
  for (int32_t z = 0; z < g.nz; ++z) {
    // Levels count from the bottom but rows from the top. With nz = 3 there are 4 rows: z = 2 (the
    // roof) goes to row 0, z = 0 to row 2, and row 3 is left for the foundation.
    wkai_rec& r = kai[static_cast<size_t>(n - 2 - z)];
    char level[16];
    if (z == g.nz - 1)
      std::snprintf(level, sizeof level, "RF");
    else
      std::snprintf(level, sizeof level, "%dF", z + 1);
    name_of(r.beam_level, sizeof r.beam_level, level);
    if (z < g.nz - 1) {
      name_of(r.storey, sizeof r.storey, level);
      const size_t i = static_cast<size_t>(z);
      r.height = i < b.heights.size() ? b.heights[i] : 2700;
      r.wall_height = r.height;
      r.kind = i < b.kinds.size() ? b.kinds[i] : 0;
    }
  }
  name_of(kai[static_cast<size_t>(n - 1)].beam_level, 8, "FS");
  if (wfc_writ(WF_WKAI, 0, n, kai.data()) < 0) return "WKAI cannot be written";
  for (int dir = 0; dir < 2; ++dir) {
    const std::vector<int32_t>& spans = dir == 0 ? b.xspans : b.yspans;
    std::vector<wspn_rec> rows(spans.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
      char nm[16];
      std::snprintf(nm, sizeof nm, "%c%d", dir == 0 ? 'X' : 'Y', static_cast<int>(i + 1) % 1000);
      name_of(rows[i].name, sizeof rows[i].name, nm);
      // There is one row per grid line, one more than the spans, each holding the distance from
      // the line before: spans 1820, 1820 give 0, 1820, 1820.
      rows[i].span = i == 0 ? 0 : spans[i - 1];
    }
    if (wfc_writ(dir == 0 ? WF_WSPX : WF_WSPY, 0, static_cast<int32_t>(rows.size()),
                 rows.data()) < 0)
      return "WSPX/WSPY cannot be written";
  }
  // Elevations and coordinates are set only now, when the storey table and both span tables are
  // written.
  kai_elev_set(g_model);
  span_coord_set(g_model);
  return "";
}

std::string place(const building::member& m, const grid_lattice& g) {
  const cell c = m.at;
  if (c.x < 0 || c.x >= g.nx2 || c.y < 0 || c.y >= g.ny2 || c.z < 0 || c.z >= g.nz)
    return "cell outside the lattice";
  idseg_rec& id = g_model.idseg[g.cell(c.x, c.y, c.z)];
  if (m.what <= 2) {
    if (grid_lattice::kind_at(c.x, c.y) != CELL_EDGE || !g.inner_edge(c.x, c.y))
      return "not an inner edge";
    wseg_rec& w = g_model.wseg[id.index];
    static const uint32_t kFlag[] = {EDGE_WALL, EDGE_OPENING, EDGE_BEAM};
    static const int kSlot[] = {WS_WALL, WS_OPENING, WS_BEAM};
    // Flags are added, not replaced, so one edge can carry a wall, an opening and a beam, each
    // with its entry in its own slot.
    id.flags |= kFlag[m.what];
    w.slot[kSlot[m.what]] = m.entry;
    return "";
  }
  const cell t = m.to;
  if (t.z != c.z || t.x < c.x || t.y < c.y || !g.inner_panel(c.x, c.y) ||
      !g.inner_panel(t.x, t.y) || ((c.x | c.y | t.x | t.y) & 1))
    return "not a region of inner panels";
  for (int32_t y = c.y; y <= t.y; y += 2)
    for (int32_t x = c.x; x <= t.x; x += 2) {
      idseg_rec& p = g_model.idseg[g.cell(x, y, c.z)];
      sseg_rec& s = g_model.sseg[p.index];
      const bool origin = x == c.x && y == c.y;
      p.flags |= origin ? PANEL_FLOOR : PANEL_FLOOR_MEMBER;
      // The first panel points to the far corner, the others back to the first. For a region from
      // (2, 2) to (4, 4), panel (2, 2) holds (4, 4) and the other three hold (2, 2); the list
      // entry stays with the first panel alone.
      s.far_x = static_cast<int16_t>(origin ? t.x : c.x);
      s.far_y = static_cast<int16_t>(origin ? t.y : c.y);
      if (origin) s.slist[0] = static_cast<int16_t>(m.entry);
    }
  return "";
}

}  // namespace

std::string install_layout() {
  put("C:\\WINDOWS\\KOBU_3.INI", "C:\\KOBU\r\n");
  put("C:\\KOBU\\CRDIR.DAT", "C:\\DATA\\\r\n");
  plat_mkdir("C:\\KOBU");
  plat_mkdir("C:\\DATA");
  return wfc_ini_read() == 0 ? "" : "the settings cannot be read";
}

std::string make_project(const building& b, int16_t slot) {
  char dir[160];
  if (slot < 1 || slot > 300 || !wfc_project_dir(slot, dir, sizeof dir)) return "bad slot";
  if (b.masters) {
    if (std::string e = masters_m1(); !e.empty()) return e;
    wfc_hooks h{};
    // The plain copy stands in for the file copy hook only while the project is made; the hooks
    // are emptied again straight after.
    h.lz_file_copy = wfc_plain_copy;
    wfc_set_hooks(h);
    wfc_project_make(slot, 1);
    wfc_set_hooks(wfc_hooks{});
  } else {
    plat_mkdir(dir);
  }
  wfc_project_set(slot);
  const int spans_x = static_cast<int>(b.xspans.size()), spans_y = static_cast<int>(b.yspans.size());
  if (project_create(sj(b.name.c_str()), b.above, b.basement, b.penthouse, spans_x, spans_y) != 0)
    return "the model cannot be created";
  const grid_lattice g = g_model.grid();
  // From here on an error no longer returns at once: it skips the remaining steps, the save
  // included, and still reaches model_free() and wfc_closeall(), so the next test finds no open
  // model or files.
  std::string err = tables(b, g);
  for (size_t i = 0; err.empty() && i < b.members.size(); ++i) {
    err = place(b.members[i], g);
    if (!err.empty()) err = "member " + std::to_string(i) + ": " + err;
  }
  for (size_t i = 0; err.empty() && i < b.lists.size(); ++i) {
    const auto& [file, bytes] = b.lists[i];
    const wfc_cat_entry* e = wfc_cat_find(file);
    // A file of another record size under the same name (WLIST of 50 and 91) is made anew
    // with the catalogued size, so the records are written whole.
    if (e && wfc_recsize(file) != e->recsize) wfc_clear(file);
    // A record must fill the catalogued size exactly; an unknown file is refused here too, before
    // e is used.
    if (!e || static_cast<size_t>(e->recsize) != bytes.size())
      err = "list record " + std::to_string(i) + " does not fit file " + std::to_string(file);
    else if (wfc_writ(file, wfc_rcnt(file), 1, bytes.data()) < 0)
      err = "list record " + std::to_string(i) + " cannot be written";
  }
  // The snow settings every project has from its masters: without them, snow not considered.
  if (err.empty() && wfc_rcnt(WF_SNOWS) == 0) {
    const snows_rec none{};
    if (wfc_writ(WF_SNOWS, 0, 1, &none) < 0) err = "the snow settings cannot be written";
  }
  if (err.empty() && model_save() != 0) err = "the model cannot be saved";
  model_free();
  wfc_closeall();
  return err;
}

}  // namespace kobu_test
