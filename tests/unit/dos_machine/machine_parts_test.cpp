// The DOS machine's parts that need no machine: its settings from the start-up
// environment, its configuration, and the screen a program left.
#include <gtest/gtest.h>

#include "dos_machine/machine_configuration.h"
#include "dos_machine/machine_screen.h"
#include "dos_machine/machine_settings.h"

namespace {

TEST(MachineSettings, CyclesAndTimeOut) {
  struct Case {
    std::string written;
    bool headless;
    std::optional<std::string> cycles;
  };
  const std::vector<Case> cases = {
      {"", true, "max"},
      {"", false, ""},
      {"MAX", false, "max"},
      {"auto", true, "auto"},
      {"100", false, "fixed 100"},
      {"1000000", true, "fixed 1000000"},
      {"99", true, std::nullopt},
      {"1000001", true, std::nullopt},
      {"fast", true, std::nullopt},
      {"5000 ", true, std::nullopt},
      {"-1", true, std::nullopt},
  };
  for (const Case& c : cases) {
    DosMachineSettings settings;
    settings.cycles = c.written;
    settings.headless = c.headless;
    EXPECT_EQ(machine_cycles(settings), c.cycles) << c.written;
  }
  DosMachineSettings settings;
  EXPECT_EQ(machine_time_out(settings), 60);
  settings.headless = false;
  EXPECT_EQ(machine_time_out(settings), 0);
  settings.time_out = "7";
  EXPECT_EQ(machine_time_out(settings), 7);
  settings.time_out = "7s";
  EXPECT_EQ(machine_time_out(settings), std::nullopt);
}

TEST(MachineConfiguration, SpeedAndSoundFollowTheDisplay) {
  MachineDrives drives;
  drives.mounted = {{2, "/work"}};
  drives.launcher_drive = 24;
  const std::string connections_off =
      "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
      "[ipx]\nipx=false\n";
  const std::string start_up = "[autoexec]\nmount C c\nmount Y y\nconfig -securemode\nC:\n"
                               "Y:\\MVLAUNCH.COM Y:\\REQUEST\nexit\n";
  const std::string head = "[sdl]\nfullscreen=false\nautolock=false\n[dosbox]\ncaptures=capture\n";
  // With a display: the machine's own speed and sound unless told.
  EXPECT_EQ(machine_configuration(drives, {false, ""}), head + connections_off + start_up);
  EXPECT_EQ(machine_configuration(drives, {false, "fixed 3000"}),
            head + "[cpu]\ncycles=fixed 3000\n" + connections_off + start_up);
  EXPECT_EQ(machine_configuration(drives, {true, "auto"}),
            head + "[cpu]\ncore=dynamic\ncycles=auto\n" +
                "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n" + connections_off +
                start_up);
}

// A screen file: the header, then each row's characters with attribute 7.
std::string screen_dump(int mode, int columns, const std::vector<std::string>& rows) {
  std::string dump = {static_cast<char>(mode), static_cast<char>(columns),
                      static_cast<char>(rows.size() - 1), 0};
  for (std::string row : rows) {
    row.resize(static_cast<size_t>(columns), ' ');
    for (char c : row)
      dump += std::string{c, 7};
  }
  return dump;
}

TEST(MachineScreen, NonBlankRowsWithoutTrailingBlanks) {
  std::string dump = screen_dump(
      1, 40, {"", "  two \xC9\xCD\xBB  ", std::string(3, '\0'), "\x01 \x1b[2J\x9B\xE1"});
  MachineScreen utf8 = machine_screen(dump, true);
  EXPECT_FALSE(utf8.graphics_mode);
  EXPECT_EQ(utf8.text, "  two ╔═╗\n☺ ←[2J¢ß\n");
  // Elsewhere the bytes, but none that a terminal would take as a control.
  EXPECT_EQ(machine_screen(dump, false).text, "  two \xC9\xCD\xBB\n. .[2J.\xE1\n");
  EXPECT_EQ(machine_screen(screen_dump(3, 80, {"", ""}), true).text, "");
  EXPECT_EQ(machine_screen(screen_dump(0x13, 40, {""}), true).graphics_mode, 0x13);
  // A short or missing file shows the rows it holds.
  EXPECT_EQ(machine_screen(dump.substr(0, 4 + 40 * 2 * 2), true).text, "  two ╔═╗\n");
  EXPECT_EQ(machine_screen("", true).text, "");
}

} // namespace
