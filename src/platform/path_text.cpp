#include "platform/path_text.h"

#include "platform/host_files.h"

bool is_sjis_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool is_valid_utf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t length;
    unsigned int value;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
      value = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      value = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      value = byte & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size())
      return false;
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
        (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
      return false;
    i += length;
  }
  return true;
}

std::vector<bool> sjis_second_byte_map(const std::string& text) {
  std::vector<bool> second(text.size(), false);
  if (is_valid_utf8(text))
    return second;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (is_sjis_lead_byte(static_cast<unsigned char>(text[i])))
      second[++i] = true;
  }
  return second;
}

// A '/' always separates: no host name can hold it, so after a lead byte it is no second
// byte.
std::vector<bool> separator_map(const std::string& text) {
  std::vector<bool> separates = sjis_second_byte_map(text);
  for (size_t i = 0; i < text.size(); ++i)
    separates[i] = text[i] == '/' || (text[i] == '\\' && !separates[i]);
  return separates;
}

bool is_separator_at(const std::string& text, size_t index) {
  return index < text.size() && separator_map(text)[index];
}

bool holds_backslash_separator(const std::string& text) {
  std::vector<bool> separates = separator_map(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && separates[i])
      return true;
  }
  return false;
}

bool needs_interpreter_quotes(const std::string& text) {
  std::vector<bool> second = sjis_second_byte_map(text);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (second[i])
      continue;
    if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=' || c == '<' || c == '>' ||
        c == '|')
      return true;
  }
  return false;
}

std::vector<std::string> split_path_components(const std::string& text) {
  std::vector<bool> separates = separator_map(text);
  std::vector<std::string> components;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    if (separates[i]) {
      if (!current.empty())
        components.push_back(current);
      current.clear();
    } else {
      current += text[i];
    }
  }
  if (!current.empty())
    components.push_back(current);
  return components;
}

size_t last_separator_index(const std::string& text) {
  std::vector<bool> separates = separator_map(text);
  for (size_t i = text.size(); i > 0; --i) {
    if (separates[i - 1])
      return i - 1;
  }
  return std::string::npos;
}

std::string join_host_path(const std::string& base, const std::vector<std::string>& components) {
  std::string path = base;
  for (const std::string& component : components) {
    if (path.empty() || path.back() != '/')
      path += '/';
    path += component;
  }
  return path;
}

std::string joined_dos_components(const std::vector<std::string>& components, char separator) {
  std::string text;
  for (const std::string& component : components) {
    if (!text.empty())
      text += separator;
    text += component;
  }
  return text;
}

std::string resolved_by_text(const std::string& host_path) {
  std::vector<std::string> components;
  for (const std::string& component : split_text(host_path, '/')) {
    if (component == "..") {
      if (!components.empty())
        components.pop_back();
    } else if (component != ".") {
      components.push_back(component);
    }
  }
  return join_host_path("/", components);
}
