#include "def/batch_sink.h"

bool open_batch_sink(RunState& state) {
  BatchSink& sink = state.batch_file;
  if (sink.to_memory)
    sink.memory.clear();
  else if (!create_text_writer(sink.file, state.batch_path))
    return false;
  sink.is_open = true;
  return true;
}

void write_batch_line(RunState& state, const std::string& text) {
  BatchSink& sink = state.batch_file;
  if (sink.to_memory)
    sink.memory += text + "\r\n";
  else
    write_text(sink.file, text + "\n");
}

bool close_batch_sink(RunState& state) {
  BatchSink& sink = state.batch_file;
  sink.is_open = false;
  if (sink.to_memory)
    return true;
  return close_text_writer(sink.file);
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
  if (written.find_first_of(" \t") != std::string::npos)
    written = '"' + written + '"';
  return written;
}
