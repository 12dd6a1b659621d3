#pragma once
// Files: DIR, TYPE, COPY, REN/RENAME, DEL/ERASE. Switches are accepted and ignored where
// nothing is said about them.
#include "command/builtins.h"

// DIR [PATTERN] [/W] [/P]: the names found, with sizes, or five to a line with /W.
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
// DEL PATTERN: deletes the files found; links are removed themselves, directories never, and
// nothing is deleted through a link.
int run_delete(CommandState& state, const CommandName& command);
