#pragma once
// The words of an unzip command line, for the unzip adapter: the archive (the first word
// that is not an option) and the directory after "-d" are DOS paths; the rest pass as
// written. "-l" or "-v" before the archive asks for a listing.
#include <string>
#include <vector>

struct UnzipCommand {
  std::vector<std::string> words; // the words, archive and "-d" directory as host paths
  bool listing = false;
  std::string archive_word;          // the archive as written (empty when none was named)
  std::string archive;               // its host path
  std::vector<std::string> patterns; // the words after the archive, as written
};

UnzipCommand parse_unzip_command(const std::vector<std::string>& words);
