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
constexpr size_t kColumn = 328; // the first diameter column of an entry, 80 bytes each
constexpr size_t kGroundOff = 52;  // the ground's long-term capacity in a diameter column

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
  float F(size_t off) const { return result_at<float>(e, off); }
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
  std::string num(const char* fmt, size_t off) const { return result_num(fmt, F(off)); }
  std::string two(const char* fmt, size_t a, size_t b) const {
    return result_num(fmt, F(a)) + "  " + result_num(fmt, F(b));
  }
  std::string ld() const { return "L/d - " + num("%3.0f", 188); }
};

std::string bounded(const char* t, size_t n) { return std::string(t, strnlen(t, n)); }

const char* class_text(int kind, int8_t c) {
  static const char* const kPrecast[7] = {"    ", "Ａ種", "Ｂ種", "Ｃ種", "Ｄ種", "Ｅ種", "Ｆ種"};
  static const char* const kPrc[7] = {"    ", "Ⅰ種", "Ⅱ種", "Ⅲ種", "Ⅳ種", "Ⅴ種", "Ⅵ種"};
  if (c < 0 || c > 6) return "    ";
  return sj(kind == 7 ? kPrc[c] : kPrecast[c]);
}
const char* ground_text(int8_t g) {
  static const char* const kGround[3] = {"    ", "礫層", "砂層"};
  return g >= 0 && g <= 2 ? sj(kGround[g]) : "    ";
}

// The rows of the diameter table by pile kind: label and the column's byte offset.
struct table_row {
  const char* label;
  size_t off;
};
std::vector<table_row> table_rows(int kind) {
  const table_row dia{"杭  径        (mm)", 0}, thick{"杭  厚        (mm)", 4}, ae{"杭有効断面積   Ae", 32},
      ie{"杭断面二次ﾓｰﾒﾝﾄIe", 36}, ra_l{"許容支持力   長期", 44}, ra_s{"             短期", 48},
      ground{"地盤許容支持力長期", kGroundOff}, pipe{"鋼管厚        (mm)", 64};
  const table_row ld[5] = {{"杭長さ径比低減 9.0", 8}, {"         (L/d) 8.0", 12}, {"               7.0", 16},
                           {"               6.0", 20}, {"               5.0", 24}};
  switch (kind) {
    case 1: case 2: case 3: return {dia, thick, ae, ie, ra_l, ra_s, ground};
    case 4: return {dia, thick, pipe, ae, ie, ra_l, ra_s, ground};
    case 5: return {{"杭  径         (m)", 0}, ld[0], ld[1], ld[2], ld[3], ld[4], ground};
    case 6: return {dia, pipe, {"換算二次ﾓｰﾒﾝﾄ  Ie", 36}, ld[0], ld[1], ld[2], ld[3], ld[4], ground};
    case 7: return {dia, thick, ae, ie, {"初期緊張応力度", 60}, ra_l, ra_s, ground};
    case 8:
      return {{"軸部杭径      (mm)", 0}, {"節部杭径      (mm)", 68}, {"杭　厚        (mm)", 4},
              {"杭端から節部(頭部)", 72}, {" までの寸法(先端部)", 76}, ae, ie, ra_l, ra_s, ground};
    default: return {};
  }
}

void diameter_table(sheet& s, int kind) {
  const std::vector<table_row> rows = table_rows(kind);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int k = 24 + 11 * static_cast<int>(r);
    s.label(k, rows[r].label);
    for (int i = 0; i < 10; ++i) {
      const size_t col = kColumn + 80 * static_cast<size_t>(i);
      if (!(s.F(col) > 0.00001f)) continue;
      // The ground's capacity is one the master may give; 0 gives none.
      const size_t at = col + rows[r].off;
      s.put(k + 1 + i, rows[r].off == kGroundOff ? found_given("%10.1f", s.F(at)) : s.num("%10.1f", at));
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
  const bool k4 = kind == 4;
  s.pair(8, "強度 (ｺﾝｸﾘｰﾄ,鋼材)", k4 ? s.two("%9.1f", 156, 144) : s.num("%9.1f", 156) + "      ---   ");
  s.pair(10, "長さ径比低減率(%)", s.ld());
  const std::string type = bounded(g.kind_name, sizeof g.kind_name);
  s.pair(12, "杭  種", k4 ? type : type + "  " + class_text(kind, e.kind2));
  s.pair(14, "ﾔﾝｸﾞ係数(ｺﾝｸ,鋼材)", k4 ? s.two("%9.1f", 304, 308) : s.num("%9.1f", 304) + "      ---   ");
  s.pair(16, "長さ径比の限界", s.num("%11.1f", 184));
  s.pair(18, "認  定  番  号", bounded(e.approval_no, sizeof e.approval_no));
  if (k4)
    s.pair(20, "腐食しろ外    (mm)", s.num("%10.2f", 148));
  else
    s.pair(20, "プレストレス量", s.num("%10.2f", 140));
  s.pair(22, "継手低減率    (%)", s.num("%9.0f", 192));
  diameter_table(s, kind);
  const char* alpha1 = "α =%6.1f                                         ( l/D≦%6.1f )";
  const char* alpha2 = "α =%6.1f -%5.1f /%5.1f・( l/D - %6.1f )  (%6.1f＜l/D≦%6.1f )";
  if (e.code0 != 0) {
    s.label(134, "長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用する");
    s.put(135, sj("Ra = 1 / 3・{ α・N・Ap + (") + s.num("%5.1f", 228) +
                   fmt(sj("・Ns・Ls /%5.1f + %5.1f・qu・Lc / %5.1f )・φ }"), {s.F(232), s.F(236), s.F(240)}));
    s.put(136, fmt(sj(alpha1), {s.F(244), s.F(256)}));
    s.put(138, fmt(sj(alpha2), {s.F(244), s.F(248), s.F(252), s.F(256), s.F(256), s.F(260)}));
  } else {
    s.label(134, "長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用しない");
    s.put(135, fmt(sj("Ra = 1 / 3・{ α・N・Ap + %6.1f・l・φ }"), {s.F(264)}));
    s.put(136, fmt(sj(alpha1), {s.F(280), s.F(292)}));
    s.put(138, fmt(sj(alpha2), {s.F(280), s.F(284), s.F(288), s.F(292), s.F(292), s.F(296)}));
  }
  unit_lines(s);
}

// The material rows of fields 8-23 by pile kind.
void material_rows(sheet& s, int kind) {
  const bool precast = kind == 1 || kind == 2 || kind == 8;
  switch (kind) {
    case 1: case 2: case 8: case 7:
      if (kind == 7) s.pair(8, "ヤング係数(C,C脱)", s.two("%9.1f", 304, 316));
      s.pair(10, "長さ径比低減率(%)", s.ld());
      s.put(13, class_text(kind, s.e.kind2));
      if (precast)
        s.pair(14, "ヤング係数(ｺﾝｸﾘｰﾄ)", s.num("%9.1f", 304));
      else
        s.pair(14, "ヤング係数(S,PC)", s.two("%9.1f", 308, 312));
      s.pair(16, "長さ径比の限界", s.num("%11.1f", 184));
      if (precast)
        s.pair(18, "ｺﾝｸﾘｰﾄ強度", s.num("%8.1f", 156));
      else
        s.pair(18, "ｺﾝｸﾘｰﾄ強度,鉄筋強度", s.two("%8.1f", 156, 144));
      s.pair(20, "プレストレス量", s.num("%10.2f", 140));
      s.pair(22, "継手低減率    (%)", s.num("%9.0f", 192));
      break;
    case 3:
      s.pair(8, "ヤング係数(鋼材)", s.num("%9.1f", 308));
      s.pair(10, "長さ径比低減率(%)", s.ld());
      s.pair(14, "腐食しろ 外 (mm)", s.num("%10.2f", 148));
      s.pair(16, "長さ径比の限界", s.num("%11.1f", 184));
      s.pair(18, "鋼材強度", s.num("%8.1f", 144));
      s.pair(20, "腐食しろ 内 (mm)", s.num("%10.2f", 152));
      s.pair(22, "継手低減率    (%)", s.num("%9.0f", 192));
      break;
    case 4: case 6:
      s.pair(8, "ヤング係数(ｺﾝｸﾘｰﾄ)", s.num("%9.1f", 304));
      s.pair(10, "長さ径比低減率(%)", s.ld());
      s.pair(12, "ｺﾝｸﾘｰﾄ強度", s.num("%8.1f", 156));
      s.pair(14, "ヤング係数(鋼材)", s.num("%9.1f", 308));
      s.pair(16, "長さ径比の限界", s.num("%11.1f", 184));
      s.pair(18, "鋼材強度", s.num("%8.1f", 144));
      s.pair(20, "腐食しろ 外 (mm)", s.num("%10.2f", 148));
      s.pair(22, "継手低減率    (%)", s.num("%9.0f", 192));
      break;
    case 5:
      s.pair(12, "支持地盤", ground_text(s.e.stratum));
      s.pair(16, "長さ径比低減率(%)", s.ld());
      s.pair(18, "ｺﾝｸﾘｰﾄ強度", s.num("%8.1f", 156));
      s.pair(20, "ヤング係数(ｺﾝｸﾘｰﾄ)", s.num("%9.1f", 304));
      s.pair(22, "長さ径比の限界", s.num("%11.1f", 184));
      break;
    default: break;
  }
}

void formula_lines(sheet& s, int kind) {
  const char* head = "長 期 許 容 支 持 力 算 定 式　(kN)";
  const float c[6] = {s.F(204), s.F(208), s.F(212), s.F(216), s.F(220), s.F(224)};
  switch (kind) {
    case 1: case 2: case 3: case 4: case 7:
      s.label(134, head);
      s.put(135, fmt(sj("Ra = 1 / 3・{%5.2f・%5.1f・N・Ap + (%5.1f・Ns・Ls /%5.1f + %4.1f・qu・Lc / %4.1f )・φ }"),
                     {c[0], c[1], c[2], c[3], c[4], c[5]}));
      break;
    case 5: case 6:
      s.label(134, head);
      s.put(135, fmt(sj("Ra = 1 / 3・{%5.2f・%5.1f・β・N・Ap + (%5.1f・Ns・Ls /%5.1f +%5.1f・qu・Lc /%4.1f )・φ} - W"),
                     {c[0], c[1], c[2], c[3], c[4], c[5]}));
      s.label(136, "(ルートＡ)");
      s.put(137, fmt(sj("Ra = 1 / 3・{%6.1f・β・N・Ap + (τs・Ls + τc・Lc )・φ} - W "), {s.F(228)}));
      s.label(138, "(ルートＢ)");
      break;
    case 8:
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
  if (g.gl_no == kCertified && kind != 2 && kind != 4 && kind != 8) return;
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
