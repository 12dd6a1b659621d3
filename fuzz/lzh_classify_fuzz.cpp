// libFuzzer target: an LZH archive from end to end of the member list: the header walk,
// the classification by extension and the conditions, up to the single member that "$C"
// names, which must be a member of the archive and safe to put into a command line.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/lzh_walker.h"
#include "core/run_state.h"
#include "def/member_name.h"
#include "def/section_selection.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = write_fuzz_input(data, size, ".lzh");
  if (path.empty())
    return 0;
  RunState state;
  state.archive_path = path;
  state.archive_kinds.set(ArchiveKind::lzh, true);
  state.extensions.entries = {"exe", "com", "bat", "txt", "   ", "c  ", "EXE"};
  state.extensions.entry_count = static_cast<int>(state.extensions.entries.size());
  state.extensions.capacity = 50;
  state.members.member_count = read_lzh_members(state.archive_path, state.members.names);
  classify_members(state.extensions, state.members);
  int counted = 0;
  for (int count : state.extensions.counts)
    counted += count;
  // A member counts for its one extension, and for an equal entry declared twice.
  if (counted > 2 * state.members.member_count)
    __builtin_trap();
  for (const char* condition : {"exe=1\n", "com+bat=1\n", "txt>1,exe=0\n", "   =1\n", "c  =1\n",
                                "exe+com+bat+txt=0\n", "***\n"}) {
    std::string member_name;
    FatalError error = FatalError::none;
    bool holds = condition_holds(state, condition, member_name, error);
    if (error != FatalError::none || (!holds && !member_name.empty()))
      __builtin_trap();
    if (member_name.empty())
      continue;
    bool is_member = false;
    for (const std::string& name : state.members.names)
      is_member = is_member || name == member_name;
    if (!is_member || !member_name_is_usable(member_name))
      __builtin_trap();
  }
  return 0;
}
