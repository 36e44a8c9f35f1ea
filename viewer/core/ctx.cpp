/*
 * Holds the viewer's single state object and hands it out by reference, together with
 * bounds-checked page access and the English texts for item reasons and build results.
 */
#include "viewer/core/ctx.h"

#include "common/recfile/memtrace.h"

view_ctx& view() {
  static view_ctx c;
  return c;
}

void view_fault_add(const output_fault& f) {
  std::vector<output_fault>& faults = view().faults;
  for (const output_fault& k : faults)
    if (k.kind == f.kind && k.file == f.file && k.line == f.line) return;
  faults.push_back(f);
}

void view_reset() {
  view_ctx& c = view();
  // The whole state is assigned over in place, so the model and the sui buffer are released first;
  // afterwards the raw sui pointer would be lost. References from view() stay good, but page
  // pointers from view_page() do not.
  model_release(c.job.model);
  mem_free(c.shared.sui);
  c = view_ctx{};
}

item_page* view_page(int item) {
  return view_item_valid(item) ? &view().pages[static_cast<size_t>(item)] : nullptr;
}

const char* item_reason_text(int16_t reason) {
  static const char* const kText[ITEM_REASONS] = {
      "offered", "spare row", "stage not completed", "left out by the job's options",
      "left out by the snow condition", "no data", "build failed", "not built",
      "a file it reads is damaged", "no list of its own"};
  return reason >= 0 && reason < ITEM_REASONS ? kText[reason] : "?";
}

const char* build_result_text(int rc) {
  switch (rc) {
    case -2: return "no page template";
    case -3: return "no field table";
    case -4: return "wrong field definitions";
    case -5: return "wrong page lines";
    case -6: return "no value buffer";
    case BUILD_LIST_FAILED: return "the list builder failed";
    default: return "?";
  }
}
