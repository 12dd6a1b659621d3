#include "def/def_header.h"

#include <cstdint>

#include "cycle/archive_kinds.h"
#include "def/def_reader.h"
#include "platform/ascii_case.h"

namespace {

constexpr int default_capacity = 50;

void remove_last_character(std::string& text) {
  if (!text.empty())
    text.pop_back();
}

// The text after the first '=' with its last character removed. False when the line has
// no '=': the key then sets nothing.
bool key_value(const std::string& line, std::string& value) {
  size_t equals = line.find('=');
  if (equals == std::string::npos)
    return false;
  value = line.substr(equals + 1);
  remove_last_character(value);
  return true;
}

bool is_c_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The decimal number that starts `text` (blanks and a sign allowed, as the C library reads
// it), cut to a signed 16-bit value.
int low_16_bit_number(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && is_c_space(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  if (negative)
    value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

// Acts on every key that the lower-cased, space-free header line holds, in a fixed order.
void apply_keys(RunState& state, std::string& line) {
  std::string value;
  if (line.find("tmp") != std::string::npos && key_value(line, value))
    state.work_dir = value;
  if (line.find("maxexps") != std::string::npos) {
    // The tests after this one see the shortened line.
    remove_last_character(line);
    size_t equals = line.find('=');
    if (equals != std::string::npos)
      state.extensions.capacity = low_16_bit_number(line.substr(equals + 1));
  }
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (state.archive_kinds.has(rule.kind) && line.find(rule.archiver_key) != std::string::npos &&
        key_value(line, value))
      state.archiver = value;
  }
  if (line.find("silent") != std::string::npos && line.find("on") != std::string::npos)
    state.silent_mode = true;
}

void trace_line(RunState& state, HeaderTraceKind kind, const std::string& text, int first_entry = 0,
                int entry_count = 0) {
  if (state.header_trace)
    state.header_trace({kind, def_line_number(state.def_file), text, first_entry, entry_count});
}

// Reads past comment lines, tracing each. False at the end of the file.
bool read_past_comments(RunState& state, std::string& line) {
  for (;;) {
    if (!read_def_line(state.def_file, line))
      return false;
    if (line[0] != ';')
      return true;
    trace_line(state, HeaderTraceKind::comment, line);
  }
}

// Cuts an extension line ("*lzh,zip,exe") into its entries: three characters each after
// the '*', one ',' between them; an entry cut short by the end of the line keeps the rest.
void cut_entries(const std::string& line, std::vector<std::string>& entries) {
  size_t k = 0;
  do {
    size_t start = 4 * k + 1;
    entries.push_back(start < line.size() ? line.substr(start, 3) : std::string());
    ++k;
  } while (4 * k < line.size() && line[4 * k] == ',');
}

// A header line (lower-cased, blanks removed) that no key acts on and that holds more
// than its line end, and is no extension line.
bool sets_no_key(const std::string& line) {
  return !line.empty() && line != "\n" && line[0] != '*' && line.find('=') == std::string::npos &&
         line.find("silent") == std::string::npos;
}

// Why a header that ended before its extension line is invalid. `keyless_line` is the first
// header line that sets no key and holds more than blanks (0: none), the likeliest place
// for the extension line that lacks its '*'.
FatalError missing_extension_line(RunState& state, int keyless_line) {
  std::string file = named(state.def_path);
  std::string cause;
  if (def_line_number(state.def_file) == 0)
    cause = file + " is empty: a DEF file needs an extension line that begins with '*'";
  else if (keyless_line > 0)
    cause = "line " + std::to_string(keyless_line) + " of " + file +
            ": the extension line must begin with '*' (no line of the file does)";
  else
    cause = file + " has no extension line: no line of it begins with '*'";
  return fail(state, FatalError::def_format, cause);
}

} // namespace

void remove_spaces(std::string& text) {
  std::erase(text, ' ');
}

int parse_def_header(RunState& state, FatalError& error) {
  std::string line;
  std::string as_read;
  int keyless_line = 0;
  for (;;) {
    if (!read_past_comments(state, line)) {
      error = missing_extension_line(state, keyless_line);
      return 0;
    }
    as_read = line;
    line = lower_ascii(line);
    remove_spaces(line);
    if (keyless_line == 0 && sets_no_key(line))
      keyless_line = def_line_number(state.def_file);
    apply_keys(state, line);
    if (!line.empty() && line[0] == '*')
      break;
    trace_line(state, HeaderTraceKind::header_line, as_read);
  }

  remove_last_character(line);
  ExtensionTable& table = state.extensions;
  if (table.capacity < 1)
    table.capacity = default_capacity;
  table.entries.clear();

  // The capacity is tested before each line; a line keeps all its entries even when they
  // pass it.
  while (!line.empty() && line[0] == '*' &&
         static_cast<int>(table.entries.size()) < table.capacity) {
    int first_entry = static_cast<int>(table.entries.size());
    cut_entries(line, table.entries);
    trace_line(state, HeaderTraceKind::extension_line, as_read, first_entry,
               static_cast<int>(table.entries.size()) - first_entry);
    if (!read_past_comments(state, line)) {
      error = fail(state, FatalError::def_format,
                   named(state.def_path) + " ends with its extension lines on line " +
                       std::to_string(def_line_number(state.def_file)) +
                       ": the empty line after them and the sections must follow");
      return 0;
    }
    as_read = line;
  }
  trace_line(state, HeaderTraceKind::closing_line, as_read);
  table.counts.assign(table.entries.size(), 0);
  return static_cast<int>(table.entries.size());
}
