#include "driver/text_rules.h"

std::string lower_ascii(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

bool equals_ignoring_case(const std::string& a, const std::string& b) {
  return lower_ascii(a) == lower_ascii(b);
}

void add_separator(std::string& path) {
  if (path.empty() || path.back() != '\\')
    path += '\\';
}

std::string drive_part(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':')
    return path.substr(0, 2);
  return "";
}
