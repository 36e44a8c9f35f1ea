// The check sheets of the reinforced-concrete beams of the wall frame, one sheet (one data
// line of 54 text fields, a row of the sheet each) per beam in the wall-frame model's order:
// every checked beam (code 150, "梁断面検定"), the beams chosen for listing (156, "部材指定"),
// the failing beams (160, "NGのみ") and the check at the capacity forces (269, "（保有）").
// A subset list prints a beam from the first record of its file with the beam's label and
// number. Three-column fields hold the left end, the centre and the right end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kAll = 150, kChosen = 156, kFailing = 160, kCapacity = 269;
// Where a subset list puts its name into the sheet's heading.
constexpr int kHeadingColumn = 27;
// A snow moment or shear below this is none: the field shows the values themselves.
constexpr double kSnowNone = 0.00001;

using tri = float[3];

// "%8.2f | %8.2f | %8.2f" and its kin: three values by one format with separators.
std::string three(const char* fmt, const char* sep, double a, double b, double c) {
  return result_num(fmt, a) + sep + result_num(fmt, b) + sep + result_num(fmt, c);
}
std::string f3(double a, double b, double c) { return three("%8.2f", " | ", a, b, c); }
std::string g3(double a, double b, double c) { return three("%7.2f", "  | ", a, b, c); }
std::string e3(double a, double b, double c) { return three("%8.3f", " | ", a, b, c); }
// "%7.2f%s | %7.2f%s | %7.2f%s": each value followed by its one-character mark.
std::string m3(const double (&v)[3], const char* const (&mark)[3]) {
  return result_num("%7.2f", v[0]) + mark[0] + " | " + result_num("%7.2f", v[1]) + mark[1] + " | " +
         result_num("%7.2f", v[2]) + mark[2];
}

// The marks of a bit byte: "*" where bit[i] is set, else a blank.
struct marks {
  const char* m[3];
};
marks bit_marks(uint8_t byte, const uint8_t (&bit)[3], const char* on = "*") {
  marks out{};
  for (int i = 0; i < 3; ++i) out.m[i] = (byte & bit[i]) ? on : " ";
  return out;
}

// The bending bits of the top bars (face 0) or the bottom bars (face 1) at the three positions.
struct face_bits {
  uint8_t b[3];
};
face_bits bend_bits(int face) {
  return {{gdaw_bend_bit(0, face), gdaw_bend_bit(1, face), gdaw_bend_bit(2, face)}};
}

// Main bars of one face: "%dD%2d" with the second row ",%dD%2d" where it has bars.
std::string bar_text(const kw_gdaw_rec& g, int face) {
  std::string s;
  for (int p = 0; p < 3; ++p) {
    const int16_t* b = g.bars[p][face];
    if (p > 0) s += " ";
    s += result_int("%d", b[0]) + result_int("D%2d", b[1]);
    if (b[2] != 0)
      s += result_int(",%d", b[2]) + result_int("D%2d", b[3]);
    else
      s += "     ";
    if (p < 2) s += "|";
  }
  return s;
}

const char* layer_text(int16_t code, char (&buf)[12]) {
  if (code == 1) return "single";
  if (code == 2) return "double";
  plat_snprintf(buf, sizeof buf, "%d", code);
  return buf;
}

// The name of the beam's list entry: the beam section list's name, else the number of its
// own reinforcement, else nothing.
std::string list_name(const kw_gdaw_rec& g) {
  if (g.head.section_list != 0) {
    gdlist_rec d{};
    view_read(WF_GDLIST, g.head.section_list - 1, d);
    char buf[32];
    plat_snprintf(buf, sizeof buf, "%8s", result_name(d.name).c_str());
    return buf;
  }
  if (g.head.own_bars != 0) return result_int("No.(%d)", g.head.own_bars);
  return "";
}

void sheet(result_list& rl, const kw_gdaw_rec& g, const wt_elm_rec& e, bool bond) {
  const bool capacity = rl.code == kCapacity;

  rl.text(0, "%s  %s  %s %s %s", result_name(g.head.label).c_str(), list_name(g).c_str(),
          g.head.bend_ng != 0 || g.head.shear_ng != 0 ? "NG" : "", g.head.bond_ng != 0 ? "*1" : "",
          g.head.pw_max_cut != 0 || g.head.pw_min_raised != 0 ? "*2" : "");
  char pos[64];
  member_pos_name(pos, sizeof pos, e);
  rl.text(1, " %5s %5s%s %s", result_beam_storey(g.head.level).c_str(), result_line_name(g.head.dir == 0 ? 0 : 1, g.head.line).c_str(),
          sj("通り"), pos);
  rl.text(2, "    %s     |    %s", result_num("%6.3f", g.span / 100.0).c_str(), result_num("%6.3f", g.clear_span / 100.0).c_str());
  rl.text(3, "    %s     |    %s", result_num("%6.3f", g.a1 / 100.0).c_str(), result_num("%6.3f", g.a1_l / 100.0).c_str());
  rl.text(4, "    %d    |    %s  |     %d", g.head.shear_choice + 1, result_num("%4.2f", g.alpha3).c_str(), g.head.ultimate + 1);
  rl.text(5, "%s", sj(" 左  端  |  中  央  |  右  端"));
  const tri* section[4] = {&g.b, &g.D, &g.d, &g.j};
  for (int i = 0; i < 4; ++i) {
    const tri& v = *section[i];
    rl.text(6 + i, " %s   |  %s   |  %s", result_num("%5.1f", v[0]).c_str(), result_num("%5.1f", v[1]).c_str(),
            result_num("%5.1f", v[2]).c_str());
  }
  const auto& mg = g.m_group;
  rl.text(10, "%s", g3(mg[0][0], mg[1][0], mg[2][0]).c_str());
  rl.text(11, "%s", f3(g.mk_case[0][0], g.mk_case[1][0], g.mk_case[2][0]).c_str());
  if (capacity)
    rl.text(12, "         |          |         ");
  else
    rl.text(12, "%s", f3(g.mk_case[0][1], g.mk_case[1][1], g.mk_case[2][1]).c_str());
  // The snow moment as its excess over the long-term one, where the beam carries snow.
  const bool snow_m = std::fabs(mg[0][2]) >= kSnowNone || std::fabs(mg[1][2]) >= kSnowNone ||
                      std::fabs(mg[2][2]) >= kSnowNone;
  if (snow_m)
    rl.text(13, "%s", f3(mg[0][2] - mg[0][0], mg[1][2] - mg[1][0], mg[2][2] - mg[2][0]).c_str());
  else
    rl.text(13, "%s", f3(mg[0][2], mg[1][2], mg[2][2]).c_str());
  rl.text(14, "%s", f3(mg[0][3], mg[1][3], mg[2][3]).c_str());
  rl.text(15, "%s", bar_text(g, 0).c_str());
  rl.text(16, "%s", bar_text(g, 1).c_str());

  // Allowable moments with the marks of the columns that fail them.
  const face_bits top = bend_bits(0), bottom = bend_bits(1);
  auto ma = [&](int c) { return std::array<double, 3>{g.ma[0][c], g.ma[1][c], g.ma[2][c]}; };
  auto put_m3 = [&](int k, int c, const marks& mk) {
    const auto v = ma(c);
    const double vals[3] = {v[0], v[1], v[2]};
    rl.text(k, "%s", m3(vals, mk.m).c_str());
  };
  put_m3(17, 0, bit_marks(g.bend_ng_col[0], top.b));
  put_m3(18, 1, bit_marks(g.bend_ng_col[0], bottom.b));
  // The seismic allowable moments: "S" where the snow column fails, then "$" where the right
  // loading and "*" where the left loading fails, in this order over the mark character.
  for (int face = 0; face < 2; ++face) {
    const face_bits& fb = face == 0 ? top : bottom;
    const auto v = ma(2 + face);
    const double vals[3] = {v[0], v[1], v[2]};
    std::string t = m3(vals, bit_marks(g.bend_ng_col[3], fb.b, "S").m);
    static constexpr size_t kMarkAt[3] = {7, 18, 29};
    for (int p = 0; p < 3; ++p) {
      if (kMarkAt[p] >= t.size()) continue;
      if (g.bend_ng_col[2] & fb.b[p]) t[kMarkAt[p]] = '$';
      if (g.bend_ng_col[1] & fb.b[p]) t[kMarkAt[p]] = '*';
    }
    rl.text(19 + face, "%s", t.c_str());
  }
  for (int face = 0; face < 2; ++face)
    rl.text(21 + face, " %s  |  %s  |  %s", result_num("%6.2f", g.a_req[0][face]).c_str(),
            result_num("%6.2f", g.a_req[1][face]).c_str(), result_num("%6.2f", g.a_req[2][face]).c_str());

  const auto& qg = g.q_group;
  rl.text(23, "%s", f3(qg[0][0], qg[1][0], qg[2][0]).c_str());
  rl.text(24, "%s", f3(g.qk_case[0][0], g.qk_case[1][0], g.qk_case[2][0]).c_str());
  if (capacity)
    rl.text(25, "         |          |         ");
  else
    rl.text(25, "%s", f3(g.qk_case[0][1], g.qk_case[1][1], g.qk_case[2][1]).c_str());
  // The snow shear as its excess, where one is positive (a signed compare, unlike the moment).
  const bool snow_q = qg[0][2] >= kSnowNone || qg[1][2] >= kSnowNone || qg[2][2] >= kSnowNone;
  if (snow_q)
    rl.text(26, "%s", f3(qg[0][2] - qg[0][0], qg[1][2] - qg[1][0], qg[2][2] - qg[2][0]).c_str());
  else
    rl.text(26, "%s", f3(qg[0][2], qg[1][2], qg[2][2]).c_str());
  for (int c = 3; c < 6; ++c) rl.text(24 + c, "%s", f3(qg[0][c], qg[1][c], qg[2][c]).c_str());
  for (int i = 0; i < 2; ++i)
    rl.text(30 + i, "%s |          | %s", result_num("%8.2f", g.my[i]).c_str(), result_num("%8.2f", g.my[2 + i]).c_str());
  for (int c = 0; c < 4; ++c) rl.text(32 + c, "%s", e3(g.alpha[0][c], g.alpha[1][c], g.alpha[2][c]).c_str());
  char l0[12], l1[12], l2[12];
  rl.text(36, " %6s  |  %6s  |  %6s", layer_text(g.stirrups[0][0], l0), layer_text(g.stirrups[1][0], l1),
          layer_text(g.stirrups[2][0], l2));
  rl.text(37, "D%-2d-@%-3d | D%-2d-@%-3d | D%-2d-@%-3d", g.stirrups[0][1], g.stirrups[0][2], g.stirrups[1][1],
          g.stirrups[1][2], g.stirrups[2][1], g.stirrups[2][2]);
  // Allowable shears by column (long-term, snow, left, right) with the marks of their column.
  static constexpr uint8_t kPosBit[3] = {0x01, 0x02, 0x04};
  static constexpr int kShearColumn[4] = {0, 3, 1, 2};
  for (int i = 0; i < 4; ++i) {
    const int c = kShearColumn[i];
    const double vals[3] = {g.qa[0][c], g.qa[1][c], g.qa[2][c]};
    rl.text(38 + i, "%s", m3(vals, bit_marks(g.shear_ng_col[c], kPosBit).m).c_str());
  }
  rl.text(42, "%s", e3(g.pw_req[0], g.pw_req[1], g.pw_req[2]).c_str());

  if (bond) {
    // The bond stresses of the bond check.
    rl.text(43, "%s", g3(g.ld[0], g.ld[1], g.ld[2]).c_str());
    for (int k = 0; k < 2; ++k)
      rl.text(44 + k, "    %s    |   %s", result_num("%7.2f", g.fa[k][0]).c_str(), result_num("%7.2f", g.fa[k][1]).c_str());
    for (int i = 0; i < 8; ++i) {
      double vals[3];
      const char* mk[3];
      for (int p = 0; p < 3; ++p) {
        vals[p] = (&g.tau[p][0][0][0])[i];
        mk[p] = (&g.tau_ng[p][0][0][0])[i] != 0 ? "*" : " ";
      }
      rl.text(46 + i, "%s", m3(vals, mk).c_str());
    }
  } else {
    // The required bond perimeters, bar counts and development lengths.
    for (int face = 0; face < 2; ++face)
      rl.text(43 + face, "%s", g3(g.psi_req[0][face], g.psi_req[1][face], g.psi_req[2][face]).c_str());
    for (int face = 0; face < 2; ++face)
      rl.text(45 + face, "  %2d     |   %2d     |   %2d", g.ld_req[0][2 + face], g.ld_req[1][2 + face],
              g.ld_req[2][2 + face]);
    for (int face = 0; face < 2; ++face)
      rl.text(47 + face, "%4d     | %4d     | %4d", g.ld_req[0][face], g.ld_req[1][face], g.ld_req[2][face]);
  }
}

// The records of a subset file (or of the check at the capacity forces), read once: a beam
// is printed from the first one with its label and number.
struct subset {
  std::vector<kw_gdaw_rec> recs;
  const kw_gdaw_rec* find(const kw_gdaw_rec& g) const {
    const std::string label = result_name(g.head.label);
    for (const kw_gdaw_rec& r : recs)
      if (r.head.number == g.head.number && result_name(r.head.label) == label) return &r;
    return nullptr;
  }
};

int case_beam_sheets(result_list& rl) {
  if (rl.code == kChosen) result_patch(*rl.page, 0, kHeadingColumn, sj(" （部材指定）"));
  if (rl.code == kFailing) result_patch(*rl.page, 0, kHeadingColumn, sj(" （NGのみ）"));
  ghan_rec gh{};
  view_read(WF_GHAN, 0, gh);
  const bool bond = gh.bond_check != 0;
  subset sub;
  if (rl.code != kAll) {
    const int32_t n = std::max(0, wfc_rcnt(rl.code));
    for (int32_t r = 0; r < n; ++r) {
      kw_gdaw_rec s{};
      if (view_read(rl.code, r, s) < 0) {
        rl.skip(rl.code, r, "cannot be read");
        continue;
      }
      sub.recs.push_back(s);
    }
  }
  const int32_t checked = wfc_rcnt(WF_KW_GDAW);
  result_frame_walk(rl, [&](const wt_elm_rec& e, int32_t) {
    if (e.kind != WT_BEAM || e.check_rec < 0) return WALK_ON;
    if (e.check_rec >= checked) {
      rl.skip(WF_KW_GDAW, e.check_rec, "its beam's check record lies past the file");
      return WALK_ON;
    }
    kw_gdaw_rec g{};
    if (view_read(WF_KW_GDAW, e.check_rec, g) < 0) {
      rl.skip(WF_KW_GDAW, e.check_rec, "cannot be read");
      return WALK_ON;
    }
    if (g.head.label[0] == 0) return WALK_ON;
    if (rl.code != kAll) {
      const kw_gdaw_rec* s = sub.find(g);
      if (!s) return WALK_ON;
      g = *s;
    }
    if (!rl.room()) return WALK_END;
    sheet(rl, g, e, bond);
    rl.next();
    return WALK_ON;
  });
  return 0;
}

}  // namespace

void result_beam_sheets_bind() {
  for (int16_t code : {kAll, kChosen, kFailing, kCapacity}) result_case_bind(code, case_beam_sheets);
}
