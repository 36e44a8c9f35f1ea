// The wall ratio list (726: each wall list entry with its ratio, stud pitch and the make-up of
// its faces) and the design policy (730: the snow treatment, the checks made and the
// calculations the building requires, each text in the next field).
#include <algorithm>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/listdata.h"

namespace {

constexpr size_t kFaceText = 60;  // bytes of the face text of a wall list entry

const char* face_material(int16_t kind) {
  return kind == 1 ? sj("せっこうﾎﾞｰﾄﾞ") : kind == 0 ? sj("構造用合板") : sj("ＣＬＴパネル");
}

// A face of a wall list entry: its number, and whether the entry marks it unused.
bool face_of(int16_t n, uint8_t unused, wk_seino_rec& f) {
  if (n <= 0 || n > wfc_rcnt(WF_WK_SEINO) || unused != 0) return false;
  f = face_record(n);
  return f.name[0] != 0;
}

// The faces of an entry: "name thickness mm" of face A, then "+ " and face B; each face
// follows the text before it directly.
std::string face_text(const wlist_rec& w) {
  std::string t;
  wk_seino_rec a{}, b{};
  if (face_of(w.face[0], w.face_unused[0], a))
    t += face_material(a.material) + std::string(" ") + result_real_text("%5.1f", a.thick) + "mm  ";
  if (face_of(w.face[1], w.face_unused[1], b)) {
    if (!t.empty()) t += "+ ";
    t += face_material(b.material) + std::string(" ") + result_real_text("%5.1f", b.thick) + "mm ";
  }
  if (t.size() > kFaceText) t.resize(kFaceText);
  return t;
}

// Walls given by member selection have no wall ratios: the list is empty, not failed.
int wall_ratios(result_list& rl) {
  if (view_read(WF_WKHAN2, 0, rl.options) < 0) return -1;
  if (rl.options.head.method == 1) return 0;
  for (int32_t r = 0; r < rl.rows && rl.room(); ++r) {
    wlist_rec w{};
    if (view_read(WF_WLIST, r, w) < 0) return -1;
    if (w.name[0] == 0) continue;
    rl.int16(0, rl.L + 1);
    rl.real(1, w.multiplier);
    rl.int16(2, w.stud_pitch);
    rl.text(3, "%s", face_text(w).c_str());
    rl.next();
  }
  return 0;
}

int design_policy(result_list& rl) {
  if (!rl.room()) return 0;
  rl.text(0, "     ");
  int k = 1;
  snows_rec s{};
  view_read(WF_SNOWS, 0, s);
  static const char* const kSnow[3] = {"積雪荷重を考慮しない", "積雪荷重を短期で考慮した",
                                       "積雪荷重を短期・長期で考慮した"};
  if (s.kind >= 0 && s.kind <= 2) rl.text(k++, "%s", sj(kSnow[s.kind]));
  const kw_edms_rec& e = view().shared.edms;
  if (e.stage[5] != 0) {
    for (const char* t : {"・偏心率の確認", "・剛性率の確認", "・層間変形角の確認"}) rl.text(k++, "%s", sj(t));
  } else {
    k += 3;
  }
  if (e.route != 0)
    rl.text(k++, "%s", sj("・保有水平耐力の確認"));
  else
    ++k;
  uint8_t bits = 0;
  calc_state_flags(&bits);
  if (bits == 0) rl.text(k++, "%s", sj("なし"));
  static const char* const kCalc[7] = {"許容応力度計算", "剛性率の確認", "偏心率の確認",
                                       "地震力による層間変形角の確認", "風圧力による層間変形角の確認",
                                       "保有水平耐力の計算", "架構のじん性"};
  for (int b = 0; b < 7; ++b)
    if (bits & (1u << b)) rl.text(k++, "%s", sj(kCalc[b]));
  rl.next();
  return 0;
}

}  // namespace

void calc_policy_bind() {
  calc_case_bind(726, wall_ratios);
  calc_case_bind(730, design_policy);
}
