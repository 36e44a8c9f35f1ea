// Byte-order conversion of af headers and records, driven by per-file layouts.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/afile/afile.h"
#include "common/afile/pmas.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"

namespace {

// Every header: the record count and header value, then 24 bytes left alone.
constexpr af_layout_pair kHeaderLayout[] = {{4, 2}, {1, 24}, {0, 0}};

// Only the pile master layouts are known here; every other layout is registered without a
// record layout, so its records pass unchanged (its header still converts).
constexpr int kPmasLayout = 291;
constexpr int kPmas2Layout = 420;
constexpr size_t kConvBuffer = 1000000;

std::vector<af_layout_pair> build_pmas_layout() {
  std::vector<af_layout_pair> v;
  v.push_back({1, 52});
  v.push_back({4, 1});
  for (int g = 0; g < PMAS_GROUPS; ++g) {
    v.push_back({1, 52});
    v.push_back({4, 1});
    for (int i = 0; i < PMAS_ITEMS; ++i) {
      v.push_back({1, 140});
      v.push_back({4, PMAS_ITEM_FLOATS});
    }
  }
  v.push_back({0, 0});
  return v;
}

struct layout_tables {
  std::vector<af_layout_pair> pmas = build_pmas_layout();
  af_layout layouts[AF_LAYOUTS];
  int index[AF_FILES];
  layout_tables() {
    for (auto& l : layouts) l = {nullptr, AF_HEADER_SIZE, kHeaderLayout, 0, nullptr};
    layouts[kPmasLayout] = {"FTPMAS.DAT", AF_HEADER_SIZE, kHeaderLayout,
                            static_cast<int32_t>(sizeof(pmas_rec)), pmas.data()};
    layouts[kPmas2Layout] = {"FTPMAS2.DAT", AF_HEADER_SIZE, kHeaderLayout,
                             static_cast<int32_t>(sizeof(pmas_rec)), pmas.data()};
    std::fill(std::begin(index), std::end(index), -1);
    index[AF_PMAS] = kPmasLayout;
    index[AF_PMAS2] = kPmas2Layout;
  }
};

const layout_tables& tables() {
  static const layout_tables t;
  return t;
}

// n numbers of size bytes (2, 4 or 8) from p, each turned end for end.
void swap_run(unsigned char* p, size_t size, size_t n) {
  for (size_t i = 0; i < n; ++i, p += size) {
    if (size == 2) {
      uint16_t v;
      std::memcpy(&v, p, 2);
      v = __builtin_bswap16(v);
      std::memcpy(p, &v, 2);
    } else if (size == 4) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      v = __builtin_bswap32(v);
      std::memcpy(p, &v, 4);
    } else {
      uint64_t v;
      std::memcpy(&v, p, 8);
      v = __builtin_bswap64(v);
      std::memcpy(p, &v, 8);
    }
  }
}

// Walks one layout list from p; false when the end of the data stopped it.
bool walk(const af_layout_pair* list, unsigned char* buf, size_t len, size_t& p, bool header) {
  for (int k = 0; list[k].type != 0; ++k) {
    const int type = list[k].type;
    const size_t count = list[k].count > 0 ? static_cast<size_t>(list[k].count) : 0;
    if (type == 2 || type == 4 || type == 8) {
      // The numbers that fit are swapped in one run; one cut off by the end stops the walk.
      const size_t size = static_cast<size_t>(type);
      const size_t fit = std::min(count, (len - std::min(p, len)) / size);
      swap_run(buf + p, size, fit);
      p += fit * size;
      if (fit < count) return false;
    } else {
      if (type != 1)
        af_trace(header ? "CONV === CCC(HED) typ Error !! HST[%d] = %d\n"
                        : "CONV === CCC(REC) typ Error !! RST[%d] = %d\n",
                 k, type);
      if (count >= len - std::min(p, len)) {
        p = len;
        return false;
      }
      p += count;
    }
  }
  return true;
}

// Converts a whole file's bytes piece by piece, as the stream conversion of the original
// read them: the first piece is the header and the records that fit beside it in the
// conversion buffer, every later piece whole records of one buffer. trace: log each piece.
int32_t convert_bytes(const af_layout& l, std::string& data, bool trace) {
  if (l.hsize > static_cast<int32_t>(kConvBuffer)) {
    af_trace("Convert Error !!( File Hedder too Large )\n");
    return -1;
  }
  const size_t rs = static_cast<size_t>(l.recsize);
  const size_t room = kConvBuffer - l.hsize;
  size_t piece = l.hsize + (rs ? room / rs * rs : 0);
  const size_t later = rs ? kConvBuffer / rs * rs : 0;
  size_t pos = 0;
  for (bool first = true; piece > 0; first = false, piece = later) {
    const size_t got = pos < data.size() ? std::min(piece, data.size() - pos) : 0;
    if (trace) af_trace("RET=[%d] [%d]\n", static_cast<int>(got), static_cast<int>(piece));
    if (got == 0) break;
    CONV(first ? 1 : 0, data.data() + pos, l, got);
    if (got < piece) break;
    pos += piece;
  }
  return 0;
}

// Reads src whole, converts it and puts it whole in place of dst (a temporary file renamed
// over it), so that a failure or a stop halfway leaves dst as it was. 0, or 1 on failure.
int32_t convert_file(const af_layout& l, const std::string& src, const std::string& dst,
                     bool copy) {
  std::string data;
  if (!plat_file_read_all(src, data)) {
    af_trace(copy ? "File Open Error (read)!!\n" : "File Open Error !!\n");
    return 1;
  }
  if (convert_bytes(l, data, copy) != 0) return 1;
  if (!plat_file_replace(dst, data)) {
    af_trace(copy ? "File Open Error (write)!!\n" : "File Write Error !!\n");
    return 1;
  }
  return 0;
}

}  // namespace

const af_layout& af_layout_at(int layout_no) {
  static const af_layout none{nullptr, AF_HEADER_SIZE, kHeaderLayout, 0, nullptr};
  if (layout_no < 0 || layout_no >= AF_LAYOUTS) return none;
  return tables().layouts[layout_no];
}

int af_layout_index(int no) { return af_no_valid(no) ? tables().index[no] : -1; }

const af_layout_pair* pmas_layout() { return tables().pmas.data(); }

void pmas_swap(pmas_rec* recs, int n) {
  if (!recs || n < 1) return;
  CONV(0, recs, tables().layouts[kPmasLayout], sizeof(pmas_rec) * static_cast<size_t>(n));
}

int32_t CONV(int hflag, void* buffer, const af_layout& l, size_t len) {
  auto* buf = static_cast<unsigned char*>(buffer);
  if (!buf) return 0;
  size_t p = 0;
  if (hflag && l.hsize != 0 && l.hlayout) {
    if (!walk(l.hlayout, buf, len, p, true)) return 0;
  }
  if (l.recsize == 0 || !l.rlayout) return 0;
  while (p < len) {
    const size_t start = p;
    if (!walk(l.rlayout, buf, len, p, false)) return 0;
    if (p == start) {
      af_trace("=== File Rec Size Zero !! Break !! ===\n");
      return 0;
    }
  }
  return 0;
}

int32_t af_conv(int no, size_t len, int hflag, void* buf) {
  if (hflag) return CONV(1, buf, af_layout_at(0), len);
  const int k = af_layout_index(no);
  if (k < 0) return 1;
  return CONV(0, buf, af_layout_at(k), len);
}

int32_t conv_file(int layout_no) {
  const af_layout& l = af_layout_at(layout_no);
  if (!l.name) return 0;  // not registered: nothing to convert
  return convert_file(l, l.name, l.name, false);
}

int32_t conv_file_copy(int layout_no, const char* src_folder, const char* dst_folder) {
  const af_layout& l = af_layout_at(layout_no);
  if (!l.name) return 0;
  const std::string src = std::string(src_folder ? src_folder : ".") + "/" + l.name;
  const std::string dst = std::string(dst_folder ? dst_folder : ".") + "/" + l.name;
  return convert_file(l, src, dst, true);
}

int32_t conv_all() {
  for (int k = 0; k < AF_LAYOUTS; ++k) conv_file(k);
  return 0;
}

int32_t conv_all_copy(const char* src_folder, const char* dst_folder) {
  for (int k = 0; k < AF_LAYOUTS; ++k) conv_file_copy(k, src_folder, dst_folder);
  return 0;
}
