#include "archive/zip_lister.h"

#include <algorithm>

#include "cycle/archive_kinds.h"
#include "cycle/zip_listing_layout.h"
#include "platform/ascii_case.h"
#include "platform/dos_entries.h"
#include "platform/environment.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "platform/text_files.h"

namespace {

// Reads lines up to and including the first separator line. False when the end of the
// file comes first.
bool skip_to_separator(TextReader& listing, std::string& line) {
  while (read_text_line(listing, line)) {
    if (is_zip_separator_line(line))
      return true;
  }
  return false;
}

// The member's name in a member line: the line without its last character, from the name
// column on. A zero byte ends the line, as it ends a text, so the character before it is
// the one removed.
std::string name_in_line(const std::string& line, size_t column) {
  const size_t text_length = std::min(line.size(), line.find('\0'));
  const size_t length = text_length == 0 ? 0 : text_length - 1;
  if (length <= column)
    return "";
  return line.substr(column, length - column);
}

// The interpreter splits words at blanks and takes '<', '>' and '|' as redirections, so a
// path that holds one goes in double quotes and stays one word. A path that holds a
// double quote or a control byte cannot be written as one word at all.
bool fits_one_word(const std::string& path) {
  for (char c : path) {
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
  }
  return true;
}

const char* const one_word_failure =
    " holds a double quote or a control byte, which the lister's command line cannot keep in "
    "one word";

std::string as_one_word(const std::string& path) {
  if (!needs_interpreter_quotes(path))
    return path;
  return "\"" + path + "\"";
}

// The listing file is made new before the lister writes into it, as the batch file is: a
// file or link planted under its name is never written through.
bool create_listing_file(const std::string& list_path) {
  TextWriter created;
  return free_name(list_path) && create_new_text_writer(created, list_path) &&
         close_text_writer(created);
}

} // namespace

int parse_zip_listing(TextReader& listing, std::vector<std::string>& names) {
  names.clear();
  std::string line;
  // First pass: count the member lines, to size the list once.
  if (!skip_to_separator(listing, line))
    return 0;
  size_t member_lines = 0;
  while (read_text_line(listing, line) && !is_zip_separator_line(line))
    ++member_lines;
  names.reserve(member_lines);

  // Second pass: the same lines again, now taking the names.
  rewind_text_reader(listing);
  skip_to_separator(listing, line);
  const size_t column = zip_name_column(line);
  while (read_text_line(listing, line) && !is_zip_separator_line(line))
    names.push_back(name_in_line(line, column));
  return static_cast<int>(names.size());
}

std::string lister_command_line(const std::string& archiver, const std::string& archive_path,
                                const std::string& list_path) {
  // The default archiver lists with "-l"; any other is taken to list with "-v".
  std::string option =
      equals_ignoring_case(archiver, archive_kind_rule(ArchiveKind::zip).default_archiver) ? " -l "
                                                                                           : " -v ";
  return archiver + option + as_one_word(archive_path) + ">" + as_one_word(list_path);
}

int read_zip_members(const std::string& archiver, const std::string& archive_path,
                     const std::string& list_path, std::vector<std::string>& member_names,
                     FatalError& error, bool* opened, std::string* failure) {
  member_names.clear();
  // A line that would not pass the paths as they are is not run: there is then no
  // listing, as when the interpreter refuses a command line. Nor is a lister run whose
  // listing file cannot be made new, or counted when no interpreter ran to write it.
  std::string why;
  if (!fits_one_word(archive_path))
    why = "the archive path " + named(archive_path) + one_word_failure;
  else if (!fits_one_word(list_path))
    why = "the listing file's path " + named(list_path) + one_word_failure;
  else if (!create_listing_file(list_path))
    why = "the listing file " + named(list_path) + " cannot be created";
  else if (run_through_interpreter(lister_command_line(archiver, archive_path, list_path)) < 0)
    why = "the interpreter " + named(environment_value("COMSPEC")) +
          " (COMSPEC) cannot be started to run the lister " + named(archiver);

  TextReader listing;
  bool is_open = why.empty() && open_text_reader(listing, list_path);
  if (why.empty() && !is_open)
    why = "the lister " + named(archiver) + " left no listing file to read";
  if (opened)
    *opened = is_open;
  if (!is_open) {
    error = FatalError::temporary_file;
    if (failure)
      *failure = why;
    return 0;
  }
  int count = parse_zip_listing(listing, member_names);
  close_text_reader(listing);
  return count;
}
