#include "support/process_watch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

struct ProcessStat {
  std::string pid;
  std::string name; // in parentheses
  std::string state;
  int parent = 0;
};

bool read_stat(const std::filesystem::path& directory, ProcessStat& stat) {
  std::ifstream in(directory / "stat");
  return static_cast<bool>(in >> stat.pid >> stat.name >> stat.state >> stat.parent);
}

} // namespace

int child_process_named(int parent, const std::string& name) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
      ProcessStat stat;
      if (read_stat(entry.path(), stat) && stat.parent == parent &&
          stat.name.find(name) != std::string::npos)
        return std::stoi(stat.pid);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

bool process_running(int pid) {
  ProcessStat stat;
  return read_stat("/proc/" + std::to_string(pid), stat) && stat.state != "Z";
}

bool process_ends(int pid) {
  for (int tries = 0; tries < 500; ++tries) {
    if (!process_running(pid))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
