// The claim of a project folder: the result files its completion bits rest on that were put in
// place without syncs of their own, each with its size and digest, and the boot they were
// written in. A program of results (model generation, the engine) writes it, synced, before
// the bits, instead of syncing each file; while the machine runs on, the page cache holds the
// files, and after a boot the claim tells whether they reached the disk (claims_settle).
// A new project folder claims the files it copied from another (the installed masters, another
// project) the same way, in its claim of copies, since a copy can be made again exactly
// (copies_settle).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One claimed file: its name in the folder, its size and its digest (plat_digest). The file of
// the completion bits (CCPM, a few hundred bytes) is claimed with its bytes and the inode it is
// put in place with, from which the claim puts it back after a boot that lost its bytes; it
// then needs no sync of its own. A CCPM that another save has replaced since (another inode)
// is that save's, and is neither put back nor checked.
struct claim_file {
  std::string name;
  int64_t size = 0;
  uint64_t digest = 0;
  std::string bytes;  // the whole file, or empty
  uint64_t ino = 0;   // with bytes: the file's inode
};

// The name of the claim in a project folder.
inline constexpr const char* kClaimName = "CLAIM.TXT";

// Puts the claim of win_dir in place with files and the entries of the claim of this boot
// standing there (a file named in both as given here): a whole-file write, synced, then the
// folder synced, so that the claim is on the disk before the bits that rest on it. true when
// in place; on failure the old claim stands.
bool claim_put(std::string_view win_dir, const std::vector<claim_file>& files);

// At a project's open: a claim of another boot (or of an unknown one) is checked, each file's
// size and digest against the folder's (a file claimed with its bytes that is not as claimed
// is put back from them first, synced); when every file is as claimed the claim goes, and
// when one is not (changed, cut, missing) or the claim cannot be read, every completion bit
// is cleared first (one line in the run log says why), so that the steps run again; a claim
// of this boot is left as it is. 0 when done, -1 when the bits could not be cleared (the
// claim then stays for the next open).
int claims_settle(std::string_view win_dir);

// One file of a new folder copied from source: the copy's size and digest, the source's digest
// when it was copied, and the copy's identity once made (plat_host_identity), by which a later
// save of the file (a new file put in its place, or records written where they stand) is
// told from a copy that did not reach the disk whole.
struct copy_claim {
  std::string name;
  std::string source;  // a Windows path
  int64_t size = 0;
  uint64_t digest = 0;
  uint64_t source_digest = 0;
  uint64_t ino = 0;
  int64_t ctime = 0;
};

// Inside a staged operation's fill: staged file leaf of stage is written again, and is no longer
// the copy it was claimed as.
void stage_copy_forget(const std::string& stage, const std::string& leaf);

// The name of the claim of copies in a new folder.
inline constexpr const char* kCopiesName = "COPIES.TXT";

// The text of a claim of copies made in this boot.
std::string copies_text(const std::vector<copy_claim>& files);

// The claim of copies of win_dir was put in place by this process (its next open need not
// look at it in this boot).
void copies_made(std::string_view win_dir);

// At a project's open: a claim of copies of another boot (or of an unknown one) is checked.
// A copy not written since it was claimed (the same file, changed no later) that is not as
// claimed is copied again from its source while the source holds what it held then, synced;
// one whose source has changed since is named in the run log as to be copied again, and the
// claim stays so that each open names it. A copy written since holds a save of its own and is
// left. When nothing is left to name the claim goes; a claim of this boot is left as it is.
// 0 when done, -1 when the claim cannot be read or a copy could not be made again (logged; the
// claim stays).
int copies_settle(std::string_view win_dir);
