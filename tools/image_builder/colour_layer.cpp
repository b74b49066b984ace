/*
 * Translates between a screen's colour attributes and a text that people can edit: a legend giving
 * each colour a one-character key, then a grid with one key per cell. Reading checks the text line
 * by line and returns an empty string on success, or else a message naming the place. Writing goes
 * the other way and can take an earlier legend, so that colours still in use keep their keys and a
 * changed picture gives a small difference in the text. Both directions share the attribute
 * layout: foreground in bits 0 to 3, background in 4 to 6, blink in bit 7.
 */
#include "tools/image_builder/colour_layer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "tools/image_builder/source_lines.h"

namespace {

// The words of a legend line. A word starting with '#' begins a comment, except in the key's own
// place (the second word), so '#' can be a key too.
std::vector<std::string> Words(const std::string& line) {
  // "key # 4 0 # red" gives key, #, 4 and 0. A line that begins with '#' gives no words and is
  // skipped like a blank one. The second place is exempt after any first word, so a comment cannot
  // follow "grid" on its line.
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
  // Two digits at most keep the sum from overflowing; "07" passes as 7, while "007", signs and an
  // empty word are refused.
  if (word.empty() || word.size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > high) return std::nullopt;
  return value;
}

// The blank is left out because Words splits at it. Bytes from 0x80 up fail whether char is signed
// or not.
bool IsKey(const std::string& word) {
  return word.size() == 1 && word[0] > ' ' && word[0] < 0x7F;
}

// Tabs, blanks and non-ASCII bytes are given by number, as in "byte 9", since they would be
// unreadable in a message.
std::string ShownKey(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > ' ' && byte < 0x7F) return "'" + std::string(1, c) + "'";
  return "byte " + std::to_string(static_cast<unsigned>(byte));
}

}  // namespace

std::string ReadColourLayer(const std::string& name, const std::string& contents,
                            ColourLayer& layer) {
  // Cleared first, so nothing of an earlier layer survives. A message returned further down can
  // leave it partly filled.
  layer = ColourLayer{};
  const std::vector<std::string> lines = SplitSourceLines(contents);
  std::map<char, std::uint8_t> legend;
  std::optional<char> fallback;
  std::size_t fallbackLine = 0;
  std::size_t n = 0;
  // The increment still runs after the grid line, so n ends as the index of the first grid row.
  // Without a grid line it ends at lines.size(), and the grid is simply empty.
  for (bool grid = false; n < lines.size() && !grid; ++n) {
    const std::vector<std::string> words = Words(lines[n]);
    const std::string at = SourceWhere(name, n + 1);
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
      // "key a 14 1 blink" gives 14 | 16 | 128, which is 0x9E.
      const auto attribute = static_cast<std::uint8_t>(*fg | (*bg << 4) | blink);
      legend[words[1][0]] = attribute;
      // Kept in file order as well as in the map, because WriteColourLayer hands out kept keys in
      // the order of the list.
      layer.legend.keys.emplace_back(words[1][0], attribute);
    } else if (words[0] == "default" && words.size() == 2 && IsKey(words[1])) {
      // Only noted here and looked up after the loop, so the default line may come before the key
      // it names. If there are several, the last one counts.
      fallback = words[1][0];
      fallbackLine = n + 1;
    } else {
      return at + "expected a key, default or grid line, not '" + lines[n] + "'";
    }
  }
  if (!fallback) return SourceWhere(name, n) + "no default key";
  if (!legend.count(*fallback))
    return SourceWhere(name, fallbackLine) + "unknown colour key " + ShownKey(*fallback) +
           " as the default";
  layer.legend.fallback = *fallback;
  // Short rows and missing rows at the bottom keep this colour, as the loop below sets only the
  // cells the text has.
  layer.cells.fill(legend.at(*fallback));
  const std::size_t firstRow = n;
  if (lines.size() - firstRow > kLayerRows)
    return SourceWhere(name, firstRow + kLayerRows + 1) + "more than " +
           std::to_string(kLayerRows) + " grid rows";
  for (std::size_t r = 0; firstRow + r < lines.size(); ++r) {
    const std::string& row = lines[firstRow + r];
    const std::string at = SourceWhere(name, firstRow + r + 1);
    if (row.size() > kLayerColumns)
      return at + "grid row is " + std::to_string(row.size()) + " keys wide, more than " +
             std::to_string(kLayerColumns);
    for (std::size_t c = 0; c < row.size(); ++c) {
      // In the grid every character is a key: '#' starts no comment here, and a blank is an
      // unknown key.
      const auto it = legend.find(row[c]);
      if (it == legend.end())
        return at + "unknown colour key " + ShownKey(row[c]) + " in column " +
               std::to_string(c + 1);
      layer.cells[r * kLayerColumns + c] = it->second;
    }
  }
  return {};
}

namespace {

// The keys a writer hands out, the readable ones first; every printable ASCII character but
// blank, so 94 in all.
const std::string kFreeKeys =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "!\"$%&'()*+,-./:;<=>?@[\\]^_`{|}~#";

// Indexed by the colour number of the attribute; a background reaches only the first eight.
const char* const kColourNames[16] = {"black",     "blue",          "green",       "cyan",
                                      "red",       "magenta",       "brown",       "light grey",
                                      "dark grey", "light blue",    "light green", "light cyan",
                                      "light red", "light magenta", "yellow",      "white"};

// For 'a' and 0x1E this writes "key a 14 1   # yellow on blue". ReadColourLayer drops the part
// from the '#' and gets the same byte back.
std::string LegendLine(char key, std::uint8_t attribute) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%2d %d", fg, bg);
  return std::string("key ") + key + " " + numbers + (blink ? " blink" : "") + "   # " +
         kColourNames[fg] + " on " + kColourNames[bg] + (blink ? ", blinking" : "") + "\n";
}

}  // namespace

std::optional<std::string> WriteColourLayer(const ColourCells& cells, std::size_t columns,
                                            const std::vector<std::string>& heading,
                                            const ColourLegend& keep) {
  // Cells to the right of these columns are neither counted nor written; reading the text back
  // gives them the default colour.
  columns = std::min(columns, kLayerColumns);
  // The attributes in the order they first appear, and how often.
  std::vector<std::uint8_t> seen;
  std::map<std::uint8_t, std::size_t> count;
  for (std::size_t r = 0; r < kLayerRows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const std::uint8_t attribute = cells[r * kLayerColumns + c];
      if (count[attribute]++ == 0) seen.push_back(attribute);
    }
  }
  // Happens when columns is 0, which leaves no colour to be the default.
  if (seen.empty()) return std::nullopt;

  // Kept keys first, in their old order, then fresh ones. A kept key whose colour has gone is not
  // handed to another colour: a reader of the change would take it for the old one.
  std::vector<std::pair<char, std::uint8_t>> legend;
  std::map<std::uint8_t, char> keyOf;
  std::string used;
  for (const auto& [key, attribute] : keep.keys) {
    // With a=0x07, b=0x1E and c=0x07 kept, and only 0x07 and 0x4F on the screen, a stays, b goes
    // because its colour has gone, and c goes because 0x07 already has a key. All three count as
    // used, so 0x4F gets d.
    if (used.find(key) != std::string::npos) continue;
    used.push_back(key);
    if (count.count(attribute) == 0 || keyOf.count(attribute) != 0) continue;
    legend.emplace_back(key, attribute);
    keyOf[attribute] = key;
  }
  // Never moves back, since used only grows. An attribute byte has more possible values than there
  // are keys, so they can run out, and then nothing is written.
  std::size_t next = 0;
  for (const std::uint8_t attribute : seen) {
    if (keyOf.count(attribute) != 0) continue;
    while (next < kFreeKeys.size() && used.find(kFreeKeys[next]) != std::string::npos) ++next;
    if (next == kFreeKeys.size()) return std::nullopt;
    legend.emplace_back(kFreeKeys[next], attribute);
    keyOf[attribute] = kFreeKeys[next];
    used.push_back(kFreeKeys[next]);
  }

  // The default: the kept one while its colour is still there, else the commonest colour.
  char fallback = 0;
  // Searches the new legend, not the kept one: a default key that was dropped above, even as a
  // second key for a colour still present, does not count.
  for (const auto& [key, attribute] : legend) {
    if (key == keep.fallback) fallback = key;
  }
  if (fallback == 0) {
    std::size_t most = 0;
    for (const std::uint8_t attribute : seen) {
      // Strictly more, so of equally common colours the one that appears first wins.
      if (count[attribute] > most) {
        most = count[attribute];
        fallback = keyOf[attribute];
      }
    }
  }

  std::string out;
  // Each heading entry has to be a single line, as only its start gets the '#'.
  for (const std::string& line : heading) out += "# " + line + "\n";
  out += "# The format is described in tools/image_builder/image_source.h.\n";
  out += "# key  foreground  background\n";
  for (const auto& [key, attribute] : legend) out += LegendLine(key, attribute);
  if (fallback != 0) out += std::string("default ") + fallback + "\n";
  out += "grid\n";
  for (std::size_t r = 0; r < kLayerRows; ++r) {
    // Each of these cells was counted above, so its colour has a key. Rows are written at full
    // width, without relying on the default.
    for (std::size_t c = 0; c < columns; ++c) out.push_back(keyOf[cells[r * kLayerColumns + c]]);
    out += "\n";
  }
  return out;
}
