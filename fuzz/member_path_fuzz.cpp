// libFuzzer target: the member-path guard on any stored name, and the name as the
// listings show it. An accepted name is relative, climbs nowhere, names no drive, holds no
// zero byte and is at most max_member_depth levels deep; as data a listed name keeps its
// length and holds no byte that ends or cuts a line; on a terminal it holds no control byte.
#include <cstdint>
#include <string>

#include "adapters/member_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  MemberPath path = member_path(name);
  if (path.problem == MemberPathProblem::none) {
    if (path.components.size() > max_member_depth || name[0] == '/' || name[0] == '\\' ||
        (name.size() >= 2 && name[1] == ':'))
      __builtin_trap();
    size_t bytes = 0;
    for (const std::string& component : path.components) {
      if (component.empty() || component == "." || component == ".." ||
          component.find_first_of(std::string("/\0", 2)) != std::string::npos)
        __builtin_trap();
      bytes += component.size();
    }
    if (bytes > name.size())
      __builtin_trap();
  } else if (member_path_problem_text(path.problem).empty() || !path.components.empty()) {
    if (path.problem != MemberPathProblem::too_deep)
      __builtin_trap();
  }
  const std::string as_data = listed_name(name, ListingTarget::data);
  if (as_data.size() != name.size() ||
      as_data.find_first_of(std::string("\n\r\x1a\0", 4)) != std::string::npos)
    __builtin_trap();
  for (char c : listed_name(name, ListingTarget::terminal)) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      __builtin_trap();
  }
  return 0;
}
