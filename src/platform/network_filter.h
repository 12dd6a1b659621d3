#pragma once
// A system call filter (seccomp) that keeps this process, and every program it becomes or
// starts, off every network: a program inside an emulator can still switch an emulated
// modem or network card on, and would then listen or connect on the host's behalf.

// Makes socket() fail with "permission denied" for every family but local sockets (a
// display, sound) and the kernel's own (netlink), and io_uring, which could make sockets
// past the filter, unavailable. Sets no_new_privs. False when the kernel refused the filter.
bool refuse_network_sockets();
