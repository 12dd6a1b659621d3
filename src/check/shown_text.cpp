#include "check/shown_text.h"

#include "platform/console.h"

std::string shown_text(const std::string& text) {
  return shown_name(text);
}

std::string quoted(const std::string& text) {
  return '"' + shown_text(text) + '"';
}

std::string without_line_end(const std::string& text) {
  if (!text.empty() && text.back() == '\n')
    return text.substr(0, text.size() - 1);
  return text;
}
