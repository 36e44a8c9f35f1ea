// The figure print driver: one figure item of a print run, every selected floor level of a
// plan or every selected frame line of a frame figure drawn by the renderer onto a slot of a
// landscape page. One scale an item, chosen so that the shortest span keeps a readable size
// and the largest figure fits the page; one figure a page, two side by side, two stacked or
// four (layout codes 0-3; 4 is one a page with its title at the slot's place); the page title
// "《  chapter name  》", the title "[storey]" or "[line]" of every figure, the rulers with
// the grid line names and span lengths, the legends and storey totals of some items, the
// page breaks. Frames along X come before frames along Y.
#pragma once
#include <string>
#include <string_view>

// Prints item on the current print job; continued > 0 when the run has printed before (a
// new page is begun). -1 without a print job; 0 when nothing was printed (a plan with no
// selected storey); 1 when some figure had something to draw, else 0.
int figure_print(int item, int continued);

// The steps, for tests. fig_page_setup: the page geometry of the job's paper, the layout
// codes, slot and totals reset and the page title set (-1 without a job). fig_page_layout:
// extents, scale and layout codes of the current item. fig_page_slots: slot origins of the
// current layout (and frame direction). prt_axis_rulers: the rulers of the slot's figure.
int fig_page_setup(int item);
void fig_page_layout();
void fig_page_slots();
void prt_axis_rulers();
// The cantilever plan's storey test: 0 when an edge of level z carries a cantilever floor,
// -1 otherwise.
int cantilever_storey_check(int item, int z);
// Page title of an item: "《  %-7s %-19s  》" with its chapter (a chapter "8.9." shown as
// "8." in submission set 1, "9." in set 3, empty otherwise) and its name (CP932). An item
// without a chapter of its own shows the number of the submission chapter whose title is
// `heading` (the print run's current heading title), if it is one.
std::string fig_page_title(int item, int set, std::string_view heading = {});
