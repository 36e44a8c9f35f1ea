// Byte pair encoding: the stored form of simple blocks byte for byte, the block limits, the
// round trip over random data and a project's work files, a decoder written from the format
// alone, and damaged input.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "input/backup/backup.h"

namespace {

std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

// A decoder written from the stored format only (recursive unfolding), counting the blocks.
struct reference_decoder {
  int blocks = 0;
  bool ok = true;

  std::string decode(const std::string& in) {
    std::string out;
    size_t p = 0;
    auto get = [&]() -> int {
      if (p >= in.size()) {
        ok = false;
        return 0;
      }
      return static_cast<unsigned char>(in[p++]);
    };
    while (ok && p < in.size()) {
      int left[256], right[256];
      for (int c = 0; c < 256; ++c) left[c] = c, right[c] = 0;
      int c = 0;
      int n = get();
      while (ok) {
        int entries;
        if (n > 127) {
          c += n - 127;  // literals
          if (c >= 256) break;
          entries = 1;
        } else {
          entries = n + 1;
        }
        for (int i = 0; i < entries && ok; ++i, ++c) {
          left[c] = get();
          if (left[c] != c) right[c] = get();
        }
        if (c >= 256) break;
        n = get();
      }
      const int size = get() * 256;
      const int packed = size + get();
      std::function<void(int)> unfold = [&](int code) {
        if (left[code] == code) {
          out += static_cast<char>(code);
        } else {
          unfold(left[code]);
          unfold(right[code]);
        }
      };
      for (int i = 0; i < packed && ok; ++i) unfold(get());
      ++blocks;
    }
    return out;
  }
};

std::string random_values(size_t n, unsigned seed, int values = 256) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(0, values - 1);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(d(g));
  return s;
}

std::string packed(const std::string& in) {
  std::string out;
  EXPECT_EQ(bpe_compress(in, out), 0);
  return out;
}

TEST(Bpe, BlockWithoutAFrequentPairIsStoredWithTheLiteralTable) {
  std::string in;
  for (int b = 0; b < 100; ++b) in += static_cast<char>(b);  // every pair once
  EXPECT_EQ(packed(in), bytes({254, 127, 254, 255, 0, 100}) + in);
  // A pair twice is not replaced, three times it is.
  const std::string twice = "abXab", thrice = "abXabYab";
  EXPECT_EQ(packed(twice), bytes({254, 127, 254, 255, 0, 5}) + twice);
  const std::string p = packed(thrice);
  EXPECT_NE(p.substr(0, 4), bytes({254, 127, 254, 255}));
  EXPECT_EQ(p.substr(p.size() - 5), "\xffX\xffY\xff");  // "ab" became code 255
  // An empty input is one block with an empty data part.
  EXPECT_EQ(packed(""), bytes({254, 127, 254, 255, 0, 0}));
}

TEST(Bpe, TenThousandEqualBytesGiveTwoSmallBlocks) {
  const std::string in(10000, 'Q');
  const std::string p = packed(in);
  reference_decoder ref;
  EXPECT_EQ(ref.decode(p), in);
  EXPECT_TRUE(ref.ok);
  EXPECT_EQ(ref.blocks, 2);
  EXPECT_LT(p.size(), 100u);
}

TEST(Bpe, BlockEndsAtTheByteThatBringsThe200thValue) {
  std::string in;
  for (int b = 0; b < 250; ++b) in += static_cast<char>(b);
  const std::string p = packed(in);
  // First block: the literal table, size 200, bytes 0-199; the second holds the rest.
  EXPECT_EQ(p.substr(0, 206), bytes({254, 127, 254, 255, 0, 200}) + in.substr(0, 200));
  reference_decoder ref;
  EXPECT_EQ(ref.decode(p), in);
  EXPECT_EQ(ref.blocks, 2);
}

TEST(Bpe, RoundTripOverACorpus) {
  std::vector<std::string> corpus = {
      "", "x", std::string(5000, '\0'), std::string(5001, '\0'), random_values(20000, 1),
      random_values(70000, 2, 16),
      // 199 values over 5000 bytes hold more distinct pairs than the pair counts have slots:
      // the block ends where the table is full.
      random_values(30000, 3, 199), random_values(12000, 4, 60)};
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "wall " + std::to_string(i % 37) + " beam\r\n";
  corpus.push_back(text);
  for (size_t i = 0; i < corpus.size(); ++i) {
    const std::string p = packed(corpus[i]);
    std::string back;
    EXPECT_EQ(bpe_expand(p, back), 0) << i;
    EXPECT_EQ(back, corpus[i]) << i;
    reference_decoder ref;
    EXPECT_EQ(ref.decode(p), corpus[i]) << i;
    EXPECT_TRUE(ref.ok) << i;
  }
}

TEST(Bpe, DamagedInputIsRefused) {
  const std::string good = packed(std::string(3000, 'a') + random_values(3000, 9));
  struct {
    std::string in;
    const char* why;
  } cases[] = {
      {bytes({254, 127, 254, 255, 0x13, 0x89}) + std::string(5001, 'x'), "over 5000"},
      {bytes({255, 128, 255}), "past code 255"},              // 128 + 1 + 128 codes
      {bytes({254, 127, 254}), "cut short"},                  // table ends early
      {bytes({254, 127, 254, 255, 0}), "cut short"},          // size cut
      {bytes({254, 127, 254, 255, 0, 9, 'a'}), "cut short"},  // data cut
      {good.substr(0, good.size() - 1), "cut short"},
      // Code 255 = (1, 255) refers to itself; 254 = (1, 255), 255 = (2, 254) to each other.
      {bytes({254, 127, 253, 254, 0, 1, 255, 0, 1, 255}), "itself"},
      {bytes({254, 127, 253, 1, 255, 0, 2, 254, 0, 1, 254}), "itself"},
  };
  for (const auto& c : cases) {
    std::string out, why;
    EXPECT_EQ(bpe_expand(c.in, out, &why), -1) << c.why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Code 200 = (201, 201), 201 = (202, 202) ... 255 = (0, 0): one packed byte unfolds to
  // 2^56 bytes, far past any block.
  std::string chain = bytes({254, 127, 127 + 72});  // literals 0-126, 127, literals 128-199
  chain += bytes({201, 201, 54});                   // code 200, then 55 entries 201-255
  for (int c = 201; c < 255; ++c) chain += bytes({c + 1, c + 1});
  chain += bytes({0, 0, 0, 1, 200});
  std::string out, why;
  EXPECT_EQ(bpe_expand(chain, out, &why), -1);
  EXPECT_NE(why.find("past 5000"), std::string::npos) << why;
}

}  // namespace
