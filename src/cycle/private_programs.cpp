#include "cycle/private_programs.h"

#include "morvide_config.h"
#include "platform/ascii_case.h"
#include "platform/environment.h"
#include "platform/path_text.h"

namespace {

// `relative` joined to the real directory `base`, its "." and ".." components resolved by
// text ("base" holds no links, so the parent of a component is its real parent).
std::string joined_below(const std::string& base, const std::string& relative) {
  return resolved_by_text(base + "/" + relative);
}

} // namespace

std::string private_program_directory() {
  std::string own_path = own_program_path();
  std::string own_dir = own_path.substr(0, own_path.rfind('/'));
  std::string build_tree_bin_dir = MORVIDE_BUILD_TREE_BIN_DIR;
  if (!build_tree_bin_dir.empty() && own_dir == build_tree_bin_dir)
    return MORVIDE_BUILD_TREE_PRIVATE_DIR;
  std::string configured = MORVIDE_PRIVATE_DIR;
  if (!configured.empty() && configured[0] == '/')
    return configured;
  return joined_below(own_dir, configured);
}

std::vector<std::string> private_program_names() {
  std::vector<std::string> names;
  for (const char* private_name : MORVIDE_PRIVATE_PROGRAM_NAMES) {
    if (private_name[0] != '\0')
      names.push_back(private_name);
  }
  return names;
}

bool is_private_program_name(const std::string& name) {
  for (const char* private_name : MORVIDE_PRIVATE_PROGRAM_NAMES) {
    if (private_name[0] != '\0' && equals_ignoring_case(name, private_name))
      return true;
  }
  return false;
}
