// The lha adapter: the MS-DOS lha command forms over liblhasa, in one process. The archive
// and destination words are DOS paths, resolved through the host DOS layer; member names
// are the headers' own bytes and patterns match them the MS-DOS way (lha_command.h);
// members are written by the shared member writer (member_writer.h).
#include <cstdio>
#include <string>
#include <vector>

#include "adapters/lha_command.h"
#include "adapters/lzh_members.h"
#include "adapters/member_output.h"
#include "adapters/member_path.h"
#include "adapters/member_writer.h"
#include "adapters/unpack_limit.h"
#include "cycle/archive_kinds.h"
#include "cycle/reach.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/extraction_target.h"
#include "platform/standard_streams.h"
#include "platform/time_stamps.h"

namespace {

constexpr size_t name_width = 14;
const std::string listing_rule =
    "--------------  --------  -------- ------ -------- -------- ----- ----\n";

std::string ratio_text(uint64_t packed, uint64_t original) {
  if (original == 0)
    return "******";
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f%%",
                static_cast<double>(packed) * 100.0 / static_cast<double>(original));
  return right_aligned(text, 6);
}

// Original and packed size, ratio, time stamp: the columns after the name.
std::string size_columns(uint64_t original, uint64_t packed) {
  return right_aligned(std::to_string(original), 8) + "  " +
         right_aligned(std::to_string(packed), 8) + " " + ratio_text(packed, original);
}

// One member: its name (on a line of its own when longer than the column), sizes, ratio,
// time stamp, method and CRC, as MS-DOS listings show them.
void append_listing_line(std::string& listing, const LzhMember& member, ListingTarget target) {
  std::string name = listed_name(member.name, target);
  if (name.size() > name_width)
    listing += name + "\n" + std::string(name_width, ' ');
  else
    listing += name + std::string(name_width - name.size(), ' ');
  char crc[8];
  std::snprintf(crc, sizeof crc, "%04x", member.crc);
  listing += "  " + size_columns(member.length, member.compressed_length) + " " +
             local_stamp_text(member.modified) + " " + member.method + " " + crc + "\n";
}

int list_members(const LhaCommand& command, LzhArchiveStatus& status) {
  ListingTarget target =
      standard_output_is_terminal() ? ListingTarget::terminal : ListingTarget::data;
  std::string listing = "Listing of archive : " + listed_name(command.archive, target) + "\n\n" +
                        "  Name          Original    Packed  Ratio   Date     Time    Type  CRC\n" +
                        listing_rule;
  uint64_t members = 0;
  uint64_t original = 0;
  uint64_t packed = 0;
  status =
      for_each_lzh_member(command.archive, [&](const LzhMember& member, const MemberProducer&) {
        if (!lha_command_selects(command, member.name))
          return true;
        append_listing_line(listing, member, target);
        ++members;
        original += member.length;
        packed += member.compressed_length;
        if (listing.size() >= 64 * 1024) {
          print_text(listing);
          listing.clear();
        }
        return true;
      });
  // An archive that could not be read as one gets its message alone, no empty listing.
  if (status == LzhArchiveStatus::not_found || status == LzhArchiveStatus::not_lzh)
    return 0;
  listing += listing_rule;
  std::string count = std::to_string(members) + (members == 1 ? " file" : " files");
  listing += right_aligned(count, name_width) + "  " + size_columns(original, packed) + "\n";
  print_text(listing);
  return 0;
}

// "t" checks each selected file member's data, "p" writes it to standard output as it is
// decoded, within the budget.
int pass_members(const LhaCommand& command, UnpackBudget& budget, LzhArchiveStatus& status) {
  const bool prints = command.command == 'p';
  int exit_code = 0;
  status = for_each_lzh_member(
      command.archive, [&](const LzhMember& member, const MemberProducer& produce) {
        if (!lha_command_selects(command, member.name) || member.kind != MemberKind::file)
          return true;
        MemberPrinter printer;
        std::string reason;
        bool passed = produce(
            [&](const char* bytes, size_t count) {
              if (prints && !take_from_budget(budget, count))
                return false;
              if (prints)
                print_member_data(printer, bytes, count);
              return true;
            },
            reason);
        finish_member_data(printer);
        if (budget.reached)
          reason = limit_reached_text(budget);
        if (!passed) {
          print_message("lha: " + shown_name(member.name) + ": " + reason);
          exit_code = 1;
          return !budget.reached;
        }
        if (!prints)
          print_text(shown_name(member.name) + "  - Tested\n");
        return true;
      });
  return exit_code;
}

int extract_members(const LhaCommand& command, UnpackBudget& budget, LzhArchiveStatus& status) {
  ExtractionTarget target;
  if (!open_destination(command.destination, target, "lha"))
    return 1;
  int exit_code = 0;
  status = for_each_lzh_member(command.archive, [&](const LzhMember& member,
                                                    const MemberProducer& produce) {
    if (!lha_command_selects(command, member.name))
      return true;
    MemberToWrite write;
    write.stored_name = member.name;
    write.kind = member.kind;
    write.without_directories = command.command == 'e';
    write.read_only = member.read_only;
    write.modified = member.modified;
    MemberOutcome outcome = write_member(target, write, ExistingFiles::ask, produce, budget, "lha");
    if (outcome == MemberOutcome::written && member.kind == MemberKind::file)
      print_text("Extracting " + shown_name(member.name) + "\n");
    else if (outcome != MemberOutcome::written && outcome != MemberOutcome::kept)
      exit_code = 1;
    return outcome != MemberOutcome::limit_reached;
  });
  return exit_code;
}

} // namespace

int main(int argc, char** argv) {
  LhaCommand command = parse_lha_command({argv + 1, argv + argc});
  if (!command.valid) {
    print_message("lha: " + command.error);
    return 1;
  }
  command.archive = with_default_extension(
      command.archive, upper_ascii(archive_kind_rule(ArchiveKind::lzh).extension));
  if (file_outside_reach(command.archive))
    return 1;
  // What "p", "e" and "x" write is bounded (unpack_limit.h).
  UnpackBudget budget;
  std::string error;
  if (command.command != 'l' && command.command != 'v' && command.command != 't' &&
      !unpack_budget(command.archive, budget, error)) {
    print_message("lha: " + error);
    return 1;
  }
  LzhArchiveStatus status = LzhArchiveStatus::read;
  int exit_code = 0;
  switch (command.command) {
  case 'l':
  case 'v':
    exit_code = list_members(command, status);
    break;
  case 't':
  case 'p':
    exit_code = pass_members(command, budget, status);
    break;
  default:
    exit_code = extract_members(command, budget, status);
    break;
  }
  if (status == LzhArchiveStatus::not_found) {
    print_message("lha: cannot open " + shown_name(command.archive));
    return 1;
  }
  if (status == LzhArchiveStatus::not_lzh) {
    print_message("lha: " + shown_name(command.archive) + " is not an LZH archive");
    return 1;
  }
  if (status == LzhArchiveStatus::damaged) {
    print_message("lha: " + shown_name(command.archive) + ": a member header is damaged");
    return 1;
  }
  return exit_code;
}
