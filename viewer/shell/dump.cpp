#include "viewer/shell/dump.h"

#include <cstdarg>
#include <cstring>

#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"

namespace {

void line(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void line(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s;
  plat_vformat(s, fmt, ap);
  va_end(ap);
  out += s + "\r\n";
}

std::string text8(const char* p) { return std::string(p, strnlen(p, 8)); }

}  // namespace

std::string view_dump_text() {
  const view_ctx& v = view();
  const view_job& j = v.job;
  std::string o;
  line(o, "kobuview job dump");
  line(o, "project %d", j.project);
  line(o, "template folder %s", j.wsdir.c_str());
  line(o, "%s", j.project_text.c_str());
  line(o, "storeys %d %d %d (nS %d), spans X %d Y %d", j.above, j.basement, j.penthouse, j.storeys,
       j.xspans, j.yspans);
  line(o, "lattice %d x %d x %d", j.model.rcnt.nx2, j.model.rcnt.ny2, j.model.rcnt.nz);
  line(o, "stage word 0x%04x, last item %d, %s", static_cast<unsigned>(j.stage_word), j.last_item,
       j.job_text.c_str());
  line(o, "date-time \"%s\"", j.date_time.c_str());
  line(o, "warning total %d", j.warning_total);
  line(o, "SI flag %d, figure variant %d, lowest storey kind %d, calc state 0x%02x", j.si_flag,
       j.fig_variant, j.lowest_kind, j.calc_state);
  line(o, "origin rows %zu", j.origin.size());
  for (size_t i = 0; i < j.origin.size(); ++i)
    line(o, "  origin %zu: %d %d %d", i, j.origin[i].x, j.origin[i].y, j.origin[i].z);
  line(o, "smallest storey height above 1000 mm %d", j.min_storey_height);
  for (int t = 0; t < 2; ++t) {
    const auto& rows = t == 0 ? j.stress_lines : j.frame_lines;
    line(o, "%s frame lines %zu", t == 0 ? "stress" : "elevation", rows.size());
    for (const frame_line_row& r : rows)
      line(o, "  line %d %d \"%s\" %d", r.dir, r.index, text8(r.name).c_str(), r.flag);
  }
  line(o, "storey table %zu", j.storey_table.size());
  for (const storey_row& r : j.storey_table)
    line(o, "  storey %d \"%s\" %d", r.index, text8(r.name).c_str(), r.flag);
  line(o, "wrc present %d, lowest concrete storey %d, storeys above 500 mm %d, snow kind %d",
       v.shared.wrc_present, v.shared.wrc_lowest_storey, v.shared.tall_storey_count,
       v.shared.snow_kind);
  int offered = 0;
  for (const view_item& it : v.items) offered += it.enabled > 0;
  line(o, "items offered %d of %d", offered, VIEW_ITEMS);
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    const view_item& it = v.items[static_cast<size_t>(i)];
    const outlst_row& r = outlst(i);
    std::string why = it.enabled > 0 ? "offered" : item_reason_text(it.reason);
    if (!it.detail.empty()) why += ": " + it.detail;
    line(o, "item %3d code %4d %s | %s", i, r.code, why.c_str(), r.name);
  }
  return o;
}

int view_dump(const std::string& host_path) {
  // Made again by every run of the viewer: written without a sync.
  return plat_file_mirror_bytes_host(host_path, view_dump_text());
}
