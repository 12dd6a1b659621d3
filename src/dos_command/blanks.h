#pragma once
// Blanks, the spaces and tabs that separate words on a DOS command line (and a DEF file's
// lines, which become command lines): the one rule that every reader of such lines uses.
#include <cstddef>
#include <string>

inline bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Moves `position` past the blanks that start there.
void skip_blanks(const std::string& text, size_t& position);

// The text without leading and trailing blanks.
std::string trim_blanks(const std::string& text);

// The text without leading blanks: the trailing ones belong to ECHO's and SET's text.
std::string without_leading_blanks(const std::string& text);

// The text without trailing blanks.
std::string without_trailing_blanks(std::string text);
