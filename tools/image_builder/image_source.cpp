/*
 * Turns a text layer and a colour layer into one screen record. The text is converted first and
 * the colours are read only if that succeeds, so the first error found is the one reported. Each
 * layer ends up as 2000 bytes in row order, and the record interleaves the two behind a four-byte
 * header.
 */
#include "tools/image_builder/image_source.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "encoding/cp866.h"
#include "tools/image_builder/colour_layer.h"
#include "tools/image_builder/source_lines.h"

namespace {

constexpr std::size_t kColumns = 80;
constexpr std::size_t kRows = 25;
using Layer = std::array<std::uint8_t, kColumns * kRows>;

// The leading four bytes say what the record holds: 80 columns and 25 rows, 16-bit little-endian.
constexpr std::array<std::uint8_t, 4> kLeading = {80, 0, 25, 0};

std::string CodePointName(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  std::string name = buffer;
  // Blanks and ASCII control characters get the number alone, as they would be unreadable in the
  // message; 0x41 gives U+0041 'A'.
  if (cp > 0x20 && cp != 0x7F) {
    name += " '";
    AppendUtf8(name, cp);
    name += "'";
  }
  return name;
}

// Fills the character layer; returns what is wrong, or nothing.
std::string ConvertText(const std::string& name, const std::string& contents, Layer& chars) {
  chars.fill(' ');
  std::vector<std::string> lines = SplitSourceLines(contents);
  // A byte order mark would otherwise be decoded as a character of row 1 and shift its columns by
  // one.
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  if (lines.size() > kRows)
    return SourceWhere(name, kRows + 1) + "more than " + std::to_string(kRows) + " rows";
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::string& line = lines[r];
    const std::string at = SourceWhere(name, r + 1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t start = i;
      const std::optional<char32_t> cp = NextCodePoint(line, i);
      if (!cp) return at + "malformed UTF-8 at byte " + std::to_string(start + 1);
      const std::uint8_t byte = UnicodeToCp866(*cp);
      // A '?' also comes back for characters the code page lacks, so it is accepted only where the
      // source itself has one.
      if (byte == '?' && *cp != U'?')
        return at + "character " + CodePointName(*cp) + " in column " + std::to_string(column + 1) +
               " is not in code page 866";
      // Tested before the store: a row of exactly 80 passes, while an 81st character would land in
      // column 0 of the next row.
      if (column == kColumns)
        return at + "row is wider than " + std::to_string(kColumns) + " characters";
      chars[r * kColumns + column] = byte;
      ++column;
    }
  }
  return {};
}

}  // namespace

BuildResult BuildScreenImage(const std::string& textName, const std::string& text,
                             const std::string& coloursName, const std::string& colours) {
  BuildResult result;
  Layer chars{};
  ColourLayer layer;
  result.error = ConvertText(textName, text, chars);
  if (result.error.empty()) result.error = ReadColourLayer(coloursName, colours, layer);
  if (!result.error.empty()) return result;
  const ColourCells& attrs = layer.cells;
  std::copy(kLeading.begin(), kLeading.end(), result.image.record.begin());
  for (std::size_t cell = 0; cell < chars.size(); ++cell) {
    // Character first, attribute second: cell 0 fills bytes 4 and 5, cell 1999 bytes 4002 and
    // 4003.
    result.image.record[4 + 2 * cell] = chars[cell];
    result.image.record[4 + 2 * cell + 1] = attrs[cell];
  }
  result.ok = true;
  return result;
}
