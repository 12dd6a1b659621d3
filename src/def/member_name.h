#pragma once
// Whether "$C" may carry a member's name into a command line. An archive can name its
// members anything, so a name must read back as one plain, relative name that no program
// takes for an option.
#include <string>

// Why the name may not stand for "$C", as a phrase after the name ("starts with '-', ...");
// empty when it may. It may when the interpreter would read it as one word that names it
// (readable text in its encoding, no control byte, no '<', '>', '|' or '"' of its own), it
// stays below where it is unpacked (no root, drive or ".."), so that "type $C" or "del $C"
// cannot reach a file outside the work directory, and it does not start with '-', so that
// "sort $C" cannot hand a host program an option ("-o/some/host/file").
std::string member_name_refusal(const std::string& name);

// True when member_name_refusal finds nothing against the name.
bool member_name_is_usable(const std::string& name);
