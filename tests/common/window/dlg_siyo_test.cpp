#include "common/window/dlg_siyo.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/plat_png.h"
#include "platform/plat_script.h"
#include "toolkit/raster.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/snapshot.h"

namespace {

const char* kSiyo = "C:\\DATA\\zd001\\SIYO.DAT";

// The record a new project gets, written out from the checklist's rule: byte ranges and values.
std::string default_bytes() {
  struct run {
    int from, to, value;
  } runs[] = {{0, 0, 1}, {1, 3, 0}, {4, 9, 1}, {10, 17, 0}, {18, 255, 1}, {256, 767, 0}};
  std::string r(768, '\x7f');
  for (const run& x : runs)
    for (int j = x.from; j <= x.to; ++j) r[j] = static_cast<char>(x.value);
  return r;
}

// Items that have a box on their page, shown or hidden (every other item saves as 0).
std::set<int> items_with_box() {
  std::set<int> s;
  int ranges[][2] = {{1, 4},     {10, 17},   {30, 51},   {60, 65},   {90, 112},  {120, 139},
                     {150, 169}, {180, 193}, {195, 199}};
  for (auto& r : ranges)
    for (int j = r[0]; j <= r[1]; ++j) s.insert(j);
  return s;
}

class SiyoDialog : public Install {
 protected:
  // Runs the checklist on the script; the file's bytes afterwards.
  std::string run(const std::string& s) {
    EXPECT_TRUE(plat_script_load_text(s));
    EXPECT_EQ(spec_check_dlg(0, nullptr), 0);
    EXPECT_FALSE(plat_script_peek()) << s;
    return file(kSiyo);
  }
  static std::string record(const std::string& f) { return f.size() >= 40 ? f.substr(40) : ""; }
};

TEST_F(SiyoDialog, FirstOpeningWritesTheDefaultRecordEvenOnCancel) {
  std::string f = run("dlg_press OUTDLG 1014\n");
  ASSERT_EQ(f.size(), 40u + 768u);
  const wfc_slot_rec* h = reinterpret_cast<const wfc_slot_rec*>(f.data());
  EXPECT_STREQ(h->name, "SIYO");
  EXPECT_EQ(h->recsize, 768);
  EXPECT_EQ(h->count, 1u);
  EXPECT_EQ(record(f), default_bytes());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(siyo_default().answer), 768), default_bytes());
}

TEST_F(SiyoDialog, OkSavesTheBoxesOfAllPages) {
  const std::set<int> boxed = items_with_box();
  const std::string def = default_bytes();
  struct {
    const char* script;
    std::function<int(int)> want;  // byte j of the saved record
  } cases[] = {
      // Unchanged defaults: boxed items keep them, the rest (210-255 included) become 0.
      {"dlg_press OUTDLG 1013\n", [&](int j) { return j == 0 ? 1 : boxed.count(j) ? def[j] : 0; }},
      // Select all over every page, hidden boxes and the page without a tab included.
      {"dlg_press OUTDLG 1011\ndlg_key OUTDLG enter\n",
       [&](int j) { return j == 0 || boxed.count(j) ? 1 : 0; }},
      // Group mode: clear everything, then select all on the wall page only.
      {"dlg_press OUTDLG 1012\ndlg_tick OUTDLG 1411\ndlg_choose OUTDLG 1007 3\n"
       "dlg_press OUTDLG 1011\ndlg_press OUTDLG 1013\n",
       [&](int j) { return j == 0 || (j >= 90 && j <= 112) ? 1 : 0; }},
      // Group mode on the floor page clears only its boxes; the storey choice goes to index 2.
      {"dlg_tick OUTDLG 1411\ndlg_choose OUTDLG 1007 1\ndlg_press OUTDLG 1012\n"
       "dlg_tick KIBO 1241\ndlg_tick KIBO 1021\ndlg_tick YUKA 1055\ndlg_press OUTDLG 1013\n",
       [&](int j) {
         if (j == 0) return 2;
         if (j == 1 || j == 35) return 1;
         return j >= 30 && j < 60 ? 0 : boxed.count(j) ? def[j] : 0;
       }},
  };
  for (const auto& c : cases) {
    wfc_clear(SIYO_FILE);
    std::string f = run(c.script);
    ASSERT_EQ(f.size(), 40u + 768u) << c.script;
    std::string r = record(f);
    for (int j = 0; j < 768; ++j) ASSERT_EQ(r[j], c.want(j)) << c.script << " byte " << j;
  }
  // Cancel keeps the record whatever the boxes showed.
  std::string before = file(kSiyo);
  EXPECT_EQ(run("dlg_press OUTDLG 1011\ndlg_close OUTDLG\n"), before);
}

TEST_F(SiyoDialog, OkGivesBackWhatTheFileHeld) {
  // Every third item ticked, an out-of-range storey byte and bytes past the items that a save
  // does not keep.
  const std::set<int> boxed = items_with_box();
  std::string rec(768, '\x55');
  rec[0] = 7;
  for (int j = 1; j < 210; ++j) rec[j] = j % 3 == 1 ? 1 : 0;
  put(kSiyo, header("SIYO", 768, 1) + rec);
  std::string r = record(run("dlg_press OUTDLG 1013\n"));
  ASSERT_EQ(r.size(), 768u);
  EXPECT_EQ(r[0], 7);  // the choice shows as "階数＞3" and keeps its byte
  for (int j = 1; j < 768; ++j)
    ASSERT_EQ(r[j], j < 210 && boxed.count(j) && j % 3 == 1 ? 1 : 0) << "byte " << j;
}

TEST_F(SiyoDialog, UnreadableFileShowsNoAnswersAndIsKeptOnCancel) {
  std::string data(768, '\x01');
  const std::string bad[] = {
      header("SIYO", 100, 1) + std::string(100, '\x01'),  // another record size
      header("SIYO", 768, 2) + data,                      // count beyond the data
      std::string("SIYO\0\0\0", 7),                       // shorter than the header
  };
  for (const std::string& b : bad) {
    put(kSiyo, b);
    EXPECT_EQ(run("dlg_press OUTDLG 1014\n"), b);
    wfc_closeall();
    // OK replaces the file by what the pages showed: no item ticked, the first storey choice.
    EXPECT_EQ(record(run("dlg_press OUTDLG 1013\n")), std::string(768, '\0'));
  }
}

TEST_F(SiyoDialog, TabsSwitchPagesAndEachPageLooksRight) {
  const char* names[] = {"OUTDLG", "OUTDLG_YUKA", "OUTDLG_DODAI", "OUTDLG_KABE",
                         "OUTDLG_KOYA", "OUTDLG_BOUHU"};
  std::string s;
  for (int i = 0; i < 6; ++i)
    s += "dlg_choose OUTDLG 1007 " + std::to_string(i) + "\ndlg_snapshot OUTDLG \"" +
         root.host() + "/p" + std::to_string(i) + ".png\"\n";
  s += "dlg_snapshot CAL \"" + root.host() + "/p6.png\"\ndlg_press OUTDLG 1014\n";
  run(s);
  std::vector<plat_surface> img(7);
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(ras_load_png(root.host() + "/p" + std::to_string(i) + ".png", img[i]));
    std::string kept = i < 6 ? names[i] : "OUTDLG_CAL";
    EXPECT_TRUE(kobu_test::snapshot_check(img[i], "tests/common/window/snapshots/" + kept + ".png"));
  }
  // Each tab shows its own page only.
  for (int i = 0; i < 6; ++i)
    for (int k = i + 1; k < 6; ++k) EXPECT_NE(img[i].px, img[k].px) << i << " " << k;
}

}  // namespace
