#include "tools/image_builder/image_source.h"

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "encoding/cp866.h"

namespace {

constexpr std::size_t kColumns = 80;
constexpr std::size_t kRows = 25;
using Layer = std::array<std::uint8_t, kColumns * kRows>;

// The leading four bytes say what the record holds: 80 columns and 25 rows, 16-bit little-endian.
constexpr std::array<std::uint8_t, 4> kLeading = {80, 0, 25, 0};

std::string Where(const std::string& name, std::size_t line) {
  return name + ":" + std::to_string(line) + ": ";
}

// The lines of a file: '\n' ends a line, a '\r' before it is dropped, and a final line break
// does not open another line.
std::vector<std::string> SplitLines(const std::string& contents) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (const char c : contents) {
    if (c == '\n') {
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(current);
      current.clear();
      open = false;
    } else {
      current.push_back(c);
      open = true;
    }
  }
  if (open) {
    if (current.back() == '\r') current.pop_back();
    lines.push_back(current);
  }
  return lines;
}

std::string CodePointName(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  std::string name = buffer;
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
  std::vector<std::string> lines = SplitLines(contents);
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  if (lines.size() > kRows)
    return Where(name, kRows + 1) + "more than " + std::to_string(kRows) + " rows";
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::string& line = lines[r];
    const std::string at = Where(name, r + 1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t start = i;
      const std::optional<char32_t> cp = NextCodePoint(line, i);
      if (!cp) return at + "malformed UTF-8 at byte " + std::to_string(start + 1);
      const std::uint8_t byte = UnicodeToCp866(*cp);
      if (byte == '?' && *cp != U'?')
        return at + "character " + CodePointName(*cp) + " in column " + std::to_string(column + 1) +
               " is not in code page 866";
      if (column == kColumns)
        return at + "row is wider than " + std::to_string(kColumns) + " characters";
      chars[r * kColumns + column] = byte;
      ++column;
    }
  }
  return {};
}

// The words of a legend line. A word starting with '#' begins a comment, except in the key's own
// place (the second word), so '#' can be a key too.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) {
    if (word[0] == '#' && words.size() != 1) break;
    words.push_back(word);
  }
  return words;
}

std::optional<int> Number(const std::string& word, int high) {
  if (word.empty() || word.size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > high) return std::nullopt;
  return value;
}

bool IsKey(const std::string& word) {
  return word.size() == 1 && word[0] > ' ' && word[0] < 0x7F;
}

std::string ShownKey(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > ' ' && byte < 0x7F) return "'" + std::string(1, c) + "'";
  return "byte " + std::to_string(static_cast<unsigned>(byte));
}

// Fills the attribute layer; returns what is wrong, or nothing.
std::string ConvertColours(const std::string& name, const std::string& contents, Layer& attrs) {
  const std::vector<std::string> lines = SplitLines(contents);
  std::map<char, std::uint8_t> legend;
  std::optional<char> fallback;
  std::size_t fallbackLine = 0;
  std::size_t n = 0;
  for (bool grid = false; n < lines.size() && !grid; ++n) {
    const std::vector<std::string> words = Words(lines[n]);
    const std::string at = Where(name, n + 1);
    if (words.empty()) continue;
    if (words[0] == "grid" && words.size() == 1) {
      grid = true;
    } else if (words[0] == "key") {
      if (words.size() < 4 || words.size() > 5 || (words.size() == 5 && words[4] != "blink"))
        return at + "expected: key K FOREGROUND BACKGROUND [blink]";
      if (!IsKey(words[1]))
        return at + "a key is one printable ASCII character, not '" + words[1] + "'";
      const std::optional<int> fg = Number(words[2], 15);
      const std::optional<int> bg = Number(words[3], 7);
      if (!fg) return at + "foreground '" + words[2] + "' is not a colour 0..15";
      if (!bg) return at + "background '" + words[3] + "' is not a colour 0..7";
      if (legend.count(words[1][0])) return at + "key '" + words[1] + "' is defined twice";
      const int blink = words.size() == 5 ? 0x80 : 0;
      legend[words[1][0]] = static_cast<std::uint8_t>(*fg | (*bg << 4) | blink);
    } else if (words[0] == "default" && words.size() == 2 && IsKey(words[1])) {
      fallback = words[1][0];
      fallbackLine = n + 1;
    } else {
      return at + "expected a key, default or grid line, not '" + lines[n] + "'";
    }
  }
  if (!fallback) return Where(name, n) + "no default key";
  if (!legend.count(*fallback))
    return Where(name, fallbackLine) + "unknown colour key " + ShownKey(*fallback) +
           " as the default";
  attrs.fill(legend.at(*fallback));
  const std::size_t firstRow = n;
  if (lines.size() - firstRow > kRows)
    return Where(name, firstRow + kRows + 1) + "more than " + std::to_string(kRows) + " grid rows";
  for (std::size_t r = 0; firstRow + r < lines.size(); ++r) {
    const std::string& row = lines[firstRow + r];
    const std::string at = Where(name, firstRow + r + 1);
    if (row.size() > kColumns)
      return at + "grid row is " + std::to_string(row.size()) + " keys wide, more than " +
             std::to_string(kColumns);
    for (std::size_t c = 0; c < row.size(); ++c) {
      const auto it = legend.find(row[c]);
      if (it == legend.end())
        return at + "unknown colour key " + ShownKey(row[c]) + " in column " +
               std::to_string(c + 1);
      attrs[r * kColumns + c] = it->second;
    }
  }
  return {};
}

}  // namespace

BuildResult BuildScreenImage(const std::string& textName, const std::string& text,
                             const std::string& coloursName, const std::string& colours) {
  BuildResult result;
  Layer chars{};
  Layer attrs{};
  result.error = ConvertText(textName, text, chars);
  if (result.error.empty()) result.error = ConvertColours(coloursName, colours, attrs);
  if (!result.error.empty()) return result;
  std::copy(kLeading.begin(), kLeading.end(), result.image.record.begin());
  for (std::size_t cell = 0; cell < chars.size(); ++cell) {
    result.image.record[4 + 2 * cell] = chars[cell];
    result.image.record[4 + 2 * cell + 1] = attrs[cell];
  }
  result.ok = true;
  return result;
}
