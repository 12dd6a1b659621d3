#pragma once
// Console output. Messages are Shift-JIS bytes; on a UTF-8 terminal they are converted.
// MORVIDE_CONSOLE=sjis or utf-8 forces either.
#include <string>

void console_write(const std::string& sjis_text);
