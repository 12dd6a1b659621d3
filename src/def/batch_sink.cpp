#include "def/batch_sink.h"

#include "core/fatal_error.h"
#include "platform/path_text.h"
#include "platform/text_files.h"

bool open_batch_sink(BatchSink& sink, const std::string& batch_path) {
  sink.broken = false;
  sink.trouble.clear();
  if (sink.to_memory)
    sink.memory.clear();
  else if (!create_new_text_writer(sink.file, batch_path))
    return false;
  sink.is_open = true;
  return true;
}

void write_batch_line(BatchSink& sink, const std::string& text) {
  // The interpreter reads a line up to LF, drops CR and stops at Ctrl-Z: a value that
  // holds one of them (an archive or directory named so on the host) would split the
  // line into commands of its own or cut the file short.
  if (text.find_first_of("\n\r\x1a") != std::string::npos) {
    refuse_batch_line(sink, "a line of the batch file would hold a line break, a carriage "
                            "return or a Ctrl-Z from a name put into it: " +
                                named(text));
    return;
  }
  if (sink.to_memory && sink.line_handler)
    sink.line_handler(text);
  else if (sink.to_memory)
    sink.memory += text + "\r\n";
  else
    write_text(sink.file, text + "\n");
}

void refuse_batch_line(BatchSink& sink, const std::string& why) {
  if (!sink.broken)
    sink.trouble = why;
  sink.broken = true;
}

bool close_batch_sink(BatchSink& sink) {
  sink.is_open = false;
  bool written = sink.to_memory || close_text_writer(sink.file);
  if (!written && !sink.broken)
    sink.trouble = "the batch file could not be written whole";
  return written && !sink.broken;
}

std::string double_quote_cause(const std::string& what, const std::string& text) {
  return what + " " + named(text) +
         " holds a double quote, which no line of the batch file can keep in one word";
}

std::string batch_text(const std::string& text) {
  std::string written;
  for (char c : text) {
    written += c;
    if (c == '%')
      written += '%';
  }
  return written;
}

std::string batch_word(const std::string& text) {
  std::string written = batch_text(text);
  if (needs_interpreter_quotes(text))
    written = '"' + written + '"';
  return written;
}
