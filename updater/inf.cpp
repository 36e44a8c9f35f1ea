// The information file's parser and the checks of its paths.
#include "updater/inf.h"

#include <new>

#include "common/recfile/version.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

// Tab passes here because it counts as a blank between fields; inf_path_fault refuses it
// separately. Bytes from 0x80 up pass too, so double-byte text is not taken for control
// characters.
bool has_control(std::string_view s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  return false;
}

// Folds ASCII letters only, whatever the locale, which is enough for the headings and keys it is
// compared with.
bool same_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The whole trimmed line must match, in any case: "[files]" gives INF_FILES, while "[Files] x"
// gives -1, which inf_parse refuses.
int heading_state(std::string_view line) {
  static constexpr struct {
    const char* text;
    int state;
  } kHeadings[] = {{"[App]", INF_APP},         {"[Disks]", INF_DISKS}, {"[SrcDirs]", INF_SRCDIRS},
                   {"[DstDirs]", INF_DSTDIRS}, {"[Files]", INF_FILES}, {"[End]", INF_END}};
  for (const auto& h : kHeadings)
    if (same_nocase(line, h.text)) return h.state;
  return -1;
}

std::string_view skip_blanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// The part of s after the first c; false when s holds none.
bool after(std::string_view& s, char c) {
  // On failure s keeps its old value; on success it starts at the first non-blank after c, ready
  // for parse_u16 or a name.
  const size_t at = s.find(c);
  if (at == std::string_view::npos) return false;
  s = skip_blanks(s.substr(at + 1));
  return true;
}

// A field copied with its limit: false (and fault) when it is longer.
bool bounded(std::string& out, std::string_view text, size_t max, const char* what,
             std::string& fault) {
  // The limit counts bytes, and a text of exactly max bytes still fits. A longer one is refused
  // rather than cut, and out is left as it was.
  if (text.size() > max) {
    fault = std::string(what) + " longer than " + std::to_string(max) + " characters";
    return false;
  }
  out.assign(text);
  return true;
}

// "n=text" lines of [Disks], [SrcDirs] and [DstDirs].
bool num_entry(std::string_view line, int32_t& number, std::string& text, size_t max,
               const char* what, std::string& fault) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    fault = std::string(what) + " line without \"=\"";
    return false;
  }
  // parse_u16 stops at the "=", so "3=wsr" gives number 3 and text "wsr". A line without leading
  // digits gets number 0.
  number = parse_u16(line);
  return bounded(text, line.substr(eq + 1), max, what, fault);
}

// label, disk - source folder : source name, destination folder : destination name, shared
bool item_parse(std::string_view line, inf_item& it, std::string& fault) {
  // Set in advance for every missing separator below; a field that is too long replaces it with
  // the message from bounded, and success clears it. Example: "Viewer, 1-2:a.exe, 3:b.exe, Y"
  // gives label Viewer, disk 1, source folder 2, a.exe, destination folder 3, b.exe, shared 1. The
  // separators lie below 0x40, so a byte search cannot hit the second byte of a CP932 character.
  fault = "file line without its separators";
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  std::string f;
  if (!bounded(it.label, line.substr(0, comma), kInfLabel, "file label", f)) return fault = f, false;
  std::string_view rest = skip_blanks(line.substr(comma + 1));
  it.disk = parse_u16(rest);
  if (!after(rest, '-')) return false;
  it.src_dir = parse_u16(rest);
  if (!after(rest, ':')) return false;
  size_t end = rest.find(',');
  if (end == std::string_view::npos) return false;
  if (!bounded(it.src_name, rest.substr(0, end), kInfName, "source name", f)) return fault = f, false;
  rest = skip_blanks(rest.substr(end + 1));
  it.dst_dir = parse_u16(rest);
  if (!after(rest, ':')) return false;
  // The comma after the destination name is required even when the shared field behind it is
  // empty.
  end = rest.find(',');
  if (end == std::string_view::npos) return false;
  if (!bounded(it.dst_name, rest.substr(0, end), kInfName, "destination name", f)) return fault = f, false;
  rest = skip_blanks(rest.substr(end + 1));
  // Only the first letter counts; an empty field or any other letter means not shared.
  it.shared = !rest.empty() && (rest[0] == 'Y' || rest[0] == 'y') ? 1 : 0;
  fault.clear();
  return true;
}

// The first entry wins when a number occurs twice, since the parser accepts duplicates. The
// pointer leads into v and holds only until that vector changes.
template <class T>
const T* find_number(const std::vector<T>& v, int32_t n) {
  for (const T& e : v)
    if (e.number == n) return &e;
  return nullptr;
}

// What the whole file must hold once [End] is reached.
bool check_parsed(const inf_info& info, std::string& fault) {
  // The numbers are checked only after the whole text is read, so [Files] may stand before the
  // tables it refers to. The first fault found is the one reported.
  if (!version_text_valid(info.version)) {
    fault = "[App] names no valid Version";
    return false;
  }
  if (has_control(info.app_name)) return fault = "AppName holds control characters", false;
  for (const auto& d : info.disks)
    if (has_control(d.label)) return fault = "a disk label holds control characters", false;
  // A folder may be "." or have several components; the file names below must each be a single
  // component.
  for (const auto* dirs : {&info.src_dirs, &info.dst_dirs})
    for (const auto& d : *dirs)
      if (std::string why = inf_path_fault(d.folder, true); !why.empty()) {
        fault = "folder " + plat_cp932_to_utf8(d.folder) + ": " + why;
        return false;
      }
  for (const auto& it : info.files) {
    const std::string name = plat_cp932_to_utf8(it.label);
    if (has_control(it.label)) return fault = "a file label holds control characters", false;
    for (const std::string* n : {&it.src_name, &it.dst_name})
      if (std::string why = inf_path_fault(*n, false); !why.empty()) {
        fault = "file " + name + ": name " + plat_cp932_to_utf8(*n) + ": " + why;
        return false;
      }
    if (!find_number(info.disks, it.disk)) return fault = "file " + name + ": no such disk", false;
    if (!find_number(info.src_dirs, it.src_dir))
      return fault = "file " + name + ": no such source folder", false;
    if (!find_number(info.dst_dirs, it.dst_dir))
      return fault = "file " + name + ": no such destination folder", false;
  }
  return true;
}

}  // namespace

// Returns a view into the caller's text, empty when s holds nothing but blanks.
std::string_view trim_blanks(std::string_view s) {
  s = skip_blanks(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads the leading digits and ignores the rest, so "12-3" gives 12 and a text without leading
// digits gives 0. Values wrap at 65536.
uint16_t parse_u16(std::string_view s) {
  uint16_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = static_cast<uint16_t>(v * 10 + (c - '0'));
  }
  return v;
}

// Returns an empty string when the path is acceptable, otherwise the reason as the end of a
// sentence. With folder false, any separator is a fault.
std::string inf_path_fault(std::string_view p, bool folder) {
  if (p.empty()) return "empty";
  if (has_control(p) || p.find('\t') != std::string_view::npos) return "holds control characters";
  // Only the whole path may be "."; as a component, as in "a\.\b", it is refused.
  if (folder && p == ".") return "";
  if (p[0] == '\\' || p[0] == '/') return "not relative";
  // Components split at \ and / that are whole characters (a double-byte character's second
  // byte may be 0x5C).
  std::string part;
  auto component_fault = [&]() -> std::string {
    if (part.empty()) return "has an empty component";
    if (part == "." || part == "..") return "has a \"" + part + "\" component";
    return "";
  };
  for (size_t i = 0; i < p.size(); ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    // Both bytes are taken together, so a second byte of 0x5C is not mistaken for a separator; the
    // pair 0x95 0x5C stays one character of the component.
    if (plat_is_lead_byte(c)) {
      if (i + 1 >= p.size()) return "ends in half a character";
      part += p.substr(i, 2);
      ++i;
      continue;
    }
    if (c == ':') return "names a drive or a stream";
    if (c == '\\' || c == '/') {
      if (!folder) return "is not one name";
      if (std::string why = component_fault(); !why.empty()) return why;
      part.clear();
      continue;
    }
    part += static_cast<char>(c);
  }
  // The last component has no separator behind it and is checked here; "wsr\" fails because that
  // component is empty.
  return component_fault();
}

// Returns 1 when the text is whole and consistent, 0 with info.fault set. After a 0, info may hold
// the entries read up to the fault.
int inf_parse(inf_info& info, std::string_view text) {
  info = inf_info{};
  size_t pos = 0;
  // Reading stops at [End], so whatever follows it is neither parsed nor checked.
  while (info.state != INF_END) {
    if (pos >= text.size()) {
      info.fault = "no [End]";
      return 0;
    }
    // A line ends at CR LF (or a lone CR or LF).
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end;
    // Taking CR and then LF consumes a CR LF pair as one line end, while either alone also counts.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    // The length is measured before trimming, so blanks and comment lines count towards the limit
    // too.
    if (raw.size() > kInfLine) {
      info.fault = "a line longer than " + std::to_string(kInfLine) + " characters";
      return 0;
    }
    if (has_control(raw) || raw.find('\0') != std::string_view::npos) {
      info.fault = "a line holds control characters";
      return 0;
    }
    const std::string_view line = trim_blanks(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const int state = heading_state(line);
      if (state < 0) {
        info.fault = "unknown heading " + plat_cp932_to_utf8(line);
        return 0;
      }
      // The heading stays in force until the next one; a repeated heading adds to the same table.
      info.state = state;
      continue;
    }
    switch (info.state) {
      case INF_APP: {
        const size_t eq = line.find('=');
        // Lines without "=" and unknown keys are passed over. The key must touch the "=", and a
        // later value replaces an earlier one.
        if (eq == std::string_view::npos) break;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (same_nocase(key, "AppName") &&
            !bounded(info.app_name, value, kInfAppName, "AppName", info.fault))
          return 0;
        if (same_nocase(key, "Version") &&
            !bounded(info.version, value, KOBU_VERSION_MAX, "Version", info.fault))
          return 0;
        break;
      }
      case INF_DISKS: {
        // Tested before the entry is added, so the 30th disk is accepted and the 31st refused; the
        // other tables work alike.
        if (info.disks.size() == kInfDisks) return info.fault = "more than 30 disks", 0;
        inf_disk d;
        if (!num_entry(line, d.number, d.label, kInfDiskLabel, "disk", info.fault)) return 0;
        info.disks.push_back(std::move(d));
        break;
      }
      case INF_SRCDIRS:
      case INF_DSTDIRS: {
        auto& dirs = info.state == INF_SRCDIRS ? info.src_dirs : info.dst_dirs;
        if (dirs.size() == kInfDirs) return info.fault = "more than 50 folders in a table", 0;
        inf_dir d;
        if (!num_entry(line, d.number, d.folder, kInfFolder, "folder", info.fault)) return 0;
        dirs.push_back(std::move(d));
        break;
      }
      case INF_FILES: {
        if (info.files.size() == kInfFiles) return info.fault = "more than 1024 files", 0;
        inf_item it;
        if (!item_parse(line, it, info.fault)) return 0;
        info.files.push_back(std::move(it));
        break;
      }
      default:
        break;  // lines before the first heading
    }
  }
  return check_parsed(info, info.fault) ? 1 : 0;
}

// Returns 0 when loaded, 1 when memory is short, 2 when the file cannot be opened, and 3 when
// reading or parsing fails, with the reason in info.fault.
int inf_load(inf_info& info, const std::string& host_path) {
  info = inf_info{};
  std::string text;
  try {
    // Reserving the full size first reports a memory shortage before the file is opened, and the
    // resize below then needs no new allocation.
    text.reserve(kInfBytes);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  plat_file* f = plat_file_open_host(host_path, PLAT_READ);
  if (!f) return 2;
  text.resize(kInfBytes);
  // At most kInfBytes are read. A longer file is parsed from that part alone and fails with "no
  // [End]" if the heading lies beyond it.
  const int64_t n = plat_file_pread(f, text.data(), kInfBytes, 0);
  plat_file_close(f);
  if (n < 0) {
    info.fault = "cannot be read";
    return 3;
  }
  text.resize(static_cast<size_t>(n));
  return inf_parse(info, text) == 1 ? 0 : 3;
}

// Replaces the item's numbers by the texts of its disk and folders. After a successful parse each
// number is known to resolve, so false then means that i is past the last item.
bool inf_item_get(const inf_info& info, size_t i, inf_item_texts& out) {
  if (i >= info.files.size()) return false;
  const inf_item& it = info.files[i];
  const inf_disk* d = find_number(info.disks, it.disk);
  const inf_dir* s = find_number(info.src_dirs, it.src_dir);
  const inf_dir* t = find_number(info.dst_dirs, it.dst_dir);
  if (!d || !s || !t) return false;
  // The values are assigned by position, so their order must follow the field order of
  // inf_item_texts.
  out = {it.label, d->label, s->folder, it.src_name, t->folder, it.dst_name, it.shared};
  return true;
}
