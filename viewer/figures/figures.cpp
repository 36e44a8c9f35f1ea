/*
 * Connects the viewer's shell to the figure drawing and writes the gallery. The hooks are thin
 * adapters that turn shell calls into figure_view or figure_print calls with the matching mode.
 * The gallery picks its items once, renders each view into its own PNG through the same measure
 * and paint modes, then prints the same items into one PDF per forced layout. Both halves work
 * through the shared view() and figs() state, so settings changed for the gallery are put back
 * afterwards.
 */
#include "viewer/figures/figures.h"

#include <algorithm>
#include <cstring>

#include "platform/plat_path.h"
#include "platform/plat_png.h"
#include "viewer/core/ctx.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_front.h"
#include "viewer/figures/fig_graphs.h"
#include "viewer/figures/fig_print.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_sheets.h"
#include "viewer/print/prnjob.h"

namespace {

int check_hook(int16_t item) { return figure_view(FIG_CHECK, nullptr, item, -1, -1); }
std::string missing_hook(int16_t item) { return fig_item_missing(item); }
// The result of figure_view is dropped; the caller gets 0 whatever the drawing returned.
int view_hook(int16_t item, int mode, const ras_dc* dc, int vpos, int hpos) {
  figure_view(mode, dc, item, vpos, hpos);
  return 0;
}
int print_hook(int16_t item, int printed) { return figure_print(item, printed); }

constexpr int kGalleryMax = 8000;  // pixels of a picture's side at most

// The window font of the figure windows: the fixed Gothic of 20 pixels.
constexpr ras_font kFigureFont{RAS_GOTHIC, 10, 20};

// One picture of item at level (plans) or line of direction dir (frames).
bool picture(int item, int dir, int level, const std::string& path) {
  // A reference into the live page state, which figure_view works from; the copy in keep restores
  // it after painting.
  page_figure& pf = view().pages[static_cast<size_t>(item)].fig;
  const page_figure keep = pf;
  pf.zoom = 10;
  if (fig_frame_class(fig_code_class(outlst(item).code))) {
    pf.frame_dir = static_cast<int16_t>(dir);
    pf.line[dir] = static_cast<int16_t>(level);
  } else {
    pf.storey = static_cast<int16_t>(level);
  }
  // Measuring must come before the surface is sized, as ext_w and ext_h are read right after it.
  // The clamp turns an extent of 0 into 1 pixel and one of 9500 into 8000.
  figure_view(FIG_MEASURE, nullptr, item, 0, 0);
  plat_surface s;
  s.resize(std::clamp<int32_t>(pf.ext_w, 1, kGalleryMax), std::clamp<int32_t>(pf.ext_h, 1, kGalleryMax), 0xFFFFFF);
  ras_dc d;
  d.surf = &s;
  d.font = kFigureFont;
  figure_view(FIG_PAINT, &d, item, 0, 0);
  pf = keep;
  return plat_save_png(s, plat_host_path(path));
}

char dir_letter(int dir) { return dir == 0 ? 'X' : 'Y'; }

}  // namespace

void figures_bind() {
  view_hooks& h = view().hooks;
  h.figure_check = check_hook;
  h.figure_missing = missing_hook;
  h.figure_view = view_hook;
  h.figure_print = print_hook;
  sheets_bind();
  graphs_bind();
}

int figure_gallery(const std::string& win_folder, std::vector<std::string>* written) {
  if (!plat_mkdir(win_folder)) return -1;
  view_ctx& v = view();
  std::vector<int> items;
  for (const fig_item_row& r : fig_catalogue())
    if (v.items[static_cast<size_t>(r.item)].enabled > 0 && fig_item_missing(r.item).empty()) items.push_back(r.item);
  const bool ink = ras_ink();
  ras_set_ink(true);
  const grid_lattice g = model_grid(v.job.model);
  int rc = 0;
  char name[64];
  for (int item : items) {
    const int cls = fig_code_class(outlst(item).code);
    std::vector<std::pair<int, int>> views;  // (direction, level or line)
    if (fig_frame_class(cls)) {
      for (int32_t y = 1; y < g.ny2 - 1; y += 2) views.push_back({0, y});
      for (int32_t x = 1; x < g.nx2 - 1; x += 2) views.push_back({1, x});
    } else {
      // Direction -1 marks a plan, where the second number is a level; class 1 starts at level 1,
      // the others at 0.
      for (int32_t z = cls == 1 ? 1 : 0; z < g.nz; ++z) views.push_back({-1, z});
    }
    for (const auto& [dir, level] : views) {
      if (dir < 0)
        std::snprintf(name, sizeof name, "FIG%03d-L%d.PNG", item, level);
      else
        std::snprintf(name, sizeof name, "FIG%03d-%c%d.PNG", item, dir_letter(dir), level);
      const std::string path = win_folder + "\\" + name;
      if (!picture(item, dir < 0 ? 0 : dir, level, path)) {
        // A failed picture only sets the result; the remaining views are still drawn.
        rc = -1;
        continue;
      }
      if (written) written->push_back(path);
    }
  }
  ras_set_ink(ink);
  const webase_rec& w = v.job.webase;
  // strnlen bounds the copy, since a full fixed-size field may have no terminating zero.
  page_project_set(std::string(w.side_text, strnlen(w.side_text, sizeof w.side_text)));
  const std::string version(v.job.ccpm.version, strnlen(v.job.ccpm.version, sizeof v.job.ccpm.version));
  for (int layout = 0; layout <= 3 && !items.empty(); ++layout) {
    std::snprintf(name, sizeof name, "FIGL%d.PDF", layout);
    const std::string path = win_folder + "\\" + name;
    if (prn_start_job(path, 1, 0, version, 9, "", v.sel.margin) != 0) {
      rc = -1;
      continue;
    }
    figs().forced_layout = layout;
    int printed = 0;
    // printed stays 0 until an item returns 0 or more, then tells later items that the document
    // already has output.
    for (int item : items)
      if (figure_print(item, printed) >= 0) printed = 1;
    // Back to -1 before the job ends, so a failed end cannot leave a layout forced on later
    // prints.
    figs().forced_layout = -1;
    if (prn_end_job(0) != 0) {
      rc = -1;
      continue;
    }
    if (written) written->push_back(path);
  }
  return rc;
}
