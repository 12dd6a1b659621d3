#pragma once
// The names a DOS pattern deletes, as MS-DOS's find-first matches them: one table for every
// program that deletes by pattern (the delete run, DEL).
#include <string>
#include <vector>

// The files each case starts from, in byte order. A leading '.' is hidden: never found.
const std::vector<std::string>& wildcard_file_names();

struct WildcardCase {
  std::string pattern;
  std::vector<std::string> deleted; // in byte order
};

const std::vector<WildcardCase>& wildcard_cases();

// The names of wildcard_file_names() that `deleted` leaves.
std::vector<std::string> names_left(const std::vector<std::string>& deleted);
