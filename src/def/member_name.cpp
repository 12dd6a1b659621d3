#include "def/member_name.h"

#include "platform/path_text.h"

namespace {

bool is_forbidden_single_byte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == '<' || byte == '>' || byte == '|' || byte == '"';
}

// Stricter than the path rule, which pairs a lead byte with any byte but '/': a name that
// $C carries must be a well-formed pair.
bool is_shift_jis_second_byte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool stays_inside(const std::string& name) {
  if (!name.empty() && is_separator_at(name, 0))
    return false;
  if (name.size() >= 2 && is_ascii_letter(name[0]) && name[1] == ':')
    return false;
  for (const std::string& component : split_path_components(name)) {
    if (component == "..")
      return false;
  }
  return true;
}

bool is_well_formed(const std::string& name) {
  if (is_valid_utf8(name)) {
    // Every byte of a multi-byte sequence is 0x80 or above: only single bytes can offend.
    for (char c : name) {
      if (is_forbidden_single_byte(static_cast<unsigned char>(c)))
        return false;
    }
    return true;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (is_sjis_lead_byte(byte)) {
      if (i + 1 >= name.size() ||
          !is_shift_jis_second_byte(static_cast<unsigned char>(name[i + 1])))
        return false;
      ++i;
    } else if (is_forbidden_single_byte(byte)) {
      return false;
    }
  }
  return true;
}

} // namespace

std::string member_name_refusal(const std::string& name) {
  if (!is_well_formed(name))
    return "holds a byte that would change the command line (a control byte, '<', '>', '|' "
           "or '\"', or bytes that are neither UTF-8 nor Shift-JIS)";
  if (!stays_inside(name))
    return "leads out of the work directory (a root, a drive or a \"..\" component)";
  if (name.starts_with('-'))
    return "starts with '-', so a program would take it for an option";
  return "";
}

bool member_name_is_usable(const std::string& name) {
  return member_name_refusal(name).empty();
}
