#pragma once
// What --version prints for each of our programs: the program's name, the version and the
// licence, with the file that holds the licence text.
#include <string>

// The text for `program`, one line each. The licence file named is the one of the tree the
// program runs from (so a tree installed under another prefix, or moved, names its own),
// or the configured place when that tree holds none, as a build tree does.
std::string version_text(const std::string& program);
