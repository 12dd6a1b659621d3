#include "platform/dos_path.h"

#include "platform/ascii_case.h"
#include "platform/drives.h"
#include "platform/host_files.h"

namespace {

bool is_sjis_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Marks every byte of `text` that separates: '\' or '/', not the second byte of a
// Shift-JIS pair (pairs only count in text that is not valid UTF-8).
std::vector<bool> separator_map(const std::string& text) {
  std::vector<bool> separates(text.size(), false);
  bool pairs = !is_valid_utf8(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (pairs && is_sjis_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    separates[i] = text[i] == '\\' || text[i] == '/';
  }
  return separates;
}

// NUL or CON, any case, any extension.
DosDevice device_named(const std::string& component) {
  std::string stem = component.substr(0, component.find('.'));
  if (equals_ignoring_case(stem, "NUL"))
    return DosDevice::null_device;
  if (equals_ignoring_case(stem, "CON"))
    return DosDevice::console;
  return DosDevice::none;
}

} // namespace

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

bool is_sjis_lead_at(const std::string& text, size_t index) {
  if (index >= text.size() || is_valid_utf8(text))
    return false;
  size_t i = 0;
  while (i < index) {
    if (is_sjis_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
      i += 2;
    else
      ++i;
  }
  return i == index && is_sjis_lead_byte(static_cast<unsigned char>(text[index])) &&
         index + 1 < text.size();
}

bool is_separator_at(const std::string& text, size_t index) {
  return index < text.size() && separator_map(text)[index];
}

bool needs_interpreter_quotes(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_sjis_lead_at(text, i)) {
      ++i;
      continue;
    }
    char c = text[i];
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

ResolvedPath resolve_path(const std::string& dos_path) {
  ResolvedPath resolved;
  size_t start = 0;
  std::string base = "/";
  if (dos_path.size() >= 2 && dos_path[1] == ':' && drive_of_letter(dos_path[0]) >= 0) {
    resolved.drive = drive_of_letter(dos_path[0]);
    std::optional<std::string> root = drive_root(resolved.drive);
    if (!root)
      return resolved;
    base = *root;
    start = 2;
    if (!is_separator_at(dos_path, 2))
      resolved.components = current_directory_components(resolved.drive);
  } else if (!dos_path.empty() && dos_path[0] == '\\') {
    resolved.drive = current_drive();
    base = *drive_root(resolved.drive);
  } else if (!dos_path.empty() && dos_path[0] == '/') {
    resolved.drive = -1;
  } else {
    resolved.drive = current_drive();
    base = *drive_root(resolved.drive);
    resolved.components = current_directory_components(resolved.drive);
  }
  std::vector<std::string> written = split_path_components(dos_path.substr(start));
  for (const std::string& component : written) {
    if (component == ".")
      continue;
    if (component == "..") {
      if (!resolved.components.empty())
        resolved.components.pop_back();
      continue;
    }
    // The name as written when it exists, else the first in byte order that matches it
    // ignoring ASCII case, else as written.
    resolved.components.push_back(
        find_name_ignoring_case(join_host_path(base, resolved.components), component)
            .value_or(component));
  }
  if (!written.empty() && written.back() != "." && written.back() != "..")
    resolved.device = device_named(written.back());
  resolved.valid = true;
  return resolved;
}

// The host file that a resolved path names, its device left aside.
static HostPath host_file_of(const ResolvedPath& resolved) {
  HostPath host;
  host.valid = resolved.valid;
  if (resolved.valid)
    host.path = join_host_path(resolved.drive >= 0 ? *drive_root(resolved.drive) : "/",
                               resolved.components);
  return host;
}

HostPath translate_file_path(const std::string& dos_path) {
  return host_file_of(resolve_path(dos_path));
}

HostPath translate_path(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  HostPath host = host_file_of(resolved);
  host.device = resolved.device;
  if (host.device == DosDevice::null_device)
    host.path = "/dev/null";
  else if (host.device == DosDevice::console)
    host.path = "/dev/tty";
  return host;
}

std::string full_dos_path(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  if (!resolved.valid)
    return "";
  if (resolved.drive < 0)
    return join_host_path("/", resolved.components);
  std::string path = drive_letter(resolved.drive) + ":\\";
  for (size_t i = 0; i < resolved.components.size(); ++i)
    path += (i == 0 ? "" : "\\") + resolved.components[i];
  return path;
}
