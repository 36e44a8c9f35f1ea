// Project backup and restore over volumes, the backup set's size list and labels, the free
// space of a drive and the file copy hook.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/window/win_proc.h"
#include "input/app/app.h"
#include "input/backup/backup.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

disk_free_fn g_free = nullptr;

constexpr int64_t kSizeMax = int64_t{1} << 31;  // no work file comes near this

std::string tmp_dir() { return std::string(wfc_dataroot()) + "TMP"; }

// Files of TMP go at the start and the end of each backup and restore; the folder stays.
void tmp_clear(const std::string& tmp) {
  for (const std::string& name : plat_list_dir(tmp))
    if (plat_is_regular(tmp + "\\" + name)) plat_remove(tmp + "\\" + name);
}

// File name of each catalogue slot ("" when not catalogued, and for a name an earlier slot
// already carries: one file is backed up once).
std::vector<std::string> slot_names(const wfc_slot_rec* cat) {
  std::vector<std::string> names(WFC_SLOTS);
  for (int i = 0; i < WFC_SLOTS; ++i) {
    if (!(cat[i].flags & WFC_CATALOGUED)) continue;
    std::string n(cat[i].name, strnlen(cat[i].name, sizeof cat[i].name));
    if (std::find(names.begin(), names.begin() + i, n) == names.begin() + i) names[i] = n;
  }
  return names;
}

std::string formatted(const char* fmt_utf8, int v) {
  char buf[256];
  plat_snprintf(buf, sizeof buf, sj(fmt_utf8), v);
  return buf;
}

void warn_path(const char* text_utf8, const std::string& path) {
  const std::string t = std::string(sj(text_utf8)) + "[" + path + "]";
  mbox_warn(t.c_str());
}

// length bytes of src from offset into dst (written aside and moved into place, or appended
// when append is set), in chunks through buf. 0, 1 read failure, 2 write failure.
int copy_span(const std::string& src, const std::string& dst, int64_t offset, int64_t length,
              bool append, char* buf) {
  plat_file* in = nullptr;
  plat_file* out = nullptr;
  if (bk_open(BK_READ, src.c_str(), nullptr, &in, nullptr) != 0) return 1;
  if (append) {
    if (bk_open(BK_APPEND, nullptr, dst.c_str(), nullptr, &out) != 0) {
      plat_file_close(in);
      return 2;
    }
  } else if (!(out = plat_file_begin(dst))) {
    plat_file_close(in);
    return 2;
  }
  int result = 0;
  const int64_t at0 = append ? plat_file_length(out) : 0;
  for (int64_t done = 0; done < length && result == 0;) {
    const int64_t n = std::min(BK_CHUNK, length - done);
    if (plat_file_pread(in, buf, static_cast<size_t>(n), offset + done) != n)
      result = 1;
    else if (plat_file_pwrite(out, buf, static_cast<size_t>(n), at0 + done) != n)
      result = 2;
    done += n;
  }
  plat_file_close(in);
  if (append) {
    if (!plat_file_close(out) && result == 0) result = 2;
  } else if (result != 0) {
    plat_file_discard(out);
  } else if (!plat_file_commit(out)) {
    result = 2;
  }
  return result;
}

// Every work file closed, TMP made and emptied (a copy left by a cancelled run must not pass
// for one of this run). false after the message when TMP cannot be made.
bool work_begin(const std::string& tmp) {
  wfc_closeall();
  if (!plat_mkdir(tmp)) {
    warn_path("作業フォルダが作れません", tmp);
    return false;
  }
  tmp_clear(tmp);
  return true;
}

// The copy buffer, freed on every way out.
struct copy_buffer {
  char* p = static_cast<char*>(mem_alloc(static_cast<size_t>(BK_CHUNK)));
  ~copy_buffer() { mem_free(p); }
};

int64_t capacity_for(int64_t free_bytes) {
  return free_bytes > BK_FLOPPY_FREE ? std::min(free_bytes, BK_CAPACITY_MAX) : BK_FLOPPY;
}

}  // namespace

// ---- Size list, volume plan, labels -----------------------------------------------------

int wbd_parse(std::string_view text, wbd_set& set, std::string* why) {
  set = wbd_set{};
  int line = 0;
  size_t pos = 0;
  while (pos < text.size() && line <= WFC_SLOTS) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string s(text.substr(pos, end - pos));
    pos = end + 1;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    s = plat_trim(s);
    if (s.empty() && pos >= text.size()) break;  // the last line's end
    bool digits = !s.empty() && s.size() <= 13;
    for (char c : s) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits) {
      if (why) *why = "line " + std::to_string(line + 1) + ": not a size";
      return -1;
    }
    const int64_t v = std::stoll(s);
    const int64_t limit = line < WFC_SLOTS ? kSizeMax : BK_CAPACITY_MAX;
    if (v > limit || (line == WFC_SLOTS && v == 0)) {
      if (why) *why = "line " + std::to_string(line + 1) + ": out of range";
      return -1;
    }
    (line < WFC_SLOTS ? set.size[line] : set.capacity) = v;
    ++line;
  }
  return 0;
}

std::string wbd_text(const wbd_set& set) {
  std::string t;
  for (int64_t s : set.size) t += std::to_string(s) + "\n";
  if (set.capacity > 0) t += std::to_string(set.capacity) + "\n";
  return t;
}

std::vector<bk_segment> bk_volume_plan(const int64_t (&size)[WFC_SLOTS], int64_t capacity) {
  std::vector<bk_segment> plan;
  int volume = 1;
  int64_t on_volume = 0;
  for (int i = 0; i < WFC_SLOTS; ++i) {
    if (size[i] <= 0) continue;
    plan.push_back({i, volume, 0, 0});
    for (int64_t done = 0; done < size[i];) {
      if (on_volume >= capacity) {
        ++volume;
        on_volume = 0;
        plan.push_back({i, volume, done, 0});
      }
      const int64_t n = std::min(BK_CHUNK, size[i] - done);
      plan.back().length += n;
      on_volume += n;
      done += n;
    }
  }
  return plan;
}

std::string bk_label_name(int volume) {
  const char* suffix = volume == 1 ? "st" : volume == 2 ? "nd" : "th";
  return "flp_" + std::to_string(volume) + suffix + ".fld";
}

int disk_label(int mode, int volume, const char* folder) {
  const std::string name = bk_label_name(volume);
  const std::string path = std::string(folder) + "\\" + name;
  if (mode == 1) return plat_file_replace(path, name) ? 1 : 0;
  std::string text;
  if (!plat_file_read_all(path, text)) return 0;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return plat_trim(text) == name ? 1 : 0;
}

void disk_free_set(disk_free_fn fn) { g_free = fn; }

int64_t disk_free(const char* path) {
  int64_t free_bytes;
  if (g_free) {
    free_bytes = g_free(path);
  } else {
    // The root folder of the path's drive.
    const std::string p = path;
    const bool drive = p.size() >= 2 && p[1] == ':';
    free_bytes = plat_free_space(drive ? p.substr(0, 2) + "\\" : p);
  }
  if (free_bytes < 0) {
    mbox_warn(sj("ディスクエラー"));
    return 0;
  }
  return free_bytes;
}

int bk_open(int mode, const char* src, const char* dst, plat_file** in, plat_file** out) {
  if (in) *in = nullptr;
  if (out) *out = nullptr;
  if ((mode & BK_READ) && !(*in = plat_file_open(src, PLAT_READ))) return -1;
  if (mode & (BK_CREATE | BK_APPEND)) {
    *out = plat_file_open(dst, (mode & BK_CREATE) ? PLAT_CREATE : PLAT_APPEND);
    if (!*out) {
      if (in && *in) plat_file_close(*in);
      if (in) *in = nullptr;
      return -1;
    }
  }
  return 0;
}

// ---- Backup and restore -----------------------------------------------------------------

int proj_backup(const wfc_slot_rec* catalogue, const char* project, const char* backup) {
  const std::string tmp = tmp_dir(), from = project, to = backup;
  if (!work_begin(tmp)) return -1;
  const std::vector<std::string> names = slot_names(catalogue);
  wbd_set set;
  int64_t total = 0;
  for (int i = 0; i < WFC_SLOTS; ++i) {
    if (names[i].empty()) continue;
    const std::string f = "\\" + names[i] + ".DAT";
    const int r = bpe_compress_file((from + f).c_str(), (tmp + f).c_str());
    if (r < 0) {
      warn_path("圧縮できません", from + f);
      return -1;
    }
    if (r == 0) set.size[i] = std::max<int64_t>(0, plat_file_size(tmp + f));
    total += set.size[i];
  }
  char text[256];
  plat_snprintf(text, sizeof text, sj("必要容量 %ld BYTEです(空き容量約 %12llu BYTE)"),
                static_cast<long>(total),
                static_cast<unsigned long long>(disk_free(backup)));
  mbox_warn(text);
  int64_t capacity = std::min(BK_FLOPPY, total);
  const int64_t free_bytes = disk_free(backup);
  if (free_bytes > BK_FLOPPY_FREE) capacity = std::min(free_bytes, BK_CAPACITY_MAX);
  if (free_bytes < capacity) {
    mbox_warn(sj("容量不足です"));
    return -1;
  }
  set.capacity = std::max<int64_t>(1, capacity);
  copy_buffer buf;
  if (!buf.p) return -1;
  const std::vector<bk_segment> plan = bk_volume_plan(set.size, set.capacity);
  size_t k = 0;
  for (int volume = 1;; ++volume) {
    if (volume > 1) {
      // The next disk: asked until one with room for a volume is in.
      for (;;) {
        if (!mbox_yesno(formatted("%d 枚目のフロッピーを入れてください", volume).c_str()))
          return -1;
        if (disk_free(backup) >= set.capacity) break;
        mbox_warn(sj("容量不足です"));
      }
    }
    std::string failed;
    const int r = wfc_folder_staged(to, [&](const std::string& stage) {
      if (volume == 1 && !plat_file_replace_text(stage + "\\KOBU.wbd", wbd_text(set))) {
        failed = to + "\\KOBU.wbd";
        return -1;
      }
      if (!disk_label(1, volume, stage.c_str())) {
        failed = to + "\\" + bk_label_name(volume);
        return -1;
      }
      for (; k < plan.size() && plan[k].volume == volume; ++k) {
        const bk_segment& s = plan[k];
        const std::string f = "\\" + names[s.slot] + ".DAT";
        if (copy_span(tmp + f, stage + f, s.offset, s.length, false, buf.p) != 0) {
          failed = to + f;
          return -1;
        }
      }
      return 0;
    });
    if (r != 0) {
      // This volume is left as it was; the set is incomplete.
      warn_path("書き込みできません", failed.empty() ? to : failed);
      return -1;
    }
    if (k >= plan.size()) break;
  }
  tmp_clear(tmp);
  mbox_warn(sj("保存終了"));
  return 0;
}

int proj_restore(const wfc_slot_rec* catalogue, const char* backup, const char* project) {
  const std::string tmp = tmp_dir(), from = backup, to = project;
  if (!work_begin(tmp)) return -1;
  if (!mbox_yesno(sj("復元実行"))) return -1;
  std::string text, why;
  if (!plat_file_read_all(from + "\\KOBU.wbd", text)) {
    warn_path("復元元データがありません", from + "\\KOBU.wbd");
    return -1;
  }
  wbd_set set;
  if (wbd_parse(text, set, &why) != 0) {
    comp_logf("%s\\KOBU.wbd: %s\n", from.c_str(), why.c_str());
    warn_path("復元データが正しくありません", from + "\\KOBU.wbd");
    return -1;
  }
  const std::vector<std::string> names = slot_names(catalogue);
  std::vector<bool> skip(WFC_SLOTS, false);  // a second slot of one name: laid out, not copied
  for (int i = 0; i < WFC_SLOTS; ++i) {
    if (set.size[i] == 0 || !names[i].empty()) continue;
    if (!(catalogue[i].flags & WFC_CATALOGUED)) {
      comp_logf("%s\\KOBU.wbd: a size for slot %d, which names no file\n", from.c_str(), i);
      warn_path("復元データが正しくありません", from + "\\KOBU.wbd");
      return -1;
    }
    skip[i] = true;
  }
  // The set's own capacity; a set that does not record it was written with the rule below.
  // A backup never records less than the floppy capacity or the total, whichever is less.
  int64_t total = 0;
  for (int64_t v : set.size) total += v;
  if (set.capacity > 0 && set.capacity < std::min(total, BK_FLOPPY)) {
    comp_logf("%s\\KOBU.wbd: capacity %lld below the total\n", from.c_str(),
              static_cast<long long>(set.capacity));
    warn_path("復元データが正しくありません", from + "\\KOBU.wbd");
    return -1;
  }
  const int64_t capacity = set.capacity > 0 ? set.capacity : capacity_for(disk_free(backup));
  copy_buffer buf;
  if (!buf.p) return -1;
  const std::vector<bk_segment> plan = bk_volume_plan(set.size, capacity);
  // Every file of the volume in: as long as its part of the set, before anything is copied.
  auto volume_ok = [&](int volume) {
    for (const bk_segment& s : plan) {
      if (s.volume != volume || skip[s.slot] || s.length == 0) continue;
      const std::string f = from + "\\" + names[s.slot] + ".DAT";
      if (plat_file_size(f) != s.length) {
        comp_logf("%s: %lld bytes expected on volume %d\n", f.c_str(),
                  static_cast<long long>(s.length), volume);
        warn_path("復元データが正しくありません", f);
        return false;
      }
    }
    return true;
  };
  int volume = 1;
  if (!volume_ok(1)) return -1;
  for (const bk_segment& s : plan) {
    if (s.volume != volume) {
      volume = s.volume;
      for (;;) {
        if (!mbox_yesno(formatted("%d 枚目のフロッピーを入れてください", volume).c_str()))
          return -1;
        if (disk_label(0, volume, backup)) break;
        mbox_warn(formatted("%d 枚目ではありません", volume).c_str());
      }
      if (!volume_ok(volume)) return -1;
    }
    if (skip[s.slot] || s.length == 0) continue;
    const std::string f = "\\" + names[s.slot] + ".DAT";
    const int r = copy_span(from + f, tmp + f, 0, s.length, s.offset > 0, buf.p);
    if (r != 0) {
      warn_path(r == 1 ? "復元データが読めません" : "書き込みできません", r == 1 ? from + f : tmp + f);
      return -1;
    }
  }
  std::string failed;
  const int r = wfc_folder_staged(to, [&](const std::string& stage) {
    for (int i = 0; i < WFC_SLOTS; ++i) {
      if (set.size[i] == 0 || skip[i]) continue;
      const std::string f = "\\" + names[i] + ".DAT";
      if (plat_file_size(tmp + f) != set.size[i] ||
          bpe_expand_file((tmp + f).c_str(), (stage + f).c_str()) != 0) {
        failed = from + f;
        return -1;
      }
    }
    return 0;
  });
  if (r != 0) {
    // The project folder is as it was.
    warn_path("復元データが正しくありません", failed.empty() ? to : failed);
    return -1;
  }
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  tmp_clear(tmp);
  return 0;
}

int backup_restore(int mode, const wfc_slot_rec* catalogue, const char* a, const char* b) {
  cursor_wait(1);
  const int r = mode != 0 ? proj_backup(catalogue, a, b) : proj_restore(catalogue, a, b);
  cursor_wait(0);
  return r;
}

// ---- File copy hook ---------------------------------------------------------------------

int lz_file_copy(const char* src, const char* dst) {
  plat_file* in = nullptr;
  if (bk_open(BK_READ, src, nullptr, &in, nullptr) != 0) return -1;
  plat_file* out = plat_file_begin(dst);
  if (!out) {
    plat_file_close(in);
    return -1;
  }
  const char* fault = nullptr;
  int err = 0;  // the system's cause of the fault
  copy_buffer buf;
  if (!buf.p) fault = "メモリー不足";
  for (int64_t at = 0; !fault;) {
    const int64_t n = plat_file_pread(in, buf.p, static_cast<size_t>(BK_CHUNK), at);
    if (n < 0) {
      fault = "認識できない";
      err = errno;
    } else if (n == 0) {
      break;
    } else if (plat_file_pwrite(out, buf.p, static_cast<size_t>(n), at) != n) {
      fault = "容量オーバー";
      err = errno;
    }
    at += std::max<int64_t>(n, 0);
  }
  plat_file_close(in);
  if (fault) {
    plat_file_discard(out);
  } else if (!plat_file_commit(out)) {
    fault = "容量オーバー";
    err = errno;
  }
  if (!fault) return 0;
  // The system's cause is the run's cause, which a run that stops on the box names.
  if (err) plat_cause_note(std::string(fault == std::string_view("認識できない") ? src : dst) + ": " + plat_error_text(err));
  const std::string t = std::string(sj(fault)) + "[" + src + "]->[" + dst + "]";
  mbox_warn(t.c_str());
  return -1;
}

// ---- Binding ----------------------------------------------------------------------------

void backup_bind() {
  app_hooks_extend([](wfc_hooks& hooks) {
    hooks.lz_file_copy = lz_file_copy;
    hooks.backup_restore = backup_restore;
  });
}
