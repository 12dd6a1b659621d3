#include "driver/generation_run.h"

#include "cycle/archive_kinds.h"
#include "cycle/work_area.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "driver/cleanup_run.h"
#include "driver/preparation.h"
#include "driver/temporary_listing.h"
#include "platform/console.h"
#include "platform/dos_entries.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace {

bool is_default_work_area(const RunState& state) {
  return state.tmp_base == default_work_area();
}

// The first digit from `dir_index` on that the run can take as the work area stands: its
// work directory name free, and its batch file name no directory (which the run could not
// free). work_directory_names when there is none. Creates nothing.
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

// The checks made before the work directory is created; they create nothing.
EarlyStop early_stop(const RunState& state, const std::string& def_argument) {
  // The batch file's return and clean-up lines hold the starting directory and the DEF
  // argument, and the interpreter would take a '"' in them for a quote: such a batch file
  // could not find its way back or clean up, so the run does not begin.
  if (def_argument.find('"') != std::string::npos || state.saved_cwd.find('"') != std::string::npos)
    return EarlyStop::quote_in_path;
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

// A real run takes its work directory; a dry run names the one the run would take,
// even when it would stop here, so that the names can be shown.
bool take_or_name_work_directory(RunState& state, const std::string& def_argument,
                                 GenerationMode mode, GenerationRecord& record) {
  record.early_stop = early_stop(state, def_argument);
  if (mode == GenerationMode::dry) {
    int index = takeable_work_directory_index(state);
    if (index < work_directory_names)
      use_work_directory_index(state, index);
    return record.early_stop == EarlyStop::none;
  }
  if (record.early_stop != EarlyStop::none)
    return false;
  if (is_default_work_area(state) && !prepare_private_work_area(state.tmp_base))
    return false;
  return take_work_directory(state);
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
  if (!choice.archive_failure.empty())
    warn(mode, record, choice.archive_failure);
  if (choice.error != FatalError::none)
    return abandon(state, mode, choice.error);
  // No section chosen: there is nothing to hand over.
  if (!choice.chosen)
    return abandon(state, mode, FatalError::none);

  write_batch_line(state.batch_file, "morvide /r " + batch_word(def_argument));
  if (!close_batch_sink(state.batch_file))
    return abandon(state, mode, FatalError::temporary_file);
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
