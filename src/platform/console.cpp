#include "platform/console.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <optional>

#include "platform/ascii_case.h"
#include "platform/host_files.h"
#include "platform/path_text.h"
#include "platform/text_files.h"

namespace {

// Above this, the buffer is written out without waiting for a flush.
constexpr size_t buffer_limit = 64 * 1024;

struct ConsoleState {
  std::string buffer; // standard output not yet written
  bool exit_flush_registered = false;
  std::optional<bool> takes_utf8;                      // what the terminal takes
  std::optional<bool> output_terminal, error_terminal; // where the streams go
  int session_console = -1;                            // standard output as the program started
};

ConsoleState& console() {
  static ConsoleState state;
  return state;
}

// The locale's character set, as the C library names it after setlocale(LC_CTYPE, "").
// The program's own locale stays "C" afterwards: nothing else may start to read bytes by a
// multibyte character set.
bool locale_is_utf8() {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = previous ? previous : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    std::string codeset = lower_ascii(nl_langinfo(CODESET));
    utf8 = codeset == "utf-8" || codeset == "utf8";
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

bool terminal_takes_utf8() {
  ConsoleState& state = console();
  if (!state.takes_utf8) {
    const char* forced = std::getenv("MORVIDE_CONSOLE");
    std::string mode = forced ? lower_ascii(forced) : "";
    if (mode == "utf-8" || mode == "utf8")
      state.takes_utf8 = true;
    else if (mode == "sjis")
      state.takes_utf8 = false;
    else
      state.takes_utf8 = locale_is_utf8();
  }
  return *state.takes_utf8;
}

bool is_terminal(std::optional<bool>& cached, int handle) {
  if (!cached)
    cached = isatty(handle) == 1;
  return *cached;
}

// The text converted from Shift-JIS (code page 932) to UTF-8, or nothing when it fails.
std::optional<std::string> sjis_to_utf8(const std::string& sjis_text) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  std::string input = sjis_text;
  std::string output(input.size() * 3 + 4, '\0');
  char* in = input.data();
  size_t in_left = input.size();
  char* out = output.data();
  size_t out_left = output.size();
  size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1))
    return std::nullopt;
  output.resize(output.size() - out_left);
  return output;
}

// The bytes to write: converted when `convert` holds and the text is not UTF-8 already; a
// text that does not convert is written as it is.
std::string shown(const std::string& text, bool convert) {
  if (!convert || is_valid_utf8(text))
    return text;
  std::optional<std::string> converted = sjis_to_utf8(text);
  return converted ? *converted : text;
}

void write_buffer() {
  ConsoleState& state = console();
  if (!state.buffer.empty())
    write_all_to_stream(STDOUT_FILENO, state.buffer);
  state.buffer.clear();
}

void buffer_output(const std::string& bytes) {
  ConsoleState& state = console();
  if (!state.exit_flush_registered) {
    std::atexit(write_buffer);
    state.exit_flush_registered = true;
  }
  state.buffer += bytes;
  if (state.buffer.size() > buffer_limit)
    write_buffer();
}

} // namespace

void console_write(const std::string& text) {
  ConsoleState& state = console();
  buffer_output(
      shown(text, is_terminal(state.output_terminal, STDOUT_FILENO) && terminal_takes_utf8()));
}

void console_write_dos_text(const std::string& text) {
  ConsoleState& state = console();
  if (is_terminal(state.output_terminal, STDOUT_FILENO))
    console_write(text);
  else
    buffer_output(with_dos_line_ends(text));
}

void console_write_error(const std::string& text) {
  ConsoleState& state = console();
  write_buffer();
  write_all_to_stream(STDERR_FILENO, shown(text, is_terminal(state.error_terminal, STDERR_FILENO) &&
                                                     terminal_takes_utf8()));
}

void console_write_following_locale(const std::string& text) {
  buffer_output(shown(text, terminal_takes_utf8()));
}

void keep_session_console() {
  ConsoleState& state = console();
  if (state.session_console < 0)
    state.session_console = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 10);
}

void session_console_write(const std::string& bytes) {
  ConsoleState& state = console();
  write_buffer();
  write_all_to_stream(state.session_console >= 0 ? state.session_console : STDOUT_FILENO, bytes);
}

bool session_console_takes_utf8() {
  ConsoleState& state = console();
  int handle = state.session_console >= 0 ? state.session_console : STDOUT_FILENO;
  return isatty(handle) == 1 && terminal_takes_utf8();
}

void console_flush() {
  write_buffer();
  ConsoleState& state = console();
  state.takes_utf8.reset();
  state.output_terminal.reset();
  state.error_terminal.reset();
}

std::string shown_name(const std::string& name) {
  static const char digits[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += digits[byte >> 4];
      shown += digits[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}
