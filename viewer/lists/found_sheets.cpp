// The allowable capacity sheets of the pile specifications (108): for every specification the
// pile list refers to (master record, pile-type sheet, entry; once each, in the order of
// their first reference), the sheet as the project's pile master image holds it: guideline
// and pile-type names, the material rows by pile kind, the table of section properties and
// capacities with a column per diameter, and the formula of the long-term capacity with its
// coefficients. The specifications of the certified methods (guideline 5) have a layout of
// their own with the α of their formula. Numbers are printed as the image holds them.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "common/recfile/records/pile.h"
#include "platform/plat_text.h"
#include "viewer/lists/found_list.h"

namespace {

constexpr int kCertified = 5;   // the guideline of the certified methods

struct sheet_ref {
  int16_t master = 0, type = 0, entry = 0;
  bool operator==(const sheet_ref&) const = default;
};

// One line of the item: the writes of its fields. A text longer than the field's 99 bytes is
// cut on a whole character, and the run log says so once.
struct sheet {
  result_list& rl;
  const pmas_item& e;
  bool cut_logged = false;
  float F(int j) const { return e.f[j]; }
  void put(int k, const std::string& s) {
    if (s.size() > FIELD_TEXT_BYTES - 1 && !cut_logged) {
      cut_logged = true;
      comp_logf("list of code %d: field %d of line %d is %zu bytes long, cut to %d\n", rl.code, k, rl.L, s.size(),
                FIELD_TEXT_BYTES - 1);
    }
    rl.text(k, "%s", s.c_str());
  }
  void label(int k, const char* utf8) { put(k, sj(utf8)); }
  // A label in field k and a value in field k + 1.
  void pair(int k, const char* utf8, const std::string& value) {
    label(k, utf8);
    put(k + 1, value);
  }
  std::string num(const char* fmt, int j) const { return result_num(fmt, F(j)); }
  std::string two(const char* fmt, int a, int b) const {
    return result_num(fmt, F(a)) + "  " + result_num(fmt, F(b));
  }
  std::string ld() const { return "L/d - " + num("%3.0f", PMAS_LD_REDUCE); }
};

std::string bounded(const char* t, size_t n) { return std::string(t, strnlen(t, n)); }

const char* class_text(int kind, int8_t c) {
  static const char* const kPrecast[7] = {"    ", "Ａ種", "Ｂ種", "Ｃ種", "Ｄ種", "Ｅ種", "Ｆ種"};
  static const char* const kPrc[7] = {"    ", "Ⅰ種", "Ⅱ種", "Ⅲ種", "Ⅳ種", "Ⅴ種", "Ⅵ種"};
  if (c < 0 || c > 6) return "    ";
  return sj(kind == PK_PRC ? kPrc[c] : kPrecast[c]);
}
const char* ground_text(int8_t g) {
  static const char* const kGround[3] = {"    ", "礫層", "砂層"};
  return g >= 0 && g <= 2 ? sj(kGround[g]) : "    ";
}

// The rows of the diameter table by pile kind: label and the float of the size column.
struct table_row {
  const char* label;
  int j;
};
std::vector<table_row> table_rows(int kind) {
  const table_row dia{"杭  径        (mm)", PMAS_DIA}, thick{"杭  厚        (mm)", PMAS_THICK},
      ae{"杭有効断面積   Ae", PMAS_AE}, ie{"杭断面二次ﾓｰﾒﾝﾄIe", PMAS_IE}, ra_l{"許容支持力   長期", PMAS_RA_LONG},
      ra_s{"             短期", PMAS_RA_SHORT}, ground{"地盤許容支持力長期", PMAS_RA_GROUND},
      pipe{"鋼管厚        (mm)", PMAS_PIPE_THICK};
  const table_row ld[5] = {{"杭長さ径比低減 9.0", PMAS_LD_CAP}, {"         (L/d) 8.0", PMAS_LD_CAP + 1},
                           {"               7.0", PMAS_LD_CAP + 2}, {"               6.0", PMAS_LD_CAP + 3},
                           {"               5.0", PMAS_LD_CAP + 4}};
  switch (kind) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_STEEL_PIPE: return {dia, thick, ae, ie, ra_l, ra_s, ground};
    case PK_SC: return {dia, thick, pipe, ae, ie, ra_l, ra_s, ground};
    case PK_CAST: return {{"杭  径         (m)", PMAS_DIA}, ld[0], ld[1], ld[2], ld[3], ld[4], ground};
    case PK_TB: return {dia, pipe, {"換算二次ﾓｰﾒﾝﾄ  Ie", PMAS_IE}, ld[0], ld[1], ld[2], ld[3], ld[4], ground};
    case PK_PRC: return {dia, thick, ae, ie, {"初期緊張応力度", PMAS_INIT_TENSION}, ra_l, ra_s, ground};
    case PK_NODE:
      return {{"軸部杭径      (mm)", PMAS_DIA}, {"節部杭径      (mm)", PMAS_NODE_DIA}, {"杭　厚        (mm)", PMAS_THICK},
              {"杭端から節部(頭部)", PMAS_NODE_HEAD}, {" までの寸法(先端部)", PMAS_NODE_TIP}, ae, ie, ra_l, ra_s, ground};
    default: return {};
  }
}

void diameter_table(sheet& s, int kind) {
  const std::vector<table_row> rows = table_rows(kind);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int k = 24 + 11 * static_cast<int>(r);
    s.label(k, rows[r].label);
    for (int i = 0; i < 10; ++i) {
      if (!(s.e.size(i, PMAS_DIA) > 0.00001f)) continue;
      // The ground's capacity is one the master may give; 0 gives none.
      const float v = s.e.size(i, rows[r].j);
      s.put(k + 1 + i, rows[r].j == PMAS_RA_GROUND ? found_given("%10.1f", v) : result_num("%10.1f", v));
    }
  }
}

void unit_lines(sheet& s) {
  s.label(139, "ｺﾝｸﾘｰﾄ強度,鋼材強度 (N/mm2)   ﾔﾝｸﾞ係数 (N/mm2)   ﾌﾟﾚｽﾄﾚｽ量 (N/mm2)   初期緊張応力度 (N/cm2)");
  s.label(140, "許容支持力 (kN)");
}

std::string fmt(const char* f, std::initializer_list<double> v) {
  // The formula texts hold up to six numbers; each is bounded by its own conversion.
  std::string out;
  const char* p = f;
  auto it = v.begin();
  while (*p) {
    if (*p == '%' && p[1] != '%' && it != v.end()) {
      const char* q = p + 1;
      while (*q && std::strchr("0123456789.-+ ", *q)) ++q;
      if (*q) ++q;
      out += result_num(std::string(p, q).c_str(), *it++);
      p = q;
    } else {
      if (*p == '%' && p[1] == '%') ++p;
      out += *p++;
    }
  }
  return out;
}

// The sheet of a certified specification (kinds 2, 4 and 8).
void cert_sheet(sheet& s, const pmas_kind& g, int kind) {
  const pmas_item& e = s.e;
  s.pair(6, "名  称", bounded(e.name, 46));
  const bool k4 = kind == PK_SC;
  s.pair(8, "強度 (ｺﾝｸﾘｰﾄ,鋼材)", k4 ? s.two("%9.1f", PMAS_CONC_FC, PMAS_STEEL_FY) : s.num("%9.1f", PMAS_CONC_FC) + "      ---   ");
  s.pair(10, "長さ径比低減率(%)", s.ld());
  const std::string type = bounded(g.kind_name, sizeof g.kind_name);
  s.pair(12, "杭  種", k4 ? type : type + "  " + class_text(kind, e.kind2));
  s.pair(14, "ﾔﾝｸﾞ係数(ｺﾝｸ,鋼材)", k4 ? s.two("%9.1f", PMAS_E_CONC, PMAS_E_STEEL) : s.num("%9.1f", PMAS_E_CONC) + "      ---   ");
  s.pair(16, "長さ径比の限界", s.num("%11.1f", PMAS_LD_LIMIT));
  s.pair(18, "認  定  番  号", bounded(e.approval_no, sizeof e.approval_no));
  if (k4)
    s.pair(20, "腐食しろ外    (mm)", s.num("%10.2f", PMAS_CORR_OUT));
  else
    s.pair(20, "プレストレス量", s.num("%10.2f", PMAS_PRESTRESS));
  s.pair(22, "継手低減率    (%)", s.num("%9.0f", PMAS_JOINT_REDUCE));
  diameter_table(s, kind);
  const char* alpha1 = "α =%6.1f                                         ( l/D≦%6.1f )";
  const char* alpha2 = "α =%6.1f -%5.1f /%5.1f・( l/D - %6.1f )  (%6.1f＜l/D≦%6.1f )";
  if (e.code0 != 0) {
    s.label(134, "長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用する");
    s.put(135, sj("Ra = 1 / 3・{ α・N・Ap + (") + s.num("%5.1f", PMAS_CERT_K) +
                   fmt(sj("・Ns・Ls /%5.1f + %5.1f・qu・Lc / %5.1f )・φ }"), {s.F(PMAS_CERT_K + 1), s.F(PMAS_CERT_K + 2), s.F(PMAS_CERT_K + 3)}));
    s.put(136, fmt(sj(alpha1), {s.F(PMAS_CERT_K + 4), s.F(PMAS_CERT_K + 7)}));
    s.put(138, fmt(sj(alpha2), {s.F(PMAS_CERT_K + 4), s.F(PMAS_CERT_K + 5), s.F(PMAS_CERT_K + 6), s.F(PMAS_CERT_K + 7), s.F(PMAS_CERT_K + 7), s.F(PMAS_CERT_K + 8)}));
  } else {
    s.label(134, "長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用しない");
    s.put(135, fmt(sj("Ra = 1 / 3・{ α・N・Ap + %6.1f・l・φ }"), {s.F(PMAS_CERT_K_DRY)}));
    s.put(136, fmt(sj(alpha1), {s.F(PMAS_CERT_K_DRY + 4), s.F(PMAS_CERT_K_DRY + 7)}));
    s.put(138, fmt(sj(alpha2), {s.F(PMAS_CERT_K_DRY + 4), s.F(PMAS_CERT_K_DRY + 5), s.F(PMAS_CERT_K_DRY + 6), s.F(PMAS_CERT_K_DRY + 7), s.F(PMAS_CERT_K_DRY + 7), s.F(PMAS_CERT_K_DRY + 8)}));
  }
  unit_lines(s);
}

// The material rows of fields 8-23 by pile kind.
void material_rows(sheet& s, int kind) {
  const bool precast = kind == PK_PHC_DRIVEN || kind == PK_PHC_BORED || kind == PK_NODE;
  switch (kind) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_NODE: case PK_PRC:
      if (kind == PK_PRC) s.pair(8, "ヤング係数(C,C脱)", s.two("%9.1f", PMAS_E_CONC, PMAS_E_DEMOULD));
      s.pair(10, "長さ径比低減率(%)", s.ld());
      s.put(13, class_text(kind, s.e.kind2));
      if (precast)
        s.pair(14, "ヤング係数(ｺﾝｸﾘｰﾄ)", s.num("%9.1f", PMAS_E_CONC));
      else
        s.pair(14, "ヤング係数(S,PC)", s.two("%9.1f", PMAS_E_STEEL, PMAS_E_PC));
      s.pair(16, "長さ径比の限界", s.num("%11.1f", PMAS_LD_LIMIT));
      if (precast)
        s.pair(18, "ｺﾝｸﾘｰﾄ強度", s.num("%8.1f", PMAS_CONC_FC));
      else
        s.pair(18, "ｺﾝｸﾘｰﾄ強度,鉄筋強度", s.two("%8.1f", PMAS_CONC_FC, PMAS_STEEL_FY));
      s.pair(20, "プレストレス量", s.num("%10.2f", PMAS_PRESTRESS));
      s.pair(22, "継手低減率    (%)", s.num("%9.0f", PMAS_JOINT_REDUCE));
      break;
    case PK_STEEL_PIPE:
      s.pair(8, "ヤング係数(鋼材)", s.num("%9.1f", PMAS_E_STEEL));
      s.pair(10, "長さ径比低減率(%)", s.ld());
      s.pair(14, "腐食しろ 外 (mm)", s.num("%10.2f", PMAS_CORR_OUT));
      s.pair(16, "長さ径比の限界", s.num("%11.1f", PMAS_LD_LIMIT));
      s.pair(18, "鋼材強度", s.num("%8.1f", PMAS_STEEL_FY));
      s.pair(20, "腐食しろ 内 (mm)", s.num("%10.2f", PMAS_CORR_IN));
      s.pair(22, "継手低減率    (%)", s.num("%9.0f", PMAS_JOINT_REDUCE));
      break;
    case PK_SC: case PK_TB:
      s.pair(8, "ヤング係数(ｺﾝｸﾘｰﾄ)", s.num("%9.1f", PMAS_E_CONC));
      s.pair(10, "長さ径比低減率(%)", s.ld());
      s.pair(12, "ｺﾝｸﾘｰﾄ強度", s.num("%8.1f", PMAS_CONC_FC));
      s.pair(14, "ヤング係数(鋼材)", s.num("%9.1f", PMAS_E_STEEL));
      s.pair(16, "長さ径比の限界", s.num("%11.1f", PMAS_LD_LIMIT));
      s.pair(18, "鋼材強度", s.num("%8.1f", PMAS_STEEL_FY));
      s.pair(20, "腐食しろ 外 (mm)", s.num("%10.2f", PMAS_CORR_OUT));
      s.pair(22, "継手低減率    (%)", s.num("%9.0f", PMAS_JOINT_REDUCE));
      break;
    case PK_CAST:
      s.pair(12, "支持地盤", ground_text(s.e.stratum));
      s.pair(16, "長さ径比低減率(%)", s.ld());
      s.pair(18, "ｺﾝｸﾘｰﾄ強度", s.num("%8.1f", PMAS_CONC_FC));
      s.pair(20, "ヤング係数(ｺﾝｸﾘｰﾄ)", s.num("%9.1f", PMAS_E_CONC));
      s.pair(22, "長さ径比の限界", s.num("%11.1f", PMAS_LD_LIMIT));
      break;
    default: break;
  }
}

void formula_lines(sheet& s, int kind) {
  const char* head = "長 期 許 容 支 持 力 算 定 式　(kN)";
  const float c[6] = {s.F(PMAS_COEF), s.F(PMAS_COEF + 1), s.F(PMAS_COEF + 2), s.F(PMAS_COEF + 3), s.F(PMAS_COEF + 4), s.F(PMAS_COEF + 5)};
  switch (kind) {
    case PK_PHC_DRIVEN: case PK_PHC_BORED: case PK_STEEL_PIPE: case PK_SC: case PK_PRC:
      s.label(134, head);
      s.put(135, fmt(sj("Ra = 1 / 3・{%5.2f・%5.1f・N・Ap + (%5.1f・Ns・Ls /%5.1f + %4.1f・qu・Lc / %4.1f )・φ }"),
                     {c[0], c[1], c[2], c[3], c[4], c[5]}));
      break;
    case PK_CAST: case PK_TB:
      s.label(134, head);
      s.put(135, fmt(sj("Ra = 1 / 3・{%5.2f・%5.1f・β・N・Ap + (%5.1f・Ns・Ls /%5.1f +%5.1f・qu・Lc /%4.1f )・φ} - W"),
                     {c[0], c[1], c[2], c[3], c[4], c[5]}));
      s.label(136, "(ルートＡ)");
      s.put(137, fmt(sj("Ra = 1 / 3・{%6.1f・β・N・Ap + (τs・Ls + τc・Lc )・φ} - W "), {s.F(PMAS_COEF_B)}));
      s.label(138, "(ルートＢ)");
      break;
    case PK_NODE:
      s.label(134, "長 期 許 容 支 持 力 算 定 式　(kN)         Ra = 1 / 3・(Rp + Rf) ");
      s.put(135, fmt(sj("Rp = %5.1f・N・Ap"), {c[0]}));
      s.put(137, fmt(sj("Rf = (%4.1f+ %3.1f・Ns)・Ls・φ + (%4.1f + %3.1f・Nc)・Lc・φ + (%3.1f・Nh)・Lh・φ"),
                     {c[1], c[2], c[3], c[4], c[5]}));
      break;
    default: break;
  }
}

// The sheet of specification (m, t, e) of the guideline record into line L.
void pile_master_sheet(result_list& rl, const pmas_rec& g, const sheet_ref& ref) {
  const pmas_kind& kind_sheet = g.groups[ref.type - 1];
  const int kind = kind_sheet.kind_no;
  // The certified methods list their embedded PHC, SC and nodular piles only; the line of
  // another kind stays empty.
  if (g.gl_no == kCertified && kind != PK_PHC_BORED && kind != PK_SC && kind != PK_NODE) return;
  sheet s{rl, kind_sheet.items[ref.entry - 1]};
  s.label(0, "指針名称");
  s.put(1, bounded(g.gl_name, sizeof g.gl_name));
  if (g.gl_no == kCertified) {
    cert_sheet(s, kind_sheet, kind);
    return;
  }
  s.pair(6, "杭  種", bounded(kind_sheet.kind_name, sizeof kind_sheet.kind_name));
  material_rows(s, kind);
  diameter_table(s, kind);
  formula_lines(s, kind);
  unit_lines(s);
}

int pile_sheets(result_list& rl) {
  const int32_t n = std::max(wfc_rcnt(WF_FTPIL), 0);
  if (!view_alloc_probe(static_cast<size_t>(n) * sizeof(sheet_ref) + 1)) {
    comp_logf("list of code %d: no memory for the references of its %d pile lists\n", rl.code, n);
    return -1;
  }
  std::vector<sheet_ref> refs;
  for (int32_t r = 0; r < n; ++r) {
    ftpil_rec p{};
    if (view_read(WF_FTPIL, r, p) < 0) {
      rl.skip(WF_FTPIL, r, "cannot be read");
      continue;
    }
    const sheet_ref ref{p.master, p.group[0], p.entry[0]};
    if (ref.master < 1 || ref.type < 1 || ref.type > PMAS_GROUPS || ref.entry < 1 || ref.entry > PMAS_ITEMS) continue;
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(ref);
  }
  if (!view_alloc_probe(sizeof(pmas_rec))) {
    comp_logf("list of code %d: no memory for a pile master record\n", rl.code);
    return -1;
  }
  const auto g = std::make_unique<pmas_rec>();
  for (const sheet_ref& ref : refs) {
    if (view_read(WF_SISIN_MAST, ref.master - 1, *g) < 0) {
      rl.skip(WF_SISIN_MAST, ref.master - 1, "the pile master record of a pile list cannot be read");
      continue;
    }
    if (!rl.room()) break;
    pile_master_sheet(rl, *g, ref);
    rl.next();
  }
  return 0;
}

}  // namespace

void found_sheets_bind() { found_case_bind(108, pile_sheets); }
