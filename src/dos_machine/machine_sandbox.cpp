#include "dos_machine/machine_sandbox.h"

#include <optional>

#include "platform/environment.h"
#include "platform/host_files.h"

namespace {

std::string value_of(const std::vector<std::string>& environment, const std::string& name) {
  for (const std::string& entry : environment) {
    if (is_entry_of(entry, name))
      return entry.substr(name.size() + 1);
  }
  return "";
}

// The user's X11 authority file: XAUTHORITY, else the one in the user's own home.
std::string authority_file(const DosMachineSettings& settings) {
  std::string named = value_of(settings.environment, "XAUTHORITY");
  if (!named.empty())
    return named;
  std::string home = value_of(settings.environment, "HOME");
  return home.empty() ? "" : host_path_inside(home, ".Xauthority");
}

void add_if_set(std::vector<std::string>& paths, const std::string& path) {
  if (!path.empty())
    paths.push_back(path);
}

} // namespace

FileAccessRules machine_file_access(const std::string& private_dir, const MachineDrives& drives,
                                    const std::string& machine_program,
                                    const DosMachineSettings& settings) {
  FileAccessRules rules;
  rules.read_only = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc"};
  std::optional<std::string> program = real_host_path(machine_program);
  rules.read_only.push_back(split_host_name(program ? *program : machine_program).directory);
  rules.read_write = {private_dir};
  for (const MachineDrive& drive : drives.mounted)
    rules.read_write.push_back(drive.root);
  rules.devices = {"/dev/null", "/dev/zero", "/dev/urandom"};
  if (!settings.headless) {
    rules.read_only.insert(rules.read_only.end(), {"/tmp/.X11-unix", "/proc", "/sys"});
    add_if_set(rules.read_only, authority_file(settings));
    rules.read_write.push_back("/dev/shm");
    add_if_set(rules.read_write, value_of(settings.environment, "XDG_RUNTIME_DIR"));
    rules.devices.insert(rules.devices.end(), {"/dev/dri", "/dev/snd", "/dev/input"});
    rules.abstract_sockets = true; // X11 servers listen on abstract sockets too
  }
  return rules;
}

std::vector<std::string> machine_environment(const std::string& private_dir,
                                             const DosMachineSettings& settings) {
  std::vector<std::string> replaced = {"HOME", "XAUTHORITY"};
  if (settings.headless)
    replaced.insert(replaced.end(), {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"});
  std::vector<std::string> environment;
  for (const std::string& entry : settings.environment) {
    bool kept = true;
    for (const std::string& name : replaced)
      kept = kept && !is_entry_of(entry, name);
    if (kept)
      environment.push_back(entry);
  }
  environment.push_back("HOME=" + private_dir);
  std::string authority = authority_file(settings);
  if (!authority.empty())
    environment.push_back("XAUTHORITY=" + authority);
  if (settings.headless)
    environment.insert(environment.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  return environment;
}
