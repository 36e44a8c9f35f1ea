// The one-face wall chapters: 701 stiffness and 702 shear of each one-face performance record
// (WK_SEINO), 703 the performance of each wall list entry from its two faces.
#include <algorithm>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"

namespace {

// Builds the wall performance lists from one-face records, their nail and board masters, and the
// wall list entries that pair two faces. The stiffness and shear lists share face_lines, which
// reads the options, skips unnamed records, fills the first five fields and leaves the rest to a
// callback. The two-face list runs its own loop and combines the faces through their deformations.
// Each builder must read rl.options before by_faces looks at the method. A failed read of the
// options or of a listed record returns -1.
constexpr int16_t kClt = 2;  // material kind of a CLT panel

// Offsets of the values of a one-face record kept in `derived` (bytes 40-72).
enum : int { kStrength1 = 0, kStrength1b, kStrength2, kStrength2b, kShearMin, kStrength, kStiff1, kStiff2, kStiffness };

float derived(const wk_seino_rec& f, int i) { return f.derived[static_cast<size_t>(i)]; }

// Only material 0 looks at the board master, to tell panel from plywood; any value other than 0
// and 1 reads as CLT.
const char* material_text(const wk_seino_rec& f, const wk_mensen_rec& board) {
  if (f.material == 1) return sj("せっこうﾎﾞｰﾄﾞ");
  if (f.material == 0) return board.kind == 2 ? sj("構造用パネル") : sj("構造用合板");
  return sj("ＣＬＴパネル");
}

// A face value in kN with the mark of a directly given performance.
void marked(result_list& rl, int k, const wk_seino_rec& f, float v) {
  // Dividing by 1000 turns N into kN: 5880 prints as 5.88, with a star behind it when the
  // performance was given directly.
  rl.fixed(k, f.direct != 0 ? "%8.2f*" : "%8.2f", static_cast<double>(v) / 1000.0);
}

struct face_masters {
  wk_kgtai_rec nail{};
  wk_mensen_rec board{};
  std::string label;
};

// Master numbers count from 1 and records from 0. A number of 0 or less leaves that master zeroed,
// so its values print as zeros.
face_masters masters_of(const wk_seino_rec& f) {
  face_masters m;
  if (f.nail > 0) view_read(WF_WK_KGTAI, f.nail - 1, m.nail);
  if (f.board > 0) view_read(WF_WK_MENSEN, f.board - 1, m.board);
  m.label = nail_label(f);
  return m;
}

// The one-face chapters list the walls given by one-face performance: walls given by wall
// multipliers leave them without a line, which is not a failure.
bool by_faces(const result_list& rl) { return rl.options.head.method != 0; }

// The lines of 701 and 702: one per named one-face record; write(rl, face, masters).
template <class Write>
int face_lines(result_list& rl, Write write) {
  if (view_read(WF_WKHAN2, 0, rl.options) < 0) return -1;
  if (!by_faces(rl)) return 0;
  for (int32_t r = 0; r < rl.rows && rl.room(); ++r) {
    wk_seino_rec f{};
    if (view_read(WF_WK_SEINO, r, f) < 0) return -1;
    if (f.name[0] == 0) continue;
    const face_masters m = masters_of(f);
    // The name may fill its 8 bytes without a terminator, so its length is bounded here.
    rl.text(0, "%.*s", static_cast<int>(strnlen(f.name, 8)), f.name);
    rl.text(1, "%s", material_text(f, m.board));
    rl.int16(2, result_trunc(static_cast<double>(f.thick)));
    rl.int16(3, f.width);
    rl.int16(4, f.height[0]);
    // The two flags tell the callback which fields apply: CLT has no board or nail values, and the
    // second part also needs a second height above 0.
    write(rl, f, m, f.material != kClt, f.material != kClt && f.height[1] > 0);
    rl.next();
  }
  return 0;
}

// Nail counts 0 and 2 belong to the first height, 1 and 3 to the second. The face stiffness in
// field 12 is written for CLT too, so it stands outside the boards block.
int face_stiffness(result_list& rl) {
  return face_lines(rl, [](result_list& l, const wk_seino_rec& f, const face_masters& m, bool boards, bool second) {
    if (boards) {
      l.text(5, "%s", m.label.c_str());
      l.int16(6, f.pitch[0]);
      l.real(7, m.nail.slip / 100.0);
      l.real(8, m.board.g / 10.0);
      l.int16(9, f.nails[0]);
      l.int16(10, f.nails[2]);
      l.real(11, derived(f, kStiff1) / 1000.0);
    }
    marked(l, 12, f, derived(f, kStiffness));
    if (!second) return;
    l.int16(13, f.height[1]);
    l.text(14, "%s", m.label.c_str());
    l.int16(15, f.pitch[1]);
    l.real(16, m.nail.slip / 100.0);
    l.real(17, m.board.g / 10.0);
    l.int16(18, f.nails[1]);
    l.int16(19, f.nails[3]);
    l.real(20, derived(f, kStiff2) / 1000.0);
  });
}

// The face factor and strength are written for every material. kShearMin is one value per face and
// appears in both parts, fields 13 and 25.
int face_shear(result_list& rl) {
  return face_lines(rl, [](result_list& l, const wk_seino_rec& f, const face_masters& m, bool boards, bool second) {
    if (boards) {
      l.real(5, m.board.t / 10.0);
      l.text(6, "%s", m.label.c_str());
      l.int16(7, f.pitch[0]);
      l.int16(8, f.nails[0]);
      l.int16(9, f.nails[2]);
      l.real(10, m.nail.shear / 1000.0);
      l.real(11, derived(f, kStrength1) / 1000.0);
      l.real(12, derived(f, kStrength1b) / 1000.0);
      l.real(13, derived(f, kShearMin) / 1000.0);
    }
    l.real(14, f.face_factor);
    marked(l, 15, f, derived(f, kStrength));
    if (!second) return;
    l.int16(16, f.height[1]);
    l.real(17, m.board.t / 10.0);
    l.text(18, "%s", m.label.c_str());
    l.int16(19, f.pitch[1]);
    l.int16(20, f.nails[1]);
    l.int16(21, f.nails[3]);
    l.real(22, m.nail.shear / 1000.0);
    l.real(23, derived(f, kStrength2) / 1000.0);
    l.real(24, derived(f, kStrength2b) / 1000.0);
    l.real(25, derived(f, kShearMin) / 1000.0);
  });
}

// δ of a face: its strength over its stiffness, 0 without stiffness.
double face_delta(const wk_seino_rec& f) {
  const double k = derived(f, kStiffness);
  // The threshold avoids a division by zero for an absent face, whose record is all zeros. A
  // strength of 6000 over a stiffness of 2000 gives 3.0.
  return k < 0.00001 ? 0.0 : derived(f, kStrength) / k;
}

int wall_performance(result_list& rl) {
  if (view_read(WF_WKHAN2, 0, rl.options) < 0) return -1;
  if (!by_faces(rl)) return 0;
  for (int32_t r = 0; r < rl.rows && rl.room(); ++r) {
    wlist_rec w{};
    if (view_read(WF_WLIST, r, w) < 0) return -1;
    if (w.name[0] == 0) continue;
    const bool has_a = w.face[0] > 0 && w.face_unused[0] == 0;
    const bool has_b = w.face[1] > 0 && w.face_unused[1] == 0;
    // An absent or unused face becomes a zeroed record, so the sums and maxima below need no
    // special case.
    const wk_seino_rec a = has_a ? face_record(w.face[0]) : wk_seino_rec{};
    const wk_seino_rec b = has_b ? face_record(w.face[1]) : wk_seino_rec{};
    const int32_t h = std::max({a.height[0], a.height[1], b.height[0], b.height[1]});
    // The larger deformation of the two faces serves as that of the whole wall.
    const double da = face_delta(a), db = face_delta(b), d = std::max(da, db);
    const double strength = static_cast<double>(derived(a, kStrength)) + derived(b, kStrength);
    rl.text(0, "%s", wall_name(a, has_b ? &b : nullptr, wall_name_limits{10, 17, 18}).c_str());
    rl.int16(1, h);
    rl.real(2, derived(a, kStiffness) / 1000.0);
    rl.real(3, derived(a, kStrength) / 1000.0);
    rl.real(4, derived(b, kStiffness) / 1000.0);
    rl.real(5, derived(b, kStrength) / 1000.0);
    rl.real(6, da);
    rl.real(7, db);
    // A height of 2700 gives 2700 / 10 / 200 = 1.35.
    rl.real(8, h / 10.0 / 200.0);
    rl.real(9, d);
    // The wall's stiffness is its summed strength over the larger deformation, not the sum of the
    // face stiffnesses. Strengths of 6000 and 4000 with stiffnesses of 2000 each give deformations
    // 3 and 2, so the field shows 10000 / 3 / 1000 = 3.333. Without any deformation the field is
    // not written.
    if (d > 0.00001) rl.real(10, strength / d / 1000.0);
    rl.real(11, strength / 1000.0);
    rl.next();
  }
  return 0;
}

}  // namespace

void calc_walls_bind() {
  calc_case_bind(701, face_stiffness);
  calc_case_bind(702, face_shear);
  calc_case_bind(703, wall_performance);
}
