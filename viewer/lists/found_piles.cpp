// The pile results of the foundation stage: the pile count per footing (165), the pile head
// moments (168), the pile section checks (169 for every kind but cast-in-place piles, 603 for
// these), the pile footing torsion check (67) and the sharing of the horizontal force among
// the piles of each group in X and in Y (601, 602). Values are printed as the records hold
// them; a value that is no number prints blanks of its width.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "platform/plat_text.h"
#include "viewer/lists/found_list.h"

namespace {

// Reads a float of a record by its byte offset, for the values that the lists address by position
// and not by member name. Such an offset is tied to the record's layout by hand: when the layout
// moves, the offsets in the tables and in share_view must move with it.
template <class R>
float F(const R& r, size_t off) {
  return result_at<float>(r, off);
}
template <class R>
int16_t S(const R& r, size_t off) {
  return result_at<int16_t>(r, off);
}

// Two values of X and Y in "<lead>%8.2f<gap>%8.2f".
std::string two(const char* lead, double a, const char* gap, double b, const char* fmt = "%8.2f") {
  // The gap is printed between the two numbers whatever their size, so the second column stays in
  // place as long as the first value fits its format's width.
  return lead + result_num(fmt, a) + gap + result_num(fmt, b);
}

// Item 165: the pile count per footing.
int pile_count_calc(result_list& rl) {
  return found_each<s_kihon_rec>(rl, WF_S_KIHON, [&](const s_kihon_rec& k, int32_t r) {
    rl.text(0, "%3d", k.ksl);
    rl.text(1, "%s", found_name8(k.name).c_str());
    rl.real(3, k.NL);
    for (int i = 0; i < 4; ++i) rl.real(4 + i, k.inc[i]);
    rl.int16(8, k.pile_list);
    rl.int16(9, k.dia_no[0]);
    rl.int16(10, k.n[0]);
    rl.real(11, k.D[0]);
    // The order here is the order of fields 13-20: element i goes to field 13 + i, so each design
    // value stands directly before its ratio (17 and 18, then 19 and 20). Inserting a value moves
    // every later one to another field.
    const float v[8] = {k.Wf[0],        k.long_load[0], k.short_load[0][0], k.short_load[0][1],
                        k.design[0][0], k.ratio[0][0],  k.design[0][1],     k.ratio[0][1]};
    for (int i = 0; i < 8; ++i) rl.real(13 + i, v[i]);
  });
}

// Item 168: the pile head moments and shears in X and Y.
int pile_head_moments(result_list& rl) {
  return found_each<fts_sui_rec>(rl, WF_FTS_SUI, [&](const fts_sui_rec& s, int32_t r) {
    rl.text(0, "%3d", s.x);
    rl.text(1, "%s", found_name8(s.name).c_str());
    rl.int16(2, s.sui_no);
    rl.int16(3, s.lst_no);
    rl.int16(4, s.kei_no[0]);
    // X takes fields 5-7 and Y fields 8-10, hence the step of 3. The resisting pile count, moment
    // and shear are taken by direction, while the value after the dash is the same kei[0] for
    // both.
    for (int d = 0; d < 2; ++d) {
      rl.text(5 + 3 * d, "%2d-%s", s.resisting[d][0], result_num("%4.0f", s.kei[0]).c_str());
      rl.real(6 + 3 * d, s.head_moment[d][0]);
      rl.real(7 + 3 * d, s.shear[d][0]);
    }
  });
}

// ---- Items 169 and 603: the pile section checks ---------------------------------------

// The kind of a pile section record as the lists take it: 0 for a kind outside 1-8.
int psan_kind(const k_psan_rec& p) { return pile_kind_valid(p.kind[0]) ? p.kind[0] : 0; }

// An index outside the table falls back to the blank entry 0, the same entry that psan_kind gives
// for an unknown kind. Each name fills six columns, counting a full-width character as two, so the
// text behind it stays aligned. Kinds 1 and 2 share a name, and 5 and 6 are blank.
const char* kind_name(int k) {
  static const char* const kName[9] = {"      ", "ＰＨＣ", "ＰＨＣ", "Ｓ    ", "ＳＣ  ", "      ", "      ", "ＰＲＣ", "ＨＣ  "};
  return sj(kName[k >= 0 && k <= PILE_KINDS ? k : 0]);
}

// The words of the failed checks: 24 blanks, "曲げ不足" for code 11 and "せん断不足" for code
// 12 put in at the running position, which moves past the word and a blank. A word that
// would pass the 31 bytes of the text is left out.
std::string failed_checks(const k_psan_rec& p) {
  // The zeros go in before the 24 blanks, so the text has an end wherever the words stop: with no
  // known code the result is 24 blanks, and a word that runs past byte 24 lengthens it.
  char buf[32];
  std::memset(buf, 0, sizeof buf);
  std::memset(buf, ' ', 24);
  size_t at = 0;
  // Codes other than 11 and 12 are passed over without moving the position. A word of 8 bytes put
  // at 0 moves it to 9, which leaves one blank before the next word. A word that no longer fits
  // ends the loop, so the codes after it are not tried, even for a shorter word.
  for (uint8_t code : p.ng) {
    const char* word = code == 11 ? sj("曲げ不足") : code == 12 ? sj("せん断不足") : nullptr;
    if (!word) continue;
    const size_t n = std::strlen(word);
    if (at + n > sizeof buf - 1) break;
    std::memcpy(buf + at, word, n);
    at += n + 1;
  }
  return std::string(buf, strnlen(buf, sizeof buf));
}

// With values that fit their formats this gives 21 characters (1 + 8 + 4 + 8), the width of the
// direction heading and of the dashed text that stands in for a pair.
std::string pair(float a, float b) { return two(" ", a, "    ", b); }

// The star marks a ratio strictly above 1, tested on the unrounded value: 1.0 has no star, while
// 1.0004 prints as 1.000 with one.
std::string ratio(float x, float y) {
  return std::string("  ") + (x > 1.0f ? "*" : " ") + " " + result_num("%6.3f", x) + "    " + (y > 1.0f ? "*" : " ") +
         " " + result_num("%6.3f", y);
}

// Writes fields 0-35 of one pile for item 169. The kind decides which values are printed and which
// are dashed out; a dashed text takes the place of the number, so the field is filled in either
// case. Kind 0, a kind outside 1-8, matches none of the flags and takes the last branch of each
// choice.
void section_line(result_list& rl, const k_psan_rec& p) {
  // The digits in the flag names are the pile kinds they stand for: k47 is true for kinds 4 and 7,
  // k128 for 1, 2 and 8. Kind 4 sets both k4 and k47, so a choice that tests both depends on the
  // order of its tests.
  const int k = psan_kind(p);
  const bool k3 = k == PK_STEEL_PIPE, k4 = k == PK_SC, k47 = k == PK_SC || k == PK_PRC,
             k128 = k == PK_PHC_DRIVEN || k == PK_PHC_BORED || k == PK_NODE;
  rl.text(0, "%s", found_name8(p.name).c_str());
  rl.text(1, "%s", kind_name(k));
  rl.text(2, "%s%2d", sj("杭ﾘｽﾄNo="), p.list_no);
  rl.text(3, "%s%2d", sj("杭径No ="), p.dia_no[0]);
  rl.text(4, "%2d-%s%s  L=%s", p.n[0], result_num("%6.1f", p.D[0]).c_str(), sj("φ"), result_num("%7.2f", p.L).c_str());
  if (k4)
    rl.text(5, "  t=%s   ts=%s", result_num("%3.0f", p.t[0]).c_str(), result_num("%4.1f", p.ts[0]).c_str());
  else
    rl.text(5, "  t=%s   ts= ---", result_num("%3.0f", p.t[0]).c_str());
  const std::string corr = sj("腐食しろ");
  // A steel pipe pile has a corrosion allowance for both o and i, an SC pile for o alone, and the
  // other kinds for neither.
  if (k3)
    rl.text(6, "%s o=%s i=%s", corr.c_str(), result_num("%4.1f", p.corr[0][0]).c_str(),
            result_num("%4.1f", p.corr[0][1]).c_str());
  else if (k4)
    rl.text(6, "%s o=%s i= ---", corr.c_str(), result_num("%4.1f", p.corr[0][0]).c_str());
  else
    rl.text(6, "%s o= --- i= ---", corr.c_str());
  const std::string se = sj("σe=");
  if (k3)
    rl.text(7, "Fc= --- Ft=%s %s%s", result_num("%4.0f", p.F).c_str(), se.c_str(), result_num("%3.0f", p.sigma_e[0]).c_str());
  else if (k47)
    rl.text(7, "Fc=%s Ft=%s %s%s", result_num("%4.0f", p.Fc[0]).c_str(), result_num("%4.0f", p.F).c_str(),
            se.c_str(), result_num("%3.0f", p.sigma_e[0]).c_str());
  else
    rl.text(7, "Fc=%s Ft= --- %s%s", result_num("%4.0f", p.Fc[0]).c_str(), se.c_str(), result_num("%3.0f", p.sigma_e[0]).c_str());
  rl.text(8, "Ae=%s  So=%s", result_num("%7.1f", p.Ae[0]).c_str(), result_num("%8.1f", p.So[0]).c_str());
  // The width of 6 has no effect on a number, because a mantissa with three decimals and a
  // three-digit exponent already takes ten characters, as in 1.234E+003.
  rl.text(9, "Ie=%s ", found_exp3(p.Ie[0], 6, 3).c_str());
  if (k3)
    rl.text(10, "fc= ----   fb= ---- ");
  else if (k128)
    rl.text(10, "fc=%s  fb=%s", result_num("%6.1f", p.fc[0]).c_str(), result_num("%6.1f", p.fb[0]).c_str());
  else
    rl.text(10, "fc=%s  fb= ---- ", result_num("%6.1f", p.fc[0]).c_str());
  if (k3 || k47)
    rl.text(11, "ft=%s  fs=%s", result_num("%6.1f", p.ft[0]).c_str(), result_num("%6.1f", p.fs[0]).c_str());
  else
    rl.text(11, "ft= ----   fs= ---- ");
  rl.text(12, "%s", sj("   Ｘ方向     Ｙ方向 "));
  rl.text(13, "    %2d          %2d", p.np[0], p.np[3]);
  // Row i goes to field 14 + i, X first and Y second. The values wf and NL have no direction, so
  // they are given twice to fill both columns.
  const float pairs[9][2] = {{p.ng_depth[0][0], p.ng_depth[1][0]}, {p.wf[0], p.wf[0]}, {p.NL[0], p.NL[0]},
                             {p.Nk[0][0], p.Nk[1][0]}, {p.Nk[0][3], p.Nk[1][3]},
                             {p.Nkmin[0][0], p.Nkmin[1][0]}, {p.head_m[0][0], p.head_m[1][0]},
                             {p.lm_m[0][0], p.lm_m[1][0]}, {p.head_q[0][0], p.head_q[1][0]}};
  for (int i = 0; i < 9; ++i) rl.text(14 + i, "%s", pair(pairs[i][0], pairs[i][1]).c_str());
  rl.text(23, "%s", pair(p.QD[0][0], p.QD[1][0]).c_str());
  // Fields 24-27 change their content with the kind. Kinds 4 and 7 repeat the head moment in 24
  // and 25 and put the stresses sc and st in 26 and 27. The other kinds have sc and st in 24 and
  // 25, followed by the allowables: fsc and ft for a steel pipe, fc and fb for the rest. Changing
  // one of these lines without the others would set a stress beside the wrong allowable.
  rl.text(24, "%s", k47 ? pair(p.head_m[0][0], p.head_m[1][0]).c_str() : pair(p.sc[0][0], p.sc[1][0]).c_str());
  rl.text(25, "%s", k47 ? pair(p.head_m[0][0], p.head_m[1][0]).c_str() : pair(p.st[0][0], p.st[1][0]).c_str());
  rl.text(26, "%s", (k3 ? pair(p.fsc[0], p.fsc[0]) : k47 ? pair(p.sc[0][0], p.sc[1][0]) : pair(p.fc[0], p.fc[0])).c_str());
  rl.text(27, "%s", (k3 ? pair(p.ft[0], p.ft[0]) : k47 ? pair(p.st[0][0], p.st[1][0]) : pair(p.fb[0], p.fb[0])).c_str());
  rl.text(28, "%s", ratio(p.r_c[0][0], p.r_c[1][0]).c_str());
  rl.text(29, "%s", ratio(p.r_t[0][0], p.r_t[1][0]).c_str());
  rl.text(30, "%s", (k3 || k4 ? pair(p.As[0], p.As[0]) : pair(p.sg[0][0], p.sg[1][0])).c_str());
  // Kinds 3 and 4, and an unknown kind, have no sd here and get a dashed pair of the same 21
  // characters.
  rl.text(31, "%s", (k128 || k == PK_PRC ? pair(p.sd[0], p.sd[0]) : std::string("   ----        ----  ")).c_str());
  rl.text(32, "%s", pair(p.tmax[0][0], p.tmax[1][0]).c_str());
  rl.text(33, "%s", (k3 || k4 ? pair(p.fs[0], p.fs[0]) : pair(p.ta[0][0], p.ta[1][0])).c_str());
  rl.text(34, "%s", ratio(p.r_s[0][0], p.r_s[1][0]).c_str());
  rl.text(35, "%s", failed_checks(p).c_str());
}

// Writes fields 0-24 of one cast-in-place pile for item 603. Its field numbers are independent of
// section_line: the direction heading is field 9 here and field 12 there, so a change in one does
// not carry over to the other.
void cast_line(result_list& rl, const k_psan_rec& p) {
  rl.text(0, "%s", found_name8(p.name).c_str());
  rl.text(1, "%s%2d", sj("杭ﾘｽﾄNo="), p.list_no);
  rl.text(2, "%s%2d", sj("杭径No ="), p.dia_no[0]);
  rl.text(3, "%2d-%s%s  dt=%s", p.n[0], result_num("%6.1f", p.D[0]).c_str(), sj("φ"), result_num("%5.1f", p.dt).c_str());
  rl.text(4, "fcL=%s  fcS=%s", result_num("%5.2f", p.fcL).c_str(), result_num("%5.2f", p.fcS).c_str());
  rl.text(5, "sfs=%s", result_num("%6.3f", p.sfs).c_str());
  rl.text(6, "ftLt=%s  ftLc=%s", result_num("%4.0f", p.ftL[0]).c_str(), result_num("%4.0f", p.ftL[1]).c_str());
  rl.text(7, "ftSt=%s  ftSc=%s", result_num("%4.0f", p.ftS[0]).c_str(), result_num("%4.0f", p.ftS[1]).c_str());
  rl.text(8, "%3d-D%2d@%s %3d-D%2d@%s", p.bar_count[0], static_cast<int8_t>(p.bar_size[0]),
          result_num("%3.0f", p.spacing[0]).c_str(), p.bar_count[1], static_cast<int8_t>(p.bar_size[1]),
          result_num("%3.0f", p.spacing[1]).c_str());
  rl.text(9, "%s", sj("   Ｘ方向     Ｙ方向 "));
  rl.text(10, "    %2d          %2d", p.np[0], p.np[3]);
  // Row i goes to field 11 + i. For pg and ag the first index is the direction and the second
  // selects one of two values, which therefore stand on two successive fields.
  const float pairs[12][2] = {{p.wf[0], p.wf[0]}, {p.NL[0], p.NL[0]}, {p.Nk[0][0], p.Nk[1][0]},
                              {p.Nk[0][3], p.Nk[1][3]}, {p.head_m[0][0], p.head_m[1][0]},
                              {p.lm_m[0][0], p.lm_m[1][0]}, {p.head_q[0][0], p.head_q[1][0]},
                              {p.QD[0][0], p.QD[1][0]}, {p.pg[0][0], p.pg[1][0]}, {p.pg[0][1], p.pg[1][1]},
                              {p.ag[0][0], p.ag[1][0]}, {p.ag[0][1], p.ag[1][1]}};
  for (int i = 0; i < 12; ++i) rl.text(11 + i, "%s", pair(pairs[i][0], pairs[i][1]).c_str());
  // The shear stress is compared with sfs, the limit printed in field 5, and the star stands
  // directly before the number. The test uses the unrounded value: with sfs = 0.700 a stress of
  // 0.704 prints as 0.70 and still has its star.
  const float x = p.tmax[0][0], y = p.tmax[1][0];
  rl.text(23, "%s%s   %s%s", x > p.sfs ? "*" : " ", result_num("%8.2f", x).c_str(), y > p.sfs ? "*" : " ",
          result_num("%8.2f", y).c_str());
  rl.text(24, "%s", failed_checks(p).c_str());
}

// Cast-in-place piles (kind 5) for item 603, any kind but 5 and 6 for item 169. Results
// without a pile of the item's kinds leave it without a line, which is not a failure.
int section_list(result_list& rl, bool cast) {
  // The loop is written out instead of using found_each, because found_each ends a line for every
  // record it reads, and the records of the other item would then leave empty lines.
  for (int32_t r = 0; r < wfc_rcnt(WF_K_PSAN); ++r) {
    k_psan_rec p{};
    if (view_read(WF_K_PSAN, r, p) < 0) {
      rl.skip(WF_K_PSAN, r, "cannot be read");
      continue;
    }
    const int k = psan_kind(p);
    // Kind 6 is dropped from both items. For the rest the comparison sends kind 5 to item 603 and
    // everything else to 169, including kind 0, so a pile of unknown kind still appears in the
    // list. The test stands before the room check, so a record of the other item cannot end the
    // loop.
    if (p.kind[0] == PK_TB || (k == PK_CAST) != cast) continue;
    if (!rl.room()) break;
    if (cast)
      cast_line(rl, p);
    else
      section_line(rl, p);
    rl.next();
  }
  return 0;
}

int section_checks(result_list& rl) { return section_list(rl, false); }
int cast_section_checks(result_list& rl) { return section_list(rl, true); }

// ---- Item 67: the pile footing torsion check ----------------------------------------------

int footing_torsion(result_list& rl) {
  return found_each<ftoutp_rec>(rl, WF_FTOUTP, [&](const ftoutp_rec& o, int32_t r) {
    const auto p2 = [&](size_t a, size_t b) { return two("  ", F(o, a), "    ", F(o, b)); };
    rl.text(0, "   %s", found_name8(o.name).c_str());
    // B, other and j are divided by 100 before printing, so a B of 250 prints as 2.500; depth and
    // NL are printed as stored.
    rl.text(2, "       %s", result_num("%7.3f", o.chk.B[0] / 100).c_str());
    rl.text(3, "       %s", result_num("%7.3f", o.chk.other[0] / 100).c_str());
    rl.text(4, "       %s", result_num("%7.3f", o.depth[0]).c_str());
    rl.text(5, "       %s", result_num("%7.3f", o.chk.j[0] / 100).c_str());
    rl.text(6, "%s", sj("   Ｘ方向      Ｙ方向"));
    rl.text(7, "  %s", result_num("%8.2f", o.NL).c_str());
    // Each row is a field number with the byte offsets of its X and Y values. Fields 17, 18 and 25
    // are missing from the table because they are worked out from several members below.
    const size_t pairs[][3] = {{8, 40, 44},    {9, 356, 360},  {10, 616, 620}, {11, 640, 644}, {12, 648, 652},
                               {14, 592, 596}, {15, 600, 604}, {16, 608, 612}, {19, 584, 588}, {21, 520, 524},
                               {22, 528, 532}, {23, 544, 548}, {24, 552, 556}};
    for (const auto& q : pairs) rl.text(static_cast<int>(q[0]), "%s", p2(q[1], q[2]).c_str());
    // These two fields are sums formed here: tau_t is added to tau in field 17 and to sig_n in
    // field 18, each per direction.
    rl.text(17, "%s", two("  ", o.chk.tau_t[0] + o.chk.tau[0], "    ", o.chk.tau_t[1] + o.chk.tau[1]).c_str());
    rl.text(18, "%s", two("  ", o.chk.tau_t[0] + o.chk.sig_n[0], "    ", o.chk.tau_t[1] + o.chk.sig_n[1]).c_str());
    rl.text(25, "  D%2d-@%s    D%2d-@%s", o.bar_size, result_pitch(o.chk.pitch[0] * 10, 3).c_str(), o.bar_size,
            result_pitch(o.chk.pitch[1] * 10, 3).c_str());
  });
}

// ---- Items 601 and 602: the horizontal force shared among the piles of a group --------------

// The values of direction d of a pile entry by their byte offsets.
struct share_view {
  // The view refers to the record and does not copy it, so set_merged changes the entry itself and
  // the record must outlive the view.
  fts_sui_rec& r;
  int d;
  int16_t group() const { return r.sui_no; }
  // The direction step is 8 bytes for the counts and 16 for the shares: the count is at 44 for X
  // and 52 for Y, the merged count at 50 and 58. The merged values have places of their own, so
  // adding up leaves the entry's own count intact for pile_share_match.
  int16_t piles() const { return S(r, 44 + 8 * d); }
  float share() const { return F(r, 572 + 16 * d); }
  int16_t merged_piles() const { return S(r, 50 + 8 * d); }
  float merged_share() const { return F(r, 584 + 16 * d); }
  void set_merged(int16_t n, float v) {
    std::memcpy(reinterpret_cast<char*>(&r) + 50 + 8 * d, &n, sizeof n);
    std::memcpy(reinterpret_cast<char*>(&r) + 584 + 16 * d, &v, sizeof v);
  }
};

// The first merged entry that is the same pile as `c` in direction d (its group, its two keys
// and its pile count equal, its length within 0.00001); k when none is.
int32_t pile_share_match(int32_t k, const fts_sui_rec& c, std::vector<fts_sui_rec>& out, int d, int& found) {
  // The result k alone means "append here", and found tells the caller which case it is. The pile
  // count compared is the entry's own, not the merged one: otherwise, after two entries of 4 piles
  // had become 8, a third entry of 4 would no longer match.
  found = 0;
  for (int32_t i = 0; i < k; ++i) {
    const fts_sui_rec& m = out[static_cast<size_t>(i)];
    if (m.sui_no == c.sui_no && m.lst_no == c.lst_no && m.kei_no[0] == c.kei_no[0] &&
        S(m, 44 + 8 * d) == S(c, 44 + 8 * d) && std::fabs(m.L - c.L) < 0.00001f) {
      found = 1;
      return i;
    }
  }
  return k;
}

// The entries of direction d merged by pile, in group order and, within a group, by the first
// appearance of each pile; the count of merged entries, with the largest group in `groups`.
int32_t pile_share_merge(int d, std::vector<fts_sui_rec>& src, std::vector<fts_sui_rec>& out, int32_t& groups) {
  // Groups are numbered from 1. An entry with group 0 or below is not reached by the loop that
  // follows and so drops out of the list.
  groups = 0;
  for (const fts_sui_rec& r : src) groups = std::max<int32_t>(groups, r.sui_no);
  int32_t k = 0;
  for (int32_t g = 1; g <= groups; ++g)
    for (fts_sui_rec& r : src) {
      share_view v{r, d};
      if (v.group() != g || v.piles() == 0) continue;
      int found = 0;
      const int32_t i = k > 0 ? pile_share_match(k, r, out, d, found) : 0;
      if (found) {
        share_view m{out[static_cast<size_t>(i)], d};
        // Example: two entries of group 1 with the same pile, each with 4 piles and a share of
        // 0.2, become one entry with 8 piles and 0.4.
        m.set_merged(static_cast<int16_t>(m.merged_piles() + v.piles()), m.merged_share() + v.share());
        continue;
      }
      // An entry belongs to one group and is appended at most once, so k cannot pass the size of
      // src; out must be at least that long. The merged values are then set to the entry's own,
      // since the copied record may hold other numbers in those places and later entries are added
      // to them.
      out[static_cast<size_t>(k)] = r;
      share_view m{out[static_cast<size_t>(k)], d};
      m.set_merged(v.piles(), v.share());
      ++k;
    }
  return k;
}

// Writes fields 0-20 of a merged entry; the caller adds its merged count and share in 21 and 22
// and ends the line. Field 11 is written for classes 1 and 2 alone.
void share_line(result_list& rl, const fts_sui_rec& r, int d) {
  rl.text(0, " %2d", r.sui_no);
  rl.text(1, " %2d", r.lst_no);
  rl.text(2, " %2d", r.kei_no[0]);
  rl.text(3, "%s", result_num("%6.1f", r.kei[0]).c_str());
  rl.text(4, "%s", result_num("%8.1f", r.E[0]).c_str());
  rl.text(5, "%s", found_exp3(r.I[0], 0, 3).c_str());
  rl.text(6, "%s", result_num("%5.1f", r.L).c_str());
  rl.text(7, "%s", result_num("%8.3f", r.kh).c_str());
  rl.text(8, "%s", result_num("%4.2f", F(r, 100 + 4 * d)).c_str());
  rl.text(9, "%s", result_num("%7.5f", r.beta[0]).c_str());
  rl.text(10, "%s", result_num("%5.2f", r.bl[0]).c_str());
  if (r.cls == 1 || r.cls == 2) rl.text(11, "%s", r.cls == 1 ? sj("長杭") : sj("短杭"));
  const size_t dd = 16 * static_cast<size_t>(d);
  // The four values lie 32 bytes apart, with Y 16 bytes behind X: 148, 180, 212 and 244 for X,
  // 164, 196, 228 and 260 for Y.
  for (int i = 0; i < 4; ++i) rl.text(12 + i, "%s", result_num("%5.3f", F(r, 148 + 32 * i + dd)).c_str());
  rl.text(16, "%s", result_num("%7.1f", F(r, 316 + dd)).c_str());
  rl.text(17, "%s", result_num("%5.2f", F(r, 412 + dd)).c_str());
  rl.text(18, "%s", result_num("%8.1f", F(r, 444 + dd)).c_str());
  rl.text(19, "%s", result_num("%8.1f", F(r, 476 + dd)).c_str());
  rl.text(20, "%s", result_num("%5.1f", F(r, 540 + dd)).c_str());
}

int pile_share(result_list& rl, int d) {
  const int32_t n = std::max(wfc_rcnt(WF_FTS_SUI), 0);
  // The probe covers both arrays, source and merged, before either is created; the added byte
  // keeps the request above zero for an empty file. A refusal fails the item.
  if (!view_alloc_probe(2 * static_cast<size_t>(n) * sizeof(fts_sui_rec) + 1)) {
    comp_logf("list of code %d: no memory for its %d pile entries\n", rl.code, n);
    return -1;
  }
  std::vector<fts_sui_rec> src(static_cast<size_t>(n)), out(static_cast<size_t>(n));
  for (int32_t r = 0; r < n; ++r)
    if (view_read(WF_FTS_SUI, r, src[static_cast<size_t>(r)]) < 0) rl.skip(WF_FTS_SUI, r, "cannot be read");
  int32_t groups = 0;
  const int32_t k = pile_share_merge(d, src, out, groups);
  // Blank widths of fields 1-20 on the total line, so that the sums stand under their columns: 6
  // for the "%6.1f" of field 3, 10 for the exponent text of field 5.
  static const int kBlank[20] = {3, 3, 6, 8, 10, 5, 8, 4, 7, 5, 3, 5, 5, 5, 5, 7, 5, 8, 8, 5};
  // Each group prints its merged entries and then one total line. Two entries with 8 piles and
  // 0.4, and 12 piles and 0.6, give a total of 20 and 1.0. A group number without piles gets no
  // total, and a list that fills up inside a group ends there without one.
  for (int32_t g = 1; g <= groups && k > 0; ++g) {
    int32_t piles = 0;
    float share = 0;
    for (int32_t i = 0; i < k; ++i) {
      fts_sui_rec& m = out[static_cast<size_t>(i)];
      if (m.sui_no != g) continue;
      if (!rl.room()) return 0;
      share_view v{m, d};
      share_line(rl, m, d);
      rl.int16(21, v.merged_piles());
      rl.real(22, v.merged_share());
      piles += v.merged_piles();
      share += v.merged_share();
      rl.next();
    }
    if (piles < 1) continue;
    if (!rl.room()) return 0;
    rl.text(0, "%s", sj("合計"));
    for (int i = 0; i < 20; ++i) rl.text(1 + i, "%*s", kBlank[i], "");
    rl.int16(21, piles);
    rl.real(22, share);
    rl.next();
  }
  return 0;
}

int pile_share_x(result_list& rl) { return pile_share(rl, 0); }
int pile_share_y(result_list& rl) { return pile_share(rl, 1); }

}  // namespace

// Codes 169 and 603 read the same record file and divide it by pile kind; 601 and 602 run the same
// routine for X and Y.
void found_piles_bind() {
  found_case_bind(67, footing_torsion);
  found_case_bind(165, pile_count_calc);
  found_case_bind(168, pile_head_moments);
  found_case_bind(169, section_checks);
  found_case_bind(601, pile_share_x);
  found_case_bind(602, pile_share_y);
  found_case_bind(603, cast_section_checks);
}
