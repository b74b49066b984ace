// Prints the code points the console draws for the 255 non-zero cell bytes, one U+XXXX a line:
// the glyphs the page's font must keep when scripts/web.sh cuts it down.
#include <cstdio>

#include "encoding/cp866.h"

int main() {
  for (int byte = 1; byte < 256; ++byte)
    std::printf("U+%04X\n", static_cast<unsigned>(Cp866ToUnicode(static_cast<std::uint8_t>(byte))));
  return 0;
}
