#include "check/shown_text.h"

std::string shown_text(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += digits[byte >> 4];
      shown += digits[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string quoted(const std::string& text) {
  return '"' + shown_text(text) + '"';
}

std::string without_line_end(const std::string& text) {
  if (!text.empty() && text.back() == '\n')
    return text.substr(0, text.size() - 1);
  return text;
}
