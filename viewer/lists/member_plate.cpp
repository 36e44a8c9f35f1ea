// The top plate check (186) and the subfloor sheathing check (187) of the beam stage: a line
// for every stored record in file order, with the values of the record's direction and the
// judgements of the demands against the allowables.
#include <cstring>
#include <string>

#include "common/recfile/records/anchor.h"
#include "platform/plat_text.h"
#include "viewer/lists/member_list.h"

namespace {

// "E:OK " when the capacity is larger than the demand, "E:NG " otherwise (a capacity equal to
// the demand fails), "E:― " for a demand of 0.
std::string plate_judgement(const char* what, double demand, double capacity) {
  std::string s = what;
  if (demand == 0)
    s += sj("― ");
  else
    s += capacity > demand ? "OK " : "NG ";
  return s;
}

int top_plates(result_list& rl) {
  for (int32_t i = 0; i < rl.rows; ++i) {
    kw_sd2x4_rec r{};
    if (view_read(WF_KW_SD2X4, i, r) < 0) {
      rl.skip(WF_KW_SD2X4, i, "the top plate check cannot be read");
      continue;
    }
    // A region without the length of either direction is not listed.
    if (r.len[0] == 0 || r.len[1] == 0) continue;
    if (!rl.room()) break;
    const int d = r.dir == 0 ? 0 : 1;
    rl.text(0, "%5s", result_name(r.storey).c_str());
    rl.text(1, "%2s", d == 0 ? sj("Ｘ") : sj("Ｙ"));
    rl.text(2, "%5s", result_name(r.line_lo_x).c_str());
    rl.text(3, "%5s", result_name(r.line_lo_y).c_str());
    rl.text(4, "%5s", result_name(r.line_hi_x).c_str());
    rl.text(5, "%5s", result_name(r.line_hi_y).c_str());
    rl.real(6, r.len[d]);
    rl.real(7, r.qi[d]);
    rl.real(8, r.wind[d]);
    rl.real(9, r.m_seismic[d]);
    rl.real(10, r.m_wind[d]);
    rl.real(11, r.chord_seismic[d]);
    rl.real(12, r.chord_wind[d]);
    const double cap = d == 0 ? r.x_ta : r.y_ta;
    if (d == 0) {
      rl.real(13, r.x_k[1]);
      rl.real(14, r.x_k[0]);
      rl.real(15, r.x_f[1]);
      rl.real(16, r.x_f[0]);
      rl.real(18, r.x_ca);
    } else {
      rl.real(13, r.y_k[1]);
      rl.real(14, r.y_k[0]);
      rl.real(15, r.y_f[1]);
      rl.real(16, r.y_f[0]);
      rl.real(18, r.y_ca);
    }
    rl.real(17, cap);
    const std::string j = plate_judgement("E:", r.chord_seismic[d], cap) + plate_judgement("W:", r.chord_wind[d], cap);
    rl.text(19, "%6s", j.c_str());
    rl.next();
  }
  return 0;
}

// " ― " for a quantity of 0, else "ＯＫ" / "ＮＧ" by the judgement byte; any other byte
// leaves the field empty.
void sheathing_judgement(result_list& rl, int k, float value, uint8_t ng) {
  if (value == 0)
    rl.text(k, "%4s", sj(" ― "));
  else if (ng == 0 || ng == 1)
    rl.text(k, "%4s", ng == 0 ? sj("ＯＫ") : sj("ＮＧ"));
  else
    rl.text(k, "%s", "");
}

int subfloor(result_list& rl) {
  for (int32_t i = 0; i < rl.rows; ++i) {
    kw_spn2x4_rec r{};
    if (view_read(WF_KW_SPN2X4, i, r) < 0) {
      rl.skip(WF_KW_SPN2X4, i, "the subfloor sheathing check cannot be read");
      continue;
    }
    if (!rl.room()) break;
    rl.text(0, "%5s", result_name(r.storey).c_str());
    rl.text(1, "%5s", result_name(r.line).c_str());
    rl.text(2, "%6.2f%s", static_cast<double>(r.length), (r.length_given & 1) != 0 ? "*" : " ");
    rl.int16(3, r.pitch);
    rl.real(4, r.q1);
    rl.text(5, "%4s", sj("地震"));
    for (int k = 0; k < 4; ++k) rl.real(6 + k, r.seismic[k]);
    sheathing_judgement(rl, 10, r.seismic[3], r.ng_seismic);
    if (r.reduction_given != 0) {
      rl.text(11, "%s", sj("Ｑの低減入力あり"));
      rl.text(22, "    (%.1f%s)", 100.0 * r.r, sj("％"));
    } else {
      rl.text(11, "%4s", "");
      rl.text(22, "%4s", "");
    }
    rl.text(12, "%8s", result_name(r.nail).c_str());
    rl.real(13, r.board / 1000.0);
    rl.int16(14, r.nails);
    rl.real(15, r.qa);
    rl.text(16, "%4s", sj("風圧"));
    for (int k = 0; k < 4; ++k) rl.real(17 + k, r.wind[k]);
    sheathing_judgement(rl, 21, r.wind[3], r.ng_wind);
    rl.next();
  }
  return 0;
}

}  // namespace

void member_plate_bind() {
  result_case_bind(WF_KW_SD2X4, top_plates);
  result_case_bind(WF_KW_SPN2X4, subfloor);
}
