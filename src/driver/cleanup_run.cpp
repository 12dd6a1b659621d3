#include "driver/cleanup_run.h"

#include "driver/directories.h"
#include "driver/preparation.h"
#include "driver/text_rules.h"
#include "platform/environment.h"

namespace {

// The work directory named by the generation run that started this clean-up, when it is
// one of the names of this run's work area; otherwise the empty text.
std::string announced_work_dir(const RunState& state) {
  std::string announced = environment_value(work_dir_variable);
  if (announced.empty())
    return "";
  std::string name = state.tmp_base;
  add_separator(name);
  name += "$mvtmp1$";
  for (int digit = 1; digit <= work_directory_names; ++digit) {
    name[name.size() - 2] = static_cast<char>('0' + digit);
    if (announced == name)
      return name;
  }
  return "";
}

} // namespace

void remove_work_and_return(RunState& state) {
  remove_work_directory(state.work_dir);
  change_directory(state.saved_cwd);
}

FatalError run_cleanup(RunState& state) {
  std::string announced = announced_work_dir(state);
  if (!announced.empty())
    state.work_dir = announced;
  else
    state.work_dir[state.work_dir.size() - 2]--;
  remove_work_and_return(state);
  return FatalError::none;
}
