// The monitor of the roof program: a parallel wire view of the walls of every lattice level
// and the roof planes of every storey, turned in three dimensions or shown as two elevations
// and a plan, one scale and shift per view. The state and the drawing live here; the window
// (roof/forms) only feeds its boxes and buttons to them.
#pragma once
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "toolkit/forms/form_canvas.h"

struct yane_image;

enum { MONI_VIEWS = 4, MONI_IMAGE = 800 };
enum moni_tab { MONI_3D, MONI_AXIS_X, MONI_AXIS_Y, MONI_PLAN };

struct moni_state {
  int view = 0;
  float scale[MONI_VIEWS] = {0.03f, 0.03f, 0.03f, 0.03f};
  int off_x[MONI_VIEWS] = {100, 10, 10, 10};
  int off_y[MONI_VIEWS] = {20, 20, 20, 40};
  bool pending = true;  // a redraw is due at the next timer tick
  bool filling = false;  // a tab switch writes the boxes
  int last_h = 0, last_v = 0;
  // Angles of the view being drawn (degrees), from the boxes and the tab.
  double ax = 15, ay = 0, az = 30;
  int height = MONI_IMAGE;
};

uint32_t moni_colour(int index);
// The angles for the tab: the boxes' values on the 3-D tab, fixed ones on the others.
void moni_view_setup(moni_state& m, int tab, double box_x, double box_y, double box_z);
// The pixel of a space point in the current view.
fh::point moni_project(const moni_state& m, const pt3d& p);
// The whole picture: black, the walls of levels 0-9, the roof planes of the ten blocks.
void moni_draw(fh::canvas& c, const moni_state& m, const yane_image* blocks);

// The scale buttons: the next N of the scale 1/N ("+" enlarges), and the scale it gives.
double moni_plus(double n);
double moni_minus(double n);
float moni_scale_of(double n);
// "%g" of N as the scale box shows it.
std::string moni_n_text(double n);
