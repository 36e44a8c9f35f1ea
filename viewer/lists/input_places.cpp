// Where the entries of the wall, opening and beam lists are used (734, 735, 736): one line
// per edge of the building model that carries the entry, entry by entry, naming the storey,
// grid line and span of the edge.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/input_list.h"

namespace {

using list_rec::raw_at;
using list_rec::raw_text;
using bytes = std::vector<char>;

// What a placement listing scans: the edge flag of its member kind, the edge record's slot of
// its list entry, and the lowest level it looks at (beams also lie on level 0).
struct place_kind {
  uint32_t bit;
  int slot;
  int32_t lowest;
};
place_kind kind_of(int16_t code) {
  if (code == 735) return {EDGE_OPENING, WS_OPENING, 1};
  if (code == 736) return {EDGE_BEAM, WS_BEAM, 0};
  return {EDGE_WALL, WS_WALL, 1};
}

struct place {
  int32_t entry;  // list entry (from 1)
  int32_t x, y, z;
};

// The edges of the model that carry an entry of the list, entry by entry (ascending), each
// entry's edges in scan order: levels from the top storey down, edges in X (grid line y,
// then x) before edges in Y (grid line x, then y). One pass over the lattice, sorted stably.
std::vector<place> places_of(const place_kind& k) {
  const model_state& m = view().job.model;
  const int32_t nx2 = m.rcnt.nx2, ny2 = m.rcnt.ny2, S = view().job.storeys;
  std::vector<place> out;
  auto visit = [&](int32_t x, int32_t y, int32_t z) {
    const idseg_rec* c = model_cell(m, x, y, z);
    if (!c || !(c->flags & k.bit) || (c->flags & CELL_HIDDEN)) return;
    const wseg_rec* w = model_edge(m, x, y, z);
    if (!w) return;
    const int32_t e = w->slot[k.slot];
    if (e >= 1) out.push_back({e, x, y, z});
  };
  for (int32_t z = std::min<int32_t>(S, m.rcnt.nz - 1); z >= k.lowest; --z) {
    for (int32_t y = 1; y < ny2 - 1; y += 2)
      for (int32_t x = 2; x < nx2 - 2; x += 2) visit(x, y, z);
    for (int32_t x = 1; x < nx2 - 1; x += 2)
      for (int32_t y = 2; y < ny2 - 2; y += 2) visit(x, y, z);
  }
  std::stable_sort(out.begin(), out.end(), [](const place& a, const place& b) { return a.entry < b.entry; });
  return out;
}

// "%s %6s-%4d": storey, grid line and span of an edge. Walls and openings name the storey
// (柱階 of WKAI row S - z + 1), beams the beam level (梁階 of row S - z).
std::string position_text(const place& p, bool beam) {
  const int32_t S = view().job.storeys;
  const std::string storey = beam ? result_wkai_name(S - p.z, false) : result_wkai_name(S - p.z + 1, true);
  const bool in_x = p.x % 2 == 0;  // an edge in X lies on grid line y, its span numbered by x
  wspn_rec line{};
  view_read(in_x ? WF_WSPY : WF_WSPX, (in_x ? p.y : p.x) / 2, line);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %6s-%4d", storey.c_str(), result_name(line.name).c_str(),
                (in_x ? p.x : p.y) / 2);
  return buf;
}

// "%2d-%s": a count and the name of the size master record `size` (nothing for none).
void sized(result_list& rl, int k, int16_t count, int16_t size) {
  std::string name;
  input_master_name(WF_WK_SUNPO, size, name);
  rl.text(k, "%2d-%s", count, name.c_str());
}

// Fields 0 to 3 of every placement: the entry number and the list entry's name.
void place_lead(result_list& rl, int32_t e, const bytes& b) {
  rl.text(0, "%4d", e);
  rl.int16(1, e);
  rl.text(2, "%s", raw_text(b, 0, 10).c_str());
  rl.int16(3, e);
}

void wall_line(result_list& rl, int32_t e, const bytes& b, int method) {
  static const char* const kKind[] = {"  耐力壁", "荷重伝達のみ", "  支持壁"};
  place_lead(rl, e, b);
  const int kind = raw_at<int16_t>(b, 10);
  if (kind >= 1 && kind <= 3) rl.text(4, "%s", sj(kKind[kind - 1]));
  rl.int16(5, e);
  const bool clt = raw_at<uint8_t>(b, 118) != 0;
  if (clt) {
    std::string name;
    input_master_name(WF_CLT, raw_at<int16_t>(b, 98), name);
    rl.text(6, "%s", name.c_str());
  } else if (raw_at<int16_t>(b, 96) > 0) {
    sized(rl, 6, raw_at<int16_t>(b, 100), raw_at<int16_t>(b, 96));
  }
  rl.int16(7, e);
  if (!clt) rl.text(8, "%4d", raw_at<int16_t>(b, 102));
  rl.int16(9, e);
  if (!clt) rl.text(10, "%2d", raw_at<int16_t>(b, 12));
  rl.int16(11, e);
  if (method == 0) {
    rl.text(12, "%s%s", sj("壁倍率："), result_real_text("%4.1f", raw_at<float>(b, 112)).c_str());
    rl.int16(13, e);
    return;
  }
  std::string face;
  if (input_master_name(WF_WK_SEINO, raw_at<int16_t>(b, 108), face)) {
    rl.text(12, "%s", face.c_str());
    rl.int16(13, e);
  }
  if (input_master_name(WF_WK_SEINO, raw_at<int16_t>(b, 110), face)) {
    rl.text(14, "%s", face.c_str());
    rl.int16(15, e);
  }
}

void opening_line(result_list& rl, int32_t e, const bytes& b) {
  place_lead(rl, e, b);
  for (int k = 0; k < 5; ++k) {
    const size_t at = 28 + 44 * static_cast<size_t>(k);
    const float v = raw_at<float>(b, at + 8);
    if (v > 0) {
      rl.fixed(4 + 4 * k, "%5.2f", v);
      rl.int16(5 + 4 * k, e);
    }
    if (raw_at<int16_t>(b, at + 2) > 0) {
      sized(rl, 6 + 4 * k, raw_at<int16_t>(b, at), raw_at<int16_t>(b, at + 2));
      rl.int16(7 + 4 * k, e);
    }
  }
}

void beam_line(result_list& rl, int32_t e, const bytes& b) {
  static const char* const kKind[] = {"  一般梁", "  基礎梁", "   小梁", " ２×４梁", "２×４小梁"};
  place_lead(rl, e, b);
  const int kind = raw_at<int16_t>(b, 10);
  if (kind >= 1 && kind <= 5) rl.text(4, "%s", sj(kKind[kind - 1]));
  rl.int16(5, e);
  if (kind >= 1 && kind <= 3) {
    rl.text(6, "%4d", raw_at<int16_t>(b, 12));
    rl.int16(7, e);
    rl.text(8, "%4d", raw_at<int16_t>(b, 14));
    rl.int16(9, e);
  }
  if ((kind == 4 || kind == 5) && raw_at<int16_t>(b, 40) > 0) {
    sized(rl, 10, raw_at<int16_t>(b, 44), raw_at<int16_t>(b, 40));
    rl.int16(11, e);
  }
}

int case_places(result_list& rl) {
  const place_kind k = kind_of(rl.code);
  const int list = rl.code == 735 ? WF_KLIST2X4 : rl.code == 736 ? WF_GLIST : WF_WLIST;
  const int number_field = rl.code == 735 ? 24 : rl.code == 736 ? 12 : 16;
  bytes head;
  input_read(WF_WKHAN, 0, head);
  const int method = raw_at<int16_t>(head, 0);
  const int32_t entries = wfc_rcnt(list);
  bytes b;
  int32_t last = 0, n = 0;
  for (const place& p : places_of(k)) {
    if (p.entry > entries) {
      rl.skip(list, p.entry - 1, "an edge names an entry past the list");
      continue;
    }
    if (p.entry != last) {
      last = p.entry;
      n = 0;
      if (!input_read(list, p.entry - 1, b)) b.assign(b.size(), 0);
    }
    if (b.empty() || b[0] == 0) continue;  // an entry without a name is not listed
    if (!rl.room()) break;
    if (rl.code == 734) wall_line(rl, p.entry, b, method);
    if (rl.code == 735) opening_line(rl, p.entry, b);
    if (rl.code == 736) beam_line(rl, p.entry, b);
    rl.text(number_field, "%4d", ++n);
    rl.text(number_field + 1, "%s", position_text(p, rl.code == 736).c_str());
    rl.next();
  }
  return 0;
}

}  // namespace

int32_t input_place_count(int16_t code) { return static_cast<int32_t>(places_of(kind_of(code)).size()); }

void input_places_bind() {
  for (int16_t code : {734, 735, 736}) input_case_bind(code, case_places);
}
