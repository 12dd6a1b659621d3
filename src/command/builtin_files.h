#pragma once
// Files: DIR, TYPE, COPY, REN/RENAME, DEL/ERASE. Switches are accepted and ignored where
// nothing is said about them.
#include "command/builtins.h"

// DIR [PATTERN] [/W] [/P]: the names found, with sizes, or five to a line with /W.
int run_dir(CommandState& state, const CommandName& command);
// TYPE FILE: the file's bytes up to a Ctrl-Z.
int run_type(CommandState& state, const CommandName& command);
// COPY SOURCE [TARGET]: a file, a pattern or a directory's files, to a file (several are
// joined) or into a directory (the current one when no target is given).
int run_copy(CommandState& state, const CommandName& command);
// REN SOURCE NAME: a new name in the same directory (a link is renamed itself; nothing is
// renamed through a link).
int run_rename(CommandState& state, const CommandName& command);
// DEL PATTERN: deletes the files found; links are removed themselves, directories never, and
// nothing is deleted through a link.
int run_delete(CommandState& state, const CommandName& command);
