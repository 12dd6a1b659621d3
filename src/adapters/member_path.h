#pragma once
// Where a stored member name may be written, for both adapters. The name is the archive's
// own bytes, and the archive is outside input: a name that is absolute, names a drive or
// climbs with ".." is refused, so that nothing lands outside the destination; one deeper
// than an MS-DOS path can be is refused, so that no archive builds a tree that the tools
// walking it afterwards would have to go thousands of levels down.
#include <cstddef>
#include <string>
#include <vector>

enum class MemberPathProblem { none, absolute, drive, parent, empty, zero_byte, too_deep };

// The most levels a member's name may have (its directories and its own name): an MS-DOS
// path of 64 characters holds at most 32.
inline constexpr size_t max_member_depth = 32;

struct MemberPath {
  MemberPathProblem problem = MemberPathProblem::none;
  std::vector<std::string> components; // '/' and '\' separate ("." and empty parts dropped)
  bool is_directory = false;           // the name ends with a separator
};

// '\' separates unless it is the second byte of a Shift-JIS character (in a name that is
// not valid UTF-8).
MemberPath member_path(const std::string& stored_name);

// Why a refused name is refused, for the message that names it.
std::string member_path_problem_text(MemberPathProblem problem);

// Where a listing goes: into a file or pipe it is data for a line reader, on a terminal
// it is read by a person.
enum class ListingTarget { data, terminal };

// A stored name as a listing shows it. As data, the bytes that would end or cut a line
// for the reader (LF, CR, Ctrl-Z, zero) become 0x7F, so a name can neither hide later
// members nor forge a separator line; every other byte stays. On a terminal control
// bytes are escaped as every shown name is (shown_name).
std::string listed_name(const std::string& name, ListingTarget target);
