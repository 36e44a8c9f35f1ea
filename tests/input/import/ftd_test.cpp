// The ftd/fx parser on small files written for these tests: the parse tree of each section
// against a dump written by hand from the file, the reader's edge cases, and what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/recfile/memtrace.h"
#include "input/import/ftd_tree.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"

namespace {

// Lines joined with line ends.
std::string lines(std::initializer_list<const char*> ls, const char* eol = "\n") {
  // Each line gets the line end, the last one too, so a test that needs a last line without one
  // has to build its string by hand. The eol parameter lets one test write CR LF files.
  std::string s;
  for (const char* l : ls) s += std::string(l) + eol;
  return s;
}

// Parses into a fresh tree, so nothing from an earlier case can show in the dump. The return code
// is checked with EXPECT rather than ASSERT, so the dump is still returned and compared when the
// code is wrong. That failure is reported here and not at the caller.
std::string dump_of(const std::string& text) {
  ftd_tree t;
  EXPECT_EQ(ftd_parse_bytes(text, t), 0);
  return ftd_tree_dump(t);
}

// Dump of a tree into which nothing was read. The four numbers after OPENED count how often the
// sections HEIMENZU, TFTTWKFS, KISOFUSE and TFKISOFS were opened, in that order; a file with two
// HEIMENZU sections gives 2 0 0 0.
const char* const kEmptyHead = "FXINFO\nOPENED 0 0 0 0\n";

// Keys count only inside the tag they belong to. An unknown key is skipped alone, so its value
// line is read next as an ordinary line and must name nothing. Storeys take their place from the
// number line after /KAIJOHO, not from their order in the file: storey 2 is written first here and
// still dumped second.
TEST(FtdParse, FxinfoSection) {
  const std::string file = lines({
      "; made for the tests",
      "FXINFO",
      "/JOHO",
      "//JOHO_APPNAME",
      "PLANNER",
      "//JOHO_NAME",
      "\x8e\x52\x93\x63\x92\x40",  // 山田邸 in CP932
      "//INIT_PH",  // a key of /INIT, not of /JOHO: passed over, its value too as a line
      "1",
      "ENDSEC",
      "/INIT",
      "//INIT_FL",
      "2",
      "//INIT_KAI",  // a storey key, not of /INIT
      "1F",
      "//INIT_KISOH",
      "400.5",
      "ENDSEC",
      "/KAIJOHO",
      "2",
      "//INIT_KAI",
      "2F",
      "//INIT_HGTKAI",
      "2800",
      "ENDSEC",
      "/KAIJOHO",
      "1",
      "//INIT_KAI",
      "1F",
      "//INIT_HGTKAI",
      "2900",
      "//INIT_KOZO",
      "2x4",
      "ENDSEC",
      "/GRID",
      "//INIT_GRDLX",
      "910",
      "//INIT_GRDLY",
      "910",
      "ENDSEC",
      "/STUDSIZE",
      "//ST_SIZE16",
      "38",
      "ENDSEC",
      "/RANK",
      "//WIND_PROOF",
      "2",
      "ENDSEC",
      "/GAIBCOMMON",
      "//GCOM_HBKSITJ_1F_BCODE",
      "B-7",
      "//GCOM_MZKRH_2F",
      "-12.25",
      "ENDSEC",
      "/JOHO",
      "//JOHO_APPNAME",  // a later record overwrites
      "PLANNER2",
      "ENDSEC",
      "FXINFOEND",
  });
  // The 1F given under /INIT appears nowhere, since the INIT_KAI of storey 1 comes from its own
  // /KAIJOHO record. The second /JOHO replaces JOHO_APPNAME alone; JOHO_NAME keeps the value of
  // the first, so reopening a tag does not clear its record.
  EXPECT_EQ(dump_of(file),
            "FXINFO\n"
            "  JOHO_APPNAME=PLANNER2\n"
            "  JOHO_NAME=\x8e\x52\x93\x63\x92\x40\n"
            "  INIT_FL=2\n"
            "  INIT_KISOH=400.5\n"
            " storey 1\n"
            "  INIT_KAI=1F\n"
            "  INIT_HGTKAI=2900\n"
            "  INIT_KOZO=2x4\n"
            " storey 2\n"
            "  INIT_KAI=2F\n"
            "  INIT_HGTKAI=2800\n"
            "  INIT_GRDLX=910\n"
            "  INIT_GRDLY=910\n"
            "  ST_SIZE16=38\n"
            "  WIND_PROOF=2\n"
            "  GCOM_HBKSITJ_1F_BCODE=B-7\n"
            "  GCOM_MZKRH_2F=-12.25\n"
            "OPENED 0 0 0 0\n");
}

// A section has two parts. Up to FXDTDTL each tag is followed by a count, which makes that many
// items; after it the same tag is followed by an item number, which opens that item until ENDSEC.
// The test fills item 2 of /TORISIN and leaves item 1 alone, so an item without data must still be
// dumped as an empty one.
TEST(FtdParse, PlanViewSection) {
  const std::string file = lines({
      "HEIMENZU",
      "/TORISIN",
      "2",
      "//KAI",  // a key in the header part: no record is open
      "1F",
      "/HEYA",
      "1",
      "/TATEGU",
      "1",
      "/WALL",
      "1",
      "/HNYKIKU",
      "2",
      "FXDTDTL",
      "/TORISIN",
      "2",
      "//KAI",
      "1F",
      "//KIND",
      "1",
      "//POSX",
      "1000",
      "//DIMY",
      "4640",
      "//TORISIN_FUGO",
      "X10-A",
      "//DATAID",
      "4294967296",  // beyond an id: the largest id
      "ENDSEC",
      "/HEYA",
      "1",
      "//KAI",
      "1F",
      "//NAME",
      "LDK",
      "//PNUM",
      "4",
      "//X2",
      "3640",
      "//X3",
      "3640",
      "//Y3",
      "2730",
      "//Y4",
      "2730",
      "//PT12",
      "4",
      "//HEYA_OP",
      "32",
      "//HEYA_NEDA_PITCH",
      ",",  // an empty value: 0
      "ENDSEC",
      "/TATEGU",
      "1",
      "//kind",
      "3",
      "//KIND",  // no key of /TATEGU
      "5",
      "//HGT",
      "2000",
      "//KIJUNH_MADO",
      "1400",
      "ENDSEC",
      "/WALL",
      "1",
      "//WALL_TOPH1",
      "2900",
      "//WALL_MEJIY3",
      "7",
      "ENDSEC",
      "/HNYKIKU",
      "1",
      "//HNYKIKU_BASE",
      "1",
      "ENDSEC",
      "/HNYKIKU",
      "2",
      "//HNYKIKU_BASE",
      "2",
      "ENDSEC",
      "HEIMENZUEND",
  });
  // The kinds come in the dump's own order, not the file's, and so do the fields: KIJUNH_MADO
  // stands before HGT although the file has them the other way round. Fields that are 0 are left
  // out, which is why HEYA_NEDA_PITCH is missing. Numbered keys become array places, PT12 giving
  // PT[12]. The id 4294967296 is 2^32 and is held at 4294967295. HNYKIKU_BASE of item 2 must
  // appear as HNYKIKU_BASE2.
  EXPECT_EQ(dump_of(file), std::string("FXINFO\nOPENED 1 0 0 0\n") +
                               "HEIMENZU /HEYA count=1\n"
                               " item 1\n"
                               "  KAI=1F\n"
                               "  NAME=LDK\n"
                               "  PNUM=4\n"
                               "  PT[12]=4\n"
                               "  X[2]=3640\n"
                               "  X[3]=3640\n"
                               "  Y[3]=2730\n"
                               "  Y[4]=2730\n"
                               "  HEYA_OP=32\n"
                               "HEIMENZU /TORISIN count=2\n"
                               " item 1\n"
                               " item 2\n"
                               "  KAI=1F\n"
                               "  KIND=1\n"
                               "  POSX=1000\n"
                               "  DIMY=4640\n"
                               "  TORISIN_FUGO=X10-A\n"
                               "  DATAID=4294967295\n"
                               "HEIMENZU /HNYKIKU count=2\n"
                               " item 1\n"
                               "  HNYKIKU_BASE=1\n"
                               " item 2\n"
                               "  HNYKIKU_BASE2=2\n"
                               "HEIMENZU /WALL count=1\n"
                               " item 1\n"
                               "  WALL_TOPH[1]=2900\n"
                               "  WALL_MEJIY[3]=7\n"
                               "HEIMENZU /TATEGU count=1\n"
                               " item 1\n"
                               "  kind=3\n"
                               "  KIJUNH_MADO=1400\n"
                               "  HGT=2000\n");
}

// Items of /TFHSR and /TFMGS hold numbered member lists beside their own fields. Certain keys open
// a list, and the keys after them go to its current member: POSY 100 comes before a list is open
// and lands in the record, POSY 200 comes after TFMGS_MGS and lands in member 1 of list 1. A key
// that the open list does not have is dropped and does not fall back to the record.
TEST(FtdParse, FramingSection) {
  const std::string file = lines({
      "TFTTWKFS",
      "/TORISIN",
      "1",
      "/TFTTW",
      "3",
      "/TFMGS",
      "1",
      "/TFHSR",
      "1",
      "/METAL",
      "1",
      "FXDTDTL",
      "/TORISIN",
      "1",
      "//TORISIN_FUGO",
      "Y1",
      "ENDSEC",
      "/TFTTW",
      "2",
      "//STUD_NUM",
      "5",
      "//RVS",  // no key of /TFTTW: its value line is then a line of its own
      "1",
      "ENDSEC",
      "/TFMGS",
      "1",
      "//POSY",
      "100",
      "//TFMGS_MGS",
      "11",
      "//CRD",
      "1",
      "//POSX",
      "910",
      "//POSY",
      "200",
      "//KIJUNH_A_YUKA",  // list 1 has no such field
      "9",
      "//STUD_HGT",
      "2400",
      "//JUSHU",
      "SPF",
      "//TOKYU",
      "No.2",
      "//TFMGS_GHNV",
      "5",
      "//WDT",
      "910",
      "//STUD_BRD",  // list 7 has no such field
      "3",
      "//STUD_HGT",
      "2440",
      "//WDT",
      "455",
      "//KIJUNH_A_NOKI",  // list 3's member, whatever list is open
      "-30",
      "ENDSEC",
      "/TFHSR",
      "1",
      "//TFHSR_RVSFLAG",
      "1",
      "//POSX",
      "5",
      "//TOKYU",
      "A",
      "//WDT",
      "89",
      "ENDSEC",
      "/METAL",
      "1",
      "//DATAID",
      "123",
      "/TFTTW",  // a tag while /METAL is open: passed over with its number line
      "1",
      "//MTL_NUM",
      "4",
      "ENDSEC",
      "TFTTWKFSEND",
  });
  // The counts line has one number per list, three for /TFHSR and eight for /TFMGS. TFMGS_MGS and
  // TFMGS_GHNV open lists 1 and 7, so the first and seventh are 1. KIJUNH_A_NOKI goes to a member
  // of list 3, whose count stays 0, so the dump does not show it. For /TFHSR, WDT opens list 3 by
  // itself. MTL_NUM still reaches /METAL after the stray /TFTTW, because a tag does not close an
  // open item.
  EXPECT_EQ(dump_of(file), std::string("FXINFO\nOPENED 0 1 0 0\n") +
                               "TFTTWKFS /TORISIN count=1\n"
                               " item 1\n"
                               "  TORISIN_FUGO=Y1\n"
                               "TFTTWKFS /TFHSR count=1\n"
                               " item 1\n"
                               "  TFHSR_RVSFLAG=1\n"
                               "  counts=1,0,1\n"
                               "  list 1 member 1\n"
                               "   POSX=5\n"
                               "   TOKYU=A\n"
                               "  list 3 member 1\n"
                               "   WDT=89\n"
                               "TFTTWKFS /TFTTW count=3\n"
                               " item 1\n"
                               " item 2\n"
                               "  STUD_NUM=5\n"
                               " item 3\n"
                               "TFTTWKFS /TFMGS count=1\n"
                               " item 1\n"
                               "  POSY=100\n"
                               "  counts=1,0,0,0,0,0,1,0\n"
                               "  list 1 member 1\n"
                               "   TFMGS_MGS=11\n"
                               "   CRD=1\n"
                               "   POSX=910\n"
                               "   POSY=200\n"
                               "   STUD_HGT=2400\n"
                               "   JUSHU=SPF\n"
                               "   TOKYU=No.2\n"
                               "  list 7 member 1\n"
                               "   TFMGS_GHNV=5\n"
                               "   WDT=910\n"
                               "   STUD_HGT=2440\n"
                               "TFTTWKFS /METAL count=1\n"
                               " item 1\n"
                               "  MTL_NUM=4\n"
                               "  DATAID=123\n");
}

// Both foundation sections go through the same item reading but have their own counters and their
// own kinds. Key names are matched with their case: hgt is a key of /CRNR and HGT is not, so the
// 400 must survive the 500 that follows.
TEST(FtdParse, FoundationSections) {
  const std::string file = lines({
      "KISOFUSE",    "/NUNO",      "2",           "/CRNR",   "1",          "/CONC",  "1",
      "/ANKB",       "1",          "FXDTDTL",     "/NUNO",   "2",          "//WDT",  "150",
      "ENDSEC",      "/CRNR",      "1",           "//hgt",   "400",
      "//HGT",  // no key of /CRNR
      "500",         "ENDSEC",     "/CONC",       "1",       "//PNUM",     "4",      "//PT2",
      "1",           "//X2",       "3640",        "//Y2",    "0",          "ENDSEC", "/ANKB",
      "1",           "//RVS",      "1",           "//POSY",  "-455",       "ENDSEC",
      "TFKISOFSEND",  // either end line closes a foundation section
      "TFKISOFS",    "/DANNTHIRA", "1",           "FXDTDTL", "/DANNTHIRA", "1",      "//ATU",
      "50",          "ENDSEC",     "TFKISOFSEND",
  });
  // OPENED ends in 1 1 because KISOFUSE and TFKISOFS were opened once each. Y2 of /CONC is 0 and
  // therefore left out, while X2 shows as X[2].
  EXPECT_EQ(dump_of(file), std::string("FXINFO\nOPENED 0 0 1 1\n") +
                               "KISOFUSE /NUNO count=2\n"
                               " item 1\n"
                               " item 2\n"
                               "  WDT=150\n"
                               "KISOFUSE /CRNR count=1\n"
                               " item 1\n"
                               "  hgt=400\n"
                               "KISOFUSE /CONC count=1\n"
                               " item 1\n"
                               "  PNUM=4\n"
                               "  PT[2]=1\n"
                               "  X[2]=3640\n"
                               "KISOFUSE /ANKB count=1\n"
                               " item 1\n"
                               "  POSY=-455\n"
                               "TFKISOFS /DANNTHIRA count=1\n"
                               " item 1\n"
                               "  ATU=50\n");
}

// ---- Edge cases of the reader ---------------------------------------------------------------

TEST(FtdParse, AFileThatCannotBeOpenedLeavesTheTreeEmpty) {
  kobu_test::TempRoot root;
  ftd_tree t;
  // Fills the tree first. Without this the check below could not tell a tree that was emptied by
  // the failed open from one that was empty all along.
  ASSERT_EQ(ftd_parse_bytes(lines({"HEIMENZU", "/HEYA", "1"}), t), 0);
  EXPECT_EQ(ftd_parse("C:\\DATA\\none.ftd", t), -1);
  EXPECT_EQ(ftd_tree_dump(t), kEmptyHead);
  // The same file on disk, with CR LF line ends, reads as the text does.
  const std::string file = lines({"FXINFO", "/JOHO", "//JOHO_NAME", "A", "ENDSEC"}, "\r\n");
  kobu_test::TempRoot::write_file(root.host("C:\\DATA\\a.ftd"), file);
  EXPECT_EQ(ftd_parse("C:\\DATA\\a.ftd", t), 0);
  // The value must be A and not A followed by a CR: the whole line end is taken off, not just the
  // LF. The tree is the one used above, so a new parse has to start cleanly on a used tree.
  EXPECT_STREQ(t.info.JOHO_NAME, "A");
}

// Each case is a small file with its full dump, compared as one text, so a value that lands in the
// wrong item or an extra item shows as well as a missing one.
TEST(FtdParse, ReaderEdgeCases) {
  struct c {
    const char* name;
    std::string file;
    std::string dump;
  };
  // Start of the dump for a file that opens the plan view section once and has nothing in FXINFO.
  // Cases with other sections or a second opening write the line out themselves.
  const std::string head = "FXINFO\nOPENED 1 0 0 0\n";
  const c cases[] = {
      {"an empty file", "", kEmptyHead},
      {"comments only", lines({";FXINFO", ";HEIMENZU"}), kEmptyHead},
      {"a section name inside FXINFO",
       lines({"FXINFO", "HEIMENZU", "/HEYA", "1", "FXINFOEND", "HEIMENZU", "/SCALE", "1",
              "HEIMENZUEND"}),
       head + "HEIMENZU /SCALE count=1\n item 1\n"},
      {"ENDSEC missing between two items",
       lines({"HEIMENZU", "/SCALE", "2", "FXDTDTL", "/SCALE", "1", "//KAI", "1F", "/SCALE", "2",
              "//SCALE_ORDINAL", "50", "ENDSEC"}),
       head + "HEIMENZU /SCALE count=2\n item 1\n  KAI=1F\n  SCALE_ORDINAL=50\n item 2\n"},
      {"item 3 of 5",
       lines({"HEIMENZU", "/SCALE", "5", "FXDTDTL", "/SCALE", "3", "//SCALE_ORDINAL", "100",
              "ENDSEC"}),
       head + "HEIMENZU /SCALE count=5\n item 1\n item 2\n item 3\n  SCALE_ORDINAL=100\n"
              " item 4\n item 5\n"},
      {"a later count line replaces the items",
       lines({"HEIMENZU", "/SCALE", "1", "FXDTDTL", "/SCALE", "1", "//KAI", "1F", "ENDSEC",
              "HEIMENZUEND", "HEIMENZU", "/SCALE", "0", "/SCALE", "2"}),
       "FXINFO\nOPENED 2 0 0 0\nHEIMENZU /SCALE count=2\n item 1\n item 2\n"},
      {"a key on the last line: a text takes the key line, a number 0",
       lines({"HEIMENZU", "/DRWAREA", "1", "FXDTDTL", "/DRWAREA", "1", "//X0", "5", "//KAI"}),
       head + "HEIMENZU /DRWAREA count=1\n item 1\n  KAI=//KAI\n  X0=5\n"},
      {"a GRIDM has no DATAID; a YUKA_SIAG key starting as a point key",
       lines({"HEIMENZU",        "/GRIDM",     "1",    "/YUKA_SIAG", "1",
              "FXDTDTL",         "/GRIDM",     "1",    "//DATAID",   "7",
              "ENDSEC",          "/YUKA_SIAG", "1",    "//NAME",     "WASHITSU",
              "//YUKASIAG_NAME", "TATAMI",     "//Y1", "910",        "ENDSEC"}),
       head + "HEIMENZU /GRIDM count=1\n item 1\n"
              "HEIMENZU /YUKA_SIAG count=1\n item 1\n  Y[1]=910\n  NAME=WASHITSU\n"
              "  YUKASIAG_NAME=TATAMI\n"},
      {"KIJUNH_A_YUKA is no key of KABE_SIAG",
       lines({"HEIMENZU", "/KABE_SIAG", "1", "FXDTDTL", "/KABE_SIAG", "1", "//KIJUNH_A_YUKA", "10",
              "//KIJYUNH_A_YUKA", "20", "ENDSEC"}),
       head + "HEIMENZU /KABE_SIAG count=1\n item 1\n  KIJYUNH_A_YUKA=20\n"},
      {"a section end closes an open item",
       lines({"TFTTWKFS", "/METAL", "1", "FXDTDTL", "/METAL", "1", "//KIND", "2", "TFTTWKFSEND",
              "KISOFUSE", "/NGRM", "1", "KISOFUSEEND"}),
       "FXINFO\nOPENED 0 1 1 0\nTFTTWKFS /METAL count=1\n item 1\n  KIND=2\n"
       "KISOFUSE /NGRM count=1\n item 1\n"},
      {"end lines of other sections are ordinary lines in the framing section",
       lines({"TFTTWKFS", "HEIMENZUEND", "/GRIDM", "1", "KISOFUSE", "/NUNO", "1"}),
       "FXINFO\nOPENED 0 1 0 0\nTFTTWKFS /GRIDM count=1\n item 1\n"},
      {"no line end is needed on the last line, and names are whole lines",
       std::string("HEIMENZU\n/SCALE \n1\n/SCALE\n1"), head + "HEIMENZU /SCALE count=1\n item 1\n"},
  };
  // The name is printed with a failure, since the line number reported is the same for all cases.
  for (const c& k : cases) EXPECT_EQ(dump_of(k.file), k.dump) << k.name;
}

// Files that are no whole ftd/fx text: refused whole with their line; a whole one is not.
TEST(FtdParse, AFileThatIsNoWholeFtdTextIsRefusedWithItsLine) {
  const std::string sound = lines({"FXINFO", "/JOHO", "//JOHO_NAME", "A", "FXINFOEND", "HEIMENZU", "/SCALE", "1",
                                   "FXDTDTL", "/SCALE", "1", "//KAI", "1F", "ENDSEC", "HEIMENZUEND"});
  std::string cp932 = sound;
  cp932.replace(cp932.find("1F"), 2, "1\x82");
  const struct {
    const char* what;
    std::string text;
    const char* refused;  // "" when read whole
  } cases[] = {
      {"a whole file", sound, ""},
      {"an empty file", "", "0行: ftd/fx のセクション"},
      {"junk", "\x89PNG\r\n\x1a\n garbage\n", "3行: ftd/fx のセクション"},
      {"text without a section", lines({"hello", "world"}), "2行: ftd/fx のセクション"},
      {"a character cut", cp932, "13行: 文字コードが CP932 ではないため読み込めません (byte 0x82 at column 2"},
      {"half the file", sound.substr(0, sound.size() / 2), "7行: セクション HEIMENZU の終わりがないまま"},
      {"FXINFO without its end", lines({"FXINFO", "/JOHO", "//JOHO_NAME", "A"}), "4行: セクション FXINFO の終わり"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ftd_tree t;
    // A refused file still returns 0; the refusal is told by the text in t.refused. The -1 seen
    // above is for a file that could not be opened, so a caller has to look at both.
    EXPECT_EQ(ftd_parse_bytes(c.text, t), 0);
    // Messages are kept in CP932, while the expected texts in this source are UTF-8, so they are
    // converted before the comparison.
    const std::string got = plat_cp932_to_utf8(t.refused);
    // The accepted file needs its own branch. The other one tests whether the message begins with
    // the expected text, and each message begins with an empty text, so a wrongly refused file
    // would pass there. Comparing the beginning leaves the rest of the wording free.
    if (*c.refused == 0)
      EXPECT_EQ(got, "");
    else
      EXPECT_EQ(got.rfind(c.refused, 0), 0u) << got;
  }
}

// A text field keeps at most 255 bytes, and the cut must fall between characters. 300 letters give
// 255. In the second value, 254 letters and a two-byte character make 256 bytes; keeping 255 would
// leave half a character, so the whole character goes and 254 remain.
TEST(FtdParse, TextsKeep255BytesWithoutSplittingACharacter) {
  const std::string ascii(300, 'a');
  std::string sjis =
      std::string(254, 'b') + "\x8e\x52";  // the 255th and 256th bytes: one character
  ftd_tree t;
  ftd_parse_bytes(
      lines({"HEIMENZU", "/TATEGU", "2", "FXDTDTL", "/TATEGU", "1", "//TATEGU_NAME", ascii.c_str(),
             "ENDSEC", "/TATEGU", "2", "//TATEGU_NAME", sjis.c_str(), "ENDSEC"}),
      t);
  const auto f = ftd_records<ftd_tategu>(t.plan[ftd_plan::tategu]);
  // ASSERT, because the lines below index both items.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(std::string(f[0].TATEGU_NAME), std::string(255, 'a'));
  EXPECT_EQ(std::string(f[1].TATEGU_NAME), std::string(254, 'b'));
}

TEST(FtdParse, LongLinesGoOnAsLinesOfTheirOwn) {
  // A value of 1,000 characters: its first 999 are the value, the last one is a line of its
  // own (and names no key).
  const std::string v = std::string(999, 'x') + "/";
  // The "/" left over from the long value is read as the next line. It must not be taken for the
  // value of a key or for a tag, or SCALE_ORDINAL after it would be lost; the 3 read there shows
  // that keys and values are still in step.
  ftd_tree t;
  ftd_parse_bytes(lines({"HEIMENZU", "/SCALE", "1", "FXDTDTL", "/SCALE", "1", "//KAI", v.c_str(),
                         "//SCALE_ORDINAL", "3", "ENDSEC"}),
                  t);
  const auto s = ftd_records<ftd_scale>(t.plan[ftd_plan::scale]);
  ASSERT_EQ(s.size(), 1u);
  // Two limits act one after the other: the line is cut at 999 characters and the text field then
  // keeps 255 of them.
  EXPECT_EQ(std::strlen(s[0].KAI), 255u);
  EXPECT_EQ(s[0].SCALE_ORDINAL, 3);
}

// ---- What the reader refuses ----------------------------------------------------------------

TEST(FtdParse, IndexesBeyondTheTreeAreRefusedAndNoted) {
  // As the struct of the edge cases, with the number of notes added. A refused number must leave a
  // note as well as stay out of the tree, and one note more or less fails the case.
  struct c {
    const char* name;
    std::string file;
    std::string dump;
    size_t notes;
  };
  const std::string head = "FXINFO\nOPENED 1 0 0 0\n";
  // Legal numbers are 1 to the count for items, 1 to 512 for points and 1 to 16 for storeys; the
  // cases step just outside and, for points and storeys, also take the last good one. Keys after a
  // refused item are dropped without notes of their own. A count of -3 is kept and makes no items.
  // For 20001 the count is refused and then item 1 as well, hence two notes. An integer too large
  // is held at 2147483647.
  const c cases[] = {
      {"item numbers 0 and 3 of 2",
       lines({"HEIMENZU", "/SCALE", "2", "FXDTDTL", "/SCALE", "0", "//SCALE_ORDINAL", "5", "ENDSEC",
              "/SCALE", "3", "//SCALE_ORDINAL", "6", "ENDSEC"}),
       head + "HEIMENZU /SCALE count=2\n item 1\n item 2\n", 2},
      {"an item of a kind without a count line",
       lines({"HEIMENZU", "FXDTDTL", "/SCALE", "1", "//SCALE_ORDINAL", "5", "ENDSEC"}), head, 1},
      {"a negative count",
       lines({"HEIMENZU", "/SCALE", "-3", "FXDTDTL", "/SCALE", "1", "//KAI", "1F"}),
       head + "HEIMENZU /SCALE count=-3\n", 1},
      {"point numbers 0, 513 and -1",
       lines({"HEIMENZU", "/BRIXO", "1", "FXDTDTL", "/BRIXO", "1", "//X", "1", "//X513", "2",
              "//Y-1", "3", "//X512", "4", "ENDSEC"}),
       head + "HEIMENZU /BRIXO count=1\n item 1\n  X[512]=4\n", 3},
      {"storey numbers 0 and 17",
       lines({"FXINFO", "/KAIJOHO", "0", "//INIT_KAI", "B1F", "ENDSEC", "/KAIJOHO", "17",
              "//INIT_KAI", "17F", "ENDSEC", "/KAIJOHO", "16", "//INIT_KAI", "16F", "ENDSEC"}),
       "FXINFO\n storey 16\n  INIT_KAI=16F\nOPENED 0 0 0 0\n", 2},
      {"a count beyond the limit",
       lines({"HEIMENZU", "/SCALE", "20001", "FXDTDTL", "/SCALE", "1", "//KAI", "1F"}), head, 2},
      {"a count whose array would be too large",
       lines({"TFTTWKFS", "/TFMGS", "2000", "/TFMGS", "2147483647"}), "FXINFO\nOPENED 0 1 0 0\n",
       2},
      {"numbers that cannot be held",
       lines({"HEIMENZU", "/GRIDM", "1", "FXDTDTL", "/GRIDM", "1", "//X0", "1e999", "//Y0", "inf",
              "//XL", "0x1p3", "//FLAG_OBAL", "99999999999", "ENDSEC"}),
       head + "HEIMENZU /GRIDM count=1\n item 1\n  FLAG_OBAL=2147483647\n", 1},
  };
  for (const c& k : cases) {
    // A new tree for each case, since the number of notes is checked exactly.
    ftd_tree t;
    ftd_parse_bytes(k.file, t);
    EXPECT_EQ(ftd_tree_dump(t), k.dump) << k.name;
    EXPECT_EQ(t.notes.size(), k.notes) << k.name;
    for (const std::string& n : t.notes) EXPECT_FALSE(plat_cp932_to_utf8(n).empty()) << n;
  }
}

TEST(FtdParse, ANoteNamesTheLineAndWhatWasRefused) {
  ftd_tree t;
  ftd_parse_bytes(lines({"HEIMENZU", "/SCALE", "2", "FXDTDTL", "/SCALE", "3"}), t);
  ASSERT_EQ(t.notes.size(), 1u);
  EXPECT_EQ(plat_cp932_to_utf8(t.notes[0]),
            "6行: /SCALE の項目番号 3 は件数 2 の範囲外のため読み込みません");
}

// In a /TFHSR item each WDT starts a new member of list 3, so 34 of them ask for two members more
// than a list holds. Members 33 and 34 are refused with one note each, and the first 32 stay.
TEST(FtdParse, MembersBeyondThirtyTwoAreDropped) {
  std::string file = lines({"TFTTWKFS", "/TFHSR", "1", "FXDTDTL", "/TFHSR", "1"});
  // The number text is a temporary that lives until the end of the statement; lines copies it
  // before that, so passing its c_str is sound.
  for (int i = 0; i < 34; ++i) file += lines({"//WDT", std::to_string(i + 1).c_str()});
  ftd_tree t;
  ftd_parse_bytes(file, t);
  const auto r = ftd_records<ftd_tfhsr>(t.framing[ftd_frame::tfhsr]);
  ASSERT_EQ(r.size(), 1u);
  // The arrays start at 0 while the dump numbers lists and members from 1: counts[2] belongs to
  // list 3, and gkg[31] is member 32 with the 32nd value.
  EXPECT_EQ(r[0].counts[2], 32);
  EXPECT_EQ(r[0].gkg[31].WDT, 32);
  EXPECT_EQ(t.notes.size(), 2u);
}

// Looks at the records themselves and not at the dump, because some keys are stored in a list
// whose count stays 0, and the dump leaves such members out.
TEST(FtdParse, MemberListRouting) {
  ftd_tree t;
  ftd_parse_bytes(
      lines({"TFTTWKFS", "/TFHSR", "2", "/TFMGS", "1", "FXDTDTL",
             // The open list outlives ENDSEC and //KAI, but not a new item.
             "/TFHSR", "1", "//TFHSR_TTW", "7", "//POSX", "1", "//TOKYU", "T", "//KAI",
             "1F",  // the counts become 0: the next member is written over
             "//POSX", "2", "//JUSHU", "J", "//TOKYU", "U", "ENDSEC", "/TFHSR", "2", "//POSX", "3",
             "//WAY", "1", "//JUSHU", "J", "ENDSEC", "/TFMGS", "1", "//TFMGS_MDD", "4",
             "//KIJUNH_B_YUKA", "5", "//KIJUNH_A_YUKA", "6", "//STUD_DIFFFLAG", "1",
             "//KIJUNH_A_NOKI", "-30", "//TOKYU", "X", "ENDSEC"}),
      t);
  const auto h = ftd_records<ftd_tfhsr>(t.framing[ftd_frame::tfhsr]);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_STREQ(h[0].KAI, "1F");
  // After KAI has set the counts to 0, the keys that follow fill member 1 again and bring its
  // count back to 1. The member is not cleared in between: TFHSR_TTW is still the 7 of the first
  // round, while POSX went from 1 to 2 and TOKYU from T to U.
  EXPECT_EQ(h[0].counts[0], 1);
  EXPECT_EQ(h[0].ttw[0].TFHSR_TTW, 7u);
  EXPECT_EQ(h[0].ttw[0].POSX, 2);
  EXPECT_STREQ(h[0].ttw[0].JUSHU, "J");
  EXPECT_STREQ(h[0].ttw[0].TOKYU, "U");
  EXPECT_EQ(h[1].POSX, 3);  // no list open in the second item: the record's own field
  EXPECT_EQ(h[1].counts[0], 0);
  const auto m = ftd_records<ftd_tfmgs>(t.framing[ftd_frame::tfmgs]);
  ASSERT_EQ(m.size(), 1u);
  // TFMGS_MDD opens list 5, counted in counts[4]. KIJUNH_A_YUKA exists there and is stored in its
  // member; in the framing test the same key was dropped under list 1.
  EXPECT_EQ(m[0].counts[4], 1);
  EXPECT_EQ(m[0].mdd[0].TFMGS_MDD, 4u);
  EXPECT_EQ(m[0].mdd[0].KIJUNH_A_YUKA, 6);
  EXPECT_EQ(m[0].KIJUNH_B_YUKA, 0);  // list 5 has no KIJUNH_B_YUKA: dropped, not the record's
  EXPECT_EQ(m[0].mgs[0].STUD_DIFFFLAG, 1);    // list 1's member whatever list is open
  EXPECT_EQ(m[0].ttw[0].KIJUNH_A_NOKI, -30);  // list 3's
}

// Number of allocations that still succeed. It counts down to 0 and stays there, so each
// allocation after that fails too. A negative value does not meet the test for 0 and lets
// allocations through.
int g_fail_after = -1;
void* failing_alloc(size_t n) {
  if (g_fail_after == 0) return nullptr;
  --g_fail_after;
  return mem_alloc(n);
}

TEST(FtdParse, AKindWhoseArrayCannotBeHadIsReadWithoutItems) {
  // With 1, the first array, that of /SCALE, is granted and the second, that of /HEYA, is refused.
  // The order of the two count lines in the file therefore decides which kind is lost.
  g_fail_after = 1;
  seam_alloc_bind(failing_alloc);
  ftd_tree t;
  ftd_parse_bytes(lines({"HEIMENZU", "/SCALE", "1", "/HEYA", "2", "FXDTDTL", "/HEYA", "1", "//KAI",
                         "1F", "ENDSEC", "/SCALE", "1", "//KAI", "2F", "ENDSEC"}),
                  t);
  // Takes the failing allocator out again as soon as the parse is over. g_fail_after is 0 by now,
  // so if it stayed bound the arrays of later tests would fail as well.
  seam_alloc_bind(nullptr);
  // /HEYA is missing altogether, so no count is kept for an array that could not be had. The 1F
  // meant for it must not reach another kind, and reading goes on to /SCALE.
  EXPECT_EQ(ftd_tree_dump(t),
            "FXINFO\nOPENED 1 0 0 0\nHEIMENZU /SCALE count=1\n item 1\n  KAI=2F\n");
  EXPECT_EQ(t.notes.size(), 2u);  // the array, then the item that had no room
}

// After a free the count is still 3 while data is null, so a count alone does not say that items
// can be read. ftd_records must give an empty result for such a kind, and bytes, which was above 0
// for the arrays, must return to 0.
TEST(FtdParse, FreeingKeepsTheCounts) {
  ftd_tree t;
  ftd_parse_bytes(lines({"HEIMENZU", "/HEYA", "3"}), t);
  EXPECT_GT(t.bytes, 0);
  EXPECT_EQ(ftd_tree_free(t), 0);
  EXPECT_EQ(t.plan[ftd_plan::heya].count, 3);
  EXPECT_EQ(t.plan[ftd_plan::heya].data, nullptr);
  EXPECT_TRUE(ftd_records<ftd_heya>(t.plan[ftd_plan::heya]).empty());
  EXPECT_EQ(t.bytes, 0);
}

}  // namespace
