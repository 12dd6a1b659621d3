#include "driver/preparation.h"

#include "core/fatal_error.h"
#include "core/text_rules.h"
#include "cycle/archive_kinds.h"
#include "cycle/work_area.h"
#include "def/def_header.h"
#include "def/def_reader.h"
#include "platform/ascii_case.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/file_search.h"
#include "platform/files.h"

namespace {

// The directory of the program's own path, for the DEF fallback: cut at "MORVIDE.EXE"
// when the path holds it, else after its last separator.
std::string program_directory(const std::string& program_path) {
  size_t cut = program_path.find("MORVIDE.EXE");
  if (cut != std::string::npos)
    return program_path.substr(0, cut);
  size_t last = program_path.find_last_of("\\/");
  return last == std::string::npos ? "" : program_path.substr(0, last + 1);
}

bool name_is_taken(const std::string& path) {
  FileSearch search;
  std::string found;
  return find_first(search, path, search_attribute_directories, found);
}

} // namespace

FatalError prepare_run(RunState& state, const std::vector<std::string>& arguments) {
  const std::string& def_argument = arguments[2];
  state.program_dir = program_directory(own_program_path());

  take_archive_path(state, arguments[1]);

  // Beside the program when it is not where the argument says.
  const std::string fallback = state.program_dir + def_argument;
  state.def_path = def_argument;
  if (!open_def_file(state.def_file, def_argument)) {
    state.def_path = fallback;
    if (!open_def_file(state.def_file, fallback))
      return fail(state, FatalError::def_not_openable,
                  "cannot open the DEF file " + named(def_argument) + " (also tried " +
                      named(fallback) + "): " + file_read_failure(def_argument));
  }

  FatalError error = FatalError::none;
  state.extensions.entry_count = parse_def_header(state, error);
  if (error != FatalError::none)
    return error;

  complete_settings(state);

  state.tmp_base = state.work_dir;

  // The digit may pass '9' by one: the generation run refuses that name, and the
  // clean-up run steps back from it to "$mvtmp9$".
  int index = 0;
  while (index < work_directory_names && name_is_taken(work_directory_name(state.tmp_base, index)))
    ++index;
  save_current_directory(state);
  use_work_directory_index(state, index);
  return FatalError::none;
}

std::string work_directory_name(const std::string& tmp_base, int index) {
  std::string name = tmp_base;
  add_separator(name);
  return name + "$mvtmp" + static_cast<char>('1' + index) + "$";
}

void use_work_directory_index(RunState& state, int index) {
  state.dir_index = index;
  state.work_dir = work_directory_name(state.tmp_base, index);
  if (lists_into_file(state.archive_kinds))
    state.list_path = state.work_dir + "\\morvide.tmp";
  state.batch_path = state.work_dir + ".bat";
}

void take_archive_path(RunState& state, const std::string& archive) {
  state.archive_path = lower_ascii(archive);
  state.archive_kinds = archive_kinds_named(state.archive_path);
}

void complete_settings(RunState& state) {
  if (state.work_dir.empty()) {
    state.work_area_source = environment_value("TMP").empty() ? WorkAreaSource::private_default
                                                              : WorkAreaSource::tmp_variable;
    state.work_dir = work_area_setting();
  }
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (!state.archive_kinds.has(rule.kind) || !state.archiver.empty())
      continue;
    state.archiver = environment_value(rule.archiver_variable);
    if (state.archiver.empty())
      state.archiver = rule.default_archiver;
  }
  // "on" in the ZIP archiver's variable asks for silent mode, whatever the kind.
  if (equals_ignoring_case(environment_value(archive_kind_rule(ArchiveKind::zip).archiver_variable),
                           "on"))
    state.silent_mode = true;
}

void save_current_directory(RunState& state) {
  state.saved_cwd = full_current_directory();
}

std::string interpreter_directory() {
  std::string comspec = environment_value("COMSPEC");
  size_t last = comspec.find_last_of("\\/");
  return last == std::string::npos ? comspec : comspec.substr(0, last + 1);
}
