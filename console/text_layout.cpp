/*
 * Measures text in characters instead of bytes, so that columns line up, and writes it through the
 * console's cursor and attribute. PadRight relies on CutToWidth and so limits the width, while
 * FormatInt relies on PadLeft and never loses a digit.
 */
#include "console/text_layout.h"

#include <cstdio>

#include "console/console.h"
#include "encoding/cp866.h"

namespace {

// Byte length of the first count characters.
std::size_t PrefixBytes(std::string_view utf8, int count) {
  std::size_t i = 0;
  // Each call moves i past one whole character, so a cut cannot split a letter: one character of
  // two Cyrillic ones gives 2 bytes.
  for (int n = 0; n < count && i < utf8.size(); ++n) NextCodePoint(utf8, i);
  return i;
}

}  // namespace

std::string CutToWidth(std::string_view utf8, int width) {
  if (width <= 0) return {};
  return std::string(utf8.substr(0, PrefixBytes(utf8, width)));
}

std::string PadRight(std::string_view utf8, int width) {
  std::string text = CutToWidth(utf8, width);
  const int length = TextLength(text);
  if (length < width) text.append(static_cast<std::size_t>(width - length), ' ');
  return text;
}

std::string PadLeft(std::string_view utf8, int width) {
  const int length = TextLength(utf8);
  std::string text;
  // The test keeps the difference positive before the unsigned cast. In width 2, 7 becomes " 7"
  // and 100 stays "100".
  if (length < width) text.assign(static_cast<std::size_t>(width - length), ' ');
  text += utf8;
  return text;
}

std::string FormatInt(long long value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string ZeroPadded(long long value, int width) {
  char buffer[32];
  // The buffer holds 31 characters and the terminator, which bounds the width that can be
  // honoured.
  std::snprintf(buffer, sizeof buffer, "%*lld", width, value);
  std::string text = buffer;
  // Blanks only: a minus sign stays where printf put it.
  for (char& c : text)
    if (c == ' ') c = '0';
  return text;
}

void WriteAt(int column, int row, std::string_view utf8) {
  MoveCursor(column, row);
  WriteText(utf8);
}

void WriteInColours(std::string_view utf8, ColourPair colours) {
  const std::uint8_t before = CurrentAttribute();
  SetAttribute(AttributeOf(colours));
  WriteText(utf8);
  SetAttribute(before);
}

void WriteColumns(int row, std::initializer_list<Column> columns) {
  // Nothing is cut to a column's width, so where texts overlap the later column overwrites the
  // earlier one.
  for (const Column& column : columns) {
    MoveCursor(column.x, row);
    if (column.ownColours) {
      WriteInColours(column.text, column.colours);
    } else {
      WriteText(column.text);
    }
  }
}
