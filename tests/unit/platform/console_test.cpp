// The console rule, in this process: what reaches standard output for each locale,
// MORVIDE_CONSOLE value and kind of standard output (a terminal or a pipe).
#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include <clocale>

#include "platform_fixture.h"

namespace {

const std::string sjis_test = "\x83\x65\x83\x58\x83\x67";             // テスト
const std::string utf8_test = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"; // テスト

// What `write` sends to standard output when that is the descriptor `target`.
std::string written_to(int target, int reader, void (*write)(const std::string&),
                       const std::string& text) {
  console_flush();
  int saved = dup(STDOUT_FILENO);
  dup2(target, STDOUT_FILENO);
  write(text);
  console_flush();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string bytes;
  char chunk[256];
  pollfd ready = {reader, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
    ssize_t got = read(reader, chunk, sizeof chunk);
    if (got <= 0)
      break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return bytes;
}

class ConsoleTest : public PlatformTest {
protected:
  int master = -1;   // the terminal's other end, where its output is read
  int terminal = -1; // a terminal for standard output
  int pipe_ends[2] = {-1, -1};

  void SetUp() override {
    PlatformTest::SetUp();
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios settings;
    tcgetattr(terminal, &settings);
    cfmakeraw(&settings); // bytes as they are: no CR added before LF
    tcsetattr(terminal, TCSANOW, &settings);
    ASSERT_EQ(pipe(pipe_ends), 0);
  }
  void TearDown() override {
    for (int fd : {terminal, master, pipe_ends[0], pipe_ends[1]})
      close(fd);
    PlatformTest::TearDown();
  }
  std::string shown(bool on_terminal, void (*write)(const std::string&), const std::string& text) {
    return on_terminal ? written_to(terminal, master, write, text)
                       : written_to(pipe_ends[1], pipe_ends[0], write, text);
  }
};

void plain_write(const std::string& text) {
  console_write(text);
}
void locale_write(const std::string& text) {
  console_write_following_locale(text);
}

struct ConsoleCase {
  const char* lc_all;
  const char* lc_ctype;
  const char* lang;
  const char* morvide_console; // nullptr: unset
  bool on_terminal;
  bool fatal_message; // written as the run's fatal messages are
  bool converted;
};

// The machine need not have any locale but C and C.UTF-8, which Debian always has.
const ConsoleCase console_cases[] = {
    {"", "", "C.UTF-8", nullptr, true, false, true},
    {"", "", "C.utf8", nullptr, true, false, true},
    {"C", "", "C.UTF-8", nullptr, true, false, false}, // LC_ALL comes first
    {"", "C.UTF-8", "C", nullptr, true, false, true},  // then LC_CTYPE
    {"", "C", "C.UTF-8", nullptr, true, false, false},
    {"", "", "", nullptr, true, false, false},
    {"", "", "xx_NO.UTF-8", nullptr, true, false, false}, // a locale the host lacks is C
    {"C", "", "", "utf-8", true, false, true},
    {"C", "", "", "UTF-8", true, false, true},
    {"", "", "C.UTF-8", "sjis", true, false, false},
    {"", "", "C.UTF-8", "", true, false, true},        // empty: the locale decides
    {"", "", "C.UTF-8", nullptr, false, false, false}, // a pipe is data
    {"C", "", "", "utf-8", false, false, false},
    {"", "", "C.UTF-8", nullptr, false, true, true}, // the fatal messages follow the locale
    {"C", "", "", nullptr, false, true, false},
    {"C", "", "", "utf-8", false, true, true},
    {"", "", "C.UTF-8", "sjis", false, true, false},
    {"", "", "C.UTF-8", nullptr, true, true, true},
};

TEST_F(ConsoleTest, ConvertsShiftJisOnlyWhereTheRuleSays) {
  for (const ConsoleCase& item : console_cases) {
    set_env("LC_ALL", item.lc_all);
    set_env("LC_CTYPE", item.lc_ctype);
    set_env("LANG", item.lang);
    if (item.morvide_console)
      set_env("MORVIDE_CONSOLE", item.morvide_console);
    else
      unsetenv("MORVIDE_CONSOLE");
    EXPECT_EQ(shown(item.on_terminal, item.fatal_message ? locale_write : plain_write, sjis_test),
              item.converted ? utf8_test : sjis_test)
        << item.lc_all << "|" << item.lc_ctype << "|" << item.lang << "|"
        << (item.morvide_console ? item.morvide_console : "(unset)") << "|"
        << (item.on_terminal ? "terminal" : "pipe") << (item.fatal_message ? "|fatal" : "");
  }
}

TEST_F(ConsoleTest, Utf8AndUnconvertibleTextPassAsTheyAre) {
  set_env("LC_ALL", "C.UTF-8");
  unsetenv("MORVIDE_CONSOLE");
  EXPECT_EQ(shown(true, plain_write, utf8_test + " ok\n"), utf8_test + " ok\n");
  EXPECT_EQ(shown(true, plain_write, "ERROR:\x83"), "ERROR:\x83"); // cut: raw bytes
  EXPECT_EQ(shown(true, plain_write, "ascii only\n"), "ascii only\n");
}

TEST_F(ConsoleTest, TheProgramsOwnLocaleStaysC) {
  set_env("LC_ALL", "C.UTF-8");
  written_to(terminal, master, plain_write, sjis_test);
  EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C");
}

} // namespace
