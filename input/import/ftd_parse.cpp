#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/recfile/memtrace.h"
#include "input/import/ftd_kinds.h"
#include "input/import/ftd_tree.h"
#include "input/import/import_text.h"
#include "platform/plat_number.h"
#include "platform/plat_text.h"

namespace {

// Notes kept of one parse; the rest are counted in a last note.
constexpr size_t kMaxNotes = 200;

// The keys of one kind, whole-line keys by hash and indexed keys (a point number follows the
// name) by prefix, in the order of the kind's fields.
struct kind_keys {
  std::unordered_map<std::string, const ftd_field*> whole;
  std::vector<std::pair<std::string, const ftd_field*>> indexed;
};

const kind_keys& keys_of(const ftd_kind& k) {
  static const auto* table = [] {
    auto* t = new std::unordered_map<const ftd_kind*, kind_keys>;
    auto add = [t](std::span<const ftd_kind> kinds) {
      for (const ftd_kind& kind : kinds) {
        kind_keys& keys = (*t)[&kind];
        for (const ftd_field& f : kind.fields) {
          std::string key = std::string("//") + f.name;
          if (f.type == FT_PI || f.type == FT_PN)
            keys.indexed.emplace_back(std::move(key), &f);
          else
            keys.whole.emplace(std::move(key), &f);
        }
      }
    };
    add(ftd_fxinfo_kinds());
    for (int s = 1; s <= 3; ++s) add(ftd_section_kinds(s));
    return t;
  }();
  return table->at(&k);
}

const ftd_field* field_named(std::span<const ftd_field> fields, std::string_view name) {
  for (const ftd_field& f : fields)
    if (name == f.name) return &f;
  return nullptr;
}

bool listed(std::string_view name, std::span<const char* const> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// The keys of the framing kinds with member lists (their routing is by name).
// clang-format off
constexpr const char* kTfhsrKeys[] = {
    "KAI", "CRD", "POSX", "POSY", "DIMX", "DIMY", "CENX", "CENY", "KIJUNH_A_NOKI", "KIJUNH_B_YUKA",
    "TFHSR_RTTNO", "DATAID", "TFHSR_RVSFLAG", "TFHSR_TTW", "TFHSR_KAIG", "TFHSR_KAIG_DEV",
    "TFHSR_KAIG_LGT", "TFHSR_KAIG_NUM", "TFHSR_GKG", "WAY", "STUD_SIZE", "JUSHU", "TOKYU", "WDT"};
// The opening keys of the eight /TFMGS lists, then its other keys.
constexpr const char* kTfmgsOpen[8] = {"TFMGS_MGS", "TFMGS_MGSUK", "TFMGS_TTW",  "TFMGS_MDW",
                                       "TFMGS_MDD", "TFMGS_MDUK",  "TFMGS_GHNV", "TFMGS_GHNH"};
constexpr const char* kTfmgsKeys[] = {
    "KAI", "CRD", "RVS", "POSX", "POSY", "DIMX", "DIMY", "CENX", "CENY", "KIJUNH_A_YUKA",
    "KIJUNH_B_YUKA", "WAY", "STUD_NUM", "STUD_SIZE", "STUD_BRD", "JUSHU", "STUD_HGT", "TOKYU",
    "WDT", "TFMGS_TYPE", "TFMGS_FGR_B", "TFMGS_FGR_E", "TFMGS_KJNH_A_NOKI", "TFMGS_KJNH_B_YUKA",
    "DATAID", "KIJUNH_A_NOKI", "STUD_DIFFFLAG", "STUD_PILENO"};

// clang-format on

bool tfhsr_key(std::string_view name) { return listed(name, kTfhsrKeys); }
bool tfmgs_key(std::string_view name) {
  return listed(name, kTfmgsKeys) || listed(name, kTfmgsOpen);
}

enum section_id { SEC_NONE, SEC_FXINFO, SEC_HEIMENZU, SEC_TFTTWKFS, SEC_KISOFUSE, SEC_TFKISOFS };
constexpr const char* kSectionNames[] = {"",         "FXINFO",   "HEIMENZU",
                                         "TFTTWKFS", "KISOFUSE", "TFKISOFS"};

class ftd_reader {
 public:
  ftd_reader(ftd_tree& t, import_text& in) : t_(t), in_(in) {}
  void run();

 private:
  bool getline(std::string& out);
  void read_value();
  void open_section(int s);
  bool section_end(bool closes);
  void fxinfo_line();
  void section_line();
  void header_count(int k);
  void open_item(int k);
  void key_line();
  void fxinfo_key();
  void plain_key(const ftd_kind& kind, uint8_t* base);
  void tfhsr_line(ftd_tfhsr* r, std::string_view name);
  void tfmgs_line(ftd_tfmgs* r, std::string_view name);
  uint8_t* member(uint8_t* rec, const ftd_member_list& list, int32_t count);
  void store(uint8_t* base, const ftd_field& f, int index = 0);
  void store_named(uint8_t* base, std::span<const ftd_field> fields, std::string_view name);
  uint8_t* item_record();
  void note(const char* fmt_utf8, ...);
  void refuse(const char* fmt_utf8, ...);

  ftd_tree& t_;
  import_text& in_;
  std::string line_, value_;
  int64_t line_no_ = 0;
  int section_ = SEC_NONE;
  int kind_ = 0;  // the open record kind's number, 0 when none is open
  bool detail_ = false;
  int item_ = -1;  // the current item's index; -1 when its keys are not stored
  int opened_[4] = {};
  ftd_items* block_ = nullptr;
  std::span<const ftd_kind> kinds_;
  int member_list_ = 0;
  bool hnykiku_base_ = false;
  ftd_storey* storey_ = nullptr;
  size_t dropped_notes_ = 0;
};

bool ftd_reader::getline(std::string& out) {
  if (!t_.refused.empty() || !in_.piece(out, FTD_LINE_CHARS)) return false;
  line_no_ = in_.lines_read();
  int at = 0;
  if (std::string why; plat_cp932_fault(out, at, why)) {
    refuse("文字コードが CP932 ではないため読み込めません (%s)", why.c_str());
    return false;
  }
  if (out == ",") out.clear();
  return true;
}

void ftd_reader::refuse(const char* fmt_utf8, ...) {
  if (!t_.refused.empty()) return;
  va_list ap;
  va_start(ap, fmt_utf8);
  plat_vformat(t_.refused, sj(fmt_utf8), ap);
  va_end(ap);
  char head[64];
  plat_snprintf(head, sizeof head, sj("%lld行: "), static_cast<long long>(line_no_));
  t_.refused = head + t_.refused;
}

// The value line of a key: at the end of the file the key line itself stands in its place.
void ftd_reader::read_value() {
  if (!getline(value_)) value_ = line_;
}

void ftd_reader::note(const char* fmt_utf8, ...) {
  if (t_.notes.size() >= kMaxNotes) {
    ++dropped_notes_;
    return;
  }
  std::string text;
  va_list ap;
  va_start(ap, fmt_utf8);
  plat_vformat(text, sj(fmt_utf8), ap);
  va_end(ap);
  char head[64];
  plat_snprintf(head, sizeof head, sj("%lld行: "), static_cast<long long>(line_no_));
  t_.notes.push_back(head + text);
}

void ftd_reader::run() {
  bool any = false;
  while (getline(line_)) {
    if (!line_.empty() && line_[0] == ';') continue;
    if (section_ == SEC_NONE) {
      for (int s = SEC_FXINFO; s <= SEC_TFKISOFS; ++s)
        if (line_ == kSectionNames[s]) open_section(s), any = true;
    } else if (section_ == SEC_FXINFO) {
      fxinfo_line();
    } else {
      section_line();
    }
  }
  if (!t_.refused.empty()) return;
  if (!any) {
    refuse("ftd/fx のセクション (FXINFO, HEIMENZU, TFTTWKFS, KISOFUSE, TFKISOFS) がないため読み込めません");
  } else if (section_ != SEC_NONE) {
    refuse("セクション %s の終わりがないままファイルが終わるため読み込めません (ファイルが途中で切れています)",
           kSectionNames[section_]);
  }
  if (dropped_notes_) note("ほかに %zu 件の読み込めない値があります", dropped_notes_);
}

void ftd_reader::open_section(int s) {
  section_ = s;
  kind_ = 0;
  if (s == SEC_FXINFO) return;
  detail_ = false;
  const int n = s - SEC_HEIMENZU;
  t_.opened[n] = ++opened_[n];
  if (s == SEC_HEIMENZU) block_ = t_.plan, kinds_ = ftd_section_kinds(1);
  if (s == SEC_TFTTWKFS) block_ = t_.framing, kinds_ = ftd_section_kinds(2);
  if (s == SEC_KISOFUSE) block_ = t_.kisofuse, kinds_ = ftd_section_kinds(3);
  if (s == SEC_TFKISOFS) block_ = t_.tfkisofs, kinds_ = ftd_section_kinds(3);
}

// The end line of the open section (closes is true for it) and ENDSEC, which every section
// reads alike. True when the line was one of them.
bool ftd_reader::section_end(bool closes) {
  if (closes) {
    section_ = SEC_NONE;
    kind_ = 0;
    detail_ = false;
    return true;
  }
  if (line_ != "ENDSEC") return false;
  kind_ = 0;
  return true;
}

void ftd_reader::fxinfo_line() {
  if (section_end(line_ == "FXINFOEND")) return;
  if (line_.empty() || line_[0] != '/') return;
  if (kind_ != 0) return fxinfo_key();
  const std::span<const ftd_kind> kinds = ftd_fxinfo_kinds();
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (line_ != kinds[k].tag) continue;
    kind_ = static_cast<int>(k) + 1;
    if (kinds[k].special == FTD_STOREY) {
      read_value();
      int32_t n = 0;
      plat_read_int32(value_, n);
      storey_ = n >= 1 && n <= FTD_STOREYS ? &t_.info.storey[n - 1] : nullptr;
      if (!storey_)
        note("/KAIJOHO の階番号 %d は 1～%d の範囲外のため読み込みません", n, FTD_STOREYS);
    }
    return;
  }
}

void ftd_reader::fxinfo_key() {
  const ftd_kind& kind = ftd_fxinfo_kinds()[kind_ - 1];
  uint8_t* base = kind.special == FTD_STOREY ? reinterpret_cast<uint8_t*>(storey_)
                                             : reinterpret_cast<uint8_t*>(&t_.info);
  plain_key(kind, base);
}

void ftd_reader::section_line() {
  const char* end = section_ == SEC_HEIMENZU   ? "HEIMENZUEND"
                    : section_ == SEC_TFTTWKFS ? "TFTTWKFSEND"
                                               : nullptr;
  if (section_end(end ? line_ == end : line_ == "KISOFUSEEND" || line_ == "TFKISOFSEND")) return;
  if (line_ == "FXDTDTL") {
    kind_ = 0;
    detail_ = true;
    return;
  }
  if (line_.empty() || line_[0] != '/') return;
  if (kind_ != 0) return key_line();
  for (size_t k = 0; k < kinds_.size(); ++k) {
    if (line_ != kinds_[k].tag) continue;
    if (detail_)
      open_item(static_cast<int>(k) + 1);
    else
      header_count(static_cast<int>(k));
    return;
  }
}

// A header tag and its count line: a count of at least 1 gives the kind a new zero-filled
// array (the old items are lost).
void ftd_reader::header_count(int k) {
  const ftd_kind& kind = kinds_[k];
  ftd_items& items = block_[k];
  read_value();
  int32_t count = 0;
  plat_read_int32(value_, count);
  if (kind.special == FTD_HNYKIKU) hnykiku_base_ = false;
  items.count = count;
  if (count < 1) return;
  if (items.data) {
    mem_free(items.data);
    t_.bytes -= static_cast<int64_t>(items.room) * items.size;
    items.data = nullptr;
    items.room = 0;
  }
  const int64_t bytes = static_cast<int64_t>(count) * kind.size;
  if (count > FTD_KIND_ITEMS || bytes > FTD_KIND_BYTES || t_.bytes + bytes > FTD_TREE_BYTES) {
    items.count = 0;
    note("%s の件数 %d は上限を超えるため項目を読み込みません", kind.tag, count);
    return;
  }
  items.data = seam_alloc(static_cast<size_t>(bytes));
  if (!items.data) {
    items.count = 0;
    note("%s の件数 %d の領域が取れないため項目を読み込みません", kind.tag, count);
    return;
  }
  items.room = count;
  items.size = kind.size;
  t_.bytes += bytes;
}

// A detail tag and its item number (from 1): the keys that follow fill that item.
void ftd_reader::open_item(int k) {
  kind_ = k;
  if (section_ == SEC_TFTTWKFS && k >= ftd_frame::tfhsr + 1) member_list_ = 0;
  read_value();
  int32_t n = 0;
  plat_read_int32(value_, n);
  const ftd_items& items = block_[k - 1];
  const int32_t have = items.data ? std::min(items.count, items.room) : 0;
  item_ = n >= 1 && n <= have ? n - 1 : -1;
  if (item_ < 0)
    note("%s の項目番号 %d は件数 %d の範囲外のため読み込みません", kinds_[k - 1].tag, n,
         std::max(have, 0));
}

uint8_t* ftd_reader::item_record() {
  if (item_ < 0) return nullptr;
  const ftd_items& items = block_[kind_ - 1];
  if (!items.data || item_ >= items.room) return nullptr;
  return static_cast<uint8_t*>(items.data) + static_cast<size_t>(item_) * items.size;
}

void ftd_reader::key_line() {
  const ftd_kind& kind = kinds_[kind_ - 1];
  uint8_t* rec = item_record();
  if (kind.special == FTD_TFHSR || kind.special == FTD_TFMGS) {
    if (line_.size() < 2 || line_[0] != '/' || line_[1] != '/') return;
    const std::string_view name = std::string_view(line_).substr(2);
    if (kind.special == FTD_TFHSR ? !tfhsr_key(name) : !tfmgs_key(name)) return;
    read_value();
    if (kind.special == FTD_TFHSR)
      tfhsr_line(reinterpret_cast<ftd_tfhsr*>(rec), name);
    else
      tfmgs_line(reinterpret_cast<ftd_tfmgs*>(rec), name);
    return;
  }
  plain_key(kind, rec);
}

// A key of the kind fills its field of base (nothing when base is null: the item is not
// stored); a line that is no key of the kind is passed over, and the line after it is then
// read as a line of its own. Whole-line keys are tried before indexed ones, so that a key
// such as "//YUKASIAG_NAME" is not taken for the point key "//Y".
void ftd_reader::plain_key(const ftd_kind& kind, uint8_t* base) {
  const kind_keys& keys = keys_of(kind);
  const auto w = keys.whole.find(line_);
  if (w != keys.whole.end()) {
    read_value();
    const ftd_field* f = w->second;
    if (kind.special == FTD_HNYKIKU && std::strcmp(f->name, "HNYKIKU_BASE") == 0) {
      // The first "//HNYKIKU_BASE" after the count line fills HNYKIKU_BASE, every later one
      // HNYKIKU_BASE2.
      if (hnykiku_base_) f = field_named(kind.fields, "HNYKIKU_BASE2");
      hnykiku_base_ = true;
    }
    if (base) store(base, *f);
    return;
  }
  for (const auto& [prefix, f] : keys.indexed) {
    if (line_.compare(0, prefix.size(), prefix) != 0) continue;
    int32_t point = 0;
    plat_read_int32(std::string_view(line_).substr(prefix.size()), point);
    read_value();
    if (point < 1 || point > FTD_POINTS) {
      note("%s の点番号 %d は 1～%d の範囲外のため読み込みません", line_.c_str(), point,
           FTD_POINTS);
      return;
    }
    if (base) store(base, *f, point - 1);
    return;
  }
}

void ftd_reader::store(uint8_t* base, const ftd_field& f, int index) {
  uint8_t* p = base + f.offset;
  switch (f.type) {
    case FT_T: {
      const size_t n = plat_cp932_cut(value_.data(), value_.size(), FTD_TEXT_BYTES - 1);
      std::memcpy(p, value_.data(), n);
      p[n] = 0;
      break;
    }
    case FT_I:
    case FT_PI: {
      int32_t v = 0;
      plat_read_int32(value_, v);
      std::memcpy(p + (f.type == FT_PI ? index * sizeof v : 0), &v, sizeof v);
      break;
    }
    case FT_U: {
      uint32_t v = 0;
      plat_read_uint32(value_, v);
      std::memcpy(p, &v, sizeof v);
      break;
    }
    case FT_N:
    case FT_PN: {
      double v = 0;
      if (plat_read_real(value_, v) == PLAT_NUM_RANGE)
        note("//%s の数値 %s は読めないため 0 とします", f.name, value_.substr(0, 40).c_str());
      std::memcpy(p + (f.type == FT_PN ? index * sizeof v : 0), &v, sizeof v);
      break;
    }
  }
}

void ftd_reader::store_named(uint8_t* base, std::span<const ftd_field> fields,
                             std::string_view name) {
  if (!base) return;
  if (const ftd_field* f = field_named(fields, name)) store(base, *f);
}

// The member being filled of a list (its index is the list's count); null when the list is
// full or the item is not stored.
uint8_t* ftd_reader::member(uint8_t* rec, const ftd_member_list& list, int32_t count) {
  if (!rec) return nullptr;
  if (count >= FTD_LIST_MEMBERS) {
    note("%s の部材は %d までのため読み込みません", line_.c_str(), FTD_LIST_MEMBERS);
    return nullptr;
  }
  return rec + list.offset + static_cast<size_t>(count) * list.size;
}

// /TFHSR: the placement keys fill the member being filled of the open list (the record's own
// fields when none is open); opening keys open their list; //TOKYU closes a member of list 1
// or 2 and //WDT one of list 3.
void ftd_reader::tfhsr_line(ftd_tfhsr* r, std::string_view name) {
  uint8_t* rec = reinterpret_cast<uint8_t*>(r);
  const ftd_kind& kind = kinds_[ftd_frame::tfhsr];
  const std::span<const ftd_member_list> lists = ftd_tfhsr_lists();
  auto in_list = [&](int l) {
    store_named(member(rec, lists[l - 1], r ? r->counts[l - 1] : 0), lists[l - 1].fields, name);
  };
  auto close = [&](int l) {
    if (r && r->counts[l - 1] < FTD_LIST_MEMBERS) ++r->counts[l - 1];
  };
  const int open = member_list_;
  if (name == "KAI") {
    store_named(rec, kind.fields, name);
    if (r) r->counts[0] = r->counts[1] = r->counts[2] = 0;
  } else if (name == "CRD" || name == "POSX" || name == "POSY" || name == "DIMX" ||
             name == "DIMY" || name == "CENX" || name == "CENY") {
    if (open == 0)
      store_named(rec, kind.fields, name);
    else
      in_list(open);
  } else if (name == "TFHSR_RVSFLAG") {
    store_named(rec, kind.fields, name);
    member_list_ = 1;
  } else if (name == "TFHSR_TTW" || name == "TFHSR_KAIG" || name == "TFHSR_GKG") {
    const int l = name == "TFHSR_TTW" ? 1 : name == "TFHSR_KAIG" ? 2 : 3;
    in_list(l);
    member_list_ = l;
  } else if (name == "TFHSR_KAIG_DEV" || name == "TFHSR_KAIG_LGT" || name == "TFHSR_KAIG_NUM") {
    in_list(2);
  } else if (name == "WAY" || name == "STUD_SIZE") {
    if (open != 0) in_list(open);
  } else if (name == "JUSHU") {
    if (open == 1 || open == 2) in_list(open);
  } else if (name == "TOKYU") {
    if (open == 1 || open == 2) in_list(open), close(open);
  } else if (name == "WDT") {
    in_list(3);
    close(3);
  } else {
    store_named(rec, kind.fields, name);  // the record's own fields
  }
}

// /TFMGS: as /TFHSR with eight lists; a key fills the member being filled of the open list
// where that list's members have the field; //TOKYU closes a member of lists 1-6 and
// //STUD_HGT one of lists 7 and 8.
void ftd_reader::tfmgs_line(ftd_tfmgs* r, std::string_view name) {
  uint8_t* rec = reinterpret_cast<uint8_t*>(r);
  const ftd_kind& kind = kinds_[ftd_frame::tfmgs];
  const std::span<const ftd_member_list> lists = ftd_tfmgs_lists();
  auto in_list = [&](int l) {
    if (!field_named(lists[l - 1].fields, name)) return false;
    store_named(member(rec, lists[l - 1], r ? r->counts[l - 1] : 0), lists[l - 1].fields, name);
    return true;
  };
  auto close = [&](int l) {
    if (r && r->counts[l - 1] < FTD_LIST_MEMBERS) ++r->counts[l - 1];
  };
  const int open = member_list_;
  for (int l = 1; l <= 8; ++l)
    if (name == kTfmgsOpen[l - 1]) {
      in_list(l);
      member_list_ = l;
      return;
    }
  if (name == "KAI") {
    store_named(rec, kind.fields, name);
    if (r) std::fill(std::begin(r->counts), std::end(r->counts), 0);
  } else if (name == "KIJUNH_A_NOKI") {
    in_list(3);
  } else if (name == "STUD_DIFFFLAG" || name == "STUD_PILENO") {
    in_list(1);
  } else if (name == "CRD" || name == "RVS" || name == "POSX" || name == "POSY" || name == "DIMX" ||
             name == "DIMY" || name == "CENX" || name == "CENY" || name == "KIJUNH_A_YUKA" ||
             name == "KIJUNH_B_YUKA") {
    if (open == 0)
      store_named(rec, kind.fields, name);
    else
      in_list(open);
  } else if (name == "WAY" || name == "STUD_NUM" || name == "STUD_SIZE" || name == "STUD_BRD" ||
             name == "JUSHU" || name == "WDT") {
    if (open != 0) in_list(open);
  } else if (name == "STUD_HGT") {
    if (open != 0 && in_list(open) && open >= 7) close(open);
  } else if (name == "TOKYU") {
    if (open >= 1 && open <= 6 && in_list(open)) close(open);
  } else {
    store_named(rec, kind.fields, name);  // the record's own fields
  }
}

void free_items(ftd_items* items, int n) {
  for (int i = 0; i < n; ++i) {
    mem_free(items[i].data);
    items[i].data = nullptr;
    items[i].room = 0;
  }
}

void clear_items(ftd_items* items, int n) {
  for (int i = 0; i < n; ++i) items[i] = ftd_items{};
}

void reset(ftd_tree& t) {
  ftd_tree_free(t);
  std::memset(&t.info, 0, sizeof t.info);
  std::memset(t.opened, 0, sizeof t.opened);
  clear_items(t.plan, ftd_plan::kinds);
  clear_items(t.framing, ftd_frame::kinds);
  clear_items(t.kisofuse, ftd_kiso::kinds);
  clear_items(t.tfkisofs, ftd_kiso::kinds);
  t.notes.clear();
  t.refused.clear();
}

}  // namespace

ftd_tree::ftd_tree() {
  std::memset(&info, 0, sizeof info);
  std::memset(opened, 0, sizeof opened);
}

ftd_tree::~ftd_tree() { ftd_tree_free(*this); }

int ftd_tree_free(ftd_tree& t) {
  free_items(t.plan, ftd_plan::kinds);
  free_items(t.framing, ftd_frame::kinds);
  free_items(t.kisofuse, ftd_kiso::kinds);
  free_items(t.tfkisofs, ftd_kiso::kinds);
  t.bytes = 0;
  return 0;
}

int ftd_parse(std::string_view win_path, ftd_tree& tree) {
  reset(tree);
  std::unique_ptr<import_text> in = import_text::from_file(win_path);
  if (!in) return -1;
  ftd_reader(tree, *in).run();
  return 0;
}

int ftd_parse_bytes(std::string_view bytes, ftd_tree& tree) {
  reset(tree);
  import_text in(bytes);
  ftd_reader(tree, in).run();
  return 0;
}
