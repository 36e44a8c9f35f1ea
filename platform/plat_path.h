// Windows-style paths on a Linux root folder.
//
// The suite's paths are written as on the original platform ("C:\KOBU\zd001\WKIBO.DAT",
// forward and back slashes mixed). They map onto one root folder (environment KOBU_ROOT,
// default $HOME/.local/share/kobu): drive X: is the folder <root>/x, the Windows folder is
// "C:\WINDOWS". A relative path stays relative to the process's current directory.
// ".." is resolved on the text and never climbs above a drive's folder ("C:\..\x" is
// "C:\x"). Path text with NUL or control characters, or with a drive that is not a letter,
// names no file: its host path is empty, so every operation on it fails.
// Existing files and folders are found without regard to (ASCII) case; a new file or folder
// gets the name as it is spelled. Names are CP932 bytes; they become UTF-8 on the host.
// Every folder on the way from a drive's folder (itself included) down to a file must be a
// folder, not a symbolic link: a path through a link names no file (empty host path, errno
// ELOOP), so that nothing is read or written outside the root. The first refusal of each link
// is said on the standard error. Folders found sound are remembered (until the platform moves
// or removes them), so that a path through them costs no extra system call.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plat_file.h"  // plat_fopen and the other file operations

// Host folder that holds the drives and the suite's shared runtime files.
const std::string& plat_root();
// Point the stand-in at another root (tests); also re-reads KOBU_DRIVE.
void plat_set_root(const std::string& host_dir);
// Current drive letter (upper case); environment KOBU_DRIVE, default 'C'.
char plat_current_drive();
// Windows folder, Windows-style, e.g. "C:\WINDOWS".
std::string plat_windows_dir();
// Host path for a Windows-style path, resolving existing components without regard to case;
// empty when the path names no file (see above; errno EINVAL, or ELOOP for a link refused).
// The last component may itself be a link (a program of the installation, say); writes
// through it are refused where they are opened.
std::string plat_host_path(std::string_view win_path);
// The same for a folder: the last component must not be a link either.
std::string plat_host_folder(std::string_view win_path);
// The last link a path was refused for, Windows-style (CP932), e.g. "C:\KOBUDATA"; empty
// when none was.
const std::string& plat_path_refused();
// strerror's text of err; for ELOOP after a refusal, the link named ("C:\KOBUDATA is a
// symbolic link, refused"). CP932.
std::string plat_error_text(int err);
// Notes that a write through the link at win_path was refused (the file layer opens the files
// of the root without following a link in their last component).
void plat_path_link_refused(std::string_view win_path);
// Forget what was checked of host_path and the folders below it (it was moved or removed).
void plat_path_checks_forget(const std::string& host_path);
// Host path of the entry name of folder win_dir (itself no link), name taken as spelled: for a name the caller
// knows to be the folder's only spelling of it (one it listed, or one a fresh folder lacks),
// so that no folder listing is read for it. Empty when win_dir names no file or name is
// not one plain component.
std::string plat_host_path_as(std::string_view win_dir, std::string_view name);
// Host path of a file in the suite's private runtime folder (<root>/.kobu), created on demand.
std::string plat_runtime_path(std::string_view name);
// Make host_dir (with its parents) a folder only its owner may enter (mode 0700).
void plat_private_dir(const std::string& host_dir);

// True when the path names an existing entry / folder / regular file.
bool plat_exists(std::string_view win_path);
bool plat_is_dir(std::string_view win_path);
bool plat_is_regular(std::string_view win_path);
// True when the path itself (not what it points to) is a symbolic link.
bool plat_is_symlink(std::string_view win_path);
int64_t plat_file_size(std::string_view win_path);  // -1 when missing
// These return true on success.
bool plat_remove(std::string_view win_path);          // a file
bool plat_mkdir(std::string_view win_path);           // one folder; true also when it exists
bool plat_rmdir(std::string_view win_path);           // an empty folder
bool plat_rename(std::string_view from, std::string_view to);
// Names (CP932) of the entries of a folder, sorted; empty when it is no folder.
std::vector<std::string> plat_list_dir(std::string_view win_path);
// Last component of a Windows-style path and everything before it (without the separator).
std::string plat_path_leaf(std::string_view win_path);
std::string plat_path_parent(std::string_view win_path);
