#include "driver/generation_run.h"

#include "cycle/work_area.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "driver/cleanup_run.h"
#include "driver/preparation.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

bool is_default_work_area(const RunState& state) {
  return state.tmp_base == default_work_area();
}

// Takes the first digit from `dir_index` on whose work directory this run creates itself
// and whose batch file name is free or can be freed. A name taken between the search and
// the creation (a run started at the same moment) moves on to the next digit; so does a
// batch file name that cannot be freed (another user's file in a shared work area). The
// batch file is later created new, so a link or a planted file is never written through.
bool take_work_directory(RunState& state) {
  for (int index = state.dir_index; index < work_directory_names; ++index) {
    use_work_directory_index(state, index);
    Creation creation = make_directory(state.work_dir);
    if (creation == Creation::failed)
      return false;
    if (creation == Creation::name_taken)
      continue;
    if (free_name(state.batch_path))
      return true;
    remove_directory(state.work_dir);
  }
  return false;
}

// Ends a run that cannot go on after its work directory exists: nothing of it stays,
// neither the work directory nor a batch file begun (the name was this run's).
FatalError abandon(RunState& state, FatalError error) {
  if (state.batch_file.is_open)
    close_batch_sink(state.batch_file);
  free_name(state.batch_path);
  remove_work_and_return(state);
  return error;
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

EarlyStop early_stop(const RunState& state) {
  if (state.dir_index >= work_directory_names)
    return EarlyStop::names_taken;
  if (takeable_work_directory_index(state) >= work_directory_names)
    return EarlyStop::no_digit_left;
  // The private default is used only as a real directory of this user's, never through a
  // link; the run creates it when missing.
  bool usable = is_default_work_area(state)
                    ? private_work_area_acceptable(state.tmp_base)
                    : state.tmp_base.empty() || is_directory(state.tmp_base);
  return usable ? EarlyStop::none : EarlyStop::work_area_unusable;
}

void write_cleanup_line(BatchSink& sink, const std::string& def_argument) {
  write_batch_line(sink, "morvide /r " + batch_word(def_argument));
}

FatalError run_generation(RunState& state, const std::string& def_argument) {
  if (early_stop(state) != EarlyStop::none)
    return FatalError::temporary_file;
  if (is_default_work_area(state) && !prepare_private_work_area(state.tmp_base))
    return FatalError::temporary_file;
  if (!take_work_directory(state))
    return FatalError::temporary_file;

  SectionChoice choice = process_sections(state);
  if (!choice.archive_failure.empty())
    console_write_error("morvide: warning: " + choice.archive_failure + "\n");
  if (choice.error != FatalError::none)
    return abandon(state, choice.error);
  close_def_file(state.def_file);
  // No section chosen: there is nothing to hand over.
  if (!choice.chosen)
    return abandon(state, FatalError::none);

  write_cleanup_line(state.batch_file, def_argument);
  if (!close_batch_sink(state.batch_file))
    return abandon(state, FatalError::temporary_file);

  set_environment_value(work_dir_variable, state.work_dir);
  std::string comspec = environment_value("COMSPEC");
  if (!comspec.empty())
    replace_process(comspec, {interpreter_directory(), "/C", state.batch_path});
  // The hand-over failed: clean up as the clean-up run would, without a message.
  remove_work_and_return(state);
  return FatalError::none;
}
