// The unzip adapter: runs Info-ZIP unzip with the same words, the archive and the "-d"
// directory resolved through the host DOS layer, member patterns matched as on MS-DOS
// (unzip_command.h). Its "-l" and "-v" listings are written in the layout the core's
// listing parser reads (zip_listing.h).
#include <optional>
#include <string>
#include <vector>

#include "command/interpreter_output.h"
#include "command/unzip_command.h"
#include "command/zip_listing.h"
#include "platform/host_process.h"
#include "platform/process.h"

namespace {

// What zipinfo writes, with exit code 1, for an archive without members.
const std::string empty_archive_output = "Empty zipfile.\n";

int run_unzip(const std::string& unzip, const std::vector<std::string>& words,
              std::string* captured_output, bool discard_errors = false) {
  HostProgramRun run;
  run.discard_errors = discard_errors;
  run.host_path = unzip;
  run.arguments = {"unzip"};
  run.arguments.insert(run.arguments.end(), words.begin(), words.end());
  run.captured_output = captured_output;
  return run_host_program(run);
}

// The archive's member names, from zipinfo's one-name-a-line form.
std::vector<std::string> member_names(const std::string& unzip, const std::string& archive) {
  std::string output;
  int exit_code = run_unzip(unzip, {"-Z1", archive}, &output, true);
  std::vector<std::string> names;
  if ((exit_code == 0 || exit_code == 1) && output != empty_archive_output) {
    for (const ZipListingEntry& entry : zip_listing_entries(output, ""))
      names.push_back(entry.name);
  }
  return names;
}

// The listing: names from zipinfo's one-name-a-line form, sizes and times from its short
// form ("*" or the patterns select the members without a header line). Exit code 1 is a
// warning (such as data in front of the archive); the names still hold.
int write_listing(const std::string& unzip, const UnzipCommand& command) {
  std::vector<std::string> names_words = {"-Z1", command.archive};
  names_words.insert(names_words.end(), command.patterns.begin(), command.patterns.end());
  std::string names;
  int exit_code = run_unzip(unzip, names_words, &names);
  std::string details;
  bool listed = (exit_code == 0 || exit_code == 1) && names != empty_archive_output;
  if (listed) {
    std::vector<std::string> details_words = {"-ZsT", command.archive};
    if (command.patterns.empty())
      details_words.push_back("*");
    details_words.insert(details_words.end(), command.patterns.begin(), command.patterns.end());
    run_unzip(unzip, details_words, &details, true); // its warnings were shown once
  } else {
    names.clear();
  }
  print_text(format_zip_listing(command.archive_word, zip_listing_entries(names, details)));
  return exit_code;
}

} // namespace

int main(int argc, char** argv) {
  UnzipCommand command = parse_unzip_command({argv + 1, argv + argc});
  std::string own_path = own_program_path();
  std::optional<std::string> unzip =
      find_in_search_path("unzip", own_path.substr(0, own_path.rfind('/')));
  if (!unzip) {
    print_message("unzip: Info-ZIP unzip not found; install Debian's unzip package");
    return 1;
  }
  if (!command.patterns.empty())
    use_member_names(command, member_names(*unzip, command.archive));
  int exit_code = command.listing && !command.archive_word.empty()
                      ? write_listing(*unzip, command)
                      : run_unzip(*unzip, command.words, nullptr);
  if (exit_code < 0) {
    print_message("unzip: Info-ZIP unzip could not be started");
    return 1;
  }
  return exit_code;
}
