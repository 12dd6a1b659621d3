// libFuzzer target: the host DOS layer's drive map and path resolution. The input's first
// line is MORVIDE_DRIVES, each further line a DOS path. Every path resolves, without a
// crash, to a host path that starts at the host root, or is refused as an invalid drive.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/path_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t end = input.find('\n');
  std::string drives = input.substr(0, end);
  if (drives.find('\0') != std::string::npos)
    return 0;
  setenv("MORVIDE_DRIVES", drives.c_str(), 1);
  initialize_drives();
  for (size_t start = end; start != std::string::npos && start < input.size(); start = end) {
    end = input.find('\n', start + 1);
    std::string path = input.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    HostPath host = translate_path(path);
    HostPath file = translate_file_path(path);
    if (host.valid != file.valid || (file.valid && (file.path.empty() || file.path[0] != '/')))
      __builtin_trap();
    size_t last = last_separator_index(path);
    if (last != std::string::npos && (last >= path.size() || !is_separator_at(path, last)))
      __builtin_trap();
    for (const std::string& component : split_path_components(path)) {
      if (component.empty() || component.size() > path.size())
        __builtin_trap();
    }
    full_dos_path(path);
    needs_interpreter_quotes(path);
  }
  unsetenv("MORVIDE_DRIVES");
  initialize_drives();
  return 0;
}
