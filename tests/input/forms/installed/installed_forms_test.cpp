// The installed forms of the input program in use: each list sheet opened from its list
// screen, an entry typed in and saved, and the saved record read back through its record
// definition; the one-record sheets filled with their standard values; and pictures of the
// representative sheets kept beside this test.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/model/model.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/catalogue.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "input/forms/installed/layouts.h"
#include "input/forms/text_lines.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"
#include "tests/common/window/win_double.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"
#include "tests/support/snapshot.h"

namespace {

namespace fs = std::filesystem;
using namespace kobu_test;

class Installed : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    // The installation's form folders as the build made them.
    for (const char* dir : {"wsr", "wvr", "scr"}) {
      plat_mkdir(std::string("C:\\KOBU\\") + dir);
      for (const auto& e : fs::directory_iterator(fs::path(KOBU_FORMS_INSTALL) / dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        put(std::string("C:\\KOBU\\") + dir + "\\" + e.path().filename().string(), s.str());
      }
    }
    ASSERT_EQ(make_project(building{}, 1), "");
    ASSERT_EQ(project_load(), LOAD_OK);
  }
  // Enters entry 1 of a list through its list screen with the typed keys; the saved record.
  template <class R>
  R enter(int file, const char* list, const std::string& keys, const char* picture = nullptr) {
    forms_command_set(0, 3);
    EXPECT_EQ(list_select(file, list, 0), 0);
    forms_st().list.selected = 0;
    std::string s = "focus 5\n";
    if (picture) s += "snapshot 5 \"" + root.host() + "/" + picture + ".png\"\n";
    script(s + keys);
    list_enter();
    list_close();
    R r{};
    EXPECT_EQ(wfc_rcnt(file), 1);
    EXPECT_EQ(wfc_recsize(file), static_cast<int32_t>(sizeof r));
    EXPECT_GE(wfc_read(file, 0, 1, &r, sizeof r), 0);
    if (picture) snap(picture);
    return r;
  }
  void snap(const char* picture) {
    plat_surface img;
    ASSERT_TRUE(ras_load_png(root.host() + "/" + picture + ".png", img));
    EXPECT_TRUE(snapshot_check(img, std::string("tests/input/forms/installed/snapshots/") +
                                        picture + ".png"));
  }
};

TEST_F(Installed, WallEntryIsTypedAndSavedAtItsOffsets) {
  // name, kind (second option), multiplier, face A, face B, end studs, finish layers.
  const auto w = enter<wlist_rec>(WF_WLIST, "wlist",
      "type W25\nkey Enter\nkey Right\nkey Enter\ntype 2.5\nkey Enter\nkey Enter\nkey Enter\n"
      "type 2\nkey Enter\ntype 0\nkey Esc\n", "wlist");
  EXPECT_EQ(std::string(w.name, 9), "W25      ");
  EXPECT_EQ(w.kind, 2);
  EXPECT_FLOAT_EQ(w.multiplier, 2.5f);
  EXPECT_EQ(w.end_studs, 2);
  EXPECT_EQ(w.finish_count, 0);
  // Items not reached keep the form's defaults: one stud at 455 mm, upper part onto the beam.
  EXPECT_EQ(w.studs, 1);
  EXPECT_EQ(w.stud_pitch, 455);
  EXPECT_EQ(w.position, 1);
  EXPECT_EQ(w.face[0], 0);
  EXPECT_EQ(w.clt, 0);
}

TEST_F(Installed, FloorEntryIsTypedAndSavedAtItsOffsets) {
  const auto f = enter<slist_rec>(WF_SLIST, "slist",
      "type F1\nkey Enter\ntype 150\nkey Enter\nkey Right\nkey Enter\nkey Enter\nkey Enter\n"
      "type 600\nkey Enter\ntype 0\nkey Enter\ntype 1800\nkey Esc\n", "slist");
  EXPECT_EQ(std::string(f.name, 9), "F1       ");
  EXPECT_EQ(f.thick, 150);
  EXPECT_EQ(f.span_dir, 1);
  EXPECT_EQ(f.from_mload, 1);
  EXPECT_EQ(f.finish_weight, 600);
  EXPECT_EQ(f.loads[0], 0);
  EXPECT_EQ(f.loads[1], 1800);
  EXPECT_EQ(f.joist_pitch, 455);
}

TEST_F(Installed, BeamOpeningAndFoundationEntriesAreSavedAtTheirOffsets) {
  const auto g = enter<glist_rec>(WF_GLIST, "glist",
      "type G1\nkey Enter\nkey Right\nkey Enter\ntype 120\nkey Enter\ntype 450\nkey Esc\n");
  EXPECT_EQ(std::string(g.name, 9), "G1       ");
  EXPECT_EQ(g.kind, 2);
  EXPECT_EQ(g.width, 120);
  EXPECT_EQ(g.depth, 450);
  EXPECT_EQ(g.finish_shape, 1);
  EXPECT_EQ(g.plies, 1);

  const auto k = enter<klist2x4_rec>(WF_KLIST2X4, "klist",
      "type W1690\nkey Enter\ntype 2\nkey Enter\ntype 300\nkey Enter\ntype 100\nkey Esc\n");
  EXPECT_EQ(std::string(k.name, 8), "W1690   ");
  EXPECT_EQ(k.count, 2);
  EXPECT_EQ(k.weight, 300);
  EXPECT_EQ(k.opening[0].x, 100);
  EXPECT_EQ(k.opening[0].sill, 900);
  EXPECT_EQ(k.opening[0].width, 780);
  EXPECT_EQ(k.opening[0].lintels, 2);
  EXPECT_FLOAT_EQ(k.opening[0].sum_n, 2.0f);
  EXPECT_EQ(k.opening[1].width, 0);

  const auto f = enter<kslist_rec>(WF_KSLIST, "kslist",
      "type K1\nkey Enter\ntype 2\nkey Enter\nkey Enter\nkey Enter\ntype 3\nkey Enter\n"
      "type 60\nkey Enter\nclick left 5 148 40\nclick left 5 652 40\ntype 12.5\nkey Enter\n"
      "click left 5 228 24\ntype -8\nkey Esc\n", "kslist");
  EXPECT_EQ(std::string(f.name, 9), "K1       ");
  EXPECT_EQ(f.count, 2);
  EXPECT_EQ(f.pile_pos, KSLIST_MIDDLE);
  EXPECT_EQ(f.column[0], 3);
  EXPECT_FLOAT_EQ(f.percent[0], 60.0f);
  EXPECT_EQ(f.column[1], 0);
  // The foundation kind chosen as a direct foundation, its base load and the first seismic
  // axial force; the pile and pile-count lists stay unchosen (0).
  EXPECT_EQ(f.found_kind, 1);
  EXPECT_FLOAT_EQ(f.base_load, 12.5f);
  EXPECT_FLOAT_EQ(f.force[0], -8.0f);
  EXPECT_FLOAT_EQ(f.force[1], 0.0f);
  EXPECT_EQ(f.grp, 0);
  EXPECT_EQ(f.s_ahon, 0);
}

TEST_F(Installed, PointLoadAndSlabBarEntriesAreSavedAtTheirOffsets) {
  const auto p = enter<alod_rec>(WF_ALOD, "alod",
      "type P1\nkey Enter\nkey Enter\nkey Enter\ntype 12.5\nkey Enter\ntype 10\nkey Enter\n"
      "type 1820\nkey Enter\ntype -910\nkey Esc\n");
  EXPECT_EQ(std::string(p.name, 9), "P1       ");
  EXPECT_EQ(p.active, 1);
  EXPECT_EQ(p.storey, 1);
  EXPECT_FLOAT_EQ(p.gravity_load, 12.5f);
  EXPECT_FLOAT_EQ(p.weight_load, 10.0f);
  EXPECT_EQ(p.x, 1820);
  EXPECT_EQ(p.y, -910);

  const auto b = enter<slkl_rec>(WF_SLKL, "slkl",
      "type S1\nkey Enter\ntype 13\nkey Enter\ntype 4\nkey Esc\n");
  EXPECT_EQ(std::string(b.name, 9), "S1       ");
  EXPECT_EQ(b.bar_size, 13);
  EXPECT_EQ(b.bar_count, 4);
  EXPECT_FLOAT_EQ(b.area, 0.0f);
  EXPECT_EQ(b.steel, 1);
}

TEST_F(Installed, HardwareFootingAndFoundationBeamEntriesAreSavedAtTheirOffsets) {
  // The right end without hold-down, hardware factor 2 and two anchor bolts there.
  const auto h = enter<wklist_rec>(WF_WKLIST, "wklist",
      "type WK1\nkey Enter\nkey Right\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 2\n"
      "key Enter\nkey Enter\ntype 2\nkey Enter\ntype 1\nkey Esc\n");
  EXPECT_EQ(std::string(h.name, 9), "WK1      ");
  EXPECT_EQ(h.no_hardware[0], 1);
  EXPECT_EQ(h.no_hardware[1], 0);
  EXPECT_EQ(h.hw_factor[0], 2);
  EXPECT_EQ(h.hw_factor[1], 0);
  EXPECT_EQ(h.anchors[0], 2);
  EXPECT_EQ(h.anchors[1], 1);
  EXPECT_EQ(h.anchor_dia[1], 12);
  EXPECT_EQ(h.anchor_fb[0], 235);
  EXPECT_FLOAT_EQ(h.factor[1], 1.0f);

  const auto f = enter<ftftin_rec>(WF_FTFTIN, "ftftin",
      "type F1\nkey Enter\ntype 5\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "key Enter\ntype 1.6\nkey Enter\ntype 1.2\nkey Esc\n");
  EXPECT_EQ(std::string(f.name, 9), "F1       ");
  EXPECT_FLOAT_EQ(f.surcharge, 5.0f);
  EXPECT_FLOAT_EQ(f.df, 0.5f);
  EXPECT_FLOAT_EQ(f.gamma, 20.0f);
  EXPECT_FLOAT_EQ(f.size_x, 1.6f);
  EXPECT_FLOAT_EQ(f.size_y, 1.2f);
  EXPECT_FLOAT_EQ(f.thick, 0.5f);
  EXPECT_EQ(f.conc, 3);   // Fc24 and SD345, as the common conditions
  EXPECT_EQ(f.steel, 4);
  EXPECT_EQ(f.divisions, 1);

  const auto k = enter<kmm_rec>(WF_KMM, "kmm", "type KM1\nkey Enter\ntype 2\nkey Esc\n");
  EXPECT_EQ(std::string(k.name, 9), "KM1      ");
  EXPECT_EQ(k.spans, 2);
  EXPECT_EQ(k.kslist[1], 1);
  EXPECT_FLOAT_EQ(k.m_long[2], 1.0f);
  EXPECT_FLOAT_EQ(k.m_seismic[1], 1.0f);
}

TEST_F(Installed, SpecialLoadShapeIsPickedFromItsPictureAndEnteredInItsForm) {
  forms_command_set(31, 9);
  ASSERT_EQ(list_select(WF_TLIST, "tlist", 1), 0);
  forms_st().list.selected = 0;
  // The default shape's form opens first; the picture of shape 22 (row 2, column 5 of the
  // selection, text cell (36, 9); window y counts upwards) sets the shape and opens its form.
  script("paint 7\nfocus 5\nkey Esc\npress left 7 298 100\nfocus 5\n"
         "type T22\nkey Enter\nkey Enter\ntype 2.5\nkey Enter\ntype 1.5\nkey Enter\n"
         "type 300\nkey Enter\ntype 1200\nkey Enter\ntype 600\nkey Enter\ntype 900\nkey Esc\n"
         "press right 7 10 10\n");
  list_enter();
  list_close();
  tlist_load_rec t{};
  ASSERT_EQ(wfc_recsize(WF_TLIST), static_cast<int32_t>(sizeof t));
  ASSERT_GE(wfc_read(WF_TLIST, 0, 1, &t, sizeof t), 0);
  EXPECT_EQ(std::string(t.name, 9), "T22      ");
  EXPECT_EQ(t.shape, 22);
  EXPECT_EQ(t.groups, 3);
  EXPECT_FLOAT_EQ(t.value1, 2.5f);
  EXPECT_FLOAT_EQ(t.value2, 1.5f);
  EXPECT_EQ(t.lengths[0], 300);
  EXPECT_EQ(t.lengths[1], 1200);
  EXPECT_EQ(t.widths[0], 600);
  EXPECT_EQ(t.widths[1], 900);
  EXPECT_EQ(t.lengths[2], 0);
}

TEST_F(Installed, SeismicConstantsStartFromTheStandardValues) {
  jis_k_rec j{};
  script("focus 5\nsnapshot 5 \"" + root.host() + "/jis_k.png\"\nkey Esc\n");
  ASSERT_EQ(sheet_form(0, "jis_k", &j, sizeof j), 0);
  snap("jis_k");
  // Zone factor, ground period, Co, importance, wind speed, roughness and eaves of master set m1.
  EXPECT_FLOAT_EQ(j.z, 1.0f);
  EXPECT_FLOAT_EQ(j.tc, 0.6f);
  EXPECT_FLOAT_EQ(j.co[0], 0.2f);
  EXPECT_FLOAT_EQ(j.co[1], 0.2f);
  EXPECT_FLOAT_EQ(j.importance, 1.0f);
  EXPECT_EQ(j.v0, 34);
  EXPECT_EQ(j.roughness, 3);
  EXPECT_EQ(j.end_zone_div, 4);
  EXPECT_EQ(j.eaves[0], 455);
  EXPECT_FLOAT_EQ(j.roof_pitch[1], 4.0f);
  EXPECT_EQ(j.height, 0);
}

// The number of finish layers stays shown after Return: the fixed-load display the wall sheet
// paints from column 27 does not cover its field.
TEST_F(Installed, WallSheetKeepsShowingTheFinishLayerCount) {
  std::string text;
  ASSERT_TRUE(plat_file_read_all("C:\\KOBU\\wsr\\wlist.ws", text));
  ws_form_rec form;
  ASSERT_EQ(ws_parse(text, "wlist", sizeof(wlist_rec), form), "");
  const ws_item& count = form.items.at(6);
  ASSERT_EQ(count.label, sj("仕上層数"));
  const std::string png = root.host() + "/finish.png";
  enter<wlist_rec>(WF_WLIST, "wlist",
                   "type W\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                   "type 3\nkey Enter\nsnapshot 5 \"" + png + "\"\nclick right 5 10 10\n");
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  // Ink in the field's cells (the digit right-aligned in its two columns).
  const int x0 = (count.x + static_cast<int>(count.label.size())) * 8, y0 = count.y * 16;
  int ink = 0;
  for (int y = y0; y < y0 + 16; ++y)
    for (int x = x0; x < x0 + 8 * count.width; ++x)
      ink += (img.px[static_cast<size_t>(y * img.width + x)] & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 10) << "the count is not shown";
  EXPECT_TRUE(snapshot_check(img, "tests/input/forms/installed/snapshots/wlist_finish.png"));
}

// The sheets whose last rows or right-hand options the frame cut, as they open with their
// defaults (kept for looking at; the form lint measures every item of every sheet).
TEST_F(Installed, SheetsShowTheirLastRowsInsideTheFrame) {
  // A right click ends a sheet (after Enter has taken the name that most begin with).
  const std::string name = "key Enter\n";
  const struct {
    int file;
    const char* sheet;
    std::string first;
  } sheets[] = {{WF_KMM, "kmm", name},         {WF_WKHAN2, "wkhan2", ""},
                {WF_KI_WL, "ki_wl", ""},       {WF_CLT, "clt", name},
                {WF_WK_DODAI, "wk_dodai", name}, {WF_WKLIST, "wklist", name}};
  for (const auto& s : sheets) {
    const wfc_cat_entry* c = wfc_cat_find(wfc_cat_in_use(s.file));
    ASSERT_TRUE(c) << s.sheet;
    std::vector<uint8_t> rec(static_cast<size_t>(c->recsize));
    const std::string png = root.host() + "/" + s.sheet + ".png";
    script("focus 5\nsnapshot 5 \"" + png + "\"\n" + s.first + "click right 5 10 10\n");
    EXPECT_EQ(sheet_form(0, s.sheet, rec.data(), c->recsize), 0) << s.sheet;
    plat_surface img;
    ASSERT_TRUE(ras_load_png(png, img)) << s.sheet;
    EXPECT_TRUE(snapshot_check(img, std::string("tests/input/forms/installed/snapshots/") +
                                        s.sheet + ".png"));
  }
}

TEST_F(Installed, ParameterFormsGiveThePlacementTheirValues) {
  ASSERT_EQ(wv_form("atm.wv"), 0);
  EXPECT_EQ(wv_value(0), 1);
  wv_form_free();
  // A number of kind f is handed on as a thousand times its value.
  ASSERT_EQ(wv_form("han.wv"), 0);
  EXPECT_EQ(wv_value(0), 500);
  wv_form_free();
  ASSERT_EQ(wv_form("cg.wv"), 0);
  EXPECT_EQ(wv_value(3), 910);
  wv_form_free();
  // Small beams: one beam along X at a 910 mm pitch from the bottom side; the flag word is the
  // OR of items 1-3 (direction 1, no division-side bit 0x10, pitch mode without 0x40).
  ASSERT_EQ(wv_form("bml.wv"), 0);
  EXPECT_EQ(wv_value(0), 1);
  EXPECT_EQ(wv_value(1) | wv_value(2) | wv_value(3), 1);
  EXPECT_EQ(wv_value(9), 910);
  EXPECT_EQ(wv_value(14), 1);
  EXPECT_EQ(wv_active()->items[4].file, WF_GLIST);
  wv_form_free();
}

}  // namespace

// The engine calculates a project without a WKHAN2 record with the record this form writes
// when it is first opened: the two must stay the same, byte for byte.
TEST_F(Installed, TwoByFourConditionsFirstOpenedWriteTheEngineDefaults) {
  wkhan2_rec w{};
  script("focus 5\nkey Esc\n");
  ASSERT_EQ(sheet_form(0, "wkhan2", &w, sizeof w), 0);
  const wkhan2_rec want = wkhan2_form_defaults();
  for (size_t i = 0; i < sizeof w; ++i)
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&w)[i], reinterpret_cast<const uint8_t*>(&want)[i])
        << "byte " << i;
  EXPECT_EQ(w.head.drift_div, 120);
}

// The output-scale sheet holds text fields and the foundation kind: each OK of the text dialog
// takes a text and steps on, and every other way out of the dialog (Esc, its close box, a
// right click) leaves the sheet. The texts land where the cover, the outline sheet and the
// page headings read them.
TEST_F(Installed, OutputScaleSheetTakesTheProjectTextsAndIsLeftEachWay) {
  const char* texts[] = {"二階建て住宅", "東京都港区", "一戸建ての住宅", "山田太郎",
                         "見出し", "設計一郎", "住宅", "記入一"};
  std::string typed;
  for (const char* t : texts) {
    // The foundation kind between the texts: one to the right of 布基礎.
    if (t == texts[7]) typed += "focus 5\nkey Right\nkey Enter\n";
    typed += std::string("dlg_type 101 1000 \"") + t + "\"\ndlg_key 101 enter\n";
  }
  const auto text = [](const void* rec, size_t at, const char* want) {
    const std::string w = sj(want);
    return std::string(static_cast<const char*>(rec) + at, w.size()) == w;
  };
  webase2_rec w{};
  script(typed + "dlg_key 101 esc\n");
  ASSERT_EQ(sheet_form(1, "webase2", &w, sizeof w), 0);
  EXPECT_FALSE(plat_script_peek());
  const size_t at[] = {0, 64, 128, 192, 256, 1132, 1196, 364};
  for (size_t k = 0; k < std::size(at); ++k) EXPECT_TRUE(text(&w, at[k], texts[k])) << texts[k];
  EXPECT_EQ(w.head.found_kind, 1);  // べた基礎
  // The close box and a right click leave too, after the text before them was taken.
  for (const char* way : {"dlg_close 101\n", "dlg_rclick 101\n"}) {
    script("dlg_type 101 1000 \"別名\"\ndlg_key 101 enter\n" + std::string(way));
    ASSERT_EQ(sheet_form(1, "webase2", &w, sizeof w), 0) << way;
    EXPECT_FALSE(plat_script_peek()) << way;
    EXPECT_TRUE(text(&w, 0, "別名")) << way;
    EXPECT_TRUE(text(&w, 64, "東京都港区")) << way;
  }
}

// Every sheet of the installation, opened on a new record, is left by Esc, by a right click
// and by its close box; one whose first item is a text is left so from the text dialog, one
// whose first item is a drop-down by a second Esc (the first closes the list) and at once by
// the close box. No second Esc stays behind for the screen below.
TEST_F(Installed, EverySheetIsLeftByEachWay) {
  int sheets = 0;
  for (const auto& e : fs::directory_iterator(fs::path(KOBU_FORMS_INSTALL) / "wsr")) {
    const std::string name = e.path().stem().string();
    // The sheets of a picture choice edit a record of the choice's file: room enough.
    const form_layout* l = form_layout_find(name);
    const int32_t size = l ? l->size : 32768;
    std::string path, text;
    ASSERT_TRUE(form_load("wsr", name + ".ws", "", path, text)) << name;
    // A picture choice is a file of pictures, not of items.
    ws_form_rec f;
    const bool pictures = !ws_parse(text, name.c_str(), size, f).empty();
    const bool text_first = !pictures && !f.items.empty() && f.items[0].kind == 0;
    // A first drop-down opens its list: Esc closes the list, a second one the sheet.
    const bool list_first = !pictures && !f.items.empty() && f.items[0].kind >= 5;
    const std::vector<std::string> ways =
        text_first ? std::vector<std::string>{"dlg_key 101 esc\n", "dlg_rclick 101\n", "dlg_close 101\n"}
        : pictures ? std::vector<std::string>{"focus 7\nkey Esc\n", "click right 7 10 10\n", "close 7\n"}
                   : std::vector<std::string>{list_first ? "focus 5\nkey Esc\nkey Esc\n" : "focus 5\nkey Esc\n",
                                              "click right 5 10 10\n", "close 5\n"};
    for (const std::string& way : ways) {
      std::vector<uint8_t> rec(static_cast<size_t>(size));
      // A picture choice takes one event, then opens the form of its default picture: that
      // form is left first, the chooser's window then.
      script((pictures ? "paint 7\nfocus 5\nkey Esc\n" : "") + way);
      try {
        const int r = pictures ? pic_select(0, name.c_str(), rec.data(), size)
                               : sheet_form(0, name.c_str(), rec.data(), size);
        EXPECT_EQ(r, 0) << name << " " << way;
      } catch (const std::exception& x) {
        ADD_FAILURE() << name << " is not left by " << way << x.what();
      }
      EXPECT_FALSE(plat_script_peek()) << name << " " << way;
      plat_msg m;
      EXPECT_FALSE(plat_peek_message(m, false)) << name << " leaves message " << m.message << " after " << way;
      while (plat_peek_message(m, true)) {
      }
    }
    ++sheets;
  }
  EXPECT_GT(sheets, 100);
}
