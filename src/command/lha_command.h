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

// The member names of lhasa's "l" listing, as it shows them: a byte it cannot show is '?',
// which as a pattern matches that byte again.
std::vector<std::string> lhasa_listing_names(const std::string& listing);

// What lhasa gets for member patterns written as on MS-DOS (member_patterns.h): each
// pattern of ASCII characters becomes the names in `names` that it matches; one that
// matches none, and one with other bytes (lhasa shows those as '?'), stays as written.
std::vector<std::string> lhasa_patterns(const std::vector<std::string>& patterns,
                                        const std::vector<std::string>& names);

// The lhasa command word for a command and a host destination directory (empty: the
// current one): "e" extracts without paths ('i'), "x" with them, "w=" names the directory.
std::string lhasa_command_word(char command, const std::string& host_destination);
