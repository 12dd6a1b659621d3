#include "adapters/member_writer.h"

#include "adapters/member_path.h"
#include "cycle/reach.h"
#include "dos_command/interpreter_output.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/standard_streams.h"

namespace {

// A Unix mode as archives store it: the type in the high bits, then the permissions.
constexpr unsigned unix_type_mask = 0170000;
constexpr unsigned unix_regular = 0100000;
constexpr unsigned unix_directory = 0040000;
constexpr unsigned unix_link = 0120000;
constexpr unsigned unix_write_bits = 0222;

void report(const std::string& program, const std::string& name, const std::string& what) {
  print_message(program + ": " + shown_name(name) + ": " + what);
}

// On a terminal the user decides; elsewhere the file stays.
bool replace_confirmed(const std::string& name) {
  if (!standard_input_is_terminal())
    return false;
  console_write_error("replace " + shown_name(name) + "? [y]es, [n]o: ");
  std::string answer;
  return read_standard_input_line(answer) && !answer.empty() &&
         (answer[0] == 'y' || answer[0] == 'Y');
}

} // namespace

UnixModeMeaning unix_mode_meaning(unsigned mode) {
  UnixModeMeaning meaning;
  const unsigned type = mode & unix_type_mask;
  if (type == unix_link)
    meaning.kind = MemberKind::link;
  else if (type == unix_directory)
    meaning.kind = MemberKind::directory;
  else if (type != unix_regular && type != 0)
    meaning.kind = MemberKind::device;
  meaning.read_only = (mode & unix_write_bits) == 0;
  return meaning;
}

bool open_destination(const std::string& destination_word, ExtractionTarget& target,
                      const std::string& program) {
  if (file_outside_reach(destination_word.empty() ? "." : destination_word))
    return false;
  std::string destination;
  if (!destination_word.empty()) {
    HostPath host = translate_file_path(destination_word);
    destination = host.valid ? host.path : destination_word;
  }
  std::string reason;
  if (open_extraction_target(target, destination, reason))
    return true;
  print_message(program + ": cannot make " + shown_name(destination_word) + ": " + reason);
  return false;
}

MemberOutcome write_member(const ExtractionTarget& target, const MemberToWrite& member,
                           ExistingFiles existing, const MemberProducer& produce,
                           UnpackBudget& budget, const std::string& program) {
  const std::string& name = member.stored_name;
  if (member.kind == MemberKind::link) {
    report(program, name, "skipped: a symbolic link is never made");
    return MemberOutcome::skipped;
  }
  if (member.kind == MemberKind::device) {
    report(program, name, "skipped: a device or FIFO is never made");
    return MemberOutcome::skipped;
  }
  MemberPath path = member_path(name);
  if (path.problem != MemberPathProblem::none) {
    report(program, name, "skipped: " + member_path_problem_text(path.problem));
    return MemberOutcome::skipped;
  }
  std::string reason;
  if (member.kind == MemberKind::directory || path.is_directory) {
    if (member.without_directories)
      return MemberOutcome::written; // nothing to make
    if (!make_member_directories(target, path.components, reason)) {
      report(program, name, "not made: " + reason);
      return MemberOutcome::failed;
    }
    return MemberOutcome::written;
  }
  if (member.without_directories)
    path.components.erase(path.components.begin(), path.components.end() - 1);
  bool replace = existing == ExistingFiles::replace;
  if (!replace && member_place_taken(target, path.components)) {
    if (existing == ExistingFiles::keep)
      return MemberOutcome::kept;
    if (!replace_confirmed(name)) {
      report(program, name, "exists; kept");
      return MemberOutcome::skipped;
    }
    replace = true;
  }
  MemberFile file;
  if (!create_member_file(target, path.components, replace, file, reason)) {
    report(program, name, "not written: " + reason);
    return MemberOutcome::failed;
  }
  bool written = true;
  MemberSink sink = [&file, &written, &budget](const char* bytes, size_t count) {
    written = written && take_from_budget(budget, count) && write_member_file(file, bytes, count);
    return written;
  };
  bool produced = produce(sink, reason);
  if (budget.reached) {
    report(program, name, limit_reached_text(budget));
    return MemberOutcome::limit_reached; // the unfinished file goes with `file`
  }
  if (!produced) {
    report(program, name, reason);
    return MemberOutcome::failed; // the unfinished file goes with `file`
  }
  if (!written || !finish_member_file(file, member.read_only, member.modified)) {
    report(program, name, "not written whole");
    return MemberOutcome::failed;
  }
  return MemberOutcome::written;
}
