/*
 * Writes a parsed ftd_tree as indented text: the FXINFO fields, how often the other sections were
 * opened, then the four record blocks. The tables of ftd_kinds decide what is printed:
 * ftd_tree_dump hands each block and its table to dump_block, which takes the items through
 * dump_fields and, for the two kinds with member lists, dump_lists. The helpers append to the
 * caller's string, and the tree is only read.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "input/import/ftd_kinds.h"
#include "input/import/ftd_tree.h"

namespace {

// Gives the shortest text that reads back as the same double, whatever the locale: 910.0 becomes
// 910. That form needs at most 24 characters, so the 32 bytes hold it and r.ec needs no test.
std::string number(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The fields of one record that are not 0 or empty, a line each.
void dump_fields(std::string& out, const char* indent, const uint8_t* base,
                 std::span<const ftd_field> fields) {
  for (const ftd_field& f : fields) {
    const uint8_t* p = base + f.offset;
    auto line = [&](const std::string& name, const std::string& value) {
      out += indent;
      out += name;
      out += '=';
      out += value;
      out += '\n';
    };
    switch (f.type) {
      case FT_T: {
        const char* s = reinterpret_cast<const char*>(p);
        const size_t n = strnlen(s, FTD_TEXT_BYTES);
        if (n) line(f.name, std::string(s, n));
        break;
      }
      case FT_I: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        if (v) line(f.name, std::to_string(v));
        break;
      }
      case FT_U: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        if (v) line(f.name, std::to_string(v));
        break;
      }
      case FT_N: {
        double v;
        std::memcpy(&v, p, sizeof v);
        // Minus zero equals 0 and is left out, while a NaN differs from 0 and is printed.
        if (v != 0) line(f.name, number(v));
        break;
      }
      case FT_PI:
        for (int i = 0; i < FTD_POINTS; ++i) {
          int32_t v;
          std::memcpy(&v, p + i * sizeof v, sizeof v);
          // Points are numbered from 1 as in the keys, so the value at index 0 is printed with
          // [1].
          if (v) line(std::string(f.name) + '[' + std::to_string(i + 1) + ']', std::to_string(v));
        }
        break;
      case FT_PN:
        for (int i = 0; i < FTD_POINTS; ++i) {
          double v;
          std::memcpy(&v, p + i * sizeof v, sizeof v);
          if (v != 0) line(std::string(f.name) + '[' + std::to_string(i + 1) + ']', number(v));
        }
        break;
    }
  }
}

void dump_lists(std::string& out, const uint8_t* rec, const int32_t* counts,
                std::span<const ftd_member_list> lists) {
  out += "  counts=";
  for (size_t l = 0; l < lists.size(); ++l) out += (l ? "," : "") + std::to_string(counts[l]);
  out += '\n';
  // A list's count is also the index of the member still being filled, so a member that was begun
  // but not closed is not printed.
  for (size_t l = 0; l < lists.size(); ++l)
    for (int32_t m = 0; m < counts[l] && m < FTD_LIST_MEMBERS; ++m) {
      out += "  list " + std::to_string(l + 1) + " member " + std::to_string(m + 1) + '\n';
      dump_fields(out, "   ", rec + lists[l].offset + static_cast<size_t>(m) * lists[l].size,
                  lists[l].fields);
    }
}

void dump_block(std::string& out, const char* section, const ftd_items* block,
                std::span<const ftd_kind> kinds) {
  for (size_t k = 0; k < kinds.size(); ++k) {
    const ftd_items& items = block[k];
    // A negative count passes this test and is printed, for instance count=-1, but no items follow
    // it.
    if (items.count == 0 && !items.data) continue;
    out +=
        std::string(section) + ' ' + kinds[k].tag + " count=" + std::to_string(items.count) + '\n';
    // count comes from the file and room from the allocation; the smaller one bounds the walk, and
    // a count of 0 or less skips it even when an older array is still there.
    const int32_t n = items.data ? std::min(items.count, items.room) : 0;
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* rec =
          static_cast<const uint8_t*>(items.data) + static_cast<size_t>(i) * items.size;
      out += " item " + std::to_string(i + 1) + '\n';
      dump_fields(out, "  ", rec, kinds[k].fields);
      if (kinds[k].special == FTD_TFHSR)
        dump_lists(out, rec, reinterpret_cast<const ftd_tfhsr*>(rec)->counts, ftd_tfhsr_lists());
      if (kinds[k].special == FTD_TFMGS)
        dump_lists(out, rec, reinterpret_cast<const ftd_tfmgs*>(rec)->counts, ftd_tfmgs_lists());
    }
  }
}

}  // namespace

std::string ftd_tree_dump(const ftd_tree& t) {
  std::string out = "FXINFO\n";
  const uint8_t* info = reinterpret_cast<const uint8_t*>(&t.info);
  for (const ftd_kind& kind : ftd_fxinfo_kinds()) {
    if (kind.special != FTD_STOREY) {
      dump_fields(out, "  ", info, kind.fields);
      continue;
    }
    for (int n = 0; n < FTD_STOREYS; ++n) {
      // Collected apart so that the storey line appears only when that storey has a field to
      // print.
      std::string fields;
      dump_fields(fields, "  ", reinterpret_cast<const uint8_t*>(&t.info.storey[n]), kind.fields);
      if (!fields.empty()) out += " storey " + std::to_string(n + 1) + '\n' + fields;
    }
  }
  out += "OPENED";
  for (int32_t n : t.opened) out += ' ' + std::to_string(n);
  out += '\n';
  dump_block(out, "HEIMENZU", t.plan, ftd_section_kinds(1));
  dump_block(out, "TFTTWKFS", t.framing, ftd_section_kinds(2));
  dump_block(out, "KISOFUSE", t.kisofuse, ftd_section_kinds(3));
  dump_block(out, "TFKISOFS", t.tfkisofs, ftd_section_kinds(3));
  return out;
}
