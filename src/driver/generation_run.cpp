#include "driver/generation_run.h"

#include "cycle/archive_kinds.h"
#include "cycle/work_area.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "driver/cleanup_run.h"
#include "driver/preparation.h"
#include "driver/temporary_listing.h"
#include "driver/work_directory.h"
#include "platform/console.h"
#include "platform/dos_entries.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace {

// A real run takes its work directory; a dry run names the one the run would take,
// even when it would stop here, so that the names can be shown.
bool take_or_name_work_directory(RunState& state, const std::string& def_argument,
                                 GenerationMode mode, GenerationRecord& record) {
  std::string cause;
  record.early_stop = early_stop(state, def_argument, cause);
  if (mode == GenerationMode::dry) {
    int index = takeable_work_directory_index(state);
    if (index < work_directory_names)
      use_work_directory_index(state, index);
  }
  bool taken = record.early_stop == EarlyStop::none &&
               (mode == GenerationMode::dry || take_work_directory(state, cause));
  if (!taken)
    fail(state, FatalError::temporary_file, cause);
  return taken;
}

void warn(GenerationMode mode, GenerationRecord& record, const std::string& text) {
  record.warnings.push_back(text);
  if (mode == GenerationMode::real)
    console_write_error("morvide: warning: " + text + "\n");
}

// Ends a run that cannot go on after its work directory exists: nothing of it stays,
// neither the work directory nor a batch file begun (the name was this run's). A dry run
// has made nothing to remove.
FatalError abandon(RunState& state, GenerationMode mode, FatalError error) {
  if (mode == GenerationMode::dry)
    return error;
  if (state.batch_file.is_open)
    close_batch_sink(state.batch_file);
  free_name(state.batch_path);
  remove_work_and_return(state);
  return error;
}

// From the prepared run to the whole batch file, its last line the one that starts the
// clean-up run with the DEF argument.
FatalError generate(RunState& state, const std::string& def_argument, GenerationMode mode,
                    GenerationRecord& record) {
  if (!take_or_name_work_directory(state, def_argument, mode, record))
    return FatalError::temporary_file;
  record.work_directory_taken = true;
  record.list_path = state.list_path;

  // The work directory of a dry run does not exist: its lister writes elsewhere. Failing
  // to make that place is the dry run's own failure, none of the run's.
  TemporaryListing listing;
  if (mode == GenerationMode::dry && lists_into_file(state.archive_kinds) &&
      !start_temporary_listing(listing, state)) {
    record.no_dry_listing_place = true;
    return FatalError::none;
  }
  record.choice = process_sections(state);
  record.sections_processed = true;
  end_temporary_listing(listing);
  const SectionChoice& choice = record.choice;
  for (const std::string& warning : {choice.archive_failure, choice.archive_mismatch}) {
    if (!warning.empty())
      warn(mode, record, warning);
  }
  if (choice.error != FatalError::none)
    return abandon(state, mode, choice.error);
  // No section chosen: there is nothing to hand over.
  if (!choice.chosen)
    return abandon(state, mode, FatalError::none);

  write_batch_line(state.batch_file, "morvide /r " + batch_word(def_argument));
  if (!close_batch_sink(state.batch_file))
    return abandon(state, mode, fail(state, FatalError::temporary_file, state.batch_file.trouble));
  record.batch_file_written = true;
  return FatalError::none;
}

void hand_over(RunState& state) {
  set_environment_value(work_dir_variable, state.work_dir);
  std::string comspec = environment_value("COMSPEC");
  if (!comspec.empty())
    replace_process(comspec, {interpreter_directory(), "/C", state.batch_path});
  // The hand-over failed: clean up as the clean-up run would, without a message.
  remove_work_and_return(state);
}

} // namespace

FatalError run_generation(RunState& state, const std::vector<std::string>& arguments,
                          GenerationMode mode, GenerationRecord& record) {
  state.batch_file.to_memory = mode == GenerationMode::dry;
  FatalError error = prepare_run(state, arguments);
  record.prepared = error == FatalError::none;
  if (record.prepared)
    error = generate(state, arguments[2], mode, record);
  close_def_file(state.def_file);
  if (mode == GenerationMode::real && record.batch_file_written)
    hand_over(state);
  return error;
}
