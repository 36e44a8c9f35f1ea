// The roof truss chapters from KW_TRUSS: per truss and member kind the design block (728, two
// blocks of 24 fields a line), the nails of the joints with the bottom-chord splice (731), and
// the member forces of the load cases the output selection asks for (732).
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/viewer.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_special.h"

namespace {

// Formats the viewer's roof truss lists and supplies the truss reader and name texts that other
// code shares. Each list builder hands truss_each a callback that passes over trusses with an
// empty name and returns false once rl.room() reports no space. Fields go to fixed indexes of the
// current line and rl.next() closes it, so room is checked before a line is begun. Members are
// addressed as member[case][index]; the design blocks and nail lines take kinds and geometry from
// case 0, while the force list reads each case's own entry.
constexpr int kBlockFields = 24;  // fields of one member kind's block in 728
// Cases 0 to 5 only: case 6, which truss_case_text names as dead load plus creep, takes no part in
// choosing nails.
constexpr int kNailCases = 6;     // load cases whose nail counts govern a joint
// Five spaces and a full-width dash make seven columns, the width of a %7.3f value, so a row of
// dashes lines up with a row of numbers.
const char kDash[] = "  ―   ";

// Only the value 2 earns the star. The blank is one column wide too, so marked and unmarked values
// stay aligned.
const char* mark_text(int8_t m) { return m == 2 ? "*" : " "; }

// 0 and 1 both read as single shear, 2 as double shear; other values leave the field empty.
const char* shear_kind_text(int8_t k) {
  if (k == 0 || k == 1) return sj("一面せん断");
  if (k == 2) return sj("二面せん断");
  return "";
}

std::string num(const char* fmt, double v) { return result_num(fmt, v); }

// Seven values, one per load case: lead, then each value by fmt with sep between them.
template <class Fn>
std::string cases(const char* lead, const char* fmt, const char* sep, Fn value) {
  // A lead of one blank, %7.3f and two blanks between give 1 + 7*7 + 6*2 = 62 columns; an empty
  // lead, %8.3f and one blank give 7*8 + 6 = 62 as well. The rows of a block thus share their
  // columns while the wider format gains a digit.
  std::string s = lead;
  for (int c = 0; c < TRUSS_CASES; ++c) {
    if (c > 0) s += sep;
    s += num(fmt, value(c));
  }
  return s;
}

// The seven-dash row of a value a member kind or shape does not have.
std::string dashes() {
  std::string s;
  for (int c = 0; c < TRUSS_CASES; ++c) s += std::string(c == 0 ? " " : "  ") + sj(kDash);
  return s;
}

// Seven values with their marks: " %s%6.3f  %s%6.3f ...".
template <class Fn>
std::string marked(Fn cell) {
  std::string s;
  for (int c = 0; c < TRUSS_CASES; ++c) {
    const std::pair<const char*, double> m = cell(c);
    // Blank, one-column mark and %6.3f fill the same eight columns as the first value of the other
    // rows, so a star does not shift what follows.
    s += c == 0 ? " " : "  ";
    s += m.first;
    s += num("%6.3f", m.second);
  }
  return s;
}

// ---- 728 ---------------------------------------------------------------------------------

void kind_block(result_list& rl, int B, const kw_truss_rec& t, int q, int16_t kind) {
  const truss_kind_rec& kr = t.kind[q - 1];
  const truss_member_rec* gov[TRUSS_CASES];
  // governing holds five kinds per case and numbers members from 1: kind 3 in case 2 is entry 5*2
  // + 3 - 1 = 12, and a 7 there means member[2][6]. truss_list checks all seven numbers before the
  // call; a 0 would point ahead of the array.
  for (int c = 0; c < TRUSS_CASES; ++c) gov[c] = &t.member[c][t.governing[5 * c + q - 1] - 1];
  double lmax = 0;
  for (int m = 0; m < t.members; ++m)
    if (t.member[0][m].kind == q && t.member[0][m].length > lmax) lmax = t.member[0][m].length;
  // Values printed with k are scaled by the truss spacing: a stored 2.0 at a spacing of 1.5 shows
  // as 3.0.
  const double k = t.spacing;
  rl.text(B + 0, sj("( %s：%s )  %s  %s"), truss_shape_text(t.shape), truss_kind_text(q), result_name(t.name).c_str(),
          result_name(t.title).c_str());
  rl.text(B + 1, "%s    %d-%s    %s", master_name<wk_kyodo_rec>(WF_WK_KYODO, kr.kyodo).c_str(), kr.plies,
          master_name<wk_sunpo_rec>(WF_WK_SUNPO, kr.sunpo).c_str(),
          master_name<wk_kgtai_rec>(WF_WK_KGTAI, t.kgtai).c_str());
  rl.text(B + 2, "  %s    %s    %s    %s", num("%6.1f", t.dead * k).c_str(), num("%6.1f", t.live * k).c_str(),
          num("%6.1f", t.snow).c_str(), num("%6.1f", t.creep).c_str());
  rl.text(B + 3, "   %s    %s    %s    %s    %s    %s", num("%6.2f", t.cp_left).c_str(), num("%6.2f", t.q * k).c_str(),
          num("%6.2f", t.w_left * k).c_str(), num("%6.2f", t.cp_right).c_str(), num("%6.2f", t.q * k).c_str(),
          num("%6.2f", t.w_right * k).c_str());
  rl.text(B + 4, "    %s    %s    %s     %s", num("%5.2f", kr.f_sys).c_str(), num("%6.2f", t.shear_form).c_str(),
          num("%6.2f", t.defl_factor).c_str(), num("%5.3f", t.cos_theta).c_str());
  rl.text(B + 5, "%s(cm2) %s(cm3) %s(cm4) %s(cm) %s(N/mm2)", num("%7.2f", kr.a).c_str(), num("%7.2f", kr.z).c_str(),
          num("%7.2f", kr.i).c_str(), num("%6.2f", kr.gyration).c_str(), num("%6.0f", kr.e).c_str());
  // Lambda and eta belong to the member governing case 0, while the last value is the longest
  // member of the kind, which may be a different one. A length of 364 prints as 3.640.
  rl.text(B + 6, "%s      %s      %s(m)  %s(m)  %s(m)", num("%7.2f", gov[0]->lambda).c_str(),
          num("%7.2f", gov[0]->eta).c_str(), num("%7.3f", t.span).c_str(), num("%7.3f", t.height).c_str(),
          num("%7.3f", lmax / 100.0).c_str());  // member lengths are held in cm
  // The cases by the snow region as the truss model forms them: in a multi-snow area the
  // long-term snow SL (0.7 S) and the wind with S' (0.35 S); a general area the short-term snow
  // alone; a region without snow none.
  static const char* const kHeads[3] = {"   G+P     G+P+W    G+P     G+P+W     G+P     G+P+W     G+P+ｸ",
                                        "   G+P     G+P+W    G+P     G+P+W     G+P+S   G+P+W     G+P+ｸ",
                                        "   G+P     G+P+W    G+P+SL  G+P+W+S'  G+P+S   G+P+W+S'  G+P+ｸ"};
  // Kind 2 takes the multi-snow heading and 0 the one without snow; every other value falls to the
  // general heading.
  rl.text(B + 7, "%s", sj(kHeads[kind == 2 ? 2 : kind == 0 ? 0 : 1]));
  rl.text(B + 8, "%4d     %4d     %4d     %4d     %4d     %4d     %4d", t.governing[q - 1], t.governing[5 + q - 1],
          t.governing[10 + q - 1], t.governing[15 + q - 1], t.governing[20 + q - 1], t.governing[25 + q - 1],
          t.governing[30 + q - 1]);
  rl.text(B + 9, "%s", cases(" ", "%7.3f", "  ", [&](int c) { return t.unit_left[c] * k; }).c_str());
  rl.text(B + 10, "%s", cases(" ", "%7.3f", "  ", [&](int c) { return t.unit_right[c] * k; }).c_str());
  // Only shape 7, the trapezoidal truss, has values for this row. The temporary strings live until
  // the end of the full expression, so either c_str() pointer stays valid through the text call.
  rl.text(
      B + 11, "%s",
      t.shape == 7 ? cases(" ", "%7.3f", "  ", [&](int c) { return t.unit_flat[c] * k; }).c_str() : dashes().c_str());
  using member_value = double (*)(const truss_member_rec&);
  // The order of the entries fixes their fields: entry 0 goes to B + 12 and entry 5 to B + 17.
  // Lambdas without captures convert to plain function pointers, which lets one loop print all six
  // rows.
  static const member_value kStrength[6] = {[](const truss_member_rec& m) -> double { return m.duration; },
                                            [](const truss_member_rec& m) -> double { return m.fc; },
                                            [](const truss_member_rec& m) -> double { return m.fb; },
                                            [](const truss_member_rec& m) -> double { return m.fs; },
                                            [](const truss_member_rec& m) -> double { return m.ft; },
                                            [](const truss_member_rec& m) -> double { return m.fk; }};
  for (int j = 0; j < 6; ++j)
    rl.text(B + 12 + j, "%s", cases(" ", "%7.3f", "  ", [&](int c) { return kStrength[j](*gov[c]); }).c_str());
  // Moments are divided by 100 like the lengths, from cm to m.
  rl.text(B + 18, "%s", cases("", "%8.3f", " ", [&](int c) { return gov[c]->m_max / 100.0; }).c_str());
  rl.text(B + 19, "%s", cases("", "%8.1f", " ", [&](int c) { return gov[c]->q_max; }).c_str());
  rl.text(B + 20, "%s", cases("", "%8.1f", " ", [&](int c) { return gov[c]->n; }).c_str());
  rl.text(B + 21, "%s", marked([&](int c) {
                          return std::make_pair(mark_text(gov[c]->combined_mark), double{gov[c]->sigma});
                        }).c_str());
  rl.text(B + 22, "%s",
          marked([&](int c) { return std::make_pair(mark_text(gov[c]->shear_mark), double{gov[c]->tau}); }).c_str());
  // Deflection is kept per truss and case, not per member, and is shown for the bottom chord
  // alone.
  rl.text(B + 23, "%s",
          q == TRUSS_BOTTOM ? marked([&](int c) {
                                return std::make_pair(mark_text(t.defl_mark_bottom[c]), double{t.defl_bottom[c]});
                              }).c_str()
                            : dashes().c_str());
}

// B is the field offset of the next block, 0 for the left half of a line and 24 for the right.
// Kinds that are skipped do not move it, so the printable blocks of a truss close up.
int truss_list(result_list& rl) {
  snows_rec sn{};
  // A failed read falls back to a zeroed record, whose kind 0 selects the heading without snow,
  // and the chapter is still built.
  if (view_read(WF_SNOWS, 0, sn) < 0) sn = snows_rec{};
  const int16_t kind = sn.kind;
  return truss_each([&rl, kind](int32_t, const kw_truss_rec& t) {
    if (t.name[0] == 0) return true;
    int B = 0;
    for (int q = 1; q <= TRUSS_KINDS; ++q) {
      // One member number outside 1 to t.members in any case drops the whole block, since
      // kind_block follows all seven.
      bool governed = true;
      for (int c = 0; c < TRUSS_CASES; ++c) {
        const int16_t g = t.governing[5 * c + q - 1];
        governed = governed && g >= 1 && g <= t.members;
      }
      if (!governed || t.kind[q - 1].sunpo == 0) continue;
      // Room is asked for at the left block only, because the right block goes onto the line
      // already open.
      if (B == 0 && !rl.room()) return false;
      kind_block(rl, B, t, q, kind);
      if (B == 0) {
        B = kBlockFields;
      } else {
        rl.next();
        B = 0;
      }
    }
    // Closes a half-filled line: three printable blocks fill one line and leave the third alone on
    // the left. B restarts at 0 with each truss, so two trusses never share a line.
    if (B == kBlockFields) rl.next();
    return true;
  });
}

// ---- 731 ---------------------------------------------------------------------------------

// The case 0-5 with the most nails at one end of member m (the first on ties, case 0 when
// none needs any), and that count.
std::pair<int, int16_t> nail_case(const kw_truss_rec& t, int m, bool end_i) {
  int best = 0;
  int16_t most = 0;
  for (int c = 0; c < kNailCases; ++c) {
    const truss_member_rec& x = t.member[c][m];
    const int16_t n = end_i ? x.joint_nails_i : x.joint_nails_j;
    // The strict comparison keeps the earliest case: counts of 4, 6, 6, 5, 0, 0 give case 1 with 6
    // nails.
    if (n > most) most = n, best = c;
  }
  return {best, most};
}

// Writes one line of 731 for the truss it refers to. It holds references, so it must not outlive
// the list or the record, and write() does not ask for room; the caller does that first.
struct nail_line {
  result_list& rl;
  const kw_truss_rec& t;
  int32_t r;
  void write(int c, const char* joint, const char* kind, double p, int count) {
    rl.text(0, "%s", result_name(t.name).c_str());
    rl.text(1, "%s", result_name(t.title).c_str());
    rl.int16(2, r);
    rl.text(3, "%s", truss_case_text(c));
    rl.text(4, "%s", joint);
    rl.text(5, "%s", kind);
    rl.text(6, "%s", master_name<wk_kgtai_rec>(WF_WK_KGTAI, t.kgtai).c_str());
    rl.text(7, "%s", shear_kind_text(t.nail_faces));
    rl.text(8, "%s", num("%6.0f", p).c_str());
    rl.text(9, "%3d", count);
    rl.next();
  }
};

constexpr int kJoints = 100;  // joints of one member kind

// The nail lines of one truss; false when the list is full.
bool truss_nail_lines(result_list& rl, int32_t r, const kw_truss_rec& t) {
  nail_line out{rl, t, r};
  // Kind and nodes are read from case 0, and the same index m is then used in the other cases.
  const truss_member_rec* m0 = t.member[0];
  for (int q = 1; q <= TRUSS_KINDS; ++q) {
    std::vector<int16_t> joints;
    for (int m = 0; m < t.members; ++m) {
      if (m0[m].kind != q) continue;
      // Nodes are kept once each, in order of first appearance, which is also the order of the
      // lines. Past kJoints no further node is taken.
      for (int16_t n : {m0[m].node_i, m0[m].node_j})
        if (joints.size() < kJoints && std::find(joints.begin(), joints.end(), n) == joints.end()) joints.push_back(n);
    }
    // Struts and diagonals get a line for each member at the joint, other kinds only for the first
    // member found there. Two diagonals meeting at node 5 give two lines, two bottom-chord members
    // give one.
    const bool every = q == TRUSS_STRUT || q == TRUSS_DIAGONAL;
    for (int16_t j : joints) {
      for (int m = 0; m < t.members; ++m) {
        if (m0[m].kind != q || (m0[m].node_i != j && m0[m].node_j != j)) continue;
        // The nail count is taken at the end of the member that lies on joint j.
        const auto [c, count] = nail_case(t, m, m0[m].node_i == j);
        if (!rl.room()) return false;
        char at[16];
        plat_snprintf(at, sizeof at, "%3d", j);
        // The nail value is multiplied by the duration factor of the case that governs this joint,
        // so it can differ between lines of one truss.
        out.write(c, at, truss_kind_text(q), static_cast<double>(t.nail_p) * t.member[c][m].duration, count);
        if (!every) break;
      }
    }
  }
  // The bottom-chord splice: the most nails over the spliced bottom-chord members.
  int best_c = 0, best_m = -1;
  int16_t most = 0;
  for (int m = 0; m < t.members; ++m) {
    // Only bottom-chord members with end code 0 count as spliced, and their nails_i is compared,
    // not the joint counts used above.
    if (m0[m].kind != TRUSS_BOTTOM || m0[m].end_code != 0) continue;
    for (int c = 0; c < kNailCases; ++c)
      if (t.member[c][m].nails_i > most) most = t.member[c][m].nails_i, best_c = c, best_m = m;
  }
  const double p = best_m < 0 ? 0.0 : static_cast<double>(t.nail_p) * t.member[best_c][best_m].duration;
  // Without a spliced member that needs nails best_m stays -1, p is 0 and no splice line is
  // written.
  if (p != 0.0) {
    if (!rl.room()) return false;
    out.write(best_c, sj(" －"), sj("下弦継用"), p, most);
  }
  return true;
}

int truss_nails(result_list& rl) {
  return truss_each([&rl](int32_t r, const kw_truss_rec& t) { return t.name[0] == 0 || truss_nail_lines(rl, r, t); });
}

// ---- 732 ---------------------------------------------------------------------------------

int truss_forces(result_list& rl) {
  out_memo_rec memo{};
  view_read(WF_OUT_MEMO, 0, memo);
  const uint8_t* chosen = memo.options + OMO_557_CASES;
  for (int c = 0; c < TRUSS_CASES; ++c) comp_logf(sj("屋根トラス部材応力表  LCASE[ %d ] = %d\n"), c, chosen[c]);
  // With no options in force all seven cases are listed; otherwise only those whose flag is
  // exactly 1.
  const bool filter = view().sel.options_in_force != 0;
  return truss_each([&](int32_t r, const kw_truss_rec& t) {
    if (t.name[0] == 0) return true;
    for (int c = 0; c < TRUSS_CASES; ++c) {
      if (filter && chosen[c] != 1) continue;
      // Running the kinds outside the members groups the lines of a case by kind, in member order
      // within each.
      for (int q = 1; q <= TRUSS_KINDS; ++q)
        for (int m = 0; m < t.members; ++m) {
          const truss_member_rec& x = t.member[c][m];
          if (x.kind != q) continue;
          if (!rl.room()) return false;
          rl.text(0, "%s", result_name(t.name).c_str());
          rl.text(1, "%s", result_name(t.title).c_str());
          rl.int16(2, r);
          rl.text(3, "%s", truss_case_text(c));
          rl.int16(4, c);
          rl.int16(5, x.member);
          rl.text(6, "%s", truss_kind_text(q));
          rl.text(7, "%s", num("%7.3f", x.length / 100.0).c_str());
          rl.text(8, "%s", num("%8.1f", x.n_i).c_str());
          rl.text(9, "%s", num("%8.2f", x.q_i).c_str());
          rl.text(10, "%s", num("%8.2f", x.q_j).c_str());
          rl.text(11, "%s", num("%9.3f", x.m_i / 100.0).c_str());
          rl.text(12, "%s", num("%9.3f", x.m_j / 100.0).c_str());
          rl.text(13, "%s", num("%9.3f", x.m_0 / 100.0).c_str());
          rl.next();
        }
    }
    return true;
  });
}

}  // namespace

// ---- Shared with the sketches ------------------------------------------------------------

special_read truss_read(int32_t r, kw_truss_rec& t) {
  if (view_read(WF_KW_TRUSS, r, t) < 0) return SPECIAL_FAILED;
  // Loops over member[c][m] run up to t.members, so a count outside the array must not pass. A
  // count of 0 is accepted and simply yields no lines.
  if (t.members < 0 || t.members > TRUSS_MEMBERS) {
    comp_logf("KW_TRUSS record %d: %d members, more than the record holds; the truss is left out\n", r, t.members);
    return SPECIAL_BAD;
  }
  return SPECIAL_OK;
}

// Shapes outside 1 to 7 give a blank text of the same 16 columns, so what follows in the field
// keeps its place.
const char* truss_shape_text(int shape) {
  static const char* const kText[8] = {"                ", "キングトラス    ", "クイーントラス  ", "フィンクトラス  ",
                                       "ハウトラス      ", "アティックトラス", "シザーズトラス  ", "台形トラス      "};
  return sj(kText[shape >= 1 && shape <= 7 ? shape : 0]);
}

// Kinds count from 1; 0 and anything above 5 give an empty text.
const char* truss_kind_text(int kind) {
  static const char* const kText[6] = {"", "下弦材", "上弦材", " 束材 ", " 斜材 ", "平行材"};
  return kind >= 1 && kind <= 5 ? sj(kText[kind]) : "";
}

// The texts are padded to 22 columns, the width of the longest one.
const char* truss_case_text(int c) {
  static const char* const kText[7] = {"固定＋積載            ", "固定＋積載＋風圧      ", "固定＋積載＋長雪      ",
                                       "固定＋積載＋長雪＋風圧", "固定＋積載＋短雪      ", "固定＋積載＋短雪＋風圧",
                                       "固定＋クリープ        "};
  return c >= 0 && c <= 6 ? sj(kText[c]) : "";
}

// The builders are local to this unit, so these bindings are the only way to reach them.
void calc_truss_bind() {
  calc_case_bind(728, truss_list);
  calc_case_bind(731, truss_nails);
  calc_case_bind(732, truss_forces);
}
