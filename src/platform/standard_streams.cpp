#include "platform/standard_streams.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/interrupts.h"

bool standard_input_is_terminal() {
  return isatty(STDIN_FILENO) == 1;
}

bool standard_output_is_terminal() {
  return isatty(STDOUT_FILENO) == 1;
}

bool read_standard_input_line(std::string& line) {
  console_flush();
  line.clear();
  bool any = false;
  char byte;
  while (true) {
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return any;
    any = true;
    if (byte == '\n')
      return true;
    if (byte != '\r')
      line += byte;
  }
}

void wait_for_key() {
  console_flush();
  if (!standard_input_is_terminal())
    return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0)
    return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR && caught_interrupt() == 0) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

bool redirect_stream(StreamRedirection& redirection, int stream, const FileHandle& file) {
  FileHandle saved(fcntl(stream, F_DUPFD_CLOEXEC, 10));
  // A stream that was closed is closed again afterwards.
  if (!saved.is_open() && errno != EBADF)
    return false;
  if (stream == STDOUT_FILENO || stream == STDERR_FILENO)
    console_flush();
  if (dup2(file.descriptor(), stream) < 0)
    return false;
  redirection.stream = stream;
  redirection.saved = std::move(saved);
  return true;
}

bool silence_standard_error(StreamRedirection& redirection) {
  FileHandle nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
  return nowhere.is_open() && redirect_stream(redirection, STDERR_FILENO, nowhere);
}

void restore_stream(StreamRedirection& redirection) {
  if (redirection.stream < 0)
    return;
  if (redirection.stream == STDOUT_FILENO || redirection.stream == STDERR_FILENO)
    console_flush();
  if (redirection.saved.is_open())
    dup2(redirection.saved.descriptor(), redirection.stream);
  else
    close(redirection.stream);
  redirection = StreamRedirection();
}
