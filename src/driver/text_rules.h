#pragma once
// Small text rules that the driver's procedures share.
#include <string>

// 'A' to 'Z' become 'a' to 'z', byte by byte; nothing else changes.
std::string lower_ascii(const std::string& text);

// Equality without regard to the case of ASCII letters.
bool equals_ignoring_case(const std::string& a, const std::string& b);

// Appends '\' when the text is empty or its last byte is not '\'.
void add_separator(std::string& path);

// The drive part of a path: its first two characters when the second is ':'.
std::string drive_part(const std::string& path);
