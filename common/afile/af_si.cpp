// Conversion of af records from gravitational to SI units, behind a switch that starts off.
//
// Each row lists the converted fields of one file's record in a compact notation:
//   rule letter (G S T Sk Su Gu Sd Suf Tr Td) applies to the items after it;
//   "o:t" is the field of type t (f float, d double, h int16, i int32) at byte offset o,
//   "o:t*n" n consecutive fields; "[k/s]" after an item or a parenthesised group repeats it
//   k times, s bytes apart.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/af_si_table.h"
#include "common/recfile/records/limits.h"

namespace {

int32_t g_switch = 0;


enum rule : uint8_t { G, S, T, Sk, Su, Gu, Sd, Suf, Tr, Td };

struct row_def {
  std::vector<int> nos;
  int32_t size;
  const char* fields;
  si_cond cond = si_cond::none;
  const char* when2 = nullptr;  // row 369: fields when the byte at 786 is 2
  const char* other = nullptr;  // row 369: fields otherwise
};

const std::vector<row_def>& row_defs() {
  static const std::vector<row_def> rows = {
      {{0}, 104, "S 24:f*10; Su 72:h; S 76:f*4"},
      {{1}, 72, "Su 18:h*5, 40:h*2"},
      {{2}, 136, "S 16:f*2; Sk 24:f*2; Su 32:h*8, 96:h*2"},
      {{3}, 192, "G 64:f*24"},
      {{7}, 160, "G 24:f"},
      {{18}, 1328, "T 1160:d*20"},
      {{19}, 52, "Tr 28:i*4"},
      {{21}, 184, "G 112:f, 120:f, 156:f"},
      {{32}, 264, "G 0:f*2, 32:f*2, 40:d*2, 64:d*3, 96:d, 208:f*10"},
      {{38}, 56, "T 20:f; Tr 28:h*2, 38:h"},
      {{39}, 60, "Tr 8:h*3; T 36:f"},
      {{41}, 104, "Tr 30:h"},
      {{44}, 92, "Tr 68:h*2, 74:h; T 76:f"},
      {{45}, 48, "Tr 12:h*2; T 24:f"},
      {{46}, 188, "Tr 166:h; T 168:f"},
      {{47}, 88, "Tr 12:h; T 68:f"},
      {{50}, 24, "T 0:f*2"},
      {{51}, 100, "G 16:f*9"},
      {{52}, 116, "Td 26:h*14"},
      {{54}, 92, "Td 32:h*7"},
      {{56, 57}, 80, "T 56:f"},
      {{59}, 40, "T 8:f*2"},
      {{60}, 24, "T 8:f", si_cond::byte0_10_11},
      {{61}, 36, "G 8:f*5"},
      {{62}, 44, "G 8:f*3"},
      {{63}, 84, "G 12:f*12"},
      {{64}, 32, "G 8:f*2"},
      {{70}, 40, "G 0:f*3, 16:f*2"},
      {{81}, 68, "Tr 36:h*6", si_cond::pairs_24},
      {{83}, 104, "Tr 10:h"},
      {{84}, 52, "S 40:f"},
      {{121}, 48, "G 0:f*10"},
      {{122}, 248, "G 0:f*60"},
      {{123}, 1016, "G 0:f*5 [42/24]"},
      {{124}, 200, "G 0:f*5 [8/24]"},
      {{125}, 232, "G 0:f*55"},
      {{126}, 156, "G 0:f*37"},
      {{127}, 328, "(G 0:d*3, 48:d*2) [4/80]"},
      {{128}, 104, "G 0:f*5 [4/24]"},
      {{130}, 284, "Gu 16:h*2; S 68:f*2"},
      {{131}, 8, "G 0:f*2"},
      {{132}, 4004,
       "(G 0:f*33, 352:f*8, 404:f*2, 444:f, 528:f*2, 568:f) [6/648]; "
       "G 3920:f*4, 3948:f*6, 3988:f*4"},
      {{133, 134, 154, 155}, 320, "G 0:f*77"},
      {{135, 156}, 140, "G 0:f*33"},
      {{136, 157}, 316, "G 0:f*77"},
      {{137, 158, 162}, 96, "G 0:f*22"},
      {{139, 160}, 56, "G 0:f*12"},
      {{142, 228}, 516, "G 0:f*10 [6/84]"},
      {{143}, 72, "G 0:f, 12:f*2, 28:f"},
      {{152}, 168, "G 20:f*2, 84:f*2"},
      {{153}, 332, "(G 16:f*2, 84:f*2) [2/164]"},
      {{176}, 436, "G 52:f*10, 152:f*12, 212:f*3, 264:f*20"},
      {{177}, 24, "G 0:f*2"},
      {{183}, 1268, "G 36:f*4, 432:f*135, 1072:f*25"},
      {{184}, 1672, "G 184:f*69, 580:f*30, 840:f*135, 1480:f*25"},
      {{185}, 464, "G 192:f*20, 312:f*10, 392:f*10"},
      {{186}, 3368, "G 200:f*198, 1532:f*99, 2216:f*18, 2396:f*58, 2736:f*18, 2880:f*36"},
      {{187}, 4336,
       "G 208:f*198, 1560:f*162, 2392:f*54, 2644:f*153, 3472:f*58, 3812:f*18, 3956:f*36"},
      {{188}, 4420, "G 656:f*126, 2428:f*80, 2864:f*270, 3948:f*6, 4000:f*80, 4356:f*8"},
      {{189}, 3364, "G 392:f*63, 1372:f*80, 1808:f*270, 2892:f*6, 2944:f*80, 3300:f*8"},
      {{190}, 1736, "G 120:f*12, 424:f*220, 1328:f*42, 1568:f*18"},
      {{191}, 2128, "G 228:f*126, 816:f*220, 1720:f*42, 1960:f*18"},
      {{192}, 596, "G 220:f*36, 412:f*12, 508:f*11"},
      {{193}, 2012, "G 108:f*12, 276:f*72; S 588:f*6; G 824:f*172, 1584:f*72"},
      {{194}, 2240,
       "G 108:f*12, 228:f*12, 324:f*72; S 636:f*6; G 660:f*18, 992:f*172, 1752:f*72"},
      {{195}, 2340, "G 316:f*4, 1052:f*108, 1532:f*146, 2140:f*2, 2180:f*4, 2260:f*12"},
      {{196}, 1636, "G 204:f*2, 572:f*54, 812:f*146, 1420:f*2, 1460:f*4, 1540:f*12"},
      {{198}, 32, "S 8:f"},
      {{203}, 104, "G 28:f*18"},
      {{204, 205}, 360,
       "G 60:f*10; S 108:f*4; G 124:f*2; S 132:f*2, 144:f; G 148:f*4, 172:f, 224:f*15, "
       "348:f*2"},
      {{206}, 1152,
       "G 292:f*12, 620:f*40; S 808:f*3; G 820:f*4, 840:f*2; S 848:f*2, 876:f*2; "
       "G 884:f*32, 1052:f*10, 1136:f*4"},
      {{212}, 104, "Su 8:h*3"},
      {{215}, 628, "S 184:f*18; (G 256:f; S 260:f) [7/8]; G 312:f*73"},
      {{216}, 720, "S 92:f*10; G 164:f*8; S 212:f*4, 264:f*4; G 296:f*2, 312:f*90"},
      {{217}, 612, "G 28:f*30, 268:f*60, 556:f*4"},
      {{218}, 132, "G 76:f*4"},
      {{219}, 136, "G 76:f*4"},
      {{220}, 144, "G 80:f*10"},
      {{221}, 624, "G 0:f*154"},
      {{225}, 700, "G 4:f*120, 580:f*20"},
      {{226}, 704, "G 4:f*120, 584:f*20"},
      {{227}, 348, "G 4:f*30, 224:f*20"},
      {{359}, 108, "G 60:f*6"},
      {{360}, 176, "G 60:f*4, 92:f*5, 128:f*5; S 156:f"},
      {{361}, 156, "(G 24:f*3, 44:f*6) [2/76]"},
      {{365, 366}, 72, "G 0:f*12"},
      {{367, 368}, 144, "G 0:f*24"},
      {{369}, 788, "(G 72:f*16, 176:f*18, 252:f*3, 272:f; S 284:f) [2/388]",
       si_cond::byte786_is_2, "(Sd 36:h*2; Suf 148:f) [2/388]", "(G 248:f, 304:f*4) [2/388]"},
      {{385, 386}, 72, "G 0:f*15"},
      {{538}, 264, "S 60:f, 72:f, 92:f; G 132:f*4; S 208:f; G 220:f, 260:f"},
  };
  return rows;
}

int type_size(char t) { return t == 'd' ? 8 : t == 'h' ? 2 : 4; }

bool rule_takes(uint8_t r, char t) {
  switch (r) {
    case G: case T: return t == 'f' || t == 'd';
    case S: case Sk: case Suf: return t == 'f';
    case Su: case Gu: case Sd: case Td: return t == 'h';
    case Tr: return t == 'h' || t == 'i';
  }
  return false;
}

class parser {
 public:
  explicit parser(const char* s) : s_(s) {}
  bool parse(std::vector<si_field>& out) {
    if (!seq(out, false)) return false;
    skip();
    return *s_ == 0;
  }

 private:
  const char* s_;
  int rule_ = -1;

  void skip() {
    while (*s_ == ' ' || *s_ == ',' || *s_ == ';') ++s_;
  }
  bool number(long& v) {
    char* end = nullptr;
    v = std::strtol(s_, &end, 10);
    if (end == s_) return false;
    s_ = end;
    return true;
  }
  bool rule_word() {
    static const char* const names[] = {"Suf", "Sk", "Su", "Sd", "Gu", "Tr", "Td", "G", "S", "T"};
    static const uint8_t codes[] = {Suf, Sk, Su, Sd, Gu, Tr, Td, G, S, T};
    for (int k = 0; k < 10; ++k) {
      size_t n = std::strlen(names[k]);
      if (std::strncmp(s_, names[k], n) == 0 && s_[n] == ' ') {
        rule_ = codes[k];
        s_ += n;
        return true;
      }
    }
    return false;
  }
  bool item(std::vector<si_field>& out) {
    long off = 0, n = 1;
    if (!number(off) || *s_ != ':') return false;
    const char t = *++s_;
    if (t != 'f' && t != 'd' && t != 'h' && t != 'i') return false;
    ++s_;
    if (*s_ == '*' && (++s_, !number(n))) return false;
    if (rule_ < 0 || !rule_takes(static_cast<uint8_t>(rule_), t) || n < 1) return false;
    for (long k = 0; k < n; ++k)
      out.push_back({static_cast<uint16_t>(off + k * type_size(t)), t,
                     static_cast<uint8_t>(rule_)});
    return true;
  }
  bool repeat(std::vector<si_field>& part) {
    skip();
    if (*s_ != '[') return true;
    ++s_;
    long k = 0, step = 0;
    if (!number(k) || *s_ != '/' || (++s_, !number(step)) || *s_ != ']' || k < 1) return false;
    ++s_;
    const size_t base = part.size();
    for (long r = 1; r < k; ++r)
      for (size_t j = 0; j < base; ++j) {
        si_field f = part[j];
        f.off = static_cast<uint16_t>(f.off + r * step);
        part.push_back(f);
      }
    return true;
  }
  bool seq(std::vector<si_field>& out, bool in_group) {
    for (;;) {
      skip();
      if (*s_ == 0) return !in_group;
      if (*s_ == ')') {
        if (!in_group) return false;
        ++s_;
        return true;
      }
      std::vector<si_field> part;
      if (*s_ == '(') {
        ++s_;
        if (!seq(part, true)) return false;
      } else if (rule_word()) {
        continue;
      } else if (!item(part)) {
        return false;
      }
      if (!repeat(part)) return false;
      out.insert(out.end(), part.begin(), part.end());
    }
  }
};

struct built_table {
  std::vector<si_row> rows;
  const si_row* by_no[539] = {};
  bool ok = true;
  built_table() {
    const auto& defs = row_defs();
    rows.reserve(defs.size());
    for (const row_def& d : defs) {
      si_row r;
      r.nos = d.nos;
      r.size = d.size;
      r.cond = d.cond;
      ok = parser(d.fields).parse(r.fields) && ok;
      if (d.when2) ok = parser(d.when2).parse(r.when2) && ok;
      if (d.other) ok = parser(d.other).parse(r.other) && ok;
      rows.push_back(std::move(r));
    }
    for (const si_row& r : rows)
      for (int no : r.nos) by_no[no] = &r;
  }
};

const built_table& table() {
  static const built_table t;
  return t;
}

// Whole number of a truncated value in 16 or 32 bits, wrapping like a store into the field.
int64_t wrap(double t, int bits) {
  if (!std::isfinite(t)) return 0;
  const double m = bits == 16 ? 65536.0 : 4294967296.0;
  double r = std::fmod(t, m);
  if (r < 0) r += m;
  const uint64_t u = static_cast<uint64_t>(r);
  return bits == 16 ? static_cast<int16_t>(static_cast<uint16_t>(u))
                    : static_cast<int32_t>(static_cast<uint32_t>(u));
}

void convert_field(unsigned char* rec, const si_field& f) {
  unsigned char* p = rec + f.off;
  double x = 0;
  float fv = 0;
  double dv = 0;
  int16_t hv = 0;
  int32_t iv = 0;
  switch (f.type) {
    case 'f': std::memcpy(&fv, p, 4); x = fv; break;
    case 'd': std::memcpy(&dv, p, 8); x = dv; break;
    case 'h': std::memcpy(&hv, p, 2); x = hv; break;
    case 'i': std::memcpy(&iv, p, 4); x = iv; break;
  }
  double y = x;
  switch (f.rule) {
    case G: y = x * KOBU_GRAVITY; break;
    case S: y = x * KOBU_KGF_CM2; break;
    case T: y = x * 10.0; break;
    case Sk: y = std::trunc(x * KOBU_KGF_CM2 * 1000.0 + 0.5); break;
    case Su: y = std::trunc(x * KOBU_KGF_CM2 + 0.999999); break;
    case Gu: y = std::trunc(x * KOBU_GRAVITY + 0.999999); break;
    case Sd: y = std::trunc(x * KOBU_KGF_CM2); break;
    case Suf: y = static_cast<double>(wrap(std::trunc(x * KOBU_KGF_CM2 + 0.999999), 16)); break;
    case Tr: y = std::trunc(x * 10.0 + 0.5); break;
    case Td: y = std::trunc(x * 10.0); break;
  }
  switch (f.type) {
    case 'f': fv = static_cast<float>(y); std::memcpy(p, &fv, 4); break;
    case 'd': std::memcpy(p, &y, 8); break;
    case 'h': hv = static_cast<int16_t>(wrap(y, 16)); std::memcpy(p, &hv, 2); break;
    case 'i': iv = static_cast<int32_t>(wrap(y, 32)); std::memcpy(p, &iv, 4); break;
  }
}

void convert_list(unsigned char* rec, const std::vector<si_field>& list) {
  for (const si_field& f : list) convert_field(rec, f);
}

void convert_record(unsigned char* rec, const si_row& r) {
  switch (r.cond) {
    case si_cond::none:
      convert_list(rec, r.fields);
      break;
    case si_cond::byte0_10_11: {
      const int8_t b = static_cast<int8_t>(rec[0]);
      if (b == 10 || b == 11) convert_list(rec, r.fields);
      break;
    }
    case si_cond::pairs_24: {
      // The h at offset o - 12 (24 + 2i) governs the converted h at o (36 + 2i).
      int16_t test[6];
      std::memcpy(test, rec + 24, sizeof test);
      for (const si_field& f : r.fields) {
        const int16_t t = test[(f.off - 36) / 2];
        if (t >= 1 && t <= 20) convert_field(rec, f);
      }
      break;
    }
    case si_cond::byte786_is_2: {
      const bool two = static_cast<int8_t>(rec[786]) == 2;
      convert_list(rec, r.fields);
      convert_list(rec, two ? r.when2 : r.other);
      break;
    }
  }
}

}  // namespace

const std::vector<si_row>& af_si_table() { return table().rows; }
bool af_si_table_ok() { return table().ok; }

int af_si_rows() {
  int n = 0;
  for (const si_row& r : table().rows) n += static_cast<int>(r.nos.size());
  return n;
}

void af_setfcv_si(int32_t on) {
  af_trace("af_setfcv_si(%d)\n", on);
  g_switch = on;
}

int32_t af_fcv_si(int no, int32_t count, void* records) {
  if (g_switch == 0) return 0;
  if (no < 0 || no > 538 || count <= 0 || !records) return 1;
  const si_row* r = table().by_no[no];
  if (!r) return 1;
  auto* p = static_cast<unsigned char*>(records);
  for (int32_t k = 0; k < count; ++k) convert_record(p + static_cast<size_t>(k) * r->size, *r);
  return 1;
}

int32_t ftbun_si_conv(int32_t direction) { return 0; }
