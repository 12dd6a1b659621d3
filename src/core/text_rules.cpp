#include "core/text_rules.h"

void add_separator(std::string& path) {
  if (path.empty() || path.back() != '\\')
    path += '\\';
}

std::string without_leading_spaces(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

std::string drive_part(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':')
    return path.substr(0, 2);
  return "";
}
