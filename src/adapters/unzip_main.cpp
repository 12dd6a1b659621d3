// The unzip adapter. Its "-l" and "-v" listings come from one pass over the archive's
// central directory (zip_directory.h), written in the layout the core's listing parser
// reads (zip_listing.h); extraction goes through libzip (zip_extraction.h). Member
// patterns match the stored names the MS-DOS way (unzip_command.h).
#include <zip.h>

#include <functional>
#include <string>

#include "adapters/unzip_command.h"
#include "adapters/zip_directory.h"
#include "adapters/zip_extraction.h"
#include "adapters/zip_listing.h"
#include "cycle/archive_kinds.h"
#include "cycle/reach.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/standard_streams.h"

namespace {

// Hands the archive's entries to `take`; a message and an exit code when the directory
// cannot be read whole. `is_zip`: the file was opened and holds a ZIP archive.
int read_directory(const UnzipCommand& command, const std::function<void(const ZipEntry&)>& take,
                   bool& is_zip) {
  bool opened = false;
  ZipDirectoryStatus status = read_zip_file_directory(command.archive_word, take, opened);
  is_zip = opened && status != ZipDirectoryStatus::not_zip;
  if (!opened) {
    print_message(zip_unopened_message(shown_name(command.archive_word)));
    return 9;
  }
  if (status == ZipDirectoryStatus::not_zip) {
    print_message(zip_not_zip_message(shown_name(command.archive_word)));
    return 9;
  }
  if (status == ZipDirectoryStatus::damaged) {
    print_message("unzip: " + shown_name(command.archive_word) +
                  ": the central directory is damaged");
    return 3;
  }
  return 0;
}

// The listing, in pieces of whole lines as it is made. A file that cannot be opened or
// holds no ZIP archive gets its message alone, no empty listing (a lister reading the
// output then finds no members).
int write_listing(const UnzipCommand& command) {
  constexpr size_t piece_size = 64 * 1024;
  ListingTarget target =
      standard_output_is_terminal() ? ListingTarget::terminal : ListingTarget::data;
  std::string piece = zip_listing_head(command.archive_word, target);
  uint64_t total_size = 0;
  uint64_t members = 0;
  bool is_zip = false;
  int exit_code = read_directory(
      command,
      [&](const ZipEntry& entry) {
        if (!command_selects(command, entry.name))
          return;
        append_zip_listing_line(piece, entry, target);
        total_size += entry.size;
        ++members;
        if (piece.size() >= piece_size) {
          print_text(piece);
          piece.clear();
        }
      },
      is_zip);
  if (!is_zip)
    return exit_code;
  piece += zip_listing_foot(total_size, members);
  print_text(piece);
  return exit_code;
}

} // namespace

int main(int argc, char** argv) {
  UnzipCommand command = parse_unzip_command({argv + 1, argv + argc});
  if (command.archive_word.empty() && command.listing) {
    // "-v" alone tells what is reading the archives, as Info-ZIP tells its version.
    print_text(std::string("unzip: MORVIDE's unzip adapter, over libzip ") + zip_libzip_version() +
               "\n");
    return 0;
  }
  if (command.archive_word.empty()) {
    print_message(
        "usage: unzip [-l|-v|-p|-t] [-o|-n] [-j] [-q] ARCHIVE [PATTERNS...] [-x PATTERNS...] "
        "[-d DIRECTORY]");
    return 10;
  }
  command.archive_word = with_default_extension(
      command.archive_word, upper_ascii(archive_kind_rule(ArchiveKind::zip).extension));
  if (file_outside_reach(command.archive_word))
    return 9;
  return command.listing ? write_listing(command) : extract_zip_members(command);
}
