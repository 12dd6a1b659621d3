#pragma once
// Small text rules that the driver's procedures share.
#include <string>

#include "platform/ascii_case.h"

// Appends '\' when the text is empty or its last byte is not '\'.
void add_separator(std::string& path);

// The text after its leading spaces (code 32).
std::string without_leading_spaces(const std::string& text);

// The drive part of a path: its first two characters when the second is ':'.
std::string drive_part(const std::string& path);
