#pragma once
// Compressed data that unpacks to far more than it is, for tests of the adapters' bounds:
// `count` copies of one byte, in a few hundred bytes for LZH and a kilobyte a megabyte for
// ZIP. Each is a valid stream that liblhasa, libzip and Info-ZIP unpack in full.
#include <cstdint>
#include <string>

// An "-lh5-" stream: blocks whose code tables each hold a single code, which then takes no
// bits at all; one literal, then matches of 256 bytes at distance 1.
std::string lh5_repeated_byte(char byte, uint64_t count);

// A raw deflate stream of one block of fixed codes: one literal (a byte below 144), then
// matches of 257 bytes at distance 1. It means the same in Deflate64 (method 9), which reads
// only length code 285 otherwise, so it serves as data of either method.
std::string deflate_repeated_byte(char byte, uint64_t count);
