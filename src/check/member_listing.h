#pragma once
// `morvide-check --members`: the member names as the run's list readers give them.
#include <string>

// Writes the names of the archive's members in archive order, one a line, through
// shown_text. With a DEF argument (empty: none) its header's archiver keys apply.
// Returns 0, or 2 with a message on standard error when the archive or the listing file
// cannot be read, or the DEF file ends the run.
int list_members(const std::string& program, const std::string& archive,
                 const std::string& def_argument);
