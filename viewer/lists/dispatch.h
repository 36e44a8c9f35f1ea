// The list dispatcher: fills the data lines of one text item, either by handing it to the
// builder that owns its output code or by building the lines itself, with the common record
// loop (one case per code) or a loop of the code's own.
//
// Builders plug in one by one: a builder family, a code's case or a code's own loop is bound
// at start (list_family_bind, list_case_bind, list_loop_bind). A code whose builder is not
// bound fails with a run-log line naming what is missing, and list_missing() names it before
// a build is tried.
#pragma once
#include <cstdint>
#include <string>

#include "viewer/core/ctx.h"

// The builder family of an output code (LIST_OWN for the codes the dispatcher builds).
list_family list_family_of(int16_t code);
// The name of a family's builder ("out_result_list" ...).
const char* list_family_name(list_family f);
// Codes the dispatcher builds with the common record loop, and with loops of their own.
bool list_has_case(int16_t code);
bool list_has_loop(int16_t code);

// Bindings; a null fn unbinds. Codes outside 0-776 are ignored. A family's builder may say
// which codes of its family it has the list of (covers; null: all of them).
void list_family_bind(list_family f, list_builder_fn fn, bool (*covers)(int16_t code) = nullptr);
void list_case_bind(int16_t code, list_case_fn fn);
// An own loop fills the lines of the item and returns their count, or -1 on failure.
void list_loop_bind(int16_t code, list_builder_fn fn);

// What the code's list still lacks in this build ("" when nothing): the builder family (also
// when its builder does not cover the code), or the dispatcher's own case or loop of the code.
std::string list_missing(int16_t code);
// A text code of the item table for which no list is given (229, the wind additional load):
// its item has a template but no builder, and is never offered.
bool list_unspecified(int16_t code);

// The building-wide values recomputed at every call: wrc_present, wrc_lowest_storey and
// tall_storey_count from WKAI. 0, or -1 when a row of WKAI cannot be read.
int list_shared_values();

// Fills the lines of item `item` (its OUTLST index) whose code is `code`. The item's page
// record carries the line capacity (dnt_max) and the field buffers; the data line count
// (dnt) is set here for the lists built here. 1 when built here, 0 when handed to a builder
// that did not fail (or a concrete-only list on a building without concrete storeys), -1 on
// failure. A list with nothing to show (the concrete lists and reinforcement master sets of
// a building without concrete storeys, a chapter the job's wall input leaves empty) is built
// without a line, never failed: the page engine reports every -1 as a failed build.
int out_list_dispatch(int16_t code, int16_t item);
