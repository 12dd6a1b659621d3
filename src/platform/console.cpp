#include "platform/console.h"

#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/ascii_case.h"

namespace {

bool locale_is_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && value[0] != '\0') {
      std::string locale = lower_ascii(value);
      return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
    }
  }
  return false;
}

bool console_wants_utf8() {
  const char* forced = std::getenv("MORVIDE_CONSOLE");
  std::string mode = forced ? lower_ascii(forced) : "";
  if (mode == "utf-8")
    return true;
  if (mode == "sjis")
    return false;
  return isatty(STDOUT_FILENO) && locale_is_utf8();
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

} // namespace

void console_write(const std::string& sjis_text) {
  std::string bytes = sjis_text;
  if (console_wants_utf8()) {
    if (std::optional<std::string> converted = sjis_to_utf8(sjis_text))
      bytes = *converted;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}
