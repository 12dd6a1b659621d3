#include "dos_machine/dos_environment_block.h"

#include <optional>

#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"

namespace {

// What the machine can take: its limit less the room its EXEC adds (the program's path).
constexpr size_t largest_block = 32768 - 256;

const char* const machine_comspec = "COMSPEC=Z:\\COMMAND.COM";
// The machine's Sound Blaster as its configuration leaves it (the default card).
const char* const machine_blaster = "BLASTER=A220 I7 D1 H5 T6";

std::string entry_name(const std::string& entry) {
  return upper_ascii(entry.substr(0, entry.find('=')));
}

// The PATH entries the machine reaches, as its own paths.
std::string machine_search_path(const std::string& value, const MachineDrives& drives) {
  std::string path;
  for (const std::string& entry : split_text(value, ';')) {
    HostPath host = translate_path(entry);
    std::optional<std::string> real =
        host.valid && host.device == DosDevice::none ? real_host_path(host.path) : std::nullopt;
    std::optional<std::string> directory = real ? machine_path(drives, *real) : std::nullopt;
    if (directory)
      path += (path.empty() ? "" : ";") + *directory;
  }
  return path;
}

void add_string(std::string& block, const std::string& text) {
  if (block.size() + text.size() + 2 > largest_block)
    return;
  block += text;
  block += '\0';
}

} // namespace

std::string dos_environment_block(const std::vector<std::string>& entries,
                                  const MachineDrives& drives) {
  std::string block;
  add_string(block, machine_comspec);
  bool blaster_set = false;
  for (const std::string& entry : entries) {
    std::string name = entry_name(entry);
    if (entry.find('=') == std::string::npos || name.empty() || name == "COMSPEC")
      continue;
    blaster_set = blaster_set || name == "BLASTER";
    if (name == "PATH")
      add_string(block, "PATH=" + machine_search_path(entry.substr(5), drives));
    else
      add_string(block, entry);
  }
  if (!blaster_set)
    add_string(block, machine_blaster);
  block += '\0';
  return block;
}
