/*
 * Sorts output codes into builder families and fills the data lines of one text item to match. The
 * bind functions store function pointers in tables of the shared view context, and the dispatch
 * looks them up again by family or by code, so a binding has to precede the first dispatch that
 * needs it. Each dispatch refreshes the building-wide values before a builder runs. The query for
 * missing lists consults the same tables without building anything.
 */
#include "viewer/lists/dispatch.h"

#include "common/recfile/recfile.h"
#include "viewer/core/read.h"

namespace {

bool in(int16_t code, int16_t lo, int16_t hi) { return code >= lo && code <= hi; }

bool any_of(int16_t code, std::initializer_list<int16_t> codes) {
  for (int16_t c : codes)
    if (c == code) return true;
  return false;
}

bool own_loop_code(int16_t code) { return any_of(code, {600, 400, 401, 57, 60, 50, 51}); }

}  // namespace

// The tests run in order and the first match wins. A code that matches none, even one outside the
// table, falls through to LIST_OWN, so callers still check out_text_code before indexing by code.
list_family list_family_of(int16_t code) {
  if (any_of(code, {122, 123, 124, 125, 127, 128, 133, 134, 136, 137, 150, 153, 155, 156, 158,
                    159, 160, 214, 234, 269, 300, 301, 308, 309, 313, 317}))
    return LIST_RESULT;
  if (any_of(code, {126, 131, 135, 141, 142, 151, 152, 154, 157, 161, 164, 305, 306, 311, 312}))
    return LIST_RESULT_WRC;
  if (in(code, 63, 69) || any_of(code, {77, 108, 165, 168, 169, 216}) || in(code, 172, 178) ||
      in(code, 601, 608))
    return LIST_FOUND;
  if (in(code, 184, 189) || any_of(code, {195, 196, 742, 743, 750, 751, 752})) return LIST_MEMBER;
  if (any_of(code, {242, 298}) || in(code, 701, 705) || in(code, 710, 733) || in(code, 737, 740))
    return LIST_CALC;
  if (any_of(code, {43, 44, 46, 47, 72, 73, 191, 237, 239, 734, 735, 736, 744}) ||
      in(code, 109, 116))
    return LIST_INPUT;
  if (any_of(code, {217, 218}) || in(code, 745, 749)) return LIST_CLT;
  return LIST_OWN;
}

const char* list_family_name(list_family f) {
  static const char* const kName[LIST_FAMILIES] = {
      "out_list_dispatch", "out_result_list", "out_result_list", "out_found_list",
      "out_member_list",   "out_calc_list",   "out_input_list",  "out_clt_list"};
  return f >= 0 && f < LIST_FAMILIES ? kName[f] : "?";
}

bool list_has_case(int16_t code) {
  return any_of(code, {6, 20, 22, 23, 27, 310, 557, 53, 54, 55, 56, 61, 62, 192, 25, 59, 83}) ||
         in(code, 28, 42) || in(code, 101, 106);
}

bool list_has_loop(int16_t code) { return own_loop_code(code); }

void list_family_bind(list_family f, list_builder_fn fn, bool (*covers)(int16_t code)) {
  // LIST_OWN has no builder to bind. One binding under LIST_RESULT serves LIST_RESULT_WRC too,
  // because the lookups redirect there.
  if (f <= LIST_OWN || f >= LIST_FAMILIES) return;
  view().lists.family[static_cast<size_t>(f)] = fn;
  view().lists.covers[static_cast<size_t>(f)] = covers;
}

void list_case_bind(int16_t code, list_case_fn fn) {
  if (out_text_code(code)) view().lists.record_case[static_cast<size_t>(code)] = fn;
}

void list_loop_bind(int16_t code, list_builder_fn fn) {
  if (out_text_code(code)) view().lists.own_loop[static_cast<size_t>(code)] = fn;
}

bool list_unspecified(int16_t code) { return code == 229; }

std::string list_missing(int16_t code) {
  const view_lists& l = view().lists;
  const list_family f = list_family_of(code);
  // The concrete-only family shares its builder with the result lists.
  const list_family bound = f == LIST_RESULT_WRC ? LIST_RESULT : f;
  if (f != LIST_OWN) {
    const size_t b = static_cast<size_t>(bound);
    // A null covers means the builder takes its whole family; otherwise it is asked about this one
    // code.
    const bool has = l.family[b] && (!l.covers[b] || l.covers[b](code));
    return has ? "" : list_family_name(f);
  }
  if (!out_text_code(code)) return "";
  const size_t c = static_cast<size_t>(code);
  if ((list_has_loop(code) && !l.own_loop[c]) || (list_has_case(code) && !l.record_case[c]))
    return "the list of code " + std::to_string(code);
  return "";
}

int list_shared_values() {
  view_ctx& v = view();
  const int32_t nz = v.job.model.rcnt.nz;
  wkai_rec row{};
  if (view_read(WF_WKAI, nz - 1, row) < 0) return -1;
  v.shared.wrc_present = row.kind == 1 ? 1 : 0;
  v.shared.wrc_lowest_storey = 0;
  v.shared.tall_storey_count = 0;
  // Positions count from the bottom: position p is row nz - p.
  for (int32_t p = 1; p < nz; ++p) {
    // With nz = 4 the loop reads rows 3, 2 and 1, and row 0 is never visited. A failed read leaves
    // the shared values partly refreshed.
    if (view_read(WF_WKAI, nz - p, row) < 0) return -1;
    // Zero means none found yet, so only the first match from the bottom is kept.
    if (row.kind == 1 && v.shared.wrc_lowest_storey == 0) v.shared.wrc_lowest_storey = p;
    if (row.height > 500) ++v.shared.tall_storey_count;
  }
  return 0;
}

int out_list_dispatch(int16_t code, int16_t item) {
  view_ctx& v = view();
  item_page* page = view_page(item);
  if (!page) return -1;
  if (list_shared_values() < 0) return -1;

  const list_family f = list_family_of(code);
  if (f != LIST_OWN) {
    // This comes before the builder lookup, so the list succeeds without lines even when no
    // builder is bound.
    if (f == LIST_RESULT_WRC && v.shared.wrc_present == 0) return 0;
    const list_builder_fn fn = v.lists.family[f == LIST_RESULT_WRC ? LIST_RESULT : f];
    if (!fn) {
      comp_logf("list not built: %s (code %d, item %d)\n", list_family_name(f), code, item);
      return -1;
    }
    // Results other than -1 become 0: the builder looks after the line count itself.
    return fn(code, item) == -1 ? -1 : 0;
  }

  // Built here. Several lists consult the options record the dispatcher leaves in the shared
  // buffer; a failed read leaves it zero.
  wkhan2_rec options{};
  view_read_shared(WF_WKHAN2, 0, options);
  // The fallback 0 only keeps the index valid; the tables are read with c after out_text_code has
  // passed.
  const size_t c = out_text_code(code) ? static_cast<size_t>(code) : 0;
  // The reinforcement master sets belong to the concrete storeys: a building without one has
  // nothing to list in them, whatever sets the master files hold.
  if ((code == 57 || code == 60) && v.shared.wrc_present != 1) {
    page->dnt = 0;
    return 1;
  }
  if (out_text_code(code) && own_loop_code(code)) {
    if (!v.lists.own_loop[c]) {
      comp_logf("list not built: the list of code %d (item %d)\n", code, item);
      return -1;
    }
    const int n = v.lists.own_loop[c](code, item);
    if (n < 0) return -1;
    // The count field is 16 bits wide, so 40000 lines would be stored as 32767.
    page->dnt = static_cast<int16_t>(n < INT16_MAX ? n : INT16_MAX);
    return 1;
  }

  // The common record loop: record r goes into the current line; its case says whether the
  // line counter moves on. A code without a case fails as soon as there is a record to show.
  list_line ln{code, item, page, 0};
  const list_case_fn fn = out_text_code(code) ? v.lists.record_case[c] : nullptr;
  for (int32_t r = 0; r < page->dnt_max; ++r) {
    if (!fn) {
      if (list_has_case(code)) comp_logf("list not built: the list of code %d (item %d)\n", code, item);
      return -1;
    }
    const int rc = fn(ln, r);
    if (rc < 0) return -1;
    if (rc > 0) ++ln.line;
  }
  page->dnt = static_cast<int16_t>(ln.line);
  return 1;
}
