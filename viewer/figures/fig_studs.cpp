// Kind 36, the stud plan: for one two-by-four storey, every pier of the wall-frame model as a
// thick line with its studs ("count-size@pitch" and the end studs, or its end column) beside
// its start, and every lintel element with its lintels and the studs or column beside its
// opening. The texts of each element are its own: an element whose list gives nothing to show
// shows nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_plan.h"

namespace {

constexpr const char* kWhat = "stud plan";

// The first token of a size or column name (up to a blank, comma, tab or newline).
template <class T>
std::string size_name(int file, int32_t entry) {
  T r{};
  if (entry < 1 || entry > wfc_rcnt(file) || fig_read(file, entry - 1, r, kWhat) != 0) return {};
  const std::string t = fig_field(r.name, sizeof r.name);
  return t.substr(0, t.find_first_of(" ,\t\n"));
}

std::string printf_text(const char* fmt, int a, const std::string& s, int b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, s.c_str(), b);
  return buf;
}

// What the element walk carries from one joint to the next.
struct walk_state {
  std::string line1, line2;
  bool formatted = false;
  int16_t last_klist = 0;
  int8_t last_item = 0;
  int32_t remaining = 0;
  int stud_mode = 0;         // of the wall list entry read last
};

// The wall list entry of an edge, read; false when it names none or cannot be read.
bool wall_entry(int32_t x, int32_t y, int32_t z, wlist_rec& w) {
  const wseg_rec* e = model_edge(view().job.model, x, y, z);
  const int32_t entry = e ? e->slot[WS_WALL] : 0;
  return entry >= 1 && entry <= wfc_rcnt(WF_WLIST) && fig_read(WF_WLIST, entry - 1, w, kWhat) == 0;
}

void pier_texts(walk_state& s, const wlist_rec& w) {
  s.stud_mode = w.clt;
  if (w.clt == 0) {
    s.line1 = printf_text("%1d-%s@%d", w.studs, size_name<wk_sunpo_rec>(WF_WK_SUNPO, w.stud_size), w.stud_pitch);
    char b[48];
    std::snprintf(b, sizeof b, sj("端部本数%1d"), w.end_studs);
    s.line2 = b;
  } else if (w.end_columns != 0) {
    s.line1 = sj("端部柱-") + size_name<clist_rec>(WF_CLIST, w.end_column);
    s.line2.clear();
  }
}

// The opening of a lintel member: the first of the element's openings that starts where the
// member starts, passing over the one labelled last while width of it remains. -1 for none.
int lintel_opening(const elm_rec& el, const elm_atm& m, const walk_state& s) {
  const int n = std::clamp<int>(el.FLG, 0, ELM_OPENINGS);
  for (int i = 0; i < n; ++i) {
    const elm_opn& o = el.opn[i];
    if (static_cast<uint16_t>(o.ep[0].u) != static_cast<uint32_t>(m.MP)) continue;
    if (s.remaining > 0 && o.klist == s.last_klist && o.klist_item == s.last_item) continue;
    return i;
  }
  return -1;
}

void lintel_texts(walk_state& s, const elm_opn& o, const elm_atm& m) {
  klist2x4_rec k{};
  const int item = o.klist_item - 1;
  if (o.klist < 1 || o.klist > wfc_rcnt(WF_KLIST2X4) || fig_read(WF_KLIST2X4, o.klist - 1, k, kWhat) != 0 || item < 0 ||
      item >= std::clamp<int>(k.count, 0, 5)) {
    fig_note("figure %s: a lintel names opening %d of opening list entry %d, which cannot be had; no texts", kWhat,
             o.klist_item, o.klist);
    s.line1.clear(), s.line2.clear();
    return;
  }
  const klist_opening& op = k.opening[item];
  char b[96];
  std::snprintf(b, sizeof b, sj("まぐさ%1d-%s"), op.lintels, size_name<wk_sunpo_rec>(WF_WK_SUNPO, op.lintel_size).c_str());
  s.line1 = b;
  s.line2.clear();
  if (s.stud_mode == 0) {
    std::snprintf(b, sizeof b, sj("開口脇本数%1d"), fig_mm(op.sum_n));
    s.line2 = b;
  } else if (op.not_in_wall != 0) {
    s.line2 = sj("開口脇柱-") + size_name<clist_rec>(WF_CLIST, op.clt_column);
  }
  s.last_klist = o.klist;
  s.last_item = o.klist_item;
  s.remaining = op.width - fig_mm(m.OT[0]);
}

}  // namespace

int studs_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t f = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, f);
  wkhan2_rec h{};
  wkai_rec k{};
  if (fig_read(WF_WKHAN2, 0, h, kWhat) != 0 || !fig_storey_row(f, k, kWhat) || k.kind == 1 || k.height <= 500) return -1;
  int result = -1;
  walk_state s;
  const int32_t n = wfc_rcnt(WF_WT_ELM);
  for (int32_t p = 0; p < n; ++p) {
    wt_elm_rec e{};
    if (fig_read(WF_WT_ELM, p, e, kWhat) != 0 || e.level != f || (e.kind != WT_PIER && e.kind != WT_BEAM)) continue;
    const bool pier = e.kind == WT_PIER, along_x = e.dir == 0;
    // Each element starts with texts of its own.
    s.line1.clear(), s.line2.clear();
    s.formatted = false;
    s.remaining = 0;
    bool abandoned = false, has_start = false, has_end = false;
    fig_mpt seg[2];
    const int nj = fig_joint_count(e, kWhat);
    for (int j = 0; j < nj && !abandoned; ++j) {
      wtjt_rec jt{};
      if (!fig_joint(e, j, jt, kWhat)) continue;
      const idseg_rec* cell = model_cell(m, jt.x, jt.y, jt.level);
      elm_rec el{};
      if (!cell || !fig_element(*cell, el, kWhat)) continue;
      if (c.check()) return 1;
      if (jt.sub < 0 || jt.sub >= fig_members(el)) {
        fig_note("figure %s: a joint names member %d of an element of %d members; left out", kWhat, jt.sub, fig_members(el));
        continue;
      }
      const elm_atm& mb = el.atm[jt.sub];
      wlist_rec w{};
      if (pier) {
        if (!s.formatted && wall_entry(jt.x, jt.y, jt.level, w)) pier_texts(s, w);
        s.formatted = true;
      } else {
        if (!(mb.P & ATM_OPENING)) {
          abandoned = true;
          break;
        }
        if (wall_entry(jt.x, jt.y, jt.level, w)) s.stud_mode = w.clt;
        const int o = lintel_opening(el, mb, s);
        if (o < 0) continue;
        lintel_texts(s, el.opn[o], mb);
      }
      const pseg_rec* N1 = along_x ? model_node(m, jt.x - 1, jt.y, f) : model_node(m, jt.x, jt.y - 1, f);
      const pseg_rec* N2 = along_x ? model_node(m, jt.x + 1, jt.y, f) : model_node(m, jt.x, jt.y + 1, f);
      if (!N1 || !N2) continue;
      const double a = fig_line_angle({static_cast<double>(N1->x), static_cast<double>(N1->y), static_cast<double>(N2->x),
                                       static_cast<double>(N2->y)}) * 0.017453292519943295;
      auto at = [&](double d) {
        return fig_mpt{N1->x + fig_mm(std::cos(a) * d), N1->y + fig_mm(std::sin(a) * d), f};
      };
      if (j == 0) seg[0] = at(mb.MP), has_start = true;
      if (j == nj - 1) seg[1] = at(mb.EP), has_end = true;
    }
    if (abandoned) continue;
    if (!has_start || !has_end) {
      if (nj > 0)
        fig_note("figure %s: element %d of level %d has no start or end point of its own; not drawn", kWhat, p, f);
      continue;
    }
    fig_pier_texts(c, seg, along_x, s.line1, s.line2, pier, 30, 5.0, 1);
    result = 1;
  }
  return result;
}
