// The unzip adapter. Its "-l" and "-v" listings come from one pass over the archive's
// central directory (zip_directory.h), written in the layout the core's listing parser
// reads (zip_listing.h). Extraction runs Info-ZIP unzip with the archive and the "-d"
// directory resolved through the host DOS layer and member patterns matched as on MS-DOS
// (unzip_command.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command/interpreter_output.h"
#include "command/member_patterns.h"
#include "command/unzip_command.h"
#include "command/zip_directory.h"
#include "command/zip_listing.h"
#include "platform/console.h"
#include "platform/host_process.h"
#include "platform/process.h"

namespace {

int run_unzip(const std::string& unzip, const std::vector<std::string>& words) {
  HostProgramRun run;
  run.host_path = unzip;
  run.arguments = {"unzip"};
  run.arguments.insert(run.arguments.end(), words.begin(), words.end());
  return run_host_program(run);
}

// Hands the archive's entries to `take`; a message and an exit code when the directory
// cannot be read whole.
int read_directory(const UnzipCommand& command, const std::function<void(const ZipEntry&)>& take) {
  bool opened = false;
  ZipDirectoryStatus status = read_zip_file_directory(command.archive_word, take, opened);
  if (!opened) {
    print_message("unzip: cannot find or open " + command.archive_word);
    return 9;
  }
  if (status == ZipDirectoryStatus::not_zip) {
    print_message("unzip: " + command.archive_word + " is not a ZIP archive");
    return 9;
  }
  if (status == ZipDirectoryStatus::damaged) {
    print_message("unzip: " + command.archive_word + ": the central directory is damaged");
    return 3;
  }
  return 0;
}

void write_listing_part(const std::string& part, ListingTarget target) {
  if (target == ListingTarget::terminal)
    print_text(part);
  else
    console_write(part);
}

// The listing, always written (without members when the archive could not be read), so
// that the lister always finds one. It goes out in pieces of whole lines as it is made.
int write_listing(const UnzipCommand& command) {
  constexpr size_t piece_size = 64 * 1024;
  ListingTarget target =
      standard_output_is_terminal() ? ListingTarget::terminal : ListingTarget::data;
  std::string piece = zip_listing_head(command.archive_word, target);
  uint64_t total_size = 0;
  uint64_t members = 0;
  int exit_code = read_directory(command, [&](const ZipEntry& entry) {
    if (!command_selects(command, entry.name))
      return;
    append_zip_listing_line(piece, entry, target);
    total_size += entry.size;
    ++members;
    if (piece.size() >= piece_size) {
      write_listing_part(piece, target);
      piece.clear();
    }
  });
  piece += zip_listing_foot(total_size, members);
  write_listing_part(piece, target);
  return exit_code;
}

} // namespace

int main(int argc, char** argv) {
  UnzipCommand command = parse_unzip_command({argv + 1, argv + argc});
  if (command.listing && !command.archive_word.empty())
    return write_listing(command);
  std::string own_path = own_program_path();
  std::optional<std::string> unzip =
      find_in_search_path("unzip", own_path.substr(0, own_path.rfind('/')));
  if (!unzip) {
    print_message("unzip: Info-ZIP unzip not found; install Debian's unzip package");
    return 1;
  }
  if (!command.patterns.empty()) {
    std::vector<std::string> names;
    read_directory(command, [&names](const ZipEntry& entry) { names.push_back(entry.name); });
    use_member_names(command, names);
  }
  int exit_code = run_unzip(*unzip, command.words);
  if (exit_code < 0) {
    print_message("unzip: Info-ZIP unzip could not be started");
    return 1;
  }
  return exit_code;
}
