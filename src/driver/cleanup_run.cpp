#include "driver/cleanup_run.h"

#include "cycle/work_area.h"
#include "driver/directories.h"
#include "driver/preparation.h"
#include "platform/environment.h"

namespace {

// The work directory named by the generation run that started this clean-up, when it is
// one of the names of this run's work area; otherwise the empty text.
std::string announced_work_dir(const RunState& state) {
  std::string announced = environment_value(work_dir_variable);
  if (announced.empty())
    return "";
  for (int index = 0; index < work_directory_names; ++index) {
    if (announced == work_directory_name(state.tmp_base, index))
      return announced;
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
    state.work_dir = work_directory_name(state.tmp_base, state.dir_index - 1);
  remove_work_and_return(state);
  return FatalError::none;
}
