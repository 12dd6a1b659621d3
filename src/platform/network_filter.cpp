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

// socket()'s first argument, the address family, compared with `family`. Built field by
// field: the library's comparison macros are C compound literals, which C++ compilers
// warn of.
scmp_arg_cmp family_compared(scmp_compare op, int family) {
  scmp_arg_cmp compare{};
  compare.arg = 0;
  compare.op = op;
  compare.datum_a = static_cast<scmp_datum_t>(family);
  return compare;
}

bool refuse_socket(scmp_filter_ctx context, scmp_compare op, int family) {
  scmp_arg_cmp compare = family_compared(op, family);
  return seccomp_rule_add_array(context, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(socket), 1, &compare) ==
         0;
}

// One comparison a rule: families are refused one by one, and every number past the last
// family the headers know at once.
bool refuse_family_rules(scmp_filter_ctx context) {
  for (int family = 0; family < AF_MAX; ++family) {
    if (family != AF_UNIX && family != AF_NETLINK && !refuse_socket(context, SCMP_CMP_EQ, family))
      return false;
  }
  return refuse_socket(context, SCMP_CMP_GE, AF_MAX);
}

} // namespace

bool refuse_network_sockets() {
  FilterContext filter;
  return filter.context && refuse_family_rules(filter.context) &&
         seccomp_rule_add(filter.context, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(io_uring_setup), 0) ==
             0 &&
         seccomp_load(filter.context) == 0;
}
