/*
 * Checks the work-file catalogue against fixed numbers, first through its table and lookup, then
 * through the slots that wfc_setfile fills from it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/recfile/catalogue.h"

TEST(Catalogue, CountsNamesAndGaps) {
  EXPECT_EQ(wfc_catalogue_count, 276);
  std::map<std::string, std::vector<int>> by_name;
  for (int i = 0; i < wfc_catalogue_count; ++i) by_name[wfc_catalogue[i].name].push_back(wfc_catalogue[i].number);
  EXPECT_EQ(by_name.size(), 273u);
  std::map<std::string, std::vector<int>> twice;
  for (auto& [k, v] : by_name)
    if (v.size() > 1) twice[k] = v;
  // Three names stand under two numbers each, hence 276 entries but 273 names; a name alone does
  // not pick one entry.
  EXPECT_EQ(twice, (std::map<std::string, std::vector<int>>{
                       {"KI_WL", {10, 31}}, {"KW_WARN", {158, 254}}, {"WLIST", {50, 91}}}));
  std::set<int> gaps;
  for (int n = 0; n < 300; ++n)
    if (!wfc_cat_find(n)) gaps.insert(n);
  // The gaps come to 6 + 9 + 9 = 24, and 300 - 24 agrees with the 276 entries.
  std::set<int> want = {90, 92, 93, 94, 95, 299};
  for (int n = 11; n <= 19; ++n) want.insert(n);
  for (int n = 220; n <= 228; ++n) want.insert(n);
  EXPECT_EQ(gaps, want);
  EXPECT_EQ(wfc_cat_find(158)->recsize, 660);
  EXPECT_EQ(wfc_cat_find(254)->recsize, 336);
  EXPECT_EQ(wfc_cat_find(108)->capacity, 6);
  EXPECT_EQ(wfc_cat_find(0)->capacity, 0);
  EXPECT_EQ(wfc_cat_find(6)->capacity, 1);
  EXPECT_EQ(wfc_cat_find(-1), nullptr);
  EXPECT_EQ(wfc_cat_find(300), nullptr);
}

TEST(Catalogue, SetfileOfAGapLeavesAnEmptySlot) {
  // Both numbers are gaps, yet wfc_setfile must still return 0.
  for (int n : {11, 299}) {
    ASSERT_EQ(wfc_setfile(n), 0);
    const wfc_slot_rec* s = &wfc_slot_table()[n];
    EXPECT_EQ(s->name[0], '\0');
    EXPECT_EQ(s->offset, 40);
    EXPECT_EQ(s->flags, 0);
  }
  // A catalogued number, by contrast, brings its record size into the slot.
  wfc_setfile(158);
  EXPECT_EQ(wfc_slot_table()[158].recsize, 660);
}
