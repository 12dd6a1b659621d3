#include "platform/ascii_case.h"

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upper_ascii(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    c = ascii_upper(c);
  return upper;
}

std::string lower_ascii(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    c = ascii_lower(c);
  return lower;
}

bool equals_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i]))
      return false;
  }
  return true;
}
