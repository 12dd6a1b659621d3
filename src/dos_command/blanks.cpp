#include "dos_command/blanks.h"

void skip_blanks(const std::string& text, size_t& position) {
  while (position < text.size() && is_blank(text[position]))
    ++position;
}

std::string trim_blanks(const std::string& text) {
  size_t first = 0;
  skip_blanks(text, first);
  return without_trailing_blanks(text.substr(first));
}

std::string without_leading_blanks(const std::string& text) {
  size_t first = 0;
  skip_blanks(text, first);
  return text.substr(first);
}

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && is_blank(text.back()))
    text.pop_back();
  return text;
}
