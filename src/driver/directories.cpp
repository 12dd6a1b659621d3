#include "driver/directories.h"

#include "core/text_rules.h"
#include "cycle/unpacked_links.h"
#include "platform/dos_entries.h"
#include "platform/dos_path.h"
#include "platform/file_search.h"
#include "platform/process.h"

namespace {

// The path as a host path, fixed before the directory changes: a relative work directory
// would otherwise name another directory once its parent is current.
std::string fixed_path(const std::string& path) {
  HostPath host = translate_path(path);
  return host.valid && host.device == DosDevice::none ? host.path : path;
}

} // namespace

void change_directory(const std::string& path) {
  std::string text = without_leading_spaces(path);
  std::string drive = drive_part(text);
  std::string directory = text.substr(drive.size());
  if (!drive.empty())
    run_through_interpreter(drive);
  if (!directory.empty())
    change_current_directory(directory);
}

void remove_work_directory(const std::string& path) {
  std::string removed = fixed_path(path);
  change_directory(path);
  change_current_directory("..");
  remove_directory_tree(removed);
}

void delete_matching_files(const std::string& pattern) {
  std::string text = without_leading_spaces(pattern);
  // An archive may have left a link where the pattern's directory lies.
  if (passes_through_unpacked_link(text))
    return;
  // Each found file is deleted as the entry of the directory searched: its name is never
  // read as a path again, so a name holding '\' or ".." deletes nothing else.
  FileSearch search;
  std::string found;
  for (bool more = find_first(search, text, search_attribute_files, found); more;
       more = find_next(search, found))
    delete_found_file(search, found);
}
