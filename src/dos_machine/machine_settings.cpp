#include "dos_machine/machine_settings.h"

#include "platform/ascii_case.h"
#include "platform/environment.h"
#include "platform/search_path.h"

namespace {

constexpr int headless_time_out_seconds = 60;
constexpr long fewest_cycles = 100;
constexpr long most_cycles = 1000000;

// A decimal number of at most `digits` digits, or nothing.
std::optional<long> decimal_number(const std::string& text, size_t digits) {
  if (text.empty() || text.size() > digits)
    return std::nullopt;
  long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

} // namespace

DosMachineSettings startup_dos_machine_settings() {
  DosMachineSettings settings;
  settings.machine = environment_value("MORVIDE_DOS");
  settings.search_path = search_path_directories();
  settings.headless =
      environment_value("DISPLAY").empty() && environment_value("WAYLAND_DISPLAY").empty();
  settings.time_out = environment_value("MORVIDE_DOS_TIMEOUT");
  settings.cycles = environment_value("MORVIDE_DOS_CYCLES");
  std::string base = environment_value("TMPDIR");
  settings.temporary_base = base.empty() ? "/tmp" : base;
  settings.environment = environment_entries();
  return settings;
}

std::optional<int> machine_time_out(const DosMachineSettings& settings) {
  if (settings.time_out.empty())
    return settings.headless ? headless_time_out_seconds : 0;
  std::optional<long> seconds = decimal_number(settings.time_out, 7);
  if (!seconds)
    return std::nullopt;
  return static_cast<int>(*seconds);
}

std::optional<std::string> machine_cycles(const DosMachineSettings& settings) {
  std::string text = lower_ascii(settings.cycles);
  if (text.empty())
    return settings.headless ? "max" : "";
  if (text == "max" || text == "auto")
    return text;
  std::optional<long> cycles = decimal_number(text, 7);
  if (!cycles || *cycles < fewest_cycles || *cycles > most_cycles)
    return std::nullopt;
  return "fixed " + std::to_string(*cycles);
}
