// The DXF reader on small files written for these tests: what lines it gives, on which
// layers, and what it logs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "input/import/dxf_read.h"
#include "platform/plat_text.h"
#include "tests/support/temp_root.h"

namespace {

using pairs = std::vector<std::pair<int, std::string>>;

// A DXF text of group pairs, written as Release 12 writes them ("%3d\n%s\n").
std::string dxf(const pairs& ps, const char* eol = "\n") {
  std::string s;
  char head[16];
  for (const auto& [code, value] : ps) {
    std::snprintf(head, sizeof head, "%3d", code);
    s += head;
    s += eol;
    s += value;
    s += eol;
  }
  return s;
}

pairs section(const char* name, const pairs& body) {
  pairs p{{0, "SECTION"}, {2, name}};
  p.insert(p.end(), body.begin(), body.end());
  p.push_back({0, "ENDSEC"});
  return p;
}

// Joins pair lists in the order given. It adds no pairs of its own, so a file made with it has an
// end mark only where the caller puts kEof last.
pairs cat(std::initializer_list<pairs> parts) {
  pairs out;
  for (const pairs& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A LAYER table whose rows are in the order of the names, which matters because a layer's number
// comes from its place in the table. The colour is written as -7, and the reader is expected to
// give it without its sign.
pairs layers(std::initializer_list<const char*> names, bool with_ltype = true) {
  pairs p{{0, "TABLE"}, {2, "LAYER"}, {70, std::to_string(names.size())}};
  for (const char* n : names) {
    p.insert(p.end(), {{0, "LAYER"}, {2, n}, {70, "0"}, {62, "-7"}});
    if (with_ltype) p.push_back({6, "CONTINUOUS"});
  }
  p.push_back({0, "ENDTAB"});
  return p;
}

// A LINE entity of eight pairs, thus sixteen lines of text. Coordinates are written with four
// decimals, so a test value with more than that would come back rounded and fail the narrow
// tolerance of expect_line.
pairs line(const char* layer, double x1, double y1, double x2, double y2) {
  auto f = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return std::string(b);
  };
  return {{0, "LINE"}, {8, layer},  {10, f(x1)}, {20, f(y1)},
          {30, "0.0"}, {11, f(x2)}, {21, f(y2)}, {31, "0.0"}};
}

// Takes the coordinates as text, unlike line(), so they reach the file just as the test spells
// them.
pairs vertex(const char* layer, const char* x, const char* y) {
  return {{0, "VERTEX"}, {8, layer}, {10, x}, {20, y}, {30, "0.0"}};
}

// A file must reach this pair, or be stopped earlier by a pair the reader does not know; otherwise
// the reader refuses it with 2.
const pairs kEof{{0, "EOF"}};

// What one reading gave, copied out of the reader so that it outlives it. In these tests rc is 0
// for a file that was read, even if the reading stopped early, 1 when the name has to be asked for
// again, and 2 for a refused file.
struct read_result {
  std::vector<dxf_line_rec> lines;
  std::vector<std::string> log;  // UTF-8
  int rc = 0;
};

// Uses a new reader for each call, because a reader keeps its lines from one file to the next. The
// log callback writes into r while read_bytes runs, turning each CP932 line into UTF-8 so that it
// can be compared with the literals here.
read_result read(const std::string& text, int floor = 0) {
  read_result r;
  dxf_reader rd([&r](const std::string& l) { r.log.push_back(plat_cp932_to_utf8(l)); });
  r.rc = rd.read_bytes(text, floor);
  r.lines = rd.lines();
  return r;
}

// Gives the literals the type of read_result::log, so that EXPECT_EQ can compare the whole log at
// once: texts, order and count.
std::vector<std::string> log_of(std::initializer_list<const char*> lines) {
  return std::vector<std::string>(lines.begin(), lines.end());
}

// Compares layer and end points in order, so a line with its ends swapped fails. The floor is not
// compared; tests that care about it check it themselves.
void expect_line(const dxf_line_rec& l, int layer, double x1, double y1, double x2, double y2) {
  EXPECT_EQ(l.layer, layer);
  EXPECT_NEAR(l.x1, x1, 1e-9);
  EXPECT_NEAR(l.y1, y1, 1e-9);
  EXPECT_NEAR(l.x2, x2, 1e-9);
  EXPECT_NEAR(l.y2, y2, 1e-9);
}

// The texts begin with a full-width space and end in two plain blanks. Both belong to the expected
// log line, so an editor that trims or normalises blanks would break the tests.
const char* const kReading = "　ＤＸＦ 読み込み中  ";
const char* const kDone = "　ＤＸＦ 読み込み完了  ";

TEST(DxfRead, LogLinesAreTheTwoTextsAndTwoBlanksInCp932) {
  std::vector<std::string> raw;
  // Takes the log lines unconverted, since read() would already have turned them into UTF-8 and
  // hidden the bytes this test is about.
  dxf_reader rd([&raw](const std::string& l) { raw.push_back(l); });
  ASSERT_EQ(rd.read_bytes(dxf(cat({section("ENTITIES", line("A", 0, 0, 1, 0)), kEof})), 0), 0);
  ASSERT_EQ(raw.size(), 2u);
  // "　ＤＸＦ 読み込み中  " in CP932, byte by byte.
  EXPECT_EQ(raw[0], "\x81\x40\x82\x63\x82\x77\x82\x65 \x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86  ");
  EXPECT_EQ(plat_cp932_to_utf8(raw[1]), kDone);
  EXPECT_EQ(rd.lines().size(), 1u);
}

TEST(DxfRead, EmptyPathOrMissingFileAsksForTheNameAgain) {
  kobu_test::TempRoot root;
  // Both an empty name and a name without a file return 1 with a single log line; the texts for
  // the start and the end of a reading must not appear.
  for (const char* path : {"", "C:\\DATA\\none.dxf"}) {
    std::vector<std::string> log;
    dxf_reader rd([&log](const std::string& l) { log.push_back(plat_cp932_to_utf8(l)); });
    EXPECT_EQ(rd.read(path, 0), 1) << path;
    EXPECT_EQ(log, log_of({"　ＤＸＦ 名称再入力  "})) << path;
    EXPECT_TRUE(rd.lines().empty());
  }
}

TEST(DxfRead, LinesCarryTheirFloorAndLayerNumber) {
  // GRID is row 1 and WALL row 2 of the table, while the entities use them in the other order. The
  // layer numbers therefore have to come from the table and not from the order of first use.
  const std::string file = dxf(cat(
      {section("TABLES", layers({"GRID", "WALL"})),
       section("ENTITIES", cat({line("WALL", 0, 0, 1500, 0), line("GRID", 1000, -500, 1000, 4000),
                                line("OTHER", 1, 2, 3, 4)})),
       kEof}));
  const read_result r = read(file, 5);
  ASSERT_EQ(r.lines.size(), 3u);
  expect_line(r.lines[0], 2, 0, 0, 1500, 0);
  expect_line(r.lines[1], 1, 1000, -500, 1000, 4000);
  expect_line(r.lines[2], 0, 1, 2, 3, 4);  // a layer the table does not have
  for (const dxf_line_rec& l : r.lines) EXPECT_EQ(l.floor, 5);
  EXPECT_EQ(r.log, log_of({kReading, kDone}));
}

// A layer's number is normally its row counted from 1, but certain names in the first row make the
// count start at 0. With "_0-0_" first, B in the second row gets 1 instead of 2. The cases also
// pin the near misses: "_0-0" lacks the last underscore and "hojo" is in small letters, and both
// leave B at 2.
TEST(DxfRead, LayerNumbersStartAtZeroAfterAHelperFirstLayer) {
  struct c {
    const char* first;
    int second_number;
  } cases[] = {{"_0-0_", 1}, {"XHOJOX", 1}, {"_0-0", 2}, {"hojo", 2}, {"0", 2}};
  for (const c& k : cases) {
    const read_result r = read(dxf(cat({section("TABLES", layers({k.first, "B"})),
                                        section("ENTITIES", line("B", 0, 0, 1, 1)), kEof})));
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].layer, k.second_number) << k.first;
  }
  // Numbers above 20 are no layer the import can choose: 0.
  std::vector<std::string> names;
  // Rows L0 to L21 get the numbers 1 to 22, so L19 is number 20, the last one allowed, and L20
  // would be 21 and falls to 0.
  for (int i = 0; i < 22; ++i) names.push_back("L" + std::to_string(i));
  pairs t{{0, "TABLE"}, {2, "LAYER"}, {70, "22"}};
  for (const std::string& n : names) t.insert(t.end(), {{0, "LAYER"}, {2, n}});
  t.push_back({0, "ENDTAB"});
  const read_result r = read(dxf(
      cat({section("TABLES", t),
           section("ENTITIES", cat({line("L19", 0, 0, 1, 0), line("L20", 0, 0, 1, 0)})), kEof})));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].layer, 20);
  EXPECT_EQ(r.lines[1].layer, 0);
}

// Each segment takes the layer of the vertex it ends at, and the closing segment takes that of the
// SEQEND. Three vertices thus give three lines, and the chain is closed although the POLYLINE
// carries no group 70 to ask for it.
TEST(DxfRead, APolylineGivesAClosedChainOnTheVertexLayers) {
  const pairs poly = cat({{{0, "POLYLINE"}, {8, "A"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}},
                          vertex("A", "0", "0"),
                          vertex("B", "1000", "0"),
                          vertex("A", "1000", "2000"),
                          {{0, "SEQEND"}, {8, "B"}}});
  const read_result r =
      read(dxf(cat({section("TABLES", layers({"A", "B"})),
                    section("ENTITIES", cat({poly, line("A", 5, 5, 6, 6)})), kEof})));
  ASSERT_EQ(r.lines.size(), 4u);
  expect_line(r.lines[0], 2, 0, 0, 1000, 0);        // P1-P2 on P2's layer
  expect_line(r.lines[1], 1, 1000, 0, 1000, 2000);  // P2-P3
  expect_line(r.lines[2], 2, 1000, 2000, 0, 0);     // P3-P1 on the SEQEND's layer
  expect_line(r.lines[3], 1, 5, 5, 6, 6);           // the reading goes on after SEQEND
  // One vertex: one line of length 0.
  const read_result one = read(dxf(cat({section("ENTITIES", cat({{{0, "POLYLINE"}, {8, "A"}},
                                                                 vertex("A", "7", "8"),
                                                                 {{0, "SEQEND"}, {8, "A"}}})),
                                        kEof})));
  ASSERT_EQ(one.lines.size(), 1u);
  // The closing segment runs from the only vertex back to itself. The layer is 0 because this file
  // has no layer table.
  expect_line(one.lines[0], 0, 7, 8, 7, 8);
}

// A block definition with its base point in groups 10 and 20. That base point is the one an INSERT
// puts at its own position, so with the default of 0, 0 the body's coordinates are plain offsets
// from there.
pairs block(const char* name, const pairs& body, const char* bx = "0", const char* by = "0") {
  pairs p{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, bx}, {20, by}, {30, "0"}, {3, name}};
  p.insert(p.end(), body.begin(), body.end());
  p.insert(p.end(), {{0, "ENDBLK"}, {8, "0"}});
  return p;
}

// Places a block at x, y. The scales default to 1 and the rotation, given in degrees, to 0, which
// leaves a plain shift.
pairs insert(const char* name, const char* layer, const char* x, const char* y,
             const char* sx = "1", const char* sy = "1", const char* rot = "0") {
  return {{0, "INSERT"}, {8, layer}, {2, name}, {10, x},  {20, y},
          {30, "0"},     {41, sx},   {42, sy},  {50, rot}};
}

TEST(DxfRead, AnInsertPlacesTheBlockScaledAndTurnedOnItsOwnLayer) {
  const read_result r = read(
      dxf(cat({section("TABLES", layers({"A", "B"})),
               section("BLOCKS", block("DOOR", line("A", 0, 0, 100, 0))),
               section("ENTITIES", insert("DOOR", "B", "1000", "500", "2", "1", "90")), kEof})));
  ASSERT_EQ(r.lines.size(), 1u);
  // The end (100, 0) is scaled by 2 to (200, 0), turned by 90 degrees to (0, 200) and shifted by
  // (1000, 500) to (1000, 700). The layer is 2, from the INSERT on B, although the line inside the
  // block is on A.
  expect_line(r.lines[0], 2, 1000, 500, 1000, 700);
  EXPECT_EQ(r.log, log_of({kReading, kDone}));
}

TEST(DxfRead, InsertTransformAgainstAHandCalculation) {
  // Base (10, 20); the point (40, 60) lies (30, 40) from it. Scales 2 and 0.5 give (60, 20),
  // r = 63.2456, a = atan2(20, 60) + 30 degrees.
  const read_result r =
      read(dxf(cat({section("BLOCKS", block("B", line("0", 10, 20, 40, 60), "10", "20")),
                    section("ENTITIES", insert("B", "0", "-5", "7", "2", "0.5", "30")), kEof})));
  ASSERT_EQ(r.lines.size(), 1u);
  // The scales apply before the turn. As they differ, turning first would give another point,
  // which is why this test uses 2 and 0.5 and not equal scales.
  const double rr = std::sqrt(60.0 * 60 + 20 * 20);
  const double a = std::atan2(20.0, 60.0) + 30 * 3.141592653589793 / 180;
  // The first end is the base point itself and so lands on the insertion point (-5, 7). The second
  // is 41.9615 and 47.3205 away from it, at about (36.9615, 54.3205).
  expect_line(r.lines[0], 0, -5, 7, -5 + rr * std::cos(a), 7 + rr * std::sin(a));
}

TEST(DxfRead, BlockReplaySkipsPolylinesAndStopsAtANestedInsert) {
  // The polyline and the circle must give no lines and yet not end the replay, so the second LINE
  // still counts. The nested INSERT ends it, so the LINE at (9, 9) after it must be missing from
  // the result.
  const pairs body = cat({line("0", 0, 0, 10, 0),
                          {{0, "POLYLINE"}, {8, "0"}},
                          vertex("0", "0", "0"),
                          vertex("0", "5", "5"),
                          {{0, "SEQEND"}, {8, "0"}},
                          {{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "3"}},
                          line("0", 0, 0, 0, 10),
                          insert("OTHER", "0", "0", "0"),
                          line("0", 9, 9, 9, 9)});
  const read_result r = read(dxf(cat({section("BLOCKS", block("B", body)),
                                      section("ENTITIES", insert("B", "0", "100", "0")), kEof})));
  ASSERT_EQ(r.lines.size(), 2u);
  // The INSERT at (100, 0) shifts both kept lines by 100 in x: (0, 0)-(10, 0) becomes (100,
  // 0)-(110, 0).
  expect_line(r.lines[0], 0, 100, 0, 110, 0);
  expect_line(r.lines[1], 0, 100, 0, 100, 10);
}

TEST(DxfRead, AttributesAfterAnInsertAreReadUpToSeqend) {
  // Group 66 with the value 1 is appended to the INSERT to announce the attributes that follow it,
  // up to a SEQEND.
  pairs ins = insert("B", "0", "0", "0");
  ins.push_back({66, "1"});
  const pairs ents =
      cat({ins,
           {{0, "ATTRIB"}, {8, "0"}, {1, "W1"}, {2, "TAG"}, {10, "0"}, {20, "0"}, {40, "10"}},
           {{0, "SEQEND"}, {8, "0"}},
           line("0", 1, 1, 2, 2)});
  const read_result r = read(dxf(cat(
      {section("BLOCKS", block("B", line("0", 0, 0, 5, 0))), section("ENTITIES", ents), kEof})));
  ASSERT_EQ(r.lines.size(), 2u);
  expect_line(r.lines[1], 0, 1, 1, 2, 2);
  EXPECT_EQ(r.log, log_of({kReading, kDone}));
}

TEST(DxfRead, EndsOfReadingAndTheirLogs) {
  // One file with what it must give. The name is printed when a check fails, and rc stays 0 unless
  // a case sets it, since stopping early is no refusal.
  struct c {
    const char* name;
    std::string file;
    size_t lines;
    std::vector<std::string> log;
    int rc = 0;
  };
  // Where a pair the reader does not know stops it (the lines before it are kept).
  auto stop = [](int line) { return std::to_string(line) + "行: ここから先は読み込みません (読み込めない組があります)"; };
  // Two LINE entities without an end mark: 4 lines of section head, 32 of entities and 2 of ENDSEC
  // make 38, the number in the refusal. As it stands the text is refused with 2 and gives no
  // lines; with "EOF" added, even without a line end, the same text gives both lines.
  const std::string two =
      dxf(section("ENTITIES", cat({line("0", 0, 0, 1, 0), line("0", 0, 0, 2, 0)})));
  const std::vector<c> cases = {
      {"first pair not code 0",
       dxf(cat({{{9, "$ACADVER"}}, section("ENTITIES", line("0", 0, 0, 1, 0))})), 0,
       {kReading, "セクション 処理未登録  ", stop(2), kDone}},
      {"3DFACE stops the reading, earlier lines kept",
       dxf(section("ENTITIES", cat({line("0", 0, 0, 1, 0),
                                    {{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}},
                                    line("0", 0, 0, 2, 0)}))),
       1, {kReading, "セクション 処理未登録  ", stop(24), kDone}},
      {"an unknown entity is an unknown group-0 name",
       dxf(section("ENTITIES",
                   cat({{{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}}, line("0", 0, 0, 2, 0)}))),
       0,
       {kReading, "グループ０ 名称未登録  ", "グループ０ 名称未登録  ", "セクション 処理未登録  ", stop(8)}},
      {"a file that ends before its EOF is refused", two, 0,
       {kReading, "38行: EOF の前でファイルが終わるため読み込めません (空か途中で切れたファイルです)"}, 2},
      {"a last line without its line end", two + "  0\nEOF", 2, log_of({kReading, kDone})},
      {"CR LF line ends", dxf(cat({section("ENTITIES", line("0", 0, 0, 1, 0)), kEof}), "\r\n"), 1,
       log_of({kReading, kDone})},
      {"comments anywhere",
       dxf(cat({{{999, "made by hand"}, {0, "SECTION"}, {999, "x"}, {2, "ENTITIES"}},
                line("0", 0, 0, 1, 0),
                {{999, "between"}},
                line("0", 0, 0, 2, 0),
                {{0, "ENDSEC"}, {999, "end"}},
                kEof})),
       2, log_of({kReading, kDone})},
      {"a block without a name ends the reading",
       dxf(cat({section("BLOCKS", {{0, "BLOCK"},
                                   {8, "0"},
                                   {70, "0"},
                                   {10, "0"},
                                   {20, "0"},
                                   {30, "0"},
                                   {70, "0"},
                                   {70, "0"},
                                   {70, "0"},
                                   {70, "0"},
                                   {70, "0"},
                                   {70, "0"}}),
                section("ENTITIES", line("0", 0, 0, 1, 0)), kEof})),
       0, {kReading, "セクション 処理未登録  ", stop(26), kDone}},
      {"header names and codes the table does not know",
       dxf(cat({section("HEADER", {{9, "$ACADVER"},
                                   {1, "AC1009"},
                                   {9, "$NOSUCH"},
                                   {70, "1"},
                                   {9, "$INSBASE"},
                                   {10, "0"},
                                   {20, "0"},
                                   {40, "1"},
                                   {9, "$LIMMIN"},
                                   {10, "0"},
                                   {20, "0"}}),
                section("ENTITIES", line("0", 0, 0, 1, 0)), kEof})),
       1, log_of({kReading, "グループ９ 名称未登録  ", "グループ９ 項目未登録  ", kDone})},
      {"an insert code the reader does not take",
       dxf(cat({section("ENTITIES",
                        cat({insert("NONE", "0", "0", "0"), {{39, "5"}}, line("0", 0, 0, 1, 0)})),
                kEof})),
       1, log_of({kReading, "　未定義 　データ  "})},
      {"an unknown section name", dxf(cat({section("CLASSES", {{0, "CLASS"}, {1, "X"}}), kEof})), 0,
       {kReading, "グループ２ 名称未登録  ", "グループ０ 名称未登録  ", "セクション 処理未登録  ", stop(8)}},
  };
  for (const c& k : cases) {
    const read_result r = read(k.file);
    EXPECT_EQ(r.rc, k.rc) << k.name;
    EXPECT_EQ(r.lines.size(), k.lines) << k.name;
    // The whole log is compared, so a missing closing text is part of the expectation: an unknown
    // group-0 name or an untaken insert code ends without kDone, while the stop at 3DFACE still
    // logs it.
    EXPECT_EQ(r.log, k.log) << k.name;
  }
}

TEST(DxfRead, LongValueLinesKeepThePairsInStep) {
  // A text of 120 characters: its first 79 are kept, the rest does not become a pair.
  const std::string text(120, 'x');
  // The LINE after the text is the real check. If the cut-off part were taken as a line of its
  // own, codes and values would change places from there on and this LINE would be lost.
  const read_result r = read(dxf(cat(
      {section("ENTITIES", cat({{{0, "TEXT"}, {8, "0"}, {1, text}, {10, "0"}, {20, "0"}, {40, "5"}},
                                line("0", 0, 0, 3, 0)})),
       kEof})));
  ASSERT_EQ(r.lines.size(), 1u);
  expect_line(r.lines[0], 0, 0, 0, 3, 0);
  EXPECT_EQ(r.log, log_of({kReading, kDone}));
}

// A coordinate that is no finite number, or more than a number, drops its line, and the log
// says how many from which line.
TEST(DxfRead, ACoordinateThatIsNoFiniteNumberDropsItsLine) {
  const pairs bad = {{0, "LINE"}, {8, "0"}, {10, "1e999"}, {20, "0"}, {11, "5"}, {21, "0"}};
  // nan, inf and the hexadecimal 0x10 are spellings that strtod would accept, so they test that
  // the reader is stricter. Three bad values in one entity count as one dropped line, hence 2 in
  // the log and not 4.
  const pairs no_number = {{0, "LINE"},  {8, "0"},    {10, "nan"},
                           {20, "0x10"}, {11, "inf"}, {21, "4"}};
  const read_result r =
      read(dxf(cat({section("ENTITIES", cat({bad, no_number, line("0", 1, 2, 3, 4)})), kEof})));
  ASSERT_EQ(r.lines.size(), 1u);
  expect_line(r.lines[0], 0, 1, 2, 3, 4);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.log, log_of({kReading, "数値が読めない線 2 本を除きました (最初は 10行)", kDone}));
}

// Damaged files: each refused whole with its line, none of its lines kept.
TEST(DxfRead, ADamagedFileIsRefusedWithItsLine) {
  const std::string sound = dxf(cat({section("ENTITIES", line("0", 0, 0, 1, 0)), kEof}));
  std::string cp932 = sound;
  // 0x82 opens a two-byte character in CP932, but 0x82 followed by N is not assigned. The N also
  // ends the escape in the literal; a hex digit such as E in its place would be taken into it.
  cp932.replace(cp932.find("LINE"), 4, "LI\x82N");
  const struct {
    const char* what;
    std::string text;
    const char* refusal;
  } cases[] = {
      {"an empty file", "", "0行: EOF の前でファイルが終わるため"},
      {"half a file", sound.substr(0, sound.size() / 2), "12行: EOF の前でファイルが終わるため"},
      {"junk", "\x89PNG\r\n\x1a\n\x7f\xfe garbage\n", "1行: グループコードが数値ではないため"},
      {"a group code of letters", dxf({{0, "SECTION"}}) + "ab\nENTITIES\n", "3行: グループコードが数値ではないため"},
      {"a value that is not CP932", cp932, "6行: 文字コードが CP932 ではないため読み込めません (byte 0x82"},
      {"no EOF", dxf(section("ENTITIES", line("0", 0, 0, 1, 0))), "22行: EOF の前でファイルが終わるため"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dxf_reader rd;
    // Reads a sound file first, so that the reader already holds a line when the damaged one
    // arrives. A refusal must leave that line alone as well as add nothing.
    rd.read_bytes(sound, 0);
    ASSERT_EQ(rd.lines().size(), 1u);
    EXPECT_EQ(rd.read_bytes(c.text, 1), 2);
    EXPECT_EQ(rd.lines().size(), 1u);  // the sound file's line, nothing of the damaged one
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix; the rest of the refusal text is left open.
    EXPECT_EQ(plat_cp932_to_utf8(rd.refusal()).rfind(c.refusal, 0), 0u) << plat_cp932_to_utf8(rd.refusal());
  }
}

TEST(DxfRead, LayerLineTypesAndClasses) {
  // The three rows differ in what decides the class: the element count in group 73 and the length
  // of the first dash in group 49. CHAIN has six elements and no dash lengths, and still gets
  // class 5 from its count.
  const pairs ltypes = {{0, "TABLE"}, {2, "LTYPE"}, {70, "3"},    {0, "LTYPE"},  {2, "DASH"},
                        {73, "2"},    {40, "0.5"},  {49, "0.25"}, {49, "-0.25"}, {0, "LTYPE"},
                        {2, "SHORT"}, {73, "3"},    {40, "0.3"},  {49, "0.1"},   {49, "-0.2"},
                        {0, "LTYPE"}, {2, "CHAIN"}, {73, "6"},    {0, "ENDTAB"}};
  pairs lay = {{0, "TABLE"}, {2, "LAYER"}, {70, "3"}};
  // Each layer has the name of the line type it asks for. NONE is not in the LTYPE table, which
  // tests the fallback to the first row, here DASH with class 3.
  for (const char* t : {"SHORT", "CHAIN", "NONE"})
    lay.insert(lay.end(), {{0, "LAYER"}, {2, t}, {6, t}, {62, "-3"}});
  lay.push_back({0, "ENDTAB"});
  dxf_reader rd;
  rd.read_bytes(dxf(cat({section("TABLES", cat({ltypes, lay})), kEof})), 0);
  ASSERT_EQ(rd.ltypes().size(), 3u);
  EXPECT_EQ(rd.ltypes()[0].ltype_class, 3);  // two elements, first dash 0.25
  EXPECT_EQ(rd.ltypes()[1].ltype_class, 2);  // 3 elements read as 2, first dash 0.1
  EXPECT_EQ(rd.ltypes()[2].ltype_class, 5);
  ASSERT_EQ(rd.layers().size(), 3u);
  EXPECT_EQ(rd.layers()[0].ltype_class, 2);
  EXPECT_EQ(rd.layers()[1].ltype_class, 5);
  EXPECT_EQ(rd.layers()[2].ltype_class, 3);  // not found: the first row's class
  EXPECT_EQ(rd.layers()[2].colour, 3);
  // No LTYPE rows at all: class 1.
  dxf_reader none;
  none.read_bytes(dxf(cat({section("TABLES", layers({"A"})), kEof})), 0);
  ASSERT_EQ(none.layers().size(), 1u);
  EXPECT_EQ(none.layers()[0].ltype_class, 1);
  EXPECT_EQ(none.layers()[0].colour, 7);
}

TEST(DxfRead, AnEmptyLayerTableHasNoRows) {
  // The table goes from its count straight to ENDTAB. If a row were made up for it, A from the
  // second table would become number 2 instead of 1.
  const pairs empty = {{0, "TABLE"}, {2, "LAYER"}, {70, "0"}, {0, "ENDTAB"}};
  dxf_reader rd;
  rd.read_bytes(dxf(cat({section("TABLES", cat({empty, layers({"A"})})),
                         section("ENTITIES", line("A", 0, 0, 1, 0)), kEof})),
                0);
  EXPECT_EQ(rd.layers().size(), 1u);
  ASSERT_EQ(rd.lines().size(), 1u);
  EXPECT_EQ(rd.lines()[0].layer, 1);
}

TEST(DxfRead, LongLayerNamesMatchAsTheTableKeepsThem) {
  const std::string name = "WALLS-OF-THE-FIRST-STOREY-2024";  // 30 bytes; 23 are kept
  // The name on the entity has to be cut to the same length as the one in the table, here to
  // "WALLS-OF-THE-FIRST-STOR". Comparing the full name with the kept one would find no layer and
  // give 0.
  const read_result r = read(dxf(cat({section("TABLES", layers({"A", name.c_str()})),
                                      section("ENTITIES", line(name.c_str(), 0, 0, 1, 0)), kEof})));
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].layer, 2);
}

TEST(DxfRead, BlockNamesNeverBecomeFiles) {
  kobu_test::TempRoot root;
  const auto here = std::filesystem::current_path();
  const std::filesystem::path dir = root.host() + "/cwd";
  std::filesystem::create_directories(dir);
  // The working directory belongs to the whole process, so it is set back before the first ASSERT.
  // A failing ASSERT leaves the test at once and would otherwise leave later tests in this
  // directory.
  std::filesystem::current_path(dir);
  const read_result r =
      read(dxf(cat({section("BLOCKS", block("../*U2", line("0", 0, 0, 1, 0))),
                    section("ENTITIES", insert("../*U2", "0", "5", "5")), kEof})));
  const bool empty = std::filesystem::is_empty(dir);
  std::filesystem::current_path(here);
  ASSERT_EQ(r.lines.size(), 1u);
  // The block is still found under its odd name, and its line is shifted by the insertion point
  // (5, 5).
  expect_line(r.lines[0], 0, 5, 5, 6, 5);
  EXPECT_TRUE(empty);
}

TEST(DxfRead, TheLineTableStopsAtItsLimitAndSaysSoOnce) {
  // One block of 4 lines inserted 16,385 times: 65,540 lines for a table of 65,536.
  pairs body, ents;
  for (int i = 0; i < 4; ++i) {
    const pairs l = line("0", 0, i, 1, i);
    body.insert(body.end(), l.begin(), l.end());
  }
  const pairs ins = insert("B", "0", "0", "0");
  // 16,384 insertions fill the table exactly, as 4 x 16,384 is 65,536. The last one brings four
  // lines too many, and these must give one log line and not four.
  for (int i = 0; i < 16385; ++i) ents.insert(ents.end(), ins.begin(), ins.end());
  const read_result r =
      read(dxf(cat({section("BLOCKS", block("B", body)), section("ENTITIES", ents), kEof})));
  EXPECT_EQ(r.lines.size(), static_cast<size_t>(DXF_LINES));
  EXPECT_EQ(r.log, log_of({kReading, "　ＤＸＦ ライン数超過  ", kDone}));
}

TEST(DxfRead, EveryFileOfAnImportAddsToOneTable) {
  dxf_reader rd;
  const std::string f = dxf(cat({section("ENTITIES", line("0", 0, 0, 1, 0)), kEof}));
  // The same file read twice gives two lines, each with the floor of its own call. Lines stay
  // until clear_lines(), so a caller starting a new import with the same reader has to call it
  // first.
  rd.read_bytes(f, 0);
  rd.read_bytes(f, 5);
  ASSERT_EQ(rd.lines().size(), 2u);
  EXPECT_EQ(rd.lines()[1].floor, 5);
  rd.clear_lines();
  EXPECT_TRUE(rd.lines().empty());
}

}  // namespace
