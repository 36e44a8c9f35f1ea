#include "viewer/core/ctx.h"

#include "common/recfile/memtrace.h"

view_ctx& view() {
  static view_ctx c;
  return c;
}

void view_reset() {
  view_ctx& c = view();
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
