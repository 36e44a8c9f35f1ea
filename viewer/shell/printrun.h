// Print runs: every selected item as one PDF document in the project folder, either tab by
// tab in the order of the output selection's pages, or in the fixed submission order with
// each item under its chapter title and the contents page last. Items ticked by hand that the
// submission order lacks follow its last row in item-number order.
#pragma once
#include <string>
#include <vector>

#include "common/recfile/records/project.h"
#include "viewer/shell/select.h"

// The papers the print job offers, filtered as the output selection filters them.
std::vector<paper_entry> view_papers();
// The Windows paper code of view().sel.paper_pos (A4 when it names none).
int view_paper_code();

// The submission rows a print prints for the current selection, in order: the rows of the
// submission order whose item is selected, then the selected items it lacks (item numbers
// below 270; never item 163 without the SI flag).
std::vector<int> subm_print_items();

// The project the page headings name: the side text of WEBASE trimmed, or the project name
// when the side text is blank.
std::string heading_project(const webase_rec& w);

// Prints the items whose `selected` is 1 (destination SEL_PRINTER or SEL_SUBMISSION) into the
// next free PRINTnnn.PDF of the project folder; view().sel.last_pdf names it. 1, or -1 when
// the job cannot start or cannot be written.
int print_selected(int destination);
// Binds the print run into the viewer's routines.
void print_bind();
