#pragma once
// The MS-DOS forms of the lha command, for the lha adapter: "lha e ARCHIVE [DEST\]
// [PATTERNS...]" extracts without paths, "lha x" with stored paths, "lha l" and "lha v"
// list, "lha t" tests, "lha p" prints members to standard output. Switches before and
// after the command letter are accepted and ignored; the letter may be of either case.
#include <string>
#include <vector>

struct LhaCommand {
  bool valid = false;
  std::string error; // when not valid: what is wrong, for the one message line
  char command = 0;  // 'e', 'x', 'l', 'v', 't' or 'p'
  std::string archive;
  std::string destination;           // the destination word, as written (e and x only)
  std::vector<std::string> patterns; // member patterns, as written
};

LhaCommand parse_lha_command(const std::vector<std::string>& words);

// True when the member is selected: no patterns, or one that matches its stored name the
// MS-DOS way (member_patterns.h).
bool lha_command_selects(const LhaCommand& command, const std::string& name);
