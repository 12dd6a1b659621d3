#pragma once
// Where the batch lines go: the file at `batch_path` (text mode, CR LF line ends) or
// memory, which keeps the same bytes or hands each line to the sink's line handler.
#include <string>

#include "core/run_state.h"

// Creates the batch file at `batch_path`, which must be a new file (never one planted
// beforehand, never through a link, readable by its owner alone), or empties the memory.
// False when the file cannot be created.
bool open_batch_sink(BatchSink& sink, const std::string& batch_path);

// Writes the text as one line with its line end. A text that holds LF, CR or Ctrl-Z
// cannot be one line: it is not written, and the close reports the batch file broken.
void write_batch_line(BatchSink& sink, const std::string& text);

// Marks the batch file broken without writing: a line that cannot be written as meant,
// `why` in the words of the fatal error.
void refuse_batch_line(BatchSink& sink, const std::string& why);

// Closes the batch file. False when a write or the close failed, or a line was refused;
// `trouble` then says which.
bool close_batch_sink(BatchSink& sink);

// Why a text cannot be put into the batch file: "WHAT 'TEXT' holds a double quote, which
// no line of the batch file can keep in one word".
std::string double_quote_cause(const std::string& what, const std::string& text);

// `text` with every '%' doubled, so that a name or path we insert into a batch line is
// not expanded by the interpreter.
std::string batch_text(const std::string& text);

// The same for a text that must stay one word: in double quotes when the interpreter
// would split it (needs_interpreter_quotes), as a downloaded archive's name may.
std::string batch_word(const std::string& text);
