/*
 * Lets the player change numbers, either digit by digit in a small field or as typed text in a
 * framed table. The table loop draws its lines, reads a key and, on Enter over an editable line,
 * narrows the window to the value's cells and runs the line editor there until the text parses.
 * Drawing relies on the window being the frame's inside, so the value editor puts that window back
 * when it is done. The digit field works in whatever window the caller has set.
 */
#include "console/number_entry.h"

#include <charconv>
#include <cstdio>

#include "console/boxes.h"
#include "console/console.h"
#include "console/menu_frame.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "encoding/cp866.h"

namespace {

void DrawTableLines(const TableSpec& table, int rows, int labelWidth, int current) {
  const ColourScheme& colours = table.colours;
  for (int r = 1; r <= rows; ++r) {
    MoveCursor(1, r);
    if (r == current) {
      SetColours(colours.highlightForeground, colours.highlightBackground);
    } else {
      SetNormal(colours);
    }
    // Clearing before writing colours the full row, so the highlight runs across the gap between
    // label and value.
    ClearToEndOfLine();
    // The frame may have more rows than the table has lines; the spare ones stay blank.
    if (r > table.count) continue;
    WriteText(table.lines[r].text);
    MoveCursor(labelWidth + 1, r);
    SetColours(colours.valueForeground, colours.valueBackground);
    if (table.lines[r].editable) {
      WriteText("=");
      WriteReal(table.values[r], table.width, table.decimals);
    }
  }
}

// Retypes the value of line L in its own cells until the text is a number.
void EditValue(TableSpec& table, int labelWidth, int line) {
  Real value = 0;
  for (;;) {
    // The value starts one cell right of its "=". With x1 = 10 and labelWidth = 12, "=" is in
    // screen column 23 and the value starts in 24.
    const int left = table.frame.x1 + labelWidth + 2;
    const int row = table.frame.y1 + line;
    // One cell wider than the value, because a character written in the last cell of this one-row
    // window would scroll it. The cursor can also stand there after a full-length text.
    SetWindow(left, row, left + table.width, row);
    SetColours(table.colours.editForeground, table.colours.editBackground);
    MoveCursor(1, 1);
    // Each retry starts again from the stored value, which changes only once a text has parsed.
    std::string text = FormatReal(table.values[line], table.width, table.decimals);
    EditLine(table.width, text);
    if (ParseTableNumber(text, value)) break;
  }
  table.values[line] = value;
  SetWindow(table.frame.Inside());
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

NumberResult EnterNumber(std::int32_t value, const NumberField& field) {
  const auto [x, y, width, min, max, extendedExitKeys, plainExitKeys, saveScreen] = field;
  if (saveScreen) SaveScreen();
  std::uint8_t key = 0;
  // step stays equal to 10 to the power digit - 1, so both change together.
  int digit = 1;  // 1 the units, 2 the tens, ...
  std::int32_t step = 1;
  for (;;) {
    MoveCursor(x, y);
    WriteText(ZeroPadded(value, width));
    // With x = 10 and width = 3, the units are in column 12 and the hundreds in column 10.
    MoveCursor(x + width - digit, y);
    const KeyPress pressed = ReadKey(KeyWait::kNumberField);
    if (IsExtended(pressed, kKeyLeft)) {
      if (digit < width) {
        ++digit;
        step *= 10;
      }
    } else if (IsExtended(pressed, kKeyRight)) {
      if (digit > 1) {
        --digit;
        step /= 10;
      }
    }
    // The selected digit turns like a wheel: it never carries into its neighbour.
    const std::int32_t shown = value / step % 10;
    // With value 195 and the tens selected, shown is 9 and plus is refused even if max allows 205;
    // with the hundreds selected it gives 295, provided max is at least that.
    if (IsPlain(pressed, kKeyPlus)) {
      if (value + step <= max && shown < 9) value += step;
    } else if (IsPlain(pressed, kKeyMinus)) {
      if (value - step >= min && shown > 0) value -= step;
    }
    if (IsExitKey(pressed, extendedExitKeys, plainExitKeys)) {
      key = pressed.code;
      break;
    }
  }
  // The loop has no other way out than the exit key, so each save is matched by one restore.
  if (saveScreen) RestoreScreen();
  return NumberResult{value, key};
}

TableResult EditTable(TableSpec& table, const KeySet& extendedExitKeys,
                      const KeySet& plainExitKeys) {
  const ColourScheme& colours = table.colours;
  int current = 1;
  PrepareMenu();
  const Rect& frame = table.frame;
  const int rows = frame.InnerRows();
  // The title counts towards the label width too, since the header shares its row and must start
  // to the right of it.
  int labelWidth = TextLength(table.title);
  for (int i = 1; i <= table.count; ++i)
    labelWidth = IntMax(labelWidth, TextLength(table.lines[i].text));

  SetWindow(kWholeScreen);
  DrawMenuFrame(table.title, frame, colours, kArrowUp, kArrowDown);
  MoveCursor(frame.x1 + labelWidth + 2, frame.y1);
  WriteText(table.header);
  SetWindow(frame.Inside());
  SetNormal(colours);
  ClearWindow();

  const auto selectable = [&table](int i) { return !table.lines[i].skip; };
  for (;;) {
    DrawTableLines(table, rows, labelWidth, current);
    const KeyPress key = ReadKey(KeyWait::kTable);
    if (IsExtended(key, kKeyDown)) {
      current = NextSelectable(current, +1, table.count, selectable);
    } else if (IsExtended(key, kKeyUp)) {
      current = NextSelectable(current, -1, table.count, selectable);
    } else if (IsExtended(key, kKeyHome)) {
      // Line 1 even when it is a heading.
      current = 1;
    }
    const bool enter = IsPlain(key, kKeyEnter);
    // In an empty table current is still 1, so the count is checked before the line is read; Enter
    // then ends the table.
    const bool editable = current <= table.count && table.lines[current].editable;
    if (enter && editable) EditValue(table, labelWidth, current);
    // If Enter is also an exit key, an editable line is retyped first and the table ends
    // afterwards.
    if (IsExitKey(key, extendedExitKeys, plainExitKeys) || (enter && !editable)) {
      return TableResult{key.code, current};
    }
  }
}

// p is the 1-based edit position, kept within 1..length + 1, where the last value means just past
// the text. The caller's text is replaced only on Enter.
void EditLine(int maxLength, std::string& text) {
  // Edited as CP866 bytes, one per character, so positions count characters.
  std::string line = Utf8ToCp866(text);
  const int x0 = CursorColumn();
  const int y0 = CursorRow();
  int p = 1;
  WriteCp866(line);
  MoveCursor(x0, y0);

  bool first = true;
  for (;;) {
    const KeyPress key = ReadKey(KeyWait::kLineEdit);
    if (IsPlain(key, kKeyEnter)) break;
    // Typing replaces the old value rather than adding to it.
    if (first && !key.extended) line.clear();
    // An extended key pressed first, such as an arrow, keeps the old text for editing.
    first = false;
    const int length = static_cast<int>(line.size());
    if (key.extended) {
      switch (key.code) {
        case kKeyRight:
          p = p < length ? p + 1 : length;
          break;
        case kKeyLeft:
          p = p > 1 ? p - 1 : 1;
          break;
        case kKeyHome:
          p = 1;
          break;
        case kKeyEnd:
          p = length;
          break;
        case kKeyDel:
          // After typing, p can be one past the end, where there is nothing to delete.
          if (p <= length) line.erase(static_cast<std::size_t>(p - 1), 1);
          break;
        default:
          break;
      }
      // On an empty line Right and End give 0, which would put the erase and insert indexes below
      // zero.
      p = IntMax(p, 1);
    } else if (key.code == kKeyBackspace) {
      if (p > 1) {
        // Removes the character before the cursor: with p = 3 that is index 1, the second one.
        line.erase(static_cast<std::size_t>(p - 2), 1);
        --p;
      }
    } else if (length < maxLength) {
      line.insert(static_cast<std::size_t>(p - 1), 1, static_cast<char>(key.code));
      ++p;
    }
    MoveCursor(x0, y0);
    // The old text is cleared first, so a shortened line leaves no tail behind.
    ClearToEndOfLine();
    WriteCp866(line);
    MoveCursor(x0 + p - 1, y0);
  }
  text = Cp866ToUtf8(line);
}

// Checks the grammar by hand and leaves the conversion to from_chars; value is untouched on
// failure.
bool ParseTableNumber(const std::string& text, Real& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < n && IsDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) ++digits;
  }
  // Refuses "", "-" and "." for want of digits and "12x" for what follows them, while "5." and
  // ".5" pass.
  if (digits == 0 || i != n) return false;
  // from_chars takes no '+' and, unlike strtod, ignores the locale.
  const char* first = text.data() + start;
  if (*first == '+') ++first;
  double parsed = 0;
  const auto result = std::from_chars(first, text.data() + n, parsed);
  // A well-formed number can still be out of range for a double, which from_chars reports as an
  // error.
  if (result.ec != std::errc() || result.ptr != text.data() + n) return false;
  value = parsed;
  return true;
}
