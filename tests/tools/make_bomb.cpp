// make_bomb FORM COUNT ARCHIVE: writes an archive whose one member BIG.TXT unpacks to COUNT
// bytes 'A' from a few bytes (bomb_builder.h): FORM is lzh (-lh5-), zip (Deflate) or zip64
// (Deflate64, which only Info-ZIP reads). A program of its own, so that a test measuring
// the memory of the programs it starts never holds the member itself: a child's peak
// counts what its parent held when it was started.
#include <cstdlib>
#include <iostream>
#include <string>

#include "support/bomb_builder.h"
#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/zip_builder.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_bomb lzh|zip|zip64 COUNT ARCHIVE\n";
    return 2;
  }
  const std::string form = argv[1];
  const uint64_t count = std::strtoull(argv[2], nullptr, 10);
  const std::string unpacked(count, 'A');
  if (form == "lzh") {
    write_file(argv[3],
               lzh_archive({{"BIG.TXT", lh5_repeated_byte('A', count), 0, "-lh5-", unpacked}}));
    return 0;
  }
  ZipMember member{"BIG.TXT", deflate_repeated_byte('A', count)};
  member.method = form == "zip64" ? 9 : 8;
  member.unpacked = unpacked;
  write_file(argv[3], zip_archive({member}));
  return 0;
}
