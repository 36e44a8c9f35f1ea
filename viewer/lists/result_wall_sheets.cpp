// The check sheets of the walls of wall-type concrete storeys, one sheet (one data line of
// 48 text fields, a row of the sheet each) per wall pier in the wall-frame model's order:
// every checked wall (code 151, "壁断面検定"), the walls chosen for listing (157, "部材指定")
// and the failing walls (161, "NGのみ"). A subset list prints a wall from the first record
// of its file with the wall's name. Three-column fields hold the wall head, the middle and
// the wall foot.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/wallframe.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kAll = 151, kChosen = 157, kFailing = 161;
constexpr int kHeadingColumn = 27;  // where a subset list puts its name into the heading

// Three values by one format and separators: "%7.1f  | %7.1f  |  %7.1f" and its kin.
std::string three(const char* fmt, const char* sep1, const char* sep2, const char* lead, double a, double b,
                  double c) {
  return lead + result_num(fmt, a) + sep1 + result_num(fmt, b) + sep2 + result_num(fmt, c);
}
// Three values by position (head, middle, foot) of a [3][n] table at column c.
template <size_t N>
std::string by_pos(const char* fmt, const char* sep1, const char* sep2, const char* lead, const float (&v)[3][N],
                   size_t c, double scale = 1.0) {
  return three(fmt, sep1, sep2, lead, v[0][c] / scale, v[1][c] / scale, v[2][c] / scale);
}
// The same with each value followed by the mark of its position: "*" where bit 0x01, 0x02
// or 0x04 of the byte is set, else a blank.
std::string marked(const char* fmt, const char* sep1, const char* sep2, const char* lead, const double (&v)[3],
                   uint8_t bits) {
  const char* m[3];
  for (int p = 0; p < 3; ++p) m[p] = (bits & (1u << p)) ? "*" : " ";
  return lead + result_num(fmt, v[0]) + m[0] + sep1 + result_num(fmt, v[1]) + m[1] + sep2 + result_num(fmt, v[2]) +
         m[2];
}
template <size_t N>
std::string marked_pos(const char* fmt, const char* sep1, const char* sep2, const char* lead, const float (&v)[3][N],
                       size_t c, uint8_t bits) {
  const double d[3] = {v[0][c], v[1][c], v[2][c]};
  return marked(fmt, sep1, sep2, lead, d, bits);
}

// The wall bars of one kind: the diameters and pitch at the left (d1, d2, p1) and at the
// right (d3, d4, p2), with the letter of the bar layout (1 S, 2 W, 3 T) put into both halves.
std::string wall_bar_text(int d1, int d2, int p1, int d3, int d4, int p2, int kind) {
  char buf[96];
  int at[2];
  if (d2 == 0 && d4 == 0) {
    plat_snprintf(buf, sizeof buf, "    D%-2d@%3d     |    D%-2d@%3d ", d1, p1, d3, p2);
    at[0] = 11, at[1] = 28;
  } else if (d4 == 0) {
    plat_snprintf(buf, sizeof buf, "  D%-2d,D%-2d@%3d   |    D%-2d@%3d ", d1, d2, p1, d3, p2);
    at[0] = 13, at[1] = 28;
  } else if (d2 == 0) {
    plat_snprintf(buf, sizeof buf, "    D%-2d@%3d     |  D%-2d,D%-2d@%3d ", d1, p1, d3, d4, p2);
    at[0] = 11, at[1] = 30;
  } else {
    plat_snprintf(buf, sizeof buf, "  D%-2d,D%-2d@%3d   |  D%-2d,D%-2d@%3d ", d1, d2, p1, d3, d4, p2);
    at[0] = 13, at[1] = 30;
  }
  static constexpr char kLetter[4] = {0, 'S', 'W', 'T'};
  std::string s = buf;
  if (kind >= 1 && kind <= 3)
    for (int i : at)
      if (static_cast<size_t>(i) < s.size()) s[static_cast<size_t>(i)] = kLetter[kind];
  return s;
}

void sheet(result_list& rl, const kw_cdaw_rec& w, const wt_elm_rec& e, bool bond) {
  rl.text(0, "%10s   %s %s", result_name(w.label).c_str(), w.ng != 0 ? "NG" : "", w.bond_note != 0 ? "*1" : "");
  char pos[64];
  member_pos_name(pos, sizeof pos, e);
  rl.text(1, " %5s %5s%s %s", result_column_storey(w.level).c_str(),
          result_line_name(w.dir == 0 ? 0 : 1, w.line).c_str(), sj("通り"), pos);
  rl.text(2, "%s", three("%6.3f", "  |  ", "  |   ", "", w.h, w.h_clear[0], w.h_clear[1]).c_str());
  rl.text(3, "    %s    |   %s", result_num("%6.3f", w.h_rest).c_str(), result_num("%6.3f", w.offsets).c_str());
  rl.text(4, " %d      |  %s   |    %d", w.shear_kind + 1, result_num("%5.2f", w.n_factor).c_str(), w.strength + 1);
  rl.text(5, "%s", sj("壁 頭   |  中  央  |   壁 脚"));
  rl.text(6, "    0.000 |   %s |    %s", result_num("%6.3f", w.h / 2).c_str(), result_num("%6.3f", w.h).c_str());
  std::string t;
  for (int p = 0; p < 3; ++p)
    t += (p == 0 ? "" : p == 1 ? "|" : "| ") + result_num("%4.1f", w.t[p][0]) + "(" + result_num("%4.1f", w.t[p][1]) + ")";
  rl.text(7, "%s", t.c_str());
  for (int i = 0; i < 2; ++i)
    rl.text(8 + i, "%s", by_pos("%6.3f", " |   ", " |    ", "   ", w.d, static_cast<size_t>(i), 100.0).c_str());
  rl.text(10, "              %s", result_num("%5.1f", w.dc).c_str());
  rl.text(11, "              %s", result_num("%5.1f", w.n_long).c_str());
  // Two values the layout leaves unnamed (bytes 256-267; the check writes 0).
  rl.text(12, "     %s      |    %s", result_num("%5.1f", result_at<float>(w, 260)).c_str(),
          result_num("%5.1f", result_at<float>(w, 264)).c_str());
  rl.text(13, "%s", by_pos("%7.1f", "  | ", "  |  ", " ", w.m_col, 0).c_str());
  for (int i = 0; i < 2; ++i)
    rl.text(14 + i, "%s", by_pos("%9.1f", " |", " | ", " ", w.m_set, static_cast<size_t>(i)).c_str());
  rl.text(16, "%s", by_pos("%7.1f", "  | ", "  |  ", " ", w.m_col, 2).c_str());
  rl.text(17, "%s", by_pos("%7.1f", "  | ", "  |  ", " ", w.m_col, 3).c_str());
  // End bars of rows 1 to 3 at both ends; row 3 may have a second size.
  for (int row = 0; row < 2; ++row)
    rl.text(18 + row, "  %2d-D%-2d  |          |   %2d-D%-2d", w.bar_count[0][row], w.bar_size[0][row],
            w.bar_count[1][row], w.bar_size[1][row]);
  if (static_cast<int8_t>(w.size2[0]) > 0)
    rl.text(20, "%2d-D%-2d-D%-2d |          |%2d-D%-2d-D%-2d", w.bar_count[0][2], w.bar_size[0][2], w.size2[0],
            w.bar_count[1][2], w.bar_size[1][2], w.size2[1]);
  else
    rl.text(20, "   %2d-D%-2d  |          |   %2d-D%-2d", w.bar_count[0][2], w.bar_size[0][2], w.bar_count[1][2],
            w.bar_size[1][2]);
  // Allowable moments of columns 0, 3, 1, 2 with the marks of the columns 0, 3, 1, 2 failing.
  rl.text(21, "%s", marked_pos("%8.1f", " |", " | ", "", w.ma, 0, w.bend_ng[0]).c_str());
  rl.text(22, "%s", marked_pos("%6.1f", " |  ", " |   ", "  ", w.ma, 1, w.bend_ng[3]).c_str());
  rl.text(23, "%s", marked_pos("%6.1f", " |  ", " |   ", "  ", w.ma, 2, w.bend_ng[1]).c_str());
  rl.text(24, "%s", marked_pos("%6.1f", " |  ", " |   ", "  ", w.ma, 3, w.bend_ng[2]).c_str());
  rl.text(25, "%s", three("%6.2f", " |   ", " |    ", "   ", w.at_req[0], w.at_req[1], w.at_req[2]).c_str());
  // Design shears (kN).
  rl.text(26, "%s", by_pos("%6.1f", "  |  ", "  |   ", "  ", w.qd, 0, 1000.0).c_str());
  for (int i = 0; i < 2; ++i)
    rl.text(27 + i, "%s", by_pos("%6.1f", "  |  ", "  |   ", "  ", w.q_set, static_cast<size_t>(i), 1000.0).c_str());
  rl.text(29, "%s", by_pos("%6.1f", "  |  ", "  |   ", "  ", w.qd, 2, 1000.0).c_str());
  rl.text(30, "%s", by_pos("%6.1f", "  |  ", "  |   ", "  ", w.qd, 3, 1000.0).c_str());
  // The short-term mean shear stress, "*" where it passes the allowable one.
  {
    const double v[3] = {w.tau[0][1], w.tau[1][1], w.tau[2][1]};
    const uint8_t bits = static_cast<uint8_t>((w.tau_over[0][1] ? 1 : 0) | (w.tau_over[1][1] ? 2 : 0) |
                                              (w.tau_over[2][1] ? 4 : 0));
    rl.text(31, "%s", marked("%6.2f", "|   ", "|    ", "   ", v, bits).c_str());
  }
  // Ultimate moments at the top and the bottom (N·cm shown in kN·m).
  for (int i = 0; i < 2; ++i)
    rl.text(32 + i, "%s |          | %s", result_num("%9.1f", w.mu[0][i] / 100000.0).c_str(),
            result_num("%9.1f", w.mu[1][i] / 100000.0).c_str());
  for (int i = 0; i < 2; ++i)
    rl.text(34 + i, "%s", by_pos("%8.1f", " | ", " |  ", " ", w.qd12, static_cast<size_t>(i), 1000.0).c_str());
  rl.text(36, "%s",
          wall_bar_text(w.v_size[0], w.v_size[1], w.v_pitch, w.h_size[0], w.h_size[1], w.h_pitch, w.layout).c_str());
  // The second set of wall bars (the check writes 0).
  rl.text(37, "%s",
          wall_bar_text(w.v_size2[0], w.v_size2[1], w.v_pitch2, w.h_size2[0], w.h_size2[1], w.h_pitch2, w.layout2)
              .c_str());
  rl.text(38, "      %s     |       %s", result_num("%5.2f", w.pw_req_top).c_str(),
          result_num("%4.1f", w.reduction_top).c_str());
  // Allowable shears of columns 0, 3, 1, 2 with the marks of their columns.
  static constexpr int kColumn[4] = {0, 3, 1, 2};
  for (int i = 0; i < 4; ++i) {
    const int c = kColumn[i];
    rl.text(39 + i, "%s", marked_pos("%8.2f", "| ", "|  ", " ", w.qa, static_cast<size_t>(c), w.shear_ng[c]).c_str());
  }
  rl.text(43, "%s", three("%5.2f", " |    ", " |     ", "    ", w.pw_req[0], w.pw_req[1], w.pw_req[2]).c_str());
  if (!bond) {
    rl.text(44, "%s", by_pos("%5.1f", "  |   ", "  |    ", "   ", w.psi_req, 0).c_str());
    rl.text(45, "  %4d    |  %4d    |   %4d", w.bars_req[0][0], w.bars_req[1][0], w.bars_req[2][0]);
    rl.text(46, "  %4d    |  %4d    |   %4d", w.anchor_req[0][0], w.anchor_req[1][0], w.anchor_req[2][0]);
    return;
  }
  // The bond-splitting check of the end bars (short term, first end).
  rl.text(44, "%s", three("%7.2f", " |  ", " |  ", "  ", w.half_d[0], w.half_d[1], w.half_d[2]).c_str());
  rl.text(45, "             %s", result_num("%7.2f", w.fa_split[1][1]).c_str());
  for (int j = 0; j < 2; ++j) {
    const double v[3] = {w.split[0][1][0][j], w.split[1][1][0][j], w.split[2][1][0][j]};
    const char* m[3];
    for (int p = 0; p < 3; ++p) m[p] = w.split_ng[p][1][0][j] != 0 ? "*" : " ";
    rl.text(46 + j, "  %s%s|  %s%s|  %s%s", result_num("%7.2f", v[0]).c_str(), m[0], result_num("%7.2f", v[1]).c_str(),
            m[1], result_num("%7.2f", v[2]).c_str(), m[2]);
  }
}

int case_wall_sheets(result_list& rl) {
  if (rl.code == kChosen) result_patch(*rl.page, 0, kHeadingColumn, sj(" （部材指定）"));
  if (rl.code == kFailing) result_patch(*rl.page, 0, kHeadingColumn, sj(" （NGのみ）"));
  ghan_rec gh{};
  view_read(WF_GHAN, 0, gh);
  const bool bond = gh.bond_check != 0;
  // The subset's records, read once: a wall is printed from the first with its name.
  std::vector<kw_cdaw_rec> sub;
  if (rl.code != kAll) {
    const int32_t n = std::max(0, wfc_rcnt(rl.code));
    for (int32_t r = 0; r < n; ++r) {
      kw_cdaw_rec s{};
      if (view_read(rl.code, r, s) < 0)
        rl.skip(rl.code, r, "cannot be read");
      else
        sub.push_back(s);
    }
  }
  const int32_t checked = wfc_rcnt(WF_KW_CDAW);
  result_frame_walk(rl, [&](const wt_elm_rec& e, int32_t) {
    if (e.kind != WT_PIER || e.check_rec < 0) return WALK_ON;
    if (e.check_rec >= checked) {
      rl.skip(WF_KW_CDAW, e.check_rec, "its wall's check record lies past the file");
      return WALK_ON;
    }
    kw_cdaw_rec w{};
    if (view_read(WF_KW_CDAW, e.check_rec, w) < 0) {
      rl.skip(WF_KW_CDAW, e.check_rec, "cannot be read");
      return WALK_ON;
    }
    if (w.label[0] == 0) return WALK_ON;
    if (rl.code != kAll) {
      const std::string name = result_name(w.label);
      const auto it = std::find_if(sub.begin(), sub.end(), [&](const kw_cdaw_rec& s) { return result_name(s.label) == name; });
      if (it == sub.end()) return WALK_ON;
      w = *it;
    }
    if (!rl.room()) return WALK_END;
    sheet(rl, w, e, bond);
    rl.next();
    return WALK_ON;
  });
  return 0;
}

}  // namespace

void result_wall_sheets_bind() {
  for (int16_t code : {kAll, kChosen, kFailing}) result_case_bind(code, case_wall_sheets);
}
