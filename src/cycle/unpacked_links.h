#pragma once
// Archives can hold symbolic links, and the archivers restore them where they unpack: in
// the cycle's work directory. A path that reaches through such a link could lead a delete
// or a write outside the work directory, so the programs of a cycle refuse it.
#include <optional>
#include <string>

#include "platform/dos_path.h"

// True when the directory part of `dos_path` (up to its last separator) passes through a
// symbolic link that lies below the cycle's work directory (MORVIDE_WORK_DIR). Links
// elsewhere are the host's own (a linked work area, a directory the user linked).
bool passes_through_unpacked_link(const std::string& dos_path);

// A source for TYPE and COPY: as translate_path, except that a device name (NUL.DAT,
// CON.TXT) that names a file unpacked below the cycle's work directory is that file, so
// an archive's member is shown or copied rather than the console read.
HostPath translate_source_path(const std::string& dos_path);

// True when the host path lies below the cycle's work directory (MORVIDE_WORK_DIR), where
// the archive was unpacked: by its path as written or by its directory's real path.
bool lies_below_work_directory(const std::string& host_path);

// A symbolic link below the cycle's work directory that a view of the directory `host_root`
// would show (the work directory lies within it, or it within the work directory): its host
// path. Nothing when there is none, or no cycle.
std::optional<std::string> unpacked_link_within(const std::string& host_root);

// Set to "1" by the interpreter while a batch file found below the cycle's work directory
// runs (and in the programs it starts): what an archive's batch file says may reach the
// work directory and the drives that MORVIDE_DRIVES maps, nothing else.
inline constexpr const char* confined_variable = "MORVIDE_CONFINED";

bool reach_is_confined();

// True unless the reach is confined and the host path lies neither in the work directory
// (through no link below it) nor on a drive that MORVIDE_DRIVES maps.
bool within_reach(const std::string& host_path);

// True when the entry at the host path is a root of the reach or a directory above one: the
// cycle's work directory or a directory that holds it, or the root of a drive that
// MORVIDE_DRIVES maps (or one above it). Judged by the paths as written and by the real path
// of the entry's directory (its last name is not followed: a link there is its own entry).
bool holds_reach_root(const std::string& host_path);
