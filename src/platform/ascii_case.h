#pragma once
// ASCII case: only 'A' to 'Z' and 'a' to 'z' fold; every other byte (Shift-JIS and UTF-8
// bytes included) stays as it is.
#include <string>

char ascii_upper(char c);
char ascii_lower(char c);

std::string upper_ascii(const std::string& text);
std::string lower_ascii(const std::string& text);

// Equality without regard to the case of ASCII letters.
bool equals_ignoring_case(const std::string& a, const std::string& b);
