// The section design of the grade beams, one sheet per beam (606 at the allowable-stress
// forces from KM_GDAW, 608 at the capacity forces from KM_GDAW2): a template line per beam
// whose text fields are the rows of its sheet, left end, centre and right end side by side.
// The viewer works out the bending and shear ratios itself; the beam-stage record of the same
// beam, found through the wall-frame elements, adds its marks and, with the bond check by
// bond stress, the bond rows. A beam with an access opening ends with the opening's rows.
#include <cmath>
#include <cstring>
#include <string>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/found_list.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/member_list.h"

namespace {

// Values of a record by byte offset: Fn the float, Sn the int16, Bn the signed byte, Un the
// unsigned byte at byte n.
template <class R>
struct at_of {
  // A reference, not a copy: the record has to outlive the reader.
  const R& r;
  float F(size_t n) const { return result_at<float>(r, n); }
  int16_t S(size_t n) const { return result_at<int16_t>(r, n); }
  int8_t B(size_t n) const { return result_at<int8_t>(r, n); }
  uint8_t U(size_t n) const { return result_at<uint8_t>(r, n); }
};

std::string n82(float v) { return result_num("%8.2f", v); }

// "%8.2f          |%8.2f          |%8.2f" of one value per position.
template <class Fn>
std::string row1(Fn v, const char* tail = "") {
  return n82(v(0)) + "          |" + n82(v(1)) + "          |" + n82(v(2)) + tail;
}
// "%8.2f %8.2f |%8.2f %8.2f |%8.2f %8.2f" of two values per position.
template <class Fa, class Fb>
std::string row2(Fa a, Fb b, const char* tail = "") {
  std::string s;
  for (int p = 0; p < 3; ++p) s += n82(a(p)) + " " + n82(b(p)) + (p < 2 ? " |" : tail);
  return s;
}
// Two marked values per position: "%8.2f%s%8.2f%s|..." with the marks of ma(p, 0|1).
template <class Fa, class Fb, class Fm>
std::string marked2(Fa a, Fb b, Fm mark) {
  std::string s;
  for (int p = 0; p < 3; ++p)
    s += n82(a(p)) + mark(p, 0) + n82(b(p)) + mark(p, 1) + (p < 2 ? "|" : "");
  return s;
}

// Bit 0 is the lowest bit of the byte.
bool bit(uint8_t v, int i) { return ((v >> i) & 1) != 0; }

// A ratio with its mark character: "*" when the left-loading value governs, "$" when the
// right-loading one is strictly larger, printed only above 1.0.
struct ratio_mark {
  float v = 0;
  char mark = ' ';
};
// The flags say which loading has a usable capacity; one without it does not compete. With ratios
// 1.20 and 1.35 the result is 1.35 with "$", with two equal ratios of 1.20 it is "*", and with
// neither flag set it is 0 with a blank.
ratio_mark larger(bool has0, float r0, bool has1, float r1) {
  ratio_mark m;
  if (!has0 && !has1) return m;
  const bool right = has1 && (!has0 || r1 > r0);
  m.v = right ? r1 : r0;
  // The test uses the unrounded ratio, so 1.004 prints as 1.00 and still carries a mark.
  if (m.v > 1.0f) m.mark = right ? '$' : '*';
  return m;
}

// " %7.2f%s         | %7.2f%s         | %7.2f%s        " of a ratio per position.
template <class Fn>
std::string ratio_row(Fn r) {
  std::string s;
  for (int p = 0; p < 3; ++p) {
    const ratio_mark m = r(p);
    s += " " + result_num("%7.2f", m.v) + m.mark + (p < 2 ? "         |" : "        ");
  }
  return s;
}

// The bars of a face: count and size of the first and second group per position.
std::string bar_row(const at_of<km_gdaw_rec>& g, int face) {
  std::string s;
  char buf[64];
  for (int p = 0; p < 3; ++p) {
    // Each position takes 16 bytes, 8 per face, and each face holds two pairs of count and size.
    // Position 2 of face 1 starts at 680 + 32 + 8 = 720, with its second pair at 724 and 726.
    const size_t o = 680 + 16 * static_cast<size_t>(p) + 8 * static_cast<size_t>(face);
    std::snprintf(buf, sizeof buf, " %2d-D%-2d", g.S(o), g.S(o + 2));
    s += buf;
    // A second group with count zero prints as blanks, so the separators of the following
    // positions stay in their columns.
    if (g.S(o + 4) != 0)
      std::snprintf(buf, sizeof buf, p < 2 ? " , %2d-D%-2d  |" : " , %2d-D%-2d", g.S(o + 4), g.S(o + 6));
    else
      std::snprintf(buf, sizeof buf, "%s", p < 2 ? "           |" : "     ");
    s += buf;
  }
  return s.substr(0, 127);
}

// Counts other than 1 and 2, zero included, print as plain numbers.
std::string legs_text(int16_t n) {
  if (n == 1) return "single";
  if (n == 2) return "double";
  return std::to_string(n);
}

// The beam-stage record of the beam: the first beam element of the wall frame whose KW_GDAW
// record has the beam's name and number. False when there is none.
bool stage_record(result_list& rl, const km_gdaw_rec& b, kw_gdaw_rec& out, wt_elm_rec& elm) {
  const std::string name = result_name(b.head.label);
  bool found = false;
  member_walk(rl, [&](const wt_elm_rec& e, int32_t) {
    // The callback returns 0 even after a match, so found makes it ignore the remaining elements
    // and the first match stands. Elements without a check record are passed over here too.
    if (found || e.kind != WT_BEAM || e.check_rec < 0) return 0;
    kw_gdaw_rec k{};
    // An unreadable candidate is no match, and the search goes on.
    if (view_read(WF_KW_GDAW, e.check_rec, k) < 0) return 0;
    // Name and number must both agree. The element is handed out with the record because the
    // caller takes the beam's position text from it.
    if (result_name(k.head.label) == name && k.head.number == b.head.number) {
      out = k;
      elm = e;
      found = true;
    }
    return 0;
  });
  return found;
}

// The rows of the access opening on the beam from field k on; the fields written.
int opening_rows(result_list& rl, const at_of<km_gdaw_rec>& g, found_grades& grades, int k) {
  jintsu_rec o{};
  const int16_t n = g.r.jintsu;
  // The beam stores the opening's number counted from one, so the row is n - 1. A failed read is
  // reported, but the beam keeps the fields already written.
  if (view_read(WF_JINTSU, n - 1, o) < 0) {
    rl.skip(WF_JINTSU, n - 1, "the beam's access opening cannot be read: no opening rows");
    return 0;
  }
  // The opening's lengths are divided by ten to bring them to the unit of D and b. With D = 200, a
  // height of 600 and a deduct2 of 100, H is 60, dt is 10 and j is (200 - 60 - 10) * 7 / 8 =
  // 113.75.
  const float D = g.r.D[0], H = o.height / 10.0f, dt = o.deduct2 / 10.0f;
  // An opening without a width of its own, below 1, takes the beam's b[0].
  const float B = o.width_o >= 1 ? o.width_o / 10.0f : g.r.b[0];
  const float j = (D - H - dt) * 7 / 8;
  rl.text(k, "W=%s H=%s %s=%s dt=%s j=%s %s=%s", result_num("%3.1f", o.width / 10.0).c_str(),
          result_num("%3.1f", H).c_str(), sj("人通口下せい"), result_num("%3.1f", D - H).c_str(),
          result_num("%3.1f", dt).c_str(), result_num("%.1f", j).c_str(), sj("仮定B"), result_num("%.1f", B).c_str());
  char buf[160];
  std::string bars;
  // Appends one bar group to bars, so the calls must follow the printed order: both groups of face
  // 0, then both of face 1. The missing second group of face 0 is replaced by blanks to hold the
  // "D:" column in place.
  const auto group = [&](const char* fmt, int face, int grp) {
    std::snprintf(buf, sizeof buf, fmt, o.bar_count[face][grp], o.bar_size[face][grp],
                  grades.of(rl, o.bar_mat[face][grp]).c_str());
    bars += buf;
  };
  group(" U:%dD%d(%5s)", 0, 0);
  if (o.bar_count[0][1] != 0)
    group(",%dD%d(%5s)", 0, 1);
  else
    bars += std::string(12, ' ');
  group(" | D:%dD%d(%5s)", 1, 0);
  if (o.bar_count[1][1] != 0) group(",%dD%d(%5s)", 1, 1);
  rl.text(k + 1, "%s", bars.c_str());
  // Builds a reader for one of two floats per position, ready for row2: base 1444 with i = 1 reads
  // offset 1444 + 16 + 4 = 1464 at position 2. It refers to g, so it must not outlive this call.
  const auto F8 = [&](size_t base, int i) { return [&g, base, i](int p) { return g.F(base + 8 * static_cast<size_t>(p) + 4 * static_cast<size_t>(i)); }; };
  rl.text(k + 2, "%s", row2(F8(1444, 0), F8(1444, 1)).c_str());
  // Prints six ratios, two per position, each starred when above 1.0. One block spans 24 bytes, so
  // the block at 1268 ends where the one at 1292 begins.
  const auto check = [&](size_t base) {
    std::string s;
    for (int p = 0; p < 3; ++p)
      for (int i = 0; i < 2; ++i) {
        const float v = g.F(base + 8 * static_cast<size_t>(p) + 4 * static_cast<size_t>(i));
        s += (i == 0 ? "   " : "  ") + result_num("%5.2f", v) + (v > 1.0f ? "*" : " ") + (i == 1 && p < 2 ? " |" : "");
      }
    return s;
  };
  rl.text(k + 3, "%s", check(1268).c_str());
  if (o.res_46[2] != 0) return 4;  // byte 48: the opening's shear rows are not printed
  rl.text(k + 4, "%s", row2(F8(1316, 0), F8(1316, 1)).c_str());
  rl.text(k + 5, "%s", check(1292).c_str());
  return 6;
}

// Writes one template line per beam by field number, so the numbers here must match the places of
// the template. Both sheets share this body; capacity only changes fields 9 and 26, which then
// show one value per position instead of two. Records that cannot be listed are skipped before a
// field is written, and the result is 0 even when some were.
int grade_beams(result_list& rl, int file, bool capacity) {
  ghan_rec gh{};
  // Without a readable record the zeroed one stands in, which selects the rows without the bond
  // check.
  if (view_read(WF_GHAN, 0, gh) < 0) gh = ghan_rec{};
  const bool bond = gh.bond_check != 0;
  found_grades grades = found_grades_read();
  for (int32_t r = 0; r < wfc_rcnt(file); ++r) {
    km_gdaw_rec b{};
    if (view_read(file, r, b) < 0) {
      rl.skip(file, r, "cannot be read");
      continue;
    }
    // A record with an empty label is passed over without a report, unlike one that is unreadable
    // or has no stage record.
    if (b.head.label[0] == 0) continue;
    kw_gdaw_rec kr{};
    wt_elm_rec elm{};
    // The whole beam is dropped without its stage record, because the marks, the position text and
    // the bond rows all draw on it.
    if (!stage_record(rl, b, kr, elm)) {
      rl.skip(file, r, "no beam element of the wall frame has its beam-stage record");
      continue;
    }
    // Asked only after the skips, so a record that is not listed never uses up a line. Once no
    // line is left, the remaining beams are not read.
    if (!rl.room()) break;
    const at_of<km_gdaw_rec> g{b};
    const at_of<kw_gdaw_rec> k{kr};
    std::string mark[3];
    // The five signed flag bytes at 10 to 14 fold into three marks: bytes 10 and 14 give "NG",
    // byte 11 gives "*1", bytes 12 and 13 give "*2". Only positive values count.
    for (int i = 0; i < 5; ++i) {
      if (g.B(10 + static_cast<size_t>(i)) <= 0) continue;
      if (i == 0 || i == 4) mark[0] = "NG";
      if (i == 1) mark[1] = "*1";
      if (i == 2 || i == 3) mark[2] = "*2";
    }
    // The stage record can add "NG" even where the design record has no flag set, but it never
    // clears one.
    if (k.r.head.bend_ng != 0 || k.r.head.shear_ng != 0) mark[0] = "NG";
    std::string list;
    // A section list takes precedence over the beam's own bars. Its number counts from one; if the
    // row cannot be read the text stays empty and does not fall back to the own bars.
    if (g.r.head.section_list > 0) {
      gdlist_rec l{};
      if (view_read(WF_GDLIST, g.r.head.section_list - 1, l) == 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%8s", result_name(l.name).c_str());
        list = buf;
      }
    } else if (g.r.head.own_bars > 0) {
      list = "No.(" + std::to_string(g.r.head.own_bars) + ")";
    }
    std::string kmm;
    if (g.r.fogkm.kmm >= 1) {
      kmm_rec m{};
      // A failed read leaves the name empty, and the %8s of the heading then prints eight blanks
      // between the brackets.
      if (view_read(WF_KMM, g.r.fogkm.kmm - 1, m) == 0) kmm = found_name8(m.name);
    }
    rl.text(0, "  %s   %s   %s  %s  %s  %s[%8s]", result_name(b.head.label).c_str(), list.c_str(), mark[0].c_str(),
            mark[1].c_str(), mark[2].c_str(), sj("地中梁データ"), kmm.c_str());
    char pos[64] = "";
    member_pos_name(pos, sizeof pos, elm);
    rl.text(1, "     %5s       %5s%s       %s", found_storey(g.r.head.level).c_str(),
            result_line_name(g.r.head.dir != 0 ? 1 : 0, g.r.head.line).c_str(), sj("通り"), pos);
    // Lengths are divided by 100 for print: a span of 650 shows as 6.500.
    rl.text(2, "        %s             |           %s", result_num("%6.3f", g.r.span / 100).c_str(),
            result_num("%6.3f", g.r.clear_span / 100).c_str());
    rl.text(3, "        %s             |           %s", result_num("%6.3f", g.r.a1 / 100).c_str(),
            result_num("%6.3f", g.r.a1_l / 100).c_str());
    // Both choices are stored from zero and shown from one, so a stored 0 prints as 1.
    rl.text(4, "      %2d          |      %s        |        %2d", static_cast<int8_t>(g.r.head.shear_choice) + 1, result_num("%4.2f", g.r.alpha3).c_str(),
            static_cast<int8_t>(g.r.head.ultimate) + 1);
    rl.text(5, "%s", sj("     左   端      |     中   央      |     右   端"));
    // Makes a reader of one float per position from a base offset and the distance between
    // positions: F(168, 16) reads 168, 184 and 200. The step differs from block to block, so a
    // wrong one still compiles and prints a neighbouring value.
    const auto F = [&g](size_t base, size_t step) { return [&g, base, step](int p) { return g.F(base + step * static_cast<size_t>(p)); }; };
    for (int row = 0; row < 2; ++row) {
      std::string s;
      // Each printed pair comes from two separate runs of three floats, 12 bytes apart: in row 1
      // position 2 reads offsets 152 and 164.
      for (int p = 0; p < 3; ++p)
        s += "  " + result_num("%5.1f", g.F((row == 0 ? 120 : 144) + 4 * static_cast<size_t>(p))) + "    " +
             result_num("%5.1f", g.F((row == 0 ? 132 : 156) + 4 * static_cast<size_t>(p))) + (p < 2 ? "  |" : "");
      rl.text(6 + row, "%s", s.c_str());
    }
    rl.text(8, "%s", row1(F(168, 16)).c_str());
    if (capacity)
      rl.text(9, "%s", row1(F(1348, 8), "          ").c_str());
    else
      rl.text(9, "%s", row2(F(1348, 8), F(1352, 8), " ").c_str());
    // One value away from zero at any position switches the whole row to differences, so the three
    // positions are always shown on the same basis. With 120 at offset 168 and 150 at 176, the
    // left end then prints 30 instead of 150.
    const bool sms_diff = std::fabs(g.r.stage_m[0][2]) >= 0.00001f || std::fabs(g.r.stage_m[1][2]) >= 0.00001f ||
                          std::fabs(g.r.stage_m[2][2]) >= 0.00001f;
    rl.text(10, "%s", row1([&](int p) {
              const float v = g.F(176 + 16 * static_cast<size_t>(p));
              return sms_diff ? v - g.F(168 + 16 * static_cast<size_t>(p)) : v;
            }).c_str());
    rl.text(11, "%s", row1(F(180, 16)).c_str());
    rl.text(12, "%s", row1(F(844, 16)).c_str());
    rl.text(13, "%s", row2(F(852, 16), F(924, 4)).c_str());
    rl.text(14, "%s", row2(F(952, 4), F(972, 4)).c_str());
    // The amounts subtracted are the pair that field 13 prints, so the two rows add up to the
    // values at 220 and 232.
    rl.text(15, "%s", row2([&](int p) { return g.F(220 + 24 * static_cast<size_t>(p)) - g.F(852 + 16 * static_cast<size_t>(p)); },
                           [&](int p) { return g.F(232 + 24 * static_cast<size_t>(p)) - g.F(924 + 4 * static_cast<size_t>(p)); })
                          .c_str());
    rl.text(16, "%s", row2(F(228, 24), F(236, 24)).c_str());
    rl.text(17, "%s", bar_row(g, 0).c_str());
    rl.text(18, "%s", bar_row(g, 1).c_str());
    // Two bits per position, lowest first: position 2 with i = 1 tests bit 5. A mark appears when
    // either byte has the bit; only field 20 passes the stage record's byte, and the others pass
    // 0.
    const auto bits = [](uint8_t a, uint8_t b2, const char* m) {
      return [a, b2, m](int p, int i) { return std::string(bit(a, 2 * p + i) || bit(b2, 2 * p + i) ? m : " "); };
    };
    rl.text(19, "%s", marked2(F(456, 24), F(460, 24), bits(g.r.bend_ng_col[0], 0, "*")).c_str());
    rl.text(20, "%s", marked2(F(464, 24), F(468, 24), bits(g.r.bend_ng_col[1], k.r.bend_ng_col[1], "*")).c_str());
    rl.text(21, "%s", marked2(F(472, 24), F(476, 24), bits(g.r.bend_ng_col[2], 0, "$")).c_str());
    // ML / MAL with k = 4/3 where the long-term bars are few; MS / MAS of the two loadings.
    rl.text(22, "%s", ratio_row([&](int p) {
              const size_t o = 24 * static_cast<size_t>(p);
              // The sign of M selects one of the two capacities printed in field 19, the first for
              // zero or positive values.
              const float M = g.F(216 + o), cap = M >= 0 ? g.F(456 + o) : g.F(460 + o);
              // A nonzero flag at 816 + p raises the ratio by a third: M = 90 against a capacity
              // of 100 gives 0.90 without it, and 1.20 with "*" when it is set.
              const float kk = g.B(816 + static_cast<size_t>(p)) != 0 ? 1.3333334f : 1.0f;
              ratio_mark m;
              // A capacity of practically zero leaves the ratio at 0 without a mark instead of
              // dividing by it.
              if (std::fabs(cap) > 0.00001f) m.v = std::fabs(kk * M / cap);
              if (m.v > 1.0f) m.mark = '*';
              return m;
            }).c_str());
    rl.text(23, "%s", ratio_row([&](int p) {
              float v[2] = {0, 0};
              bool has[2] = {false, false};
              for (int j = 0; j < 2; ++j) {
                // The two loadings lie 8 bytes apart for moments and capacities alike. So j = 0
                // divides the first value of field 16 by a capacity of field 20, and j = 1 the
                // second value by one of field 21.
                const size_t o = 24 * static_cast<size_t>(p) + 8 * static_cast<size_t>(j);
                const float M = g.F(228 + o), cap = M >= 0 ? g.F(464 + o) : g.F(468 + o);
                // The flag stays false here, so this loading is left out of the comparison and
                // does not enter as a ratio of 0.
                if (std::fabs(cap) <= 0.00001f) continue;
                has[j] = true;
                v[j] = std::fabs(M / cap);
              }
              return larger(has[0], v[0], has[1], v[1]);
            }).c_str());
    {
      std::string s;
      for (int p = 0; p < 3; ++p)
        s += "  " + result_num("%6.2f", g.F(608 + 8 * static_cast<size_t>(p))) + "   " +
             result_num("%6.2f", g.F(612 + 8 * static_cast<size_t>(p))) + " " + (p < 2 ? "|" : "");
      rl.text(24, "%s", s.c_str());
    }
    rl.text(25, "%s", row1(F(288, 24)).c_str());
    if (capacity)
      rl.text(26, "%s", row1(F(1372, 8), "          ").c_str());
    else
      rl.text(26, "%s", row2(F(1372, 8), F(1376, 8), " ").c_str());
    rl.text(27, "%s", row1(F(296, 24)).c_str());
    rl.text(28, "%s", row1(F(300, 24)).c_str());
    rl.text(29, "%s          |                  |%s", n82(g.r.fogkm.q1[0]).c_str(), n82(g.r.fogkm.q2[0]).c_str());
    rl.text(30, "%s %s |                  |%s %s", n82(g.r.fogkm.q1[2]).c_str(), n82(g.r.fogkm.seismic2.q1).c_str(), n82(g.r.fogkm.q2[2]).c_str(),
            n82(g.r.fogkm.seismic2.q2).c_str());
    rl.text(31, "%s %s |                  | ", n82(g.r.fogkm.head1.q1).c_str(), n82(g.r.fogkm.head2.q1).c_str());
    rl.text(32, "%s", row2(F(364, 32), F(384, 32)).c_str());
    rl.text(33, "%s", row2(F(372, 32), F(388, 32)).c_str());
    rl.text(34, "%s", row2(F(376, 32), F(380, 32)).c_str());
    rl.text(35, "%s %s |                  |%s %s", n82(g.r.my[0]).c_str(), n82(g.r.my[1]).c_str(), n82(g.r.my[2]).c_str(),
            n82(g.r.my[3]).c_str());
    // Two rows of float pairs, 8 bytes apart within a position and 16 between positions: row 1 at
    // position 2 reads 672 and 676.
    for (int row = 0; row < 2; ++row) {
      std::string s;
      for (int p = 0; p < 3; ++p)
        s += result_num("%8.3f", g.F(632 + 8 * static_cast<size_t>(row) + 16 * static_cast<size_t>(p))) + " " +
             result_num("%8.3f", g.F(636 + 8 * static_cast<size_t>(row) + 16 * static_cast<size_t>(p))) +
             (p < 2 ? " |" : "");
      rl.text(36 + row, "%s", s.c_str());
    }
    {
      std::string legs, dia;
      char buf[64];
      for (int p = 0; p < 3; ++p) {
        // Three int16 per position: the legs, then the bar size and spacing printed in the next
        // field. Position 2 reads 740, 742 and 744.
        const size_t o = 728 + 6 * static_cast<size_t>(p);
        std::snprintf(buf, sizeof buf, p < 2 ? "  %6s          |" : "  %6s", legs_text(g.S(o)).c_str());
        legs += buf;
        std::snprintf(buf, sizeof buf, p < 2 ? "  D%-2d-@%-3d        |" : "  D%-2d-@%-3d", g.S(o + 2), g.S(o + 4));
        dia += buf;
      }
      rl.text(38, "%s", legs.c_str());
      rl.text(39, "%s", dia.c_str());
    }
    // Here a byte holds one bit per position, unlike the moment marks with two. Either the design
    // or the stage record can set the star.
    const auto pbit = [](uint8_t a, uint8_t b2) { return [a, b2](int p) { return bit(a, p) || bit(b2, p) ? "*" : " "; }; };
    {
      // The marks follow the order of the four floats from 528 on. Field 40 shows the first and
      // fourth, so it takes columns 0 and 3; field 41 shows the second and third with columns 1
      // and 2.
      const auto m1 = pbit(g.r.shear_ng_col[0], k.r.shear_ng_col[0]), m2 = pbit(g.r.shear_ng_col[3], k.r.shear_ng_col[3]);
      rl.text(40, "%s", marked2(F(528, 16), F(540, 16), [&](int p, int i) { return std::string(i == 0 ? m1(p) : m2(p)); }).c_str());
      const auto m3 = pbit(g.r.shear_ng_col[1], k.r.shear_ng_col[1]), m4 = pbit(g.r.shear_ng_col[2], k.r.shear_ng_col[2]);
      rl.text(41, "%s", marked2(F(532, 16), F(536, 16), [&](int p, int i) { return std::string(i == 0 ? m3(p) : m4(p)); }).c_str());
    }
    rl.text(42, "%s", ratio_row([&](int p) {
              ratio_mark m;
              const float cap = g.F(528 + 16 * static_cast<size_t>(p));
              // The capacity is the first value of field 40. As with the moments, a capacity near
              // zero shows 0 and no mark.
              if (std::fabs(cap) > 0.00001f) m.v = std::fabs(g.F(360 + 32 * static_cast<size_t>(p)) / cap);
              if (m.v > 1.0f) m.mark = '*';
              return m;
            }).c_str());
    rl.text(43, "%s", ratio_row([&](int p) {
              float v[2] = {0, 0};
              bool has[2] = {false, false};
              for (int j = 0; j < 2; ++j) {
                // Divides the two values of field 34 by the two of field 41, loading by loading.
                // Unlike the bending ratios there is one capacity per loading, whatever the sign
                // of the force.
                const float cap = g.F(532 + 16 * static_cast<size_t>(p) + 4 * static_cast<size_t>(j));
                if (std::fabs(cap) <= 0.00001f) continue;
                has[j] = true;
                v[j] = std::fabs(g.F(376 + 32 * static_cast<size_t>(p) + 4 * static_cast<size_t>(j)) / cap);
              }
              return larger(has[0], v[0], has[1], v[1]);
            }).c_str());
    rl.text(44, " %s         | %s         | %s", result_num("%8.3f", g.r.pw_req[0]).c_str(), result_num("%8.3f", g.r.pw_req[1]).c_str(),
            result_num("%8.3f", g.r.pw_req[2]).c_str());
    // The first field free for the opening's rows. The rows without the bond check fill 45 to 47;
    // the bond rows run to 50 and move it to 51. Adding a row to either branch means moving this
    // number too.
    int next = 48;
    if (bond) {
      rl.text(45, "    %s       |    %s       |    %s", result_num("%7.2f", k.r.ld[0]).c_str(),
              result_num("%7.2f", k.r.ld[1]).c_str(), result_num("%7.2f", k.r.ld[2]).c_str());
      // The second index of fa chooses between U and D, the first between the two values printed
      // beside each.
      rl.text(46, " U: %s   %s      | D:  %s    %s", result_num("%7.2f", k.r.fa[0][0]).c_str(),
              result_num("%7.2f", k.r.fa[1][0]).c_str(), result_num("%7.2f", k.r.fa[0][1]).c_str(),
              result_num("%7.2f", k.r.fa[1][1]).c_str());
      for (int t = 0; t < 4; ++t) {
        std::string s;
        for (int p = 0; p < 3; ++p) {
          // These values come from the stage record, with one flag byte for each float. For t = 3
          // at position 2 the floats are at 1308 and 1312 and their flags at 1354 and 1355, so
          // both steps must change together.
          const size_t o = 8 * static_cast<size_t>(t) + 32 * static_cast<size_t>(p);
          const size_t m = 2 * static_cast<size_t>(t) + 8 * static_cast<size_t>(p);
          s += " " + result_num("%7.2f", k.F(1220 + o)) + (k.U(1332 + m) != 0 ? "*" : " ") +
               result_num("%7.2f", k.F(1224 + o)) + (k.U(1333 + m) != 0 ? "*" : " ") + (p < 2 ? " |" : "");
        }
        rl.text(47 + t, "%s", s.c_str());
      }
      next = 51;
    } else {
      std::string s1, s2, s3;
      char buf[64];
      for (int p = 0; p < 3; ++p) {
        // Floats from 748 and int16 groups from 772 both advance 8 bytes per position, so one
        // offset serves them all. Field 46 prints the second int16 pair of a position and field 47
        // the first.
        const size_t o = 8 * static_cast<size_t>(p);
        s1 += " " + result_num("%7.2f", g.F(748 + o)) + "  " + result_num("%7.2f", g.F(752 + o)) + (p < 2 ? " |" : "");
        std::snprintf(buf, sizeof buf, p < 2 ? "   %2d       %2d    |" : "   %2d       %2d", g.S(776 + o), g.S(778 + o));
        s2 += buf;
        std::snprintf(buf, sizeof buf, p < 2 ? " %4d     %4d    |" : " %4d     %4d", g.S(772 + o), g.S(774 + o));
        s3 += buf;
      }
      rl.text(45, "%s", s1.c_str());
      rl.text(46, "%s", s2.c_str());
      rl.text(47, "%s", s3.c_str());
    }
    // Zero means the beam has no opening, and the fields from next on are then not written.
    if (g.r.jintsu != 0) opening_rows(rl, g, grades, next);
    // Moves on only after the last field of the beam, since all the text calls above address the
    // current line.
    rl.next();
  }
  return 0;
}

int grade_beams_allowable(result_list& rl) { return grade_beams(rl, WF_KM_GDAW, false); }
int grade_beams_capacity(result_list& rl) { return grade_beams(rl, WF_KM_GDAW2, true); }

}  // namespace

// Both codes lie in the range 601 to 608 that list_family_of assigns to LIST_FOUND, so they are
// bound as cases of that family and not through list_case_bind.
void found_beams_bind() {
  found_case_bind(606, grade_beams_allowable);
  found_case_bind(608, grade_beams_capacity);
}
