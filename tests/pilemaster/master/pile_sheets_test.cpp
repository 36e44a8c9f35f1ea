// The pile-kind sheets: what a typed value stores in the item and shows again, field by field,
// in both unit modes and master sets; where the fields lie and the order Enter walks them; and
// a value typed on the sheet in a whole run of the program reaching the master file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/pmas.h"
#include "pilemaster/master/pm_menu.h"
#include "pilemaster/master/pm_sheet.h"
#include "pilemaster/master/pm_table.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_shell.h"
#include "tests/pilemaster/pm_harness.h"
#include "tests/support/snapshot.h"

namespace {

using pm_test::Program;

constexpr double kG = 9.80665;  // N per kgf

// The stored float of a typed SI value, from the definition of the units: the typed number
// as a float, then divided by the kgf it stands for.
float kgf_of(double typed, double newton_per_unit) {
  return static_cast<float>(static_cast<double>(static_cast<float>(typed)) / newton_per_unit);
}

struct unit_mode {
  int saved = ks_in_si;
  explicit unit_mode(int si) { ks_in_si = si; }
  ~unit_mode() { ks_in_si = saved; }
};

pmas_item blank_item() {
  pmas_item it;
  std::memset(&it, 0, sizeof it);
  return it;
}

// Types text into field index of the sheet's fields and runs the callback: the text shown
// afterwards; refused tells whether the callback refused it.
std::string enter(const sf_sheet& s, pmas_item& it, int index, const char* typed, int* refused = nullptr) {
  std::vector<tbl_field> f = sf_fields(s, it, PMAS_SET, ks_in_si);
  plat_snprintf(f[static_cast<size_t>(index)].text, sizeof f[0].text, "%s", typed);
  const int r = sf_store_field(s, it, index, f[static_cast<size_t>(index)]);
  if (refused) *refused = r;
  return f[static_cast<size_t>(index)].text;
}

constexpr int kRaLong1 = PMAS_SIZE_FIRST + PMAS_RA_LONG;  // float of column [ 1 ]'s long-term capacity

constexpr int kSize10 = PMAS_SIZE_FIRST + 9 * PMAS_SIZE_FLOATS;  // column [ 10 ]

TEST(SheetValues, TypedValuesStoreInGravitationalUnitsAndShowAgain) {
  const unit_mode si(1);
  const sf_sheet* const phc = &sheet_phc_table();
  const sf_sheet* const steel = &sheet_steel_table();
  const sf_sheet* const sc = &sheet_sc_table();
  const sf_sheet* const cast = &sheet_cast_table();
  const sf_sheet* const prc = &sheet_prc_table();
  const sf_sheet* const node = &sheet_node_table();
  const sf_sheet* const appr = &sheet_approved_table();
  const sf_sheet* const tb = &sheet_tb_table();
  const float kPrior = 50.0f;  // a stored value the refused entries leave
  const struct {
    const sf_sheet* sheet;
    int index;
    int at;  // float index, or -1 for the pile class
    const char* typed;
    const char* shown;
    float stored;
    int refused;
  } cases[] = {
      {phc, 48, kRaLong1, "98.0665", "  98.1", 10.0f, 0},
      {phc, 48, kRaLong1, "9999.9", "9999.9", kgf_of(9999.9, kG), 0},  // about 1019.7 t
      {phc, 48, kRaLong1, "10000", "", kPrior, 1},                      // the limit is on the typed kN
      {phc, 48, kRaLong1, "-0.1", "", kPrior, 1},
      {phc, 48, kRaLong1, "abc", "   0.0", 0.0f, 0},  // not a number: read as 0
      {phc, 57, kSize10 + PMAS_RA_LONG, "490.3", " 490.3", kgf_of(490.3, kG), 0},
      {phc, 67, kSize10 + PMAS_RA_SHORT, "980.7", " 980.7", kgf_of(980.7, kG), 0},
      {phc, 68, PMAS_SIZE_FIRST + PMAS_RA_GROUND, "9.80665", "   9.8", 1.0f, 0},
      {phc, 3, PMAS_CONC_FC, "85", "   85.0", kgf_of(85, kG / 100), 0},  // N/mm2 = 100 N/cm2
      {phc, 3, PMAS_CONC_FC, "9999.9", " 9999.9", kgf_of(9999.9, kG / 100), 0},
      {phc, 3, PMAS_CONC_FC, "10000", "", kPrior, 1},
      {phc, 4, PMAS_PRESTRESS, "4.9", "   4.90", kgf_of(4.9, kG / 100), 0},
      {phc, 4, PMAS_PRESTRESS, "999.99", " 999.99", kgf_of(999.99, kG / 100), 0},
      {phc, 4, PMAS_PRESTRESS, "1000", "", kPrior, 1},
      {phc, 84, PMAS_E_CONC, "39200", "39200.0", kgf_of(39200, kG * 10), 0},  // t/cm2 = 1000 kgf/cm2
      {phc, 84, PMAS_E_CONC, "1000000", "", kPrior, 1},
      {phc, 5, PMAS_LD_REDUCE, "999", "999", 999.0f, 0},  // no unit: as typed
      {phc, 5, PMAS_LD_REDUCE, "1000", " 50", kPrior, 1},
      {phc, 6, PMAS_LD_LIMIT, "999.9", "999.9", 999.9f, 0},
      {phc, 6, PMAS_LD_LIMIT, "1000", " 50.0", kPrior, 1},
      {phc, 7, PMAS_JOINT_REDUCE, "99", "99", 99.0f, 0},
      {phc, 7, PMAS_JOINT_REDUCE, "100", "50", kPrior, 1},
      {phc, 8, PMAS_SIZE_FIRST + PMAS_DIA, "9999.9", "9999.9", 9999.9f, 0},
      {phc, 8, PMAS_SIZE_FIRST + PMAS_DIA, "10000", "  50.0", kPrior, 1},
      {phc, 47, kSize10 + PMAS_IE, "99999999.9", "100000000.0", 99999999.9f, 0},  // the float is 1e8
      {phc, 47, kSize10 + PMAS_IE, "100000000", "      50.0", kPrior, 1},
      {phc, 83, PMAS_COEF + 5, "999.9", "999.9", 999.9f, 0},
      {phc, 83, PMAS_COEF + 5, "1000", " 50.0", kPrior, 1},
      {phc, 78, PMAS_COEF, "1.5", "  1.5", 1.5f, 0},
      // Steel pipe: a field left as shown stores the shown value (2400 drifts to 2400.41).
      {steel, 2, PMAS_STEEL_FY, "  235.4", "  235.4", kgf_of(235.4, kG / 100), 0},
      {steel, 48, kRaLong1, " 980.7", " 980.7", kgf_of(980.7, kG), 0},  // 100 t becomes 100.0036
      {steel, 2, PMAS_STEEL_FY, "9999.9", " 9999.9", kgf_of(9999.9, kG / 100), 0},
      {steel, 2, PMAS_STEEL_FY, "10000", "", kPrior, 1},
      {steel, 3, PMAS_CORR_OUT, "-1", " 50.00", kPrior, 1},
      {steel, 4, PMAS_CORR_IN, "0", "  0.00", 0.0f, 0},
      {steel, 84, PMAS_E_STEEL, "999999.9", "999999.9", kgf_of(999999.9, kG * 10), 0},
      {steel, 84, PMAS_E_STEEL, "1000000", "", kPrior, 1},
      {steel, 18, PMAS_SIZE_FIRST + PMAS_THICK, "999.9", "999.9", 999.9f, 0},
      {steel, 18, PMAS_SIZE_FIRST + PMAS_THICK, "1000", " 50.0", kPrior, 1},
      // Steel-encased concrete: the two strengths convert each on its own.
      {sc, 5, PMAS_STEEL_FY, "235", "  235.0", kgf_of(235, kG / 100), 0},  // about 2396.3
      {sc, 4, PMAS_CONC_FC, "36", "   36.0", kgf_of(36, kG / 100), 0},     // about 367.1
      {sc, 30, PMAS_SIZE_FIRST + 16, "99.9", "99.9", 99.9f, 0},            // steel pipe thickness
      {sc, 30, PMAS_SIZE_FIRST + 16, "100", "50.0", kPrior, 1},
      {sc, 3, PMAS_E_STEEL, "999999.9", "999999.9", kgf_of(999999.9, kG * 10), 0},
      {sc, 3, PMAS_E_STEEL, "1000000", "", kPrior, 1},
      {sc, 2, PMAS_E_CONC, "39200", "39200.0", kgf_of(39200, kG * 10), 0},
      {sc, 89, kSize10 + PMAS_RA_GROUND, "9999.9", "9999.9", kgf_of(9999.9, kG), 0},
      {sc, 95, PMAS_COEF + 5, "1000", " 50.0", kPrior, 1},
      // Cast-in-place: diameters in metres; the L/d rows, the ground capacity and the
      // coefficients refuse their limit itself.
      {cast, 6, PMAS_SIZE_FIRST + PMAS_DIA, "1.5", " 1.5", 1.5f, 0},
      {cast, 6, PMAS_SIZE_FIRST + PMAS_DIA, "100", "50.0", kPrior, 1},
      {cast, 16, PMAS_SIZE_FIRST + PMAS_LD_CAP, "9999.9", "9999.9", kgf_of(9999.9, kG), 0},  // about 1019.7 t
      {cast, 16, PMAS_SIZE_FIRST + PMAS_LD_CAP, "10000", "", kPrior, 1},
      {cast, 65, kSize10 + PMAS_LD_CAP + 4, "9999.9", "9999.9", kgf_of(9999.9, kG), 0},  // L/d 5.0 of [ 10 ]
      {cast, 66, PMAS_SIZE_FIRST + PMAS_RA_GROUND, "99999.9", "99999.9", kgf_of(99999.9, kG), 0},
      {cast, 66, PMAS_SIZE_FIRST + PMAS_RA_GROUND, "100000", "", kPrior, 1},
      {cast, 76, PMAS_COEF, "0.25", " 0.25", 0.25f, 0},
      {cast, 76, PMAS_COEF, "999.99", "999.99", 999.99f, 0},
      {cast, 76, PMAS_COEF, "1000", "50.00", kPrior, 1},
      {cast, 81, PMAS_COEF + 5, "9999.9", "9999.9", 9999.9f, 0},
      {cast, 81, PMAS_COEF + 5, "10000", " 50.0", kPrior, 1},
      {cast, 84, PMAS_COEF_B, "999.9", "999.9", 999.9f, 0},
      {cast, 84, PMAS_COEF_B, "1000", " 50.0", kPrior, 1},
      {cast, 82, PMAS_E_CONC, "899999.9", "899999.8", kgf_of(899999.9, kG * 10), 0},  // the float in t/cm2 shows a tenth less
      {cast, 82, PMAS_E_CONC, "900000", "", kPrior, 1},
      {cast, 4, PMAS_CONC_FC, "24", "   24.0", kgf_of(24, kG / 100), 0},
      // Approved-method piles: the moduli, strengths and capacities as on the other sheets; the
      // coefficients of the two formulas as typed; the initial tension in N/cm2.
      {appr, 5, PMAS_E_CONC, "100", " 100.0", kgf_of(100, kG * 10), 0},  // 1.0197163 t/cm2
      {appr, 64, kRaLong1, "10", "  10.0", kgf_of(10, kG), 0},           // 1.0197163 t
      {appr, 7, PMAS_CONC_FC, "24", "   24.0", kgf_of(24, kG / 100), 0},  // 244.73189 kgf/cm2
      {appr, 99, 26, "99.9", " 99.9", 99.9f, 0},                        // alpha at its limit
      {appr, 99, 26, "99.95", " 50.0", kPrior, 1},
      {appr, 103, 30, "999.9", "999.9", 999.9f, 0},                     // the l/D upper bound
      {appr, 109, 39, "1000", " 50.0", kPrior, 1},
      {appr, 104, 31, "0.5", "  0.5", 0.5f, 0},
      {appr, 64, kRaLong1, "-1", "", kPrior, 1},
      {appr, 64, kRaLong1, "x", "   0.0", 0.0f, 0},
      {appr, 142, PMAS_SIZE_FIRST + 15, "490.3", "     490.3", kgf_of(490.3, kG), 0},  // N/cm2
      {appr, 110, 44, "99999.9", "99999.9", kgf_of(99999.9, kG * 10), 0},
      {appr, 111, 43, "-1", "", kPrior, 1},
      {appr, 10, PMAS_CORR_OUT, "999.99", " 999.99", 999.99f, 0},
      {appr, 112, PMAS_SIZE_FIRST + 17, "9999.9", "9999.9", 9999.9f, 0},  // node diameter
      // TB piles: Ie typed in hundreds of cm4; the first coefficient up to 9.99.
      {tb, 30, PMAS_SIZE_FIRST + PMAS_IE, "1234", "   1234", 123400.0f, 0},
      {tb, 30, PMAS_SIZE_FIRST + PMAS_IE, "12.34", "     12", 1234.0f, 0},  // shows 1200
      {tb, 39, kSize10 + PMAS_IE, "9999999", "9999999", 999999900.0f, 0},
      {tb, 39, kSize10 + PMAS_IE, "10000000", "      0", kPrior, 1},       // 50 cm4 is 0.5 hundreds
      {tb, 40, PMAS_SIZE_FIRST + PMAS_LD_CAP, "10", " 10.0", kgf_of(10, kG), 0},
      {tb, 89, kSize10 + PMAS_LD_CAP + 4, "9999.9", "9999.9", kgf_of(9999.9, kG), 0},
      {tb, 2, PMAS_E_CONC, "100", "  100.0", kgf_of(100, kG * 10), 0},
      {tb, 3, PMAS_E_STEEL, "999999.9", "999999.9", kgf_of(999999.9, kG * 10), 0},
      {tb, 100, PMAS_COEF, "9.99", " 9.99", 9.99f, 0},
      {tb, 100, PMAS_COEF, "10", "50.00", kPrior, 1},
      {tb, 105, PMAS_COEF + 5, "999.9", "999.9", 999.9f, 0},
      {tb, 106, PMAS_COEF_B, "999.9", "999.9", 999.9f, 0},
      {tb, 106, PMAS_COEF_B, "1000", " 50.0", kPrior, 1},
      {tb, 90, PMAS_SIZE_FIRST + PMAS_RA_GROUND, "98.0665", "  98.1", 10.0f, 0},
      {tb, 20, PMAS_SIZE_FIRST + 16, "100", "50.0", kPrior, 1},  // pipe thickness
      // Prestressed reinforced concrete and nodular piles.
      {prc, 98, PMAS_PRESTRESS, "999.99", " 999.99", kgf_of(999.99, kG / 100), 0},
      {prc, 98, PMAS_PRESTRESS, "1000", "", kPrior, 1},
      {prc, 50, PMAS_SIZE_FIRST + 15, "999999.9", "999999.9", kgf_of(999999.9, kG), 0},  // N/cm2
      {prc, 96, 44, "0", "    0.0", 0.0f, 0},
      {prc, 4, 43, "-1", "", kPrior, 1},
      {node, 79, PMAS_COEF + 1, "99.9", "99.9", 99.9f, 0},  // four wide, yet 99.9 fits
      {node, 79, PMAS_COEF + 1, "100", "50.0", kPrior, 1},
      {node, 78, PMAS_COEF, "999.9", "999.9", 999.9f, 0},
      {node, 83, PMAS_COEF + 5, "9.9", "9.9", 9.9f, 0},
      {node, 85, PMAS_SIZE_FIRST + 17, "9999.9", "9999.9", 9999.9f, 0},  // node diameter
      {node, 114, kSize10 + 19, "1000", " 50.0", kPrior, 1},           // pile tip to the node of [ 10 ]
  };
  for (const auto& c : cases) {
    const sf_sheet& s = *c.sheet;
    SCOPED_TRACE(std::to_string(c.index) + " " + c.typed + (&s == phc ? " PHC" : &s == steel ? " steel" : &s == sc ? " SC" : &s == cast ? " cast" : ""));
    pmas_item it = blank_item();
    it.f[c.at] = kPrior;
    int refused = -1;
    const std::string shown = enter(s, it, c.index, c.typed, &refused);
    EXPECT_EQ(refused, c.refused);
    EXPECT_FLOAT_EQ(it.f[c.at], c.stored);
    if (c.refused && s.fields[static_cast<size_t>(c.index)].unit != pm_unit::none) {
      // A refused entry shows the stored value again, converted.
      std::vector<tbl_field> f = sf_fields(s, it, PMAS_SET, 1);
      EXPECT_EQ(shown, f[static_cast<size_t>(c.index)].text);
    } else {
      EXPECT_EQ(shown, c.shown);
    }
    // Nothing else of the item moved.
    pmas_item other = blank_item();
    other.f[c.at] = it.f[c.at];
    EXPECT_EQ(std::memcmp(&it, &other, sizeof it), 0);
  }
}

TEST(SheetValues, CodesAndNamesAreStoredAsTyped) {
  const unit_mode si(1);
  const sf_sheet& s = sheet_phc_table();
  const sf_sheet* const phc = &s;
  const sf_sheet* const cast = &sheet_cast_table();
  const sf_sheet* const appr = &sheet_approved_table();
  const struct {
    const sf_sheet* sheet;
    int index;
    int8_t pmas_item::*code;
    const char* typed;
    int8_t stored;
    const char* shown;
    int refused;
  } codes[] = {
      {phc, 2, &pmas_item::kind2, "6", 6, "6", 0},      {phc, 2, &pmas_item::kind2, "0", 0, "0", 0},
      {phc, 2, &pmas_item::kind2, "7", 1, "1", 1},      {phc, 2, &pmas_item::kind2, "-1", 1, "1", 1},
      {phc, 2, &pmas_item::kind2, "6.9", 6, "6", 0},    {cast, 2, &pmas_item::method, "3", 3, "3", 0},
      {cast, 2, &pmas_item::method, "4", 1, "1", 1},    {cast, 2, &pmas_item::method, "-1", 1, "1", 1},
      {cast, 2, &pmas_item::method, "2x", 2, "2", 0},   {cast, 2, &pmas_item::method, "0", 0, "0", 0},
      {cast, 3, &pmas_item::stratum, "2", 2, "2", 0},   {cast, 3, &pmas_item::stratum, "3", 1, "1", 1},
      // The approved-method sheet's second kind takes 0 though its label names 1-6; the fixing
      // liquid is 0 or 1.
      {appr, 4, &pmas_item::kind2, "0", 0, "0", 0},     {appr, 4, &pmas_item::kind2, "7", 1, "1", 1},
      {appr, 94, &pmas_item::code0, "0", 0, "0", 0},    {appr, 94, &pmas_item::code0, "2", 1, "1", 1},
      {appr, 94, &pmas_item::code0, "1.7", 1, "1", 0},
  };
  for (const auto& c : codes) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.typed);
    pmas_item it = blank_item();
    it.*c.code = 1;
    int refused = -1;
    EXPECT_EQ(enter(*c.sheet, it, c.index, c.typed, &refused), c.shown);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(it.*c.code, c.stored);
    pmas_item other = blank_item();
    other.*c.code = it.*c.code;
    EXPECT_EQ(std::memcmp(&it, &other, sizeof it), 0);
  }
  // A name filling its 48 bytes is kept without a NUL; a short name is NUL padded; the bytes
  // after the field are not touched.
  pmas_item it = blank_item();
  std::memset(it.name, 'x', sizeof it.name);
  it.short_name[0] = 'q';
  const std::string full(48, 'A');
  EXPECT_EQ(enter(s, it, 0, full.c_str()), full);
  EXPECT_EQ(std::string(it.name, 48), full);
  EXPECT_EQ(it.short_name[0], 'q');
  std::memset(it.short_name, 'y', sizeof it.short_name);
  EXPECT_EQ(enter(s, it, 1, "PHC-A"), "PHC-A");
  EXPECT_EQ(std::string(it.short_name, 24), std::string("PHC-A") + std::string(19, '\0'));
  EXPECT_EQ(it.approval_no[0], 0);
  // The approval number and date of the approved-method sheet.
  EXPECT_EQ(enter(*appr, it, 2, "TACP-0001"), "TACP-0001");
  EXPECT_EQ(std::string(it.approval_no, 10), std::string("TACP-0001") + '\0');
  EXPECT_EQ(enter(*appr, it, 3, "2001-06-01"), "2001-06-01");
  EXPECT_EQ(std::string(it.approval_date, 11), std::string("2001-06-01") + '\0');
}

TEST(SheetValues, FieldsLieWhereEachSetAndModePutsThemAndEnterWalksTheSizeColumns) {
  const sf_sheet& s = sheet_phc_table();
  ASSERT_EQ(s.fields.size(), 85u);
  pmas_item it = blank_item();
  it.size(0, PMAS_RA_LONG) = 10.0f;
  it.f[PMAS_E_CONC] = 400.0f;
  const struct {
    int set, si, index, col, row, width;
    const char* text;
  } cases[] = {
      {1, 1, 48, 68, 16, 6, "  98.1"},    // 2001 set, SI: three rows higher, one more digit
      {0, 0, 48, 69, 19, 5, " 10.0"},     // 1991 set, gravitational
      {1, 0, 48, 69, 16, 5, " 10.0"},
      {1, 1, 84, 110, 5, 7, "39226.6"},   // 400 t/cm2 in N/mm2
      {0, 0, 84, 111, 8, 6, " 400.0"},
      {0, 0, 44, 76, 28, 10, "       0.0"},  // Ie of column [ 7 ] in the lower block
      {0, 1, 83, 110, 34, 5, "  0.0"},
      {0, 0, 83, 111, 34, 4, " 0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.si) + " field " + std::to_string(c.index));
    const std::vector<tbl_field> f = sf_fields(s, it, c.set, c.si);
    const tbl_field& x = f[static_cast<size_t>(c.index)];
    EXPECT_EQ(x.col, c.col);
    EXPECT_EQ(x.row, c.row);
    EXPECT_EQ(x.width, c.width);
    EXPECT_STREQ(x.text, c.text);
  }
  // Only the first field of a size row carries its label, which names the unit of the mode.
  const std::vector<tbl_field> si = sf_fields(s, it, 1, 1), grav = sf_fields(s, it, 1, 0);
  EXPECT_EQ(pm_test::u8(si[48].label), "許容支持力(kN)     長期");
  EXPECT_EQ(pm_test::u8(grav[48].label), "許容支持力(t)　    長期");
  EXPECT_EQ(si[48].label_row, 16);
  EXPECT_EQ(si[53].label_row, 26);
  EXPECT_EQ(si[49].label[0], 0);
  EXPECT_EQ(si[78].label[0], 0);
  // Enter: name, short name, class, Young's modulus, the material rows, then down each size
  // column, the coefficients, and from c6 back to the name; Up the reverse.
  const std::vector<std::pair<int, int>> next = {{0, 1},   {2, 84},  {84, 3},  {7, 8},   {8, 18},  {58, 68},
                                                 {68, 9},  {69, 10}, {77, 78}, {83, 0},  {17, 27}, {67, 77}};
  for (const auto& [from, to] : next) {
    EXPECT_EQ(si[static_cast<size_t>(from)].next, to) << from;
    EXPECT_EQ(si[static_cast<size_t>(to)].prev, from) << to;
  }
  // Every field is reached once on the walk from the name.
  std::vector<int> seen(85, 0);
  int at = 0;
  for (int k = 0; k < 85; ++k, at = si[static_cast<size_t>(at)].next) ++seen[static_cast<size_t>(at)];
  EXPECT_EQ(at, 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 85);
}

// In gravitational mode the values are stored as typed and the limits bound them as such.
TEST(SheetValues, InGravitationalModeTheTypedValueIsStored) {
  const unit_mode grav(0);
  const struct {
    const sf_sheet* sheet;
    int index, at;
    const char* typed;
    float stored;
    int refused;
  } cases[] = {
      {&sheet_phc_table(), 48, kRaLong1, "98.0665", 98.0665f, 0},
      {&sheet_phc_table(), 48, kRaLong1, "10000", 50.0f, 1},
      {&sheet_cast_table(), 16, PMAS_SIZE_FIRST + PMAS_LD_CAP, "999.9", 999.9f, 0},
      {&sheet_cast_table(), 16, PMAS_SIZE_FIRST + PMAS_LD_CAP, "1000", 50.0f, 1},
      {&sheet_cast_table(), 66, PMAS_SIZE_FIRST + PMAS_RA_GROUND, "10000", 50.0f, 1},
      {&sheet_cast_table(), 76, PMAS_COEF, "99.99", 99.99f, 0},
      {&sheet_cast_table(), 76, PMAS_COEF, "100", 50.0f, 1},
      {&sheet_steel_table(), 2, PMAS_STEEL_FY, "2400", 2400.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.typed);
    pmas_item it = blank_item();
    it.f[c.at] = 50.0f;
    int refused = -1;
    enter(*c.sheet, it, c.index, c.typed, &refused);
    EXPECT_EQ(refused, c.refused);
    EXPECT_FLOAT_EQ(it.f[c.at], c.stored);
  }
}

// A field left without typing stores the value it showed: the shown text is rounded, so a
// stored value drifts by the rounding of its display.
TEST(SheetValues, AFieldLeftAsShownStoresTheShownValue) {
  const unit_mode si(1);
  const sf_sheet& s = sheet_steel_table();
  pmas_item it = blank_item();
  it.f[PMAS_STEEL_FY] = 2400.0f;
  it.size(0, PMAS_RA_LONG) = 100.0f;
  std::vector<tbl_field> f = sf_fields(s, it, 1, 1);
  EXPECT_STREQ(f[2].text, "  235.4");
  EXPECT_STREQ(f[48].text, " 980.7");
  EXPECT_EQ(sf_store_field(s, it, 2, f[2]), 0);
  EXPECT_EQ(sf_store_field(s, it, 48, f[48]), 0);
  EXPECT_NEAR(it.f[PMAS_STEEL_FY], 2400.41, 0.005);
  EXPECT_NEAR(it.size(0, PMAS_RA_LONG), 100.0036, 0.00005);
  EXPECT_STREQ(f[2].text, "  235.4");
  // The same on the other sheets: what was shown, and what the item holds after.
  const struct {
    const sf_sheet* sheet;
    int index, at;
    float before;
    const char* shown;
    double after, within;
  } cases[] = {
      {&sheet_prc_table(), 5, PMAS_CONC_FC, 500.0f, "   49.0", 499.66, 0.005},
      {&sheet_prc_table(), 50, PMAS_SIZE_FIRST + 15, 50.0f, "   490.3", 49.997, 0.0005},  // N/cm2
      {&sheet_prc_table(), 60, PMAS_SIZE_FIRST + PMAS_RA_LONG, 100.0f, " 980.7", 100.0036, 0.00005},
      {&sheet_node_table(), 84, PMAS_E_CONC, 400.0f, "39226.6", 400.00003, 0.000015},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    pmas_item one = blank_item();
    one.f[c.at] = c.before;
    std::vector<tbl_field> g = sf_fields(*c.sheet, one, 1, 1);
    EXPECT_STREQ(g[static_cast<size_t>(c.index)].text, c.shown);
    EXPECT_EQ(sf_store_field(*c.sheet, one, c.index, g[static_cast<size_t>(c.index)]), 0);
    EXPECT_NEAR(one.f[c.at], c.after, c.within);
  }
}

// A prestressed reinforced concrete item without a maker opens as the first maker's and keeps
// it; one with a maker keeps its own.
TEST(SheetValues, APrcItemWithoutAMakerOpensAsTheFirst) {
  const sf_sheet& s = sheet_prc_table();
  ASSERT_NE(s.on_open, nullptr);
  for (int8_t before : {0, 2}) {
    pmas_item it = blank_item();
    it.company = before;
    s.on_open(it);
    const int8_t want = before ? before : 1;
    EXPECT_EQ(it.company, want);
    EXPECT_STREQ(sf_fields(s, it, 1, 1)[99].text, want == 1 ? "1" : "2");
  }
}

// Where the steel pipe and steel-encased concrete sheets put a field, by set and unit mode,
// and the order Enter walks every sheet in.
TEST(SheetValues, FieldsOfTheSteelSheetsAndTheWalkOfEverySheet) {
  const sf_sheet* const steel = &sheet_steel_table();
  const sf_sheet* const sc = &sheet_sc_table();
  const pmas_item it = blank_item();
  const struct {
    const sf_sheet* sheet;
    int set, si, index, col, row, width;
    const char* label;  // null: not looked at
  } cases[] = {
      {steel, 1, 1, 84, 109, 5, 8, "ヤング係数(Ｓ)999999.9 N/mm2"},
      {steel, 0, 1, 84, 110, 8, 7, "ヤング係数(Ｓ)  9999.9 N/mm2"},  // the 1991 set: three rows lower, narrower
      {steel, 1, 0, 84, 111, 5, 6, "ヤング係数(Ｓ)  9999.9 t/cm2"},
      {steel, 1, 1, 2, 72, 7, 7, "鋼材強度    99999.9  N/mm2"},
      {steel, 1, 0, 2, 73, 7, 6, "鋼材強度     9999.9  kg/cm2"},
      {steel, 1, 1, 18, 69, 13, 5, "杭厚(mm)"},
      {steel, 1, 1, 77, 116, 28, 6, nullptr},  // ground capacity of column [ 10 ]
      {steel, 1, 1, 83, 110, 31, 5, nullptr},
      {steel, 0, 0, 83, 111, 34, 4, nullptr},
      {sc, 1, 1, 3, 109, 5, 8, "          (Ｓ)999999.9 N/mm2"},
      {sc, 0, 1, 3, 110, 8, 7, "          (Ｓ) 99999.9 N/mm2"},
      {sc, 1, 1, 30, 70, 14, 4, "鋼管厚(mm)"},
      {sc, 1, 1, 60, 68, 17, 6, "許容支持力(kN)     長期"},
      {sc, 1, 1, 65, 68, 27, 6, "許容支持力(kN)　   長期"},  // the lower block's label
      {sc, 0, 1, 60, 68, 20, 6, "許容支持力(kN)　   長期"},
      {sc, 1, 0, 60, 69, 17, 5, "許容支持力(t)　    長期"},
      {sc, 1, 1, 95, 110, 32, 5, nullptr},
      {&sheet_prc_table(), 1, 1, 50, 66, 16, 8, "初期緊張応力度(N/cm2)"},
      {&sheet_prc_table(), 1, 0, 50, 67, 16, 7, "初期緊張応力度(kg/cm2)"},
      {&sheet_prc_table(), 1, 1, 60, 68, 17, 6, "許容支持力(kN)　   長期"},
      {&sheet_prc_table(), 0, 1, 99, 50, 7, 1, "会社   :"},
      {&sheet_node_table(), 1, 1, 105, 69, 14, 5, "までの寸法（mm） （先端部）"},
      {&sheet_node_table(), 1, 1, 114, 117, 25, 5, nullptr},
      {&sheet_node_table(), 1, 0, 84, 58, 6, 6, "ヤング係数(Ｃ)    9999.9   t/cm2"},
      {&sheet_node_table(), 1, 1, 83, 106, 34, 3, nullptr},
      {&sheet_node_table(), 0, 1, 83, 106, 37, 3, nullptr},
      {&sheet_cast_table(), 1, 1, 7, 76, 11, 4, nullptr},   // diameter of [ 2 ]
      {&sheet_cast_table(), 1, 1, 12, 68, 20, 4, "杭径(m)"},  // [ 7 ] starts the lower block
      {&sheet_cast_table(), 1, 1, 15, 94, 20, 4, nullptr},
      {&sheet_cast_table(), 1, 1, 21, 110, 12, 6, nullptr},  // L/d 9.0 of [ 6 ]
      {&sheet_cast_table(), 1, 1, 66, 65, 17, 7, "地盤許容支持力(kN)長期"},
      {&sheet_cast_table(), 1, 0, 66, 66, 17, 6, "地盤許容支持力(t) 長期"},
      {&sheet_cast_table(), 1, 1, 76, 55, 31, 5, nullptr},
      {&sheet_cast_table(), 1, 0, 76, 56, 31, 4, nullptr},
      {&sheet_cast_table(), 1, 1, 84, 55, 33, 5, nullptr},
      // The 1991 cast-in-place sheet: its own rows and places.
      {&sheet_cast_table(0), 0, 1, 0, 52, 5, 48, "名    称 : "},
      {&sheet_cast_table(0), 0, 1, 82, 110, 8, 7, "ヤング係数(Ｃ) 99999.9 N/mm2"},
      {&sheet_cast_table(0), 0, 0, 82, 111, 8, 6, "ヤング係数(Ｃ)  9999.9 t/cm2"},
      {&sheet_cast_table(0), 0, 1, 4, 77, 10, 7, "コンクリート強度 99999.9 N/mm2 "},
      {&sheet_cast_table(0), 0, 1, 83, 112, 10, 3, nullptr},
      {&sheet_cast_table(0), 0, 1, 5, 112, 11, 5, nullptr},
      {&sheet_cast_table(0), 0, 1, 6, 68, 14, 4, "杭径(m)"},
      {&sheet_cast_table(0), 0, 1, 72, 65, 30, 7, nullptr},  // ground capacity of [ 7 ]
      {&sheet_cast_table(0), 0, 1, 81, 111, 34, 5, nullptr},
      // The approved-method sheet.
      {&sheet_approved_table(), 1, 1, 3, 91, 3, 24, "認定日 :"},
      {&sheet_approved_table(), 1, 1, 5, 54, 5, 6, "ﾔﾝｸﾞ係数(Ｃ)  9999.9(N/mm2)"},  // over the placeholder
      {&sheet_approved_table(), 1, 1, 94, 112, 8, 1, "固定液の使用 9 [1:する]"},
      {&sheet_approved_table(), 1, 1, 110, 53, 6, 7, "  脱型時(Ｃ) 99999.9(N/mm2)"},
      {&sheet_approved_table(), 1, 0, 110, 54, 6, 6, "  脱型時(Ｃ)  9999.9(t/cm2)"},
      {&sheet_approved_table(), 0, 1, 110, 53, 9, 7, nullptr},  // the 1991 set three rows lower
      {&sheet_approved_table(), 1, 1, 112, 68, 11, 6, "節部杭径(mm)"},
      {&sheet_approved_table(), 1, 1, 146, 112, 18, 10, nullptr},  // initial tension of [ 5 ]
      {&sheet_approved_table(), 1, 1, 147, 64, 31, 10, "初期緊張応力度(N/cm2)"},
      {&sheet_approved_table(), 1, 0, 147, 64, 31, 10, "初期緊張応力度(kg/cm2)"},
      {&sheet_approved_table(), 1, 1, 93, 116, 34, 6, nullptr},  // ground capacity of [ 10 ]
      {&sheet_approved_table(), 1, 0, 93, 117, 34, 5, nullptr},
      {&sheet_approved_table(), 1, 1, 102, 73, 38, 5, nullptr},
      {&sheet_approved_table(), 1, 0, 102, 74, 38, 4, nullptr},
      {&sheet_approved_table(), 1, 0, 103, 103, 38, 5, nullptr},
      {&sheet_approved_table(), 1, 1, 105, 47, 41, 5, nullptr},
      // TB piles: the 2001 sheet, its gravitational form, and the 1991 sheet.
      {&sheet_tb_table(), 1, 1, 2, 58, 4, 7, "ヤング係数(Ｃ)    99999.9 N/mm2"},
      {&sheet_tb_table(), 1, 0, 2, 56, 4, 6, "ヤング係数(Ｃ)  9999.9 t/cm2"},
      {&sheet_tb_table(), 1, 1, 3, 57, 5, 8, "          (Ｓ)   999999.9 N/mm2"},
      {&sheet_tb_table(), 1, 1, 8, 92, 6, 6, "長さ径比限界     999.9"},
      {&sheet_tb_table(), 1, 1, 30, 66, 12, 7, "換算２次ﾓｰﾒﾝﾄ(cm4)   Ie"},
      {&sheet_tb_table(), 1, 1, 85, 70, 27, 5, "                      5.0"},
      {&sheet_tb_table(), 1, 1, 99, 117, 28, 6, nullptr},
      {&sheet_tb_table(), 1, 0, 99, 118, 28, 5, nullptr},
      {&sheet_tb_table(), 1, 0, 90, 70, 18, 5, "地盤許容支持力(t)  長期"},
      {&sheet_tb_table(), 1, 1, 106, 55, 34, 5, nullptr},
      {&sheet_tb_table(0), 0, 1, 2, 110, 7, 7, "ヤング係数(Ｃ) 99999.9 N/mm2"},
      {&sheet_tb_table(0), 0, 0, 3, 111, 8, 6, "          (Ｓ)  9999.9 t/cm2"},
      {&sheet_tb_table(0), 0, 0, 4, 74, 10, 6, "コンクリート強度   9999.9  kg/cm2"},
      {&sheet_tb_table(0), 0, 1, 6, 75, 12, 6, "腐食しろ外          999.99 mm"},
      {&sheet_tb_table(0), 0, 1, 10, 69, 15, 6, "杭外径(mm)"},
      {&sheet_tb_table(0), 0, 1, 15, 69, 26, 6, "杭外径(mm)"},
      {&sheet_tb_table(0), 0, 1, 99, 117, 34, 6, nullptr},
      {&sheet_tb_table(0), 0, 0, 100, 56, 37, 4, nullptr},
      {&sheet_tb_table(0), 0, 0, 101, 63, 37, 4, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.si) + " field " + std::to_string(c.index));
    const std::vector<tbl_field> f = sf_fields(*c.sheet, it, c.set, c.si);
    const tbl_field& x = f[static_cast<size_t>(c.index)];
    EXPECT_EQ(x.col, c.col);
    EXPECT_EQ(x.row, c.row);
    EXPECT_EQ(x.width, c.width);
    if (c.label) {
      EXPECT_EQ(pm_test::u8(x.label), c.label);
    }
  }
  const struct {
    const sf_sheet* sheet;
    size_t fields;
    std::vector<std::pair<int, int>> next;
  } walks[] = {
      {&sheet_phc_table(), 85, {{83, 0}, {2, 84}}},
      {steel, 85, {{1, 84}, {84, 2}, {7, 8}, {8, 18}, {68, 9}, {77, 78}, {83, 0}}},
      {sc, 96, {{9, 10}, {10, 20}, {80, 11}, {89, 90}, {95, 0}}},
      {&sheet_prc_table(), 100, {{1, 99}, {99, 97}, {97, 2}, {98, 6}, {9, 10}, {10, 20}, {80, 11}, {95, 0}}},
      {&sheet_node_table(), 115, {{7, 8}, {8, 85}, {85, 18}, {18, 95}, {95, 105}, {105, 28}, {68, 9}, {77, 78}, {83, 0}}},
      {&sheet_cast_table(), 85, {{3, 82}, {82, 4}, {4, 83}, {83, 5}, {5, 6}, {66, 7}, {75, 76}, {81, 84}, {84, 0}}},
      {&sheet_cast_table(0), 84, {{3, 82}, {5, 6}, {75, 76}, {81, 0}}},
      {&sheet_tb_table(), 107, {{9, 10}, {10, 20}, {20, 30}, {30, 40}, {80, 90}, {90, 11}, {99, 100}, {105, 106}, {106, 0}}},
      {&sheet_tb_table(0), 106, {{9, 10}, {90, 11}, {99, 100}, {105, 0}}},
  };
  for (const auto& w : walks) {
    ASSERT_EQ(w.sheet->fields.size(), w.fields);
    const std::vector<tbl_field> f = sf_fields(*w.sheet, it, 1, 1);
    for (const auto& [from, to] : w.next) {
      EXPECT_EQ(f[static_cast<size_t>(from)].next, to) << w.fields << ": " << from;
      EXPECT_EQ(f[static_cast<size_t>(to)].prev, from) << w.fields << ": " << to;
    }
    std::vector<int> seen(w.fields, 0);
    int at = 0;
    for (size_t k = 0; k < w.fields; ++k, at = f[static_cast<size_t>(at)].next) ++seen[static_cast<size_t>(at)];
    EXPECT_EQ(at, 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(w.fields));
  }
}

// The approved-method sheet: Enter walks the heading fields, down each size column and the
// coefficients back to the name; in SI mode it passes the initial tension by (Ie, then the
// long-term capacity), which Up still walks through, and a click there edits it.
TEST(SheetValues, TheApprovedSheetWalksItsColumnsAndPassesTheTensionInSi) {
  const sf_sheet& s = sheet_approved_table();
  ASSERT_EQ(s.fields.size(), 152u);
  const pmas_item it = blank_item();
  const std::vector<tbl_field> si = sf_fields(s, it, 1, 1), grav = sf_fields(s, it, 1, 0);
  const std::vector<std::pair<int, int>> both = {{4, 5},     {5, 110},   {110, 6},  {6, 111},  {111, 7},
                                                 {13, 94},   {94, 14},   {14, 112}, {112, 24}, {24, 34},
                                                 {34, 122},  {122, 132}, {132, 44}, {44, 54},  {64, 74},
                                                 {74, 84},   {84, 15},   {93, 95},  {108, 109}, {109, 0}};
  for (const auto& [from, to] : both) {
    EXPECT_EQ(si[static_cast<size_t>(from)].next, to) << from;
    EXPECT_EQ(grav[static_cast<size_t>(from)].next, to) << from;
    EXPECT_EQ(si[static_cast<size_t>(to)].prev, from) << to;
  }
  for (int u = 0; u < 10; ++u) {
    const size_t ie = 54 + u, tension = 142 + u, cap = 64 + u;
    EXPECT_EQ(si[ie].next, static_cast<int>(cap)) << u;
    EXPECT_EQ(grav[ie].next, static_cast<int>(tension)) << u;
    EXPECT_EQ(si[tension].next, static_cast<int>(cap)) << u;  // reached by a click
    EXPECT_EQ(si[cap].prev, static_cast<int>(tension)) << u;
    EXPECT_EQ(si[tension].prev, static_cast<int>(ie)) << u;
  }
  EXPECT_EQ(si[0].prev, 109);
  // SI: every field but the ten initial tensions once on the walk from the name; gravitational:
  // all 152.
  for (const auto* f : {&si, &grav}) {
    std::vector<int> seen(152, 0);
    int at = 0, steps = 0;
    do {
      ++seen[static_cast<size_t>(at)];
      at = (*f)[static_cast<size_t>(at)].next;
    } while (at != 0 && ++steps < 200);
    const int tensions = static_cast<int>(std::count(seen.begin() + 142, seen.end(), 1));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), f == &si ? 142 : 152);
    EXPECT_EQ(tensions, f == &si ? 0 : 10);
  }
}

TEST(SheetValues, CaptionsByKind) {
  EXPECT_EQ(pm_test::u8(sf_caption(1)), "杭種   : ＰＨＣ（打込み）杭");
  EXPECT_EQ(pm_test::u8(sf_caption(2)), "杭種   : ＰＨＣ（埋込み）杭");
  EXPECT_EQ(pm_test::u8(sf_caption(8)), "杭種   : ＨＣ－ＴＯＰ杭");
  EXPECT_STREQ(sf_caption(0), "");
  EXPECT_STREQ(sf_caption(9), "");
}

class PileSheets : public Program {};

// The root window of the maintenance, as the shell makes it, for a sheet opened in a body.
void sheet_window() {
  tw_table_init();
  pm_shell().win.root = tw_create(0, 0, XW_SCREEN_W, XW_SCREEN_H, 40);
}

// Every sheet the program reaches, as drawn on the installed masters: the eight kinds of the
// first guideline record and the approved-method record, each kept as a picture of the screen.
TEST_F(PileSheets, EachReachableSheetAsDrawn) {
  const std::string built = std::string(KOBU_BUILD_DIR) + "/masters-install/zmast/";
  write("C:\\KOBU\\Zmast\\FTPMAS.DAT", kobu_test::TempRoot::read_file(built + "FTPMAS.DAT"));
  write("C:\\KOBU\\Zmast\\FTPMAS2.DAT", kobu_test::TempRoot::read_file(built + "FTPMAS2.DAT"));
  pm_sheets_bind();
  const char* const kNames[9] = {"phc_driven", "phc_embedded", "steel_pipe", "steel_encased", "cast_in_place",
                                 "tb", "prc", "nodular", "approved"};
  std::string keys = "move Form1.wi00 400 100\nkey Enter\n";  // guideline record 1
  for (int g = 0; g < 8; ++g)
    keys += "key Enter\nkey Enter\nsnapshot Form1 " + root_.host() + "/" + kNames[g] + ".png" +
            "\nkey Escape\nkey Escape\nkey Down\n";
  keys += "key Escape\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Enter\n";  // record 5
  keys += "snapshot Form1 " + root_.host() + "/approved.png\nkey Escape\nkey Escape\nkey Escape\nkey Escape\nkey Escape\n";
  xw_log_enable(true);
  const std::string why = run(keys);
  for (int syu = 1; syu <= 9; ++syu) mas_sheet_bind(syu, nullptr);
  ASSERT_EQ(why, "") << out_;
  // The TB sheet's kind line beside the short name (row 3, column 75), where no label covers it.
  bool tb_line = false;
  for (const std::string& l : xw_log()) tb_line |= l.rfind("text 0 600 48 ", 0) == 0 && l.find("杭種   : ＴＢ") != std::string::npos;
  EXPECT_TRUE(tb_line);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    plat_surface img;
    ASSERT_TRUE(ras_load_png(root_.host() + "/" + name + ".png", img));
    EXPECT_EQ(img.width, XW_SCREEN_W);
    EXPECT_EQ(img.height, XW_SCREEN_H);
    EXPECT_TRUE(kobu_test::snapshot_check(img, std::string("tests/pilemaster/master/snapshots/sheet_") + name + ".png"));
  }
}

// Values typed on the TB and approved-method sheets in a whole run reach the 2001 master as
// the floats the sheets store, big-endian at their places: Ie typed in hundreds (1234 gives
// 123400 cm4) and the approved item's concrete modulus of 100 N/mm2 in t/cm2.
TEST_F(PileSheets, TypedTbAndApprovedValuesReachTheMaster) {
  const std::string built = std::string(KOBU_BUILD_DIR) + "/masters-install/zmast/";
  write("C:\\KOBU\\Zmast\\FTPMAS.DAT", kobu_test::TempRoot::read_file(built + "FTPMAS.DAT"));
  write("C:\\KOBU\\Zmast\\FTPMAS2.DAT", kobu_test::TempRoot::read_file(built + "FTPMAS2.DAT"));
  pm_sheets_bind();
  std::string keys = "move Form1.wi00 400 100\nkey Enter\n";
  keys += "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n";  // group 6, TB
  for (int k = 0; k < 12; ++k) keys += "key Enter\n";  // from the name to Ie of [ 1 ]
  keys += "key 1\nkey 2\nkey 3\nkey 4\nkey Enter\nkey Escape\nkey Escape\nkey Escape\n";
  keys += "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Enter\n";  // record 5
  for (int k = 0; k < 5; ++k) keys += "key Enter\n";  // to the concrete modulus
  keys += "key 1\nkey 0\nkey 0\nkey Enter\nkey Escape\nkey Escape\nkey Escape\nkey Escape\nkey Escape\n";
  const std::string why = run(keys);
  for (int syu = 1; syu <= 9; ++syu) mas_sheet_bind(syu, nullptr);
  ASSERT_EQ(why, "") << out_;
  const std::string b = file("C:\\KOBU\\Zmast\\FTPMAS2.DAT");
  ASSERT_EQ(b.size(), 1239536u);
  auto stored = [&b](int rec, int group, int n) {
    const size_t at = 32 + sizeof(pmas_rec) * static_cast<size_t>(rec) + offsetof(pmas_rec, groups) +
                      sizeof(pmas_kind) * static_cast<size_t>(group) + offsetof(pmas_kind, items) + 140 + 4 * static_cast<size_t>(n);
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  };
  EXPECT_EQ(stored(0, 5, PMAS_SIZE_FIRST + PMAS_IE), 123400.0f);
  EXPECT_FLOAT_EQ(stored(4, 0, PMAS_E_CONC), kgf_of(100, kG * 10));  // 1.0197163 t/cm2
}

// An item of a group without a pile kind opens no sheet and says so.
TEST_F(PileSheets, AnItemWithoutAKindOpensNothingAndSaysSo) {
  pm_sheets_bind();
  const std::string why = run(
      "move Form1.wi00 400 100\nkey Enter\nkey Enter\nkey Enter\nanswer ok\n"
      "key Escape\nkey Escape\nkey Escape\nkey Escape\n");
  for (int syu = 1; syu <= 9; ++syu) mas_sheet_bind(syu, nullptr);
  ASSERT_EQ(why, "") << out_;
  EXPECT_EQ(recorded("mbox"), (std::vector<std::string>{"確認 | 杭種 0 の入力画面はありません。"}));
}

// The copies of the approved-method formulas' bounds: drawn as the sheet opens and again when
// their field is edited (field 102 on rows 37 and 38; field 100 has none).
TEST_F(PileSheets, EditingABoundRedrawsItsCopies) {
  std::string keys = "move Form1.wi00 400 100\n";
  // From the name: the 17 heading fields, ten columns of eleven in SI mode, fields 95 to 101.
  for (int k = 0; k < 17 + 110 + 7; ++k) keys += "key Enter\n";
  keys += "key 7\nkey Enter\nkey Escape\n";
  const unit_mode si(1);
  pmas_item item = blank_item();
  item.f[29] = 3.0f;
  std::vector<std::string> log;
  ASSERT_EQ(inside(keys,
                   [&] {
                     sheet_window();
                     xw_log_enable(true);
                     sf_open(sheet_approved_table(), &item, 1);
                     log = xw_log();
                     xw_log_enable(false);
                   }),
            "");
  EXPECT_FLOAT_EQ(item.f[29], 7.0f);
  auto drawn = [&log](int col, int row, const char* text) {
    int n = 0;
    const std::string at = "text 0 " + std::to_string(8 * col) + " " + std::to_string(16 * row) + " ";
    for (const std::string& l : log)
      if (l.rfind(at, 0) == 0 && l.find(std::string("\"") + text + "\"") != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(drawn(95, 37, "  3.0"), 1);  // as the sheet opened
  EXPECT_EQ(drawn(88, 38, "  3.0"), 1);
  EXPECT_EQ(drawn(95, 37, "  7.0"), 1);  // after the edit
  EXPECT_EQ(drawn(88, 38, "  7.0"), 1);
  EXPECT_EQ(drawn(48, 38, "  0.0"), 2);  // field 99's copy: as it opened and as Enter passed it
  EXPECT_EQ(drawn(95, 41, "  0.0"), 1);  // field 108's, not passed: as it opened only
}

// A 1991 sheet reaching below the sheet area is cleared whole when it closes: the TB sheet's
// last text row is 44.
TEST_F(PileSheets, ALowSheetIsClearedWhole) {
  EXPECT_EQ(sf_last_row(sheet_tb_table(0), 0), 44);
  EXPECT_EQ(sf_last_row(sheet_approved_table(), 0), 45);
  EXPECT_EQ(sf_last_row(sheet_approved_table(), 1), 42);
  pmas_item item = blank_item();
  auto opened = [&](int set) {
    std::vector<std::string> log;
    EXPECT_EQ(inside("move Form1.wi00 400 100\nkey Escape\n",
                     [&] {
                       sheet_window();
                       xw_log_enable(true);
                       sf_open(sheet_tb_table(set), &item, set);
                       log = xw_log();
                       xw_log_enable(false);
                     }),
              "");
    TearDown();
    SetUp();
    return log;
  };
  const std::vector<std::string> low = opened(0);
  ASSERT_FALSE(low.empty());
  EXPECT_EQ(low.back().rfind("fill 0 310 687 691 ", 0), 0u) << low.back();
  // The 2001 sheets stay within the area.
  for (const std::string& l : opened(1)) EXPECT_EQ(l.rfind("fill 0 310 687", 0), std::string::npos) << l;
}

// A capacity typed on the PHC sheet in a whole run reaches the 2001 master as the float of the
// typed kN in t, big-endian at its place in the file.
TEST_F(PileSheets, ACapacityTypedOnThePhcSheetReachesTheMaster) {
  pm_sheets_bind();
  std::string keys =
      "move Form1.wi00 400 100\n"
      "key F2\npress Form1.wi00 804 70\nrelease Form1.wi00 804 70\nkey 1\nkey Escape\n"  // guideline 1 is No. 1
      "key Enter\nkey F2\npress Form1.wi00 804 70\nrelease Form1.wi00 804 70\nkey 1\nkey Escape\n"  // group 0 PHC
      "key Enter\nkey Enter\n";  // group 0, item 0: the sheet
  for (int k = 0; k < 13; ++k) keys += "key Enter\n";  // from the name to column [ 1 ]'s long-term capacity
  keys += "key 4\nkey 9\nkey 0\nkey Enter\n";  // "   0.0" becomes "490 .0": 490 kN
  keys += "key Escape\nkey Escape\nkey Escape\nkey Escape\nkey Escape\n";
  const std::string why = run(keys);
  for (int syu = 1; syu <= 9; ++syu) mas_sheet_bind(syu, nullptr);
  ASSERT_EQ(why, "") << out_;
  const std::string b = file("C:\\KOBU\\Zmast\\FTPMAS2.DAT");
  ASSERT_EQ(b.size(), 1239536u);
  const size_t item = 32 + offsetof(pmas_rec, groups) + offsetof(pmas_kind, items);
  EXPECT_EQ(b[32], 1);  // guideline No.
  EXPECT_EQ(b[32 + offsetof(pmas_rec, groups)], 1);  // group 0 is PHC
  EXPECT_EQ(b[item + offsetof(pmas_item, kind)], 1);
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | static_cast<uint8_t>(b[item + 140 + 4 * kRaLong1 + i]);
  float stored;
  std::memcpy(&stored, &bits, 4);
  EXPECT_FLOAT_EQ(stored, kgf_of(490, kG));
}

}  // namespace
