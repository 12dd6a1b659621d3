#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>

#include <cstdio>

#include "platform_fixture.h"

namespace {

const std::string sjis_test = "\x83\x65\x83\x58\x83\x67";             // テスト
const std::string utf8_test = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"; // テスト

// What console_write sends to standard output when that is the descriptor `target`.
std::string written_to(int target, int reader, const std::string& text) {
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(target, STDOUT_FILENO);
  console_write(text);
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

using ConsoleTest = PlatformTest;

TEST_F(ConsoleTest, PipeGetsShiftJisUnlessForced) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  set_env("LANG", "ja_JP.UTF-8");
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("MORVIDE_CONSOLE");
  EXPECT_EQ(written_to(ends[1], ends[0], sjis_test), sjis_test); // not a terminal
  set_env("MORVIDE_CONSOLE", "utf-8");
  EXPECT_EQ(written_to(ends[1], ends[0], sjis_test), utf8_test);
  EXPECT_EQ(written_to(ends[1], ends[0], "ERROR:\x83"), "ERROR:\x83"); // cut: raw bytes
  set_env("MORVIDE_CONSOLE", "sjis");
  EXPECT_EQ(written_to(ends[1], ends[0], sjis_test), sjis_test);
  close(ends[0]);
  close(ends[1]);
}

TEST_F(ConsoleTest, TerminalFollowsTheLocale) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  unsetenv("MORVIDE_CONSOLE");
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool converted;
  } cases[] = {
      {"", "", "ja_JP.UTF-8", true},
      {"", "", "C.utf8", true},
      {"C", "", "ja_JP.UTF-8", false},
      {"", "ja_JP.SJIS", "en_US.UTF-8", false},
      {"", "", "", false},
      {"EN_US.Utf-8", "C", "C", true},
  };
  for (const auto& item : cases) {
    set_env("LC_ALL", item.lc_all);
    set_env("LC_CTYPE", item.lc_ctype);
    set_env("LANG", item.lang);
    EXPECT_EQ(written_to(terminal, master, sjis_test), item.converted ? utf8_test : sjis_test)
        << item.lc_all << "|" << item.lc_ctype << "|" << item.lang;
  }
  set_env("MORVIDE_CONSOLE", "sjis");
  set_env("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(written_to(terminal, master, sjis_test), sjis_test);
  close(terminal);
  close(master);
}

} // namespace
