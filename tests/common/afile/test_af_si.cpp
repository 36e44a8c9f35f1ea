#include <set>
#include <vector>

#include "common/afile/af_si_table.h"
#include "tests/common/afile/af_fixture.h"

namespace {

template <class T>
void put(std::vector<unsigned char>& b, size_t off, T v) { std::memcpy(b.data() + off, &v, sizeof v); }
template <class T>
T get(const std::vector<unsigned char>& b, size_t off) {
  T v;
  std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}

class AfSi : public AfTest {
 protected:
  std::vector<unsigned char> rec(int no, int n = 1) {
    return std::vector<unsigned char>(static_cast<size_t>(af_recsize(no)) * n, 0);
  }
};

TEST_F(AfSi, SwitchOffConvertsNothing) {
  auto b = rec(0);
  put<float>(b, 24, 300.0f);
  const auto orig = b;
  for (int no : {0, 1, 19, 369, 4, -1, 9999}) EXPECT_EQ(af_fcv_si(no, 1, b.data()), 0);
  EXPECT_EQ(b, orig);
}

TEST_F(AfSi, TableRowsFitTheirRecordsAndNeverOverlap) {
  ASSERT_TRUE(af_si_table_ok());
  EXPECT_EQ(af_si_rows(), 104);
  auto width = [](char t) { return t == 'd' ? 8 : t == 'h' ? 2 : 4; };
  for (const si_row& r : af_si_table()) {
    for (int no : r.nos) EXPECT_EQ(af_recsize(no), r.size) << no;
    for (const auto* branch : {&r.when2, &r.other}) {
      std::vector<si_field> all = r.fields;
      all.insert(all.end(), branch->begin(), branch->end());
      std::vector<int> owner(static_cast<size_t>(r.size), 0);
      for (const si_field& f : all) {
        ASSERT_LE(f.off + width(f.type), r.size) << r.nos[0];
        for (int k = 0; k < width(f.type); ++k) EXPECT_EQ(owner[f.off + k]++, 0) << r.nos[0];
      }
    }
  }
}

TEST_F(AfSi, NoRowOrNoRecordsLeavesTheBuffer) {
  af_setfcv_si(1);
  auto b = rec(0);
  put<float>(b, 24, 300.0f);
  const auto orig = b;
  for (int no : {4, 99, 322, 539, -1}) EXPECT_EQ(af_fcv_si(no, 1, b.data()), 1) << no;
  EXPECT_EQ(af_fcv_si(0, 0, b.data()), 1);
  EXPECT_EQ(af_fcv_si(0, -3, b.data()), 1);
  EXPECT_EQ(b, orig);
  EXPECT_EQ(ftbun_si_conv(0), 0);
  EXPECT_EQ(ftbun_si_conv(1), 0);
}

TEST_F(AfSi, WorkedValues) {
  af_setfcv_si(1);
  auto b = rec(0, 2);
  put<float>(b, 24, 300.0f);
  put<int16_t>(b, 72, 300);
  put<int16_t>(b, 104 + 72, 0);
  af_fcv_si(0, 2, b.data());
  EXPECT_EQ(get<float>(b, 24), 29.41995f);
  EXPECT_EQ(get<int16_t>(b, 72), 30);
  EXPECT_EQ(get<int16_t>(b, 104 + 72), 0);

  b = rec(1);
  put<int16_t>(b, 18, 3000);
  put<int16_t>(b, 40, 3500);
  af_fcv_si(1, 1, b.data());
  EXPECT_EQ(get<int16_t>(b, 18), 295);
  EXPECT_EQ(get<int16_t>(b, 40), 344);

  b = rec(2);
  put<float>(b, 24, 210.0f);
  af_fcv_si(2, 1, b.data());
  EXPECT_EQ(get<float>(b, 24), 20594.0f);

  b = rec(19);
  put<int32_t>(b, 28, 180);
  put<int32_t>(b, 32, -3);
  af_fcv_si(19, 1, b.data());
  EXPECT_EQ(get<int32_t>(b, 28), 1800);
  EXPECT_EQ(get<int32_t>(b, 32), -29);

  b = rec(60, 3);
  for (int r = 0; r < 3; ++r) {
    b[r * 24] = static_cast<unsigned char>(10 + r);  // 10, 11, 12
    put<float>(b, r * 24 + 8, 2.5f);
  }
  af_fcv_si(60, 3, b.data());
  EXPECT_EQ(get<float>(b, 8), 25.0f);
  EXPECT_EQ(get<float>(b, 24 + 8), 25.0f);
  EXPECT_EQ(get<float>(b, 48 + 8), 2.5f);

  b = rec(81);
  const int16_t tests[6] = {0, 20, 21, 21, 21, 21};
  for (int i = 0; i < 6; ++i) {
    put<int16_t>(b, 24 + 2 * i, tests[i]);
    put<int16_t>(b, 36 + 2 * i, 7);
  }
  af_fcv_si(81, 1, b.data());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(get<int16_t>(b, 36 + 2 * i), i == 1 ? 70 : 7) << i;

  b = rec(127);
  for (int k = 0; k < 10; ++k) put<double>(b, 80 + 8 * k, 1.0);
  af_fcv_si(127, 1, b.data());
  const std::set<int> moved = {80, 88, 96, 128, 136};
  for (int k = 0; k < 10; ++k) {
    const int off = 80 + 8 * k;
    EXPECT_EQ(get<double>(b, off), moved.count(off) ? 9.80665 : 1.0) << off;
  }
}

TEST_F(AfSi, ConditionalBranchesOfTheColumnJointRecord) {
  af_setfcv_si(1);
  const int sd[] = {36, 38, 424, 426}, suf[] = {148, 536};
  const int alt[] = {248, 304, 308, 312, 316, 636, 692, 696, 700, 704};
  for (int sel : {2, 3}) {
    auto b = rec(369);
    b[786] = static_cast<unsigned char>(sel);
    for (int o : sd) put<int16_t>(b, o, 1000);
    for (int o : suf) put<float>(b, o, 1000.0f);
    for (int o : alt) put<float>(b, o, 1.0f);
    put<float>(b, 252, 1.0f);
    put<float>(b, 640, 1.0f);
    af_fcv_si(369, 1, b.data());
    for (int o : sd) EXPECT_EQ(get<int16_t>(b, o), sel == 2 ? 98 : 1000) << o;
    for (int o : suf) EXPECT_EQ(get<float>(b, o), sel == 2 ? 99.0f : 1000.0f) << o;
    for (int o : alt) EXPECT_EQ(get<float>(b, o), sel == 2 ? 1.0f : 9.80665f) << o;
    EXPECT_EQ(get<float>(b, 252), 9.80665f);
    EXPECT_EQ(get<float>(b, 640), 9.80665f);
  }
}

TEST_F(AfSi, ReadsConvertOnlyRecordsRead) {
  std::string file = be_header(3, 1);
  const int32_t v = 180;  // records without a layout lie in native order
  for (int r = 0; r < 3; ++r)
    file += std::string(28, '\0') + std::string(reinterpret_cast<const char*>(&v), 4) +
            std::string(20, '\0');
  write("Q5ROOM.DAT", file);
  af_setfcv_si(1);
  auto b = rec(19, 5);
  for (int r = 3; r < 5; ++r) put<int32_t>(b, r * 52 + 28, 180);
  EXPECT_EQ(af_readn(19, 0, b.data(), 5), 3);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(get<int32_t>(b, r * 52 + 28), r < 3 ? 1800 : 180) << r;
  unsigned char h[52] = {};
  EXPECT_EQ(af_read(19, -1, h), -1);  // the header is never unit-converted
  int32_t count;
  std::memcpy(&count, h, 4);
  EXPECT_EQ(count, 3);
}

}  // namespace
