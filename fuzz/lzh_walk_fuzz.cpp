// libFuzzer target: the LZH member walk on arbitrary bytes must end, stay inside the file
// and keep its memory bounded.
#include <cstdint>
#include <string>

#include "archive/lzh_walker.h"
#include "core/run_state.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = write_fuzz_input(data, size, ".lzh");
  if (path.empty())
    return 0;
  RunState state;
  state.archive_path = path;
  state.archive_kinds.set(ArchiveKind::lzh, true);
  bool opened = false;
  int count = read_lzh_members(state.archive_path, state.members.names, &opened);
  // Every member takes at least one byte of its header, so the count is bounded.
  if (count < 0 || static_cast<size_t>(count) > size + 1 ||
      state.members.names.size() != static_cast<size_t>(count))
    __builtin_trap();
  return 0;
}
