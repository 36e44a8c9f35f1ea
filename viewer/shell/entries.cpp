// The parts of the viewer that this build holds, bound into its state after each reset.
// Each later part (list builders, figures, frame and print runs) adds its bind call here.
#include "viewer/figures/figures.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/found_list.h"
#include "viewer/lists/input_list.h"
#include "viewer/lists/input_lists.h"
#include "viewer/lists/legends.h"
#include "viewer/lists/member_list.h"
#include "viewer/lists/result_list.h"
#include "viewer/page/calout.h"
#include "viewer/shell/contents.h"
#include "viewer/shell/frame.h"
#include "viewer/shell/outsel.h"
#include "viewer/shell/printrun.h"
#include "viewer/shell/view_main.h"

void view_bind() {
  page_bind();
  figures_bind();
  contents_bind();
  print_bind();
  frame_bind();
  outsel_bind();
  input_lists_bind();
  member_lists_bind();
  result_lists_bind();
  calc_lists_bind();
  legends_bind();
  input_list_bind();
  found_lists_bind();
}
