#pragma once
// The members of a ZIP archive, taken from the listing that the configured archiver
// writes when it is run as a lister.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "platform/text_files.h"

// Replaces `names` with the member names of a listing read from its start, in listing
// order; the first separator line tells which of the two layouts it is. Returns the count.
int parse_zip_listing(TextReader& listing, std::vector<std::string>& names);

// The lister's command line: "ARCHIVER -l ARCHIVE>LIST" for unzip.exe in any case, " -v "
// for any other archiver.
std::string lister_command_line(const std::string& archiver, const std::string& archive_path,
                                const std::string& list_path);

// Runs `archiver` through the interpreter to list `archive_path` into `list_path` and
// replaces `member_names` with what the listing names; returns the count. The listing file
// is created new first (never through a link), so nothing planted in the work area is read
// as the listing; a path the interpreter could not read back as one word (a double quote,
// a control byte) keeps the lister from running. When it does not run, or the listing
// cannot be read, `error` becomes FatalError::temporary_file, `failure` says why, and 0 is
// returned.
int read_zip_members(const std::string& archiver, const std::string& archive_path,
                     const std::string& list_path, std::vector<std::string>& member_names,
                     FatalError& error, bool* opened = nullptr, std::string* failure = nullptr);
