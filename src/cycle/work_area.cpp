#include "cycle/work_area.h"
#include "platform/dos_entries.h"
#include "platform/environment.h"
#include "platform/host_files.h"

std::string work_area_setting() {
  // An empty TMP counts as unset: on a POSIX host it would put the work area in the root.
  std::string tmp = environment_value("TMP");
  return tmp.empty() ? default_work_area() : tmp;
}

std::string default_work_area() {
  std::string base = environment_value("TMPDIR");
  if (base.empty())
    base = "/tmp";
  while (base.size() > 1 && base.back() == '/')
    base.pop_back();
  if (base == "/")
    base.clear();
  return base + "/morvide-" + effective_user_id();
}

namespace {

// A real directory (not a link) owned by this user.
bool is_private_directory(const HostFileStatus& status) {
  return status.is_directory && status.owned_by_user;
}

} // namespace

std::string private_work_area_problem(const std::string& host_dir) {
  HostFileStatus status = host_file_status(host_dir, false);
  if (status.is_link)
    return "is a link";
  if (status.exists && !status.is_directory)
    return "is no directory";
  if (status.exists && !status.owned_by_user)
    return "belongs to another user";
  if (status.exists)
    return "";
  std::string parent = host_dir.substr(0, host_dir.find_last_of('/'));
  std::string reason = status.missing ? entry_creation_failure(parent.empty() ? "/" : parent)
                                      : std::string("cannot be read");
  return reason.empty() ? "" : "cannot be created (" + reason + ")";
}

bool prepare_private_work_area(const std::string& host_dir) {
  HostFileStatus status = host_file_status(host_dir, false);
  if (!status.exists) {
    if (!status.missing || !make_private_directory(host_dir))
      return false;
    status = host_file_status(host_dir, false);
  }
  return is_private_directory(status);
}
