#pragma once
// A member's data on standard output ("lha p", "unzip -p"), passed on as it is decoded, so
// that memory stays bounded whatever the member's size. What came is held back only after
// its last line end, so that text shown on a terminal is converted whole lines at a time
// and no character is cut in two.
#include <cstddef>
#include <string>

struct MemberPrinter {
  std::string held; // not yet printed
};

void print_member_data(MemberPrinter& printer, const char* bytes, size_t count);
// Prints what is held back: the member's end.
void finish_member_data(MemberPrinter& printer);
