// Pile data transfer: the big-endian master image into SISIN_MAST in SI units, and the merge
// of its values into the pile list, against hand calculations of the circle sections and of
// kh = 0.8 E0 D^-3/4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "common/recfile/records/pile.h"
#include "input/backup/backup.h"
#include "platform/plat_script.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/building.h"

namespace {

class Pile : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    ASSERT_EQ(kobu_test::install_layout(), "");
    image.reset(new pmas_rec[PMAS_RECORDS]());
  }
  void TearDown() override {
    af_closeall();
    plat_script_reset();
    Install::TearDown();
  }
  // Project 1 with the image in SISIN_MAST (when with_image) and the pile list.
  void project(const std::vector<ftpil_rec>& list, bool with_image = true) {
    kobu_test::building b;
    if (with_image)
      for (int r = 0; r < PMAS_RECORDS; ++r) b.list(108, image[r]);
    for (const ftpil_rec& r : list) b.list(64, r);
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    wfc_closeall();
  }
  std::vector<ftpil_rec> pile_list() {
    std::vector<ftpil_rec> out(static_cast<size_t>(wfc_rcnt(64)));
    if (!out.empty()) {
      EXPECT_GE(wfc_read(64, 0, static_cast<int32_t>(out.size()), out.data()), 0);
    }
    return out;
  }
  pmas_item& item(int c, int d, int e) { return image[c - 1].groups[d - 1].items[e - 1]; }
  static ftpil_rec entry(int c, int d, int e) {
    ftpil_rec r{};
    r.master = static_cast<uint8_t>(c);
    r.group[0] = static_cast<uint8_t>(d);
    r.entry[0] = static_cast<int16_t>(e);
    return r;
  }

  std::unique_ptr<pmas_rec[]> image;
};

double kh(double e0, double d_cm) { return 0.8 * e0 / std::pow(d_cm, 0.75); }

TEST_F(Pile, CastInPlaceSectionsAndSubgradeReaction) {
  // Record 2, group 3 of kind 5 (diameters in metres), entry 4; record 1, group 1 of kind 1.
  image[1].groups[2].kind_no = 5;
  item(2, 3, 4).size(0, PMAS_DIA) = 0.3f;
  item(2, 3, 4).size(0, PMAS_AE) = 1.0f;  // not used for kind 5
  item(2, 3, 4).size(1, PMAS_DIA) = 0.5f;
  image[0].groups[0].kind_no = 1;
  item(1, 1, 2).size(0, PMAS_DIA) = 300.0f;  // mm
  item(1, 1, 2).size(0, PMAS_AE) = 123.5f;
  item(1, 1, 2).size(0, PMAS_IE) = 4567.25f;

  ftpil_rec cast = entry(2, 3, 4);
  cast.size[0][0].e0 = 5000.0f;
  cast.size[0][1].e0 = 0.0f;
  ftpil_rec phc = entry(1, 1, 2);
  phc.size[0][0].e0 = 5000.0f;
  ftpil_rec none = entry(0, 3, 4);  // kind 0: no pile
  none.size[0][0].e0 = 77.0f;
  none.size[2][9].kh = 5.0f;
  ftpil_rec outside = entry(2, 9, 4);  // group 9 does not exist; position 1 does
  outside.group[1] = 3;
  outside.entry[1] = 4;
  outside.size[0][0].dia = 42.0f;
  project({cast, phc, none, outside});
  wfc_project_set(1);
  ASSERT_EQ(pile_list_merge(), 0);
  wfc_closeall();
  const std::vector<ftpil_rec> got = pile_list();
  ASSERT_EQ(got.size(), 4u);

  const ftpil_size_rec& s = got[0].size[0][0];
  EXPECT_EQ(got[0].kind_code[0], 5);
  EXPECT_FLOAT_EQ(s.dia, 0.3f);
  EXPECT_NEAR(s.area, M_PI * 15.0 * 15.0, 0.001);  // 706.858 cm2
  EXPECT_NEAR(s.area, 706.858, 0.001);
  EXPECT_NEAR(s.inertia, M_PI * std::pow(30.0, 4) / 64.0, 0.01);  // 39,760.78 cm4
  EXPECT_NEAR(s.inertia, 39760.78, 0.01);
  EXPECT_NEAR(s.kh, kh(5000, 30), 0.001);
  EXPECT_NEAR(s.kh, 312.046, 0.001);
  EXPECT_EQ(got[0].size[0][1].kh, 0.0f);  // no input value
  EXPECT_NEAR(got[0].size[0][1].area, M_PI * 25.0 * 25.0, 0.01);

  // Kind 1, 300 mm: D = 30 cm for kh; the section from the master.
  EXPECT_NEAR(got[1].size[0][0].kh, 312.046, 0.001);
  EXPECT_EQ(got[1].size[0][0].area, 123.5f);
  EXPECT_EQ(got[1].size[0][0].inertia, 4567.25f);

  EXPECT_EQ(std::memcmp(&got[2], &none, sizeof none), 0);
  // Position 0 of the fourth record is skipped, position 1 merged.
  EXPECT_EQ(got[3].size[0][0].dia, 42.0f);
  EXPECT_EQ(got[3].kind_code[0], 0);
  EXPECT_EQ(got[3].kind_code[1], 5);
  EXPECT_FLOAT_EQ(got[3].size[1][0].dia, 0.3f);
}

TEST_F(Pile, SecondValueAndModuliByGroupKind) {
  std::vector<ftpil_rec> list;
  for (int g = 1; g <= 8; ++g) {
    image[0].groups[g - 1].kind_no = static_cast<int8_t>(g);
    pmas_item& it = item(1, g, 1);
    it.f[PMAS_E_CONC] = 210.0f;
    it.f[PMAS_E_STEEL] = 2100.0f;
    for (int k = 0; k < 10; ++k) {
      it.size(k, PMAS_DIA) = 400.0f + k;
      it.size(k, 1) = 11.0f;
      it.size(k, 16) = 16.0f;
      it.size(k, 17) = 17.0f;
    }
    list.push_back(entry(1, g, 1));
  }
  project(list);
  wfc_project_set(1);
  pile_list_merge();
  wfc_closeall();
  const std::vector<ftpil_rec> got = pile_list();
  //                         g = 1     2     3     4     5     6     7     8
  const float second[8] = {400.0f, 400.0f, 11.0f, 16.0f, 400.0f, 16.0f, 11.0f, 17.0f};
  for (int g = 1; g <= 8; ++g) {
    const ftpil_size_rec& s = got[g - 1].size[0][0];
    EXPECT_EQ(s.dia2, second[g - 1]) << g;
    EXPECT_EQ(s.e_conc, g == 3 ? 2100.0f : 210.0f) << g;
    EXPECT_EQ(s.e_steel, 2100.0f) << g;
    EXPECT_EQ(got[g - 1].size[0][9].dia, 409.0f) << g;
  }
}

TEST_F(Pile, WithoutAnImageThePileListStays) {
  ftpil_rec r = entry(1, 1, 1);
  r.size[0][0].dia = 9.0f;
  project({r}, false);
  wfc_project_set(1);
  const std::string before = file("C:\\DATA\\zd001\\FTPIL.DAT");
  EXPECT_EQ(pile_list_merge(), 0);
  wfc_closeall();
  EXPECT_EQ(file("C:\\DATA\\zd001\\FTPIL.DAT"), before);
}

TEST_F(Pile, MasterImageIsCopiedIntoTheWorkFile) {
  project({}, false);
  wfc_project_set(1);
  wfc_bukno(1);
  // Without FTPMAS2.DAT nothing is copied, and no file is made.
  plat_remove("C:\\DATA\\zd001\\FTPMAS2.DAT");
  pile_master_pull();
  EXPECT_FALSE(plat_exists("C:\\DATA\\zd001\\FTPMAS2.DAT"));
  EXPECT_EQ(wfc_rcnt(108), 0);
  // The big-endian file, written through the af layer.
  image[3].gl_no = 4;
  image[3].groups[2].kind_no = 5;
  item(4, 3, 7).size(0, PMAS_DIA) = 1.25f;
  item(4, 3, 7).size(0, PMAS_RA_LONG) = 10.0f;
  item(4, 3, 7).f[PMAS_E_CONC] = 215.5f;
  std::strcpy(image[3].gl_name, "GUIDE");
  af_init();
  af_bset(1);
  ASSERT_EQ(Wks_rcnt2(AF_PMAS2, "form"), 0);
  ASSERT_EQ(af_writn(AF_PMAS2, 0, image.get(), PMAS_RECORDS), PMAS_RECORDS);
  af_closeall();
  // Stored big-endian: not the native bytes.
  ASSERT_TRUE(file("C:\\DATA\\zd001\\FTPMAS2.DAT").substr(32 + 3 * 206584, 206584) !=
              std::string(reinterpret_cast<const char*>(&image[3]), 206584));
  pile_master_pull();
  wfc_closeall();
  ASSERT_EQ(wfc_rcnt(108), PMAS_RECORDS);
  std::unique_ptr<pmas_rec[]> got(new pmas_rec[PMAS_RECORDS]());
  ASSERT_GE(wfc_read(108, 0, PMAS_RECORDS, got.get()), 0);
  // In SI units, as the foundation stage keeps the image: t/cm2 x 98.0665 = N/mm2, t x
  // 9.80665 = kN; lengths, names and kinds as they were.
  pmas_item& it = got[3].groups[2].items[6];
  EXPECT_NEAR(it.f[PMAS_E_CONC], 21133.33, 0.01);
  EXPECT_NEAR(it.size(0, PMAS_RA_LONG), 98.0665, 1e-4);
  it.f[PMAS_E_CONC] = 215.5f;
  it.size(0, PMAS_RA_LONG) = 10.0f;
  EXPECT_EQ(std::memcmp(got.get(), image.get(), sizeof(pmas_rec) * PMAS_RECORDS), 0);
}

// The transfer asks first, and says on screen when there is nothing to take (the project has no
// master) or nowhere to put it (no pile-list entry); a transfer that fills the list says nothing.
TEST_F(Pile, TransferAsksFirstAndSaysWhatItCouldNotDo) {
  image[0].groups[0].kind_no = 1;
  item(1, 1, 1).size(0, PMAS_DIA) = 350.0f;
  project({entry(1, 1, 1)});
  wfc_project_set(1);
  wfc_bukno(1);
  ASSERT_TRUE(plat_script_load_text("answer no\nanswer yes\nanswer ok\n"));
  pile_transfer();
  wfc_closeall();
  EXPECT_EQ(pile_list()[0].size[0][0].dia, 0.0f);
  pile_transfer();  // no FTPMAS2.DAT: the image stays, the merge runs
  wfc_closeall();
  EXPECT_EQ(pile_list()[0].size[0][0].dia, 350.0f);
  auto boxes = [] {
    std::vector<std::string> out;
    for (const std::string& l : plat_recorded())
      if (l.find("FTPMAS2.DAT") != std::string::npos || l.find("杭リスト") != std::string::npos) out.push_back(l);
    return out;
  };
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("この物件の杭マスター（FTPMAS2.DAT）がないため"), std::string::npos) << boxes()[0];
  // The project's master written, the pile list emptied: the values have nowhere to go.
  af_init();
  af_bset(1);
  ASSERT_EQ(Wks_rcnt2(AF_PMAS2, "%szd%03d\\%s"), 0);
  ASSERT_EQ(af_writn(AF_PMAS2, 0, image.get(), PMAS_RECORDS), PMAS_RECORDS);
  af_closeall();
  wfc_clear(64);
  wfc_closeall();
  plat_script_reset();
  ASSERT_TRUE(plat_script_load_text("answer yes\nanswer ok\n"));
  pile_transfer();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("杭リストに入力がないため"), std::string::npos) << boxes()[0];
  wfc_closeall();
  // With an entry again the transfer fills it without a word.
  project({entry(1, 1, 1)}, false);
  wfc_project_set(1);
  plat_script_reset();
  ASSERT_TRUE(plat_script_load_text("answer yes\n"));
  pile_transfer();
  wfc_closeall();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(pile_list()[0].size[0][0].dia, 350.0f);
}

}  // namespace
