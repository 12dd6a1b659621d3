#include "support/bomb_builder.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A bit stream: LZH fills each byte from its most significant bit, deflate from its least.
struct BitWriter {
  bool fills_from_top = true;
  std::string bytes;
  unsigned pending = 0; // bits not yet in a byte
  int pending_count = 0;

  // The `count` low bits of `value`, its most significant first (LZH's numbers, deflate's
  // Huffman codes) or its least significant first (deflate's numbers).
  void put(uint32_t value, int count, bool top_bit_first = true) {
    for (int i = 0; i < count; ++i)
      put_bit((value >> (top_bit_first ? count - 1 - i : i)) & 1);
  }
  void put_bit(unsigned bit) {
    pending |= fills_from_top ? bit << (7 - pending_count) : bit << pending_count;
    if (++pending_count == 8) {
      bytes.push_back(static_cast<char>(pending));
      pending = 0;
      pending_count = 0;
    }
  }
  std::string finished() {
    if (pending_count > 0)
      bytes.push_back(static_cast<char>(pending));
    return bytes;
  }
};

// An LH5 block of `codes` codes that are all `code` (a literal below 256, else a match of
// code - 253 bytes) and, for matches, all at distance 1.
void lh5_single_code_block(BitWriter& bits, uint32_t codes, uint32_t code) {
  bits.put(codes, 16);
  bits.put(0, 5); // the tree that codes the code lengths: one code,
  bits.put(0, 5); // code 0
  bits.put(0, 9); // the literal and length tree: one code,
  bits.put(code, 9);
  bits.put(0, 4); // the distance tree: one code,
  bits.put(0, 4); // code 0 (distance 1)
}

} // namespace

std::string lh5_repeated_byte(char byte, uint64_t count) {
  constexpr uint32_t longest_match = 256;
  constexpr uint32_t most_codes = 65535;
  BitWriter bits;
  if (count == 0)
    return "";
  lh5_single_code_block(bits, 1, static_cast<unsigned char>(byte));
  uint64_t left = count - 1;
  while (left >= longest_match) {
    uint64_t codes = std::min<uint64_t>(left / longest_match, most_codes);
    lh5_single_code_block(bits, static_cast<uint32_t>(codes), longest_match + 253);
    left -= codes * longest_match;
  }
  if (left >= 3)
    lh5_single_code_block(bits, 1, static_cast<uint32_t>(left + 253));
  else if (left > 0)
    lh5_single_code_block(bits, static_cast<uint32_t>(left), static_cast<unsigned char>(byte));
  return bits.finished() + std::string(8, '\0'); // zero bytes the decoder may read ahead into
}

std::string deflate_repeated_byte(char byte, uint64_t count) {
  const unsigned literal = static_cast<unsigned char>(byte);
  if (literal >= 144)
    throw std::invalid_argument("deflate_repeated_byte: a byte below 144");
  // Fixed codes: a literal below 144 is 0x30 + it in 8 bits, length code 284 (227 and five
  // extra bits) 0xC4 in 8 bits, distance code 0 five zero bits, the end of the block seven.
  // Huffman codes go most significant bit first, extra bits least significant first.
  BitWriter bits;
  bits.fills_from_top = false;
  bits.put(1, 1, false); // the last block
  bits.put(1, 2, false); // of fixed codes
  uint64_t left = count;
  if (left > 0) {
    bits.put(0x30 + literal, 8);
    --left;
  }
  for (; left >= 257; left -= 257) {
    bits.put(0xC4, 8);
    bits.put(257 - 227, 5, false);
    bits.put(0, 5);
  }
  for (; left > 0; --left)
    bits.put(0x30 + literal, 8);
  bits.put(0, 7);
  return bits.finished();
}
