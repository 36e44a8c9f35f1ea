/*
 * Runs the text dialog 133 and the import dialogs 134 and 135 from scripts and compares, byte for
 * byte, what they hand over. A test loads a script of presses, typed texts and answers, then calls
 * the dialog, which consumes the script until it closes. The hooks set in the fixture stand in for
 * the importers: they copy the settings record into globals, which the test then compares with a
 * record built by offset. Project files are written before the dialog opens, since its rows and
 * lists come from them. Pictures taken by the script are checked after the dialog has returned.
 */
#include "common/window/dlg_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/masters.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/snapshot.h"

namespace {

// What the hooks were handed.
std::vector<std::string> g_calls;  // raw bytes of each settings record
// Filled by the ftd_import hook alone; the DXF paths travel inside the settings record.
std::string g_path;
// Row numbers that import_log_add gave back during the imports, in call order.
std::vector<int> g_log_index;

// Copies the two bytes out, because a field inside a string's data need not be aligned for
// int16_t.
int16_t i16(const std::string& b, size_t at) {
  int16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

class ImportDialogs : public Install {
 protected:
  // The globals outlive a test, so they are emptied here. The lambdas capture nothing and can
  // report through these globals alone.
  void SetUp() override {
    Install::SetUp();
    g_calls.clear();
    g_path.clear();
    g_log_index.clear();
    wfc_hooks h{};
    h.dxf_import = [](dxf_import_set* s) {
      // The whole record is copied, so bytes the dialog should have left at zero are compared too.
      g_calls.emplace_back(reinterpret_cast<const char*>(s), 17328);
      g_log_index.push_back(import_log_add(sj("ＤＸＦデータ取込み開始")));
      g_log_index.push_back(import_log_add(sj("ＤＸＦデータ取込み終了")));
      return 0;
    };
    // The layer table of the files: three layers, numbered apart from their rows.
    h.dxf_layers = [](const char* path, char (*names)[24], int32_t* numbers, int max) {
      // Refuses a path without ".dxf" and a table with room for fewer than three layers.
      if (std::string(path).find(".dxf") == std::string::npos || max < 3) return -1;
      const char* n[3] = {"GRID", "WALL", "DIM"};
      for (int i = 0; i < 3; ++i) {
        std::snprintf(names[i], 24, "%s", n[i]);
        // Gives 3, 5 and 7 for rows 0, 1 and 2, so a dialog that handed over a row in place of the
        // layer's number would be caught.
        numbers[i] = 2 * i + 3;
      }
      return 3;
    };
    h.ftd_import = [](const char* path, const ftd_import_set* s) {
      g_path = path;
      g_calls.emplace_back(reinterpret_cast<const char*>(s), 1308);
      return 0;
    };
    wfc_set_hooks(h);
    // The hooks above do not read these files; they have to exist because the dialogs refuse a
    // path that is missing.
    put("C:\\cad\\f1.dxf", "0\nEOF\n");
    put("C:\\cad\\f2.dxf", "0\nEOF\n");
    put("C:\\cad\\house.ftd", "x");
  }
  // A failed ASSERT leaves this helper but not the test that called it.
  void script(const std::string& s) { ASSERT_TRUE(plat_script_load_text(s)); }
  void storeys(int16_t above, int16_t below) {
    wkibo_rec k{};
    k.storeys = above;
    k.basements = below;
    ASSERT_GE(wfc_writ(6, 0, 1, &k), 0);
  }
  // Looks for the text anywhere in a recorded entry, so whatever surrounds the message does not
  // matter.
  bool recorded(const char* utf8) {
    for (const std::string& r : plat_recorded())
      if (r.find(utf8) != std::string::npos) return true;
    return false;
  }
  // Appends to the verbs gathered so far, so the picture shows the dialog as it stands after those
  // and before whatever the caller adds next.
  void snapshot(const std::string& dlg, std::string& verbs) {
    verbs += "dlg_snapshot " + dlg + " \"" + root.host() + "/" + dlg + ".png\"\n";
  }
  void check_snapshot(const std::string& dlg) {
    plat_surface img;
    ASSERT_TRUE(ras_load_png(root.host() + "/" + dlg + ".png", img));
    EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/common/window/snapshots/" + dlg + ".png"));
  }
};

// The return value is 0 for OK and Cancel alike, so the word "cancel" in the first text is the one
// sign of a cancelled dialog. Typed values are dropped then: "99" does not reach the buffer.
TEST_F(ImportDialogs, RoofDialogOkStoresSevenBytesAndCancelMarksTheFirstText) {
  struct {
    const char* script;
    const char* want[4];
  } cases[] = {
      {"dlg_press 133 2\n", {"cancel", "20.5", "0", "0.9"}},
      {"dlg_type 133 1000 \"99\"\ndlg_key 133 esc\n", {"cancel", "20.5", "0", "0.9"}},
      {"dlg_close 133\n", {"cancel", "20.5", "0", "0.9"}},
      {"dlg_type 133 1000 \"123456789\"\ndlg_type 133 1088 \"\"\ndlg_press 133 1\n",
       {"1234567", "20.5", "0", ""}},
      {"dlg_key 133 enter\n", {"12.25", "20.5", "0", "0.9"}},
  };
  for (const auto& c : cases) {
    // Set afresh per case, since the dialog writes its result into the same buffers it reads.
    // Eight bytes hold seven characters and the terminator, hence "123456789" comes back as
    // "1234567".
    char a[8] = "12.25", b[8] = "20.5", x[8] = "0", y[8] = "0.9";
    char* texts[4] = {a, b, x, y};
    script(c.script);
    EXPECT_EQ(yane_dlg(texts), 0);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(texts[i], c.want[i]) << c.script << " text " << i;
  }
  // An unterminated 8-byte text shows (and keeps) its first 7 bytes.
  char full[8];
  std::memcpy(full, "ABCDEFGH", 8);
  char b[8] = "1", x[8] = "2", y[8] = "3";
  char* texts[4] = {full, b, x, y};
  std::string s;
  snapshot("133", s);
  script(s + "dlg_press 133 1\n");
  yane_dlg(texts);
  EXPECT_STREQ(full, "ABCDEFG");
  check_snapshot("133");
}

// Imports three times from one open dialog, changing a few fields between the runs. What is not
// touched must carry over: DIM, chosen for the second import, is still layer 7 in the third.
TEST_F(ImportDialogs, DxfDialogHandsOverTheChosenStoreysAndLayers) {
  storeys(2, 0);
  std::string s =
      "dlg_tick 134 1016\ndlg_type 134 1000 \"C:\\cad\\f1.dxf\"\n"
      "dlg_tick 134 1017\ndlg_press 134 1100\nfile \"C:\\cad\\f2.dxf\"\n";
  snapshot("134", s);
  script(s + "dlg_press 134 1\nanswer yes\n"
             "dlg_choose 134 1014 1\ndlg_type 134 1015 \"DIM\"\ndlg_tick 134 1022\n"
             "dlg_press 134 1\nanswer yes\n"
             "dlg_type 134 1014 \"2\"\ndlg_press 134 1\nanswer yes\ndlg_press 134 2\n");
  EXPECT_EQ(dxf_dlg(), 0);
  // Nothing of the script may be left once the dialog has closed.
  EXPECT_FALSE(plat_script_peek());
  // Has to stop the test on failure, because the loop indexes three calls.
  ASSERT_EQ(g_calls.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    const std::string& r = g_calls[n];
    // Starts from zeros and sets the expected fields, so a stray byte elsewhere in the record
    // fails the comparison.
    std::string expect(17328, '\0');
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(expect.data() + at, &v, 4); };
    put32(0, 1);    // storey 1
    put32(4, 1);    // storey 2; 3-5 and the basement are disabled
    put32(64, 1);   // grid lines
    put32(68, n > 0 ? 1 : 0);  // walls: the box ticked before the second import
    // The first layer by default; then WALL chosen and DIM typed, by their numbers; a typed
    // row number as it stands (row 2, layer 3).
    put32(104, n == 0 ? 3 : n == 1 ? 5 : 3);
    put32(108, n == 0 ? 3 : 7);
    // The 13 characters leave the zero after them as terminator. The second storey's path starts
    // 1024 bytes on, at 1968.
    std::memcpy(expect.data() + 944, "C:\\cad\\f1.dxf", 13);
    std::memcpy(expect.data() + 944 + 1024, "C:\\cad\\f2.dxf", 13);
    EXPECT_EQ(r, expect) << "import " << n;
  }
  // The importer's progress lines went into the open dialog's list; none once it closed.
  EXPECT_EQ(g_log_index, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(import_log_add("x"), -1);
  check_snapshot("134");
}

// WKIBO file bytes: header and a record with the storey counts at bytes 32 and 34.
std::string wkibo_file(int above, int below, int32_t recsize = 76) {
  // Only the low byte of the two counts is written, which is enough for the small numbers used
  // here. The record size must be at least 35 for byte 34 to exist.
  std::string rec(static_cast<size_t>(recsize), '\0');
  rec[32] = static_cast<char>(above);
  rec[34] = static_cast<char>(below);
  return header("WKIBO", recsize, 1) + rec;
}

// Boxes 1016 to 1020 are storeys 1 to 5 and 1021 is the basement. Counts of 3 and 1 therefore free
// 1016, 1017, 1018 and 1021, while 7 storeys still free just the five rows there are.
TEST_F(ImportDialogs, DxfDialogRowsFollowTheStoreyCounts) {
  // Rows beyond the project's storeys cannot be used; without a sound WKIBO only the first.
  struct {
    std::string wkibo;
    std::vector<int> usable;
  } cases[] = {
      {wkibo_file(2, 0), {1016, 1017}},
      {wkibo_file(5, 1), {1016, 1017, 1018, 1019, 1020, 1021}},
      {wkibo_file(3, 1), {1016, 1017, 1018, 1021}},
      {wkibo_file(1, 1), {1016, 1021}},
      {wkibo_file(7, 0), {1016, 1017, 1018, 1019, 1020}},
      {"", {1016}},                                              // no file
      {wkibo_file(5, 1).substr(0, 60), {1016}},                  // short
      {wkibo_file(5, 1, 50), {1016}},                            // another record size
  };
  for (const auto& c : cases) {
    // Removed first, so that the case without a file does not find the one from the case before.
    plat_remove("C:\\DATA\\zd001\\WKIBO.DAT");
    if (!c.wkibo.empty()) put("C:\\DATA\\zd001\\WKIBO.DAT", c.wkibo);
    for (int id = 1016; id <= 1021; ++id) {
      ASSERT_EQ(wfc_project_set(1), 0);
      script("dlg_tick 134 " + std::to_string(id) + "\ndlg_press 134 2\n");
      bool ok = std::find(c.usable.begin(), c.usable.end(), id) != c.usable.end();
      if (ok) {
        EXPECT_EQ(dxf_dlg(), 0);
      } else {
        // A disabled box is recognised by the script failing when it tries to tick it; the
        // exception comes out through the dialog call.
        EXPECT_THROW(dxf_dlg(), ScriptFailure) << c.usable.size() << " usable, box " << id;
      }
    }
  }
}

// Masters: strength grades and sizes, named as the combos list them.
void masters() {
  const char* grades[] = {"SPF", "ABCDEFGHIJ"};  // the second fills its field unterminated
  for (int i = 0; i < 2; ++i) {
    wk_kyodo_rec k{};
    std::memcpy(k.name, grades[i], std::strlen(grades[i]));
    ASSERT_GE(wfc_writ(110, i, 1, &k), 0);
  }
  // The third size is 10 bytes long: four full-width letters, X, and the first half of a two-byte
  // character. The list must drop that half and show "ＡＢＣＤX".
  std::string sizes[] = {"204", "206", sj("ＡＢＣＤX") + std::string("\x82", 1), "208", "210"};
  for (int i = 0; i < 5; ++i) {
    wk_sunpo_rec s{};
    std::memcpy(s.name, sizes[i].data(), std::min<size_t>(10, sizes[i].size()));
    ASSERT_GE(wfc_writ(114, i, 1, &s), 0);
  }
}

// The first import hands over the defaults, the second the edited values. List entries count from
// 1: "[  2]" gives 2 in the record, and the default size entry 4 is "208". The text "ab" in box
// 1088 becomes the 0 expected at byte 42.
TEST_F(ImportDialogs, FtdDialogDefaultsAndChoices) {
  masters();
  std::string s = "dlg_press 135 1099\nfile \"C:\\cad\\house.ftd\"\n";
  snapshot("135", s);
  script(s + "dlg_press 135 1\nanswer yes\n"
             // Entries by their listed text; counts without digits read 0.
             "dlg_choose 135 1016 \"[  2]  ABCDEFGHIJ\"\ndlg_choose 135 1019 \"[  3]  ＡＢＣＤX\"\n"
             "dlg_type 135 1088 \"ab\"\ndlg_type 135 1092 \"2.5\"\ndlg_type 135 1093 \"600\"\n"
             "dlg_type 135 1094 \"-50\"\ndlg_type 135 1089 \"303\"\ndlg_type 135 1091 \"4\"\n"
             "dlg_type 135 1095 \"250\"\n"
             "dlg_press 135 1\nanswer yes\ndlg_press 135 2\n");
  EXPECT_EQ(ftd_dlg(), 0);
  EXPECT_FALSE(plat_script_peek());
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_path, "C:\\cad\\house.ftd");
  for (int n = 0; n < 2; ++n) {
    std::string expect(1308, '\0');
    auto put16 = [&](size_t at, int16_t v) { std::memcpy(expect.data() + at, &v, 2); };
    put16(0, 4), put16(2, 4), put16(4, n == 0 ? 4 : 3);   // fourth size entry
    put16(20, 1), put16(22, n == 0 ? 1 : 2), put16(24, 1);  // first strength entry
    put16(40, 1), put16(42, n == 0 ? 1 : 0), put16(44, 1), put16(46, n == 0 ? 2 : 4);
    put16(60, 455), put16(62, n == 0 ? 455 : 303), put16(80, n == 0 ? 300 : 250);
    float f = n == 0 ? 5.0f : 2.5f;
    std::memcpy(expect.data() + 324, &f, 4);
    int32_t snow = n == 0 ? 0 : 600;
    std::memcpy(expect.data() + 340, &snow, 4);
    int32_t dead = n == 0 ? 0 : -50;
    std::memcpy(expect.data() + 344, &dead, 4);
    EXPECT_EQ(g_calls[n], expect) << "import " << n;
  }
  check_snapshot("135");
}

TEST_F(ImportDialogs, RefusedInputGivesAMessageAndNoImport) {
  storeys(1, 0);
  // A directory whose name ends like a drawing, so it passes as existing and is refused for not
  // being a file.
  plat_mkdir("C:\\cad\\dir.dxf");
  // Each refusal: a message, no question, no import, the dialog still open; No then closes.
  struct {
    int (*dlg)();
    std::string script;
    std::vector<const char*> messages;
  } cases[] = {
      {dxf_dlg,
       "dlg_tick 134 1016\ndlg_press 134 1\nanswer ok\n"
       "dlg_type 134 1000 \"C:\\cad\\none.dxf\"\ndlg_press 134 1\nanswer ok\n"
       "dlg_type 134 1000 \"C:\\cad\\dir.dxf\"\ndlg_press 134 1\nanswer ok\n"
       "dlg_type 134 1000 \"C:\\cad\\f1.dxf\"\ndlg_press 134 1\nanswer no\n",
       {"１階：ファイルが指定されていません", "１階：ファイルがありません\nC:\\cad\\none.dxf",
        "１階：ファイルではありません\nC:\\cad\\dir.dxf"}},
      {ftd_dlg,
       "dlg_press 135 1\nanswer ok\n"
       "dlg_type 135 1000 \"C:\\cad\\missing.ftd\"\ndlg_press 135 1\nanswer ok\n"
       "dlg_type 135 1000 \"C:\\cad\\house.ftd\"\ndlg_press 135 1\nanswer no\n",
       {"ファイルが指定されていません", "ファイルがありません\nC:\\cad\\missing.ftd"}},
      // Numbers that their 16-bit fields (or a float) cannot hold.
      {ftd_dlg,
       "dlg_type 135 1000 \"C:\\cad\\house.ftd\"\n"
       "dlg_type 135 1087 \"40000\"\ndlg_press 135 1\nanswer ok\n"
       "dlg_type 135 1087 \"455\"\ndlg_type 135 1095 \"-99999\"\ndlg_press 135 1\nanswer ok\n"
       "dlg_type 135 1095 \"300\"\ndlg_type 135 1092 \"1e99\"\ndlg_press 135 1\nanswer ok\n"
       "dlg_type 135 1092 \"5.0\"\ndlg_press 135 1\nanswer no\n",
       {"たて枠 ピッチ：-32768～32767の範囲で入力してください",
        "階高線から開口上端までの距離：-32768～32767の範囲で入力してください",
        "壁倍率：数値を入力してください"}},
  };
  // Every script repairs its last bad value and answers No to the question, which closes the
  // dialog without an import. Had a refusal closed it earlier, verbs would be left over.
  for (const auto& c : cases) {
    script(c.script);
    EXPECT_EQ(c.dlg(), 0);
    EXPECT_FALSE(plat_script_peek()) << c.script;
    EXPECT_TRUE(g_calls.empty()) << c.script;
    for (const char* m : c.messages) EXPECT_TRUE(recorded(m)) << m;
  }
}

TEST_F(ImportDialogs, FtdDialogWithoutSoundMastersHandsOverNoEntry) {
  // Masters missing, short or of another record size: empty lists, entry 0 handed over.
  const std::string kyodo = "C:\\DATA\\zd001\\WK_KYODO.DAT", sunpo = "C:\\DATA\\zd001\\WK_SUNPO.DAT";
  // The second pair is cut short: two records of 100 bytes are announced but 150 bytes follow, and
  // the size file ends after 30 bytes. The third pair is complete, but with record sizes 60 and 40
  // where the second has 100 and 32.
  const std::string bad[][2] = {
      {"", ""},
      {header("WK_KYODO", 100, 2) + std::string(150, 'A'), header("WK_SUNPO", 32, 1).substr(0, 30)},
      {header("WK_KYODO", 60, 1) + std::string(60, 'A'), header("WK_SUNPO", 40, 4) + std::string(160, 'B')},
  };
  for (const auto& files : bad) {
    plat_remove(kyodo);
    plat_remove(sunpo);
    if (!files[0].empty()) put(kyodo, files[0]);
    if (!files[1].empty()) put(sunpo, files[1]);
    ASSERT_EQ(wfc_project_set(1), 0);
    // SetUp ran once for the whole loop, so the calls of the previous pair must go before counting
    // again.
    g_calls.clear();
    script("dlg_type 135 1000 \"C:\\cad\\house.ftd\"\ndlg_press 135 1\nanswer yes\ndlg_press 135 2\n");
    ftd_dlg();
    ASSERT_EQ(g_calls.size(), 1u);
    // These are the three size and three strength entries; 0 stands for no entry. The count at
    // byte 40 keeps its default of 1, so missing lists do not disturb the other fields.
    for (size_t at : {0, 2, 4, 20, 22, 24}) EXPECT_EQ(i16(g_calls[0], at), 0) << at;
    EXPECT_EQ(i16(g_calls[0], 40), 1);
  }
}

}  // namespace
