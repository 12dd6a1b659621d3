#pragma once
// The program-wide state of one run. Every procedure of the core reads and writes it by
// field name; texts are kept whole however long they are.
#include <functional>
#include <string>
#include <vector>

#include "cycle/archive_kinds.h"
#include "platform/text_files.h"

// The declared extensions: three characters each (fewer when the line ended inside one).
struct ExtensionTable {
  int capacity = 0; // entry slots: the low 16 bits of "maxexps"; 50 when 0 or below
  std::vector<std::string> entries;
  std::vector<int> counts;
  int entry_count = 0;
};

struct MemberList {
  std::vector<std::string> names; // in archive order, bytes as the archive holds them
  int member_count = 0;
  std::vector<int> ext_index; // per member: the entry its extension equals, or -1
};

struct ConditionState {
  int sum = 0;
  int term_count = 0;
  std::vector<int> term_index;
};

// One step of choosing a section, reported to `RunState::condition_trace` so that a tool
// can explain a run.
enum class ConditionTraceKind {
  head,   // a head line examined: `text` is the line as read
  term,   // a term looked up: `text`, its first equal entry (-1: none), that entry's count
  clause, // a clause evaluated: `value` is its sum, `holds` its result
  member, // the single member after "=1": `text` its name, `holds` whether "$C" may use it
  result, // the head's outcome: `holds` when it chose its section
};

struct ConditionTrace {
  ConditionTraceKind kind = ConditionTraceKind::head;
  int line_number = 0; // physical line of the DEF file where the head starts
  std::string text;
  int entry_index = -1;
  int value = 0;
  bool holds = false;
};

// One line that the header reader read, reported to `RunState::header_trace` so that a
// tool can check a DEF file.
enum class HeaderTraceKind {
  comment,        // a comment line, passed over
  header_line,    // a line before the first extension line (keys act on it, or nothing)
  extension_line, // an extension line: `first_entry` and `entry_count` say what it declared
  closing_line,   // the line after the extension lines, dropped
};

struct HeaderTrace {
  HeaderTraceKind kind = HeaderTraceKind::comment;
  int line_number = 0; // physical line of the DEF file where the line or piece starts
  std::string text;    // as read
  int first_entry = 0;
  int entry_count = 0;
};

// Where the batch file goes: the file at `batch_path`, or memory (for tools that show
// what a run would write without writing it). In memory, a line handler that is set takes
// each line as it is written, and `memory` keeps nothing: a tool that shows the lines one
// at a time never holds the whole file.
struct BatchSink {
  bool to_memory = false;
  bool is_open = false;
  bool broken = false; // a line could not be written as one line
  std::string trouble; // what broke it, or the write that failed, for the fatal error
  TextWriter file;
  std::string memory;
  std::function<void(const std::string& line)> line_handler;
};

// The DEF file as the core reads it: pieces of at most 99 bytes, each with the
// physical line number where it starts.
struct DefReader {
  TextReader text;
  bool had_byte_order_mark = false; // the file began with UTF-8's, which was skipped
};

// Where the work area came from.
enum class WorkAreaSource { def_file, tmp_variable, private_default };

struct RunState {
  std::string archive_path; // the first argument, lower-cased
  ArchiveKinds archive_kinds;
  std::string program_dir;
  std::string def_path; // the DEF file as it was opened
  DefReader def_file;
  std::string work_dir; // the work area first, then the work directory
  std::string tmp_base;
  WorkAreaSource work_area_source = WorkAreaSource::def_file;
  int dir_index = 0;
  std::string batch_path;
  BatchSink batch_file;
  std::string list_path;
  std::string saved_cwd;
  std::string archiver;
  bool silent_mode = false;
  ExtensionTable extensions;
  MemberList members;
  ConditionState condition;
  std::function<void(const ConditionTrace&)> condition_trace; // empty in a run
  std::function<void(const HeaderTrace&)> header_trace;       // empty in a run
  // Why a fatal error ends the run, in the user's words (see fail()); empty until then.
  std::string fatal_cause;
};
