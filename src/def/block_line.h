#pragma once
// How the batch file writer reads one line of a command block: which block marker it is,
// the line finished (macros expanded, archiver commands rewritten), which rewriting rules
// fired, and whether it becomes a delete run, a directory change or stays a command. The
// writer acts on this reading and the checker reports on it, so both judge the same line.
#include <array>
#include <string>
#include <vector>

#include "cycle/archive_kinds.h"

// A block marker: the start or the end of lines that apply to one kind of archive.
enum class MarkerEdge { none, start, end };
struct BlockMarker {
  MarkerEdge edge = MarkerEdge::none;
  ArchiveKind kind = ArchiveKind::lzh;
  bool operator==(const BlockMarker&) const = default;
};

// The marker the line is (a kind's start or end marker, "/lzhstart", ignoring case,
// nothing else on the line), or one whose edge is none.
BlockMarker block_marker(const std::string& line);

// The marker's name as a DEF file writes it ("/lzhend"); empty for none.
std::string block_marker_name(BlockMarker marker);

// The marker that ends the block a start marker begins; none for any other.
BlockMarker end_marker_of(BlockMarker start);

// True for a body line that begins a section: a condition head ('#') or an archive-name
// head ('!'). A head also ends the command block before it.
bool is_head_line(const std::string& line);

// The texts MORVIDE puts into a command line, as the batch file holds them, and the
// settings that decide the rewriting.
struct LineInsertions {
  std::string archive_path; // "$F"
  std::string work_dir;     // "$T"
  std::string member_name;  // "$C"
  std::string archiver;     // in place of the kinds' command words
  ArchiveKinds kinds;
  bool silent_mode = false; // " > NUL" after a rewritten command
  // "$F" or "$T" stands for a text that holds a double quote, which no quoting keeps one
  // word for the interpreter.
  bool archive_path_has_quote = false;
  bool work_dir_has_quote = false;
};

// A macro of a command line: its name as a DEF file writes it, the value the writer puts in
// its place, and whether that value holds a double quote (no quoting keeps it one word).
struct LineMacro {
  const char* name;
  std::string LineInsertions::*value;
  bool LineInsertions::*value_has_quote; // nullptr: the value never holds one
};

// "$F", "$T" and "$C", in the order the writer expands them: a later macro sees the text
// an earlier one put in.
extern const std::array<LineMacro, 3> line_macros;

enum class LineKind {
  passed_over,      // empty or a ';' comment: not written
  block_marker,     // see `marker`
  delete_command,   // written as "morvide /d " and the text from its fifth character on
  directory_change, // written as a drive line and a "cd" line from its fourth character on
  command,          // written as it is
};

// One rewriting rule: whether it fired, and where its token started in the line as it
// stood before the rule replaced it.
struct LineRewrite {
  bool fired = false;
  size_t at = std::string::npos;
};

struct BlockLine {
  LineKind kind = LineKind::command;
  BlockMarker marker;
  std::string text;           // the finished line
  std::vector<bool> inserted; // per byte of `text`: put in by MORVIDE, not the DEF file's
  // Per kind of the archive (by kind_index): its command word ("lha", when the line holds
  // "lha "), and the other kind's extraction command ("lha e" for ZIP), destination moved.
  std::array<LineRewrite, archive_kind_count> command;
  std::array<LineRewrite, archive_kind_count> foreign_extract;
  size_t delete_at = std::string::npos; // where the DEF's own "del " starts in `text`
  size_t chdir_at = std::string::npos;  // where the DEF's own "cd " starts in `text`
  bool unwritable = false; // a macro put in a text with a double quote: the line is refused
};

// Reads a line of a command block (its last character already removed). Only the DEF
// author's own bytes can form "del " or "cd ": a member or directory name we insert never
// turns a line into a delete run or a directory change.
BlockLine read_block_line(const std::string& line, const LineInsertions& insertions);

// The text with its last character removed, as the writer removes it from a body line.
std::string without_last_character(const std::string& text);

// The source with its first occurrence of the token replaced; unchanged without one.
std::string replace_first(const std::string& source, const std::string& token,
                          const std::string& replacement);
