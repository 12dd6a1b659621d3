#pragma once
// The words of an unzip command line, for the unzip adapter: the archive (the first word
// that is not an option, even one that begins with '-' such as "-x.zip") and the directory after "-d" are DOS paths; the rest pass as
// written. "-l" or "-v" before the archive asks for a listing.
#include <string>
#include <vector>

struct UnzipCommand {
  std::vector<std::string> words; // the words, archive and "-d" directory as host paths
  bool listing = false;
  std::string archive_word;          // the archive as written (empty when none was named)
  std::string archive;               // its host path
  size_t archive_index = 0;          // its place in `words`
  std::vector<std::string> patterns; // the words after the archive, as written
  std::vector<std::string> selection;  // the member patterns before "-x"
  std::vector<std::string> exclusions; // those after it
  bool excluding = false;              // "-x" was met
};

UnzipCommand parse_unzip_command(const std::vector<std::string>& words);

// Member patterns written as on MS-DOS (member_patterns.h) for Info-ZIP, which matches
// names exactly: each pattern after the archive that matches names in `names` (the
// archive's members) becomes those names, each as an Info-ZIP pattern that matches just
// that name; options and a pattern that matches none stay as written.
void use_member_names(UnzipCommand& command, const std::vector<std::string>& names);

// True when a member is selected: it matches a pattern (any member when there is none)
// and no exclusion, the MS-DOS way (member_patterns.h).
bool command_selects(const UnzipCommand& command, const std::string& name);
