#pragma once
// The Info-ZIP unzip command forms that DEF files and the lister use, for the unzip
// adapter: "unzip [-options] ARCHIVE [PATTERNS...] [-x EXCLUDED...] [-d DIRECTORY]". The
// archive is the first word that is not an option, even one that begins with '-' such as
// "-x.zip"; it and the directory are DOS paths. Options: -l and -v list, -p writes members
// to standard output, -t tests them, -o replaces existing files, -n keeps them, -j leaves
// out stored directories, -q is quiet; letters may be combined ("-qo"); others are
// accepted and ignored.
#include <string>
#include <vector>

struct UnzipCommand {
  bool listing = false;
  bool replace_existing = false;    // -o
  bool keep_existing = false;       // -n
  bool without_directories = false; // -j
  bool quiet = false;
  bool to_standard_output = false;     // -p
  bool test_only = false;              // -t
  std::string archive_word;            // the archive as written (empty when none was named)
  std::string destination_word;        // the "-d" directory as written
  std::vector<std::string> selection;  // the member patterns before "-x"
  std::vector<std::string> exclusions; // those after it
};

UnzipCommand parse_unzip_command(const std::vector<std::string>& words);

// True when a member is selected: it matches a pattern (any member when there is none)
// and no exclusion, the MS-DOS way (member_patterns.h).
bool command_selects(const UnzipCommand& command, const std::string& name);
