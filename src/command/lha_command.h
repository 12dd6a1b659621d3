#pragma once
// The MS-DOS forms of the lha command, for the lha adapter: "lha e ARCHIVE [DEST\]
// [PATTERNS...]" extracts without paths, "lha x" with stored paths, "lha l" and "lha v"
// list, "lha t" tests. Switches before the archive are accepted and ignored; the command
// letter may be of either case.
#include <string>
#include <vector>

struct LhaCommand {
  bool valid = false;
  std::string error; // when not valid: what is wrong, for the one message line
  char command = 0;  // 'e', 'x', 'l', 'v' or 't'
  std::string archive;
  std::string destination;           // the destination word, as written (e and x only)
  std::vector<std::string> patterns; // member patterns, as written
};

LhaCommand parse_lha_command(const std::vector<std::string>& words);

// The lhasa command word for a command and a host destination directory (empty: the
// current one): "e" extracts without paths ('i'), "x" with them, "w=" names the directory.
std::string lhasa_command_word(char command, const std::string& host_destination);
