/*
 * Registers the member list family and its groups, and gives the group builders the steps they
 * share. A list reads its job values first, because check_layout_for weighs them against the
 * template's layout. A detailed list then takes the label map from member_labels to match each
 * check record to a wall element, and writes its fields through member_lead and member_judge.
 * Nothing is kept here between lists.
 */
#include "viewer/lists/member_list.h"

#include <cctype>
#include <cmath>

#include "common/recfile/recfile.h"
#include "common/recfile/records/stud.h"
#include "viewer/core/items.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/listdata.h"

member_job member_job_read() {
  member_job j;
  if (view_read(WF_SNOWS, 0, j.snows) < 0) j.snows = snows_rec{};
  j.capacity = view().shared.edms.route != 0;
  return j;
}

int out_member_list(int16_t code, int16_t item) {
  if (out_result_list(code, item) < 0) comp_logf("member list of code %d: not built\n", code);
  return 0;
}

bool member_case_has(int16_t code) { return result_case_has(code); }

void member_lists_bind() {
  list_family_bind(LIST_MEMBER, out_member_list, member_case_has);
  member_beam_bind();
  member_stud_bind();
  member_plate_bind();
  member_tie_bind();
  member_column_bind();
  member_stud_detail_bind();
}

void member_judge(result_list& rl, int k, double demand, double allow, int file, int32_t r) {
  const double ratio = demand / allow;
  // Written as a negation so that a NaN allowable fails too; allow <= 0 would let it through.
  if (!(allow > 0) || !std::isfinite(ratio)) {
    rl.text(k, "%2s", "NG");
    comp_logf("list of code %d: record %d of %s has no allowable to judge field %d by\n", rl.code, r,
              result_file_name(file), k);
    return;
  }
  // Judged before rounding: 0.998 prints as "OK( 1.00)".
  rl.text(k, "%2s(%5.2f)", ratio < 1.0 ? "OK" : "NG", ratio);
}

void member_lead(result_list& rl, const kw_cd2x4_rec& r, const wt_elm_rec& e, int k) {
  char pos[64] = {};
  member_pos_name(pos, sizeof pos, e);
  rl.text(0, "%10s", result_name(r.name).c_str());
  rl.text(k, "%5s", result_column_storey(r.storey).c_str());
  rl.text(k + 1, "%5s", result_line_name(r.dir == 0 ? 0 : 1, r.line).c_str());
  rl.text(k + 2, "%s", pos);
}

double member_blend(double f, double k, double n, double ne) {
  // With f = 10, k = 0.8, n = 4 and ne = 4, two studs take 10 and two take 8, which gives 9. An ne
  // of 0 yields no finite number, which member_judge turns into a bare "NG".
  return f * (n / 2) / ne + f * k * (ne - n / 2) / ne;
}

namespace {

// The layout of a template file by its variant letter (the one before the dot).
check_layout layout_of(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A name without a dot, or with nothing before it, counts as 'c', which has no optional block.
  const char v = dot != std::string::npos && dot > 0 ? static_cast<char>(std::tolower(name[dot - 1])) : 'c';
  check_layout l;
  switch (v) {
    case 'd': l.snow = true; break;
    case 'h': l.snow = l.extra = true; break;
    case 'g': l.capacity = true; break;
    case 'e': l.snow = l.capacity = true; break;
    case 'f': l.snow = l.capacity = l.capacity_snow = true; break;
    case 'i': l.extra = true; break;
    default: break;
  }
  return l;
}

}  // namespace

check_layout check_layout_for(result_list& rl, const member_job& job) {
  const std::string name = template_name(rl.item, template_options_read());
  const check_layout has = layout_of(name);
  check_layout wants;
  wants.snow = job.snow_kind() != 0;
  wants.capacity = job.capacity;
  wants.capacity_snow = job.capacity && job.snow_kind() == 2;
  // Capacity rules out the extra column, as no variant letter holds both.
  wants.extra = rl.options.route2 != 0 && !job.capacity;
  if (!(has == wants))
    comp_logf("list of code %d: the job options (snow %d, capacity %d, option byte 66 = %d) name no variant of "
              "the template; listed in the layout of %s\n",
              rl.code, job.snow_kind(), job.capacity ? 1 : 0, rl.options.route2, name.c_str());
  return has;
}

std::map<std::string, wt_elm_rec> member_labels(result_list& rl, bool (*listed)(const wt_elm_rec&)) {
  std::map<std::string, wt_elm_rec> first;
  member_walk(rl, [&](const wt_elm_rec& e, int32_t) {
    if (!listed(e) || e.cd2x4_rec < 0) return 0;
    kw_cd2x4_rec c{};
    if (view_read(WF_KW_CD2X4, e.cd2x4_rec, c) < 0) return 0;
    // emplace leaves an existing entry alone, so a repeated label keeps its first element.
    first.emplace(result_name(c.name), e);
    return 0;
  });
  return first;
}
