// libFuzzer target: the unzip adapter's listing and its extraction through libzip, on any
// bytes as an archive. The central directory is listed as "unzip -l" lists it; then every
// member is unpacked below a destination on a memory file system, replacing what is there
// (without stored directories for inputs of odd size), within an unpack budget of 1 MiB. No
// listed name cuts its line; nothing lands beside the destination, and only directories
// and plain files without an execute bit below it. Members of the methods that need
// Info-ZIP unzip fail with their message: PATH is empty, so no program starts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "adapters/unzip_command.h"
#include "adapters/zip_directory.h"
#include "adapters/zip_extraction.h"
#include "adapters/zip_listing.h"
#include "fuzz_extraction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool set_up = [] {
    setenv("PATH", "/nonexistent", 1);
    setenv("MORVIDE_UNPACK_LIMIT", "1048576", 1);
    return true;
  }();
  (void)set_up;
  const std::string archive = write_fuzz_input(data, size, "archive.zip");
  if (archive.empty())
    return 0;
  bool opened = false;
  std::string first_name;
  read_zip_file_directory(
      archive,
      [&](const ZipEntry& entry) {
        std::string line;
        append_zip_listing_line(line, entry, ListingTarget::data);
        if (line.empty() || line.find_first_of("\r\x1a") != std::string::npos ||
            line.find('\n') != line.size() - 1)
          __builtin_trap();
        if (first_name.empty())
          first_name = entry.name;
      },
      opened);
  UnzipCommand command;
  command.archive_word = archive;
  command.destination_word = fresh_fuzz_destination();
  command.replace_existing = true;
  command.quiet = true;
  command.without_directories = size % 2 == 1;
  extract_zip_members(command);
  if (!fuzz_destination_kept(command.destination_word))
    __builtin_trap();
  std::optional<std::string> start = zip_member_start(archive, first_name, 4);
  if (start && start->size() > 4)
    __builtin_trap();
  return 0;
}
