// Placeholder screen-image builder: writes one blank 4004-byte record per image until the
// drawn pictures exist.
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: krenot-image-builder TEXT COLOURS OUTPUT\n");
    return 2;
  }
  std::vector<char> record(4004, 0);
  for (std::size_t i = 4; i < record.size(); i += 2) {
    record[i] = ' ';
    record[i + 1] = 0x17;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out.write(record.data(), static_cast<std::streamsize>(record.size()));
  return out ? 0 : 1;
}
