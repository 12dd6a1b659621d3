#include "driver/generation_run.h"

#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "driver/cleanup_run.h"
#include "driver/preparation.h"
#include "platform/environment.h"
#include "platform/environment_update.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

bool is_default_work_area(const RunState& state) {
  return state.tmp_base == default_work_area();
}

// Ends a run that cannot go on after its work directory exists: nothing of it stays.
FatalError abandon(RunState& state, FatalError error) {
  if (state.batch_file.is_open)
    close_batch_sink(state.batch_file);
  remove_work_and_return(state);
  return error;
}

} // namespace

EarlyStop early_stop(const RunState& state) {
  if (state.dir_index >= work_directory_names)
    return EarlyStop::names_taken;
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
  if (!make_directory(state.work_dir))
    return FatalError::temporary_file;

  SectionChoice choice = process_sections(state);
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
