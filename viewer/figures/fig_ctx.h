// The figures' one state owner: the view state of the figure being shown in a window, the
// page state of the figure item being printed, the storey totals two items carry from one
// call to the next, the screen colours, and the recorder that tests bind to see what a
// figure draws. Everything runs in the viewer's one thread and one figure is drawn at a
// time, so one object serves them all; figs_reset() starts it afresh.
//
// Coordinates: model points are millimetres with y upward (plans: x, y of the plan; frames:
// x along the frame line, y the height); screen points are window pixels with y downward;
// page points are millimetres from the lower left corner of the printable area, y upward.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/memload/yaned.h"
#include "common/recfile/records/yaned.h"
#include "toolkit/raster.h"
#include "viewer/print/figure.h"

// A model point (mm); z travels with the point and is not drawn.
struct fig_mpt {
  int32_t x = 0, y = 0, z = 0;
};

enum : int { FIG_SCREEN = 0, FIG_PAPER = 1 };
enum : int { FIG_CHECK = 0, FIG_MEASURE = 1, FIG_PAINT = 2 };

// Screen colours as the figures give them: 0x00BBGGRR, red in the low byte.
using fig_colorref = uint32_t;

// The view state of the figure being shown in a window (one measure or paint call).
struct fig_screen_view {
  int cw = 10, ch = 21, half = 10;   // character width, line height, half a line
  int32_t s = 1;                     // scale divisor: one line height shows s mm
  ras_rect client;                   // the window's client area
  int ox = 0, oy = 0, right = 0;     // origin of the drawing; right edge of the client area
  int left_margin = 0, top_margin = 0;
  int32_t ymax = 0;                  // largest model y (plans) or height (frames), y_extra in
  int32_t y_extra = 0;               // room below level 0 of a frame figure
  int ruler_y = 0;                   // device y where the ruler below the figure begins
  bool dc_on = false;                // paint: dc holds the window's device context
  ras_dc dc;                         // the figure's clip applied
};

// The page state of the figure item being printed.
struct fig_page_view {
  double W = 0, H = 0;               // page width and height (landscape), mm
  double uw = 0, uh = 0;             // usable width and height
  double cx = 0, cy = 0;             // centre of the usable area
  double xl = 0, xr = 0, yb = 0, yt = 0;  // centres of the left/right and lower/upper halves
  int layout = 0;                    // plans: 0 one, 1 side by side, 2 stacked, 3 four, 4 one titled
  int layout_x = 0, layout_y = 0;    // frames along X and along Y
  int slot = 0;                      // current slot 0-3
  std::array<fig_point, 4> origin{}; // slot origins, mm
  double scale = 1;                  // model mm per page mm
  int32_t room = 0;                  // print room below level 0, mm
  int dir = 0;                       // current frame direction: 0 along X, 1 along Y
  double width = 0, height = 0;      // plan width and height; frames: height, and
  double width_x = 0, width_y = 0;   // the widths of the frames along X and along Y, mm
  double short_h = 9999, short_v = 9999;  // shortest horizontal and vertical spans, mm
  fig_point ruler_drop{};            // the slot's rulers moved down (y) and left (x), page mm
};

// A box on the page, mm from the printable area's bottom-left corner (y up).
struct fig_paper_box {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void take(double x, double y);
};

// What tests bind to see the calls of a figure: one line per figure primitive ("fig ...")
// and per device call ("scr ..." on the screen, "prt ..." on paper). Drawing still goes to
// the device when there is one.
struct fig_recorder {
  std::vector<std::string> lines;
  bool figure_calls = true;   // record the primitives' calls in model millimetres
  bool device_calls = true;   // record the device calls
};

constexpr int FIG_TOTAL_LEVELS = 10;

struct fig_ctx {
  int item = -1;                     // the item being drawn (output table index)
  int cls = 0;                       // its figure class
  fig_screen_view scr;
  fig_page_view page;
  // Storey totals of the wall axial-force plan and the wall length plan: walls along X, along
  // Y, by floor level. The axial totals start at 0.0, the length totals at -2.0 (not computed).
  double axial_totals[2][FIG_TOTAL_LEVELS] = {};
  double wall_totals[2][FIG_TOTAL_LEVELS] = {};
  fig_colorref fg = 0x000000;        // the window-text colour
  fig_colorref bg = 0xFFFFFF;        // the window colour
  int forced_layout = -1;            // 0-3: every page of the print driver in this layout
  fig_recorder* rec = nullptr;
  // Reads that failed and were written to the run log (file, record): each once a run.
  std::set<std::pair<int, int32_t>> logged;
  // Other run-log lines of the figures (bad numbers of the model or of a list): each once a run.
  std::set<std::string> noted;
  // A measure of the paper drawing (prt_measure_begin): the box of what the paper calls would
  // have drawn, page mm.
  fig_paper_box measure;
  bool measuring = false;
  // The boxes of the labels put on the current print page (page mm): a figure's from its
  // start, or while the print driver holds them those of its slot (its rulers and grid too),
  // and the page they are on.
  struct placed {
    fig_paper_box box;
    double em = 0;  // its font's height, mm
  };
  std::vector<placed> labels;
  bool labels_held = false;
  int labels_page = -1;
  // The roof image of each level read so far (nullptr: the level has no roof), as the work
  // files stood when wfc_changes() was roof_changes: an image is 5 MB to read, and the roof
  // figures ask for every level more than once.
  std::vector<yane_images> roofs;  // each level's image, none when it has no roof
  std::vector<bool> roofs_read;
  uint32_t roof_changes = 0;
};

fig_ctx& figs();
// Everything back to its start (the drawings of the kinds stay bound).
void figs_reset();
// The two totals tables as a new figure item starts: axial 0.0, lengths -2.0.
void figs_totals_reset();

// Record r of work file n into out for a figure: 0, or -1 with out zeroed and one run-log line
// naming the figure, the file and the record (once a run for each). A record number below 0
// is refused without a read.
int fig_read_bytes(int n, int32_t r, void* out, size_t size, const char* what);
template <class T>
int fig_read(int n, int32_t r, T& out, const char* what) {
  return fig_read_bytes(n, r, &out, sizeof out, what);
}
// A run-log line of a figure about input it leaves out or draws otherwise (a number outside
// its record, a code without a meaning): each text once a run.
void fig_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A fixed-width text field as a string: up to its width, ended by the first NUL.
std::string fig_field(const char* p, size_t width);
