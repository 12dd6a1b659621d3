#pragma once
// The members of a ZIP archive, taken from the listing that the configured archiver
// writes when it is run as a lister.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "platform/files.h"

// Parses a listing read from its start and replaces `names` with its member names, in
// listing order. The first separator line (second character '-') chooses the name column:
// 27 when its character at index 29 is '-', else 62. Each line up to the next separator
// line or the end is a member: its last character removed, its name from the column to
// the end (empty when the line is shorter). Returns the member count.
int parse_zip_listing(TextReader& listing, std::vector<std::string>& names);

// The lister's command line: "ARCHIVER -l ARCHIVE>LIST" for unzip.exe in any case, " -v "
// for any other archiver.
std::string lister_command_line(const std::string& archiver, const std::string& archive_path,
                                const std::string& list_path);

// Runs `archiver` as a lister of `archive_path` through the interpreter, its output
// redirected to `list_path` (the line of lister_command_line), and replaces
// `member_names` with the members that the listing names. Returns the member
// count. A path that holds a blank, '<', '>' or '|' goes in double quotes; one that holds
// a double quote or a control byte is not passed, and the lister does not run. The listing
// file is created new (exclusively, never through a link, mode 0600) first; when it
// cannot be, the lister does not run. When the lister did not run (or no interpreter
// could be started), or the listing cannot be opened, `error` is set to
// FatalError::temporary_file and 0 returned (`*opened` false); otherwise `error` is left
// as it is.
int read_zip_members(const std::string& archiver, const std::string& archive_path,
                     const std::string& list_path, std::vector<std::string>& member_names,
                     FatalError& error, bool* opened = nullptr);
