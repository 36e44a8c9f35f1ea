// Unit conversions of the foundation records: each routine there and back gives the record
// again within float rounding, the listed fields take their factors, the conditions leave
// records and items alone, and the gravitational constant lives in the conversion helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/foundation/si_conv.h"

namespace {

template <class T>
T random_record(uint32_t seed) {
  T r;
  std::mt19937 g(seed);
  std::uniform_real_distribution<float> v(-500.0f, 500.0f);
  auto* p = reinterpret_cast<unsigned char*>(&r);
  for (size_t off = 0; off + 4 <= sizeof r; off += 4) {
    const float f = v(g);
    std::memcpy(p + off, &f, 4);
  }
  return r;
}

float at(const void* rec, size_t off) {
  float f;
  std::memcpy(&f, static_cast<const unsigned char*>(rec) + off, 4);
  return f;
}
void set(void* rec, size_t off, float f) {
  std::memcpy(static_cast<unsigned char*>(rec) + off, &f, 4);
}

// Every float of b equals the one of a within float rounding of one multiply and one divide.
template <class T>
void expect_same(const T& a, const T& b) {
  for (size_t off = 0; off + 4 <= sizeof a; off += 4) {
    const float x = at(&a, off), y = at(&b, off);
    if (std::isnan(x)) continue;
    EXPECT_NEAR(y, x, std::fabs(x) * 3e-7f) << "byte " << off;
  }
}

template <class T>
void round_trip(void (*conv)(T*, int32_t, int), T rec) {
  const T before = rec;
  conv(&rec, 1, 1);
  conv(&rec, 1, 0);
  expect_same(before, rec);
  T other = before;
  conv(&other, 1, 2);  // any other direction changes nothing
  EXPECT_EQ(std::memcmp(&other, &before, sizeof before), 0);
}

TEST(FoundConv, EveryRoutineThereAndBackGivesTheRecordAgain) {
  ftpil_rec pl = random_record<ftpil_rec>(1);
  pl.group[0] = 2;
  round_trip(plst_conv, pl);
  round_trip(outp_conv, random_record<ftoutp_rec>(2));
  round_trip(skihon_conv, random_record<s_kihon_rec>(3));
  round_trip(ssui_conv, random_record<fts_sui_rec>(4));
  ftsig_rec sg = random_record<ftsig_rec>(5);
  sg.n = 7;
  round_trip(sig_conv, sg);
  round_trip(kyopi_conv, random_record<ftkyopi_rec>(6));
  round_trip(lbgrp_conv, random_record<lbgrp_rec>(7));
  k_psan_rec ps = random_record<k_psan_rec>(8);
  ps.kind[0] = 4, ps.kind[1] = 1, ps.kind[2] = 7;
  round_trip(psan_conv, ps);
  round_trip(dkiso_conv, random_record<t_dkiso_rec>(10));
  for (uint8_t route : {0, 1}) {
    ftverp_rec vp = random_record<ftverp_rec>(9);
    vp.kind = 5;
    vp.route = route;
    round_trip(verp_conv, vp);
  }
}

TEST(FoundConv, FieldsTakeTheirFactors) {
  ftoutp_rec o{};
  set(&o, 24, 1.0f), set(&o, 28, 1.0f), set(&o, 36, 2.0f), set(&o, 576, 10.0f);
  set(&o, 652, 3.0f), set(&o, 656, 1.0f);
  o.NS = 2.0f, o.res_52[0] = 7;
  outp_conv(&o, 1, 0);
  EXPECT_FLOAT_EQ(o.NS, 2.0f * 9.80665f);  // the snow axial force is a force
  EXPECT_EQ(o.res_52[0], 7);
  EXPECT_FLOAT_EQ(at(&o, 24), 9.80665f);
  EXPECT_FLOAT_EQ(at(&o, 28), 1.0f);  // Df is a length
  EXPECT_FLOAT_EQ(at(&o, 36), 2.0f * 9.80665f);
  EXPECT_FLOAT_EQ(at(&o, 576), 0.980665f);
  EXPECT_FLOAT_EQ(at(&o, 652), 3.0f * 9.80665f);
  EXPECT_EQ(o.gw, 0);

  // K_PSAN allowable moments: kinds 4, 1, 4 -> floats 244, 256 ... moments, 248 ... stresses.
  k_psan_rec p{};
  p.kind[0] = 4, p.kind[1] = 1, p.kind[2] = 4;
  for (size_t off = 244; off <= 336; off += 4) set(&p, off, 1.0f);
  set(&p, 64, 1.0f), set(&p, 484, 1.0f), set(&p, 72, 1.0f);
  psan_conv(&p, 1, 0);
  EXPECT_FLOAT_EQ(at(&p, 244), 9.80665f);
  EXPECT_FLOAT_EQ(at(&p, 248), 0.0980665f);
  EXPECT_FLOAT_EQ(at(&p, 252), 9.80665f);
  EXPECT_FLOAT_EQ(at(&p, 256), 9.80665f);
  EXPECT_FLOAT_EQ(at(&p, 260), 0.0980665f);
  EXPECT_FLOAT_EQ(at(&p, 64), 98.0665f);
  EXPECT_FLOAT_EQ(at(&p, 484), 9.80665f);
  EXPECT_FLOAT_EQ(at(&p, 72), 0.0980665f);
  // Kind 7 (PRC) converts its allowable moments as moments too.
  k_psan_rec q{};
  q.kind[1] = 7;
  set(&q, 248, 1.0f), set(&q, 244, 1.0f);
  psan_conv(&q, 1, 0);
  EXPECT_FLOAT_EQ(at(&q, 248), 9.80665f);
  EXPECT_FLOAT_EQ(at(&q, 244), 0.0980665f);
}

TEST(FoundConv, ConditionsLeaveRecordsAndItemsAlone) {
  // A pile list entry without a pile type entry is left whole; a size without a diameter too.
  for (int8_t g : {0, -1}) {
    ftpil_rec p = random_record<ftpil_rec>(11);
    p.group[0] = static_cast<uint8_t>(g);
    const ftpil_rec before = p;
    plst_conv(&p, 1, 0);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
  }
  ftpil_rec p{};
  p.group[0] = 1;
  p.size[0][0].dia = 400.0f, p.size[0][0].ra_long = 1.0f, p.size[0][0].e_conc = 1.0f;
  p.size[0][1].dia = 0.0005f, p.size[0][1].ra_long = 1.0f;
  plst_conv(&p, 1, 0);
  EXPECT_FLOAT_EQ(p.size[0][0].ra_long, 9.80665f);
  EXPECT_FLOAT_EQ(p.size[0][0].e_conc, 98.0665f);
  EXPECT_FLOAT_EQ(p.size[0][1].ra_long, 1.0f);

  ftsig_rec s = random_record<ftsig_rec>(12);
  s.n = 0;
  const ftsig_rec sb = s;
  sig_conv(&s, 1, 0);
  EXPECT_EQ(std::memcmp(&s, &sb, sizeof s), 0);
  s.n = 30000;  // more nodes than the record holds: only those it holds
  sig_conv(&s, 1, 0);
  EXPECT_FLOAT_EQ(s.node[FTSIG_NODES - 1].M, sb.node[FTSIG_NODES - 1].M * 9.80665f);
  EXPECT_FLOAT_EQ(s.node[FTSIG_NODES - 1].S, sb.node[FTSIG_NODES - 1].S * 9.80665f);
  EXPECT_EQ(s.node[FTSIG_NODES - 1].depth, sb.node[FTSIG_NODES - 1].depth);  // m stays
  EXPECT_EQ(s.L, sb.L);

  // The qu layers at 1160 of a record with a formula route stay as they are (kN/m2); the pile
  // kind 5 converts the float at 88.
  ftverp_rec v{};
  v.kind = 5, v.route = 1;
  set(&v, 88, 1.0f), set(&v, 1160, 1.0f), set(&v, 2300, 1.0f);
  verp_conv(&v, 1, 0);
  EXPECT_FLOAT_EQ(at(&v, 88), 9.80665f);
  EXPECT_FLOAT_EQ(at(&v, 1160), 1.0f);
  EXPECT_FLOAT_EQ(at(&v, 2300), 0.0980665f);
  v.route = 0;
  verp_conv(&v, 1, 1);
  EXPECT_FLOAT_EQ(at(&v, 1160), 1.0f / 9.80665f);
}

// Gravity is named once (KOBU_GRAVITY and its conversions, common/recfile/records/limits.h):
// no foundation source writes it as a number, and the conversion module uses the names.
TEST(FoundConv, GravityOnlyInTheConversionHelpers) {
  const char* src = std::getenv("KOBU_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  const std::filesystem::path dir = std::filesystem::path(src) / "engine" / "foundation";
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(f.path());
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    const bool has = text.str().find("9.80665") != std::string::npos ||
                     text.str().find("0.0980665") != std::string::npos;
    EXPECT_FALSE(has) << f.path();
    if (f.path().filename() == "si_conv.cpp") {
      EXPECT_NE(text.str().find("KOBU_GRAVITY"), std::string::npos) << f.path();
    }
  }
  EXPECT_GT(files, 3);
}

}  // namespace
