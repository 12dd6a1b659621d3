// libFuzzer target: the lha adapter's walk over liblhasa and its extraction, on any bytes
// as an archive. Each member's name and attributes come from its header, its data is
// decompressed and checked, and the member writer puts it below a destination on a memory
// file system, with its stored directories (or without them, for inputs of odd size), within
// an unpack budget of 1 MiB. Nothing lands beside the destination, only directories and
// plain files without an execute bit below it, and no more bytes than the budget allows.
#include <cstdint>
#include <string>

#include "adapters/lzh_members.h"
#include "adapters/member_writer.h"
#include "fuzz_extraction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string archive = write_fuzz_input(data, size, "archive.lzh");
  const std::string destination = fresh_fuzz_destination();
  ExtractionTarget target;
  if (archive.empty() || !open_destination(destination, target, "lha"))
    return 0;
  UnpackBudget budget;
  budget.limit = 1 << 20;
  std::string first_name;
  for_each_lzh_member(archive, [&](const LzhMember& member, const MemberProducer& produce) {
    if (first_name.empty())
      first_name = member.name;
    MemberToWrite write;
    write.stored_name = member.name;
    write.kind = member.kind;
    write.without_directories = size % 2 == 1;
    write.read_only = member.read_only;
    write.modified = member.modified;
    return write_member(target, write, ExistingFiles::replace, produce, budget, "lha") !=
           MemberOutcome::limit_reached;
  });
  if (budget.written > budget.limit || !fuzz_destination_kept(destination))
    __builtin_trap();
  std::optional<std::string> start = lzh_member_start(archive, first_name, 4);
  if (start && start->size() > 4)
    __builtin_trap();
  return 0;
}
