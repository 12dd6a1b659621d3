#pragma once
// Changing this process's environment, which the programs it starts inherit.
#include <string>

void set_environment_value(const std::string& name, const std::string& value);
