// The master values against the cited public sources (tests/masters/cited_values.tsv) and the
// values that follow from others, recomputed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "masters/build.h"
#include "tests/support/temp_root.h"

namespace {

struct MasterCells {
  master_set set;
  master_diag diag;
  std::map<std::string, const parsed_table*> tables;
  std::set<std::string> marked;  // "TABLE/record/column[k]" of every marked value

  MasterCells() {
    const std::string src = kobu_test::source_dir() + "/masters";
    bool ok = load_master_set(src + "/m1", set, diag);
    ok = load_pile_masters(src + "/piles", set, diag) && ok;
    EXPECT_TRUE(ok) << (diag.errors.empty() ? "" : diag.errors[0]);
    for (const auto& t : set.tables) tables[t.def->table] = &t;
    for (const auto& p : set.piles) tables[p.items.def->table] = &p.items;
    for (const auto& v : diag.review) {
      const std::string at = v.table + "/" + std::to_string(v.record) + "/";
      if (v.column.find('[') != std::string::npos) {
        marked.insert(at + v.column);
        continue;
      }
      // A marked list marks every element; a plain cell is element 1 of its column.
      const master_column* c = column(v.table, v.column);
      const int n = c && c->count > 1 ? static_cast<int>(std::count(v.value.begin(), v.value.end(), ',')) + 1 : 1;
      for (int k = 1; k <= n; ++k) marked.insert(at + key(c, v.column, k));
    }
  }

  static std::string key(const master_column* c, const std::string& name, int k) {
    return c && c->count > 1 ? name + "[" + std::to_string(k) + "]" : name;
  }

  const master_column* column(const std::string& table, const std::string& name) const {
    auto t = tables.find(table);
    if (t == tables.end()) return nullptr;
    for (const auto& c : t->second->def->columns)
      if (name == c.name) return &c;
    return nullptr;
  }

  // Element k (1-based) of a numeric column of record `record`.
  double value(const parsed_table& t, int record, const master_column& c, int k) const {
    const uint8_t* at = t.records[record - 1].data() + c.offset + (k - 1) * c.stride;
    switch (c.type) {
      case col_type::f32: { float f; std::memcpy(&f, at, 4); return f; }
      case col_type::i32: { int32_t v; std::memcpy(&v, at, 4); return v; }
      case col_type::i16: { int16_t v; std::memcpy(&v, at, 2); return v; }
      case col_type::i8: return static_cast<int8_t>(*at);
      case col_type::u8: return *at;
      case col_type::text: break;
    }
    return NAN;
  }

  // The value at "column" or "column[k]"; false when the table, record or column is unknown.
  bool lookup(const std::string& table, int record, const std::string& col, double& out) const {
    std::string name = col;
    int k = 1;
    if (size_t b = col.find('['); b != std::string::npos) {
      name = col.substr(0, b);
      k = std::atoi(col.c_str() + b + 1);
    }
    auto t = tables.find(table);
    const master_column* c = column(table, name);
    if (t == tables.end() || !c || c->type == col_type::text || record < 1 ||
        record > static_cast<int>(t->second->records.size()) || k < 1 || k > c->count)
      return false;
    out = value(*t->second, record, *c, k);
    return true;
  }
  bool is_marked(const std::string& table, int record, const std::string& col) const {
    return marked.count(table + "/" + std::to_string(record) + "/" + col) > 0;
  }
};

struct Cited {
  std::string source, table, column, rule;
  int record;
  double value;
  int line;
};

std::vector<Cited> cited_values() {
  std::istringstream in(kobu_test::TempRoot::read_file(kobu_test::source_dir() +
                                                       "/tests/masters/cited_values.tsv"));
  std::vector<Cited> out;
  std::string line;
  bool header = false;
  for (int lineno = 1; std::getline(in, line); ++lineno) {
    if (line.empty() || line[0] == '#') continue;
    if (!header) {
      header = true;
      continue;
    }
    std::istringstream cells(line);
    Cited c{};
    std::string rec, val;
    std::getline(cells, c.source, '\t');
    std::getline(cells, c.table, '\t');
    std::getline(cells, rec, '\t');
    std::getline(cells, c.column, '\t');
    std::getline(cells, val, '\t');
    std::getline(cells, c.rule, '\t');
    c.record = std::atoi(rec.c_str());
    c.value = std::strtod(val.c_str(), nullptr);
    c.line = lineno;
    out.push_back(c);
  }
  return out;
}

// What the master stores for a cited value.
double stored_for(const Cited& c) { return c.rule == "2x" ? 2 * c.value : c.value; }

std::string where(const Cited& c) {
  return "cited_values.tsv:" + std::to_string(c.line) + ": " + c.table + " " +
         std::to_string(c.record) + " " + c.column;
}

TEST(CitedValues, EveryCitedValueIsTheConfirmedTableValue) {
  MasterCells m;
  const auto cited = cited_values();
  ASSERT_GT(cited.size(), 100u);
  for (const auto& c : cited) {
    ASSERT_TRUE(c.rule == "=" || c.rule == "2x") << where(c) << ": rule " << c.rule;
    double v = 0;
    ASSERT_TRUE(m.lookup(c.table, c.record, c.column, v)) << where(c) << ": no such value";
    EXPECT_NEAR(v, stored_for(c), 1e-4 * std::max(1.0, std::fabs(v))) << where(c);
    EXPECT_FALSE(m.is_marked(c.table, c.record, c.column)) << where(c) << ": still marked";
  }
}

// Columns that hold quantities taken from a source (codes, references, names and the
// dimensions that define an entry are not listed).
const std::map<std::string, std::vector<std::string>>& quantity_columns() {
  static const std::map<std::string, std::vector<std::string>> cols = {
      {"MLOAD", {"snow", "live"}},
      {"MSLBDL", {"value"}},
      {"MCONC", {"fc", "gamma", "e", "g", "fc_long", "fc_short", "fs_long", "fs_short",
                 "fa_long_top", "fa_long_other", "fa_short_top", "fa_short_other"}},
      {"MTETSU", {"f", "ft_long", "ft_short", "wft_long", "wft_short"}},
      {"WK_SUNPO", {"b", "d"}},
      {"WK_KDKEI", {"fc", "fb", "ft", "fs"}},
      {"WK_KYODO", {"fc", "ft", "fb", "fs", "e", "fcv"}},
      {"WK_KGTAI", {"shear", "slip", "capacity"}},
      {"WK_SEINO", {"pitch", "multiplier"}},
      {"WK_MENSEN", {"t", "g"}},
      {"WK_KANA", {"capacity", "steel_f", "area"}},
      {"SNOWS", {"depth", "f_long", "f_short", "f_seismic_beam", "f_seismic", "f_wind"}},
      {"WKHAN", {"q_unit", "drift_div"}},
      {"OUR_K", {"torsion", "alpha_min"}},
      {"HOKE", {"ds_2x4", "ds_wrc"}},
      {"JIS_K", {"z", "tc", "co", "v0"}},
      {"FTKYOPI", {"mat_cover"}},
      {"GHAN", {"bond_check"}},
      {"FTPMAS2_ITEM", {"prestress", "steel_fy", "corr_out", "corr_in", "conc_fc", "ld_limit",
                        "ld_reduce", "joint_reduce", "coef", "coef_b", "e_conc", "e_steel",
                        "dia", "thick", "ld_cap9", "ld_cap8", "ld_cap7", "ld_cap6", "ld_cap5",
                        "ae", "ie", "ra_long", "ra_short", "ra_ground"}}};
  return cols;
}

// Values the tests recompute from others instead of citing: concrete stresses from Fc (and Fc
// from the grade name) in masters_test, pile sections from the dimensions in piles_test, the
// small-beam live load, the roof snow, the short-term concrete shear and bond, the sheathing
// shear of the long nails and the bolt stresses below.
bool derived(const std::string& table, int record, const std::string& col) {
  if (table == "MCONC")
    return col == "fc" || col == "fc_long" || col == "fc_short" || col == "fs_long" ||
           col == "fa_long_top" || col == "fa_long_other" ||
           (record <= 5 && (col == "fs_short" || col == "fa_short_top" || col == "fa_short_other"));
  if (table == "MLOAD") return col == "live[2]" || col == "snow";
  if (table == "WK_KGTAI") return col == "shear" && (record == 5 || record == 6 || record >= 11);
  if (table == "MTETSU") return record >= 7;
  if (table == "FTPMAS2_ITEM") return col.rfind("ae[", 0) == 0 || col.rfind("ie[", 0) == 0;
  return false;
}

TEST(CitedValues, EveryConfirmedQuantityIsCitedOrDerived) {
  MasterCells m;
  std::set<std::string> cited;
  for (const auto& c : cited_values())
    cited.insert(c.table + "/" + std::to_string(c.record) + "/" + c.column);
  int confirmed = 0;
  for (const auto& [table, cols] : quantity_columns()) {
    auto t = m.tables.find(table);
    ASSERT_NE(t, m.tables.end()) << table;
    for (const auto& name : cols) {
      const master_column* c = m.column(table, name);
      ASSERT_NE(c, nullptr) << table << " " << name;
      for (int r = 1; r <= static_cast<int>(t->second->records.size()); ++r)
        for (int k = 1; k <= c->count; ++k) {
          const std::string col = MasterCells::key(c, name, k);
          // 0 is "none" (no snow on a floor, an unused size column).
          if (m.value(*t->second, r, *c, k) == 0 || m.is_marked(table, r, col)) continue;
          ++confirmed;
          EXPECT_TRUE(cited.count(table + "/" + std::to_string(r) + "/" + col) ||
                      derived(table, r, col))
              << table << " record " << r << " " << col
              << " is unmarked but neither cited nor recomputed";
        }
    }
  }
  EXPECT_GT(confirmed, 150);
}

TEST(CitedValues, DerivedValuesFollowFromTheirInputs) {
  MasterCells m;
  auto at = [&](const char* table, int r, const char* col) {
    double v = NAN;
    EXPECT_TRUE(m.lookup(table, r, col, v)) << table << " " << r << " " << col;
    return v;
  };
  // Lumber: long-term 1.1 F / 3 and short-term 2 F / 3 of the confirmed base strengths agree
  // with those of the cited strengths to the 0.01 N/mm2 of a printed allowable stress.
  int lumber = 0;
  for (const auto& c : cited_values()) {
    if (c.table != "WK_KYODO" || c.column == "fcv") continue;
    const double f = at("WK_KYODO", c.record, c.column.c_str());
    EXPECT_NEAR(1.1 * f / 3, 1.1 * c.value / 3, 0.005) << where(c);
    EXPECT_NEAR(2 * f / 3, 2 * c.value / 3, 0.005) << where(c);
    ++lumber;
  }
  EXPECT_EQ(lumber, 6 * 4 + 4);
  // Nails: the stored short-term capacity is twice the cited long-term base value (rule "2x"
  // of the cited table, checked above).
  // Small beams carry the floor live load.
  for (int r = 1; r <= 12; ++r)
    EXPECT_EQ(at("MLOAD", r, "live[2]"), at("MLOAD", r, "live[1]")) << "MLOAD " << r;
  // Roofs: the snow load is the depth times the unit weight per cm.
  for (int r = 13; r <= 14; ++r)
    EXPECT_EQ(at("MLOAD", r, "snow"), at("SNOWS", 1, "depth") * at("SNOWS", 1, "unit_weight"))
        << "MLOAD " << r;
  // Concrete Fc18-30: short-term shear and bond 1.5 x long term (stricter than the Order's 2 x
  // for Fc <= 21).
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(at("MCONC", r, "fs_short"), 1.5 * at("MCONC", r, "fs_long")) << "MCONC " << r;
    EXPECT_EQ(at("MCONC", r, "fa_short_top"), 1.5 * at("MCONC", r, "fa_long_top")) << r;
    EXPECT_EQ(at("MCONC", r, "fa_short_other"), 1.5 * at("MCONC", r, "fa_long_other")) << r;
  }
  // CN75 and CN90 have no published sheathing value: their shear is their framing capacity,
  // below the calibrated 1000 / 1100 N.
  for (int r : {5, 6, 11, 12, 13, 14}) {
    EXPECT_EQ(at("WK_KGTAI", r, "shear"), at("WK_KGTAI", r, "capacity")) << "WK_KGTAI " << r;
    EXPECT_LT(at("WK_KGTAI", r, "shear"), 1000) << "WK_KGTAI " << r;
  }
  // Anchor bolts (N/cm2): tension F/1.5 long, F short; shear of structural steel F/(1.5 sqrt 3)
  // long and F/sqrt 3 short, rounded down to 1 N/mm2.
  for (int r = 7; r <= 8; ++r) {
    const double f = at("MTETSU", r, "f");
    auto down = [](double v) { return std::floor(v / 100) * 100; };
    EXPECT_EQ(at("MTETSU", r, "ft_long"), down(f / 1.5)) << r;
    EXPECT_EQ(at("MTETSU", r, "ft_short"), f) << r;
    EXPECT_EQ(at("MTETSU", r, "wft_long"), down(f / (1.5 * std::sqrt(3.0)))) << r;
    EXPECT_EQ(at("MTETSU", r, "wft_short"), down(f / std::sqrt(3.0))) << r;
    // Stricter than the Order's F/2 for finished bolts.
    EXPECT_LT(at("MTETSU", r, "wft_long"), f / 2) << r;
  }
  // Tie rods: stress area pi/4 (d - 0.9382 P)^2 of the coarse thread (M12 P1.75, M16 P2).
  const double pitch[2] = {1.75, 2.0};
  for (int r = 8; r <= 9; ++r) {
    const double d = at("WK_KANA", r, "diameter");
    const double as = 3.14159265358979 / 4 * std::pow(d - 0.9382 * pitch[r - 8], 2);
    EXPECT_NEAR(at("WK_KANA", r, "area"), as, 0.5) << "WK_KANA " << r;
  }
  // The ground: the short-term allowable pressure of the common foundation conditions is twice
  // the long-term one (H13 MLIT notification 1113).
  EXPECT_GT(at("FTKYOPI", 1, "fe"), 0);
  EXPECT_EQ(at("FTKYOPI", 1, "fe_short"), 2 * at("FTKYOPI", 1, "fe"));
  // The wall face of 9 mm plywood: 10 published nail values over 910 mm reproduce its
  // multiplier at 1.96 kN/m within 1 %.
  const double p = at("WK_KGTAI", 1, "shear"), m1 = at("WK_SEINO", 1, "multiplier");
  EXPECT_NEAR(p * 9 / 0.91, m1 * 1960, m1 * 1960 * 0.01);
}

TEST(UnconfirmedCount, CountsEveryMarkedValueAndTheBuildPrintsIt) {
  const master_def* def = master_def_find("MLOAD");
  ASSERT_NE(def, nullptr);
  parsed_table t;
  master_diag d;
  ASSERT_TRUE(parse_table(*def, "MLOAD.tsv",
                          "no\tname\ttext\tsnow\tlive\n"
                          "1\tA\ta\t0?D\t[1,2,3,4]?N\n"
                          "2\tB\tb\t5?\t1,2?N,3?D,4\n",
                          t, d));
  const unconfirmed_count n = count_unconfirmed(d);
  EXPECT_EQ(n.named, 5u);
  EXPECT_EQ(n.decision, 2u);
  EXPECT_EQ(n.other, 1u);
  EXPECT_EQ(n.total(), 8u);

  MasterCells m;
  const size_t want = count_unconfirmed(m.diag).total();
  EXPECT_GT(want, 0u);
  kobu_test::TempRoot root;
  const std::string src = kobu_test::source_dir() + "/masters";
  const std::string cmd = std::string(MKMASTERS_EXE) + " --piles " + src + "/piles " + src +
                          "/m1 " + root.host() + "/inst >" + root.host() + "/out";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string out = kobu_test::TempRoot::read_file(root.host() + "/out");
  EXPECT_NE(out.find("mkmasters: " + std::to_string(want) + " unconfirmed values ("),
            std::string::npos)
      << out;
}

}  // namespace
