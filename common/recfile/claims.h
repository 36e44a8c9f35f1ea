// The claim of a project folder: the result files its completion bits rest on that were put in
// place without syncs of their own, each with its size and digest, and the boot they were
// written in. A program of results (model generation, the engine) writes it, synced, before
// the bits, instead of syncing each file; while the machine runs on, the page cache holds the
// files, and after a boot the claim tells whether they reached the disk (claims_settle).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One claimed file: its name in the folder, its size and its digest (plat_digest).
struct claim_file {
  std::string name;
  int64_t size = 0;
  uint64_t digest = 0;
};

// The name of the claim in a project folder.
inline constexpr const char* kClaimName = "CLAIM.TXT";

// Puts the claim of win_dir in place with files and the entries of the claim of this boot
// standing there (a file named in both as given here): a whole-file write, synced, then the
// folder synced, so that the claim is on the disk before the bits that rest on it. true when
// in place; on failure the old claim stands.
bool claim_put(std::string_view win_dir, const std::vector<claim_file>& files);

// At a project's open: a claim of another boot (or of an unknown one) is checked, each file's
// size and digest against the folder's; when every file is as claimed the claim goes, and
// when one is not (changed, cut, missing) or the claim cannot be read, every completion bit
// is cleared first (one line in the run log says why), so that the steps run again; a claim
// of this boot is left as it is. 0 when done, -1 when the bits could not be cleared (the
// claim then stays for the next open).
int claims_settle(std::string_view win_dir);
