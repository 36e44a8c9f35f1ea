// The output item table, the submission order and the page templates with their variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/plat_text.h"
#include "tests/support/temp_root.h"
#include "viewer/core/items.h"

namespace {

std::string u8(const char* cp932) { return plat_cp932_to_utf8(cp932); }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(Items, TableRowsAndCheckBoxes) {
  int spare = 0, text = 0;
  for (int i = 0; i < VIEW_ITEMS; ++i) {
    const outlst_row& r = outlst(i);
    EXPECT_EQ(r.ctrl_id, i < 269 ? 1020 + i : -1) << i;
    if (item_kind(i) == OUT_SPARE) {
      ++spare;
      EXPECT_EQ(r.enabled, 0) << i;
      EXPECT_STREQ(r.templ, ".WS") << i;
      EXPECT_EQ(r.flags, 0) << i;
    } else {
      EXPECT_EQ(r.enabled, 1) << i;
    }
    text += item_kind(i) == OUT_TEXT;
  }
  // Spare rows 17-29, 208-209, 225-229, 232-239 and 264-268.
  EXPECT_EQ(spare, 13 + 2 + 5 + 8 + 5);
  EXPECT_EQ(text, 191);
  // Row 90 carries -1 but is the cover page; an index outside the table reads as a spare row.
  EXPECT_EQ(item_kind(90), OUT_COVER);
  EXPECT_EQ(outlst(281).code, -1);
  EXPECT_EQ(outlst(-1).enabled, 0);
  for (int i : {161, 177, 178, 179}) EXPECT_STREQ(outlst(i).name, "") << i;
  EXPECT_EQ(u8(outlst(0).name), "枠 部材強度");
  EXPECT_EQ(u8(outlst(275).name), " 壁パネルの設計");
  EXPECT_STREQ(outlst(214).templ, "  ");
  // One code in several rows: rows, not codes, are the items.
  EXPECT_EQ(outlst(1).code, 113);
  EXPECT_EQ(outlst(93).code, 113);
  EXPECT_STRNE(outlst(1).templ, outlst(93).templ);
  for (int i : {126, 127, 128}) EXPECT_EQ(outlst(i).code, -409);
}

TEST(Items, KindsOfCodes) {
  struct c {
    int item;
    out_kind kind;
  } cases[] = {{16, OUT_DRAWINGS},    {155, OUT_SHEAR_GRAPH}, {189, OUT_CAP_GRAPH},
               {247, OUT_PILE_NM},    {241, OUT_PILE_BEARING}, {62, OUT_FIGURE},
               {126, OUT_FIGURE},     {30, OUT_TEXT},         {161, OUT_TEXT},
               {17, OUT_SPARE},       {90, OUT_COVER}};
  for (const c& k : cases) EXPECT_EQ(item_kind(k.item), k.kind) << k.item;
  EXPECT_EQ(out_code_kind(299), OUT_UNKNOWN);
  EXPECT_EQ(out_code_kind(314), OUT_UNKNOWN);
  EXPECT_EQ(out_code_kind(753), OUT_UNKNOWN);
  EXPECT_EQ(fig_class(-409), 4);
  EXPECT_EQ(fig_kind(-409), 9);
  EXPECT_EQ(fig_class(-100), 1);
  EXPECT_EQ(fig_kind(-100), 0);
}

TEST(Items, TabsGroupThirtyItems) {
  EXPECT_EQ(u8(tab_text(0)), "ﾏｽﾀｰﾘｽﾄ");
  EXPECT_EQ(u8(tab_text(8)), "基礎-2");
  EXPECT_STREQ(tab_text(9), "");
  EXPECT_STREQ(tab_print_title(1), tab_print_title(2));
  EXPECT_STREQ(tab_print_title(3), tab_print_title(6));
  EXPECT_STRNE(tab_print_title(6), tab_print_title(7));
  // Row 269 lies in the ninth group but has no check box.
  EXPECT_EQ(269 / VIEW_TAB_ITEMS, 8);
  EXPECT_EQ(outlst(269).ctrl_id, -1);
  EXPECT_EQ(outlst(268).ctrl_id, 1288);
}

TEST(Items, SubmissionOrder) {
  const auto& full = subm_order(true);
  const auto& plain = subm_order(false);
  ASSERT_EQ(full.size(), 222u);
  ASSERT_EQ(plain.size(), 221u);
  std::set<int> seen;
  for (const subm_row& r : full) {
    EXPECT_TRUE(seen.insert(r.item).second) << "item " << r.item << " twice";
    EXPECT_TRUE(view_item_valid(r.item) && r.item < VIEW_OFFERED) << r.item;
    EXPECT_NE(item_kind(r.item), OUT_SPARE) << r.item;
    EXPECT_TRUE((r.chapter >= 0 && r.chapter < SUBM_CHAPTERS) || r.chapter == 13) << r.chapter;
  }
  // The 221-row table is the 222-row one without item 163, in the same order.
  std::vector<int> a, b;
  for (const subm_row& r : full)
    if (r.item != 163) a.push_back(r.item);
  for (const subm_row& r : plain) b.push_back(r.item);
  EXPECT_EQ(a, b);
  EXPECT_EQ(full.front().item, 90);
  EXPECT_EQ(full.back().item, 161);
  EXPECT_EQ(full.back().chapter, 13);
  EXPECT_STREQ(chapter_title(13), "");
  EXPECT_STREQ(chapter_title(SUBM_CHAPTERS), "");
  for (int c = 0; c < SUBM_CHAPTERS; ++c) EXPECT_LE(std::strlen(chapter_title(c)), 40u) << c;
  // The secondary members, the special members (with the basement's slab, supports and
  // movement) and the pile sections, which the order lacked, print in a chapter of their own
  // just before the contents page.
  std::vector<int> last;
  for (size_t r = full.size() - 12; r + 1 < full.size(); ++r) {
    EXPECT_EQ(full[r].chapter, 10);
    last.push_back(full[r].item);
  }
  EXPECT_EQ(last, (std::vector<int>{170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 248}));
  EXPECT_EQ(u8(chapter_title(10)), "《  12. 二次部材・特殊部材・杭 》");
  // Every title ends before the project's name in the heading line (columns 2 and 37).
  for (int c = 0; c < SUBM_CHAPTERS; ++c) EXPECT_LE(std::strlen(chapter_title(c)), 35u) << c;
  EXPECT_EQ(u8(chapter_title(5)), "《        6. データエコー        》");
}

TEST(Items, CompanionsFollowTheirLead) {
  std::set<int> seen;
  for (const companion_row& c : companions()) {
    EXPECT_LT(c.lead, VIEW_OFFERED);
    for (int16_t k : c.companion)
      if (k >= 0) {
        EXPECT_GE(k, VIEW_OFFERED);
        EXPECT_TRUE(seen.insert(k).second);
      }
  }
  EXPECT_EQ(seen.size(), 11u);  // every companion row but 270 (its code 229 has no list)
}

// The variant of a template by the job options: every one of the 26 reached by its
// condition, and the base template where no condition holds.
TEST(Items, TemplateVariants) {
  auto opts = [](int s, int h, int r) {
    template_options o;
    o.snow_kind = s;
    o.capacity_dirs = h;
    o.route2 = r;
    return o;
  };
  template_options bond, bond2, mat, nopile, torsion, nostiff;
  bond.bond_check = 1;
  bond2.bond_check = 2;  // any value but 0 checks by bond stress, as the sheets' ending
  mat.mat_variant = 2;
  nopile.no_pile_found = 1;
  torsion.torsion = 1;
  template_options torsion_shear = torsion;
  torsion_shear.shear_set = 1;
  template_options stiff_required;
  stiff_required.stiffness_flag = 1;
  struct c {
    int item;
    template_options o;
    const char* name;
  } cases[] = {
      {138, opts(1, 0, 0), "WAK-24d.ws"}, {139, opts(2, 0, 1), "WAK-24h.ws"},
      {138, opts(0, 1, 0), "WAK-24g.ws"}, {138, opts(1, 3, 1), "WAK-24e.ws"},
      {139, opts(2, 2, 0), "WAK-24f.ws"}, {138, opts(0, 0, 1), "WAK-24i.ws"},
      {138, opts(0, 0, 2), "WAK-24c.WS"}, {138, opts(0, 0, 0), "WAK-24c.WS"},
      {276, opts(1, 0, 0), "CLTKd.ws"},   {277, opts(1, 0, 3), "CLTKh.ws"},
      {276, opts(0, 2, 0), "CLTKg.ws"},   {276, opts(1, 2, 0), "CLTKe.ws"},
      {277, opts(2, 1, 0), "CLTKf.ws"},   {276, opts(0, 0, 1), "CLTKi.ws"},
      {130, opts(0, 0, 1), "MC-21a.ws"},  {131, opts(0, 0, 2), "MC-21.WS"},
      {132, opts(0, 0, 1), "MC-22a.ws"},  {134, opts(0, 0, 1), "WAK-23c.ws"},
      {135, opts(0, 1, 1), "WAK-23b.ws"}, {136, opts(0, 1, 0), "WAK-23b.ws"},
      {252, mat, "FC-12a.ws"},            {251, mat, "FC-11a.ws"},
      {115, nostiff, "C-19b.ws"},         {115, stiff_required, "C-19.WS"},
      {107, torsion, "MC-14a.ws"},        {107, torsion_shear, "MC-14.WS"},
      {215, nopile, "FD-04a.WS"},         {144, bond, "C-23a.WS"},
      {146, bond, "C-23a.WS"},            {207, bond, "C-23ha.WS"},
      {149, bond, "C-24a.WS"},            {230, bond, "FC-51a.WS"},
      {145, bond2, "C-23a.WS"},           {148, bond2, "C-24a.WS"},
      {231, bond, "FC-51ha.WS"},          {30, bond, "D-1.WS"},
  };
  std::set<std::string> variants;
  for (const c& k : cases) {
    const std::string name = template_name(k.item, k.o);
    EXPECT_EQ(name, k.name) << "item " << k.item;
    if (name != outlst(k.item).templ) variants.insert(name);
  }
  EXPECT_EQ(variants.size(), 26u);
  EXPECT_EQ(template_variant_count(), 26);
  // Item 115 (code 134) without the stiffness check needs SIYO byte 10 clear as well.
  nostiff.siyo_stiff_opt = 1;
  EXPECT_EQ(template_name(115, nostiff), "C-19.WS");
}

// Every template an item can take is installed with the suite (found without regard to
// ASCII case): the 178 files of the table and the 26 variants.
TEST(Items, EveryTemplateIsInstalled) {
  const std::filesystem::path dir = std::filesystem::path(kobu_test::source_dir()) / "viewer/templates";
  std::set<std::string> installed, used;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && lower(e.path().extension().string()) == ".ws")
      installed.insert(lower(e.path().filename().string()));
  for (int i = 0; i < VIEW_ITEMS; ++i)
    for (const std::string& n : template_names(i)) {
      used.insert(lower(n));
      EXPECT_TRUE(installed.count(lower(n))) << "item " << i << ": template " << n << " is not installed";
    }
  EXPECT_EQ(used.size(), 178u + 26u);
  EXPECT_FALSE(std::filesystem::exists(dir / "pending.txt")) << "no template is left to write";
}

}  // namespace
