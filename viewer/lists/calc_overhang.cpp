// The overhang chapter (733): a line per designed overhang of OHAN_BSAN with its names,
// lumber and hardware, loads, coefficients and section, and per load combination the member
// values and checks of its two spans and the support reactions of the member design and of
// the hardware design (OHAN_KSAN).
#include <cmath>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_special.h"

namespace {

const char* mark_text(uint8_t m) { return m == 2 ? "*" : " "; }

std::string num(const char* fmt, double v) { return result_num(fmt, v); }

// Whether the counts of a record fit its layout.
bool counts_fit(const ohan_res_rec& o) {
  return o.nodes >= 0 && o.nodes <= OHAN_NODES && o.supports >= 0 && o.supports <= OHAN_SUPPORTS && o.members >= 0 &&
         o.members <= OHAN_MEMBERS && o.spans >= 0 && o.spans <= OHAN_SPANS && o.cases >= 0 && o.cases <= OHAN_CASES &&
         o.combs >= 0 && o.combs <= OHAN_COMBS;
}

// The combinations printed: seven with a creep load, else six.
struct combos {
  int n;
  // Values of the combinations by fmt, sep between them, lead before the first.
  template <class Fn>
  std::string row(const char* lead, const char* first, const char* fmt, const char* sep, Fn value) const {
    std::string s = lead;
    for (int c = 0; c < n; ++c) {
      if (c > 0) s += sep;
      s += num(c == 0 ? first : fmt, value(c));
    }
    return s;
  }
  // Values with their marks: lead, then per combination the value by fmt and its mark, sep
  // between the combinations and after the last.
  template <class Fn>
  std::string marked(const char* lead, const char* fmt, const char* sep, const char* tail, Fn cell) const {
    std::string s = lead;
    for (int c = 0; c < n; ++c) {
      if (c > 0) s += sep;
      const std::pair<double, uint8_t> v = cell(c);
      s += num(fmt, v.first);
      s += mark_text(v.second);
    }
    return s + tail;
  }
};

// The combinations' headings by the snow region (SNOWS kind) as the overhang stage forms them:
// in a multi-snow area the earthquake and the wind with the snow S' = 0.35 SS, the long-term
// snow SL; elsewhere no long-term snow, and without snow no short-term snow either. Row 0
// heads the member design (G + P), row 1 the hardware design (L, its live load).
const char* comb_heading(int row, int c, int16_t kind) {
  static const char* const kMulti[2][OHAN_COMBS] = {
      {"   G+P  ", "G+P+K+S'", "  G+P+W ", " G+P+SL ", " G+P+SS ", "G+P+W+S'", "   G+C  "},
      {"     L  ", "  L+K+S'", "    L+W ", "   L+SL ", "   L+SS ", "  L+W+S'", "     C  "}};
  static const char* const kOther[2][OHAN_COMBS] = {
      {"   G+P  ", "  G+P+K ", "  G+P+W ", "   G+P  ", " G+P+SS ", "  G+P+W ", "   G+C  "},
      {"     L  ", "    L+K ", "    L+W ", "     L  ", "   L+SS ", "    L+W ", "     C  "}};
  if (kind == 0 && c == 4) return kOther[row][0];
  return (kind == 2 ? kMulti : kOther)[row][c];
}

void overhang_line(result_list& rl, const ohan_res_rec& b, const ohan_res_rec& h, int16_t kind) {
  rl.text(0, "     %s", result_name(b.name).c_str());
  rl.text(1, "     %s", result_name(b.remark).c_str());
  rl.text(2, "     %s    %2d-%s    %s", master_name<wk_kyodo_rec>(WF_WK_KYODO, b.kyodo).c_str(), b.pieces,
          master_name<wk_sunpo_rec>(WF_WK_SUNPO, b.sunpo).c_str(),
          master_name<wk_kana_rec>(WF_WK_KANA, b.kana).c_str());
  const double k = b.width / 100.0;
  auto five = [&](const float(&v)[5]) {
    std::string s = "     ";
    for (float x : v) s += " " + num("%8.1f", x * k);
    return s;
  };
  rl.text(3, "%s", five({b.dead, b.live[0], b.live[1], b.live[2], b.live[3]}).c_str());
  rl.text(4, "%s", five({b.snow_long[0], b.snow_long[1], b.snow_short[0], b.snow_short[1], b.creep}).c_str());
  rl.text(5, "      %s %s %s", num("%8.1f", b.tip[0]).c_str(), num("%8.1f", b.tip[1]).c_str(),
          num("%8.1f", b.tip[5]).c_str());
  rl.text(6, "      %s %s %s", num("%8.1f", b.tip[2]).c_str(), num("%8.1f", b.tip[3]).c_str(),
          num("%8.1f", b.tip[4]).c_str());
  rl.text(7, "          %s    %s    %s   (%s/10)", num("%5.2f", b.bend_f).c_str(), num("%5.2f", b.shape).c_str(),
          num("%5.2f", b.creep_f).c_str(), num("%5.2f", b.pitch).c_str());
  rl.text(8, "       %s %s %s %s %s %s", num("%8.2f", b.b).c_str(), num("%8.2f", b.d).c_str(),
          num("%8.2f", b.a).c_str(), num("%8.2f", b.z).c_str(), num("%8.2f", b.i).c_str(),
          num("%8.2f", b.e / 100.0).c_str());
  rl.text(9, "       %s %s %s", num("%8.2f", b.back_span).c_str(), num("%8.2f", b.overhang).c_str(),
          num("%8.2f", b.width).c_str());
  for (int row = 0; row < 2; ++row) {
    std::string heads;
    for (int c = 0; c < OHAN_COMBS; ++c) heads += std::string(" ") + comb_heading(row, c, kind);
    rl.text(10 + row, "%s", heads.c_str());
  }

  const combos cs{std::fabs(b.creep) >= 0.01f ? OHAN_COMBS : OHAN_COMBS - 1};
  const auto& ck = b.check;
  rl.text(12, "%s", cs.row("", "%8.2f", "%8.3f", " ", [&](int c) { return ck[c][0].k; }).c_str());
  rl.text(13, "%s", cs.row("", "%8.3f", "%8.3f", " ", [&](int c) { return ck[c][0].fb; }).c_str());
  rl.text(14, "%s", cs.row("", "%8.3f", "%8.3f", " ", [&](int c) { return ck[c][0].fs; }).c_str());
  for (int span = 0; span < 2; ++span) {
    rl.text(15 + span, "%s",
            cs.row("", "%8.1f", "%8.1f", " ", [&](int c) { return ck[c][span].m_max * 1000.0; }).c_str());
    rl.text(17 + span, "%s",
            cs.row("", "%8.1f", "%8.1f", " ", [&](int c) { return ck[c][span].q_max * 1000.0; }).c_str());
  }
  const char* tail = cs.n == OHAN_COMBS ? " " : "";
  rl.text(19, "%s", cs.marked(" ", "%7.3f", " ", tail, [&](int c) {
                        return std::make_pair(double{ck[c][0].sigma_b}, ck[c][0].bend);
                      }).c_str());
  rl.text(20, "%s", cs.marked(" ", "%7.3f", " ", "", [&](int c) {
                        return std::make_pair(double{ck[c][1].sigma_b}, ck[c][1].bend);
                      }).c_str());
  rl.text(21, "%s", cs.marked(" ", "%7.3f", " ", "", [&](int c) {
                        return std::make_pair(double{ck[c][0].tau}, ck[c][0].shear);
                      }).c_str());
  rl.text(22, "%s", cs.marked(" ", "%7.3f", " ", "", [&](int c) {
                        return std::make_pair(double{ck[c][1].tau}, ck[c][1].shear);
                      }).c_str());
  // The deflection of the creep combination is increased by the creep factor.
  for (int span = 0; span < 2; ++span)
    rl.text(23 + span, "%s", cs.marked("  ", "%6.3f", "  ", "", [&](int c) {
                                 const double f = c == OHAN_COMBS - 1 ? b.creep_f : 1.0;
                                 return std::make_pair(ck[c][span].dy_max * f, ck[c][span].defl);
                               }).c_str());
  rl.text(25, "%s", cs.row("", "%8.3f", "%8.3f", " ", [&](int c) { return ck[c][0].p / 1000.0; }).c_str());
  const ohan_res_rec* rec[2] = {&b, &h};
  for (int f = 0; f < 2; ++f)
    for (int s = 0; s < 2; ++s)
      rl.text(26 + 2 * f + s, "%s", cs.marked("", "%8.3f", "", "", [&](int c) {
                                        const ohan_support_rec& x = rec[f]->support[c][s];
                                        return std::make_pair(double{x.vertical}, x.uplift);
                                      }).c_str());
}

int overhang_list(result_list& rl) {
  auto b = special_record<ohan_res_rec>();
  auto h = special_record<ohan_res_rec>();
  snows_rec sn{};
  if (view_read(WF_SNOWS, 0, sn) < 0) sn = snows_rec{};
  for (int32_t i = 0; i < wfc_rcnt(WF_OHAN_BSAN); ++i) {
    if (view_read(WF_OHAN_BSAN, i, *b) < 0 || view_read(WF_OHAN_KSAN, i, *h) < 0) return -1;
    if (!counts_fit(*b) || !counts_fit(*h)) {
      rl.skip(WF_OHAN_BSAN, i, "its counts pass the record's tables");
      continue;
    }
    if (!rl.room()) break;
    overhang_line(rl, *b, *h, sn.kind);
    rl.next();
  }
  return 0;
}

}  // namespace

void calc_overhang_bind() { calc_case_bind(733, overhang_list); }
