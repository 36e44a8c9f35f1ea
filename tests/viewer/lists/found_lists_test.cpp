// The foundation and pile lists, built through the page engine with the installed templates
// from records written with the foundation stage's own record definitions: the edge cases of
// each item as tables of cases, and the bar spacings and ratios worked by hand.
#include <cmath>
#include <regex>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "common/numerics/rebar.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/pile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "tests/viewer/lists/lists_test.h"
#include "tests/viewer/pdf_check.h"
#include "viewer/lists/found_list.h"
#include "viewer/lists/pile_nm.h"
#include "viewer/figures/fig_ctx.h"
#include "viewer/core/page.h"
#include "viewer/print/prnjob.h"
#include "platform/plat_text.h"

namespace {

// Items of the foundation lists (their output codes in the comments).
enum : int16_t {
  kPileList = 211 /* 64 */, kRep = 212 /* 68 */, kPileCounts = 213 /* 65 */, kFoundList = 215 /* 63 */,
  kBeamData = 216 /* 77 */, kGroups = 218 /* 66 */, kOpenings = 219 /* 216 */, kFootings = 220 /* 69 */,
  kBeams = 230 /* 606 */, kBeamsCap = 231 /* 608 */, kPileCount = 240 /* 165 */, kShareX = 242 /* 601 */,
  kShareY = 243 /* 602 */, kHeads = 244 /* 168 */, kSections = 248 /* 169 */, kCast = 249 /* 603 */,
  kTorsion = 250 /* 67 */, kMat1 = 251 /* 173 */, kMat2 = 252 /* 174 */, kMat3 = 253 /* 172 */,
  kSlabs = 254 /* 604 */, kDirect = 255 /* 175 */, kStrip1 = 256 /* 178 */, kStrip2 = 257 /* 605 */,
  kStrip3 = 258 /* 177 */, kCantilevers = 272 /* 607 */, kSheets = 210 /* 108 */
};

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}
template <class R, class T>
void at(R& r, size_t off, T v) {
  std::memcpy(reinterpret_cast<char*>(&r) + off, &v, sizeof v);
}

class FoundLists : public InputLists {
 protected:
  void SetUp() override {
    InputLists::SetUp();
    two_storey_grid();
    std::vector<wkai_rec> kai(4);
    const char* beam[4] = {"RFL", "2FL", "1FL", "FL"};
    for (size_t i = 0; i < kai.size(); ++i) name(kai[i].beam_level, beam[i]);
    put(WF_WKAI, kai);
  }
  // Builds item `item`: the page engine's result (0 built, -7 its list failed).
  int run(int16_t item) {
    view().job.wsdir = "C:\\KOBU\\wsdir";
    view().pages.assign(VIEW_ITEMS, item_page{});
    view().shared.ftkyopi_loaded = false;
    page_bind();
    found_lists_bind();
    return build(item);
  }
  int lines(int16_t item) { return page(item).dnt; }
  std::string u(int16_t item, int k, int L) { return plat_cp932_to_utf8(text(item, k, L)); }
  float fval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].fval[static_cast<size_t>(L)]; }
  int sval(int16_t item, int k, int L) { return page(item).fld[static_cast<size_t>(k)].sval[static_cast<size_t>(L)]; }
  void rep(const ftkyopi_rec& f) { put1(WF_FTKYOPI, f); }
};

// ---- The frame and the input lists -------------------------------------------------------

TEST_F(FoundLists, ACodeOutsideTheTableFailsAndTheRecordLoopsNumberByRecord) {
  ASSERT_EQ(run(kBeamData), -1);  // no KMM record: no capacity
  EXPECT_EQ(out_found_list(70, kBeamData), -1);
  EXPECT_EQ(out_found_list(170, kBeamData), -1);
  EXPECT_NE(viewlog().find("foundation list of code 70 is not part of this build"), std::string::npos);
  std::vector<kmm_rec> m(2);
  std::memcpy(m[0].name, "ABCDEFGHIJ", 10);  // ten bytes, no terminating NUL
  m[0].res_40[0] = 2;
  name(m[1].name, "G2");
  m[1].arm = 1.25f;
  put(WF_KMM, m);
  ASSERT_EQ(run(kBeamData), 0) << viewlog();
  ASSERT_EQ(lines(kBeamData), 2);
  EXPECT_EQ(u(kBeamData, 0, 0), "  1");
  EXPECT_EQ(u(kBeamData, 1, 0), "ABCDEFGH");
  EXPECT_EQ(u(kBeamData, 12, 0), " する ");
  EXPECT_EQ(u(kBeamData, 0, 1), "  2");
  EXPECT_EQ(u(kBeamData, 12, 1), "しない");
  EXPECT_FLOAT_EQ(fval(kBeamData, 11, 1), 1.25f);
  golden(kBeamData, "found-grade-beam-data");
}

TEST_F(FoundLists, RepresentativeDataAndItsCopy) {
  ftkyopi_rec f{};
  f.depth = 0.5f;
  f.slab_pitch = 15;
  f.mat_method = 7;
  f.slab_dia = 13;
  f.conc = 1;
  rep(f);
  put(WF_MCONC, std::vector<mconc_rec>{});
  ASSERT_EQ(run(kRep), 0) << viewlog();
  ASSERT_EQ(lines(kRep), 1);
  EXPECT_EQ(u(kRep, 14, 0), " 150");
  EXPECT_EQ(u(kRep, 17, 0), "べた基礎区画ごとに偏心を考慮した接地圧");
  EXPECT_EQ(u(kRep, 18, 0), "自動認識");
  EXPECT_EQ(u(kRep, 12, 0), "D 13");
  EXPECT_EQ(u(kRep, 5, 0), "");  // its concrete master cannot be read
  EXPECT_FLOAT_EQ(fval(kRep, 1, 0), 0.5001f);
  // Without the record the item has no capacity and is not built.
  put(WF_FTKYOPI, std::vector<ftkyopi_rec>{});
  EXPECT_EQ(run(kRep), -1);
}

TEST_F(FoundLists, PileListWithItsMasterAndSizes) {
  std::vector<ftpil_rec> p(2);
  name(p[0].name, "P1");
  p[0].master = 1;
  p[0].group[0] = 2;  // PHC embedded: whole millimetres
  p[0].fixed_size[0] = 3;
  p[0].entry[0] = 4;
  p[0].tip = 2;
  const std::string remark = "0123456789012345678901234567890123456789";  // 40 characters
  std::memcpy(reinterpret_cast<char*>(&p[0]) + 16, remark.data(), remark.size());
  for (int j = 0; j < 3; ++j) p[0].size[0][j].dia = 300.0f + 50 * j;
  p[0].size[0][1].ra_long = 0.5f;  // listed only when its diameter is set
  p[0].size[0][4].ra_long = 7.0f;  // a size without a diameter is blank
  p[1] = p[0];
  name(p[1].name, "P2");
  p[1].group[0] = 3;  // steel pipe: one decimal
  p[1].master = 2;    // a master record that cannot be read
  // A double-byte character across byte 36 of the remark is left out whole.
  const std::string r2 = std::string(35, 'a') + sj("杭") + "bc";
  std::memset(reinterpret_cast<char*>(&p[1]) + 16, 0, 128);
  std::memcpy(reinterpret_cast<char*>(&p[1]) + 16, r2.data(), r2.size());
  put(WF_FTPIL, p);
  std::vector<pmas_rec> m(1);
  name(m[0].gl_name, "GUIDE");
  name(m[0].groups[1].kind_name, "PHC-B");
  name(m[0].groups[1].kind_subname, "ABC");
  put(WF_SISIN_MAST, m);
  ASSERT_EQ(run(kPileList), 0) << viewlog();
  ASSERT_EQ(lines(kPileList), 2);
  EXPECT_EQ(u(kPileList, 0, 0), "リストNo=  1          リスト名称 : P1");
  EXPECT_EQ(u(kPileList, 1, 0), "GUIDE");
  EXPECT_EQ(u(kPileList, 2, 0), "PHC-B");
  EXPECT_EQ(u(kPileList, 3, 0), "     ABC   4");
  EXPECT_EQ(u(kPileList, 4, 0), remark.substr(0, 36));
  EXPECT_EQ(u(kPileList, 15, 0), "固定");
  // Sizes: the marker on size 3 only; whole numbers for pile type 2.
  EXPECT_EQ(sval(kPileList, 28, 0), 1);
  EXPECT_EQ(u(kPileList, 29, 0), "     300");
  EXPECT_EQ(u(kPileList, 29 + 14, 0), "     350");
  EXPECT_EQ(u(kPileList, 31 + 14, 0), "      0.5");
  EXPECT_EQ(u(kPileList, 29 + 28, 0), "*    400");
  EXPECT_EQ(u(kPileList, 29 + 56, 0), "        ");  // size 5 has no diameter
  EXPECT_EQ(u(kPileList, 31 + 56, 0), "         ");
  // The second entry: one decimal, no master texts, the remark cut before the character.
  EXPECT_EQ(u(kPileList, 29, 1), "   300.0");
  EXPECT_EQ(u(kPileList, 1, 1), "");
  EXPECT_EQ(u(kPileList, 3, 1), "           4");
  EXPECT_EQ(u(kPileList, 4, 1), std::string(35, 'a'));
  golden(kPileList, "found-pile-list");
}

TEST_F(FoundLists, HorizontalGroupsPileHeadsAndCounts) {
  std::vector<kst_rec> k(2);
  name(k[0].group[0].text, "Unused");
  name(k[0].group[1].text, "  3");
  name(k[0].group[2].text, "UN            ");  // the input program's unset text
  name(k[0].group[3].text, "U1");
  k[0].force[3][0] = 12.5f;
  name(k[1].group[0].text, "1-3,5");
  put(WF_KST, k);
  ASSERT_EQ(run(kGroups), 0) << viewlog();
  ASSERT_EQ(lines(kGroups), 2);
  EXPECT_EQ(u(kGroups, 0, 0), "  4");
  EXPECT_EQ(u(kGroups, 1, 0), "U1");
  EXPECT_FLOAT_EQ(fval(kGroups, 2, 0), 12.5f);
  EXPECT_EQ(u(kGroups, 0, 1), "  1");  // numbered again within the second record

  fts_sui_rec s{};
  name(s.name, "F1");
  s.x = 200;  // read unsigned
  s.resisting[0][0] = 4;
  s.resisting[1][0] = 2;
  s.kei[0] = 600;
  s.head_moment[1][0] = 33.5f;
  put1(WF_FTS_SUI, s);
  ASSERT_EQ(run(kHeads), 0) << viewlog();
  EXPECT_EQ(u(kHeads, 0, 0), "200");
  EXPECT_EQ(u(kHeads, 5, 0), " 4- 600");
  EXPECT_EQ(u(kHeads, 8, 0), " 2- 600");
  EXPECT_FLOAT_EQ(fval(kHeads, 9, 0), 33.5f);
  golden(kHeads, "found-pile-heads");

  s_kihon_rec c{};
  c.ksl = 12;
  c.n[0] = 3;
  put(WF_S_KIHON, std::vector<s_kihon_rec>{s_kihon_rec{}, c});
  ASSERT_EQ(run(kPileCount), 0) << viewlog();
  EXPECT_EQ(u(kPileCount, 0, 1), " 12");  // the footing number, whatever the record index
  EXPECT_EQ(sval(kPileCount, 10, 1), 3);
}

// ---- Pile section checks -----------------------------------------------------------------

k_psan_rec section(int kind, const char* n) {
  k_psan_rec p{};
  p.kind[0] = static_cast<uint8_t>(kind);
  name(p.name, n);
  p.D[0] = 600;
  p.n[0] = 2;
  p.L = 12;
  p.sfs = 0.7f;
  return p;
}

TEST_F(FoundLists, PileSectionChecksByKind) {
  // Only cast-in-place piles: item 169 has nothing to list, item 603 lists them.
  k_psan_rec c = section(5, "C1");
  c.tmax[0][0] = 0.7f;          // at 1096: equal to sfs, no mark
  c.tmax[1][0] = 0.70001f;      // at 1108: above it
  c.ng[0] = 12;
  put1(WF_K_PSAN, c);
  EXPECT_EQ(run(kSections), 0);
  EXPECT_EQ(lines(kSections), 0);
  ASSERT_EQ(run(kCast), 0) << viewlog();
  ASSERT_EQ(lines(kCast), 1);
  EXPECT_EQ(u(kCast, 23, 0), "     0.70   *    0.70");
  EXPECT_EQ(u(kCast, 24, 0), "せん断不足" + std::string(14, ' '));
  // Only kind 6: neither lists a line, neither fails.
  put1(WF_K_PSAN, section(6, "T1"));
  for (int16_t i : {kSections, kCast}) {
    EXPECT_EQ(run(i), 0) << i;
    EXPECT_EQ(lines(i), 0) << i;
  }

  k_psan_rec a = section(1, "A1"), b = section(9, "B1");
  at(a, 412, 1.0f);     // ratio 1.000: no mark
  at(a, 424, 1.001f);   // above 1.0
  a.Ie[0] = 12345.678f;
  a.ng[0] = 11;
  a.ng[1] = 12;
  b.t[0] = 12;
  put(WF_K_PSAN, std::vector<k_psan_rec>{a, c, b});
  ASSERT_EQ(run(kSections), 0) << viewlog();
  ASSERT_EQ(lines(kSections), 2);
  EXPECT_EQ(u(kSections, 1, 0), "ＰＨＣ");
  EXPECT_EQ(u(kSections, 28, 0), "     1.000    *  1.001");
  EXPECT_EQ(u(kSections, 9, 0), "Ie=1.235E+004 ");
  EXPECT_EQ(u(kSections, 35, 0), "曲げ不足 せん断不足     ");
  EXPECT_EQ(text(kSections, 35, 0).size(), 24u);
  // Kind 9 counts as none: the blank name and the formats of any other kind.
  EXPECT_EQ(u(kSections, 0, 1), "B1");
  EXPECT_EQ(u(kSections, 1, 1), "      ");
  EXPECT_EQ(u(kSections, 5, 1), "  t= 12   ts= ---");
  EXPECT_EQ(u(kSections, 7, 1), "Fc=   0 Ft= --- σe=  0");
  EXPECT_EQ(u(kSections, 35, 1), std::string(24, ' '));
  golden(kSections, "found-pile-sections");
}

TEST_F(FoundLists, FootingTorsionSums) {
  ftoutp_rec o{};
  name(o.name, "F1");
  at(o, 592, 1.5f);
  at(o, 600, 2.25f);
  at(o, 568, 12.5f);
  at(o, 496, 1234.5678f);
  o.bar_size = 13;
  put1(WF_FTOUTP, o);
  ASSERT_EQ(run(kTorsion), 0) << viewlog();
  EXPECT_EQ(u(kTorsion, 0, 0), "   F1");
  EXPECT_EQ(u(kTorsion, 17, 0), "      3.75        0.00");
  EXPECT_EQ(u(kTorsion, 2, 0), "        12.346");
  EXPECT_EQ(u(kTorsion, 25, 0), "  D13-@125    D13-@  0");
  golden(kTorsion, "found-footing-torsion");
}

// ---- The foundation list -----------------------------------------------------------------

TEST_F(FoundLists, FoundationListLaysOutTheLoadItemsInUse) {
  struct row {
    std::vector<int> slots;  // load-item slots used (1-based)
    int16_t count;           // the field count laid out
  };
  const row rows[] = {{{4}, 21}, {{9, 38}, 53}, {{9}, 25}, {{12, 13}, 29}, {{}, 21}};
  for (const row& r : rows) {
    std::vector<kslist_rec> k(2);
    name(k[0].name, "D1");
    k[0].found_kind = 1;
    k[0].ftftin = 1;
    name(k[1].name, "P1");  // a pile foundation after a direct one: pile columns for all
    k[1].grp = 1;
    k[1].s_ahon = 1;
    for (int s : r.slots) {
      k[1].column[s - 1] = static_cast<int16_t>(s);
      k[1].percent[s - 1] = 50;
    }
    put(WF_KSLIST, k);
    std::vector<ftpil_rec> p(1);
    name(p[0].name, "PL1");
    put(WF_FTPIL, p);
    put(WF_FTPIND, std::vector<ftpind_rec>(1));  // first byte 0: no count list shown
    std::vector<ftftin_rec> f(1);
    name(f[0].name, "FT1");
    put(WF_FTFTIN, f);
    ASSERT_EQ(run(kFoundList), 0) << viewlog();
    ASSERT_EQ(lines(kFoundList), 2);
    EXPECT_EQ(page(kFoundList).nfld, r.count) << r.slots.size();
    EXPECT_EQ(u(kFoundList, 7, 0), "");
    EXPECT_EQ(u(kFoundList, 7, 1), "PL1");
    EXPECT_EQ(u(kFoundList, 8, 1), "");
    EXPECT_EQ(u(kFoundList, 9, 0), "FT1");
    EXPECT_EQ(u(kFoundList, 13, 0), "直接基礎");
    EXPECT_EQ(u(kFoundList, 13, 1), " 杭基礎 ");
  }
  // Direct foundations only: the footing name in field 7, group 3 from field 19 (FD-04a).
  std::vector<kslist_rec> k(1);
  name(k[0].name, "D1");
  k[0].found_kind = 1;
  k[0].ftftin = 1;
  k[0].column[8] = 7;
  k[0].percent[8] = 25;
  put(WF_KSLIST, k);
  ASSERT_EQ(run(kFoundList), 0) << viewlog();
  EXPECT_EQ(page(kFoundList).fld.size(), 51u);
  EXPECT_EQ(u(kFoundList, 7, 0), "FT1");
  EXPECT_EQ(u(kFoundList, 19, 0), "   7  25.0");
  EXPECT_EQ(page(kFoundList).nfld, 25);
  golden(kFoundList, "found-load-concentration");
}

// ---- Ground pressures ----------------------------------------------------------------------

// A mat level at lattice level `level` listing the zones.
kw_beta_rec mat_level(int16_t level, std::vector<int16_t> zones) {
  kw_beta_rec b{};
  b.level = level;
  b.npanels = static_cast<int16_t>(zones.size());
  for (size_t i = 0; i < zones.size(); ++i) b.panel[i] = zones[i];
  b.W = 100;
  b.A = 20;
  return b;
}
kw_bts_rec mat_zone(int16_t level, uint8_t side) {
  kw_bts_rec z{};
  z.x0 = 3;
  z.y0 = 4;
  z.level = level;
  z.side_panel = side;
  z.a = 3640;
  z.b = 2730;
  z.A = 9.937f;
  z.ground = 10;
  z.W = 99.4f;
  return z;
}

TEST_F(FoundLists, MatPressuresFollowTheMethod) {
  // Level records 0 (lattice level 0) and 1 (lattice level 1); the second zone of the first
  // level cannot be read.
  put(WF_KW_BETA, std::vector<kw_beta_rec>{mat_level(0, {0, 9, 1}), mat_level(1, {2})});
  put(WF_KW_BTS, std::vector<kw_bts_rec>{mat_zone(0, 0), mat_zone(0, 1), mat_zone(1, 0)});
  std::vector<kw_btb_rec> cols(2);
  cols[0].z = 1;  // the column of lattice level 1 belongs to the second level record
  cols[0].load_rec = 4;
  cols[0].N = 5;
  cols[1].z = 3;  // no level record of lattice level 3: not listed
  put(WF_KW_BTB, cols);
  ftkyopi_rec f{};
  rep(f);  // method 0: per zone with eccentricity
  ASSERT_EQ(run(kMat1), 0) << viewlog();
  ASSERT_EQ(lines(kMat1), 5);
  EXPECT_EQ(u(kMat1, 0, 0), "1FL");
  EXPECT_EQ(u(kMat1, 1, 0), "床1  ");
  EXPECT_EQ(u(kMat1, 1, 1), "片2  ");  // the counter counts the lines written
  EXPECT_EQ(u(kMat1, 2, 0), " 3.640");
  EXPECT_EQ(u(kMat1, 0, 2), "合 計 ");
  EXPECT_FLOAT_EQ(fval(kMat1, 4, 2), 20.0f);
  EXPECT_EQ(u(kMat1, 0, 3), "2FL");
  ASSERT_EQ(run(kMat2), 0) << viewlog();
  ASSERT_EQ(lines(kMat2), 6);
  EXPECT_EQ(u(kMat2, 10, 0), "   10.000");
  EXPECT_EQ(u(kMat2, 0, 4), "2FL");
  EXPECT_EQ(u(kMat2, 1, 4), "5   ");
  EXPECT_FLOAT_EQ(fval(kMat2, 4, 4), 5.0f);
  EXPECT_EQ(u(kMat2, 0, 5), "合 計");
  golden(kMat2, "found-mat-pressure");
  ASSERT_EQ(run(kMat3), 0) << viewlog();
  EXPECT_EQ(lines(kMat3), 2);

  // Method 1: 172 is empty, 173 and 174 leave out their detail columns (FC-11a, FC-12a).
  f.mat_method = 1;
  rep(f);
  ASSERT_EQ(run(kMat3), 0);
  EXPECT_EQ(lines(kMat3), 0);
  ASSERT_EQ(run(kMat1), 0) << viewlog();
  EXPECT_EQ(page(kMat1).fld.size(), 5u);
  EXPECT_EQ(lines(kMat1), 5);
  ASSERT_EQ(run(kMat2), 0) << viewlog();
  EXPECT_EQ(page(kMat2).fld.size(), 6u);
  EXPECT_EQ(u(kMat2, 5, 0), "   10.000");
  EXPECT_EQ(viewlog().find("is not a"), std::string::npos) << viewlog();
}

TEST_F(FoundLists, StripPressureTwoWritesItsTotalLine) {
  kw_betan_rec a{}, b{};
  a.nfoot = 2;
  a.foot[0] = 5;  // neither footing can be read
  a.foot[1] = 6;
  a.W = 12;
  b.level = 1;
  b.nfoot = 1;
  b.foot[0] = 0;
  b.W = 30;
  put(WF_KW_BETAN, std::vector<kw_betan_rec>{a, b});
  std::vector<kw_btsn_rec> f(1);
  f[0].x = 3;
  f[0].z = 1;
  f[0].ksl = 2;
  f[0].pressure = 36.5f;
  put(WF_KW_BTSN, f);
  std::vector<kw_btb_rec> pts(2);
  pts[0].z = 1;
  pts[0].N = 41.5f;
  pts[1].z = 0;  // the first level has no footing that can be read: listed with it
  put(WF_KW_BTBN, pts);
  ASSERT_EQ(run(kStrip2), 0) << viewlog();
  ASSERT_EQ(lines(kStrip2), 5);
  EXPECT_EQ(u(kStrip2, 1, 0), "1   ");
  EXPECT_EQ(u(kStrip2, 0, 1), "合 計");
  EXPECT_FLOAT_EQ(fval(kStrip2, 5, 1), 12.0f);
  EXPECT_EQ(u(kStrip2, 1, 2), "ﾌｰﾁﾝｸﾞ1  ");
  EXPECT_EQ(u(kStrip2, 2, 2), "   2");
  EXPECT_EQ(u(kStrip2, 11, 2), "   36.500");
  EXPECT_FLOAT_EQ(fval(kStrip2, 5, 3), 41.5f);
  EXPECT_FLOAT_EQ(fval(kStrip2, 5, 4), 30.0f);
  golden(kStrip2, "found-strip-pressure");
}

// ---- Bar spacings --------------------------------------------------------------------------

TEST_F(FoundLists, BarPitchByMomentAndShear) {
  // at = M / (ft j): the spacing of a bar of area a is a / at x 100 cm.
  const double a = rebar_area(1, 13), ft = 19.5, j = 12.0;  // kN/cm2, cm
  const double M = a * 100 * ft * j / 19.99;               // gives 19.99 cm
  EXPECT_NEAR(bar_pitch_by_moment(a, ft, j, M), 19.99, 1e-4);
  EXPECT_EQ(bar_pitch_mm(bar_pitch_by_moment(a, ft, j, M), 200), 190);
  EXPECT_EQ(bar_pitch_mm(bar_pitch_by_moment(a, ft, j, 0.0), 200), 200);
  EXPECT_EQ(bar_pitch_mm(bar_pitch_by_shear(3, 0.07, j, 0.00009), 250), 250);
  EXPECT_EQ(bar_pitch_mm(15.0, 200), 150);
  EXPECT_EQ(found_bar_text(13, 0, 190), "  D13@190");
  EXPECT_EQ(found_bar_text(13, 13, 190), "  D13@190");
  EXPECT_EQ(found_bar_text(13, 16, 190), "D13D16@190");
}

// A direct footing on KSLIST entry 1 with footing type 1 and masters 1.
struct dkiso_setup {
  t_dkiso_rec d{};
  dkiso_setup() {
    d.ksl = 1;
    name(d.name, "K1");
    d.j[0] = 0.12f;        // lever arm 12 cm
    d.kyopi[0] = 50;
    d.kyopi[1] = 100;
  }
};

TEST_F(FoundLists, DirectFootingsWithTheirSpacings) {
  std::vector<kslist_rec> k(1);
  k[0].ftftin = 1;
  put(WF_KSLIST, k);
  std::vector<ftftin_rec> ft(1);
  ft[0].conc = 1;
  ft[0].steel = 1;
  put(WF_FTFTIN, ft);
  std::vector<mconc_rec> mc(1);
  mc[0].fa_long_other = 70;    // 0.07 kN/cm2
  mc[0].fa_short_other = 105;
  put(WF_MCONC, mc);
  std::vector<mtetsu_rec> mt(1);
  mt[0].ft_long = 19500;       // 19.5 kN/cm2
  mt[0].ft_short = 29500;
  put(WF_MTETSU, mt);
  ftkyopi_rec f{};
  f.slab_dia = 13;
  rep(f);
  dkiso_setup s;
  const double a = rebar_area(1, 13);
  // Long-term: a moment that needs 19.99 cm; short-term 1: nothing; short-term 2: a shear
  // that needs a closer spacing than its moment.
  s.d.M_long[0] = static_cast<float>(a * 100 * 19.5 * 12 / 19.99 / 100);
  s.d.M_seis[0][1] = 0.01f;
  const double p = rebar_perim(1, 13);
  s.d.Q_seis[0][1] = static_cast<float>(p * 100 * 0.105 * 12 / 12.5);
  s.d.sig.long_term(0) = 50;                 // at its limit: OK
  s.d.sig.seismic(0, 0) = 100.01f;           // above: NG
  std::vector<kw_btsn_rec> z(2);
  z[0].ksl = 1;
  z[1].ksl = 1;  // two zones of the entry: the footing twice
  put(WF_KW_BTSN, z);
  put1(WF_T_DKISO, s.d);
  ASSERT_EQ(run(kDirect), 0) << viewlog();
  ASSERT_EQ(lines(kDirect), 2);
  EXPECT_EQ(u(kDirect, 1, 1), "  2");
  EXPECT_EQ(u(kDirect, 17, 0), "  D13@190");
  EXPECT_EQ(u(kDirect, 28, 0), "  D13@200");
  EXPECT_EQ(u(kDirect, 39, 0), "  D13@120");
  EXPECT_EQ(u(kDirect, 10, 0), " OK");
  EXPECT_EQ(u(kDirect, 21, 0), " NG");
  EXPECT_EQ(u(kDirect, 32, 0), " OK");
  golden(kDirect, "found-direct-footings");
  // Two bar sizes: the mean area and perimeter.
  f.slab_dia2 = 16;
  f.slab_pitch = 30;
  rep(f);
  ASSERT_EQ(run(kDirect), 0) << viewlog();
  const double am = (rebar_area(1, 13) + rebar_area(1, 16)) / 2;
  const int want = static_cast<int>(std::trunc(am * 100 * 19.5 * 12 / (s.d.M_long[0] * 100))) * 10;
  EXPECT_EQ(u(kDirect, 17, 0), "D13D16@" + std::to_string(want));
  EXPECT_EQ(u(kDirect, 28, 0), "D13D16@300");
}

kw_bts_rec slab(uint8_t side) {
  kw_bts_rec s = mat_zone(0, side);
  s.j = 0.12f;
  s.ft = 195;   // N/mm2
  s.fa = 0.7f;
  s.thick = 200;
  s.cover = 0.06f;
  s.ground = 25;
  return s;
}

TEST_F(FoundLists, MatSlabsWithTheirSpacingsAndPressure) {
  kw_bts_rec e1 = slab(0), e2 = slab(0), c = slab(1);
  const double a = rebar_area(1, 10);
  e1.M[0][1] = static_cast<float>(a * 100 * 19.5 * 12 / 19.99 / 100);  // 19.99 cm: 190
  e1.M[0][0] = 0;  // no moment, no shear: the limit
  at(e1, 605, static_cast<int8_t>(16));  // the record's own second size is cleared
  e1.support = 4;
  e1.ground = 25;
  c.cant = 1;
  c.x0 = 5;  // odd: the cell beyond
  c.y0 = 4;
  put(WF_KW_BETA, std::vector<kw_beta_rec>{mat_level(0, {0, 1, 2})});
  put(WF_KW_BTS, std::vector<kw_bts_rec>{e1, e2, c});
  ftkyopi_rec f{};
  f.mat_alpha = 1.25f;
  f.fe = 31.25f;  // σ α = 25 x 1.25: equal, OK
  rep(f);
  ASSERT_EQ(run(kSlabs), 0) << viewlog();
  ASSERT_EQ(lines(kSlabs), 2);
  EXPECT_EQ(u(kSlabs, 2, 0), "床1  ");
  EXPECT_EQ(u(kSlabs, 2, 1), "床2  ");
  EXPECT_EQ(u(kSlabs, 13, 0), "  D10@200");
  EXPECT_EQ(u(kSlabs, 29, 0), "  D10@190");
  EXPECT_EQ(u(kSlabs, 67, 0), "4辺固定");
  EXPECT_FLOAT_EQ(fval(kSlabs, 71, 0), 31.25f);
  EXPECT_EQ(u(kSlabs, 72, 0), "ＯＫ");
  EXPECT_EQ(u(kSlabs, 21, 0), "  1   2");
  EXPECT_EQ(u(kSlabs, 4, 0), " 2.730");
  EXPECT_EQ(u(kSlabs, 37, 0), " 3.640");
  EXPECT_EQ(u(kSlabs, 5, 0), " 0.140");
  golden(kSlabs, "found-mat-slabs");
  ASSERT_EQ(run(kCantilevers), 0) << viewlog();
  ASSERT_EQ(lines(kCantilevers), 1);
  EXPECT_EQ(u(kCantilevers, 2, 0), "片3  ");  // numbered among all slabs of its level
  EXPECT_EQ(u(kCantilevers, 21, 0), "  3   2");
  EXPECT_EQ(u(kCantilevers, 4, 0), " 3.640");  // the long side's end
  f.fe = 31.2f;
  rep(f);
  ASSERT_EQ(run(kCantilevers), 0);
  EXPECT_EQ(u(kCantilevers, 27, 0), "ＮＧ");
}

// ---- The pile share listing ------------------------------------------------------------------

fts_sui_rec share(int16_t group, int16_t piles_x, float L, float share_x) {
  fts_sui_rec s{};
  s.sui_no = group;
  s.lst_no = 1;
  s.kei_no[0] = 2;
  s.resisting[0][0] = piles_x;
  s.resisting[1][0] = 1;
  s.L = L;
  s.all_shear[0][0] = share_x;
  return s;
}

TEST_F(FoundLists, PileShareMergesEqualPiles) {
  // Group 1: two equal piles (lengths 0.000005 apart) and one 0.00002 apart; group 2 has no
  // pile in X; group 3 one pile.
  put(WF_FTS_SUI, std::vector<fts_sui_rec>{share(1, 2, 12.0f, 10), share(3, 1, 8.0f, 4), share(1, 2, 12.000005f, 6),
                                           share(1, 2, 12.00002f, 1), share(2, 0, 9.0f, 3)});
  ASSERT_EQ(run(kShareX), 0) << viewlog();
  ASSERT_EQ(lines(kShareX), 5);
  EXPECT_EQ(sval(kShareX, 21, 0), 4);
  EXPECT_FLOAT_EQ(fval(kShareX, 22, 0), 16.0f);
  EXPECT_EQ(sval(kShareX, 21, 1), 2);
  EXPECT_EQ(u(kShareX, 0, 2), "合計");
  EXPECT_EQ(sval(kShareX, 21, 2), 6);
  EXPECT_FLOAT_EQ(fval(kShareX, 22, 2), 17.0f);
  EXPECT_EQ(u(kShareX, 0, 3), "  3");
  EXPECT_EQ(u(kShareX, 0, 4), "合計");
  golden(kShareX, "found-pile-share");
  // In Y every entry has a pile: group 2 shows.
  ASSERT_EQ(run(kShareY), 0) << viewlog();
  EXPECT_EQ(u(kShareY, 0, 3), "  2");
}

// ---- Access openings ---------------------------------------------------------------------------

TEST_F(FoundLists, AccessOpeningsKeepTheirRecordNumbers) {
  std::vector<jintsu_rec> j(3);
  name(j[1].name, "J1");
  j[1].width = 600;
  j[1].bar_count[0][0] = 2;
  j[1].bar_size[0][0] = 13;
  j[1].bar_mat[0][0] = 1;
  j[1].bar_count[1][0] = 3;
  j[1].bar_size[1][0] = 16;
  j[1].bar_mat[1][0] = 5;  // past MTETSU: no grade name
  name(j[2].name, "J2");
  put(WF_JINTSU, j);
  std::vector<mtetsu_rec> m(1);
  name(m[0].name, "SD295 A");
  put(WF_MTETSU, m);
  ASSERT_EQ(run(kOpenings), 0) << viewlog();
  ASSERT_EQ(lines(kOpenings), 2);
  EXPECT_EQ(sval(kOpenings, 0, 0), 2);
  EXPECT_EQ(sval(kOpenings, 0, 1), 3);
  EXPECT_EQ(u(kOpenings, 5, 0), "2-D13(SD295)");
  EXPECT_EQ(u(kOpenings, 6, 0), "");
  EXPECT_EQ(u(kOpenings, 7, 0), "3-D16()");
  EXPECT_NE(viewlog().find("bar grade 5 is not a record of MTETSU"), std::string::npos);
  golden(kOpenings, "found-access-openings");
}

// ---- Pile allowable capacity sheets --------------------------------------------------------

void fput(pmas_item& e, size_t off, float v) { std::memcpy(reinterpret_cast<char*>(&e) + off, &v, sizeof v); }

TEST_F(FoundLists, PileSheetsOncePerSpecification) {
  // Guideline record 1 (Tokyo): sheet 1 of PHC piles, sheet 2 not in use; record 2 certified
  // methods: sheet 1 of kind 1 (not printed there), sheet 2 SC, sheet 3 embedded PHC.
  std::vector<pmas_rec> m(2);
  m[0].gl_no = 1;
  name(m[0].gl_name, "TOKYO");
  m[0].groups[0].kind_no = 1;
  name(m[0].groups[0].kind_name, "PHC");
  pmas_item& e = m[0].groups[0].items[2];
  fput(e, 188, 12.4f);   // L/d - 12
  fput(e, 192, 5.0f);
  e.kind2 = 0;
  fput(e, 328 + 4 * 80, 450.0f);  // column 4 in use, column 3 not
  fput(e, 328 + 4 * 80 + 44, 1234.5f);
  fput(e, 204, 300.0f);
  m[1].gl_no = 5;
  name(m[1].gl_name, "CERT");
  m[1].groups[0].kind_no = 1;
  m[1].groups[1].kind_no = 4;
  m[1].groups[2].kind_no = 2;
  name(m[1].groups[2].kind_name, "PHC-E");
  pmas_item& sc = m[1].groups[1].items[0];
  fput(sc, 156, 40);
  fput(sc, 144, 235);
  pmas_item& phc = m[1].groups[2].items[0];
  phc.kind2 = 2;
  phc.code0 = 2;  // fixing liquid, flag 2
  for (size_t off : {228, 232, 236, 240}) fput(phc, off, 1e9f);  // coefficients too long for the line
  put(WF_SISIN_MAST, m);
  struct ref {
    uint8_t master, type;
    int16_t entry;
  };
  const ref refs[] = {{1, 1, 3}, {1, 1, 3}, {1, 2, 1}, {1, 1, 3}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 9, 1}};
  std::vector<ftpil_rec> p;
  for (const ref& r : refs) {
    ftpil_rec f{};
    name(f.name, "P");
    f.master = r.master;
    f.group[0] = r.type;
    f.entry[0] = r.entry;
    p.push_back(f);
  }
  put(WF_FTPIL, p);
  ASSERT_EQ(run(kSheets), 0) << viewlog();
  // (1,1,3), (1,2,1), (2,1,1), (2,2,1), (2,3,1); master 3 cannot be read, type 9 is none.
  ASSERT_EQ(lines(kSheets), 5);
  EXPECT_EQ(u(kSheets, 0, 0), "指針名称");
  EXPECT_EQ(u(kSheets, 1, 0), "TOKYO");
  EXPECT_EQ(u(kSheets, 7, 0), "PHC");
  EXPECT_EQ(u(kSheets, 11, 0), "L/d -  12");
  EXPECT_EQ(u(kSheets, 23, 0), "        5");
  EXPECT_EQ(u(kSheets, 13, 0), "    ");
  EXPECT_EQ(u(kSheets, 24, 0), "杭  径        (mm)");
  EXPECT_EQ(u(kSheets, 25 + 3, 0), "");
  EXPECT_EQ(u(kSheets, 25 + 4, 0), "     450.0");
  EXPECT_EQ(u(kSheets, 25 + 44 + 4, 0), "    1234.5");
  EXPECT_EQ(u(kSheets, 135, 0).substr(0, 23), "Ra = 1 / 3・{300.00・");
  // A sheet not in use: its names and the unit lines only.
  EXPECT_EQ(u(kSheets, 6, 1), "杭  種");
  EXPECT_EQ(u(kSheets, 8, 1), "");
  EXPECT_EQ(u(kSheets, 24, 1), "");
  EXPECT_EQ(u(kSheets, 140, 1), "許容支持力 (kN)");
  // A certified kind 1: a line with nothing on it.
  EXPECT_EQ(u(kSheets, 0, 2), "");
  EXPECT_EQ(u(kSheets, 139, 2), "");
  // Certified SC: both strengths; certified PHC with its class and the fixing liquid formula.
  EXPECT_EQ(u(kSheets, 9, 3), "     40.0      235.0");
  EXPECT_EQ(u(kSheets, 13, 4), "PHC-E  Ｂ種");
  EXPECT_EQ(u(kSheets, 134, 4), "長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用する");
  EXPECT_EQ(u(kSheets, 137, 4), "");
  EXPECT_EQ(text(kSheets, 135, 4).size(), 99u);
  EXPECT_NE(viewlog().find("field 135 of line 4 is"), std::string::npos) << viewlog();
  golden(kSheets, "found-pile-sheets");
}

// ---- The vertical bearing capacity table --------------------------------------------------

// The decimal numbers of a printed line, in order.
std::vector<double> numbers_of(const std::string& s) {
  std::vector<double> v;
  static const std::regex num("-?\\d+\\.\\d+");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), num); it != std::sregex_iterator(); ++it)
    v.push_back(std::stod(it->str()));
  return v;
}

ftverp_rec bearing(int16_t list, float L, int16_t piles, uint8_t kind) {
  ftverp_rec v{};
  v.kind = kind;
  v.pile_list = list;
  v.n = piles;
  v.L = L;
  v.D = 600;
  v.Ap = 0.2827f;
  v.phi = 1.885f;
  v.N = 50;
  v.Ns[0] = 15;
  v.Ls[0] = 8;
  v.qu[0] = 60;
  v.Lc[0] = 4;
  // c1-c6 of the formula the table prints under the group.
  const float c[6] = {0.33f, 300, 10, 3, 1, 2};
  std::memcpy(v.c, c, sizeof c);
  return v;
}

// The drawn calls of one print within the page: every grid text and rule inside columns
// 0 .. last_col and rows 0 .. the page's last row, every figure point inside the printable
// area (millimetres). Each call outside is returned with the reason.
std::vector<std::string> outside_the_page(const std::vector<std::string>& calls, int last_col) {
  std::vector<std::string> out;
  const int rows = page_rows(), w = prn().horz_mm, h = prn().vert_mm;
  const std::regex grid("^(text|hrule|vrule) (-?\\d+) (-?\\d+) ?(.*)$"), pts("(-?[0-9.]+),(-?[0-9.]+)");
  for (const std::string& c : calls) {
    std::smatch m;
    if (std::regex_match(c, m, grid)) {
      const int col = std::stoi(m[2]), row = std::stoi(m[3]);
      int c1 = col, r1 = row;
      if (m[1] == "text") c1 = col + static_cast<int>(plat_utf8_to_cp932(m[4].str()).size()) - 1;
      if (m[1] == "hrule") c1 = col + std::stoi(m[4]) - 1;
      if (m[1] == "vrule") r1 = row + std::stoi(m[4]) - 1;
      if (col < 0 || row < 0 || c1 > last_col || r1 >= rows) out.push_back(c + ": past the page's grid");
    } else if (c.rfind("lines ", 0) == 0 || c.rfind("polygon ", 0) == 0 || c.rfind("figtext ", 0) == 0) {
      const std::string points = c.rfind("figtext ", 0) == 0 ? c.substr(8, c.find(' ', 8) - 8) : c;
      for (std::sregex_iterator i(points.begin(), points.end(), pts), e; i != e; ++i) {
        const double x = std::stod((*i)[1]), y = std::stod((*i)[2]);
        if (x < 0 || y < 0 || x > w || y > h) {
          out.push_back(c + ": past the printable area");
          break;
        }
      }
    }
  }
  return out;
}


TEST_F(FoundLists, BearingTableByConditionAndGroup) {
  std::vector<ftverp_rec> v = {bearing(1, 12.0f, 3, 1), bearing(1, 12.0f, 3, 1), bearing(1, 12.00005f, 4, 1),
                               bearing(1, 12.001f, 3, 1), bearing(2, 9.0f, 2, 5), bearing(9, 5.0f, 1, 1)};
  // Ra = 1/3 {c1 c2 N Ap + (c3 Ns Ls / c4 + c5 qu Lc / c6) φ}, by hand.
  const double ra = (0.33 * 300 * 50 * 0.2827 + (10.0 * 15 * 8 / 3 + 1.0 * 60 * 4 / 2) * 1.885) / 3;
  v[0].Ra[0] = static_cast<float>(ra);
  v[1].Ra[0] = 1;  // the same condition with other values: not shown
  v[4].D = 1200;   // cast in place: shown in metres
  put(WF_FTVERP, v);
  put(WF_FTPIL, std::vector<ftpil_rec>(2));
  view().job.wsdir = "C:\\KOBU\\wsdir";
  found_lists_bind();
  ASSERT_EQ(view().hooks.pile_bearing_check(), 0);
  const std::string pdf = "C:\\KOBU\\BEARING.PDF";
  fig_recorder calls;
  figs().rec = &calls;
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
  ASSERT_EQ(view().hooks.pile_bearing_print(), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  figs().rec = nullptr;
  kept(joined(calls.lines), "found-pile-bearing.calls");
  const std::string host = plat_host_path(pdf);
  const int pages = pdf_check::pages(host);
  ASSERT_EQ(pages, 2);  // the third group goes to a page of its own
  const std::string t = pdf_check::text(host, 1) + pdf_check::text(host, 2);
  // Three groups: list 1 at 12.00 (12.00005 with it), list 1 at 12.001, list 2.
  size_t groups = 0;
  for (size_t at = t.find("杭リストNo"); at != std::string::npos; at = t.find("杭リストNo", at + 1)) ++groups;
  EXPECT_EQ(groups, 3u) << t;
  EXPECT_EQ(t.find("杭リストNo =   9"), std::string::npos);
  // The data rows: diameter, piles, N, Ap, φ, then the capacities.
  const std::regex row("^\\s*(\\d+\\.\\d)\\s+(\\d+)\\s+50\\.00\\s+0\\.2827\\s+1\\.885");
  std::vector<std::pair<std::vector<std::string>, std::vector<double>>> rows;
  std::istringstream in(t);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_search(l, m, row)) rows.push_back({{m[1].str(), m[2].str()}, numbers_of(l)});
  }
  ASSERT_EQ(rows.size(), 4u) << t;
  EXPECT_EQ(rows[0].first[0], "600.0");
  EXPECT_EQ(rows[0].first[1], "3");
  EXPECT_NEAR(rows[0].second.at(4), ra, 0.1);  // Ra long-term after D, N, Ap, φ (cut to 0.1)
  EXPECT_EQ(rows[1].first[1], "4");
  EXPECT_EQ(rows[3].first[0], "1.2");
  const std::regex formula(
      "Ra = 1 / 3・\\{ 0\\.33・300\\.0・N・Ap \\+ \\( 10\\.0・Ns・Ls /\\s+3\\.0 \\+\\s+1\\.0・qu・Lc /\\s+2\\.0 \\)・φ \\}");
  EXPECT_TRUE(std::regex_search(t, formula)) << t;
  EXPECT_NE(t.find("τs = 3.3・Ns"), std::string::npos);  // the cast-in-place group's formula
  EXPECT_NE(t.find("15.00"), std::string::npos);           // the soil line of Ns
  // The table ends at column 179 below a heading on every row 0-5.
  for (int top = 0; top < PAGE_HEADING_ROWS; ++top) {
    fig_recorder c;
    figs().rec = &c;
    ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", top), 0);
    ASSERT_EQ(view().hooks.pile_bearing_print(), 0);
    for (const std::string& o : outside_the_page(c.lines, 179)) ADD_FAILURE() << "heading row " << top << ": " << o;
    ASSERT_EQ(prn_end_job(0), 0);
    figs().rec = nullptr;
  }
  put(WF_FTVERP, std::vector<ftverp_rec>{});
  EXPECT_EQ(view().hooks.pile_bearing_check(), -1);
}

// ---- Grade beam sheets -----------------------------------------------------------------

class GradeBeams : public FoundLists {
 protected:
  void SetUp() override {
    FoundLists::SetUp();
    wt_ctl_rec g{};
    g.others = 2;
    put1(WF_WT_CTL, g);
    std::vector<wt_elm_rec> e(2);
    e[0].kind = WT_BEAM;
    e[0].check_rec = 0;  // a record of the same name and another number
    e[1].kind = WT_BEAM;
    e[1].check_rec = 1;
    e[1].joints = 2;
    put(WF_WT_ELM, e);
    std::vector<wtjt_rec> jt(2);
    jt[0].x = 2;
    jt[1].x = 4;
    put(WF_WTJT, jt);
    std::vector<kw_gdaw_rec> k(2);
    name(k[0].head.label, "FG1");
    k[0].head.number = 9;
    name(k[1].head.label, "FG1");
    k[1].head.number = 3;
    put(WF_KW_GDAW, k);
    name(b.head.label, "FG1");
    b.head.number = 3;
    b.head.level = 0;
    b.D[0] = 60;
    b.b[0] = 15;
  }
  int sheet(int16_t item, bool bond = false) {
    ghan_rec gh{};
    gh.bond_check = bond ? 1 : 0;
    put1(WF_GHAN, gh);
    put(item == kBeams ? WF_KM_GDAW : WF_KM_GDAW2, std::vector<km_gdaw_rec>{b});
    return run(item);
  }
  // The beam-stage record of the beam (the second of two), a bond row value of 2.5 marked.
  void bond_record() {
    kw_gdaw_rec k[2]{};
    name(k[1].head.label, "FG1");
    k[1].head.number = 3;
    at(k[1], 1220, 2.5f);
    at(k[1], 1332, static_cast<uint8_t>(1));
    put(WF_KW_GDAW, std::vector<kw_gdaw_rec>{k[0], k[1]});
  }
  km_gdaw_rec b{};
};

TEST_F(GradeBeams, RatiosAndTheirMarks) {
  // ML / MAL: 4/3 of the moment where the long-term bars are few; a capacity of 0 gives 0.
  b.m[0][0] = 10;
  b.ma[0][0] = 10;
  b.pt_low[0] = 1;
  b.m[1][0] = -5;
  b.ma[1][1] = 10;
  b.m[2][0] = 7;
  // MS / MAS: left 1.1 and right 1.2 at the left end ("$"), equal at the centre ("*").
  b.m[0][3] = 11;
  b.ma[0][2] = 10;
  b.m[0][5] = 12;
  b.ma[0][4] = 10;
  b.m[1][3] = 12;
  b.ma[1][2] = 10;
  b.m[1][5] = -12;
  b.ma[1][5] = 10;
  b.head.bend_ng = 1;
  // Shears: QL / QAL at the left end above 1.0.
  b.q[0][0] = 21;
  b.qa[0][0] = 20;
  b.bars[0][0][0] = 3;
  b.bars[0][0][1] = 13;
  b.bars[0][0][2] = 2;
  b.bars[0][0][3] = 16;
  b.stirrups[0][0] = 3;
  ASSERT_EQ(sheet(kBeams), 0) << viewlog();
  ASSERT_EQ(lines(kBeams), 1);
  EXPECT_EQ(page(kBeams).fld.size(), 54u);
  EXPECT_EQ(u(kBeams, 0, 0), "  FG1      NG      地中梁データ[        ]");
  EXPECT_EQ(u(kBeams, 22, 0), "    1.33*         |    0.50          |    0.00         ");
  EXPECT_EQ(u(kBeams, 23, 0), "    1.20$         |    1.20*         |    0.00         ");
  EXPECT_EQ(u(kBeams, 42, 0), "    1.05*         |    0.00          |    0.00         ");
  EXPECT_EQ(u(kBeams, 17, 0).substr(0, 19), "  3-D13 ,  2-D16  |");
  EXPECT_EQ(u(kBeams, 38, 0).substr(0, 18), "       3          ");
  // ＭK ＭW two values a position; the capacity sheet one.
  EXPECT_EQ(u(kBeams, 9, 0).size(), 56u);
  ASSERT_EQ(sheet(kBeamsCap), 0) << viewlog();
  EXPECT_EQ(u(kBeamsCap, 9, 0), "    0.00          |    0.00          |    0.00          ");
  golden(kBeamsCap, "found-grade-beams");
}

TEST_F(GradeBeams, AccessOpeningAndBondRows) {
  std::vector<jintsu_rec> j(1);
  name(j[0].name, "J1");
  j[0].width = 600;
  j[0].height = 300;
  j[0].deduct2 = 50;
  j[0].bar_count[0][0] = 2;
  j[0].bar_size[0][0] = 13;
  j[0].bar_mat[0][0] = 1;
  j[0].bar_count[1][0] = 2;
  j[0].bar_size[1][0] = 13;
  j[0].bar_mat[1][0] = 1;
  j[0].res_46[2] = 1;  // byte 48: no shear rows
  put(WF_JINTSU, j);
  std::vector<mtetsu_rec> m(1);
  name(m[0].name, "SD295");
  put(WF_MTETSU, m);
  b.jintsu = 1;
  b.o_bend[0][1] = 1.5f;
  ASSERT_EQ(sheet(kBeams), 0) << viewlog();
  // j = (D - H - dt) 7/8 = (60 - 30 - 5) 7/8 = 21.875; the beam's width for no assumed width.
  EXPECT_EQ(u(kBeams, 48, 0), "W=60.0 H=30.0 人通口下せい=30.0 dt=5.0 j=21.9 仮定B=15.0");
  EXPECT_EQ(u(kBeams, 49, 0), " U:2D13(SD295)             | D:2D13(SD295)");
  EXPECT_EQ(u(kBeams, 51, 0).substr(0, 19), "    0.00    1.50* |");
  EXPECT_EQ(u(kBeams, 52, 0), "");
  // The sheet with its notes within the page below a heading on each of rows 0-5.
  for (int top = 0; top < PAGE_HEADING_ROWS; ++top) {
    const std::string pdf = "C:\\KOBU\\GRADE.PDF";
    ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", top), 0);
    Call_calout(CALOUT_PRINT, kBeams);
    ASSERT_EQ(prn_end_job(0), 0);
    const std::string host = plat_host_path(pdf);
    ASSERT_EQ(pdf_check::pages(host), 1) << top;
    int last = 0;
    for (const pdf_check::word& w : pdf_check::words(host, 1)) last = std::max(last, w.row);
    EXPECT_LE(last, PAGE_GRID_ROWS - 1) << "heading row " << top;
    EXPECT_NE(pdf_check::text(host, 1).find("4/3"), std::string::npos) << top;
  }
  // With the bond check by bond stress: the bond rows 45-50, the opening from field 51.
  bond_record();
  ASSERT_EQ(sheet(kBeams, true), 0) << viewlog();
  EXPECT_EQ(page(kBeams).fld.size(), 57u);
  EXPECT_EQ(u(kBeams, 47, 0).substr(0, 18), "    2.50*   0.00  ");
  EXPECT_EQ(u(kBeams, 51, 0).substr(0, 6), "W=60.0");
  // A beam whose beam-stage record is not found is not listed.
  b.head.number = 4;
  ASSERT_EQ(sheet(kBeams), 0);
  EXPECT_EQ(lines(kBeams), 0);
}

// The sheets of the bond check by bond stress below a heading on each of rows 0-5: the records
// keep their rows, and the notes under the label column that would pass the page's last row
// go on on a page of their own, three rows below its heading line, with a run-log line (only
// for a heading on row 3 or lower).
TEST_F(GradeBeams, BondSheetNotesGoOnOnTheNextPage) {
  bond_record();
  // The notes' first words and their page lines (the lines 60-63 of the 64).
  const std::pair<const char*, int> notes[] = {{"NG:曲げ・せん断", 60}, {"*2:pw", 61}, {"$:右加力", 62}, {"4/3", 63}};
  for (const int16_t item : {kBeams, kBeamsCap}) {
    ASSERT_EQ(sheet(item, true), 0) << viewlog();
    const std::string code = item == kBeams ? "606" : "608";
    std::vector<pdf_check::word> at_top0;
    for (int top = 0; top < PAGE_HEADING_ROWS; ++top) {
      const std::string pdf = "C:\\KOBU\\BOND" + std::to_string(top) + ".PDF", host = plat_host_path(pdf);
      ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", top), 0);
      Call_calout(CALOUT_PRINT, item);
      ASSERT_EQ(prn_end_job(0), 0);
      const int first = PAGE_GRID_ROWS - (top + 3);  // the first page line past row 68
      const bool carried = first <= 63;
      ASSERT_EQ(pdf_check::pages(host), carried ? 2 : 1) << code << " heading row " << top;
      const auto w1 = pdf_check::words(host, 1);
      if (top == 0) at_top0 = w1;
      for (const pdf_check::word& w : w1) EXPECT_LE(w.row, PAGE_GRID_ROWS - 1) << w.text << " " << top;
      // The record and the label column where they stand with the heading on row 0, moved down with it.
      for (const char* t : {"FG1", "地中梁データ", "τa2S"}) {
        const auto c0 = pdf_check::cell_of(at_top0, t);
        ASSERT_NE(c0.first, -1) << t;
        EXPECT_EQ(pdf_check::cell_of(w1, t), std::make_pair(c0.first, c0.second + top)) << t << " " << top;
      }
      const auto w2 = carried ? pdf_check::words(host, 2) : std::vector<pdf_check::word>{};
      for (const auto& [t, j] : notes) {
        const int col = pdf_check::cell_of(at_top0, t).first;
        if (j < first)
          EXPECT_EQ(pdf_check::cell_of(w1, t), std::make_pair(col, top + 3 + j)) << t << " " << top;
        else
          EXPECT_EQ(pdf_check::cell_of(w2, t), std::make_pair(col, top + 3 + j - first)) << t << " " << top;
      }
      const std::string logged = "page lines of item " + std::to_string(item) + " (code " + code +
                                 "): longer than the page below a heading on row " + std::to_string(top) +
                                 ", it goes on on the next page";
      EXPECT_EQ(viewlog().find(logged) != std::string::npos, carried) << logged;
      if (!carried) continue;
      // The next page: its heading line and the notes, nothing of the records.
      EXPECT_EQ(pdf_check::cell_of(w2, "PAGE"), std::make_pair(168, top));
      EXPECT_EQ(pdf_check::cell_of(w2, "0002"), std::make_pair(173, top));
      EXPECT_EQ(pdf_check::cell_of(w2, "FG1").first, -1);
      for (const pdf_check::word& w : w2) EXPECT_LE(w.row, top + 3 + 63 - first) << w.text;
    }
  }
  // Three beams, two a page: the notes follow each page of records.
  ghan_rec gh{};
  gh.bond_check = 1;
  put1(WF_GHAN, gh);
  put(WF_KM_GDAW, std::vector<km_gdaw_rec>{b, b, b});
  ASSERT_EQ(run(kBeams), 0) << viewlog();
  ASSERT_EQ(lines(kBeams), 3);
  const std::string pdf = "C:\\KOBU\\BANDS.PDF", host = plat_host_path(pdf);
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 5), 0);
  Call_calout(CALOUT_PRINT, kBeams);
  ASSERT_EQ(prn_end_job(0), 0);
  ASSERT_EQ(pdf_check::pages(host), 4);
  for (int pg = 1; pg <= 4; ++pg) {
    const auto w = pdf_check::words(host, pg);
    const bool records = pg % 2 == 1;
    EXPECT_EQ(pdf_check::cell_of(w, "FG1", pg == 1 ? 1 : 0).first != -1, records) << pg;
    EXPECT_EQ(pdf_check::cell_of(w, "4/3").second, records ? -1 : 5 + 3 + 2) << pg;
    EXPECT_EQ(pdf_check::cell_of(w, "NG:曲げ・せん断").second, records ? 5 + 3 + 60 : -1) << pg;
  }
}

}  // namespace

// ---- The pile N-M interaction diagram ---------------------------------------------------------

namespace {

k_psan_rec nm_pile(int kind, float D, float t) {
  k_psan_rec p{};
  p.kind[0] = static_cast<uint8_t>(kind);
  p.D[0] = D;
  p.t[0] = t;
  p.ts[0] = t;
  return p;
}

// A PHC pile of 400 mm: σt 5, σc 30, σe 4 N/mm2, A 1000 cm2, I 1.2e5 cm4.
k_psan_rec phc(uint8_t cls) {
  k_psan_rec p = nm_pile(1, 400, 65);
  p.cls2[0] = cls;
  at(p, 148, 5.0f);
  at(p, 160, 30.0f);
  at(p, 72, 4.0f);
  at(p, 100, 1000.0f);
  at(p, 124, 120000.0f);
  at(p, 484, -100.0f);  // smallest axial force in X
  at(p, 508, 400.0f);
  at(p, 616, 30.0f);
  return p;
}

TEST(PileNm, PhcPointsFromTheSectionAlone) {
  const pile_nm_plot c = pile_nm_curve_of(phc(1));
  ASSERT_EQ(c.pts.size(), 3u);
  // In N and N cm from the N/mm2 (x 100 to N/cm2) and cm of the section: r = D / 20.
  const double st = 500, sc = 3000, se = 400, A = 1000, I = 120000, r = 400.0 / 20;
  EXPECT_NEAR(c.pts[0].x, -(se + st) * A / 1000, 1e-3);
  EXPECT_NEAR(c.pts[2].x, (sc - se) * A / 1000, 1e-3);
  EXPECT_NEAR(c.pts[1].y, I / (2 * r) * (sc + st) / 100000, 1e-4);
  EXPECT_NEAR(c.pts[1].x, A / 2 * (sc - st - 2 * se) / 1000, 1e-3);
  // The scale: (|N1| and |N2| raised to the next 10, + 20) / 11 gives the axial step of the
  // series, the largest moment / 7 the moment step; the grid starts below N1.
  const pile_nm_scale s = pile_nm_scale_of(c);
  EXPECT_DOUBLE_EQ(s.nstep, 500);  // (910 + 2610 + 20) / 11 = 321.8
  EXPECT_DOUBLE_EQ(s.mstep, 20);   // 105 / 7 = 15: 200 is the first whose tenth is not below
  EXPECT_DOUBLE_EQ(s.n[0], -1000);
  EXPECT_EQ(s.zero, 2);
}

TEST(PileNm, BarePipeAtNoAxialForceCarriesFstZ) {
  // An SC record without concrete (ts = t): at N = 0 the thin ring's M = fst π rm² t.
  k_psan_rec p = nm_pile(4, 400, 9);
  at(p, 220, 235.0f);  // tension limit of the steel, N/mm2
  at(p, 208, 235.0f);
  at(p, 64, 30000.0f);
  at(p, 68, 205000.0f);
  at(p, 160, 10.0f);  // the routine needs a concrete limit, which a bare pipe never reaches
  const pile_nm_plot c = pile_nm_curve_of(p);
  const double rm = (40.0 - 0.9) / 2, Z = 3.141592653589793 * rm * rm * 0.9;  // cm3
  const double want = 235.0 * Z * 1000 / 1e6;  // N/mm2 x cm3 (1000 mm3) in kN m
  const auto at0 = std::find_if(c.pts.begin(), c.pts.end(), [](const fig_point& q) { return std::fabs(q.x) < 1e-9; });
  ASSERT_NE(at0, c.pts.end());
  EXPECT_NEAR(at0->y, want, want * 1e-3);
}

// An SC pile of 400 mm, 70 mm of wall with 9 mm of steel: the curve closes on the axis at the
// section's pure tension, -As fst, and its pure compression, (pi (rco2 - rci2) + n As) fc (the
// concrete governs: alpha2 of 69 degrees below alpha3 of 90), by hand with 1 mm of corrosion a
// face, within the last halving of the 20 t step of its diameter (0.625 t, 6.13 kN), inside
// the section. Both ends are the scale's.
TEST(PileNm, ScCurveEndsAtPureTensionAndCompression) {
  k_psan_rec p = nm_pile(4, 400, 70);
  p.ts[0] = 9;
  at(p, 64, 30000.0f);
  at(p, 68, 205000.0f);
  at(p, 160, 16.0f);
  at(p, 208, 235.0f);
  at(p, 220, 235.0f);
  const pile_nm_plot c = pile_nm_curve_of(p);
  ASSERT_GE(c.pts.size(), 3u);
  const double r = 39.8 / 2, rco = r - 0.8, rci = r - 6.9, As = M_PI * (r * r - rco * rco), n = 205000.0 / 30000.0;
  // N/mm2 x cm2 = 100 N: / 10 for kN.
  const double tension = -As * 235.0 / 10, compression = (M_PI * (rco * rco - rci * rci) + n * As) * 16.0 / 10;
  const double slack = 20.0 / 32 * 9.80665 + 0.01;
  EXPECT_GE(c.pts.front().x, tension - 0.01);
  EXPECT_LE(c.pts.front().x, tension + slack);
  EXPECT_LE(c.pts.back().x, compression + 0.01);
  EXPECT_GE(c.pts.back().x, compression - slack);
  EXPECT_EQ(c.pts.front().y, 0.0);
  EXPECT_EQ(c.pts.back().y, 0.0);
  EXPECT_EQ(c.na, c.pts.front().x);
  EXPECT_EQ(c.nb, c.pts.back().x);
  EXPECT_EQ(c.start, c.na);
}

TEST(PileNm, ConditionsMergeAndSort) {
  // Two PHC piles that differ in class only; two equal steel pipes; a cast-in-place pile.
  k_psan_rec s1 = nm_pile(3, 500, 9), s2 = s1;
  at(s1, 616, 10.0f);
  at(s2, 628, 12.0f);
  at(s2, 484, -50.0f);
  k_psan_rec big = phc(1);
  big.D[0] = 600;
  const std::vector<k_psan_rec> recs = {phc(2), s1, big, phc(1), s2};
  const auto c = pile_nm_conditions(recs, 0);
  ASSERT_EQ(c.size(), 4u);
  // Kind 3 is the largest kind present: every kind by diameter, then thickness; equal ones
  // keep their order (class 2 was met first).
  EXPECT_EQ(c[0].cls, 2);
  EXPECT_EQ(c[1].cls, 1);
  EXPECT_FLOAT_EQ(c[2].D, 600);
  EXPECT_EQ(c[3].kind, 3);
  EXPECT_FLOAT_EQ(c[3].head, 12.0f);
  EXPECT_FLOAT_EQ(c[3].nmin, -50.0f);
  EXPECT_EQ(c[3].number, 4);
  // PHC piles alone go by class, then diameter.
  const auto d = pile_nm_conditions({phc(2), big, phc(1)}, 0);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].cls, 1);
  EXPECT_FLOAT_EQ(d[0].D, 400);
  EXPECT_FLOAT_EQ(d[1].D, 600);
  EXPECT_EQ(d[2].cls, 2);
}

}  // namespace

namespace {

// A pile of each kind the diagram draws, printed: the table of X and Y, the diagrams four to a
// page, every page against its reference image.
TEST_F(FoundLists, PileNmDiagramPrinted) {
  k_psan_rec pipe = nm_pile(3, 500, 9);
  at(pipe, 208, 140.0f);
  at(pipe, 220, 235.0f);
  at(pipe, 484, -200.0f);
  at(pipe, 508, 600.0f);
  at(pipe, 616, 80.0f);
  k_psan_rec sc = nm_pile(4, 400, 70);
  sc.ts[0] = 9;
  at(sc, 64, 30000.0f);
  at(sc, 68, 205000.0f);
  at(sc, 160, 16.0f);
  at(sc, 208, 235.0f);
  at(sc, 220, 235.0f);
  at(sc, 508, 500.0f);
  at(sc, 616, 60.0f);
  k_psan_rec cast = nm_pile(5, 1000, 0);
  at(cast, 1080, 60.0f);
  at(cast, 1040, 8.0f);
  at(cast, 1056, 195.0f);
  cast.dt = 15;
  at(cast, 508, 1500.0f);
  at(cast, 616, 300.0f);
  put(WF_K_PSAN, std::vector<k_psan_rec>{phc(1), pipe, sc, cast});
  fts_sui_rec s{};
  s.L = 12;
  put1(WF_FTS_SUI, s);
  view().job.wsdir = "C:\\KOBU\\wsdir";
  found_lists_bind();
  ASSERT_EQ(view().hooks.pile_nm_check(247), 0);
  const std::string pdf = "C:\\KOBU\\PILENM.PDF";
  fig_recorder calls;
  figs().rec = &calls;
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
  ASSERT_EQ(view().hooks.pile_nm_print(247, 0), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  figs().rec = nullptr;
  kept(joined(calls.lines), "found-pile-nm.calls");
  // The PHC pile's curve as drawn in its slot (origin 10, 20 mm below the short table): the
  // points -(σe + σt) A = -900 kN, A / 2 (σc - σt - 2σe) = 850 kN with I / 2r (σc + σt) =
  // 105 kN m, (σc - σe) A = 2600 kN, by hand on its grid of 500 kN and 20 kN m steps with the
  // zero axial force two steps in: x = N / 500 x 10 + 10 + 20, y = M / 20 x 10 + 20.
  EXPECT_NE(std::find(calls.lines.begin(), calls.lines.end(), "lines 12.00,20.00 47.00,72.50 82.00,20.00"),
            calls.lines.end());
  const std::string host = plat_host_path(pdf);
  const int pages = pdf_check::pages(host);
  std::string t;
  for (int p = 1; p <= pages; ++p) t += pdf_check::text(host, p);
  EXPECT_NE(t.find("Ｘ方向"), std::string::npos) << t;
  EXPECT_NE(t.find("Ｙ方向"), std::string::npos);
  EXPECT_NE(t.find("N(*10kN)"), std::string::npos);
  EXPECT_NE(t.find("ts= 9.0"), std::string::npos) << t;
  for (int p = 1; p <= pages; ++p) {
    const std::string name = "pilenm-" + std::to_string(p);
    pdf_check::matches_reference(pdf_check::render(host, p, 50, name), "lists", name);
  }
  EXPECT_EQ(pages, 4);
  // The diagrams in their slots and the condition table within the page below a heading on
  // every row 0-5.
  for (int top = 0; top < PAGE_HEADING_ROWS; ++top) {
    fig_recorder c;
    figs().rec = &c;
    ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", top), 0);
    ASSERT_EQ(view().hooks.pile_nm_print(247, 0), 0);
    for (const std::string& o : outside_the_page(c.lines, PAGE_GRID_COLUMNS - 1))
      ADD_FAILURE() << "heading row " << top << ": " << o;
    ASSERT_EQ(prn_end_job(0), 0);
    figs().rec = nullptr;
  }
  put(WF_K_PSAN, std::vector<k_psan_rec>{});
  EXPECT_EQ(view().hooks.pile_nm_check(247), -1);
}

}  // namespace

namespace {

// A PRC pile of 400 mm and class 1 takes its bars from the first table of its master entry:
// a curve closing on the axis at both ends, largest moment between them.
TEST_F(FoundLists, PrcCurveWithTheBarsOfItsTable) {
  std::vector<pmas_rec> m(1);
  m[0].groups[0].kind_no = 7;
  pmas_item& e = m[0].groups[0].items[0];
  e.company = 1;
  fput(e, 316, 33000.0f);   // Young's modulus C脱
  fput(e, 312, 200000.0f);  // PC
  fput(e, 144, 1275.0f);    // bar strength
  fput(e, 388, 400.0f);     // initial tension of diameter column 1, N/cm2
  put(WF_SISIN_MAST, m);
  std::vector<ftpil_rec> p(1);
  p[0].master = 1;
  p[0].group[0] = 1;
  p[0].entry[0] = 1;
  put(WF_FTPIL, p);
  k_psan_rec r = nm_pile(7, 400, 65);
  r.cls2[0] = 1;
  r.list_no = 1;
  r.dia_no[0] = 1;
  at(r, 100, 690.0f);
  at(r, 124, 95000.0f);
  at(r, 64, 40000.0f);
  at(r, 68, 200000.0f);
  at(r, 1040, 20.0f);
  const pile_nm_plot c = pile_nm_curve_of(r);
  ASSERT_GE(c.pts.size(), 3u);
  EXPECT_LT(c.na, 0.0);
  EXPECT_GT(c.nb, 0.0);
  EXPECT_GT(c.mm, 0.0);
  for (size_t i = 1; i < c.pts.size(); ++i) EXPECT_LE(c.pts[i - 1].x, c.pts[i].x);
}

}  // namespace

namespace {

// The first diagram goes below the table on its page when the table ends on row 26 or above,
// else to the next page: the heading line, the title rows and the table's five heading rows
// leave rows 12 on for the conditions, whose closing rule is 12 + k.
TEST_F(FoundLists, PileNmFirstDiagramBelowAShortTable) {
  const auto first_page = [&](int k) {
    std::vector<k_psan_rec> recs;
    for (int i = 0; i < k; ++i) {
      k_psan_rec p = phc(1);
      p.D[0] = 300.0f + 10.0f * static_cast<float>(i);
      recs.push_back(p);
    }
    put(WF_K_PSAN, recs);
    view().job.wsdir = "C:\\KOBU\\wsdir";
    found_lists_bind();
    const std::string pdf = "C:\\KOBU\\SLOTS.PDF";
    EXPECT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
    EXPECT_EQ(view().hooks.pile_nm_print(247, 0), 0);
    EXPECT_EQ(prn_end_job(0), 0);
    return pdf_check::text(plat_host_path(pdf), 1);
  };
  EXPECT_NE(first_page(14).find("N(*10kN)"), std::string::npos);  // the table ends on row 26
  EXPECT_EQ(first_page(15).find("N(*10kN)"), std::string::npos);  // on row 27
}

}  // namespace

namespace {

// Counts past their records and references that point nowhere: the list shows what it can,
// says so in the run log and reads nothing outside a record.
TEST_F(FoundLists, CountsPastTheirRecordsAreBounded) {
  kw_betan_rec lv{};
  lv.nfoot = 1000;  // the record holds 577 footing references
  for (int16_t& f : lv.foot) f = 0;
  lv.foot[1] = 40;  // a footing that is not there
  put1(WF_KW_BETAN, lv);
  std::vector<kw_btsn_rec> f(1);
  f[0].x = 3;
  put(WF_KW_BTSN, f);
  ASSERT_EQ(run(kStrip1), 0) << viewlog();
  EXPECT_EQ(lines(kStrip1), page(kStrip1).dnt_max);  // cut at the list's capacity
  EXPECT_NE(viewlog().find("its zone count passes its record"), std::string::npos) << viewlog();
  EXPECT_NE(viewlog().find("lines are full, the rest is left out"), std::string::npos);
  // A foundation list entry whose pile list, pile count list and footing point nowhere.
  std::vector<kslist_rec> k(1);
  name(k[0].name, "K1");
  k[0].grp = 99;
  k[0].s_ahon = -3;
  k[0].ftftin = 7;
  put(WF_KSLIST, k);
  ASSERT_EQ(run(kFoundList), 0) << viewlog();
  ASSERT_EQ(lines(kFoundList), 1);
  EXPECT_EQ(u(kFoundList, 7, 0), "");
  EXPECT_EQ(u(kFoundList, 8, 0), "");
  EXPECT_EQ(u(kFoundList, 9, 0), "");
}

}  // namespace

namespace {

// An SC section without its moduli: every capacity solve fails, the diagram has no curve and
// the table says so.
TEST_F(FoundLists, PileNmWithoutACurveSaysSo) {
  put(WF_K_PSAN, std::vector<k_psan_rec>{nm_pile(4, 400, 70)});
  view().job.wsdir = "C:\\KOBU\\wsdir";
  found_lists_bind();
  const std::string pdf = "C:\\KOBU\\NOCURVE.PDF";
  ASSERT_EQ(prn_start_job(pdf, 1, 0, "3.10", 9, "", 0), 0);
  ASSERT_EQ(view().hooks.pile_nm_print(247, 0), 0);
  ASSERT_EQ(prn_end_job(0), 0);
  EXPECT_NE(pdf_check::text(plat_host_path(pdf), 1).find("曲線なし"), std::string::npos);
  EXPECT_NE(viewlog().find("condition 1 (kind 4) has no curve"), std::string::npos);
}

}  // namespace
