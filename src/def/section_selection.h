#pragma once
// Choosing the section: archive-name heads first, then condition heads over the archive's
// members counted by extension. The chosen section goes to the batch file writer.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"

// The member list, which only a condition head needs.
enum class MemberListing {
  not_needed, // an archive-name head chose, or no condition head was reached
  built,
  unreadable, // the lister wrote no listing file that could be read
};

// What choosing a section came to.
struct SectionChoice {
  FatalError error = FatalError::none; // an undeclared term, a listing that cannot be
                                       // made, or a batch file that cannot be created
  bool chosen = false;                 // a section was written into the batch sink
  int head_line = 0;                   // the physical DEF line of the head that chose it
  MemberListing listing = MemberListing::not_needed;
  // When the member list was built from an archive that cannot be opened (the run goes on
  // with 0 members): a sentence naming the archive and the reason. Empty otherwise.
  std::string archive_failure;
  // When the member list was built from a file whose content contradicts its name (a ZIP
  // archive named .lzh): a sentence saying what it looks like. Empty otherwise.
  std::string archive_mismatch;
};

// Reads the DEF body from the line after the closing line and writes the first section
// whose head holds. No batch file is opened when none holds.
SectionChoice process_sections(RunState& state);

// Whether the condition (the head's text after '#', its line end still in it) holds;
// sets `member_name` to what "$C" stands for then. Terms are looked up left to right and
// evaluation stops at the first clause that fails, so an undeclared term behind it is
// not reported. An undeclared term sets `error` to FatalError::undeclared_extension.
bool condition_holds(RunState& state, const std::string& condition, std::string& member_name,
                     FatalError& error);

// When the condition holds, writes the section of the head just read: true then.
bool evaluate_condition(RunState& state, const std::string& condition, FatalError& error);

// The extension an entry stands for: the entry up to its first space ("c  " is "c").
std::string entry_extension(const std::string& entry);

// The index of the first entry equal to the term (all three characters, padding included,
// ignoring case), or -1 when it names no declared entry.
int find_entry(const ExtensionTable& table, const std::string& term);

// Builds the member list with the reader of each kind the archive path names, in the
// table's order (the LZH walk, then the ZIP lister into `list_path`; the last one's list
// stands), and classifies it.
FatalError build_member_list(RunState& state);

// Counts the members per entry and records each member's entry (-1: none). An extension
// is what follows the first '.' of a name, ASCII case ignored; of equal entries the last
// one counts.
void classify_members(ExtensionTable& table, MemberList& members);
