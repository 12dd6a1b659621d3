#include "adapters/member_path.h"

#include "platform/console.h"
#include "platform/path_text.h"

MemberPath member_path(const std::string& stored_name) {
  MemberPath path;
  if (stored_name.empty()) {
    path.problem = MemberPathProblem::empty;
    return path;
  }
  // A zero byte would end the name where the host reads it, so that "..\0x" became "..".
  if (stored_name.find('\0') != std::string::npos) {
    path.problem = MemberPathProblem::zero_byte;
    return path;
  }
  if (is_separator_at(stored_name, 0)) {
    path.problem = MemberPathProblem::absolute;
    return path;
  }
  if (stored_name.size() >= 2 && stored_name[1] == ':') {
    path.problem = MemberPathProblem::drive;
    return path;
  }
  path.is_directory = is_separator_at(stored_name, stored_name.size() - 1);
  for (std::string& component : split_path_components(stored_name)) {
    if (component == "..") {
      path.problem = MemberPathProblem::parent;
      path.components.clear();
      return path;
    }
    if (component != ".")
      path.components.push_back(std::move(component));
  }
  if (path.components.empty() && !path.is_directory)
    path.problem = MemberPathProblem::empty;
  if (path.components.size() > max_member_depth)
    path.problem = MemberPathProblem::too_deep;
  return path;
}

std::string member_path_problem_text(MemberPathProblem problem) {
  switch (problem) {
  case MemberPathProblem::absolute:
    return "an absolute name";
  case MemberPathProblem::drive:
    return "a name with a drive";
  case MemberPathProblem::parent:
    return "a name with \"..\"";
  case MemberPathProblem::empty:
    return "an empty name";
  case MemberPathProblem::zero_byte:
    return "a name with a zero byte";
  case MemberPathProblem::too_deep:
    return "deeper than " + std::to_string(max_member_depth) + " levels";
  case MemberPathProblem::none:
    break;
  }
  return "";
}

std::string listed_name(const std::string& name, ListingTarget target) {
  if (target == ListingTarget::terminal)
    return shown_name(name);
  std::string shown = name;
  for (char& c : shown) {
    if (c == '\n' || c == '\r' || c == '\x1A' || c == '\0')
      c = 0x7F;
  }
  return shown;
}
