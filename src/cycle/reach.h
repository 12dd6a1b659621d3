#pragma once
// What an archive's batch file may reach. While a batch file found below the cycle's work
// directory runs, and whatever it calls, the built-ins, the toolbox and the adapters (their
// archive and destination) refuse every path outside the work directory and the drives
// that MORVIDE_DRIVES maps ("Access denied"), and no host program starts: on MS-DOS an
// archive's INSTALL.BAT could delete anything.
// The DEF file's own lines keep their reach.
#include <string>
#include <vector>

// True, after "Access denied", when the DOS path lies outside the reach.
bool outside_reach(const std::string& dos_path);

// True, after "Access denied", when a built-in may not act on the DOS path: it lies outside
// the reach, or its directory part passes through a link unpacked from the archive.
bool path_refused(const std::string& dos_path);

// True, after "Access denied", when a confined batch file may not rename, move or remove the
// entry at the host path, or make it the target of a move: unless it lies within the reach
// and below its roots, not the work directory itself nor a directory above it (renaming
// that would carry the archive's files out of the reach and leave the clean-up nothing to
// remove), nor the root of a mapped drive.
bool entry_change_refused(const std::string& host_path);

// True, after "Access denied", when a confined batch file may not start this program of
// ours with these words. morvide never: its generation and clean-up runs belong to the DEF
// file's own lines (one started here would leave its work directory behind, its batch file
// lying outside the reach). The adapters and morvide-check act on the paths they are given
// and keep no reach of their own: not with a word naming a path outside it. The toolbox and
// the interpreter check each path they open themselves and take some words as text (FIND's
// string, CHOICE's prompt), so their words pass.
bool refused_within_reach(const std::string& host_path, const std::vector<std::string>& words);

// The same for a DOS path taken as a file, never a device, as the adapters open their
// archive and destination (so "C:\TMP\NUL" is a directory there, which the word check
// above passes as the device); an invalid drive lies outside a confined reach.
bool file_outside_reach(const std::string& dos_path);
