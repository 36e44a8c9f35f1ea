// Folder operations staged beside their folder. The files an operation changes are written
// into a stage folder beside it (nothing else is copied or linked there); a journal in the
// stage then names the renames that put them in place and the files the operation removes,
// the staged files and the journal are synced (each file, then the stage folder: the
// operation's one durable point, never the whole file system), and the renames follow. The journal counts only when it
// is whole and every file it names still holds the bytes it records, so a process ended at
// any moment leaves the old folder (the stage is dropped by the next start) or a journal
// that the next start carries out (wfc_folder_settle).
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/recfile/claims.h"
#include "common/recfile/recfile.h"
#include "platform/plat_file.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

constexpr char kJournal[] = ".kobujournal";
constexpr char kGone[] = ".kobugone-";  // a file the operation removes, moved into the stage
constexpr char kMagic[] = "KOBU STAGE 1\n";

// A staged copy of another file: its claim as copied, with the copy's identity then. Every
// write into the stage makes a new file (never one written where it stands), and a copy written
// again by this operation is claimed again or forgotten (stage_copy_forget).
struct staged_copy {
  copy_claim claim;
  bool identified = false;  // claim.ino and claim.ctime hold the copy's identity when claimed
};

// The operation being staged (one at a time).
struct stage_run {
  bool active = false;
  std::string dir, stage;
  std::set<std::string> removed;  // upper-case leaves of the folder's files it removes
  std::set<std::string> header_only;  // upper-case leaves staged holding a new file's header
  std::map<std::string, staged_copy> copied;  // upper-case leaves staged as copies of another file
};
stage_run g_run;

// A failure of the operation into the run log, with the cause the system gave when there is
// one; it also becomes the run's cause (what a program that stops on it names).
void fail_log(const std::string& what, int err) {
  const std::string line = err ? what + " (" + plat_error_text(err) + ")" : what;
  comp_logf("%s\n", line.c_str());
  plat_cause_note(line);
}

std::string upper(std::string s) {
  for (char& c : s) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return s;
}

// A file the journal names must still hold what it recorded.
uint64_t digest(std::string_view bytes) { return plat_digest(bytes); }

std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// One step of the journal: a staged file renamed into the folder, or a file of the folder
// moved out of it into the stage (removed).
struct step {
  bool remove = false;
  std::string from, to;  // leaves: in the stage, in the folder
  int64_t size = 0;
  uint64_t sum = 0;
};

std::string journal_text(const std::vector<step>& steps) {
  std::string t = kMagic;
  for (const step& s : steps) {
    if (s.remove)
      t += "D\t" + s.to + "\n";
    else
      t += "R\t" + std::to_string(s.size) + "\t" + hex(s.sum) + "\t" + s.from + "\t" + s.to + "\n";
  }
  t += "END\t" + hex(digest(t)) + "\n";
  return t;
}

std::vector<std::string> fields(std::string_view line) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    const size_t tab = line.find('\t', at);
    out.emplace_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return out;
    at = tab + 1;
  }
}

// The steps of a whole journal; false for one that is torn or not a journal.
bool journal_parse(const std::string& text, std::vector<step>& steps) {
  steps.clear();
  if (text.compare(0, sizeof kMagic - 1, kMagic) != 0) return false;
  size_t at = sizeof kMagic - 1;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    const std::vector<std::string> f = fields(std::string_view(text).substr(at, end - at));
    if (f[0] == "END")
      return f.size() == 2 && end + 1 == text.size() && f[1] == hex(digest(std::string_view(text).substr(0, at)));
    step s;
    if (f[0] == "D" && f.size() == 2 && !f[1].empty()) {
      s.remove = true;
      s.to = f[1];
    } else if (f[0] == "R" && f.size() == 5 && !f[3].empty() && !f[4].empty()) {
      char* stop = nullptr;
      s.size = std::strtoll(f[1].c_str(), &stop, 10);
      if (*stop != '\0' || s.size < 0) return false;
      s.sum = std::strtoull(f[2].c_str(), &stop, 16);
      if (*stop != '\0') return false;
      s.from = f[3];
      s.to = f[4];
    } else {
      return false;
    }
    steps.push_back(s);
    at = end + 1;
  }
  return false;
}

// Upper-case leaf -> spelling, of the names in a folder.
std::map<std::string, std::string> names_of(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const std::string& n : plat_list_dir(dir)) out.emplace(upper(n), n);
  return out;
}

bool is_own(const std::string& leaf) {
  return leaf == kJournal || leaf.compare(0, sizeof kGone - 1, kGone) == 0 || plat_file_is_temp(leaf);
}

// The staged files the journal names still hold the bytes it records (those put in place
// already are no longer in the stage).
bool staged_sound(const std::string& stage, const std::vector<step>& steps) {
  for (const step& s : steps) {
    if (s.remove) continue;
    const std::string host = plat_host_path_as(stage, s.from);
    if (host.empty()) return false;
    if (!plat_host_exists(host)) continue;
    std::string bytes;
    if (!plat_file_read_all_host(host, bytes) || static_cast<int64_t>(bytes.size()) != s.size ||
        digest(bytes) != s.sum)
      return false;
  }
  return true;
}

// Carries out the journal's steps that are not done yet; a call that fails is tried once
// more after the others. Then the folder's entries are synced. true when all are done.
bool carry_out(const std::string& dir, const std::string& stage, const std::vector<step>& steps) {
  bool ok = true;
  for (int round = 0; round < 2; ++round) {
    ok = true;
    for (const step& s : steps) {
      const std::string in_dir = plat_host_path_as(dir, s.to);
      const std::string in_stage = plat_host_path_as(stage, s.remove ? kGone + s.to : s.from);
      if (in_dir.empty() || in_stage.empty()) return false;
      if (s.remove) {
        // Moved out already, or not there.
        if (plat_host_exists(in_stage) || !plat_host_exists(in_dir)) continue;
        if (!plat_host_rename(in_dir, in_stage)) ok = false;
      } else {
        if (!plat_host_exists(in_stage)) continue;  // in place already
        if (!plat_host_rename(in_stage, in_dir)) ok = false;
      }
    }
    if (ok) break;
  }
  return ok && plat_folder_sync(dir);
}

// The stage's files as the journal's steps (with the folder's removals); false when a staged
// file cannot be read.
bool steps_of(const std::string& dir, const std::string& stage, const std::set<std::string>& removed,
              std::vector<step>& steps) {
  const std::map<std::string, std::string> held = names_of(dir);
  std::set<std::string> staged;
  for (const std::string& leaf : plat_list_dir(stage)) {
    if (is_own(leaf)) continue;
    std::string bytes;
    if (!plat_file_read_all(stage + "\\" + leaf, bytes)) {
      fail_log(stage + "\\" + leaf + ": the staged file cannot be read", errno);
      return false;
    }
    const auto there = held.find(upper(leaf));
    step s;
    s.from = leaf;
    s.to = there != held.end() ? there->second : leaf;
    s.size = static_cast<int64_t>(bytes.size());
    s.sum = digest(bytes);
    steps.push_back(s);
    staged.insert(upper(leaf));
  }
  for (const std::string& r : removed) {
    const auto there = held.find(r);
    if (there == held.end() || staged.count(r)) continue;
    step s;
    s.remove = true;
    s.to = there->second;
    steps.push_back(s);
  }
  return true;
}

enum commit_result { COMMIT_DONE, COMMIT_DROPPED, COMMIT_UNFINISHED };

// The stage's files (leaves) brought to the disk with the stage's own names: the one durable
// point of an operation. true when they are.
bool stage_sync(const std::string& stage, const std::vector<std::string>& leaves) {
  std::vector<std::string> paths;
  for (const std::string& leaf : leaves) paths.push_back(plat_host_path_as(stage, leaf));
  if (std::find(paths.begin(), paths.end(), std::string()) != paths.end()) {
    errno = EINVAL;
    return false;
  }
  return plat_sync_files(paths) && plat_folder_sync(stage);
}

// The stage's changes into dir: journal, one durable point, renames.
commit_result commit(const std::string& dir, const std::string& stage, const std::set<std::string>& removed) {
  std::vector<step> steps;
  if (!steps_of(dir, stage, removed, steps)) return COMMIT_DROPPED;
  if (steps.empty()) return COMMIT_DONE;  // nothing changes
  const std::string text = journal_text(steps);
  plat_file* j = plat_file_open(stage + "\\" + kJournal, PLAT_CREATE);
  bool ok = j && plat_file_pwrite(j, text.data(), text.size(), 0) == static_cast<int64_t>(text.size());
  if (j) ok = plat_file_close(j) && ok;
  // The one durable point: the staged files and the journal that names them.
  std::vector<std::string> leaves{kJournal};
  for (const step& s : steps)
    if (!s.remove) leaves.push_back(s.from);
  if (!ok || !stage_sync(stage, leaves)) {
    fail_log(dir + ": the changes cannot be staged", errno ? errno : EIO);
    return COMMIT_DROPPED;
  }
  if (!carry_out(dir, stage, steps)) {
    fail_log(dir + ": the changes are not all in place; the next start puts them in place", errno ? errno : EIO);
    return COMMIT_UNFINISHED;
  }
  return COMMIT_DONE;
}

// The stage gone: its journal first, so that a stage cut off while it goes holds none.
void stage_drop(const std::string& stage) {
  const std::string j = plat_host_path_as(stage, kJournal);
  if (!j.empty() && plat_host_exists(j)) plat_host_remove(j);
  plat_remove_tree(stage);
}

// The claim of staged file leaf of a new folder's stage when it is a copy of another file as
// made (nothing wrote it after the copy), with its identity now: 1. 0 for a file to sync: not
// a copy, written after it, or without a boot id to tell this boot's copies from those of a
// boot before. -1 (logged) when it cannot be read. A copy that is still the file it was when
// claimed (its inode and change time) is not read again.
int copy_as_claimed(const std::string& stage, const std::string& leaf, copy_claim& c) {
  const auto it = g_run.copied.find(upper(leaf));
  if (it == g_run.copied.end() || plat_boot_id().empty()) return 0;
  const std::string host = plat_host_path_as(stage, leaf);
  if (host.empty() || !plat_host_identity(host, c.ino, c.ctime)) {
    fail_log(stage + "\\" + leaf + ": the staged copy cannot be read", errno ? errno : EINVAL);
    return -1;
  }
  const copy_claim& made = it->second.claim;
  // The same file as when it was claimed holds the bytes claimed then; another is read.
  if (!it->second.identified || c.ino != made.ino || c.ctime != made.ctime) {
    std::string bytes;
    if (!plat_file_read_all_host(host, bytes)) {
      fail_log(stage + "\\" + leaf + ": the staged copy cannot be read", errno ? errno : EINVAL);
      return -1;
    }
    if (static_cast<int64_t>(bytes.size()) != made.size || digest(bytes) != made.digest) return 0;
  }
  const uint64_t ino = c.ino;
  const int64_t ctime = c.ctime;
  c = made;
  c.name = leaf;
  c.ino = ino;
  c.ctime = ctime;
  return 1;
}

}  // namespace

std::string wfc_stage_of(const std::string& dir) {
  return plat_path_parent(dir) + "\\." + plat_path_leaf(dir) + ".kobustage";
}

int wfc_folder_settle(const std::string& dir) {
  const std::string stage = wfc_stage_of(dir);
  // The stage is spelled as it is made: one look, no listing of the folder above.
  const std::string host = plat_host_path_as(plat_path_parent(dir), "." + plat_path_leaf(dir) + ".kobustage");
  if (host.empty() || !plat_host_exists(host)) return 0;
  plat_file* hold = plat_dir_hold(stage);
  if (!hold) {
    if (errno == EWOULDBLOCK) return 1;  // an operation of a running program
    fail_log(dir + ": the stage beside it cannot be taken", errno);
    return -1;
  }
  int result = 0;
  std::string text;
  std::vector<step> steps;
  if (plat_file_read_all(stage + "\\" + kJournal, text) && journal_parse(text, steps) &&
      staged_sound(stage, steps)) {
    if (carry_out(dir, stage, steps)) {
      comp_logf("%s: the changes of an ended run put in place\n", dir.c_str());
    } else {
      fail_log(dir + ": the changes of an ended run cannot be put in place", errno ? errno : EIO);
      result = -1;
    }
  } else if (plat_is_dir(dir)) {
    comp_logf("%s: the unfinished changes of an ended run dropped\n", dir.c_str());
  }
  if (result == 0) stage_drop(stage);
  plat_file_close(hold);
  return result;
}

int wfc_folder_staged(const std::string& dir,
                      const std::function<int(const std::string& stage)>& fill) {
  if (g_run.active) {
    fail_log(dir + ": staged inside the operation on " + g_run.dir, 0);
    return -1;
  }
  if (wfc_folder_settle(dir) != 0) {
    fail_log(dir + ": an earlier operation on it is not finished", 0);
    return -1;
  }
  const std::string stage = wfc_stage_of(dir);
  if (!plat_mkdir(stage)) {
    fail_log(dir + ": the folder cannot be staged", errno);
    return -1;
  }
  plat_file* hold = plat_dir_hold(stage);
  if (!hold) {
    const int err = errno;
    fail_log(dir + ": the folder cannot be staged", err);
    if (err != EWOULDBLOCK) plat_remove_tree(stage);
    return -1;
  }
  const bool fresh = !plat_is_dir(dir);
  g_run = stage_run{true, dir, stage, {}, {}, {}};
  plat_sync_defer(true);
  plat_write_direct(stage);
  int result = fill(stage);
  plat_write_direct("");
  plat_sync_defer(false);
  g_run.active = false;
  bool keep = false;
  if (result == 0 && fresh) {
    // A new folder: the stage itself takes its place, in one step, once its files are on the
    // disk; a file holding a new file's header only need not be there (lost, it opens as new).
    // The copies of other files are claimed instead: one claim, synced with the stage.
    std::vector<std::string> leaves;
    std::vector<copy_claim> copies;
    bool synced = true;
    for (const std::string& leaf : plat_list_dir(stage)) {
      if (is_own(leaf) || g_run.header_only.count(upper(leaf))) continue;
      copy_claim c;
      const int claimed = copy_as_claimed(stage, leaf, c);
      if (claimed > 0)
        copies.push_back(std::move(c));
      else
        leaves.push_back(leaf);
      if (claimed < 0) synced = false;
    }
    if (!copies.empty()) {
      const std::string text = copies_text(copies);
      plat_file* f = plat_file_open_host(plat_host_path_as(stage, kCopiesName), PLAT_CREATE);
      bool written = f && plat_file_pwrite(f, text.data(), text.size(), 0) == static_cast<int64_t>(text.size());
      if (f) written = plat_file_close(f) && written;
      synced = synced && written;
      leaves.push_back(kCopiesName);
    }
    synced = synced && stage_sync(stage, leaves);
    if (!synced || !plat_rename(stage, dir)) {
      fail_log(dir + ": the new folder cannot take its place", errno);
      result = -1;
    } else {
      plat_folder_sync(plat_path_parent(dir));
      if (!copies.empty()) copies_made(dir);
      keep = true;  // it is the folder now
    }
  } else if (result == 0) {
    const commit_result c = commit(dir, stage, g_run.removed);
    if (c != COMMIT_DONE) result = -1;
    keep = c == COMMIT_UNFINISHED;
  }
  if (!keep) stage_drop(stage);
  plat_file_close(hold);
  g_run = stage_run{};
  return result;
}

namespace {

// The staged operation that stage belongs to; nullptr (logged) when there is none.
const stage_run* run_of(const std::string& stage) {
  if (g_run.active && g_run.stage == stage) return &g_run;
  comp_logf("%s: no staged operation\n", stage.c_str());
  return nullptr;
}

}  // namespace

std::string wfc_stage_path(const std::string& stage, const std::string& leaf) {
  return plat_host_path_as(stage, leaf);
}

bool wfc_stage_read(const std::string& stage, const std::string& leaf, std::string& out) {
  const stage_run* r = run_of(stage);
  if (!r) {
    errno = EINVAL;
    return false;
  }
  const std::string staged = wfc_stage_path(stage, leaf);
  bool ok;
  if (!staged.empty() && plat_host_exists(staged)) {
    ok = plat_file_read_all_host(staged, out);
  } else if (r->removed.count(upper(leaf))) {
    errno = ENOENT;
    return false;
  } else {
    ok = plat_file_read_all(r->dir + "\\" + leaf, out);
  }
  if (!ok && errno != ENOENT) {
    const int err = errno;
    comp_logf("%s\\%s: cannot be read (%s)\n", r->dir.c_str(), leaf.c_str(), plat_error_text(err).c_str());
    errno = err;
  }
  return ok;
}

bool wfc_stage_has(const std::string& stage, const std::string& leaf) {
  const stage_run* r = run_of(stage);
  if (!r) return false;
  const std::string staged = wfc_stage_path(stage, leaf);
  if (!staged.empty() && plat_host_exists(staged)) return true;
  return !r->removed.count(upper(leaf)) && plat_exists(r->dir + "\\" + leaf);
}

std::vector<std::string> wfc_stage_names(const std::string& stage) {
  const stage_run* r = run_of(stage);
  std::vector<std::string> out;
  if (!r) return out;
  std::map<std::string, std::string> all;
  for (const auto& [key, name] : names_of(r->dir))
    if (!r->removed.count(key) && !plat_file_is_temp(name)) all.emplace(key, name);
  for (const std::string& n : plat_list_dir(stage))
    if (!is_own(n)) all.emplace(upper(n), n);
  for (const auto& kv : all) out.push_back(kv.second);
  std::sort(out.begin(), out.end());
  return out;
}

void wfc_stage_header_only(const std::string& stage, const std::string& leaf) {
  if (!run_of(stage)) return;
  g_run.header_only.insert(upper(leaf));
  g_run.copied.erase(upper(leaf));
}

bool wfc_stage_copied(const std::string& stage, const std::string& leaf, const std::string& source) {
  if (!run_of(stage)) return true;
  std::string copy, from;
  // A copy hook that made no file (none bound) leaves nothing to claim.
  const std::string staged = wfc_stage_path(stage, leaf);
  if (staged.empty()) return true;
  if (!plat_file_read_all_host(staged, copy)) {
    if (errno == ENOENT) return true;
    fail_log(stage + "\\" + leaf + ": the copy of " + source + " cannot be read back", errno);
    return false;
  }
  if (!plat_file_read_all(source, from)) {
    fail_log(stage + "\\" + leaf + ": the copy of " + source + " cannot be read back", errno);
    return false;
  }
  staged_copy c;
  c.claim.source = source;
  c.claim.size = static_cast<int64_t>(copy.size());
  c.claim.digest = digest(copy);
  c.claim.source_digest = from == copy ? c.claim.digest : digest(from);  // a plain copy: one digest
  c.identified = plat_host_identity(staged, c.claim.ino, c.claim.ctime);
  g_run.copied[upper(leaf)] = std::move(c);
  return true;
}

void stage_copy_forget(const std::string& stage, const std::string& leaf) {
  if (g_run.active && g_run.stage == stage) g_run.copied.erase(upper(leaf));
}

bool wfc_stage_remove(const std::string& stage, const std::string& leaf) {
  stage_run* r = g_run.active && g_run.stage == stage ? &g_run : nullptr;
  if (!r) {
    run_of(stage);
    return false;
  }
  const std::string staged = wfc_stage_path(stage, leaf);
  if (!staged.empty() && plat_host_exists(staged) && !plat_host_remove(staged)) return false;
  r->removed.insert(upper(leaf));
  r->copied.erase(upper(leaf));
  return true;
}
