#pragma once
// Member time stamps in the host's local time.
#include <string>

// Seconds since 1970 as local "YY-MM-DD HH:MM:SS", as MS-DOS listings show a time stamp.
std::string local_stamp_text(long long seconds);
