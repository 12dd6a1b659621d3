#include "platform/network_filter.h"

#include <seccomp.h>
#include <sys/socket.h>

#include <cerrno>

namespace {

// The filter's context, released when it goes.
struct FilterContext {
  scmp_filter_ctx context = seccomp_init(SCMP_ACT_ALLOW);
  FilterContext() = default;
  FilterContext(const FilterContext&) = delete;
  FilterContext& operator=(const FilterContext&) = delete;
  ~FilterContext() {
    if (context)
      seccomp_release(context);
  }
};

// One comparison a rule: families are refused one by one, and every number past the last
// family the headers know at once.
bool refuse_family_rules(scmp_filter_ctx context) {
  const uint32_t refused = SCMP_ACT_ERRNO(EACCES);
  for (int family = 0; family < AF_MAX; ++family) {
    if (family != AF_UNIX && family != AF_NETLINK &&
        seccomp_rule_add(context, refused, SCMP_SYS(socket), 1,
                         SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(family))) != 0)
      return false;
  }
  return seccomp_rule_add(context, refused, SCMP_SYS(socket), 1,
                          SCMP_A0(SCMP_CMP_GE, static_cast<scmp_datum_t>(AF_MAX))) == 0;
}

} // namespace

bool refuse_network_sockets() {
  FilterContext filter;
  return filter.context && refuse_family_rules(filter.context) &&
         seccomp_rule_add(filter.context, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(io_uring_setup), 0) ==
             0 &&
         seccomp_load(filter.context) == 0;
}
