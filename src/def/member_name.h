#pragma once
// Whether "$C" may carry a member's name into a command line. An archive can name its
// members anything, so a name must read back as one plain, relative name.
#include <string>

// True when the interpreter would read the name as one word that names it (readable text
// in its encoding, no control byte, no '<', '>', '|' or '"' of its own) and the name
// stays below where it is unpacked (no root, drive or ".."), so that "type $C" or
// "del $C" cannot reach a file outside the work directory.
bool member_name_is_usable(const std::string& name);
