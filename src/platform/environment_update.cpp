#include "platform/environment_update.h"

#include <cstdlib>

void set_environment_value(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}
