// The calculation condition lists (seismic and load coefficients, stiffness, analysis method,
// inflection points, the per-storey and per-level tables, beam and column options, wind,
// external force distribution), the data check report, the outline sheet and the two
// reinforcement master sets of the concrete storeys. Each formats the records of its work
// file (the file with the code's number) at their byte offsets into the fields of its page
// template, in the builder's field order.
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/check_texts.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "platform/plat_ini.h"
#include "platform/plat_text.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/input_lists.h"
#include "viewer/lists/rawrec.h"

namespace {

using namespace list_rec;

// The beam-level (column_level false) or column-level name of WKAI row r; -1 when the row
// cannot be read.
int level_name(int32_t r, bool column_level, std::string& out) {
  wkai_rec a{};
  out.clear();
  if (view_read(WF_WKAI, r, a) < 0) return -1;
  out = column_level ? text_of(a.storey, sizeof a.storey) : text_of(a.beam_level, sizeof a.beam_level);
  return 0;
}

// Master record `number` (from 1) of file n into b; false for a number of 0 or less or a
// failed read.
bool master_rec(int n, int32_t number, std::vector<char>& b) {
  if (number <= 0) {
    b.assign(1, 0);
    return false;
  }
  return read_raw(n, number - 1, b);
}

void put_text(item_page& p, int k, int32_t L, const std::string& s) { field_printf(p, k, L, "%s", s.c_str()); }
void put_utf8(item_page& p, int k, int32_t L, const char* utf8) { field_printf(p, k, L, "%s", sj(utf8)); }

// A case of the common record loop that formats record r of the list's work file (the file
// with the code's number) into line L; the read failing fails the list.
using record_fill = int (*)(item_page& p, int32_t L, const std::vector<char>& b, int32_t r);
template <record_fill Fill>
int with_record(list_line& ln, int32_t r) {
  std::vector<char> b;
  if (!read_raw(ln.code, r, b)) return -1;
  return Fill(*ln.page, ln.line, b, r);
}

// Which records a per-storey list shows.
enum level_rule : int {
  LEVEL_ALL,       // every record
  LEVEL_IN_USE,    // records whose first byte is not 0
  LEVEL_CONCRETE,  // every record, when the lowest storey's bearing walls name their concrete
};
bool concrete_walls_listed();
// A case of a per-storey list: record r formatted into line L after the name of its storey
// in field 0, the column-level name of WKAI row r + 1 (Storey) or the beam-level name of
// row r.
template <record_fill Fill, bool Storey, level_rule Rule>
int with_level(list_line& ln, int32_t r) {
  if (Rule == LEVEL_CONCRETE && !concrete_walls_listed()) return 0;
  std::vector<char> b;
  if (!read_raw(ln.code, r, b)) return -1;
  if (Rule == LEVEL_IN_USE && b[0] == 0) return 0;
  std::string name;
  if (level_name(Storey ? r + 1 : r, Storey, name) < 0) return -1;
  put_text(*ln.page, 0, ln.line, name);
  return Fill(*ln.page, ln.line, b, r);
}

// ---- Seismic and load coefficients (25) --------------------------------------------------
int case_seismic(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  for (int k = 0; k < 4; ++k) field_put_int32(p, k, L, raw_at<int32_t>(b, 4 * static_cast<size_t>(k)));
  field_put_int16(p, 4, L, raw_at<int16_t>(b, 72));
  field_put_int32(p, 5, L, raw_at<int32_t>(b, 88));
  for (int k = 0; k < 8; ++k) field_put_float(p, 6 + k, L, raw_at<float>(b, 16 + 4 * static_cast<size_t>(k)));
  put_utf8(p, 14, L, raw_at<uint8_t>(b, 51) == 1 ? "  各 階 毎" : "下の階に同じ");
  field_put_float(p, 15, L, raw_at<float>(b, 60));
  field_put_float(p, 16, L, raw_at<float>(b, 64));
  put_utf8(p, 17, L, raw_at<uint8_t>(b, 68) == 0 ? "しない" : "す  る");
  field_printf(p, 18, L, "1/%1d", raw_at<uint8_t>(b, 69));
  field_put_int32(p, 19, L, raw_at<uint8_t>(b, 70));
  field_put_int32(p, 20, L, raw_at<int16_t>(b, 84));
  const uint8_t roof = raw_at<uint8_t>(b, 71);
  const char* const kRoof[4] = {"陸屋根", "  切妻", "  寄棟", "  片流れ"};
  if (roof < 4) put_utf8(p, 21, L, kRoof[roof]);
  field_put_int16(p, 22, L, raw_at<int16_t>(b, 92));
  field_put_int16(p, 23, L, raw_at<int16_t>(b, 94));
  field_put_float(p, 24, L, raw_at<float>(b, 96));
  field_put_float(p, 25, L, raw_at<float>(b, 100));
  const uint8_t weight = raw_at<uint8_t>(b, 104), drift = raw_at<uint8_t>(b, 105);
  if (weight < 2) put_utf8(p, 26, L, weight == 0 ? "重い屋根" : "軽い屋根");
  if (drift < 2) put_utf8(p, 27, L, drift == 0 ? "考慮しない" : "考慮する");
  return 1;
}

// ---- Stiffness coefficients (28), analysis method (29), inflection points (30) ------------
int case_stiffness(item_page& p, int32_t L, const std::vector<char>& b, int32_t r) {
  field_put_float(p, 0, L, raw_at<float>(b, 0));
  field_put_float(p, 1, L, raw_at<float>(b, 4));
  return 1;
}

int case_analysis(item_page& p, int32_t L, const std::vector<char>& b, int32_t r) {
  put_utf8(p, 0, L, raw_at<int16_t>(b, 8) != 0 ? "す  る" : "しない");
  field_put_float(p, 1, L, raw_at<float>(b, 12));
  field_put_float(p, 2, L, raw_at<float>(b, 16));
  return 1;
}

int case_inflection(item_page& p, int32_t L, const std::vector<char>& b, int32_t r) {
  put_text(p, 0, L, raw_text(b, 0, 8));
  put_text(p, 1, L, raw_text(b, 8, 8));
  // The roof and foundation rows have no ratio.
  const bool inner = r > 0 && r < p.dnt_max - 1;
  for (int k = 0; k < 2; ++k)
    put_text(p, 2 + k, L, inner ? real_field_text(6, 3, raw_at<float>(b, 16 + 4 * static_cast<size_t>(k))) : "      ");
  return 1;
}

// ---- Bearing walls per storey (31) -------------------------------------------------------
std::string five_bytes(const std::vector<char>& b, size_t off) {
  std::string out;
  char cell[8];
  for (size_t i = 0; i < 5; ++i) {
    std::snprintf(cell, sizeof cell, i ? " %2d" : "%2d", raw_at<uint8_t>(b, off + i));
    out += cell;
  }
  return out;
}

int case_storey_walls(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  std::vector<char> m;
  if (!master_rec(WF_WK_KGTAI, raw_at<int16_t>(b, 2), m)) return -1;
  if (m[0] == 0) {
    line_clear(p, L);
    return 0;
  }
  put_text(p, 1, L, raw_name(m));
  field_printf(p, 2, L, "%4d", raw_at<int16_t>(m, 20));
  if (master_rec(WF_WK_KGTAI, raw_at<int16_t>(b, 26), m)) {
    if (m[0] == 0) {
      line_clear(p, L);
      return 0;
    }
    put_text(p, 3, L, raw_name(m));
  }
  field_printf(p, 4, L, "%4d", raw_at<int16_t>(b, 28));
  for (int i = 0; i < 3; ++i) put_text(p, 5 + i, L, five_bytes(b, 30 + 5 * static_cast<size_t>(i)));
  for (size_t d = 0; d < 2; ++d) {
    if (raw_at<int16_t>(b, 52 + 2 * d) > 0 && master_rec(WF_WK_SUNPO, raw_at<int16_t>(b, 52 + 2 * d), m))
      put_text(p, 8 + 2 * static_cast<int>(d), L, raw_name(m));
    if (raw_at<int16_t>(b, 56 + 2 * d) > 0 && master_rec(WF_WK_KYODO, raw_at<int16_t>(b, 56 + 2 * d), m))
      put_text(p, 9 + 2 * static_cast<int>(d), L, raw_name(m));
  }
  if (!master_rec(WF_MCONC, raw_at<int16_t>(b, 0), m)) return -1;
  if (m[0] == 0) {
    line_clear(p, L);
    return 0;
  }
  put_text(p, 12, L, raw_name(m));
  return 1;
}

// ---- Beams and floors per level (32) -----------------------------------------------------
int case_level_concrete(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  std::vector<char> m;
  field_put_int16(p, 1, L, raw_at<int16_t>(b, 12));
  field_put_int16(p, 2, L, raw_at<int16_t>(b, 14));
  const int16_t refs[3][2] = {{WF_WK_KGTAI, 8}, {WF_MCONC, 0}, {WF_MCONC, 4}};
  const int fields[3] = {3, 5, 6};
  for (int i = 0; i < 3; ++i) {
    if (!master_rec(refs[i][0], raw_at<int16_t>(b, static_cast<size_t>(refs[i][1])), m)) return -1;
    if (m[0] == 0) {
      line_clear(p, L);
      return 0;
    }
    put_text(p, fields[i], L, raw_name(m));
    if (i == 0) field_put_int16(p, 4, L, raw_at<int16_t>(b, 10));
  }
  return 1;
}

// ---- Direct seismic forces (33) and floor areas (34) per level ---------------------------
// Both lists concern the concrete storeys: they are listed when the lowest storey's bearing
// wall record (the last record the bearing wall list shows) names its concrete. The record is
// read here, so the lists do not depend on which list was built before them.
bool concrete_walls_listed() {
  const int32_t n = wfc_rcnt(WF_KI_WL);
  std::vector<char> b;
  return n >= 2 && read_raw(WF_KI_WL, n - 2, b) && raw_at<uint8_t>(b, 0) != 0;
}

int case_direct_seismic(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  put_utf8(p, 1, L, raw_at<int16_t>(b, 32) != 0 ? "有効" : "無効");
  const size_t offs[12] = {0, 8, 16, 24, 36, 44, 4, 12, 20, 28, 40, 48};
  for (int k = 0; k < 12; ++k) field_put_float(p, 2 + k, L, raw_at<float>(b, offs[k]));
  return 1;
}

// Whether the engine computes the areas; the areas are the engine's when it computed them
// (its storey record of the level: the S_S records hold the top storey last), else as given.
int case_floor_areas(item_page& p, int32_t L, const std::vector<char>& b, int32_t r) {
  const int16_t mode = raw_at<int16_t>(b, 8);
  if (mode == 0 || mode == 1) put_utf8(p, 1, L, mode == 0 ? "しない" : "す  る");
  float area = raw_at<float>(b, 0), cant = raw_at<float>(b, 4);
  kw_stor_rec s{};
  const int32_t n = wfc_rcnt(WF_S_S);
  if (mode != 0 && n - 1 - r >= 0 && view_read(WF_KW_STOR, n - 1 - r, s) == 0 && s.sif == 1) {
    area = s.si;
    cant = s.csi;
  }
  field_put_float(p, 2, L, area);
  field_put_float(p, 3, L, cant);
  return 1;
}

// ---- Per-storey reals: stress increase (35), external force distribution (59), beam data
// per level (38) ---------------------------------------------------------------------------
// `Count` floats from byte 0 on into fields 1 on.
template <int Count>
int storey_reals(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  for (int k = 0; k < Count; ++k) field_put_float(p, 1 + k, L, raw_at<float>(b, 4 * static_cast<size_t>(k)));
  return 1;
}

// ---- Drop distances (36) -----------------------------------------------------------------
int case_drops(list_line& ln, int32_t r) {
  const rcnt_rec& rc = view().job.model.rcnt;
  if (r > rc.above + rc.penthouse) return 0;
  std::vector<char> b;
  if (!read_raw(ln.code, r, b)) return -1;
  item_page& p = *ln.page;
  put_text(p, 0, ln.line, raw_text(b, 0, 8));
  put_text(p, 1, ln.line, raw_text(b, 8, 8));
  field_printf(p, 2, ln.line, "%ld", static_cast<long>(raw_at<int32_t>(b, 16)));
  field_printf(p, 3, ln.line, "%ld", static_cast<long>(raw_at<int32_t>(b, 20)));
  return 1;
}

// ---- Beam judgement (37), common beam data (39) ------------------------------------------
int case_beam_judgement(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  field_put_float(p, 0, L, raw_at<float>(b, 0));
  put_utf8(p, 1, L, raw_at<uint8_t>(b, 22) == 1 ? "する" : "しない");
  put_utf8(p, 2, L, raw_at<uint8_t>(b, 21) == 1 ? "耐力式(RC規準式)" : "強度式(ｾﾝﾀｰ式)");
  field_printf(p, 3, L, "%4.2f / %4.2f", static_cast<double>(raw_at<float>(b, 4)), static_cast<double>(raw_at<float>(b, 12)));
  field_printf(p, 4, L, "%4.2f / %4.2f", static_cast<double>(raw_at<float>(b, 8)), static_cast<double>(raw_at<float>(b, 16)));
  put_utf8(p, 5, L, raw_at<uint8_t>(b, 23) == 1 ? "する" : "しない");
  field_put_float(p, 6, L, raw_at<float>(b, 24));
  put_utf8(p, 7, L, raw_at<uint8_t>(b, 28) == 0 ? "梁配筋ﾏｽﾀｾｯﾄによる" : "梁断面ﾘｽﾄによる");
  put_utf8(p, 8, L, raw_at<uint8_t>(b, 30) == 0 ? "センター指針" : "壁式規準(2015年)");
  const uint8_t shear = raw_at<uint8_t>(b, 31);
  put_utf8(p, 9, L, shear == 0   ? "コンクリートの短期せん断応力による"
                    : shear == 1 ? "せん断ひび割れ強度式による"
                                 : "ｺﾝｸﾘｰﾄの短期せん断応力とせん断ひび割れ強度式の大きい方");
  return 1;
}

int case_beam_common(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  for (size_t d = 0; d < 2; ++d) {
    const double alpha = raw_at<float>(b, 8 + 4 * d);
    const int k = static_cast<int>(d);
    switch (raw_at<uint8_t>(b, 4 + d)) {
      case 0: field_printf(p, k, L, sj("1,2式の最小値 α=%3.1f"), alpha); break;
      case 1: put_utf8(p, k, L, "Qd=Qo+ΣMy/l'"); break;
      case 2: field_printf(p, k, L, sj("Qd=QL+α*Qk : α=%3.1f"), alpha); break;
      default: break;
    }
  }
  put_utf8(p, 2, L, raw_at<uint8_t>(b, 2) == 0 ? "しない" : "する");
  put_utf8(p, 3, L, raw_at<uint8_t>(b, 3) == 0 ? "必要鉄筋本数を出力" : "必要定着長さを出力");
  return 1;
}

// ---- Common column data (40), column check formulas (41) ---------------------------------
int case_column_common(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  put_utf8(p, 0, L, raw_at<uint8_t>(b, 3) == 0 ? "j=0.8*l" : "j=7/8(l-dt)");
  put_utf8(p, 1, L, raw_at<uint8_t>(b, 4) == 0 ? "しない" : "する");
  put_utf8(p, 2, L, raw_at<uint8_t>(b, 5) == 0 ? "しない" : "する");
  field_put_int16(p, 3, L, raw_at<int16_t>(b, 6));
  field_put_float(p, 4, L, raw_at<float>(b, 8));
  put_utf8(p, 5, L, raw_at<uint8_t>(b, 12) == 0 ? "必要鉄筋本数を出力" : "必要定着長さを出力");
  field_put_float(p, 6, L, raw_at<float>(b, 16));
  field_put_float(p, 7, L, raw_at<float>(b, 20));
  put_utf8(p, 8, L, raw_at<uint8_t>(b, 13) == 0 ? "ＲＣ規準による" : "壁式規準による(2015年)");
  return 1;
}

int case_column_formulas(list_line& ln, int32_t r) {
  std::vector<char> b;
  if (!read_raw(ln.code, r, b)) return 0;  // a failed read adds no line and does not fail
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  const char* const kFormula[3] = {"1,2式の最小値 : %3.1f", "Qo+ΣMy/b'    : %3.1f", "QL+α*Qk      : %3.1f"};
  for (size_t d = 0; d < 2; ++d) {
    const uint8_t f = raw_at<uint8_t>(b, d);
    if (f < 3) field_printf(p, static_cast<int>(d), L, sj(kFormula[f]), static_cast<double>(raw_at<float>(b, 4 + 4 * d)));
    put_utf8(p, 2 + static_cast<int>(d), L, raw_at<uint8_t>(b, 20 + d) == 0 ? "Ｑａｓ" : "Ｑａｕ");
  }
  return 1;
}

// ---- Wind loads (42) ---------------------------------------------------------------------
int case_wind(item_page& p, int32_t L, const std::vector<char>& b, int32_t) {
  const int reals[6][2] = {{1, 0}, {2, 8}, {4, 24}, {6, 4}, {7, 12}, {9, 28}};
  for (const auto& f : reals) field_put_float(p, f[0], L, raw_at<float>(b, static_cast<size_t>(f[1])));
  for (int k : {3, 5, 8, 10}) put_text(p, k, L, "");
  // The bracketed values belong to the whole building: on the first line only.
  if (L == 0) {
    field_printf(p, 3, L, "[%6.3f]", static_cast<double>(raw_at<float>(b, 32)));
    field_printf(p, 8, L, "[%6.3f]", static_cast<double>(raw_at<float>(b, 36)));
  }
  field_printf(p, 5, L, "%8.2f", static_cast<double>(raw_at<float>(b, 16)));
  field_printf(p, 10, L, "%8.2f", static_cast<double>(raw_at<float>(b, 20)));
  return 1;
}

// ---- Data check report (83) --------------------------------------------------------------
int case_data_check(list_line& ln, int32_t r) {
  chkrsl_rec c{};
  if (view_read(WF_CHKRSL, r, c) < 0) return -1;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  field_printf(p, 0, L, "%03d", c.code);
  if (c.code == 0) {
    put_utf8(p, 5, L, "エラーはありません");
    return 1;
  }
  field_put_int16(p, 1, L, c.code);
  put_text(p, 2, L, text_of(c.category, sizeof c.category));
  field_put_int16(p, 3, L, c.code);
  put_text(p, 4, L, text_of(c.place, sizeof c.place));
  put_text(p, 5, L, check_message(c.code));
  if (c.flag == 11)
    field_printf(p, 6, L, "%19s = %4.1f", check_value_name(c.flag), static_cast<double>(c.value));
  else if (c.flag != 0)
    field_printf(p, 6, L, "%19s = %3d", check_value_name(c.flag), c.count);
  put_utf8(p, 7, L, c.severity == 1 ? "軽度な問題" : "重度な問題");
  return 1;
}

// ---- Outline and designer entry sheet (20) -----------------------------------------------
// The machine text of the installation's settings, as the input program keeps it.
std::string machine_text() {
  char windir[50];
  wfc_windir(windir);
  return plat_profile_get_string("OUTPUT", "kishu", "", std::string(windir) + "\\KOBU_3.ini");
}

int case_outline(list_line& ln, int32_t r) {
  std::vector<char> b;
  if (!read_raw(WF_WEBASE2, r, b)) return -1;
  item_page& p = *ln.page;
  const int32_t L = ln.line;
  const view_job& job = view().job;
  for (int k = 0; k < 5; ++k) put_text(p, k, L, raw_text(b, 64 * static_cast<size_t>(k), 64));
  for (int k = 0; k < 5; ++k) field_put_int16(p, 5 + k, L, raw_at<int16_t>(b, 320 + 2 * static_cast<size_t>(k)));
  field_printf(p, 10, L, "%05ld", static_cast<long>(job.run_number));
  put_text(p, 11, L, job.date_time);
  put_text(p, 12, L, machine_text());
  put_text(p, 13, L, " ");
  put_text(p, 14, L, " ");
  // The confirmation date is written by hand into its empty box (no lone separator in it).
  put_text(p, 15, L, " ");
  for (size_t t = 0; t < 3; ++t)
    for (size_t g = 0; g < 4; ++g)
      put_text(p, 16 + static_cast<int>(4 * t + g), L, raw_text(b, 364 + 192 * g + 64 * t, 64));
  return 1;
}

// ---- Reinforcement master sets of the concrete storeys (57, 60) -------------------------
// Both directions, X then Y, one line per concrete storey: the thresholds of the three
// ranges and the master of each range.
int loop_master_sets(int16_t code, int16_t item) {
  item_page& p = *view_page(item);
  const int master = code == 57 ? static_cast<int>(WF_MLWLL) : static_cast<int>(WF_MLGIR);
  const int32_t lines = 2 * static_cast<int32_t>(p.dnt_max);
  int32_t L = 0;
  std::vector<char> b, m;
  for (size_t d = 0; d < 2; ++d)
    for (int32_t r = 0; r < p.dnt_max && L < lines; ++r) {
      if (!read_raw(code, r, b)) return -1;
      put_text(p, 0, L, d == 0 ? "X" : "Y");
      field_put_int16(p, 1, L, static_cast<int16_t>(d));
      wkai_rec a{};
      view_read(WF_WKAI, r + 1, a);
      if (a.kind == 0) {
        line_clear(p, L);
        continue;
      }
      put_text(p, 2, L, code == 57 ? text_of(a.storey, sizeof a.storey) : text_of(a.beam_level, sizeof a.beam_level));
      for (size_t q = 0; q < 4; ++q) {
        if (!master_rec(master, raw_at<int16_t>(b, 16 + 8 * d + 2 * q), m)) return -1;
        const int16_t t = raw_at<int16_t>(b, 6 * d + 2 * (q < 3 ? q : 2));
        field_printf(p, 3 + static_cast<int>(q), L, sj(q < 3 ? "～%3d   %5s" : "%3d以上  %5s"), t, raw_name(m).c_str());
      }
      ++L;
    }
  return L;
}

}  // namespace

void condition_lists_bind() {
  list_case_bind(20, case_outline);
  list_case_bind(25, with_record<case_seismic>);
  list_case_bind(28, with_record<case_stiffness>);
  list_case_bind(29, with_record<case_analysis>);
  list_case_bind(30, with_record<case_inflection>);
  list_case_bind(31, with_level<case_storey_walls, true, LEVEL_IN_USE>);
  list_case_bind(32, with_level<case_level_concrete, false, LEVEL_IN_USE>);
  list_case_bind(33, with_level<case_direct_seismic, false, LEVEL_CONCRETE>);
  list_case_bind(34, with_level<case_floor_areas, false, LEVEL_CONCRETE>);
  list_case_bind(35, with_level<storey_reals<16>, true, LEVEL_ALL>);
  list_case_bind(36, case_drops);
  list_case_bind(37, with_record<case_beam_judgement>);
  list_case_bind(38, with_level<storey_reals<2>, false, LEVEL_ALL>);
  list_case_bind(39, with_record<case_beam_common>);
  list_case_bind(40, with_record<case_column_common>);
  list_case_bind(41, case_column_formulas);
  list_case_bind(42, with_level<case_wind, true, LEVEL_ALL>);
  list_case_bind(59, with_level<storey_reals<2>, true, LEVEL_ALL>);
  list_case_bind(83, case_data_check);
  list_loop_bind(57, loop_master_sets);
  list_loop_bind(60, loop_master_sets);
}
