#include "adapters/member_output.h"

#include "dos_command/interpreter_output.h"

namespace {

// Held back no longer than this: a longer run without a line end is no text to convert.
constexpr size_t held_limit = 64 * 1024;

} // namespace

void print_member_data(MemberPrinter& printer, const char* bytes, size_t count) {
  printer.held.append(bytes, count);
  if (printer.held.size() < held_limit)
    return;
  size_t line_end = printer.held.rfind('\n');
  size_t printed = line_end == std::string::npos ? printer.held.size() : line_end + 1;
  print_text(printer.held.substr(0, printed));
  printer.held.erase(0, printed);
}

void finish_member_data(MemberPrinter& printer) {
  if (!printer.held.empty())
    print_text(printer.held);
  printer.held.clear();
}
