#pragma once
// Files: DIR, TYPE, COPY, REN/RENAME, DEL/ERASE. Switches are accepted and ignored where
// nothing is said about them.
#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

// DIR [PATTERN] [/W] [/P] [/B] [/S] [/O[:]ORDER] [/A[:]ATTRIBUTES]: the names found, with
// sizes, under a title that names the directory's full path; five to a line with /W, the
// names alone with /B; /S the subdirectories too, /O sorted, /A hidden names too or only
// those with the attributes. Any other switch is refused.
int run_dir(CommandState& state, const CommandName& command);
// TYPE FILE: the file's bytes up to a Ctrl-Z.
int run_type(CommandState& state, const CommandName& command);
// COPY SOURCE[+SOURCE...] [TARGET] [/A] [/B]: a file, a pattern or a directory's files, to
// a file or into a directory (the current one when no target is given). Sources joined by
// '+', or several files to one file, are combined: in text mode (the default) each up to
// its first Ctrl-Z and one Ctrl-Z at the end, with /B byte for byte; "COPY A+B" appends B
// to A. A target with '*' or '?' gives each file the name its REN rule makes.
int run_copy(CommandState& state, const CommandName& command);
// REN SOURCE NAME: a new name in the same directory (a link is renamed itself; nothing is
// renamed through a link). A SOURCE pattern renames each file it finds; a NAME with '*' or
// '?' takes the characters of each old name at their places (wildcard_target_name).
int run_rename(CommandState& state, const CommandName& command);
// MOVE SOURCE TARGET: the files a file or pattern names moved into the target directory,
// or one file to a new name (a target with '*' or '?' names each as REN would). An
// existing file is never replaced; nothing moves through a link. Returns 0, or 1 when
// something did not move.
int run_move(CommandState& state, const CommandName& command);
// XCOPY SOURCE [TARGET] [/S] [/E]: the files a file, pattern or directory names into the
// target directory (made when missing; the current one without a target), with /S those
// of the subdirectories too, into subdirectories of the same names (/E: empty ones as
// well). Links to directories are not followed; a target inside the source is refused.
// Returns the MS-DOS program's exit code: 0 copied, 1 nothing found, 4 refused, 5 a write
// failed.
int run_xcopy(CommandState& state, const CommandName& command);
// ATTRIB [+R|-R] [+A|-A] [+S|-S] [+H|-H] [PATTERN]: makes the files found read-only or
// writable again (+R, -R; a link is never followed), or lists them with an A for every
// file and an R for those that are read-only. The archive, system and hidden attributes
// have nothing on the host to stand for and are accepted as they are. Returns 0, or 1 when
// it failed.
int run_attrib(CommandState& state, const CommandName& command);
// DEL PATTERN: deletes the files found; links are removed themselves, directories never, and
// nothing is deleted through a link. Before it deletes every file of a directory ("*.*", or a
// directory named) it asks, and only an answer Y on standard input lets it go on; with /P
// it asks so for each file instead.
int run_delete(CommandState& state, const CommandName& command);
