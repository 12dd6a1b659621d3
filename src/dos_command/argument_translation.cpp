#include "dos_command/argument_translation.h"

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

bool starts_with_drive(const std::string& word) {
  return word.size() >= 2 && word[1] == ':' && drive_of_letter(word[0]) >= 0;
}

} // namespace

std::string host_argument(const std::string& word) {
  if (holds_backslash_separator(word) || starts_with_drive(word)) {
    HostPath host = translate_path(word);
    return host.valid ? host.path : word;
  }
  if (word.empty() || host_file_status(word, false).exists)
    return word;
  HostPath host = translate_path(word);
  if (host.valid && host.device == DosDevice::none && host_file_status(host.path, false).exists)
    return host.path;
  return word;
}
