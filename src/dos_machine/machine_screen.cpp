#include "dos_machine/machine_screen.h"

#include <vector>

namespace {

// Code page 437's glyphs for 01h to 1Fh, and for 80h to FFh.
const char* const low_glyphs = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
const char* const high_glyphs = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
                                "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

// The UTF-8 characters of `text`, one a piece.
std::vector<std::string> characters(const char* text) {
  std::vector<std::string> pieces;
  for (const char* c = text; *c;) {
    size_t length = 1;
    while ((static_cast<unsigned char>(c[length]) & 0xC0) == 0x80)
      ++length;
    pieces.emplace_back(c, length);
    c += length;
  }
  return pieces;
}

// Each byte of code page 437 as UTF-8.
const std::vector<std::string>& code_page_437() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> glyphs = {" "};
    for (const std::string& glyph : characters(low_glyphs))
      glyphs.push_back(glyph);
    for (int byte = 0x20; byte < 0x7F; ++byte)
      glyphs.emplace_back(1, static_cast<char>(byte));
    glyphs.emplace_back("⌂");
    for (const std::string& glyph : characters(high_glyphs))
      glyphs.push_back(glyph);
    return glyphs;
  }();
  return table;
}

std::string shown_byte(unsigned char byte, bool utf8) {
  if (utf8)
    return code_page_437()[byte];
  if (byte == 0)
    return " ";
  if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0))
    return ".";
  return std::string(1, static_cast<char>(byte));
}

bool is_text_mode(int mode) {
  return mode <= 3 || mode == 7;
}

} // namespace

MachineScreen machine_screen(const std::string& dump, bool utf8) {
  MachineScreen screen;
  if (dump.size() < 4)
    return screen;
  int mode = static_cast<unsigned char>(dump[0]);
  if (!is_text_mode(mode)) {
    screen.graphics_mode = mode;
    return screen;
  }
  size_t columns = static_cast<unsigned char>(dump[1]);
  size_t rows = static_cast<size_t>(static_cast<unsigned char>(dump[2])) + 1;
  for (size_t row = 0; row < rows && columns > 0; ++row) {
    size_t start = 4 + row * columns * 2;
    if (start + columns * 2 > dump.size())
      break;
    size_t used = 0; // the columns up to the last one that is not blank
    for (size_t column = 0; column < columns; ++column) {
      char c = dump[start + column * 2];
      if (c != ' ' && c != '\0')
        used = column + 1;
    }
    if (used == 0)
      continue;
    for (size_t column = 0; column < used; ++column)
      screen.text += shown_byte(static_cast<unsigned char>(dump[start + column * 2]), utf8);
    screen.text += '\n';
  }
  return screen;
}
