#include "viewer/lists/member_list.h"

#include "common/recfile/recfile.h"
#include "viewer/lists/dispatch.h"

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
}
