/*
 * Finds the first and last columns where the wanted line differs from the one last sent, and
 * writes that single stretch through the encoder, then puts the cursor back.
 */
#include "platform/ncurses/help_line.h"

#include <algorithm>

#include "encoding/cp866.h"

namespace {

// Past its end a line reads as blanks, so going from "abc" to "a" writes blanks over columns 2 and
// 3.
wchar_t At(const std::wstring& text, std::size_t i) {
  return i < text.size() ? text[i] : L' ';
}

}  // namespace

std::string HelpLine::Update(FrameEncoder& encoder, const std::wstring& wanted, bool cleared,
                             int terminalRows, int cursorColumn, int cursorRow) {
  // A terminal too short for the line is cleared whole when it grows.
  if (terminalRows < kRow) {
    shown_.clear();
    return {};
  }
  if (cleared) shown_.clear();
  const std::wstring line = wanted.substr(0, kWidth);
  const std::size_t span = std::max(line.size(), shown_.size());
  std::size_t first = 0;
  while (first < span && At(line, first) == At(shown_, first)) ++first;
  if (first == span) {
    shown_ = line;
    return {};
  }
  // Needs no lower bound: the cells at first differ, so the scan stops there.
  std::size_t last = span - 1;
  while (At(line, last) == At(shown_, last)) --last;
  std::string text;
  for (std::size_t i = first; i <= last; ++i) AppendUtf8(text, static_cast<char32_t>(At(line, i)));
  std::string out = encoder.TextAt(static_cast<int>(first) + 1, kRow, text, kAttribute);
  out += encoder.MoveTo(cursorColumn, cursorRow);
  shown_ = line;
  return out;
}
