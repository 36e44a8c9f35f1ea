// The vertical bearing capacity table of the piles (-911), drawn straight onto the print page
// grid: the pile conditions of FTVERP, once each, grouped by pile list and pile length, each
// group with its soil data above its rows and its long-term formula below them. Every number
// is written by its edit descriptor into a line of fixed places.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/pile.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"
#include "viewer/lists/edit_desc.h"
#include "viewer/lists/found_list.h"
#include "viewer/lists/pile_draw.h"
#include "viewer/print/prnjob.h"

namespace {

// A full-width character takes two of these places, as the texts are CP932 bytes and the offsets
// below count bytes.
constexpr int kLine = 175;  // places of a data, header or formula line
constexpr float kGiven = 0.00001f;  // a capacity above this is given
// Drawn 3 places further right, the first rule lands on column 4 and the last on 179, the two ends
// of a horizontal rule of kLine places that starts at 4.
constexpr int kRuleCols[21] = {1, 15, 20, 29, 39, 47, 56, 65, 73, 81, 86, 91, 96, 106, 116, 126, 136, 146, 156, 166, 176};

// Values of a record by byte offset.
struct cond {
  // Held by reference, so the record must outlive the cond, and an exchange of records in the sort
  // changes what an existing cond reads.
  const ftverp_rec& r;
  float F(size_t o) const { return result_at<float>(r, o); }
  int16_t S(size_t o) const { return result_at<int16_t>(r, o); }
  uint8_t B(size_t o) const { return result_at<uint8_t>(r, o); }
  int kind() const { return B(8); }
  bool cast() const { return kind() == PK_CAST || kind() == PK_TB; }
  bool by_ground() const { return B(15) == 1; }
};

// L is printed in metres, so the tolerance is a tenth of a millimetre.
bool same_length(const ftverp_rec& a, const ftverp_rec& b) { return std::fabs(a.L - b.L) < 0.0001f; }

// The identity of a pile condition: its keys at 16, 18, 22 and 20, the byte at 13 and the
// pile length within 0.0001.
bool same_condition(const ftverp_rec& a, const ftverp_rec& b) {
  const cond x{a}, y{b};
  return x.S(16) == y.S(16) && x.r.pile_list == y.r.pile_list && x.r.dia_no == y.r.dia_no && x.r.n == y.r.n && x.r.teigen == y.r.teigen &&
         same_length(a, b);
}

// The sort of the conditions: for each position, five sweeps over the later ones, each
// exchanging where the later record is smaller in one key while the earlier keys are equal.
void sort_conditions(std::vector<ftverp_rec>& k) {
  const size_t n = k.size();
  // Writing i + 1 < n keeps an empty vector out of the loop, where n - 1 would wrap round. Each
  // sweep builds on the ones before it: with keys (2,1), (1,5), (1,3), sweep 1 brings (1,5) to the
  // front and sweep 2 then exchanges it for (1,3).
  for (size_t i = 0; i + 1 < n; ++i)
    for (int sweep = 1; sweep <= 5; ++sweep)
      for (size_t j = i + 1; j < n; ++j) {
        const cond a{k[i]}, b{k[j]};
        bool swap = false;
        switch (sweep) {
          case 1: swap = b.S(16) < a.S(16); break;
          case 2: swap = b.S(16) == a.S(16) && b.r.pile_list < a.r.pile_list; break;
          // Lengths are compared exactly here, while sweeps 4 and 5 take lengths within 0.0001 as
          // equal, so a record longer by less than that can still move ahead on a smaller dia_no
          // or n.
          case 3: swap = b.S(16) == a.S(16) && b.r.pile_list == a.r.pile_list && k[j].L < k[i].L; break;
          case 4: swap = b.S(16) == a.S(16) && b.r.pile_list == a.r.pile_list && same_length(k[i], k[j]) && b.r.dia_no < a.r.dia_no; break;
          default:
            swap = b.S(16) == a.S(16) && b.r.pile_list == a.r.pile_list && same_length(k[i], k[j]) && b.r.dia_no == a.r.dia_no &&
                   b.r.n < a.r.n;
            break;
        }
        if (swap) std::swap(k[i], k[j]);
      }
}

// A line of fixed places, filled with blanks, numbers written at their offsets.
struct line {
  std::string s;
  // A text longer than kLine widens the line instead of being cut; the blanks behind a shorter one
  // leave room for numbers.
  explicit line(const char* text = "") : s(std::max<size_t>(kLine, std::strlen(text)), ' ') {
    std::memcpy(s.data(), text, std::strlen(text));
  }
  void num(size_t at, const char* desc, double v) {
    // The descriptor's width must not exceed these 16 places, because that many bytes are copied
    // out of the field below.
    std::string field(16, ' ');
    if (edit_desc_format(desc, v, field.data()) != 1) return;
    // The descriptor's width: its digits before the point.
    int width = 0;
    // Starts behind the descriptor's letter: F7.2 gives a width of 7 and I3 a width of 3.
    for (const char* p = desc + 1; *p; ++p) {
      if (*p == '.') break;
      if (*p >= '0' && *p <= '9') width = width * 10 + (*p - '0');
    }
    // A number that would run past the end of the line is dropped whole, so a wrong offset shows
    // as a blank and not as a write beyond the string.
    if (at + static_cast<size_t>(width) > s.size()) return;
    std::memcpy(s.data() + at, field.data(), static_cast<size_t>(width));
  }
  // v in `width` places with as many of `decimals` decimals as fit (Fw.d, then Fw.d-1 ...), so
  // that a coefficient of 200 shows as 200.0 and not as the descriptor's overflow fill.
  void fit(size_t at, int width, int decimals, double v) {
    for (int d = decimals; d >= 0; --d) {
      const std::string desc = "F" + std::to_string(width) + "." + std::to_string(d);
      // The bound on the integer part is what remains after the decimals, the point and a minus
      // sign. For 200 in 5 places, two decimals leave room below 100 and fail, one decimal leaves
      // room below 1000, and F5.1 writes 200.0.
      const double room = std::pow(10.0, width - d - (d > 0 ? 1 : 0) - (v < 0 ? 1 : 0));
      // Half a unit of the last decimal is added because rounding can gain a digit: 99.996 would
      // become 100.00, which needs 6 places. Without decimals the number is written whether it
      // fits or not, so the loop ends with a call of num.
      if (std::fabs(v) + 0.5 * std::pow(10.0, -d) < room || d == 0) {
        num(at, desc.c_str(), v);
        return;
      }
    }
  }
  void text(size_t at, const char* t) {
    const size_t n = std::strlen(t);
    if (at + n <= s.size()) std::memcpy(s.data() + at, t, n);
  }
  std::string str() const {
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

void row_rules(int R) {
  for (int c : kRuleCols) pd_vrule(c + 3, R, 1);
}

// R becomes page_last_row after a break when fewer than m rows are left.
void room_for(int& R, int m) {
  // With 60 rows on the page and m = 6, R = 54 still stays and R = 55 breaks.
  if (page_rows() - m < R) {
    pd_break();
    R = page_last_row();
  }
}

void legend(int R) {
  struct cell {
    int col, row;
    const char* text;
  };
  // Rows count from R. The units are cells of their own so that they line up whatever the length
  // of the explanation before them.
  static const cell kLegend[] = {
      {9, 4, "Ｎｓ      : 砂質土部分の実測Ｎ値の平均値"},
      {9, 5, "Ｌｓ      : 砂質土部分にある杭長"},
      {52, 5, "     (m)"},
      {9, 6, "ｑｕ(Ｎｃ): 粘性土部分の一軸圧縮強度の平均値"},
      {52, 6, " (kN/m2)"},
      {9, 7, "Ｌｃ      : 粘性土部分にある杭長"},
      {52, 7, "     (m)"},
      {9, 8, "Ｎｈ      : 腐植土部分の実測Ｎ値の平均値"},
      {9, 9, "Ｌｈ      : 腐植土部分にある杭長"},
      {52, 9, "     (m)"},
      {64, 4, "杭径(先端径): 杭径(先端径) 場所打ち (m)  それ以外  (mm)"},
      {64, 5, "              節杭の場合、(先端径)は、節部の径     (mm)"},
      {64, 6, "Ｎ          : 先端抵抗Ｎ値"},
      {64, 7, "Ａｐ        : 杭先端の全断面積                     (m2)"},
      {64, 8, "φ          : 杭の周長                              (m)"},
      {64, 9, "β          : 杭の先端径による係数"},
      {124, 4, "Ｗ     : 場所打ち杭の自重"},
      {162, 4, "(kN)"},
      {124, 5, "Ｌ／Ｄ : 杭長／杭径"},
      {124, 6, "Ｒａ   : 計算式による許容支持力"},
      {162, 6, "(kN)"},
      {124, 7, "Ｒｐ   : 杭先端支持力"},
      {162, 7, "(kN)"},
      {124, 8, "Ｒｆ   : 杭周面摩擦抵抗力"},
      {162, 8, "(kN)"},
      {124, 9, "τｓ   : 砂質土中の極限周面摩擦力度"},
      {158, 9, " (kN/m2)"},
      {124, 10, "τｃ   : 粘性土中の極限周面摩擦力度"},
      {158, 10, " (kN/m2)"},
  };
  for (const cell& c : kLegend) pd_say(c.col, R + c.row, c.text);
}

void group_header(const cond& p, int R) {
  // The length is left blank between its label and the m, and is drawn over that gap from column
  // 34 below.
  const line head((sj("* 杭リストNo = ") + result_int("%3d", p.r.pile_list) + sj("      杭長         m")).c_str());
  pd_text(4, R + 2, head.str());
  line len;
  len.num(0, "F6.2", p.r.L);
  pd_text(34, R + 2, len.str());
  pd_say(6, R + 4, "Ｎｓ (砂質土部分の平均値)    ｑｕ（粘性土部分の平均値)    Ｎｈ（腐植土部分の平均値)");
  const float Ns = p.r.Ns[0], qu = p.r.qu[0], Nh = p.r.Nh[0];
  // The value row needs Ns or qu; Nh alone does not bring it up, and the group then keeps just its
  // title lines.
  if (!(Ns >= 0.00001f || qu >= 0.00001f)) return;
  pd_say(4, R + 5, "     Ｎｓ        Ｌｓ(m)          ｑｕ        Ｌｃ(m)          Ｎｈ        Ｌｈ(m)");
  line v;
  // A soil's mean and its length are written or left blank as a pair, so a length never stands
  // without its mean.
  if (Ns > 0.00001f) {
    v.num(0, "F7.2", Ns);
    v.num(12, "F7.2", p.r.Ls[0]);
  }
  if (qu > 0.00001f) {
    v.num(29, "F7.2", qu);
    v.num(41, "F7.2", p.r.Lc[0]);
  }
  if (Nh > 0.00001f) {
    v.num(58, "F7.2", Nh);
    v.num(70, "F7.2", p.r.Lh[0]);
  }
  pd_text(7, R + 6, v.str());
}

void column_headings(const cond& p, int R) {
  R = R + 1;
  // The concrete strengths are drawn for cast piles that belong to a pile list; for others the row
  // above the headings stays empty.
  if (p.r.pile_list > 0 && p.cast()) {
    line f(sj("Fc =        N/mm2     fc(長期) =        N/mm2     fs(長期) =        N/mm2 "));
    f.num(4, "F7.2", p.r.Fc);
    f.num(32, "F7.2", p.r.fc_long);
    f.num(60, "F7.2", p.r.fs_long);
    pd_text(91, R + 1, f.str());
  }
  pd_say(5, R + 3, "               杭                                                                  低 減 率");
  pd_say(5, R + 4, "杭 径(先端径)  本     Ｎ     Ａｐ(m2)   φ(m)    β       Ｗ     Ｌ／Ｄ");
  pd_say(5, R + 5, "               数");
  pd_say(78, R + 3, "Ｌ／Ｄ");
  pd_say(78, R + 5, p.cast() ? "低減値 継手 単杭 隣地" : "低減率 継手 単杭 隣地");
  pd_say(114, R + 3, "長      期                             短      期");
  pd_say(103, R + 5, "Ｒａ    杭材に    地盤に   設計耐力     Ｒａ    杭材に    地盤に    設計耐力");
  pd_say(110, R + 6, "よる耐力  よる耐力                      よる耐力  よる耐力");
  pd_hrule(4, R + 2, kLine);
  // This rule starts at the tenth vertical rule (81 + 3 = 84) and runs to 179, parting the group
  // titles from the column titles below them.
  pd_hrule(84, R + 4, 95);
  for (int i = 0; i < 21; ++i) {
    // These rules lie inside the three titled groups (reduction, long term, short term), so they
    // start below the rule at R + 4; drawn from R + 3 they would cut through the group titles. The
    // others bound a group or a plain column and run the full height.
    const bool shared = i == 10 || i == 11 || i == 13 || i == 14 || i == 15 || i == 17 || i == 18 || i == 19;
    if (shared)
      pd_vrule(kRuleCols[i] + 3, R + 5, 2);
    else
      pd_vrule(kRuleCols[i] + 3, R + 3, 4);
  }
  pd_hrule(4, R + 7, kLine);
}

void data_row(const cond& p, int R) {
  line l;
  // D and D2 are kept in mm; for the kinds shown in metres 1200 becomes 1.2, while the others
  // print 1200.0.
  const bool in_m = pile_dia_in_m(p.kind());
  l.num(0, "F6.1", in_m ? p.r.D / 1000.0 : p.r.D);
  // The parentheses come with the number, so a pile without a second diameter shows neither.
  if (p.r.D2 > 0.00001f) {
    l.text(6, "(");
    l.num(7, "F5.1", in_m ? p.r.D2 / 1000.0 : p.r.D2);
    l.text(12, ")");
  }
  l.num(14, "I3", p.r.n);
  if (p.r.N > 0.00001f) l.num(19, "F7.2", p.r.N);
  l.num(28, "F7.4", p.r.Ap);
  l.num(38, "F6.3", p.r.phi);
  // β and W enter the formulas of cast piles, and their columns stay blank for the other kinds.
  if (p.cast()) {
    l.num(46, "F7.3", p.r.beta);
    l.num(55, "F7.2", p.r.W);
  }
  const char* dash = sj("－");
  if (p.by_ground()) {
    l.num(64, "F6.2", p.r.LD);
    l.num(71, "F6.1", p.r.ld_reduction);
  } else {
    l.text(67, dash);
    l.text(75, dash);
  }
  l.num(80, "I3", p.r.joint);
  l.num(85, "I3", p.r.single);
  l.num(90, "I3", p.r.adjacent);
  // In the capacity arrays index 0 is the long-term value and index 1 the short-term one, in the
  // order of the two heading groups.
  l.num(95, "F8.1", p.r.Ra[0]);
  l.num(105, "F8.1", p.r.material[0]);
  // The ground's capacity shows only where it applies and the master gives one.
  if (p.by_ground() && p.r.ground[0] > kGiven)
    l.num(115, "F8.1", p.r.ground[0]);
  else
    l.text(118, dash);
  l.num(125, "F8.1", p.r.design[0]);
  l.num(135, "F8.1", p.r.Ra[1]);
  l.num(145, "F8.1", p.r.material[1]);
  if (p.by_ground() && p.r.ground[1] > kGiven)
    l.num(155, "F8.1", p.r.ground[1]);
  else
    l.text(158, dash);
  l.num(165, "F8.1", p.r.design[1]);
  pd_text(5, R + 1, l.str());
  row_rules(R);
}

// The α lines shared by the two embedded-pile formulas, c the nine coefficients.
void alpha_values(line& l1, line& l2, const float* c) {
  // The two lines read α = c[4] up to l/D = c[7], then α = c[4] - c[5] / c[6] × (l/D - c[7]) up to
  // c[8], so both give c[4] at the limit. Both templates must keep their α part at the same
  // places, since these offsets serve either.
  l1.num(91, "F5.1", c[4]);
  l1.num(152, "F6.1", c[7]);
  l2.num(91, "F5.1", c[4]);
  l2.num(99, "F4.1", c[5]);
  l2.num(106, "F4.1", c[6]);
  l2.num(122, "F6.1", c[7]);
  l2.num(135, "F6.1", c[7]);
  l2.num(152, "F6.1", c[8]);
}

void formula_block(const cond& p, int R) {
  const char* T5 = "長 期 許 容 支 持 力 算 定 式 (kN)";
  // The pointer starts 36 bytes into the record, so f[540] is the float at byte 36 + 2160 = 2196.
  // The indices below depend on the record's layout; a field added before that place would shift
  // the coefficients without an error.
  const float* f = reinterpret_cast<const float*>(reinterpret_cast<const char*>(&p.r) + 36);
  float c9[9];
  line l1, l2;
  const int kind = p.kind();
  // A pile with a fixing of 1 or 2 takes the embedded-pile formula whatever its kind, so this test
  // must come before those on the kind.
  if (p.r.fixing == 1 || p.r.fixing == 2) {
    const bool fixing = p.r.fixing == 2;
    // Two sets of nine floats lie one after the other, 36 bytes each: the set for fixing 2 at 2220
    // and the set for fixing 1 at 2256.
    std::memcpy(c9, reinterpret_cast<const char*>(&p.r) + (fixing ? 2220 : 2256), sizeof c9);
    if (!fixing) {
      // The offsets written below point into the blank gaps of this text. Changing a character of
      // a template moves its gaps, and the offsets must move with them.
      l1 = line(sj("長 期 許 容 支 持 力 算 定 式 (kN)   固定液を使用しない                               α =                                                     ( l/D ≦        )"));
      l2 = line(sj("  Ra = 1 / 3・{ α・N・Ap +      ・l・φ }                                            α =       -      /     ・( l / D -        )    (       ＜ l/D ≦        )"));
      l2.num(28, "F5.1", c9[0]);
    } else {
      l1 = line(sj("長 期 許 容 支 持 力 算 定 式 (kN)   固定液を使用する                                 α =                                                     ( l/D ≦        )"));
      l2 = line(sj("  Ra = 1 / 3・{ α・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ }       α =       -      /     ・( l / D -        )    (       ＜ l/D ≦        )"));
      l2.num(29, "F5.1", c9[0]);
      l2.num(44, "F5.1", c9[1]);
      l2.num(51, "F5.1", c9[2]);
      l2.num(66, "F5.1", c9[3]);
    }
    alpha_values(l1, l2, c9);
  } else if (kind == PK_NODE) {
    l1 = line(sj("長 期 許 容 支 持 力 算 定 式 (kN)          Ra = 1 / 3・(Rp + Rf)                                             "));
    l2 = line(sj("  Rp =      ・N・Ap  ,  Rf = (     +    ・Ns)・Ls・φ + (     +    ・Nc)・Lc・φ + (   ・Nh)・Lh・φ          "));
    l2.num(7, "F5.1", f[540]);
    l2.num(30, "F4.1", f[541]);
    l2.num(36, "F4.1", f[542]);
    l2.num(57, "F4.1", f[543]);
    l2.num(63, "F4.1", f[544]);
    l2.num(84, "F3.1", f[545]);
  } else if (kind == PK_CAST && p.by_ground()) {
    l1 = line(sj(T5));
    l2 = line(sj("  Ra = 1 / 3・{     ・     ・β・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ } - W              "));
    const size_t at[6] = {15, 22, 42, 57, 64, 79};
    // The first coefficient may need three digits before the point, so it gives up decimals to
    // stay within its 5 places; the other five take one decimal.
    l2.fit(at[0], 5, 2, f[540]);
    for (int i = 1; i < 6; ++i) l2.num(at[i], "F5.1", f[540 + i]);
  } else if (kind == PK_CAST) {
    l1 = line(sj(T5));
    l2 = line(sj("  Ra = 1 / 3・{      ・β・N・Ap + (τs・Ls + τc・Lc )・φ } - W             τs = 3.3・Ns  ,  τc = qu / 2.0 "));
    // One coefficient comes from the record here; the expressions for τs and τc are fixed text.
    l2.num(15, "F6.1", f[546]);
  } else {
    l1 = line(sj(T5));
    l2 = line(sj("  Ra = 1 / 3・{     ・     ・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ }                      "));
    const size_t at[6] = {15, 22, 38, 53, 60, 75};
    l2.fit(at[0], 5, 2, f[540]);
    for (int i = 1; i < 6; ++i) l2.num(at[i], "F5.1", f[540 + i]);
  }
  pd_text(7, R + 1, l1.str());
  pd_text(7, R + 2, l2.str());
  pd_hrule(4, R, kLine);
  pd_vrule(4, R + 1, 2);
  pd_vrule(179, R + 1, 2);
  pd_hrule(4, R + 3, kLine);
}

// The table end of a group: the row rules, the rule under it and the group's formula block.
void group_end(const cond& last, int& R) {
  // data_row draws its rules from R beside a text on R + 1, so the last row needs one more set of
  // rules before the table is closed under it.
  row_rules(R);
  pd_hrule(4, R + 1, kLine);
  R = page_last_row();
  // The block takes rows R to R + 3 and must not be split, so it moves to a new page as a whole.
  if (page_rows() - 5 < R) {
    pd_break();
    R = page_last_row() + 2;
  }
  formula_block(last, R);
}

void group_start(const cond& p, int& R) {
  // The header reaches down to R + 6.
  room_for(R, 6);
  group_header(p, R);
  R = page_last_row();
  // The headings reach R + 8, and the further rows keep them from standing at the foot of a page
  // without data. This check is separate from the first, so a break can fall between header and
  // headings.
  room_for(R, 11);
  column_headings(p, R);
  R = page_last_row();
}

int draw_pile_bearing(const std::vector<ftverp_rec>& k) {
  int R = page_last_row();
  // Title and legend go down to R + 10 and are kept on one page.
  if (page_rows() - 15 < R) {
    pd_break();
    R = page_last_row();
  } else if (R == 0) {
    pd_heading();
  }
  pd_say(1, R + 2, "       ●  鉛直支持力表");
  legend(R);
  for (size_t i = 0; i < k.size(); ++i) {
    const cond p{k[i]};
    R = page_last_row();
    if (i == 0) {
      group_start(p, R);
    } else {
      // A new group is found by comparing with the record before, which works because the
      // conditions arrive sorted by these same keys. The finished group's formula comes from its
      // last record, q.
      const cond q{k[i - 1]};
      if (p.S(16) != q.S(16) || p.r.pile_list != q.r.pile_list || std::fabs(k[i].L - k[i - 1].L) > 0.0001f) {
        group_end(q, R);
        R = page_last_row();
        group_start(p, R);
      }
    }
    // A page that fills up inside a group is closed with a rule and the column headings are
    // repeated on the next; the group header is not.
    if (page_rows() - 1 < R) {
      pd_hrule(4, R + 1, kLine);
      pd_break();
      R = page_last_row();
      column_headings(p, R);
      R = page_last_row();
    }
    data_row(p, R);
    R = R + 1;
  }
  if (!k.empty()) group_end(cond{k.back()}, R);
  return 0;
}

}  // namespace

// Returns -1 when there are no records or no memory for them, otherwise 0, also when nothing is
// left to draw.
int out_pile_bearing(int flag) {
  const int32_t n = std::max(wfc_rcnt(WF_FTVERP), 0);
  if (n == 0) return -1;
  // Twice the records, because the copy of the file and the kept conditions can each hold all n.
  if (!view_alloc_probe(2 * static_cast<size_t>(n) * sizeof(ftverp_rec))) {
    comp_logf("pile bearing table: no memory for its %d records\n", n);
    return -1;
  }
  std::vector<ftverp_rec> a(static_cast<size_t>(n));
  // An unreadable record is replaced by a blank one and does not stop the table; with a pile_list
  // of 0 it matches no list below, where the numbers start at 1.
  for (int32_t r = 0; r < n; ++r)
    if (view_read(WF_FTVERP, r, a[static_cast<size_t>(r)]) < 0) a[static_cast<size_t>(r)] = ftverp_rec{};
  // With a flag of 0 the call ends after the check and the reading, and nothing is drawn.
  if (flag == 0) return 0;
  std::vector<ftverp_rec> kept;
  // Going through the list numbers drops records whose pile_list is outside 1 to the count of
  // FTPIL.
  const int32_t lists = std::max(wfc_rcnt(WF_FTPIL), 0);
  for (int32_t i = 0; i < lists; ++i)
    for (const ftverp_rec& r : a) {
      if (r.pile_list != i + 1) continue;
      bool dup = false;
      // Of equal conditions the first in file order is kept, and its capacities are the ones
      // printed.
      for (const ftverp_rec& k : kept) dup = dup || same_condition(k, r);
      if (!dup) kept.push_back(r);
    }
  if (kept.empty()) return 0;
  sort_conditions(kept);
  return draw_pile_bearing(kept);
}
