#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace {

// The descriptor keys come from, and whether it was opened here.
int open_key_source(KeySource source, bool& opened) {
  opened = false;
  if (source == KeySource::standard_input)
    return isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : -1;
  int handle = open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
  opened = handle >= 0;
  return handle;
}

} // namespace

bool key_source_available(KeySource source) {
  bool opened = false;
  int handle = open_key_source(source, opened);
  if (opened)
    close(handle);
  return handle >= 0;
}

std::optional<char> read_terminal_key(KeySource source, int timeout_seconds) {
  console_flush();
  bool opened = false;
  int handle = open_key_source(source, opened);
  if (handle < 0)
    return std::nullopt;
  std::optional<char> key;
  termios saved;
  if (tcgetattr(handle, &saved) == 0) {
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(handle, TCSANOW, &raw);
    pollfd wait = {handle, POLLIN, 0};
    int ready;
    while ((ready = poll(&wait, 1, timeout_seconds < 0 ? -1 : timeout_seconds * 1000)) < 0 &&
           errno == EINTR) {
    }
    char byte;
    if (ready > 0 && read(handle, &byte, 1) == 1)
      key = byte;
    tcsetattr(handle, TCSANOW, &saved);
  }
  if (opened)
    close(handle);
  return key;
}

int terminal_rows() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
    return size.ws_row;
  return 25;
}
