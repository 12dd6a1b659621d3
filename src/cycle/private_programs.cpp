#include "cycle/private_programs.h"

#include "morvide_config.h"
#include "platform/ascii_case.h"
#include "platform/environment.h"
#include "platform/path_text.h"

namespace {

std::string own_directory() {
  std::string own_path = own_program_path();
  return own_path.substr(0, own_path.rfind('/'));
}

} // namespace

std::string path_from_own_directory(const std::string& relative) {
  // The own directory holds no links, so the parent of a component is its real parent and
  // "." and ".." can be resolved by text.
  return resolved_by_text(own_directory() + "/" + relative);
}

std::string private_program_directory() {
  std::string build_tree_bin_dir = MORVIDE_BUILD_TREE_BIN_DIR;
  if (!build_tree_bin_dir.empty() && own_directory() == build_tree_bin_dir)
    return MORVIDE_BUILD_TREE_PRIVATE_DIR;
  std::string configured = MORVIDE_PRIVATE_DIR;
  if (!configured.empty() && configured[0] == '/')
    return configured;
  return path_from_own_directory(configured);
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
