#include "driver/work_directory.h"

#include "core/fatal_error.h"
#include "cycle/work_area.h"
#include "def/batch_sink.h"
#include "driver/preparation.h"
#include "platform/dos_entries.h"

namespace {

bool is_default_work_area(const RunState& state) {
  return state.tmp_base == default_work_area();
}

// "the work area '/srv/tmp' (TMP)": the area and where it came from.
std::string work_area_text(const RunState& state) {
  std::string text = "the work area " + named(state.tmp_base);
  switch (state.work_area_source) {
  case WorkAreaSource::def_file:
    return text + " (the DEF file's tmp= line)";
  case WorkAreaSource::tmp_variable:
    return text + " (TMP)";
  case WorkAreaSource::private_default:
    break;
  }
  return text + " (the private default, as TMP is unset)";
}

// What keeps the work area from taking a work directory; empty when nothing does. The
// private default is used only as a real directory of this user's, never through a link;
// the run creates it when missing.
std::string work_area_problem(const RunState& state) {
  if (is_default_work_area(state)) {
    std::string problem = private_work_area_problem(state.tmp_base);
    if (!problem.empty())
      return work_area_text(state) + " " + problem;
    if (entry_kind(state.tmp_base) == EntryKind::none)
      return "";
  } else if (entry_kind(state.tmp_base) == EntryKind::none) {
    return work_area_text(state) + " does not exist";
  } else if (!is_directory(state.tmp_base)) {
    return work_area_text(state) + " is no directory";
  }
  std::string reason = entry_creation_failure(state.tmp_base);
  if (reason.empty())
    return "";
  return "cannot create the work directory under " + named(state.tmp_base) + " (" + reason + ")";
}

} // namespace

int takeable_work_directory_index(const RunState& state) {
  int index = state.dir_index;
  for (; index < work_directory_names; ++index) {
    std::string work_dir = work_directory_name(state.tmp_base, index);
    if (entry_kind(work_dir) == EntryKind::none &&
        entry_kind(work_dir + ".bat") != EntryKind::directory)
      break;
  }
  return index;
}

EarlyStop early_stop(const RunState& state, const std::string& def_argument, std::string& cause) {
  // The clean-up line names the DEF argument and the return lines the starting directory.
  if (def_argument.find('"') != std::string::npos) {
    cause = double_quote_cause("the DEF file's path", def_argument);
    return EarlyStop::unwritable_path;
  }
  if (state.saved_cwd.find('"') != std::string::npos) {
    cause = double_quote_cause("the current directory", state.saved_cwd);
    return EarlyStop::unwritable_path;
  }
  if (state.dir_index >= work_directory_names) {
    cause = "the work directory names \"$mvtmp1$\" to \"$mvtmp9$\" are all taken in " +
            work_area_text(state) + ": remove those that no run still uses";
    return EarlyStop::names_taken;
  }
  if (takeable_work_directory_index(state) >= work_directory_names) {
    cause = "no digit from 1 to 9 has both a free work directory name and a batch file name "
            "that is no directory, in " +
            work_area_text(state);
    return EarlyStop::no_digit_left;
  }
  cause = work_area_problem(state);
  return cause.empty() ? EarlyStop::none : EarlyStop::work_area_unusable;
}

// A name taken between the search and the creation (a run started at the same moment)
// moves on to the next digit; so does a batch file name that cannot be freed (another
// user's file in a shared work area). The batch file is later created new, so a link or a
// planted file is never written through.
bool take_work_directory(RunState& state, std::string& cause) {
  if (is_default_work_area(state) && !prepare_private_work_area(state.tmp_base)) {
    cause = work_area_text(state) + " cannot be made a directory of this user's own";
    return false;
  }
  for (int index = state.dir_index; index < work_directory_names; ++index) {
    use_work_directory_index(state, index);
    Creation creation = make_directory(state.work_dir);
    if (creation == Creation::failed) {
      std::string reason = entry_creation_failure(state.tmp_base);
      cause = "cannot create the work directory under " + named(state.tmp_base) +
              (reason.empty() ? "" : " (" + reason + ")");
      return false;
    }
    if (creation == Creation::name_taken)
      continue;
    if (free_name(state.batch_path))
      return true;
    remove_directory(state.work_dir);
  }
  cause = "no free digit's batch file name can be freed in " + work_area_text(state) +
          ": entries this user cannot remove hold them";
  return false;
}
