#pragma once
// Small rules on the run's paths and DEF texts, shared by the layers above.
#include <string>

// Ends the path with '\' (an empty one becomes "\"), so a name can be appended.
void add_separator(std::string& path);

// The text after its leading spaces (code 32).
std::string without_leading_spaces(const std::string& text);

// "X:" when the path starts with a drive, else empty.
std::string drive_part(const std::string& path);
