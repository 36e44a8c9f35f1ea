// Element counts and load-record numbers after the wall division, and the placement data
// file WL_SQAR.
#include "modelgen/counts.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/sqar.h"
#include "modelgen/modelgen.h"

namespace {

constexpr uint32_t kKindMask = ATM_KIND_MASK;

// Element of an edge cell that the wall division has given a direction, else nullptr.
elm_rec* directed_element(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  if (!c || c->kind != CELL_EDGE) return nullptr;
  elm_rec* e = ELMI(x, y, z);
  return e && e->P != 0 ? e : nullptr;
}

// Members of e that may be visited: a count above the record's room is cut to it.
int member_count(const elm_rec& e, int x, int y, int z) {
  if (e.N <= ELM_MEMBERS) return e.N;
  comp_logf("member count %d over %d (%d,%d,%d)\n", e.N, ELM_MEMBERS, x, y, z);
  return ELM_MEMBERS;
}

struct beam_table {
  std::vector<gl_elm_rec> rec;
  bool changed = false;
};

// Column numbers from columns on; beams take their beam-element number (step 2 of the count).
void kicnt_member_pass(int x, int y, int z, elm_rec& e, int32_t& columns, beam_table& gl) {
  const int n = member_count(e, x, y, z);
  for (int m = 0; m < n; ++m) {
    elm_atm& a = e.atm[m];
    const uint32_t kind = a.P & kKindMask;
    if (kind == ATM_WALL_COLUMN) {
      a.FRD = columns++;
    } else if (kind == ATM_WALL_BEAM || kind == ATM_GIRDER || kind == ATM_SMALL_BEAM) {
      if (a.GL_REC < 0 || static_cast<size_t>(a.GL_REC) >= gl.rec.size()) {
        comp_logf("GL_ELM record %d out of range (%d,%d,%d) member %d\n",
                  static_cast<int>(a.GL_REC), x, y, z, m);
        continue;
      }
      gl.rec[static_cast<size_t>(a.GL_REC)].FRD = a.GL_REC;
      gl.changed = true;
      a.FRD = a.GL_REC;
    }
  }
}

}  // namespace

int kicnt_item_pass(int32_t* girders) {
  // The item counter runs in 16 bits: a model with more girder records is not numbered on.
  int16_t a = static_cast<int16_t>(*girders);
  int32_t numbered = 0;
  bool over = false;
  for (int z = 0; z < plan_levels(); ++z)
    for (int y = 1; y <= plan_ny2() - 2; ++y)
      for (int x = 1; x <= plan_nx2() - 2; ++x) {
        elm_rec* e = directed_element(x, y, z);
        if (!e) continue;
        const int n = member_count(*e, x, y, z);
        for (int m = 0; m < n; ++m) {
          elm_atm& atm = e->atm[m];
          int items = atm.cga_count;
          if (items < 0 || items > ATM_CGA_ITEMS) {
            comp_logf("item count %d (%d,%d,%d) member %d\n", items, x, y, z, m);
            items = items < 0 ? 0 : ATM_CGA_ITEMS;
          }
          for (int k = 0; k < items; ++k) {
            if (a == INT16_MAX) {
              if (!over) comp_log("KICNT item numbers over 32767\n");
              over = true;
              break;
            }
            atm.CGA[k].FRD = a++;
            ++numbered;
          }
        }
      }
  *girders += numbered;
  return 0;
}

int kicnt_build() {
  kicnt_rec k{};
  k.count[KICNT_ELEMENTS] = plan().elm_count;  // the table the next save writes whole
  k.count[KICNT_BEAMS] = wfc_rcnt(WF_GL_ELM);
  k.count[KICNT_GIRDERS] = k.count[KICNT_BEAMS];
  k.count[KICNT_COLUMNS] = 0;
  // The beam records are read once and written back once (each member's record in memory).
  beam_table gl;
  if (k.count[KICNT_BEAMS] > 0) {
    gl.rec.resize(static_cast<size_t>(k.count[KICNT_BEAMS]));
    if (wfc_read(WF_GL_ELM, 0, k.count[KICNT_BEAMS], gl.rec.data(),
                 gl.rec.size() * sizeof(gl_elm_rec)) < 0) {
      comp_log("GL_ELM read error\n");
      gl.rec.clear();
    }
  }
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  for (int z = 0; z < plan_levels(); ++z) {
    for (int y = 1; y <= ny2 - 2; y += 2)
      for (int x = 0; x <= nx2 - 1; ++x)
        if (elm_rec* e = directed_element(x, y, z))
          kicnt_member_pass(x, y, z, *e, k.count[KICNT_COLUMNS], gl);
    for (int x = 1; x <= nx2 - 2; x += 2)
      for (int y = 0; y <= ny2 - 1; ++y)
        if (elm_rec* e = directed_element(x, y, z))
          kicnt_member_pass(x, y, z, *e, k.count[KICNT_COLUMNS], gl);
  }
  if (gl.changed && wfc_writ(WF_GL_ELM, 0, static_cast<int32_t>(gl.rec.size()), gl.rec.data()) < 0)
    comp_log("GL_ELM write error\n");
  kicnt_item_pass(&k.count[KICNT_GIRDERS]);
  if (wfc_writ(WF_KICNT, 0, 1, &k) < 0) comp_log("KICNT write error\n");
  return 0;
}
