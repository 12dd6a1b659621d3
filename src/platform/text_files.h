#pragma once
// Text files as MS-DOS reads and writes them on DOS paths: reads drop CR and end at
// Ctrl-Z; writes turn LF into CR LF.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/host_files.h"

struct TextReader {
  FileHandle file;
  std::vector<char> buffer; // bytes read ahead from the file
  size_t buffer_pos = 0;
  size_t buffer_used = 0;
  bool ended = false;  // a Ctrl-Z or the end of the file was met
  int line_number = 0; // physical line (from 1) where the last piece or line started
  int next_line = 1;   // physical line where the next read starts
};

// Opens an existing file for reading only.
bool open_text_reader(TextReader& reader, const std::string& dos_path);

// Reads the next piece: up to and including a LF, at most `max_length` characters. False
// at the end of the file (the text is then left unchanged).
bool read_text_piece(TextReader& reader, std::string& text, size_t max_length = 99);

// Passes over `prefix` when the unread text begins with it (a byte order mark at the
// start of a file); true then.
bool skip_text_prefix(TextReader& reader, const std::string& prefix);

// Reads the next whole line, its LF included when it has one. False at the end.
bool read_text_line(TextReader& reader, std::string& text);

// Goes back to the start of the file.
void rewind_text_reader(TextReader& reader);
void close_text_reader(TextReader& reader);

struct TextWriter {
  FileHandle file;
  bool failed = false; // a write failed
};

// Creates the file for writing (an existing file is emptied).
bool create_text_writer(TextWriter& writer, const std::string& dos_path);
// Creates a file that must be new (create_new_dos_file): false when the name is taken.
bool create_new_text_writer(TextWriter& writer, const std::string& dos_path);
// The text with every LF as CR LF, the line end of DOS text.
std::string with_dos_line_ends(const std::string& text);
// Writes the text, every LF as CR LF. False when the write failed.
bool write_text(TextWriter& writer, const std::string& text);
// Closes the file. False when a write or the close failed.
bool close_text_writer(TextWriter& writer);
