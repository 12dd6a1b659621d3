#include "platform/time_stamps.h"

#include <cstdio>
#include <ctime>

std::string local_stamp_text(long long seconds) {
  time_t moment = static_cast<time_t>(seconds);
  struct tm local = {};
  if (seconds < 0 || !localtime_r(&moment, &local))
    return "-------- --------";
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", local.tm_year % 100,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}
