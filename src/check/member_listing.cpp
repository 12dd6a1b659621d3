#include "check/member_listing.h"

#include "check/reporting.h"
#include "cycle/archive_content.h"
#include "cycle/archive_kinds.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "driver/preparation.h"
#include "driver/temporary_listing.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

int give_up(const std::string& text) {
  console_write_error("morvide-check: " + text + "\n");
  return 2;
}

} // namespace

int list_members(const std::string& program, const std::string& archive,
                 const std::string& def_argument) {
  RunState state;
  if (def_argument.empty()) {
    take_archive_path(state, archive);
    complete_settings(state);
  } else {
    FatalError error = prepare_run(state, {program, archive, def_argument});
    close_def_file(state.def_file);
    if (error != FatalError::none)
      return give_up(state.fatal_cause);
  }
  std::string mismatch = archive_mismatch(state.archive_path, state.archive_kinds);
  if (!mismatch.empty())
    console_write_error("morvide-check: warning: " + mismatch + "\n");
  if (!state.archive_kinds.any()) {
    console_write_error("morvide-check: the run lists no members: the archive path holds " +
                        none_of_the_extensions('"') + "\n");
    return 0;
  }
  // A lister that cannot open the archive writes no members: say so instead of listing none.
  std::string failure = file_read_failure(state.archive_path);
  if (!failure.empty())
    return give_up("the archive " + quoted(archive) + " cannot be opened (" + failure + ")");

  TemporaryListing listing;
  if (lists_into_file(state.archive_kinds) && !start_temporary_listing(listing, state))
    return give_up("no temporary directory can be made for the listing file");
  FatalError error = build_member_list(state);
  end_temporary_listing(listing);
  if (error != FatalError::none)
    return give_up("the listing file cannot be read: the lister " + quoted(state.archiver) +
                   " did not write it");

  std::string names;
  for (const std::string& name : state.members.names)
    names += shown_text(name) + "\n";
  console_write(names);
  return 0;
}
