// The plan view of the roof program: the view state (scale, offsets, label size, display
// filters, label toggles, grid settings, snap options), the mapping between plan millimetres
// and the pixels of the 2000 x 2000 plan image, the colour table, the drawing primitives and
// labels, and the full redraw of one storey with its item layers. Everything draws on a
// canvas (toolkit/forms/form_canvas.h), so the drawing is tested on a bitmap without any form.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "toolkit/forms/form_canvas.h"
#include "roof/items/roof_model.h"

struct yane_image;

constexpr int PLAN_SIZE = 2000, PLAN_X0 = 100, PLAN_Y0 = 1900;

// Display filters, in the order of their check boxes.
enum plan_filter {
  F_GRIDLINE, F_WALL, F_BEAM, F_ROOF, F_ROOF_BEAM, F_STRUT, F_SUPPORT, F_LOAD, F_GRID, F_POINT, F_COUNT
};
// Label toggles (pressed panels).
enum plan_toggle { T_COORD, T_LIST, T_FILL, T_NUMBER, T_NAMES, T_COUNT };
// Snap options.
enum snap_option { S_GRID, S_NODE, S_MEMBER, S_POINT, S_COUNT };

struct view_state {
  double plan_scale = 0.03;  // pixels per mm
  double origin_x = 0, origin_y = 0;
  int text_size = 10;
  bool redraw_hold = false;
  bool filter[F_COUNT] = {true, true, true, true, true, true, true, true, true, true};
  bool toggle[T_COUNT] = {};
  bool snap[S_COUNT] = {true, true, true, true};
  grid_settings grid;
  // The scroll box around the plan image: positions and size (for in_view and the zooms).
  int scroll_h = 0, scroll_v = 0, box_w = 800, box_h = 600;
};

// The 16 colours by index.
uint32_t plan_colour(int index);

// Pixel of a plan point (truncated toward zero) and the plan point of a pixel.
int px_x(const view_state& v, double x);
int px_y(const view_state& v, double y);
fh::point to_px(const view_state& v, const pt2d& p);
pt2d to_plan(const view_state& v, int px, int py);
// Inside the visible part of the scroll box less 20 pixels at each side.
bool in_view(const view_state& v, int px, int py);

// The label size as its box gives it: 10 for 0, below or no number (*rewrite set then).
int text_size_of(const std::string& box_text, bool* rewrite = nullptr);

// What a full redraw needs besides the view: the storey's block, its lattice level, the
// floor lists' directions, the pending input, and the hooks the program binds.
struct plan_scene {
  const yane_image* block = nullptr;
  int storey = 0;
  const std::vector<pt3d>* pending = nullptr;
  std::function<int(int slist_no)> slist_dir;   // span direction of a floor list (0 none)
  std::function<void()> after_layer;            // after every all-items layer (the monitor)
  std::function<void()> before_redraw;          // scale box sync and rubber-line reset
};

class plan_painter {
 public:
  plan_painter(fh::canvas& c, const view_state& v, const plan_scene& s) : c_(c), v_(v), s_(s) {}

  // The full redraw of the storey, in the fixed layer order. Nothing while redraw_hold.
  void redraw();
  void clear();
  void grid_lines();
  void walls();
  void beams();
  void grid_names();
  void grid_points();
  void reg_points();
  // Item layers: all items then the marked ones; -1 when the kind's filter is off.
  int roof_planes(bool marked_only = false);
  int load_polygons(bool marked_only = false);
  int roof_beams(bool marked_only = false);
  int struts(bool marked_only = false);
  int support_lines(bool marked_only = false);
  void beam_numbers();
  void strut_numbers();
  void support_numbers();
  void pending_points();
  // The result labels of the roof beams: value(b, e, k) of end e, value k.
  void beam_results(const std::function<float(int b, int e, int k)>& value);

  // Primitives (plan points, colour indices).
  void polyline(int colour, int width, fh::pen_mode mode, const std::vector<pt2d>& pts);
  void polygon(int colour, int width, fh::pen_mode mode, int n, const pt3d* pts);
  void fill(int colour, int fill_colour, int width, fh::pen_mode mode, int n, const pt3d* pts);
  void marker(int colour, int width, fh::pen_mode mode, const pt2d& p, int r);
  void text(int colour, int px, int py, const std::string& cp932, int height);
  // Labels: of a roof plane (plane >= 0), a load polygon (poly >= 0) or a roof beam (both -1).
  void poly_label(int colour, int n, const pt3d* v, int plane, int poly);
  void line_label(int n, const pt3d* v);

 private:
  fh::canvas& c_;
  const view_state& v_;
  const plan_scene& s_;
  void layer_done() {
    if (s_.after_layer) s_.after_layer();
  }
};
